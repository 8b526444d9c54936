#include "panels/UploadFileWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/Logging.h"
#include "device/Brevant.h"
#include "platform/Dialogs.h"

UploadFileWindow::UploadFileWindow(Brevant *device, const QString &dstPath, const QStringList &items, QWidget *parent)
    : QDialog(parent), mBrevant(device), mDstPath(dstPath)
{
    setWindowTitle(QStringLiteral("Upload"));
    setModal(true);
    resize(360, 90);
    mStatus = new QLabel(this);
    mStatus->setGeometry(20, 14, 320, 20);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(260, 50, 80, 26);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (!items.isEmpty()) {
        const QString localRoot = QFileInfo(items.first()).absoluteDir().absolutePath();
        for (const QString &item : items)
            AddItem(item, localRoot);
    }
}

UploadFileWindow::~UploadFileWindow() = default;

QStringList UploadFileWindow::PendingPaths() const
{
    QStringList paths;
    for (qsizetype i = std::max<qsizetype>(0, mCurrent); i < mSteps.size(); ++i)
        paths << mSteps[i].devicePath;
    return paths;
}

void UploadFileWindow::AddItem(const QString &localPath, const QString &localRoot)
{
    const QFileInfo info(localPath);
    const QString below = QDir(localRoot).relativeFilePath(info.absoluteFilePath());
    if (info.isDir()) {
        mSteps.append({mDstPath + below + QLatin1Char('/'), QString()});
        const QFileInfoList entries =
            QDir(info.absoluteFilePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries)
            AddItem(entry.absoluteFilePath(), localRoot);
    } else {
        mSteps.append({mDstPath + below, info.absoluteFilePath()});
    }
}

void UploadFileWindow::ShowModal()
{
    QTimer::singleShot(0, this, &UploadFileWindow::Next);
    platform::Dialogs::Open(this);
}

void UploadFileWindow::Next()
{
    if (mFailed)
        return;
    ++mCurrent;
    if (mCurrent >= mSteps.size()) {
        mStatus->setText(QStringLiteral("Done"));
        QTimer::singleShot(closeDelayMs, this, &UploadFileWindow::Finish);
        return;
    }
    const Step &step = mSteps[mCurrent];
    mStatus->setText(step.devicePath);
    if (!mBrevant) {
        Fail(QStringLiteral("The device is no longer available."));
        return;
    }
    // Offline projects answer inside the call: the reply finds mCurrent already pointing at this step.
    bool sent = false;
    if (step.localFile.isEmpty()) {
        sent = mBrevant->RequestCreateDirectory(QString(), step.devicePath, this, QVariant::fromValue(qlonglong(mCurrent)));
    } else {
        QFile file(step.localFile);
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(QStringLiteral("Could not read ") + step.localFile);
            return;
        }
        sent = mBrevant->RequestStoreFile(QString(), step.devicePath, file.readAll(), this,
                                          QVariant::fromValue(qlonglong(mCurrent)));
    }
    if (!sent)
        Fail(QStringLiteral("No connection to the device is free."));
}

void UploadFileWindow::Advance(const QVariant &userData)
{
    // A reply for another step than the current one is late or foreign.
    if (userData.toLongLong() != mCurrent)
        return;
    QTimer::singleShot(0, this, &UploadFileWindow::Next);
}

void UploadFileWindow::FILE_ReceiveACK(const QString &, qint64, const QVariant &userData)
{
    Advance(userData);
}

void UploadFileWindow::FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData)
{
    if (userData.toLongLong() != mCurrent || mCurrent < 0 || mCurrent >= mSteps.size())
        return;
    if (errorCode == 405 && mSteps[mCurrent].localFile.isEmpty()) {
        // The folder is there already: its files stay, and the upload goes on into it.
        emit CollapseRowForPath(this, path);
        Advance(userData);
        return;
    }
    Fail(QStringLiteral("Could not upload %1 (error %2).").arg(mSteps[mCurrent].devicePath).arg(errorCode));
}

void UploadFileWindow::FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) {}

void UploadFileWindow::FILE_ReceiveObjectData(const QVariant &, const QVariant &) {}

void UploadFileWindow::Fail(const QString &text)
{
    qCWarning(lcUi).noquote() << "upload stopped:" << text;
    mFailed = true;
    mStatus->setText(text);
}

void UploadFileWindow::Finish()
{
    emit NotifyUploadFinished(this, mDstPath);
    accept();
}
