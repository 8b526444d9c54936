// The show's file requests, forwarded to the device with the show's path in front, and the
// observers of the show configuration.
#include "app/EditorWindow.h"

#include <QIODevice>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/QVShowConfig.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"
#include "panels/ConfigChangedObserver.h"

void EditorWindow::GetDirectoryListingFromPath(const QString &path, QVWebDAVListener *listener,
                                               const QVariant &userData)
{
    if (mBrevant)
        mBrevant->GetDirectoryListingFromPath(mShowPath, path, listener, userData);
    else
        NotSentWithoutDevice(listener, path, userData);
}

void EditorWindow::RequestCopyFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                                   QVWebDAVListener *listener, const QVariant &userData)
{
    if (mBrevant)
        mBrevant->RequestCopyFile(mShowPath, fromPath, toPath, onExisting, listener, userData);
    else
        NotSentWithoutDevice(listener, fromPath + u',' + toPath, userData);
}

void EditorWindow::RequestCreateDirectory(const QString &path, QVWebDAVListener *listener, const QVariant &userData)
{
    if (mBrevant)
        mBrevant->RequestCreateDirectory(mShowPath, path, listener, userData);
    else
        NotSentWithoutDevice(listener, path, userData);
}

void EditorWindow::RequestDeletePath(const QString &path, QVWebDAVListener *listener, const QVariant &userData)
{
    if (mBrevant)
        mBrevant->RequestDeletePath(mShowPath, path, listener, userData);
    else
        NotSentWithoutDevice(listener, path, userData);
}

void EditorWindow::RequestLoadFile(const QString &path, QVWebDAVListener *listener, const QVariant &userData)
{
    if (mBrevant)
        mBrevant->RequestLoadFile(mShowPath, path, listener, userData);
    else
        NotSentWithoutDevice(listener, path, userData);
}

void EditorWindow::RequestLoadResource(const std::shared_ptr<Resource> &resource, QVWebDAVListener *listener,
                                       const QVariant &userData)
{
    if (mBrevant)
        mBrevant->RequestLoadResource(mShowPath, resource, listener, userData);
    else
        NotSentWithoutDevice(listener, resource->Path(), userData);
}

void EditorWindow::RequestMoveFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                                   QVWebDAVListener *listener, const QVariant &userData)
{
    if (mBrevant)
        mBrevant->RequestMoveFile(mShowPath, fromPath, toPath, onExisting, listener, userData);
    else
        NotSentWithoutDevice(listener, fromPath + u',' + toPath, userData);
}

void EditorWindow::RequestStoreFile(const QString &path, const QByteArray &data, QVWebDAVListener *listener,
                                    const QVariant &userData)
{
    if (mBrevant)
        mBrevant->RequestStoreFile(mShowPath, path, data, listener, userData);
    else
        NotSentWithoutDevice(listener, path, userData);
}

void EditorWindow::RequestStoreLocalFile(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                                         QVWebDAVListener *listener, const QVariant &userData)
{
    if (mBrevant)
        mBrevant->RequestStoreLocalFile(mShowPath, path, std::move(source), size, listener, userData);
    else
        NotSentWithoutDevice(listener, path, userData);
}

void EditorWindow::RequestStoreResource(const std::shared_ptr<Resource> &resource, QVWebDAVListener *listener,
                                        const QVariant &userData)
{
    if (mBrevant)
        mBrevant->RequestStoreResource(mShowPath, resource, listener, userData);
    else
        NotSentWithoutDevice(listener, resource->Path(), userData);
}

void EditorWindow::NotSentWithoutDevice(QVWebDAVListener *listener, const QString &path, const QVariant &userData)
{
    qCWarning(lcUi) << "file request for" << path << "not sent: the window's device has been removed";
    FailFileRequestLater(listener, RequestOutcome::NotSent(DeviceCodes::DeviceGone), path, userData);
}

void EditorWindow::ConfigLoadedHandler()
{
    if (mConfig)
        ConfigChangedObserversNotify(mConfig->config);
    WarningsChangedObserversNotify();
}

void EditorWindow::UpdateShowConfig(const QByteArray &text)
{
    if (!mConfig)
        return;
    mConfig->UpdateConfigData(text);
    ConfigChangedObserversNotify(mConfig->config);
    WarningsChangedObserversNotify();
}

void EditorWindow::ConfigChangedObserverAdd(ConfigChangedObserver *observer)
{
    if (!observer)
        return;
    if (mConfig && mConfig->config)
        observer->ConfigChanged(mConfig->config);
    mConfigObservers.append(MakeObserver(observer));
}

void EditorWindow::ConfigChangedObserverRemove(ConfigChangedObserver *observer)
{
    RemoveObserver(mConfigObservers, observer);
}

void EditorWindow::ConfigChangedObserversNotify(const std::shared_ptr<LibConfig::Config> &config)
{
    // The length is read again before each call: observers join and leave while told.
    for (qsizetype i = 0; i < mConfigObservers.size(); ++i) {
        const Observer<ConfigChangedObserver> entry = mConfigObservers[i];
        if (entry.Alive())
            entry.observer->ConfigChanged(config);
    }
    mConfigObservers.removeIf([](const Observer<ConfigChangedObserver> &entry) { return !entry.Alive(); });
}
