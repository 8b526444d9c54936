#pragma once
#include <QHash>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "admin/ShowTransferWindow.h"
#include "device/StepSequence.h"

class Brevant;

// Copies a show folder of a device, with everything below it, into a folder on disk, one request
// at a time: the show folder's listing first, then its files, then each sub-folder level by level.
// The show arrives as a folder named after it; what is there already stays. "Done", and a second
// later the finish event and the close; Cancel closes at once and keeps what has arrived, telling the
// user where that part of the show lies. One that replaces the folder there arrives beside it and takes
// its place only once complete, the old folder going to the trash; until then the old one is left as
// it was, and a download that ends early leaves nothing of itself. A lost
// connection tries the same request again a few times; any other failure stops with its reason.
// Files go to the disk on a thread of their own: a write the system holds up never holds the window.
class DownloadShowWindow : public ShowTransferWindow {
    Q_OBJECT
public:
    DownloadShowWindow(std::shared_ptr<Brevant> device, const QString &showPath, const QString &destination,
                       QWidget *parent = nullptr, bool replaces = false);
    ~DownloadShowWindow() override;

    // A file goes to the disk in pieces of this size; Cancel takes effect between two of them.
    static constexpr qsizetype kWritePiece = 1024 * 1024;

    // Called on the writing thread after each piece, with the file being written and the bytes of it
    // on the disk so far. The writing waits for it to return: tests look at the disk through it.
    std::function<void(const QString &file, qint64 written)> pieceWritten;

    // The folder the show is in once downloaded: the show's name inside the destination.
    QString LocalRoot() const { return mTarget; }
    // Where the folder that the show replaced went: its place in the trash, or nothing.
    QString ReplacedFolder() const { return mReplaced; }
    // The entries of the show folder's own listing, in listing order: the bar counts them.
    QStringList TopLevelItems() const { return mTopLevelItems; }

signals:
    void NotifyDownloadFinished(DownloadShowWindow *window, const QString &folder);

public slots:
    void reject() override;

protected:
    void Start() override;

private:
    // One request of the download as a step of the run: a folder's listing, or a file that is done
    // once it is on the disk.
    StepSequence::Body DownloadStep(const QString &path, bool listing);
    void Request();
    void Downloaded();
    void UpdateProgressBar(const QString &path);
    bool VisitDirectory(const QString &path);
    void Fail(const QString &text);
    // Whether a reply is for the request under way.
    bool IsCurrent(quint64 ticket) const;
    void ItemListed(const QString &path, bool isFolder);
    void FileArrived(const QVariant &data);
    void RequestFailed(const RequestOutcome &outcome, const QString &path);
    QString LocalPath(const QString &devicePath) const;
    void FileWritten(bool ok);
    // The complete show of a replacing download put in the old folder's place; false when it failed.
    bool TakeThePlace();

    std::shared_ptr<Brevant> mBrevant;
    QString mShowPath;  // the show's folder on the device, ending in "/"
    QString mShowName;
    QString mDstFolder;
    QString mTarget;    // where the show is once downloaded
    QString mLocalRoot; // where it arrives: the target, or the folder beside it that replaces it
    bool mReplaces = false;
    QString mReplaced;
    // A replacing download kept where it arrived: the old folder could not be put back whole.
    bool mKeepDownload = false;
    StepSequence *mRun = nullptr;
    std::optional<StepSequence::Step> mStep; // the step under way, until its outcome is taken
    // What the listing under way found: its files go next, its folders after all else.
    QStringList mListedFiles;
    QStringList mListedFolders;
    QStringList mTopLevelItems;
    QHash<QString, int> mTopLevelIndex; // where each of them stands, for the bar
    QString mCurrent;
    quint64 mTicket = 0; // the request under way
    bool mListing = false;
    bool mTopLevel = true;
    bool mTerminate = false;
    bool mStopped = false;
    bool mDone = false;
    // A folder was made or a file written: a download that ends early leaves part of the show.
    bool mDiskChanged = false;
    // The thread writing the file that arrived last, and how it is told to give up.
    std::thread mWriter;
    std::shared_ptr<std::atomic_bool> mWriterCancelled;
};
