#pragma once
#include <QString>
#include <QUrl>

// The outside web pages that show a position on a map or look up the coordinates of a place: one
// form for every page that links to them.
namespace MapLinks {

enum class MapService { Apple, Google };

// The position on the service's map, with the coordinates as the caller writes them (latitude
// first, a minus sign for south and west).
QUrl MapAddress(MapService service, const QString &latitude, const QString &longitude);

// The search page of the time-zone site, where a place's latitude and longitude can be found.
QUrl TimeZoneSearchAddress();
// The time-zone site as the pages name it.
QString TimeZoneSiteName();

} // namespace MapLinks
