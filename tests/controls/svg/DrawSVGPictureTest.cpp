/*
 * Draws pictures and text onto small canvases and looks at the resulting pixels. Embedded pictures
 * are made in memory, turned into data URIs and drawn as SVG elements, while the tests of
 * transformed pictures call DrawTransformedPicture with a matrix directly. Text is judged by the
 * bounding box of its ink with a few pixels of tolerance, because glyph shapes depend on the font.
 * Most cases use a fresh canvas, so that earlier ink cannot hide a failure.
 */
#include "SvgTestSupport.h"

#include <QBuffer>

using svgtest::Canvas;

namespace {

// PNG is lossless, so tests may expect the exact colours they put in. The buffer writes straight
// into the byte array, which is why the array can be encoded without closing the buffer.
QString PngUri(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QImage Solid(int w, int h, const QColor &color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The bounding box of every pixel that is not clear.
QRect Ink(const QImage &image)
{
    // A null rectangle united with a pixel gives just that pixel, so the box needs no special
    // start. If nothing was drawn it stays null, and isEmpty() is true.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels with an alpha of 64 or less do not count, which keeps the faint fringe of
            // smoothed edges out of the box.
            if (image.pixelColor(x, y).alpha() > 64)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

TEST(DrawSVGImage, PlainPlacementsDrawDirectly)
{
    QImage pattern(4, 3, QImage::Format_ARGB32);
    pattern.fill(Qt::blue);
    // Different colours in opposite corners reveal a shift, a flip or a cut edge, which a plain
    // picture would not.
    pattern.setPixelColor(0, 0, Qt::red);
    pattern.setPixelColor(3, 2, Qt::green);
    const QString href = PngUri(pattern);

    Canvas canvas;
    canvas.Draw(QStringLiteral("<image x='10' y='20' xlink:href='%1'/>").arg(href));
    EXPECT_COLOR(canvas.Pixel(10, 20), 255, 0, 0);
    EXPECT_COLOR(canvas.Pixel(13, 22), 0, 255, 0);
    EXPECT_CLEAR(canvas.Pixel(14, 22));

    Canvas moved;
    moved.Draw(QStringLiteral("<g transform='translate(5,5)'><image x='10' y='20' xlink:href='%1'/></g>").arg(href));
    EXPECT_COLOR(moved.Pixel(15, 25), 255, 0, 0);

    Canvas inherited;
    // The image has no position of its own and lands at the x and y of the svg element around it.
    inherited.Draw(QStringLiteral("<svg x='7' y='9'><image xlink:href='%1'/></svg>").arg(href));
    EXPECT_COLOR(inherited.Pixel(7, 9), 255, 0, 0);
    EXPECT_CLEAR(inherited.Pixel(6, 9));
}

TEST(DrawSVGImage, ScaledPlacementsCoverTheWholePicture)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<g transform='scale(2)'><image x='10' y='20' xlink:href='%1'/></g>")
                    .arg(PngUri(Solid(4, 3, Qt::green))));
    // The 4 x 3 picture covers 8 x 6 pixels from (20, 40).
    EXPECT_COLOR(canvas.Pixel(20, 40), 0, 255, 0);
    EXPECT_COLOR(canvas.Pixel(27, 45), 0, 255, 0);
    EXPECT_CLEAR(canvas.Pixel(19, 40));
    EXPECT_CLEAR(canvas.Pixel(28, 44));
    EXPECT_CLEAR(canvas.Pixel(27, 46));

    // Width and height fit the picture in whole, centred: 16 x 12 within 16 x 16 leaves 2 above and below.
    Canvas fitted;
    fitted.Draw(QStringLiteral("<image x='10' y='10' width='16' height='16' xlink:href='%1'/>")
                    .arg(PngUri(Solid(4, 3, Qt::green))));
    // The factor is the smaller of 16 / 4 and 16 / 3, so the picture fills columns 10 to 25 and
    // rows 12 to 23. The clear pixels below lie just outside that.
    EXPECT_COLOR(fitted.Pixel(10, 12), 0, 255, 0);
    EXPECT_COLOR(fitted.Pixel(25, 23), 0, 255, 0);
    EXPECT_CLEAR(fitted.Pixel(10, 11));
    EXPECT_CLEAR(fitted.Pixel(25, 24));
    EXPECT_CLEAR(fitted.Pixel(26, 20));

    Canvas rotated;
    rotated.Draw(QStringLiteral("<image x='20' y='20' transform='rotate(30 20 20)' xlink:href='%1'/>")
                     .arg(PngUri(Solid(16, 16, Qt::green))));
    // Turned back by 30 degrees, this pixel lies about 6 across and 6 down in the picture. The
    // next one, (34, 21), would be covered without the rotation but falls about 6 above the turned
    // top edge.
    EXPECT_COLOR(rotated.Pixel(22, 28), 0, 255, 0);
    EXPECT_CLEAR(rotated.Pixel(34, 21));
}

TEST(DrawSVGImage, ReferencesThatAreNoDataDrawNothing)
{
    const QString href = PngUri(Solid(4, 4, Qt::green));
    // A plain href, a file name and a missing reference are all passed over without an error.
    for (const QString &element : {QStringLiteral("<image href='%1'/>").arg(href),
                                   QStringLiteral("<image xlink:href='picture.png'/>"), QStringLiteral("<image/>")}) {
        Canvas canvas;
        EXPECT_NO_THROW(canvas.Draw(element));
        EXPECT_CLEAR(canvas.Pixel(1, 1));
    }
    Canvas canvas;
    // A data URI whose bytes are no picture is an error, unlike the references above.
    EXPECT_THROW(canvas.Draw(QStringLiteral("<image xlink:href='data:image/png;base64,AAAA'/>")), DrawSVG::RenderError);
}

TEST(DrawSVGTransformedPicture, WholePixelTranslationCopiesPixels)
{
    QImage pattern(3, 2, QImage::Format_ARGB32);
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    for (int k = 0; k < 6; ++k)
        pattern.setPixelColor(k % 3, k / 3, colors[k]);
    Canvas canvas;
    DrawSVG::DrawTransformedPicture(*canvas.graphics, pattern, DrawSVG::initTranslationMatrix(5, 7));
    // The index runs row by row, three pixels to a row: k = 4 is column 1 of row 1, drawn at (6,
    // 8). The colours must match exactly, so no blending may take place for a whole-pixel offset.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(canvas.Pixel(5 + k % 3, 7 + k / 3), colors[k]) << k;
    EXPECT_CLEAR(canvas.Pixel(8, 7));
}

TEST(DrawSVGTransformedPicture, BlendsTruncateAndStayInsideThePicture)
{
    QImage pattern(2, 2, QImage::Format_ARGB32);
    pattern.setPixelColor(0, 0, QColor(0, 0, 0));
    pattern.setPixelColor(0, 1, QColor(0, 0, 0));
    pattern.setPixelColor(1, 0, QColor(255, 0, 0));
    pattern.setPixelColor(1, 1, QColor(255, 0, 0));
    Canvas canvas;
    DrawSVG::DrawTransformedPicture(*canvas.graphics, pattern, DrawSVG::initScaleMatrix(2, 2));
    EXPECT_EQ(canvas.Pixel(0, 0).red(), 0);
    // Column 1 maps back to 0.5 in the picture, half-way between 0 and 255. The blend of 127.5 is
    // cut to 127, not rounded to 128.
    EXPECT_EQ(canvas.Pixel(1, 0).red(), 127);
    EXPECT_EQ(canvas.Pixel(2, 0).red(), 255); // the last column blends with itself
    EXPECT_EQ(canvas.Pixel(2, 2).red(), 255);
    // Column 3 maps back to 1.5, past the last column 1, and is left alone. A picture 2 pixels
    // wide thus covers 3 columns at scale 2, not 4.
    EXPECT_CLEAR(canvas.Pixel(3, 0));
}

TEST(DrawSVGTransformedPicture, UncoveredPixelsKeepWhatWasThere)
{
    Canvas canvas;
    // The blue ground shows whether uncovered pixels are skipped or overwritten with transparent
    // ones. The turned square is a diamond from (32, 10) down to about (32, 38), with its sides
    // reaching x = 18 and x = 46.
    canvas.image.fill(Qt::blue);
    DrawSVG::DrawTransformedPicture(*canvas.graphics, Solid(20, 20, Qt::red), DrawSVG::buildTransformationMatrix(QStringLiteral("translate(32 10) rotate(45)")));
    EXPECT_COLOR(canvas.Pixel(32, 20), 255, 0, 0);
    EXPECT_COLOR(canvas.Pixel(20, 12), 0, 0, 255); // inside the bounding box, outside the picture
}

TEST(DrawSVGTransformedPicture, DegenerateAndFarPlacementsDrawNothing)
{
    // The cases are a scale that flattens the picture, two offsets far off the canvas, a scale
    // close to the limit of a double, and a matrix whose last entry makes the divisor 0.
    for (const DrawSVG::Matrix &m : {DrawSVG::initScaleMatrix(0, 0), DrawSVG::initTranslationMatrix(-1000, -1000),
                                     DrawSVG::initTranslationMatrix(1e12, 0), DrawSVG::initScaleMatrix(1e300, 1e300),
                                     DrawSVG::Matrix{1, 0, 0, 0, 1, 0, 0, 0, 0}}) {
        Canvas canvas;
        DrawSVG::DrawTransformedPicture(*canvas.graphics, Solid(8, 8, Qt::red), m);
        // For the huge scale the canvas may hold ink or not. That case only has to return.
        EXPECT_TRUE(Ink(canvas.image).isEmpty() || m[0] == 1e300);
    }
    Canvas canvas;
    DrawSVG::DrawTransformedPicture(*canvas.graphics, QImage(), DrawSVG::initIdentityMatrix());
    EXPECT_TRUE(Ink(canvas.image).isEmpty());
}

TEST(DrawSVGText, RunsAndAnchors)
{
    auto ink = [](const QString &element) {
        Canvas canvas(200, 100);
        canvas.Draw(element);
        return Ink(canvas.image);
    };
    const QRect start = ink(QStringLiteral("<text x='100' y='50' font-size='20'>Hello</text>"));
    ASSERT_FALSE(start.isEmpty());
    EXPECT_NEAR(start.left(), 100, 4);
    EXPECT_LE(start.bottom(), 56); // the baseline is at the anchor; only descenders reach below
    EXPECT_GE(start.top(), 30);

    const QRect end = ink(QStringLiteral("<text x='100' y='50' font-size='20' text-anchor='End'>Hello</text>"));
    // The keyword is written "End" in the element, so its case must not matter. The run then
    // finishes at x = 100 instead of starting there.
    EXPECT_NEAR(end.right(), 100, 4);
    const QRect middle = ink(QStringLiteral("<text x='100' y='50' font-size='20' text-anchor='middle'>Hello</text>"));
    EXPECT_NEAR(middle.center().x(), 100, 4);
    EXPECT_NEAR(middle.width(), start.width(), 2);

    // The anchor (50, 25) and the size 10 double to (100, 50) and 20, so the ink should match that
    // of the first run, apart from small differences in glyph widths.
    const QRect big = ink(QStringLiteral("<text x='50' y='25' font-size='10' transform='scale(2)'>Hello</text>"));
    EXPECT_NEAR(big.left(), 100, 4);
    EXPECT_NEAR(big.width(), start.width(), 6);

    // Under a rotation the run goes through a picture; it hangs down from the anchor, ascent to the right.
    const QRect turned = ink(QStringLiteral("<text x='100' y='10' font-size='20' transform='rotate(90 100 10)'>Hello</text>"));
    ASSERT_FALSE(turned.isEmpty());
    // A quarter turn about the anchor leads the run downwards, so the height of its ink is
    // compared with the width of the level run.
    EXPECT_GE(turned.top(), 8);
    EXPECT_NEAR(turned.height(), start.width(), 6);
    EXPECT_GE(turned.left(), 94);

    const QRect mirrored = ink(QStringLiteral("<text x='0' y='50' font-size='20' transform='translate(100 0) scale(-1 1)'>Hello</text>"));
    ASSERT_FALSE(mirrored.isEmpty());
    // The transform takes x to 100 - x, so the run starts at 100 and goes left.
    EXPECT_NEAR(mirrored.right(), 100, 4);

    const QRect stretched = ink(QStringLiteral("<text x='10' y='20' font-size='20' transform='scale(2 3)'>Hi</text>"));
    ASSERT_FALSE(stretched.isEmpty());
    EXPECT_NEAR(stretched.left(), 20, 6);
    // With capitals of about 0.7 of the font size, a letter is some 42 pixels high at scale 3 but
    // only 28 at scale 2. The bound therefore tells the vertical factor from the horizontal one.
    EXPECT_GT(stretched.height(), 30);
}

// No ink is left by a fill of "none" in any case, set directly or inherited from a group, by a
// fill-opacity of zero or "none", or by a run that is blank or empty.
TEST(DrawSVGText, WhatDrawsNothing)
{
    for (const char *element : {"<text x='10' y='50' fill='NONE'>Hello</text>",
                                "<text x='10' y='50' fill-opacity='0.0'>Hello</text>",
                                "<text x='10' y='50' fill-opacity='none'>Hello</text>", "<text x='10' y='50'>   </text>",
                                "<text x='10' y='50'><tspan/></text>", "<g fill='none'><text x='10' y='50'>Hi</text></g>"}) {
        Canvas canvas(200, 100);
        canvas.Draw(QLatin1String(element));
        EXPECT_TRUE(Ink(canvas.image).isEmpty()) << element;
    }
}

// An opacity of 0.5 still gives full red, and the tspan's own blue is ignored in favour of the
// fill of the text element. Large bold letters make sure that some pixels are fully covered and
// show the pure colour.
TEST(DrawSVGText, FillIsOpaqueAndShared)
{
    Canvas canvas(200, 100);
    canvas.Draw(QStringLiteral("<text x='10' y='60' font-size='40' font-weight='bold' fill='#ff0000' fill-opacity='0.5'>"
                               "I<tspan fill='blue'>I</tspan></text>"));
    const QRect box = Ink(canvas.image);
    ASSERT_FALSE(box.isEmpty());
    bool sawRed = false, sawBlue = false;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = canvas.Pixel(x, y);
            sawRed = sawRed || svgtest::IsColor(c, 255, 0, 0);
            sawBlue = sawBlue || c.blue() > 128;
        }
    }
    EXPECT_TRUE(sawRed);
    EXPECT_FALSE(sawBlue);
}

TEST(DrawSVGText, TspansMoveTheAnchorForTheRunsAfterThem)
{
    Canvas canvas(300, 100);
    canvas.Draw(QStringLiteral("<text x='10' y='50' font-size='20'>A<tspan x='150'>B</tspan>C</text>"));
    // A at 10; B and C both at 150 on the same baseline.
    const QRect left = Ink(canvas.image.copy(0, 0, 100, 100));
    // The copy starts at x = 100, so its coordinates are 100 too small, and the check below adds
    // them back.
    const QRect right = Ink(canvas.image.copy(100, 0, 200, 100));
    EXPECT_NEAR(left.left(), 10, 4);
    EXPECT_NEAR(right.left() + 100, 150, 4);
    // B and C lie on top of each other, so their ink is about one letter wide. If C followed B, it
    // would be about two.
    EXPECT_LE(right.width(), left.width() + 8);
}
