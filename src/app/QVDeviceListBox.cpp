/*
 * Builds the device list and keeps a shared record in the tag of its rows, from which the cell
 * texts, the lookups and the painting are all derived. A device enters through AddDeviceToList,
 * which adds a row, fills its record, lets RefreshRow write the texts and then sorts. Code that
 * changes a record has to call RefreshRow afterwards, since cells hold a copy of the text. Row
 * numbers shift with sorting, expanding and removal, so devices are found again by pointer, serial
 * or address, and a row number should not be kept across such steps.
 */
#include "app/QVDeviceListBox.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "base/Text.h"
#include "core/BrevantDeviceExtensions.h"
#include "core/FileExtensions.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"

QVDeviceListBox::QVDeviceListBox(QWidget *parent) : SuperListBox(parent), mNetwork(new QNetworkAccessManager(this))
{
    // Columns are numbered 0 to 5 here, in GetCellText and in the paint hook. The widths add up to
    // 100 (8+23+25+15+15+14), so a new column means changing the count, the widths, the headings
    // and both switches together.
    SetColumnCount(6);
    SetColumnWidths(QStringLiteral("8%,23%,25%,15%,15%,14%"));
    ColumnsResizable = true;
    SetHasHeading(true);
    const QStringList headings = {"Status", "Name", "Address", "Serial", "Model", "Version"};
    for (int column = 0; column < headings.size(); ++column)
        SetHeading(column, headings[column]);
    Hierarchical = true;
    SetDefaultRowHeight(18);
    SelectionType = SelectionTypes::Single;
    EnableDrag = true;
    EnableDragReorder = false;
    // The hooks capture this and are stored in the list box itself, so they are not called for a
    // box that no longer exists.
    CellBackgroundPaint = [this](platform::Graphics &g, int row, int column) {
        return HandleCellBackgroundPaint(g, row, column);
    };
    CellTextPaint = [this](platform::Graphics &g, int row, int column, int x, int y, bool) {
        return HandleCellTextPaint(g, row, column, x, y);
    };
    KeyDown = [this](const QString &key) { return HandleKeyDown(key); };
}

QVDeviceListBox::~QVDeviceListBox()
{
    for (const Ping &ping : std::as_const(mPings)) {
        if (ping.reply)
            ping.reply->abort();
    }
}

void QVDeviceListBox::Event_Open()
{
    // Column 1 is the name; the order is chosen before the base class handles the opening.
    SetSortedColumn(1);
    SetColumnSortDirection(1, SortAscending);
    Sort();
    SuperListBox::Event_Open();
}

// Devices whose model passes IsBrevant2 get a folder row, which can hold shows as children; others
// get a plain row. The record is returned rather than the row number, because the sort at the end
// may move the row.
QVDeviceListRowDataPtr QVDeviceListBox::AddDeviceToList(const std::shared_ptr<Brevant> &device)
{
    emit ListBecameEmpty(false);
    const bool folder = BrevantDeviceExtensions::IsBrevant2(device->Identity().model);
    if (folder)
        AddFolder(QString());
    else
        AddRow(QString());
    const int row = LastIndex();
    // The new row has no tag yet, so this call creates its record and the lines below fill it in.
    QVDeviceListRowDataPtr data = rowData(row);
    data->brevant = device;
    data->isRemote = device->Identity().isRemote;
    data->isHierarchical = folder;
    data->refreshTimeout = kRefreshTicks;
    // A remote device has not answered yet, so it starts as unknown with status "3R"; a local one
    // starts as "2".
    data->stateUnknown = device->Identity().isRemote;
    if (device->Identity().isRemote)
        data->remotePingTimeout = kRemotePingTicks;
    // The texts must be in place before the sort, which would otherwise compare blank cells.
    RefreshRow(row);
    SortWithNoUpdates();
    return data;
}

// Works from the record alone, without touching the list, so it can be static. A show row has text
// only in column 1, the last part of its path; a row with neither show nor device is blank.
QString QVDeviceListBox::GetCellText(const QVDeviceListRowData &rowData, int column)
{
    if (column < 0 || column > 5)
        return QStringLiteral("?");
    if (rowData.isShow)
        return column == 1 ? StringExtensions::PathLeaf(rowData.showPath) : QString();
    const Brevant *device = rowData.brevant.get();
    if (!device)
        return QString();
    switch (column) {
    case 0: {
        // The text is a code that HandleCellTextPaint turns into pictures: 2 while ticks remain, 1
        // once they have run out, 3 while unknown, which overrides both. A trailing R marks a
        // remote device, so one that has gone silent reads "1R".
        QString code = rowData.refreshTimeout > 0 ? QStringLiteral("2") : QStringLiteral("1");
        if (rowData.stateUnknown)
            code = QStringLiteral("3");
        if (rowData.isRemote)
            code += QLatin1Char('R');
        return code;
    }
    case 1: {
        // Shows that could not be listed are not a device without shows.
        const QString told = rowData.showsNotListed ? QStringLiteral(" (shows could not be listed)") : QString();
        // A device added by address has no name until it answers: the row says what it waits for.
        const QString &name = device->Identity().deviceName;
        if (!rowData.isRemote)
            return name + told;
        const QString &address = device->Identity().ipAddress;
        // Unknown is tested before the tick count because a freshly added remote device has ticks
        // left although it has not answered.
        if (rowData.stateUnknown)
            return name.isEmpty() ? QStringLiteral("Asking ") + address + QStringLiteral("\u2026") : name + told;
        if (rowData.refreshTimeout > 0)
            return name + told;
        return name.isEmpty() ? QStringLiteral("Not answering at ") + address
                              : name + QStringLiteral(" (not answering)");
    }
    case 2:
        return device->Identity().ipAddress;
    case 3:
        return device->Identity().serialNumber;
    case 4:
        return BrevantDeviceExtensions::GetModelFromID(device->Identity().model);
    default:
        return device->Identity().firmware;
    }
}

// Rewrites the row's cells from its record. A row number out of range is ignored.
void QVDeviceListBox::RefreshRow(int row)
{
    if (row < 0 || row >= ListCount())
        return;
    const QVDeviceListRowDataPtr data = rowData(row);
    for (int column = 0; column < ColumnCount(); ++column)
        SetCell(row, column, GetCellText(*data, column));
    if (const Brevant *device = data->brevant.get(); device && !data->isShow) {
        const auto known = mListedNames.constFind(device);
        if (known == mListedNames.constEnd() || *known != device->Identity().deviceName) {
            // The name is stored before the signal goes out, so a slot that refreshes the same row
            // finds it known and does not set off the signal again.
            mListedNames.insert(device, device->Identity().deviceName);
            emit DeviceNamesChanged();
        }
    }
}

// Gives null only for a row out of range. A row without a record, or with a null one, gets a new
// empty record stored in its tag, so this call can change the list; lookups that must not do so
// use StoredData.
QVDeviceListRowDataPtr QVDeviceListBox::rowData(int row)
{
    if (row < 0 || row >= ListCount())
        return nullptr;
    const QVariant tag = RowTag(row);
    if (tag.canConvert<QVDeviceListRowDataPtr>()) {
        if (QVDeviceListRowDataPtr data = tag.value<QVDeviceListRowDataPtr>())
            return data;
    }
    auto data = std::make_shared<QVDeviceListRowData>();
    SetRowTag(row, QVariant::fromValue(data));
    return data;
}

void QVDeviceListBox::rowData(int row, const QVDeviceListRowDataPtr &value)
{
    if (row >= 0 && row < ListCount())
        SetRowTag(row, QVariant::fromValue(value));
}

namespace {
// The record of a row as stored, without making one.
QVDeviceListRowDataPtr StoredData(const platform::ListBox &list, int row)
{
    const QVariant tag = list.RowTag(row);
    return tag.canConvert<QVDeviceListRowDataPtr>() ? tag.value<QVDeviceListRowDataPtr>() : nullptr;
}
} // namespace

Brevant *QVDeviceListBox::FindBrevantByIPAddress(const QString &address)
{
    for (int row = 0; row < ListCount(); ++row) {
        const QVDeviceListRowDataPtr data = StoredData(*this, row);
        if (data && !data->isShow && data->brevant && platform::SameText(data->brevant->Identity().ipAddress, address))
            return data->brevant.get();
    }
    return nullptr;
}

Brevant *QVDeviceListBox::FindBrevantBySerial(const QString &serial)
{
    const int row = RowForDeviceBySerial(serial);
    // RowForDeviceBySerial has already checked that this row has a record and a device, so neither
    // needs testing again.
    return row < 0 ? nullptr : StoredData(*this, row)->brevant.get();
}

int QVDeviceListBox::RowForDeviceBySerial(const QString &serial)
{
    for (int row = 0; row < ListCount(); ++row) {
        const QVDeviceListRowDataPtr data = StoredData(*this, row);
        if (data && !data->isShow && data->brevant
            && platform::SameText(data->brevant->Identity().serialNumber, serial))
            return row;
    }
    return -1;
}

// Children stand below their device, so walking upwards from a show row reaches its owner. A row
// that carries a device itself is its own answer.
Brevant *QVDeviceListBox::FindParentBrevantForRow(int row)
{
    for (; row >= 0 && row < ListCount(); --row) {
        const QVDeviceListRowDataPtr data = StoredData(*this, row);
        if (data && data->brevant)
            return data->brevant.get();
    }
    return nullptr;
}

int QVDeviceListBox::RowForDevice(const Brevant *device)
{
    if (!device)
        return -1;
    // The remembered row may be out of date after a sort or removal, so it counts only if it still
    // holds this very device; otherwise the list is walked and the new place remembered.
    if (mLastDeviceRow >= 0 && mLastDeviceRow < ListCount()) {
        const QVDeviceListRowDataPtr data = StoredData(*this, mLastDeviceRow);
        if (data && !data->isShow && data->brevant.get() == device)
            return mLastDeviceRow;
    }
    for (int row = 0; row < ListCount(); ++row) {
        const QVDeviceListRowDataPtr data = StoredData(*this, row);
        if (data && !data->isShow && data->brevant.get() == device)
            return mLastDeviceRow = row;
    }
    return -1;
}

std::shared_ptr<Brevant> QVDeviceListBox::SharedDevice(const Brevant *device)
{
    const int row = RowForDevice(device);
    return row < 0 ? nullptr : StoredData(*this, row)->brevant;
}

// ---- drag and drop ----

bool QVDeviceListBox::ShouldAcceptDrag(const platform::DragItem &drag)
{
    if (drag.HasRawData(QStringLiteral("qv2.project")))
        return true;
    // For files, only the first one dragged decides.
    const QList<QUrl> items = drag.FolderItems();
    return !items.isEmpty() && FileExtensions::IsValidBrevantProject(items.first().toLocalFile());
}
