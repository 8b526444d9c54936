#include "app/EditorWindowRequests.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <utility>

#include "app/PasswordWindow.h"
#include "base/Text.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "device/TransportCodes.h"
#include "panels/GoneFolders.h"
#include "platform/Dialogs.h"
#include "support/DeferredNotice.h"

// One request between the page that asked and the device. The page's own reply goes to the device,
// each time the request goes; its failures come here first, so that a refusal for want of a password
// is held and sent again, and a missing file waits for the check of the show's folder.
class WindowFileRequest : public QObject {
public:
    WindowFileRequest(EditorWindowRequests *owner, RequestReply *reply, const QString &path,
                      EditorWindowRequests::Sender send, bool resendable)
        : QObject(owner), kind(KindOf(*reply)), changes(kind == EditorWindowRequests::Kind::Change || reply->beginsChange()),
          path(path), resendable(resendable), mOwner(owner), mReply(reply),
          mSend(std::move(send))
    {
        const QPointer<WindowFileRequest> self(this);
        reply->WhenEnded([self] {
            if (self)
                self->Finish();
        });
        reply->PassFailuresThrough([self](const RequestOutcome &outcome, RequestReply::EndWith end) {
            if (self)
                self->Failing(outcome, std::move(end));
            else
                end(outcome);
        });
    }

    void Go(const QString &credential)
    {
        sentWith = credential;
        mOwner->Started(this);
        mSend();
    }
    // A read that waited for a change of its file ends unsent: its window closed, or its show's folder
    // went, meanwhile.
    void NotSent(qint64 code)
    {
        if (mReply)
            FailFileRequestLater(mReply, RequestOutcome::NotSent(code), path, QVariant());
        else
            Finish();
    }
    // Ends a held request whose password the user declined to give.
    void Decline()
    {
        if (mReply && mEnd)
            std::exchange(mEnd, nullptr)(RequestOutcome::NotSent(DeviceCodes::PasswordNotGiven));
        else
            Finish();
    }
    // The window closes first: a failure held for a password or for the check of the show's folder
    // ends now as it came, heard by its asker only if that outlives the window.
    void EndHeld()
    {
        if (mEnd)
            std::exchange(mEnd, nullptr)(mFailure);
    }
    // Nobody waits for a held request any more: it goes no further.
    bool AskerGone() const { return !mReply || mReply->OwnerGone(); }
    const QObject *asker() const { return mReply ? mReply->asker() : nullptr; }
    void Drop()
    {
        if (mReply)
            mReply->Withdraw(nullptr);
        else
            Finish();
    }

    const EditorWindowRequests::Kind kind;
    // A change, or the read that begins one (a store laid over what the file holds): reads of the
    // same file wait for it, and it counts among the window's changes under way.
    const bool changes;
    const QString path;
    const bool resendable;
    // The credential the device held when the request went.
    QString sentWith;
    bool underWay = false;

private:
    static EditorWindowRequests::Kind KindOf(const RequestReply &reply)
    {
        switch (reply.awaits()) {
        case RequestReply::Awaits::Acknowledgement: return EditorWindowRequests::Kind::Change;
        case RequestReply::Awaits::Listing: return EditorWindowRequests::Kind::Listing;
        case RequestReply::Awaits::Object:
            return reply.looks() ? EditorWindowRequests::Kind::Look : EditorWindowRequests::Kind::Read;
        case RequestReply::Awaits::Answer: break;
        }
        return EditorWindowRequests::Kind::Read;
    }
    void Failing(const RequestOutcome &outcome, RequestReply::EndWith end)
    {
        mEnd = end;
        mFailure = outcome;
        if (outcome.refusedWith(TransportCodes::Unauthorized) && !AskerGone() && !mOwner->IsClosed()) {
            mOwner->Stopped(this);
            mOwner->Refused(this);
            if (resendable)
                return;
        }
        mOwner->Failed(this, outcome, std::move(end));
    }
    void Finish()
    {
        mOwner->Stopped(this);
        deleteLater();
    }

    EditorWindowRequests *mOwner;
    QPointer<RequestReply> mReply;
    EditorWindowRequests::Sender mSend;
    // Ends the request with the outcome given, once its last failure has been dealt with.
    RequestReply::EndWith mEnd;
    RequestOutcome mFailure = RequestOutcome::NotSent(DeviceCodes::DeviceGone);
};

EditorWindowRequests::EditorWindowRequests(std::shared_ptr<Brevant> device, QWidget *window,
                                           std::function<QString()> showPath)
    : QObject(window), mDevice(std::move(device)), mWindow(window), mShowPath(std::move(showPath))
{
    mWaitingTimer.setSingleShot(true);
    mWaitingTimer.setInterval(kWaitingMs);
    // Once the change's own handlers have run, and a refusal for want of a password is held or let go.
    connect(this, &EditorWindowRequests::ChangesPendingChanged, this, &EditorWindowRequests::SendWaitingReads,
            Qt::QueuedConnection);
    connect(&mWaitingTimer, &QTimer::timeout, this, [this] {
        if (mChangesUnderWay > 0 && !mChangeWaiting) {
            mChangeWaiting = true;
            emit ChangeWaitingChanged();
        }
    });
}

EditorWindowRequests::~EditorWindowRequests()
{
    WindowClosed();
}

void EditorWindowRequests::WindowClosed()
{
    if (mClosed)
        return;
    mClosed = true;
    mWaitingTimer.stop();
    // Every reply ends once, whichever goes first: what was held for the check of the show's folder
    // or for a password, or waits to go again, ends now as it came. Its asker has mostly gone with
    // the window, and then it is only logged.
    const QList<HeldFailure> held = std::exchange(mHeldFailures, {});
    const QList<QPointer<WindowFileRequest>> password = std::exchange(mHeld, {});
    for (const QPointer<WindowFileRequest> &read : std::exchange(mWaitingReads, {}))
        if (read)
            read->NotSent(DeviceCodes::WindowClosed);
    if (!held.isEmpty() || !password.isEmpty())
        qCInfo(lcUi) << held.size() + password.size() << "failed requests of a closing window end with it";
    for (const HeldFailure &failure : held)
        failure.end(failure.outcome);
    // Not findChildren: the request has no meta-object of its own, and the timer would pass for one.
    QList<QPointer<WindowFileRequest>> requests;
    for (QObject *child : children())
        if (auto *request = dynamic_cast<WindowFileRequest *>(child))
            requests.append(request);
    for (const QPointer<WindowFileRequest> &request : requests)
        if (request)
            request->EndHeld();
}

void EditorWindowRequests::Send(RequestReply *reply, const QString &path, Sender send, bool resendable)
{
    if (mClosed) {
        qCInfo(lcUi) << "file request for" << path << "not sent: its window has closed";
        FailFileRequestLater(reply, RequestOutcome::NotSent(DeviceCodes::WindowClosed), path, QVariant());
        return;
    }
    if (mShowFolderGone) {
        qCInfo(lcUi) << "file request for" << path << "not sent: the show's folder has gone";
        FailFileRequestLater(reply, RequestOutcome::NotSent(DeviceCodes::ShowFolderGone), path, QVariant());
        return;
    }
    auto *request = new WindowFileRequest(this, reply, path, std::move(send), resendable);
    const bool reads = request->kind == Kind::Read || (request->kind == Kind::Look && request->changes);
    if (reads && ChangingPath(path)) {
        mWaitingReads.append(request);
        return;
    }
    request->Go(mDevice->Identity().httpAuthCache);
}

std::shared_ptr<void> EditorWindowRequests::HoldChanging(const QString &path)
{
    struct Hold {
        QPointer<EditorWindowRequests> requests;
        QString path;
        ~Hold()
        {
            if (!requests)
                return;
            requests->mHeldPaths.removeOne(path);
            // The reads that waited for it go, from the event loop.
            emit requests->ChangesPendingChanged();
        }
    };
    mHeldPaths.append(path);
    auto hold = std::make_shared<Hold>();
    hold->requests = this;
    hold->path = path;
    return hold;
}

bool EditorWindowRequests::ChangingPath(const QString &path) const
{
    // "/show.cfg" and "show.cfg" name one file of the show.
    const auto bare = [](const QString &p) { return p.startsWith(u'/') ? p.mid(1) : p; };
    const auto same = [&](const WindowFileRequest *request) {
        return request && request->changes && platform::SameText(bare(request->path), bare(path));
    };
    if (std::any_of(mHeldPaths.cbegin(), mHeldPaths.cend(),
                    [&](const QString &held) { return platform::SameText(bare(held), bare(path)); }))
        return true;
    if (std::any_of(mHeld.cbegin(), mHeld.cend(), [&](const QPointer<WindowFileRequest> &held) { return same(held); }))
        return true;
    // WindowFileRequest has no meta-object of its own: findChildren would take any child for one.
    const QObjectList children = this->children();
    return std::any_of(children.cbegin(), children.cend(), [&](const QObject *child) {
        const auto *request = dynamic_cast<const WindowFileRequest *>(child);
        return same(request) && request->underWay;
    });
}

void EditorWindowRequests::SendWaitingReads()
{
    const QList<QPointer<WindowFileRequest>> waiting = std::exchange(mWaitingReads, {});
    for (const QPointer<WindowFileRequest> &read : waiting) {
        if (!read)
            continue;
        if (mClosed || mShowFolderGone)
            read->NotSent(mClosed ? DeviceCodes::WindowClosed : DeviceCodes::ShowFolderGone);
        else if (ChangingPath(read->path))
            mWaitingReads.append(read);
        else
            read->Go(mDevice->Identity().httpAuthCache);
    }
}

void EditorWindowRequests::Failed(WindowFileRequest *request, const RequestOutcome &outcome, End end)
{
    // A closed window checks nothing more: the failure goes on as it came.
    if (mClosed) {
        end(outcome);
        return;
    }
    if (mShowFolderGone) {
        end(RequestOutcome::NotSent(DeviceCodes::ShowFolderGone));
        return;
    }
    if (outcome.notSentFor(DeviceCodes::ShowFolderGone)) {
        // The project folder's own transport knows at once.
        ShowFolderGone();
        end(outcome);
        return;
    }
    const bool missing = outcome.refusedWith(DeviceCodes::NotFound);
    const bool noFolder = outcome.refusedWith(DeviceCodes::Conflict);
    // A file or folder inside the show may be missing (a show made afresh lacks most folders, another
    // client may have deleted a record), or the show's own folder: only the check tells which. A look
    // before a write wants to find nothing; the write that follows tells of a folder missing.
    bool hint = (missing && request->kind != Kind::Look) || (request->kind == Kind::Change && noFolder);
    // What is missing under a station's, stack's or page's folder that has gone, or that is being
    // looked for, is that folder's news, which its look tells (a look finds the show's folder gone
    // as any listing does); a file missing from one found on the card a moment ago is that file's
    // absence alone. The show's folder is not looked for again for either.
    if (hint && missing && request->kind != Kind::Change) {
        const GoneFolders *record = GoneFolders::Of(dynamic_cast<ShowFileRequests *>(mWindow.data()));
        const QString folder = GoneFolders::ObjectFolderOf(request->path);
        if (record && !folder.isEmpty() &&
            (record->IsGone(folder) || record->Looking(folder) ||
             (request->kind == Kind::Read && record->FoundThere(folder))))
            hint = false;
    }
    if (!hint && !(mChecking && (missing || noFolder))) {
        end(outcome);
        return;
    }
    mHeldFailures.append({outcome, std::move(end)});
    CheckShowFolder();
    if (!mChecking)
        ReleaseHeldFailures();
}

void EditorWindowRequests::CheckShowFolder()
{
    if (mChecking || mShowFolderGone || !mShowPath)
        return;
    const QString showPath = mShowPath();
    if (showPath.isEmpty())
        return;
    mChecking = true;
    auto *reply = RequestReply::ForListing(this, QStringLiteral("the check of the show's folder ") + showPath);
    reply->listingEnded = [this, showPath] { Checked(showPath, false); };
    reply->failed = [this, showPath](const RequestOutcome &outcome, const QString &) {
        // A project folder's own transport knows; a controller's missing folder is looked for in the
        // device's list of shows.
        if (outcome.notSentFor(DeviceCodes::ShowFolderGone)) {
            Checked(showPath, true);
        } else if (outcome.refusedWith(DeviceCodes::NotFound)) {
            CheckShowList(showPath);
        } else {
            qCInfo(lcUi).noquote() << "the check of the show's folder" << showPath
                                   << "found nothing:" << DescribeOutcome(outcome);
            Checked(showPath, false);
        }
    };
    mDevice->GetDirectoryListingFromPath(showPath, QString(), reply, QVariant());
}

void EditorWindowRequests::CheckShowList(const QString &showPath)
{
    // Only a list of shows the device gave whole, without this one, says that it has gone: a card
    // that answers nothing at all (one being mounted again) says nothing of the show.
    const QString folder = StringExtensions::PathStripTrailingSlash(showPath);
    const QString shows = StringExtensions::PathDir(folder);
    auto listed = std::make_shared<QStringList>();
    auto *reply = RequestReply::ForListing(this, QStringLiteral("the listing of ") + shows);
    reply->entryListed = [listed](const QString &path, const QDateTime &, qint64, bool) { listed->append(path); };
    reply->listingEnded = [this, showPath, folder, listed] {
        const bool there = std::any_of(listed->cbegin(), listed->cend(), [&](const QString &path) {
            return platform::SameText(StringExtensions::PathStripTrailingSlash(path), folder);
        });
        // What the device listed tells the Navigator what it holds: it need not be asked again.
        if (!there)
            mShowsListed = *listed;
        Checked(showPath, !there);
    };
    reply->failed = [this, showPath, shows](const RequestOutcome &outcome, const QString &) {
        qCInfo(lcUi).noquote() << "the show's folder" << showPath << "did not answer, and the listing of" << shows
                               << "failed:" << DescribeOutcome(outcome);
        Checked(showPath, false);
    };
    mDevice->GetDirectoryListingFromPath(QString(), shows, reply, QVariant());
}

void EditorWindowRequests::Checked(const QString &checkedPath, bool gone)
{
    mChecking = false;
    // The show was renamed here while the check went: its old folder has gone, the show has not.
    if (gone && mShowPath && !platform::SameText(mShowPath(), checkedPath))
        gone = false;
    if (gone) {
        ShowFolderGone();
        return;
    }
    mShowsListed.reset();
    ReleaseHeldFailures();
}

void EditorWindowRequests::ShowFolderGone()
{
    if (mShowFolderGone)
        return;
    qCWarning(lcUi).noquote() << "the show's folder" << (mShowPath ? mShowPath() : QString()) << "has gone";
    mShowFolderGone = true;
    // The window hears first, so that nothing its pages do on hearing is sent.
    emit ShowFolderFoundGone();
    ReleaseHeldFailures();
}

void EditorWindowRequests::ReleaseHeldFailures()
{
    const QList<HeldFailure> held = std::exchange(mHeldFailures, {});
    for (const HeldFailure &failure : held)
        failure.end(mShowFolderGone ? RequestOutcome::NotSent(DeviceCodes::ShowFolderGone) : failure.outcome);
}

bool EditorWindowRequests::ChangesPendingBesides(const std::function<bool(const QObject *asker)> &named) const
{
    // WindowFileRequest has no meta-object of its own: findChildren would take any child for one.
    const QObjectList children = this->children();
    return std::any_of(children.cbegin(), children.cend(), [&](const QObject *child) {
        const auto *request = dynamic_cast<const WindowFileRequest *>(child);
        if (!request || !request->changes)
            return false;
        const bool held = std::any_of(mHeld.cbegin(), mHeld.cend(),
                                      [request](const QPointer<WindowFileRequest> &h) { return h == request; });
        return (request->underWay || held) && !named(request->asker());
    });
}

void EditorWindowRequests::Started(WindowFileRequest *request)
{
    if (request->underWay)
        return;
    request->underWay = true;
    if (!request->changes)
        return;
    if (++mChangesUnderWay == 1)
        mWaitingTimer.start();
    emit ChangesPendingChanged();
}

void EditorWindowRequests::Stopped(WindowFileRequest *request)
{
    if (!request->underWay)
        return;
    request->underWay = false;
    if (!request->changes)
        return;
    if (--mChangesUnderWay == 0) {
        mWaitingTimer.stop();
        if (mChangeWaiting) {
            mChangeWaiting = false;
            emit ChangeWaitingChanged();
        }
    }
    emit ChangesPendingChanged();
}

void EditorWindowRequests::Refused(WindowFileRequest *request)
{
    const QString credential = mDevice->Identity().httpAuthCache;
    if (request->resendable && request->sentWith != credential) {
        // It went before the password the user has given since: it goes again with that one.
        QMetaObject::invokeMethod(
            request,
            [this, request, credential] {
                // A window closed meanwhile has ended it.
                if (!mClosed)
                    request->Go(credential);
            },
            Qt::QueuedConnection);
        return;
    }
    if (request->resendable) {
        mHeld.append(request);
        emit ChangesPendingChanged();
    }
    if (mAskPending || (mPrompt && mPrompt->isVisible()))
        return;
    // The device counts this refusal once the reply has heard of it: the count as it stands now
    // is that of the refusals before it. The prompt opens from the event loop.
    mFailCount = mDevice->Identity().authFailCount;
    mAskPending = true;
    QMetaObject::invokeMethod(this, &EditorWindowRequests::Ask, Qt::QueuedConnection);
}

void EditorWindowRequests::Ask()
{
    mAskPending = false;
    if (!mWindow || mClosed)
        return;
    PasswordWindow *prompt = PasswordWindow::OpenFor(mDevice.get());
    if (!prompt) {
        prompt = new PasswordWindow(mDevice, mFailCount, mWindow);
        platform::Dialogs::Open(prompt);
    }
    mPrompt = prompt;
    connect(prompt, &QDialog::accepted, this, &EditorWindowRequests::PasswordTaken, Qt::UniqueConnection);
    connect(prompt, &QDialog::rejected, this, &EditorWindowRequests::PasswordDeclined, Qt::UniqueConnection);
}

void EditorWindowRequests::PasswordTaken()
{
    const QList<QPointer<WindowFileRequest>> held = std::exchange(mHeld, {});
    const QString credential = mDevice->Identity().httpAuthCache;
    for (const QPointer<WindowFileRequest> &request : held) {
        if (!request)
            continue;
        if (request->AskerGone())
            request->Drop();
        else
            request->Go(credential);
    }
    emit ChangesPendingChanged();
}

void EditorWindowRequests::PasswordDeclined()
{
    const QList<QPointer<WindowFileRequest>> held = std::exchange(mHeld, {});
    emit ChangesPendingChanged();
    QStringList paths;
    for (const QPointer<WindowFileRequest> &request : held) {
        if (request && !paths.contains(request->path))
            paths.append(request->path);
    }
    // A refusal that could not be held has reached its page as it came, which tells it.
    if (paths.isEmpty())
        return;
    // Told once here for all of them; their pages leave this outcome to the window.
    const QString message =
        QStringLiteral("The device \"%1\" asked for a password and none was given.").arg(mDevice->Name());
    DeferredNotice::Tell(mWindow, message,
                         QStringLiteral("Not read or stored: %1. The password is asked for again when the device "
                                        "next refuses a request.")
                             .arg(paths.join(QStringLiteral(", "))));
    for (const QPointer<WindowFileRequest> &request : held) {
        if (request)
            request->Decline();
    }
}
