/*
 * Keeps a window's record of which show folders have gone and answers looks for them from the
 * listings that pass through it. Look stores a waiting state and Step moves it down level by
 * level, stopping when it needs a listing that hasn't ended yet. Each listing is counted by
 * ListingStarted and ends in Listed, ListingFailed or ListingDropped, which step the waiting looks
 * again. Finish records the result before it answers those who asked. Slots and callbacks may call
 * back into the record, so loops that can reach them run over copies.
 */
#include "panels/GoneFolders.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <utility>

#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "device/ShowWrite.h"
#include "support/DeferredNotice.h"

namespace {

// A folder of the show as the record keeps it: no slash in front, one at the end.
QString GoneNormal(const QString &path)
{
    // "/stations/3" becomes "stations/3/". An empty path, or one of slashes alone, stays empty,
    // which callers test for.
    QString folder = path;
    while (folder.startsWith(u'/'))
        folder.remove(0, 1);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Folders are compared without regard to letter case, as the card finds them.
QString GoneKey(const QString &path)
{
    return GoneNormal(path).toLower();
}

QStringList GoneParts(const QString &folder)
{
    return StringExtensions::PathStripTrailingSlash(GoneNormal(folder)).split(u'/', Qt::SkipEmptyParts);
}

QString GonePrefix(const QStringList &parts, int count)
{
    return QStringList(parts.mid(0, count)).join(u'/') + u'/';
}

} // namespace

GoneFolders::GoneFolders(QObject *window, ShowFileRequests *files) : QObject(window), mFiles(files)
{
    setObjectName(QStringLiteral("GoneFolders"));
}

GoneFolders *GoneFolders::Of(ShowFileRequests *files)
{
    // A cast across from the interface to the object that implements it; it gives null for a null
    // pointer as well as for an implementation that is no QObject.
    auto *window = dynamic_cast<QObject *>(files);
    if (!window)
        return nullptr;
    // The name must match the one set in the constructor. The record is a direct child of the
    // window, which therefore owns it.
    if (auto *record = window->findChild<GoneFolders *>(QStringLiteral("GoneFolders"), Qt::FindDirectChildrenOnly))
        return record;
    return new GoneFolders(window, files);
}

bool GoneFolders::Lookable(const QString &folder)
{
    // A cue stack's or zone's folder, a station's, and a station's page's ("stations/3/p1/"); what
    // lies deeper (a station's web folder) is part of one of them.
    const QStringList parts = GoneParts(folder);
    if (parts.size() < 2 || !ShowWrite::MadeWhenListedMissing(parts.first()))
        return false;
    const QString kind = parts.first().toLower();
    if (kind == QLatin1String("cues") || kind == QLatin1String("presets"))
        return parts.size() == 2;
    // The flags tell whether the text is a number: "stations/3/p1/" passes with 3 and 1, while
    // "stations/3/html/" has three parts but no page, and "stations/3/px/" loses its page flag
    // when "x" fails to parse.
    bool station = false;
    parts.value(1).toLongLong(&station);
    bool page = parts.size() == 3 && parts[2].startsWith(u'p', Qt::CaseInsensitive);
    if (page)
        parts[2].mid(1).toLongLong(&page);
    return kind == QLatin1String("stations") && station && (parts.size() == 2 || page);
}

QString GoneFolders::ObjectFolderOf(const QString &path)
{
    // "stations/3/html/0.layout" is tried first, then "stations/3/html/", then "stations/3/",
    // which is the first that Lookable accepts.
    for (QString folder = GoneNormal(path); !folder.isEmpty(); folder = FolderOf(folder))
        if (Lookable(folder))
            return folder;
    return {};
}

bool GoneFolders::Holds(const QString &folder, const QString &path)
{
    const QString holder = GoneNormal(folder);
    QString within = path;
    while (within.startsWith(u'/'))
        within.remove(0, 1);
    // The slash ending holder keeps "stations/3/" from holding "stations/30/". The second
    // comparison lets "stations/3", given without its slash, still count as the folder itself.
    return !holder.isEmpty() && (within.startsWith(holder, Qt::CaseInsensitive) ||
                                 GoneNormal(within).compare(holder, Qt::CaseInsensitive) == 0);
}

QString GoneFolders::FolderOf(const QString &path)
{
    return GoneNormal(StringExtensions::PathDir(StringExtensions::PathStripTrailingSlash(GoneNormal(path))));
}

QString GoneFolders::GoneUnder(const QString &path) const
{
    for (const QString &gone : mGone)
        if (Holds(gone, path))
            return gone;
    return {};
}

bool GoneFolders::FoundThere(const QString &folder) const
{
    return mThere.contains(GoneKey(folder));
}

bool GoneFolders::Looking(const QString &folder) const
{
    const QString key = GoneKey(folder);
    for (auto it = mLooks.cbegin(); it != mLooks.cend(); ++it)
        if (it.key().startsWith(key) || key.startsWith(it.key()))
            return true;
    return false;
}

void GoneFolders::Answer(const Waiter &waiter, const Result &result)
{
    if (waiter.asker && waiter.done)
        waiter.done(result);
}

void GoneFolders::Look(const QString &folder, QObject *asker, std::function<void(const Result &result)> done)
{
    const QString key = GoneKey(folder);
    const Waiter waiter{asker, std::move(done)};
    Result known;
    // What has gone is asked first, so a page of a station found gone is answered with the
    // station, without a look of its own.
    if (const QString gone = GoneUnder(folder); !gone.isEmpty())
        known = {Found::Gone, gone, {}};
    else if (mThere.contains(key))
        known = {Found::There, {}, {}};
    else if (!Lookable(folder))
        known = {Found::Unknown, {}, RequestOutcome::NotSent(DeviceCodes::NotStarted)};
    else if (auto it = mLooks.find(key); it != mLooks.end()) {
        it->waiters.push_back(waiter);
        return;
    } else {
        LookState look;
        look.parts = GoneParts(folder);
        // Listings that ended before now have this serial or a lower one and can't answer the
        // look; one still under way will get a higher one and can.
        look.since = mHeardSerial;
        look.waiters.push_back(waiter);
        // The state must be in mLooks before Step, which finds it by key.
        mLooks.insert(key, std::move(look));
        Step(key);
        return;
    }
    // Known already: answered as a look would be, once the call has returned.
    QTimer::singleShot(0, asker, [waiter, known] { Answer(waiter, known); });
}

const GoneFolders::Heard *GoneFolders::HeardSince(const QString &folder, qint64 since) const
{
    const auto it = mHeard.constFind(GoneKey(folder));
    // The pointer leads into mHeard, so it holds only until that hash is next changed.
    return it != mHeard.cend() && it->serial > since ? &*it : nullptr;
}

void GoneFolders::Step(const QString &key)
{
    const auto it = mLooks.find(key);
    if (it == mLooks.end())
        return;
    // Finish removes the look that the iterator points to and runs callbacks, so every call to it
    // below is followed by a return.
    const QStringList parts = it->parts;
    // From the kind's folder down, what a listing told since the look began answers each level; a
    // deeper folder listed whole since says that every folder above it is there.
    for (int level = int(parts.size()); level > it->level; --level) {
        // For "stations/3/p1/", a full listing of "stations/3/" heard since the look began moves
        // the level straight to 2, and "stations/" need not be listed.
        if (const Heard *heard = HeardSince(GonePrefix(parts, level), it->since); heard && heard->missing < 0) {
            it->level = level;
            break;
        }
    }
    while (it->level < parts.size()) {
        const QString parent = GonePrefix(parts, it->level);
        const QString sought = GonePrefix(parts, it->level + 1);
        // Another look or listing may have found this folder, or one above it, gone in the
        // meantime.
        if (const QString gone = GoneUnder(sought); !gone.isEmpty()) {
            Finish(key, {Found::Gone, gone, {}});
            return;
        }
        const Heard *heard = HeardSince(parent, it->since);
        if (!heard)
            break;
        if (heard->missing == DeviceCodes::NotFound) {
            // A kind's own folder missing takes what it held with it; a deeper one was listed by
            // its parent on the way and has gone since.
            Finish(key, {Found::Gone, it->level == 1 ? sought : parent, {}});
            return;
        }
        // Zero and above are failures; only a negative value means the folder was listed whole.
        if (heard->missing >= 0) {
            Finish(key, {Found::Unknown, {}, heard->outcome});
            return;
        }
        if (!heard->folders.contains(GoneKey(sought))) {
            Finish(key, {Found::Gone, sought, {}});
            return;
        }
        // Each folder on the way is there too, for this look.
        mThere.insert(GoneKey(sought));
        ++it->level;
    }
    if (it->level >= parts.size()) {
        Finish(key, {Found::There, {}, {}});
        return;
    }
    // A listing under way on the way answers; else the level's folder is listed.
    for (int level = it->level; level < parts.size(); ++level)
        if (mListings.value(GoneKey(GonePrefix(parts, level))) > 0)
            return;
    ListFor(GonePrefix(parts, it->level));
}

void GoneFolders::ListFor(const QString &folder)
{
    // One who lists it for the user does, so that the same listing shows what the card holds.
    mListers.erase(std::remove_if(mListers.begin(), mListers.end(), [](const Lister &lister) { return !lister.owner; }),
                   mListers.end());
    // A lister may register another while it is being asked, so the loop runs over a copy. The
    // owner is checked again because an earlier call may have destroyed it.
    const std::vector<Lister> listers = mListers;
    for (const Lister &lister : listers) {
        // A lister's yes is not enough: the listing must also have been reported through
        // ListingStarted before the call returns. Otherwise the next lister is tried, and at last
        // the record itself.
        if (lister.owner && lister.list && lister.list(folder) && mListings.value(GoneKey(folder)) > 0)
            return;
    }
    ListOwn(folder);
}

void GoneFolders::ListOwn(const QString &folder)
{
    // Counted before the request is made, so that other looks wait for it; Listed or ListingFailed
    // takes the count back through Hear.
    ListingStarted(folder);
    auto folders = std::make_shared<QStringList>();
    auto *reply = RequestReply::ForListing(this, QStringLiteral("the look in ") + folder);
    reply->entryListed = [folders](const QString &path, const QDateTime &, qint64, bool isFolder) {
        if (isFolder)
            folders->append(path);
    };
    reply->listingEnded = [this, folder, folders] { Listed(folder, *folders); };
    reply->failed = [this, folder](const RequestOutcome &outcome, const QString &) { ListingFailed(folder, outcome); };
    if (mFiles)
        mFiles->GetDirectoryListingFromPath(folder, reply);
    else
        reply->NotSent(folder);
}

void GoneFolders::ListingStarted(const QString &folder)
{
    // A count rather than a flag, since several listings of one folder can overlap.
    ++mListings[GoneKey(folder)];
}

void GoneFolders::Hear(const QString &folder, Heard heard)
{
    const QString key = GoneKey(folder);
    // The check keeps the count from falling below zero when a listing ends that was not reported
    // as started.
    if (mListings.value(key) > 0 && --mListings[key] == 0)
        mListings.remove(key);
    heard.serial = ++mHeardSerial;
    mHeard.insert(key, heard);
    // Every look may take what was heard; one answered may start another.
    const QStringList looks = mLooks.keys();
    for (const QString &look : looks)
        Step(look);
}

void GoneFolders::Listed(const QString &folder, const QStringList &folders)
{
    const QString key = GoneKey(folder);
    Heard heard;
    for (const QString &path : folders)
        heard.folders.insert(GoneKey(path));
    // A folder found gone that its folder lists again is back.
    const QStringList gone = mGone;
    for (const QString &went : gone) {
        // Only a listing of the folder directly above brings a gone folder back. It leaves mGone
        // before Hear steps the looks, or Step would still answer them with gone.
        if (GoneKey(FolderOf(went)) == key && heard.folders.contains(GoneKey(went))) {
            mGone.removeAll(went);
            qCInfo(lcUi).noquote() << "the folder" << went << "is on the card again";
            emit FolderFoundBack(went);
        }
    }
    Hear(folder, heard);
}

// Failures go through Hear as well, so that waiting looks are answered instead of left hanging.
void GoneFolders::ListingFailed(const QString &folder, const RequestOutcome &outcome)
{
    Heard heard;
    heard.missing = outcome.refusedWith(DeviceCodes::NotFound) ? DeviceCodes::NotFound : outcome.code();
    // A failure of no code of its own is a failure all the same.
    if (heard.missing < 0)
        heard.missing = 0;
    heard.outcome = outcome;
    Hear(folder, heard);
}

void GoneFolders::ListingDropped(const QString &folder)
{
    const QString key = GoneKey(folder);
    if (mListings.value(key) > 0 && --mListings[key] == 0)
        mListings.remove(key);
    // Nothing was learned, so nothing is put in mHeard. The looks step again from the event loop
    // and may start a listing of their own.
    QTimer::singleShot(0, this, [this] {
        const QStringList looks = mLooks.keys();
        for (const QString &look : looks)
            Step(look);
    });
}

void GoneFolders::ListWith(QObject *owner, std::function<bool(const QString &folder)> list)
{
    mListers.push_back({owner, std::move(list)});
}

void GoneFolders::Finish(const QString &key, const Result &result)
{
    const auto it = mLooks.find(key);
    if (it == mLooks.end())
        return;
    // The look is copied and removed before anyone is answered, so a callback that asks for the
    // same folder doesn't join a look already finished.
    const LookState look = *it;
    mLooks.erase(it);
    if (result.found == Found::Gone)
        AddGone(result.gone);
    else if (result.found == Found::There)
        mThere.insert(key);
    for (const Waiter &waiter : look.waiters)
        Answer(waiter, result);
}

bool GoneFolders::AddGone(const QString &gone)
{
    const QString folder = GoneNormal(gone);
    // With "stations/3/" already gone, adding "stations/3/p1/" changes nothing and raises no
    // signal.
    if (folder.isEmpty() || IsGone(folder))
        return false;
    // The outermost only: what went with it is gone as well.
    mGone.erase(std::remove_if(mGone.begin(), mGone.end(), [&](const QString &within) { return Holds(folder, within); }),
                mGone.end());
    mGone << folder;
    // What was found there inside the folder is forgotten, or it would still count as there once
    // the folder is found back.
    for (auto it = mThere.begin(); it != mThere.end();)
        it = Holds(folder, *it) ? mThere.erase(it) : std::next(it);
    qCInfo(lcUi).noquote() << "the folder" << folder << "is no longer on the card";
    emit FolderFoundGone(folder);
    return true;
}

void GoneFolders::LookAgain(const QString &folder)
{
    const QString gone = GoneUnder(folder);
    if (gone.isEmpty())
        return;
    // The parent of the outermost gone folder is listed, since that is the listing by which Listed
    // can find it back.
    const QString parent = FolderOf(gone);
    if (mListings.value(GoneKey(parent)) == 0)
        ListFor(parent);
}

void GoneFolders::LookAgainWithin(const QString &folder)
{
    const QString within = GoneNormal(folder);
    const QStringList gone = mGone;
    for (const QString &went : gone)
        if (Holds(within, went))
            LookAgain(went);
}

void GoneFolders::NewLook()
{
    // Folders found gone stay gone and looks under way go on; only the answers of "there" are
    // dropped.
    mThere.clear();
}

void GoneFolders::Made(const QString &folder)
{
    // Forgets the folder and whatever was found gone below it. FolderFoundBack is not raised here.
    const QString made = GoneNormal(folder);
    mGone.erase(std::remove_if(mGone.begin(), mGone.end(), [&](const QString &gone) { return Holds(made, gone); }),
                mGone.end());
}

void GoneFolders::FoundGone(const QString &folder)
{
    AddGone(folder);
}

bool GoneFolders::TellUnlessGone(QObject *page, const QString &folder, const QString &told,
                                 const RequestOutcome &outcome)
{
    // The refused path may lie deeper than a look can go, so the look is for the cue stack, zone,
    // station or page that holds it.
    const QString object = ObjectFolderOf(folder);
    if (!outcome.refusedWith(DeviceCodes::Conflict) || object.isEmpty())
        return false;
    // Told already, when the folder went.
    if (IsGone(object))
        return true;
    const QPointer<QObject> asker(page);
    Look(object, page, [asker, told, outcome](const Result &result) {
        // An Unknown result still tells the failure; only a folder found gone silences it, as
        // AddGone has raised its signal by then.
        if (asker && result.found != Found::Gone)
            DeferredNotice::TellFailure(asker, told, outcome);
    });
    return true;
}

void GoneFolders::Tell(QWidget *page, const Telling &telling)
{
    const QString where = telling.offline ? QStringLiteral("the show's folder") : QStringLiteral("the card");
    // All three texts go into one arg call, so a "%2" inside a name is not taken for a place to
    // fill.
    const QString message =
        QStringLiteral("%1 is no longer %2 %3: it was moved or deleted there.")
            .arg(telling.what, telling.offline ? QStringLiteral("in") : QStringLiteral("on"), where);
    QString explanation;
    if (telling.unstored.isEmpty()) {
        explanation = QStringLiteral("Nothing more is read or stored there. %1 %2 holds now.").arg(telling.shows, where);
    } else {
        QString named = telling.unstored.first();
        // Three names come out as "A, B and C", two as "A and B".
        for (qsizetype i = 1; i < telling.unstored.size(); ++i)
            named += (i + 1 == telling.unstored.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) +
                     telling.unstored[i];
        // "The station's settings are", "Button 3 is".
        const bool plural = telling.unstored.size() > 1 || telling.unstored.first().endsWith(QLatin1String("settings"));
        explanation = QStringLiteral("%1 %2 not stored: the changes stay on this page until you %3, and nothing is "
                                     "stored there.")
                          .arg(named, plural ? QStringLiteral("are") : QStringLiteral("is"), telling.until);
    }
    // With no page, or a hidden one, the text goes to the log alone.
    if (page && page->isVisible())
        DeferredNotice::Tell(page, message, explanation);
    else
        qCInfo(lcUi).noquote() << message << explanation;
}
