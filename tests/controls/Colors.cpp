/*
 * Converts between QColor and a packed number by shifts and masks; blue sits at bit 16, where
 * platform::ColorValue has red.
 */
#include "Colors.h"

#include "platform/Colors.h"

namespace Colors {

uint32_t ColorToUInt32(const QColor &color)
{
    // Each cast precedes its shift, as 0xFF << 24 does not fit an int.
    return uint32_t(platform::Transparency(color)) << 24 | uint32_t(color.blue()) << 16 |
           uint32_t(color.green()) << 8 | uint32_t(color.red());
}

QColor UInt32ToColor(uint32_t value)
{
    return platform::ColorFromRGBT(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF),
                                   int(value >> 24));
}

} // namespace Colors
