// Discovery and remote-ping replies: one "#PING" line of '|'-separated fields fills a device.
#include "device/Brevant.h"

#include <QStringDecoder>

#include "base/Numbers.h"
#include "base/Text.h"
#include "core/Logging.h"

// Turns one raw reply line into the device's identity in three steps: the line is checked and
// split, the sender's address is matched to one of two network interfaces, and both results go
// into mIdentity. The leading #PING is dropped in the first step, so in all later indexes field 0
// is the serial number. A refused line gives nullopt and never reaches the identity.
std::optional<QStringList> Brevant::PingResponseFields(const QByteArray &line)
{
    const auto refuse = [&](const char *why) -> std::optional<QStringList> {
        qCWarning(lcDiscovery) << "discovery reply ignored:" << why << line.left(80);
        return std::nullopt;
    };
    QByteArray bytes = line;
    // Line ends go first, as the control byte test below would refuse a reply for its own CR or
    // LF.
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.size() > kPingMaxLineLength)
        return refuse("too long");
    for (char c : bytes) {
        // Without the cast, a UTF-8 byte from 0x80 up is negative where char is signed and would
        // pass for a control byte.
        if (uchar(c) < 0x20 || c == 0x7F)
            return refuse("control bytes");
    }
    // Stateless makes a character cut off at the end of the line an error, not a remainder kept
    // for a next call.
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

// Gives 1 or 2 for the interface whose address, field 1 or 14, is the sender's, and 0 when field
// 13 is not 2 or neither address matches.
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
    DeviceIdentity &id = mIdentity;
    const auto one = [&](int i) { return fields.value(i) == QLatin1String("1"); };
    id.serialNumber = text(0);
    id.ipAddressA = text(1);
    id.firmware = text(2);
    id.deviceName = text(3);
    id.subnetMaskA = text(4);
    id.gateway = text(5);
    id.dhcpA = one(6);
    id.model = number(7);
    id.time = text(9);
    id.hasPassword = fields.value(10).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    if (id.model >= 4096) {
        // Panels put their hardware address where controllers put the password flag.
        id.macAddressA = text(10);
        id.ipAddressB = text(11);
        id.tag = number(12);
        if (!id.isRemote)
            id.ipAddress = id.ipAddressA;
        return true;
    }
    id.activeShowPath = text(11);
    id.phyCount = number(12);
    id.interfaceCount = number(13);
    id.ipAddressB = text(14);
    id.subnetMaskB = text(15);
    id.dhcpB = one(16);
    id.macAddressA = text(17);
    id.macAddressB = text(18);
    id.pingInterface = interfaceNumber;
    // Only 2 selects the B values; 0, no interface matched, falls to A just as 1 does.
    const bool viaB = interfaceNumber == 2;
    // A remote device keeps the address it already has, whatever the reply says.
    if (!id.isRemote)
        id.ipAddress = viaB ? id.ipAddressB : id.ipAddressA;
    id.subnetMask = viaB ? id.subnetMaskB : id.subnetMaskA;
    id.dhcp = viaB ? id.dhcpB : id.dhcpA;
    return true;
}
