#pragma once
#include <cstdint>

// Single flag bits of settings values.
namespace BinaryExtensions {

inline int64_t BitmaskSet(int64_t value, int64_t mask, bool on)
{
    return on ? (value | mask) : (value & ~mask);
}

} // namespace BinaryExtensions
