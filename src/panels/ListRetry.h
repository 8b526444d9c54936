#pragma once
#include <QObject>
#include <functional>

#include "device/SystemStatusObserver.h"
#include "panels/FaceLink.h"

class DeviceStatus;

// Asks a list's device again for what it could not get (a listing, a row's read): once the device
// answers again, at its next good status record after the failure, and whenever the list's page is
// shown again. A page out of sight asks for nothing; an offline project has no status, so only
// showing its page asks again. What was asked again and failed again is asked once more only after
// the device has stopped answering and come back, or when the page is shown again: a device that
// answers its status but not the list is not asked every second.
class ListRetry : public QObject, public SystemStatusObserver {
    Q_OBJECT
public:
    ListRetry(std::function<void()> askAgain, QObject *parent);
    ~ListRetry() override;

    // Where the status records come from, asked afresh at each failure; none: only Shown asks again.
    std::function<DeviceStatus *()> deviceStatus;
    // The device answers again after it had stopped answering: it may have restarted, on another
    // card, and what the list holds of it may be old. Raised only while the list follows the device
    // (Follow); a list out of sight hears it once shown again.
    std::function<void()> returned;

    // Something the list asked for failed and waits to be asked again; onRetry: what failed was
    // itself asked again.
    void Failed(bool onRetry);
    // Nothing is left to ask again.
    void Settled() { mWaiting = false; }
    bool Waiting() const { return mWaiting; }
    // The page went out of sight, or came back: shown again, it asks again what failed.
    void Shown(bool shown);
    // The list holds what it read of the device: from now on the device's return is heard.
    void Follow();

    void SystemStatusChanged(SystemStatus status, bool isActive) override;
    void SystemStatusFailed(const RequestOutcome &failure, const QDateTime &lastGoodStatus) override;

private:
    void Watch();
    void AskAgain();

    std::function<void()> mAskAgain;
    FaceLink<DeviceStatus> mDevice;
    bool mWaiting = false;
    // Asked again at a good status and failed again: the device's next return asks, not its next poll.
    bool mAwaitReturn = false;
    bool mShown = true;
    // The device shows a newcomer the record it has already: only a later one is an answer.
    bool mJoining = false;
    bool mFollowing = false;
    // A status poll found the device not answering; its next good record is its return.
    bool mDeviceLost = false;
    // The device came back while the list was out of sight.
    bool mReturnUnseen = false;
};
