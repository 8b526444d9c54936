/*
 * Plans an upload as a flat list of jobs, then works through it one request at a time. The
 * constructor fills the list, and ShowModal queues the first Next inside the dialog's own event
 * loop. Next sends the job at mNext with that index as user data; the matching answer advances
 * mNext and queues Next again. Once mDone is set, by Fail or Finished, later answers and queued
 * calls do nothing.
 */
#include "admin/UploadFileWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "platform/Ui.h"

namespace {
// A folder that exists already answers a create request so.
constexpr qint64 kFolderExists = 405;
// How long "Done" stays on show before the window closes by itself.
constexpr int kCloseDelayMs = 1000;
} // namespace

UploadFileWindow::UploadFileWindow(std::shared_ptr<Brevant> device, const QString &dstPath, const QStringList &items,
                                   QWidget *parent)
    : QDialog(parent), mBrevant(std::move(device)), mDstPath(dstPath), mLabel(new QLabel(this)),
      mProgress(new QProgressBar(this)), mCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Upload"));
    setFixedSize(420, 110);
    mLabel->setGeometry(20, 14, 380, 20);
    mProgress->setGeometry(20, 40, 380, 16);
    mCancel->setGeometry(320, 70, 80, 26);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    mCloseTimer.setSingleShot(true);
    mCloseTimer.setInterval(kCloseDelayMs);
    connect(&mCloseTimer, &QTimer::timeout, this, [this] {
        // Emitted before accept(), so receivers run while the dialog is still open.
        emit NotifyUploadFinished(this, mDstPath);
        accept();
    });
    if (!items.isEmpty()) {
        // The folder holding the first item is the root for all items: with /a/Show first, the
        // root is /a, and /a/Show/x.txt goes to mDstPath + "Show/x.txt".
        const QString root = QFileInfo(items.first()).absolutePath();
        for (const QString &item : items)
            Plan(QFileInfo(item).absoluteFilePath(), root);
    }
    mProgress->setRange(0, int(mJobs.size()));
}

void UploadFileWindow::Plan(const QString &localPath, const QString &root)
{
    const QFileInfo info(localPath);
    QString relative = QDir(root).relativeFilePath(localPath);
    if (info.isDir()) {
        // A folder is queued ahead of its contents, so it is created before anything is stored in
        // it.
        mJobs.append({localPath, mDstPath + relative + u'/', true});
        const QFileInfoList entries =
            QDir(localPath).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo &entry : entries)
            Plan(entry.absoluteFilePath(), root);
    } else {
        mJobs.append({localPath, mDstPath + relative, false});
    }
}

QStringList UploadFileWindow::plannedPaths() const
{
    QStringList paths;
    for (const Job &job : mJobs)
        paths << job.devicePath;
    return paths;
}

void UploadFileWindow::ShowModal()
{
    // Next gives up while the window is hidden, so the first call has to wait until exec() has
    // shown it.
    QTimer::singleShot(0, this, &UploadFileWindow::Next);
    exec();
}

void UploadFileWindow::Next()
{
    // Closing the window with Cancel does not set mDone; the visibility test is what ends the run
    // then.
    if (mDone || !isVisible())
        return;
    // mNext also counts the finished jobs: with three jobs the bar shows 0, 1, 2 and finally 3.
    mProgress->setValue(mNext);
    if (mNext >= mJobs.size()) {
        Finished();
        return;
    }
    const Job &job = mJobs[mNext];
    mLabel->setText(QStringLiteral("Uploading ") + QFileInfo(job.localPath).fileName() + QStringLiteral("…"));
    bool sent = false;
    if (!mBrevant) {
        sent = false;
    } else if (job.folder) {
        sent = mBrevant->RequestCreateDirectory(QString(), job.devicePath, this, mNext);
    } else {
        QFile file(job.localPath);
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(QStringLiteral("The file \"") + job.localPath + QStringLiteral("\" could not be read."));
            return;
        }
        sent = mBrevant->RequestStoreFile(QString(), job.devicePath, file.readAll(), this, mNext);
    }
    if (!sent)
        Fail(QStringLiteral("The upload could not be started because the Brevant is busy. Please try again."));
}

void UploadFileWindow::FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData)
{
    Q_UNUSED(path);
    Q_UNUSED(ackType);
    // An answer counts only for the job now waiting, so a repeated one cannot skip a job.
    if (mDone || userData.toInt() != mNext)
        return;
    ++mNext;
    // An offline project answers inside the request: go on from the event loop.
    QTimer::singleShot(0, this, &UploadFileWindow::Next);
}

void UploadFileWindow::FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData)
{
    if (mDone || userData.toInt() != mNext)
        return;
    // The same code for a file is a failure and ends the upload.
    if (errorCode == kFolderExists && mJobs[mNext].folder) {
        // The folder is there already: its contents stay, and the upload goes on into it.
        qCInfo(lcDevice) << "upload goes on into the existing folder" << path;
        ++mNext;
        QTimer::singleShot(0, this, &UploadFileWindow::Next);
        return;
    }
    Fail(QStringLiteral("The upload of \"") + path + QStringLiteral("\" failed (error ") + QString::number(errorCode)
         + QStringLiteral(")."));
}

void UploadFileWindow::FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) {}

void UploadFileWindow::FILE_ReceiveObjectData(const QVariant &, const QVariant &) {}

void UploadFileWindow::Fail(const QString &text)
{
    // Set at once, while the message waits for the event loop, since Fail may run inside a
    // request's callback.
    mDone = true;
    QTimer::singleShot(0, this, [this, text] {
        platform::Ui::Current().Message(text);
        reject();
    });
}

void UploadFileWindow::Finished()
{
    mDone = true;
    mLabel->setText(QStringLiteral("Done"));
    mCancel->setEnabled(false);
    mCloseTimer.start();
}
