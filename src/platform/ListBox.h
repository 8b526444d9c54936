#pragma once
#include <QAbstractScrollArea>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ContextualMenu.h"
#include "platform/DragItem.h"
#include "platform/DrawnTexts.h"
#include "platform/Graphics.h"
#include "platform/ListRowModel.h"
#include "platform/Openable.h"

class QLineEdit;

// The program's list box: flat rows numbered as displayed, folder rows whose children the owner
// inserts when they expand and the list removes when they collapse, cells and rows that carry tags
// of any type, and paint and input hooks that run in a fixed order. Only the rows in view are
// painted, so long lists stay smooth.
//
// Input order for a press: MouseDown (true claims the press, which then gets MouseDrag and MouseUp
// and nothing else), then CellClick (true consumes it), then the list's own selection. Every change
// of the selection, also one made by code, raises Change before the call that made it returns.
// Coordinates given to the hooks are relative to the control, cell coordinates to the cell.
namespace platform {

class ListBox : public QAbstractScrollArea, public Openable, public DrawnTexts {
    Q_OBJECT
public:
    enum class SelectionTypes { Single, Multiple };
    enum class ColumnTypes { Default, CheckBox, TextField };
    using CheckStates = ListRowModel::CheckStates;
    static constexpr int SortAscending = 1;
    static constexpr int SortDescending = -1;

    explicit ListBox(QWidget *parent = nullptr);
    ~ListBox() override;

    // Columns. Widths are a text of comma-separated fields: pixels ("30"), a percentage of the
    // list's width ("25%"), or a share of what is left ("*", "2*"); a missing field counts as "*".
    int ColumnCount() const { return mColumnCount; }
    void SetColumnCount(int count);
    QString ColumnWidths() const { return mColumnWidths; }
    void SetColumnWidths(const QString &widths);
    int ColumnWidth(int column) const;
    int ColumnLeft(int column) const;
    bool ColumnsResizable = false;
    ColumnTypes ColumnType(int column) const;
    void SetColumnType(int column, ColumnTypes type);

    bool HasHeading() const { return mHasHeading; }
    void SetHasHeading(bool on);
    QString Heading(int column) const;
    void SetHeading(int column, const QString &text);
    int HeadingHeight() const { return mHasHeading ? mHeadingHeight : 0; }
    // The inset of a cell's or heading's text from its column's left edge.
    static constexpr int TextMargin = 4;
    // What the sort arrow takes at the right of its column's heading, with the gap before it.
    static constexpr int SortArrowRoom = 15;
    QFont HeadingFont() const;
    // The width the column's heading needs to show its text whole, and its sort arrow beside it when
    // the list is sorted by it; 0 without headings.
    int HeadingWidth(int column) const;
    // Each shown column's heading, against the room its column leaves right of the text's inset
    // (short of the sort arrow in the sorted column).
    QList<DrawnText> TextsDrawn() const override;

    // Rows.
    int ListCount() const { return mRows.Count(); }
    // Appends a row; inside an ExpandRow handler it becomes the last child of the expanding row.
    void AddRow(const QString &text = {});
    void AddRow(const QStringList &cells);
    void AddFolder(const QString &text = {});
    void InsertRow(int row, const QString &text, int indent = 0);
    void InsertFolder(int row, const QString &text, int indent = 0);
    void RemoveRow(int row);
    void DeleteAllRows();
    // The row last added or inserted; -1 before any.
    int LastIndex() const { return mRows.LastIndex(); }

    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString &text);
    // Valid until the rows change: lists are looked through by their tags, without copies.
    const QVariant &RowTag(int row) const;
    void SetRowTag(int row, const QVariant &tag);
    QVariant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QVariant &tag);
    CheckStates CellCheck(int row, int column) const;
    void SetCellCheck(int row, int column, CheckStates state);
    QString CellHelpTag(int row, int column) const;
    void SetCellHelpTag(int row, int column, const QString &text);

    // Hierarchy. Indent is the row's depth, 0 at the top level.
    bool Hierarchical = false;
    int RowIndent(int row) const;
    bool RowIsFolder(int row) const;
    // Turning an expanded folder into a plain row collapses it first.
    void SetRowIsFolder(int row, bool folder);
    bool Expanded(int row) const;
    // Expanding raises ExpandRow, in which the owner adds the children; collapsing raises
    // CollapseRow and then removes the children.
    void SetExpanded(int row, bool expanded);

    // Selection.
    SelectionTypes SelectionType = SelectionTypes::Single;
    // The first selected row, -1 when none. Setting it selects that row alone; -1 selects nothing.
    int ListIndex() const;
    void SetListIndex(int row);
    bool Selected(int row) const;
    // In a single-selection list selecting a row deselects the others, as one change.
    void SetSelected(int row, bool selected);
    int SelCount() const;

    // Geometry and scrolling. The scroll position is the first row in view.
    int DefaultRowHeight() const { return mRowHeight; }
    void SetDefaultRowHeight(int pixels);
    int ScrollPosition() const { return mTop; }
    void SetScrollPosition(int row);
    bool ScrollBarVertical() const;
    void SetScrollBarVertical(bool on);
    // Rows that fit wholly in view.
    int VisibleRowCount() const;
    // The row and column at a point of the control; -1 where there is none.
    int RowFromXY(int x, int y) const;
    int ColumnFromXY(int x, int y) const;
    // Redraws one cell; row or column -1 means all of them.
    void InvalidateCell(int row, int column);

    // Sorting. Every column keeps its own direction; a click on the heading of the sorted column
    // reverses it. Folders sort their children among themselves. A sort after one by the same column
    // and direction moves only the rows added since or whose text in the column changed, unless
    // CompareRows decides the order, and redraws only the rows that changed place.
    int SortedColumn() const { return mSortedColumn; }
    void SetSortedColumn(int column);
    int ColumnSortDirection(int column) const;
    void SetColumnSortDirection(int column, int direction);
    void Sort();
    // As a click on the heading would, without reversing the direction.
    void PressHeader(int column);

    // In-place editing of one cell; ends with CellAction, also when Escape puts the text back.
    void EditCell(int row, int column);
    QLineEdit *ActiveCell() const;
    bool IsEditing() const { return mEditor != nullptr; }

    // Dragging rows out (DragRow decides), or reordering them within the list.
    bool EnableDrag = false;
    bool EnableDragReorder = false;
    // Drops from elsewhere reach DragEnter, DragOver, DragExit and DropObject only when accepted.
    void SetAcceptDrops(bool on);

    // True while a press that asks for a contextual menu is being handled.
    bool IsContextualClick() const { return mContextualClick; }

    // Events with a result; each is raised only when set.
    std::function<bool(Graphics &g, int row, int column)> CellBackgroundPaint;
    // dragImage is true while a subclass draws the row into the picture a drag carries.
    std::function<bool(Graphics &g, int row, int column, int x, int y, bool dragImage)> CellTextPaint;
    std::function<bool(int row, int column, int x, int y)> CellClick;
    std::function<bool(int x, int y)> MouseDown;
    std::function<bool(const QString &key)> KeyDown;
    std::function<bool(int row, int column, const QString &key)> CellKeyDown;
    std::function<bool(DragItem &drag, int row)> DragRow;
    // True keeps the rows where they are; false lets the list move the dragged row to newPosition.
    std::function<bool(int newPosition, int parentRow)> DragReorderRows;
    std::function<bool(ContextualMenu &menu, int x, int y)> ConstructContextualMenu;
    std::function<bool(const ContextualMenu::Item &item)> ContextualMenuAction;
    // True: the handler dealt with the press and the list does not sort.
    std::function<bool(int column)> HeaderPressed;
    // True when result (<0, 0, >0) was set; false for the list's own text order.
    std::function<bool(int row1, int row2, int column, int &result)> CompareRows;
    // True refuses the drag.
    std::function<bool(const DragItem &drag, Qt::DropAction action)> DragEnter;
    std::function<bool(int x, int y, const DragItem &drag, Qt::DropAction action)> DragOver;

signals:
    void Change();
    void DoubleClick();
    void ExpandRow(int row);
    void CollapseRow(int row);
    void CellAction(int row, int column);
    void Open();
    void Close();
    void GotFocus();
    void LostFocus();
    void MouseEnter();
    void MouseExit();
    void MouseMove(int x, int y);
    void MouseDrag(int x, int y);
    void MouseUp(int x, int y);
    void DragExit();
    void DropObject(const platform::DragItem &drag, Qt::DropAction action);

protected:
    // Rows added within one batch update the scroll range once, at its end, instead of per row.
    class RowBatch {
    public:
        explicit RowBatch(ListBox &list);
        ~RowBatch();
        RowBatch(const RowBatch &) = delete;
        RowBatch &operator=(const RowBatch &) = delete;

    private:
        ListBox &mList;
    };

    // The framework's notifications; each default raises the event of the same name.
    virtual bool Event_CellBackgroundPaint(Graphics &g, int row, int column);
    virtual bool Event_CellTextPaint(Graphics &g, int row, int column, int x, int y, bool dragImage);
    virtual bool Event_CellClick(int row, int column, int x, int y);
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseDrag(int x, int y);
    virtual void Event_MouseUp(int x, int y);
    virtual void Event_MouseMove(int x, int y);
    virtual void Event_MouseEnter();
    virtual void Event_MouseExit();
    virtual bool Event_KeyDown(const QString &key);
    virtual bool Event_CellKeyDown(int row, int column, const QString &key);
    virtual void Event_Change();
    virtual void Event_DoubleClick();
    virtual void Event_ExpandRow(int row);
    virtual void Event_CollapseRow(int row);
    virtual void Event_CellAction(int row, int column);
    virtual bool Event_DragRow(DragItem &drag, int row);
    virtual bool Event_DragReorderRows(int newPosition, int parentRow);
    virtual bool Event_ConstructContextualMenu(ContextualMenu &menu, int x, int y);
    virtual bool Event_ContextualMenuAction(const ContextualMenu::Item &item);
    virtual bool Event_HeaderPressed(int column);
    virtual bool Event_CompareRows(int row1, int row2, int column, int &result);
    virtual bool Event_DragEnter(const DragItem &drag, Qt::DropAction action);
    virtual bool Event_DragOver(int x, int y, const DragItem &drag, Qt::DropAction action);
    virtual void Event_DragExit();
    virtual void Event_DropObject(const DragItem &drag, Qt::DropAction action);
    virtual void Event_Open();
    virtual void Event_Close();
    virtual void Event_GotFocus();
    virtual void Event_LostFocus();

    // Starts a drag that leaves the list; the default runs a QDrag.
    virtual void BeginDrag(DragItem &drag);

    // Where the list draws a cell's text when no handler does.
    QPoint TextPosition(int row, int column) const;

    // Return and Enter open the selected rows, as a double-click does (nothing without a selection);
    // true when key is one of them. For lists whose rows open.
    bool OpenSelectionOnReturn(const QString &key);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void RunOpen() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int IndentStep = 16;
    static constexpr int DisclosureWidth = 14;
    static constexpr int CheckBoxSize = 13;
    static constexpr int ResizeGrip = 3;

    bool ValidRow(int row) const { return mRows.Valid(row); }
    void InsertRowAt(int row, const QStringList &cells, int indent, bool folder);
    void AppendRow(const QStringList &cells, bool folder);
    void RowsInserted();
    void RemoveRows(int first, int end);
    // Redraws the rows from first up to end that are in view.
    void InvalidateRows(int first, int end);
    // Redraws and raises Change when the selection changed.
    void ReportSelectionChange(bool changed);

    // Layout.
    QList<int> ComputeColumnWidths() const;
    void UpdateColumnLayout();
    void UpdateScrollRange();
    QPoint ControlFromViewport(const QPoint &p) const;
    QPoint ViewportFromControl(const QPoint &p) const;
    int RowAtViewportY(int y) const;
    int ColumnAtViewportX(int x) const;
    QRect CellRect(int row, int column) const; // viewport coordinates
    int DisclosureLeft(int row) const;
    int TextLeft(int row, int column) const;
    void ScrollRowIntoView(int row);

    // Painting.
    void PaintHeading(QPainter &painter);
    void PaintCell(QPainter &painter, int row, int column, const QRect &rect);
    void PaintDefaultBackground(Graphics &g, int row);
    void PaintDisclosure(QPainter &painter, int row, const QRect &rect);
    void PaintCheckBox(QPainter &painter, int row, int column, const QRect &rect);

    // Input.
    void HandlePress(QMouseEvent *event);
    void HandleHeadingPress(const QPoint &viewportPoint);
    void SelectByClick(int row, Qt::KeyboardModifiers modifiers);
    bool HandleOwnKey(const QString &key, Qt::KeyboardModifiers modifiers);
    void MoveSelectionTo(int row, bool extend);
    void ShowContextualMenu(const QPoint &controlPoint, const QPoint &globalPoint);
    void StartRowDrag();
    int ReorderTarget(int viewportY) const;
    void FinishReorder(int viewportY);
    void MoveRowBlock(int from, int to);

    // Editing.
    void FinishEdit(bool keep);
    void PlaceEditor();

    ListRowModel mRows;

    int mColumnCount = 1;
    QString mColumnWidths;
    QList<int> mWidths;
    QList<ColumnTypes> mColumnTypes;
    QStringList mHeadings;
    QList<int> mSortDirections;
    int mSortedColumn = -1;
    // The column and direction the rows are in order by, apart from those out of place; -1 when no
    // sort has put them in order by their text.
    int mOrderColumn = -1;
    int mOrderDirection = SortAscending;
    bool mHasHeading = false;
    int mHeadingHeight = 20;
    int mRowHeight = 18;
    int mTop = 0;

    bool mContextualClick = false;
    bool mPressClaimed = false;
    bool mPressActive = false;
    int mPressRow = -1;
    QPoint mPressPoint;
    bool mDragCandidate = false;
    bool mReordering = false;
    int mReorderTarget = -1;
    quint64 mReorderRowId = 0;
    int mResizingColumn = -1;
    int mResizeStartX = 0;
    int mResizeStartWidth = 0;
    int mRowBatch = 0;

    QLineEdit *mEditor = nullptr;
    quint64 mEditRowId = 0;
    int mEditColumn = -1;
    QString mEditOriginal;
};

} // namespace platform
