/*
 * Draws one grey triangle in the middle of its canvas and turns it with the value. Clicks and code
 * both go through SetValue, so repainting and signalling happen in one place.
 */
#include "platform/DisclosureTriangle.h"

#include <QPolygonF>
#include <algorithm>

#include "platform/Graphics.h"

namespace platform {

DisclosureTriangle::DisclosureTriangle(QWidget *parent) : Canvas(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void DisclosureTriangle::SetValue(bool open)
{
    if (mValue == open)
        return;
    // Stored before Action is emitted, so a handler that asks Value() gets the new state.
    mValue = open;
    update();
    emit Action();
}

bool DisclosureTriangle::MouseDown(int, int)
{
    SetValue(!mValue);
    return true;
}

void DisclosureTriangle::Paint(Graphics &g)
{
    const double w = g.Width(), h = g.Height();
    // On a 20 x 10 canvas side is 6, so the open triangle reaches from 2 above the centre to 3
    // below it.
    const double side = std::min(w, h) * 0.6;
    const double cx = w / 2, cy = h / 2;
    g.SetDrawingColor(QColor(0x55, 0x55, 0x55));
    if (mValue)
        g.FillPolygon(QPolygonF({QPointF(cx - side / 2, cy - side / 3), QPointF(cx + side / 2, cy - side / 3),
                                 QPointF(cx, cy + side / 2)}));
    else
        g.FillPolygon(QPolygonF({QPointF(cx - side / 3, cy - side / 2), QPointF(cx + side / 2, cy),
                                 QPointF(cx - side / 3, cy + side / 2)}));
}

} // namespace platform
