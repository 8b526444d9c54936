#pragma once
#include "controls/svg/CurveShape.h"

#include <QColor>
#include <QPainterPath>
#include <vector>

namespace platform {
class Graphics;
}

namespace DrawSVG {

// A vector figure: segments drawn as one outline. Where a segment does not start at the end of the
// one before, a straight line joins them, and the last segment is joined back to the first; the
// interior is filled even-odd. That is what lets a path's subpaths cut holes into each other, and
// what the path pre-pass relies on when it puts the polygon of subpath starts in front.
class FigureShape {
public:
    // Coordinates are held within this frame when drawn: far beyond any picture the renderer makes,
    // and small enough that the rasteriser's work stays bounded by the picture, not the numbers.
    static constexpr double kCoordinateLimit = 262144;

    // Fill and Border are opacities in percent; 0 leaves that part undrawn.
    double Fill = 100;
    QColor FillColor = Qt::black;
    double Border = 100;
    QColor BorderColor = Qt::black;
    double BorderWidth = 1;

    void Append(const CurveShape &segment) { mSegments.push_back(segment); }
    int Count() const { return int(mSegments.size()); }
    CurveShape &Item(int index) { return mSegments.at(size_t(index)); }
    const CurveShape &Item(int index) const { return mSegments.at(size_t(index)); }
    const std::vector<CurveShape> &Segments() const { return mSegments; }

    // Whether some segment does not start where the one before it ends.
    bool HasJoins() const;
    // The closed outline, offset by (x, y).
    QPainterPath Outline(double x = 0, double y = 0) const;
    // Fills the outline, then draws its border, on g at (x, y).
    void Draw(platform::Graphics &g, double x, double y) const;

    // Strokes the segments as open curves, plus extra when given; segments that meet are joined.
    static void StrokeSegments(platform::Graphics &g, const std::vector<CurveShape> &segments, const CurveShape *extra,
                               const QColor &color, double width, double x, double y);

private:
    std::vector<CurveShape> mSegments;
};

} // namespace DrawSVG
