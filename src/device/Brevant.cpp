#include "device/Brevant.h"

#include <QCoreApplication>
#include <QtEndian>
#include <QUrl>
#include <QDirIterator>
#include <QEvent>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QWidget>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSaveFile>
#include <QStringDecoder>

#include "core/DebugExtensions.h"
#include "core/StringExtensions.h"
#include "device/BrevantExceptions.h"
#include "device/DeviceHelpers.h"
#include "device/QVHTTPSocket.h"
#include "device/QVWebDAVSocket.h"
#include "device/RunLengthEncoding.h"
#include "device/SystemStatusObserver.h"
#include "model/Resource.h"
#include "platform/Application.h"
#include "platform/Bytes.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/SocketErrors.h"
#include "core/StringConversions.h"
#include "core/URLEncoding.h"
#include "platform/Ui.h"

using DebugExtensions::Log;

namespace {

// Offline failures use the codes a WebDAV server would answer with.
constexpr qint64 kOfflineForbidden = 403;
constexpr qint64 kOfflineNotFound = 404;
constexpr qint64 kOfflineConflict = 409;

// Deletes a file, or a folder with everything below it, going on past failures; true when all went.
bool DeleteEntireFolder(const QString &path)
{
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink()) {
        bool ok = true;
        QDir dir(path);
        for (const QFileInfo &entry :
             dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            ok = DeleteEntireFolder(entry.absoluteFilePath()) && ok;
        }
        return QDir().rmdir(path) && ok;
    }
    return QFile::remove(path);
}

bool CopyEntireItem(const QString &from, const QString &to)
{
    QFileInfo info(from);
    if (info.isDir()) {
        if (!QDir().mkpath(to))
            return false;
        QDir dir(from);
        for (const QFileInfo &entry :
             dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            if (!CopyEntireItem(entry.absoluteFilePath(), to + u'/' + entry.fileName()))
                return false;
        }
        return true;
    }
    // An existing destination file is replaced, as a WebDAV COPY replaces it.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFile::NoError)
            return false;
        if (target.write(block) != block.size())
            return false;
    }
    return target.commit();
}

QString WithoutTrailingSlash(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

} // namespace

QHostAddress Brevant::multicastGroup = QHostAddress(QStringLiteral("239.255.204.2"));
quint16 Brevant::multicastPort = 52737;

std::function<QWidget *(Brevant::MonitorWindow, Brevant *, const QString &)> Brevant::MonitorWindowMaker;

Brevant::Brevant()
{
    mNetwork = new QNetworkAccessManager(this);
    // Devices are on the local network: no proxy stands between.
    mNetwork->setProxy(QNetworkProxy::NoProxy);
    // The first tick comes 25 ms after construction; the replies set the pace from then on.
    mRefreshTimer.setInterval(25);
    mRefreshTimer.setSingleShot(false);
    connect(&mRefreshTimer, &QTimer::timeout, this, &Brevant::RefreshTimerAction);
    mRefreshTimer.start();
}

Brevant::~Brevant()
{
    // A monitor window shows one device: it goes with it.
    for (auto &window : mMonitorWindows) {
        if (window) {
            window->removeEventFilter(this);
            window->close();
        }
    }
    for (auto &socket : mHTTPSocket) {
        if (socket) {
            QVHTTPSocket *s = socket;
            socket = nullptr;
            s->listener.reset();
            s->Release();
        }
    }
    for (auto &socket : mWebDAVSocket) {
        if (socket) {
            QVWebDAVSocket *s = socket;
            socket = nullptr;
            s->listener.reset();
            s->Release();
        }
    }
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
    return isRemote || DeviceHelpers::IsHostReachable(ipAddress);
}

int Brevant::BusyHTTPSockets() const
{
    return int(std::count_if(mHTTPSocket.begin(), mHTTPSocket.end(), [](auto *s) { return s != nullptr; }));
}

int Brevant::BusyWebDAVSockets() const
{
    return int(std::count_if(mWebDAVSocket.begin(), mWebDAVSocket.end(), [](auto *s) { return s != nullptr; }));
}

// ---- HTTP socket pool

QVHTTPSocket *Brevant::NextAvailableHTTPSocket()
{
    for (int i = 0; i < kPoolSize; ++i) {
        if (!mHTTPSocket[i]) {
            auto *socket = new QVHTTPSocket(this, mNetwork);
            socket->index = i;
            socket->SetTimeout(httpTimeoutMs);
            mHTTPSocket[i] = socket;
            return socket;
        }
    }
    Log(QStringLiteral("No HTTP Sockets"));
    for (int i = 0; i < kPoolSize; ++i)
        Log(QStringLiteral("  s(%1) = %2").arg(i).arg(mHTTPSocket[i]->mURL));
    return nullptr;
}

void Brevant::ReleaseHTTPSocket(QVHTTPSocket *socket)
{
    for (auto &slot : mHTTPSocket) {
        if (slot == socket) {
            slot = nullptr;
            return;
        }
    }
    Log(QStringLiteral("Somehow a non-existent socket is being released by ReleaseHTTPSocket()"));
}

bool Brevant::IsURLInQueue(const QString &url) const
{
    return std::any_of(mHTTPSocket.begin(), mHTTPSocket.end(), [&](auto *s) { return s && s->mURL == url; });
}

void Brevant::DequeueRequestsForListener(QVHTTPListener *listener)
{
    for (auto &slot : mHTTPSocket) {
        if (slot && slot->listener.Is(listener)) {
            QVHTTPSocket *socket = slot;
            slot = nullptr;
            socket->listener.reset();
            socket->Release();
        }
    }
}

// ---- WebDAV socket pool

QVWebDAVSocket *Brevant::NextAvailableWebDAVSocket(const QString &showPath)
{
    for (auto &slot : mWebDAVSocket) {
        if (!slot) {
            slot = new QVWebDAVSocket(this, showPath);
            slot->SetTimeout(webDAVTimeoutMs);
            return slot;
        }
    }
    return nullptr;
}

QVWebDAVSocket *Brevant::WebDAVSocketForRequest(const QString &showPath)
{
    // A request with every slot busy is dropped; only the debug log hears of it.
    QVWebDAVSocket *socket = NextAvailableWebDAVSocket(showPath);
    if (!socket)
        Log(QStringLiteral("No WebDAV Sockets Available"));
    return socket;
}

void Brevant::ReleaseWebDAVSocket(QVWebDAVSocket *socket)
{
    for (auto &slot : mWebDAVSocket) {
        if (slot == socket) {
            slot = nullptr;
            return;
        }
    }
    Log(QStringLiteral("Somehow a non-existent socket is being released by ReleaseWebDAVSocket()"));
}

// ---- File requests

QString Brevant::OfflinePath(const QString &showPath, const QString &path) const
{
    return StringExtensions::PathCombine(showPath, path);
}

bool Brevant::GetDirectoryListingFromPath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                          const QVariant &userData)
{
    if (!ipAddress.isEmpty()) {
        QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
        if (!socket)
            return false;
        socket->GetDirectoryListingFromPath(path, listener, userData);
        return true;
    }

    const QString full = WithoutTrailingSlash(OfflinePath(showPath, path));
    const QFileInfo info(full);
    if (!info.absoluteDir().exists()) {
        // The project folder was renamed, moved or deleted under the open window.
        platform::Ui::Current().Message(
            QStringLiteral("This window must close because the show file is no longer available."));
        throw BrevantExceptions::CloseEditorWindow();
    }
    ListenerPointer<QVWebDAVListener> target(listener);
    if (target)
        target->FILE_ReceiveDirectoryItem(path, QDateTime(), 0, true, userData);
    if (info.isDir()) {
        const QFileInfoList entries =
            QDir(full).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                     QDir::NoSort);
        for (const QFileInfo &entry : entries) {
            if (!target)
                break;
            const QString name = entry.isDir() ? entry.fileName() + u'/' : entry.fileName();
            // Entries of the show folder itself are named as a controller names them, without a leading "/".
            const QString itemPath = path.isEmpty() ? name : StringExtensions::PathCombine(path, name);
            target->FILE_ReceiveDirectoryItem(itemPath, entry.lastModified().toUTC(), entry.isDir() ? 0 : entry.size(),
                                              entry.isDir(), userData);
        }
    }
    if (target)
        target->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, userData);
    return true;
}

bool Brevant::RequestCreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                     const QVariant &userData)
{
    if (!ipAddress.isEmpty()) {
        QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
        if (!socket)
            return false;
        socket->CreateDirectory(path, listener, userData);
        return true;
    }
    const QString full = OfflinePath(showPath, path);
    const QString folder = full.left(full.lastIndexOf(u'/') + 1);
    const bool ok = folder.isEmpty() || QDir().mkpath(folder);
    ListenerPointer<QVWebDAVListener> target(listener);
    if (target) {
        if (ok)
            target->FILE_ReceiveACK(path, 1, userData);
        else
            target->FILE_ReceiveError(kOfflineForbidden, path, userData);
    }
    return true;
}

bool Brevant::RequestDeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                const QVariant &userData)
{
    if (!ipAddress.isEmpty()) {
        QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
        if (!socket)
            return false;
        socket->DeleteFileAtPath(path, listener, userData);
        return true;
    }
    const bool ok = DeleteEntireFolder(WithoutTrailingSlash(OfflinePath(showPath, path)));
    if (listener) {
        // A delete that left something behind is reported, not acknowledged.
        if (ok)
            CreateAsyncACKCallback(path, 2, userData, listener);
        else
            CreateAsyncErrorCallback(kOfflineForbidden, path, userData, listener);
    }
    return true;
}

bool Brevant::RequestLoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                              const QVariant &userData)
{
    if (!ipAddress.isEmpty()) {
        QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
        if (!socket)
            return false;
        socket->GetDataForObjectAtPath(path, QVariant(), listener, userData);
        return true;
    }
    ListenerPointer<QVWebDAVListener> target(listener);
    const QFileInfo info(WithoutTrailingSlash(OfflinePath(showPath, path)));
    if (!info.exists()) {
        if (target)
            target->FILE_ReceiveError(kOfflineNotFound, path, userData);
        return true;
    }
    if (!target)
        return true;
    if (info.isDir()) {
        target->FILE_ReceiveObjectData(QVariant(QByteArray()), userData);
        return true;
    }
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        target->FILE_ReceiveError(kOfflineForbidden, path, userData);
        return true;
    }
    const QByteArray contents = file.readAll();
    file.close();
    target->FILE_ReceiveObjectData(QVariant(contents), userData);
    return true;
}

bool Brevant::RequestStoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                               QVWebDAVListener *listener, const QVariant &userData)
{
    if (!ipAddress.isEmpty()) {
        QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
        if (!socket)
            return false;
        socket->PutDataAtPath(path, data, listener, userData);
        return true;
    }
    const QFileInfo info(OfflinePath(showPath, path));
    qint64 failure = 0;
    if (!info.absoluteDir().exists()) {
        failure = kOfflineConflict; // as a WebDAV server answers a store into a missing folder
    } else {
        // The whole file is replaced at once: a failed write leaves the old one whole.
        QSaveFile file(info.filePath());
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
            failure = kOfflineForbidden;
    }
    ListenerPointer<QVWebDAVListener> target(listener);
    if (target) {
        if (failure)
            target->FILE_ReceiveError(failure, path, userData);
        else
            target->FILE_ReceiveACK(path, 4, userData);
    }
    return true;
}

bool Brevant::RequestCopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                              QVWebDAVListener *listener, const QVariant &userData)
{
    if (!ipAddress.isEmpty()) {
        QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
        if (!socket)
            return false;
        socket->CopyFile(fromPath, toPath, listener, userData);
        return true;
    }
    const QString from = WithoutTrailingSlash(OfflinePath(showPath, fromPath));
    const QString to = WithoutTrailingSlash(OfflinePath(showPath, toPath));
    if (!QFileInfo::exists(from))
        return false;
    const bool ok = CopyEntireItem(from, to);
    ListenerPointer<QVWebDAVListener> target(listener);
    if (target) {
        const QString both = fromPath + u',' + toPath;
        if (ok)
            target->FILE_ReceiveACK(both, 5, userData);
        else
            target->FILE_ReceiveError(kOfflineForbidden, both, userData);
    }
    return true;
}

bool Brevant::RequestMoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                              QVWebDAVListener *listener, const QVariant &userData)
{
    if (!ipAddress.isEmpty()) {
        QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
        if (!socket)
            return false;
        socket->MoveFile(fromPath, toPath, listener, userData);
        return true;
    }
    const QString from = WithoutTrailingSlash(OfflinePath(showPath, fromPath));
    const QString to = WithoutTrailingSlash(OfflinePath(showPath, toPath));
    if (!QFileInfo::exists(from))
        return false;
    bool ok = true;
    if (from != to) {
        // An existing destination file is replaced, as a WebDAV MOVE replaces it.
        const QFileInfo destination(to);
        if (destination.exists() && !destination.isDir() && !QFileInfo(from).isDir())
            ok = QFile::remove(to);
        ok = ok && QDir().rename(from, to);
    }
    ListenerPointer<QVWebDAVListener> target(listener);
    if (target) {
        const QString both = fromPath + u',' + toPath;
        if (ok)
            target->FILE_ReceiveACK(both, 3, userData);
        else
            target->FILE_ReceiveError(kOfflineForbidden, both, userData);
    }
    return true;
}

// ---- Deferred offline replies

void Brevant::DeliverPendingReply()
{
    if (!asyncTimer)
        return;
    if (asyncKind == AsyncKind::ObjectData)
        AsyncObjectDataAction();
    else
        AsyncACKAction();
}

void Brevant::CreateAsyncACKCallback(const QString &path, qint64 type, const QVariant &userData,
                                     QVWebDAVListener *listener)
{
    // One reply waits at a time: the one pending goes first, so replies keep the order of requests.
    DeliverPendingReply();
    asyncKind = AsyncKind::ACK;
    asyncPath = path;
    asyncACKType = type;
    asyncUserData = userData;
    asyncListener = listener;
    asyncTimer = new QTimer(this);
    asyncTimer->setSingleShot(true);
    connect(asyncTimer, &QTimer::timeout, this, &Brevant::AsyncACKAction);
    asyncTimer->start(1);
}

void Brevant::CreateAsyncErrorCallback(qint64 code, const QString &path, const QVariant &userData,
                                       QVWebDAVListener *listener)
{
    CreateAsyncACKCallback(path, code, userData, listener);
    asyncKind = AsyncKind::Error;
}

void Brevant::CreateAsyncObjectDataCallback(const QVariant &object, const QVariant &userData,
                                            QVWebDAVListener *listener)
{
    DeliverPendingReply();
    asyncKind = AsyncKind::ObjectData;
    asyncResource = object;
    asyncUserData = userData;
    asyncListener = listener;
    asyncTimer = new QTimer(this);
    asyncTimer->setSingleShot(true);
    connect(asyncTimer, &QTimer::timeout, this, &Brevant::AsyncObjectDataAction);
    asyncTimer->start(1);
}

void Brevant::AsyncACKAction()
{
    if (asyncTimer) {
        asyncTimer->stop();
        asyncTimer->deleteLater();
        asyncTimer = nullptr;
    }
    // The slot is emptied before the listener runs, so it may make new requests from its callback.
    QVWebDAVListener *listener = asyncListener.get();
    const AsyncKind kind = asyncKind;
    const QString path = asyncPath;
    const qint64 type = asyncACKType;
    const QVariant userData = asyncUserData;
    asyncListener.reset();
    asyncPath.clear();
    asyncACKType = 0;
    asyncUserData = QVariant();
    if (!listener)
        return;
    if (kind == AsyncKind::Error)
        listener->FILE_ReceiveError(type, path, userData);
    else
        listener->FILE_ReceiveACK(path, type, userData);
}

void Brevant::AsyncObjectDataAction()
{
    if (asyncTimer) {
        asyncTimer->stop();
        asyncTimer->deleteLater();
        asyncTimer = nullptr;
    }
    QVWebDAVListener *listener = asyncListener.get();
    const QVariant object = asyncResource;
    const QVariant userData = asyncUserData;
    asyncListener.reset();
    asyncResource = QVariant();
    asyncUserData = QVariant();
    if (listener)
        listener->FILE_ReceiveObjectData(object, userData);
}

// ---- The device as its own listener


void Brevant::FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) {}


void Brevant::FILE_ReceiveObjectData(const QVariant &, const QVariant &) {}


// ---- Polling

void Brevant::RefreshContextAfterDelay(qint64 ms)
{
    mRefreshTimer.setInterval(int(ms));
}

void Brevant::RefreshTimerAction()
{
    if (mRefreshTimer.interval() < 100)
        mRefreshTimer.setInterval(3000);
    auto *app = qobject_cast<platform::Application *>(QCoreApplication::instance());
    if ((app && app->timerSemaphore > 0) || ipAddress.isEmpty() || model < 100)
        return;
    RequestCommandContext(this, 0);
    RequestSystemStatus(this, 0);
}

void Brevant::HTTP_ReceiveResponse(const QByteArray &text, qint64 requestType, const QVariant &, qint64 errorCode)
{
    if (errorCode != 0) {
        if (errorCode == platform::SocketErrors::TimedOut && requestType == 7)
            setLocalNetworkError(true);
        if (errorCode != platform::SocketErrors::TimedOut && errorCode != 22)
            Log(QStringLiteral("Received error %1 in Brevant HTTP_ReceiveResponse").arg(errorCode));
        mRefreshTimer.setInterval(3000);
        return;
    }
    if (requestType == 7) {
        mRefreshTimer.setInterval(1000);
        ReceiveSystemStatus(text);
    } else if (requestType == 4) {
        ReceiveCommandContext(text);
    }
}

void Brevant::ReceiveSystemStatus(const QByteArray &reply)
{
    if (reply.size() != SystemStatus::kSize)
        return;
    setLocalNetworkError(false);
    SystemStatus status(reply);
    if (status.signature() != SystemStatus::kQV || status.version() != 2)
        status = SystemStatusV1(reply).ToCurrent();
    mSystemStatusCache = status;
    SystemStatusObserversNotify(status);
}

uint8_t Brevant::sdCardStatus() const
{
    return mSystemStatusCache.sdCardStatus();
}

// ---- Status observers

void Brevant::RemoveStatusObserverPair(qsizetype index)
{
    systemStatusObservers.removeAt(index);
    systemStatusObserverWindows.removeAt(index);
    mStatusObserverPairIds.removeAt(index);
}

void Brevant::PruneStatusObservers()
{
    for (qsizetype i = systemStatusObservers.size() - 1; i >= 0; --i) {
        if (!systemStatusObservers[i])
            RemoveStatusObserverPair(i);
    }
}

bool Brevant::IsActiveWindow(const QObject *window) const
{
    return window && window == activeEditorWindow;
}

void Brevant::SystemStatusObserverAdd(SystemStatusObserver *observer, QObject *window)
{
    if (!observer)
        return;
    PruneStatusObservers();
    // A newcomer shows the last known state without waiting for the next poll.
    if (mSystemStatusCache.signature() == SystemStatus::kQV)
        observer->SystemStatusChanged(mSystemStatusCache, IsActiveWindow(window));
    systemStatusObservers.append(ListenerPointer<SystemStatusObserver>(observer));
    systemStatusObserverWindows.append(QPointer<QObject>(window));
    mStatusObserverPairIds.append(++mLastStatusObserverPairId);
}

void Brevant::SystemStatusObserverRemove(SystemStatusObserver *observer)
{
    // Dead pairs go first, so that a new observer at a dead one's address is not mistaken for it.
    PruneStatusObservers();
    for (qsizetype i = 0; i < systemStatusObservers.size(); ++i) {
        if (systemStatusObservers[i].Is(observer)) {
            RemoveStatusObserverPair(i);
            return;
        }
    }
}

void Brevant::SystemStatusObserversNotify(SystemStatus status)
{
    PruneStatusObservers();
    // Observers add and remove themselves while they are told, so walk a copy. A pair added
    // meanwhile already got this status from the cache; a pair removed meanwhile is skipped, and no
    // other pair loses its turn because of it.
    const QList<quint64> pairs = mStatusObserverPairIds;
    for (quint64 id : pairs) {
        const qsizetype i = mStatusObserverPairIds.indexOf(id);
        if (i < 0)
            continue;
        SystemStatusObserver *observer = systemStatusObservers[i].get();
        if (observer)
            observer->SystemStatusChanged(status, IsActiveWindow(systemStatusObserverWindows[i]));
    }
}

// ---- Get and set requests

bool Brevant::SendRequest(const QString &path, qint64 requestType, QVHTTPListener *listener, const QVariant &userData,
                          bool once)
{
    if (ipAddress.isEmpty())
        return false;
    if (!IsReachable()) {
        ListenerPointer<QVHTTPListener> target(listener);
        if (target)
            target->HTTP_ReceiveResponse(QByteArray(), requestType, userData, platform::SocketErrors::TimedOut);
        return false;
    }
    const QString url = QStringLiteral("http://") + ipAddress + path;
    if (once && IsURLInQueue(url))
        return false;
    QVHTTPSocket *socket = NextAvailableHTTPSocket();
    if (!socket) {
        Log(QStringLiteral("No HTTP Sockets Available"));
        return false;
    }
    socket->SendGETRequest(url, requestType, listener, userData);
    return true;
}

namespace {
QString Num(qint64 value)
{
    return QString::number(value);
}
QString Query(const QString &text)
{
    return QString::fromLatin1(DeviceHelpers::EncodeQueryLiteral(text));
}
QString Encoded(const QString &text)
{
    return URLEncoding::URLEncodeString(text);
}
// Base64 keeps "+", "/" and "=", which a query would misread: they travel percent-encoded.
QString Password(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(text.toUtf8().toBase64())));
}
} // namespace

bool Brevant::RequestButtonValues(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=bv", 2, l, u); }
bool Brevant::RequestPlaybackInfo(QVHTTPListener *l, qint64 p) { return SendRequest("/get.cgi?req=epi&id=" + Num(p), 3, l, p); }
bool Brevant::RequestPlaybackValues(QVHTTPListener *l, qint64 p) { return SendRequest("/get.cgi?req=p" + Num(p), 3, l, p); }
bool Brevant::RequestCommandContext(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=ecc", 4, l, u, true); }
bool Brevant::RequestPlaybackOutput(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=po", 5, l, u); }
bool Brevant::RequestDMXInput(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=in", 6, l, u); }
bool Brevant::RequestSystemStatus(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=ss", 7, l, u, true); }
bool Brevant::RequestRecordStreamInfo(QVHTTPListener *l) { return SendRequest("/get.cgi?req=rs", 8, l, qint64(0)); }
bool Brevant::RequestTimeInfo(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=ti", 11, l, u); }
bool Brevant::RequestSystemLog(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=log", 12, l, u); }
bool Brevant::RequestVariables(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=var&id=*", 13, l, u); }
bool Brevant::RequestCPUInfo(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=cpu", 14, l, u); }
bool Brevant::RequestNetworkInfo(QVHTTPListener *l, qint64 u) { return SendRequest("/get.cgi?req=net", 15, l, u); }
bool Brevant::RequestSetKeepAlive(qint64 t, QVHTTPListener *l, qint64 u) { return SendRequest("/set.cgi?dst=keep-alive&time=" + Num(t), 16, l, u); }
bool Brevant::RequestTimeStatus(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=ts", 17, l, u); }
bool Brevant::RequestFadeEngineData(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=fed", 18, l, u); }

bool Brevant::RequestCueStackInfo(QVHTTPListener *l, const QString &name, bool cueStack, const QVariant &u)
{
    QString path = QStringLiteral("/get.cgi?req=") + (cueStack ? "csi" : "pzi");
    if (!name.isEmpty())
        path += "&name=" + Query(name);
    return SendRequest(path, 19, l, u);
}

bool Brevant::RequestSetStationColor(qint64 station, qint64 button, const QString &key, uint32_t colour,
                                     QVHTTPListener *l, qint64 u)
{
    QString path = QStringLiteral("/set.cgi?dst=stcol&");
    if (station >= 0)
        path += "station=" + Num(station) + "&";
    if (button >= 1)
        path += "button=" + Num(button) + "&";
    path += Query(key) + "=" + DeviceHelpers::ColorToString(colour);
    return SendRequest(path, 20, l, u);
}

bool Brevant::RequestSetAudioVolume(qint64 v, QVHTTPListener *l, qint64 u) { return SendRequest("/set.cgi?dst=audio&volume=" + Num(v), 21, l, u); }
bool Brevant::RequestSetLCDBacklight(qint64 v, QVHTTPListener *l, qint64 u) { return SendRequest("/set.cgi?dst=lcd&backlight=" + Num(v), 22, l, u); }
bool Brevant::RequestSetLCDField(qint64 f, qint64 id, QVHTTPListener *l, qint64 u) { return SendRequest("/set.cgi?dst=lcd&field=" + Num(f) + "&id=" + Num(id), 23, l, u); }
bool Brevant::RequestZoneData(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=zones", 24, l, u); }

bool Brevant::RequestSetTimeManual(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second,
                                   const QString &timezone, QVHTTPListener *l, qint64 u)
{
    return SendRequest("/set.cgi?dst=time&year=" + Num(year) + "&month=" + Num(month) + "&day=" + Num(day) + "&hour="
                           + Num(hour) + "&minute=" + Num(minute) + "&second=" + Num(second) + "&timezone="
                           + Encoded(timezone),
                       25, l, u);
}

bool Brevant::RequestSetTimeNTP(const QString &ntpList, const QString &timezone, QVHTTPListener *l, qint64 u)
{
    return SendRequest("/set.cgi?dst=time&ntpList=" + Encoded(ntpList) + "&timezone=" + Encoded(timezone), 25, l, u);
}

bool Brevant::RequestSetNet(const QString &name, qint64 interfaces, uint32_t gateway, uint32_t ipA, uint32_t subA,
                            bool dhcpA, uint32_t ipB, uint32_t subB, bool dhcpB, QVHTTPListener *l, qint64 u)
{
    using StringConversions::IPToString;
    return SendRequest("/set.cgi?dst=net&name=" + Encoded(name) + "&interfaces=" + Num(interfaces) + "&gateway="
                           + IPToString(gateway) + "&ipA=" + IPToString(ipA) + "&subA=" + IPToString(subA)
                           + "&dhcpA=" + (dhcpA ? "1" : "0") + "&ipB=" + IPToString(ipB) + "&subB="
                           + IPToString(subB) + "&dhcpB=" + (dhcpB ? "1" : "0"),
                       26, l, u);
}

bool Brevant::RequestSetVariableScope(const QString &volatileList, const QString &nonvolatileList, QVHTTPListener *l,
                                      qint64 u)
{
    return SendRequest("/set.cgi?dst=var&volatile=" + Query(volatileList) + "&nonvolatile=" + Query(nonvolatileList),
                       27, l, u);
}

bool Brevant::RequestSMPTEInfo(QVHTTPListener *l, const QVariant &u) { return SendRequest("/get.cgi?req=smpte", 28, l, u); }
bool Brevant::RequestSetSDCard(qint64 m, QVHTTPListener *l, qint64 u) { return SendRequest("/set.cgi?dst=sdcard&mode=" + Num(m), 29, l, u); }

bool Brevant::RequestSetPassword(const QString &oldPassword, const QString &newPassword, QVHTTPListener *l, qint64 u)
{
    return SendRequest("/set.cgi?dst=passwd&old=" + Password(oldPassword) + "&new=" + Password(newPassword), 30, l, u);
}

// ---- Commands

bool Brevant::SendKelscript(const QString &text, QVHTTPListener *listener, const QVariant &userData, qint64 usr)
{
    return SendRequest("/exe.cgi?usr=" + Num(usr) + "&cmd=" + Encoded(text), 1, listener, userData);
}

void Brevant::SendKelscriptUDPMulticast(const QString &text)
{
    const QByteArray datagram = text.toUtf8();
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        QUdpSocket socket;
        QHostAddress local(QHostAddress::AnyIPv4);
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                local = entry.ip();
                break;
            }
        }
        if (!socket.bind(local, 0))
            continue; // a failed interface does not stop the others
        socket.setMulticastInterface(iface);
        socket.writeDatagram(datagram, multicastGroup, multicastPort);
        socket.close();
    }
}

bool Brevant::TestKelscript(const QString &text)
{
    if (activeEditorWindow) {
        if (text.isEmpty())
            return true;
        return SendKelscript(text, nullptr, QVariant(), -1);
    }
    if (!text.isEmpty())
        platform::Ui::Current().Beep();
    return false;
}

bool Brevant::UpdateFirmware(const QString &imageFile, QVHTTPListener *listener)
{
    if (ipAddress.isEmpty())
        return false;
    QFile file(imageFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    // A short read would flash a cut image: refuse it rather than send it.
    if (file.error() != QFileDevice::NoError || data.size() != file.size())
        return false;
    QVHTTPSocket *socket = NextAvailableHTTPSocket();
    if (!socket) {
        Log(QStringLiteral("No HTTP Sockets Available"));
        return false;
    }
    return socket->UploadFormData(QStringLiteral("http://") + ipAddress + QStringLiteral("/cgi-bin/qvupload.cgi"),
                                  QStringLiteral("qvfile"), QFileInfo(imageFile).fileName(), data, listener);
}

// ---- Discovery replies

std::optional<QStringList> Brevant::PingResponseFields(const QByteArray &line)
{
    QByteArray bytes = line;
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.size() > kPingMaxLineLength)
        return std::nullopt;
    for (char c : bytes) {
        if (uchar(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    QStringList fields = text.split(u'|');
    if (!platform::SameText(fields.first(), QStringLiteral("#PING")))
        return std::nullopt;
    fields.removeFirst();
    if (fields.size() < kPingCommonFields || fields.first().isEmpty())
        return std::nullopt;
    return fields;
}

qint64 Brevant::PingInterfaceNumber(const QStringList &fields, const QHostAddress &source)
{
    if (fields.size() < 15 || platform::LeadingInteger(fields[13]) != 2)
        return 0;
    // A dual-stack socket reports IPv4 senders as ::ffff:a.b.c.d.
    bool isV4 = false;
    const quint32 v4 = source.toIPv4Address(&isV4);
    const QString from = isV4 ? QHostAddress(v4).toString() : source.toString();
    if (fields[1] == from)
        return 1;
    if (fields[14] == from)
        return 2;
    return 0;
}

bool Brevant::UpdateFromPingResponse(const QStringList &fields, qint64 interfaceNumber)
{
    // A cut or garbled reply would wipe what is known of the device (its model and address among it).
    if (fields.size() < kPingCommonFields || fields.first().isEmpty())
        return false;
    const auto text = [&](int i) { return fields.value(i); };
    const auto number = [&](int i) { return qint64(platform::LeadingInteger(fields.value(i))); };
    const auto one = [&](int i) { return fields.value(i) == QLatin1String("1"); };
    serialNumber = text(0);
    ipAddressA = text(1);
    firmware = text(2);
    deviceName = text(3);
    subnetMaskA = text(4);
    gateway = text(5);
    dhcpA = one(6);
    model = number(7);
    time = text(9);
    hasPassword = fields.value(10).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    if (model >= 4096) {
        // Panels put their hardware address where controllers put the password flag.
        macAddressA = text(10);
        ipAddressB = text(11);
        tag = number(12);
        if (!isRemote)
            ipAddress = ipAddressA;
        return true;
    }
    activeShowPath = text(11);
    phyCount = number(12);
    interfaceCount = number(13);
    ipAddressB = text(14);
    subnetMaskB = text(15);
    dhcpB = one(16);
    macAddressA = text(17);
    macAddressB = text(18);
    pingInterface = interfaceNumber;
    const bool viaB = interfaceNumber == 2;
    if (!isRemote)
        ipAddress = viaB ? ipAddressB : ipAddressA;
    subnetMask = viaB ? subnetMaskB : subnetMaskA;
    dhcp = viaB ? dhcpB : dhcpA;
    return true;
}

// ---- Show objects

namespace {
// The state of a renumbered object's store while its first step is on the way.
struct PendingStore {
    std::shared_ptr<Resource> resource;
    ListenerPointer<QVWebDAVListener> listener;
    QString showPath;
    QVariant userData;
    QString oldPath;
    int64_t oldID = -1;
    bool moved = false; // a cue: moved first, written by range after
};
QHash<qint64, PendingStore> &PendingStores()
{
    static QHash<qint64, PendingStore> stores;
    return stores;
}
qint64 NextStoreTicket()
{
    static qint64 ticket = 0;
    return ++ticket;
}
constexpr qint64 kNoSocketForStep = 503; // the device was too busy for the second step
} // namespace

bool Brevant::RequestStoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                   QVWebDAVListener *listener, const QVariant &userData)
{
    if (!resource)
        return false;
    // A pending number equal to the current one is no renumbering: the object's only file must stay.
    if (resource->newResID == resource->resID)
        resource->newResID = -1;
    if (ipAddress.isEmpty())
        return StoreResourceOffline(showPath, resource, listener, userData);

    QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
    if (!socket)
        return false;
    if (resource->newResID == -1) {
        socket->PutDataAtPath(resource->Path(), resource->StringValue(), listener, userData, resource->Range());
        return true;
    }
    PendingStore pending;
    pending.resource = resource;
    pending.listener = listener;
    pending.showPath = showPath;
    pending.userData = userData;
    pending.oldPath = resource->Path();
    pending.oldID = resource->resID;
    resource->resID = resource->newResID;
    resource->newResID = -1;
    const qint64 ticket = NextStoreTicket();
    if (resource->Range()) {
        // A cue file may hold more than its range: it moves whole, then its range is written.
        pending.moved = true;
        PendingStores().insert(ticket, pending);
        socket->MoveFile(pending.oldPath, resource->Path(), this, ticket);
    } else {
        // The old file goes only once the new one is stored, so a failed store loses nothing.
        PendingStores().insert(ticket, pending);
        socket->PutDataAtPath(resource->Path(), resource->StringValue(), this, ticket);
    }
    return true;
}

void Brevant::FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData)
{
    const qint64 ticket = userData.toLongLong();
    if (!PendingStores().contains(ticket))
        return;
    PendingStore pending = PendingStores().take(ticket);
    QVWebDAVListener *listener = pending.listener.get();
    if (pending.moved && ackType == 3) {
        QVWebDAVSocket *socket = NextAvailableWebDAVSocket(pending.showPath);
        if (!socket) {
            Log(QStringLiteral("No WebDAV Sockets Available when trying to store resource after move"));
            if (listener)
                listener->FILE_ReceiveError(kNoSocketForStep, pending.resource->Path(), pending.userData);
            return;
        }
        socket->PutDataAtPath(pending.resource->Path(), pending.resource->StringValue(), listener, pending.userData,
                              pending.resource->Range());
    } else if (!pending.moved && ackType == 4) {
        if (listener)
            listener->FILE_ReceiveACK(path, 4, pending.userData);
        QVWebDAVSocket *socket = NextAvailableWebDAVSocket(pending.showPath);
        if (!socket) {
            Log(QStringLiteral("No WebDAV Sockets Available when trying to remove source of moved resource"));
            if (pending.listener)
                pending.listener->FILE_ReceiveError(kNoSocketForStep, pending.oldPath, QVariant());
            return;
        }
        socket->DeleteFileAtPath(pending.oldPath, pending.listener.get(), QVariant());
    }
}

void Brevant::FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData)
{
    const qint64 ticket = userData.toLongLong();
    if (!PendingStores().contains(ticket))
        return;
    PendingStore pending = PendingStores().take(ticket);
    // The first step failed: the object keeps the number its file still has, its new one pending again.
    if (pending.resource->resID != pending.oldID) {
        pending.resource->newResID = pending.resource->resID;
        pending.resource->resID = pending.oldID;
    }
    if (pending.listener)
        pending.listener->FILE_ReceiveError(errorCode, path, pending.userData);
}

bool Brevant::StoreResourceOffline(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                   QVWebDAVListener *listener, const QVariant &userData)
{
    ListenerPointer<QVWebDAVListener> target(listener);
    const QString oldPath = resource->Path();
    const int64_t oldID = resource->resID;
    const bool renumbered = resource->newResID != -1;
    if (renumbered) {
        resource->resID = resource->newResID;
        resource->newResID = -1;
    }
    const QString newPath = resource->Path();
    const QString oldFile = StringExtensions::PathCombine(showPath, oldPath);
    const QString newFile = StringExtensions::PathCombine(showPath, newPath);
    const std::optional<::Range> range = resource->Range();
    const QByteArray record = resource->StringValue();

    bool ok = QDir().mkpath(QFileInfo(newFile).absolutePath());
    QByteArray contents = record;
    if (ok && range) {
        // Only the range is written: bytes after it (recorded stream data of a cue) stay. A renumbered
        // cue keeps the old file's bytes after the range, as it does on a controller.
        QFile existing(renumbered && QFileInfo::exists(oldFile) ? oldFile : newFile);
        if (existing.exists() && existing.open(QIODevice::ReadOnly))
            contents = existing.readAll();
        else
            contents.clear();
        const qsizetype at = qsizetype(range->StartPos);
        if (contents.size() < at + record.size())
            contents.resize(at + record.size(), '\0');
        contents.replace(at, record.size(), record);
    }
    if (ok) {
        QSaveFile file(newFile);
        ok = file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
    }
    if (!ok) {
        if (renumbered) {
            resource->newResID = resource->resID;
            resource->resID = oldID;
        }
        if (target)
            target->FILE_ReceiveError(kOfflineForbidden, newPath, userData);
        return true;
    }
    if (renumbered)
        QFile::remove(oldFile);
    if (target)
        target->FILE_ReceiveACK(renumbered ? oldPath + u',' + newPath : newPath, 4, userData);
    return true;
}

bool Brevant::RequestLoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                  QVWebDAVListener *listener, const QVariant &userData)
{
    if (!resource)
        return false;
    if (!ipAddress.isEmpty()) {
        QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
        if (!socket)
            return false;
        socket->GetDataForObjectAtPath(resource->Path(), QVariant::fromValue(resource), listener, userData,
                                       resource->Range());
        return true;
    }
    QFile file(StringExtensions::PathCombine(showPath, resource->Path()));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    if (const auto range = resource->Range())
        file.seek(range->StartPos);
    resource->StringValue(file.readAll());
    file.close();
    if (listener)
        CreateAsyncObjectDataCallback(QVariant::fromValue(resource), userData, listener);
    return true;
}

// ---- Monitor windows

void Brevant::ShowMonitorWindow(MonitorWindow kind)
{
    QPointer<QWidget> &window = mMonitorWindows[int(kind)];
    if (window) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    if (!MonitorWindowMaker)
        return;
    static const char *const titles[] = {"CPU Info", "Front Panel", "Playbacks", "Stage", "System Clock",
                                         "System Log", "Timecode", "Variables", "Zones"};
    window = MonitorWindowMaker(kind, this, QString::fromLatin1(titles[int(kind)]) + QStringLiteral(" (") + deviceName + u')');
    if (window)
        window->installEventFilter(this);
}

bool Brevant::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        for (int i = 0; i < int(mMonitorWindows.size()); ++i) {
            if (mMonitorWindows[i] != watched)
                continue;
            switch (MonitorWindow(i)) {
            case MonitorWindow::CPUInfo: DelegateCloseCPUInfoWindow(watched); break;
            case MonitorWindow::FrontPanel: DelegateCloseFrontPanelWindow(watched); break;
            case MonitorWindow::Playbacks: DelegateClosePlaybacksWindow(watched); break;
            case MonitorWindow::Stage: DelegateCloseStageWindow(watched); break;
            case MonitorWindow::SystemClock: DelegateCloseSystemClockWindow(watched); break;
            case MonitorWindow::SystemLog: DelegateCloseSystemLogWindow(watched); break;
            case MonitorWindow::Timecode: DelegateCloseTimecodeWindow(watched); break;
            case MonitorWindow::Variables: DelegateCloseVariablesWindow(watched); break;
            case MonitorWindow::Zones: DelegateCloseZonesWindow(watched); break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void Brevant::NotifyEditorWindowClosed(QObject *w)
{
    for (qsizetype i = systemStatusObserverWindows.size() - 1; i >= 0; --i) {
        if (systemStatusObserverWindows[i] == w)
            RemoveStatusObserverPair(i);
    }
    if (activeEditorWindow == w)
        activeEditorWindow = nullptr;
}

// ---- Status records

namespace {
void Swap(QByteArray &bytes, qsizetype offset, int width)
{
    if (offset + width <= bytes.size())
        std::reverse(bytes.begin() + offset, bytes.begin() + offset + width);
}
QByteArray Sized(const QByteArray &bytes, qsizetype size)
{
    QByteArray out = bytes.left(size);
    if (out.size() < size)
        out.append(size - out.size(), '\0');
    return out;
}
QString FixedText(const QByteArray &field)
{
    const qsizetype nul = field.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? field : field.left(nul));
}
QByteArray FixedField(const QString &text, qsizetype size)
{
    return Sized(text.toLatin1(), size);
}
} // namespace

Brevant::SystemStatus::SystemStatus(const QByteArray &bytes, bool littleEndian)
{
    setStringValue(bytes, littleEndian);
}

namespace {

// One byte of a 32-byte array inside a status record; an index outside it is a programming error.
qsizetype StatusArrayByte(qsizetype base, int index, const char *what)
{
    if (index < 0 || index > 31)
        throw std::out_of_range(what);
    return base + index;
}

} // namespace

uint16_t Brevant::SystemStatus::U16(qsizetype offset) const
{
    return platform::ByteReader(mBytes).At<uint16_t>(offset);
}

uint32_t Brevant::SystemStatus::U32(qsizetype offset) const
{
    return platform::ByteReader(mBytes).At<uint32_t>(offset);
}

uint8_t Brevant::SystemStatus::pcbIndicators(int index) const
{
    return uint8_t(mBytes[StatusArrayByte(kPcbIndicators, index, "pcbIndicators index")]);
}

void Brevant::SystemStatus::setPcbIndicators(int index, uint8_t value)
{
    mBytes[StatusArrayByte(kPcbIndicators, index, "pcbIndicators index")] = char(value);
}

void Brevant::SystemStatus::setPcbIndicators(const QByteArray &values)
{
    PutAt(kPcbIndicators, Sized(values, 32));
}

QByteArray Brevant::SystemStatus::lcdData() const
{
    return mBytes.mid(kLcdData, 80);
}

void Brevant::SystemStatus::setLcdData(const QByteArray &text)
{
    PutAt(kLcdData, Sized(text, 80));
}

void Brevant::SystemStatus::setUniverseActive(const QByteArray &flags)
{
    PutAt(kUniverseActive, Sized(flags, 16));
}

uint8_t Brevant::SystemStatus::resChangeSeed(int index) const
{
    return uint8_t(mBytes[StatusArrayByte(kResChangeSeed, index, "resChangeSeed index")]);
}

void Brevant::SystemStatus::setResChangeSeed(int index, uint8_t value)
{
    mBytes[StatusArrayByte(kResChangeSeed, index, "resChangeSeed index")] = char(value);
}

void Brevant::SystemStatus::setResChangeSeed(const QByteArray &values)
{
    PutAt(kResChangeSeed, Sized(values, 32));
}

bool Brevant::SystemStatus::ServicesMissing() const
{
    const uint32_t expected = servicesExpected() == 0 ? 4095 : servicesExpected();
    return (expected & servicesRunning()) != expected;
}

QByteArray Brevant::SystemStatus::StringValue(bool littleEndian) const
{
    QByteArray out = mBytes;
    if (!littleEndian) {
        for (auto [offset, width] : {std::pair{kSignature, 2}, {kVersion, 2}, {kChannelBlocks, 4}, {kLogChangeSeed, 2},
                                     {kLogEntryCount, 2}, {kServicesRunning, 4}, {kServicesExpected, 4}, {kModelID, 2}})
            Swap(out, offset, width);
    }
    return out;
}

void Brevant::SystemStatus::setStringValue(const QByteArray &bytes, bool littleEndian)
{
    mBytes = Sized(bytes, kSize);
    if (!littleEndian) {
        for (auto [offset, width] : {std::pair{kSignature, 2}, {kVersion, 2}, {kChannelBlocks, 4}, {kLogChangeSeed, 2},
                                     {kLogEntryCount, 2}, {kServicesRunning, 4}, {kServicesExpected, 4}, {kModelID, 2}})
            Swap(mBytes, offset, width);
    }
}

void Brevant::SystemStatus::PutAt(qsizetype offset, const QByteArray &bytes)
{
    if (offset < 0 || offset + bytes.size() > kSize)
        throw std::out_of_range("status record offset");
    mBytes.replace(offset, bytes.size(), bytes);
}

Brevant::SystemStatusV1::SystemStatusV1(const QByteArray &bytes, bool littleEndian) : mBytes(Sized(bytes, kSize))
{
    if (!littleEndian) {
        for (auto [offset, width] : {std::pair{kUniverseFlags, 4}, {kLogChangeSeed, 2}, {kLogEntryCount, 2},
                                     {kServicesRunning, 4}, {kModelID, 2}})
            Swap(mBytes, offset, width);
    }
}

uint8_t Brevant::SystemStatusV1::pcbIndicators(int index) const
{
    return uint8_t(mBytes[StatusArrayByte(kPcbIndicators, index, "pcbIndicators index")]);
}

uint8_t Brevant::SystemStatusV1::resChangeSeed(int index) const
{
    return uint8_t(mBytes[StatusArrayByte(kResChangeSeed, index, "resChangeSeed index")]);
}

QByteArray Brevant::SystemStatusV1::lcdData() const
{
    return mBytes.mid(kLcdData, 80);
}

Brevant::SystemStatus Brevant::SystemStatusV1::ToCurrent() const
{
    SystemStatus status;
    status.setPcbIndicators(pcbIndicators());
    status.setLcdData(lcdData());
    // The old record has one byte of channel blocks; the current one a UInt32.
    status.PutAt(SystemStatus::kChannelBlocks, QByteArray(1, mBytes[kChannelBlocks]) + QByteArray(3, '\0'));
    status.setUniverseActive(mBytes.mid(kUniverseFlags, 4));
    status.PutAt(SystemStatus::kLogChangeSeed, mBytes.mid(kLogChangeSeed, 2));
    status.PutAt(SystemStatus::kLogEntryCount, mBytes.mid(kLogEntryCount, 2));
    status.PutAt(SystemStatus::kServicesRunning, mBytes.mid(kServicesRunning, 4));
    status.PutAt(SystemStatus::kDebugFlags, mBytes.mid(kDebugFlags, 1));
    status.setResChangeSeed(resChangeSeed());
    status.PutAt(SystemStatus::kModelID, mBytes.mid(kModelID, 2));
    status.PutAt(SystemStatus::kDmxInputOff, mBytes.mid(kDmxInputOff, 1));
    return status;
}

// ---- CPU information

namespace {
// Every field of the record is 32 bits wide but the process count and its padding.
constexpr std::pair<qsizetype, int> kCPUInfoFields[] = {
    {0, 4},  {4, 4},  {8, 4},  {12, 4}, {16, 4}, {20, 4}, {24, 4}, {28, 4}, {32, 4},
    {36, 4}, {40, 2}, {42, 2}, {44, 4}, {48, 4}, {52, 4}, {56, 4}, {60, 4}};
} // namespace

Brevant::CPUInfo::CPUInfo(const QByteArray &bytes, bool littleEndian)
{
    setStringValue(bytes, littleEndian);
}

uint32_t Brevant::CPUInfo::U32(qsizetype offset) const
{
    return platform::ByteReader(mBytes).At<uint32_t>(offset);
}

uint32_t Brevant::CPUInfo::loads(int index) const
{
    if (index < 0 || index > 2)
        throw std::out_of_range("loads index");
    return U32(kLoads + 4 * index);
}

uint16_t Brevant::CPUInfo::processCount() const
{
    return platform::ByteReader(mBytes).At<uint16_t>(kProcessCount);
}

void Brevant::CPUInfo::EndianSwap()
{
    for (auto [offset, width] : kCPUInfoFields)
        Swap(mBytes, offset, width);
}

QByteArray Brevant::CPUInfo::StringValue(bool littleEndian) const
{
    CPUInfo copy = *this;
    if (!littleEndian)
        copy.EndianSwap();
    return copy.mBytes;
}

void Brevant::CPUInfo::setStringValue(const QByteArray &bytes, bool littleEndian)
{
    mBytes = Sized(bytes, kSize);
    if (!littleEndian)
        EndianSwap();
}

// ---- Command context

QString Brevant::CmdContext::stackName() const { return FixedText(stackNameBytes); }
void Brevant::CmdContext::setStackName(const QString &name) { stackNameBytes = FixedField(name, 16); }
QString Brevant::CmdContext::zoneName() const { return FixedText(zoneNameBytes); }
void Brevant::CmdContext::setZoneName(const QString &name) { zoneNameBytes = FixedField(name, 16); }

void Brevant::CmdContext::EndianSwap()
{
    for (float *f : {&upTime, &upDelay, &downTime, &downDelay})
        *f = std::bit_cast<float>(qbswap(std::bit_cast<uint32_t>(*f)));
    page = qbswap(page);
    stationAt = qbswap(stationAt);
}

QByteArray Brevant::CmdContext::StringValue(bool littleEndian) const
{
    CmdContext c = *this;
    if (!littleEndian)
        c.EndianSwap();
    platform::ByteWriter w;
    w.UInt8(c.playback);
    w.UInt8(c.targetType);
    w.UInt8(c.selectChannels);
    w.Float(c.upTime);
    w.Float(c.upDelay);
    w.Float(c.downTime);
    w.Float(c.downDelay);
    w.Int16(c.page);
    w.Int16(c.stationAt);
    w.FixedBytes(c.stackNameBytes, 16);
    w.FixedBytes(c.zoneNameBytes, 16);
    w.FixedBytes(c.selectBuf, kSelectSize);
    w.FixedBytes(c.maskBuf, kMaskSize);
    w.FixedBytes(c.stationBuf, kStationSize);
    return w.Take();
}

void Brevant::CmdContext::setStringValue(const QByteArray &bytes, bool littleEndian)
{
    platform::ByteReader r(bytes);
    playback = r.UInt8();
    targetType = r.UInt8();
    selectChannels = r.UInt8();
    upTime = r.Float();
    upDelay = r.Float();
    downTime = r.Float();
    downDelay = r.Float();
    page = r.Int16();
    stationAt = r.Int16();
    stackNameBytes = r.Bytes(16);
    zoneNameBytes = r.Bytes(16);
    selectBuf = r.Bytes(kSelectSize);
    maskBuf = r.Bytes(kMaskSize);
    stationBuf = r.Bytes(kStationSize);
    if (!littleEndian)
        EndianSwap();
}

void Brevant::ECCStructureV3::setStringValue(const QByteArray &bytes, bool littleEndian)
{
    platform::ByteReader r(bytes);
    signature = r.UInt16();
    version = r.UInt16();
    playback = r.UInt8();
    targetType = r.UInt8();
    selectChannels = r.UInt8();
    r.Skip(1);
    page = r.Int16();
    stationAt = r.Int16();
    r.Skip(8);
    upTime = r.Float();
    upDelay = r.Float();
    downTime = r.Float();
    downDelay = r.Float();
    stackNameBytes = r.Bytes(16);
    zoneNameBytes = r.Bytes(16);
    if (!littleEndian)
        EndianSwap();
}

QString Brevant::ECCStructureV3::stackName() const { return FixedText(stackNameBytes); }
QString Brevant::ECCStructureV3::zoneName() const { return FixedText(zoneNameBytes); }

void Brevant::ECCStructureV3::EndianSwap()
{
    version = qbswap(version);
    page = qbswap(page);
    stationAt = qbswap(stationAt);
    for (float *f : {&upTime, &upDelay, &downTime, &downDelay})
        *f = std::bit_cast<float>(qbswap(std::bit_cast<uint32_t>(*f)));
}

void Brevant::ECCStructureV2::setStringValue(const QByteArray &bytes, bool littleEndian)
{
    platform::ByteReader r(bytes);
    version = r.UInt8();
    playback = r.UInt8();
    targetType = r.UInt8();
    selectChannels = r.UInt8();
    r.Skip(12);
    upTime = r.Float();
    upDelay = r.Float();
    downTime = r.Float();
    downDelay = r.Float();
    selectBuf = r.Bytes(CmdContext::kSelectSize);
    if (!littleEndian)
        EndianSwap();
}

void Brevant::ECCStructureV2::EndianSwap()
{
    for (float *f : {&upTime, &upDelay, &downTime, &downDelay})
        *f = std::bit_cast<float>(qbswap(std::bit_cast<uint32_t>(*f)));
}

void Brevant::ReceiveCommandContext(const QByteArray &reply)
{
    // Fewer than two bytes carry neither a signature nor a version 2 record.
    if (reply.size() < 2) {
        context = CmdContext();
        return;
    }
    if (platform::ByteReader(reply).At<uint16_t>(0) == SystemStatus::kQV) {
        ECCStructureV3 head;
        head.setStringValue(reply);
        if (head.version != 3) {
            context = CmdContext();
            return;
        }
        context.playback = head.playback;
        context.targetType = head.targetType;
        context.selectChannels = head.selectChannels;
        context.page = head.page;
        context.stationAt = head.stationAt;
        context.upTime = head.upTime;
        context.upDelay = head.upDelay;
        context.downTime = head.downTime;
        context.downDelay = head.downDelay;
        context.stackNameBytes = head.stackNameBytes;
        context.zoneNameBytes = head.zoneNameBytes;
        qsizetype offset = ECCStructureV3::kSize;
        for (QByteArray *buffer : {&context.selectBuf, &context.maskBuf, &context.stationBuf}) {
            // A damaged block stops the decoding: what was decoded so far stays, the rest keeps its value.
            if (offset + 2 > reply.size())
                return;
            const qsizetype count = platform::ByteReader(reply).At<uint16_t>(offset);
            if (offset + 2 + count > reply.size())
                return;
            QByteArray decoded(buffer->size(), '\0');
            if (!RunLengthEncoding::RLEDecode(decoded, reply.mid(offset + 2, count)))
                return;
            *buffer = decoded;
            offset += 2 + count;
        }
        return;
    }
    ECCStructureV2 record;
    record.setStringValue(reply);
    if (record.version != 2) {
        context = CmdContext();
        return;
    }
    context.playback = record.playback;
    context.targetType = record.targetType;
    context.selectChannels = record.selectChannels;
    context.page = -1;
    context.stationAt = -1;
    context.upTime = record.upTime;
    context.upDelay = record.upDelay;
    context.downTime = record.downTime;
    context.downDelay = record.downDelay;
    context.selectBuf = record.selectBuf;
}
