/*
 * Stateless drawing helpers that work on the caller's Graphics. DrawRoundButton paints face,
 * outline, caption and optional arrow in that order, each over the one before, and takes its arrow
 * from PolygonDownArrow.
 */
#include "controls/BrevantUIDrawing.h"

#include <QFontMetricsF>
#include <cmath>

#include "platform/Colors.h"
#include "platform/Graphics.h"

namespace BrevantUIHelpers {

QColor GetSourceColor(uint8_t source)
{
    static const uint32_t palette[33] = {
        0x888888, 0x40DBFF, 0x56FF40, 0xFF40F2, 0xFFAC40, 0x40FF93, 0xE5FF40, 0x7C40FF, 0xFF4040,
        0x40FFDB, 0x9FFF40, 0xC240FF, 0x4070FF, 0xFF4085, 0xFF8640, 0x40FF70, 0xFFF240, 0x40FEFF,
        0x7CFF40, 0xE840FF, 0xFF6340, 0x40FF4D, 0xFF40AB, 0x5940FF, 0x40FFB9, 0xFFCF40, 0xFF40CF,
        0x40B5FF, 0x404DFF, 0xFF4063, 0x9F40FF, 0x4092FF, 0xC2FF40,
    };
    // The range test guards the table, whose last index is 32.
    uint32_t rgb = source <= 32 ? palette[source] : source == 255 ? 0xFFFFFF : 0xFF0000;
    return platform::ColorFromValue(rgb); // transparency 0: opaque
}

int64_t DrawRoundButton(platform::Graphics &g, const QString &caption, int64_t x, int64_t y, int64_t width,
                        int64_t height, const QColor &fill, const QColor &border, const QColor &text, bool arrow,
                        bool fit)
{
    int64_t face = width;
    // The caption starts half a height in and keeps as much free at the right end, clear of the
    // round ends. A 50 pixel caption at height 20 gives a face of 74, never more than width.
    if (fit)
        face = std::min(width, int64_t(std::trunc(g.TextWidth(caption) + double(height) + 4)));

    // The caller's drawing colour is kept here and put back before returning.
    const QColor saved = g.DrawingColor();
    g.SetDrawingColor(fill);
    g.FillRoundRect(double(x), double(y), double(face), double(height), double(height), double(height));
    g.SetDrawingColor(border);
    g.DrawRoundRect(double(x), double(y), double(face), double(height), double(height), double(height));

    g.SetDrawingColor(text);
    // Without fit a long caption is cut with an ellipsis to this room; a face narrower than its
    // height leaves 0 rather than a negative width.
    const double room = double(std::max<int64_t>(face - height, 0));
    const QString shown = QFontMetricsF(g.Font()).elidedText(caption, Qt::ElideRight, room);
    const double baseline = double(y) + std::trunc(g.TextAscent() + (double(height) - g.TextHeight()) / 2);
    g.DrawText(shown, double(x + height / 2), baseline);

    if (arrow) {
        // Placed from width and not from face, so the arrow stays put when fit shrinks the face.
        // At height 20 it spans y + 7 to y + 13.
        const QRect box(int(x + width - 12), int(std::trunc(double(y) + double(height) / 2 - 3)), 6, 6);
        g.FillPolygon(QPolygonF(PolygonDownArrow(box)));
    }
    g.SetDrawingColor(saved);
    return face;
}

void ForeColorSwap(platform::Graphics &g, QColor &color)
{
    const QColor previous = g.DrawingColor();
    g.SetDrawingColor(color);
    color = previous;
}

QPolygon PolygonDownArrow(const QRect &rect)
{
    // Framework rectangles: right is left + width, bottom is top + height.
    const int right = rect.left() + rect.width();
    // QRect's own right() and bottom() are one less than these sums and would make the triangle a
    // pixel short.
    const int bottom = rect.top() + rect.height();
    return QPolygon({QPoint(rect.left(), rect.top()), QPoint(right, rect.top()),
                     QPoint(int(std::trunc(rect.left() + rect.width() / 2.0)), bottom)});
}

} // namespace BrevantUIHelpers
