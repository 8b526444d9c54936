/*
 * Makes, paints and moves the rows that stand for a station's buttons, contacts, outputs and
 * ports. CellText packs a record's numbers and its name or state into one string, and PaintText
 * takes that string apart again, so the two must change together. What a row waits for is held in
 * the list's own row records: MarkSettingsToRead, InsertRow and MarkNextLoading set the flags
 * there, and CellText reads them. Nothing is remembered here between calls; the section numbers
 * come in from the caller, with -1 for a section the station lacks.
 */
#include "editors/stations/StationNavigation.h"

#include <QColor>

#include "base/Numbers.h"
#include "controls/GraphicsExtensions.h"
#include "editors/stations/StationsPictures.h"
#include "model/OutputResource.h"
#include "model/PortResource.h"
#include "model/Resource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "editors/stations/writes/StationRecord.h"
#include "panels/GoneFolders.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordRowStates.h"
#include "platform/Graphics.h"
#include "platform/Pictures.h"

namespace {

// Where the icon stands in its cell, and how far it pushes the text.
constexpr int kNavigationIconLeft = 4;
constexpr int kNavigationIconTop = 2;
constexpr int kNavigationIconShift = 26;

} // namespace

namespace StationNavigation {

QString TitleInItsFolder(const Resource &res, const QVStationMenu &stations)
{
    const int64_t station = StationFolderNumber(res.directory, 1);
    // The name comes from the station's row in the menu, not from the record; if no station is
    // found there, the title is made with an empty name.
    const auto own = std::dynamic_pointer_cast<StationResource>(stations.GetResourceByID(station));
    return StationRecordTitle(StationRecord::Of(res, res.resID, station, own ? own->name() : QString(),
                                                StationFolderNumber(res.directory, 2)));
}

void MarkSettingsToRead(const QVResourceListRowDataPtr &record, const GoneFolders *gone)
{
    // Without a GoneFolders (null), no folder counts as gone, and the other conditions alone
    // decide.
    if (record && record->res && !record->unstored && !record->newRecord && record->storing == 0 &&
        !(gone && gone->IsGone(record->res->Path())))
        record->dirty = true;
}

bool SamePath(const QString &answered, const QString &path)
{
    // The slash put before path makes the match begin at a whole folder name: "Show/stations/1/"
    // answers for "stations/1/", but "Show/mystations/1/" does not. An empty path is refused
    // first, since otherwise every answer ending in a slash would match it.
    return !path.isEmpty() && (answered == path || answered.endsWith(u'/' + path));
}

Shape ShapeOf(const StationResource &station)
{
    // Shapes are compared whole, so a change to any one of these values makes RefreshPagesCallback
    // build the list anew.
    return {.station = station.resID,
            .buttons = station.buttons(),
            .contacts = station.contacts(),
            .outputs = station.outputs(),
            .ports = station.ports(),
            .paged = station.hasPages()};
}

QString CellText(QVResourceListBox &list, const std::shared_ptr<Resource> &res,
                 const std::function<bool(const std::shared_ptr<Resource> &)> &unsaved)
{
    if (!res)
        return {};
    // Record 7 with no number typed gives "0007/-1: ", and with 12 typed "0007/12: ". PaintText
    // relies on the slash and on the first colon.
    const QString key = QStringLiteral("%1").arg(res->resID, 4, 10, QLatin1Char('0')) + u'/' +
                        QString::number(res->newResID) + QStringLiteral(": ");
    if (!res->valid) {
        // A row read already whose file held no record of its kind waits for nothing, nor does a
        // place found to have no file: it is empty until it is given one.
        const int row = list.RowWithResource(res);
        const QVResourceListRowDataPtr record = row >= 0 ? list.rowData(row) : nullptr;
        if (record && record->withoutFile && !record->resCopy)
            return key + QStringLiteral("#EMPTY");
        // Unreadable is said only once a read has left its copy and nothing is pending: a row to
        // be read, being read, not stored or holding edits still shows as loading.
        const bool read = record && record->resCopy && !record->dirty && !record->loading && !record->unstored &&
                          !unsaved(res);
        return key + (read ? QStringLiteral("#UNREADABLE") : QStringLiteral("#LOADING"));
    }
    // A blank of its kind, as "+" stores a new page's buttons, is as empty as a place without a file.
    if (res->IsEmpty() || res->StringValue() == RecordRowStates::BlankPlace(*res)->StringValue())
        return key + QStringLiteral("#EMPTY");
    // A name may hold colons of its own, because PaintText cuts at the first one, which is always
    // the key's.
    if (const auto *trigger = dynamic_cast<const TriggerResource *>(res.get()))
        return key + trigger->name;
    if (const auto *output = dynamic_cast<const OutputResource *>(res.get()))
        return key + output->name;
    if (const auto *port = dynamic_cast<const PortResource *>(res.get()))
        return key + port->name;
    // A record of another kind gets no text at all, so PaintText finds no colon and leaves the row
    // to the list.
    return {};
}

void PaintIcon(QVResourceListBox &list, const Sections &sections, platform::Graphics &g, int row, int column, int &x)
{
    int section = -1;
    int item = -1;
    list.GetSectionAndItemFromRow(row, section, item);
    // Only items within a section get an icon; for other rows x stays as it was.
    if (item < 0)
        return;
    // By the row's own record: under an empty section the list's numbering gives a row the
    // section above it.
    const QVResourceListRowDataPtr record = list.rowData(row);
    const Resource *res = record ? record->res.get() : nullptr;
    QString name;
    // The record's kind decides first, then the section, and last the row's text, which tells the
    // settings and layout rows apart.
    if (const auto *trigger = dynamic_cast<const TriggerResource *>(res))
        name = trigger->resType == 0 ? QStringLiteral("Nav_Trigger_Button") : QStringLiteral("Nav_Trigger_Contact");
    else if (dynamic_cast<const OutputResource *>(res))
        name = QStringLiteral("Nav_Trigger_Output");
    else if (dynamic_cast<const PortResource *>(res))
        name = QStringLiteral("Nav_Trigger_Port");
    else if (section == sections.buttons)
        name = QStringLiteral("Nav_Trigger_Button");
    else if (section == sections.contacts)
        name = QStringLiteral("Nav_Trigger_Contact");
    else if (section == sections.outputs)
        name = QStringLiteral("Nav_Trigger_Output");
    else if (section == sections.ports)
        name = QStringLiteral("Nav_Trigger_Port");
    else {
        const QString text = list.Cell(row, column);
        if (text == QLatin1String("Station Settings"))
            name = QStringLiteral("Nav_Station_Settings");
        else if (text == QLatin1String("Page Settings"))
            name = QStringLiteral("Nav_Station_Page");
        else if (text == QLatin1String("Layout"))
            name = QStringLiteral("Nav_Station_Layout");
    }
    if (name.isEmpty())
        return;
    // The pictures are registered before one is looked up by name.
    StationsPictures::Register();
    g.DrawPicture(platform::Pictures::Named(name), kNavigationIconLeft, kNavigationIconTop);
    x += kNavigationIconShift;
}

bool PaintText(const QVResourceListBox &list, platform::Graphics &g, int row, int column, int x, int y)
{
    const QString text = list.Cell(row, column);
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return false;
    const QString key = text.left(colon);
    const QString rest = text.mid(colon);
    const QStringList fields = key.split(u'/');
    const int64_t id = platform::LeadingInteger(fields.value(0));
    // -1 stands for no number typed, also where the key has no slash. "0007/-1" is labelled 7,
    // while "0007/12" is labelled (12), the brackets marking a number not yet taken.
    const int64_t newID = fields.size() > 1 ? platform::LeadingInteger(fields.value(1)) : -1;
    const QString label = newID == -1 ? QString::number(id) : u'(' + QString::number(newID) + u')';
    // A row wider than the list ends in an ellipsis rather than being cut.
    const auto faint = [&](const QString &word) {
        GraphicsExtensions::PrintOrigin(g, x, y, g.Width() - x);
        GraphicsExtensions::Print(g, label + QStringLiteral(": "));
        g.SetDrawingColor(QColor(0xDD, 0xDD, 0xDD));
        GraphicsExtensions::PrintItalic(g, word);
    };
    if (rest.contains(QLatin1String("#EMPTY")))
        faint(QStringLiteral("Empty"));
    else if (rest.contains(QLatin1String("#LOADING")))
        faint(QStringLiteral("Loading"));
    else if (rest.contains(QLatin1String("#UNREADABLE")))
        faint(QStringLiteral("Unreadable"));
    else
        g.DrawText(GraphicsExtensions::Truncate(label + rest, g, g.Width() - x), x, y);
    return true;
}

int InsertRow(QVResourceListBox &list, int row, const std::shared_ptr<Resource> &res, const QString &category)
{
    // The row goes in with no text, as its record can be filled only once the row exists. The
    // refresh comes last, when the record is complete.
    list.InsertRow(row, QString());
    const QVResourceListRowDataPtr record = list.rowData(row);
    record->res = res;
    record->resID = res->resID;
    record->category = category;
    record->visited = true;
    record->dirty = true;
    record->loading = false;
    list.RefreshRow(row, false);
    return row;
}

int SectionEnd(const QVResourceListBox &list, int64_t section)
{
    // Each matching row moves the end on, so the last one counts: a header at row 0 with items at
    // rows 1 and 2 gives 3.
    int end = -1;
    for (int row = 0; row < list.ListCount(); ++row) {
        int rowSection = -1;
        int item = -1;
        list.GetSectionAndItemFromRow(row, rowSection, item);
        if (rowSection == section)
            end = row + 1;
    }
    return end < 0 ? list.ListCount() : end;
}

void PlaceInNumberOrder(QVResourceListBox &list, const QVResourceListRowDataPtr &record)
{
    const int from = list.RowOfRecord(record);
    if (from < 0 || !record->res)
        return;
    int section = -1;
    int item = -1;
    list.GetSectionAndItemFromRow(from, section, item);
    // The first row of its section numbered above it, else the section's end.
    int to = SectionEnd(list, section);
    for (int row = 0; row < list.ListCount(); ++row) {
        int rowSection = -1;
        list.GetSectionAndItemFromRow(row, rowSection, item);
        // The record's own row and those of other sections are passed over; the item test below
        // also skips the header.
        const QVResourceListRowDataPtr other = row == from || rowSection != section ? nullptr : list.rowData(row);
        if (other && other->res && item >= 0 && other->res->resID > record->res->resID) {
            to = row;
            break;
        }
    }
    // Both places lie directly beside the record's own row, so taking it out and putting it back
    // would change nothing.
    if (to == from || to == from + 1)
        return;
    // Asked before the row is removed, since afterwards the selection can no longer tell.
    const bool chosen = list.selectedRow() == from;
    list.RemoveRow(from);
    // Taking the row out moves the later ones up by one. With 3, 5 and 8 at rows 1 to 3 and the 3
    // renumbered 6, the target is row 3, the 8's; after the removal it is row 2, between 5 and 8.
    if (to > from)
        --to;
    list.InsertRow(to, QString());
    // The same record object is put on the new row, so that code holding a pointer to it still
    // finds its row through RowOfRecord.
    list.rowData(to, record);
    list.RefreshRow(to, false);
    // Not the user's choice: the record shown stays the one chosen.
    if (chosen)
        list.setSelectedRow(to);
}

int64_t SectionOf(const Resource &res, const Sections &sections)
{
    // A trigger of resType 0 is a button and any other a contact, the same split PaintIcon makes.
    if (const auto *trigger = dynamic_cast<const TriggerResource *>(&res))
        return trigger->resType == 0 ? sections.buttons : sections.contacts;
    if (dynamic_cast<const OutputResource *>(&res))
        return sections.outputs;
    if (dynamic_cast<const PortResource *>(&res))
        return sections.ports;
    return -1;
}

void MarkNextLoading(QVResourceListBox &list, const std::function<bool(const std::shared_ptr<Resource> &)> &unsaved)
{
    // The row the list reads next, which need not be the first still to read.
    const QVResourceListRowDataPtr record = list.NextRowToRead();
    // Edits of a row read before are read again under what they show: it is not blanked.
    if (!record || unsaved(record->res) || record->loading)
        return;
    // Set before the cell is invalidated, so that the repaint finds the row loading. A record that
    // has no row in the list keeps the mark without a repaint.
    record->loading = true;
    if (const int row = list.RowOfRecord(record); row >= 0)
        list.InvalidateCell(row, -1);
}

} // namespace StationNavigation
