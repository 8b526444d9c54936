#pragma once
#include <QtEndian>
#include <cstdint>

// Network byte order for the few big-endian fields of device and timer records. The names are
// parenthesised so the C library's macros of the same names cannot capture them.
namespace libc {

inline uint32_t(htonl)(uint32_t value) { return qToBigEndian(value); }
inline uint32_t(ntohl)(uint32_t value) { return qFromBigEndian(value); }
inline uint16_t(htons)(uint16_t value) { return qToBigEndian(value); }
inline uint16_t(ntohs)(uint16_t value) { return qFromBigEndian(value); }

} // namespace libc
