#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "device/RequestOutcome.h"
#include "device/StepSequence.h"
#include "editors/stations/writes/FileQueueProgressWindow.h"
#include "editors/stations/writes/StationRecord.h"
#include "panels/FaceLink.h"

class DeviceCommands;
class ShowFileRequests;
class FileQueueItem;
class RequestReply;
class QWidget;

// The Stations page's file operations, run strictly one after another: an item starts only once the
// one reply the item before it owes has arrived, or, for a step of the page's own, once the step has
// returned. Each item's request goes with a reply of its own, made by the queue, so an answer to
// anything else the page asked for never moves the queue on.
class StationFileQueue : public QObject {
    Q_OBJECT
public:
    struct Failure {
        // How the item's request ended; for a renumbered record whose old file stayed, how that
        // file's removal ended.
        RequestOutcome outcome;
        QString path;
        // Set when the record was stored there and only its old file at path stayed.
        QString storedAs;
        // What the item wrote, as the user is told of it; none for an item appended without.
        StationRecord record;
    };
    // Where the items send their requests; may give nullptr once the page has no window.
    using WindowSource = std::function<ShowFileRequests *()>;

    explicit StationFileQueue(WindowSource window, QObject *parent = nullptr);
    ~StationFileQueue() override;

    // Adds an item at the end, with what it writes; starts nothing.
    void Append(std::shared_ptr<FileQueueItem> item, const StationRecord &record = {});
    // The same for an item that would lose data after a failed item before it (a folder deleted
    // after a file that did not move out of it): the run passes it over once anything has failed.
    void AppendUnlessFailed(std::shared_ptr<FileQueueItem> item, const StationRecord &record = {});
    // A step of the page's own that decides what to write and puts it next (PutNextUnlessFailed):
    // until it has run it counts as a request of the run not yet sent, named what, and once anything
    // has failed it is passed over with what it would have written.
    void AppendDeciding(std::shared_ptr<FileQueueItem> step, const QString &what);
    // Items a step has just learnt to write, run next, before those waiting, in the order given; each
    // passed over once anything has failed, as AppendUnlessFailed has it.
    void PutNextUnlessFailed(const std::vector<std::pair<std::shared_ptr<FileQueueItem>, StationRecord>> &items);
    // Adds the step that makes the device take up the files stored before it. Should their window close
    // while the last request before it is under way, that request, once it is answered as done with
    // nothing before it failed, still sends command to device (the step itself dies with the page).
    void AppendReload(std::shared_ptr<FileQueueItem> step, DeviceCommands *device, const QString &command);
    // Opens the progress window over the given window for the items now queued, or re-arms the open one.
    void OpenProgress(const QString &caption, QWidget *over);
    // Starts the next item unless one is under way: a start during a run only appends.
    void Start();
    // Drops the items not yet started; an item under way still finishes.
    void DropWaiting();

    bool Busy() const { return mRun->Running() || mRun->Waiting() > 0; }
    int Waiting() const { return mRun->Waiting(); }
    // What failed since the run began (a renumbered record's old file that stayed is one); a failure
    // an item excuses is none.
    const QList<Failure> &Failures() const { return mFailures; }
    // True when every file of the run was stored, however many old files stayed beside them.
    bool AllStored() const;
    // Items of the run passed over after a failure.
    int PassedOver() const { return mPassedOver; }
    FileQueueProgressWindow *ProgressWindow() const { return mProgress.data(); }
    int ProgressSize() const { return mProgressSize; }

private:
    struct InFlight;

    // One item as a step of the run; the step is done once the reply it owes has come, whether the
    // item failed or not: a failure is kept and the run goes on.
    // counted: the item is among mRequestsWaiting until it runs.
    void Run(const std::shared_ptr<FileQueueItem> &item, const StationRecord &record, bool unlessFailed, bool reload,
             bool counted, const StepSequence::Step &step);
    // deciding: the name of a step that decides what to write, counted as a request waiting.
    void Add(std::shared_ptr<FileQueueItem> item, const StationRecord &record, bool unlessFailed, bool reload = false,
             const QString &deciding = {});
    // owner: the window's keeper of the item's request, or the queue when there is no window.
    RequestReply *ItemReply(const std::shared_ptr<FileQueueItem> &item, QObject *owner);
    // The reload step waits, with no request before it and nothing failed.
    bool ReloadFollows() const;
    // The page's window closes with an item under way: what waits behind it is never sent, and is
    // logged. ReloadFollows as it stands then.
    bool HandedOver() const;
    void TakeReply(const RequestReply *reply, const RequestOutcome &outcome, const QString &path,
                   const QString &storedAs);
    void CloseProgress();

    WindowSource mWindow;
    StepSequence *mRun = nullptr;
    std::unique_ptr<InFlight> mInFlight;
    QList<Failure> mFailures;
    int mPassedOver = 0;
    // Steps waiting: reloads, and items that owe a reply.
    int mReloadsWaiting = 0;
    QStringList mRequestsWaiting; // by name
    FaceLink<DeviceCommands> mReloadDevice;
    QString mReloadCommand;
    QPointer<FileQueueProgressWindow> mProgress;
    int mProgressSize = 0;
};
