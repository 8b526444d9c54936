#pragma once
#include <QList>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

#include "controls/SuperListBoxButton.h"
#include "platform/ListBox.h"

// The program's list control. Rows whose column-0 text begins with "-" are section rows: drawn
// bold (shaded when they carry a caption), never selected, stepped over by the arrow keys.
// UserChanged reports only selections the user made with the mouse or the arrow keys, or code
// that set forceUserChanged first; Change reports every selection change. Rows can carry badges
// (pictures in the row tag) and a row button (in the first cell's tag), and one column can act
// as a button under the mouse (the hover column).
class SuperListBox : public platform::ListBox {
    Q_OBJECT
public:
    using Picture = std::shared_ptr<QImage>;
    using PictureList = QList<Picture>;

    explicit SuperListBox(QWidget *parent = nullptr);

    bool dragRealImage = false;
    bool forceUserChanged = false;
    int hoverColumn = -1;
    // Where the last hover press was released; X 0 means none. Made when the list opens.
    std::optional<QPoint> hoverDeadZone;
    bool hoverInButton = false;
    int hoverRow = -1;
    bool Indent = false;

    // The first selected row, -1 when none. Setting -1 deselects every row; setting a row selects
    // it and remembers it as the row last selected.
    int selectedRow() const;
    void setSelectedRow(int row);
    QList<int> SelectedRows() const;
    QString GetSelectedItemName() const;

    int FindRowByName(const QString &name) const;
    int FindRowByNameStartsWith(const QString &prefix) const;

    int GetFirstRowOfSection(int section) const;
    void GetSectionAndItemFromRow(int row, int &section, int &item) const;
    int RowSection(int row) const;
    void GetSectionedSelection(int &section, int &item) const;
    void SetSectionedSelection(int section, int item);

    void InvalidateAllCells();
    void MakeSureSelectionIsVisible();
    // Sorts by the current sort column without the sort counting as the user's change.
    void SortWithNoUpdates();

    virtual void BadgeAdd(int row, const Picture &picture, bool first);
    // The row's badges, nearest the right edge first; empty when the row has none.
    virtual PictureList BadgeList(int row) const;
    virtual void SetBadgeList(int row, const PictureList &badges);
    virtual void BadgeRemove(int row, const Picture &picture);
    virtual void ButtonAdd(int row, const Picture &normal, const Picture &hover);
    virtual std::shared_ptr<SuperListBoxButton> ButtonObject(int row) const;
    virtual void SetButtonObject(int row, const std::shared_ptr<SuperListBoxButton> &button);
    virtual void ButtonRemove(int row);

    // Edit menu handlers for "EditCopy", "EditCut" and "EditPaste": true when the owner handled it.
    bool EditCopy_Action();
    bool EditCut_Action();
    bool EditPaste_Action();

    // Events with a result, raised only when set. The list's CellTextPaint is also raised for each
    // cell of a dragged row's picture, with dragImage true.
    // The handler may draw an icon and move x to the right, where the text then starts.
    std::function<void(platform::Graphics &g, int row, int column, int &x, int y)> CellIconPaint;
    std::function<bool()> HandleEditCopy;
    std::function<bool()> HandleEditCut;
    std::function<bool()> HandleEditPaste;
    // True keeps the selection where it is.
    std::function<bool(int currentRow, int newRow)> SelectionWillChange;

signals:
    void ButtonAction(int row);
    void HoverAction(int row);
    void HoverContextualAction(int row, int x, int y);
    void UserChanged();

protected:
    bool Event_CellBackgroundPaint(platform::Graphics &g, int row, int column) override;
    bool Event_CellClick(int row, int column, int x, int y) override;
    bool Event_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y, bool dragImage) override;
    void Event_Change() override;
    void Event_CollapseRow(int row) override;
    bool Event_DragRow(platform::DragItem &drag, int row) override;
    void Event_ExpandRow(int row) override;
    bool Event_KeyDown(const QString &key) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseExit() override;
    void Event_MouseMove(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_Open() override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool IsSectionRow(int row) const;
    // Home, End, Page Up and Page Down move the selection as the arrows do.
    bool JumpKey(char16_t code);
    bool IsSelectionVisible() const;
    void ScrollSelectionToMiddle();
    void UnhoverButton();
    // Calls visit(row, section, item) with the selection numbering of each row in turn.
    void WalkSelectionNumbering(const std::function<bool(int, int, int)> &visit) const;
    void WalkRowNumbering(const std::function<bool(int, int, int)> &visit) const;

    int mHoverButton = -1;
    bool mHoverMouseDown = false;
    bool mKeyboardNav = false;
    int mLastSelectedRow = 0;
    bool mMouseDown = false;
    qint64 mSurpressUserChanged = 0;
};
