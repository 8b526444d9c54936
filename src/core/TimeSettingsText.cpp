/*
 * Takes the clock settings of a device apart and puts new ones together, as plain text functions
 * that share no changing state. ParseReply yields the server text that ServerHosts and MaxPoll
 * read; in the other direction ServerList, which gets its lower poll value from MinPoll, makes
 * text in the form TimeLine takes for its servers field. Regions, Cities, ZoneName and SplitZone
 * convert between zone names and their two displayed parts.
 */
#include "core/TimeSettingsText.h"

#include <QRegularExpression>
#include <cmath>

#include "base/Numbers.h"
#include "base/Text.h"

namespace TimeSettingsText {

Reply ParseReply(const QByteArray &content)
{
    const QStringList fields = QString::fromUtf8(content).split(u'|');
    Reply reply;
    // An empty first field still counts, so "|UTC" is valid; fields after the second are ignored.
    if (fields.size() < 2)
        return reply;
    reply.valid = true;
    reply.ntp = fields[0];
    reply.zone = fields[1];
    return reply;
}

QStringList ServerHosts(const QString &ntp)
{
    QStringList hosts;
    for (const QString &line : ntp.split(u'\n')) {
        const QStringList words = line.split(u' ');
        // The first word is not checked. Two spaces before the host make words[1] empty, and the
        // line is skipped.
        if (words.size() >= 2 && !words[1].isEmpty())
            hosts.append(words[1]);
    }
    return hosts;
}

int MaxPoll(const QString &ntp)
{
    const qsizetype at = platform::IndexOfText(ntp, QStringLiteral("maxpoll"));
    if (at < 0)
        return 17;
    // 7 is the length of "maxpoll".
    const double value = platform::LeadingNumber(ntp.mid(at + 7).trimmed());
    // Converting a double outside the range of int is undefined, so such values are turned away
    // before the cast.
    if (!std::isfinite(value) || std::fabs(value) > 1.0e6)
        return 0;
    return int(std::trunc(value));
}

int MinPoll(int maxPoll)
{
    // The result stays below maxPoll in each branch: 5 gives 4, 10 gives 6, 17 gives 11.
    if (maxPoll < 7)
        return maxPoll - 1;
    if (maxPoll <= 12)
        return 6;
    return maxPoll - 6;
}

QString ServerList(const QStringList &lines, int maxPoll)
{
    static const QRegularExpression hostChars(QStringLiteral("^[0-9A-Za-z_.-]+$"));
    QString list;
    const QString polls = QStringLiteral(" iburst minpoll %1 maxpoll %2\n").arg(MinPoll(maxPoll)).arg(maxPoll);
    for (const QString &line : lines) {
        // A line with a blank or "|" is dropped whole, so it cannot add words or fields to the
        // text sent.
        if (!line.isEmpty() && hostChars.match(line).hasMatch())
            list += QStringLiteral("server ") + line + polls;
    }
    return list;
}

int HourOfDay(int hourId, int ampmId)
{
    // Id 11 is twelve o'clock, which becomes 0 for AM and 12 for PM; id 0 with PM gives 13.
    const int h = hourId + 1;
    if (ampmId == 0)
        return h == 12 ? 0 : h;
    return h == 12 ? 12 : h + 12;
}

QString TimeLine(const QString &serialNumber, int year, int month, int day, int hour, int minute, int second,
                 const QString &servers, const QString &zone)
{
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("#TIME|") + serialNumber + u'|' + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'))
           + u'|' + two(month) + u'|' + two(day) + u'|' + two(hour) + u'|' + two(minute) + u'|' + two(second) + u'|'
           + servers + u'|' + zone;
}

QStringList Regions(const QString &list)
{
    QStringList regions;
    QString last;
    for (const QString &line : list.split(u'\n')) {
        const QString region = line.section(u'/', 0, 0);
        // Only the previous region is compared, so lines of one region must stand together to be
        // listed once. A line without "/" is a region by itself.
        if (!region.isEmpty() && !platform::SameText(region, last)) {
            regions.append(region);
            last = region;
        }
    }
    return regions;
}

QStringList Cities(const QString &list, const QString &region)
{
    QStringList cities;
    for (const QString &line : list.split(u'\n')) {
        const qsizetype slash = line.indexOf(u'/');
        if (slash < 0)
            continue;
        const QString first = line.left(slash);
        // Takes the same middle part as SplitZone, so the city of a split name matches an entry
        // here.
        const QString second = line.mid(slash + 1).section(u'/', 0, 0);
        if (!first.isEmpty() && !second.isEmpty() && platform::SameText(first, region))
            cities.append(QString(second).replace(u'_', u' '));
    }
    return cities;
}

QString ZoneName(const QString &region, const QString &city)
{
    return QString(region + u'/' + city).replace(u' ', u'_');
}

QStringList SplitZone(const QString &name)
{
    const qsizetype slash = name.indexOf(u'/');
    if (slash < 0)
        return {name, QString()};
    return {name.left(slash), name.mid(slash + 1).section(u'/', 0, 0).replace(u'_', u' ')};
}

} // namespace TimeSettingsText
