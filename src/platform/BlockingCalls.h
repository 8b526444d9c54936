#pragma once
#include <functional>
#include <QObject>
#include <QPointer>
#include <Qt>
#include <utility>

class QAction;
class QDialog;
class QDrag;
class QEvent;
class QMenu;
class QPoint;
class QWidget;

// A message, chooser, colour picker, pop-up menu or drag runs its own event loop until the user
// answers. What that loop runs may close a window (a show folder gone, a device that restarts), and
// a window deleted there takes with it the dialog it parents and the code that still waits for the
// answer, which then goes on in freed memory. So while any such call runs, no widget is deleted:
// its deferred deletion (a window closed with WA_DeleteOnClose among them) is held, a window is
// hidden and its timers stopped, and the deletion is carried out once the outermost call has
// returned to the event loop. Every such loop runs through Exec below and nowhere else
// (tools/check-loops.sh refuses any other), so none can run without the hold.
namespace platform {

class BlockingCalls {
public:
    // Counts one blocking call for as long as it lives. Exec holds one; a stand-in for a dialog
    // that runs the loop's work in its place (a test's scripted answers) holds one too.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

    // A dialog or menu made for one call. On the heap, because its parent may still go under it in
    // a way the hold does not see (a stack object would then be freed twice); given back to the
    // event loop once the call is done with it. Tests false once it has gone.
    template <class T>
    class Made {
    public:
        template <class... Args>
        explicit Made(Args &&...args) : mWidget(new T(std::forward<Args>(args)...))
        {
        }
        ~Made()
        {
            if (mWidget)
                mWidget->deleteLater();
        }
        Made(const Made &) = delete;
        Made &operator=(const Made &) = delete;
        T *get() const { return mWidget.data(); }
        T *operator->() const { return mWidget.data(); }
        explicit operator bool() const { return !mWidget.isNull(); }

    private:
        QPointer<T> mWidget;
    };

    // The program's only nested event loops. Each runs with deletions held. A dialog whose parent is
    // held is not shown (its window has gone for the user) and answers Rejected, as does one that
    // went while it ran.
    static int Exec(QDialog *dialog);
    // The chosen action, or none.
    static QAction *Exec(QMenu *menu, const QPoint &globalPosition);
    static Qt::DropAction Exec(QDrag *drag, Qt::DropActions supported, Qt::DropAction defaultAction);

    // Deletes widget now, as a caller that deletes outright expects; while a blocking call runs, it
    // is held instead (out of sight, quiet) and deleted once the call has returned, as a deferred
    // deletion would be.
    static void Delete(QWidget *widget);
    // A window that has closed while a blocking call runs is held at once, before its deferred
    // deletion comes, so that it starts nothing more meanwhile; outside one this does nothing.
    static void Closed(QWidget *window);

    // How many blocking calls are running now, one inside another.
    static int Running();
    // Closes every dialog and menu a blocking call shows now, the innermost first, as if its user
    // had closed it: for a quit that asks nothing, which nobody is there to answer. A message then
    // answers as its Cancel (or its one button) would.
    static void CloseAll();
    // Runs then from the event loop once no blocking call runs any more (at once, when none does).
    static void WhenNoneRuns(QObject *context, std::function<void()> then);
    // For the application's notify: true when event is the deferred deletion of a widget that must
    // wait for the blocking calls to end; the deletion is then held and carried out afterwards.
    static bool HoldDeletion(QObject *receiver, const QEvent *event);
    // Widgets whose deletion is held now.
    static int Held();
    // True when object is a widget whose deletion is held, or lies inside one: it has gone for the
    // program, and what it would still show or ask is dropped as its deletion would have dropped it.
    static bool Holds(const QObject *object);

private:
    static void Hold(QWidget *widget);
    static void DeleteHeld();
};

} // namespace platform
