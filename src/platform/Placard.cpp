/*
 * Fills the box and then draws the frame over its edge; mouse events pass through to the widgets
 * underneath.
 */
#include "platform/Placard.h"

#include "platform/Graphics.h"

namespace platform {

Placard::Placard(QWidget *parent) : Canvas(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Placard::Paint(Graphics &g)
{
    g.SetDrawingColor(face);
    g.FillRect(0, 0, g.Width(), g.Height());
    g.SetDrawingColor(frame);
    g.DrawRect(0, 0, g.Width(), g.Height());
}

} // namespace platform
