/*
 * Draws a level as a row of segments. The setters store a value and ask for a repaint, Paint
 * compares the level with each segment's upper edge, and the segment width is worked out
 * beforehand, at opening and when the count changes.
 */
#include "controls/SegmentedBarGraph.h"

#include <cmath>

SegmentedBarGraph::SegmentedBarGraph(QWidget *parent) : platform::Canvas(parent) {}

void SegmentedBarGraph::minimum(double value)
{
    mMinimum = value;
    update();
}

void SegmentedBarGraph::maximum(double value)
{
    mMaximum = value;
    update();
}

void SegmentedBarGraph::segments(int count)
{
    mSegments = count;
    CalcSegmentWidth();
    update();
}

void SegmentedBarGraph::value(float level)
{
    mValue = level;
    update();
}

void SegmentedBarGraph::Open()
{
    CalcSegmentWidth();
}

void SegmentedBarGraph::CalcSegmentWidth()
{
    // No segments, no width: never divide by zero.
    if (mSegments <= 0) {
        mSegmentWidth = 0;
        return;
    }
    const double room = border ? width() - 3.0 : double(width());
    // The 1 is the gap after a segment: without a border, width 200 and 32 segments give 200 / 32
    // - 1 = 5.25, cut to 5.
    mSegmentWidth = int(std::trunc(room / mSegments - 1));
}

void SegmentedBarGraph::Paint(platform::Graphics &g)
{
    int x = 0, y = 0, height = g.Height();
    if (border) {
        g.SetDrawingColor(QColor(0xAA, 0xAA, 0xAA));
        g.DrawRect(0, 0, g.Width(), g.Height());
        x = 3;
        y = 3;
        height = g.Height() - 6;
    }
    if (mSegments <= 0)
        return;
    const double step = (mMaximum - mMinimum) / mSegments;
    // With four segments over 0 to 1, a level of 0.5 lights only the first, since it has to exceed
    // the edge.
    double threshold = mMinimum + step;
    for (int i = 0; i < mSegments; ++i) {
        if (!isEnabled())
            g.SetDrawingColor(QColor(0xAA, 0xAA, 0xAA));
        else
            g.SetDrawingColor(double(mValue) > threshold ? onColor : offColor);
        g.FillRect(x, y, mSegmentWidth, height);
        x += mSegmentWidth + 1;
        threshold += step;
    }
}
