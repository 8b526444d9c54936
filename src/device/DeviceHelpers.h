#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// Small text and network helpers of the device layer.
namespace DeviceHelpers {

// Letters, digits, "-", ".", "/", "_", "~" and the apostrophe kept; everything else "%XX" of its UTF-8 bytes.
QByteArray EncodePath(const QString &path);
// Letters, digits, "-", ".", "_", "~" kept; a space "+"; everything else "%XX" of its UTF-8 bytes.
QByteArray EncodeQueryValue(const QString &text);
// Only the characters a URL query cannot carry literally are escaped; "&", "=", "+" pass as they are.
QByteArray EncodeQueryLiteral(const QString &text);
// "%XX" escapes only; a "+" stays a "+" (paths are not form data).
QString DecodePath(const QByteArray &text);
// The value of the hexadecimal digits at the start of text; -1 when it starts with none.
int64_t HexValue(const QByteArray &text);
// base without one trailing "/", then relative, with one "/" between unless relative starts with one.
QString PathCombine(const QString &base, const QString &relative);
// The last component of a slash-separated path, a trailing "/" ignored.
QString PathLeaf(const QString &path);
// Dotted decimal, most significant byte first.
QString IPToString(uint32_t address);
// rrggbb, then aa when the alpha byte (top eight bits) is not zero.
QString ColorToString(uint32_t argb);
// True when some interface of this computer shares the host's subnet; host may carry ":port".
bool IsHostReachable(const QString &host);
// The debug log is switched off in this build; the calls mark where a failure is worth recording.
inline void Log(const QString &) {}

} // namespace DeviceHelpers
