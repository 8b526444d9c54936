#include "editors/stations/writes/StationRecord.h"

#include <QStringList>

#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/Resource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/RecordTitle.h"

StationRecord StationRecord::Of(const Resource &res, int64_t number, int64_t station, const QString &stationName,
                                int64_t page)
{
    StationRecord record;
    record.kind = StationKindOf(res);
    record.number = number;
    record.station = station;
    record.stationName = stationName;
    // Only a button lies in a page's folder; the station's own name is its record's.
    if (record.kind == Kind::Button)
        record.page = page;
    if (const auto *own = dynamic_cast<const StationResource *>(&res)) {
        record.station = number;
        record.stationName = own->name();
    }
    return record;
}

StationRecord StationRecord::With(Kind otherKind, int64_t otherNumber) const
{
    StationRecord other = *this;
    other.kind = otherKind;
    other.number = otherNumber;
    return other;
}

int64_t StationFolderNumber(const QString &directory, int part)
{
    const QStringList parts = directory.split(u'/', Qt::SkipEmptyParts);
    if (parts.size() <= part || parts.first() != QLatin1String("stations"))
        return -1;
    const QString number = part == 2 ? parts.value(2).mid(1) : parts.value(1);
    if (part == 2 && !parts.value(2).startsWith(u'p'))
        return -1;
    bool ok = false;
    const int64_t value = number.toLongLong(&ok);
    return ok ? value : -1;
}

StationRecord::Kind StationKindOf(const Resource &res)
{
    using Kind = StationRecord::Kind;
    if (const auto *trigger = dynamic_cast<const TriggerResource *>(&res))
        return trigger->resType == 0 ? Kind::Button : Kind::Contact;
    if (dynamic_cast<const OutputResource *>(&res))
        return Kind::Output;
    if (dynamic_cast<const PortResource *>(&res))
        return Kind::Port;
    if (dynamic_cast<const PageResource *>(&res))
        return Kind::Page;
    if (dynamic_cast<const StationResource *>(&res))
        return Kind::Station;
    return Kind::None;
}

QString StationKindWord(StationRecord::Kind kind)
{
    using Kind = StationRecord::Kind;
    switch (kind) {
    case Kind::Station: return QStringLiteral("Station");
    case Kind::Page: return QStringLiteral("Page");
    case Kind::Button: return QStringLiteral("Button");
    case Kind::Contact: return QStringLiteral("Contact");
    case Kind::Output: return QStringLiteral("Output");
    case Kind::Port: return QStringLiteral("Port");
    default: return QStringLiteral("Record");
    }
}

namespace {

// The station a record is of, as its title ends: "Lobby", quoted, or "station 4" without a name.
QString StationWithin(const StationRecord &record)
{
    return record.stationName.isEmpty() ? QStringLiteral("station %1").arg(record.station)
                                        : u'"' + record.stationName + u'"';
}

} // namespace

QString StationRecordTitle(const StationRecord &record)
{
    using Kind = StationRecord::Kind;
    const QString number = QString::number(record.number);
    if (record.kind == Kind::Station)
        return RecordTitle(StationKindWord(record.kind), number, record.stationName);
    const QString within = StationWithin(record);
    // A paged station's buttons and layouts are its pages'.
    const QString ofPage = record.page >= 0 ? QStringLiteral("page %1 of ").arg(record.page) : QString();
    switch (record.kind) {
    case Kind::Layout: return QStringLiteral("the layout of ") + ofPage + within;
    case Kind::WebFolder: return QStringLiteral("the web folder of ") + within;
    case Kind::WebAccess: return QStringLiteral("the web access settings of ") + within;
    case Kind::WebPassword: return QStringLiteral("the web access password of ") + within;
    default: return RecordTitle(StationKindWord(record.kind), number, {}, ofPage + within);
    }
}

QString StationLayoutsTitle(const StationRecord &station, const std::vector<int64_t> &pages)
{
    StationRecord layout = station.With(StationRecord::Kind::Layout);
    if (pages.size() < 2) {
        layout.page = pages.empty() ? -1 : pages.front();
        return StationRecordTitle(layout);
    }
    QString numbers;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            numbers += i + 1 == pages.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
        numbers += QString::number(pages[i]);
    }
    return QStringLiteral("the layouts of pages %1 of %2").arg(numbers, StationWithin(station));
}

QString StationSentenceStart(QString title)
{
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    return title;
}

QString StationNumberTaken(StationRecord::Kind kind, int64_t number)
{
    if (kind != StationRecord::Kind::Station && kind != StationRecord::Kind::Page)
        return {};
    return StationKindWord(kind) + QStringLiteral(" %1 already exists.").arg(number);
}

namespace {

template <class Record>
QString StationMenuRowText(const Resource *res, QString (*name)(const Record &))
{
    if (!res)
        return {};
    if (const auto *typed = dynamic_cast<const Record *>(res))
        return QString::number(res->resID) + QStringLiteral(": ") + name(*typed);
    return QString::number(res->resID) + QStringLiteral(": ?");
}

} // namespace

QString StationMenuText(const Resource *station)
{
    return StationMenuRowText<StationResource>(station, [](const StationResource &record) { return record.name(); });
}

QString PageMenuText(const Resource *page)
{
    return StationMenuRowText<PageResource>(page, [](const PageResource &record) { return record.name; });
}
