#include "editors/stations/StationFileQueue.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/FileQueueItem.h"
#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/FileQueueProgressWindow.h"

// Stands between one item's request and the page: hands every reply on, then tells the queue.
class StationFileQueue::Relay : public QObject, public QVWebDAVListener {
public:
    Relay(StationFileQueue *queue, ListenerPointer<QVWebDAVListener> target) : mQueue(queue), mTarget(target) {}

    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override
    {
        QPointer<Relay> alive(this);
        if (QVWebDAVListener *target = mTarget.get())
            target->FILE_ReceiveACK(path, ackType, userData);
        if (alive && mQueue)
            mQueue->TakeReply(this, RequestOutcome::Answer(), path);
    }
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override
    {
        QPointer<Relay> alive(this);
        if (QVWebDAVListener *target = mTarget.get())
            target->FILE_ReceiveDirectoryItem(path, modified, size, isFolder, userData);
        // A listing ends with its empty entry.
        if (path.isEmpty() && alive && mQueue)
            mQueue->TakeReply(this, RequestOutcome::Answer(), path);
    }
    void FILE_Failed(const RequestOutcome &outcome, const QString &path, const QVariant &userData) override
    {
        QPointer<Relay> alive(this);
        if (QVWebDAVListener *target = mTarget.get())
            target->FILE_Failed(outcome, path, userData);
        if (alive && mQueue)
            mQueue->TakeReply(this, outcome, path);
    }
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override
    {
        FILE_Failed(RequestOutcome::FromCode({}, errorCode), path, userData);
    }
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override
    {
        QPointer<Relay> alive(this);
        if (QVWebDAVListener *target = mTarget.get())
            target->FILE_ReceiveObjectData(data, userData);
        if (alive && mQueue)
            mQueue->TakeReply(this, RequestOutcome::Answer(), QString());
    }
    void FILE_ReceiveStoredOldFileKept(const QString &path, const QString &oldPath, qint64 errorCode,
                                       const QVariant &userData) override
    {
        QPointer<Relay> alive(this);
        if (QVWebDAVListener *target = mTarget.get())
            target->FILE_ReceiveStoredOldFileKept(path, oldPath, errorCode, userData);
        // The record is stored; the old file that stays is what failed.
        if (alive && mQueue)
            mQueue->TakeReply(this, RequestOutcome::FromCode({}, errorCode), oldPath, path);
    }

private:
    QPointer<StationFileQueue> mQueue;
    ListenerPointer<QVWebDAVListener> mTarget;
};

struct StationFileQueue::InFlight {
    std::shared_ptr<FileQueueItem> item;
    std::optional<StepSequence::Step> step;
    QPointer<Relay> relay;
};

StationFileQueue::StationFileQueue(WindowSource window, QObject *parent)
    : QObject(parent), mWindow(std::move(window)), mRun(new StepSequence(this))
{
    // Items end as done even when they failed, so a run always ends here.
    mRun->done = [this] { CloseProgress(); };
}

StationFileQueue::~StationFileQueue()
{
    if (mInFlight && mInFlight->relay)
        delete mInFlight->relay.data();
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
    if (owesReply) {
        flight->relay = new Relay(this, item->listener);
        item->listener = ListenerPointer<QVWebDAVListener>(flight->relay.data());
    }
    QPointer<Relay> relay = flight->relay;
    mInFlight = std::move(flight);
    ShowFileRequests *window = mWindow ? mWindow() : nullptr;
    if (!owesReply || window) {
        next->Execute(window);
    } else if (relay) {
        // Told from the event loop, as every reply is.
        qCWarning(lcUi) << "a queued file operation found no window to send it";
        FailFileRequestLater(relay, RequestOutcome::NotSent(DeviceCodes::DeviceGone), QString(), QVariant());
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

void StationFileQueue::TakeReply(Relay *relay, const RequestOutcome &outcome, const QString &path,
                                 const QString &storedAs)
{
    if (!mInFlight || mInFlight->relay != relay) {
        qCWarning(lcUi) << "a reply for" << path << "came after its file operation had finished";
        return;
    }
    if (!outcome.ok() && !mInFlight->item->Excuses(outcome.code()))
        mFailures.append({outcome, path, storedAs});
    const StepSequence::Step step = *mInFlight->step;
    mInFlight.reset();
    relay->deleteLater();
    step.Done();
}
