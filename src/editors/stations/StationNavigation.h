#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "panels/QVResourceListRowData.h"

class GoneFolders;
class QVResourceListBox;
class QVStationMenu;
class Resource;
class StationResource;
namespace platform {
class Graphics;
}

// The Stations page's navigation list row by row: what the row of one of a station's objects reads,
// the icon before a row, how its text is painted, and where a row goes in.
namespace StationNavigation {

// The list's sections of a station's objects by number; -1 for one the station lacks.
struct Sections {
    int64_t buttons = -1;
    int64_t contacts = -1;
    int64_t outputs = -1;
    int64_t ports = -1;
};

// What a station's list is built from: its number, counts and pages.
struct Shape {
    int64_t station = -1;
    int64_t buttons = 0;
    int64_t contacts = 0;
    int64_t outputs = 0;
    int64_t ports = 0;
    bool paged = false;
    bool operator==(const Shape &) const = default;
};
Shape ShapeOf(const StationResource &station);

// A record as the page names it, of the station (named as its menu names it) and page whose folder
// holds it, shown or not: "Button 3 of page 1 of "Foyer Screen"".
QString TitleInItsFolder(const Resource &res, const QVStationMenu &stations);

// A station's or page's settings are read again, edits and all; never a record the device has not
// taken, one being stored, a new station's, or one in a folder that has gone (gone: the window's
// record of what has).
void MarkSettingsToRead(const QVResourceListRowDataPtr &record, const GoneFolders *gone);

// A path as a device answers it, the show's folder in front, is path.
bool SamePath(const QString &answered, const QString &path);

// The text of res's row, which PaintText reads: its number, the number typed for it, and its name
// or what the row waits for. unsaved: whether a record holds edits not applied.
QString CellText(QVResourceListBox &list, const std::shared_ptr<Resource> &res,
                 const std::function<bool(const std::shared_ptr<Resource> &)> &unsaved);
// The icon of the row's kind, at the cell's left; x moves past it.
void PaintIcon(QVResourceListBox &list, const Sections &sections, platform::Graphics &g, int row, int column, int &x);
// A row of CellText's making painted; false for any other row, which the list paints itself.
bool PaintText(const QVResourceListBox &list, platform::Graphics &g, int row, int column, int x, int y);
// A row for res made at row, to be read; row.
int InsertRow(QVResourceListBox &list, int row, const std::shared_ptr<Resource> &res, const QString &category);
// The row after the section's last row, its header included; the list's end without the section.
int SectionEnd(const QVResourceListBox &list, int64_t section);
// The record's row moved among its section's to keep their numbers in order, as a listing makes them,
// still chosen if it was.
void PlaceInNumberOrder(QVResourceListBox &list, const QVResourceListRowDataPtr &record);
// The section that holds records of res's kind; -1 for none.
int64_t SectionOf(const Resource &res, const Sections &sections);
// The row the chain of loads reads next marked as loading, unless it holds edits (unsaved).
void MarkNextLoading(QVResourceListBox &list, const std::function<bool(const std::shared_ptr<Resource> &)> &unsaved);

} // namespace StationNavigation
