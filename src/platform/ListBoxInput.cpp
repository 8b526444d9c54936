/*
 * Turns mouse, drag and key events into selection, editing, sorting, column resizing and row
 * moves, mostly after offering them to an event handler that can take them over. HandlePress
 * decides what a press means and stores it in members that the move and release handlers then
 * follow. Since handlers may change the list, row numbers are checked again after they run, and a
 * row being reordered is tracked by id. Keys go to the handler first, then to the list's own
 * navigation, then on to the parent.
 */
#include "platform/ListBox.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolTip>
#include <algorithm>

#include "platform/Keys.h"
#include "platform/Ui.h"

namespace platform {

// ---------------------------------------------------------------- mouse

void ListBox::mousePressEvent(QMouseEvent *event)
{
    HandlePress(event);
}

void ListBox::HandlePress(QMouseEvent *event)
{
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    // Done before the row under the mouse is looked up, because handlers run by the finished edit
    // may shift the rows.
    if (mEditor)
        FinishEdit(true);
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);

    // Hit tests use viewport coordinates, while the mouse event handlers receive the control's.
    const QPoint point = event->position().toPoint();
    const QPoint control = ControlFromViewport(point);
    mPressActive = true;
    mPressClaimed = false;
    mDragCandidate = false;
    mPressRow = -1;
    mPressPoint = point;
    mContextualClick = button == Qt::RightButton;
    // Resets the contextual flag on every way out of the method, so it holds just while this press
    // is being handled, menu included.
    struct EndOfPress {
        bool &flag;
        ~EndOfPress() { flag = false; }
    } endOfPress{mContextualClick};

    // A claimed press skips selection and menu, and its later moves and release go to
    // Event_MouseDrag and Event_MouseUp.
    mPressClaimed = Event_MouseDown(control.x(), control.y());
    if (mPressClaimed)
        return;
    if (mHasHeading && point.y() < mHeadingHeight) {
        if (!mContextualClick)
            HandleHeadingPress(point);
        return;
    }

    const int row = RowAtViewportY(point.y());
    const int column = ColumnAtViewportX(point.x());
    // A left press on the triangle toggles the folder and leaves the selection alone.
    if (ValidRow(row) && column == 0 && Hierarchical && mRows.IsFolder(row) && !mContextualClick) {
        const int left = ColumnLeft(0) + DisclosureLeft(row);
        if (point.x() >= left && point.x() < left + DisclosureWidth) {
            SetExpanded(row, !Expanded(row));
            return;
        }
    }

    if (ValidRow(row) && column >= 0) {
        const QRect cell = CellRect(row, column);
        // Read before the click selects the row: editing starts only on a click into a row that
        // was already selected.
        const bool wasSelected = Selected(row);
        // True means the handler dealt with the click. The row is checked again because the
        // handler may have removed it.
        if (!Event_CellClick(row, column, point.x() - cell.left(), point.y() - cell.top()) && ValidRow(row)) {
            const int boxLeft = cell.left() + TextLeft(row, column) - CheckBoxSize - TextMargin;
            const bool onBox = ColumnType(column) == ColumnTypes::CheckBox && point.x() >= boxLeft &&
                               point.x() < boxLeft + CheckBoxSize;
            if (mContextualClick) {
                // A right click inside the selection keeps it, so that the menu can apply to all
                // the selected rows.
                if (!Selected(row))
                    SetListIndex(row);
            } else {
                SelectByClick(row, event->modifiers());
                // Selecting can run handlers too, hence another check of the row before its box is
                // changed.
                if (onBox && ValidRow(row)) {
                    // Checked becomes unchecked; both unchecked and indeterminate become checked.
                    const bool checked = CellCheck(row, column) == CheckStates::Checked;
                    SetCellCheck(row, column, checked ? CheckStates::Unchecked : CheckStates::Checked);
                    Event_CellAction(row, column);
                } else if (ColumnType(column) == ColumnTypes::TextField && wasSelected && SelCount() == 1 &&
                           event->modifiers() == Qt::NoModifier) {
                    EditCell(row, column);
                } else {
                    // Only a press that neither toggles a box nor opens an editor can grow into a
                    // drag.
                    mPressRow = row;
                    mDragCandidate = EnableDrag || EnableDragReorder;
                }
            }
        }
    } else if (!mContextualClick) {
        // A press below the last row selects nothing.
        SetListIndex(-1);
    }

    // Comes after the selection is settled, so the menu's handler sees the row that was clicked as
    // selected.
    if (mContextualClick)
        ShowContextualMenu(control, event->globalPosition().toPoint());
}

void ListBox::HandleHeadingPress(const QPoint &point)
{
    if (ColumnsResizable) {
        for (int c = 0; c < mColumnCount; ++c) {
            const int right = ColumnLeft(c) + ColumnWidth(c);
            // The grip reaches to both sides of a column's right border, and the first column that
            // matches wins. Position and width at the press are kept, since mouseMoveEvent
            // measures from them.
            if (std::abs(point.x() - right) <= ResizeGrip) {
                mResizingColumn = c;
                mResizeStartX = point.x();
                mResizeStartWidth = ColumnWidth(c);
                return;
            }
        }
    }
    const int column = ColumnAtViewportX(point.x());
    // A handler returning true prevents the sort.
    if (column < 0 || Event_HeaderPressed(column))
        return;
    // A second press on the sorted column reverses it; another column sorts in the direction it
    // already has. The negation needs the two directions to be opposite numbers.
    if (column == mSortedColumn)
        SetColumnSortDirection(column, -ColumnSortDirection(column));
    SetSortedColumn(column);
    Sort();
}

void ListBox::SelectByClick(int row, Qt::KeyboardModifiers modifiers)
{
    // Control is tested before Shift, so with both held the row is toggled. It also becomes the
    // anchor from which a later Shift click extends.
    if (SelectionType == SelectionTypes::Multiple && (modifiers & Qt::ControlModifier)) {
        SetSelected(row, !Selected(row));
        mRows.SetAnchor(row);
        return;
    }
    if (SelectionType == SelectionTypes::Multiple && (modifiers & Qt::ShiftModifier) && ValidRow(mRows.Anchor())) {
        MoveSelectionTo(row, true);
        return;
    }
    SetListIndex(row);
}

void ListBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const QPoint control = ControlFromViewport(point);
    if (mResizingColumn >= 0) {
        // Widths are set all together, so the other columns are passed with their present width. A
        // column 80 wide gripped at x 200 becomes 30 at x 150; at x 100 it would be -20 and is
        // held at 8.
        QStringList widths;
        for (int c = 0; c < mColumnCount; ++c)
            widths.append(QString::number(c == mResizingColumn
                                              ? std::max(8, mResizeStartWidth + point.x() - mResizeStartX)
                                              : ColumnWidth(c)));
        SetColumnWidths(widths.join(QLatin1Char(',')));
        return;
    }
    if (mPressActive && (event->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        // A press has one owner: the handler that claimed it, then a running reorder, then a
        // possible new drag. While a button is held, Event_MouseMove is not raised.
        if (mPressClaimed) {
            Event_MouseDrag(control.x(), control.y());
            return;
        }
        if (mReordering) {
            const int target = ReorderTarget(point.y());
            // Repaints only when the target changes, not for every pixel moved.
            if (target != mReorderTarget) {
                mReorderTarget = target;
                viewport()->update();
            }
            return;
        }
        // Small movements of the hand stay a click. The candidate flag is cleared first, so one
        // press starts at most one drag.
        if (mDragCandidate && (point - mPressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            mDragCandidate = false;
            StartRowDrag();
        }
        return;
    }
    if (mHasHeading && ColumnsResizable && point.y() < mHeadingHeight) {
        bool onBorder = false;
        for (int c = 0; c < mColumnCount && !onBorder; ++c)
            onBorder = std::abs(point.x() - (ColumnLeft(c) + ColumnWidth(c))) <= ResizeGrip;
        viewport()->setCursor(onBorder ? Qt::SplitHCursor : Qt::ArrowCursor);
    }
    Event_MouseMove(control.x(), control.y());
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const QPoint control = ControlFromViewport(point);
    if (mResizingColumn >= 0) {
        mResizingColumn = -1;
        return;
    }
    if (!mPressActive)
        return;
    mPressActive = false;
    mDragCandidate = false;
    // Event_MouseUp is the counterpart of a claimed Event_MouseDown; other releases do not raise
    // it.
    if (mPressClaimed) {
        mPressClaimed = false;
        Event_MouseUp(control.x(), control.y());
        return;
    }
    if (mReordering)
        FinishReorder(point.y());
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like the first.
    HandlePress(event);
    const QPoint point = event->position().toPoint();
    // Neither a claimed press nor one in the heading counts as a double click on the list.
    if (event->button() == Qt::LeftButton && !mPressClaimed && !(mHasHeading && point.y() < mHeadingHeight))
        Event_DoubleClick();
}

void ListBox::enterEvent(QEnterEvent *event)
{
    QAbstractScrollArea::enterEvent(event);
    Event_MouseEnter();
}

void ListBox::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    Event_MouseExit();
}

void ListBox::ShowContextualMenu(const QPoint &controlPoint, const QPoint &globalPoint)
{
    ContextualMenu menu;
    // The handler fills the menu, and false means that none is shown.
    if (!Event_ConstructContextualMenu(menu, controlPoint.x(), controlPoint.y()))
        return;
    // Closing the menu without a choice gives null, and no action is raised.
    if (const ContextualMenu::Item *chosen = menu.Popup(globalPoint)) {
        const ContextualMenu::Item item = *chosen;
        Event_ContextualMenuAction(item);
    }
}

// ---------------------------------------------------------------- dragging

void ListBox::StartRowDrag()
{
    if (!ValidRow(mPressRow))
        return;
    DragItem drag;
    // The handler must agree to the drag and may change the rows while deciding, so the row is
    // checked on both sides of the call.
    if (!Event_DragRow(drag, mPressRow) || !ValidRow(mPressRow))
        return;
    // Reordering wins when both kinds of drag are enabled: the drag item is dropped and the move
    // stays inside the list, followed by mouseMoveEvent.
    if (EnableDragReorder) {
        mReordering = true;
        mReorderRowId = mRows.IdAt(mPressRow);
        mReorderTarget = mPressRow;
        viewport()->update();
        return;
    }
    BeginDrag(drag);
}

void ListBox::BeginDrag(DragItem &drag)
{
    auto *qdrag = new QDrag(this);
    if (!drag.DragPicture.isNull()) {
        qdrag->setPixmap(QPixmap::fromImage(drag.DragPicture));
        // Keeps the picture under the mouse where the row was gripped. With heading 20 and rows of
        // 18, a press at y 61 is 41 % 18 = 5 pixels into its row.
        qdrag->setHotSpot(QPoint(mPressPoint.x(), (mPressPoint.y() - HeadingHeight()) % mRowHeight));
    }
    // The drag object takes ownership of the data.
    qdrag->setMimeData(drag.TakeData());
    Ui::Current().Drag(qdrag, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

int ListBox::ReorderTarget(int viewportY) const
{
    // Over the heading the target is the top visible row, limited to the last row, or 0 in an
    // empty list.
    if (viewportY < HeadingHeight())
        return std::min(mTop, std::max(0, ListCount() - 1));
    const int row = mTop + (viewportY - HeadingHeight()) / mRowHeight;
    // ListCount itself is allowed and means after the last row. From top row 4, heading 20 and row
    // height 18, y 75 gives 4 + 55/18 = 7; a list of 6 rows limits that to 6.
    return std::clamp(row, 0, ListCount());
}

void ListBox::FinishReorder(int viewportY)
{
    // Cleared before the handler runs, so the repaint drops the target line.
    mReordering = false;
    viewport()->update();
    const int from = mRows.IndexOf(mReorderRowId);
    // The dragged row may have been deleted on the way; then there is nothing to move.
    if (from < 0)
        return;
    const int to = ReorderTarget(viewportY);
    // A handler returning true has dealt with the move, and the list leaves its rows as they are.
    if (!Event_DragReorderRows(to, mRows.ParentRow(to)))
        MoveRowBlock(from, to);
}

void ListBox::MoveRowBlock(int from, int to)
{
    // The selection is compared by row number, so a selected row that ends up elsewhere counts as
    // a change even though the same row is still selected.
    const QList<int> before = mRows.SelectedRows();
    if (!mRows.MoveBlock(from, to))
        return;
    // An open editor has to follow its row to the new place.
    PlaceEditor();
    viewport()->update();
    if (mRows.SelectedRows() != before)
        Event_Change();
}

void ListBox::SetAcceptDrops(bool on)
{
    setAcceptDrops(on);
    // In a scroll area drags arrive at the viewport, so it must accept them as well.
    viewport()->setAcceptDrops(on);
}

void ListBox::dragEnterEvent(QDragEnterEvent *event)
{
    DragItem drag(event->mimeData());
    // True refuses the drag here and in dragMoveEvent; false accepts the proposed action.
    if (Event_DragEnter(drag, event->proposedAction()))
        event->ignore();
    else
        event->acceptProposedAction();
}

void ListBox::dragMoveEvent(QDragMoveEvent *event)
{
    DragItem drag(event->mimeData());
    const QPoint control = ControlFromViewport(event->position().toPoint());
    if (Event_DragOver(control.x(), control.y(), drag, event->proposedAction()))
        event->ignore();
    else
        event->acceptProposedAction();
}

void ListBox::dragLeaveEvent(QDragLeaveEvent *)
{
    Event_DragExit();
}

void ListBox::dropEvent(QDropEvent *event)
{
    DragItem drag(event->mimeData());
    event->acceptProposedAction();
    Event_DropObject(drag, event->proposedAction());
}

// ---------------------------------------------------------------- keys and focus

void ListBox::keyPressEvent(QKeyEvent *event)
{
    const QString key = Keys::KeyText(*event);
    if (key.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The handler comes before the list's own keys and can replace any of them by returning true.
    if (Event_KeyDown(key))
        return;
    if (HandleOwnKey(key, event->modifiers()))
        return;
    // An ignored key travels on to the parent widget.
    event->ignore();
}

bool ListBox::OpenSelectionOnReturn(const QString &key)
{
    const char16_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (code != Keys::Return && code != Keys::Enter)
        return false;
    if (SelCount() > 0)
        emit DoubleClick();
    // Return and Enter count as handled even with nothing selected, though no signal is sent then.
    return true;
}

bool ListBox::HandleOwnKey(const QString &key, Qt::KeyboardModifiers modifiers)
{
    // Needs a key that is not empty; keyPressEvent has sorted out empty ones.
    const char16_t code = key.at(0).unicode();
    const bool extend = (modifiers & Qt::ShiftModifier) && SelectionType == SelectionTypes::Multiple;
    const int current = ListIndex();
    const int count = ListCount();
    // At least 1, so that the page keys still move when not one full row fits.
    const int page = std::max(1, VisibleRowCount());
    // An empty list still swallows the navigation keys, Left and Right excepted.
    if (count == 0)
        return code == Keys::Up || code == Keys::Down || code == Keys::Home || code == Keys::End ||
               code == Keys::PageUp || code == Keys::PageDown;
    switch (code) {
    // With no current row, Up starts at the last row and Down at the first. The page keys count
    // from row 0: a page of 10 in 50 rows leads to row 10.
    case Keys::Up: MoveSelectionTo(current < 0 ? count - 1 : std::max(0, current - 1), extend); return true;
    case Keys::Down: MoveSelectionTo(current < 0 ? 0 : std::min(count - 1, current + 1), extend); return true;
    case Keys::Home: MoveSelectionTo(0, extend); return true;
    case Keys::End: MoveSelectionTo(count - 1, extend); return true;
    case Keys::PageUp: MoveSelectionTo(std::max(0, (current < 0 ? 0 : current) - page), extend); return true;
    case Keys::PageDown: MoveSelectionTo(std::min(count - 1, (current < 0 ? 0 : current) + page), extend); return true;
    case Keys::Left:
        if (Hierarchical && current >= 0) {
            // Left closes an open folder first; pressed again, it climbs to the parent. A row
            // without a parent stays put, but the key is still used up.
            if (mRows.IsFolder(current) && mRows.IsExpanded(current))
                SetExpanded(current, false);
            else if (mRows.ParentRow(current) >= 0)
                MoveSelectionTo(mRows.ParentRow(current), false);
            return true;
        }
        return false;
    case Keys::Right:
        if (Hierarchical && current >= 0) {
            SetExpanded(current, true);
            return true;
        }
        return false;
    default: return false;
    }
}

void ListBox::MoveSelectionTo(int row, bool extend)
{
    if (!ValidRow(row))
        return;
    const int anchor = mRows.Anchor();
    if (extend && ValidRow(anchor)) {
        // The anchor is not set here, so successive Shift moves pivot on it: with anchor 5, going
        // to row 2 asks for 2 to 5, and going to 8 then asks for 5 to 8.
        ReportSelectionChange(mRows.SelectRange(std::min(row, anchor), std::max(row, anchor)));
    } else {
        SetListIndex(row);
    }
    ScrollRowIntoView(row);
}

void ListBox::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The selection's colours depend on the focus, so gaining or losing it needs a repaint.
    viewport()->update();
    Event_GotFocus();
}

void ListBox::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    Event_LostFocus();
}

bool ListBox::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int row = RowAtViewportY(help->pos().y());
        const int column = ColumnAtViewportX(help->pos().x());
        const QString text = CellHelpTag(row, column);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), CellRect(row, column));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace platform
