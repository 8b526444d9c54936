#include "controls/svg/FigureShape.h"

#include "platform/Graphics.h"

#include <QPen>
#include <cmath>

namespace DrawSVG {

namespace {

constexpr double kCoordinateLimit = FigureShape::kCoordinateLimit;
constexpr double kMaxPenWidth = 65536;
// Cleaning up the joins costs more than drawing; beyond this many segments the figure is drawn as it is.
constexpr int kMaxSimplifiedSegments = 20000;

double Clamp(double v)
{
    return std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
}

bool Finite(const CurveShape &s)
{
    bool ok = std::isfinite(s.X) && std::isfinite(s.Y) && std::isfinite(s.X2) && std::isfinite(s.Y2);
    for (int k = 0; k < s.Order && k < 2; ++k)
        ok = ok && std::isfinite(s.ControlX[k]) && std::isfinite(s.ControlY[k]);
    return ok;
}

void AddCurve(QPainterPath &path, const CurveShape &s, double x, double y)
{
    QPointF end(Clamp(s.X2 + x), Clamp(s.Y2 + y));
    QPointF c0(Clamp(s.ControlX[0] + x), Clamp(s.ControlY[0] + y));
    QPointF c1(Clamp(s.ControlX[1] + x), Clamp(s.ControlY[1] + y));
    switch (s.Order) {
    case 1:
        path.quadTo(c0, end);
        break;
    case 2:
        path.cubicTo(c0, c1, end);
        break;
    default:
        path.lineTo(end);
        break;
    }
}

} // namespace

bool FigureShape::HasJoins() const
{
    for (size_t k = 1; k < mSegments.size(); ++k) {
        if (mSegments[k].X != mSegments[k - 1].X2 || mSegments[k].Y != mSegments[k - 1].Y2)
            return true;
    }
    return false;
}

QPainterPath FigureShape::Outline(double x, double y) const
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    bool started = false;
    for (const CurveShape &s : mSegments) {
        // A segment with a point that is not a number has no place on the outline.
        if (!Finite(s))
            continue;
        QPointF start(Clamp(s.X + x), Clamp(s.Y + y));
        if (!started) {
            path.moveTo(start);
            started = true;
        } else if (path.currentPosition() != start) {
            path.lineTo(start);
        }
        AddCurve(path, s, x, y);
    }
    if (started)
        path.closeSubpath();
    return path;
}

void FigureShape::Draw(platform::Graphics &g, double x, double y) const
{
    if (mSegments.empty())
        return;
    QPainter *p = g.Painter();
    QPainterPath outline = Outline(x, y);
    if (Fill > 0) {
        p->setPen(Qt::NoPen);
        p->setBrush(FillColor);
        // Where subpaths are joined, the joining lines run twice and cancel out in the even-odd
        // fill; antialiasing would still leave a faint seam along them. The region's own outline
        // has no such edges.
        if (HasJoins() && Count() <= kMaxSimplifiedSegments)
            p->drawPath(outline.simplified());
        else
            p->drawPath(outline);
    }
    if (Border > 0 && BorderWidth > 0) {
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(BorderColor, std::min(BorderWidth, kMaxPenWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->drawPath(outline);
    }
}

void FigureShape::StrokeSegments(platform::Graphics &g, const std::vector<CurveShape> &segments,
                                 const CurveShape *extra, const QColor &color, double width, double x, double y)
{
    if (!(width > 0))
        return;
    // Segments that meet end to start are stroked as one run with mitred joins: the same ink as
    // stroking each on its own, without a cap at every one of the thousands of steps an arc makes.
    QPainterPath path;
    bool open = false;
    QPointF runStart;
    auto add = [&](const CurveShape &s) {
        if (!Finite(s)) {
            open = false;
            return;
        }
        const QPointF start(Clamp(s.X + x), Clamp(s.Y + y));
        if (!open || path.currentPosition() != start) {
            path.moveTo(start);
            runStart = start;
            open = true;
        }
        AddCurve(path, s, x, y);
    };
    for (const CurveShape &s : segments)
        add(s);
    if (extra) {
        add(*extra);
        if (open && path.currentPosition() == runStart)
            path.closeSubpath();
    }
    QPainter *p = g.Painter();
    p->setBrush(Qt::NoBrush);
    QPen pen(color, std::min(width, kMaxPenWidth), Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    pen.setMiterLimit(4);
    p->setPen(pen);
    p->drawPath(path);
}

} // namespace DrawSVG
