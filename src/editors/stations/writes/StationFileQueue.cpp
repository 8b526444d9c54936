#include "editors/stations/writes/StationFileQueue.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <optional>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceCommands.h"
#include "device/FileQueueItem.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/writes/FileQueueProgressWindow.h"
#include "panels/ObjectStore.h"

namespace {

// Holds a queued request's reply as a child of the window, so that nothing is heard for a window
// that has closed; handed over as the window closes, the request runs to its end outside it and, done,
// sends the reload its run was to end with.
class QueuedRequestKeeper : public QObject, public CarriedPastClose {
public:
    QueuedRequestKeeper(QObject *window, std::shared_ptr<FileQueueItem> item, std::function<bool()> reloadFollows,
                        FaceLink<DeviceCommands> device, QString command)
        : QObject(window), mItem(std::move(item)), mReloadFollows(std::move(reloadFollows)), mDevice(device),
          mCommand(std::move(command))
    {
    }

    void HandOver(QObject *keeper, ShowFileRequests * /*requests*/) override
    {
        // Asked now, while the queue is still there.
        mReload = mReloadFollows && mReloadFollows();
        mReloadFollows = nullptr;
        mClosed = true;
        setParent(keeper);
    }
    bool Closed() const { return mClosed; }

    // The request ended after its window had closed.
    void Ended(const RequestOutcome &outcome, const QString &path, const QString &storedAs)
    {
        if (!outcome.ok() && storedAs.isEmpty() && !mItem->Excuses(outcome.code())) {
            qCWarning(lcUi).noquote() << "a station's file operation of a closed window failed:" << path
                                      << outcome.code();
            return;
        }
        if (mReload)
            SendReload(mDevice.Get(), mCommand, parent());
    }

private:
    std::shared_ptr<FileQueueItem> mItem;
    std::function<bool()> mReloadFollows;
    FaceLink<DeviceCommands> mDevice;
    QString mCommand;
    bool mClosed = false;
    bool mReload = false;
};

} // namespace

struct StationFileQueue::InFlight {
    std::shared_ptr<FileQueueItem> item;
    StationRecord record;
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

void StationFileQueue::Append(std::shared_ptr<FileQueueItem> item, const StationRecord &record)
{
    Add(std::move(item), record, false);
}

void StationFileQueue::AppendUnlessFailed(std::shared_ptr<FileQueueItem> item, const StationRecord &record)
{
    Add(std::move(item), record, true);
}

void StationFileQueue::AppendReload(std::shared_ptr<FileQueueItem> step, DeviceCommands *device,
                                    const QString &command)
{
    mReloadDevice = device;
    mReloadCommand = command;
    Add(std::move(step), {}, false, true);
}

void StationFileQueue::AppendDeciding(std::shared_ptr<FileQueueItem> step, const QString &what)
{
    Add(std::move(step), {}, true, false, what);
}

void StationFileQueue::Add(std::shared_ptr<FileQueueItem> item, const StationRecord &record, bool unlessFailed,
                           bool reload, const QString &deciding)
{
    if (!item)
        return;
    const QString name = deciding.isEmpty() ? item->Description() : deciding;
    const bool counted = !reload && (item->OwesReply() || !deciding.isEmpty());
    if (reload)
        ++mReloadsWaiting;
    else if (counted)
        mRequestsWaiting << name;
    mRun->Append(name, [this, item = std::move(item), record, unlessFailed, reload, counted](
                           const StepSequence::Step &step) { Run(item, record, unlessFailed, reload, counted, step); });
}

void StationFileQueue::PutNextUnlessFailed(
    const std::vector<std::pair<std::shared_ptr<FileQueueItem>, StationRecord>> &items)
{
    std::deque<std::pair<QString, StepSequence::Body>> steps;
    QStringList names;
    for (const auto &entry : items) {
        const std::shared_ptr<FileQueueItem> &item = entry.first;
        if (!item)
            continue;
        const QString name = item->Description();
        if (item->OwesReply())
            names << name;
        steps.emplace_back(name, [this, item, record = entry.second](const StepSequence::Step &step) {
            Run(item, record, true, false, item->OwesReply(), step);
        });
    }
    mRequestsWaiting = names + mRequestsWaiting;
    // The progress counts them among the items of the run.
    mProgressSize += int(steps.size());
    mRun->PutNext(std::move(steps));
    if (mProgress)
        mProgress->Progress->setMaximum(std::max(mProgressSize, 0));
}

void StationFileQueue::DropWaiting()
{
    mRun->DropWaiting();
    mReloadsWaiting = 0;
    mRequestsWaiting.clear();
}

bool StationFileQueue::ReloadFollows() const
{
    return mReloadsWaiting > 0 && mRequestsWaiting.isEmpty() && mFailures.isEmpty();
}

bool StationFileQueue::HandedOver() const
{
    for (const QString &name : mRequestsWaiting)
        qCWarning(lcUi).noquote() << "the window closed before this station's file operation was sent:" << name;
    return ReloadFollows();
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
void StationFileQueue::Run(const std::shared_ptr<FileQueueItem> &next, const StationRecord &record, bool unlessFailed,
                           bool reload, bool counted, const StepSequence::Step &step)
{
    QPointer<StationFileQueue> alive(this);
    if (reload)
        mReloadsWaiting = std::max(mReloadsWaiting - 1, 0);
    else if (counted && !mRequestsWaiting.isEmpty())
        mRequestsWaiting.removeFirst();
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
    flight->record = record;
    flight->step = step;
    FileQueueItem *item = flight->item.get();
    const bool owesReply = item->OwesReply();
    ShowFileRequests *window = mWindow ? mWindow() : nullptr;
    QPointer<RequestReply> reply;
    if (owesReply) {
        QObject *windowObject = dynamic_cast<QObject *>(window);
        QObject *owner = this;
        if (windowObject)
            owner = new QueuedRequestKeeper(windowObject, next, [alive] { return alive && alive->HandedOver(); },
                                            mReloadDevice, mReloadCommand);
        reply = ItemReply(next, owner);
        flight->reply = reply;
        item->reply = reply;
    }
    mInFlight = std::move(flight);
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
RequestReply *StationFileQueue::ItemReply(const std::shared_ptr<FileQueueItem> &item, QObject *owner)
{
    RequestReply *reply = item->MakeReply(owner);
    const QPointer<QueuedRequestKeeper> keeper(dynamic_cast<QueuedRequestKeeper *>(owner));
    if (keeper)
        reply->WhenEnded([keeper] {
            if (keeper)
                keeper->deleteLater();
        });
    const QPointer<StationFileQueue> alive(this);
    const auto done = [alive, reply, keeper](const RequestOutcome &outcome, const QString &path,
                                             const QString &storedAs) {
        // Its window has closed: the page and its run are no more to be moved on.
        if (keeper && keeper->Closed())
            keeper->Ended(outcome, path, storedAs);
        else if (alive)
            alive->TakeReply(reply, outcome, path, storedAs);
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
        mFailures.append({outcome, path, storedAs, mInFlight->record});
    const StepSequence::Step step = *mInFlight->step;
    mInFlight.reset();
    step.Done();
}
