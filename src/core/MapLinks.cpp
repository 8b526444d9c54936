#include "core/MapLinks.h"

namespace MapLinks {

namespace {
const QString kAppleMaps = QStringLiteral("https://maps.apple.com");
const QString kGoogleMaps = QStringLiteral("https://maps.google.com");
const QString kTimeZoneSite = QStringLiteral("https://www.timeanddate.com");
} // namespace

QUrl MapAddress(MapService service, const QString &latitude, const QString &longitude)
{
    const QString position = latitude + QLatin1Char(',') + longitude;
    if (service == MapService::Google)
        return QUrl(kGoogleMaps + QStringLiteral("/maps?q=") + position);
    return QUrl(kAppleMaps + QStringLiteral("/?ll=") + position + QStringLiteral("&q=") + position);
}

QUrl TimeZoneSearchAddress()
{
    return QUrl(kTimeZoneSite + QStringLiteral("/worldclock/search.html"));
}

QString TimeZoneSiteName()
{
    return QStringLiteral("timeanddate.com");
}

} // namespace MapLinks
