/*
 * Small elements are drawn on a svgtest::Canvas and single pixels are read back to see where fills
 * and outlines land and in which colour. The rows of kDrawn feed a parameterised suite, so each
 * row runs as a test of its own, while the plain tests loop over local tables or draw a few
 * canvases by hand. Many points sit just inside and just outside an edge, so a shape that is a
 * pixel too large or too small fails. A fresh canvas is used for each drawing, which keeps one
 * case from showing through in the next.
 */
#include "SvgTestSupport.h"

using svgtest::Canvas;

namespace {

// Tells only that something was painted at the point, whatever its colour; tests that care about
// the colour read the pixel themselves.
bool Drawn(const Canvas &canvas, int x, int y)
{
    return !svgtest::IsClear(canvas.Pixel(x, y));
}

// One element drawn on a clear canvas, and what it shows at chosen points.
struct DrawnCase {
    // Becomes the last part of the test name, so it must be unique among the rows and made of
    // letters and digits.
    const char *name;
    const char *element;
    // Five numbers are a point and the red, green and blue expected there; two numbers are a point
    // that must stay clear.
    std::vector<svgtest::Probe> probes;
};

const DrawnCase kDrawn[] = {
    {"CircleIsFilledBlackWithoutOutlineByDefault", "<circle cx='32' cy='32' r='10'/>",
     {{32, 32, 0, 0, 0}, {40, 32, 0, 0, 0}, {32, 44}, {40, 40}}},
    {"EllipseRadiiAreAsGiven", "<ellipse cx='32' cy='32' rx='10' ry='5' fill='red'/>",
     {{41, 32, 255, 0, 0}, {42, 32}, {32, 36, 255, 0, 0}, {32, 37}}},
    {"RectCoversItsWholeSize", "<rect x='10' y='20' width='5' height='3' fill='red'/>",
     {{10, 20, 255, 0, 0}, {14, 22, 255, 0, 0}, {15, 21}, {12, 23}, {9, 20}}},
    {"RectKeepsFractionsUnderTheTransform",
     "<rect x='0.9' y='0.9' width='3' height='3' transform='scale(10)' fill='red'/>",
     {{9, 9, 255, 0, 0}, {38, 38, 255, 0, 0}, {8, 8}, {39, 39}}},
    {"LineNeedsAStroke", "<line x1='4' y1='32' x2='60' y2='32' stroke='red' fill='blue'/>",
     {{30, 32, 255, 0, 0}, {30, 36}}},
    {"GeometryIsTheElementsOwn", "<g r='10' cx='32'><circle cy='32' fill='red'/></g>", {{32, 32}}},
    {"PolygonKeepsFractionsUnderTheTransform",
     "<polygon points='1.9,1.9 5.9,1.9 5.9,5.9 1.9,5.9' transform='scale(10)' fill='red'/>",
     {{19, 19, 255, 0, 0}, {58, 58, 255, 0, 0}, {18, 18}, {59, 59}}},
    {"PolygonOutlineOnly",
     "<polygon points='10,10 50,10 50,50 10,50' fill-opacity='0' stroke='red' stroke-width='2'/>",
     {{30, 30}, {10, 30, 255, 0, 0}}},
    {"GroupTransformsComposeInnerFirst",
     "<g transform='scale(2)'><g transform='translate(10,0)'><line x1='0' y1='5' x2='1' y2='5' stroke='red'/></g></g>",
     {{21, 10, 255, 0, 0}, {5, 10}, {25, 10}}},
    // At (50, 50) plus the transform's 5, one unit of the viewBox to 10 pixels.
    {"NestedSvgPlacesAndScalesItsContent",
     "<svg><svg x='50' y='50' width='10' height='10' viewBox='0 0 1 1' transform='translate(5 0)'>"
     "<rect width='0.5' height='0.5' fill='blue'/></svg></svg>",
     {{55, 50, 0, 0, 255}, {59, 54, 0, 0, 255}, {54, 50}, {60, 55}}},
    {"NestedSvgShowsItsContentOnlyWithinItsRectangle",
     "<svg><svg x='10' y='10' width='20' height='20'><rect width='40' height='40' fill='red'/></svg></svg>",
     {{29, 29, 255, 0, 0}, {30, 20}, {20, 30}}},
    {"NestedSvgDoesNotHandItsPlaceDownToItsChildren",
     "<svg><svg x='20' y='20' width='40' height='40'><rect width='5' height='5' fill='red'/></svg></svg>",
     {{20, 20, 255, 0, 0}, {26, 26}}},
    {"LaterSiblingsCoverEarlierAndOwnPaintWins",
     "<g fill='green'><rect width='30' height='30'/><rect x='10' y='10' width='30' height='30' fill='blue'/>"
     "<circle cx='50' cy='50' r='6'/></g>",
     {{5, 5, 0, 128, 0}, {20, 20, 0, 0, 255}, {50, 50, 0, 128, 0}}},
    // (30, 30) lies on the closing line back to the start.
    {"PathFillAndStroke", "<path d='M 10 10 L 50 10 L 50 50 z' fill='blue' stroke='red' stroke-width='2'/>",
     {{45, 20, 0, 0, 255}, {30, 10, 255, 0, 0}, {30, 30, 255, 0, 0}, {20, 40}}},
    {"PathWithoutStrokeIsFilledOnly",
     "<path d='M 10 10 L 50 10 L 50 50 z' transform='scale(1)' fill='blue' stroke-width='9'/>",
     {{45, 20, 0, 0, 255}, {30, 8}}},
    // Two closed subpaths in one figure: no line from the last subpath back to the first.
    {"TwoStrokedSubpathsAreNotJoined",
     "<path d='M2 2 h10 v10 h-10 z M40 40 h10 v10 h-10 z' fill='none' stroke='red' stroke-width='3'/>",
     {{7, 2, 255, 0, 0}, {45, 50, 255, 0, 0}, {40, 45, 255, 0, 0}, {26, 26}}},
    // Three subpaths: nothing joins their starts, neither the first two (19, 2), the first and the
    // third (9, 21) nor the second and the third (23, 21).
    {"ThreeStrokedSubpathsAreNotJoined",
     "<path d='M2 2 h6 v6 h-6 z M30 2 h6 v6 h-6 z M16 40 h6 v6 h-6 z' fill='none' stroke='red' stroke-width='3'/>",
     {{5, 2, 255, 0, 0}, {19, 46, 255, 0, 0}, {19, 2}, {9, 21}, {23, 21}}},
    // Nothing inside the triangle of their starts, nor between the first two.
    {"ThreeFilledAndStrokedSubpaths",
     "<path d='M2 2 h10 v10 h-10 z M30 2 h10 v10 h-10 z M16 40 h10 v10 h-10 z' fill='blue' stroke='red' "
     "stroke-width='1'/>",
     {{7, 7, 0, 0, 255}, {35, 7, 0, 0, 255}, {21, 45, 0, 0, 255}, {21, 20}, {21, 2}}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DrawnCase. It makes a failing row show its SVG text.
void PrintTo(const DrawnCase &drawn, std::ostream *out)
{
    *out << drawn.element;
}

// Adds nothing to the base class; it gives TEST_P and the instantiation at the end a common suite
// name.
class DrawSVGShapesDrawn : public testing::TestWithParam<DrawnCase> {};

} // namespace

TEST(DrawSVGShapes, ShapesWithoutSizeDrawNothing)
{
    // The point (32, 32) lies within each shape if a usable size is put in place of the bad one,
    // and on the line. A shape drawn in spite of its size, or a line drawn without a stroke, would
    // show there.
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

TEST(DrawSVGShapes, PaintNoneAndFillOpacity)
{
    struct Case {
        const char *element;
        bool fill;
        // Expected at (10, 30), on the left edge: a stroke of 4 reaches from 8 to 12. The last two
        // transforms map the square onto itself, the first by a quarter turn about its centre (30,
        // 30), the second by taking x to 60 - x, so the same two points serve for every row.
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
        // Asks for red and not merely for something drawn, because (10, 30) also belongs to the
        // fill and is black when there is no outline.
        EXPECT_EQ(svgtest::IsColor(canvas.Pixel(10, 30), 255, 0, 0), c.outline) << c.element;
    }
}

TEST(DrawSVGShapes, StrokeWidthScalesWithTheShape)
{
    // Stretched across the line: 2 units under scale(1, 3) are 6 pixels, from 27 to 33.
    Canvas canvas;
    // The line lies at 10 * 3 = 30. A width left at 2 pixels would cover 29 to 31 only, so red at
    // 32 shows that the stretch reached the outline.
    canvas.Draw(QStringLiteral("<line x1='2' y1='10' x2='20' y2='10' stroke='red' stroke-width='2' transform='scale(1,3)'/>"));
    EXPECT_COLOR(canvas.Pixel(10, 32), 255, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(10, 34));
    // Turned and mirrored, the width stays.
    for (const char *transform : {"rotate(90 32 32)", "rotate(90 32 32) scale(-1 1) translate(-64 0)"}) {
        // The quarter turn about (32, 32) sets the line upright at x = 32, where a width of 4
        // covers the pixels 30 to 33. The mirroring in the second transform takes x to 64 - x and
        // the line onto itself, so both transforms share the same points.
        Canvas turned;
        turned.Draw(QStringLiteral("<line x1='10' y1='32' x2='54' y2='32' stroke='red' stroke-width='4' transform='%1'/>")
                        .arg(QLatin1String(transform)));
        EXPECT_COLOR(turned.Pixel(33, 20), 255, 0, 0) << transform;
        EXPECT_COLOR(turned.Pixel(30, 20), 255, 0, 0) << transform;
        EXPECT_CLEAR(turned.Pixel(35, 20)) << transform;
        EXPECT_CLEAR(turned.Pixel(28, 20)) << transform;
    }
}

TEST(DrawSVGShapes, PolygonPoints)
{
    struct Case {
        const char *points;
        // Whether (30, 20), a point inside the full triangle, is painted. A list that yields fewer
        // than three points encloses no area and leaves it clear.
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
    // At y = 30 the left side of the triangle is at x = 20, so 12 lies outside it but within the
    // bounding box: the shape is a triangle and not a filled box.
    EXPECT_CLEAR(canvas.Pixel(12, 30));
}

TEST(DrawSVGShapes, PolylineHasNoClosingSegment)
{
    Canvas canvas;
    canvas.Draw(QStringLiteral("<polyline points='10,10 50,10 50,50' fill='none' stroke='red' stroke-width='2'/>"));
    EXPECT_COLOR(canvas.Pixel(30, 10), 255, 0, 0);
    EXPECT_COLOR(canvas.Pixel(50, 30), 255, 0, 0);
    // (30, 30) is on the straight line from the last point (50, 50) back to the first (10, 10),
    // where a closing segment would run.
    EXPECT_CLEAR(canvas.Pixel(30, 30));
    // Its fill closes it, as for any open shape; the outline stays open.
    Canvas filled;
    filled.Draw(QStringLiteral("<polyline points='10,10 50,10 50,50' fill='blue' stroke='red' stroke-width='2'/>"));
    EXPECT_COLOR(filled.Pixel(40, 20), 0, 0, 255);
    EXPECT_COLOR(filled.Pixel(45, 30), 0, 0, 255);
    EXPECT_CLEAR(filled.Pixel(20, 40));
    // The point is on the border of the fill, where some blue may show. The check therefore rules
    // out only the red of an outline.
    EXPECT_FALSE(svgtest::IsColor(filled.Pixel(30, 30), 255, 0, 0));
}

TEST(DrawSVGShapes, AnErrorStopsTheRemainingChildren)
{
    Canvas canvas;
    // The image in the middle cannot be read as a picture and makes Draw throw. The canvas is
    // declared outside the macro, so it can still be read afterwards: the first rectangle was
    // painted before the error and stays, the third is never reached.
    EXPECT_THROW(canvas.Draw(QStringLiteral("<g><rect width='10' height='10' fill='red'/>"
                                            "<image xlink:href='data:image/png;base64,AAAA'/>"
                                            "<rect x='20' width='10' height='10' fill='red'/></g>")),
                 DrawSVG::RenderError);
    EXPECT_COLOR(canvas.Pixel(5, 5), 255, 0, 0);
    EXPECT_CLEAR(canvas.Pixel(25, 5));
}

// Runs once for each row of kDrawn. The element text goes along with the probes as the label of
// the case.
TEST_P(DrawSVGShapesDrawn, ShowsItsColoursWhereExpected)
{
    const DrawnCase &c = GetParam();
    Canvas canvas;
    canvas.Draw(QString::fromLatin1(c.element));
    svgtest::ExpectProbes(canvas.image, c.probes, c.element);
}

// The lambda names the tests after the rows, as in
// Shapes/DrawSVGShapesDrawn.ShowsItsColoursWhereExpected/RectCoversItsWholeSize. Without it they
// would carry the index of the row, which shifts when a row is inserted.
INSTANTIATE_TEST_SUITE_P(Shapes, DrawSVGShapesDrawn, testing::ValuesIn(kDrawn),
                         [](const testing::TestParamInfo<DrawnCase> &info) { return std::string(info.param.name); });
