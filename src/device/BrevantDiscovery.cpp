// Discovery and remote-ping replies: one "#PING" line of '|'-separated fields fills a device.
#include "device/Brevant.h"

#include <QStringDecoder>

#include "base/Numbers.h"
#include "base/Text.h"
#include "core/Logging.h"

std::optional<QStringList> Brevant::PingResponseFields(const QByteArray &line)
{
    const auto refuse = [&](const char *why) -> std::optional<QStringList> {
        qCWarning(lcDiscovery) << "discovery reply ignored:" << why << line.left(80);
        return std::nullopt;
    };
    QByteArray bytes = line;
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.size() > kPingMaxLineLength)
        return refuse("too long");
    for (char c : bytes) {
        if (uchar(c) < 0x20 || c == 0x7F)
            return refuse("control bytes");
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return refuse("no UTF-8 text");
    QStringList fields = text.split(u'|');
    if (!platform::SameText(fields.first(), QStringLiteral("#PING")))
        return refuse("no #PING line");
    fields.removeFirst();
    if (fields.size() < kPingCommonFields || fields.first().isEmpty())
        return refuse("too few fields or no serial number");
    return fields;
}

qint64 Brevant::PingInterfaceNumber(const QStringList &fields, const QHostAddress &source)
{
    if (fields.size() < 15 || platform::LeadingInteger(fields[13]) != 2)
        return 0;
    // A dual-stack socket reports IPv4 senders as ::ffff:a.b.c.d.
    bool isV4 = false;
    const quint32 v4 = source.toIPv4Address(&isV4);
    const QString from = isV4 ? QHostAddress(v4).toString() : source.toString();
    if (fields[1] == from)
        return 1;
    if (fields[14] == from)
        return 2;
    return 0;
}

bool Brevant::UpdateFromPingResponse(const QStringList &fields, qint64 interfaceNumber)
{
    // A cut or garbled reply would wipe what is known of the device (its model and address among it).
    if (fields.size() < kPingCommonFields || fields.first().isEmpty()) {
        qCWarning(lcDiscovery) << "discovery fields ignored: too few or no serial number" << fields;
        return false;
    }
    const auto text = [&](int i) { return fields.value(i); };
    const auto number = [&](int i) { return qint64(platform::LeadingInteger(fields.value(i))); };
    const auto one = [&](int i) { return fields.value(i) == QLatin1String("1"); };
    serialNumber = text(0);
    ipAddressA = text(1);
    firmware = text(2);
    deviceName = text(3);
    subnetMaskA = text(4);
    gateway = text(5);
    dhcpA = one(6);
    model = number(7);
    time = text(9);
    hasPassword = fields.value(10).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    if (model >= 4096) {
        // Panels put their hardware address where controllers put the password flag.
        macAddressA = text(10);
        ipAddressB = text(11);
        tag = number(12);
        if (!isRemote)
            ipAddress = ipAddressA;
        return true;
    }
    activeShowPath = text(11);
    phyCount = number(12);
    interfaceCount = number(13);
    ipAddressB = text(14);
    subnetMaskB = text(15);
    dhcpB = one(16);
    macAddressA = text(17);
    macAddressB = text(18);
    pingInterface = interfaceNumber;
    const bool viaB = interfaceNumber == 2;
    if (!isRemote)
        ipAddress = viaB ? ipAddressB : ipAddressA;
    subnetMask = viaB ? subnetMaskB : subnetMaskA;
    dhcp = viaB ? dhcpB : dhcpA;
    return true;
}
