/*
 * Holds the rows in one flat vector in which the tree exists only through the indents: what is
 * under a row runs on to ChildrenEnd. Methods that add, remove or move rows also correct the row
 * numbers and counts kept beside the vector, such as the anchor and the first selected row.
 * mInOrder and mOutOfPlace say how much work a sort needs: SortedOrder and PlacedOrder only
 * compute an order, and Reorder applies it and sets both anew. Row numbers change with all of
 * this, ids do not, so code that lets a handler run should hold an id and call IndexOf afterwards.
 */
#include "platform/ListRowModel.h"

#include <algorithm>
#include <iterator>

namespace platform {

// ---------------------------------------------------------------- rows

int ListRowModel::Insert(int row, const QStringList &cells, int indent, bool folder)
{
    Row object;
    object.cells = cells.isEmpty() ? QStringList{QString()} : cells;
    // Ids count up from 1 and are not given out again after a removal, so 0 can stand for no row.
    object.id = mNextRowId++;
    object.indent = std::max(0, indent);
    object.folder = folder;
    // With 3 rows, a request for row 9 gives 3, which appends.
    row = std::clamp(row, 0, Count());
    // Rows below with a greater indent become the new row's children: rows of other folders may
    // now be siblings. A row more than a level deeper than the row above it is a sibling of rows of
    // another depth, and a sort of them can put rows under another folder.
    const int above = row > 0 ? mRows[row - 1].indent : -1;
    // Between rows of indent 0 and 1, a new row of indent 0 takes over the deeper one, as 1 > 0.
    // At the top above is -1, so an indent of 1 there already counts as too deep.
    if ((row < Count() && mRows[row].indent > object.indent) || object.indent > above + 1)
        mInOrder = false;
    mRows.insert(mRows.begin() + row, std::move(object));
    // A new Row starts with outOfPlace set, and this counter must agree with the flags.
    ++mOutOfPlace;
    mLastIndex = row;
    // Rows from here on have moved down by one. A value of -1 is left alone because row is at
    // least 0, and the selected count stands because a new row is not selected.
    if (mAnchor >= row)
        ++mAnchor;
    if (mFirstSelected >= row)
        ++mFirstSelected;
    return row;
}

int ListRowModel::Append(const QStringList &cells, bool folder)
{
    // Outside an ExpandingScope the id is 0 and nothing is found; the same goes for a folder
    // removed while it expanded. The row is then added at the end of the list with indent 0.
    const int expanding = IndexOf(mExpandingId);
    if (expanding >= 0)
        return Insert(ChildrenEnd(expanding), cells, mRows[expanding].indent + 1, folder);
    return Insert(Count(), cells, 0, folder);
}

bool ListRowModel::Remove(int first, int end)
{
    first = std::max(0, first);
    end = std::min(end, Count());
    if (first >= end)
        return false;
    int selectedLost = 0;
    // A row following the gap that is deeper than the shallowest removed row was below that row in
    // the tree. With indents 0, 1, 2, removing the first two leaves 2 > 0, so the order is no
    // longer relied on.
    int shallowest = mRows[first].indent;
    for (auto r = mRows.begin() + first; r != mRows.begin() + end; ++r) {
        selectedLost += r->selected ? 1 : 0;
        shallowest = std::min(shallowest, r->indent);
        mOutOfPlace -= r->outOfPlace ? 1 : 0;
    }
    mRows.erase(mRows.begin() + first, mRows.begin() + end);
    // Lowered before NextSelected is called, which returns at once when nothing is selected any
    // more.
    mSelectedCount -= selectedLost;
    // With rows 2 and 6 selected, removing 1 up to 4 loses row 2; the search from row 1 then finds
    // the old row 6 at 3.
    if (mFirstSelected >= end)
        mFirstSelected -= end - first;
    else if (mFirstSelected >= first)
        mFirstSelected = NextSelected(first);
    // Rows that were children of a removed row now belong to a row above: rows of other folders
    // may now be siblings.
    if (first < Count() && mRows[first].indent > shallowest)
        mInOrder = false;
    // An anchor below the removed rows moves up with its row; one among them is forgotten.
    if (mAnchor >= end)
        mAnchor -= end - first;
    else if (mAnchor >= first)
        mAnchor = -1;
    if (mLastIndex >= Count())
        mLastIndex = Count() - 1;
    return selectedLost > 0;
}

quint64 ListRowModel::IdAt(int row) const
{
    return Valid(row) ? mRows[row].id : 0;
}

int ListRowModel::IndexOf(quint64 id) const
{
    // Append asks on each call, mostly with 0 while no folder expands; this spares it a walk over
    // all the rows.
    if (id == 0)
        return -1;
    for (int r = 0; r < Count(); ++r)
        if (mRows[r].id == id)
            return r;
    return -1;
}

// ---------------------------------------------------------------- cells

QString ListRowModel::Cell(int row, int column) const
{
    if (!Valid(row) || column < 0)
        return {};
    // A row may hold fewer cells than the list has columns; value() gives an empty string for the
    // rest.
    return mRows[row].cells.value(column);
}

void ListRowModel::SetCell(int row, int column, const QString &text)
{
    if (!Valid(row) || column < 0)
        return;
    QStringList &cells = mRows[row].cells;
    // Lists grow only when written to: setting column 3 of a row with one cell adds three, the
    // last of which takes the text. Tags, check states and help tags grow the same way.
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

const QVariant &ListRowModel::RowTag(int row) const
{
    // Static, so that the reference returned for a row that does not exist outlives the call.
    static const QVariant none;
    return Valid(row) ? mRows[row].tag : none;
}

void ListRowModel::SetRowTag(int row, const QVariant &tag)
{
    if (Valid(row))
        mRows[row].tag = tag;
}

QVariant ListRowModel::CellTag(int row, int column) const
{
    if (!Valid(row) || column < 0)
        return {};
    return mRows[row].cellTags.value(column);
}

void ListRowModel::SetCellTag(int row, int column, const QVariant &tag)
{
    if (!Valid(row) || column < 0)
        return;
    QList<QVariant> &tags = mRows[row].cellTags;
    if (tags.size() <= column)
        tags.resize(column + 1);
    tags[column] = tag;
}

ListRowModel::CheckStates ListRowModel::CellCheck(int row, int column) const
{
    if (!Valid(row) || column < 0)
        return CheckStates::Unchecked;
    return mRows[row].checks.value(column, CheckStates::Unchecked);
}

void ListRowModel::SetCellCheck(int row, int column, CheckStates state)
{
    if (!Valid(row) || column < 0)
        return;
    QList<CheckStates> &checks = mRows[row].checks;
    // The columns skipped over are filled in as Unchecked, which is also what CellCheck gives for
    // a column not stored.
    if (checks.size() <= column)
        checks.resize(column + 1, CheckStates::Unchecked);
    checks[column] = state;
}

QString ListRowModel::CellHelpTag(int row, int column) const
{
    if (!Valid(row) || column < 0)
        return {};
    return mRows[row].helpTags.value(column);
}

void ListRowModel::SetCellHelpTag(int row, int column, const QString &text)
{
    if (!Valid(row) || column < 0)
        return;
    QStringList &tags = mRows[row].helpTags;
    while (tags.size() <= column)
        tags.append(QString());
    tags[column] = text;
}

// ---------------------------------------------------------------- hierarchy

int ListRowModel::Indent(int row) const
{
    return Valid(row) ? mRows[row].indent : 0;
}

bool ListRowModel::IsFolder(int row) const
{
    return Valid(row) && mRows[row].folder;
}

// Leaves the expanded state and the children as they are, so a caller must collapse the folder
// first: SetExpanded refuses a row that is no folder.
void ListRowModel::SetFolder(int row, bool folder)
{
    if (Valid(row))
        mRows[row].folder = folder;
}

bool ListRowModel::IsExpanded(int row) const
{
    return Valid(row) && mRows[row].expanded;
}

bool ListRowModel::SetExpanded(int row, bool expanded)
{
    // False also covers a row already in that state, which lets the caller skip its events.
    if (!Valid(row) || !mRows[row].folder || mRows[row].expanded == expanded)
        return false;
    mRows[row].expanded = expanded;
    return true;
}

// With indents 0, 1, 2, 1, 0, row 0 ends at 4 and row 1 at 3: the walk stops at the first row that
// is not deeper. A row without children gives row + 1, and one that does not exist gives itself.
int ListRowModel::ChildrenEnd(int row) const
{
    if (!Valid(row))
        return row;
    const int indent = mRows[row].indent;
    int end = row + 1;
    while (end < Count() && mRows[end].indent > indent)
        ++end;
    return end;
}

// Takes the nearest row above with a smaller indent, however many levels smaller, and does not
// check that it is a folder.
int ListRowModel::ParentRow(int row) const
{
    if (!Valid(row))
        return -1;
    const int indent = mRows[row].indent;
    for (int r = row - 1; r >= 0; --r)
        if (mRows[r].indent < indent)
            return r;
    return -1;
}

// The folder is held by its id: a handler may insert rows above it while it expands.
ListRowModel::ExpandingScope::ExpandingScope(ListRowModel &rows, int folder)
    : mModel(rows), mSaved(rows.mExpandingId)
{
    mModel.mExpandingId = rows.IdAt(folder);
}

ListRowModel::ExpandingScope::~ExpandingScope()
{
    // Put back rather than cleared: when one folder's handler expands another, later rows go under
    // the outer folder again.
    mModel.mExpandingId = mSaved;
}

// ---------------------------------------------------------------- selection

bool ListRowModel::Selected(int row) const
{
    return Valid(row) && mRows[row].selected;
}

int ListRowModel::NextSelected(int row) const
{
    if (mSelectedCount == 0)
        return -1;
    for (int r = std::max(0, row); r < Count(); ++r)
        if (mRows[r].selected)
            return r;
    return -1;
}

// The row must exist and its state must really change, or the count would drift; SetSelected and
// SelectRange check this before they call.
void ListRowModel::MarkSelected(int row, bool selected)
{
    mRows[row].selected = selected;
    if (selected) {
        ++mSelectedCount;
        if (mFirstSelected < 0 || row < mFirstSelected)
            mFirstSelected = row;
    } else {
        --mSelectedCount;
        // The rows before this one are known to be unselected, so the search goes on from the
        // next.
        if (row == mFirstSelected)
            mFirstSelected = NextSelected(row + 1);
    }
}

QList<int> ListRowModel::SelectedRows() const
{
    QList<int> rows;
    // Ends as soon as all the selected rows are found, without walking the rest of the list.
    for (int r = mFirstSelected; r >= 0 && r < Count() && rows.size() < mSelectedCount; ++r)
        if (mRows[r].selected)
            rows.append(r);
    return rows;
}

bool ListRowModel::SelectOnly(int row)
{
    // For -1 every selected row lies past the range and is deselected, and the second loop of
    // SelectRange, from 0 to -1, selects nothing.
    return SelectRange(row, row);
}

bool ListRowModel::SetSelected(int row, bool selected)
{
    if (!Valid(row) || mRows[row].selected == selected)
        return false;
    MarkSelected(row, selected);
    return true;
}

bool ListRowModel::SelectRange(int first, int last)
{
    bool changed = false;
    // Only the rows selected now and those of the range can change.
    for (const int r : SelectedRows()) {
        // SelectedRows gave a list of its own, so MarkSelected may move the first selected row
        // during this loop.
        if (r < first || r > last) {
            MarkSelected(r, false);
            changed = true;
        }
    }
    for (int r = std::max(0, first); r <= last && r < Count(); ++r) {
        if (!mRows[r].selected) {
            MarkSelected(r, true);
            changed = true;
        }
    }
    return changed;
}

// ---------------------------------------------------------------- order

std::vector<int> ListRowModel::OrderOfHeads(const std::function<void(std::vector<int> &heads)> &arrange) const
{
    std::vector<int> order;
    order.reserve(mRows.size());
    // Works on row numbers alone and leaves the rows where they are. With indents 0, 1, 1, 0 the
    // heads are 0 and 3, then 1 and 2 below row 0; if arrange swaps the first pair, the order is
    // 3, 0, 1, 2. It is a std::function so that it can call itself.
    std::function<void(int, int)> arrangeRange = [&](int begin, int end) {
        std::vector<int> heads;
        for (int r = begin; r < end; r = ChildrenEnd(r))
            heads.push_back(r);
        arrange(heads);
        for (int head : heads) {
            // A head is followed at once by its own arranged children, which keeps them under it
            // wherever it went.
            order.push_back(head);
            const int childEnd = ChildrenEnd(head);
            if (childEnd > head + 1)
                arrangeRange(head + 1, childEnd);
        }
    };
    arrangeRange(0, Count());
    return order;
}

std::vector<int> ListRowModel::SortedOrder(const Less &less) const
{
    return OrderOfHeads([&](std::vector<int> &heads) { std::stable_sort(heads.begin(), heads.end(), less); });
}

std::vector<int> ListRowModel::PlacedOrder(const Less &less) const
{
    // Merging needs the other rows to be sorted already.
    if (!mInOrder)
        return SortedOrder(less);
    return OrderOfHeads([&](std::vector<int> &heads) {
        // Siblings with none out of place are kept without a single comparison.
        if (std::none_of(heads.begin(), heads.end(), [&](int head) { return mRows[head].outOfPlace; }))
            return;
        std::vector<int> staying;
        std::vector<int> placed;
        for (int head : heads)
            (mRows[head].outOfPlace ? placed : staying).push_back(head);
        std::stable_sort(placed.begin(), placed.end(), less);
        // A stable sort puts rows of equal keys in the order of their numbers; staying rows are in
        // that order already, and so are the placed ones now: merge the two.
        const auto goesBefore = [&](int stay, int place) { return stay < place ? !less(place, stay) : less(stay, place); };
        heads.clear();
        auto from = staying.cbegin();
        for (int place : placed) {
            // The placed rows are sorted, so each search can start where the last one ended. With
            // staying rows 0, 1, 3 of keys A, C, E and row 2 placed with key B, the search stops
            // at row 1 and the heads become 0, 2, 1, 3.
            const auto at = std::partition_point(from, staying.cend(), [&](int stay) { return goesBefore(stay, place); });
            heads.insert(heads.end(), from, at);
            heads.push_back(place);
            from = at;
        }
        heads.insert(heads.end(), from, staying.cend());
    });
}

std::pair<int, int> ListRowModel::Reorder(const std::vector<int> &order)
{
    int first = 0;
    int end = std::min(Count(), int(order.size()));
    // Rows at both ends that keep their place are left out: the order 0, 2, 1, 3 gives the span
    // from 1 up to 3.
    while (first < end && order[first] == first)
        ++first;
    while (end > first && order[end - 1] == end - 1)
        --end;
    // Siblings of different depths sort into another tree: the rows may not be in order after all.
    const bool inOrder = OneLevelAtATime();
    if (first < end) {
        // The order holds each row once, so the rows of the span come from within it. They are all
        // moved out before any is moved back, or one would be overwritten before it was read.
        std::vector<Row> span;
        span.reserve(end - first);
        int anchor = mAnchor;
        for (int i = first; i < end; ++i) {
            span.push_back(std::move(mRows[order[i]]));
            // order[i] is the old number and i the new one. The result waits in a local, as
            // mAnchor must keep the old number while the loop compares with it.
            if (order[i] == mAnchor)
                anchor = i;
        }
        std::move(span.begin(), span.end(), mRows.begin() + first);
        mAnchor = anchor;
        // A first selected row above the span has not moved and still holds; otherwise no row
        // before the span is selected.
        if (mFirstSelected >= first)
            mFirstSelected = NextSelected(first);
    }
    if (mOutOfPlace > 0) {
        for (Row &row : mRows)
            row.outOfPlace = false;
        mOutOfPlace = 0;
    }
    mInOrder = inOrder;
    return first < end ? std::pair(first, end) : std::pair(0, 0);
}

bool ListRowModel::OneLevelAtATime() const
{
    // Starts at -1 so that the first row passes only with indent 0. Indents 0, 1, 2, 0 pass, since
    // going back up any number of levels is allowed; 0, 2 do not.
    int above = -1;
    for (const Row &row : mRows) {
        if (row.indent > above + 1)
            return false;
        above = row.indent;
    }
    return true;
}

void ListRowModel::Sort(const Less &less)
{
    Reorder(SortedOrder(less));
}

void ListRowModel::MarkOutOfPlace(int row)
{
    // A row already marked is not counted twice; Remove and Reorder count on one for each flag.
    if (!Valid(row) || mRows[row].outOfPlace)
        return;
    mRows[row].outOfPlace = true;
    ++mOutOfPlace;
}

bool ListRowModel::MoveBlock(int from, int to)
{
    if (!Valid(from))
        return false;
    const int end = mRows[from].folder ? ChildrenEnd(from) : from + 1;
    if (to >= from && to < end)
        return false;
    std::vector<Row> block(std::make_move_iterator(mRows.begin() + from), std::make_move_iterator(mRows.begin() + end));
    mRows.erase(mRows.begin() + from, mRows.begin() + end);
    const int size = end - from;
    // Going down, the erased block has shifted the target up: moving rows 0 and 1 to row 4 gives 4
    // - 2 + 1 = 3, just after the old row 4, now at 2. Going up, the target has not shifted.
    const int at = std::clamp(to > from ? to - size + 1 : to, 0, Count());
    mRows.insert(mRows.begin() + at, std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
    // The number of selected rows is unchanged by a move, but any of them may now be the first.
    mFirstSelected = NextSelected(0);
    mAnchor = -1;
    mInOrder = false;
    return true;
}

} // namespace platform
