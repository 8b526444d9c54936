#include "device/OfflineProject.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "core/FileExtensions.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/ListingSlice.h"
#include "device/RequestReply.h"
#include "device/TransportCodes.h"
#include "model/Resource.h"

namespace {

QString WithoutTrailingSlash(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

QString Full(const QString &showPath, const QString &path)
{
    return WithoutTrailingSlash(StringExtensions::PathCombine(showPath, path));
}

bool Exists(const QFileInfo &info)
{
    // A dangling link is still an entry of the folder.
    return info.exists() || info.isSymLink();
}

// One entry under two spellings, as a folder that ignores letter case has it.
bool SameEntry(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    return ::lstat(QFile::encodeName(a).constData(), &first) == 0
        && ::lstat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

bool IsRealFolder(const QFileInfo &info)
{
    return info.isDir() && !info.isSymLink();
}

// Removes a file or link, or a folder with everything in it (links removed, never followed).
bool RemoveEntry(const QString &path)
{
    const QFileInfo info(path);
    if (!Exists(info))
        return true;
    if (IsRealFolder(info))
        return FileExtensions::DeleteEntireFolder(path, true) == 0;
    return QFile::remove(path);
}

// The whole file at once: a failed copy leaves an existing destination whole.
bool CopyPlainFile(const QString &from, const QString &to)
{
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

// Copies a file, link or folder to a new path, replacing what is there as a WebDAV COPY does. Links
// are copied as links, never followed, so nothing outside the project is copied into it and a link
// loop ends at once. A folder is copied beside its destination first and swapped in only when whole.
bool CopyItem(const QString &from, const QString &to)
{
    const QFileInfo source(from);
    const QFileInfo destination(to);
    if (source.isSymLink()) {
        if (Exists(destination) && !RemoveEntry(to))
            return false;
        return QFile::link(source.symLinkTarget(), to);
    }
    if (!source.isDir())
        return !IsRealFolder(destination) && CopyPlainFile(from, to);
    QTemporaryDir staging(destination.absolutePath() + QStringLiteral("/.copy-XXXXXX"));
    if (!staging.isValid() || !FileExtensions::CopyFolderTo(from, staging.path(), true))
        return false;
    if (!RemoveEntry(to) || !QDir().rename(staging.path(), to))
        return false;
    staging.setAutoRemove(false);
    // The staging folder was private to this program; the copy gets the source's permissions.
    QFile::setPermissions(to, source.permissions());
    return true;
}

qint64 SystemRead(int fd, char *to, qint64 count, qint64 offset)
{
    for (;;) {
        const ssize_t n = ::pread(fd, to, size_t(count), off_t(offset));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

qint64 SystemWrite(int fd, const char *from, qint64 count, qint64 offset)
{
    for (;;) {
        const ssize_t n = ::pwrite(fd, from, size_t(count), off_t(offset));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Moves all count bytes at offset, however many calls that takes; false when a call moves nothing.
template <typename Transfer, typename Bytes>
bool TransferAll(const Transfer &transfer, int fd, Bytes data, qint64 count, qint64 offset)
{
    while (count > 0) {
        const qint64 n = transfer(fd, data, count, offset);
        if (n <= 0 || n > count)
            return false;
        data += n;
        count -= n;
        offset += n;
    }
    return true;
}

// An open file of the system, closed with its owner.
class Descriptor {
public:
    Descriptor(const QString &path, int flags) : mFd(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC)) {}
    ~Descriptor()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return mFd; }
    bool IsOpen() const { return mFd >= 0; }
    qint64 Size() const
    {
        struct stat st;
        return ::fstat(mFd, &st) == 0 ? qint64(st.st_size) : -1;
    }

private:
    int mFd;
};

bool RenameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

OfflineProject::OfflineProject(QObject *parent) : QObject(parent)
{
    mIO.read = SystemRead;
    mIO.write = SystemWrite;
    mRemove = RemoveEntry;
    mDelivery.setSingleShot(true);
    mDelivery.setInterval(0);
    connect(&mDelivery, &QTimer::timeout, this, &OfflineProject::DeliverReplies);
}

OfflineProject::~OfflineProject()
{
    if (!mReplies.empty())
        qCDebug(lcOffline) << mReplies.size() << "offline replies dropped with their project";
    // Work asked for is done, though nobody hears of it any more.
    for (const Reply &reply : mReplies)
        if (reply.work)
            reply.work();
    sPendingReplies -= qsizetype(mReplies.size());
}

namespace {

struct FolderEntry {
    QString name;
    bool isDir = false;
    qint64 size = 0;
    QDateTime modified; // UTC; invalid when unknown
};

// The entries of a folder as stored, links followed. Read straight from the system: a listing of
// thousands of show files otherwise spends most of its time converting each time to local time and
// back.
QList<FolderEntry> ReadFolder(const QString &folder)
{
    QList<FolderEntry> entries;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return entries;
    const int fd = ::dirfd(dir);
    while (const dirent *item = ::readdir(dir)) {
        const char *raw = item->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        FolderEntry entry;
        entry.name = QFile::decodeName(raw);
        struct stat st;
        if (::fstatat(fd, raw, &st, 0) == 0) {
            entry.isDir = S_ISDIR(st.st_mode);
            entry.size = st.st_size;
            entry.modified = QDateTime::fromMSecsSinceEpoch(
                qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
        }
        entries.append(std::move(entry));
    }
    ::closedir(dir);
    return entries;
}

} // namespace

void OfflineProject::ListDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                   const QVariant &userData)
{
    const QString full = Full(showPath, path);
    const QFileInfo info(full);
    if (RefusedForGoneShow(showPath, path, listener, userData))
        return;
    // A listed file is reported as the file it is, as a controller's server reports it; anything
    // else as a folder. A missing folder lists as an empty one (a controller answers 404): the pages
    // of a project folder show it empty and leave the user's folder as it is until something is stored.
    struct Item {
        QString path;
        QDateTime modified;
        qint64 size = 0;
        bool isFolder = false;
    };
    QList<Item> items;
    // The show folder's own entry would have an empty path, which ends a listing: it is left out.
    if (info.isFile())
        items.append({path, info.lastModified().toUTC(), info.size(), false});
    else if (!path.isEmpty())
        items.append({path, QDateTime(), 0, true});
    if (info.isDir()) {
        for (const FolderEntry &entry : ReadFolder(full)) {
            const QString name = entry.isDir ? entry.name + u'/' : entry.name;
            // Entries of the show folder itself are named as a controller names them, without a leading "/".
            const QString itemPath = path.isEmpty() ? name : StringExtensions::PathCombine(path, name);
            items.append({itemPath, entry.modified, entry.isDir ? 0 : entry.size, entry.isDir});
        }
    }
    // A folder of thousands of files goes a slice at a time, so that it never holds the window; a
    // reply whose asker has gone since the last slice is handed only the end, which ends it.
    QueueInSlices(listener, path,
                  [items = std::move(items), next = qsizetype(0), userData,
                   listener = ListenerPointer<QVWebDAVListener>(listener)](QVWebDAVListener &target) mutable {
                      const ListingSlice slice;
                      if (RequestReply::AskerGone(&target))
                          next = items.size();
                      while (next < items.size()) {
                          const Item &item = items[next++];
                          target.FILE_ReceiveDirectoryItem(item.path, item.modified, item.size, item.isFolder,
                                                           userData);
                          // A listener may end its interest (and itself) at any entry.
                          if (!listener)
                              return true;
                          if (next < items.size() && slice.Spent())
                              return false;
                      }
                      target.FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, userData);
                      return true;
                  });
}

bool OfflineProject::RefusedForGoneShow(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                        const QVariant &userData)
{
    if (QFileInfo(Full(showPath, QString())).isDir())
        return false;
    // The project folder was renamed, moved or deleted under the open window. The window decides
    // what to tell the user; here nothing may block or throw.
    qCWarning(lcOffline) << "request for" << path << "refused: the show folder" << showPath << "is gone";
    QPointer<OfflineProject> self(this);
    Queue(listener, path, [self, showPath, path, userData](QVWebDAVListener &target) {
        target.FILE_Failed(RequestOutcome::FromCode({}, DeviceCodes::ShowFolderGone), path, userData);
        if (self)
            emit self->ShowFolderGone(showPath);
    });
    return true;
}

void OfflineProject::CreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                     const QVariant &userData)
{
    // Made with the folders missing above it, it would bring a gone project folder back. (A folder
    // named by its full path, as a transfer names it, belongs to no show.)
    if (!showPath.isEmpty() && RefusedForGoneShow(showPath, path, listener, userData))
        return;
    // The folder and any missing above it; one that exists is acknowledged. (A controller makes one
    // folder at a time and answers 409 or 405: the transfers of a project folder rely on this.)
    const QString full = StringExtensions::PathCombine(showPath, path);
    const QString folder = full.left(full.lastIndexOf(u'/') + 1);
    const bool ok = folder.isEmpty() || QDir().mkpath(folder);
    if (!ok)
        qCWarning(lcOffline) << "could not create the folder" << folder;
    Answer(listener, ok ? 0 : DeviceCodes::Forbidden, path, DeviceCodes::Ack::FolderCreated, userData);
    return;
}

void OfflineProject::DeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                const QVariant &userData)
{
    // Everything deletable goes; a delete that left something behind is reported, not acknowledged.
    const QString full = Full(showPath, path);
    qint64 failure = 0;
    if (!Exists(QFileInfo(full)))
        qCDebug(lcOffline) << "deleted" << full << "already gone";
    else if (!mRemove(full))
        failure = DeviceCodes::Forbidden;
    if (failure)
        qCWarning(lcOffline) << "could not delete" << full << "code" << failure;
    Answer(listener, failure, path, DeviceCodes::Ack::Deleted, userData);
    return;
}

void OfflineProject::LoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                              const QVariant &userData)
{
    const QFileInfo info(Full(showPath, path));
    if (!info.exists()) {
        Answer(listener, DeviceCodes::NotFound, path, 0, userData);
        return;
    }
    QByteArray contents;
    if (!info.isDir()) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcOffline) << "could not read" << info.filePath() << file.errorString();
            Answer(listener, DeviceCodes::Forbidden, path, 0, userData);
            return;
        }
        contents = file.readAll();
    }
    Queue(listener, path, [contents, userData](QVWebDAVListener &target) {
        target.FILE_ReceiveObjectData(QVariant(contents), userData);
    });
    return;
}

void OfflineProject::StoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                               OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData)
{
    const QFileInfo info(StringExtensions::PathCombine(showPath, path));
    qint64 failure = 0;
    if (!info.absoluteDir().exists()) {
        failure = DeviceCodes::Conflict; // as a WebDAV server answers a store into a missing folder
    } else if (onExisting == OnExisting::Refuse && Exists(info)) {
        failure = DeviceCodes::PreconditionFailed;
    } else {
        // The whole file is replaced at once: a failed write leaves the old one whole.
        QSaveFile file(info.filePath());
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
            failure = DeviceCodes::Forbidden;
    }
    if (failure)
        qCWarning(lcOffline) << "could not store" << info.filePath() << "code" << failure;
    Answer(listener, failure, path, DeviceCodes::Ack::Stored, userData);
    return;
}

void OfflineProject::StoreLocalFile(const QString &showPath, const QString &path, std::unique_ptr<QIODevice> source,
                                    qint64 size, QVWebDAVListener *listener, const QVariant &userData)
{
    if (!source) {
        // Nothing to read from: a file of size bytes is that many short.
        source = std::make_unique<QBuffer>();
        source->open(QIODevice::ReadOnly);
    }
    constexpr qint64 kPiece = 1024 * 1024;
    const QFileInfo info(StringExtensions::PathCombine(showPath, path));
    qint64 failure = 0;
    if (!info.absoluteDir().exists()) {
        failure = DeviceCodes::Conflict;
    } else {
        // As a store of bytes: the old file stays whole until the new one is.
        QSaveFile file(info.filePath());
        if (!file.open(QIODevice::WriteOnly))
            failure = DeviceCodes::Forbidden;
        QByteArray piece(qMin(kPiece, qMax<qint64>(size, 0)), Qt::Uninitialized);
        for (qint64 left = size; left > 0 && !failure;) {
            const qint64 got = source->read(piece.data(), qMin<qint64>(piece.size(), left));
            if (got <= 0)
                failure = TransportCodes::LocalFileUnreadable;
            else if (file.write(piece.constData(), got) != got)
                failure = DeviceCodes::Forbidden;
            else
                left -= got;
        }
        if (!failure && !file.commit())
            failure = DeviceCodes::Forbidden;
    }
    if (failure)
        qCWarning(lcOffline) << "could not store" << info.filePath() << "from a local file, code" << failure;
    Answer(listener, failure, path, DeviceCodes::Ack::Stored, userData);
    return;
}

void OfflineProject::CopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                              OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData)
{
    const QString from = Full(showPath, fromPath);
    const QString to = Full(showPath, toPath);
    qint64 failure = 0;
    if (!Exists(QFileInfo(from)))
        failure = DeviceCodes::NotFound;
    else if (from == to || to.startsWith(from + u'/'))
        failure = DeviceCodes::Forbidden; // onto or into itself, as a WebDAV server refuses it
    else if (!QFileInfo(to).absoluteDir().exists())
        failure = DeviceCodes::Conflict;
    else if (onExisting == OnExisting::Refuse && Exists(QFileInfo(to)))
        failure = DeviceCodes::PreconditionFailed;
    else if (!CopyItem(from, to))
        failure = DeviceCodes::Forbidden;
    if (failure)
        qCWarning(lcOffline) << "could not copy" << from << "to" << to << "code" << failure;
    Answer(listener, failure, fromPath + u',' + toPath, DeviceCodes::Ack::Copied, userData);
    return;
}

void OfflineProject::MoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                              OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData)
{
    const QString from = Full(showPath, fromPath);
    const QString to = Full(showPath, toPath);
    // The move is made as its answer goes: whoever watches the folders (the project list, an open
    // window) learns of it from the answer first, whatever was asked in between sees it as it was.
    auto failure = std::make_shared<qint64>(0);
    const auto move = [from, to, onExisting, failure] {
        if (!Exists(QFileInfo(from))) {
            *failure = DeviceCodes::NotFound;
        } else if (from != to && onExisting == OnExisting::Refuse && Exists(QFileInfo(to)) && !SameEntry(from, to)) {
            *failure = DeviceCodes::PreconditionFailed;
        } else if (from != to) {
            // An existing destination file is replaced, as a WebDAV MOVE replaces it.
            const QFileInfo destination(to);
            bool ok = true;
            if (destination.exists() && !destination.isDir() && !QFileInfo(from).isDir())
                ok = QFile::remove(to);
            if (!ok || !QDir().rename(from, to))
                *failure = DeviceCodes::Forbidden;
        }
        if (*failure)
            qCWarning(lcOffline) << "could not move" << from << "to" << to << "code" << *failure;
    };
    const QString path = fromPath + u',' + toPath;
    Queue(
        listener, path,
        [failure, path, userData](QVWebDAVListener &target) {
            if (*failure)
                target.FILE_Failed(RequestOutcome::FromCode({}, *failure), path, userData);
            else
                target.FILE_ReceiveACK(path, DeviceCodes::Ack::Moved, userData);
        },
        move);
    return;
}

void OfflineProject::StoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                   const QString &path, OnExisting onExisting, QVWebDAVListener *listener,
                                   const QVariant &userData)
{
    const QString file = StringExtensions::PathCombine(showPath, path);
    const std::optional<::Range> range = resource->Range();
    const QByteArray record = resource->StringValue();
    qint64 failure = 0;
    if (!QFileInfo(file).absoluteDir().exists()) {
        failure = DeviceCodes::Conflict; // as a controller refuses a store into a missing folder
    } else if (onExisting == OnExisting::Refuse && Exists(QFileInfo(file))) {
        failure = DeviceCodes::PreconditionFailed;
    } else if (range) {
        // Only the range is written: bytes after it (recorded stream data of a cue) stay.
        if (!StoreRanged(file, range->StartPos, record))
            failure = DeviceCodes::Forbidden;
    } else {
        QSaveFile target(file);
        if (!target.open(QIODevice::WriteOnly) || target.write(record) != record.size() || !target.commit())
            failure = DeviceCodes::Forbidden;
    }
    if (failure)
        qCWarning(lcOffline) << "could not store the show object" << file << "code" << failure;
    Answer(listener, failure, path, DeviceCodes::Ack::Stored, userData);
}

void OfflineProject::MoveResource(const QString &showPath, const QString &fromPath,
                                  const std::shared_ptr<Resource> &resource, const QString &path, OnExisting onExisting,
                                  QVWebDAVListener *listener, const QVariant &userData)
{
    const QString oldFile = StringExtensions::PathCombine(showPath, fromPath);
    const QString newFile = StringExtensions::PathCombine(showPath, path);
    const std::optional<::Range> range = resource->Range();
    qint64 failure = 0;
    if (!range || !Exists(QFileInfo(oldFile)))
        failure = DeviceCodes::NotFound; // as a controller answers a move of what is not there
    else if (!QFileInfo(newFile).absoluteDir().exists())
        failure = DeviceCodes::Conflict;
    else if (onExisting == OnExisting::Refuse && Exists(QFileInfo(newFile)) && !SameEntry(oldFile, newFile))
        failure = DeviceCodes::PreconditionFailed;
    else if (!MoveThenStoreRanged(oldFile, newFile, range->StartPos, resource->StringValue()))
        failure = DeviceCodes::Forbidden;
    if (failure)
        qCWarning(lcOffline) << "could not move" << oldFile << "to" << newFile << "with its range, code" << failure;
    // A refused move is told at the path the object still has, as a controller tells it.
    Answer(listener, failure, failure ? fromPath : path, DeviceCodes::Ack::Stored, userData);
}

void OfflineProject::LoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                  QVWebDAVListener *listener, const QVariant &userData)
{
    const QString path = resource->Path();
    QFile file(StringExtensions::PathCombine(showPath, path));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        // Not found means the entry has gone; one the folder still lists (a dangling link) is there,
        // and cannot be read.
        const qint64 code = Exists(QFileInfo(file.fileName())) ? DeviceCodes::Forbidden : DeviceCodes::NotFound;
        qCWarning(lcOffline) << "could not load the show object" << file.fileName() << "code" << code;
        Answer(listener, code, path, 0, userData);
        return;
    }
    QByteArray record;
    bool read = true;
    if (const auto range = resource->Range()) {
        // The range only, as a controller serves it: a cue's recording stays on the disk. A file
        // shorter than the range gives what it holds, an empty file an empty record.
        file.close();
        read = ReadRange(file.fileName(), range->StartPos, range->Length, record);
    } else {
        record = file.readAll();
        read = file.error() == QFile::NoError;
        file.close();
    }
    if (!read) {
        qCWarning(lcOffline) << "could not read the show object" << file.fileName();
        Answer(listener, DeviceCodes::Forbidden, path, 0, userData);
        return;
    }
    // The object takes its bytes when its answer goes, as a controller's do when they arrive.
    Queue(listener, path, [resource, record, userData](QVWebDAVListener &target) {
        resource->StringValue(record);
        target.FILE_ReceiveObjectData(QVariant::fromValue(resource), userData);
    });
    return;
}

// ---- Ranges of show object files

void OfflineProject::SetRemoval(std::function<bool(const QString &file)> remove)
{
    mRemove = remove ? std::move(remove) : RemoveEntry;
}

void OfflineProject::SetRangeIO(RangeIO io)
{
    mIO.read = io.read ? std::move(io.read) : SystemRead;
    mIO.write = io.write ? std::move(io.write) : SystemWrite;
}

// The bytes of the range that the file holds: fewer, or none, where the file ends sooner.
bool OfflineProject::ReadRange(const QString &file, qint64 start, qint64 length, QByteArray &bytes) const
{
    const Descriptor source(file, O_RDONLY);
    const qint64 size = source.IsOpen() ? source.Size() : -1;
    if (size < 0 || start < 0 || length < 0)
        return false;
    const qint64 count = qBound<qint64>(0, qMin(length, size - start), length);
    bytes = QByteArray(qsizetype(count), Qt::Uninitialized);
    return TransferAll(mIO.read, source.fd(), bytes.data(), count, start);
}

// A short or new file is replaced whole at once; in a longer one only the record's bytes change.
bool OfflineProject::StoreRanged(const QString &file, qint64 at, const QByteArray &record) const
{
    const QFileInfo info(file);
    if (info.isFile() && info.size() > kWholeRewriteLimit)
        return WriteRangeInPlace(file, at, record);
    QByteArray contents;
    if (info.exists()) {
        QFile existing(file);
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        contents = existing.readAll();
        if (existing.error() != QFile::NoError)
            return false;
    }
    if (contents.size() < at + record.size())
        contents.resize(at + record.size(), '\0');
    contents.replace(at, record.size(), record);
    QSaveFile target(file);
    return target.open(QIODevice::WriteOnly) && target.write(contents) == contents.size() && target.commit();
}

// Writes the record at its offset in the open file, flushes it to the disk and reads it back. The
// bytes it replaces are held first: on any failure they go back, and the file its old length, so a
// failed store leaves the old file whole. Only a loss of power in the middle could tear the range.
bool OfflineProject::WriteRangeInPlace(const QString &file, qint64 at, const QByteArray &record) const
{
    const Descriptor target(file, O_RDWR);
    const qint64 oldSize = target.IsOpen() ? target.Size() : -1;
    if (oldSize < 0 || at < 0)
        return false;
    const qint64 end = at + record.size();
    const qint64 kept = qBound<qint64>(0, qMin(end, oldSize) - at, record.size());
    QByteArray old(qsizetype(kept), Qt::Uninitialized);
    if (!TransferAll(SystemRead, target.fd(), old.data(), kept, at))
        return false;

    bool ok = TransferAll(mIO.write, target.fd(), record.constData(), record.size(), at) && ::fdatasync(target.fd()) == 0;
    if (ok) {
        QByteArray back(record.size(), Qt::Uninitialized);
        ok = TransferAll(mIO.read, target.fd(), back.data(), back.size(), at) && back == record;
    }
    if (ok)
        return true;
    const bool restored = TransferAll(SystemWrite, target.fd(), old.constData(), kept, at)
        && (end <= oldSize || ::ftruncate(target.fd(), off_t(oldSize)) == 0) && ::fdatasync(target.fd()) == 0;
    if (!restored)
        qCCritical(lcOffline) << "could not restore" << file << "after a failed store of" << record.size()
                              << "bytes at" << at;
    return false;
}

// The file moves, then its range is written; a failure puts both files back as they were.
bool OfflineProject::MoveThenStoreRanged(const QString &oldFile, const QString &newFile, qint64 at,
                                         const QByteArray &record) const
{
    // A file already under the new name is replaced, as a controller's move replaces it, but only
    // once the store has worked.
    QString aside;
    if (QFileInfo::exists(newFile)) {
        QTemporaryFile placeholder(QFileInfo(newFile).absolutePath() + QStringLiteral("/.replaced-XXXXXX"));
        placeholder.setAutoRemove(false);
        const bool made = placeholder.open();
        aside = placeholder.fileName();
        placeholder.close();
        if (!made || !RenameOver(newFile, aside)) {
            if (!aside.isEmpty())
                QFile::remove(aside);
            return false;
        }
    }
    const bool moved = RenameOver(oldFile, newFile);
    if (moved && StoreRanged(newFile, at, record)) {
        if (!aside.isEmpty())
            QFile::remove(aside);
        return true;
    }
    if ((moved && !RenameOver(newFile, oldFile)) || (!aside.isEmpty() && !RenameOver(aside, newFile)))
        qCCritical(lcOffline) << "could not put back" << oldFile << "and" << newFile << "after a failed store";
    return false;
}

// ---- Replies after the call

void OfflineProject::Answer(QVWebDAVListener *listener, qint64 failure, const QString &path, qint64 ack,
                            const QVariant &userData)
{
    Queue(listener, path, [failure, path, ack, userData](QVWebDAVListener &target) {
        if (failure)
            target.FILE_Failed(RequestOutcome::FromCode({}, failure), path, userData);
        else
            target.FILE_ReceiveACK(path, ack, userData);
    });
}

void OfflineProject::Queue(QVWebDAVListener *listener, const QString &path,
                           std::function<void(QVWebDAVListener &)> deliver, std::function<void()> work)
{
    mReplies.push_back({ListenerPointer<QVWebDAVListener>(listener), path,
                        [deliver = std::move(deliver)](QVWebDAVListener &target) {
                            deliver(target);
                            return true;
                        },
                        std::move(work)});
    ++sPendingReplies;
    if (!mDelivery.isActive())
        mDelivery.start();
}

void OfflineProject::QueueInSlices(QVWebDAVListener *listener, const QString &path,
                                   std::function<bool(QVWebDAVListener &)> slice)
{
    mReplies.push_back({ListenerPointer<QVWebDAVListener>(listener), path, std::move(slice), {}});
    ++sPendingReplies;
    if (!mDelivery.isActive())
        mDelivery.start();
}

void OfflineProject::DeliverReplies()
{
    // The replies waiting now go in order; what their listeners ask meanwhile queues behind them and
    // goes on the next turn, so a listener that keeps asking cannot hold the event loop. A reply
    // handed over in slices stays first until it has ended, the others waiting behind it.
    QPointer<OfflineProject> self(this);
    for (size_t n = mReplies.size(); n > 0 && self; --n) {
        Reply reply = std::move(mReplies.front());
        mReplies.pop_front();
        --sPendingReplies;
        if (const std::function<void()> work = std::exchange(reply.work, {}))
            work();
        QVWebDAVListener *listener = reply.listener.get();
        if (!listener) {
            qCDebug(lcOffline) << "offline reply for" << reply.path << "dropped: its listener is gone";
            continue;
        }
        if (!reply.deliver(*listener) && self) {
            mReplies.push_front(std::move(reply));
            ++sPendingReplies;
            break;
        }
    }
    if (self && !mReplies.empty() && !mDelivery.isActive())
        mDelivery.start();
}
