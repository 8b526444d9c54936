/*
 * Walks the show's folder tree with one request outstanding at a time. Next takes an item off the
 * queues, Request sends for it, and the reply handlers queue what a listing names or write a
 * file's data, then call Next again. mCurrent and mListing describe the item in progress, and
 * replies are matched against them. Once mStopped is set, by success or failure, later replies
 * change nothing.
 */
#include "app/DownloadShowWindow.h"

#include <QDir>
#include <QLabel>
#include <QSaveFile>
#include <QTimer>

#include "controls/SuperPushButton.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/TransportCodes.h"

namespace {
// Whether path names an item directly inside folder, and nothing that climbs out of it.
bool IsChildOf(const QString &path, const QString &folder)
{
    if (!path.startsWith(folder))
        return false;
    // For folder "shows/A/", the path "shows/A/cues/" leaves "cues" and passes, while
    // "shows/A/cues/Main" leaves "cues/Main" and fails. Names become local paths, so ".." or a
    // backslash must not get through.
    const QString name = StringExtensions::PathStripTrailingSlash(path.mid(folder.size()));
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(u'/') && !name.contains(u'\\');
}
} // namespace

DownloadShowWindow::DownloadShowWindow(std::shared_ptr<Brevant> device, const QString &showPath,
                                       const QString &destination, QWidget *parent)
    : ShowTransferWindow(QStringLiteral("Download Show"), "Downloading " + StringExtensions::PathLeaf(showPath), parent),
      mBrevant(std::move(device)), mRoot(StringExtensions::PathForceTrailingSlash(showPath))
{
    mLocalRoot = QDir(destination).filePath(StringExtensions::PathLeaf(showPath));
}

void DownloadShowWindow::Start()
{
    mFolders.append(mRoot);
    QTimer::singleShot(0, this, &DownloadShowWindow::Next);
}

QString DownloadShowWindow::LocalPath(const QString &devicePath) const
{
    // With mRoot "shows/A/", the first 8 characters go, so "shows/A/cues/Main/" becomes
    // "cues/Main" below mLocalRoot.
    return QDir(mLocalRoot).filePath(StringExtensions::PathStripTrailingSlash(devicePath.mid(mRoot.size())));
}

void DownloadShowWindow::Next()
{
    if (mStopped || !mBrevant)
        return;
    // Files wait until no folder is left to list, so the local folder of each file exists before
    // it is written, and empty folders are created too.
    if (!mFolders.isEmpty()) {
        mCurrent = mFolders.takeFirst();
        if (!QDir().mkpath(mCurrent == mRoot ? mLocalRoot : LocalPath(mCurrent))) {
            Fail("Error creating '" + LocalPath(mCurrent) + "'");
            return;
        }
        mListing = true;
        Request();
        return;
    }
    if (!mFiles.isEmpty()) {
        mCurrent = mFiles.takeFirst();
        mListing = false;
        Request();
        return;
    }
    // Set before the delay, so that a late reply cannot start anything during it.
    mStopped = true;
    mLog->setText(QStringLiteral("Done"));
    QTimer::singleShot(kFinishDelayMs, this, [this] {
        emit NotifyDownloadFinished(this, mLocalRoot);
        accept();
    });
}

void DownloadShowWindow::Request()
{
    const bool sent = mListing ? mBrevant->GetDirectoryListingFromPath(QString(), mCurrent, this, QVariant())
                               : mBrevant->RequestLoadFile(QString(), mCurrent, this, QVariant());
    // Every connection busy: the same item a moment later.
    if (!sent)
        QTimer::singleShot(100, this, &DownloadShowWindow::Request);
}

void DownloadShowWindow::Fail(const QString &text)
{
    mStopped = true;
    mLog->setText(text);
    qCWarning(lcUi).noquote() << "download of" << mRoot << "stopped:" << text;
}

void DownloadShowWindow::FILE_ReceiveACK(const QString &, qint64, const QVariant &) {}

void DownloadShowWindow::FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &, qint64, bool isFolder,
                                                   const QVariant &)
{
    if (mStopped || !mListing)
        return;
    // An empty path ends the listing; only then may the next item be taken.
    if (path.isEmpty()) {
        Next();
        return;
    }
    if (!IsChildOf(path, mCurrent)) {
        // A listing may name the folder itself, which is skipped without a warning.
        if (StringExtensions::PathForceTrailingSlash(path) != mCurrent)
            qCWarning(lcUi).noquote() << "download: listed item outside the show ignored:" << path;
        return;
    }
    if (isFolder)
        mFolders.append(StringExtensions::PathForceTrailingSlash(path));
    else
        mFiles.append(StringExtensions::PathStripTrailingSlash(path));
}

void DownloadShowWindow::FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &)
{
    if (mStopped)
        return;
    // mCurrent and mListing are unchanged, so this repeats the same item; any other error ends the
    // whole download.
    if (errorCode == TransportCodes::LostConnection) {
        Request();
        return;
    }
    Fail("Error " + QString::number(errorCode) + " occurred for '" + path + "'");
}

void DownloadShowWindow::FILE_ReceiveObjectData(const QVariant &data, const QVariant &)
{
    if (mStopped || mListing)
        return;
    QSaveFile file(LocalPath(mCurrent));
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial file under
    // the final name.
    if (!file.open(QIODevice::WriteOnly) || file.write(data.toByteArray()) < 0 || !file.commit()) {
        Fail("Error writing '" + file.fileName() + "'");
        return;
    }
    Next();
}
