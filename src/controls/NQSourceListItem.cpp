/*
 * Answers questions about one node and its subtree and makes changes inside it, mostly by
 * recursion through Children, while the way up follows the weak Parent links. Nothing here touches
 * the list's rows, so after a change of children or expansion the caller has to rebuild the list.
 */
#include "controls/NQSourceListItem.h"

#include <cmath>

#include <QFontMetricsF>

#include "base/Text.h"
#include "platform/Fonts.h"

QColor NQSourceListItem::BadgeColor() const
{
    // Opaque black stands for none, and rgba compares the alpha too. Black itself therefore cannot
    // be used as a badge colour.
    if (mBadgeColor.rgba() == QColor(0, 0, 0).rgba())
        return QColor(0x99, 0xAA, 0xC5);
    return mBadgeColor;
}

int64_t NQSourceListItem::BadgeWidth() const
{
    const int64_t total = TotalBadgeCount();
    if (total == 0)
        return 0;
    int64_t shown = total;
    if (Expanded()) {
        // An expanded node's badge shows its own count, so a sum that comes from its children
        // alone gives no badge.
        if (BadgeCount == 0)
            return 0;
        if (BadgeCount > 0)
            shown = BadgeCount;
    }
    // Measured as a fresh off-screen picture measures it, in the system font at its own size; the
    // metrics are made once, since every painted row asks several times.
    static const QFontMetricsF metrics = [] {
        // Runs once, at the first call, so a system font changed later does not alter the widths.
        const platform::Fonts::Face face = platform::Fonts::Lookup(QStringLiteral("System"));
        QFont font(face.family);
        font.setPixelSize(face.pixelSize);
        return QFontMetricsF(font);
    }();
    return int64_t(std::trunc(metrics.horizontalAdvance(QString::number(shown)) + 15));
}

int64_t NQSourceListItem::NumberOfChildren() const
{
    int64_t count = 0;
    for (const Ptr &child : Children)
        count += 1 + child->NumberOfChildren();
    return count;
}

bool NQSourceListItem::BadgeAdd(const Picture &picture, bool first)
{
    if (BadgeList.contains(picture))
        return false;
    if (first)
        BadgeList.prepend(picture);
    else
        BadgeList.append(picture);
    return true;
}

bool NQSourceListItem::BadgeRemove(const Picture &picture)
{
    const qsizetype at = BadgeList.indexOf(picture);
    if (at < 0)
        return false;
    BadgeList.removeAt(at);
    return true;
}

NQSourceListItem::Ptr NQSourceListItem::ChildWithName(const QString &name) const
{
    for (const Ptr &child : Children)
        if (platform::SameText(child->Name, name))
            return child;
    return nullptr;
}

NQSourceListItem::Ptr NQSourceListItem::ChildWithParent(const QString &childName, const QString &parentName) const
{
    // When this node matches but lacks the child, the search still goes on below, so another
    // parent of the same name can supply it.
    if (parentName.isEmpty() || platform::SameText(parentName, Name))
        if (Ptr found = ChildWithName(childName))
            return found;
    for (const Ptr &child : Children)
        if (Ptr found = child->ChildWithParent(childName, parentName))
            return found;
    return nullptr;
}

void NQSourceListItem::CollapseChildren()
{
    for (const Ptr &child : Children) {
        child->Expanded(false);
        child->CollapseChildren();
    }
}

void NQSourceListItem::ExpandChildren()
{
    for (const Ptr &child : Children) {
        child->Expanded(true);
        child->ExpandChildren();
    }
}

int64_t NQSourceListItem::IndexInParent() const
{
    const Ptr parent = Parent.lock();
    if (!parent)
        return -1;
    for (size_t i = 0; i < parent->Children.size(); ++i)
        if (parent->Children[i].get() == this)
            return int64_t(i);
    // Reached by a removed node that keeps its parent link but is no longer among the children.
    return -1;
}

NQSourceListItem::Ptr NQSourceListItem::MySection() const
{
    Ptr node = Parent.lock();
    if (Section || !node)
        return nullptr;
    if (Level < 1 || Level > 3)
        return nullptr;
    // A node at level 3 starts from its level 2 parent and climbs two more links to the section,
    // so Level must match the real depth.
    for (int64_t up = 1; up < Level && node; ++up)
        node = node->Parent.lock();
    return node;
}

int NQSourceListItem::RemoveChild(const Ptr &item)
{
    if (!item)
        return 5;
    if (Children.empty())
        return 13;
    for (auto it = Children.begin(); it != Children.end(); ++it) {
        if (*it == item) {
            // The erase makes the iterator invalid, so the loop must end here.
            Children.erase(it);
            return 0;
        }
        if ((*it)->RemoveChild(item) == 0)
            return 0;
    }
    return 14;
}

int64_t NQSourceListItem::TotalBadgeCount() const
{
    int64_t total = BadgeCount;
    for (const Ptr &child : Children)
        total += child->TotalBadgeCount();
    return total;
}
