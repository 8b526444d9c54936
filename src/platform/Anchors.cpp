#include "platform/Anchors.h"

#include <QResizeEvent>
#include <QWidget>

namespace platform {

namespace {
const char *const locksProperty = "brevantLocks";
} // namespace

Anchors::Anchors(QWidget *parent) : QObject(parent)
{
    parent->installEventFilter(this);
}

void Anchors::Lock(QWidget *control, int edges)
{
    control->setProperty(locksProperty, edges);
    QWidget *parent = control->parentWidget();
    if (parent && !parent->findChild<Anchors *>(QString(), Qt::FindDirectChildrenOnly))
        new Anchors(parent);
}

int Anchors::Locks(const QWidget *control)
{
    QVariant locks = control->property(locksProperty);
    return locks.isValid() ? locks.toInt() : Left | Top;
}

bool Anchors::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Resize)
        return false;
    auto *resize = static_cast<QResizeEvent *>(event);
    QSize old = resize->oldSize();
    if (!old.isValid())
        return false;
    int dx = resize->size().width() - old.width();
    int dy = resize->size().height() - old.height();
    if (dx == 0 && dy == 0)
        return false;
    for (QObject *child : watched->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow() || !w->property(locksProperty).isValid())
            continue;
        int locks = Locks(w);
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
    return false;
}

} // namespace platform
