// What the two network monitors read off the wire: E1.31 packets and station-hub datagrams.
#include <QStringList>
#include <QTime>

#include "FuzzEntries.h"
#include "SACNWire.h"
#include "device/MerrowTraffic.h"
#include "device/SACNPacket.h"
#include "device/SACNSource.h"

namespace FuzzEntries {

// Bytes as a datagram of the displayed universe: packet, the source's update, the display texts.
bool SACNPacketBytes(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    const std::optional<SACNProtocol::SACNPacket> packet = SACNProtocol::DecodeDataPacket(bytes);
    if (!packet)
        return true; // not a data packet: nothing is shown
    if (packet->SlotCount() < 0 || packet->SlotCount() > 512 || packet->Levels().size() != packet->SlotCount()
        || packet->data().size() != 512 || packet->sourceName().size() > 64)
        return false;
    // The same packet again and again, some read together, the sequence stepping by 1 to 3.
    SACNMonitorWindowTypes::SACNSource record;
    record.RestartTracking();
    double clock = 1e6;
    for (int i = 0; i < 40; ++i) {
        record.packet = *packet;
        record.packet.sequence = uint8_t(packet->sequence + i * (1 + packet->priority % 3));
        record.startCode[record.packet.startCode] = true;
        if (i % 5 != 0)
            clock += 1e6 / (1 + packet->options);
        const std::optional<QString> text = SACNMonitorWindowTypes::RunRateEstimator(record, clock);
        if (text && !text->isEmpty() && !text->endsWith(QLatin1String(" Hz")))
            return false;
        if (record.sampleIndex < 0 || record.sampleIndex > 16)
            return false;
    }
    const QList<int64_t> windows = {0, 1, 4, 8, 12, 16};
    return windows.contains(record.sampleCount)
        && SACNMonitorWindowTypes::StartCodesString(record.startCode) == QString::number(packet->startCode);
}

QList<QByteArray> SACNPacketBytesSeeds()
{
    SACNWire::DataPacket levels;
    levels.universe = 5;
    for (int i = 0; i < 512; ++i)
        levels.levels[i] = char(i);
    SACNWire::DataPacket text = levels;
    text.startCode = 221;
    text.levels = "hello";
    SACNWire::DataPacket none = levels;
    none.propertyValueCount = 0;
    SACNWire::DataPacket over = levels;
    over.propertyValueCount = 0xFFFF;
    return {SACNWire::Bytes(levels), SACNWire::Bytes(text), SACNWire::Bytes(none), SACNWire::Bytes(over),
            SACNWire::SyncBytes(1), SACNWire::DiscoveryBytes(7), SACNWire::Bytes(levels).left(126)};
}

// One station-hub datagram: its event, the line it makes and the filters over that line.
bool MerrowDatagram(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    const std::optional<MerrowTraffic::MerrowEvent> event = MerrowTraffic::Decode(bytes);
    if (!event)
        return true;
    for (int field : {event->station, event->button, event->hub})
        if (field < 0 || field > 255)
            return false;
    const QString line = MerrowTraffic::MakeLine(QTime(12, 0, 0), event->event, event->station, event->button,
                                                 event->hub, QStringLiteral("Lobby [127.0.0.1]"));
    if (line.split(QLatin1Char('|')).size() != 6)
        return false;
    MerrowTraffic::Filters all;
    if (!MerrowTraffic::IsLineVisible(line, all))
        return false;
    MerrowTraffic::Filters none;
    none.press = none.hold = none.release = none.indicator = false;
    const QString kind = MerrowTraffic::KindOf(event->event);
    if (MerrowTraffic::IsLineVisible(line, none))
        return false;
    MerrowTraffic::GetColorFromValue(kind.toLongLong());
    return true;
}

QList<QByteArray> MerrowDatagramSeeds()
{
    return {"xBD0A0310FF", "#IS8F0A0310", "xbm0a0310", "xBU05", "xIS", "xBX0A0310FF", "xBDG11G", "x"};
}

// A source text as the list shows it, and the address taken back out of it.
bool MerrowSourceText(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(Bytes(data, size));
    const QString address = MerrowTraffic::GetIPAdddressFromSource(text);
    if (!text.contains(address))
        return false;
    if (!text.contains(QLatin1Char('[')) && address != text)
        return false;
    // A device name without brackets round-trips its address.
    if (!text.contains(QLatin1Char('[')) && !text.contains(QLatin1Char(']'))) {
        const QString named = MerrowTraffic::SourceName(text, QStringLiteral("Device"));
        if (MerrowTraffic::GetIPAdddressFromSource(named) != text)
            return false;
    }
    return true;
}

QList<QByteArray> MerrowSourceTextSeeds()
{
    return {"Lobby [10.0.0.7]", "10.0.0.9", "", "[", "]", "a]b[c", "Odd [Name] [10.0.0.8]"};
}

} // namespace FuzzEntries
