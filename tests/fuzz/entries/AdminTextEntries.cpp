// The texts behind the device's clock and show-download windows: the time-settings reply, the
// time-zone list, and listing entries turned into places on disk.
#include <QDir>

#include "FuzzEntries.h"
#include "core/ShowTransferPaths.h"
#include "core/StringExtensions.h"
#include "core/TimeSettingsText.h"

namespace FuzzEntries {

// A device's time-settings reply, taken as the clock window takes it and sent back in a "#TIME|" line.
bool TimeReply(const uint8_t *data, size_t size)
{
    const TimeSettingsText::Reply reply = TimeSettingsText::ParseReply(Bytes(data, size));
    if (!reply.valid)
        return true;
    const QStringList hosts = TimeSettingsText::ServerHosts(reply.ntp);
    const QString servers = TimeSettingsText::ServerList(hosts, TimeSettingsText::MaxPoll(reply.ntp));
    // The server list may never break the line's fields or add lines of its own.
    if (servers.contains(u'|') || servers.contains(u'\r') || servers.count(u'\n') > hosts.size())
        return false;
    for (const QString &line : servers.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("server ")))
            return false;
    }
    const QString line = TimeSettingsText::TimeLine(QStringLiteral("QV2-77"), 2026, 12, 14, 9, 5, 0, servers, reply.zone);
    return line.split(u'|').size() == 10 && TimeSettingsText::SplitZone(reply.zone).size() == 2;
}

QList<QByteArray> TimeReplySeeds()
{
    return {"server pool.ntp.org iburst minpoll 6 maxpoll 10\n|Europe/Paris",
            "server a_b.example iburst maxpoll 18\nserver 127.0.0.1 iburst maxpoll 18\n|America/New_York",
            "|", "||", "server  x maxpoll -2\n|/", "server x maxpoll 1e400|Etc/UTC", "no separator",
            "server bad|host\r\nserver \xc3\xa9t\xc3\xa9|Asia/Ho_Chi_Minh|extra"};
}

// The shipped time-zone list: every zone the window names splits back into its city.
bool TimeZoneList(const uint8_t *data, size_t size)
{
    const QString list = QString::fromUtf8(Bytes(data, size));
    const QStringList regions = TimeSettingsText::Regions(list);
    for (const QString &region : regions.mid(0, 64)) {
        if (region.isEmpty() || region.contains(u'/') || region.contains(u'\n'))
            return false;
        for (const QString &city : TimeSettingsText::Cities(list, region).mid(0, 64)) {
            const QStringList split = TimeSettingsText::SplitZone(TimeSettingsText::ZoneName(region, city));
            if (split.size() != 2 || split[1] != city || split[0] != QString(region).replace(u' ', u'_'))
                return false;
        }
    }
    return true;
}

QList<QByteArray> TimeZoneListSeeds()
{
    return {"Europe/Paris\nEurope/Berlin\nAmerica/New_York\nAmerica/Argentina/Buenos_Aires\n",
            "Europe/Paris\nAsia/Tokyo\nEurope/London\n", "/\n//\nA/\n/B\n", "Etc/GMT+5\r\nEtc/UTC\r\n",
            "Space Region/Some_City\n\xc3\x89t\xc3\xa9/\xc3\x89_t\xc3\xa9\n"};
}

// Listing entries of a show download, one a line, walked as the download walks them: each entry
// taken must land strictly inside the local copy.
bool DownloadPaths(const uint8_t *data, size_t size)
{
    const QString showPath = QStringLiteral("shows/Gala/");
    const QString localRoot = QStringLiteral("/downloads/brevant/Gala");
    const QString inside = QDir::cleanPath(localRoot) + u'/';
    QString folder = showPath;
    for (const QString &path : QString::fromUtf8(Bytes(data, size)).split(u'\n')) {
        if (!ShowTransferPaths::IsChildOf(path, folder))
            continue;
        ShowTransferPaths::SkipsFile(path);
        const QString local = QDir::cleanPath(ShowTransferPaths::LocalPath(localRoot, showPath, path));
        if (!local.startsWith(inside) || local.size() <= inside.size())
            return false;
        if (path.endsWith(u'/'))
            folder = StringExtensions::PathForceTrailingSlash(path);
    }
    return true;
}

QList<QByteArray> DownloadPathsSeeds()
{
    return {"shows/Gala/show.cfg\nshows/Gala/cues/\nshows/Gala/cues/1.cue\nshows/Gala/cues/._1.cue",
            "shows/Gala/../../etc/passwd\nshows/Gala/..\nshows/Gala/./\nshows/Gala/.\n",
            "shows/Gala/a\\..\\..\\x\nSHOWS/GALA/Upper\nshows/Gala//x\nshows/Gala/..%2f\n",
            "shows/Gala/...\nshows/Gala/.../\nshows/Gala/.../..\nshows/Gala/.../x\n",
            QByteArray("shows/Gala/nul\0x\n", 17)};
}

} // namespace FuzzEntries
