#pragma once
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

#include "core/RepeatingFailureLog.h"
#include "device/RequestOutcome.h"


// The poll periods of the live views and live columns: the first poll after showing, the next after
// a good reply, and the retry while replies fail or do not come.
struct LivePollPeriods {
    int firstMs = 1;
    int afterReplyMs = 50;
    int retryMs = 2000;

    // The periods new views take; tests shorten them.
    static LivePollPeriods &Defaults();
};

// The poll cycle of one live view or live column: one single-shot timer that every tick re-arms for
// the retry period, and at most one request on its way. A tick that finds its last request
// unanswered sends nothing, so a slow device never gets a pile of them, and marks the data stale.
class LivePoller : public QObject {
    Q_OBJECT
public:
    // send: sends the view's one request and answers whether the device sent it. parent: the view,
    // whose window closing stops the poll.
    explicit LivePoller(std::function<bool()> send, QObject *parent = nullptr);

    void SetPeriods(const LivePollPeriods &periods);
    const LivePollPeriods &Periods() const { return mPeriods; }

    // Starting arms the timer with the period it last had (the first period at the start).
    void Start();
    // Arms the timer for the first period, also while it runs: for a view that is shown again.
    void Restart();
    // Stopping forgets the request on its way: the caller has its device drop it.
    void Stop();
    // Every poller in window stops, and none there starts again: a window told it must close (its
    // show gone, its card failing) asks the device nothing more while its message waits for an
    // answer. A request already on its way still lands.
    static void StopAllIn(QObject *window);
    // True when object lies in such a window: a poll of its own asks nothing more.
    static bool StoppedIn(const QObject *object);
    bool IsRunning() const { return mTimer.isActive(); }
    // The period the timer is armed with.
    int PendingPeriod() const { return mTimer.interval(); }

    // A reply arrived: good ones move the next poll to the after-reply period; a bad one is a reply
    // the view could not read.
    void ReplyArrived(bool good);
    // A reply arrived that the view does not show: only the way is clear for the next request.
    void ReplyIgnored();
    // A reply failed: the data is now old, unless there is no device at all (an offline project),
    // whose data cannot be. Its code is kept to say why.
    void ReplyFailed(const RequestOutcome &outcome);
    // Logs a failed reply through write, once when failures start or change kind (kind: the error
    // code, say); the good reply that ends them writes one more line there. view names the view.
    void LogFailure(const QString &view, qint64 kind, const QString &line, std::function<void(const QString &)> write);
    // Asks now, outside the period: at once when nothing is on its way, else as soon as the reply
    // on its way arrives, so that a change the device announced is never read by an older request.
    void PollNow();
    // What the timer does when it fires: sends, or marks the data stale when the last request is
    // still unanswered.
    void Tick();

    bool Outstanding() const { return mOutstanding; }
    // True while what the view shows is older than its last poll: a reply failed, or a poll found no
    // answer to the previous one, or could not be sent. A good reply clears it.
    bool IsStale() const { return mStale; }
    // When the last good reply came; invalid before the first.
    QDateTime LastGoodReply() const { return mLastGoodReply; }
    // For data another's poll brings (the device's own status poll): that poll failed as failure
    // says, and its last good reply came at lastGoodReply.
    void ReplyFailedSince(const RequestOutcome &failure, const QDateTime &lastGoodReply)
    {
        mLastGoodReply = lastGoodReply;
        Arrived(failure);
    }
    // While stale: how the failed reply that made it so ended; none when the device did not answer
    // (a poll found the last one unanswered, or could not be sent).
    const std::optional<RequestOutcome> &Failure() const { return mFailure; }

signals:
    // The data became stale or current again, or is stale now for another reason.
    void StaleChanged();

private:
    // Its window has closed under a message, or must close: it asks nothing more.
    bool Silenced() const;
    // failure: none for a good reply.
    void Arrived(const std::optional<RequestOutcome> &failure);
    void SetStale(bool stale);
    void BecomeStale(const std::optional<RequestOutcome> &failure);

    std::function<bool()> mSend;
    LivePollPeriods mPeriods;
    // Its own child, so that a window closed under a message finds and stops it.
    QTimer mTimer{this};
    bool mOutstanding = false;
    bool mPollWanted = false;
    bool mStale = false;
    QDateTime mLastGoodReply;
    std::optional<RequestOutcome> mFailure;
    RepeatingFailureLog mFailures{QString(), nullptr};
};
