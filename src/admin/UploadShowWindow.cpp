#include "admin/UploadShowWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include "base/Text.h"
#include "controls/SuperPushButton.h"
#include "core/CardNames.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"
#include "panels/RequestReply.h"
#include "support/DeferredNotice.h"

namespace {
constexpr qint64 kUploadShowRefused = 405;

bool UploadShowSkips(const QString &name)
{
    return platform::StartsWithText(name, QStringLiteral("._")) || platform::StartsWithText(name, QStringLiteral(".DS_"));
}

void UploadShowStatusColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}
} // namespace

UploadShowWindow::UploadShowWindow(std::shared_ptr<Brevant> device, const QString &folder, QWidget *parent)
    : ShowTransferWindow(QStringLiteral("Upload Show"), "Uploading " + StringExtensions::PathLeaf(folder),
                         QStringLiteral("Uploading…"), parent),
      mBrevant(std::move(device)), mSrcFolder(folder), mShowName(StringExtensions::PathLeaf(folder))
{
    mSrcParentPath = StringExtensions::PathDir(StringExtensions::PathStripTrailingSlash(folder));
}

bool UploadShowWindow::IsSendableShowName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'"' || c == u'\\' || c == u'/' || c.category() == QChar::Other_Control
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

void UploadShowWindow::Start()
{
    const QString deviceName = mBrevant ? mBrevant->Identity().deviceName : QString();
    AddProgress("Starting upload of \"" + mShowName + "\" to '" + deviceName + "'.");
    // Told in the window, which stays until closed; nothing is sent.
    const auto refuse = [this](const QString &why) {
        mCancelClose = true;
        UploadShowStatusColour(ProgressLabel(), QColor(170, 0, 0));
        AddProgress(QStringLiteral("ERROR: ") + why);
    };
    // A name the device's delete command cannot carry would later delete another show: refuse it
    // before anything is sent.
    if (!IsSendableShowName(mShowName)) {
        refuse(QStringLiteral("A show name may not hold a double quote, a backslash or a line break."));
        return;
    }
    // A project folder has no show tree: its paths would land at the top of the local disk.
    if (!mBrevant || mBrevant->IsOffline()) {
        refuse(QStringLiteral("A show can only be uploaded to a device on the network."));
        return;
    }
    AddDirectoryToQueue(mSrcFolder);
    // Every name is judged before the first goes: a show never lands half uploaded for one of them.
    for (const QString &path : std::as_const(mUploadQueue)) {
        if (const QString refusal = CardNames::Refusal(StringExtensions::PathLeaf(DevicePath(path)));
            !refusal.isEmpty()) {
            mUploadQueue.clear();
            refuse(refusal);
            return;
        }
    }
    ProgressIndicator()->setValue(1);
    mUploadItemCount = mUploadQueue.size() - 1;
    ProgressIndicator()->setRange(0, int(std::max<qint64>(0, mUploadItemCount)));
    mSteps = new StepSequence(this);
    mSteps->done = [this] { Uploaded(); };
    mSteps->failed = [this](const StepSequence::Failure &failure) { Stopped(failure); };
    mSteps->cancelled = [this] { CancelUpload(); };
    // The queue starts with the show folder itself.
    bool showFolder = true;
    for (const QString &path : std::as_const(mUploadQueue)) {
        mSteps->Append(path, [this, showFolder = std::exchange(showFolder, false)](const StepSequence::Step &step) {
            ProgressIndicator()->setValue(int(mUploadItemCount - (mUploadQueue.size() - 1)));
            mCurrentLocal = mUploadQueue.takeFirst();
            mCurrentIsShowFolder = showFolder;
            mStep = step;
            UploadPath();
        });
    }
    mSteps->Start();
}

void UploadShowWindow::AddDirectoryToQueue(const QString &localPath)
{
    mUploadQueue.append(StringExtensions::PathForceTrailingSlash(localPath));
    const QFileInfoList entries =
        QDir(localPath).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList folders;
    for (const QFileInfo &entry : entries) {
        // A link may lead out of the show or round in a circle: none is followed.
        if (entry.isSymLink() || UploadShowSkips(entry.fileName()))
            continue;
        if (entry.isDir())
            folders.append(entry.filePath());
        else
            mUploadQueue.append(entry.filePath());
    }
    for (const QString &folder : std::as_const(folders))
        AddDirectoryToQueue(folder);
}

QString UploadShowWindow::DevicePath(const QString &localPath) const
{
    QString rest = localPath;
    if (rest.startsWith(mSrcParentPath))
        rest.remove(0, mSrcParentPath.size());
    return QStringLiteral("shows/") + rest;
}

void UploadShowWindow::Uploaded()
{
    ProgressIndicator()->setValue(int(mUploadItemCount));
    AddProgress(QStringLiteral("Done"));
    CancelButton()->setEnabled(false);
    mClosing = true;
    StartCloseTimer(closeDelayMs, [this] { emit NotifyUploadFinished(this, mSrcFolder, mBrevant.get()); });
}

void UploadShowWindow::UploadPath()
{
    if (!mStep) {
        qCWarning(lcUi).noquote() << "upload of" << mShowName << "asked to send" << mCurrentLocal << "outside a step";
        return;
    }
    mStep->SetCanceller(nullptr);
    const QString &localPath = mCurrentLocal;
    const QFileInfo info(localPath);
    if (!info.exists()) {
        Stop("Error: File '" + localPath + "' does not exist.");
        return;
    }
    if (!mBrevant) {
        Stop(QStringLiteral("Error: the device is no longer available."));
        return;
    }
    const QString target = DevicePath(localPath);
    QByteArray data;
    if (info.isDir()) {
        AddPassingProgress("Creating " + target);
    } else {
        AddPassingProgress("Uploading " + target);
        QFile file(localPath);
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
        if (!file.isOpen() || file.error() != QFileDevice::NoError || data.size() != file.size()) {
            Stop("Error: File '" + localPath + "' could not be read.");
            return;
        }
    }
    // Each item's request has its own reply, which knows what the item is.
    const StepSequence::Step step = *mStep;
    auto *reply = RequestReply::For(this, QStringLiteral("the upload of ") + target,
                                    info.isDir() ? DeviceCodes::Ack::FolderCreated : DeviceCodes::Ack::Stored);
    const bool showFolder = mCurrentIsShowFolder;
    reply->acknowledged = [this, step, showFolder](const QString &) { ItemUploaded(step, showFolder); };
    reply->failed = [this, step](const RequestOutcome &outcome, const QString &path) {
        ItemFailed(step, outcome, path);
    };
    if (info.isDir())
        mBrevant->RequestCreateDirectory(QString(), target, reply, QVariant());
    else
        mBrevant->RequestStoreFile(QString(), target, data, reply, QVariant());
}

void UploadShowWindow::Stop(const QString &text)
{
    if (std::optional<StepSequence::Step> step = std::exchange(mStep, std::nullopt))
        step->Fail(0, mCurrentLocal, text);
    else
        qCWarning(lcUi).noquote() << "upload of" << mShowName << "stopped outside a step:" << text;
}

// The one place a stopped upload is told; a cancel asked before the stop closes instead.
void UploadShowWindow::Stopped(const StepSequence::Failure &failure)
{
    if (failure.outcome && failure.outcome->kind() == RequestOutcome::Kind::Refused
        && failure.outcome->code() == kUploadShowRefused) {
        // A show of this name is on the device already: it stays as it is.
        UploadShowStatusColour(ProgressLabel(), QColor(170, 0, 0));
        AddProgress(QStringLiteral("ERROR: Cannot overwrite existing show file."));
        mCancelClose = true;
        return;
    }
    AddProgress(failure.text);
}

void UploadShowWindow::ItemUploaded(const StepSequence::Step &step, bool showFolder)
{
    // A step stopped meanwhile has been told already.
    if (!step.Current() || !mStep || mClosing)
        return;
    mStep.reset();
    ResetRetries();
    if (showFolder)
        mShowFolderMade = true;
    // The next item starts from the event loop, not inside this answer.
    Post([step] { step.Done(); });
}

void UploadShowWindow::ItemFailed(const StepSequence::Step &step, const RequestOutcome &outcome, const QString &path)
{
    if (!step.Current() || !mStep || mClosing)
        return;
    mStep.reset();
    if (mCancelling) {
        Post([step, outcome, path] { step.Fail(outcome, path); });
        return;
    }
    if (outcome.kind() == RequestOutcome::Kind::TransportFailed && outcome.code() == TransportCodes::LostConnection) {
        qCInfo(lcUi).noquote() << "Trying \"" + path + "\" again";
        if (ScheduleRetry([this, step] {
                mStep = step;
                UploadPath();
            })) {
            // Nothing is under way while the retry waits: a cancel need not wait for it.
            step.SetCanceller([this, step] {
                CancelRetry();
                step.Cancelled();
            });
            return;
        }
    }
    if (outcome.kind() == RequestOutcome::Kind::Refused && outcome.code() == kUploadShowRefused) {
        step.Fail(outcome, path);
        return;
    }
    step.Fail(outcome, path, "Error " + QString::number(outcome.code()) + " occurred for '" + path + "'");
}

// The window's requests answer through their own replies; nothing else is asked for it.
void UploadShowWindow::FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &)
{
    qCWarning(lcUi) << "upload: dropped the acknowledgement" << ackType << "of" << path;
}

void UploadShowWindow::FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &, qint64, bool,
                                                 const QVariant &)
{
    qCWarning(lcUi) << "upload: dropped the listing entry" << path;
}

void UploadShowWindow::FILE_ReceiveObjectData(const QVariant &, const QVariant &)
{
    qCWarning(lcUi) << "upload: dropped an object nobody asked for";
}

void UploadShowWindow::FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &)
{
    qCWarning(lcUi) << "upload: dropped the error" << errorCode << "of" << path;
}

void UploadShowWindow::reject()
{
    if (mClosing)
        return;
    if (mCancelClose || !Started() || !mBrevant) {
        mClosing = true;
        QDialog::reject();
        return;
    }
    if (mCancelling)
        return;
    mCancelling = true;
    CancelButton()->setEnabled(false);
    AddProgress(QStringLiteral("Cancelling"));
    // The request under way finishes first and the run ends as cancelled; after a stop nothing is
    // under way.
    if (mSteps && mSteps->Running())
        mSteps->Cancel();
    else
        CancelUpload();
}

void UploadShowWindow::CancelUpload()
{
    if (mClosing)
        return;
    mClosing = true;
    // Only a show folder this window made is this window's to delete.
    if (!mShowFolderMade || !mBrevant) {
        QDialog::reject();
        return;
    }
    mBrevant->SendKelscript("DELETE SHOW \"" + mShowName + "\"", this, QVariant(), -1);
    // The device's answer, or its failure, closes the window at once; without one the timer does.
    StartCloseTimer(kCancelDelayMs, [this] { emit NotifyUploadFinished(this, mSrcFolder, mBrevant.get()); });
}

void UploadShowWindow::HTTP_ReceiveResponse(const QByteArray &text, qint64, const QVariant &, qint64 errorCode)
{
    StopCloseTimer();
    // A device that turns the command down may still answer it with a page that says so.
    const QString page = QString::fromUtf8(text.left(200)).trimmed();
    const bool refused = errorCode != 0 || page.startsWith(QLatin1String("Error:"), Qt::CaseInsensitive);
    if (refused) {
        qCWarning(lcUi).noquote() << "the removal of the cancelled upload of" << mShowName << "failed:"
                                  << (errorCode != 0 ? DeviceErrorLogText(errorCode) : page);
        const QString device = mBrevant ? mBrevant->Identity().deviceName : QString();
        const QString why = errorCode != 0 ? DeviceErrorText(errorCode) : "It answered: " + page;
        // Told over the window that opened this one, which outlives it.
        DeferredNotice::Tell(parentWidget(),
                             "The part of the show \"" + mShowName + "\" uploaded so far is still on \"" + device
                                 + "\".",
                             "The device did not delete it after the upload was cancelled. " + why);
        // The show list then shows what the device holds.
        emit NotifyUploadFinished(this, mSrcFolder, mBrevant.get());
    }
    if (isVisible())
        QDialog::reject();
}
