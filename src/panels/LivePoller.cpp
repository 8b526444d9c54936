#include "panels/LivePoller.h"

#include <QList>
#include <QVariant>
#include <utility>

#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/TransportCodes.h"
#include "platform/BlockingCalls.h"

namespace {
// Set on a window whose pollers have all been stopped for good.
constexpr char kPollsStopped[] = "brevantPollsStopped";
} // namespace

LivePollPeriods &LivePollPeriods::Defaults()
{
    static LivePollPeriods periods;
    return periods;
}

LivePoller::LivePoller(std::function<bool()> send, QObject *parent)
    : QObject(parent), mSend(std::move(send)), mPeriods(LivePollPeriods::Defaults())
{
    mTimer.setSingleShot(true);
    mTimer.setInterval(mPeriods.firstMs);
    connect(&mTimer, &QTimer::timeout, this, &LivePoller::Tick);
}

void LivePoller::SetPeriods(const LivePollPeriods &periods)
{
    mPeriods = periods;
    if (!mTimer.isActive())
        mTimer.setInterval(periods.firstMs);
}

void LivePoller::Start()
{
    if (!mTimer.isActive() && !Silenced())
        mTimer.start();
}

void LivePoller::Restart()
{
    if (!Silenced())
        mTimer.start(mPeriods.firstMs);
}

void LivePoller::StopAllIn(QObject *window)
{
    if (!window)
        return;
    window->setProperty(kPollsStopped, true);
    const QList<LivePoller *> pollers = window->findChildren<LivePoller *>();
    for (LivePoller *poller : pollers)
        poller->Stop();
}

bool LivePoller::StoppedIn(const QObject *object)
{
    for (; object; object = object->parent()) {
        if (object->property(kPollsStopped).toBool())
            return true;
    }
    return false;
}

bool LivePoller::Silenced() const
{
    return platform::BlockingCalls::Holds(this) || StoppedIn(this);
}

void LivePoller::Stop()
{
    mTimer.stop();
    mOutstanding = false;
    mPollWanted = false;
}

void LivePoller::PollNow()
{
    if (!mTimer.isActive())
        return;
    if (mOutstanding) {
        mPollWanted = true;
        return;
    }
    Tick();
}

void LivePoller::Tick()
{
    // A view in a window closed under a message, or told it must close, polls no more; it goes with
    // the window.
    if (Silenced()) {
        Stop();
        return;
    }
    mTimer.start(mPeriods.retryMs);
    if (mOutstanding) {
        // The last request is still on its way: asking again would only queue another behind it.
        BecomeStale(std::nullopt);
        return;
    }
    if (!mSend)
        return;
    mOutstanding = mSend();
    if (!mOutstanding)
        BecomeStale(std::nullopt);
}

void LivePoller::LogFailure(const QString &view, qint64 kind, const QString &line,
                            std::function<void(const QString &)> write)
{
    mFailures.SetOutput(view + QStringLiteral("'s poll"), std::move(write));
    mFailures.Failed(kind, line);
}

void LivePoller::ReplyArrived(bool good)
{
    // A reply the view could not use came, so the device did answer.
    if (good)
        Arrived(std::nullopt);
    else
        Arrived(RequestOutcome::TransportFailure(TransportCodes::MalformedReply));
}

void LivePoller::Arrived(const std::optional<RequestOutcome> &failure)
{
    mOutstanding = false;
    if (!failure) {
        mFailure.reset();
        mFailures.Succeeded();
        mLastGoodReply = QDateTime::currentDateTime();
        // Setting the period restarts the pending single shot from now.
        if (mTimer.isActive())
            mTimer.start(mPeriods.afterReplyMs);
        else
            mTimer.setInterval(mPeriods.afterReplyMs);
        SetStale(false);
    } else {
        BecomeStale(failure);
    }
    if (std::exchange(mPollWanted, false) && mTimer.isActive())
        mTimer.start(0);
}

void LivePoller::ReplyIgnored()
{
    mOutstanding = false;
    if (std::exchange(mPollWanted, false) && mTimer.isActive())
        mTimer.start(0);
}

void LivePoller::ReplyFailed(const RequestOutcome &outcome)
{
    if (outcome.notSentFor(DeviceCodes::NoDevice)) {
        ReplyIgnored();
        return;
    }
    Arrived(outcome);
}

void LivePoller::BecomeStale(const std::optional<RequestOutcome> &failure)
{
    // Stale already, for another reason: what the mark says changes.
    const bool reasonChanged = mStale && failure != mFailure;
    mFailure = failure;
    SetStale(true);
    if (reasonChanged)
        emit StaleChanged();
}

void LivePoller::SetStale(bool stale)
{
    if (mStale == stale)
        return;
    mStale = stale;
    emit StaleChanged();
}
