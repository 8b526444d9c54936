#pragma once
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <optional>

#include "base/Bytes.h"

// Cue stack and preset zone replies as a device writes them, built field by field on the test side.
namespace CueStackReplies {

struct Pair {
    uint32_t first = 0;
    uint32_t second = 0;
};

inline QByteArray Bytes32(const Pair &pair)
{
    platform::ByteWriter w;
    w.UInt32(pair.first);
    w.UInt32(pair.second);
    return w.Take();
}

struct Record {
    QByteArray signature = "QV";
    uint8_t recordType = 0; // 0 cue stack, 1 preset zone
    uint8_t zonePlayback = 0;
    QList<Pair> pairs;
    // A count that differs from the pairs written.
    std::optional<uint16_t> pairCountOverride;

    QByteArray Bytes() const
    {
        platform::ByteWriter w;
        w.FixedBytes(signature, 2);
        w.UInt16(0x1234);
        w.Zeros(16);
        w.UInt8(recordType);
        w.UInt8(zonePlayback);
        w.UInt16(pairCountOverride ? *pairCountOverride : uint16_t(pairs.size()));
        for (int k = 0; k < 32; ++k)
            w.Bytes(k < pairs.size() ? Bytes32(pairs[k]) : QByteArray(8, '\0'));
        return w.Take();
    }
};

// A cue stack reply: each pair a cue id (bit 30 for marked) and a playback.
inline QByteArray CueStack(const QList<Pair> &pairs)
{
    Record r;
    r.pairs = pairs;
    return r.Bytes();
}

// A preset zone reply: each pair a preset number and its state (0 off, 1 on, 2 marked).
inline QByteArray PresetZone(uint8_t zonePlayback, const QList<Pair> &pairs)
{
    Record r;
    r.recordType = 1;
    r.zonePlayback = zonePlayback;
    r.pairs = pairs;
    return r.Bytes();
}

} // namespace CueStackReplies
