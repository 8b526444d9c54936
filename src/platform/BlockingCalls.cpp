#include "platform/BlockingCalls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace platform {

namespace {
int gRunning = 0;
QList<QPointer<QWidget>> gHeld;
bool gDeletionScheduled = false;
} // namespace

BlockingCalls::Scope::Scope()
{
    ++gRunning;
}

BlockingCalls::Scope::~Scope()
{
    if (--gRunning > 0 || gHeld.isEmpty() || gDeletionScheduled)
        return;
    // Not here: the caller of the blocking call may be the very widget held, and its code goes on
    // once the call returns. The event loop comes only after it has.
    gDeletionScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), &BlockingCalls::DeleteHeld);
}

int BlockingCalls::Running()
{
    return gRunning;
}

int BlockingCalls::Held()
{
    int held = 0;
    for (const QPointer<QWidget> &widget : gHeld)
        held += widget ? 1 : 0;
    return held;
}

bool BlockingCalls::Holds(const QObject *object)
{
    if (gHeld.isEmpty())
        return false;
    for (; object; object = object->parent()) {
        if (object->isWidgetType() && gHeld.contains(static_cast<QWidget *>(const_cast<QObject *>(object))))
            return true;
    }
    return false;
}

bool BlockingCalls::HoldDeletion(QObject *receiver, const QEvent *event)
{
    if (gRunning == 0 || event->type() != QEvent::DeferredDelete || !receiver->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(receiver);
    if (!gHeld.contains(widget))
        gHeld.append(widget);
    if (widget->isWindow())
        widget->hide();
    return true;
}

void BlockingCalls::DeleteHeld()
{
    gDeletionScheduled = false;
    // Another blocking call began before this turn came: its own end deletes them.
    if (gRunning > 0)
        return;
    const QList<QPointer<QWidget>> held = std::exchange(gHeld, {});
    for (const QPointer<QWidget> &widget : held) {
        if (widget)
            widget->deleteLater();
    }
}

} // namespace platform
