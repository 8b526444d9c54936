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
#include "device/RequestReply.h"
#include "device/TransportCodes.h"
#include "platform/Dialogs.h"
#include "support/DeferredNotice.h"

// One request between the page that asked and the device: each time it goes, a reply of its own
// hands what ends it on to the page, and a refusal for want of a password to the window's requests
// instead.
class WindowFileRequest : public QObject {
public:
    WindowFileRequest(EditorWindowRequests *owner, qint64 ack, QVWebDAVListener *listener, const QString &path,
                      const QVariant &userData, EditorWindowRequests::Sender send, bool resendable)
        : QObject(owner), kind(ack != 0 ? EditorWindowRequests::Kind::Change : EditorWindowRequests::Kind::Read),
          path(path), resendable(resendable), mOwner(owner), mAck(ack), mListener(listener), mUserData(userData),
          mSend(std::move(send))
    {
    }

    void Go(const QString &credential)
    {
        sentWith = credential;
        mOwner->Started(this);
        mSend(Reply());
    }
    // Ends a held request whose password the user declined to give.
    void Decline()
    {
        Finish();
        if (QVWebDAVListener *listener = mListener.get())
            listener->FILE_Failed(RequestOutcome::NotSent(DeviceCodes::PasswordNotGiven), path, mUserData);
    }
    bool ListenerGone() const { return !mListener; }

    const EditorWindowRequests::Kind kind;
    const QString path;
    const bool resendable;
    // The credential the device held when the request went.
    QString sentWith;
    bool underWay = false;

private:
    // The reply of one sending: what ends it ends the request here first, then reaches the page.
    RequestReply *Reply()
    {
        auto *reply = RequestReply::For(this, path, mAck);
        reply->HandOnTo(mListener.get(), mUserData);
        const auto finishing = [this](auto handOn) {
            return [this, handOn = std::move(handOn)](const auto &...args) {
                Finish();
                handOn(args...);
            };
        };
        reply->acknowledged = finishing(std::move(reply->acknowledged));
        reply->listingEnded = finishing(std::move(reply->listingEnded));
        reply->objectArrived = finishing(std::move(reply->objectArrived));
        reply->storedOldFileKept = finishing(std::move(reply->storedOldFileKept));
        reply->failed = [this, handOn = std::move(reply->failed)](const RequestOutcome &outcome, const QString &at) {
            const bool unauthorized =
                outcome.kind() == RequestOutcome::Kind::Refused && outcome.code() == TransportCodes::Unauthorized;
            if (unauthorized && mListener) {
                mOwner->Stopped(this);
                mOwner->Refused(this);
                if (resendable)
                    return;
            }
            Finish();
            handOn(outcome, at);
        };
        return reply;
    }
    void Finish()
    {
        mOwner->Stopped(this);
        deleteLater();
    }

    EditorWindowRequests *mOwner;
    const qint64 mAck;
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

void EditorWindowRequests::Send(qint64 ack, QVWebDAVListener *listener, const QString &path, const QVariant &userData,
                                Sender send, bool resendable)
{
    auto *request = new WindowFileRequest(this, ack, listener, path, userData, std::move(send), resendable);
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
