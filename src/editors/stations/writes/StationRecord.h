#pragma once
#include <QString>
#include <cstdint>
#include <vector>

class Resource;

// What a write of the Stations page is for, as the user is told of it: one record of a station (the
// station itself, a page, a button, contact, output or port) or a file its folder holds beside them.
// A write keeps it from the moment it is queued, so that its failure is told in these words and
// never read back from the path it wrote.
struct StationRecord {
    enum class Kind { None, Station, Page, Button, Contact, Output, Port, Layout, WebFolder, WebAccess, WebPassword };
    Kind kind = Kind::None;
    // The record's number; none for a file.
    int64_t number = -1;
    // The station it is of, by number and name, and the page that holds a button or whose layout it
    // is (-1: the station's own).
    int64_t station = -1;
    QString stationName;
    int64_t page = -1;

    // The record res is, under number, as a record of the station given by number and name; a
    // button in the folder of page.
    static StationRecord Of(const Resource &res, int64_t number, int64_t station, const QString &stationName,
                            int64_t page = -1);
    // Another record or file of the same station and page.
    StationRecord With(Kind otherKind, int64_t otherNumber = -1) const;

    bool operator==(const StationRecord &other) const = default;
};

// The station (part 1) or page (part 2) of a record's folder, "stations/3/p2/"; -1 for none.
int64_t StationFolderNumber(const QString &directory, int part);
// The kind of record res is; None for any other.
StationRecord::Kind StationKindOf(const Resource &res);
// The kind as its records are named ("Button"); "Record" for none.
QString StationKindWord(StationRecord::Kind kind);
// The one way the page names a record or file of a station: "Station 7 "Lobby"", "Page 2 of "Foyer
// Screen"", "Button 7 of page 1 of "Foyer Screen"", "Contact 3 of station 4", "the layout of page 2 of
// "Foyer Screen"", "the web folder of "Lobby"". What starts a sentence takes its capital from
// StationSentenceStart.
QString StationRecordTitle(const StationRecord &record);
// The layouts of the station's pages (-1: its own), as one title: "the layout of "Lobby"", "the layouts
// of pages 1 and 2 of "Lobby"".
QString StationLayoutsTitle(const StationRecord &station, const std::vector<int64_t> &pages);
QString StationSentenceStart(QString title);
// A station's or page's number that another has, as the page refuses it: "Station 2 already exists.",
// "Page 2 already exists."; empty for a record of another kind.
QString StationNumberTaken(StationRecord::Kind kind, int64_t number);
// A station or a page as its menu names it: "12: Lobby"; a record of another kind reads "12: ?",
// none nothing.
QString StationMenuText(const Resource *station);
QString PageMenuText(const Resource *page);
