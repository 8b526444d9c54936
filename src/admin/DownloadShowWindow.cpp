#include "admin/DownloadShowWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

#include "base/Text.h"
#include "controls/SuperPushButton.h"
#include "core/Logging.h"
#include "core/ShowTransferPaths.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/TransportCodes.h"
#include "device/RequestReply.h"
#include "support/DeferredNotice.h"

namespace {

// A downloaded file on its way to the disk. It is written beside its place under a name of its own
// and renamed into place only once it is whole, so neither a failed write nor a program that stops
// halfway leaves a half file where the show's file belongs, and an old copy stays until then. Nothing
// is forced to the disk file by file: waiting for that took longer than fetching a show of small files.
class DownloadShowFile {
public:
    explicit DownloadShowFile(const QString &local) : mLocal(local) {}
    ~DownloadShowFile() { Abandon(); }
    DownloadShowFile(const DownloadShowFile &) = delete;
    DownloadShowFile &operator=(const DownloadShowFile &) = delete;

    bool Open()
    {
        constexpr int kPartNameTries = 100;
        // NewOnly: a file that is not ours is never written into; the next name is tried.
        for (int n = 0; n <= kPartNameTries; ++n) {
            mFile.setFileName(mLocal + QStringLiteral(".part") + (n ? QString::number(n) : QString()));
            if (mFile.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
                return true;
            const QFileInfo taken(mFile.fileName());
            if (!taken.exists() && !taken.isSymLink())
                return false;
        }
        return false;
    }
    QString Name() const { return mFile.fileName(); }
    bool Write(QByteArrayView piece) { return mFile.write(piece.data(), piece.size()) == piece.size(); }
    // The file complete: closed and renamed into place. False (and nothing of it left) when that failed.
    bool Finish()
    {
        const bool written = mFile.flush();
        mFile.close();
        std::error_code failed;
        if (written)
            std::filesystem::rename(mFile.filesystemFileName(), QFileInfo(mLocal).filesystemFilePath(), failed);
        if (!written || failed) {
            mFile.remove();
            return false;
        }
        mFinished = true;
        return true;
    }
    void Abandon()
    {
        if (mFinished || !mFile.isOpen())
            return;
        mFile.close();
        mFile.remove();
    }

private:
    QString mLocal;
    QFile mFile;
    bool mFinished = false;
};

} // namespace

DownloadShowWindow::DownloadShowWindow(std::shared_ptr<Brevant> device, const QString &showPath,
                                       const QString &destination, QWidget *parent, bool replaces)
    : ShowTransferWindow(QStringLiteral("Download Show"), "Downloading " + StringExtensions::PathLeaf(showPath),
                         QStringLiteral("Downloading…"), parent),
      mBrevant(std::move(device)), mShowPath(StringExtensions::PathForceTrailingSlash(showPath)),
      mShowName(StringExtensions::PathLeaf(showPath)), mDstFolder(destination), mReplaces(replaces)
{
    mTarget = QDir(destination).filePath(mShowName);
    mLocalRoot = mTarget;
    if (mReplaces) {
        // Beside the old folder, so that taking its place is a rename on the same disk.
        const QString pattern = QLatin1Char('.') + mShowName + QStringLiteral(".download-XXXXXX");
        QTemporaryDir beside(QDir(destination).filePath(pattern));
        beside.setAutoRemove(false);
        mLocalRoot = beside.isValid() ? beside.path() : QString();
    }
}

DownloadShowWindow::~DownloadShowWindow()
{
    // A file still under way is dropped after its current piece.
    if (mWriterCancelled)
        mWriterCancelled->store(true);
    if (mWriter.joinable())
        mWriter.join();
    // A replacing download that did not take the old folder's place leaves nothing of itself.
    if (mReplaces && !mLocalRoot.isEmpty() && mLocalRoot != mTarget && !mKeepDownload &&
        !QDir(mLocalRoot).removeRecursively())
        qCWarning(lcUi).noquote() << "download: could not remove" << mLocalRoot;
}

void DownloadShowWindow::Start()
{
    AddProgress("Starting download of \"" + mShowName + "\" to '" + QDir::toNativeSeparators(mDstFolder) + "'.");
    mRun = new StepSequence(this);
    mRun->done = [this] { Downloaded(); };
    mRun->failed = [this](const StepSequence::Failure &failure) {
        mStopped = true;
        AddFailure(failure.text);
    };
    if (mLocalRoot.isEmpty()) {
        mStopped = true;
        AddProgress("Error creating a folder in '" + QDir::toNativeSeparators(mDstFolder) + "'");
        return;
    }
    mRun->Append(mShowPath, DownloadStep(mShowPath, true));
    mRun->Start();
}

QString DownloadShowWindow::LocalPath(const QString &devicePath) const
{
    return ShowTransferPaths::LocalPath(mLocalRoot, mShowPath, devicePath);
}

bool DownloadShowWindow::IsCurrent(quint64 ticket) const
{
    return !mTerminate && !mStopped && ticket == mTicket;
}

StepSequence::Body DownloadShowWindow::DownloadStep(const QString &path, bool listing)
{
    return [this, path, listing](const StepSequence::Step &step) {
        mCurrent = path;
        mListing = listing;
        mStep = step;
        // Cancel closes the window at once: the reply under way is of no further use.
        step.SetCanceller([this, step] {
            CancelRetry();
            mStep.reset();
            step.Cancelled();
        });
        ResetRetries();
        Request();
        UpdateProgressBar(path);
    };
}

void DownloadShowWindow::Request()
{
    if (mTerminate || mStopped)
        return;
    if (!mBrevant) {
        Fail(QStringLiteral("Error: the device is no longer available."));
        return;
    }
    // Each request answers through its own handlers, which take only the answers of the one under way.
    const quint64 ticket = ++mTicket;
    auto *reply = RequestReply::For(this, (mListing ? "the listing of " : "the download of ") + mCurrent);
    reply->entryListed = [this, ticket](const QString &path, const QDateTime &, qint64, bool isFolder) {
        if (IsCurrent(ticket))
            ItemListed(path, isFolder);
    };
    reply->listingEnded = [this, ticket] {
        if (IsCurrent(ticket))
            ItemListed(QString(), false);
    };
    reply->objectArrived = [this, ticket](const QVariant &data) {
        if (IsCurrent(ticket))
            FileArrived(data);
    };
    reply->failed = [this, ticket](const RequestOutcome &outcome, const QString &path) {
        if (IsCurrent(ticket))
            RequestFailed(outcome, path);
    };
    if (mListing)
        mBrevant->GetDirectoryListingFromPath(QString(), mCurrent, reply, QVariant());
    else
        mBrevant->RequestLoadFile(QString(), mCurrent, reply, QVariant());
}

// Stops the download; the run tells it, once, through its failure.
void DownloadShowWindow::Fail(const QString &text)
{
    if (std::optional<StepSequence::Step> step = std::exchange(mStep, std::nullopt))
        step->Fail(0, mCurrent, text);
    else
        qCWarning(lcUi).noquote() << "download of" << mShowPath << "stopped outside a step:" << text;
}

bool DownloadShowWindow::VisitDirectory(const QString &path)
{
    const QString local = path.size() <= mShowPath.size() ? mLocalRoot : LocalPath(path);
    AddPassingProgress("Creating " + QDir::toNativeSeparators(local));
    const bool existed = QFileInfo(local).isDir();
    if (QDir().mkpath(local)) {
        mDiskChanged = mDiskChanged || !existed;
        return true;
    }
    Fail("Error creating '" + QDir::toNativeSeparators(local) + "'");
    return false;
}

void DownloadShowWindow::UpdateProgressBar(const QString &path)
{
    const auto at = mTopLevelIndex.constFind(path);
    if (at != mTopLevelIndex.cend())
        ProgressIndicator()->setValue(*at);
}

void DownloadShowWindow::Downloaded()
{
    mCurrent.clear();
    if (mReplaces && !TakeThePlace()) {
        mStopped = true;
        AddProgress("Error replacing '" + QDir::toNativeSeparators(mTarget) + "'" +
                    (mKeepDownload ? "; the show is in '" + QDir::toNativeSeparators(mLocalRoot) + "'" : QString()));
        return;
    }
    mDone = true;
    ProgressIndicator()->setValue(ProgressIndicator()->maximum());
    AddProgress(QStringLiteral("Done"));
    CancelButton()->setEnabled(false);
    StartCloseTimer(closeDelayMs, [this] { emit NotifyDownloadFinished(this, mTarget); });
}

bool DownloadShowWindow::TakeThePlace()
{
    const QFileInfo old(mTarget);
    if (old.exists() || old.isSymLink()) {
        QString trashed;
        if (QFile::moveToTrash(mTarget, &trashed)) {
            mReplaced = trashed;
        } else {
            // No trash here: the user chose to replace it.
            qCInfo(lcUi).noquote() << "download: no trash for" << mTarget << "- removing it";
            const bool removed = old.isDir() && !old.isSymLink() ? QDir(mTarget).removeRecursively()
                                                                 : QFile::remove(mTarget);
            if (!removed) {
                // Part of the old folder may be gone: the download is all there is of the show now.
                mKeepDownload = true;
                return false;
            }
        }
    }
    if (QDir().rename(mLocalRoot, mTarget)) {
        mLocalRoot = mTarget;
        return true;
    }
    qCWarning(lcUi).noquote() << "download: could not rename" << mLocalRoot << "to" << mTarget;
    if (!mReplaced.isEmpty() && QDir().rename(mReplaced, mTarget)) {
        mReplaced.clear();
        return false;
    }
    // The old folder neither replaced nor back in its place: the download is what is left of the show.
    mKeepDownload = !QFileInfo::exists(mTarget);
    return false;
}

void DownloadShowWindow::ItemListed(const QString &path, bool isFolder)
{
    if (!mListing)
        return;
    if (path.isEmpty()) {
        if (mTopLevel) {
            mTopLevel = false;
            ProgressIndicator()->setRange(0, int(mTopLevelItems.size()));
        }
        mListing = false;
        std::deque<std::pair<QString, StepSequence::Body>> files;
        for (const QString &file : std::exchange(mListedFiles, {}))
            files.emplace_back(file, DownloadStep(file, false));
        mRun->PutNext(std::move(files));
        for (const QString &folder : std::exchange(mListedFolders, {}))
            mRun->Append(folder, DownloadStep(folder, true));
        if (std::optional<StepSequence::Step> step = std::exchange(mStep, std::nullopt))
            Post([step = *step] { step.Done(); });
        return;
    }
    if (platform::SameText(StringExtensions::PathForceTrailingSlash(path), mCurrent)) {
        VisitDirectory(mCurrent);
        return;
    }
    if (!ShowTransferPaths::IsChildOf(path, mCurrent)) {
        qCWarning(lcUi).noquote() << "download: listed item outside the folder ignored:" << path;
        return;
    }
    const QString item = isFolder ? StringExtensions::PathForceTrailingSlash(path)
                                  : StringExtensions::PathStripTrailingSlash(path);
    if (mTopLevel) {
        if (!mTopLevelIndex.contains(item))
            mTopLevelIndex.insert(item, int(mTopLevelItems.size()));
        mTopLevelItems.append(item);
    }
    if (isFolder)
        mListedFolders.append(item);
    else if (!ShowTransferPaths::SkipsFile(item))
        mListedFiles.append(item);
}

void DownloadShowWindow::RequestFailed(const RequestOutcome &outcome, const QString &path)
{
    if (outcome.kind() == RequestOutcome::Kind::TransportFailed && outcome.code() == TransportCodes::LostConnection) {
        qCInfo(lcUi).noquote() << "Trying \"" + path + "\" again";
        if (ScheduleRetry([this] { Request(); }))
            return;
    }
    Fail("Error: \"" + path + "\" could not be downloaded. " + outcome.message());
}

void DownloadShowWindow::FileArrived(const QVariant &data)
{
    if (mListing)
        return;
    const QString local = LocalPath(mCurrent);
    AddPassingProgress("Downloading " + mShowName + "/" + mCurrent.mid(mShowPath.size()));
    // The last file's thread has posted its end, so this join does not wait.
    if (mWriter.joinable())
        mWriter.join();
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    mWriterCancelled = cancelled;
    mWriter = std::thread([this, local, bytes = data.toByteArray(), cancelled, watch = pieceWritten] {
        DownloadShowFile file(local);
        bool ok = file.Open();
        for (qsizetype written = 0; ok && written < bytes.size();) {
            if (cancelled->load())
                return;
            const qsizetype piece = qMin(kWritePiece, bytes.size() - written);
            ok = file.Write(QByteArrayView(bytes).sliced(written, piece));
            written += piece;
            if (ok && watch)
                watch(file.Name(), written);
        }
        if (cancelled->load())
            return;
        ok = ok && file.Finish();
        // The window outlives this thread: its destructor waits for it.
        QMetaObject::invokeMethod(this, [this, ok] { FileWritten(ok); }, Qt::QueuedConnection);
    });
}

void DownloadShowWindow::FileWritten(bool ok)
{
    if (mTerminate || mStopped)
        return;
    if (!ok) {
        Fail("Error writing '" + QDir::toNativeSeparators(LocalPath(mCurrent)) + "'");
        return;
    }
    mDiskChanged = true;
    if (std::optional<StepSequence::Step> step = std::exchange(mStep, std::nullopt))
        step->Done();
}

void DownloadShowWindow::reject()
{
    // What came is kept, and may hide that the rest did not: the user hears where it lies.
    if (mDiskChanged && !mDone && !mTerminate && !mReplaces)
        DeferredNotice::Tell(parentWidget(), "The show \"" + mShowName + "\" was only partly downloaded.",
                             "What arrived before the download ended is in \"" + QDir::toNativeSeparators(mLocalRoot)
                                 + "\"; the rest of the show is not there.");
    // Replies still under way find the window gone, or terminated; nothing is written after this.
    mTerminate = true;
    if (mRun)
        mRun->Cancel();
    // The file under way is dropped after its current piece; the window's end waits for that.
    if (mWriterCancelled)
        mWriterCancelled->store(true);
    QDialog::reject();
}
