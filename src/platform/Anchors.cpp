#include "platform/Anchors.h"

#include <QResizeEvent>
#include <QWidget>

namespace platform {

namespace {
const char *const locksProperty = "brevantLocks";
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
        QRect r = w->geometry();
        if ((locks & Left) && (locks & Right))
            r.setWidth(std::max(0, r.width() + dx));
        else if (locks & Right)
            r.moveLeft(r.left() + dx);
        if ((locks & Top) && (locks & Bottom))
            r.setHeight(std::max(0, r.height() + dy));
        else if (locks & Bottom)
            r.moveTop(r.top() + dy);
        if (r != w->geometry())
            w->setGeometry(r);
    }
}

} // namespace platform
