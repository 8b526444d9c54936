#include "editors/stations/StationFileQueue.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/FileQueueItem.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/FileQueueProgressWindow.h"

struct StationFileQueue::InFlight {
    std::shared_ptr<FileQueueItem> item;
    std::optional<StepSequence::Step> step;
    QPointer<RequestReply> reply;
};

StationFileQueue::StationFileQueue(WindowSource window, QObject *parent)
    : QObject(parent), mWindow(std::move(window)), mRun(new StepSequence(this))
{
    // Items end as done even when they failed, so a run always ends here.
    mRun->done = [this] { CloseProgress(); };
}

StationFileQueue::~StationFileQueue()
{
    CloseProgress();
}

void StationFileQueue::Append(std::shared_ptr<FileQueueItem> item)
{
    Add(std::move(item), false);
}

void StationFileQueue::AppendUnlessFailed(std::shared_ptr<FileQueueItem> item)
{
    Add(std::move(item), true);
}

void StationFileQueue::Add(std::shared_ptr<FileQueueItem> item, bool unlessFailed)
{
    if (!item)
        return;
    const QString name = item->Description();
    mRun->Append(name, [this, item = std::move(item), unlessFailed](const StepSequence::Step &step) {
        Run(item, unlessFailed, step);
    });
}

void StationFileQueue::DropWaiting()
{
    mRun->DropWaiting();
}

void StationFileQueue::OpenProgress(const QString &caption, QWidget *over)
{
    const bool fresh = mProgress.isNull();
    if (fresh)
        mProgress = new FileQueueProgressWindow(over ? over->window() : nullptr);
    mProgress->TitleLabel->setText(caption);
    mProgressSize = Waiting() - 1;
    if (over) {
        const QRect editor = over->window()->geometry();
        const int top = int(editor.top() + editor.height() / 4.0);
        const int left = int(editor.left() + editor.width() / 2.0 - mProgress->width() / 2.0);
        mProgress->move(left, top);
    }
    mProgress->Progress->setMaximum(std::max(mProgressSize, 0));
    mProgress->Progress->setValue(0);
    if (fresh)
        mProgress->show();
}

void StationFileQueue::CloseProgress()
{
    if (mProgress)
        mProgress->close();
    mProgress = nullptr;
}

void StationFileQueue::Start()
{
    if (mRun->Running())
        return;
    mFailures.clear();
    mPassedOver = 0;
    mRun->Start();
}

// A step of the page's own ends inside this, and the run takes the next from its loop, so a long run
// of steps does not nest one call per item.
void StationFileQueue::Run(const std::shared_ptr<FileQueueItem> &next, bool unlessFailed, const StepSequence::Step &step)
{
    QPointer<StationFileQueue> alive(this);
    if (mProgress)
        mProgress->Progress->setValue(mProgressSize - Waiting());
    if (unlessFailed && !mFailures.isEmpty()) {
        qCWarning(lcUi).noquote() << "passed over after a failure:" << next->Description();
        ++mPassedOver;
        step.Done();
        return;
    }
    auto flight = std::make_unique<InFlight>();
    flight->item = next;
    flight->step = step;
    FileQueueItem *item = flight->item.get();
    const bool owesReply = item->OwesReply();
    QPointer<RequestReply> reply;
    if (owesReply) {
        reply = ItemReply(*item);
        flight->reply = reply;
        item->reply = reply;
    }
    mInFlight = std::move(flight);
    ShowFileRequests *window = mWindow ? mWindow() : nullptr;
    if (!owesReply || window) {
        next->Execute(window);
    } else if (reply) {
        qCWarning(lcUi) << "a queued file operation found no window to send it";
        reply->NotSent(QString());
    }
    if (!alive)
        return;
    // A step of the page's own has done its work once it returns; a request waits for its reply.
    if (!owesReply && mInFlight && mInFlight->item == next) {
        mInFlight.reset();
        step.Done();
    }
}

bool StationFileQueue::AllStored() const
{
    return std::all_of(mFailures.begin(), mFailures.end(), [](const Failure &f) { return !f.storedAs.isEmpty(); });
}

// The item's one reply: whatever ends its request ends the item, a failure being kept.
RequestReply *StationFileQueue::ItemReply(const FileQueueItem &item)
{
    RequestReply *reply = item.MakeReply(this);
    const auto done = [this, reply](const RequestOutcome &outcome, const QString &path, const QString &storedAs) {
        TakeReply(reply, outcome, path, storedAs);
    };
    reply->acknowledged = [done](const QString &path) { done(RequestOutcome::Answer(), path, {}); };
    // The record is stored; the old file that stays is what failed.
    reply->storedOldFileKept = [done](const QString &path, const QString &oldPath, const RequestOutcome &removal) {
        done(removal, oldPath, path);
    };
    // A read of the caller's own: a listing's end or the object ends it.
    reply->listingEnded = [done] { done(RequestOutcome::Answer(), QString(), {}); };
    reply->objectArrived = [done](const QVariant &) { done(RequestOutcome::Answer(), QString(), {}); };
    reply->failed = [done](const RequestOutcome &outcome, const QString &path) { done(outcome, path, {}); };
    return reply;
}

void StationFileQueue::TakeReply(const RequestReply *reply, const RequestOutcome &outcome, const QString &path,
                                 const QString &storedAs)
{
    if (!mInFlight || mInFlight->reply != reply) {
        qCWarning(lcUi) << "a reply for" << path << "came after its file operation had finished";
        return;
    }
    if (!outcome.ok() && !mInFlight->item->Excuses(outcome.code()))
        mFailures.append({outcome, path, storedAs});
    const StepSequence::Step step = *mInFlight->step;
    mInFlight.reset();
    step.Done();
}
