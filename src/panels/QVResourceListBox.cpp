/*
 * Reads and changes the list's rows through the records in their tags, and finds rows by number,
 * category, object or edits not yet stored. Two ways lead to a record: rowData gives a shared one
 * to keep or change, making and tagging it when the row has none, while RecordAt reads without
 * touching the tag. A row number from a lookup holds until rows next move, come or go. GetCellText
 * turns a record's object into cell texts, and the selecting methods turn a number or category
 * into a selected row.
 */
#include "panels/QVResourceListBox.h"

#include "base/Text.h"
#include "core/Logging.h"
#include "device/DeviceStatus.h"
#include "model/Resource.h"
#include "panels/PageDevice.h"
#include "panels/RecordRowStates.h"
#include "platform/MenuDispatcher.h"

// Rows, records and lookups. Every lookup scans the rows from the first; the first match wins.

QVResourceListBox::QVResourceListBox(QWidget *parent) : SuperListBox(parent)
{
    HandleEditCopy = [this] { return Event_HandleEditCopy(); };
    HandleEditCut = [this] { return Event_HandleEditCut(); };
    HandleEditPaste = [this] { return Event_HandleEditPaste(); };
    platform::MenuDispatcher::Register(this, QStringLiteral("EditCopy"), [this] { return EditCopy_Action(); });
    platform::MenuDispatcher::Register(this, QStringLiteral("EditCut"), [this] { return EditCut_Action(); });
    platform::MenuDispatcher::Register(this, QStringLiteral("EditPaste"), [this] { return EditPaste_Action(); });
    platform::MenuDispatcher::RegisterEnabler(this, [this] { Event_EnableMenuItems(); });
    SetUpListing();
}

QVResourceListBox::~QVResourceListBox() = default;

DeviceStatus *QVResourceListBox::deviceStatus() const
{
    return mDevice.Get();
}

void QVResourceListBox::device(const PageDevice &device)
{
    mDevice = device.deviceStatus();
}

namespace {

// The record a row's tag holds; null for none.
const QVResourceListRowDataPtr *TaggedRecord(const QVariant &tag)
{
    // The exact type is checked because constData is cast without any conversion. The answer
    // points into tag and is good only while that variant is kept unchanged.
    if (tag.metaType() != QMetaType::fromType<QVResourceListRowDataPtr>())
        return nullptr;
    const auto *record = static_cast<const QVResourceListRowDataPtr *>(tag.constData());
    return *record ? record : nullptr;
}

} // namespace

QVResourceListRowDataPtr QVResourceListBox::rowData(int row)
{
    if (row < 0 || row >= ListCount())
        return nullptr;
    if (const QVResourceListRowDataPtr *record = TaggedRecord(RowTag(row)))
        return *record;
    auto record = std::make_shared<QVResourceListRowData>();
    // Tagged at once, so the next call gives this same record and changes made through it are
    // kept; a tag of another type is replaced.
    SetRowTag(row, QVariant::fromValue(record));
    return record;
}

void QVResourceListBox::rowData(int row, const QVResourceListRowDataPtr &record)
{
    if (row < 0 || row >= ListCount())
        return;
    SetRowTag(row, QVariant::fromValue(record));
}

QString QVResourceListBox::CellText(const std::shared_ptr<Resource> &res, int64_t column)
{
    return GetCellText ? GetCellText(res, column) : QString();
}

int64_t QVResourceListBox::HighestID(const QString &category)
{
    int64_t highest = -1;
    for (int row = 0; row < ListCount(); ++row) {
        const QVResourceListRowData &record = RecordAt(row);
        // In a flat list each row counts, whatever category says. In a hierarchical one an empty
        // category looks at folder rows and a name at rows of that category; the result is -1 when
        // none counts.
        bool counts = true;
        if (showHierarchical)
            counts = category.isEmpty() ? record.folder : platform::SameText(record.category, category);
        if (counts)
            highest = std::max(highest, record.resID);
    }
    return highest;
}

bool QVResourceListBox::HoldsUnstoredRecord() const
{
    for (int row = 0; row < ListCount(); ++row) {
        const QVResourceListRowData &record = RecordAt(row);
        // A store under way, with storing not 0, may still succeed, so its row does not count yet.
        if (record.res && record.unstored && record.storing == 0)
            return true;
    }
    return false;
}

bool QVResourceListBox::HoldsEditsBesidesDeclined(bool shownTouched) const
{
    // What a folder that has gone holds cannot be stored, declined or not.
    if (HasFolderGone())
        return shownTouched || HoldsUnstoredRecord();
    const int chosen = selectedRow();
    // Touched edits count by themselves unless the chosen row holds a declined record; with no row
    // chosen there is no such record to put them down to.
    if (shownTouched && (chosen < 0 || chosen >= ListCount() || !RecordRowStates::HoldsDeclined(RecordAt(chosen))))
        return true;
    for (int row = 0; row < ListCount(); ++row) {
        const QVResourceListRowData &record = RecordAt(row);
        if (record.res && record.unstored && record.storing == 0 && !RecordRowStates::HoldsDeclined(record))
            return true;
    }
    return false;
}

QList<std::shared_ptr<Resource>> QVResourceListBox::DeclinedRecords() const
{
    QList<std::shared_ptr<Resource>> records;
    if (HasFolderGone())
        return records;
    for (int row = 0; row < ListCount(); ++row)
        if (const QVResourceListRowData &record = RecordAt(row); RecordRowStates::HoldsDeclined(record))
            records << record.res;
    return records;
}

QList<std::shared_ptr<Resource>> QVResourceListBox::UnstoredRecords(bool shownTouched) const
{
    QList<std::shared_ptr<Resource>> records;
    const int chosen = selectedRow();
    for (int row = 0; row < ListCount(); ++row) {
        const QVResourceListRowData &record = RecordAt(row);
        // Declined records are left out only while the folder is there; once it has gone they can
        // be listed too, as HoldsEditsBesidesDeclined counts them.
        if (!record.res || (!HasFolderGone() && RecordRowStates::HoldsDeclined(record)))
            continue;
        // One test covers both reasons, so a chosen row that is also unstored is listed once.
        if ((record.unstored && record.storing == 0) || (shownTouched && row == chosen))
            records << record.res;
    }
    return records;
}

bool QVResourceListBox::NeverStored(int row) const
{
    if (row < 0 || row >= ListCount())
        return false;
    const QVResourceListRowData &record = RecordAt(row);
    return record.newRecord && record.storing == 0;
}

int QVResourceListBox::ListCountFolders()
{
    int count = 0;
    for (int row = 0; row < ListCount(); ++row)
        count += RecordAt(row).folder ? 1 : 0;
    return count;
}

void QVResourceListBox::RefreshRow(int row, bool sortColumnOnly)
{
    if (row < 0 || row >= ListCount())
        return;
    for (int column = 0; column < ColumnCount(); ++column) {
        // With sortColumnOnly the other columns are emptied, not left as they were: with
        // columnToSort 0 and three columns, 1 and 2 are cleared.
        if ((sortColumnOnly && column != columnToSort) || !GetCellText) {
            SetCell(row, column, QString());
            continue;
        }
        // A host's handler that fails for one cell leaves that cell as it was; the others still fill.
        try {
            // KeepCellText is no std::exception, so it has its own handler: without that the
            // catch-all would log a warning for a cell meant to stay as it is.
            SetCell(row, column, GetCellText(rowData(row)->res, column));
        } catch (const KeepCellText &) {
        } catch (const std::exception &error) {
            qCWarning(lcUi) << "the text of row" << row << "column" << column << "failed:" << error.what();
        } catch (...) {
            qCWarning(lcUi) << "the text of row" << row << "column" << column << "failed";
        }
    }
}

void QVResourceListBox::ShowReadRow(int row)
{
    if (row < 0 || row >= ListCount())
        return;
    RefreshRow(row, false);
    // A row is drawn from its record too (one still loading is grey): drawn again even when no text changed.
    InvalidateCell(row, -1);
    // Last, because it may move the row, after which the number in row can stand for another
    // record.
    SortWithNoUpdates();
}

void QVResourceListBox::RefreshRowWithResource(const std::shared_ptr<Resource> &res, bool sortColumnOnly)
{
    RefreshRow(RowWithResource(res), sortColumnOnly);
}

int QVResourceListBox::RowWithCategory(const QString &category)
{
    if (category.isEmpty())
        return -1;
    for (int row = 0; row < ListCount(); ++row) {
        const QVResourceListRowData &record = RecordAt(row);
        if (record.folder && platform::SameText(record.category, category))
            return row;
    }
    return -1;
}

int QVResourceListBox::RowWithID(int64_t id, const QString &category, int64_t resType)
{
    for (int row = 0; row < ListCount(); ++row)
        if (RowWithIDAt(row, id, category, resType))
            return row;
    return -1;
}

bool QVResourceListBox::RowWithIDAt(int row, int64_t id, const QString &category, int64_t resType) const
{
    if (id < 0)
        return false;
    // Folder rows are sought only in a hierarchical list and without a category: there 4 with ""
    // means folder 4, and 4 with "A" means file 4 in A. In a flat list the category is compared
    // even when empty.
    const bool wantFolder = showHierarchical && category.isEmpty();
    const QVResourceListRowData &record = RecordAt(row);
    // The null test on res has to stand before its resType is read; a row without an object is not
    // found by number.
    if (record.folder != wantFolder || record.resID != id || !record.res || record.res->resType != resType)
        return false;
    return wantFolder || platform::SameText(record.category, category);
}

const QVResourceListRowData &QVResourceListBox::RecordAt(int row) const
{
    // One empty record is shared by the rows without any, so reading adds no tag. A reference to a
    // real record is good only while something, such as the row's tag, still owns it.
    static const QVResourceListRowData none;
    const QVResourceListRowDataPtr *record = TaggedRecord(RowTag(row));
    return record ? **record : none;
}

int QVResourceListBox::RowWithResource(const std::shared_ptr<Resource> &res)
{
    return RowHoldingObject(res, ListCount(), mObjectRow, [this](int row) { return &RecordAt(row); });
}

int QVResourceListBox::RowWithResourceItem(const std::shared_ptr<Resource> &res, const QString &category)
{
    if (!res)
        return -1;
    // Looks for an equal object, not the same one: number, category, type and class name must
    // agree, so a second copy of an object finds the row of the first.
    const QString name = res->ClassName();
    for (int row = 0; row < ListCount(); ++row) {
        const QVResourceListRowData &record = RecordAt(row);
        if (record.resID == res->resID && platform::SameText(record.category, category) && record.res &&
            record.res->resType == res->resType && record.res->ClassName() == name)
            return row;
    }
    return -1;
}

void QVResourceListBox::SelectCategoryWithID(int64_t id)
{
    for (int row = 0; row < ListCount(); ++row) {
        const QVResourceListRowData &record = RecordAt(row);
        // There is no early exit: rows that do not match are unselected in the same pass.
        SetSelected(row, record.folder && record.resID == id);
    }
}

void QVResourceListBox::SelectRowWithID(int64_t id)
{
    for (int row = 0; row < ListCount(); ++row) {
        const QVResourceListRowData &record = RecordAt(row);
        // Rows with a category are passed over: 7 does not select a row with number 7 and category
        // "A".
        if (record.resID == id && record.category.isEmpty()) {
            setSelectedRow(row);
            return;
        }
    }
    setSelectedRow(-1);
}

void QVResourceListBox::SelectRowWithIDAndCategory(int64_t id, const QString &category)
{
    for (int row = 0; row < ListCount(); ++row) {
        const QVResourceListRowData &record = RecordAt(row);
        // 0 asks for the folder row itself: 0 with "A" selects folder A, and 7 with "A" selects
        // file 7 in it. The folder row's own number is not looked at.
        const bool match = id != 0 ? !record.folder && record.resID == id
                                   : record.folder;
        if (match && platform::SameText(record.category, category)) {
            setSelectedRow(row);
            return;
        }
    }
    setSelectedRow(-1);
}
