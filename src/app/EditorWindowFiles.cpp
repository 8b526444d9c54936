// The show's file requests, forwarded to the device with the show's path in front, and a new show
// configuration handed to its observers.
#include "app/EditorWindow.h"

#include <QIODevice>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/QVShowConfig.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"

void EditorWindow::GetDirectoryListingFromPath(const QString &path, QVWebDAVListener *listener,
                                               const QVariant &userData)
{
    SendFileRequest(EditorWindowRequests::Kind::Listing, 0, listener, path, userData,
                    [this, path, userData](QVWebDAVListener *via) {
                        mBrevant->GetDirectoryListingFromPath(mShowPath, path, via, userData);
                    });
}

void EditorWindow::RequestCopyFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                                   QVWebDAVListener *listener, const QVariant &userData)
{
    SendFileRequest(EditorWindowRequests::Kind::Change, DeviceCodes::Ack::Copied, listener,
                    fromPath + u',' + toPath, userData,
                    [this, fromPath, toPath, onExisting, userData](QVWebDAVListener *via) {
                        mBrevant->RequestCopyFile(mShowPath, fromPath, toPath, onExisting, via, userData);
                    });
}

void EditorWindow::RequestCreateDirectory(const QString &path, QVWebDAVListener *listener, const QVariant &userData)
{
    SendFileRequest(EditorWindowRequests::Kind::Change, DeviceCodes::Ack::FolderCreated, listener, path, userData,
                    [this, path, userData](QVWebDAVListener *via) {
                        mBrevant->RequestCreateDirectory(mShowPath, path, via, userData);
                    });
}

void EditorWindow::RequestDeletePath(const QString &path, QVWebDAVListener *listener, const QVariant &userData)
{
    SendFileRequest(EditorWindowRequests::Kind::Change, DeviceCodes::Ack::Deleted, listener, path, userData,
                    [this, path, userData](QVWebDAVListener *via) {
                        mBrevant->RequestDeletePath(mShowPath, path, via, userData);
                    });
}

void EditorWindow::RequestLoadFile(const QString &path, QVWebDAVListener *listener, const QVariant &userData)
{
    SendFileRequest(EditorWindowRequests::Kind::Read, 0, listener, path, userData,
                    [this, path, userData](QVWebDAVListener *via) {
                        mBrevant->RequestLoadFile(mShowPath, path, via, userData);
                    });
}

void EditorWindow::RequestLoadResource(const std::shared_ptr<Resource> &resource, QVWebDAVListener *listener,
                                       const QVariant &userData)
{
    SendFileRequest(EditorWindowRequests::Kind::Read, 0, listener, resource->Path(), userData,
                    [this, resource, userData](QVWebDAVListener *via) {
                        mBrevant->RequestLoadResource(mShowPath, resource, via, userData);
                    });
}

void EditorWindow::RequestMoveFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                                   QVWebDAVListener *listener, const QVariant &userData)
{
    SendFileRequest(EditorWindowRequests::Kind::Change, DeviceCodes::Ack::Moved, listener,
                    fromPath + u',' + toPath, userData,
                    [this, fromPath, toPath, onExisting, userData](QVWebDAVListener *via) {
                        mBrevant->RequestMoveFile(mShowPath, fromPath, toPath, onExisting, via, userData);
                    });
}

void EditorWindow::RequestStoreFile(const QString &path, const QByteArray &data, QVWebDAVListener *listener,
                                    const QVariant &userData)
{
    SendFileRequest(EditorWindowRequests::Kind::Change, DeviceCodes::Ack::Stored, listener, path, userData,
                    [this, path, data, userData](QVWebDAVListener *via) {
                        mBrevant->RequestStoreFile(mShowPath, path, data, via, userData);
                    });
}

void EditorWindow::RequestStoreLocalFile(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                                         QVWebDAVListener *listener, const QVariant &userData)
{
    // The source is read as the request goes: it cannot go a second time.
    auto held = std::make_shared<std::unique_ptr<QIODevice>>(std::move(source));
    SendFileRequest(
        EditorWindowRequests::Kind::Change, DeviceCodes::Ack::Stored, listener, path, userData,
        [this, path, held, size, userData](QVWebDAVListener *via) {
            mBrevant->RequestStoreLocalFile(mShowPath, path, std::move(*held), size, via, userData);
        },
        false);
}

void EditorWindow::RequestStoreResource(const std::shared_ptr<Resource> &resource, QVWebDAVListener *listener,
                                        const QVariant &userData)
{
    SendFileRequest(EditorWindowRequests::Kind::Change, DeviceCodes::Ack::Stored, listener, resource->Path(),
                    userData, [this, resource, userData](QVWebDAVListener *via) {
                        mBrevant->RequestStoreResource(mShowPath, resource, via, userData);
                    });
}

void EditorWindow::SendFileRequest(EditorWindowRequests::Kind kind, qint64 ack, QVWebDAVListener *listener,
                                   const QString &path, const QVariant &userData,
                                   std::function<void(QVWebDAVListener *)> send, bool resendable)
{
    if (!mBrevant || !mRequests) {
        NotSentWithoutDevice(listener, path, userData);
        return;
    }
    mRequests->Send(kind, ack, listener, path, userData, std::move(send), resendable);
}

void EditorWindow::NotSentWithoutDevice(QVWebDAVListener *listener, const QString &path, const QVariant &userData)
{
    qCWarning(lcUi) << "file request for" << path << "not sent: the window's device has been removed";
    FailFileRequestLater(listener, RequestOutcome::NotSent(DeviceCodes::DeviceGone), path, userData);
}

void EditorWindow::ConfigLoadedHandler()
{
    if (mConfig)
        mObservers.NotifyConfig(mConfig->config);
    mObservers.NotifyWarnings();
}

void EditorWindow::UpdateShowConfig(const QByteArray &text)
{
    if (!mConfig)
        return;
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
