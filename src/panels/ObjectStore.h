#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "device/RequestOutcome.h"
#include "device/ShowWrite.h"
#include "panels/FaceLink.h"
#include "device/FileRequestsLink.h"
#include "panels/QVResourceListRowData.h"
#include "panels/StoreReadBack.h"

class DeviceCommands;
class DeviceStatus;
class RequestReply;
class ShowFileRequests;
class Resource;

// Makes the device take up what was just stored or deleted on it ("LOAD TIMERS"); an offline project,
// whose files are the show itself, is sent nothing. The user is told once, in context, when the
// command could not be sent, failed or was refused: a change told as stored never hides that the show
// did not reload. context lives as long as the show is open (the editor window); null: the application.
void SendReload(DeviceCommands *device, const QString &command, QObject *context);
// The reload commands sent for context that the device has not answered yet.
QStringList ReloadsUnderWay(const QObject *context);
// A window closes with stores under way: each store still waiting for its outcome, and each reload
// not yet answered, goes on under keeper, its file requests through requests, so that what must
// follow it on the device still does and its failure is still told, in keeper's context.
void HandOverStores(QObject *window, QObject *keeper, ShowFileRequests *requests);
// A request of a page, made a child of the window, that HandOverStores hands over too: what must
// follow it on the device then goes on under keeper.
class CarriedPastClose {
public:
    virtual ~CarriedPastClose() = default;
    virtual void HandOver(QObject *keeper, ShowFileRequests *requests) = 0;
};

// One store of an edited show object or file, from the request to its outcome. It belongs to the
// owner of the show's file requests (the editor window), not to the panel that asked: what must
// follow a stored file on the device happens, and a failure is told, also after the panel has
// closed; only the panel's own updates are dropped then. A store the device refuses, fails or never
// starts is never reported as stored: the row it stands for stays marked unstored, and the user is
// told once, from the event loop. A store that went and got no whole answer leaves unknown what the
// device holds: it is read back once the device answers again, and the store counts as done when the
// device holds exactly what was sent. The store deletes itself once it has its outcome, or once it
// has read back what the device holds. Each of its requests goes with a reply of its own.
class ObjectStore : public QObject {
    Q_OBJECT
public:
    // what: how the user is told what was not stored ("Macro 3", "The notes of \"Big\"").
    // panel: the panel whose own updates follow the outcome while it lives.
    ObjectStore(ShowFileRequests *requests, const QString &what, QObject *panel);
    ~ObjectStore() override;

    // The row the object belongs to: marked unstored from the start until the device acknowledges.
    void row(const QVResourceListRowDataPtr &record) { mRecord = record; }
    // what names more than one ("The LCD Display settings of "Big""): the words that follow it agree.
    bool namesMany = false;

    // Run once the device has stored it, whether or not the panel is still there (a reload command).
    std::function<void()> followUp;
    // Run once the store has failed, whether or not the panel is still there (undoing what the
    // window was told ahead of the device's answer).
    std::function<void(const RequestOutcome &outcome)> followUpOnFailure;
    // The command that makes the device take up the stored file, sent through SendReload after
    // followUp once the device has stored it; never after a failure.
    void ReloadWith(DeviceCommands *device, const QString &command);
    // The panel's own updates; dropped once the panel is gone.
    std::function<void()> stored;
    std::function<void(const RequestOutcome &outcome)> failed;
    // Optional. True when the panel, while it lives, tells this failure itself (once it knows more of
    // it; told is what the store would tell): the store then says nothing of it.
    std::function<bool(const QString &told, const RequestOutcome &outcome)> tellsFailure;

    // How a store treats a file already at its target (ShowWrite::Taken): replaced, unless the store
    // makes a number or name the user did not agree to replace.
    using Taken = ShowWrite::Taken;
    // Starts the store (of an object that is never null). Its outcome comes from the event loop, also
    // when there is no window to send it through. A renumbered object moves to its new number.
    void StoreResource(const std::shared_ptr<Resource> &res, Taken taken = Taken::Replace);
    // folder: the kind's folder a file added by the user makes where the show lacks it (audio/).
    void StoreFile(const QString &path, const QByteArray &data, Taken taken = Taken::Replace,
                   const QString &folder = {});
    // Set before StoreFile or StoreResource: the store reads its target first and lay says what goes
    // (ShowWrite::Over); what it answers is what the store sends, reads back and reports.
    void Over(ShowWrite::LayOver lay) { mLay = std::move(lay); }
    // With Over: what it needs first, away from the window's thread where slow says so (ShowWrite::Away).
    void Away(ShowWrite::LayAway away, ShowWrite::LaySlow slow)
    {
        mAway = std::move(away);
        mSlow = std::move(slow);
    }
    // The store of an object new to the device, under a number its page did not list: the device is
    // asked for that one file first, and the store goes only once it has said that there is none
    // (404), guarded then against a file that comes meanwhile (If-None-Match). A file there
    // is kept and the store fails as DeviceCodes::NumberTaken, unless it holds exactly what the row's
    // own earlier store sent, one that went unanswered: that file is the row's, and is stored over.
    void StoreNewResource(const std::shared_ptr<Resource> &res);

    // What the device holds where a store went unanswered, read once it answers again. When it holds
    // exactly what was sent (landed), the store counts as done (the row's mark goes, followUp and the
    // reload follow) before readBack runs; when it holds something else, the row's saved copy is that.
    struct ReadBack : StoreReadBack::Held {
        // For an object's store: what the device holds, read into a new object of the same kind.
        std::shared_ptr<Resource> object;
    };
    // The panel's own updates once what the device holds is known; dropped once the panel is gone.
    std::function<void(const ReadBack &held)> readBack;
    // The device whose next good status says that it answers again, for a read that it left
    // unanswered too; none: the read goes once.
    void ReadBackWith(DeviceStatus *device);
    // A renumbered object was stored but its old file could not be deleted (read in stored).
    bool OldFileKept() const { return mOldFileKept; }
    // Where a renumbered object's file is once its store has ended (read in stored and failed): the
    // object has taken that number. Unchanged for any other store.
    ShowWrite::Renumbered Where() const { return mWhere; }
    // A renumbered object's store that went unanswered and was read back landed: followUp runs then,
    // and the old file, which the device's own renumbered store would have removed, is still there
    // (read in followUp).
    bool OldFileLeft() const { return mOldFileLeft; }
    // The requests the store goes through: the window's, or the keeper's once handed over.
    ShowFileRequests *Files() const { return mRequests.Get(); }
    // Sends the command given to ReloadWith, in the store's context (for a followUp that sends it
    // after a request of its own).
    void Reload() const;
    // A request that must follow the store on the device, made in followUp and owned by the store:
    // the store stays until it has ended, so that its outcome is still heard after the panel has gone.
    void KeepFor(RequestReply *reply);

    // True once the store has its outcome, stored or not.
    bool HasEnded() const { return mDone; }
    // Goes on under owner, its file requests through requests (HandOverStores).
    void HandOver(QObject *owner, ShowFileRequests *requests);

    // The store was refused because the device holds a file (or folder) under that name that the list
    // did not show: the list is to be listed again.
    static bool FoundFileThere(const RequestOutcome &outcome);
    // A store refused for a file there already, or for one it would have cut short, and told: the
    // row keeps what was sent as refused (RefusedAsIs), not sent again unasked while it stays so.
    static bool KeptAsRefused(const RequestOutcome &outcome);
    // outcome as the user is told of it: a store refused for a file not whole says so in the words of
    // what was stored (a record, or a file of settings) and of where it is (status offline: in the
    // show's folder); any other outcome as it is.
    static RequestOutcome InWords(const RequestOutcome &outcome, bool record, const DeviceStatus *status);
    // The row holds just what the device last refused of it for a file there already (or for one a
    // store over it would cut short), or what the user declined to store over another's (RecordRowStates::KeepDeclined), under the same number:
    // the user has been told or asked, and leaving the row, the page or the window does not send it
    // again.
    static bool RefusedAsIs(const QVResourceListRowDataPtr &record);
    static bool RefusedAsIs(const QVResourceListRowData &record);
    // What is stored, as the user is told of it.
    const QString &what() const { return mWhat; }

signals:
    // The store has its outcome, stored or not: what must follow it on the device may go now.
    void Ended();

private:
    // What a store of res sends, and where.
    void Take(const std::shared_ptr<Resource> &res);
    void Begin();
    void Send(Taken taken);
    void Succeed();
    // The store went through, but a renumbered object's old file at oldPath stayed.
    void OldFileKept(const QString &oldPath, const RequestOutcome &removal);
    void Fail(const RequestOutcome &outcome);
    // The store has its outcome.
    void End();
    // The row and the listener's follow-ups once the device holds what was sent; held: that, as read
    // back.
    void Stored(const std::shared_ptr<Resource> &held = nullptr);
    void ReadBackNow();
    void ReadBackEnded(const StoreReadBack::Held &held);
    // The store is done with: it goes once the requests kept for it have ended.
    void Release();

    FileRequestsLink mRequests;
    QString mWhat;
    QPointer<QObject> mPanel;
    std::weak_ptr<QVResourceListRowData> mRecord;
    std::shared_ptr<Resource> mResource;
    // What a plain store sends, and where, as it was when the store began.
    QString mPath;
    QByteArray mSent;
    // The folder a refusal for want of it makes, for a file added.
    QString mFolder;
    ShowWrite::LayOver mLay;
    ShowWrite::LayAway mAway;
    ShowWrite::LaySlow mSlow;
    // The store itself was sent (else at most the look before it was).
    bool mWent = false;
    // The object's stored part, for an object stored by range; none: the whole file.
    qint64 mRangeStart = -1;
    qint64 mRangeLength = 0;
    // A renumbered object's store: only the new file is read back, and the row is left to its page.
    bool mRenumbered = false;
    // Stored by StoreNewResource.
    bool mNew = false;
    // The number the object goes under; -1 for a file.
    int64_t mNumber = -1;
    // The row's count of stores begun, with this one.
    int64_t mSerial = 0;
    FaceLink<DeviceCommands> mReloadDevice;
    QString mReloadCommand;
    FaceLink<DeviceStatus> mStatus;
    bool mDone = false;
    bool mOldFileKept = false;
    bool mOldFileLeft = false;
    ShowWrite::Renumbered mWhere = ShowWrite::Renumbered::Unchanged;
    // Requests kept for (KeepFor) and not yet ended.
    int mFollowing = 0;
    bool mReleased = false;
};
