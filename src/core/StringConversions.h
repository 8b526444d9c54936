#pragma once
#include <QString>
#include <cstdint>

#include "core/FadeTimes.h"

// Text forms of the show's values: cue numbers, addresses, colours, sizes, versions, durations and
// timecode. Number texts come from the platform's conversions, so the same value always reads the
// same in every list, file and request.
namespace StringConversions {

// Cue id (number x 100; -1 none, -2 the active channels, other negatives unknown) as text.
QString CueNumberFromID(int32_t id);
// "delay-time/delay-time" (up, then down); read as far as it makes sense, never failing.
ResourceExtensions::FadeTimes FadeTimesFromString(const QString &text);
// The shortest text that reads back as the same four values.
QString FadeTimeString(const ResourceExtensions::FadeTimes &fades);
// A channel set typed as "1-4, 8" (also "1>4+8") as a mask, channel c at bit c - 1, just long
// enough for its highest channel. Reading stops at the first character outside the grammar.
QByteArray GroupFromString(const QString &text);
// A mask as "1-4, 8", bit 0 written as firstChannel.
QString GroupString(const QByteArray &mask, int64_t firstChannel);
// Names of the set items of a bit pattern (bit numbering of IntegerExtensions::BitTest), runs as
// ranges: "Jan-Mar, May". names holds one name per line.
QString MakeRangeString(int64_t pattern, const QString &names, int64_t count, int64_t firstBit);
// value with 0 to 5 decimals, fixed ("0.00") or optional ("0.##"), in the user's locale.
QString FloatString(double value, int64_t decimals, bool fixedDecimals);

// Art-Net port address as net (from 1), sub-net and universe: "1:0:0".
QString AddressToArtNetString(uint16_t address);
// Colours here are 0xTTRRGGBB values, as the records keep them: transparency (0 = opaque, 255 = clear)
// in the high byte. The widget layers draw them through platform::ColorFromValue.
// Red, green, blue as hex digits, then transparency only when the colour is not opaque.
QString ColorToString(uint32_t color);
uint32_t StringToColor(const QString &text);
// "#RGB" or "#RRGGBB" of the layout files, opaque; anything else is black.
uint32_t HTMLToColor(const QString &text);
QString FileSizeString(int64_t size);
// The kind shown in the device file browser ("Folder", "PNG Image", "CFG Document"...).
QString FileTypeFromPath(const QString &path);
QString Hex32(uint32_t value);
QString Hex8(uint8_t value);
QString IPToString(uint32_t address);
uint32_t StringToIP(const QString &text);
QString ValueToHex(uint8_t value);
// DMX level as percent: "0" to "99", "FL" for full.
QString ValueToPercent(uint8_t value);
// "3.1.5b2" as a number that orders versions: release above beta above alpha above development.
uint64_t VersionStringToNumber(const QString &version);

// Packed timecode (hours, minutes, seconds, frames from the top byte down) as "01:02:03:04".
QString LTCString(uint32_t timecode);
// "1 days, 1 hours, 1 minutes, 1 seconds".
QString SecondsToDuration(int64_t seconds, bool withSeconds);
// "1d 1h 1m 1s".
QString SecondsToShortDuration(int64_t seconds, bool withSeconds);
// An offset within the hour: "2m5s".
QString SecondsToHourlyTime(int64_t seconds);
QString SecondsToMMSS(int64_t seconds);
// A cue or recording length: style 0 "01:02:05.50", any other style in words.
QString TimecodeString(float seconds, int64_t style);

} // namespace StringConversions
