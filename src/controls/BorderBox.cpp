/*
 * Draws a plain outline that takes neither focus nor mouse events, so clicks reach the widget
 * beneath.
 */
#include "controls/BorderBox.h"

BorderBox::BorderBox(QWidget *parent) : platform::Canvas(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BorderBox::Paint(platform::Graphics &g)
{
    g.SetDrawingColor(QColor(0xC2, 0xC2, 0xC2));
    g.DrawRect(0, 0, g.Width(), g.Height());
}
