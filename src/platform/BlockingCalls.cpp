#include "platform/BlockingCalls.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDrag>
#include <QEvent>
#include <QList>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "base/ClosedObjects.h"
#include "base/Logging.h"

namespace platform {

namespace {
int gRunning = 0;
QList<QPointer<QWidget>> gHeld;
// What the blocking calls show, the innermost last.
QList<QPointer<QWidget>> gShown;
// What waits for the last blocking call to end.
struct Waiting {
    QPointer<QObject> context;
    std::function<void()> then;
};
QList<Waiting> gWaiting;

void RunWaiting()
{
    for (const Waiting &waiting : std::exchange(gWaiting, {}))
        if (waiting.context)
            QTimer::singleShot(0, waiting.context, waiting.then);
}

// Counts widget as shown for as long as it lives.
class Shown {
public:
    explicit Shown(QWidget *widget) { gShown.append(widget); }
    ~Shown() { gShown.removeLast(); }
    Shown(const Shown &) = delete;
    Shown &operator=(const Shown &) = delete;
};
bool gDeletionScheduled = false;
} // namespace

BlockingCalls::Scope::Scope()
{
    ++gRunning;
}

BlockingCalls::Scope::~Scope()
{
    if (--gRunning > 0)
        return;
    RunWaiting();
    if (gHeld.isEmpty() || gDeletionScheduled)
        return;
    // Not here: the caller of the blocking call may be the very widget held, and its code goes on
    // once the call returns. The event loop comes only after it has.
    gDeletionScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), &BlockingCalls::DeleteHeld);
}

int BlockingCalls::Exec(QDialog *dialog)
{
    if (Holds(dialog->parentWidget())) {
        qCInfo(lcPlatform).noquote() << "Not shown over a closed window:" << dialog->windowTitle();
        return QDialog::Rejected;
    }
    const Scope running;
    const Shown shown(dialog);
    const QPointer<QDialog> guard(dialog);
    const int result = dialog->exec();
    // Gone, or closed with its window: nobody chose.
    return guard && !Holds(guard) ? result : int(QDialog::Rejected);
}

QAction *BlockingCalls::Exec(QMenu *menu, const QPoint &globalPosition)
{
    if (Holds(menu->parentWidget()))
        return nullptr;
    const Scope running;
    const Shown shown(menu);
    const QPointer<QMenu> guard(menu);
    QAction *chosen = menu->exec(globalPosition);
    return guard && !Holds(guard) ? chosen : nullptr;
}

Qt::DropAction BlockingCalls::Exec(QDrag *drag, Qt::DropActions supported, Qt::DropAction defaultAction)
{
    const Scope running;
    return drag->exec(supported, defaultAction);
}

void BlockingCalls::CloseAll()
{
    const QList<QPointer<QWidget>> shown = gShown;
    for (auto it = shown.crbegin(); it != shown.crend(); ++it)
        if (QWidget *widget = it->data(); widget && widget->isVisible()) {
            const auto *box = qobject_cast<const QMessageBox *>(widget);
            qCInfo(lcPlatform).noquote() << "closed, nobody is there to answer it:"
                                         << (box ? box->text() : widget->windowTitle());
            widget->close();
        }
}

void BlockingCalls::WhenNoneRuns(QObject *context, std::function<void()> then)
{
    gWaiting.append({context, std::move(then)});
    if (gRunning == 0)
        RunWaiting();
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
    Hold(static_cast<QWidget *>(receiver));
    return true;
}

void BlockingCalls::Delete(QWidget *widget)
{
    if (gRunning == 0)
        delete widget;
    else
        Hold(widget);
}

void BlockingCalls::Closed(QWidget *window)
{
    if (gRunning > 0 && window->testAttribute(Qt::WA_DeleteOnClose))
        Hold(window);
}

void BlockingCalls::Hold(QWidget *widget)
{
    ClosedObjects::Install(&BlockingCalls::Holds);
    gHeld.removeIf([](const QPointer<QWidget> &held) { return held.isNull(); });
    if (!gHeld.contains(widget))
        gHeld.append(widget);
    // The dialogs, choosers and menus over it go with it: one waiting now returns as cancelled, and
    // a window-modal one (an upload, a sheet) then does what its Cancel does.
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (!child->isWindow() || !child->isVisible())
            continue;
        child->hide();
        if (auto *dialog = qobject_cast<QDialog *>(child))
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
    if (widget->isWindow())
        widget->hide();
    // Its polls and retries would otherwise go on asking and telling over a window the user closed.
    const QList<QTimer *> timers = widget->findChildren<QTimer *>();
    for (QTimer *timer : timers)
        timer->stop();
}

void BlockingCalls::DeleteHeld()
{
    gDeletionScheduled = false;
    // Another blocking call began before this turn came: its own end deletes them.
    if (gRunning > 0)
        return;
    // They stay held until their deletion comes, so that what they raise meanwhile is dropped too.
    gHeld.removeIf([](const QPointer<QWidget> &widget) { return widget.isNull(); });
    for (const QPointer<QWidget> &widget : std::as_const(gHeld))
        widget->deleteLater();
}

} // namespace platform
