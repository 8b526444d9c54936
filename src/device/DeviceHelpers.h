#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// The device layer's text and network helpers that the shared utilities do not offer.
namespace DeviceHelpers {

// Only the characters a URL query cannot carry literally are escaped; "&", "=", "+" pass as they are.
QByteArray EncodeQueryLiteral(const QString &text);
// "%XX" escapes only: a "+" in a path is a "+", not a space.
QString DecodePath(const QString &text);
// rrggbb, then aa when the alpha byte (top eight bits) is not zero.
QString ColorToString(uint32_t argb);
// True when some interface of this computer shares the host's subnet; host may carry ":port".
bool IsHostReachable(const QString &host);

} // namespace DeviceHelpers
