/*
 * Turns pointer, key, focus and drag events into tree changes, selection and signals. The mouse
 * handlers store the pointer position that hit tests and hover drawing read back through
 * ItemUnderMouse. A click stores its item in mLastItemClicked, from which double clicks and the
 * arrow keys go on. A drag spans two events: the first remembers the item, the second checks the
 * drop and moves the item in the tree.
 */
#include "controls/NQSourceList.h"

namespace {
const QString upArrow = QString(QChar(30));
const QString downArrow = QString(QChar(31));
} // namespace

void NQSourceList::Deselect(int row)
{
    SetSelected(row, false);
    InvalidateCell(row, 0);
}

bool NQSourceList::Event_CellClick(int row, int, int x, int y)
{
    // The local pointer keeps the node alive while the signals below run listeners that may change
    // the tree.
    const Item item = ItemAtRowNumber(row);
    if (!item)
        return false;
    mLastItemClicked = item;
    const int indent = Indent(Style, item->Level);
    const bool contextual = IsContextualClick();
    const int W = width();
    auto toggle = [&] {
        if (item->Expanded())
            CollapseItemAtRow(row);
        else
            ExpandItemAtRow(row);
        // The row number still holds after the rebuild, since opening or closing a node moves just
        // the rows below it.
        Deselect(row);
    };

    if (item->Section && item->Collapsible) {
        if (Style == 1 || Style == 2) {
            const int left = Style == 1 ? 3 : 9;
            if (!contextual && left <= x && x <= left + 8 && 6 <= y && y <= 14) {
                toggle();
                return true;
            }
            if (x <= indent) {
                Deselect(row);
                return true;
            }
        } else if (Style == 0 && !contextual && W - 32 < x && x < W - 5) {
            // The section operation reports the change, and the click reports it once more.
            if (item->Expanded()) {
                CollapseSection(item->Name);
                emit CollapsedItem(item);
            } else {
                ExpandSection(item->Name);
                emit ExpandedItem(item);
            }
        }
    } else if (!item->Section && item->Collapsible) {
        // The square around the triangle: at indent 16 it is x 19 to 27 and y 6 to 14, the range
        // of the corners the triangle functions give.
        if (!contextual && indent + 3 <= x && x <= indent + 11 && 6 <= y && y <= 14) {
            toggle();
            return true;
        }
        if (x <= indent) {
            Deselect(row);
            return true;
        }
    }

    if (item->EjectButton() && !contextual && W - 21 < x && x < W - 5) {
        emit ClickedEjectButton(item);
        Deselect(row);
        return true;
    }

    // A button with ButtonActive off is still drawn, but a click on it goes on as a click on the
    // row.
    if (item->Button && item->ButtonImage && item->ButtonActive && !contextual) {
        const int64_t p = item->ButtonImage->width();
        int64_t right = W - 5;
        if (item->EjectButton())
            right = W - 26;
        else if (item->ShowBadge && item->BadgeCount > 0)
            right = W - item->BadgeWidth() - 10;
        if (right - p < x && x < right) {
            emit ClickedButton(item);
            Deselect(row);
            return true;
        }
    }

    if (contextual) {
        emit ContextualClickedItem(item);
        SetSelected(row, false);
        SetListIndex(-1);
        InvalidateCell(row, 0);
        return true;
    }
    if (!item->Section) {
        emit SelectedItem(item);
        return false;
    }
    return false;
}

bool NQSourceList::Event_MouseDown(int x, int y)
{
    // The press itself says where it is: a press without a move before it still finds its row.
    mMouseX = x;
    mMouseY = y;
    const Item item = ItemUnderMouse();
    if (!item || (item->Section && !item->Collapsible)) {
        // A press on empty space or on a section that cannot collapse selects the last clicked
        // item's row again. The row is -1 when there is no such item or it is hidden in a closed
        // branch.
        const int64_t row = RowNumberOfItem(mLastItemClicked);
        if (row >= 0)
            SetSelected(int(row), true);
        return true;
    }
    return false;
}

void NQSourceList::Event_DoubleClick()
{
    if (mLastItemClicked)
        emit DoubleClickedItem(mLastItemClicked);
}

bool NQSourceList::Event_KeyDown(const QString &key)
{
    if (key != upArrow && key != downArrow)
        return false;
    const int64_t step = key == upArrow ? -1 : 1;
    const int64_t row = RowNumberOfItem(mLastItemClicked);
    // A section refuses selection, so the second try steps over it: from row 4 with a section at
    // 5, the down key lands on 6. If both tries are refused, the selection stays.
    if (!SelectRow(row + step))
        SelectRow(row + 2 * step);
    return true;
}

void NQSourceList::Event_MouseMove(int x, int y)
{
    mMouseX = x;
    mMouseY = y;
    const int64_t hovered = HoveredRow(y);
    if (hovered >= 0 && hovered <= ListCount() - 1) {
        // Both the row last hovered and the new one are repainted, so the old hover look goes and
        // the new one appears.
        InvalidateCell(int(LastRowInvalidated), 0);
        InvalidateCell(int(hovered), 0);
        LastRowInvalidated = hovered;
    }
    emit MouseMove(x, y);
}

void NQSourceList::Event_MouseEnter()
{
    InvalidateCell(int(RowNumberOfItem(ItemUnderMouse())), 0);
    emit MouseEnter();
}

void NQSourceList::Event_MouseExit()
{
    // Looked up before the position is set to -1, after which ItemUnderMouse finds nothing.
    InvalidateCell(int(RowNumberOfItem(ItemUnderMouse())), 0);
    mMouseX = -1;
    mMouseY = -1;
    emit MouseExit();
}

void NQSourceList::Event_GotFocus()
{
    // Set before the repaint requests, as the highlight colours depend on it through FocusedLook.
    mHasFocus = true;
    for (int row = 0; row < ListCount(); ++row)
        InvalidateCell(row, 0);
    emit GotFocus();
}

void NQSourceList::Event_LostFocus()
{
    mHasFocus = false;
    for (int row = 0; row < ListCount(); ++row)
        InvalidateCell(row, 0);
    emit LostFocus();
}

void NQSourceList::scrollContentsBy(int dx, int dy)
{
    platform::ListBox::scrollContentsBy(dx, dy);
    // The pointer now lies over another row.
    if (mMouseY >= 0)
        LastRowInvalidated = HoveredRow(mMouseY);
}

// ---------------------------------------------------------------- drag reordering

bool NQSourceList::Event_DragRow(platform::DragItem &, int row)
{
    mItemBeingDragged = ItemAtRowNumber(row);
    emit DraggingItem(mItemBeingDragged);
    return true;
}

bool NQSourceList::Event_DragReorderRows(int newPosition, int)
{
    // Every answer is True: the list box never moves a row itself, the rows come from the tree.
    const Item dragged = mItemBeingDragged;
    if (!dragged || dragged->Section)
        return true;
    const Item section = dragged->MySection();
    if (!section || !section->AllowChildDragReordering)
        return true;
    const Item parent = dragged->Parent.lock();
    if (!parent || !parent->AllowChildDragReordering)
        return true;
    const Item target = ItemAtRowNumber(newPosition);
    if (!target || target == dragged)
        return true;
    if (target->MySection() != section)
        return true;
    const Item targetParent = target->Parent.lock();
    if (targetParent != parent || target->Level != dragged->Level)
        return true;
    // Taken before the removal. Among A, B, C, D, dropping A on C gives 2, and once A is out it
    // goes in behind C; dropping D on B gives 1, and D goes in before B.
    const int64_t index = target->IndexInParent();
    if (index < 0)
        return true;
    RemoveItem(dragged);
    auto &siblings = targetParent->Children;
    siblings.insert(siblings.begin() + std::min<int64_t>(index, int64_t(siblings.size())), dragged);
    mItemBeingDragged = nullptr;
    Rebuild();
    return true;
}
