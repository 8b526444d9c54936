#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "device/RequestOutcome.h"

class Brevant;
class PasswordWindow;
class RequestReply;
class QWidget;
class WindowFileRequest;

// The file requests of one editor window on their way to its device. It counts the changes (stores,
// moves, copies, deletions, new folders) under way, so that the window can say when one waits for
// the device; and it holds the requests the device refused for want of a password: the user is
// asked once for all of them, in the prompt the Navigator uses, and they go again with the password
// given. A prompt cancelled tells the refusal once; each held request then ends, told to its
// reply as not sent (DeviceCodes::PasswordNotGiven), which pages leave to the window to tell.
//
// It also watches for the show's own folder going: a listing the device does not find (404) or a
// change whose folder it does not find (409) may mean only that a folder inside the show is missing,
// so the show's folder is listed once to see, and when the device does not find that either, the
// folder that holds the shows. Until that answers, such refusals are held back from
// their pages; once the folder is known to be gone, they and every later request end as
// DeviceCodes::ShowFolderGone, which the pages leave to the window to tell, and nothing more is sent.
class EditorWindowRequests : public QObject {
    Q_OBJECT
public:
    // How long a change may be under way before the window says it waits for the device.
    static constexpr int kWaitingMs = 1000;

    // Look: a read before a write, which wants to find no file there. A read of a file that a change
    // of the window's is storing, moving or deleting, or reading to store it again laid over what it
    // finds (RequestReply::ForReadBeforeChange), waits until that change has ended: the device
    // may answer it with the file as it was before (another page of the same file, shown as the one
    // left stores it, would read it so and later store it back).
    enum class Kind { Read, Look, Listing, Change };
    // Sends the request with the asker's reply; called again when a refused request goes again.
    using Sender = std::function<void()>;

    // showPath: the show's folder as the window names it now.
    EditorWindowRequests(std::shared_ptr<Brevant> device, QWidget *window, std::function<QString()> showPath);
    ~EditorWindowRequests() override;

    // reply: the asker's own, which says what the request waits for; send sends the request with it.
    // resendable false: the request reads its source as it goes and cannot go twice; its refusal
    // reaches its reply as it came, and the password is asked for all the same.
    void Send(RequestReply *reply, const QString &path, Sender send, bool resendable = true);

    // Reads of path wait until the answer is dropped, as they wait for a change of it under way.
    std::shared_ptr<void> HoldChanging(const QString &path);

    // Lists the show's folder to see whether it is still there, unless that is under way or known.
    void CheckShowFolder();
    // The show's folder is gone, as the device has told: what is held back and every request from now
    // on ends as DeviceCodes::ShowFolderGone.
    void ShowFolderGone();
    bool IsShowFolderGone() const { return mShowFolderGone; }
    // The device's list of shows (each show's path) as the check that found the show gone got it;
    // none when the show was found gone otherwise.
    const std::optional<QStringList> &ShowsListedByTheCheck() const { return mShowsListed; }
    // A check of the show's folder is on its way.
    bool CheckingShowFolder() const { return mChecking; }
    // The window has closed: what it held ends now as it came, and later failures go on as they come,
    // with no check and no password asked for. Requests already sent run to their end.
    void WindowClosed();
    bool IsClosed() const { return mClosed; }

    // A change has been under way for kWaitingMs or more and has not ended.
    bool ChangeWaiting() const { return mChangeWaiting; }
    // A change is under way, or refused for want of a password and held to go again.
    bool ChangesPending() const { return mChangesUnderWay > 0 || !mHeld.isEmpty(); }
    // The same, leaving out the changes of askers that named says are told of by name already.
    bool ChangesPendingBesides(const std::function<bool(const QObject *asker)> &named) const;

signals:
    void ChangeWaitingChanged();
    // ChangesPending may have changed.
    void ChangesPendingChanged();
    // A request or the check found the show's folder gone; raised once.
    void ShowFolderFoundGone();

private:
    friend class WindowFileRequest;
    void Started(WindowFileRequest *request);
    void Stopped(WindowFileRequest *request);
    // A change of the path is under way, or held to go again with a password.
    bool ChangingPath(const QString &path) const;
    // The reads that waited for changes of their paths that have ended go now.
    void SendWaitingReads();
    // A request the device refused for want of a password.
    void Refused(WindowFileRequest *request);
    void Ask();
    void PasswordTaken();
    void PasswordDeclined();
    // Hands what ended the request on, unless it may say that the show's folder has gone: then it
    // waits for the check. end finishes the request with the outcome it is given.
    using End = std::function<void(const RequestOutcome &outcome)>;
    void Failed(WindowFileRequest *request, const RequestOutcome &outcome, End end);
    // The show's folder did not answer: the device's list of shows says whether it is there.
    void CheckShowList(const QString &showPath);
    void Checked(const QString &checkedPath, bool gone);
    // Ends what was held back: as it came, or as the show's folder gone.
    void ReleaseHeldFailures();

    struct HeldFailure {
        RequestOutcome outcome;
        End end;
    };

    std::shared_ptr<Brevant> mDevice;
    QPointer<QWidget> mWindow;
    QList<QPointer<WindowFileRequest>> mHeld;
    QList<QPointer<WindowFileRequest>> mWaitingReads;
    // The paths held as changing (HoldChanging), once for each hold.
    QStringList mHeldPaths;
    QPointer<PasswordWindow> mPrompt;
    bool mAskPending = false;
    qint64 mFailCount = 0;
    int mChangesUnderWay = 0;
    bool mChangeWaiting = false;
    QTimer mWaitingTimer{this};
    std::function<QString()> mShowPath;
    bool mChecking = false;
    bool mShowFolderGone = false;
    std::optional<QStringList> mShowsListed;
    bool mClosed = false;
    QList<HeldFailure> mHeldFailures;
};
