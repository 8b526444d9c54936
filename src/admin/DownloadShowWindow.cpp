#include "admin/DownloadShowWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProgressBar>
#include <QRandomGenerator>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <utility>

#include "base/Text.h"
#include "controls/SuperPushButton.h"
#include "core/Logging.h"
#include "core/ShowTransferPaths.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/TransportCodes.h"
#include "device/RequestReply.h"
#include "platform/Clock.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

namespace {

// A downloaded file on its way to the disk. It is written beside its place under a name of its own
// and renamed into place only once it is whole, so neither a failed write nor a program that stops
// halfway leaves a half file where the show's file belongs. Nothing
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

// How many names a download tries for the folder it arrives in, the old folder it replaces or the
// show beside a folder that stays, before it gives up.
constexpr int kDownloadNameTries = 100;

bool DownloadOccupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Which entry stands at path (a link as itself), none when none does: its file number, and when it
// was made, as a number freed by a deletion may come back at once for the next entry made.
std::optional<DownloadShowWindow::Entry> EntryAt(const QString &path)
{
    struct statx seen {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME,
                &seen) != 0)
        return std::nullopt;
    DownloadShowWindow::Entry entry;
    entry.device = (quint64(seen.stx_dev_major) << 32) | seen.stx_dev_minor;
    entry.number = seen.stx_ino;
    if (seen.stx_mask & STATX_BTIME)
        entry.madeNs = qint64(seen.stx_btime.tv_sec) * 1'000'000'000 + seen.stx_btime.tv_nsec;
    return entry;
}

QString DownloadArrivalSuffix()
{
    static const QLatin1String kLetters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString suffix;
    for (int i = 0; i < ShowTransferPaths::kArrivalSuffixLength; ++i)
        suffix += kLetters[QRandomGenerator::global()->bounded(int(kLetters.size()))];
    return suffix;
}

// A lock that counts as let go only when the download that held it has ended: a lock whose program
// has gone is taken over at once, however recently it was made.
std::unique_ptr<QLockFile> DownloadArrivalLock(const QString &arrivalFolder)
{
    auto lock = std::make_unique<QLockFile>(ShowTransferPaths::ArrivalLock(arrivalFolder));
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

// Writes the download's files and makes its folders on a thread of its own, one after another in the
// order they came, while the window fetches the next: one thread for the whole download, as starting
// one for each small file cost a fifth of the time a file took. It tells the window only what it must
// hear, from the writing thread: a write that failed, after which nothing more is written, and news
// of what the window asked to hear of (room for more, every file ended). A word for each file written
// would wake the window once more for every file.
class DownloadShowWindow::Writer {
public:
    using Watch = std::function<void(const QString &file, qint64 written)>;

    // Files of the show folder showPath on the device go into arrival; ended is called as each has
    // ended (DownloadShowWindow::writeEnded).
    Writer(const QString &arrival, const QString &showPath, std::function<void(const QString &devicePath)> failed,
           std::function<void()> news, std::function<void(const QString &devicePath)> ended)
        : mArrival(arrival), mShowPath(showPath), mFailed(std::move(failed)), mNews(std::move(news)),
          mEnded(std::move(ended)), mThread([this] { Run(); })
    {
    }
    ~Writer()
    {
        mGivenUp.store(true);
        {
            const std::lock_guard lock(mMutex);
            mQuit = true;
        }
        mWake.notify_one();
        mThread.join();
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // A file to write, or a folder to make where devicePath ends in "/".
    void Add(const QString &devicePath, QByteArray bytes = {}, Watch watch = {})
    {
        bool wake = false;
        {
            const std::lock_guard lock(mMutex);
            mWaitingBytes += bytes.size();
            mQueue.push_back({devicePath, std::move(bytes), std::move(watch)});
            wake = std::exchange(mDeepSleep, false);
        }
        if (wake)
            mWake.notify_one();
    }
    // The file under way is dropped after its current piece, and those waiting are not written: for good.
    void GiveUp()
    {
        mGivenUp.store(true);
        WakeUp();
    }
    // Whether the files waiting to be written hold at most kWaitingBytes; news comes once they do.
    bool RoomOrTell()
    {
        bool room = false;
        {
            const std::lock_guard lock(mMutex);
            room = mWaitingBytes <= kWaitingBytes;
            mTellWhenRoom = mTellWhenRoom || !room;
        }
        if (!room)
            WakeUp();
        return room;
    }
    // Whether every file handed over has ended; news comes once the last has.
    bool IdleOrTell()
    {
        bool idle = false;
        {
            const std::lock_guard lock(mMutex);
            idle = !mBusy && mQueue.empty();
            mTellWhenIdle = mTellWhenIdle || !idle;
        }
        if (!idle)
            WakeUp();
        return idle;
    }
    // The file that could not be written, if one could not; known before the writer is idle, while
    // its word of it may still be on the way.
    std::optional<QString> Failure() const
    {
        const std::lock_guard lock(mMutex);
        return mFailure;
    }

private:
    struct File {
        QString devicePath;
        QByteArray bytes;
        Watch watch;
    };
    enum class Ended { Written, Failed, GivenUp };

    // How often the writer looks for files while they come, and how many looks find none before it
    // sleeps until woken.
    static constexpr std::chrono::milliseconds kLookAgain{5};
    static constexpr int kPollsBeforeSleep = 20;

    // The window waits for the writer: it looks at once, whether it sleeps or not.
    void WakeUp()
    {
        {
            const std::lock_guard lock(mMutex);
            mDeepSleep = false;
        }
        mWake.notify_one();
    }

    void Run()
    {
        int idlePolls = 0;
        for (;;) {
            File file;
            bool tell = false;
            {
                std::unique_lock lock(mMutex);
                // While files come it looks for them now and then: waking it for each small file took
                // the window longer than a look takes the writer. Once none has come for a while it
                // sleeps until woken.
                while (!mQuit && mQueue.empty()) {
                    if (mDeepSleep) {
                        mWake.wait(lock);
                        idlePolls = 0;
                    } else if (mWake.wait_for(lock, kLookAgain) == std::cv_status::timeout && mQueue.empty()
                               && ++idlePolls >= kPollsBeforeSleep) {
                        mDeepSleep = true;
                    }
                }
                idlePolls = 0;
                if (mQuit)
                    return;
                file = std::move(mQueue.front());
                mQueue.pop_front();
                mBusy = true;
                mWaitingBytes -= file.bytes.size();
                tell = mWaitingBytes <= kWaitingBytes && std::exchange(mTellWhenRoom, false);
            }
            if (tell)
                mNews();
            if (Write(file) == Ended::Failed && !mGivenUp.exchange(true)) {
                {
                    const std::lock_guard lock(mMutex);
                    mFailure = file.devicePath;
                }
                mFailed(file.devicePath);
            }
            if (mEnded)
                mEnded(file.devicePath);
            {
                const std::lock_guard lock(mMutex);
                mBusy = false;
                tell = mQueue.empty() && std::exchange(mTellWhenIdle, false);
            }
            if (tell)
                mNews();
        }
    }
    // A file given up, or one that failed, is gone from the disk before this returns.
    Ended Write(const File &arrived)
    {
        if (mGivenUp.load())
            return Ended::GivenUp;
        const QString local = ShowTransferPaths::LocalPath(mArrival, mShowPath, arrived.devicePath);
        if (arrived.devicePath.endsWith(u'/'))
            return QDir().mkpath(local) ? Ended::Written : Ended::Failed;
        DownloadShowFile file(local);
        if (!file.Open())
            return Ended::Failed;
        for (qsizetype written = 0; written < arrived.bytes.size();) {
            if (mGivenUp.load())
                return Ended::GivenUp;
            const qsizetype piece = qMin(kWritePiece, arrived.bytes.size() - written);
            if (!file.Write(QByteArrayView(arrived.bytes).sliced(written, piece)))
                return Ended::Failed;
            written += piece;
            if (arrived.watch)
                arrived.watch(file.Name(), written);
        }
        if (mGivenUp.load())
            return Ended::GivenUp;
        return file.Finish() ? Ended::Written : Ended::Failed;
    }

    const QString mArrival;
    const QString mShowPath;
    std::function<void(const QString &devicePath)> mFailed;
    std::function<void()> mNews;
    std::function<void(const QString &devicePath)> mEnded;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<File> mQueue;
    qsizetype mWaitingBytes = 0;
    bool mBusy = false;
    // The writer sleeps until woken; otherwise it looks for files now and then by itself.
    bool mDeepSleep = true;
    bool mTellWhenRoom = false;
    bool mTellWhenIdle = false;
    std::optional<QString> mFailure;
    bool mQuit = false;
    std::atomic_bool mGivenUp{false};
    // Last: it runs only once everything it uses is made.
    std::thread mThread;
};

DownloadShowWindow::DownloadShowWindow(std::shared_ptr<Brevant> device, const QString &showPath,
                                       const QString &destination, QWidget *parent, bool replaces)
    : ShowTransferWindow(QStringLiteral("Download Show"), "Downloading " + StringExtensions::PathLeaf(showPath),
                         QStringLiteral("Downloading…"), parent),
      mBrevant(std::move(device)), mShowPath(StringExtensions::PathForceTrailingSlash(showPath)),
      mShowName(StringExtensions::PathLeaf(showPath)), mDstFolder(destination), mReplaces(replaces)
{
    mTarget = QDir(destination).filePath(mShowName);
    if (mReplaces)
        mAgreed = EntryAt(mTarget);
}

DownloadShowWindow::~DownloadShowWindow()
{
    // A file still under way is dropped after its current piece; the thread has ended once this returns.
    mWriter.reset();
    Discard();
}

void DownloadShowWindow::Start()
{
    AddProgress("Starting download of \"" + mShowName + "\" to '" + QDir::toNativeSeparators(mDstFolder) + "'.");
    mRun = new StepSequence(this);
    mRun->done = [this] { Downloaded(); };
    mRun->failed = [this](const StepSequence::Failure &failure) { Stopped(failure.text); };
    RemoveLeftovers();
    if (!MakeArrivalFolder()) {
        mStopped = true;
        AddFailure("Error creating a folder in '" + QDir::toNativeSeparators(mDstFolder) + "'");
        return;
    }
    // The window outlives the thread: its destructor waits for it.
    mWriter = std::make_unique<Writer>(
        mArrival, mShowPath,
        [this](const QString &devicePath) {
            QMetaObject::invokeMethod(this, [this, devicePath] { WriteFailed(devicePath); }, Qt::QueuedConnection);
        },
        [this] { QMetaObject::invokeMethod(this, [this] { WriterNews(); }, Qt::QueuedConnection); }, writeEnded);
    mRun->Append(mShowPath, DownloadStep(mShowPath, true));
    mRun->Start();
}

void DownloadShowWindow::RemoveLeftovers()
{
    // Links are passed over: what one points to is not the download's.
    const QFileInfoList entries =
        QDir(mDstFolder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (!ShowTransferPaths::IsArrivalFolder(entry.fileName()))
            continue;
        const std::unique_ptr<QLockFile> lock = DownloadArrivalLock(entry.filePath());
        // Held: a download of this program or of another one running is under way there.
        if (!lock->tryLock(0))
            continue;
        if (QDir(entry.filePath()).removeRecursively())
            qCInfo(lcUi).noquote() << "download: removed" << entry.filePath() << "left by a download that did not finish";
        else
            qCWarning(lcUi).noquote() << "download: could not remove" << entry.filePath()
                                      << "left by a download that did not finish";
    }
}

bool DownloadShowWindow::MakeArrivalFolder()
{
    if (!QDir().mkpath(mDstFolder))
        return false;
    for (int n = 0; n < kDownloadNameTries; ++n) {
        const QString folder =
            QDir(mDstFolder).filePath(ShowTransferPaths::ArrivalFolderName(mShowName, DownloadArrivalSuffix()));
        // The lock before the folder: another download's clean-up never finds the folder without it.
        std::unique_ptr<QLockFile> lock = DownloadArrivalLock(folder);
        if (!lock->tryLock(0)) {
            if (lock->error() != QLockFile::LockFailedError)
                return false;
            continue;
        }
        if (QDir().mkdir(folder)) {
            mArrival = folder;
            mArrivalLock = std::move(lock);
            return true;
        }
        if (!DownloadOccupied(folder))
            return false;
    }
    return false;
}

void DownloadShowWindow::Stopped(const QString &text)
{
    mStopped = true;
    mStopToTell = text;
    // Part of a show is never left where it could pass for the show.
    DiscardWhenWritten();
}

void DownloadShowWindow::DiscardWhenWritten()
{
    if (mWriter) {
        mWriter->GiveUp();
        mDiscardPending = !mWriter->IdleOrTell();
        if (mDiscardPending)
            return;
    }
    Discard();
    if (const QString told = std::exchange(mStopToTell, {}); !told.isEmpty() && !mTerminate)
        AddFailure(told);
}

void DownloadShowWindow::Discard()
{
    if (!mArrival.isEmpty()) {
        // What cannot go stays hidden, and goes with the next download into the folder.
        if (QDir(mArrival).removeRecursively())
            qCInfo(lcUi).noquote() << "download: removed" << mArrival << "of a download that did not finish";
        else
            qCWarning(lcUi).noquote() << "download: could not remove" << mArrival << "of a download that did not finish";
        mArrival.clear();
    }
    mArrivalLock.reset();
}

QString DownloadShowWindow::ShownPath(const QString &devicePath) const
{
    return ShowTransferPaths::LocalPath(mTarget, mShowPath, devicePath);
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

void DownloadShowWindow::EndStep()
{
    Post([this] {
        if (std::optional<StepSequence::Step> step = std::exchange(mStep, std::nullopt))
            step->Done();
    });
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
    auto *reply = mListing ? RequestReply::ForListing(this, "the listing of " + mCurrent)
                           : RequestReply::ForObject(this, "the download of " + mCurrent);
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

// The run tells a stop under a step, once, through its failure.
void DownloadShowWindow::Fail(const QString &text, const QString &path)
{
    if (std::optional<StepSequence::Step> step = std::exchange(mStep, std::nullopt))
        step->Fail(0, path.isNull() ? mCurrent : path, text);
    else if (std::exchange(mAwaitingWrites, false))
        Stopped(text);
    else
        qCWarning(lcUi).noquote() << "download of" << mShowPath << "stopped outside a step:" << text;
}

void DownloadShowWindow::VisitDirectory(const QString &path)
{
    AddPassingProgress("Creating " + QDir::toNativeSeparators(ShownPath(path)));
    // The show's own folder is the one it arrives in; another is made before its files are written.
    if (path.size() > mShowPath.size())
        mWriter->Add(path);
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
    if (mWriter) {
        mAwaitingWrites = !mWriter->IdleOrTell();
        if (mAwaitingWrites)
            return;
        // A write that failed as the last answer came stops the download here, before the show takes
        // its place.
        if (const std::optional<QString> failed = mWriter->Failure()) {
            Stopped(WriteError(*failed));
            return;
        }
    }
    if (!TakeThePlace()) {
        mStopped = true;
        Discard();
        return;
    }
    mDone = true;
    ProgressIndicator()->setValue(ProgressIndicator()->maximum());
    AddProgress(mReplacedToTrash ? QStringLiteral("Done. The folder it replaced is in the trash.") : QStringLiteral("Done"));
    CancelButton()->setEnabled(false);
    StartCloseTimer(closeDelayMs, [this] { emit NotifyDownloadFinished(this, mTarget); });
}

bool DownloadShowWindow::TakeThePlace()
{
    const QString destination = QDir::toNativeSeparators(mDstFolder);
    if (DownloadOccupied(mTarget)) {
        if (!mReplaces)
            return TakeAFreeName("A folder named \"" + mShowName + "\" is already in '" + destination
                                 + "'; it stays as it was.");
        if (!mAgreed || EntryAt(mTarget) != mAgreed)
            return TakeAFreeName("The folder \"" + mShowName + "\" in '" + destination
                                 + "' is not the one you agreed to replace: it came there while the show was "
                                   "downloading, and stays as it was.");
        if (!PutAside())
            return TakeAFreeName("The folder \"" + mShowName + "\" in '" + destination
                                 + "' could be neither moved to the trash nor renamed; it stays as it was.");
    }
    if (QDir().rename(mArrival, mTarget)) {
        mArrival.clear();
        mArrivalLock.reset();
        if (!mReplaced.isEmpty() && !mReplacedToTrash)
            TellLater("The folder \"" + mShowName + "\" that the download replaced is kept as \""
                          + QFileInfo(mReplaced).fileName() + "\".",
                      "There is no trash for '" + destination + "' to put it in. It stays beside the show until "
                                                                "you delete it.");
        return true;
    }
    qCWarning(lcUi).noquote() << "download: could not rename" << mArrival << "to" << mTarget;
    if (!mReplaced.isEmpty() && QDir().rename(mReplaced, mTarget)) {
        mReplaced.clear();
        mReplacedToTrash = false;
    }
    QString text = "Error: the show could not be put in '" + QDir::toNativeSeparators(mTarget) + "'.";
    if (!mReplaced.isEmpty())
        text += mReplacedToTrash ? QStringLiteral(" The folder it replaced is in the trash.")
                                 : " The folder it replaced is now '" + QDir::toNativeSeparators(mReplaced) + "'.";
    AddFailure(text);
    return false;
}

bool DownloadShowWindow::PutAside()
{
    QString trashed;
    if (platform::Ui::Current().MoveToTrash(mTarget, &trashed)) {
        mReplaced = trashed;
        mReplacedToTrash = true;
        return true;
    }
    // No trash here: the old folder stays, named for what it is, never deleted by a download.
    qCInfo(lcUi).noquote() << "download: no trash for" << mTarget << "- keeping it beside the show";
    const QString replaced = mShowName + " (replaced "
                             + platform::Clock::Current().LocalNow().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")) + ")";
    for (int n = 1; n <= kDownloadNameTries; ++n) {
        const QString aside = QDir(mDstFolder).filePath(n == 1 ? replaced : replaced + u' ' + QString::number(n));
        if (DownloadOccupied(aside))
            continue;
        if (QDir().rename(mTarget, aside)) {
            mReplaced = aside;
            return true;
        }
        if (!DownloadOccupied(aside))
            break;
    }
    qCWarning(lcUi).noquote() << "download: could not rename" << mTarget << "aside";
    return false;
}

bool DownloadShowWindow::TakeAFreeName(const QString &why)
{
    for (int n = 2; n <= kDownloadNameTries; ++n) {
        const QString name = mShowName + u' ' + QString::number(n);
        const QString free = QDir(mDstFolder).filePath(name);
        if (DownloadOccupied(free))
            continue;
        if (QDir().rename(mArrival, free)) {
            mTarget = free;
            mArrival.clear();
            mArrivalLock.reset();
            TellLater("The show \"" + mShowName + "\" was downloaded as \"" + name + "\".", why);
            return true;
        }
        if (!DownloadOccupied(free))
            break;
    }
    qCWarning(lcUi).noquote() << "download: could not rename" << mArrival << "beside" << mTarget;
    AddFailure("Error: the show could not be put in '" + QDir::toNativeSeparators(mDstFolder) + "'. " + why);
    return false;
}

void DownloadShowWindow::TellLater(const QString &message, const QString &explanation)
{
    DeferredNotice::Tell(parentWidget(), message, explanation);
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
        EndStep();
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
    if (outcome.failedInTransportWith(TransportCodes::LostConnection)) {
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
    AddPassingProgress("Downloading " + mShowName + "/" + mCurrent.mid(mShowPath.size()));
    mWriter->Add(mCurrent, data.toByteArray(), pieceWritten);
    // The next request goes while this file is written, unless the files waiting would fill the memory
    // faster than the disk takes them.
    mWaitingForRoom = !mWriter->RoomOrTell();
    if (!mWaitingForRoom)
        EndStep();
}

QString DownloadShowWindow::WriteError(const QString &devicePath) const
{
    return (devicePath.endsWith(u'/') ? "Error creating '" : "Error writing '")
         + QDir::toNativeSeparators(ShownPath(devicePath)) + "'";
}

void DownloadShowWindow::WriteFailed(const QString &devicePath)
{
    if (!mTerminate && !mStopped)
        Fail(WriteError(devicePath), devicePath);
}

void DownloadShowWindow::WriterNews()
{
    // Each asks again: what it waits for may not have come yet.
    if (mWaitingForRoom && mWriter->RoomOrTell()) {
        mWaitingForRoom = false;
        EndStep();
    }
    if (std::exchange(mDiscardPending, false))
        DiscardWhenWritten();
    if (!mTerminate && !mStopped && std::exchange(mAwaitingWrites, false))
        Downloaded();
}

void DownloadShowWindow::reject()
{
    // Replies still under way find the window gone, or terminated; nothing is written after this.
    mTerminate = true;
    if (mRun)
        mRun->Cancel();
    // The file under way is dropped after its current piece; what arrived goes once it has been.
    DiscardWhenWritten();
    QDialog::reject();
}
