#pragma once
#include <QString>

class QObject;
class SystemStatus;
class SystemStatusObserver;

// What a page reads of a device's state: whether it answers, where it is, which show it runs, and
// its status records as they come.
class DeviceStatus {
public:
    // False once the device stopped answering its polls.
    virtual bool IsOnline() const = 0;
    // False from a status poll that reached nobody (timed out, its connection lost) until the
    // device answers again: the editor window says then that it is not reachable.
    virtual bool IsAnswering() const = 0;
    // An offline project, kept in a folder of this computer: nothing goes over the network.
    virtual bool IsOffline() const = 0;
    // Whether the device can be reached at all (one added by address counts as reachable): a request
    // no connection took is then told as not started rather than as unanswered.
    virtual bool IsReachable() const = 0;
    // The device's network address; empty for an offline project.
    virtual QString Address() const = 0;
    // The name the device announces; empty while none is known, and for an offline project.
    virtual QString Name() const = 0;
    // Whether an editor window shows the show the device runs: commands typed on a page go only to a
    // device whose running show is open.
    virtual bool HasActiveWindow() const = 0;
    // The path of the show the device runs; empty when none is known.
    virtual QString RunningShowPath() const = 0;
    // The last status record; all zero until the first good reply.
    virtual const SystemStatus &SystemStatusCache() const = 0;
    // The observer hears every status record until it is removed or window closes.
    virtual void SystemStatusObserverAdd(SystemStatusObserver *observer, QObject *window) = 0;
    virtual void SystemStatusObserverRemove(SystemStatusObserver *observer) = 0;

protected:
    ~DeviceStatus() = default;
};
