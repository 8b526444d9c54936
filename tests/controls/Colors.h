#pragma once
#include <QColor>
#include <cstdint>

// Colours packed as the trigger records keep them: red in the low byte, then green, blue and
// transparency, so the little-endian bytes read red, green, blue, transparency.
namespace Colors {

uint32_t ColorToUInt32(const QColor &color);
QColor UInt32ToColor(uint32_t value);

} // namespace Colors
