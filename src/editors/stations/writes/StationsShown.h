#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "panels/QVResourceListRowData.h"

class PageResource;
class QVPageMenu;
class QVResourceListBox;
class QVStationMenu;
class StationResource;

// What the Stations page shows as one of its writes is queued, taken then: the write's steps read
// nothing of the page afterwards. The menus and the list hold the records written; a write changes
// them only as it is queued (a number taken, a row moved), never from a step.
struct StationsShown {
    QVStationMenu *stations = nullptr;
    QVPageMenu *pages = nullptr;
    QVResourceListBox *list = nullptr;
    // The station and page shown, by record and number (-1, and none, for none).
    std::shared_ptr<StationResource> station;
    int64_t stationID = -1;
    std::shared_ptr<PageResource> page;
    int64_t pageID = -1;
    // The station's menu row, with the record as read that Revert goes back to.
    QVResourceListRowDataPtr stationRow;
    // "stations/3/", and the folder its buttons are in ("stations/3/p1/").
    QString stationPath;
    QString pagePath;
    // The numbers of the station's pages, as its menu lists them.
    std::vector<int64_t> pageNumbers;
    // The new station that waits to be stored; -1 for none.
    int64_t newStation = -1;
    // The station numbers its buttons freely (a touch screen's); why none can be added now (empty
    // when one can).
    bool variableButtons = false;
    QString buttonAddRefusal;
};
