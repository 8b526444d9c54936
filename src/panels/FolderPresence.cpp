/*
 * Walks down to a folder one listing at a time: the end of one listing starts the next level's, so
 * a look is a chain of callbacks rather than a loop. Look creates an object that carries the level
 * and the found flag from reply to reply, and Finish reports the outcome and disposes of it.
 * ListLevel relies on a folder of at least two parts, which Lookable checks.
 */
#include "panels/FolderPresence.h"

#include <utility>

#include "base/Text.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "device/ShowWrite.h"

namespace {

QStringList FolderParts(const QString &folder)
{
    return StringExtensions::PathStripTrailingSlash(folder).split(u'/', Qt::SkipEmptyParts);
}

} // namespace

bool FolderPresence::Lookable(const QString &folder)
{
    const QStringList parts = FolderParts(folder);
    return parts.size() >= 2 && ShowWrite::MadeWhenListedMissing(parts.first());
}

void FolderPresence::Look(QObject *owner, std::function<ShowFileRequests *()> files, const QString &folder,
                          std::function<void(const Result &result)> done)
{
    auto *look = new FolderPresence(owner, std::move(files), folder, std::move(done));
    look->ListLevel();
}

FolderPresence::FolderPresence(QObject *owner, std::function<ShowFileRequests *()> files, const QString &folder,
                               std::function<void(const Result &result)> done)
    : QObject(owner), mFiles(std::move(files)), mParts(FolderParts(folder)), mDone(std::move(done))
{
}

// With the parts "stations", "3" and "p1", Prefix(2) gives "stations/3/".
QString FolderPresence::Prefix(int parts) const
{
    return QStringList(mParts.mid(0, parts)).join(u'/') + u'/';
}

void FolderPresence::ListLevel()
{
    const QString parent = Prefix(mLevel);
    const QString sought = Prefix(mLevel + 1);
    // Cleared for each level, or the match found one level up would count for this one.
    mListed = false;
    auto *reply = RequestReply::ForListing(this, QStringLiteral("the look for %1 in %2").arg(sought, parent));
    reply->entryListed = [this, sought](const QString &path, const QDateTime &, qint64, bool isFolder) {
        if (isFolder && platform::SameText(StringExtensions::PathStripTrailingSlash(path),
                                           StringExtensions::PathStripTrailingSlash(sought)))
            mListed = true;
    };
    reply->listingEnded = [this, sought] {
        if (!mListed) {
            Finish({Found::Gone, sought, {}});
        } else if (++mLevel >= mParts.size()) {
            // For "stations/3/p1/" the level reaches 2 once "3" is found and 3, the number of
            // parts, once "p1" is.
            Finish({Found::There, {}, {}});
        } else {
            ListLevel();
        }
    };
    reply->failed = [this, parent, sought](const RequestOutcome &outcome, const QString &) {
        if (!outcome.refusedWith(DeviceCodes::NotFound)) {
            Finish({Found::Unknown, {}, outcome});
            return;
        }
        // A kind's own folder missing takes what it held with it; a deeper one was listed by its
        // parent a moment ago and has gone since.
        Finish({Found::Gone, mLevel == 1 ? sought : parent, {}});
    };
    if (ShowFileRequests *files = mFiles ? mFiles() : nullptr)
        files->GetDirectoryListingFromPath(parent, reply);
    else
        reply->NotSent(parent);
}

void FolderPresence::Finish(const Result &result)
{
    if (result.found == Found::Gone)
        qCInfo(lcUi).noquote() << "the folder" << result.gone << "is no longer on the card";
    // Finish runs inside a reply's callback into this object, so deletion waits for the event
    // loop. mDone is emptied before it is called, so it can't run twice.
    deleteLater();
    if (mDone)
        std::exchange(mDone, nullptr)(result);
}
