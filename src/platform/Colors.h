#pragma once
#include <QColor>
#include <cstdint>

// In memory a colour is a QColor. The program's records and texts carry a fourth byte that is
// transparency (0 = opaque, 255 = clear), the reverse of Qt's alpha; convert only here.
namespace platform {

QColor ColorFromRGBT(int red, int green, int blue, int transparency = 0);
int Transparency(const QColor &color);

// 0xTTRRGGBB: transparency in the high byte, as the records store colour values.
QColor ColorFromValue(uint32_t value);
uint32_t ColorValue(const QColor &color);

// Hue, saturation and value from 0 to 1, each channel truncated as the framework does (Qt rounds).
QColor ColorFromHSV(double hue, double saturation, double value);

} // namespace platform
