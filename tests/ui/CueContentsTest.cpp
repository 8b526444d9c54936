/*
 * Checks how a cue's channels become a header and a grid of small cells, and how the panel's
 * height follows that grid. A test typically builds a cue, wraps it with Data, hands it to the
 * panel through CopyToFields, then reads the view's counters and height or probes pixels of the
 * image from Render. The numbers share one geometry: cells are 30 pixels square on a 32 pixel
 * pitch, starting at (8, 30), so r rows give a height of 30 + 32 * r. A zone has to be set before
 * the copy that is meant to use it.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "CueTabTesting.h"
#include "Pixels.h"
#include "editors/cues/CueContentsPanel.h"
#include "editors/cues/CueContentsView.h"
#include "platform/Fonts.h"
#include "platform/Graphics.h"

namespace {

using namespace CueTabTesting;

// These colours carry no alpha bits. QColor built from a QRgb ignores alpha and is opaque, so the
// same values serve for drawing and for comparing.
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kOutline = 0xCCCCCC;
constexpr QRgb kDots = 0xAAAAAA;
constexpr QRgb kNumberGrey = 0x888888;
constexpr QRgb kLevelGrey = 0x444444;

// What a cell at (x, y) shows in a rendered grid: a channel cell (white inside its grey outline), a
// blank cell (three grey dots on nothing) or nothing.
enum class CellSeen { Channel, Blank, Nothing };

// Tells the cells apart by a few pixels, with (x, y) as the cell's top left corner. Shifting the
// grid origin or pitch makes the probes miss and report Nothing.
CellSeen SeenAt(const QImage &image, int x, int y)
{
    // The probes are the middle of the left edge and a point near the corner, which stays clear of
    // the centred number and level.
    if (Pixels::Rgb(image, x, y + 15) == kOutline && Pixels::Rgb(image, x + 2, y + 2) == kWhite)
        return CellSeen::Channel;
    // The dots are counted in a 15 by 3 strip across the middle, so their exact shape is free. The
    // corner must be fully transparent, which rules out a filled cell.
    if (Pixels::Count(image, QRect(x + 8, y + 14, 15, 3), kDots) >= 6 && qAlpha(image.pixel(x + 2, y + 2)) == 0)
        return CellSeen::Blank;
    return CellSeen::Nothing;
}

class CueContentsTest : public testing::Test {
protected:
    CueContentsView *View() { return panel.ContentsView(); }
    CueContentsPanel panel;
};

TEST_F(CueContentsTest, ColumnsAndHeightFollowTheWidth)
{
    // Qt holds back resize events while a widget is hidden, so the panel is shown before its width
    // is changed.
    panel.show();
    EXPECT_EQ(panel.contentHeight(), 374); // as designed, before the first cue
    panel.CopyToFields(Data(Cue(20, MaskRange(1, 20))), false);
    EXPECT_EQ(View()->mColumns, 13);
    // The right edge of the thirteenth cell: 8 + 32 * 12 + 30 = 422.
    EXPECT_EQ(View()->mLastX, 422);
    EXPECT_EQ(View()->height(), 94);
    EXPECT_EQ(panel.height(), 94);

    // Narrower than one cell: every cell would start a row, and the view keeps one row.
    panel.resize(45, panel.height());
    EXPECT_EQ(View()->width(), 45);
    EXPECT_EQ(View()->mColumns, 0);
    EXPECT_EQ(View()->height(), 62);
}

TEST_F(CueContentsTest, WideningRaisesSizeChangedOnlyWhenTheHeightChanges)
{
    panel.show();
    panel.CopyToFields(Data(Cue(30, MaskRange(1, 30))), false);
    ASSERT_EQ(panel.contentHeight(), 126); // 13 columns, 3 rows
    // The spy starts after the first copy, so only size changes caused by the resizes below are
    // counted.
    QSignalSpy spy(&panel, &CueContentsPanel::SizeChanged);
    panel.resize(550, panel.height());
    // Thirty cells over 16 columns need two rows instead of three, so the height drops from 126 to
    // 94 and the signal is raised.
    EXPECT_EQ(View()->mColumns, 16);
    EXPECT_EQ(View()->height(), 94);
    EXPECT_EQ(panel.height(), 94);
    EXPECT_EQ(spy.count(), 1);
    panel.resize(600, panel.height());
    // Thirty cells over 18 columns still need two rows, so the height stays at 94 and the count
    // stays at one.
    EXPECT_EQ(View()->mColumns, 18);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(CueContentsTest, TheTenChannelExampleDrawsBlanksForSkippedRuns)
{
    panel.show();
    auto cue = Cue(10, Mask({1, 2, 3, 7, 8}));
    panel.CopyToFields(Data(cue), false);
    EXPECT_EQ(View()->HeaderText(), "5 Recorded Channels");
    const QImage image = View()->Render();
    // Channels 4 to 6 collapse into one blank and 9 to 10 into another, so ten channels take seven
    // cells and the eighth position is empty.
    const QList<CellSeen> expected{CellSeen::Channel, CellSeen::Channel, CellSeen::Channel, CellSeen::Blank,
                                   CellSeen::Channel, CellSeen::Channel, CellSeen::Blank, CellSeen::Nothing};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(SeenAt(image, 8 + 32 * i, 30), expected[i]) << "cell at x " << 8 + 32 * i;
    EXPECT_EQ(SeenAt(image, 200, 30), CellSeen::Blank); // the trailing blank
    EXPECT_EQ(SeenAt(image, 8, 62), CellSeen::Nothing);
    // The header is drawn in black above the grid.
    EXPECT_GT(Pixels::Count(image, QRect(8, 5, 200, 20), 0x000000), 20);
}

TEST_F(CueContentsTest, EveryCellTheGridDrawsIsCounted)
{
    panel.show();
    // Thirteen recorded channels fill the first row; the trailing blank starts a second one.
    panel.CopyToFields(Data(Cue(14, MaskRange(1, 13))), false);
    EXPECT_EQ(View()->mCells, 14);
    EXPECT_EQ(View()->height(), 94);
    EXPECT_EQ(SeenAt(View()->Render(), 8, 62), CellSeen::Blank);

    // A preset whose own mask is empty, under a zone of 40 channels, shows the zone's 40 cells: the
    // height makes room for all of them.
    auto preset = Cue(64, QByteArray(), CueResource::kPreset);
    panel.zone(Zone(MaskRange(1, 40)));
    panel.CopyToFields(Data(preset), false);
    EXPECT_EQ(View()->HeaderText(), "40 Channels in Zone");
    EXPECT_EQ(View()->mCells, 41); // 40 channels and the trailing blank for 41 to 64
    EXPECT_EQ(View()->height(), 30 + 32 * 4);
    const QImage image = View()->Render();
    // With 13 columns, channel 40 has index 39, which is row 3, column 0.
    EXPECT_EQ(SeenAt(image, 8 + 32 * 0, 30 + 32 * 3), CellSeen::Channel); // channel 40
    EXPECT_EQ(SeenAt(image, 8 + 32 * 1, 30 + 32 * 3), CellSeen::Blank);
}

TEST_F(CueContentsTest, HeadersSayWhatTheObjectHolds)
{
    struct Case {
        const char *name;
        std::shared_ptr<CueResource> cue;
        std::shared_ptr<ZoneResource> zone;
        QString header;
    };
    auto stream = Cue(12, QByteArray(), CueResource::kStream);
    // The duration counts fortieths of a second: 2610 / 40 = 65.25 seconds, shown as 1 minute and
    // 5.25 seconds.
    stream->streamDuration = 2610;
    auto unknown = Cue(8, Mask({1}));
    unknown->type = 7;
    // With a zone set, the header counts the zone's channels and not the recorded ones: the cue
    // recording channel 2 under a zone of channel 3 still reads as one channel. A cue of zero
    // channels reads "0 Channels", unlike one that has channels but recorded none.
    const QList<Case> cases{
        {"all recorded", Cue(6, MaskRange(1, 6)), nullptr, "6 Channels"},
        {"some recorded", Cue(8, Mask({5})), nullptr, "1 Recorded Channels"},
        {"none recorded", Cue(8, QByteArray()), nullptr, "No Channels"},
        {"no channels at all", Cue(0, QByteArray()), nullptr, "0 Channels"},
        {"one in zone", Cue(8, Mask({2})), Zone(Mask({3})), "1 Channel in Zone"},
        {"many in zone", Cue(64, Mask({2})), Zone(MaskRange(1, 24)), "24 Channels in Zone"},
        {"empty zone", Cue(8, Mask({2})), Zone(QByteArray(4, '\0')), "No channels are defined in Zone Settings"},
        {"stream", stream, nullptr, "12 Channels of Streaming Data (1 minutes 5.25 seconds)"},
        {"unknown type", unknown, nullptr, ""},
    };
    for (const Case &c : cases) {
        // Set on every pass, null included, so that no zone carries over from the previous case.
        panel.zone(c.zone);
        panel.CopyToFields(Data(c.cue), false);
        EXPECT_EQ(View()->HeaderText(), c.header) << c.name;
    }
    // A stream cue shows its header and no grid, at one row.
    panel.zone(nullptr);
    panel.CopyToFields(Data(stream), false);
    EXPECT_EQ(View()->height(), 62);
    EXPECT_EQ(SeenAt(View()->Render(), 8, 30), CellSeen::Nothing);
}

TEST_F(CueContentsTest, ALoneChannelSitsBetweenBlanks)
{
    panel.show();
    panel.CopyToFields(Data(Cue(8, Mask({5}))), false);
    const QImage image = View()->Render();
    EXPECT_EQ(SeenAt(image, 8, 30), CellSeen::Blank);
    EXPECT_EQ(SeenAt(image, 40, 30), CellSeen::Channel);
    EXPECT_EQ(SeenAt(image, 72, 30), CellSeen::Blank);
    EXPECT_EQ(SeenAt(image, 104, 30), CellSeen::Nothing);
}

TEST_F(CueContentsTest, LevelsShowAsPercentagesInTheirColours)
{
    panel.show();
    auto cue = Cue(3, MaskRange(1, 3));
    // The explicit length is needed because the first level is a zero byte, which would otherwise
    // end the string. 0x80 is 128 of 255, about 50.2 percent, and shows as 50; 0xFF shows as FL.
    cue->levels = QByteArray("\x00\x80\xFF", 3);
    panel.CopyToFields(Data(cue), false);
    const QImage image = View()->Render();
    // Each cell as drawn from its expected texts: the number in grey, the level bold, both centred.
    const QStringList levels{"0", "50", "FL"};
    for (int i = 0; i < 3; ++i) {
        const int x = 8 + 32 * i;
        QImage expected(30, 30, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        platform::Graphics g(&expected);
        g.SetDrawingColor(QColor(kWhite));
        g.FillRect(0, 0, 30, 30);
        g.SetDrawingColor(QColor(kOutline));
        g.DrawRect(0, 0, 30, 30);
        g.SetTextSize(10);
        g.SetDrawingColor(QColor(kNumberGrey));
        const QString number = QString::number(i + 1);
        g.DrawText(number, (30 - std::floor(g.TextWidth(number))) / 2.0, 11);
        g.SetBold(true);
        g.SetTextSize(14);
        g.SetDrawingColor(QColor(kLevelGrey));
        g.DrawText(levels[i], (30 - std::floor(g.TextWidth(levels[i]))) / 2.0, 26);
        // QImage equality covers the format as well as the pixels, so the expected image must use
        // the format that Render returns.
        EXPECT_EQ(image.copy(x, 30, 30, 30), expected) << levels[i].toStdString();
        // Guards against a match between two cells that both lack their text.
        EXPECT_GT(Pixels::Count(image, QRect(x, 30, 30, 30), kLevelGrey), 3);
    }
}

TEST_F(CueContentsTest, ARepaintDrawsOnlyTheCellsOfItsAreas)
{
    panel.show();
    panel.CopyToFields(Data(Cue(20, MaskRange(1, 20))), false);
    // This area lies wholly inside the second cell, which spans x 40 to 69 and y 30 to 59.
    const QImage one = View()->Render({QRect(45, 35, 4, 4)});
    EXPECT_EQ(SeenAt(one, 8, 30), CellSeen::Nothing);
    EXPECT_EQ(SeenAt(one, 40, 30), CellSeen::Channel);
    EXPECT_EQ(SeenAt(one, 72, 30), CellSeen::Nothing);
    EXPECT_EQ(SeenAt(one, 40, 62), CellSeen::Nothing);
    // Every area of the paint is drawn, not only the first.
    const QImage two = View()->Render({QRect(10, 35, 2, 2), QRect(108, 67, 2, 2)});
    EXPECT_EQ(SeenAt(two, 8, 30), CellSeen::Channel);
    EXPECT_EQ(SeenAt(two, 104, 62), CellSeen::Channel);
    EXPECT_EQ(SeenAt(two, 8, 62), CellSeen::Nothing);
    EXPECT_EQ(SeenAt(two, 40, 30), CellSeen::Nothing);
}

TEST_F(CueContentsTest, NothingValidClearsTheTab)
{
    panel.show();
    panel.CopyToFields(Data(Cue(30, MaskRange(1, 30))), false);
    ASSERT_EQ(panel.height(), 126);
    QSignalSpy spy(&panel, &CueContentsPanel::SizeChanged);
    panel.CopyToFields(QVariant(), false);
    EXPECT_EQ(panel.contentHeight(), 62);
    EXPECT_EQ(panel.height(), 62);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(panel.mCue, nullptr);

    auto unread = Cue(30, MaskRange(1, 30));
    // A cue not marked valid is treated like no cue at all.
    unread->valid = false;
    panel.CopyToFields(Data(unread), false);
    EXPECT_EQ(View()->cue(), nullptr);

    // A refresh redraws the cue held; with none held it clears.
    auto cue = Cue(30, MaskRange(1, 30));
    panel.CopyToFields(Data(cue), false);
    cue->mask = MaskRange(1, 10);
    panel.CopyToFields(Data(cue), true);
    EXPECT_EQ(panel.height(), 62);
    // Ten recorded channels and one blank for 11 to 30.
    EXPECT_EQ(View()->mCells, 11);
    panel.ClearFields();
    // The passed cue is valid, yet a refresh does not adopt it when the panel holds none.
    panel.CopyToFields(Data(Cue(30, MaskRange(1, 30))), true);
    EXPECT_EQ(View()->cue(), nullptr);
}

TEST_F(CueContentsTest, TheCueMayComeAsEitherPointer)
{
    panel.show();
    auto cue = Cue(30, MaskRange(1, 30));
    // QVariant stores the exact pointer type it is given, so this form is tested apart from the
    // one Data makes. The comparison checks that the view holds the very same object.
    panel.CopyToFields(QVariant::fromValue(cue), false);
    EXPECT_EQ(View()->cue(), cue);
    panel.CopyToFields(Data(cue), false);
    EXPECT_EQ(View()->cue(), cue);
    panel.CopyToFields(QVariant(QStringLiteral("not a cue")), false);
    EXPECT_EQ(View()->cue(), nullptr);
}

TEST_F(CueContentsTest, AZoneShowsFromTheNextCopy)
{
    panel.show();
    auto cue = Cue(40, MaskRange(1, 30));
    panel.CopyToFields(Data(cue), false);
    ASSERT_EQ(panel.height(), 126);
    panel.zone(Zone(MaskRange(1, 5)));
    // Setting the zone alone leaves the three row layout in place; the copy below shrinks it to
    // one row.
    EXPECT_EQ(panel.height(), 126);
    panel.CopyToFields(Data(cue), false);
    EXPECT_EQ(panel.height(), 62);
    EXPECT_EQ(View()->HeaderText(), "5 Channels in Zone");
}

} // namespace
