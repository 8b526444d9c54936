#pragma once
#include <QObject>
#include <functional>

// Work too slow for the window's thread (a big settings file read and laid over another), run on a
// thread of the program's pool; what it brings is taken on the window's thread. The work must touch
// nothing the window's thread uses meanwhile: no page, no socket, no tree another thread reads.
namespace AwayFromTheWindow {

// Runs work on a worker, then done on the window's thread once work has ended; done is dropped when
// context (an object of the window's thread) has gone by then. Called on the window's thread.
void Run(QObject *context, std::function<void()> work, std::function<void()> done);

// Work whose end nobody waits for (taking apart what the window holds no longer): not counted below,
// and no gate holds it.
void LetGo(std::function<void()> work);

// Works run that have not yet come back to the window's thread.
int UnderWay();

// Tests only: each work waits in gate (on its worker) before it begins; none for no wait.
void SetGate(std::function<void()> gate);

} // namespace AwayFromTheWindow
