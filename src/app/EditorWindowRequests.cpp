#include "app/EditorWindowRequests.h"

#include <QDialog>
#include <QStringList>
#include <utility>

#include "app/PasswordWindow.h"
#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"
#include "device/TransportCodes.h"
#include "platform/Dialogs.h"
#include "support/DeferredNotice.h"

// One request between the page that asked and the device: hands every reply on to the page, and
// the refusal for want of a password to the window's requests instead.
class WindowFileRequest : public QObject, public QVWebDAVListener {
public:
    WindowFileRequest(EditorWindowRequests *owner, EditorWindowRequests::Kind kind, QVWebDAVListener *listener,
                      const QString &path, const QVariant &userData, EditorWindowRequests::Sender send,
                      bool resendable)
        : QObject(owner), kind(kind), path(path), resendable(resendable), mOwner(owner), mListener(listener),
          mUserData(userData), mSend(std::move(send))
    {
    }

    void Go(const QString &credential)
    {
        sentWith = credential;
        mOwner->Started(this);
        mSend(this);
    }
    // Ends a held request whose password the user declined to give.
    void Decline()
    {
        if (QVWebDAVListener *listener = Finish())
            listener->FILE_Failed(RequestOutcome::NotSent(DeviceCodes::PasswordNotGiven), path, mUserData);
    }
    bool ListenerGone() const { return !mListener; }

    void FILE_ReceiveACK(const QString &at, qint64 ackType, const QVariant &userData) override
    {
        if (QVWebDAVListener *listener = Finish())
            listener->FILE_ReceiveACK(at, ackType, userData);
    }
    void FILE_ReceiveDirectoryItem(const QString &at, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override
    {
        // An empty path ends the listing.
        QVWebDAVListener *listener = at.isEmpty() ? Finish() : mListener.get();
        if (listener)
            listener->FILE_ReceiveDirectoryItem(at, modified, size, isFolder, userData);
    }
    void FILE_ReceiveError(qint64 errorCode, const QString &at, const QVariant &userData) override
    {
        FILE_Failed(RequestOutcome::FromCode({}, errorCode), at, userData);
    }
    void FILE_Failed(const RequestOutcome &outcome, const QString &at, const QVariant &userData) override
    {
        const bool unauthorized =
            outcome.kind() == RequestOutcome::Kind::Refused && outcome.code() == TransportCodes::Unauthorized;
        if (unauthorized && mListener) {
            mOwner->Stopped(this);
            mOwner->Refused(this);
            if (resendable)
                return;
        }
        if (QVWebDAVListener *listener = Finish())
            listener->FILE_Failed(outcome, at, userData);
    }
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override
    {
        if (QVWebDAVListener *listener = Finish())
            listener->FILE_ReceiveObjectData(data, userData);
    }
    void FILE_ReceiveStoredOldFileKept(const QString &at, const QString &oldPath, qint64 errorCode,
                                       const QVariant &userData) override
    {
        if (QVWebDAVListener *listener = Finish())
            listener->FILE_ReceiveStoredOldFileKept(at, oldPath, errorCode, userData);
    }

    const EditorWindowRequests::Kind kind;
    const QString path;
    const bool resendable;
    // The credential the device held when the request went.
    QString sentWith;
    bool underWay = false;

private:
    // The listener to tell of the request's end, if it is still there.
    QVWebDAVListener *Finish()
    {
        mOwner->Stopped(this);
        deleteLater();
        return mListener.get();
    }

    EditorWindowRequests *mOwner;
    ListenerPointer<QVWebDAVListener> mListener;
    QVariant mUserData;
    EditorWindowRequests::Sender mSend;
};

EditorWindowRequests::EditorWindowRequests(std::shared_ptr<Brevant> device, QWidget *window)
    : QObject(window), mDevice(std::move(device)), mWindow(window)
{
    mWaitingTimer.setSingleShot(true);
    mWaitingTimer.setInterval(kWaitingMs);
    connect(&mWaitingTimer, &QTimer::timeout, this, [this] {
        if (mChangesUnderWay > 0 && !mChangeWaiting) {
            mChangeWaiting = true;
            emit ChangeWaitingChanged();
        }
    });
}

void EditorWindowRequests::Send(Kind kind, QVWebDAVListener *listener, const QString &path, const QVariant &userData,
                                Sender send, bool resendable)
{
    auto *request = new WindowFileRequest(this, kind, listener, path, userData, std::move(send), resendable);
    request->Go(mDevice->Identity().httpAuthCache);
}

void EditorWindowRequests::Started(WindowFileRequest *request)
{
    if (request->underWay)
        return;
    request->underWay = true;
    if (request->kind != Kind::Change)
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
    if (request->kind != Kind::Change)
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
            request, [request, credential] { request->Go(credential); }, Qt::QueuedConnection);
        return;
    }
    if (request->resendable) {
        mHeld.append(request);
        emit ChangesPendingChanged();
    }
    if (mAskPending || (mPrompt && mPrompt->isVisible()))
        return;
    // The device counts this refusal once the listener has heard of it: the count as it stands now
    // is that of the refusals before it. The prompt opens from the event loop.
    mFailCount = mDevice->Identity().authFailCount;
    mAskPending = true;
    QMetaObject::invokeMethod(this, &EditorWindowRequests::Ask, Qt::QueuedConnection);
}

void EditorWindowRequests::Ask()
{
    mAskPending = false;
    if (!mWindow)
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
        if (request->ListenerGone())
            request->deleteLater();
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
