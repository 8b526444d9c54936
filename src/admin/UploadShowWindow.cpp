#include "admin/UploadShowWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include "device/RequestReply.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

namespace {
constexpr qint64 kUploadShowRefused = 405;

bool UploadShowSkips(const QString &name)
{
    return platform::StartsWithText(name, QStringLiteral("._")) || platform::StartsWithText(name, QStringLiteral(".DS_"));
}

QString UploadShowQuoted(const QString &text)
{
    return u'"' + text + u'"';
}

// The name the show has on the device: its folder's, as a show made there is named.
QString UploadShowName(const QString &folder)
{
    return CardNames::ShowName(StringExtensions::PathLeaf(folder));
}
} // namespace

UploadShowWindow::UploadShowWindow(std::shared_ptr<Brevant> device, const QString &folder, QWidget *parent)
    : ShowTransferWindow(QStringLiteral("Upload Show"), "Uploading " + UploadShowName(folder),
                         QStringLiteral("Uploading…"), parent),
      mBrevant(std::move(device)), mSrcFolder(folder), mShowName(UploadShowName(folder))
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
        AddFailure(QStringLiteral("ERROR: ") + why);
    };
    // A name the device's delete command cannot carry would later delete another show: refuse it
    // before anything is sent.
    if (!IsSendableShowName(mShowName)) {
        refuse(QStringLiteral("A show name may not hold a double quote, a backslash or a line break."));
        return;
    }
    if (const QString refusal = CardNames::ShowNameRefusal(mShowName); !refusal.isEmpty()) {
        refuse(refusal);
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
    // The show's folder goes by the show's name, which may have lost blanks of the folder's own.
    const qsizetype slash = rest.indexOf(u'/');
    rest.replace(0, slash < 0 ? rest.size() : slash, mShowName);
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
        Stop("The file " + UploadShowQuoted(localPath) + " is no longer on this computer.");
        return;
    }
    if (!mBrevant) {
        Stop(QStringLiteral("The device is no longer available."));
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
            Stop("The file " + UploadShowQuoted(localPath) + " could not be read.");
            return;
        }
    }
    // Each item's request has its own reply, which knows what the item is.
    const StepSequence::Step step = *mStep;
    auto *reply = RequestReply::ForChange(this, QStringLiteral("the upload of ") + target,
                                    info.isDir() ? DeviceCodes::Ack::FolderCreated : DeviceCodes::Ack::Stored);
    const bool showFolder = mCurrentIsShowFolder;
    reply->acknowledged = [this, step, showFolder](const QString &) { ItemUploaded(step, showFolder); };
    reply->failed = [this, step](const RequestOutcome &outcome, const QString &path) {
        ItemFailed(step, outcome, path);
    };
    if (info.isDir())
        mBrevant->RequestCreateDirectory(QString(), target, reply);
    else
        mBrevant->RequestStoreFile(QString(), target, data, reply);
}

void UploadShowWindow::Stop(const QString &text)
{
    if (std::optional<StepSequence::Step> step = std::exchange(mStep, std::nullopt))
        step->Fail(0, mCurrentLocal, text);
    else
        qCWarning(lcUi).noquote() << "upload of" << mShowName << "stopped outside a step:" << text;
}

// The one place a stopped upload is told; a cancel asked before the stop closes instead. The line
// stays until the user closes the window, which then asks about what arrived.
void UploadShowWindow::Stopped(const StepSequence::Failure &failure)
{
    if (failure.outcome && failure.outcome->refusedWith(kUploadShowRefused)) {
        // A show of this name is on the device already: it stays as it is.
        AddFailure(QStringLiteral("ERROR: Cannot overwrite existing show file."));
        mCancelClose = true;
        return;
    }
    mFailure = failure.text;
    AddFailure(QStringLiteral("ERROR: ") + mFailure);
    CancelButton()->setText(QStringLiteral("Close"));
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
    if (outcome.failedInTransportWith(TransportCodes::LostConnection)) {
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
    if (outcome.refusedWith(kUploadShowRefused)) {
        step.Fail(outcome, path);
        return;
    }
    const QString device = UploadShowQuoted(mBrevant ? mBrevant->Identity().deviceName : QString());
    const bool folder = path.endsWith(u'/');
    const QString item = folder ? "The folder " + UploadShowQuoted(path) : UploadShowQuoted(path);
    const QString done = folder ? QStringLiteral("made") : QStringLiteral("stored");
    step.Fail(outcome, path, ItemFailureText(outcome, item + " was not " + done + u'.', {item, done, device}));
}

void UploadShowWindow::reject()
{
    if (mClosing || mCancelling)
        return;
    if (mCancelClose || !Started() || !mBrevant) {
        mClosing = true;
        QDialog::reject();
        return;
    }
    mCancelling = true;
    CancelButton()->setEnabled(false);
    // The request under way finishes first and the run ends as cancelled; after a stop nothing is
    // under way, and the line keeps saying why it stopped.
    if (mSteps && mSteps->Running()) {
        AddProgress(QStringLiteral("Cancelling"));
        mSteps->Cancel();
    } else {
        CancelUpload();
    }
}

void UploadShowWindow::CancelUpload()
{
    if (mClosing)
        return;
    // Only a show folder this window made is this window's to remove.
    if (!mShowFolderMade || !mBrevant) {
        mClosing = true;
        // A folder whose answer was lost may be there all the same: the list shows what is.
        if (!mFailure.isEmpty())
            emit NotifyUploadFinished(this, mSrcFolder, mBrevant.get());
        QDialog::reject();
        return;
    }
    AskToRemovePart();
}

void UploadShowWindow::AskToRemovePart()
{
    const QString show = UploadShowQuoted(mShowName);
    const QString device = UploadShowQuoted(mBrevant->Identity().deviceName);
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Caution;
    if (mFailure.isEmpty()) {
        dialog.message = "Remove the part of the show " + show + " uploaded so far from " + device + "?";
        dialog.explanation = QStringLiteral("The upload was cancelled before the show was whole. What arrived "
                                            "stays on the device unless it is removed.");
    } else {
        dialog.message = "The show " + show + " was only partly uploaded to " + device + ".";
        dialog.explanation = mFailure + QStringLiteral(" Remove what arrived from the device, or keep it there?");
    }
    dialog.actionText = QStringLiteral("Remove");
    dialog.cancelText = QStringLiteral("Keep");
    // Nothing goes from the device on a Return pressed in passing.
    dialog.cancelIsDefault = true;
    DeferredNotice::Ask(this, dialog, this, [this](platform::MessageAnswer answer) {
        if (answer == platform::MessageAnswer::Action)
            RemovePart();
        else
            KeepPart();
    });
}

void UploadShowWindow::RemovePart()
{
    if (mClosing || !mBrevant)
        return;
    mClosing = true;
    AddProgress("Removing " + UploadShowQuoted(mShowName));
    auto *reply = RequestReply::ForAnswer(this, QStringLiteral("the removal of ") + UploadShowQuoted(mShowName));
    reply->answered = [this](const RequestOutcome &outcome) { RemovalAnswered(outcome); };
    mBrevant->SendKelscript("DELETE SHOW " + UploadShowQuoted(mShowName), reply, -1);
    // The device's answer, or its failure, closes the window at once; without one the timer does.
    StartCloseTimer(kCancelDelayMs, [this] { emit NotifyUploadFinished(this, mSrcFolder, mBrevant.get()); });
}

void UploadShowWindow::KeepPart()
{
    if (mClosing)
        return;
    mClosing = true;
    // The show's rows then list the part that stayed.
    emit NotifyUploadFinished(this, mSrcFolder, mBrevant.get());
    QDialog::reject();
}

void UploadShowWindow::RemovalAnswered(const RequestOutcome &outcome)
{
    StopCloseTimer();
    // A device that turns the command down may still answer it with a page that says so.
    const QString page = QString::fromUtf8(outcome.page().left(200)).trimmed();
    const bool refusedInWords = outcome.ok() && page.startsWith(QLatin1String("Error:"), Qt::CaseInsensitive);
    if (!outcome.ok() || refusedInWords) {
        qCWarning(lcUi).noquote() << "the removal of the part uploaded of" << mShowName << "failed:"
                                  << (refusedInWords ? page : DescribeOutcome(outcome));
        const QString part = "The part of the show " + UploadShowQuoted(mShowName) + " uploaded so far";
        const QString device = UploadShowQuoted(mBrevant ? mBrevant->Identity().deviceName : QString());
        const QString message = ChangeFailureText(outcome, part + " is still on " + device + u'.',
                                                  {part, QStringLiteral("removed"), device});
        const QString why = refusedInWords ? "The device did not remove it. It answered: " + page
                            : outcome.unanswered() ? outcome.message()
                                                   : "The device did not remove it. " + outcome.message();
        // Told over the window that opened this one, which outlives it.
        DeferredNotice::Tell(parentWidget(), message, why);
        // The show list then shows what the device holds.
        emit NotifyUploadFinished(this, mSrcFolder, mBrevant.get());
    }
    if (isVisible())
        QDialog::reject();
}
