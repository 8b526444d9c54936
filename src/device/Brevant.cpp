#include "device/Brevant.h"

#include "core/Logging.h"
#include "core/NetworkUtilities.h"
#include "device/FirmwareUploadWatch.h"
#include "device/HTTPRequests.h"
#include "device/OfflineProject.h"
#include "device/OfflineRequests.h"
#include "device/SettingRequests.h"
#include "device/WebDAVShowFiles.h"

Brevant::Brevant(DeviceIdentity identity)
    : mIdentity(std::move(identity)),
      mContextPollFailures(QStringLiteral("The command context poll"),
                           [](const QString &line) { qCWarning(lcDevice).noquote() << line; }),
      mStatusPollFailures(QStringLiteral("The status poll"),
                          [](const QString &line) { qCWarning(lcDevice).noquote() << line; })
{
    mOffline = new OfflineProject(this);
    connect(mOffline, &OfflineProject::ShowFolderGone, this, &Brevant::ShowFolderGone);
    mWebDAVFiles = std::make_unique<WebDAVShowFiles>(*this);
    mHTTPRequests = std::make_unique<HTTPRequests>(*this);
    mOfflineRequests = std::make_unique<OfflineRequests>();
    mSettingRequests = std::make_unique<SettingRequests>(
        [this](const QString &path, qint64 requestType, QVHTTPListener *listener, const QVariant &userData) {
            SendRequest(path, requestType, listener, userData);
        });
    // The first tick comes 25 ms after construction; the replies set the pace from then on.
    mRefreshTimer.setInterval(25);
    mRefreshTimer.setSingleShot(false);
    connect(&mRefreshTimer, &QTimer::timeout, this, &Brevant::RefreshTimerAction);
    mRefreshTimer.start();
}

Brevant::~Brevant()
{
    CloseMonitorWindows();
    // Requests still under way hear nothing more: their sockets must not call back into this object.
    mHTTPRequests->ReleaseAll();
    mWebDAVFiles->ReleaseAll();
    // Renumbered stores still under way never finish (see WebDAVShowFiles).
    mWebDAVFiles.reset();
}

std::shared_ptr<Brevant> Brevant::MakeShared(DeviceIdentity identity)
{
    return std::shared_ptr<Brevant>(new Brevant(std::move(identity)), [](Brevant *device) { device->deleteLater(); });
}

void Brevant::RunningShowChanged(const QString &showPath)
{
    mIdentity.activeShowPath = showPath;
}

void Brevant::ProjectFolderMoved(const QDir &folder)
{
    mIdentity.localFile = folder;
}

void Brevant::CredentialGiven(const QString &credential)
{
    mIdentity.httpAuthCache = credential;
}

void Brevant::CredentialForgotten()
{
    mIdentity.httpAuthCache.clear();
}

void Brevant::CredentialDefaulted()
{
    if (mIdentity.httpAuthCache.isEmpty())
        mIdentity.httpAuthCache = QString::fromLatin1(QByteArray("admin:").toBase64());
}

void Brevant::CredentialRefused()
{
    mIdentity.authFailCount += 1;
}

void Brevant::CredentialAccepted()
{
    mIdentity.authFailCount = 0;
}

void Brevant::CredentialRefusalsForgotten()
{
    mIdentity.authFailCount = 0;
}

void Brevant::SetUploadInactivity(int ms)
{
    mUploadInactivityMs = ms;
    for (FirmwareUploadWatch *watch : findChildren<FirmwareUploadWatch *>(Qt::FindDirectChildrenOnly))
        watch->SetInactivity(ms);
}

void Brevant::SetWebDAVTimeout(int ms)
{
    mWebDAVTimeoutMs = ms;
    mWebDAVFiles->SetTimeout(ms);
}

void Brevant::setLocalNetworkError(bool value)
{
    if (value == mLocalNetworkError)
        return;
    mLocalNetworkError = value;
    emit StatusChanged();
}

bool Brevant::IsReachable() const
{
    if (mIdentity.isRemote)
        return true;
    // A device's address may carry a port (a device added by address, or one in a test).
    const QString host = mIdentity.ipAddress.section(u':', 0, 0);
    return !host.isEmpty() && NetworkUtilities::IsHostReachable(host);
}
