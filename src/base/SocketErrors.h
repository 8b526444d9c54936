#pragma once
#include <QAbstractSocket>

// The numeric socket error codes that listeners and messages use, from Qt's socket errors.
namespace platform::SocketErrors {

inline constexpr int NoError = 0;
inline constexpr int OpenDriverError = 100;
inline constexpr int LostConnection = 102;
inline constexpr int NameResolutionError = 103;
inline constexpr int AddressInUseError = 105;
inline constexpr int InvalidStateError = 106;
inline constexpr int InvalidPortError = 107;
inline constexpr int OutOfMemoryError = 108;
// The device's HTTP time-out, and an unreachable device asked over HTTP.
inline constexpr int TimedOut = 110;

int Code(QAbstractSocket::SocketError error);

} // namespace platform::SocketErrors
