/*
 * Keeps a pop-up menu's rows in step with one station's page folders and pairs each page row with
 * a record in a parallel list. RefreshListing clears the visited marks and hands the folder to the
 * listing helper, whose callbacks pass entries to ListedEntry and finish in EndOfListing, which
 * drops rows not seen and makes a pending selection. A menu row and its record must be inserted or
 * removed at the same page row, since FitRecords evens out the lengths only. InsertRow, RemoveRow
 * and SetListIndex are called under HoldChanges.
 */
#include "panels/QVPageMenu.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "model/PageResource.h"
#include "panels/FolderListing.h"
#include "panels/PageDevice.h"

namespace {
// Keeps the menu's own row changes from counting as a change of the user's choice.
class HoldChanges {
public:
    // The setting is a count, so holds can nest: from 0 an outer hold makes it 1 and an inner one
    // 2, and it is back at 0 when both are gone.
    explicit HoldChanges(SuperPopupMenu &menu) : mMenu(menu) { mMenu.disableChangeEvents(mMenu.disableChangeEvents() + 1); }
    ~HoldChanges() { mMenu.disableChangeEvents(mMenu.disableChangeEvents() - 1); }
    HoldChanges(const HoldChanges &) = delete;
    HoldChanges &operator=(const HoldChanges &) = delete;

private:
    SuperPopupMenu &mMenu;
};
} // namespace

QVPageMenu::QVPageMenu(QWidget *parent) : SuperPopupMenu(parent)
{
    mListing = FolderListing::ForMenu(this);
    mListing->entryListed = [this](const QString &entryPath, const QDateTime &, qint64, bool isFolder, const QVariant &) {
        ListedEntry(entryPath, isFolder);
    };
    mListing->listingEnded = [this](const QVariant &) { EndOfListing(); };
    mListing->listingFailed = [this](const RequestOutcome &, const QString &, const QVariant &) { emit Loading(false); };
    mListing->rowCount = [this] { return int(PageCount()); };
    mListing->rowAt = [this](int row) { return rowData(row); };
    mListing->isUnsaved = [this](const std::shared_ptr<Resource> &res) { return Unsaved(res); };
    mListing->loading = [this](bool on) { emit Loading(on); };
    mListing->isNew = [this](const std::shared_ptr<Resource> &res) { return !IsResourceNew || IsResourceNew(res); };
    mListing->rowLoaded = [this](const RowData &record) { RefreshRowWithResource(record->res, false); };
}

QVPageMenu::~QVPageMenu() = default;

DeviceStatus *QVPageMenu::deviceStatus() const
{
    return mDevice.Get();
}

void QVPageMenu::device(const PageDevice &device)
{
    mDevice = device.deviceStatus();
}

ShowFileRequests *QVPageMenu::fileRequests() const
{
    return mRequests.Get();
}

void QVPageMenu::fileRequests(ShowFileRequests *requests)
{
    mRequests.Set(requests);
}

// ---------------------------------------------------------------- listing

void QVPageMenu::RefreshListing(int64_t selectID)
{
    // Without its device the menu belongs to a window on its way out: nothing to list.
    if (!deviceStatus()) {
        qCWarning(lcUi) << "the page menu of" << path << "has no device to list";
        return;
    }
    UnvisitAllRows();
    // -1 leaves alone a selection still pending from an earlier call, so a plain refresh does not
    // cancel it.
    if (selectID != -1)
        selectIDAfterRefresh = selectID;
    emit Loading(true);
    if (path.isEmpty())
        return;
    // A listing not sent ends as a failed one: Loading(false), the rows as they were.
    mListing->List(path, QVariant());
}

void QVPageMenu::ListedEntry(const QString &entryPath, bool isFolder)
{
    if (!isFolder)
        return;
    // With path "st/3/" the entry "st/3/p12/" first becomes "p12/" and then "p12"; a slash still
    // left after that means something deeper than a page folder.
    QString name = entryPath;
    const qsizetype at = platform::IndexOfText(name, path);
    if (!path.isEmpty() && at >= 0)
        name.remove(at, path.size());
    name = StringExtensions::PathStripTrailingSlash(name);
    // The station folder itself, anything inside a page folder, and other folders are no pages.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !platform::StartsWithText(name, QStringLiteral("p")))
        return;
    const int64_t id = platform::LeadingInteger(name.mid(1));
    auto page = std::make_shared<PageResource>(id);
    page->directory = entryPath;
    // No date is passed, so a page that already has a row is just marked visited: it does not
    // become dirty again, and the new PageResource is let go.
    AddResourceWithID(id, page, name, 0, QDateTime());
}

void QVPageMenu::EndOfListing()
{
    // Rows go before the selection is made, so a page about to be dropped is not chosen first.
    DeleteUnvisitedRows();
    if (selectIDAfterRefresh != -1) {
        const int64_t id = selectIDAfterRefresh;
        SelectRowWithID(id);
        selectIDAfterRefresh = -1;
    }
    emit DirectoryUpdated();
    emit Loading(false);
}

// ---------------------------------------------------------------- rows

void QVPageMenu::AddResourceWithID(int64_t id, const std::shared_ptr<Resource> &res, const QString &category,
                                   int64_t unused, const QDateTime &lastModified)
{
    const int64_t row = RowWithID(id, category, unused);
    if (row < 0) {
        const int64_t pos = RowToInsertID(id);
        {
            HoldChanges hold(*this);
            InsertRow(MenuRow(pos), QString::number(id) + QStringLiteral(": "), id);
        }
        // The menu has one row more by now, so this adds a null at the end. With pages 1, 2, 5 and
        // a new 3, pos is 2 and the records go from 1, 2, 5, null through 1, 2, 5 to 1, 2, 3, 5.
        FitRecords();
        auto record = std::make_shared<QVResourceListRowData>();
        record->resID = id;
        record->res = res;
        record->category = category;
        record->visited = true;
        record->dirty = true;
        record->loading = !res;
        record->lastModified = lastModified;
        // The place was made empty by FitRecords at the end; move the record to its row.
        mRowData.removeLast();
        mRowData.insert(pos, record);
        RefreshRowWithResource(res, record->loading);
        return;
    }
    const RowData record = rowData(row);
    record->visited = true;
    // A listing without a date says nothing about a change; a first date on a record that had none
    // counts as one.
    const bool changed = lastModified.isValid() && (!record->lastModified.isValid() || record->lastModified != lastModified);
    if (changed) {
        record->lastModified = lastModified;
        record->dirty = true;
    }
}

void QVPageMenu::DeleteRow(int64_t row)
{
    if (row < 0 || row >= PageCount())
        return;
    // Evened out before the menu row goes: between the two removals FitRecords would cut off the
    // last record, and removeAt would then take a second one.
    FitRecords();
    {
        HoldChanges hold(*this);
        RemoveRow(MenuRow(row));
    }
    mRowData.removeAt(row);
}

// Removes and inserts again, so the order by number holds: with pages 1, 2, 5, moving row 0 to
// number 4 leaves 2, 5, finds place 1 and gives 2, 4, 5. The record's resID is not written here;
// it has to equal number already for SelectRowWithID to find the row.
void QVPageMenu::MoveRowToNumber(int64_t row, int64_t number)
{
    if (row < 0 || row >= PageCount())
        return;
    FitRecords();
    const RowData record = mRowData.at(row);
    const bool chosen = SelectedRowData() == record;
    {
        HoldChanges hold(*this);
        RemoveRow(MenuRow(row));
    }
    mRowData.removeAt(row);
    const int64_t pos = RowToInsertID(number);
    {
        HoldChanges hold(*this);
        InsertRow(MenuRow(pos), QString::number(number) + QStringLiteral(": "), number);
    }
    mRowData.insert(pos, record);
    FitRecords();
    RefreshRow(pos, false);
    if (chosen)
        SelectRowWithID(number);
}

void QVPageMenu::RemoveAllRows()
{
    // Also drops the rows shown for an unknown value.
    BuildMenu(QString());
    mRowData.clear();
}

void QVPageMenu::DeleteUnvisitedRows()
{
    // From the last row up, so a deletion does not shift rows still to be looked at. Rows with
    // unstored or unsaved edits stay although the listing did not report them.
    for (int64_t row = PageCount() - 1; row >= 0; --row) {
        const RowData record = rowData(row);
        if (!record->visited && !record->unstored && !Unsaved(record->res))
            DeleteRow(row);
    }
}

void QVPageMenu::UnvisitAllRows()
{
    for (int64_t row = 0; row < PageCount(); ++row)
        rowData(row)->visited = false;
}

int64_t QVPageMenu::RowToInsertID(int64_t id) const
{
    const int64_t count = PageCount();
    for (int64_t row = 0; row < count; ++row) {
        if (rowData(row)->resID > id)
            return row;
    }
    return count;
}

void QVPageMenu::RefreshRow(int64_t row, bool loading)
{
    if (row < 0 || row >= PageCount())
        return;
    QString text;
    if (loading)
        text = QStringLiteral("*");
    else if (GetRowText)
        text = GetRowText(rowData(row)->res);
    ReplaceRow(MenuRow(row), text);
}

void QVPageMenu::RefreshRowWithResource(const std::shared_ptr<Resource> &res, bool loading)
{
    RefreshRow(RowWithResource(res), loading);
}

// Null only for a row out of range. An empty place gets a fresh record that is kept, so loops over
// PageCount can use the result unchecked.
QVPageMenu::RowData QVPageMenu::rowData(int64_t row) const
{
    if (row < 0 || row >= PageCount())
        return nullptr;
    FitRecords();
    if (!mRowData[row])
        mRowData[row] = std::make_shared<QVResourceListRowData>();
    return mRowData[row];
}

void QVPageMenu::rowData(int64_t row, const RowData &record)
{
    if (row < 0 || row >= PageCount())
        return;
    FitRecords();
    mRowData[row] = record;
}

// Works at the end of the list and cannot tell which row came or went, so code that inserts or
// removes elsewhere must move the record itself.
void QVPageMenu::FitRecords() const
{
    const qsizetype count = qsizetype(std::max<int64_t>(0, PageCount()));
    if (mRowData.size() > count)
        mRowData.resize(count);
    while (mRowData.size() < count)
        mRowData.append(nullptr);
}

// ---------------------------------------------------------------- look-ups and selection

int64_t QVPageMenu::PageCount() const
{
    // With two leading rows and 7 menu rows there are 5 pages; a menu shorter than its offset
    // counts as having none.
    return std::max<int64_t>(0, ListCount() - rowOffset());
}

int64_t QVPageMenu::RowWithID(int64_t id, const QString &, int64_t) const
{
    if (id < 0)
        return -1;
    for (int64_t row = 0; row < PageCount(); ++row) {
        if (rowData(row)->resID == id)
            return row;
    }
    return -1;
}

int64_t QVPageMenu::RowWithResource(const std::shared_ptr<Resource> &res) const
{
    // The raw pointer outlasts the temporary shared pointer it comes from because mRowData holds
    // the record too.
    return RowHoldingObject(res, int(PageCount()), mObjectRow, [this](int row) { return rowData(row).get(); });
}

// Null has two meanings: no page has that number, or its row holds no object.
std::shared_ptr<Resource> QVPageMenu::GetResourceByID(int64_t id) const
{
    for (int64_t row = 0; row < PageCount(); ++row) {
        const RowData record = rowData(row);
        if (record->resID == id)
            return record->res;
    }
    return nullptr;
}

void QVPageMenu::SelectRowWithID(int64_t id)
{
    // The owner's choice, not the user's: it follows it itself.
    HoldChanges hold(*this);
    for (int64_t row = 0; row < PageCount(); ++row) {
        if (rowData(row)->resID == id) {
            SetListIndex(MenuRow(row));
            return;
        }
    }
    SetListIndex(-1);
}

QVPageMenu::RowData QVPageMenu::SelectedRowData() const
{
    // Index 1 with offset 2 gives -1 and so null: a leading row, like no choice at all, has no
    // record.
    return rowData(ListIndex() - rowOffset());
}

int64_t QVPageMenu::HighestID() const
{
    int64_t highest = -1;
    for (int64_t row = 0; row < PageCount(); ++row)
        highest = std::max(highest, rowData(row)->resID);
    return highest;
}

int64_t QVPageMenu::PageNumberByIndex(int64_t row) const
{
    const RowData record = rowData(row);
    // Read from the folder name, not from resID: "p12" gives 12. A row out of range gives 0.
    return record ? platform::LeadingInteger(record->category.mid(1)) : 0;
}

// ---------------------------------------------------------------- loading

bool QVPageMenu::RequestNextDirtyRow(const RowReads *reads)
{
    return mListing->LoadNextDirtyRow(reads);
}

bool QVPageMenu::ReadFirst(const RowData &record, const RowReads *reads)
{
    return mListing->ReadFirst(record, reads);
}

bool QVPageMenu::ReadUnderWay() const
{
    return mListing->LoadUnderWay();
}

bool QVPageMenu::Unsaved(const std::shared_ptr<Resource> &res) const
{
    // Without the owner's test nothing counts as unsaved, and a refresh then drops each unvisited
    // row not marked unstored.
    return IsResourceUnsaved && IsResourceUnsaved(res);
}

void QVPageMenu::Event_Open()
{
    emit Open();
}

ListFailures QVPageMenu::Failures() const
{
    return mListing->Failures();
}
