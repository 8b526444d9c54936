/*
 * Fills a pop-up menu with one row per numbered folder under path and keeps each station's record
 * in the item data of its row. RefreshListing clears the visited marks and starts a listing;
 * ListedEntry passes each folder that qualifies to AddStationRow, which marks or inserts its row,
 * and ListingEnded removes the rows still unmarked. Stations are found by scanning the records for
 * a number or an object, since inserting and sorting change row positions. Reading the stations is
 * left to the FolderListing, which reaches the menu through the callbacks set in the constructor.
 */
#include "panels/QVStationMenu.h"

#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "model/StationResource.h"
#include "panels/FolderListing.h"
#include "panels/PageDevice.h"
#include "platform/Ui.h"

namespace {

// The item role that carries a row's record, beside the tag in Qt::UserRole.
constexpr int kRecordRole = Qt::UserRole + 1;

// Raises the menu's change-event suppression for a scope.
class Quiet {
public:
    // Counts rather than sets a flag, so scopes can nest: from 0, two of them raise it to 2, and
    // it is back at 0 only when the outer one ends.
    explicit Quiet(SuperPopupMenu &menu) : mMenu(menu) { mMenu.disableChangeEvents(mMenu.disableChangeEvents() + 1); }
    ~Quiet() { mMenu.disableChangeEvents(mMenu.disableChangeEvents() - 1); }
    // A copy would lower the count a second time when it is destroyed.
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;

private:
    SuperPopupMenu &mMenu;
};


} // namespace

QVStationMenu::QVStationMenu(QWidget *parent) : SuperPopupMenu(parent)
{
    mListing = FolderListing::ForMenu(this);
    // The listed date and size are dropped here, so ListedEntry always passes on an invalid date.
    mListing->entryListed = [this](const QString &entryPath, const QDateTime &, qint64, bool isFolder, const QVariant &) {
        ListedEntry(entryPath, isFolder);
    };
    mListing->listingEnded = [this](const QVariant &) { ListingEnded(); };
    // A show without stations has no folder for them yet: it is made, and the menu stays empty.
    mListing->createMissingFolder = true;
    mListing->listingFailed = [this](const RequestOutcome &, const QString &, const QVariant &) { emit Loading(false); };
    // Rows are counted with the menu's leading rows included; rowAt answers null for those.
    mListing->rowCount = [this] { return ListCount(); };
    mListing->rowAt = [this](int row) { return rowData(row); };
    mListing->isUnsaved = [this](const std::shared_ptr<Resource> &res) {
        return IsResourceUnsaved && IsResourceUnsaved(res);
    };
    mListing->loading = [this](bool on) { emit Loading(on); };
    mListing->isNew = [this](const std::shared_ptr<Resource> &res) { return !IsResourceNew || IsResourceNew(res); };
    // The row is looked up by its object, so the right text changes even if rows have moved since
    // the read began.
    mListing->rowLoaded = [this](const QVResourceListRowDataPtr &record) {
        RefreshRowWithResource(record->res, false);
    };
}

QVStationMenu::~QVStationMenu() = default;

DeviceStatus *QVStationMenu::deviceStatus() const
{
    return mDevice.Get();
}

void QVStationMenu::device(const PageDevice &device)
{
    mDevice = device.deviceStatus();
}

QVResourceListRowDataPtr QVStationMenu::rowData(int row) const
{
    if (row < int(rowOffset()) || row >= ListCount())
        return nullptr;
    // A station row without a record gets a blank one, stored at once, so that what a caller
    // writes through the pointer stays with the row. This lookup can therefore write item data
    // although it is const.
    auto record = itemData(row, kRecordRole).value<QVResourceListRowDataPtr>();
    if (!record) {
        record = std::make_shared<QVResourceListRowData>();
        const_cast<QVStationMenu *>(this)->setItemData(row, QVariant::fromValue(record), kRecordRole);
    }
    return record;
}

void QVStationMenu::rowData(int row, const QVResourceListRowDataPtr &record)
{
    if (row < int(rowOffset()) || row >= ListCount())
        return;
    setItemData(row, QVariant::fromValue(record), kRecordRole);
}

QVResourceListRowDataPtr QVStationMenu::SelectedRowData() const
{
    // Null also when one of the leading rows is selected, as rowData gives no record for them.
    return ListIndex() < 0 ? nullptr : rowData(ListIndex());
}

void QVStationMenu::ReplaceRow(int64_t row, const QString &text)
{
    // The base menu takes the row out and puts it back: the record goes back with it.
    const QVariant record = row >= 0 && row < ListCount() ? itemData(int(row), kRecordRole) : QVariant();
    SuperPopupMenu::ReplaceRow(row, text);
    // The item data was taken as it stood, not through rowData, which would have made a record. A
    // row that had none is left without.
    if (record.isValid())
        setItemData(int(row), record, kRecordRole);
}

// First half of a mark and sweep: AddStationRow marks what the listing brings, and
// DeleteUnvisitedRows takes out the rest.
void QVStationMenu::UnvisitAllRows()
{
    for (int row = 0; row < ListCount(); ++row)
        if (auto record = rowData(row))
            record->visited = false;
}

void QVStationMenu::RefreshListing(int64_t selectID)
{
    // Without its device the menu belongs to a window on its way out: nothing to list.
    if (!deviceStatus()) {
        qCWarning(lcUi) << "the station menu of" << path << "has no device to list";
        return;
    }
    UnvisitAllRows();
    // -1 asks for no selection, and leaves standing a number that an earlier call is still waiting
    // to have selected.
    if (selectID != -1)
        selectIDAfterRefresh = selectID;
    emit Loading(true);
    if (!path.isEmpty())
        mListing->List(path, QVariant());
}

void QVStationMenu::ListingEnded()
{
    // Stale rows go first, so that the selection and the listeners of DirectoryUpdated meet the
    // final rows. The number waiting is used once; if no row has it, the selection is cleared.
    DeleteUnvisitedRows();
    if (selectIDAfterRefresh != -1) {
        SelectRowWithID(selectIDAfterRefresh);
        selectIDAfterRefresh = -1;
    }
    emit DirectoryUpdated();
    emit Loading(false);
}

void QVStationMenu::ListedEntry(const QString &itemPath, bool isFolder)
{
    if (!isFolder)
        return;
    // With the path "a/b/", the entry "a/b/12/" leaves "12". An empty name is the folder itself,
    // and one with a slash inside lies deeper; neither is a station.
    const QString name = StringExtensions::PathStripTrailingSlash(StringExtensions::RemoveFirst(itemPath, path));
    if (name.isEmpty() || name.contains(u'/') || !StringExtensions::IsANumber(name))
        return;
    double value = 0;
    {
        // The number at the start of the name, as the device reads its station folders.
        qsizetype end = 0;
        // One sign at most, then digits and points: a name "12.5" gives 12.5, which the cast below
        // cuts to 12.
        if (end < name.size() && (name[end] == u'-' || name[end] == u'+'))
            ++end;
        while (end < name.size() && (name[end].isDigit() || name[end] == u'.'))
            ++end;
        value = name.left(end).toDouble();
    }
    const auto number = int64_t(value);
    // The name goes along as the category because the number alone cannot give it back: "007" is
    // station 7, but its files are under "007/".
    AddStationRow(number, std::make_shared<StationResource>(number), name, 0, QDateTime(), true);
}

void QVStationMenu::AddResourceWithID(int64_t number, const std::shared_ptr<Resource> &res, const QString &category,
                                      int64_t resType, const QDateTime &modified)
{
    AddStationRow(number, res, category, resType, modified, false);
}

// A number that already has a row keeps its object: res is ignored, and only the mark and the date
// are brought up to date. Otherwise a new row is inserted in number order.
void QVStationMenu::AddStationRow(int64_t number, const std::shared_ptr<Resource> &res, const QString &category,
                           int64_t resType, const QDateTime &modified, bool listed)
{
    // A station made here that the device never had is no listed folder's: that one gets a row too.
    if (const int row = RowWithID(number, category, resType); row >= 0 && !(listed && rowData(row)->newRecord)) {
        auto record = rowData(row);
        record->visited = true;
        // Two missing dates count as equal. Without that, each listing, which brings no dates,
        // would make all its undated stations dirty and have them read again.
        const bool same = (!record->lastModified.isValid() && !modified.isValid()) ||
                          (record->lastModified.isValid() && modified.isValid() && record->lastModified == modified);
        if (!same) {
            record->lastModified = modified;
            record->dirty = true;
        }
        return;
    }
    const int row = RowToInsertID(number);
    {
        // Adding a row is not a choice by the user, so it raises no change event.
        Quiet quiet(*this);
        InsertRow(row, QString::number(number) + QStringLiteral(": "), number);
    }
    auto record = std::make_shared<QVResourceListRowData>();
    record->resID = number;
    record->res = res;
    // The path must end in a slash, since the category is appended directly: "a/b/" and "007" make
    // "a/b/007/".
    if (res)
        res->directory = category.isEmpty() ? path : path + category + u'/';
    record->category = category;
    record->visited = true;
    record->dirty = true;
    record->loading = !res;
    record->lastModified = modified;
    // The record has to be on the row before the refresh, which finds the row through the object
    // in its record.
    rowData(row, record);
    RefreshRowWithResource(res, record->loading);
}

// The first row with a greater number, or the end if there is none; this relies on the rows being
// in ascending order. An equal number goes below those already there: 3 goes into 1, 3, 5 just
// before the 5.
int QVStationMenu::RowToInsertID(int64_t number) const
{
    for (int row = 0; row < ListCount(); ++row) {
        auto record = rowData(row);
        if (record && record->resID > number)
            return row;
    }
    return ListCount();
}

// The loading argument chooses the text only; the record's own loading flag is neither read nor
// changed.
void QVStationMenu::RefreshRow(int row, bool loading)
{
    auto record = rowData(row);
    if (!record)
        return;
    if (loading)
        ReplaceRow(row, QStringLiteral("*"));
    else
        ReplaceRow(row, GetRowText ? GetRowText(record->res) : QString());
}

// An object that no row holds gives row -1, for which RefreshRow does nothing.
void QVStationMenu::RefreshRowWithResource(const std::shared_ptr<Resource> &res, bool loading)
{
    RefreshRow(RowWithResource(res), loading);
}

void QVStationMenu::DeleteUnvisitedRows()
{
    // Runs from the bottom up, so that removing a row does not shift those still to be checked.
    // Rows without a record are the menu's own and stay.
    for (int row = ListCount() - 1; row >= 0; --row) {
        auto record = rowData(row);
        if (!record || record->visited || record->unstored || record->newRecord)
            continue;
        if (IsResourceUnsaved && IsResourceUnsaved(record->res))
            continue;
        Quiet quiet(*this);
        RemoveRow(row);
    }
}

bool QVStationMenu::RequestNextDirtyRow(const RowReads *reads)
{
    return mListing->LoadNextDirtyRow(reads);
}

bool QVStationMenu::ReadFirst(const QVResourceListRowDataPtr &record, const RowReads *reads)
{
    return mListing->ReadFirst(record, reads);
}

bool QVStationMenu::ReadUnderWay() const
{
    return mListing->LoadUnderWay();
}

// The number alone decides. Where a new record and a listed folder share a number, the upper row
// is the one found.
int QVStationMenu::RowWithID(int64_t number, const QString &category, int64_t resType) const
{
    Q_UNUSED(category)
    Q_UNUSED(resType)
    if (number < 0)
        return -1;
    for (int row = 0; row < ListCount(); ++row) {
        auto record = rowData(row);
        if (record && record->resID == number)
            return row;
    }
    return -1;
}

// mObjectRow is a hint that is checked before use, so inserting or removing rows need not reset
// it.
int QVStationMenu::RowWithResource(const std::shared_ptr<Resource> &res) const
{
    // A row without a record is given one, as every lookup does.
    return RowHoldingObject(res, ListCount(), mObjectRow, [this](int row) { return rowData(row).get(); });
}

void QVStationMenu::SelectRowWithID(int64_t number)
{
    for (int row = 0; row < ListCount(); ++row) {
        auto record = rowData(row);
        if (record && record->resID == number) {
            SetListIndex(row);
            return;
        }
    }
    ClearSelection();
}

// Null may mean that no row has the number or that its row holds no object.
std::shared_ptr<Resource> QVStationMenu::GetResourceByID(int64_t number) const
{
    for (int row = 0; row < ListCount(); ++row) {
        auto record = rowData(row);
        if (record && record->resID == number)
            return record->res;
    }
    return nullptr;
}

int64_t QVStationMenu::HighestID() const
{
    int64_t highest = -1;
    // Lets the first number in whatever its value: rows -5 and -3 give -3, not the -1 that stands
    // for an empty menu.
    bool any = false;
    for (int row = 0; row < ListCount(); ++row) {
        if (auto record = rowData(row)) {
            highest = any ? std::max(highest, record->resID) : record->resID;
            any = true;
        }
    }
    return highest;
}

void QVStationMenu::DeleteRow(int row)
{
    if (row < int(rowOffset()) || row >= ListCount())
        return;
    Quiet quiet(*this);
    RemoveRow(row);
}

// Changes the number but not the place of the row; SortByRowTag restores the order. The old number
// given as the new one is refused like any other number in use.
bool QVStationMenu::RenumberStation(int64_t oldNumber, int64_t newNumber)
{
    const int row = RowWithID(oldNumber, QString(), 0);
    if (row < 0)
        return false;
    if (RowWithID(newNumber, QString(), 0) >= 0) {
        platform::Ui::Current().Beep();
        return false;
    }
    auto record = rowData(row);
    record->resID = newNumber;
    if (record->res)
        record->res->resID = newNumber;
    // The copy is renumbered too, so that it does not differ from the object by the number alone.
    if (record->resCopy)
        record->resCopy->resID = newNumber;
    SetRowTag(row, newNumber);
    return true;
}

// Sorts in place by exchanging tags and records between neighbours. The texts stay behind, hence
// the redraw of all rows at the end. Tags 5, 2, 9 become 2, 5, 9 in the first pass, and the
// second, finding nothing to exchange, ends the loop.
void QVStationMenu::SortByRowTag()
{
    auto selected = SelectedRowData();
    // The selection is remembered by number because its row index may belong to another station
    // after the sort.
    const int64_t noted = selected ? selected->resID : -1;
    const int first = int(rowOffset());
    const int count = ListCount() - first;
    for (int pass = 0; pass <= count - 2; ++pass) {
        bool swapped = false;
        for (int j = first; j <= first + count - 2 - pass; ++j) {
            // Equal tags are not exchanged, so their rows keep their order.
            if (RowTag(j) <= RowTag(j + 1))
                continue;
            const int64_t tag = RowTag(j);
            SetRowTag(j, RowTag(j + 1));
            SetRowTag(j + 1, tag);
            auto a = rowData(j);
            auto b = rowData(j + 1);
            rowData(j, b);
            rowData(j + 1, a);
            swapped = true;
        }
        if (!swapped)
            break;
    }
    for (int row = 0; row < ListCount(); ++row)
        RefreshRow(row, false);
    Quiet quiet(*this);
    SelectRowWithID(noted);
}

ListFailures QVStationMenu::Failures() const
{
    return mListing->Failures();
}
