#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "device/DeviceCodes.h"
#include <QPointer>

#include "device/RequestReply.h"
#include "device/ShowWrite.h"

class ShowFileRequests;
class Resource;

// One deferred file operation, or one step of the caller's own, run later through the show's file
// requests. Its request goes with the item's reply, which hears how it ended from the event loop,
// whatever became of it; an item given none has its failure logged.
class FileQueueItem {
public:
    using CallbackMethod = std::function<void(const QVariant &userData)>;

    virtual ~FileQueueItem() = default;

    QPointer<RequestReply> reply;

    virtual QString Description() const { return {}; }
    // Sends the item's request through window, which an item that owes a reply is always given.
    virtual void Execute(ShowFileRequests *window) = 0;
    // What a queue running the item waits for: the one reply of its request, or nothing (a step of
    // the caller's own has done its work when Execute returns).
    virtual bool OwesReply() const { return true; }
    // The DeviceCodes::Ack its request ends with when it is done; 0 for a read.
    virtual qint64 Acknowledgement() const { return 0; }
    // A reply for the item's request, owned by owner, made for what the request ends with: an
    // acknowledgement, or for a read of the caller's own the object or listing it reads.
    virtual RequestReply *MakeReply(QObject *owner) const
    {
        return RequestReply::ForChange(owner, Description(), Acknowledgement());
    }
    // A failure that leaves what the item is for done all the same (making a folder that is there).
    virtual bool Excuses(qint64 /*errorCode*/) const { return false; }

protected:
    // The item's reply, or one that logs how a request nobody waits for ended.
    RequestReply *Reply() const;

public:
    static std::shared_ptr<FileQueueItem> Callback(CallbackMethod method, const QVariant &userData);
    static std::shared_ptr<FileQueueItem> CopyLocalFile(const QString &srcFile, const QString &dstPath,
                                                        RequestReply *reply);
    // A write with the guards of its kind (ShowWrite).
    static std::shared_ptr<FileQueueItem> Write(const ShowWrite &write, const QString &description,
                                                RequestReply *reply);
    static std::shared_ptr<FileQueueItem> CreateDirectory(const QString &dstPath, RequestReply *reply);
    // A folder for something new (a station, a page) under a name its page did not list: one there
    // already is another client's, kept, and the item fails (ObjectStore::FoundFileThere).
    static std::shared_ptr<FileQueueItem> CreateNewDirectory(const QString &dstPath, RequestReply *reply);
    static std::shared_ptr<FileQueueItem> DeleteItem(const QString &path, RequestReply *reply);
    // taken: Refuse for a name the user did not agree to replace (a station's or page's new number),
    // Replace where the Parts replace what is there.
    static std::shared_ptr<FileQueueItem> MoveItem(const QString &srcPath, const QString &dstPath,
                                                   ShowWrite::Taken taken, RequestReply *reply);
    // The same for a file the folder may lack (a station's layout, which a built-in station or
    // another client's deletion leaves it without): with none there the item is done, moving nothing.
    static std::shared_ptr<FileQueueItem> MoveItemIfThere(const QString &srcPath, const QString &dstPath,
                                                          ShowWrite::Taken taken, RequestReply *reply);
    // Stores what the block holds when the item runs, over whatever is there.
    static std::shared_ptr<FileQueueItem> StoreFile(const QString &dstPath, std::shared_ptr<QByteArray> data,
                                                    RequestReply *reply);
    // The object's record as it is when the item runs, at its path; a renumbered one at its new number,
    // taken as Write's guards say.
    static std::shared_ptr<FileQueueItem> StoreResource(std::shared_ptr<Resource> res, RequestReply *reply,
                                                        ShowWrite::Taken taken = ShowWrite::Taken::Replace);
    // The object's record stored over its file as the card holds it when the item runs
    // (ShowWrite::Over): read first, in one change with the store, under its old number for a renumber
    // and by its range for a ranged object; lay (a record's rule, RecordRowStates::OverTheCard) says
    // what goes. A renumbered one's new number is guarded as taken says.
    static std::shared_ptr<FileQueueItem> StoreResourceOver(std::shared_ptr<Resource> res, ShowWrite::LayOver lay,
                                                            RequestReply *reply,
                                                            ShowWrite::Taken taken = ShowWrite::Taken::Replace);
    // An object new to the device, under a number its page did not list: stored only once the device
    // has said that no file is there, or that the file holds own (an earlier store of it left unanswered).
    static std::shared_ptr<FileQueueItem> StoreNewResource(std::shared_ptr<Resource> res, QByteArray own,
                                                           RequestReply *reply);
};
