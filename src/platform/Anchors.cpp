#include "platform/Anchors.h"

#include <QResizeEvent>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {
const char *const locksProperty = "brevantLocks";
// The size the locks give a control, which may be below zero, and the geometry it was given for it:
// a control squeezed below nothing grows back to where it was once its parent grows again.
const char *const lockedSizeProperty = "brevantLockedSize";
const char *const placedProperty = "brevantPlacedGeometry";
} // namespace

Anchors::Anchors(QWidget *parent) : QObject(parent), mPlacedFor(parent->size())
{
    parent->installEventFilter(this);
}

void Anchors::Lock(QWidget *control, int edges)
{
    QWidget *parent = control->parentWidget();
    if (parent) {
        // The controls locked before follow a resize still pending, before this one joins them
        // placed for the parent's size of now.
        if (!FollowPendingResize(parent))
            new Anchors(parent);
    }
    control->setProperty(locksProperty, edges);
}

bool Anchors::FollowPendingResize(QWidget *parent)
{
    auto *anchors = parent->findChild<Anchors *>(QString(), Qt::FindDirectChildrenOnly);
    if (!anchors)
        return false;
    anchors->Follow(parent, parent->size());
    return true;
}

int Anchors::Locks(const QWidget *control)
{
    QVariant locks = control->property(locksProperty);
    return locks.isValid() ? locks.toInt() : Left | Top;
}

bool Anchors::HasLocks(const QWidget *control)
{
    return control->property(locksProperty).isValid();
}

bool Anchors::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        Follow(static_cast<QWidget *>(watched), static_cast<QResizeEvent *>(event)->size());
    return false;
}

void Anchors::Follow(QWidget *parent, QSize size)
{
    const int dx = size.width() - mPlacedFor.width();
    const int dy = size.height() - mPlacedFor.height();
    mPlacedFor = size;
    if (dx == 0 && dy == 0)
        return;
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow() || !HasLocks(w))
            continue;
        const int locks = Locks(w);
        QPoint at = w->pos();
        // Placed elsewhere since the locks last placed it: its own size of now counts.
        QSize locked = w->geometry() == w->property(placedProperty).toRect() ? w->property(lockedSizeProperty).toSize()
                                                                              : w->size();
        if ((locks & Left) && (locks & Right))
            locked.rwidth() += dx;
        else if (locks & Right)
            at.rx() += dx;
        if ((locks & Top) && (locks & Bottom))
            locked.rheight() += dy;
        else if (locks & Bottom)
            at.ry() += dy;
        const QRect placed(at, QSize(std::max(0, locked.width()), std::max(0, locked.height())));
        w->setProperty(lockedSizeProperty, locked);
        w->setProperty(placedProperty, placed);
        if (placed != w->geometry())
            w->setGeometry(placed);
        // A hidden control hears of its resize only when shown, after its parent's own handler may
        // have placed what it holds for the new size: what it holds follows now, once.
        FollowPendingResize(w);
    }
}

} // namespace platform
