#pragma once
#include <QImage>
#include <QRect>

// Reading drawn pictures in tests: a pixel's colour without its alpha, and how many pixels of an
// area have one colour.
namespace Pixels {

// The colour at (x, y) as 0xRRGGBB.
inline QRgb Rgb(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// How many pixels of area are exactly colour, alpha aside; the part of area outside the picture
// counts none.
inline int Count(const QImage &image, const QRect &area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.valid(x, y) && Rgb(image, x, y) == (colour & 0xFFFFFF);
    return n;
}

} // namespace Pixels
