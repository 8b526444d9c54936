#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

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
        // goes only once the device has said that nothing is there (404), still carrying the guard of
        // a write that keeps what is there (a device may ignore it). What is there is kept and the
        // write ends as not sent with DeviceCodes::NumberTaken, unless it holds exactly the row's own
        // unanswered write (Own), which it replaces.
        Refuse,
        // Looked for the same way; what is there is kept, and the write counts as done with it.
        Keep,
    };

    // A show object at its own path; a renumbered one (newResID) moves to its new number in the same
    // write, and the look reads its new path.
    static ShowWrite StoreResource(std::shared_ptr<Resource> res);
    static ShowWrite StoreFile(const QString &path, QByteArray data);
    static ShowWrite Move(const QString &from, const QString &to);
    // Sent through copier, which the look does not need.
    static ShowWrite Copy(const QString &from, const QString &to, ShowFileCopy *copier);
    static ShowWrite Delete(const QString &path);
    static ShowWrite MakeFolder(const QString &path);

    ShowWrite &OnTaken(Taken taken);
    // What an earlier write of the same row sent and never heard back of: a file holding exactly that
    // (at rangeStart, for a ranged record; -1: the whole file) is the row's own, and is replaced.
    ShowWrite &Own(QByteArray sent, qint64 rangeStart = -1);
    // A write refused for want of its folder (409) makes folder and goes once more. Only a kind's own
    // folder at the top of the show (audio/, web/) is ever made so: a deeper folder (a station, a cue
    // stack) that has gone is another client's doing, and a show's own folder gone is the show gone.
    ShowWrite &MakingFolder(const QString &folder);
    // Runs as the write itself goes, after its look; a write that never goes does not run it.
    ShowWrite &WhenSent(std::function<void()> sent);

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
    // The DeviceCodes::Ack the write ends with.
    qint64 Acknowledgement() const;
    // A reply made for the write, owned by owner, named in the log by what it writes.
    RequestReply *MakeReply(QObject *owner) const;

    // Sends the write, after its look, through files; reply hears how it ended. Without files, or
    // once they have gone, it is not sent (DeviceCodes::DeviceGone).
    void Send(ShowFileRequests *files, RequestReply *reply) const;

private:
    ShowWrite(Kind kind, QString path) : mKind(kind), mPath(std::move(path)) {}
    // The write itself, past its look; replaces: nothing is to be kept at the target.
    void Write(ShowFileRequests *files, RequestReply *reply, bool replaces) const;
    // The request of the write through reply.
    void Request(ShowFileRequests *files, RequestReply *reply, bool replaces) const;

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
    std::function<void()> mSent;

public:
    // Whether a listing that finds folder missing makes it: only a kind's own folder at the top of the
    // show ("cues/", "stations/"), which a show made afresh lacks. A deeper folder (a cue stack, a
    // zone, a station, a station's page) that a listing does not find was moved or deleted by
    // another client, and making it would put an empty one beside where it went.
    static bool MadeWhenListedMissing(const QString &folder);
};
