/*
 * Converts between QColor and the packed form with transparency, and computes RGB from hue,
 * saturation and value.
 */
#include "platform/Colors.h"

#include <algorithm>
#include <cmath>

namespace platform {

QColor ColorFromRGBT(int red, int green, int blue, int transparency)
{
    // Only the low byte of each argument counts: 256 becomes 0.
    return QColor(red & 0xFF, green & 0xFF, blue & 0xFF, 255 - (transparency & 0xFF));
}

int Transparency(const QColor &color)
{
    return 255 - color.alpha();
}

QColor ColorFromValue(uint32_t value)
{
    // 0x80FF0000 has transparency 128, so it gives red 255 with alpha 127.
    return ColorFromRGBT(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF), int(value >> 24));
}

uint32_t ColorValue(const QColor &color)
{
    QColor rgb = color.toRgb();
    return (uint32_t(Transparency(rgb)) << 24) | (uint32_t(rgb.red()) << 16) | (uint32_t(rgb.green()) << 8)
        | uint32_t(rgb.blue());
}

QColor ColorFromHSV(double hue, double saturation, double value)
{
    hue = std::clamp(hue, 0.0, 1.0);
    saturation = std::clamp(saturation, 0.0, 1.0);
    value = std::clamp(value, 0.0, 1.0);
    // Hue 1 is the same red as hue 0, and the wrap keeps sector within 0 to 5. Hue 0.5 at full
    // saturation and value gives h 3, sector 3, f 0, p 0 and q 1: cyan.
    const double h = hue >= 1.0 ? 0.0 : hue * 6;
    const int sector = int(std::floor(h));
    const double f = h - sector;
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    double r = value, g = t, b = p;
    switch (sector) {
    case 1: r = q; g = value; b = p; break;
    case 2: r = p; g = value; b = t; break;
    case 3: r = p; g = q; b = value; break;
    case 4: r = t; g = p; b = value; break;
    case 5: r = value; g = p; b = q; break;
    default: break;
    }
    // 0.5 gives 127, where rounding would give 128.
    auto channel = [](double x) { return std::clamp(int(std::trunc(x * 255)), 0, 255); };
    return QColor(channel(r), channel(g), channel(b));
}

} // namespace platform
