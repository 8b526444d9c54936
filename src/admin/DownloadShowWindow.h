#pragma once
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "admin/ShowTransferWindow.h"
#include "device/StepSequence.h"

class Brevant;
class QLockFile;

// Copies a show folder of a device, with everything below it, into a folder on disk, one request
// at a time: the show folder's listing first, then its files, then each sub-folder level by level.
// The show arrives in a hidden folder beside its place, named as an unfinished download and locked
// while the download runs, and takes the show's name only once complete: "Done", and a second later
// the finish event and the close. A download that ends early (Cancel, the program quitting, a failure)
// removes what had arrived, so nothing that looks like the show is left; what a crash leaves is
// removed by the next download into that folder. One that replaces the folder there puts the old one
// in the trash only once complete, or, where there is no trash, beside the show under a name that
// says it was replaced; a folder of the show's name that it was not to replace stays as it is, and
// the show takes the next free name. A lost connection tries the same request again a few times;
// any other failure stops with its reason. Files and folders go to the disk on a thread of their own,
// one after another in the order they came, while the next request goes: a write the system holds up
// never holds the window, and a failed one stops the download.
class DownloadShowWindow : public ShowTransferWindow {
    Q_OBJECT
public:
    DownloadShowWindow(std::shared_ptr<Brevant> device, const QString &showPath, const QString &destination,
                       QWidget *parent = nullptr, bool replaces = false);
    ~DownloadShowWindow() override;

    // A file goes to the disk in pieces of this size; Cancel takes effect between two of them.
    static constexpr qsizetype kWritePiece = 1024 * 1024;
    // One entry of a folder as the disk knows it, whatever its name.
    struct Entry {
        quint64 device = 0;
        quint64 number = 0;
        qint64 madeNs = -1; // -1 where the disk does not keep it
        bool operator==(const Entry &) const = default;
    };
    // The next request goes while the files that came are written, as long as those still waiting to
    // be begun hold at most this many bytes; beyond it, once they do.
    static constexpr qsizetype kWaitingBytes = 8 * 1024 * 1024;

    // Called on the writing thread after each piece, with the file being written and the bytes of it
    // on the disk so far. The writing waits for it to return: tests look at the disk through it. A
    // file takes the one set when it arrived.
    std::function<void(const QString &file, qint64 written)> pieceWritten;
    // Called on the writing thread once a file or folder has ended, with its path on the device,
    // after a failure of it has been told and before the writer counts as idle. The writing waits
    // for it to return: tests hold the writer there. Set before the window is shown.
    std::function<void(const QString &devicePath)> writeEnded;

    // The folder the show is in once downloaded: the show's name inside the destination, or the
    // free name it took beside a folder of that name that stayed.
    QString LocalRoot() const { return mTarget; }
    // The hidden folder the show arrives in; empty before the download starts and once it has gone.
    QString ArrivalFolder() const { return mArrival; }
    // Where the folder that the show replaced went: its place in the trash, or its name beside the
    // show; or nothing.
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
    class Writer;

    // One request of the download as a step of the run: a folder's listing, or a file that is done
    // once it is handed to the writer.
    StepSequence::Body DownloadStep(const QString &path, bool listing);
    // Ends the step under way from the event loop, so that the next request never starts inside the
    // answer to this one. Until then a failed write still stops it.
    void EndStep();
    void Request();
    void Downloaded();
    void UpdateProgressBar(const QString &path);
    void VisitDirectory(const QString &path);
    // Stops the download with text: through the step under way, or, once every request has been
    // answered and files are still being written, at once. path is the device's, for the log.
    void Fail(const QString &text, const QString &path = QString());
    // The download stopped: told in the window, and what arrived removed.
    void Stopped(const QString &text);
    // Whether a reply is for the request under way.
    bool IsCurrent(quint64 ticket) const;
    void ItemListed(const QString &path, bool isFolder);
    void FileArrived(const QVariant &data);
    void RequestFailed(const RequestOutcome &outcome, const QString &path);
    // Where devicePath lies once the show is in its place: what the user reads.
    QString ShownPath(const QString &devicePath) const;
    // What the writer tells: the file or folder of devicePath could not be written or made, and
    // nothing more will be; news of what the window waits for (room for more files, every file ended).
    void WriteFailed(const QString &devicePath);
    void WriterNews();
    // What the user reads of such a failure.
    QString WriteError(const QString &devicePath) const;

    // Removes the arrival folders of downloads into the destination that no running download holds.
    void RemoveLeftovers();
    // Makes the hidden folder the show arrives in, and holds its lock; false when it could not.
    bool MakeArrivalFolder();
    // Removes what arrived and lets the lock go, once no file is being written, giving up those not
    // yet written; at once when none is.
    void DiscardWhenWritten();
    void Discard();
    // The complete show put in its place; false, told in the window, when it could not be.
    bool TakeThePlace();
    // The old folder at the show's place moved to the trash, or else renamed beside it.
    bool PutAside();
    // The show put under the first free name "<name> 2", "<name> 3"... beside the folder that stays.
    bool TakeAFreeName(const QString &why);
    // Tells the user, over the window's parent, once the window has done its part.
    void TellLater(const QString &message, const QString &explanation);

    std::shared_ptr<Brevant> mBrevant;
    QString mShowPath;  // the show's folder on the device, ending in "/"
    QString mShowName;
    QString mDstFolder;
    QString mTarget;    // where the show is once downloaded
    QString mArrival;   // where it arrives, until it takes its place or is discarded
    std::unique_ptr<QLockFile> mArrivalLock;
    bool mReplaces = false;
    // What the user agreed to replace, as it stood then: another that came in its place meanwhile is
    // not it.
    std::optional<Entry> mAgreed;
    QString mReplaced;
    bool mReplacedToTrash = false;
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
    // The one thread that writes the files and makes the folders, from the start of the download.
    std::unique_ptr<Writer> mWriter;
    // The step of the file that came last ends once the writer has room for more.
    bool mWaitingForRoom = false;
    // Every request answered: the show takes its place once the last file is on the disk.
    bool mAwaitingWrites = false;
    // What arrived is to go once no file is being written.
    bool mDiscardPending = false;
    // Why the download stopped, told once what arrived has gone: until then the window would say
    // the download failed while part of the show still lies beside its place.
    QString mStopToTell;
};
