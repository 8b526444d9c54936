// The device's own polls of its command context and status, paced by the replies.
#include "device/Brevant.h"

#include "base/Polling.h"
#include "base/SocketErrors.h"
#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"

namespace {
// The one poll error the devices are known to give in passing: not logged.
constexpr qint64 kQuietPollError = 22;
} // namespace

void Brevant::RefreshContextAfterDelay(qint64 ms)
{
    mRefreshTimer.setInterval(int(ms));
}

void Brevant::RefreshTimerAction()
{
    if (mRefreshTimer.interval() < 100)
        mRefreshTimer.setInterval(3000);
    if (platform::Polling::PauseCount() > 0 || IsOffline() || mIdentity.model < 100)
        return;
    // A poll whose twin is still under way joins it rather than ask again.
    RequestCommandContext(this, 0);
    RequestSystemStatus(this, 0);
}

void Brevant::HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &)
{
    const qint64 errorCode = outcome.legacyCode();
    RepeatingFailureLog &failures =
        requestType == DeviceCodes::Request::SystemStatus ? mStatusPollFailures : mContextPollFailures;
    if (requestType == DeviceCodes::Request::SystemStatus) {
        // A refusal is an answer too; only a poll that reached nobody says the device is gone.
        if (errorCode == 0 || IsHTTPStatusError(errorCode))
            SetAnswering(true);
        else if (errorCode == platform::SocketErrors::TimedOut || errorCode == platform::SocketErrors::LostConnection
                 || errorCode == platform::SocketErrors::NameResolutionError)
            SetAnswering(false);
    }
    if (errorCode != 0) {
        if (errorCode == platform::SocketErrors::TimedOut && requestType == DeviceCodes::Request::SystemStatus)
            setLocalNetworkError(true);
        // Written once when the failures start, however many polls they last.
        if (errorCode != kQuietPollError)
            failures.Failed(errorCode, QStringLiteral("poll %1 of %2 failed with %3")
                                           .arg(requestType)
                                           .arg(mIdentity.ipAddress)
                                           .arg(DeviceErrorLogText(errorCode)));
        mRefreshTimer.setInterval(3000);
        if (requestType == DeviceCodes::Request::SystemStatus)
            SystemStatusObserversFailed(outcome);
        return;
    }
    failures.Succeeded();
    if (requestType == DeviceCodes::Request::SystemStatus) {
        mRefreshTimer.setInterval(1000);
        ReceiveSystemStatus(outcome.page());
    } else if (requestType == DeviceCodes::Request::CommandContext) {
        ReceiveCommandContext(outcome.page());
    } else {
        qCWarning(lcDevice) << "reply of unknown request type" << requestType << "to the device's own poll";
    }
}

void Brevant::SetAnswering(bool answering)
{
    if (answering == mAnswering)
        return;
    mAnswering = answering;
    qCInfo(lcDevice) << "device" << mIdentity.ipAddress << (answering ? "answers again" : "does not answer");
    emit AnsweringChanged(answering);
}

void Brevant::ReceiveSystemStatus(const QByteArray &reply)
{
    if (reply.size() != SystemStatus::kSize) {
        qCWarning(lcDevice) << "status record of" << reply.size() << "bytes from" << mIdentity.ipAddress
                            << "ignored; expected" << SystemStatus::kSize;
        SystemStatusObserversFailed(RequestOutcome::TransportFailure(TransportCodes::MalformedReply));
        return;
    }
    setLocalNetworkError(false);
    SystemStatus status(reply);
    if (status.signature() != SystemStatus::kQV || status.version() != 2)
        status = SystemStatusV1(reply).ToCurrent();
    mSystemStatusCache = status;
    mSystemStatusTime = QDateTime::currentDateTime();
    mSystemStatusFailure.reset();
    SystemStatusObserversNotify(status);
}

uint8_t Brevant::sdCardStatus() const
{
    return mSystemStatusCache.sdCardStatus();
}
