#include "platform/Colors.h"

namespace platform {

QColor ColorFromRGBT(int red, int green, int blue, int transparency)
{
    return QColor(red & 0xFF, green & 0xFF, blue & 0xFF, 255 - (transparency & 0xFF));
}

int Transparency(const QColor &color)
{
    return 255 - color.alpha();
}

QColor ColorFromValue(uint32_t value)
{
    return ColorFromRGBT(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF), int(value >> 24));
}

uint32_t ColorValue(const QColor &color)
{
    QColor rgb = color.toRgb();
    return (uint32_t(Transparency(rgb)) << 24) | (uint32_t(rgb.red()) << 16) | (uint32_t(rgb.green()) << 8)
        | uint32_t(rgb.blue());
}

} // namespace platform
