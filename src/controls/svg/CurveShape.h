#pragma once

namespace DrawSVG {

// One segment of a figure: a straight line (Order 0), a quadratic curve (Order 1, control point 0)
// or a cubic curve (Order 2, control points 0 and 1), from (X, Y) to (X2, Y2).
// Drawing attributes live on the figure that draws it, not on each segment: every segment of one
// figure is filled and stroked alike, and a path can hold a great many of them.
struct CurveShape {
    double X = 0;
    double Y = 0;
    double X2 = 0;
    double Y2 = 0;
    int Order = 0;
    double ControlX[2] = {0, 0};
    double ControlY[2] = {0, 0};
    // False for an edge that only shapes the fill (the polygon of subpath starts): it is not stroked.
    bool Outlined = true;
};

} // namespace DrawSVG
