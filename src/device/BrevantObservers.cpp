// Status observers: each with the window it was registered with, told of every status record.
#include "device/Brevant.h"

#include "base/ClosedObjects.h"
#include "device/SystemStatusObserver.h"

void Brevant::RemoveStatusObserverPair(qsizetype index)
{
    mSystemStatusObservers.removeAt(index);
    mSystemStatusObserverWindows.removeAt(index);
    mStatusObserverPairIds.removeAt(index);
}

void Brevant::PruneStatusObservers()
{
    for (qsizetype i = mSystemStatusObservers.size() - 1; i >= 0; --i) {
        if (!mSystemStatusObservers[i])
            RemoveStatusObserverPair(i);
    }
}

bool Brevant::IsActiveWindow(const QObject *window) const
{
    return window && window == mActiveWindow;
}

void Brevant::SystemStatusObserverAdd(SystemStatusObserver *observer, QObject *window)
{
    if (!observer)
        return;
    PruneStatusObservers();
    // A newcomer shows the last known state without waiting for the next poll.
    if (mSystemStatusCache.signature() == SystemStatus::kQV)
        observer->SystemStatusChanged(mSystemStatusCache, IsActiveWindow(window));
    // ... and that it is old, while the polls fail.
    if (mSystemStatusFailure)
        observer->SystemStatusFailed(*mSystemStatusFailure, mSystemStatusTime);
    mSystemStatusObservers.append(ListenerPointer<SystemStatusObserver>(observer));
    mSystemStatusObserverWindows.append(QPointer<QObject>(window));
    mStatusObserverPairIds.append(++mLastStatusObserverPairId);
}

void Brevant::SystemStatusObserverRemove(SystemStatusObserver *observer)
{
    // Dead pairs go first, so that a new observer at a dead one's address is not mistaken for it.
    PruneStatusObservers();
    for (qsizetype i = 0; i < mSystemStatusObservers.size(); ++i) {
        if (mSystemStatusObservers[i].Is(observer)) {
            RemoveStatusObserverPair(i);
            return;
        }
    }
}

void Brevant::TellStatusObservers(const std::function<void(SystemStatusObserver &, bool isActive)> &tell)
{
    PruneStatusObservers();
    // Observers add and remove themselves while they are told, so walk a copy. A pair added
    // meanwhile already got the news from the cache; a pair removed meanwhile is skipped, and no
    // other pair loses its turn because of it.
    const QList<quint64> pairs = mStatusObserverPairIds;
    for (quint64 id : pairs) {
        const qsizetype i = mStatusObserverPairIds.indexOf(id);
        if (i < 0)
            continue;
        SystemStatusObserver *observer = mSystemStatusObservers[i].get();
        // One in a window that has closed and waits to be deleted asks nothing more of the device.
        if (observer && !platform::ClosedObjects::Holds(dynamic_cast<const QObject *>(observer)))
            tell(*observer, IsActiveWindow(mSystemStatusObserverWindows[i]));
    }
}

void Brevant::SystemStatusObserversNotify(SystemStatus status)
{
    TellStatusObservers([&](SystemStatusObserver &observer, bool isActive) {
        observer.SystemStatusChanged(status, isActive);
    });
}

void Brevant::SystemStatusObserversFailed(const RequestOutcome &failure)
{
    mSystemStatusFailure = failure;
    TellStatusObservers([&](SystemStatusObserver &observer, bool) {
        observer.SystemStatusFailed(failure, mSystemStatusTime);
    });
}

void Brevant::NotifyHostClosed(QObject *w)
{
    for (qsizetype i = mSystemStatusObserverWindows.size() - 1; i >= 0; --i) {
        if (mSystemStatusObserverWindows[i] == w)
            RemoveStatusObserverPair(i);
    }
    ActiveWindowLeft(w);
}
