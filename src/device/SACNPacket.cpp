/*
 * Turns received bytes into an sACN packet and reads its fields. Fill lays the bytes over the
 * packed struct and swaps the multi-byte numbers, after which IsDataPacket can compare them;
 * DecodeDataPacket runs the two in that order and gives nothing for other packets.
 */
#include "device/SACNPacket.h"

#include <algorithm>
#include <cstring>

namespace SACNProtocol {

void SACNPacket::EndianSwap()
{
    // By offset: packed members may lie unaligned, so no reference to them is taken.
    static constexpr struct {
        size_t offset;
        size_t width;
    } kSwappedSACNFields[] = {{offsetof(SACNPacket, preambleSize), 2},     {offsetof(SACNPacket, postambleSize), 2},
                              {offsetof(SACNPacket, rootFlagsLength), 2},  {offsetof(SACNPacket, rootVector), 4},
                              {offsetof(SACNPacket, framingFlagsLength), 2}, {offsetof(SACNPacket, framingVector), 4},
                              {offsetof(SACNPacket, universe), 2},         {offsetof(SACNPacket, dmpFlagsLength), 2},
                              {offsetof(SACNPacket, firstPropertyAddress), 2},
                              {offsetof(SACNPacket, addressIncrement), 2}, {offsetof(SACNPacket, propertyValueCount), 2}};
    auto *bytes = reinterpret_cast<uint8_t *>(this);
    // Reversing in place undoes itself, so a second call would restore the former order.
    for (const auto &field : kSwappedSACNFields)
        std::reverse(bytes + field.offset, bytes + field.offset + field.width);
}

void SACNPacket::Fill(const QByteArray &bytes, bool littleEndian)
{
    *this = SACNPacket();
    // Bytes beyond kSize are cut off, and whatever a short input lacks keeps the value of a fresh
    // packet.
    std::memcpy(static_cast<void *>(this), bytes.constData(), std::min<size_t>(size_t(bytes.size()), kSize));
    if (!littleEndian)
        EndianSwap();
}

QString SACNPacket::sourceName() const
{
    const auto *begin = reinterpret_cast<const char *>(sourceNameBytes);
    // A name that fills the whole field has no closing zero; the search then stops at the field's
    // end.
    const int length = int(std::find(begin, begin + sizeof sourceNameBytes, '\0') - begin);
    return QString::fromUtf8(begin, length);
}

QByteArray SACNPacket::data() const
{
    return QByteArray(reinterpret_cast<const char *>(dataBytes), kMaxSlots);
}

int SACNPacket::SlotCount() const
{
    // The count includes the start code: 25 gives 24 slots, and 0 gives 0 instead of -1.
    return std::clamp(int(propertyValueCount) - 1, 0, kMaxSlots);
}

bool SACNPacket::IsDataPacket(int wireSize) const
{
    // The size has to be passed in, as a filled packet no longer shows how many bytes came.
    return wireSize >= kHeaderSize && std::memcmp(packetIdentifier, kPacketIdentifier, sizeof packetIdentifier) == 0
        && rootVector == kRootVectorData && framingVector == kFramingVectorData;
}

std::optional<SACNPacket> DecodeDataPacket(const QByteArray &bytes)
{
    SACNPacket packet;
    packet.Fill(bytes);
    if (!packet.IsDataPacket(int(bytes.size())))
        return std::nullopt;
    return packet;
}

} // namespace SACNProtocol
