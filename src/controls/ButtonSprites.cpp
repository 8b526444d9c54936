/*
 * Builds button images in code. Make stacks three frames of equal size from top to bottom, each a
 * rounded face in its own colours, and has DrawGlyph put the same symbol in the middle of each.
 */
#include "controls/ButtonSprites.h"

#include <QPainter>
#include <QPainterPath>

namespace ButtonSprites {

namespace {
struct FrameLook {
    QColor fill;
    QColor border;
    QColor glyph;
};

void DrawGlyph(QPainter &p, Glyph glyph, const QRectF &area, const QColor &color)
{
    QPointF c = area.center();
    // Everything in the glyph scales from arm. In a 24 by 24 frame arm is 6.72 and bar rounds to
    // 3; the minimums keep tiny sprites visible.
    double arm = std::max(2.0, std::min(area.width(), area.height()) * 0.28);
    double bar = std::max(1.0, std::round(arm / 2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    switch (glyph) {
    case Glyph::New:
        p.drawRect(QRectF(c.x() - arm, c.y() - bar / 2, 2 * arm, bar));
        p.drawRect(QRectF(c.x() - bar / 2, c.y() - arm, bar, 2 * arm));
        break;
    case Glyph::Delete: p.drawRect(QRectF(c.x() - arm, c.y() - bar / 2, 2 * arm, bar)); break;
    case Glyph::Settings: {
        // A wheel with a hole, and a small arrow that says a menu follows.
        QPainterPath wheel;
        // A painter path fills by the odd-even rule by default, so the smaller ellipse inside the
        // larger one is left open as the hole.
        wheel.addEllipse(QPointF(c.x() - arm * 0.35, c.y()), arm * 0.8, arm * 0.8);
        wheel.addEllipse(QPointF(c.x() - arm * 0.35, c.y()), arm * 0.3, arm * 0.3);
        p.drawPath(wheel);
        QPolygonF arrow({QPointF(c.x() + arm * 0.7, c.y() - arm * 0.2), QPointF(c.x() + arm * 1.3, c.y() - arm * 0.2),
                         QPointF(c.x() + arm, c.y() + arm * 0.25)});
        p.drawPolygon(arrow);
        break;
    }
    }
}
} // namespace

QImage Make(Glyph glyph, int width, int height)
{
    // The order here is the order of the frames in the sprite.
    const FrameLook looks[] = {{QColor(0xF4, 0xF4, 0xF4), QColor(0xA8, 0xA8, 0xA8), QColor(0x40, 0x40, 0x40)},
                               {QColor(0xC8, 0xC8, 0xC8), QColor(0x88, 0x88, 0x88), QColor(0x20, 0x20, 0x20)},
                               {QColor(0xF4, 0xF4, 0xF4), QColor(0xD0, 0xD0, 0xD0), QColor(0xB0, 0xB0, 0xB0)}};
    // A 24 by 24 button yields an image of 24 by 72.
    QImage sprite(width, height * 3, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the corners outside the rounded faces are never
    // painted.
    sprite.fill(Qt::transparent);
    QPainter p(&sprite);
    p.setRenderHint(QPainter::Antialiasing);
    for (int frame = 0; frame < 3; ++frame) {
        QRectF area(0, frame * height, width, height);
        // Pen and brush are set anew for each frame because DrawGlyph changes both.
        p.setPen(QPen(looks[frame].border, 1));
        p.setBrush(looks[frame].fill);
        // The half-pixel inset puts the one-pixel border on whole pixels, so antialiasing does not
        // blur its straight edges.
        p.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        DrawGlyph(p, glyph, area, looks[frame].glyph);
    }
    return sprite;
}

} // namespace ButtonSprites
