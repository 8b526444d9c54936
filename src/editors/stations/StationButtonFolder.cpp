#include "editors/stations/StationButtonFolder.h"

#include <QWidget>
#include <algorithm>
#include <utility>

#include "base/Numbers.h"
#include "base/Text.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/StationNavigation.h"
#include "model/TriggerResource.h"
#include "panels/GoneFolders.h"
#include "panels/ListingNotice.h"
#include "panels/QVResourceListBox.h"

namespace {

QString ButtonFolderBare(QString path)
{
    while (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

StationButtonFolder::StationButtonFolder(QVResourceListBox &list, Hooks hooks, QWidget *page)
    : QObject(page), mList(list), mHooks(std::move(hooks)), mPage(page)
{
}

void StationButtonFolder::Clear()
{
    mFolder.clear();
    mListed.clear();
    mModified.clear();
    mKnown.clear();
    mFoundGone.clear();
}

void StationButtonFolder::List(const QString &folder, QHash<int64_t, QVResourceListRowDataPtr> known)
{
    mFolder = folder;
    mKnown = std::move(known);
    // A failure of another station's buttons is no longer wanted.
    if (!mFailed.isEmpty() && mFailed != folder) {
        mFailed.clear();
        mHooks.failuresChanged();
    }
    const GoneFolders *gone = mHooks.gone();
    if (!(gone && gone->IsGone(folder)))
        ListAgain();
}

void StationButtonFolder::FoundGone(const QVResourceListRowDataPtr &record)
{
    mFoundGone.push_back(record);
    ListAgain();
}

void StationButtonFolder::ListAgain()
{
    ShowFileRequests *files = mHooks.files();
    if (!files || mFolder.isEmpty())
        return;
    const QString folder = mFolder;
    auto *reply = RequestReply::ForListing(this, QStringLiteral("the listing of ") + folder);
    reply->entryListed = [this](const QString &path, const QDateTime &modified, qint64, bool isFolder) {
        FileListed(path, modified, isFolder);
    };
    reply->listingEnded = [this, folder] {
        // Only the folder of the buttons shown says which of their rows have gone.
        if (folder == mFolder)
            DropNotListed();
        ListingEnded();
    };
    reply->failed = [this, folder](const RequestOutcome &outcome, const QString &path) {
        qCWarning(lcUi).noquote() << QStringLiteral("Received error %1 for %2").arg(outcome.code()).arg(path);
        ListingFailed(folder, outcome);
    };
    files->GetDirectoryListingFromPath(folder, reply);
}

void StationButtonFolder::FileListed(const QString &path, const QDateTime &modified, bool isFolder)
{
    if (isFolder || mFolder.isEmpty())
        return;
    // Only the files of the folder last asked for: a listing of a station left meanwhile is dropped.
    const QString leaf = StringExtensions::PathLeaf(path);
    if (!StationNavigation::SamePath(path, mFolder + leaf) ||
        !platform::SameText(StringExtensions::PathExtension(leaf), QStringLiteral("button")))
        return;
    mListed.push_back(platform::LeadingInteger(leaf));
    mModified.insert(mListed.back(), modified);
}

void StationButtonFolder::DropNotListed()
{
    std::vector<std::weak_ptr<QVResourceListRowData>> found;
    found.swap(mFoundGone);
    for (const std::weak_ptr<QVResourceListRowData> &weak : found) {
        const QVResourceListRowDataPtr record = weak.lock();
        const int row = record ? mList.RowOfRecord(record) : -1;
        // Listed after all: a file that is there and could not be read, not asked for again until chosen.
        if (row < 0 || std::find(mListed.begin(), mListed.end(), record->resID) != mListed.end())
            continue;
        // Edits typed meanwhile stay with their row, for Apply to store again.
        if (record->unstored || record->storing > 0 || mHooks.unsaved(record->res))
            continue;
        qCInfo(lcUi) << "button" << record->resID << "is not listed: its row goes";
        mList.RemoveRow(row);
        mHooks.rowGone(record);
    }
}

void StationButtonFolder::ListingEnded()
{
    if (!mFailed.isEmpty()) {
        mFailed.clear();
        mHooks.failuresChanged();
    }
    TakeListed();
    mHooks.ended();
}

void StationButtonFolder::TakeListed()
{
    std::vector<int64_t> numbers;
    numbers.swap(mListed);
    const int header = mList.FindRowByNameStartsWith(QStringLiteral("-Buttons"));
    if (numbers.empty() || header < 0 || mFolder.isEmpty())
        return;
    // The listed numbers in order, merged into the button rows in one walk: a folder of many files
    // lists in linear time, in whatever order the files came.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    const QString category = mHooks.category();
    const auto buttonAt = [this](int row) -> QVResourceListRowDataPtr {
        if (row >= mList.ListCount())
            return nullptr;
        QVResourceListRowDataPtr record = mList.rowData(row);
        const auto listed = record ? std::dynamic_pointer_cast<TriggerResource>(record->res) : nullptr;
        return listed && listed->resType == 0 ? record : nullptr;
    };
    int row = header + 1;
    for (const int64_t number : numbers) {
        // A row of a record the device never took stands for no file: the one listed under its number
        // is another's, with a row of its own.
        while (const QVResourceListRowDataPtr record = buttonAt(row)) {
            if (record->resID > number || (record->resID == number && !record->newRecord))
                break;
            ++row;
        }
        if (const QVResourceListRowDataPtr record = buttonAt(row); record && record->resID == number) {
            ++row;
            continue;
        }
        const QDateTime modified = mModified.value(number);
        if (const QVResourceListRowDataPtr read = mKnown.value(number)) {
            // Read before: read again only when its file changed since.
            mList.InsertRow(row, QString());
            mList.rowData(row, read);
            if (!modified.isValid() || read->lastModified != modified)
                read->dirty = true;
            read->lastModified = modified;
            mList.RefreshRow(row, false);
        } else {
            auto button = std::make_shared<TriggerResource>(number);
            button->resType = 0;
            button->directory = mFolder;
            mList.rowData(StationNavigation::InsertRow(mList, row, button, category))->lastModified = modified;
        }
        ++row;
        mHooks.listed(number);
    }
    mKnown.clear();
    mModified.clear();
}

void StationButtonFolder::ListingFailed(const QString &folder, const RequestOutcome &outcome)
{
    // A listing of a station left meanwhile says nothing of the rows shown now.
    if (mFolder.isEmpty() || !StationNavigation::SamePath(ButtonFolderBare(folder), ButtonFolderBare(mFolder)))
        return;
    mListed.clear();
    // A page without a folder yet has no buttons, as in a project; one another client took away is
    // found gone, and told.
    if (outcome.refusedWith(DeviceCodes::NotFound)) {
        if (GoneFolders *record = mHooks.gone(); record && GoneFolders::Lookable(folder))
            record->Look(folder, this, [](const GoneFolders::Result &) {});
        return;
    }
    const QString failure = QStringLiteral("The buttons of station %1 could not be listed; some may be "
                                           "missing from the list.")
                                .arg(mHooks.station());
    // Told once: listed again and failing again, it only reaches the log.
    const bool again = mFailed == mFolder;
    if (again)
        qCWarning(lcUi).noquote() << failure << DescribeOutcome(outcome);
    else
        ListingNotice::TellFailure(mPage, failure, outcome);
    mFailed = mFolder;
    mHooks.failed(again);
    mHooks.failuresChanged();
}
