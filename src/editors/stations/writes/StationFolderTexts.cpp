#include "editors/stations/writes/StationFolderTexts.h"

#include <QCryptographicHash>
#include <functional>

#include "base/Text.h"
#include "device/FileQueueItem.h"
#include "model/OutputResource.h"
#include "model/PortResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"

namespace StationFolderTexts {

QByteArray HTAccess(bool protect, int64_t station)
{
    if (!protect)
        return QByteArrayLiteral("Allow from All\n");
    QByteArray text;
    text += "AuthType Basic\n";
    text += "AuthName \"Merrow\"\n";
    text += "AuthUserFile /run/show/stations/" + QByteArray::number(qlonglong(station)) + "/htpasswd\n";
    text += "Require valid-user\n";
    // Our own clients, and the stations of the earlier line, come in without a login.
    text += "BrowserMatchNoCase ^(brevant|merrow) qv-allow\n";
    text += "Order Allow,Deny\n";
    text += "Allow from env=qv-allow\n";
    text += "Satisfy any\n";
    return text;
}

QByteArray HTPasswd(const QString &userName, const QString &password)
{
    const QByteArray digest = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1);
    return userName.toUtf8() + ":{SHA}" + digest.toBase64() + '\n';
}

QByteArray BlankLayout(const StationResource &station)
{
    const QString style = station.style();
    // The styles whose stations start with a page are the touch screens'.
    const bool touch = station.NewStationInstanceIsPaged();
    const bool marlowen = platform::SameText(style, QStringLiteral("Marlowen"));
    const bool tavel = platform::SameText(style, QStringLiteral("Tavel"));
    if (!touch && !marlowen && !tavel)
        return {};
    QByteArray text = "{ \"background\":\"";
    text += touch ? "#69c" : "#fff";
    text += "\"";
    text += ", \"controls\":[";
    if (!touch) {
        text += "{ \"x\":16, \"y\":16, \"type\":\"";
        text += marlowen ? "qvMarlowen" : "qvTavel";
        text += "\", \"width\":196, \"height\":324, \"numButtons\":";
        text += QByteArray::number(qlonglong(station.buttons()));
        text += ", \"stationColor\":";
        text += QByteArray::number(qlonglong(station.colorID()));
        text += ", \"stationNumber\":1";
        text += ", \"svg_id\":\"BrevantStudioSvg1\"";
        text += " }";
    }
    text += "] }\n";
    return text;
}

FolderSettings FolderSettings::Of(const StationResource &station)
{
    FolderSettings settings;
    settings.webAccess = station.webAccess();
    settings.userName = station.userName();
    settings.password = station.password();
    settings.buttons = station.buttons();
    settings.contacts = station.contacts();
    settings.outputs = station.outputs();
    settings.ports = station.ports();
    return settings;
}

bool WebAccessDiffers(const FolderSettings &before, const FolderSettings &after)
{
    return before.webAccess != after.webAccess || before.userName != after.userName ||
           before.password != after.password;
}

namespace {

using FolderQueue = std::vector<FolderChange>;

// Deletes the highest numbers first, stores the lowest new numbers first. named: the records' kind,
// station and page, as their failures are told.
void StationFolderCount(FolderQueue &items, int64_t &stored, int64_t wanted, const QString &folder,
                        const QString &extension, const StationRecord &named,
                        const std::function<std::shared_ptr<Resource>(int64_t)> &make)
{
    while (wanted < stored) {
        items.push_back({FileQueueItem::DeleteItem(folder + QString::number(stored) + extension, nullptr),
                         named.With(named.kind, stored)});
        --stored;
    }
    while (stored < wanted) {
        ++stored;
        std::shared_ptr<Resource> record = make(stored);
        record->directory = folder;
        // A file another client stored at that place is kept, and the place shows it.
        items.push_back(
            {FileQueueItem::StoreResource(record, nullptr, ShowWrite::Taken::Keep), named.With(named.kind, stored)});
    }
}

std::shared_ptr<Resource> StationFolderTrigger(int64_t number, int64_t kind)
{
    auto trigger = std::make_shared<TriggerResource>(number);
    trigger->resType = kind;
    return trigger;
}

} // namespace

FolderQueue FolderChanges(FolderSettings &stored, const FolderSettings &wanted, const StationResource &station,
                          const QString &stationFolder, const QString &buttonFolder, int64_t buttonPage)
{
    FolderQueue items;
    StationRecord place;
    place.station = station.resID;
    place.stationName = station.name();
    StationRecord buttonPlace = place;
    buttonPlace.page = buttonPage;
    const StationRecord access = place.With(StationRecord::Kind::WebAccess);
    const StationRecord passwords = place.With(StationRecord::Kind::WebPassword);
    if (WebAccessDiffers(stored, wanted)) {
        stored.webAccess = wanted.webAccess;
        stored.userName = wanted.userName;
        stored.password = wanted.password;
        const QString accessFile = stationFolder + QStringLiteral("html/.htaccess");
        const QString passwordFile = stationFolder + QStringLiteral("htpasswd");
        if (wanted.webAccess && !wanted.userName.isEmpty() && !wanted.password.isEmpty()) {
            items.push_back({FileQueueItem::StoreFile(
                                 passwordFile,
                                 std::make_shared<QByteArray>(HTPasswd(wanted.userName, wanted.password)), nullptr),
                             passwords});
            items.push_back({FileQueueItem::StoreFile(
                                 accessFile, std::make_shared<QByteArray>(HTAccess(true, station.resID)), nullptr),
                             access});
        } else if (wanted.webAccess) {
            items.push_back(
                {FileQueueItem::StoreFile(accessFile, std::make_shared<QByteArray>(HTAccess(false, 0)), nullptr),
                 access});
            items.push_back({FileQueueItem::DeleteItem(passwordFile, nullptr), passwords});
        } else {
            items.push_back({FileQueueItem::DeleteItem(accessFile, nullptr), access});
            items.push_back({FileQueueItem::DeleteItem(passwordFile, nullptr), passwords});
        }
    }
    // A station of variable buttons keeps its button files: they are its own to add and delete.
    if (station.buttons() != -1)
        StationFolderCount(items, stored.buttons, wanted.buttons, buttonFolder, QStringLiteral(".button"),
                           buttonPlace.With(StationRecord::Kind::Button),
                           [](int64_t n) { return StationFolderTrigger(n, 0); });
    StationFolderCount(items, stored.contacts, wanted.contacts, stationFolder, QStringLiteral(".contact"),
                       place.With(StationRecord::Kind::Contact),
                       [](int64_t n) { return StationFolderTrigger(n, 1); });
    StationFolderCount(items, stored.outputs, wanted.outputs, stationFolder, QStringLiteral(".output"),
                       place.With(StationRecord::Kind::Output),
                       [](int64_t n) {
                           auto output = std::make_shared<OutputResource>(n);
                           output->resType = 2;
                           return std::shared_ptr<Resource>(output);
                       });
    // A port added by count starts with the port's defaults, not a bit rate of 0.
    StationFolderCount(items, stored.ports, wanted.ports, stationFolder, QStringLiteral(".port"),
                       place.With(StationRecord::Kind::Port),
                       [](int64_t n) {
                           auto port = std::make_shared<PortResource>();
                           port->resID = n;
                           port->resType = 3;
                           return std::shared_ptr<Resource>(port);
                       });
    return items;
}

} // namespace StationFolderTexts
