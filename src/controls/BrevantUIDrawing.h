#pragma once
#include <QColor>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <cstdint>

namespace platform {
class Graphics;
}

// The drawing helpers shared by the program's views.
namespace BrevantUIHelpers {

// The colour marking a playback source (1 to 32), no source (0) or 255; red for anything else.
QColor GetSourceColor(uint8_t source);
// A rounded button face (half-circle ends) with its caption and, with arrow, a small down arrow
// 6 pixels in from the right end of width. With fit, the face is only as wide as the caption needs.
// Answers the face's width.
int64_t DrawRoundButton(platform::Graphics &g, const QString &caption, int64_t x, int64_t y, int64_t width,
                        int64_t height, const QColor &fill, const QColor &border, const QColor &text, bool arrow,
                        bool fit);
// Exchanges g's drawing colour and color; a second call restores it.
void ForeColorSwap(platform::Graphics &g, QColor &color);
// A triangle pointing down that fills rect: (left, top), (right, top), (centre, bottom).
QPolygon PolygonDownArrow(const QRect &rect);

} // namespace BrevantUIHelpers
