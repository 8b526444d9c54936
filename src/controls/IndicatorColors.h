#pragma once
#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>

// Indicator colour values: an RGB colour whose fourth byte (the colour's transparency, 0xPPRRGGBB)
// holds a flash pattern number 0 to 15, or 255 for the default marker, a state with no colour of its
// own. A pattern steps through the eight bits of its mask every 125 ms, step 0 in the top bit.
namespace IndicatorColors {

inline constexpr int defaultPattern = 255;
inline constexpr int steps = 8;
inline constexpr int stepMilliseconds = 125;
inline constexpr int columns = 12;
inline constexpr int rows = 8;

// The pattern byte (0 to 255).
int Pattern(const QColor &value);
bool IsDefault(const QColor &value);
// Exactly 0xFF000000.
QColor DefaultMarker();
QColor WithPattern(const QColor &value, int pattern);
QColor WithoutPattern(const QColor &value);
// The on/off mask of a pattern; 0xFF (always on) for anything but 0 to 15.
uint8_t Mask(int pattern);
// Whether the pattern is on (shows its colour) at step 0 to 7.
bool IsOn(int pattern, int step);
// The pattern's menu text ("None", "Slow", ...); empty for anything but 0 to 15.
QString PatternName(int pattern);
// The picture Flash_0 to Flash_15; a null image for anything else.
QImage FlashPatternImage(int pattern);
// The palette colour of a cell, pattern 0: rows 0 to 6 by hue column/12, any other row the grey of
// value (11 - column)/11; every channel truncated.
QColor PaletteColor(int column, int row);

} // namespace IndicatorColors
