#include "core/FileExtensions.h"

#include "core/PreferencesModule.h"
#include "core/ShowTransferPaths.h"
#include "core/StringExtensions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace FileExtensions {

namespace {

QString resourcesOverride;

// Every entry of a folder, in name order, hidden ones included; links are listed, not followed.
QFileInfoList Entries(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
}

bool IsRealFolder(const QFileInfo &info)
{
    return info.isDir() && !info.isSymLink();
}

} // namespace

QString GetResourcesFolder()
{
    if (!resourcesOverride.isEmpty())
        return resourcesOverride;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
}

void SetResourcesFolder(const QString &folder)
{
    resourcesOverride = StringExtensions::PathStripTrailingSlash(folder);
}

QString DesktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!PreferencesModule::Preferences)
        return desktop;
    return PreferencesModule::Preferences->StringValue(QStringLiteral("DesktopFolder"), desktop);
}

bool IsValidBrevantProject(const QString &folder)
{
    // A download's folder holds a show.cfg long before the rest of the show has come.
    if (ShowTransferPaths::IsArrivalFolder(folder))
        return false;
    const QFileInfo info(folder);
    return info.isDir() && QFileInfo::exists(QDir(folder).filePath(QStringLiteral("show.cfg")));
}

bool ReadingRefused(const QString &path)
{
    // Qt's readability test asks with the real user's rights, which an administrator's process
    // overrides in its answer but not in its reads: only an open says what a read would meet.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor >= 0) {
        ::close(descriptor);
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

bool CopyFileOrFolder(const QString &source, const QString &destinationFolder, bool copyDotFiles)
{
    const QFileInfo info(source);
    const QString target = QDir(destinationFolder).filePath(info.fileName());
    if (info.isSymLink()) {
        // Copied as a link: following it could copy a tree into itself.
        return QFile::link(info.symLinkTarget(), target);
    }
    if (!info.isDir()) {
        if (!info.exists())
            return false;
        if (!copyDotFiles && info.fileName().startsWith(QLatin1Char('.')))
            return true;
        return QFile::copy(source, target);
    }
    QDir().mkdir(target);
    if (!QFileInfo(target).isDir())
        return false;
    for (const QFileInfo &entry : Entries(source))
        if (!CopyFileOrFolder(entry.filePath(), target, copyDotFiles))
            return false;
    return true;
}

bool CopyFolderTo(const QString &source, const QString &destination, bool copyDotFiles)
{
    if (!IsRealFolder(QFileInfo(source)))
        return true;
    QDir().mkpath(destination);
    if (!QFileInfo(destination).isDir())
        return false;
    for (const QFileInfo &entry : Entries(source))
        if (!CopyFileOrFolder(entry.filePath(), destination, copyDotFiles))
            return false;
    return true;
}

int DeleteEntireFolder(const QString &folder, bool continueOnError)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.exists() || !IsRealFolder(info))
        return 0;

    QFileInfoList files;
    QFileInfoList folders;
    for (const QFileInfo &entry : Entries(folder))
        (IsRealFolder(entry) ? folders : files).append(entry);

    int firstError = 0;
    auto failed = [&](int code) {
        if (firstError == 0)
            firstError = code;
        return !continueOnError;
    };
    for (const QFileInfo &file : files) {
        QFile entry(file.filePath()); // a link is removed itself, its target stays
        if (!entry.remove() && failed(entry.error() != QFileDevice::NoError ? int(entry.error())
                                                                             : int(QFileDevice::RemoveError)))
            return firstError;
    }
    for (const QFileInfo &sub : folders) {
        const int code = DeleteEntireFolder(sub.filePath(), continueOnError);
        if (code != 0 && failed(code))
            return firstError;
    }
    if (firstError != 0)
        return firstError;
    return QDir().rmdir(folder) ? 0 : int(QFileDevice::RemoveError);
}

QString NewFolderItemCreatePath(const QString &path)
{
    const QString directory = StringExtensions::PathDir(StringExtensions::PathNormalize(path));
    for (qsizetype slash = directory.indexOf(QLatin1Char('/')); slash >= 0;
         slash = directory.indexOf(QLatin1Char('/'), slash + 1)) {
        const QString folder = StringExtensions::PlatformPath(directory.left(slash + 1));
        if (!QFileInfo::exists(folder))
            QDir().mkdir(folder);
    }
    return StringExtensions::PlatformPath(path);
}

std::unique_ptr<QFile> OpenOrCreate(const QString &file)
{
    auto stream = std::make_unique<QFile>(file);
    if (!stream->open(QIODevice::ReadWrite))
        return nullptr;
    return stream;
}

} // namespace FileExtensions
