#pragma once
#include <QString>
#include <cstdint>

namespace IntegerExtensions {

// Bit n of the low 32 bits, counted from the most significant (bit 0 is 0x80000000); false from 32 on.
bool BitTest(int64_t value, int64_t bit);
// Hexadecimal text as a number; 0 for the empty text and for text that is not hexadecimal.
int64_t FromHexSAFE(const QString &text);
// Afterwards a <= b.
void MakeAscending(int64_t &a, int64_t &b);

} // namespace IntegerExtensions
