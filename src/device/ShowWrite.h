#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "device/OnExisting.h"
#include "device/RequestOutcome.h"

class RequestReply;
class Resource;
class ShowFileCopy;
class ShowFileRequests;

// One write to a show's files with the guards its kind takes: the one way every store, queue and page
// writes to a show, on a controller and in a project folder alike. What is written and where is one of
// the forms below; the guards say what becomes of a file already at the target and which folder may
// be made for it. The caller's reply, made for the write's acknowledgement, hears the one outcome: the
// write's own, or what the look before it found in its way.
class ShowWrite {
public:
    // What a write does where something is at its target already.
    enum class Taken {
        // Nothing is looked at, and the write replaces what is there: a record's own file, a file the
        // Parts regenerate, one the user chose to replace.
        Replace,
        // A number or name the user did not agree to replace: the target is read first, and the write
        // goes only once the device has said that nothing is there (404), carrying then the guard of a
        // write that keeps what is there (If-None-Match: *, Overwrite: F), which a device may ignore.
        // What is there is kept and the write ends as not sent with DeviceCodes::NumberTaken, unless it
        // holds exactly the row's own unanswered write (Own), which it replaces.
        Refuse,
        // Looked for the same way; what is there is kept, and the write counts as done with it.
        Keep,
    };

    // Where a renumbered object's file is once its store has ended; the object has taken that number.
    enum class Renumbered {
        // Nothing moved: the object keeps its number, the new one still pending.
        Unchanged,
        // Under the new number, the old file gone.
        Stored,
        // Under the new number, the old file still there: the folder lists it under both.
        StoredOldFileKept,
        // A ranged object's file moved to the new number, but its range was not stored there.
        MovedRangeNotStored,
    };

    // A show object at its own path. A renumbered one (a pending newResID other than its own) moves to
    // its new number: a whole record is stored there, then its old file deleted; a ranged one's file
    // (a cue's, which holds more than its range) is moved, then its range stored. Each step goes once
    // the one before has been answered, and the look reads the new path. A record straight in its
    // kind's folder ("macros/3.mac") makes that folder where the show lacks it; a renumber never does.
    static ShowWrite StoreResource(std::shared_ptr<Resource> res);
    static ShowWrite StoreFile(const QString &path, QByteArray data);
    static ShowWrite Move(const QString &from, const QString &to);
    // Sent through copier, which the look does not need.
    static ShowWrite Copy(const QString &from, const QString &to, ShowFileCopy *copier);
    static ShowWrite Delete(const QString &path);
    // No look: a folder there refuses it (405), which the queues count as made. With Taken::Refuse
    // it is a folder for something new, under a name its page did not list: looked for first, and
    // one there, or made meanwhile (405), is kept and refuses the write.
    static ShowWrite MakeFolder(const QString &path);

    // What a write laid over its target writes, known once the target has been read.
    struct Laid {
        enum class Then {
            // data is written; for an object, the object as it is by then.
            Write,
            // Nothing needs writing: the write counts as done.
            Nothing,
            // Nothing is written: the write ends with refusal.
            Refuse,
        };
        Then then = Then::Write;
        QByteArray data;
        RequestOutcome refusal = RequestOutcome::NotSent(0);
    };
    // found: the file is there, holding held (for an object stored by range, what its range holds);
    // else the device has no such file.
    using LayOver = std::function<Laid(bool found, const QByteArray &held)>;

    ShowWrite &OnTaken(Taken taken);
    // The file is read first, by a read that is one change with the write (reads of the file by
    // others wait until the write has ended), and lay says what is written: it replaces the file
    // found, and keeps a file that comes meanwhile where none was found (as Taken::Refuse does).
    // An object's file is read as it is now, by the range the object is stored by (a cue's, whose
    // recording past it stays unread): a renumbered one's under its old number, and the object then
    // moves, as laid, to its new number as Taken guards that. Taken is looked at only for a renumber.
    ShowWrite &Over(LayOver lay);
    // What lay needs that is slow (a big file read and laid over another): away runs first, given what
    // the read found, and touches nothing of the window's; lay then runs on the window's thread with
    // what away left it. Where slow says so, away runs on a worker (AwayFromTheWindow) and reads of
    // the target through the window wait meanwhile, as they wait for the write; else at once.
    using LayAway = std::function<void(bool found, const QByteArray &held)>;
    using LaySlow = std::function<bool(bool found, const QByteArray &held)>;
    ShowWrite &Away(LayAway away, LaySlow slow);
    // What an earlier write of the same row sent and never heard back of: a file holding exactly that
    // (at rangeStart, for a ranged record; -1: the whole file) is the row's own, and is replaced.
    ShowWrite &Own(QByteArray sent, qint64 rangeStart = -1);
    // A write refused for want of its folder (409) makes folder and goes once more. Only a kind's own
    // folder at the top of the show (audio/, web/) is ever made so: a deeper folder (a station, a cue
    // stack) that has gone is another client's doing, and a show's own folder gone is the show gone.
    ShowWrite &MakingFolder(const QString &folder);
    // Runs as the write itself goes, after its look; a write that never goes does not run it.
    ShowWrite &WhenSent(std::function<void()> sent);
    // Runs once a renumbered object's store has ended, with where its file is, after the object has
    // taken that number and before the reply hears how the store ended.
    ShowWrite &WhenRenumbered(std::function<void(Renumbered where)> ended);

    // The folder of its kind that a record or file stored straight into it makes ("macros/" for
    // "macros/3.mac", "audio/" for a sound); none for a path at the top of the show, deeper than a
    // kind's folder, or in a folder of no kind. A deeper folder (a zone, a cue stack, a station) is
    // an object of its own, made by its page: a store never brings one back.
    static QString KindFolderOf(const QString &path);
    // Whether a listing that finds folder missing makes it: only a kind's own folder at the top of the
    // show ("cues/", "stations/"), which a show made afresh lacks. A deeper folder (a cue stack, a
    // zone, a station, a station's page) that a listing does not find was moved or deleted by
    // another client, and making it would put an empty one beside where it went.
    static bool MadeWhenListedMissing(const QString &folder);

    enum class Kind { StoreResource, StoreFile, Move, Copy, Delete, MakeFolder };
    Kind kind() const { return mKind; }
    // The path the write makes or replaces, and the look reads: for an object, its path as it is now.
    QString Target() const;
    // What a move or a copy takes.
    const QString &Source() const { return mFrom; }
    // The object stored; none for any other write.
    const std::shared_ptr<Resource> &Object() const { return mResource; }
    // The bytes a file's store writes.
    const QByteArray &Data() const { return mData; }
    Taken taken() const { return mTaken; }
    // The object is stored under a new number.
    bool Renumbers() const;
    // The DeviceCodes::Ack the write ends with.
    qint64 Acknowledgement() const;
    // A reply made for the write, owned by owner, named in the log by what it writes.
    RequestReply *MakeReply(QObject *owner) const;

    // Sends the write, after its look, through files; reply hears how it ended. Without files, or
    // once they have gone, it is not sent (DeviceCodes::DeviceGone).
    void Send(ShowFileRequests *files, RequestReply *reply) const;
    // The same, each request through the files that files gives as it goes: a write whose owner
    // hands it on (a closing window's store) goes on through the new owner's.
    using Files = std::function<ShowFileRequests *()>;
    void Send(const Files &files, RequestReply *reply) const;

private:
    ShowWrite(Kind kind, QString path) : mKind(kind), mPath(std::move(path)) {}
    // The write itself, past its look, carrying guard.
    void Go(const Files &files, RequestReply *reply, OnExisting guard) const;
    // Reads the target, then writes what lay makes of it.
    void SendOver(const Files &files, RequestReply *reply) const;
    // The write of what lay makes of the target found, holding held.
    void WriteLaid(const Files &files, RequestReply *reply, bool found, const QByteArray &held) const;
    // The folder a store refused for want of it makes; none for any other write.
    QString FolderToMake() const;
    // The request of the write through reply.
    void Request(ShowFileRequests *files, RequestReply *reply, OnExisting guard) const;

    Kind mKind;
    // The target; for a move or a copy, its destination; for an object, its path when the write was made.
    QString mPath;
    QString mFrom;
    QByteArray mData;
    std::shared_ptr<Resource> mResource;
    ShowFileCopy *mCopier = nullptr;
    QPointer<QObject> mCopierObject;
    bool mCopierTracked = false;
    Taken mTaken = Taken::Replace;
    QByteArray mOwn;
    qint64 mOwnRangeStart = -1;
    QString mFolder;
    LayOver mLay;
    LayAway mAway;
    LaySlow mSlow;
    std::function<void()> mSent;
    std::function<void(Renumbered)> mRenumbered;
};
