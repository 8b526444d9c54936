/*
 * Checks how bar graphs, their scrolling strip and the universe view paint, hit test and raise
 * signals. Painting is checked by rendering into an image and reading single pixels, so the
 * expected numbers are exact columns and rows. The mouse and signal tests share a fixture that
 * logs signals by name in the order they arrive; they empty the log between steps to see just what
 * the next step raises. The other tests build their controls without a parent and set size and
 * data by hand before rendering.
 */
#include <QFontMetrics>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "KeepPicture.h"
#include "TestWindow.h"
#include "controls/BarGraph.h"
#include "controls/BarGraphControl.h"
#include "controls/BarGraphStrip.h"
#include "controls/UniverseVisualizer.h"

namespace {
// Pixels that painting leaves alone come out with alpha 0, which tells an untouched pixel from one
// painted black or white.
bool Clear(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y).alpha() == 0;
}
} // namespace

TEST(BarGraphPaint, ColourAndLengthFollowTheValue)
{
    BarGraph bar;
    bar.resize(104, 20);
    struct Case {
        float value;
        QColor colour;
        int lastColumn; // last column of the bar, 1 for none
    };
    // The frame and its gap take two columns at each side, so 104 pixels leave 100 for the bar,
    // from column 2 to 101. A value of 0.5 fills 50 of them and ends at column 51. 1.2 is held at
    // the full 100, and -0.1 draws no bar at all.
    const Case cases[] = {
        {0.5f, QColor(0x00, 0xFF, 0x44), 51}, {0.6f, QColor(0xFF, 0xDD, 0x00), 61},
        {0.85f, QColor(0xFF, 0x00, 0x22), 86}, {1.2f, QColor(0xFF, 0x00, 0x22), 101},
        {-0.1f, QColor(), 1},
    };
    for (const Case &c : cases) {
        bar.SetValue(c.value);
        const QImage image = bar.Render();
        EXPECT_EQ(image.pixelColor(0, 10), QColor(Qt::black)) << c.value;
        EXPECT_TRUE(Clear(image, 1, 10)) << c.value; // the gap of a single frame
        if (c.lastColumn > 1) {
            EXPECT_EQ(image.pixelColor(2, 10), c.colour) << c.value;
            EXPECT_EQ(image.pixelColor(c.lastColumn, 10), c.colour) << c.value;
        }
        // The column after the bar must be untouched. For the full bar that is column 102, the gap
        // before the right frame; for the negative value it is column 2, where a bar would have
        // begun.
        EXPECT_TRUE(Clear(image, c.lastColumn + 1, 10)) << c.value;
    }
    // With the three levels at 2.0 a value of 1.0 reaches none of them, so the colour given to
    // SetBarColor shows.
    bar.levelGreen = bar.levelYellow = bar.levelRed = 2.0f;
    bar.SetBarColor(QColor(0xE5, 0x01, 0x1C));
    bar.SetValue(1.0f);
    EXPECT_EQ(bar.Render().pixelColor(50, 10), QColor(0xE5, 0x01, 0x1C));
    // 0.6 lies above the red level but below the yellow one, so the levels need not rise in order
    // for red to win.
    bar.levelRed = 0.5f;
    bar.levelYellow = 0.7f;
    EXPECT_EQ(bar.ColorFor(0.6f), QColor(0xFF, 0x00, 0x22)); // red is tested first
    // Column 1 tells the borders apart: 2 paints it black, while 3 leaves it clear as the single
    // frame does.
    bar.border = 2;
    EXPECT_EQ(bar.Render().pixelColor(1, 10), QColor(Qt::black));
    bar.border = 3;
    EXPECT_TRUE(Clear(bar.Render(), 1, 10));
}

// Holds a control of 32 segments in 396 pixels, which makes a segment 12.375 pixels wide. That
// uneven width is what brings out the rounding in the tests below.
class BarGraphControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        control = new BarGraphControl(window.get());
        control->setGeometry(0, 0, 396, 48);
        control->segments = 32;
        // Limit and segment count are set before the signals are connected, so nothing from the
        // setup can land in the log.
        control->SetLimitIndex(32);
        QObject::connect(control, &BarGraphControl::ValueChanged, [this] { events << QStringLiteral("value"); });
        QObject::connect(control, &BarGraphControl::UserChanged, [this] { events << QStringLiteral("user"); });
        window.Show();
    }
    void Click(int x, int y = 20) { QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }

    TestWindow window{420, 80};
    BarGraphControl *control = nullptr;
    QStringList events;
};

// A segment's left edge is rounded down and its right edge up. Segment 2 runs from 24.75 to
// 37.125, so it covers 24 to 38 and is 14 wide, while segment 1 runs from 12.375 to 24.75 and
// covers 12 to 25. Column 24 therefore belongs to both.
TEST_F(BarGraphControlTest, SegmentsOverlapByOneColumnAsInTheExample)
{
    EXPECT_EQ(control->SegmentRect(0), QRect(0, 12, 13, 24));
    EXPECT_EQ(control->SegmentRect(1), QRect(12, 12, 13, 24));
    EXPECT_EQ(control->SegmentRect(2), QRect(24, 12, 14, 24));
    EXPECT_EQ(control->SegmentRect(31), QRect(383, 12, 13, 24));
    // The column just past a rect still hits it, and the lower segment wins where two compete: 13
    // gives segment 0 although segment 1 begins at 12. In the same way 396 still gives segment 31,
    // and 397 is the first miss.
    const std::pair<int, int> hits[] = {{12, 0}, {13, 0}, {14, 1}, {395, 31}, {396, 31}, {397, -1}};
    for (auto [x, segment] : hits)
        EXPECT_EQ(control->FindSegmentForXY(x, 20), segment) << x;
    EXPECT_EQ(control->FindSegmentForXY(14, 40), 1); // the whole height counts
    EXPECT_EQ(control->FindSegmentForXY(14, 49), -1);
}

TEST_F(BarGraphControlTest, ValueChangedComesBeforeUserChangedAndThePickedSegmentRaisesNothing)
{
    Click(14);
    EXPECT_EQ(control->value(), 1);
    EXPECT_EQ(events, (QStringList{"value", "user"}));
    events.clear();
    // x 20 lies in segment 1, which the click at 14 has already picked, so neither the press nor
    // the release may raise a signal. The press still shows, as a darker green until the button
    // comes up.
    QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(control->Highlighted());
    const QImage pressed = control->Render();
    EXPECT_EQ(pressed.pixelColor(18, 14), QColor(0, 191, 0));
    QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(events.isEmpty());
    const QImage image = control->Render();
    KeepPicture(image, QStringLiteral("bar-graph-control"));
    EXPECT_EQ(image.pixelColor(18, 14), QColor(0, 255, 0));
    // Column 30 is in segment 2, which is within the limit but not picked, hence the pale green.
    EXPECT_EQ(image.pixelColor(30, 14), QColor(191, 255, 191));
    EXPECT_EQ(image.pixelColor(18, 2), QColor(Qt::black)); // the marker above points at it
}

TEST_F(BarGraphControlTest, TheLimitCapsSilentlyWhenLoweredAndADragOverGreyRaisesOnlyUserChanged)
{
    control->SetLimitIndex(31);
    control->SetValue(10);
    events.clear();
    // Lowering the limit below the value pulls the value down from 10 to 5 without a signal. A
    // listener that needs the new value has to read it after changing the limit.
    control->SetLimitIndex(5);
    EXPECT_EQ(control->value(), 5);
    EXPECT_TRUE(events.isEmpty());
    control->SetLimitIndex(31);
    control->SetValue(3);
    events.clear();
    // 40 is capped to the limit of 31 before it is compared with the current value. The first call
    // thus changes 3 to 31 and raises one signal, and the second finds 31 already there and raises
    // none.
    control->SetValue(40);
    control->SetValue(40);
    EXPECT_EQ(control->value(), 31);
    EXPECT_EQ(events, QStringList{"value"});

    // The limit of 2 caps the drag. The press picks segment 0 and raises both signals. x 100 is
    // segment 8, capped to 2, again a change with both signals. x 120 is segment 9, also capped to
    // 2, so the value stays and just "user" is raised. x 500 hits no segment and raises nothing,
    // which makes five events.
    control->SetLimitIndex(2);
    events.clear();
    QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, QPoint(6, 20)); // segment 0
    QTest::mouseMove(control, QPoint(100, 20));
    QTest::mouseMove(control, QPoint(120, 20));
    QTest::mouseMove(control, QPoint(500, 20)); // off the control: stays
    QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, QPoint(500, 20));
    EXPECT_EQ(events, (QStringList{"value", "user", "value", "user", "user"}));
    EXPECT_EQ(control->value(), 2);
    const QImage image = control->Render();
    EXPECT_EQ(image.pixelColor(200, 14), QColor(229, 229, 229)); // greyed past the limit
}

TEST(BarGraphControlEdges, NoSegmentsDrawsNothingAndHitsNothing)
{
    BarGraphControl control;
    control.resize(396, 48);
    // A count of zero and one below zero must behave alike: no segment is found, and the rendered
    // image stays transparent instead of the call failing.
    for (int64_t segments : {0, -3}) {
        control.segments = segments;
        EXPECT_EQ(control.FindSegmentForXY(10, 10), -1);
        const QImage image = control.Render();
        EXPECT_TRUE(Clear(image, 10, 10));
        EXPECT_TRUE(Clear(image, 200, 20));
    }
}

// A strip of 396 pixels, as the resources panel places it, with more segments than fit there.
TEST(BarGraphStripFit, EverySegmentShowsItsNumberWholeAndThePickedOneIsInView)
{
    struct Case {
        int64_t segments;
        bool scrolls;
    };
    // Eight segments in 396 pixels have 49.5 each and need no scrolling. From 32 on the bar has to
    // grow wider than the strip to keep its numbers whole.
    const Case cases[] = {{8, false}, {32, true}, {64, true}, {128, true}, {1000, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.segments);
        BarGraphStrip strip;
        strip.resize(396, 64);
        strip.SetSegments(c.segments);
        // The strip is asked for its height after the count is set and takes it before it is
        // shown; the bar inside must still be 48 high.
        strip.resize(396, strip.StripHeight());
        strip.show();
        BarGraphControl *bar = strip.Bar();
        bar->SetLimitIndex(c.segments);
        EXPECT_EQ(bar->segments, c.segments);
        EXPECT_EQ(bar->height(), 48);
        EXPECT_EQ(bar->width() > 396, c.scrolls);
        EXPECT_GE(bar->width(), 396) << "a strip that fits fills its box";
        // The numbers are measured here with a font of their own, 9 pixels high on segments
        // narrower than 18 and 10 otherwise. It has to match what the control draws with, or the
        // width check below means nothing.
        const bool small = bar->SegmentRect(0).width() < 18;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(small ? 9 : 10);
        font.setBold(true);
        const QFontMetrics metrics(font);
        const QList<platform::DrawnText> drawn = bar->TextsDrawn();
        // The loop indexes this list by segment, so a wrong size must end the test here.
        ASSERT_EQ(drawn.size(), c.segments);
        for (int64_t i = 0; i < c.segments; ++i) {
            const QString number = QString::number(i + 1);
            ASSERT_EQ(drawn.at(i).text, number);
            // Two pixels of the segment's width are not available to the number: a rect 13 wide
            // leaves 11.
            EXPECT_LE(metrics.horizontalAdvance(number), bar->SegmentRect(i).width() - 2) << number.toStdString();
            EXPECT_LE(drawn.at(i).needed, drawn.at(i).available) << number.toStdString();
        }
        // Picking the last segment brings it into view; the first then scrolls back.
        for (const int64_t pick : {c.segments - 1, int64_t(0)}) {
            // The last segment is picked first so that the strip has to scroll; picking segment 0
            // afterwards then proves that it scrolls back. Position is taken in the strip's
            // coordinates, which include the scrolling.
            bar->SetValue(pick);
            const QRect segment = bar->SegmentRect(pick);
            const int left = bar->mapTo(&strip, segment.topLeft()).x();
            EXPECT_GE(left, 0) << "segment " << pick + 1;
            EXPECT_LE(left + segment.width(), strip.viewport()->width()) << "segment " << pick + 1;
        }
    }
}

TEST(BarGraphControlFit, ThirtyTwoSegmentsIn396PixelsCutTheirNumbers)
{
    // The bar alone keeps its width: its report shows what the strip has to make room for.
    BarGraphControl bar;
    bar.segments = 32;
    bar.resize(396, 48);
    const QList<platform::DrawnText> drawn = bar.TextsDrawn();
    ASSERT_EQ(drawn.size(), 32);
    // 396 / 32 is 12.375, rounded out to a rect 13 wide, and two pixels less leave 11.
    EXPECT_EQ(drawn.at(0).available, 11);
    EXPECT_GT(drawn.at(31).needed, drawn.at(31).available) << "\"32\" does not fit 12.375 pixels";
    EXPECT_GT(bar.NeededWidth(), 396);
}

// The view is 516 wide, so two columns at each side frame 512 columns, one for each byte. Byte 0
// is at column 2 and byte 511 at column 513.
TEST(UniverseVisualizerPaint, FrameBarsAndCells)
{
    UniverseVisualizer view;
    view.resize(516, 39);
    QImage image = view.Render();
    EXPECT_EQ(image.pixelColor(0, 2), QColor(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(0xEE, 0xEE, 0xEE));
    view.SetData(QByteArray(""));
    EXPECT_EQ(view.Render(), image); // an empty block is as none

    // A byte of 0 still draws one black pixel, on row 36, so a block of zeros looks different from
    // no block.
    view.SetData(QByteArray(512, '\0'));
    image = view.Render();
    EXPECT_EQ(image.pixelColor(2, 36), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(513, 36), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(2, 35), QColor(0xEE, 0xEE, 0xEE));

    view.SetData(QByteArray(600, char(255)));
    image = view.Render();
    KeepPicture(image, QStringLiteral("universe-bars"));
    EXPECT_EQ(image.pixelColor(2, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(513, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(2, 3), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(image.pixelColor(514, 20), QColor(0xEE, 0xEE, 0xEE)); // bytes past 512 ignored

    view.SetMode(UniverseVisualizer::RGBPixels);
    // A cell takes three bytes and is three columns wide, so the first covers columns 2 to 4. The
    // second starts at column 5 with two bytes, and its absent blue counts as 0. With four bytes
    // the single one left over is not enough for a cell.
    view.SetData(QByteArray("\x10\x20\x30\x40\x50", 5));
    image = view.Render();
    EXPECT_EQ(image.pixelColor(2, 20), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(image.pixelColor(4, 20), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(image.pixelColor(5, 20), QColor(0x40, 0x50, 0x00));
    EXPECT_EQ(image.pixelColor(8, 20), QColor(0xEE, 0xEE, 0xEE));
    view.SetData(QByteArray("\x10\x20\x30\x40", 4)); // the last byte has no cell
    EXPECT_EQ(view.Render().pixelColor(5, 20), QColor(0xEE, 0xEE, 0xEE));

    // 512 bytes make 170 whole cells and leave two bytes over. Cell 170 starts at column 2 + 3 *
    // 170 = 512 and takes its red and green from bytes 510 and 511. It would reach column 514 but
    // is cut off after 513.
    QByteArray universe(512, char(0x11));
    universe[510] = char(0xA0);
    universe[511] = char(0xB0);
    view.SetData(universe);
    image = view.Render();
    KeepPicture(image, QStringLiteral("universe-cells"));
    EXPECT_EQ(image.pixelColor(512, 20), QColor(0xA0, 0xB0, 0x00));
    EXPECT_EQ(image.pixelColor(513, 20), QColor(0xA0, 0xB0, 0x00));
    EXPECT_EQ(image.pixelColor(514, 20), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(image.pixelColor(511, 3), QColor(0xEE, 0xEE, 0xEE));

    // The full block is still set, and column 20 had a cell in it a moment ago, so the background
    // colour here shows that an unknown mode draws no data.
    for (int64_t mode : {2, -1}) {
        view.SetMode(mode);
        EXPECT_EQ(view.Render().pixelColor(20, 20), QColor(0xEE, 0xEE, 0xEE)) << mode;
    }
}
