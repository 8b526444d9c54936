#pragma once
#include <QByteArray>
#include <cstdint>

// Bit sets in byte buffers, most significant bit first: bit n is 0x80 >> (n mod 8) of byte n div 8.
// Channel masks are stored this way, channel c at bit c - 1. Nothing outside the buffer is touched.
namespace MemoryBlockExtensions {

// A bit past the end, or a negative one, changes nothing.
void BitSet(QByteArray &buffer, int64_t bit, bool on);
// False past the end.
bool BitTest(const QByteArray &buffer, uint16_t bit);
int64_t BitCount(const QByteArray &buffer);
// The buffer's bytes as they are, NULs included.
QByteArray StringValue(const QByteArray &buffer);

} // namespace MemoryBlockExtensions
