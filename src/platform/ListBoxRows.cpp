/*
 * Ties the list widget to its row store, mRows: calls change the store first and then bring the
 * scroll range, the editor, the painted cells and the owner's events up to date. Additions meet in
 * RowsInserted, where an open RowBatch puts the layout work off, and removals meet in RemoveRows.
 * Sort asks the owner to compare and falls back to the cells' text; mOrderColumn and
 * mOrderDirection remember the last pure text sort, so that a later one need only place the rows
 * that SetCell or an insertion put out of place. Events run the owner's handlers in the middle of
 * some methods, which is why rows are looked up again by id.
 */
#include "platform/ListBox.h"

#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

#include "base/Text.h"

namespace platform {

// ---------------------------------------------------------------- rows

void ListBox::InsertRowAt(int row, const QStringList &cells, int indent, bool folder)
{
    mRows.Insert(row, cells, indent, folder);
    RowsInserted();
}

void ListBox::AppendRow(const QStringList &cells, bool folder)
{
    mRows.Append(cells, folder);
    RowsInserted();
}

// Inside a batch only a repaint is requested; the scroll range and the editor wait until the last
// batch ends.
void ListBox::RowsInserted()
{
    if (mRowBatch == 0) {
        UpdateScrollRange();
        PlaceEditor();
    }
    viewport()->update();
}

ListBox::RowBatch::RowBatch(ListBox &list) : mList(list)
{
    ++mList.mRowBatch;
}

ListBox::RowBatch::~RowBatch()
{
    // Batches nest: two of them take the count 0, 1, 2, 1, 0, and the layout is done once, on the
    // return to 0.
    if (--mList.mRowBatch == 0) {
        mList.UpdateScrollRange();
        mList.PlaceEditor();
    }
}

void ListBox::AddRow(const QString &text)
{
    AddRow(QStringList{text});
}

void ListBox::AddRow(const QStringList &cells)
{
    AppendRow(cells, false);
}

void ListBox::AddFolder(const QString &text)
{
    AppendRow(QStringList{text}, true);
}

void ListBox::InsertRow(int row, const QString &text, int indent)
{
    InsertRowAt(row, QStringList{text}, indent, false);
}

void ListBox::InsertFolder(int row, const QString &text, int indent)
{
    InsertRowAt(row, QStringList{text}, indent, true);
}

void ListBox::RemoveRows(int first, int end)
{
    // With 5 rows, -2 to 9 becomes 0 to 5. A range that is empty after this ends here, with no
    // repaint and no event.
    first = std::max(0, first);
    end = std::min(end, ListCount());
    if (first >= end)
        return;
    // Looked up before the removal, while the id can still be found. Without an editor it is -1,
    // which is never inside the range because first is at least 0.
    const int edited = mEditor ? mRows.IndexOf(mEditRowId) : -1;
    if (edited >= first && edited < end) {
        // The edited row is gone: the edit ends without a result.
        QLineEdit *editor = mEditor;
        // Cleared and unhooked before hiding, since hiding a focused widget sends focus events
        // that would otherwise still reach this object's filter. deleteLater keeps the editor
        // alive until control is back in the event loop, in case the removal began in one of its
        // own signals.
        mEditor = nullptr;
        editor->removeEventFilter(this);
        editor->hide();
        editor->deleteLater();
    }
    const bool selectionLost = mRows.Remove(first, end);
    UpdateScrollRange();
    PlaceEditor();
    viewport()->update();
    if (selectionLost)
        Event_Change();
}

void ListBox::RemoveRow(int row)
{
    if (!ValidRow(row))
        return;
    // A folder goes with everything under it: with indents 1, 2, 2, 1 from row 2 on, removing row
    // 2 removes rows 2 to 4. Any other row goes alone, and deeper rows below it stay.
    RemoveRows(row, mRows.IsFolder(row) ? mRows.ChildrenEnd(row) : row + 1);
}

void ListBox::DeleteAllRows()
{
    mTop = 0;
    // Removing every row forgets the anchor and the last index too.
    RemoveRows(0, ListCount());
    verticalScrollBar()->setValue(0);
}

QString ListBox::Cell(int row, int column) const
{
    return mRows.Cell(row, column);
}

void ListBox::SetCell(int row, int column, const QString &text)
{
    if (!ValidRow(row) || column < 0 || column >= mColumnCount)
        return;
    // Compared before the new text is stored, as the old one is needed. Writing the same text
    // again leaves the row in place, so that the next Sort can still return early.
    if (column == mOrderColumn && mRows.Cell(row, column) != text)
        mRows.MarkOutOfPlace(row);
    mRows.SetCell(row, column, text);
    InvalidateCell(row, column);
}

const QVariant &ListBox::RowTag(int row) const
{
    return mRows.RowTag(row);
}

void ListBox::SetRowTag(int row, const QVariant &tag)
{
    mRows.SetRowTag(row, tag);
}

QVariant ListBox::CellTag(int row, int column) const
{
    return mRows.CellTag(row, column);
}

void ListBox::SetCellTag(int row, int column, const QVariant &tag)
{
    // Only the upper limit is checked here; the row and a negative column are checked by the
    // store.
    if (column < mColumnCount)
        mRows.SetCellTag(row, column, tag);
}

ListBox::CheckStates ListBox::CellCheck(int row, int column) const
{
    return mRows.CellCheck(row, column);
}

void ListBox::SetCellCheck(int row, int column, CheckStates state)
{
    if (!ValidRow(row) || column < 0 || column >= mColumnCount)
        return;
    mRows.SetCellCheck(row, column, state);
    InvalidateCell(row, column);
}

QString ListBox::CellHelpTag(int row, int column) const
{
    return mRows.CellHelpTag(row, column);
}

void ListBox::SetCellHelpTag(int row, int column, const QString &text)
{
    if (column < mColumnCount)
        mRows.SetCellHelpTag(row, column, text);
}

// ---------------------------------------------------------------- hierarchy

int ListBox::RowIndent(int row) const
{
    return mRows.Indent(row);
}

bool ListBox::RowIsFolder(int row) const
{
    return mRows.IsFolder(row);
}

void ListBox::SetRowIsFolder(int row, bool folder)
{
    if (!ValidRow(row) || mRows.IsFolder(row) == folder)
        return;
    // Collapsed while the row is still a folder, because the store refuses to change the expanded
    // state of any other row and the children would stay behind.
    if (!folder)
        SetExpanded(row, false);
    mRows.SetFolder(row, folder);
    InvalidateCell(row, 0);
}

bool ListBox::Expanded(int row) const
{
    return mRows.IsExpanded(row);
}

// Children are in the list only while their folder is expanded: the owner adds them in
// Event_ExpandRow, and collapsing removes them after Event_CollapseRow.
void ListBox::SetExpanded(int row, bool expanded)
{
    if (!mRows.SetExpanded(row, expanded))
        return;
    InvalidateCell(row, 0);
    if (expanded) {
        // Rows the handler adds with AddRow or AddFolder go under this folder instead of to the
        // end of the list.
        const ListRowModel::ExpandingScope scope(mRows, row);
        Event_ExpandRow(row);
        return;
    }
    const quint64 id = mRows.IdAt(row);
    Event_CollapseRow(row);
    // The handler may have moved or removed rows; find the folder again.
    const int now = mRows.IndexOf(id);
    // If the handler expanded the folder again, its children are wanted and stay.
    if (now >= 0 && !mRows.IsExpanded(now))
        RemoveRows(now + 1, mRows.ChildrenEnd(now));
}

// ---------------------------------------------------------------- selection

void ListBox::ReportSelectionChange(bool changed)
{
    if (!changed)
        return;
    viewport()->update();
    Event_Change();
}

int ListBox::ListIndex() const
{
    return mRows.FirstSelected();
}

void ListBox::SetListIndex(int row)
{
    // -1 clears the selection; other numbers outside the list are ignored.
    if (row != -1 && !ValidRow(row))
        return;
    ReportSelectionChange(mRows.SelectOnly(row));
    if (row >= 0)
        mRows.SetAnchor(row);
}

bool ListBox::Selected(int row) const
{
    return mRows.Selected(row);
}

void ListBox::SetSelected(int row, bool selected)
{
    if (!ValidRow(row))
        return;
    // Selecting in single mode must drop the row selected before, which SetListIndex does.
    // Deselecting goes on below and can leave no row selected.
    if (selected && SelectionType == SelectionTypes::Single) {
        SetListIndex(row);
        return;
    }
    ReportSelectionChange(mRows.SetSelected(row, selected));
}

int ListBox::SelCount() const
{
    return mRows.SelectedCount();
}

// ---------------------------------------------------------------- sorting

void ListBox::SetSortedColumn(int column)
{
    // A column that does not exist is stored as -1, which makes Sort do nothing.
    mSortedColumn = column >= 0 && column < mColumnCount ? column : -1;
    // The sorted column's heading needs room for its arrow.
    UpdateColumnLayout();
    viewport()->update(0, 0, viewport()->width(), HeadingHeight());
}

int ListBox::ColumnSortDirection(int column) const
{
    return mSortDirections.value(column, SortAscending);
}

void ListBox::SetColumnSortDirection(int column, int direction)
{
    if (column < 0 || column >= mColumnCount)
        return;
    mSortDirections[column] = direction < 0 ? SortDescending : SortAscending;
}

void ListBox::Sort()
{
    const int column = mSortedColumn;
    if (column < 0 || ListCount() == 0)
        return;
    const int direction = ColumnSortDirection(column);
    // The owner's order may follow anything, not only the cells: it is found by a whole sort each
    // time. Only the text of the column is known to change with SetCell.
    int answer = 0;
    // A trial comparison of the first and last row shows whether the owner answers for this
    // column; its result is not used.
    const bool ownerOrder = Event_CompareRows(0, ListCount() - 1, column, answer);
    // Placing relies on the other rows being in text order already, for this same column and
    // direction.
    const bool placing = !ownerOrder && column == mOrderColumn && direction == mOrderDirection;
    if (placing && mRows.AllInPlace())
        return;
    bool textOrder = !ownerOrder;
    const auto less = [&](int a, int b) {
        int result = 0;
        // The owner may answer for some pairs only. A single answer means the order is not purely
        // that of the text. Equal rows give 0 in either direction, so neither goes before the
        // other and they keep their order.
        if (Event_CompareRows(a, b, column, result))
            textOrder = false;
        else
            result = CompareText(mRows.Cell(a, column), mRows.Cell(b, column));
        return result * direction < 0;
    };
    std::vector<int> order = placing ? mRows.PlacedOrder(less) : std::vector<int>();
    // If the owner answered while rows were being placed, the rows taken to be in order may not
    // be, so that result is dropped for a whole sort.
    if (!placing || !textOrder) {
        textOrder = !ownerOrder;
        order = mRows.SortedOrder(less);
    }
    // With -1 the next Sort cannot place rows and SetCell stops marking them, until a pure text
    // sort sets the column again.
    mOrderColumn = textOrder ? column : -1;
    mOrderDirection = direction;

    const QList<int> before = mRows.SelectedRows();
    const auto [first, end] = mRows.Reorder(order);
    if (first < end) {
        PlaceEditor();
        InvalidateRows(first, end);
    }
    // Selection stays with its rows, but their numbers may differ: a selected row that goes from 2
    // to 0 changes ListIndex, so the owner is told.
    if (mRows.SelectedRows() != before)
        Event_Change();
}

void ListBox::PressHeader(int column)
{
    // A true answer from Event_HeaderPressed means no sort follows.
    if (column < 0 || column >= mColumnCount || Event_HeaderPressed(column))
        return;
    SetSortedColumn(column);
    Sort();
}

} // namespace platform
