/*
 * Renders small SVG drawings through the svgtest helpers and checks the resulting pixels. A table
 * pairs each drawing with its probes, and one parameterised test runs per row, rendering the text
 * once and checking both bitmaps against the same probes. A separate test covers label text, which
 * the probes in the table leave alone.
 */
#include "SvgTestSupport.h"

// Icons of the kind a touch-screen page shows, checked at chosen points of both bitmaps.

namespace {

using svgtest::Probe;

struct IconCase {
    // Becomes the test's suffix and part of the saved image's name, so it must be unique and hold
    // only letters, digits or underscores, as googletest demands.
    const char *name;
    const char *svg;
    // Points are in pixels of the 1x bitmap, not viewBox units: the fader's groove at y 18 + 3 =
    // 21 is probed at y 42, because 32 units span 64 pixels. A probe without a colour marks a spot
    // the drawing leaves unpainted.
    std::vector<Probe> probes;
};

// Probes keep clear of edges, where smoothing blends colours. The ring's hole relies on direction:
// its inner arc sweeps against the outer one, so the windings cancel to 0 at (12, 12) under the
// default nonzero rule.
const IconCase kIcons[] = {
    {"PushButtonWithLabel",
     "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='32' viewBox='0 0 64 32'>"
     "<rect x='0' y='0' width='64' height='32' fill='#333333' stroke='#00aaff' stroke-width='4'/>"
     "<text x='32' y='22' font-size='14' font-family='Arial, sans-serif' fill='white' "
     "text-anchor='middle'>OK</text></svg>",
     {{6, 6, 0x33, 0x33, 0x33}, {0, 16, 0x00, 0xaa, 0xff}, {32, 1, 0x00, 0xaa, 0xff}, {5, 27, 0x33, 0x33, 0x33}}},
    {"ArrowButton",
     "<svg width='24' height='24' viewBox='0 0 24 24'>"
     "<path d='M4 12 L14 4 V9 H20 v6 H14 v5 Z' fill='#22aa22'/></svg>",
     {{10, 12, 0x22, 0xaa, 0x22}, {18, 12, 0x22, 0xaa, 0x22}, {3, 3}, {18, 5}, {18, 19}}},
    {"HorizontalSlider",
     "<svg width='48' height='24'>"
     "<style type='text/css'>.track { fill: #888888 } .knob { fill: white; stroke: black; stroke-width: 2 }</style>"
     "<rect class='track' x='2' y='10' width='44' height='4'/>"
     "<circle class='knob' cx='30' cy='12' r='7'/></svg>",
     {{8, 11, 0x88, 0x88, 0x88}, {30, 12, 0xff, 0xff, 0xff}, {30, 5, 0, 0, 0}, {8, 4}, {45, 20}}},
    {"VerticalFaderWithGrooves",
     "<svg width='24' height='64' viewBox='0 0 12 32'>"
     "<line x1='6' y1='2' x2='6' y2='30' stroke='#444444' stroke-width='2'/>"
     "<g transform='translate(0 18)'><rect x='1' y='0' width='11' height='6' fill='#cc3333'/>"
     "<polyline points='2,3 10,3' stroke='white' stroke-width='1' fill='none'/></g></svg>",
     {{12, 10, 0x44, 0x44, 0x44}, {4, 38, 0xcc, 0x33, 0x33}, {12, 42, 0xff, 0xff, 0xff}, {2, 10}, {22, 60}}},
    {"RingCutByItsInnerSubpath",
     "<svg width='24' height='24'><path fill='#0066cc' "
     "d='M12 2 A10 10 0 1 1 11.99 2 z M12 7 A5 5 0 1 0 12.01 7 z'/></svg>",
     {{12, 4, 0x00, 0x66, 0xcc}, {20, 12, 0x00, 0x66, 0xcc}, {12, 12}, {1, 1}}},
    // The lines that join the three subpaths must not fill the triangle between them.
    {"ThreeSquaresInOnePath",
     "<svg width='24' height='24'><path fill='black' "
     "d='M2 2 h6 v6 h-6 z M16 2 h6 v6 h-6 z M9 16 h6 v6 h-6 z'/></svg>",
     {{5, 5, 0, 0, 0}, {19, 5, 0, 0, 0}, {12, 19, 0, 0, 0}, {12, 9}, {10, 6}}},
    {"PowerSymbol",
     "<svg width='32' height='32' viewBox='0 0 32 32'><g fill='none' stroke='#e0e0e0' stroke-width='3'>"
     "<path d='M10 8 A10 10 0 1 0 22 8'/><line x1='16' y1='3' x2='16' y2='15'/></g></svg>",
     {{16, 8, 0xe0, 0xe0, 0xe0}, {16, 26, 0xe0, 0xe0, 0xe0}, {16, 20}, {16, 1}}},
    {"PlayAndStopInAGroupWithInheritedFill",
     "<svg width='48' height='24'><g fill='rgb(255, 136, 0)'>"
     "<polygon points='2,2 22,12 2,22'/><rect x='28' y='4' width='16' height='16' style='fill:navy'/>"
     "</g></svg>",
     {{6, 12, 0xff, 0x88, 0x00}, {36, 12, 0x00, 0x00, 0x80}, {20, 4}, {25, 12}}},
    {"CurvedSpeakerIcon",
     "<svg width='32' height='32'>"
     "<path d='M4 12 H10 L18 5 V27 L10 20 H4 Z' fill='#202020'/>"
     "<path d='M22 10 Q28 16 22 22' fill='none' stroke='#202020' stroke-width='2'/>"
     "<path d='M24 6 C32 12 32 20 24 26' fill='none' stroke='#202020' stroke-width='2'/></svg>",
     {{8, 16, 0x20, 0x20, 0x20}, {24, 16, 0x20, 0x20, 0x20}, {22, 16}, {30, 30}}},
};

// Failures name the icon rather than its bytes.
void PrintTo(const IconCase &icon, std::ostream *out)
{
    *out << icon.name;
}

class DrawSVGIcons : public testing::TestWithParam<IconCase> {};

} // namespace

TEST_P(DrawSVGIcons, ShowItsColoursAtBothScales)
{
    const IconCase &icon = GetParam();
    DrawSVG::Picture picture = svgtest::Render(QString::fromLatin1(icon.svg));
    // Stops here on a wrong count, since the loop indexes bitmaps 0 and 1.
    ASSERT_EQ(picture.BitmapCount(), 2);
    for (int scale : {1, 2}) {
        const QImage &bitmap = picture.Bitmap(scale - 1);
        svgtest::Save(bitmap, QString::fromLatin1(icon.name) + QStringLiteral("-%1x").arg(scale));
        svgtest::ExpectProbes(bitmap, icon.probes, std::to_string(scale) + "x", scale);
    }
}

INSTANTIATE_TEST_SUITE_P(Icons, DrawSVGIcons, testing::ValuesIn(kIcons),
                         [](const testing::TestParamInfo<IconCase> &info) { return std::string(info.param.name); });

// Glyph shapes vary with the installed font, so this counts bright pixels in a region instead of
// probing exact points.
TEST(DrawSVGIconLabel, TheButtonLabelIsWhiteInkInTheMiddle)
{
    DrawSVG::Picture picture = svgtest::Render(QStringLiteral(
        "<svg width='64' height='32'><rect width='64' height='32' fill='#333'/>"
        "<text x='32' y='22' font-size='14' fill='white' text-anchor='middle'>OK</text></svg>"));
    ASSERT_GE(picture.BitmapCount(), 1);
    int white = 0;
    // The window spans 32 by 16 pixels, centred on the anchor at x 32 and reaching just past the
    // baseline at y 22. Each pixel adds 0 or 1; the #333 background has lightness 51, far below
    // 200.
    for (int y = 8; y < 24; ++y) {
        for (int x = 16; x < 48; ++x)
            white += picture.Bitmap(0).pixelColor(x, y).lightness() > 200;
    }
    EXPECT_GT(white, 10);
    // A corner outside the window must keep the button's colour, so a picture filled with white
    // cannot pass on the count alone.
    EXPECT_COLOR(picture.Bitmap(0).pixelColor(3, 3), 0x33, 0x33, 0x33);
}
