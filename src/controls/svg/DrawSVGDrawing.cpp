#include "controls/svg/DrawSVG.h"

#include "platform/Graphics.h"

#include <cmath>

namespace DrawSVG {

void drawPath(platform::Graphics &g, FigureShape &figure, bool fillOn, const QColor &fillColor, bool strokeOn,
              const QColor &strokeColor, double strokeWidth, bool closed)
{
    if (figure.Count() <= 0)
        return;
    if (fillOn) {
        figure.Fill = 100;
        figure.FillColor = fillColor;
        figure.Border = 0;
        figure.BorderWidth = 0;
        figure.Draw(g, 0, 0);
    }
    if (strokeOn) {
        // The outline is the segments, each stroked on its own, without the edges that only shape
        // the fill. Closed adds the line back to where the last subpath began: back to the figure's
        // first point would draw a line between two subpaths of one figure.
        std::vector<CurveShape> outlined;
        outlined.reserve(size_t(figure.Count()));
        for (const CurveShape &s : figure.Segments()) {
            if (s.Outlined)
                outlined.push_back(s);
        }
        if (outlined.empty())
            return;
        size_t runStart = outlined.size() - 1;
        while (runStart > 0 && outlined[runStart].X == outlined[runStart - 1].X2
               && outlined[runStart].Y == outlined[runStart - 1].Y2)
            --runStart;
        CurveShape closing;
        closing.X = outlined.back().X2;
        closing.Y = outlined.back().Y2;
        closing.X2 = outlined[runStart].X;
        closing.Y2 = outlined[runStart].Y;
        FigureShape::StrokeSegments(g, outlined, closed ? &closing : nullptr, strokeColor, strokeWidth, 0, 0);
    }
}

void DrawTransformedPicture(platform::Graphics &g, const QImage &picture, const Matrix &matrix)
{
    const int64_t w = picture.width();
    const int64_t h = picture.height();
    if (w <= 0 || h <= 0)
        return;
    const Quad source{Point{0, 0}, Point{w - 1, 0}, Point{w - 1, h - 1}, Point{0, h - 1}};
    Quad target = source;
    for (Point &corner : target) {
        // A corner sent to infinity (w = 0 there) leaves no picture to draw.
        double x = double(corner.X), y = double(corner.Y);
        transformPoint(x, y, matrix);
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        transformPoint(corner.X, corner.Y, matrix);
    }
    Point topLeft, bottomRight;
    getBoundingRectangle({target.begin(), target.end()}, topLeft, bottomRight);
    // Back from target pixels into the picture.
    const Matrix m = mapQuadToQuad(target, source);

    // Only target pixels inside g can show, so the loop stays within it.
    const int64_t left = std::max<int64_t>(topLeft.X, 0);
    const int64_t top = std::max<int64_t>(topLeft.Y, 0);
    const int64_t right = std::min<int64_t>(bottomRight.X, g.Width() - 1);
    const int64_t bottom = std::min<int64_t>(bottomRight.Y, g.Height() - 1);
    if (right < left || bottom < top)
        return;
    spendWork((right - left + 1) * (bottom - top + 1));

    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(int(right - left + 1), int(bottom - top + 1), QImage::Format_ARGB32);
    if (out.isNull())
        return;
    out.fill(0);
    for (int64_t y = top; y <= bottom; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(int(y - top)));
        for (int64_t x = left; x <= right; ++x) {
            const double px = double(x), py = double(y);
            const double d = m[2] * px + m[5] * py + m[8];
            const double sx = (m[0] * px + m[3] * py + m[6]) / d;
            const double sy = (m[1] * px + m[4] * py + m[7]) / d;
            if (!(sx >= 0 && sy >= 0 && sx < double(w) && sy < double(h)))
                continue;
            const int x0 = int(sx), y0 = int(sy);
            const int x1 = x0 == w - 1 ? x0 : x0 + 1;
            const int y1 = y0 == h - 1 ? y0 : y0 + 1;
            const double fx = sx - x0, fy = sy - y0;
            const QRgb *row0 = reinterpret_cast<const QRgb *>(pixels.constScanLine(y0));
            const QRgb *row1 = reinterpret_cast<const QRgb *>(pixels.constScanLine(y1));
            const QRgb c00 = row0[x0], c10 = row0[x1], c01 = row1[x0], c11 = row1[x1];
            // Every channel, alpha included, blended alike and truncated.
            auto blend = [&](int (*channel)(QRgb)) {
                const double v = (1 - fy) * ((1 - fx) * channel(c00) + fx * channel(c10))
                                 + fy * ((1 - fx) * channel(c01) + fx * channel(c11));
                return int(v);
            };
            row[x - left] = qRgba(blend(qRed), blend(qGreen), blend(qBlue), blend(qAlpha));
        }
    }
    g.DrawPicture(out, double(left), double(top));
}

} // namespace DrawSVG
