#include "core/AwayFromTheWindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <mutex>

namespace AwayFromTheWindow {

namespace {

std::mutex gGateMutex;
std::function<void()> gGate;
// Touched on the window's thread only.
int gUnderWay = 0;

std::function<void()> Gate()
{
    const std::lock_guard<std::mutex> lock(gGateMutex);
    return gGate;
}

} // namespace

void Run(QObject *context, std::function<void()> work, std::function<void()> done)
{
    // Made here, on context's thread, and looked at there only.
    ++gUnderWay;
    std::function<void()> deliver = [context = QPointer<QObject>(context), done = std::move(done)] {
        --gUnderWay;
        if (context)
            done();
    };
    QThreadPool::globalInstance()->start([work = std::move(work), deliver = std::move(deliver)]() mutable {
        if (const std::function<void()> gate = Gate())
            gate();
        work();
        // The queue to the window's thread carries deliver there, and with it all that work wrote.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(deliver), Qt::QueuedConnection);
    });
}

void LetGo(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

int UnderWay()
{
    return gUnderWay;
}

void SetGate(std::function<void()> gate)
{
    const std::lock_guard<std::mutex> lock(gGateMutex);
    gGate = std::move(gate);
}

} // namespace AwayFromTheWindow
