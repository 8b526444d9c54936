#include "device/Brevant.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSaveFile>

#include "device/BrevantExceptions.h"
#include "device/DeviceHelpers.h"
#include "device/QVHTTPSocket.h"
#include "device/QVWebDAVSocket.h"
#include "platform/Ui.h"

using DeviceHelpers::Log;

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

Brevant::Brevant()
{
    mNetwork = new QNetworkAccessManager(this);
}

Brevant::~Brevant()
{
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
    return DeviceHelpers::PathCombine(showPath, path);
}

bool Brevant::GetDirectoryListingFromPath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                          const QVariant &userData)
{
    if (!ipAddress.isEmpty()) {
        QVWebDAVSocket *socket = NextAvailableWebDAVSocket(showPath);
        if (!socket) {
            Log(QStringLiteral("No WebDAV Sockets Available"));
            return false;
        }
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
            const QString itemPath = path.isEmpty() ? name : DeviceHelpers::PathCombine(path, name);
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
        QVWebDAVSocket *socket = NextAvailableWebDAVSocket(showPath);
        if (!socket) {
            Log(QStringLiteral("No WebDAV Sockets Available"));
            return false;
        }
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
        QVWebDAVSocket *socket = NextAvailableWebDAVSocket(showPath);
        if (!socket) {
            Log(QStringLiteral("No WebDAV Sockets Available"));
            return false;
        }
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
        QVWebDAVSocket *socket = NextAvailableWebDAVSocket(showPath);
        if (!socket) {
            Log(QStringLiteral("No WebDAV Sockets Available"));
            return false;
        }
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
        QVWebDAVSocket *socket = NextAvailableWebDAVSocket(showPath);
        if (!socket) {
            Log(QStringLiteral("No WebDAV Sockets Available"));
            return false;
        }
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
        QVWebDAVSocket *socket = NextAvailableWebDAVSocket(showPath);
        if (!socket) {
            Log(QStringLiteral("No WebDAV Sockets Available"));
            return false;
        }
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
        QVWebDAVSocket *socket = NextAvailableWebDAVSocket(showPath);
        if (!socket) {
            Log(QStringLiteral("No WebDAV Sockets Available"));
            return false;
        }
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

void Brevant::FILE_ReceiveACK(const QString &, qint64, const QVariant &) {}

void Brevant::FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) {}

void Brevant::FILE_ReceiveError(qint64, const QString &, const QVariant &) {}

void Brevant::FILE_ReceiveObjectData(const QVariant &, const QVariant &) {}

void Brevant::HTTP_ReceiveResponse(const QByteArray &, qint64, const QVariant &, qint64) {}
