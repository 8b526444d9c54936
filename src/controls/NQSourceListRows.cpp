/*
 * Keeps the list's rows in step with the tree. A rebuild deletes the rows and adds them again in
 * tree order, parents before children, and the two walks count nodes in that same order to turn a
 * row into a node and back. Opening and closing set a flag in the nodes and then rebuild; between
 * those two steps rows and tree can disagree. Selecting goes through the row numbers and records
 * the item in mLastItemClicked.
 */
#include "controls/NQSourceList.h"

#include <cmath>
#include <functional>

#include "base/Text.h"

namespace {
// Rows reach three item levels below a section; deeper nodes never have rows.
constexpr int deepestLevel = 3;
} // namespace

// ---------------------------------------------------------------- rebuilding

void NQSourceList::Rebuild()
{
    if (!mRoot)
        return;
    // A named object lasts until the method returns, so it spans the deletion and all the adding,
    // also on the early return.
    const RowBatch batch(*this);
    DeleteAllRows();
    if (SectionCount() == 0)
        return;
    for (const Item &section : mRoot->Children)
        AddToSourceList(section, 0);
}

void NQSourceList::AddToSourceList(const Item &item, int depth)
{
    if (!item)
        return;
    AddRow(item->Name);
    if (item->Expanded())
        ExpandRow(item, depth);
}

void NQSourceList::ExpandRow(const Item &node, int depth)
{
    // Inside a rebuild the row to expand is always the last one added, so its node is known without
    // a walk, which keeps rebuilding linear. Stopping at the deepest level keeps rows and walks in step.
    if (depth >= deepestLevel)
        return;
    node->Expanded(true);
    for (const Item &child : node->Children)
        AddToSourceList(child, depth + 1);
}

// ---------------------------------------------------------------- the row walk

NQSourceList::Item NQSourceList::WalkToRow(int64_t row) const
{
    if (!mRoot)
        return nullptr;
    // Starts at -1 so that the first section is row 0. An open section with two childless items
    // takes rows 0, 1 and 2, and the next section is row 3.
    int64_t counter = -1;
    Item found;
    std::function<bool(const Item &, int)> visit = [&](const Item &node, int depth) {
        if (++counter == row) {
            found = node;
            return true;
        }
        // This condition must match the one by which the rebuild adds rows and the one in
        // WalkToItem; a difference would shift the numbers of the rows that follow.
        if (depth < deepestLevel && !node->Children.empty() && node->Expanded())
            for (const Item &child : node->Children)
                if (visit(child, depth + 1))
                    return true;
        return false;
    };
    for (const Item &section : mRoot->Children)
        if (visit(section, 0))
            break;
    return found;
}

int64_t NQSourceList::WalkToItem(const NQSourceListItem *item) const
{
    if (!mRoot)
        return -1;
    int64_t counter = -1;
    std::function<bool(const Item &, int)> visit = [&](const Item &node, int depth) {
        ++counter;
        if (node.get() == item)
            return true;
        if (depth < deepestLevel && !node->Children.empty() && node->Expanded())
            for (const Item &child : node->Children)
                if (visit(child, depth + 1))
                    return true;
        return false;
    };
    for (const Item &section : mRoot->Children)
        if (visit(section, 0))
            return counter;
    // Also the answer for an item inside a closed branch, which is in the tree but has no row.
    return -1;
}

NQSourceList::Item NQSourceList::ItemAtRowNumber(int64_t row)
{
    // Lookups made while painting or tracking the pointer come through here too, so an earlier
    // error code does not outlast them.
    ResetErrors();
    if (row < 0 || row >= ListCount()) {
        SetError(2, QStringLiteral("ItemAtRowNumber: invalid row number"));
        return nullptr;
    }
    return WalkToRow(row);
}

int64_t NQSourceList::RowNumberOfItem(const Item &item)
{
    ResetErrors();
    if (!item) {
        SetError(2, QStringLiteral("RowNumberOfItem: item = nil."));
        return -1;
    }
    return WalkToItem(item.get());
}

// ---------------------------------------------------------------- expanding and collapsing

void NQSourceList::Clear()
{
    if (!mRoot)
        return;
    mRoot->Children.clear();
    Rebuild();
}

void NQSourceList::ExpandItem(const Item &item)
{
    if (item)
        item->Expanded(true);
    Rebuild();
    emit ExpandedItem(item);
}

void NQSourceList::ExpandItemAtRow(int64_t row)
{
    ExpandItem(ItemAtRowNumber(row));
}

void NQSourceList::CollapseItemAtRow(int64_t row)
{
    const Item item = ItemAtRowNumber(row);
    if (item)
        item->Expanded(false);
    Rebuild();
    emit CollapsedItem(item);
}

void NQSourceList::ExpandSection(const QString &name)
{
    ResetErrors();
    if (!SectionWithNameExists(name))
        return SetError(4, QStringLiteral("Unable to expand section ") + Quoted(name) +
                               QStringLiteral(" as there is no section with this name in the source list."));
    const Item section = GetSection(name);
    section->Expanded(true);
    Rebuild();
    emit ExpandedItem(section);
}

void NQSourceList::CollapseSection(const QString &name)
{
    ResetErrors();
    if (!SectionWithNameExists(name))
        return SetError(4, QStringLiteral("Unable to collapse section ") + Quoted(name) +
                               QStringLiteral(" as there is no section with this name in the source list."));
    const Item section = GetSection(name);
    // Without this check the setter would leave the section open, and the signal would still
    // report it as collapsed.
    if (!section->Collapsible)
        return SetError(6, QStringLiteral("Section ") + Quoted(name) + QStringLiteral(" is not collapsible."));
    section->Expanded(false);
    Rebuild();
    emit CollapsedItem(section);
}

void NQSourceList::ExpandItemAtIndex(bool includeChildren, const QString &sectionName, int64_t level1Index,
                                     int64_t level2Index)
{
    SetExpandedAtIndex(true, includeChildren, sectionName, level1Index, level2Index);
}

void NQSourceList::CollapseItemAtIndex(bool includeChildren, const QString &sectionName, int64_t level1Index,
                                       int64_t level2Index)
{
    SetExpandedAtIndex(false, includeChildren, sectionName, level1Index, level2Index);
}

void NQSourceList::SetExpandedAtIndex(bool expanded, bool includeChildren, const QString &sectionName,
                                      int64_t level1Index, int64_t level2Index)
{
    ResetErrors();
    if (!SectionWithNameExists(sectionName))
        return SetError(4, QStringLiteral("There is no section named ") + Quoted(sectionName) +
                               QStringLiteral(" in the source list."));
    const Item section = GetSection(sectionName);
    if (level1Index < 0 || level1Index >= int64_t(section->Children.size()))
        return SetError(10, QStringLiteral("Invalid Level1Index."));
    Item target = section->Children[size_t(level1Index)];
    // Here -1 addresses the level 1 item itself: indexes 0 and -1 mean the section's first item, 0
    // and 2 that item's third child.
    if (level2Index != -1) {
        if (level2Index < -1 || level2Index >= int64_t(target->Children.size()))
            return SetError(10, QStringLiteral("Invalid Level1Index."));
        target = target->Children[size_t(level2Index)];
    }
    target->Expanded(expanded);
    if (includeChildren) {
        if (expanded)
            target->ExpandChildren();
        else
            target->CollapseChildren();
    }
    Rebuild();
}

QList<int> NQSourceList::CollapsedDisclosedTriangle(int x)
{
    // For x 16 the corners are (19, 6), (19, 14) and (27, 10), pointing right. The expanded
    // triangle spans the same square but points down, so one hit test serves both.
    return {0, x + 3, 6, x + 3, 14, x + 11, 10};
}

QList<int> NQSourceList::ExpandedDisclosedTriangle(int x)
{
    return {0, x + 3, 6, x + 11, 6, x + 7, 14};
}

// ---------------------------------------------------------------- selection

NQSourceList::Item NQSourceList::SelectedItem()
{
    for (int row = 0; row < ListCount(); ++row)
        if (Selected(row))
            return ItemAtRowNumber(row);
    return nullptr;
}

// Goes from the inside out, and each closed ancestor costs a rebuild and an ExpandedItem signal.
// The item itself is not opened.
void NQSourceList::OpenAncestors(const Item &item)
{
    for (Item node = item->Parent.lock(); node; node = node->Parent.lock())
        if (!node->Expanded())
            ExpandItem(node);
}

void NQSourceList::ShowSelectedRow(int64_t row)
{
    SetListIndex(int(row));
    SetSelected(int(row), true);
    InvalidateCell(int(row), 0);
    // At least 1, or a list too low for a whole row would scroll past the selected one. With 10
    // rows visible from row 0, selecting row 12 scrolls to 12 - 10 + 1 = 3, which makes it the
    // last visible row.
    const int visible = std::max(1, VisibleRowCount());
    if (row < ScrollPosition())
        SetScrollPosition(int(row));
    else if (row >= ScrollPosition() + visible)
        SetScrollPosition(int(row) - visible + 1);
}

bool NQSourceList::SelectItem(const Item &item)
{
    if (!item || item->Section)
        return false;
    // Comes before the row lookup, since an item in a closed branch has no row yet.
    OpenAncestors(item);
    mLastItemClicked = item;
    emit SelectedItem(item);
    // Looked up after the signal, whose listeners may have rebuilt the list.
    const int64_t row = RowNumberOfItem(item);
    // An item outside the rows (not in this tree, or too deep) cannot be selected.
    if (row < 0)
        return false;
    ShowSelectedRow(row);
    return true;
}

bool NQSourceList::ShowSelected(const Item &item)
{
    if (!item || item->Section)
        return false;
    // Ancestors are not opened here, so an item in a closed branch gives false.
    const int64_t row = RowNumberOfItem(item);
    if (row < 0)
        return false;
    // The arrow keys step from here.
    mLastItemClicked = item;
    ShowSelectedRow(row);
    return true;
}

bool NQSourceList::SelectRow(int64_t row)
{
    const Item item = ItemAtRowNumber(row);
    // The arrow keys rely on this refusal to step over sections.
    if (!item || item->Section)
        return false;
    OpenAncestors(item);
    mLastItemClicked = item;
    emit SelectedItem(item);
    ShowSelectedRow(row);
    return true;
}

int64_t NQSourceList::HoveredRow(int y) const
{
    // A pointer above the viewport counts as on the first visible row. With the viewport at 0,
    // rows 20 high, y 45 and scroll position 3, the result is 3 + 2 = 5.
    const int top = std::max(0, y - viewport()->geometry().top());
    return ScrollPosition() + int64_t(std::floor(double(top) / DefaultRowHeight()));
}

NQSourceList::Item NQSourceList::ItemUnderMouse()
{
    if (mMouseX < 0 || mMouseY < 0)
        return nullptr;
    const int64_t row = HoveredRow(mMouseY);
    // Tested here so that empty space below the rows sets no error, as ItemAtRowNumber would.
    if (row > ListCount() - 1)
        return nullptr;
    return ItemAtRowNumber(row);
}
