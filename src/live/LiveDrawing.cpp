/*
 * Gives the live views common text, bar and indicator drawing, plus pictures registered by name.
 * The bar and indicator helpers restore the drawing colour they found, so calls can follow each
 * other in any order. The pictures are drawn in code, and a view must have them registered before
 * it looks them up.
 */
#include "live/LiveDrawing.h"

#include <QPainter>
#include <cmath>

#include "controls/BrevantUIDrawing.h"
#include "platform/Pictures.h"

namespace LiveDrawing {

void DrawPanelString(platform::Graphics &g, const QString &text, int x, int &y)
{
    // A context 200 wide with x at 10 leaves 182; the floor of 1 keeps the width positive when x
    // lies near or past the right edge.
    const int room = std::max(1, g.Width() - x - 8);
    g.DrawText(text, x, y, room, true);
    y += 14;
}

void DrawBar(platform::Graphics &g, int x, int y, int w, int h, float fraction, const QColor &fill)
{
    // The border and gap take 2 pixels on each side, so a width of 5 leaves one pixel to fill.
    if (w < 5)
        return;
    const QColor remembered = g.DrawingColor();
    g.DrawRect(x, y, w, h);
    // NaN compares false with everything, so it needs its own test to end up as an empty bar.
    if (std::isnan(fraction) || fraction < 0)
        fraction = 0;
    if (fraction > 1)
        fraction = 1;
    if (fill.isValid())
        g.SetDrawingColor(fill);
    // With w at 104 and fraction at 0.5 the fill is 50 wide; the cast drops any part pixel.
    g.FillRect(x + 2, y + 2, int((w - 4) * fraction), h - 4);
    g.SetDrawingColor(remembered);
}

void DrawIndicator(platform::Graphics &g, int x, int y, int w, int h, const QColor &c)
{
    const QColor remembered = g.DrawingColor();
    g.SetDrawingColor(c);
    g.FillOval(x, y, w, h);
    g.SetDrawingColor(remembered);
}

void RegisterPictures()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    platform::Pictures::Register(QStringLiteral("Playback_Chevron"), [] {
        QImage image(21, 11, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x22, 0x22, 0x22));
        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(21, 0), QPointF(10.5, 11)}));
        return image;
    });
    platform::Pictures::Register(QStringLiteral("Menu_Input"), [] {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The 2-pixel pen straddles the outline, so an ellipse from 1 to 15 exactly fills the
        // 16-pixel image.
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(BrevantUIHelpers::GetSourceColor(0));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(5, 5), QPointF(11, 8), QPointF(5, 11)}));
        return image;
    });
    platform::Pictures::Register(QStringLiteral("Menu_Output"), [] {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(BrevantUIHelpers::GetSourceColor(255));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        // The pen is still set, so this 6-pixel square covers 4 to 12.
        p.setBrush(Qt::black);
        p.drawRect(QRectF(5, 5, 6, 6));
        return image;
    });
}

} // namespace LiveDrawing
