/*
 * Walks the show folder once and sends its items strictly one after another. Start fills mItems,
 * Next takes the first into mCurrent, Request sends it, and the acknowledgement calls Next again.
 * mFailed and mFinishing both end this chain, and each step tests them because timers and replies
 * can still arrive afterwards.
 */
#include "app/UploadShowWindow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include "controls/SuperPushButton.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/TransportCodes.h"
#include "panels/DeferredNotice.h"

namespace {
constexpr qint64 kMethodNotAllowed = 405;
}

UploadShowWindow::UploadShowWindow(std::shared_ptr<Brevant> device, const QString &folder, QWidget *parent)
    : ShowTransferWindow(QStringLiteral("Upload Show"),
                         "Uploading " + QDir(StringExtensions::PathStripTrailingSlash(folder)).dirName(), parent),
      mBrevant(std::move(device)), mFolder(StringExtensions::PathStripTrailingSlash(folder))
{
    mName = QDir(mFolder).dirName();
}

void UploadShowWindow::Start()
{
    QStringList entries;
    QDirIterator it(mFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Links are not followed out of the show.
        if (it.fileInfo().isSymLink())
            continue;
        entries.append(QDir(mFolder).relativeFilePath(it.filePath()));
    }
    // A folder sorts before what it holds.
    entries.sort();
    // The empty path stands for the show's folder, giving "shows/Tour/" for a show named Tour. It
    // goes first, so a device that refuses the folder stops the upload before any file is sent.
    mItems.append(Item{true, QString()});
    for (const QString &entry : std::as_const(entries))
        mItems.append(Item{QFileInfo(QDir(mFolder).filePath(entry)).isDir(), entry});
    // Sending begins from the event loop, once the show event that called Start is over.
    QTimer::singleShot(0, this, &UploadShowWindow::Next);
}

void UploadShowWindow::Next()
{
    if (mFailed || mFinishing || !mBrevant)
        return;
    if (mItems.isEmpty()) {
        mLog->setText(QStringLiteral("Done"));
        Finish(kFinishDelayMs);
        return;
    }
    // Kept as a member because Request may have to send the same item again.
    mCurrent = mItems.takeFirst();
    Request();
}

void UploadShowWindow::Request()
{
    if (mFailed || mFinishing)
        return;
    const QString target = "shows/" + mName + "/" + mCurrent.relative;
    bool sent = false;
    if (mCurrent.folder) {
        sent = mBrevant->RequestCreateDirectory(QString(), StringExtensions::PathForceTrailingSlash(target), this,
                                                QVariant());
    } else {
        QFile file(QDir(mFolder).filePath(mCurrent.relative));
        if (!file.open(QIODevice::ReadOnly)) {
            // Ends the upload but leaves the window open, so the message can be read.
            mFailed = true;
            mLog->setText("Error reading '" + file.fileName() + "'");
            return;
        }
        sent = mBrevant->RequestStoreFile(QString(), target, file.readAll(), this, QVariant());
    }
    // Nothing was sent, so no reply will come; the same item is tried again every 100 ms until it
    // goes out or a flag stops it.
    if (!sent)
        QTimer::singleShot(100, this, &UploadShowWindow::Request);
}

void UploadShowWindow::Finish(int delayMs)
{
    // Set before the wait, so a late acknowledgement or error changes nothing. A finished and a
    // cancelled upload both end here, with the same signal and accept().
    mFinishing = true;
    QTimer::singleShot(delayMs, this, [this] {
        emit NotifyUploadFinished(this, mFolder, mBrevant.get());
        QDialog::accept();
    });
}

void UploadShowWindow::reject()
{
    // After a failure the window just closes without DELETE SHOW: when the folder was refused with
    // 405, that command would name the show already on the device.
    if (mFailed || !Started() || mFinishing || !mBrevant) {
        QDialog::reject();
        return;
    }
    // What arrived so far goes again.
    // The message outlives the window, which closes in a moment.
    if (!mBrevant->SendKelscript("DELETE SHOW \"" + mName + "\"", nullptr, QVariant(), -1))
        DeferredNotice::TellNotSent(nullptr, *mBrevant,
                                    "The part of the show \"" + mName + "\" uploaded so far could not be deleted.");
    mLog->setText(QStringLiteral("Cancelled"));
    Finish(kCancelDelayMs);
}

void UploadShowWindow::FILE_ReceiveACK(const QString &, qint64, const QVariant &)
{
    // The reply's path is not looked at; this relies on there being one request at a time.
    Next();
}

// Listings and downloads are never requested here, so there is nothing to handle.
void UploadShowWindow::FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &)
{
}

void UploadShowWindow::FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &)
{
    if (mFailed || mFinishing)
        return;
    // A lost connection is no failure: mCurrent is sent again from its start, with no limit on the
    // number of tries.
    if (errorCode == TransportCodes::LostConnection) {
        Request();
        return;
    }
    mFailed = true;
    if (errorCode == kMethodNotAllowed)
        mLog->setText(QStringLiteral("ERROR: Cannot overwrite existing show file."));
    else
        mLog->setText("Error " + QString::number(errorCode) + " occurred for '" + path + "'");
    qCWarning(lcUi).noquote() << "upload of" << mName << "stopped:" << errorCode << path;
}

void UploadShowWindow::FILE_ReceiveObjectData(const QVariant &, const QVariant &) {}
