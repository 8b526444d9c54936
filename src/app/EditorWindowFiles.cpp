// The show's file requests, forwarded to the device with the show's path in front, and a new show
// configuration handed to its observers.
#include "app/EditorWindow.h"

#include <QIODevice>
#include <utility>

#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/QVShowConfig.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"
#include "support/DeferredNotice.h"

// Passes file requests to the device and hands show configurations to observers. Each request
// method wraps its device call in a closure and gives it to SendFileRequest, which either queues
// it through mRequests or answers the reply at once. The closures hold copies of their path and
// data arguments but only a bare pointer to the reply, and they read mShowPath when they run, not
// when they are made. On the configuration side, observers get the configuration first and the
// warnings after it.
void EditorWindow::GetDirectoryListingFromPath(const QString &path, RequestReply *reply)
{
    SendFileRequest(reply, path, [this, path, reply] { mBrevant->GetDirectoryListingFromPath(mShowPath, path, reply, {}); });
}

void EditorWindow::RequestCopyFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                                   RequestReply *reply)
{
    // The joined text, such as "a.txt,b.txt", only names the request to SendFileRequest; the
    // device gets the two paths apart, so a comma inside a path does no harm there.
    SendFileRequest(reply, fromPath + u',' + toPath, [this, fromPath, toPath, onExisting, reply] {
        mBrevant->RequestCopyFile(mShowPath, fromPath, toPath, onExisting, reply, {});
    });
}

void EditorWindow::RequestCreateDirectory(const QString &path, RequestReply *reply)
{
    SendFileRequest(reply, path, [this, path, reply] { mBrevant->RequestCreateDirectory(mShowPath, path, reply); });
}

void EditorWindow::RequestDeletePath(const QString &path, RequestReply *reply)
{
    SendFileRequest(reply, path, [this, path, reply] { mBrevant->RequestDeletePath(mShowPath, path, reply, {}); });
}

void EditorWindow::RequestLoadFile(const QString &path, RequestReply *reply)
{
    SendFileRequest(reply, path, [this, path, reply] { mBrevant->RequestLoadFile(mShowPath, path, reply, {}); });
}

void EditorWindow::RequestLoadResource(const std::shared_ptr<Resource> &resource, RequestReply *reply)
{
    // The path is read before any check for a device, so the resource must not be null even when
    // the request can't be sent. The captured shared pointer keeps the resource alive as long as
    // the closure exists.
    SendFileRequest(reply, resource->Path(),
                    [this, resource, reply] { mBrevant->RequestLoadResource(mShowPath, resource, reply, {}); });
}

void EditorWindow::RequestMoveFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                                   RequestReply *reply)
{
    SendFileRequest(reply, fromPath + u',' + toPath, [this, fromPath, toPath, onExisting, reply] {
        mBrevant->RequestMoveFile(mShowPath, fromPath, toPath, onExisting, reply, {});
    });
}

void EditorWindow::RequestStoreFile(const QString &path, const QByteArray &data, OnExisting onExisting,
                                    RequestReply *reply)
{
    SendFileRequest(reply, path, [this, path, data, onExisting, reply] {
        mBrevant->RequestStoreFile(mShowPath, path, data, onExisting, reply, {});
    });
}

void EditorWindow::RequestStoreLocalFile(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                                         RequestReply *reply)
{
    // The source is read as the request goes: it cannot go a second time.
    auto held = std::make_shared<std::unique_ptr<QIODevice>>(std::move(source));
    // Capturing the unique_ptr itself would make the closure move-only; the shared holder keeps it
    // copyable, with all copies sharing the one source. The closing false marks the request as not
    // resendable, because the first run hands the source over.
    SendFileRequest(
        reply, path,
        [this, path, held, size, reply] {
            mBrevant->RequestStoreLocalFile(mShowPath, path, std::move(*held), size, reply, {});
        },
        false);
}

void EditorWindow::RequestStoreResource(const std::shared_ptr<Resource> &resource, const QString &path,
                                        OnExisting onExisting, RequestReply *reply)
{
    // Sent again after a password prompt as it went: the same path and guard.
    SendFileRequest(reply, path, [this, resource, path, onExisting, reply] {
        // The target is the path argument, which may differ from the resource's own path.
        mBrevant->RequestStoreResource(mShowPath, resource, path, onExisting, reply, {});
    });
}

bool EditorWindow::MovesWithRange() const
{
    return mBrevant && mBrevant->MovesWithRange();
}

std::shared_ptr<void> EditorWindow::HoldChanging(const QString &path)
{
    // Without mRequests the caller gets an empty handle, so it must not take a non-null result for
    // granted.
    return mRequests ? mRequests->HoldChanging(path) : nullptr;
}

void EditorWindow::RequestMoveResource(const QString &fromPath, const std::shared_ptr<Resource> &resource,
                                       const QString &path, OnExisting onExisting, RequestReply *reply)
{
    SendFileRequest(reply, fromPath + u',' + path, [this, fromPath, resource, path, onExisting, reply] {
        mBrevant->RequestMoveResource(mShowPath, fromPath, resource, path, onExisting, reply, {});
    });
}

void EditorWindow::SendFileRequest(RequestReply *reply, const QString &path, EditorWindowRequests::Sender send,
                                   bool resendable)
{
    // The closures use mBrevant without testing it, so this test has to come before one is handed
    // over.
    if (!mBrevant || !mRequests) {
        qCWarning(lcUi) << "file request for" << path << "not sent: the window's device has been removed";
        // The reply hears of the failure before this method returns, so a caller must have it
        // ready to answer before making the request. It is used unchecked and must not be null.
        reply->NotSent(path);
        return;
    }
    mRequests->Send(reply, path, std::move(send), resendable);
}

// The notice comes at most once while mToldConfigReadInPart stays set. The exchange stands last in
// the condition so that the flag is set only when there is something to tell; a complete load
// leaves it alone.
void EditorWindow::ConfigLoadedHandler()
{
    if (mConfig)
        mObservers.NotifyConfig(mConfig->config);
    // Warnings go out even when there is no configuration object to announce.
    mObservers.NotifyWarnings();
    // The pages would show defaults where the file says otherwise, and refuse to store it, without
    // a word of why until Apply.
    if (mConfig && mConfig->config && !mConfig->configComplete() && !std::exchange(mToldConfigReadInPart, true))
        DeferredNotice::Tell(this,
                             QStringLiteral("The settings file \"show.cfg\" of \"%1\" could not be read completely.")
                                 .arg(StringExtensions::PathLeaf(mShowPath)),
                             QStringLiteral("%1. The settings pages show their defaults for what follows, and will "
                                            "not store the file.")
                                 .arg(mConfig->configReadError()));
}

void EditorWindow::UpdateShowConfig(const QByteArray &text)
{
    // With no configuration object the text is dropped and nobody is notified, not even of
    // warnings, unlike in ConfigLoadedHandler.
    if (!mConfig)
        return;
    // The new text goes in before the notifications, so that observers are handed the updated
    // configuration.
    mConfig->UpdateConfigData(text);
    mObservers.NotifyConfig(mConfig->config);
    mObservers.NotifyWarnings();
}

void EditorWindow::ConfigChangedObserverAdd(ConfigChangedObserver *observer)
{
    mObservers.AddConfigObserver(observer);
}

void EditorWindow::ConfigChangedObserverRemove(ConfigChangedObserver *observer)
{
    mObservers.RemoveConfigObserver(observer);
}
