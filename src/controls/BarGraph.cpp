/*
 * Paints a black frame and, inside it, a fill whose length follows the value and whose colour
 * comes from ColorFor.
 */
#include "controls/BarGraph.h"

#include <algorithm>

BarGraph::BarGraph(QWidget *parent) : platform::Canvas(parent) {}

void BarGraph::SetValue(float value)
{
    mValue = value;
    update();
}

void BarGraph::SetBarColor(const QColor &color)
{
    mBarColor = color;
    update();
}

QColor BarGraph::ColorFor(float v) const
{
    // Tested from the highest threshold down, so the first one reached wins: with the defaults,
    // 0.7 misses 0.85 and turns yellow at 0.6.
    if (v >= levelRed)
        return QColor(0xFF, 0x00, 0x22);
    if (v >= levelYellow)
        return QColor(0xFF, 0xDD, 0x00);
    if (v >= levelGreen)
        return QColor(0x00, 0xFF, 0x44);
    return mBarColor;
}

void BarGraph::Paint(platform::Graphics &g)
{
    const int w = g.Width();
    const int h = g.Height();
    g.SetDrawingColor(QColor(0, 0, 0));
    g.DrawRect(0, 0, w, h);
    if (border == 2)
        g.DrawRect(1, 1, w - 2, h - 2);
    g.SetDrawingColor(ColorFor(mValue));
    // SetValue stores what it is given, so this clamp keeps the fill inside the frame: 1.5 fills
    // like 1.0.
    const double f = std::clamp(double(mValue), 0.0, 1.0);
    if (f > 0)
        g.FillRect(2, 2, (w - 4) * f, h - 4);
}
