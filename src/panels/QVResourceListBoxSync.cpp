#include <QTimer>

#include "base/Text.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"
#include "panels/FolderListing.h"
#include "panels/GoneFolders.h"
#include "panels/QVResourceListBox.h"
#include "support/DeferredNotice.h"

// Keeping the rows in step with the folder: listings, new and vanished rows, and the loading of
// dirty rows one at a time.

namespace {

// The whole number at the start of text (sign and digits); 0 when it starts with none.
int64_t LeadingInteger(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (value > (INT64_MAX - 9) / 10)
            break;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -value : value;
}


bool SameTime(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a == b;
}

} // namespace

QString QVResourceListBox::DirectoryFor(const QString &category) const
{
    return category.isEmpty() ? path : path + category + u'/';
}

void QVResourceListBox::UnvisitAllRows()
{
    for (int row = 0; row < ListCount(); ++row)
        rowData(row)->visited = false;
}

void QVResourceListBox::SetUpListing()
{
    mListing = new FolderListing(this);
    // An object folder the show does not have yet is made on first use.
    mListing->createMissingFolder = true;
    mListing->fileRequests = [this] { return fileRequests(); };
    mListing->deviceStatus = [this] { return deviceStatus(); };
    // Asked again, the whole folder is listed as a refresh lists it; a category as its expansion does.
    mListing->listAgain = [this](const QString &folder, const QVariant &listing) {
        if (listing.typeId() == QMetaType::QString)
            RefreshCategoryListing(folder, -1, QString());
        else
            RefreshListing(-1);
    };
    mListing->failuresChanged = [this] { emit FailuresChanged(); };
    // A listing of the whole folder carries its serial, one of a category the category's folder.
    mListing->entryListed = [this](const QString &itemPath, const QDateTime &modified, qint64, bool isFolder,
                                   const QVariant &listing) {
        if (!Overtaken(listing))
            ListedEntry(itemPath, modified, isFolder);
    };
    mListing->listingEnded = [this](const QVariant &listing) {
        if (!Overtaken(listing))
            ListingEnded(listing.typeId() == QMetaType::QString ? StringExtensions::PathLeaf(listing.toString())
                                                                : QString());
    };
    mListing->listingFailed = [this](const RequestOutcome &, const QString &, const QVariant &) { ListingFailed(); };
    mListing->rowCount = [this] { return ListCount(); };
    mListing->rowTitle = [this](const QVResourceListRowDataPtr &record) {
        return RowTitle ? RowTitle(record) : QString();
    };
    mListing->rowAt = [this](int row) { return rowData(row); };
    mListing->isUnsaved = [this](const std::shared_ptr<Resource> &res) {
        return IsResourceUnsaved && IsResourceUnsaved(res);
    };
    mListing->loading = [this](bool on) {
        // A run of reads has ended: the next one's failure is news.
        if (!on)
            mUnreadableTold = false;
        emit Loading(on);
    };
    mListing->isNew = [this](const std::shared_ptr<Resource> &res) {
        // Without the host's word every unsaved object counts as one the device never had.
        return !IsResourceNew || IsResourceNew(res);
    };
    mListing->rowEditsKept = [this](const QVResourceListRowDataPtr &record) {
        if (RowEditsKept)
            RowEditsKept(record);
        RefreshRowWithResource(record->res, false);
    };
    mListing->rowLoaded = [this](const QVResourceListRowDataPtr &record) {
        if (RowRead)
            RowRead(record);
        ShowReadRow(RowWithResource(record->res));
    };
    mListing->rowLoadFailed = [this](const QVResourceListRowDataPtr &record, const RequestOutcome &outcome) {
        if (RowReadFailed)
            RowReadFailed(record, outcome);
    };
    mListing->rowGone = [this](const QVResourceListRowDataPtr &record) {
        if (!RowGone || (RowStaysWithoutFile && RowStaysWithoutFile(record)))
            return false;
        if (const int row = RowOfRecord(record); row >= 0)
            RemoveRow(row);
        if (selectIDAfterRefresh == record->resID)
            selectIDAfterRefresh = -1;
        RowGone(record);
        return true;
    };
}

void QVResourceListBox::createMissingFolder(bool on)
{
    mListing->createMissingFolder = on;
    // A folder not made is news to the page, not a failure to tell.
    mListing->tellMissingFolder = on;
}

bool QVResourceListBox::HasFolderGone() const
{
    const GoneFolders *record = GoneFolders::Of(fileRequests());
    return record && record->IsGone(path);
}

bool QVResourceListBox::CanList() const
{
    // The folder has gone from the card: nothing of it is asked for any more.
    if (HasFolderGone()) {
        qCInfo(lcUi) << "the list of" << path << "is not listed: its folder has gone";
        return false;
    }
    // Without its device the list belongs to a window on its way out: nothing to list.
    if (deviceStatus())
        return true;
    qCWarning(lcUi) << "the list of" << path << "has no device to list";
    return false;
}

void QVResourceListBox::RefreshListing(int64_t selectID)
{
    if (!CanList())
        return;
    UnvisitAllRows();
    mListedValid = false;
    SetColumnSortDirection(int(columnToSort), SortAscending);
    SetSortedColumn(int(columnToSort));
    if (selectID != -1)
        selectIDAfterRefresh = selectID;
    emit Loading(true);
    if (!path.isEmpty())
        mListing->List(path, QVariant::fromValue(++mListingSerial));
}

void QVResourceListBox::RefreshCategoryListing(const QString &folder, int64_t selectID, const QString &category)
{
    if (!CanList())
        return;
    UnvisitAllRows();
    if (selectID != -1) {
        selectIDAfterRefresh = selectID;
        selectCategoryAfterRefresh = category;
    }
    emit Loading(true);
    mListing->List(folder, folder);
}

void QVResourceListBox::ListingFailed()
{
    // The rows stay as the last listing that ended left them; the user has been told.
    mListedValid = false;
    mListedRecords.clear();
    SortPendingRows();
    emit Loading(false);
}

QVResourceListRowDataPtr QVResourceListBox::ListedRecord(int64_t number, const QString &category, int64_t resType)
{
    if (!mListedValid || mListedCount != ListCount()) {
        mListedRecords.clear();
        // Last row first: a key's values then come back in row order.
        for (int row = ListCount() - 1; row >= 0; --row) {
            auto record = rowData(row);
            mListedRecords.insert(record->resID, record);
        }
        mListedValid = true;
        mListedCount = ListCount();
    }
    if (number < 0)
        return nullptr;
    for (auto it = mListedRecords.constFind(number); it != mListedRecords.cend() && it.key() == number; ++it) {
        const auto &record = it.value();
        if (!record->folder && !record->newRecord && record->res && record->res->resType == resType &&
            platform::SameText(record->category, category))
            return record;
    }
    return nullptr;
}

void QVResourceListBox::AddResourceWithID(int64_t number, const std::shared_ptr<Resource> &res,
                                          const QString &category, int64_t resType, const QDateTime &modified)
{
    AddResourceRow(number, res, category, resType, modified, false);
}

void QVResourceListBox::AddResourceRow(int64_t number, const std::shared_ptr<Resource> &res, const QString &category,
                                       int64_t resType, const QDateTime &modified, bool listed)
{
    // A flat listing finds its rows through the index; everything else scans as the lookups do.
    const bool indexed = listed && !showHierarchical;
    QVResourceListRowDataPtr found;
    if (indexed) {
        found = ListedRecord(number, category, resType);
    } else if (const int row = RowWithID(number, category, resType);
               row >= 0 && !(listed && rowData(row)->newRecord)) {
        // A record the device never had is no listed file's, whatever its number.
        found = rowData(row);
    }
    if (found) {
        found->visited = true;
        if (found->res)
            found->res->directory = DirectoryFor(category);
        if (!SameTime(found->lastModified, modified)) {
            found->lastModified = modified;
            found->dirty = true;
        }
        return;
    }

    const bool indexValid = indexed && mListedValid && mListedCount == ListCount();
    if (showHierarchical) {
        const int categoryRow = RowWithCategory(category);
        if (categoryRow >= 0) {
            if (!Expanded(categoryRow)) {
                mDoNoRefreshOnExpand = true;
                SetExpanded(categoryRow, true);
                mDoNoRefreshOnExpand = false;
            }
            InsertRow(RowWithCategory(category) + 1, QString(), 1);
        } else {
            // A file directly in the folder of a hierarchical list: no category row to go under.
            AddRow(QString());
        }
    } else {
        AddRow(QString());
    }
    const int row = LastIndex();
    auto record = rowData(row);
    if (indexValid) {
        mListedRecords.insert(number, record);
        mListedCount = ListCount();
    }
    record->resID = number;
    record->res = res ? res : (MakeNewResource ? MakeNewResource(number, resType) : nullptr);
    if (record->res)
        record->res->directory = DirectoryFor(category);
    record->category = category;
    record->visited = true;
    record->dirty = true;
    record->loading = !res;
    record->lastModified = modified;
    // The row just added, which a lookup by object would miss when another row has no object either.
    RefreshRow(row, record->loading);
    if (listed) {
        // A listing's rows are sorted once at its end, not after each row.
        if (!mSortPending) {
            mSortPending = true;
            QTimer::singleShot(0, this, [this] { SortPendingRows(); });
        }
    } else {
        SortWithNoUpdates();
    }
}

void QVResourceListBox::SortPendingRows()
{
    if (!mSortPending)
        return;
    mSortPending = false;
    SortWithNoUpdates();
}

void QVResourceListBox::AddCategory(const QString &name, const std::shared_ptr<Resource> &res)
{
    const int existing = RowWithCategory(name);
    if (existing >= 0) {
        rowData(existing)->visited = true;
        return;
    }
    AddFolder(QString());
    auto record = rowData(LastIndex());
    record->category = name;
    record->folder = true;
    record->res = res ? res : (MakeNewCategoryResource ? MakeNewCategoryResource(name) : nullptr);
    record->resID = LeadingInteger(name);
    if (record->res)
        record->res->directory = path + name + u'/';
    record->visited = true;
    record->dirty = true;
    record->loading = !res;
    RefreshRow(LastIndex(), record->loading);
    SortWithNoUpdates();
}

bool QVResourceListBox::Overtaken(const QVariant &listing) const
{
    return listing.typeId() == QMetaType::LongLong && listing.toLongLong() != mListingSerial;
}

void QVResourceListBox::ListingEnded(const QString &category)
{
    mListedValid = false;
    mListedRecords.clear();
    SortPendingRows();
    DeleteUnvisitedRows(category);
    if (selectIDAfterRefresh != -1) {
        if (!selectCategoryAfterRefresh.isEmpty())
            SelectRowWithIDAndCategory(selectIDAfterRefresh, selectCategoryAfterRefresh);
        else
            SelectRowWithID(selectIDAfterRefresh);
        // Two refreshes can overlap (a store's and a copy's): a row the first did not list yet is
        // still chosen when a later listing brings it.
        const int selected = selectedRow();
        const QVResourceListRowDataPtr chosen = selected >= 0 ? rowData(selected) : nullptr;
        if ((chosen && chosen->resID == selectIDAfterRefresh) || mListing->ListingsUnderWay() == 0) {
            selectIDAfterRefresh = -1;
            selectCategoryAfterRefresh.clear();
        }
    }
    emit DirectoryUpdated();
    emit Loading(false);
}

void QVResourceListBox::ListedEntry(const QString &itemPath, const QDateTime &modified, bool isFolder)
{
    if (isFolder) {
        if (!showHierarchical)
            return;
        QString name = StringExtensions::RemoveFirst(itemPath, path);
        if (name.endsWith(u'/'))
            name.chop(1);
        if (name.isEmpty() || name.contains(u'/'))
            return;
        AddCategory(name, nullptr);
        return;
    }

    const QString relative = StringExtensions::RemoveFirst(itemPath, StringExtensions::PathForceTrailingSlash(path));
    if (relative.isEmpty())
        return;
    const QString folderPart = StringExtensions::PathDir(relative);
    const QString baseName = StringExtensions::PathFileNoExtension(relative);
    QString category;
    if (showHierarchical) {
        category = folderPart;
        if (category.endsWith(u'/'))
            category.chop(1);
    } else if (!folderPart.isEmpty()) {
        return;
    }
    if (!ValidateFilePath || !ValidateFilePath(relative))
        return;
    QString digits = baseName;
    if (const qsizetype dot = digits.indexOf(u'.'); dot >= 0)
        digits.remove(dot, 1);
    const int64_t number = LeadingInteger(digits);
    const int64_t kind = ResTypeFromPath ? ResTypeFromPath(relative) : 0;
    AddResourceRow(number, nullptr, category, kind, modified, true);
}

void QVResourceListBox::DeleteUnvisitedRows(const QString &category)
{
    for (int row = ListCount() - 1; row >= 0; --row) {
        if (row >= ListCount())
            continue;
        auto record = rowData(row);
        if (record->visited)
            continue;
        // A listing taken before a store ended need not show its file yet; the store's own ending
        // settles the row. A record the device never had is not listed at all.
        if (record->unstored || record->storing || record->newRecord)
            continue;
        if (!showHierarchical) {
            if (!(IsResourceUnsaved && IsResourceUnsaved(record->res)))
                RemoveRow(row);
        } else if (!category.isEmpty()) {
            if (!record->folder && platform::SameText(record->category, category))
                RemoveRow(row);
        } else if (record->folder) {
            if (Expanded(row))
                SetExpanded(row, false);
            RemoveRow(row);
        }
    }
}

void QVResourceListBox::RemoveNilRows()
{
    for (int row = ListCount() - 1; row >= 0; --row) {
        if (row >= ListCount() || rowData(row)->res)
            continue;
        if (Expanded(row))
            SetExpanded(row, false);
        RemoveRow(row);
    }
}

bool QVResourceListBox::RequestNextDirtyRow(const RowReads *reads)
{
    return mListing->LoadNextDirtyRow(reads);
}

QVResourceListRowDataPtr QVResourceListBox::NextRowToRead() const
{
    return mListing->NextToRead();
}

bool QVResourceListBox::ReadFirst(const QVResourceListRowDataPtr &record, const RowReads *reads)
{
    return mListing->ReadFirst(record, reads);
}

bool QVResourceListBox::PutFirst(const QVResourceListRowDataPtr &record)
{
    return mListing->PutFirst(record);
}

bool QVResourceListBox::ReadUnderWay() const
{
    return mListing->LoadUnderWay();
}

bool QVResourceListBox::ListingUnderWay() const
{
    return mListing->ListingsUnderWay() > 0;
}

ListFailures QVResourceListBox::Failures() const
{
    return mListing->Failures();
}

void QVResourceListBox::Event_ExpandRow(int row)
{
    if (mDoNoRefreshOnExpand)
        return;
    auto record = rowData(row);
    if (!record)
        return;
    const QString folder = record->res ? StringExtensions::PathDir(record->res->Path())
                                       : path + record->category + u'/';
    if (Selected(row))
        RefreshCategoryListing(folder, 0, record->category);
    else
        RefreshCategoryListing(folder, -1, QString());
}
