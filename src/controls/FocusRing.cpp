/*
 * Paints a light blue frame along its own edges, in current size.
 */
#include "controls/FocusRing.h"

FocusRing::FocusRing(QWidget *parent) : platform::Canvas(parent) {}

void FocusRing::Paint(platform::Graphics &g)
{
    g.SetDrawingColor(QColor(148, 194, 243));
    g.SetPenSize(3);
    g.DrawRect(0, 0, g.Width(), g.Height());
}
