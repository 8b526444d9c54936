#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// The rows of a list box, apart from the widget: flat rows numbered as displayed, each with its cells,
// tags, check states and help tags, its depth, its folder state and whether it is selected. A folder's
// children are the rows below it with a greater indent. Every row has an id that stays with it through
// insertions, removals, sorting and moves, so a row is found again after an owner's handler ran.
class ListRowModel {
public:
    enum class CheckStates { Unchecked, Checked, Indeterminate };

    int Count() const { return int(mRows.size()); }
    bool Valid(int row) const { return row >= 0 && row < Count(); }

    // Inserts a row at row, kept within the rows there are, and answers where it went. An empty cell
    // list is one empty cell.
    int Insert(int row, const QStringList &cells, int indent, bool folder);
    // Appends a row; while a folder expands it becomes that folder's last child.
    int Append(const QStringList &cells, bool folder);
    // Removes the rows from first up to end; answers whether a selected row was among them.
    bool Remove(int first, int end);
    // The row last added or inserted; -1 before any, or once it is gone past the end.
    int LastIndex() const { return mLastIndex; }
    // The id of the row; 0 for none. IndexOf finds the row of an id again; -1 when it is gone.
    quint64 IdAt(int row) const;
    int IndexOf(quint64 id) const;

    // Cells of any column: the rows do not know the list's columns.
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString &text);
    // Valid until the rows change.
    const QVariant &RowTag(int row) const;
    void SetRowTag(int row, const QVariant &tag);
    QVariant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QVariant &tag);
    CheckStates CellCheck(int row, int column) const;
    void SetCellCheck(int row, int column, CheckStates state);
    QString CellHelpTag(int row, int column) const;
    void SetCellHelpTag(int row, int column, const QString &text);

    // Hierarchy.
    int Indent(int row) const;
    bool IsFolder(int row) const;
    void SetFolder(int row, bool folder);
    bool IsExpanded(int row) const;
    // Only a folder expands; answers whether the state changed. Children are the owner's to add and remove.
    bool SetExpanded(int row, bool expanded);
    // The row after the last of a row's children (and theirs).
    int ChildrenEnd(int row) const;
    // The folder a row is in; -1 at the top level.
    int ParentRow(int row) const;
    // While one lives, rows appended become the last children of the folder given.
    class ExpandingScope {
    public:
        ExpandingScope(ListRowModel &rows, int folder);
        ~ExpandingScope();
        ExpandingScope(const ExpandingScope &) = delete;
        ExpandingScope &operator=(const ExpandingScope &) = delete;

    private:
        ListRowModel &mModel;
        quint64 mSaved;
    };

    // Selection. The anchor is where a range selection starts; -1 when there is none. The first
    // selected row and the count are kept as the rows change, so that asking for them costs nothing
    // however long the list is; the selected rows are looked for only from the first of them.
    bool Selected(int row) const;
    int FirstSelected() const { return mFirstSelected; }
    int SelectedCount() const { return mSelectedCount; }
    QList<int> SelectedRows() const;
    // Each answers whether the selection changed.
    // Selects that row alone; -1 selects nothing.
    bool SelectOnly(int row);
    bool SetSelected(int row, bool selected);
    // Selects the rows from first to last, both included, and only those.
    bool SelectRange(int first, int last);
    int Anchor() const { return mAnchor; }
    void SetAnchor(int row) { mAnchor = Valid(row) ? row : -1; }

    // Order.
    using Less = std::function<bool(int, int)>;
    // Sorts by less, a stable sort of rows as numbered before it; each folder's children sort among
    // themselves and stay under it. The anchor stays on its row.
    void Sort(const Less &less);
    // The order Sort gives, as the rows' present numbers in their new order.
    std::vector<int> SortedOrder(const Less &less) const;
    // The same order, found by placing only the rows out of place among the others, which are taken to
    // be in order: a few comparisons for each row out of place instead of a sort of all of them. With
    // the rows not in order it is SortedOrder.
    std::vector<int> PlacedOrder(const Less &less) const;
    // Puts the rows in the order given (by SortedOrder or PlacedOrder); answers the rows that changed
    // place, from first up to end ({0, 0} when none did). The rows are then in order (unless a row was
    // more than a level deeper than the row above it) and none is out of place; the anchor stays on
    // its row.
    std::pair<int, int> Reorder(const std::vector<int> &order);
    // A row whose sort key changed is out of place until the next reorder; so is a row inserted.
    void MarkOutOfPlace(int row);
    // Whether the rows that are not out of place are still in the order the last reorder left them:
    // not after a move, nor after an insertion or removal that put rows under another folder, nor
    // while a row is more than a level deeper than the row above it (a sort of its siblings, rows of
    // another depth, can put rows under another folder).
    bool InOrder() const { return mInOrder; }
    // In order with none out of place: a sort would change nothing.
    bool AllInPlace() const { return mInOrder && mOutOfPlace == 0; }
    // Moves a row, with its children when it is a folder, to where the row at to is: after it going down,
    // before it going up. False when to lies within the block itself. Forgets the anchor.
    bool MoveBlock(int from, int to);

private:
    struct Row {
        QStringList cells;
        QVariant tag;
        QList<QVariant> cellTags;
        QList<CheckStates> checks;
        QStringList helpTags;
        quint64 id = 0;
        int indent = 0;
        bool folder = false;
        bool expanded = false;
        bool selected = false;
        bool outOfPlace = true;
    };

    // The order of the rows with the heads of each folder's children, and of the top level, arranged
    // by arrange; children stay under their folder.
    std::vector<int> OrderOfHeads(const std::function<void(std::vector<int> &heads)> &arrange) const;
    // No row is more than a level deeper than the row above it, the first at the top level.
    bool OneLevelAtATime() const;
    // The first selected row from row on; -1 when none is selected.
    int NextSelected(int row) const;
    // Marks one row selected or not, keeping the count and the first selected row.
    void MarkSelected(int row, bool selected);

    std::vector<Row> mRows;
    quint64 mNextRowId = 1;
    int mLastIndex = -1;
    int mAnchor = -1;
    int mFirstSelected = -1;
    int mSelectedCount = 0;
    quint64 mExpandingId = 0;
    int mOutOfPlace = 0;
    bool mInOrder = true;
};

} // namespace platform
