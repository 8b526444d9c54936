#pragma once
#include <functional>

#include "device/FileQueueItem.h"
#include "device/ShowWrite.h"

// A write to the show's files, with the guards of its kind, as a queue runs it: made as it goes, so
// that a file's bytes and an object's record are what they hold when the item runs.
class FileQueueWrite : public FileQueueItem {
public:
    FileQueueWrite(std::function<ShowWrite()> make, QString description, RequestReply *r)
        : mMake(std::move(make)), mDescription(std::move(description)) { reply = r; }

    // The write as it would go now.
    ShowWrite Write() const { return mMake(); }

    QString Description() const override { return mDescription; }
    void Execute(ShowFileRequests *window) override;
    qint64 Acknowledgement() const override { return Write().Acknowledgement(); }
    // A controller answers a folder made where one is already with 405: made, unless the folder was
    // to be a new one (Taken::Refuse). A move of what may not be there finds nothing to move.
    bool Excuses(qint64 errorCode) const override;

    // A move of a file the folder may lack: none there is nothing to move, and no failure (as a
    // deletion of what is not there already is, on both transports).
    bool sourceMayBeMissing = false;

private:
    std::function<ShowWrite()> mMake;
    QString mDescription;
};
