#include "core/MemoryBlockExtensions.h"

#include <array>

namespace MemoryBlockExtensions {

namespace {
using CountTable = std::array<uint8_t, 256>;

const CountTable &BitCounts()
{
    static const CountTable table = [] {
        CountTable counts{};
        for (int k = 1; k < 256; ++k)
            counts[size_t(k)] = uint8_t(counts[size_t(k >> 1)] + (k & 1));
        return counts;
    }();
    return table;
}
} // namespace

void BitSet(QByteArray &buffer, int64_t bit, bool on)
{
    if (bit < 0)
        return;
    int64_t index = bit / 8;
    if (index >= buffer.size())
        return;
    auto mask = uint8_t(0x80u >> (bit % 8));
    auto &byte = reinterpret_cast<uint8_t &>(buffer.data()[index]);
    byte = on ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
}

bool BitTest(const QByteArray &buffer, uint16_t bit)
{
    qsizetype index = bit / 8;
    if (index >= buffer.size())
        return false;
    return (uint8_t(buffer[index]) & (0x80u >> (bit % 8))) != 0;
}

int64_t BitCount(const QByteArray &buffer)
{
    const CountTable &counts = BitCounts();
    int64_t total = 0;
    for (char byte : buffer)
        total += counts[uint8_t(byte)];
    return total;
}

QByteArray StringValue(const QByteArray &buffer)
{
    return buffer;
}

} // namespace MemoryBlockExtensions
