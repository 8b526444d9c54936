#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

// One received E1.31 data packet, field for field as it lies on the wire (638 bytes). The wire is
// big-endian; after a fill from network order the integer fields hold host values.
namespace SACNProtocol {

#pragma pack(push, 1)
struct SACNPacket {
    static constexpr int kSize = 638;
    // The fewest bytes a data packet can have: every header field and the START code.
    static constexpr int kHeaderSize = 126;
    static constexpr int kMaxSlots = 512;
    static constexpr uint32_t kRootVectorData = 4;
    static constexpr uint32_t kFramingVectorData = 2;
    static constexpr char kPacketIdentifier[12] = {'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0};

    uint16_t preambleSize = 0;        // 0
    uint16_t postambleSize = 0;       // 2
    uint8_t packetIdentifier[12] = {}; // 4
    uint16_t rootFlagsLength = 0;     // 16
    uint32_t rootVector = 0;          // 18
    uint8_t cid[16] = {};             // 22
    uint16_t framingFlagsLength = 0;  // 38
    uint32_t framingVector = 0;       // 40
    uint8_t sourceNameBytes[64] = {}; // 44
    uint8_t priority = 0;             // 108
    uint8_t reserved[2] = {};         // 109: kept in wire order, never read
    uint8_t sequence = 0;             // 111
    uint8_t options = 0;              // 112
    uint16_t universe = 0;            // 113
    uint16_t dmpFlagsLength = 0;      // 115
    uint8_t dmpVector = 0;            // 117
    uint8_t addressDataType = 0;      // 118
    uint16_t firstPropertyAddress = 0; // 119
    uint16_t addressIncrement = 0;    // 121
    uint16_t propertyValueCount = 0;  // 123: the START code and the slots
    uint8_t startCode = 0;            // 125
    uint8_t dataBytes[512] = {};      // 126

    // Fills the whole record from bytes (at most 638 taken, the rest zero). From network order
    // unless littleEndian, in which case nothing is converted.
    void Fill(const QByteArray &bytes, bool littleEndian = false);
    // Reverses the byte order of the eleven multi-byte integer fields; twice is no change.
    void EndianSwap();

    // The name up to its first NUL (all 64 bytes without one), as UTF-8.
    QString sourceName() const;
    // All 512 slot bytes, whatever propertyValueCount says.
    QByteArray data() const;

    // The slots the packet says it carries, kept within what the record holds: 0 to 512.
    int SlotCount() const;
    // The levels of those slots, slot 1 first.
    QByteArray Levels() const { return data().left(SlotCount()); }

    // A filled record is a data packet when it came with the ACN identifier, the data vectors of
    // the root and framing layers and at least a whole header; sync and discovery packets are not.
    bool IsDataPacket(int wireSize) const;
};
#pragma pack(pop)

static_assert(sizeof(SACNPacket) == SACNPacket::kSize, "the record is the wire layout");
static_assert(offsetof(SACNPacket, universe) == 113);
static_assert(offsetof(SACNPacket, propertyValueCount) == 123);
static_assert(offsetof(SACNPacket, dataBytes) == 126);

// The data packet in bytes, in host order; none for anything that is not an E1.31 data packet.
std::optional<SACNPacket> DecodeDataPacket(const QByteArray &bytes);

} // namespace SACNProtocol
