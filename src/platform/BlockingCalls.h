#pragma once
#include <QObject>

class QEvent;

// A message, chooser, colour picker, pop-up menu or drag runs its own event loop until the user
// answers. What that loop runs may close a window (a show folder gone, a device that restarts), and
// a window deleted there takes with it the dialog it parents and the code that still waits for the
// answer, which then goes on in freed memory. So while any such call runs, no widget is deleted:
// its deferred deletion (a window closed with WA_DeleteOnClose among them) is held, a window is
// hidden, and the deletion is carried out once the outermost call has returned to the event loop.
namespace platform {

class BlockingCalls {
public:
    // Counts one blocking call for as long as it lives. Every implementation of a call that waits
    // in an event loop of its own holds one.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

    // How many blocking calls are running now, one inside another.
    static int Running();
    // For the application's notify: true when event is the deferred deletion of a widget that must
    // wait for the blocking calls to end; the deletion is then held and carried out afterwards.
    static bool HoldDeletion(QObject *receiver, const QEvent *event);
    // Widgets whose deletion is held now.
    static int Held();
    // True when object is a widget whose deletion is held, or lies inside one: it has gone for the
    // program, and what it would still show or ask is dropped as its deletion would have dropped it.
    static bool Holds(const QObject *object);

private:
    static void DeleteHeld();
};

} // namespace platform
