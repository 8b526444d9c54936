#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The texts of a device's clock settings: the time-settings reply ("|"-separated: the NTP server
// configuration, then the time-zone name), the server list that is sent, the "#TIME|" line, and
// the time-zone list that ships with the program (region "/" location per line, "_" for blanks).
namespace TimeSettingsText {

struct Reply {
    bool valid = false; // at least two fields
    QString ntp;        // field 0: server lines, line-feed separated; empty for a clock set by hand
    QString zone;       // field 1
};
Reply ParseReply(const QByteArray &content);

// The host of each server line: its second word when split at single spaces.
QStringList ServerHosts(const QString &ntp);
// The number after the first "maxpoll"; 17 when the text names none.
int MaxPoll(const QString &ntp);
// The shortest poll interval that goes with a longest one.
int MinPoll(int maxPoll);
// "server <host> iburst minpoll <n> maxpoll <m>" and a line feed for each line made only of
// letters, digits, "_", "." and "-"; other lines are left out.
QString ServerList(const QStringList &lines, int maxPoll);
// The hour of the day from the hour pop-up's id (0 to 11 for 1 to 12) and AM (0) or PM.
int HourOfDay(int hourId, int ampmId);
// The "#TIME|" line: serial, date and time zero-padded, the server list and the zone.
QString TimeLine(const QString &serialNumber, int year, int month, int day, int hour, int minute, int second,
                 const QString &servers, const QString &zone);

// The regions of a time-zone list in the order of their first line, once per run of lines.
QStringList Regions(const QString &list);
// The locations of region, blanks for "_", one per matching line.
QStringList Cities(const QString &list, const QString &region);
// region "/" city with blanks written as "_".
QString ZoneName(const QString &region, const QString &city);
// The region and the city (blanks for "_") of a zone name.
QStringList SplitZone(const QString &name);

} // namespace TimeSettingsText
