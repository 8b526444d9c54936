#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

// One node of a source list's tree: the invisible root, a section heading, or an item up to three
// levels below a section. Nodes are shared between the list and its user and compared by identity;
// a node's children keep it alive, its parent link does not. Pictures are shared too, and a badge
// picture is found again by identity, never by content.
class NQSourceListItem {
public:
    using Ptr = std::shared_ptr<NQSourceListItem>;
    using Picture = std::shared_ptr<const QImage>;

    static Ptr New() { return std::make_shared<NQSourceListItem>(); }

    bool AllowChildDragReordering = true;
    int64_t BadgeCount = 0;
    QList<Picture> BadgeList;
    bool Button = false;
    bool ButtonActive = true;
    Picture ButtonHoverImage;
    Picture ButtonImage;
    std::vector<Ptr> Children;
    bool Collapsible = false;
    Picture Icon;
    int64_t Level = 0;
    QString Name;
    std::weak_ptr<NQSourceListItem> Parent;
    bool Section = false;
    bool ShowBadge = true;
    QVariant Tag;

    // Reads &h99AAC5 while none (black) is stored.
    QColor BadgeColor() const;
    void BadgeColor(const QColor &color) { mBadgeColor = color; }
    bool EjectButton() const { return mEjectButton; }
    void EjectButton(bool on) { mEjectButton = on; }
    bool Expanded() const { return mExpanded; }
    // A node that cannot collapse stores True whatever it is given.
    void Expanded(bool on) { mExpanded = Collapsible ? on : true; }

    // Width of the count badge the row would show; 0 when none shows.
    int64_t BadgeWidth() const;
    // Every node below this one, at any depth.
    int64_t NumberOfChildren() const;

    bool BadgeAdd(const Picture &picture, bool first);
    bool BadgeRemove(const Picture &picture);
    Ptr ChildWithName(const QString &name) const;
    // Depth first, direct children before subtrees; an empty parent name accepts any parent.
    Ptr ChildWithParent(const QString &childName, const QString &parentName) const;
    void CollapseChildren();
    void ExpandChildren();
    int64_t IndexInParent() const;
    Ptr MySection() const;
    // 0 removed, 5 nil item, 13 no children here, 14 not below this node. The removed node keeps its
    // own links and children.
    int RemoveChild(const Ptr &item);
    int64_t TotalBadgeCount() const;

private:
    QColor mBadgeColor = QColor(0, 0, 0);
    bool mEjectButton = false;
    bool mExpanded = false;
};

Q_DECLARE_METATYPE(NQSourceListItem::Ptr)
