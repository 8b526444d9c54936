/*
 * Draws a picture under a matrix that may hold perspective, by walking target pixels and looking
 * each one up in the picture. The corners go forward through the matrix to bound the area, which
 * is then clipped to the surface; a quad mapping leads back from there. Each pixel found is
 * blended from four neighbours into a temporary image, which is drawn in one call at the end.
 * Going backwards leaves no holes when the picture is enlarged.
 */
#include "controls/svg/DrawSVG.h"

#include "platform/Graphics.h"

#include <cmath>

namespace DrawSVG {

void DrawTransformedPicture(platform::Graphics &g, const QImage &picture, const Matrix &matrix)
{
    const int64_t w = picture.width();
    const int64_t h = picture.height();
    if (w <= 0 || h <= 0)
        return;
    // Corners are the outermost pixel positions, not the edges: a width of 100 scaled by 2 sends
    // 99 to 198, and 198 maps back to 99.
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
    // Both ends are inclusive, hence the + 1. The charge counts clipped pixels and comes before
    // the conversion and the allocation.
    spendWork((right - left + 1) * (bottom - top + 1));

    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(int(right - left + 1), int(bottom - top + 1), QImage::Format_ARGB32);
    if (out.isNull())
        return;
    // A new QImage holds undefined pixels, and those skipped below must stay transparent.
    out.fill(0);
    for (int64_t y = top; y <= bottom; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(int(y - top)));
        for (int64_t x = left; x <= right; ++x) {
            const double px = double(x), py = double(y);
            // The quad mapping takes points as rows, so the coefficients are read down the
            // columns, unlike in transformPoint. Dividing by d also cancels the mapping's
            // arbitrary scale.
            const double d = m[2] * px + m[5] * py + m[8];
            const double sx = (m[0] * px + m[3] * py + m[6]) / d;
            const double sy = (m[1] * px + m[4] * py + m[7]) / d;
            // Written as a negation so that NaN, which 0 / 0 gives, is skipped before the
            // conversion to int.
            if (!(sx >= 0 && sy >= 0 && sx < double(w) && sy < double(h)))
                continue;
            const int x0 = int(sx), y0 = int(sy);
            // The last column and row are their own neighbours: with w = 100, sx = 99.4 reads
            // column 99 twice, not column 100.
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
