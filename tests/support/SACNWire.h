#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// E1.31 packets built byte by byte from the standard's data packet layout, independent of the
// program's decoder: the sender side of the monitor tests.
namespace SACNWire {

struct DataPacket {
    uint16_t universe = 1;
    uint8_t priority = 100;
    uint8_t sequence = 0;
    uint8_t startCode = 0;
    QByteArray name = "Test Source";
    QByteArray levels = QByteArray(512, '\0');
    // The DMP property count as sent; -1 for the START code plus the levels.
    int propertyValueCount = -1;
    uint32_t rootVector = 4;
    uint32_t framingVector = 2;
    QByteArray cid = QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10");
};

inline void PutBigEndian(QByteArray &bytes, int offset, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[offset + i] = char((value >> (8 * (width - 1 - i))) & 0xFF);
}

inline QByteArray Bytes(const DataPacket &p)
{
    const int slotCount = int(p.levels.size());
    QByteArray bytes(126 + slotCount, '\0');
    PutBigEndian(bytes, 0, 0x0010, 2);  // preamble size
    PutBigEndian(bytes, 2, 0x0000, 2);  // post-amble size
    bytes.replace(4, 12, QByteArray("ASC-E1.17\0\0\0", 12));
    PutBigEndian(bytes, 16, 0x7000 | uint32_t(bytes.size() - 16), 2);
    PutBigEndian(bytes, 18, p.rootVector, 4);
    bytes.replace(22, 16, p.cid.left(16).leftJustified(16, '\0'));
    PutBigEndian(bytes, 38, 0x7000 | uint32_t(bytes.size() - 38), 2);
    PutBigEndian(bytes, 40, p.framingVector, 4);
    bytes.replace(44, 64, p.name.left(64).leftJustified(64, '\0'));
    bytes[108] = char(p.priority);
    bytes[109] = 0;
    bytes[110] = 0;
    bytes[111] = char(p.sequence);
    bytes[112] = 0;
    PutBigEndian(bytes, 113, p.universe, 2);
    PutBigEndian(bytes, 115, 0x7000 | uint32_t(bytes.size() - 115), 2);
    bytes[117] = 0x02;
    bytes[118] = char(0xA1);
    PutBigEndian(bytes, 119, 0, 2);
    PutBigEndian(bytes, 121, 1, 2);
    PutBigEndian(bytes, 123, p.propertyValueCount < 0 ? uint32_t(slotCount + 1) : uint32_t(p.propertyValueCount), 2);
    bytes[125] = char(p.startCode);
    bytes.replace(126, slotCount, p.levels);
    return bytes;
}

// A universe discovery packet (root vector 8, framing vector 2) of the standard's later edition.
inline QByteArray DiscoveryBytes(uint16_t listedUniverse)
{
    QByteArray bytes(120 + 2, '\0');
    bytes.replace(4, 12, QByteArray("ASC-E1.17\0\0\0", 12));
    PutBigEndian(bytes, 18, 8, 4);
    PutBigEndian(bytes, 40, 2, 4);
    PutBigEndian(bytes, 120, listedUniverse, 2);
    return bytes;
}

// A synchronization packet (root vector 8, framing vector 1): 49 bytes.
inline QByteArray SyncBytes(uint16_t syncUniverse)
{
    QByteArray bytes(49, '\0');
    bytes.replace(4, 12, QByteArray("ASC-E1.17\0\0\0", 12));
    PutBigEndian(bytes, 18, 8, 4);
    PutBigEndian(bytes, 40, 1, 4);
    PutBigEndian(bytes, 45, syncUniverse, 2);
    return bytes;
}

} // namespace SACNWire
