// The records a controller sends: discovery replies, status, command context and its run-length blocks.
#include <QHostAddress>

#include "FuzzEntries.h"
#include "base/Bytes.h"
#include "device/Brevant.h"
#include "device/RunLengthEncoding.h"

namespace FuzzEntries {

// One datagram answering a discovery ping (or a remote ping's reply line).
bool DiscoveryReply(const uint8_t *data, size_t size)
{
    const QByteArray line = Bytes(data, size);
    // An empty result means the datagram is no ping reply, which is a fine outcome for arbitrary
    // bytes.
    const std::optional<QStringList> fields = Brevant::PingResponseFields(line);
    if (!fields)
        return true;
    // Once a line is accepted it must carry the common fields and a first field with text; later
    // steps take the list as it is.
    if (fields->size() < Brevant::kPingCommonFields || fields->first().isEmpty())
        return false;
    // The lookup runs with loopback as the sender and with the address in field 1, which becomes a
    // null address when that text does not parse.
    for (const QHostAddress &source : {QHostAddress(QHostAddress::LocalHost), QHostAddress(fields->value(1))})
        Brevant::PingInterfaceNumber(*fields, source);
    // A device is never polled here: no event loop runs while it lives.
    for (qint64 interfaceNumber : {0, 1, 2}) {
        DeviceIdentity identity;
        identity.model = -1;
        // Each interface number gets a fresh device, so nothing learnt from one update can hide a
        // failure in the next.
        Brevant device(identity);
        if (!device.UpdateFromPingResponse(*fields, interfaceNumber))
            return false;
    }
    return true;
}

QList<QByteArray> DiscoveryReplySeeds()
{
    // The seeds carry 19, 13 and 11 fields after the tag. Only the first ends in a line break, and
    // the last has a lower-case tag and a non-ASCII name.
    return {
        "#PING|SN1|127.0.0.5|3.1.5|Box|255.0.0.0|127.0.0.1|1|256|x|12:00|y|shows/Demo/|2|2|"
        "127.0.1.20|255.255.255.0|0|aa:bb|cc:dd\r\n",
        "#PING|SN2|127.0.0.9|1.0|Panel|255.0.0.0|127.0.0.1|0|4096|x|t|aa:bb|127.0.0.5|3",
        "#ping|Näme|1|2|3|4|5|6|7|8|9|10",
    };
}

// A status reply, in the current layout or the older one, either byte order.
bool StatusRecord(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    for (bool little : {true, false}) {
        const Brevant::SystemStatus status(bytes, little);
        // The written size is fixed, whatever the input length, and must hold in both byte orders.
        if (status.StringValue(little).size() != Brevant::SystemStatus::kSize)
            return false;
        // The record holds exactly what came, cut or padded.
        if (little && status.StringValue(little) != bytes.left(Brevant::SystemStatus::kSize).leftJustified(Brevant::SystemStatus::kSize, '\0'))
            return false;
        // The results are dropped on purpose: these calls only have to get through short or
        // senseless records without a crash or sanitizer report.
        status.lcdData();
        status.universeActive();
        status.ServicesMissing();
        for (int i = 0; i < 32; ++i) {
            status.pcbIndicators(i);
            status.resChangeSeed(i);
        }
        // The same bytes are read as the older layout too, with no look at their version, and then
        // converted and written as a current record.
        const Brevant::SystemStatusV1 old(bytes, little);
        old.lcdData();
        old.ToCurrent().StringValue(little);
        for (int i = 0; i < 32; ++i) {
            old.pcbIndicators(i);
            old.resChangeSeed(i);
        }
        const Brevant::CPUInfo cpu(bytes, little);
        for (int i = 0; i < 3; ++i)
            cpu.loads(i);
        cpu.processCount();
        if (cpu.StringValue(little).size() != Brevant::CPUInfo::kSize)
            return false;
    }
    return true;
}

QList<QByteArray> StatusRecordSeeds()
{
    Brevant::SystemStatus status;
    status.PutAt(Brevant::SystemStatus::kSignature, QByteArray("QV"));
    // The explicit length matters, as a plain literal would end at its zero byte.
    status.PutAt(Brevant::SystemStatus::kVersion, QByteArray("\x02\x00", 2));
    status.setLcdData("Show running    Cue 1");
    status.setPcbIndicators(QByteArray(32, '\x01'));
    status.setResChangeSeed(QByteArray(32, '\x07'));
    // Besides the full record come inputs of 256, 64 and 3 bytes, the last so short that the
    // reader has to pad it.
    return {status.StringValue(), QByteArray(256, '\x01'), QByteArray(64, '\x02'), QByteArray("QV\x02", 3)};
}

namespace {

// Builds a reply from fixed fields followed by the blocks, each behind its 16-bit length. An empty
// block still writes a length of 0, and a block must stay below 65536 bytes for its length to fit.
QByteArray V3(const QList<QByteArray> &blocks, uint16_t version = 3)
{
    platform::ByteWriter w;
    w.Bytes("QV");
    w.UInt16(version);
    w.UInt8(4);
    w.UInt8(9);
    w.UInt8(1);
    w.UInt8(0);
    w.Int16(2);
    w.Int16(-1);
    w.Zeros(8);
    w.Float(1.5f);
    w.Float(0);
    w.Float(2.5f);
    w.Float(0.5f);
    w.FixedBytes("Stack A", 16);
    w.FixedBytes("Zone 1", 16);
    for (const QByteArray &block : blocks) {
        w.UInt16(uint16_t(block.size()));
        w.Bytes(block);
    }
    return w.Take();
}

} // namespace

// A command context reply (version 2 or 3) and the records it is made of.
bool CommandContext(const uint8_t *data, size_t size)
{
    const QByteArray reply = Bytes(data, size);
    DeviceIdentity identity;
    identity.model = -1;
    Brevant device(identity);
    // Whether the device takes or refuses the reply is not checked; either way its context must
    // keep the fixed sizes tested below.
    device.ReceiveCommandContext(reply);
    const Brevant::CmdContext &context = device.CommandContext();
    if (context.StringValue().size() != Brevant::CmdContext::kSize || context.selectBuf.size() != Brevant::CmdContext::kSelectSize
        || context.maskBuf.size() != Brevant::CmdContext::kMaskSize || context.stationBuf.size() != Brevant::CmdContext::kStationSize)
        return false;
    context.stackName();
    context.zoneName();

    for (bool little : {true, false}) {
        Brevant::CmdContext record;
        record.setStringValue(reply, little);
        // A whole record reads back to the same bytes.
        if (reply.size() == Brevant::CmdContext::kSize && record.StringValue(little) != reply)
            return false;
        // The swap has to follow the comparison above, which needs the record as it was read.
        record.EndianSwap();
        // Both older structures read the whole reply whatever version it claims, so each also
        // meets bytes meant for the other.
        Brevant::ECCStructureV3 v3;
        v3.setStringValue(reply, little);
        v3.stackName();
        v3.zoneName();
        v3.EndianSwap();
        Brevant::ECCStructureV2 v2;
        v2.setStringValue(reply, little);
        v2.EndianSwap();
    }
    return true;
}

QList<QByteArray> CommandContextSeeds()
{
    QByteArray v2(Brevant::ECCStructureV2::kSize, '\0');
    v2[0] = 2;
    v2[1] = 3;
    // Block lengths are 4, 2 and 129, then 2, 2 and 2, then 2, 0 and 4; the reply marked version 4
    // has no blocks at all.
    return {
        V3({QByteArray("\x00\x55\x7F\xAA", 4), QByteArray("\x80\x42", 2), QByteArray("\xFF", 1) + QByteArray(128, '\x11')}),
        V3({QByteArray("\x00\x01", 2), QByteArray("\x00\x02", 2), QByteArray("\x00\x03", 2)}),
        V3({QByteArray("\x00\x07", 2), QByteArray(), QByteArray("\x7F\x01\x7F\x01", 4)}),
        V3({}, 4),
        v2,
        Brevant::CmdContext().StringValue(),
    };
}

// One run-length block: two bytes give the room the decoder may fill, the rest is the block.
bool RunLength(const uint8_t *data, size_t size)
{
    Reader reader(data, size);
    // Read in the host's byte order, so on a little-endian machine the seed bytes 00 08 give 2048.
    // The remainder below keeps the room within 0 to 4096.
    const uint16_t room = reader.Take<uint16_t>();
    const QByteArray src = reader.Rest();
    QByteArray dest(room % 4097, '\x99');
    const qsizetype before = dest.size();
    RunLengthEncoding::RLEDecode(dest, src);
    // Runs that add up to more or less than the room must not resize the buffer.
    return dest.size() == before;
}

QList<QByteArray> RunLengthSeeds()
{
    // The last block stops right after its first byte.
    return {
        QByteArray("\x00\x08\x00\x55\x7F\xAA", 6),
        QByteArray("\x80\x00\x80\x42", 4),
        QByteArray("\x80\x00\xFF", 3) + QByteArray(128, '\x11'),
        QByteArray("\x02\x01\x7F\x11\x7F\x11", 6),
        QByteArray("\x80\x00\x7F", 3),
    };
}

} // namespace FuzzEntries
