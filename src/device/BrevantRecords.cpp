// The device's fixed-layout records: status (both layouts) and command context.
#include "device/Brevant.h"

#include <QtEndian>

#include "base/Bytes.h"
#include "core/Logging.h"
#include "device/RunLengthEncoding.h"

namespace {
void Swap(QByteArray &bytes, qsizetype offset, int width)
{
    if (offset + width <= bytes.size())
        std::reverse(bytes.begin() + offset, bytes.begin() + offset + width);
}
QString FieldString(const QByteArray &field)
{
    return QString::fromLatin1(platform::FieldText(field));
}
} // namespace

Brevant::SystemStatus::SystemStatus(const QByteArray &bytes, bool littleEndian)
{
    setStringValue(bytes, littleEndian);
}

namespace {

// One byte of a 32-byte array inside a status record; an index outside it is a programming error.
qsizetype StatusArrayByte(qsizetype base, int index, const char *what)
{
    if (index < 0 || index > 31)
        throw std::out_of_range(what);
    return base + index;
}

} // namespace

uint16_t Brevant::SystemStatus::U16(qsizetype offset) const
{
    return platform::ByteReader(mBytes).At<uint16_t>(offset);
}

uint32_t Brevant::SystemStatus::U32(qsizetype offset) const
{
    return platform::ByteReader(mBytes).At<uint32_t>(offset);
}

uint8_t Brevant::SystemStatus::pcbIndicators(int index) const
{
    return uint8_t(mBytes[StatusArrayByte(kPcbIndicators, index, "pcbIndicators index")]);
}

void Brevant::SystemStatus::setPcbIndicators(int index, uint8_t value)
{
    mBytes[StatusArrayByte(kPcbIndicators, index, "pcbIndicators index")] = char(value);
}

void Brevant::SystemStatus::setPcbIndicators(const QByteArray &values)
{
    PutAt(kPcbIndicators, platform::FixedField(values, 32));
}

QByteArray Brevant::SystemStatus::lcdData() const
{
    return mBytes.mid(kLcdData, 80);
}

void Brevant::SystemStatus::setLcdData(const QByteArray &text)
{
    PutAt(kLcdData, platform::FixedField(text, 80));
}

void Brevant::SystemStatus::setUniverseActive(const QByteArray &flags)
{
    PutAt(kUniverseActive, platform::FixedField(flags, 16));
}

uint8_t Brevant::SystemStatus::resChangeSeed(int index) const
{
    return uint8_t(mBytes[StatusArrayByte(kResChangeSeed, index, "resChangeSeed index")]);
}

void Brevant::SystemStatus::setResChangeSeed(int index, uint8_t value)
{
    mBytes[StatusArrayByte(kResChangeSeed, index, "resChangeSeed index")] = char(value);
}

void Brevant::SystemStatus::setResChangeSeed(const QByteArray &values)
{
    PutAt(kResChangeSeed, platform::FixedField(values, 32));
}

bool Brevant::SystemStatus::ServicesMissing() const
{
    const uint32_t expected = servicesExpected() == 0 ? 4095 : servicesExpected();
    return (expected & servicesRunning()) != expected;
}

QByteArray Brevant::SystemStatus::StringValue(bool littleEndian) const
{
    QByteArray out = mBytes;
    if (!littleEndian) {
        for (auto [offset, width] : {std::pair{kSignature, 2}, {kVersion, 2}, {kChannelBlocks, 4}, {kLogChangeSeed, 2},
                                     {kLogEntryCount, 2}, {kServicesRunning, 4}, {kServicesExpected, 4}, {kModelID, 2}})
            Swap(out, offset, width);
    }
    return out;
}

void Brevant::SystemStatus::setStringValue(const QByteArray &bytes, bool littleEndian)
{
    mBytes = platform::FixedField(bytes, kSize);
    if (!littleEndian) {
        for (auto [offset, width] : {std::pair{kSignature, 2}, {kVersion, 2}, {kChannelBlocks, 4}, {kLogChangeSeed, 2},
                                     {kLogEntryCount, 2}, {kServicesRunning, 4}, {kServicesExpected, 4}, {kModelID, 2}})
            Swap(mBytes, offset, width);
    }
}

void Brevant::SystemStatus::PutAt(qsizetype offset, const QByteArray &bytes)
{
    if (offset < 0 || offset + bytes.size() > kSize)
        throw std::out_of_range("status record offset");
    mBytes.replace(offset, bytes.size(), bytes);
}

Brevant::SystemStatusV1::SystemStatusV1(const QByteArray &bytes, bool littleEndian) : mBytes(platform::FixedField(bytes, kSize))
{
    if (!littleEndian) {
        for (auto [offset, width] : {std::pair{kUniverseFlags, 4}, {kLogChangeSeed, 2}, {kLogEntryCount, 2},
                                     {kServicesRunning, 4}, {kModelID, 2}})
            Swap(mBytes, offset, width);
    }
}

uint8_t Brevant::SystemStatusV1::pcbIndicators(int index) const
{
    return uint8_t(mBytes[StatusArrayByte(kPcbIndicators, index, "pcbIndicators index")]);
}

uint8_t Brevant::SystemStatusV1::resChangeSeed(int index) const
{
    return uint8_t(mBytes[StatusArrayByte(kResChangeSeed, index, "resChangeSeed index")]);
}

QByteArray Brevant::SystemStatusV1::lcdData() const
{
    return mBytes.mid(kLcdData, 80);
}

Brevant::SystemStatus Brevant::SystemStatusV1::ToCurrent() const
{
    SystemStatus status;
    status.setPcbIndicators(pcbIndicators());
    status.setLcdData(lcdData());
    // The old record has one byte of channel blocks; the current one a UInt32.
    status.PutAt(SystemStatus::kChannelBlocks, QByteArray(1, mBytes[kChannelBlocks]) + QByteArray(3, '\0'));
    status.setUniverseActive(mBytes.mid(kUniverseFlags, 4));
    status.PutAt(SystemStatus::kLogChangeSeed, mBytes.mid(kLogChangeSeed, 2));
    status.PutAt(SystemStatus::kLogEntryCount, mBytes.mid(kLogEntryCount, 2));
    status.PutAt(SystemStatus::kServicesRunning, mBytes.mid(kServicesRunning, 4));
    status.PutAt(SystemStatus::kDebugFlags, mBytes.mid(kDebugFlags, 1));
    status.setResChangeSeed(resChangeSeed());
    status.PutAt(SystemStatus::kModelID, mBytes.mid(kModelID, 2));
    status.PutAt(SystemStatus::kDmxInputOff, mBytes.mid(kDmxInputOff, 1));
    return status;
}

// ---- Command context

QString Brevant::CmdContext::stackName() const { return FieldString(stackNameBytes); }
void Brevant::CmdContext::setStackName(const QString &name) { stackNameBytes = platform::FixedField(name.toLatin1(), 16); }
QString Brevant::CmdContext::zoneName() const { return FieldString(zoneNameBytes); }
void Brevant::CmdContext::setZoneName(const QString &name) { zoneNameBytes = platform::FixedField(name.toLatin1(), 16); }

void Brevant::CmdContext::EndianSwap()
{
    for (float *f : {&upTime, &upDelay, &downTime, &downDelay})
        *f = std::bit_cast<float>(qbswap(std::bit_cast<uint32_t>(*f)));
    page = qbswap(page);
    stationAt = qbswap(stationAt);
}

QByteArray Brevant::CmdContext::StringValue(bool littleEndian) const
{
    CmdContext c = *this;
    if (!littleEndian)
        c.EndianSwap();
    platform::ByteWriter w;
    w.UInt8(c.playback);
    w.UInt8(c.targetType);
    w.UInt8(c.selectChannels);
    w.Float(c.upTime);
    w.Float(c.upDelay);
    w.Float(c.downTime);
    w.Float(c.downDelay);
    w.Int16(c.page);
    w.Int16(c.stationAt);
    w.FixedBytes(c.stackNameBytes, 16);
    w.FixedBytes(c.zoneNameBytes, 16);
    w.FixedBytes(c.selectBuf, kSelectSize);
    w.FixedBytes(c.maskBuf, kMaskSize);
    w.FixedBytes(c.stationBuf, kStationSize);
    return w.Take();
}

void Brevant::CmdContext::setStringValue(const QByteArray &bytes, bool littleEndian)
{
    platform::ByteReader r(bytes);
    playback = r.UInt8();
    targetType = r.UInt8();
    selectChannels = r.UInt8();
    upTime = r.Float();
    upDelay = r.Float();
    downTime = r.Float();
    downDelay = r.Float();
    page = r.Int16();
    stationAt = r.Int16();
    stackNameBytes = r.Bytes(16);
    zoneNameBytes = r.Bytes(16);
    selectBuf = r.Bytes(kSelectSize);
    maskBuf = r.Bytes(kMaskSize);
    stationBuf = r.Bytes(kStationSize);
    if (!littleEndian)
        EndianSwap();
}

void Brevant::ECCStructureV3::setStringValue(const QByteArray &bytes, bool littleEndian)
{
    platform::ByteReader r(bytes);
    signature = r.UInt16();
    version = r.UInt16();
    playback = r.UInt8();
    targetType = r.UInt8();
    selectChannels = r.UInt8();
    r.Skip(1);
    page = r.Int16();
    stationAt = r.Int16();
    r.Skip(8);
    upTime = r.Float();
    upDelay = r.Float();
    downTime = r.Float();
    downDelay = r.Float();
    stackNameBytes = r.Bytes(16);
    zoneNameBytes = r.Bytes(16);
    if (!littleEndian)
        EndianSwap();
}

QString Brevant::ECCStructureV3::stackName() const { return FieldString(stackNameBytes); }
QString Brevant::ECCStructureV3::zoneName() const { return FieldString(zoneNameBytes); }

void Brevant::ECCStructureV3::EndianSwap()
{
    version = qbswap(version);
    page = qbswap(page);
    stationAt = qbswap(stationAt);
    for (float *f : {&upTime, &upDelay, &downTime, &downDelay})
        *f = std::bit_cast<float>(qbswap(std::bit_cast<uint32_t>(*f)));
}

void Brevant::ECCStructureV2::setStringValue(const QByteArray &bytes, bool littleEndian)
{
    platform::ByteReader r(bytes);
    version = r.UInt8();
    playback = r.UInt8();
    targetType = r.UInt8();
    selectChannels = r.UInt8();
    r.Skip(12);
    upTime = r.Float();
    upDelay = r.Float();
    downTime = r.Float();
    downDelay = r.Float();
    selectBuf = r.Bytes(CmdContext::kSelectSize);
    if (!littleEndian)
        EndianSwap();
}

void Brevant::ECCStructureV2::EndianSwap()
{
    for (float *f : {&upTime, &upDelay, &downTime, &downDelay})
        *f = std::bit_cast<float>(qbswap(std::bit_cast<uint32_t>(*f)));
}

void Brevant::WarnOfCommandContext(const QString &what)
{
    if (what != mContextWarning)
        qCWarning(lcDevice).noquote() << what;
    mContextWarning = what;
}

void Brevant::ReceiveCommandContext(const QByteArray &reply)
{
    // Fewer than two bytes carry neither a signature nor a version 2 record.
    if (reply.size() < 2) {
        WarnOfCommandContext(QStringLiteral("command context of %1 bytes ignored").arg(reply.size()));
        mContext = CmdContext();
        return;
    }
    if (platform::ByteReader(reply).At<uint16_t>(0) == SystemStatus::kQV) {
        ECCStructureV3 head;
        head.setStringValue(reply);
        if (head.version != 3) {
            WarnOfCommandContext(QStringLiteral("command context of unknown version %1 ignored").arg(head.version));
            mContext = CmdContext();
            return;
        }
        mContext.playback = head.playback;
        mContext.targetType = head.targetType;
        mContext.selectChannels = head.selectChannels;
        mContext.page = head.page;
        mContext.stationAt = head.stationAt;
        mContext.upTime = head.upTime;
        mContext.upDelay = head.upDelay;
        mContext.downTime = head.downTime;
        mContext.downDelay = head.downDelay;
        mContext.stackNameBytes = head.stackNameBytes;
        mContext.zoneNameBytes = head.zoneNameBytes;
        qsizetype offset = ECCStructureV3::kSize;
        for (QByteArray *buffer : {&mContext.selectBuf, &mContext.maskBuf, &mContext.stationBuf}) {
            // A damaged block stops the decoding: what was decoded so far stays, the rest keeps its value.
            const qsizetype count = platform::ByteReader(reply).At<uint16_t>(offset);
            QByteArray decoded(buffer->size(), '\0');
            if (offset + 2 > reply.size() || offset + 2 + count > reply.size()
                || !RunLengthEncoding::RLEDecode(decoded, reply.mid(offset + 2, count))) {
                WarnOfCommandContext(
                    QStringLiteral("command context block at byte %1 is damaged; decoding stopped").arg(offset));
                return;
            }
            *buffer = decoded;
            offset += 2 + count;
        }
        mContextWarning.clear();
        return;
    }
    ECCStructureV2 record;
    record.setStringValue(reply);
    if (record.version != 2) {
        WarnOfCommandContext(QStringLiteral("command context of unknown version %1 ignored").arg(record.version));
        mContext = CmdContext();
        return;
    }
    mContextWarning.clear();
    mContext.playback = record.playback;
    mContext.targetType = record.targetType;
    mContext.selectChannels = record.selectChannels;
    mContext.page = -1;
    mContext.stationAt = -1;
    mContext.upTime = record.upTime;
    mContext.upDelay = record.upDelay;
    mContext.downTime = record.downTime;
    mContext.downDelay = record.downDelay;
    mContext.selectBuf = record.selectBuf;
}
