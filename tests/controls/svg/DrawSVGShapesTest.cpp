#include "SvgTestSupport.h"

using svgtest::Canvas;

namespace {

bool Drawn(const Canvas &canvas, int x, int y)
{
    return !svgtest::IsClear(canvas.Pixel(x, y));
}

} // namespace

TEST(DrawSVGShapes, CircleIsFilledBlackWithoutOutlineByDefault)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<circle cx='32' cy='32' r='10'/>"));
    EXPECT_COLOR(canvas.Pixel(32, 32), 0, 0, 0);
    EXPECT_COLOR(canvas.Pixel(40, 32), 0, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(32, 44));
    EXPECT_CLEAR(canvas.Pixel(40, 40));
}

TEST(DrawSVGShapes, ShapesWithoutSizeDrawNothing)
{
    for (const char *element :
         {"<circle cx='32' cy='32' r='0'/>", "<circle cx='32' cy='32' r='-4'/>", "<circle cx='32' cy='32'/>",
          "<circle cx='32' cy='32' r='ten'/>", "<ellipse cx='32' cy='32' rx='0' ry='20'/>",
          "<rect x='20' y='20' width='0' height='20'/>", "<rect x='20' y='20' width='' height='20'/>",
          "<line x1='0' y1='32' x2='64' y2='32'/>"}) {
        Canvas canvas;
        canvas.Draw(QLatin1String(element));
        EXPECT_FALSE(Drawn(canvas, 32, 32)) << element;
    }
}

TEST(DrawSVGShapes, EllipseRadiiAreAsGiven)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<ellipse cx='32' cy='32' rx='10' ry='5' fill='red'/>"));
    EXPECT_COLOR(canvas.Pixel(41, 32), 255, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(42, 32));
    EXPECT_COLOR(canvas.Pixel(32, 36), 255, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(32, 37));
}

TEST(DrawSVGShapes, RectCoversItsWholeSize)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<rect x='10' y='20' width='5' height='3' fill='red'/>"));
    EXPECT_COLOR(canvas.Pixel(10, 20), 255, 0, 0);
    EXPECT_COLOR(canvas.Pixel(14, 22), 255, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(15, 21));
    EXPECT_CLEAR(canvas.Pixel(12, 23));
    EXPECT_CLEAR(canvas.Pixel(9, 20));
}

TEST(DrawSVGShapes, RectKeepsFractionsUnderTheTransform)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<rect x='0.9' y='0.9' width='3' height='3' transform='scale(10)' fill='red'/>"));
    EXPECT_COLOR(canvas.Pixel(9, 9), 255, 0, 0);
    EXPECT_COLOR(canvas.Pixel(38, 38), 255, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(8, 8));
    EXPECT_CLEAR(canvas.Pixel(39, 39));
}

TEST(DrawSVGShapes, LineNeedsAStroke)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<line x1='4' y1='32' x2='60' y2='32' stroke='red' fill='blue'/>"));
    EXPECT_COLOR(canvas.Pixel(30, 32), 255, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(30, 36));
}

TEST(DrawSVGShapes, PaintNoneAndFillOpacity)
{
    struct Case {
        const char *element;
        bool fill;
        bool outline;
    } cases[] = {
        {"<rect x='10' y='10' width='40' height='40' fill='None' stroke='red' stroke-width='4'/>", false, true},
        {"<rect x='10' y='10' width='40' height='40' fill='NONE'/>", false, false},
        {"<rect x='10' y='10' width='40' height='40' stroke='NONE' stroke-width='4'/>", true, false},
        {"<rect x='10' y='10' width='40' height='40' stroke='red' stroke-width='0'/>", true, false},
        {"<rect x='10' y='10' width='40' height='40' stroke='red' stroke-width='-3'/>", true, false},
        {"<rect x='10' y='10' width='40' height='40' fill-opacity='0' stroke='red' stroke-width='4'/>", false, true},
        {"<rect x='10' y='10' width='40' height='40' fill-opacity=''/>", false, false},
        {"<rect x='10' y='10' width='40' height='40' style='fill-opacity:0.0'/>", false, false},
        {"<rect x='10' y='10' width='40' height='40' fill-opacity='0.5'/>", true, false},
        {"<g fill-opacity='0'><rect x='10' y='10' width='40' height='40'/></g>", false, false},
        {"<rect x='10' y='10' width='40' height='40' stroke='red' stroke-width='4' "
         "transform='rotate(90 30 30)'/>", true, true},
        {"<rect x='10' y='10' width='40' height='40' stroke='red' stroke-width='4' "
         "transform='translate(60 0) scale(-1 1)'/>", true, true},
    };
    for (const Case &c : cases) {
        Canvas canvas;
        canvas.Draw(QLatin1String(c.element));
        // Fill is black and fully opaque whenever it is drawn.
        if (c.fill)
            EXPECT_COLOR(canvas.Pixel(30, 30), 0, 0, 0) << c.element;
        else
            EXPECT_CLEAR(canvas.Pixel(30, 30)) << c.element;
        EXPECT_EQ(svgtest::IsColor(canvas.Pixel(10, 30), 255, 0, 0), c.outline) << c.element;
    }
}

TEST(DrawSVGShapes, StrokeWidthScalesWithTheShape)
{
    // Stretched across the line: 2 units under scale(1, 3) are 6 pixels, from 27 to 33.
    Canvas canvas;
    canvas.Draw(QStringLiteral("<line x1='2' y1='10' x2='20' y2='10' stroke='red' stroke-width='2' transform='scale(1,3)'/>"));
    EXPECT_COLOR(canvas.Pixel(10, 32), 255, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(10, 34));
    // Turned and mirrored, the width stays.
    for (const char *transform : {"rotate(90 32 32)", "rotate(90 32 32) scale(-1 1) translate(-64 0)"}) {
        Canvas turned;
        turned.Draw(QStringLiteral("<line x1='10' y1='32' x2='54' y2='32' stroke='red' stroke-width='4' transform='%1'/>")
                        .arg(QLatin1String(transform)));
        EXPECT_COLOR(turned.Pixel(33, 20), 255, 0, 0) << transform;
        EXPECT_COLOR(turned.Pixel(30, 20), 255, 0, 0) << transform;
        EXPECT_CLEAR(turned.Pixel(35, 20)) << transform;
        EXPECT_CLEAR(turned.Pixel(28, 20)) << transform;
    }
}

TEST(DrawSVGShapes, GeometryIsTheElementsOwn)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<g r='10' cx='32'><circle cy='32' fill='red'/></g>"));
    EXPECT_CLEAR(canvas.Pixel(32, 32));
}

TEST(DrawSVGShapes, PolygonPoints)
{
    struct Case {
        const char *points;
        bool drawn;
    } cases[] = {
        {"10,10 50,10 30,50", true},
        {"10,10  50,10  30,50", true},
        {"10 10 50 10 30 50", true},
        {"10,10,50,10,30,50", true},
        {"10, 10 50, 10 30, 50", true},
        {"10 10 50 10 30 50 40", true}, // the odd number out is dropped
        {"10,10 50,10,,30,50", false},  // reading stops at the second comma: two points
        {"a,b 50,10 30,50", false},
        {"", false},
    };
    for (const Case &c : cases) {
        Canvas canvas;
        canvas.Draw(QStringLiteral("<polygon points='%1'/>").arg(QLatin1String(c.points)));
        EXPECT_EQ(Drawn(canvas, 30, 20), c.drawn) << c.points;
    }
    Canvas canvas;
    canvas.Draw(QStringLiteral("<polygon points='10,10 50,10 30,50'/>"));
    EXPECT_COLOR(canvas.Pixel(30, 20), 0, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(12, 30));
}

TEST(DrawSVGShapes, PolygonKeepsFractionsUnderTheTransform)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<polygon points='1.9,1.9 5.9,1.9 5.9,5.9 1.9,5.9' transform='scale(10)' fill='red'/>"));
    EXPECT_COLOR(canvas.Pixel(19, 19), 255, 0, 0);
    EXPECT_COLOR(canvas.Pixel(58, 58), 255, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(18, 18));
    EXPECT_CLEAR(canvas.Pixel(59, 59));
}

TEST(DrawSVGShapes, PolylineHasNoClosingSegment)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<polyline points='10,10 50,10 50,50' fill='none' stroke='red' stroke-width='2'/>"));
    EXPECT_COLOR(canvas.Pixel(30, 10), 255, 0, 0);
    EXPECT_COLOR(canvas.Pixel(50, 30), 255, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(30, 30));
    // Its fill closes it, as for any open shape; the outline stays open.
    Canvas filled;
    filled.Draw(QStringLiteral("<polyline points='10,10 50,10 50,50' fill='blue' stroke='red' stroke-width='2'/>"));
    EXPECT_COLOR(filled.Pixel(40, 20), 0, 0, 255);
    EXPECT_COLOR(filled.Pixel(45, 30), 0, 0, 255);
    EXPECT_CLEAR(filled.Pixel(20, 40));
    EXPECT_FALSE(svgtest::IsColor(filled.Pixel(30, 30), 255, 0, 0));
}

TEST(DrawSVGShapes, PolygonOutlineOnly)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<polygon points='10,10 50,10 50,50 10,50' fill-opacity='0' stroke='red' stroke-width='2'/>"));
    EXPECT_CLEAR(canvas.Pixel(30, 30));
    EXPECT_COLOR(canvas.Pixel(10, 30), 255, 0, 0);
}

TEST(DrawSVGShapes, GroupTransformsComposeInnerFirst)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<g transform='scale(2)'><g transform='translate(10,0)'>"
                               "<line x1='0' y1='5' x2='1' y2='5' stroke='red'/></g></g>"));
    EXPECT_COLOR(canvas.Pixel(21, 10), 255, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(5, 10));
    EXPECT_CLEAR(canvas.Pixel(25, 10));
}

TEST(DrawSVGShapes, NestedSvgPlacesAndScalesItsContent)
{
    // At (50, 50) plus the transform's 5, one unit of the viewBox to 10 pixels.
    DrawSVG::SetViewport(64, 64);
    Canvas canvas;
    canvas.Draw(QStringLiteral("<svg><svg x='50' y='50' width='10' height='10' viewBox='0 0 1 1' transform='translate(5 0)'>"
                               "<rect width='0.5' height='0.5' fill='blue'/></svg></svg>"));
    EXPECT_COLOR(canvas.Pixel(55, 50), 0, 0, 255);
    EXPECT_COLOR(canvas.Pixel(59, 54), 0, 0, 255);
    EXPECT_CLEAR(canvas.Pixel(54, 50));
    EXPECT_CLEAR(canvas.Pixel(60, 55));
    // Its content shows only within its rectangle.
    Canvas clipped;
    clipped.Draw(QStringLiteral("<svg><svg x='10' y='10' width='20' height='20'><rect width='40' height='40' fill='red'/></svg></svg>"));
    EXPECT_COLOR(clipped.Pixel(29, 29), 255, 0, 0);
    EXPECT_CLEAR(clipped.Pixel(30, 20));
    EXPECT_CLEAR(clipped.Pixel(20, 30));
    // Its x and y are not handed down to the children as well.
    Canvas plain;
    plain.Draw(QStringLiteral("<svg><svg x='20' y='20' width='40' height='40'><rect width='5' height='5' fill='red'/></svg></svg>"));
    EXPECT_COLOR(plain.Pixel(20, 20), 255, 0, 0);
    EXPECT_CLEAR(plain.Pixel(26, 26));
}

TEST(DrawSVGShapes, LaterSiblingsCoverEarlierAndOwnPaintWins)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<g fill='green'><rect width='30' height='30'/><rect x='10' y='10' width='30' height='30' fill='blue'/>"
                               "<circle cx='50' cy='50' r='6'/></g>"));
    EXPECT_COLOR(canvas.Pixel(5, 5), 0, 128, 0);
    EXPECT_COLOR(canvas.Pixel(20, 20), 0, 0, 255);
    EXPECT_COLOR(canvas.Pixel(50, 50), 0, 128, 0);
}

TEST(DrawSVGShapes, AnErrorStopsTheRemainingChildren)
{
    Canvas canvas;
    EXPECT_THROW(canvas.Draw(QStringLiteral("<g><rect width='10' height='10' fill='red'/>"
                                            "<image xlink:href='data:image/png;base64,AAAA'/>"
                                            "<rect x='20' width='10' height='10' fill='red'/></g>")),
                 DrawSVG::RenderError);
    EXPECT_COLOR(canvas.Pixel(5, 5), 255, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(25, 5));
}

TEST(DrawSVGShapes, PathFillAndStroke)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<path d='M 10 10 L 50 10 L 50 50 z' fill='blue' stroke='red' stroke-width='2'/>"));
    EXPECT_COLOR(canvas.Pixel(45, 20), 0, 0, 255);
    EXPECT_COLOR(canvas.Pixel(30, 10), 255, 0, 0);
    EXPECT_COLOR(canvas.Pixel(30, 30), 255, 0, 0); // the closing line back to the start
    EXPECT_CLEAR(canvas.Pixel(20, 40));
}

TEST(DrawSVGShapes, PathWithoutStrokeIsFilledOnly)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<path d='M 10 10 L 50 10 L 50 50 z' transform='scale(1)' fill='blue' stroke-width='9'/>"));
    EXPECT_COLOR(canvas.Pixel(45, 20), 0, 0, 255);
    EXPECT_CLEAR(canvas.Pixel(30, 8));
}

TEST(DrawSVGShapes, StrokedSubpathsAreNotJoined)
{
    // Two closed subpaths in one figure: no line from the last subpath back to the first.
    Canvas two;
    two.Draw(QStringLiteral("<path d='M2 2 h10 v10 h-10 z M40 40 h10 v10 h-10 z' fill='none' stroke='red' "
                            "stroke-width='3'/>"));
    EXPECT_COLOR(two.Pixel(7, 2), 255, 0, 0);
    EXPECT_COLOR(two.Pixel(45, 50), 255, 0, 0);
    EXPECT_COLOR(two.Pixel(40, 45), 255, 0, 0);
    EXPECT_CLEAR(two.Pixel(26, 26));

    // Three subpaths: nothing joins their starts.
    Canvas three;
    three.Draw(QStringLiteral("<path d='M2 2 h6 v6 h-6 z M30 2 h6 v6 h-6 z M16 40 h6 v6 h-6 z' fill='none' "
                              "stroke='red' stroke-width='3'/>"));
    EXPECT_COLOR(three.Pixel(5, 2), 255, 0, 0);
    EXPECT_COLOR(three.Pixel(19, 46), 255, 0, 0);
    EXPECT_CLEAR(three.Pixel(19, 2));  // between the first two starts
    EXPECT_CLEAR(three.Pixel(9, 21));  // between the first and the third
    EXPECT_CLEAR(three.Pixel(23, 21)); // between the second and the third
}

TEST(DrawSVGShapes, ThreeFilledAndStrokedSubpaths)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<path d='M2 2 h10 v10 h-10 z M30 2 h10 v10 h-10 z M16 40 h10 v10 h-10 z' "
                               "fill='blue' stroke='red' stroke-width='1'/>"));
    EXPECT_COLOR(canvas.Pixel(7, 7), 0, 0, 255);
    EXPECT_COLOR(canvas.Pixel(35, 7), 0, 0, 255);
    EXPECT_COLOR(canvas.Pixel(21, 45), 0, 0, 255);
    EXPECT_CLEAR(canvas.Pixel(21, 20)); // inside the triangle of starts
    EXPECT_CLEAR(canvas.Pixel(21, 2));
}
