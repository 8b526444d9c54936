#include "panels/UploadFileWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "controls/SuperPushButton.h"
#include "core/CardNames.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceErrorText.h"
#include "device/DeviceStatus.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowWrite.h"
#include "device/TransportCodes.h"
#include "panels/TransferDialogControls.h"
#include "platform/Dialogs.h"

namespace {
constexpr qint64 kUploadFileExists = 405;
}

UploadFileWindow::UploadFileWindow(ShowFileRequests *files, DeviceStatus *device, const QString &dstPath,
                                   const QStringList &items, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mDevice(device), mDstPath(dstPath)
{
    mFiles.Set(files);
    setWindowTitle(QStringLiteral("Upload File"));
    setModal(true);
    const TransferDialogControls controls =
        MakeTransferDialogControls(this, QStringLiteral("Uploading Files"), QStringLiteral("Uploading…"));
    mTitle = controls.title;
    mProgress = controls.progress;
    mCancelButton = controls.cancel;
    mStatus = controls.progressText;
    connect(mCancelButton, &SuperPushButton::Action, this, &UploadFileWindow::reject);
    mRetryTimer.setSingleShot(true);
    connect(&mRetryTimer, &QTimer::timeout, this, &UploadFileWindow::UploadPath);
    mRun = new StepSequence(this);
    mRun->done = [this] { Uploaded(); };
    mRun->failed = [this](const StepSequence::Failure &failure) { mStatus->setText(failure.text); };
    if (!items.isEmpty()) {
        const QString localRoot = QFileInfo(items.first()).absoluteDir().absolutePath();
        for (const QString &item : items) {
            const QFileInfo info(item);
            if (info.isDir() && !info.isSymLink())
                AddDirectoryToQueue(info.absoluteFilePath(), localRoot);
            else if (!info.isDir())
                AddFileToQueue(info.absoluteFilePath(), localRoot);
            else
                qCInfo(lcUi).noquote() << "upload: the link" << item << "is not followed";
        }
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

QString UploadFileWindow::DroppedName(const QString &localPath, const QString &localRoot)
{
    const QString below = QDir(localRoot).relativeFilePath(localPath);
    return below.section(u'/', 0, 0);
}

void UploadFileWindow::AddFileToQueue(const QString &localPath, const QString &localRoot)
{
    mSteps.append({mDstPath + QDir(localRoot).relativeFilePath(localPath), localPath, false,
                   DroppedName(localPath, localRoot)});
}

void UploadFileWindow::AddDirectoryToQueue(const QString &localPath, const QString &localRoot)
{
    mSteps.append({mDstPath + QDir(localRoot).relativeFilePath(localPath) + QLatin1Char('/'), localPath, true,
                   DroppedName(localPath, localRoot)});
    const QFileInfoList entries =
        QDir(localPath).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList folders;
    for (const QFileInfo &entry : entries) {
        // A link to a folder may lead round in a circle or out of what was dropped: none is followed.
        if (entry.fileName().startsWith(QLatin1Char('.')) || (entry.isSymLink() && entry.isDir()))
            continue;
        if (entry.isDir())
            folders << entry.absoluteFilePath();
        else
            AddFileToQueue(entry.absoluteFilePath(), localRoot);
    }
    for (const QString &folder : std::as_const(folders))
        AddDirectoryToQueue(folder, localRoot);
}

void UploadFileWindow::ShowModal()
{
    mProgress->setRange(0, int(std::max<qsizetype>(0, mSteps.size() - 1)));
    const DeviceStatus *device = mDevice.Get();
    mStatus->setText("Starting upload of files to '" + (device ? device->Name() : QString()) + "'.");
    // Every name is judged before the first goes; a refused one stops all, and stays in view.
    for (const Step &step : std::as_const(mSteps)) {
        if (const QString refusal = CardNames::Refusal(StringExtensions::PathLeaf(step.devicePath));
            !refusal.isEmpty()) {
            mStatus->setText(refusal);
            mCancelButton->setText(QStringLiteral("Close"));
            platform::Dialogs::Open(this);
            return;
        }
    }
    for (qsizetype i = 0; i < mSteps.size(); ++i) {
        mRun->Append(mSteps[i].devicePath, [this, i](const StepSequence::Step &step) {
            mCurrent = i;
            mRetries = 0;
            mProgress->setValue(int(i));
            mStep = step;
            // The reply of a request under way is of no use once the window closes.
            step.SetCanceller([this, step] {
                mRetryTimer.stop();
                mStep.reset();
                step.Cancelled();
            });
            UploadPath();
        });
    }
    QTimer::singleShot(0, this, [this] {
        if (!mTerminate)
            mRun->Start();
    });
    platform::Dialogs::Open(this);
}

void UploadFileWindow::Uploaded()
{
    mCurrent = mSteps.size();
    mProgress->setValue(mProgress->maximum());
    mCancelButton->setEnabled(mErrors > 0);
    if (mErrors > 0) {
        // What failed stays in view until the user closes the window; the folder's list shows what
        // the device holds.
        mStatus->setText(mFirstError + (mErrors > 1 ? QStringLiteral(" (%1 items failed)").arg(mErrors) : QString()));
        mCancelButton->setText(QStringLiteral("Close"));
        emit NotifyUploadFailed(this, mDstPath, mUnanswered);
        return;
    }
    mStatus->setText(QStringLiteral("Done"));
    QTimer::singleShot(closeDelayMs, this, &UploadFileWindow::Finish);
}

void UploadFileWindow::UploadPath()
{
    if (!mStep || mTerminate || mCurrent < 0 || mCurrent >= mSteps.size())
        return;
    const Step &step = mSteps[mCurrent];
    ShowFileRequests *files = mFiles.Get();
    if (!files) {
        Fail(QStringLiteral("The device is no longer available."));
        return;
    }
    const QFileInfo info(step.localPath);
    if (!info.exists()) {
        Fail("Error: File '" + step.localPath + "' does not exist.");
        return;
    }
    mStatus->setText((step.folder ? QStringLiteral("Creating ") : QStringLiteral("Uploading ")) + step.devicePath);
    QByteArray data;
    if (!step.folder) {
        QFile file(step.localPath);
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
        if (!file.isOpen() || file.error() != QFileDevice::NoError || data.size() != file.size()) {
            Fail(QStringLiteral("Could not read ") + step.localPath);
            return;
        }
    }
    const qsizetype index = mCurrent;
    ShowWrite write = step.folder ? ShowWrite::MakeFolder(step.devicePath) : ShowWrite::StoreFile(step.devicePath, data);
    // A file the user did not agree to replace is looked for first, and one there is kept.
    if (!step.folder)
        write.OnTaken(replacing.contains(step.dropped) ? ShowWrite::Taken::Replace : ShowWrite::Taken::Refuse);
    // A show made afresh lacks the folder of its files: what goes straight into it makes it.
    const QString parent = StringExtensions::PathDir(StringExtensions::PathStripTrailingSlash(step.devicePath));
    if (const QString kind = ShowWrite::KindFolderOf(mDstPath + u'x'); !kind.isEmpty() && parent == mDstPath)
        write.MakingFolder(kind);
    auto *reply = RequestReply::ForChange(this, (step.folder ? QStringLiteral("the upload of the folder ")
                                                       : QStringLiteral("the upload of ")) + step.devicePath,
                                    write.Acknowledgement());
    reply->acknowledged = [this, index](const QString &) { Advance(index); };
    reply->failed = [this, index](const RequestOutcome &outcome, const QString &path) { ItemFailed(index, outcome, path); };
    write.Send(files, reply);
}

// The item has ended, stored or told as failed: the next one goes.
void UploadFileWindow::Advance(qsizetype index)
{
    // A reply for another step than the current one is late.
    if (mTerminate || index != mCurrent || !mStep)
        return;
    const StepSequence::Step step = *std::exchange(mStep, std::nullopt);
    // From the event loop, not inside this answer.
    QTimer::singleShot(0, this, [step] { step.Done(); });
}

void UploadFileWindow::ItemFailed(qsizetype index, const RequestOutcome &outcome, const QString &path)
{
    if (mTerminate || index != mCurrent || mCurrent < 0 || mCurrent >= mSteps.size())
        return;
    const Step &step = mSteps[mCurrent];
    if (outcome.refusedWith(kUploadFileExists) && step.folder) {
        // The folder is there already: its files stay, and the upload goes on into it.
        emit CollapseRowForPath(this, path);
        Advance(index);
        return;
    }
    // A connection lost on the way, or refused before the request went, is tried again a few times.
    const bool connectionLost = outcome.failedInTransportWith(TransportCodes::LostConnection) ||
                                outcome.notSentFor(TransportCodes::LostConnection);
    if (connectionLost && mRetries < kMaxRetries) {
        ++mRetries;
        mRetryTimer.start(retryDelayMs);
        return;
    }
    if (outcome.unanswered())
        mUnanswered = true;
    const DeviceStatus *device = mDevice.Get();
    const QString from = u'"' + (device ? device->Name() : QString()) + u'"';
    const QString item = (step.folder ? QStringLiteral("The folder \"") : QStringLiteral("\"")) + step.devicePath + u'"';
    const QString done = step.folder ? QStringLiteral("made") : QStringLiteral("stored");
    const QString line =
        ItemFailureText(outcome, item + " was not " + done + u'.', {item, done, from});
    qCWarning(lcUi).noquote() << "upload:" << line;
    mStatus->setText(line);
    if (mErrors++ == 0)
        mFirstError = line;
    Advance(index);
}

// Stops the upload; the run tells it, once, through its failure.
void UploadFileWindow::Fail(const QString &text)
{
    if (std::optional<StepSequence::Step> step = std::exchange(mStep, std::nullopt))
        step->Fail(0, mSteps[mCurrent].localPath, text);
}

void UploadFileWindow::Finish()
{
    if (mTerminate)
        return;
    emit NotifyUploadFinished(this, mDstPath);
    accept();
}

void UploadFileWindow::reject()
{
    mTerminate = true;
    mRun->Cancel();
    mRetryTimer.stop();
    QDialog::reject();
}
