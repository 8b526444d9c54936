/*
 * Renders a small SVG with a rectangle, circle, path and text, saves its two bitmaps for viewing,
 * and checks only that the picture is 48 wide.
 */
#include "SvgTestSupport.h"

TEST(DrawSVGSmoke, RendersAButton)
{
    DrawSVG::Picture p = svgtest::Render(QStringLiteral(
        "<svg width='48' height='48' viewBox='0 0 24 24'><rect x='2' y='2' width='20' height='20' fill='#2060c0' stroke='white' stroke-width='2'/>"
        "<circle cx='12' cy='12' r='5' fill='yellow'/><path d='M 4 20 L 12 4 L 20 20 z' fill='none' stroke='red'/>"
        "<text x='3' y='22' font-size='6'>Go</text></svg>"));
    svgtest::Save(p.Bitmap(0), "smoke1x");
    svgtest::Save(p.Bitmap(1), "smoke2x");
    EXPECT_EQ(p.Width(), 48);
}
