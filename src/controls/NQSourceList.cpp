#include "controls/NQSourceList.h"

#include <algorithm>

#include "base/Text.h"

namespace {
bool ValidIndex(int64_t index, size_t count)
{
    return index >= 0 && index < int64_t(count);
}
} // namespace

NQSourceList::NQSourceList(QWidget *parent) : platform::ListBox(parent) {}

QString NQSourceList::Quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

void NQSourceList::Event_Open()
{
    Initialise();
    emit Open();
}

void NQSourceList::Initialise()
{
    mRoot = NQSourceListItem::New();
    mRoot->Name = QStringLiteral("root");
    // The bar stays hidden, whatever the layout asked for; the list still scrolls.
    SetScrollBarVertical(false);
    SetDefaultRowHeight(20);
    mHasFocus = true;
}

void NQSourceList::ResetErrors()
{
    mErrorCode = 0;
    mErrorMessage.clear();
}

void NQSourceList::SetError(int64_t code, const QString &message)
{
    mErrorCode = code;
    mErrorMessage = message;
}

// ---------------------------------------------------------------- section lookups

int64_t NQSourceList::SectionCount()
{
    ResetErrors();
    return mRoot ? int64_t(mRoot->Children.size()) : 0;
}

bool NQSourceList::SectionWithNameExists(const QString &name)
{
    if (SectionCount() == 0)
        return false;
    for (const Item &section : mRoot->Children)
        if (platform::SameText(section->Name, name))
            return true;
    return false;
}

NQSourceList::Item NQSourceList::GetSection(const QString &name)
{
    ResetErrors();
    if (!SectionWithNameExists(name)) {
        SetError(4, QStringLiteral("There is no section named ") + Quoted(name) + QLatin1Char('.'));
        return nullptr;
    }
    for (const Item &section : mRoot->Children)
        if (platform::SameText(section->Name, name))
            return section;
    return nullptr;
}

// ---------------------------------------------------------------- sections

void NQSourceList::AppendSection(const QString &name, bool collapsible, bool allowChildDragReordering)
{
    ResetErrors();
    if (!mRoot)
        return;
    if (name.isEmpty())
        return SetError(3, QStringLiteral("Section names cannot be nil."));
    if (SectionWithNameExists(name))
        return SetError(1, QStringLiteral("Section names must be unique within a source list."));
    Item section = NQSourceListItem::New();
    section->Name = name;
    section->Collapsible = collapsible;
    section->AllowChildDragReordering = allowChildDragReordering;
    section->Expanded(true);
    section->Level = 0;
    section->Parent = mRoot;
    section->Section = true;
    mRoot->Children.push_back(section);
    AddRow(name);
    mLastItemIndex = int64_t(mRoot->Children.size()) - 1;
}

void NQSourceList::InsertSection(const Item &section, int64_t index)
{
    ResetErrors();
    if (!mRoot)
        return;
    if (!section)
        return SetError(5, QStringLiteral("Unable to insert the passed section as section = nil."));
    if (section->Name.isEmpty())
        return SetError(3, QStringLiteral("Section names cannot be nil."));
    if (SectionWithNameExists(section->Name))
        return SetError(1, QStringLiteral("Section names must be unique within a source list."));
    if (index < 0 || index > SectionCount())
        return SetError(10, QStringLiteral("Cannot insert section as specified index is invalid."));
    section->Level = 0;
    section->Parent = mRoot;
    section->Section = true;
    mRoot->Children.insert(mRoot->Children.begin() + index, section);
    InsertRow(int(RowNumberOfItem(section)), section->Name, 0);
    mLastItemIndex = index;
    Rebuild();
}

void NQSourceList::InsertEmptySection(const QString &name, int64_t index, bool collapsible)
{
    ResetErrors();
    if (!mRoot)
        return;
    if (name.isEmpty())
        return SetError(3, QStringLiteral("Section names cannot be nil."));
    if (SectionWithNameExists(name))
        return SetError(1, QStringLiteral("Section names must be unique within a source list."));
    if (index < 0 || index > SectionCount())
        return SetError(10, QStringLiteral("Cannot insert section as specified index is invalid."));
    Item section = NQSourceListItem::New();
    section->Name = name;
    section->Collapsible = collapsible;
    section->Expanded(true);
    section->Level = 0;
    section->Parent = mRoot;
    section->Section = true;
    mRoot->Children.insert(mRoot->Children.begin() + index, section);
    InsertRow(int(RowNumberOfItem(section)), name, 0);
    mLastItemIndex = index;
}

void NQSourceList::RemoveSection(const QString &name)
{
    ResetErrors();
    if (!SectionWithNameExists(name))
        return SetError(4, QStringLiteral("Cannot remove section named ") + Quoted(name) +
                               QStringLiteral(" as it does not exist in the source list."));
    auto &sections = mRoot->Children;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        if (platform::SameText((*it)->Name, name)) {
            sections.erase(it);
            break;
        }
    }
    Rebuild();
}

// ---------------------------------------------------------------- items

void NQSourceList::AppendItem(const Item &item, const Item &parent)
{
    // Refused with no change: there is no node to hang it on or to hang.
    if (!item || !parent)
        return SetError(5, QStringLiteral("Unable to append the passed item as item or parent = nil."));
    item->Parent = parent;
    item->Level = parent->Level + 1;
    item->Collapsible = true;
    parent->Children.push_back(item);
    mLastItemIndex = int64_t(parent->Children.size()) - 1;
}

void NQSourceList::AppendItem(const Item &item, const QString &sectionName, int64_t level1Index,
                              int64_t level2Index)
{
    ResetErrors();
    if (!item)
        return SetError(5, QStringLiteral("Unable to append the passed item as item = nil."));
    if (item->Name.isEmpty())
        return SetError(8, QStringLiteral("Invalid item name."));
    if (!item->Icon)
        return SetError(9, QStringLiteral("You must specify an icon for this item."));
    if (!SectionWithNameExists(sectionName))
        return SetError(4, QStringLiteral("Unable to append the passed item to the section named ") +
                               Quoted(sectionName) + QStringLiteral(" as this section does not exist in the source list."));
    const Item section = GetSection(sectionName);
    Item parent = section;
    int64_t level = 1;
    if (level1Index == -1 && level2Index == -1) {
        level = 1;
    } else {
        if (!ValidIndex(level1Index, section->Children.size()))
            return SetError(7, QStringLiteral("Invalid Level1Index parameter."));
        parent = section->Children[size_t(level1Index)];
        level = 2;
        if (level2Index != -1) {
            if (!ValidIndex(level2Index, parent->Children.size()))
                return SetError(7, QStringLiteral("Invalid Level2Index parameter."));
            parent = parent->Children[size_t(level2Index)];
            level = 3;
        }
    }
    item->Level = level;
    if (level >= 2) {
        item->Section = false;
        item->Children.clear();
    }
    item->Collapsible = level < 3;
    item->Parent = parent;
    parent->Children.push_back(item);
    mLastItemIndex = int64_t(parent->Children.size()) - 1;
    Rebuild();
}

void NQSourceList::AppendItemSorted(const Item &item, const Item &parent)
{
    if (!item || !parent)
        return SetError(5, QStringLiteral("Unable to append the passed item as item or parent = nil."));
    item->Parent = parent;
    item->Level = parent->Level + 1;
    item->Collapsible = true;
    auto &children = parent->Children;
    auto at = std::find_if(children.begin(), children.end(),
                           [&](const Item &child) { return platform::CompareText(child->Name, item->Name) > 0; });
    children.insert(at, item);
}

void NQSourceList::InsertItem(const Item &item, const QString &sectionName, int64_t level1Index, int64_t level2Index,
                              int64_t level3Index)
{
    ResetErrors();
    if (!SectionWithNameExists(sectionName))
        return SetError(4, QStringLiteral("Unable to insert item as the section named ") + Quoted(sectionName) +
                               QStringLiteral(" does not exist in the source list."));
    const Item section = GetSection(sectionName);
    if (!item)
        return SetError(5, QStringLiteral("Unable to insert the passed item as item = nil."));
    if (item->Name.isEmpty())
        return SetError(8, QStringLiteral("Unable to insert item as it's name is invalid"));
    Item parent = section;
    int64_t at = level1Index;
    int64_t level = 1;
    if (level2Index == -1) {
        if (at < 0 || at > int64_t(section->Children.size()))
            return SetError(10, QStringLiteral("Unable to insert item as Level1Index is invalid."));
    } else {
        if (!ValidIndex(level1Index, section->Children.size()))
            return SetError(7, QStringLiteral("Invalid Level1Index."));
        parent = section->Children[size_t(level1Index)];
        if (level3Index == -1) {
            at = level2Index;
            level = 2;
            if (at < 0 || at > int64_t(parent->Children.size()))
                return SetError(10, QStringLiteral("Unable to insert item as Level2Index is invalid."));
        } else {
            if (!ValidIndex(level2Index, parent->Children.size()))
                return SetError(11, QStringLiteral("There is no item at the specified Level2Index."));
            parent = parent->Children[size_t(level2Index)];
            at = level3Index;
            level = 3;
            if (at < 0 || at > int64_t(parent->Children.size()))
                return SetError(10, QStringLiteral("Unable to insert item as Level3Index is invalid."));
        }
    }
    item->Parent = parent;
    item->Level = level;
    parent->Children.insert(parent->Children.begin() + at, item);
    Rebuild();
}

void NQSourceList::RemoveItem(const Item &item)
{
    ResetErrors();
    if (!item)
        return SetError(5, QStringLiteral("Unable to remove item from source list as item = nil."));
    if (item == mRoot)
        return SetError(12, QStringLiteral("You cannot remove the root item."));
    if (!mRoot)
        return SetError(13, QStringLiteral("Unable to remove item as the source list is empty."));
    const int code = mRoot->RemoveChild(item);
    if (code == 13)
        SetError(13, QStringLiteral("Unable to remove item as the source list is empty."));
    else if (code == 14)
        SetError(14, QStringLiteral("Unable to remove item as it is not present in the source list."));
    else
        SetError(code, QString());
}

void NQSourceList::RemoveItem(const QString &sectionName, int64_t level1Index, int64_t level2Index,
                              int64_t level3Index)
{
    ResetErrors();
    if (!SectionWithNameExists(sectionName))
        return SetError(4, QStringLiteral("Unable to remove item as the section named ") + Quoted(sectionName) +
                               QStringLiteral(" does not exist in the source list."));
    const Item section = GetSection(sectionName);
    Item parent = section;
    int64_t at = level1Index;
    if (level2Index == -1) {
        if (!ValidIndex(at, parent->Children.size()))
            return SetError(11, QStringLiteral("There is no item at the specified Level1Index."));
    } else {
        if (!ValidIndex(level1Index, section->Children.size()))
            return SetError(7, QStringLiteral("Invalid Level1Index."));
        parent = section->Children[size_t(level1Index)];
        at = level2Index;
        if (!ValidIndex(level2Index, parent->Children.size()))
            return SetError(11, QStringLiteral("There is no item at the specified Level2Index."));
        if (level3Index != -1) {
            parent = parent->Children[size_t(level2Index)];
            at = level3Index;
            if (!ValidIndex(level3Index, parent->Children.size()))
                return SetError(11, QStringLiteral("There is no item at the specified Level3Index."));
        }
    }
    parent->Children.erase(parent->Children.begin() + at);
    Rebuild();
}

NQSourceList::Item NQSourceList::ChildWithParent(const QString &childName, const QString &parentName) const
{
    return mRoot ? mRoot->ChildWithParent(childName, parentName) : nullptr;
}
