#include <QPainter>
#include <gtest/gtest.h>

#include "Colors.h"
#include "RecordingPaintDevice.h"
#include "controls/BrevantUIDrawing.h"
#include "controls/ColorExtensions.h"
#include "controls/GraphicsExtensions.h"
#include "controls/Polygons.h"
#include "platform/Colors.h"
#include "platform/Graphics.h"

using namespace GraphicsExtensions;

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// A drawing context over a recording device, with a 12-pixel font.
class DrawingTest : public testing::Test {
protected:
    DrawingTest() : device(400, 200), painter(&device), g(&painter, 400, 200) { g.SetTextSize(12); }

    QList<RecordingPaintEngine::TextCall> &Texts() { return device.Engine().texts; }
    QStringList TextsDrawn()
    {
        QStringList list;
        for (const auto &t : Texts())
            list.append(t.text);
        return list;
    }
    // A text of this font that is at least width pixels wide.
    QString TextAtLeast(double width)
    {
        QString text;
        while (g.TextWidth(text) < width)
            text += QLatin1Char('m');
        return text;
    }

    RecordingPaintDevice device;
    QPainter painter;
    platform::Graphics g;
};

} // namespace

TEST_F(DrawingTest, CenteredStringsStartHalfTheirWholeWidthLeft)
{
    const QString text = "Playback 12";
    const int64_t w = int64_t(g.TextWidth(text));
    EXPECT_EQ(DrawCenteredString(g, text, 100, 50), w / 2);
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_DOUBLE_EQ(Texts()[0].at.x(), 100 - double(w) / 2);
    EXPECT_DOUBLE_EQ(Texts()[0].at.y(), 50);

    EXPECT_EQ(DrawFullyCenteredString(g, text, 100, 50), w / 2);
    ASSERT_EQ(Texts().size(), 2);
    EXPECT_NEAR(Texts()[1].at.y(), 50 + g.TextAscent() - g.TextHeight() / 2, 1e-9);
}

TEST_F(DrawingTest, PrintDrawsPiecesOneAfterAnother)
{
    PrintOrigin(g, 8, 14, 99999);
    Print(g, "Playback: ");
    PrintBold(g, "Main");
    PrintSpace(g, 14);
    PrintItalic(g, "Time: ");
    ASSERT_EQ(TextsDrawn(), QStringList({"Playback: ", "Main", "Time: "}));
    EXPECT_EQ(Texts()[0].at, QPointF(8, 14));
    EXPECT_FALSE(Texts()[0].font.bold());
    EXPECT_TRUE(Texts()[1].font.bold());
    EXPECT_TRUE(Texts()[2].font.italic());
    EXPECT_FALSE(Texts()[2].font.bold());
    const int64_t afterFirst = 8 + int64_t(g.TextWidth("Playback: "));
    EXPECT_EQ(Texts()[1].at.x(), afterFirst);
    EXPECT_TRUE(g.Italic()); // the style stays set
}

TEST_F(DrawingTest, PieceAtTheLineEndIsShortenedAndTheRestOfTheLineSuppressed)
{
    PrintOrigin(g, 8, 14, 100);
    const QString first = TextAtLeast(60);
    Print(g, first);
    const int64_t x = Cursor().printX;
    ASSERT_LT(x, 108);
    Print(g, TextAtLeast(50) + "abc");
    ASSERT_EQ(Texts().size(), 2);
    EXPECT_EQ(Texts()[0].text, first);
    const QString shortened = Texts()[1].text;
    EXPECT_TRUE(shortened.endsWith(kEllipsis));
    EXPECT_LT(double(x) + g.TextWidth(shortened), 108);
    EXPECT_TRUE(Cursor().truncated);

    Print(g, "more");
    EXPECT_EQ(Texts().size(), 2);

    PrintCR(g);
    EXPECT_FALSE(Cursor().truncated);
    EXPECT_EQ(Cursor().printX, 8);
    EXPECT_EQ(Cursor().printY, int64_t(14 + g.TextHeight()));
    Print(g, "next");
    ASSERT_EQ(Texts().size(), 3);
    EXPECT_EQ(Texts()[2].text, "next");
    EXPECT_EQ(Texts()[2].at, QPointF(8, Cursor().printY));
}

TEST_F(DrawingTest, MaximumWidthShortensOnlyThatPiece)
{
    PrintOrigin(g, 8, 14, 100);
    Print(g, "ab");
    const int64_t x = Cursor().printX;
    Print(g, TextAtLeast(60), 30);
    ASSERT_EQ(Texts().size(), 2);
    EXPECT_TRUE(Texts()[1].text.endsWith(kEllipsis));
    EXPECT_LT(g.TextWidth(Texts()[1].text), 31);
    EXPECT_FALSE(Cursor().truncated);
    EXPECT_EQ(Cursor().limitX, 108); // restored
    Print(g, "x", 30);
    EXPECT_EQ(Texts().size(), 3);
    EXPECT_GT(Cursor().printX, x);
}

TEST_F(DrawingTest, ZeroMaximumWidthShortensAtTheLineEndButLaterPiecesDraw)
{
    PrintOrigin(g, 0, 14, 40);
    Print(g, TextAtLeast(80), 0);
    EXPECT_TRUE(Texts()[0].text.endsWith(kEllipsis));
    EXPECT_FALSE(Cursor().truncated);
    Print(g, "x", 0);
    EXPECT_EQ(Texts().size(), 2);
}

TEST_F(DrawingTest, LineMarkerStartsNewLines)
{
    PrintOrigin(g, 10, 20, 99999);
    const int64_t lineHeight = int64_t(20 + g.TextHeight()) - 20;
    Print(g, "Name\\nUniverse: ");
    Print(g, "3");
    ASSERT_EQ(TextsDrawn(), QStringList({"Name", "Universe: ", "3"}));
    EXPECT_EQ(Texts()[1].at, QPointF(10, 20 + lineHeight));
    EXPECT_EQ(Texts()[2].at.y(), 20 + lineHeight);

    // A marker at the end ends the line after the text.
    PrintOrigin(g, 10, 20, 99999);
    Print(g, "Priority: 100\\n");
    Print(g, "after");
    EXPECT_EQ(Texts().last().text, "after");
    EXPECT_EQ(Texts().last().at, QPointF(10, 20 + lineHeight));
}

TEST_F(DrawingTest, PieceThatNeverFitsIsEllipsisAlone)
{
    PrintOrigin(g, 0, 14, 99999);
    PrintSpace(g, 99999 + 5); // past the limit: the next piece cannot fit at all
    Print(g, "Cue");
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_EQ(Texts()[0].text, kEllipsis);
}

TEST_F(DrawingTest, WrappedPrintKeepsItsText)
{
    PrintOrigin(g, 0, 14, 99999);
    Print(g, "a long line that wraps", 50, true);
    QString all;
    for (const auto &t : Texts())
        all += t.text;
    EXPECT_FALSE(all.contains(kEllipsis));
    EXPECT_GT(Texts().size(), 1) << "wrapped into lines of at most 50 pixels";
}

TEST_F(DrawingTest, RoundButtonFitsItsCaption)
{
    const QString caption = TextAtLeast(30);
    const int64_t captionWidth = int64_t(g.TextWidth(caption));
    const int64_t face = BrevantUIHelpers::DrawRoundButton(g, caption, 10, 20, 200, 20, Qt::white, Qt::gray,
                                                           Qt::black, true, true);
    EXPECT_EQ(face, captionWidth + 24);
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_EQ(Texts()[0].text, caption);
    EXPECT_EQ(Texts()[0].at.x(), 20);
    EXPECT_EQ(Texts()[0].color, QColor(Qt::black));

    // The arrow sits at the given width's right end, not the fitted face's.
    bool arrow = false;
    for (const auto &shape : device.Engine().shapes)
        if (shape.kind == "polygon" && shape.points.size() == 3) {
            arrow = true;
            EXPECT_EQ(shape.points[0], QPointF(198, 27));
            EXPECT_EQ(shape.points[1], QPointF(204, 27));
            EXPECT_EQ(shape.points[2], QPointF(201, 33));
            EXPECT_EQ(shape.brush, QColor(Qt::black));
        }
    EXPECT_TRUE(arrow);
}

TEST_F(DrawingTest, RoundButtonShortensALongCaption)
{
    const int64_t face = BrevantUIHelpers::DrawRoundButton(g, TextAtLeast(300), 0, 0, 100, 20, Qt::white,
                                                           Qt::gray, Qt::black, false, false);
    EXPECT_EQ(face, 100);
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_TRUE(Texts()[0].text.endsWith(kEllipsis));
    EXPECT_LE(g.TextWidth(Texts()[0].text), 80);
}

TEST_F(DrawingTest, ForeColorSwapTwiceRestores)
{
    g.SetDrawingColor(Qt::red);
    QColor other = Qt::blue;
    BrevantUIHelpers::ForeColorSwap(g, other);
    EXPECT_EQ(g.DrawingColor(), QColor(Qt::blue));
    EXPECT_EQ(other, QColor(Qt::red));
    BrevantUIHelpers::ForeColorSwap(g, other);
    EXPECT_EQ(g.DrawingColor(), QColor(Qt::red));
    EXPECT_EQ(other, QColor(Qt::blue));
}

TEST(DrawingHelpers, MarkerPolygons)
{
    EXPECT_EQ(BrevantUIHelpers::PolygonDownArrow(QRect(10, 20, 6, 6)),
              QPolygon({QPoint(10, 20), QPoint(16, 20), QPoint(13, 26)}));
    EXPECT_EQ(BrevantUIHelpers::PolygonDownArrow(QRect(0, 0, 5, 4)),
              QPolygon({QPoint(0, 0), QPoint(5, 0), QPoint(2, 4)}));
    EXPECT_EQ(Polygons::PlaybackTriangle(10, 10), QPolygon({QPoint(6, 5), QPoint(16, 10), QPoint(6, 15)}));
    EXPECT_EQ(Polygons::PlaybackTriangleBorder(10, 10), QPolygon({QPoint(5, 3), QPoint(18, 10), QPoint(5, 17)}));
}

TEST(DrawingHelpers, ColorMixing)
{
    const QColor black = platform::ColorFromRGBT(0, 0, 0);
    const QColor white = platform::ColorFromRGBT(255, 255, 255);
    EXPECT_EQ(ColorExtensions::Mix(black, white, 0.5), platform::ColorFromRGBT(0x7F, 0x7F, 0x7F));
    EXPECT_EQ(ColorExtensions::Mix(black, white, 0), black);
    EXPECT_EQ(ColorExtensions::Mix(black, white, 1), white);
    const QColor red = platform::ColorFromRGBT(255, 0, 0, 0x80);
    const QColor mixed = ColorExtensions::Mix(red, platform::ColorFromRGBT(0, 0, 100), 0.25);
    EXPECT_EQ(mixed, platform::ColorFromRGBT(191, 0, 25));
    EXPECT_EQ(platform::Transparency(mixed), 0);
}

TEST(DrawingHelpers, PackedColours)
{
    const QColor c = platform::ColorFromRGBT(0x11, 0x22, 0x33);
    EXPECT_EQ(Colors::ColorToUInt32(c), 0x00332211u);
    EXPECT_EQ(Colors::UInt32ToColor(0x00332211u), c);
    const QColor clear = platform::ColorFromRGBT(1, 2, 3, 0xFF);
    EXPECT_EQ(Colors::ColorToUInt32(clear), 0xFF030201u);
    EXPECT_EQ(Colors::UInt32ToColor(0xFF030201u), clear);
    EXPECT_EQ(Colors::UInt32ToColor(0xFF000000u), platform::ColorFromValue(0xFF000000u));
}

// A target list of thousands of items is one piece of tens of thousands of characters: the fitting
// beginning is kept. How long finding it takes is timed by the PrintLongPiece benchmark.
TEST_F(DrawingTest, AVeryLongPieceKeepsTheLongestFittingBeginning)
{
    QString items;
    for (int i = 1; i <= 16384; i += 2)
        items += (items.isEmpty() ? "" : ", ") + QString::number(i);
    ASSERT_GT(items.size(), 40000);
    for (const int64_t limit : {int64_t(1), int64_t(37), int64_t(300)}) {
        SCOPED_TRACE(limit);
        Texts().clear();
        PrintOrigin(g, 8, 14, 99999);
        PrintBold(g, items, limit);
        ASSERT_EQ(Texts().size(), 1);
        const QString drawn = Texts()[0].text;
        ASSERT_TRUE(drawn.endsWith(kEllipsis));
        const QString kept = drawn.chopped(1);
        EXPECT_TRUE(items.startsWith(kept));
        if (limit == 1) {
            EXPECT_EQ(drawn, kEllipsis) << "too narrow for anything: the ellipsis alone";
            continue;
        }
        // It fits before x + limit + 1, and one character more would not.
        EXPECT_LT(8 + g.TextWidth(drawn), 8 + limit + 1);
        EXPECT_GE(8 + g.TextWidth(items.left(kept.size() + 1) + kEllipsis), 8 + limit + 1);
    }
    // A short piece that fits is drawn whole.
    Texts().clear();
    PrintOrigin(g, 8, 14, 99999);
    Print(g, "1-3, 5", 300);
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_EQ(Texts()[0].text, "1-3, 5");
}

TEST(DrawingHelpers, SourceColours)
{
    const std::pair<int, uint32_t> cases[] = {
        {0, 0x888888},  {1, 0x40DBFF}, {8, 0xFF4040}, {12, 0x4070FF}, {23, 0x5940FF},
        {32, 0xC2FF40}, {33, 0xFF0000}, {254, 0xFF0000}, {255, 0xFFFFFF},
    };
    for (const auto &[source, rgb] : cases) {
        const QColor color = BrevantUIHelpers::GetSourceColor(uint8_t(source));
        EXPECT_EQ(color, platform::ColorFromRGBT(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF))) << source;
        EXPECT_EQ(platform::Transparency(color), 0);
    }
}
