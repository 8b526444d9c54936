/*
 * Checks the debugging view by rendering it and reading single pixels, comparing colours and alpha
 * values with positions worked out from the fixture's geometry. The fixture builds a 400 by 400
 * window with a vertical splitter, a plain control and the view on top, and opens them without
 * painting. Most tests therefore call Render first, since that first paint makes the picture that
 * marks go into.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "Pixels.h"
#include "ScriptedUi.h"
#include "SmartSplitterDebugger.h"
#include "controls/SmartSplitter.h"
#include "platform/WindowControls.h"

namespace {

// A main screen of a known size, or one of which no picture can be made.
class Debugger : public SmartSplitterDebugger {
public:
    using SmartSplitterDebugger::SmartSplitterDebugger;
    // Tests may change this before the first Render, because the size is read when the picture is
    // made.
    QSize screen{640, 480};

protected:
    QSize ScreenSize() const override { return screen; }
};

using Pixels::Rgb;

// The alpha values expected below are 187 for lines and boxes, 221 for label boxes and 0 where
// nothing is marked.
int Alpha(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

class SplitterDebuggerTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 400);
        splitter = new SmartSplitter(&window);
        splitter->setGeometry(100, 0, 6, 400);
        splitter->MinLimitOffset = 20;
        splitter->MaxLimitOffset = 30;
        control = new QWidget(&window);
        control->setGeometry(200, 40, 30, 20);
        // Created last, so Qt stacks the view above the splitter and the control.
        view = new Debugger(&window);
        // Has to be on before the first Render, or that paint makes no picture.
        view->debug = true;
        platform::WindowControls::OpenControls(&window);
        // The scripted interface is one shared instance, so messages from earlier work must not be
        // counted in this test.
        ui.Reset();
    }

    QWidget window;
    SmartSplitter *splitter = nullptr;
    QWidget *control = nullptr;
    Debugger *view = nullptr;
    ScriptedUi &ui = ScriptedUi::Instance();
};

} // namespace

TEST_F(SplitterDebuggerTest, OpeningCoversTheWindowAndTheFirstPaintMakesAnEmptyPicture)
{
    EXPECT_EQ(view->geometry(), QRect(0, 0, 400, 400));
    EXPECT_FALSE(view->HasPicture());
    // This render is still clear, because Paint draws first and makes the picture afterwards.
    const QImage first = view->Render();
    EXPECT_TRUE(view->HasPicture());
    // The picture takes the screen's size, not the 400 by 400 of the view.
    EXPECT_EQ(view->Marks().size(), QSize(640, 480));
    EXPECT_EQ(Alpha(first, 100, 100), 0);
    EXPECT_EQ(Alpha(view->Render(), 100, 100), 0) << "nothing marked yet";
}

TEST_F(SplitterDebuggerTest, MarkSplitterDrawsLimitsOffsetsAndLabelsWhereTheyBelong)
{
    view->Render();
    view->markSplitter(splitter, 50, 300, true);
    // The limit rectangle gives x 50 to 300. The splitter's box, from 100 to 106, lies inside that
    // range and adds nothing to it.
    EXPECT_EQ(view->DrawnRegion(), QRect(QPoint(50, 0), QPoint(300, 400)));
    const QImage marks = view->Marks();
    // Splitter box, green, with the line opacity.
    EXPECT_EQ(Rgb(marks, 100, 100), 0x009600u);
    EXPECT_EQ(Alpha(marks, 100, 100), 187);
    // Offset lines, blue, at 70 and 270.
    EXPECT_EQ(Rgb(marks, 70, 300), 0x000096u);
    EXPECT_EQ(Rgb(marks, 270, 300), 0x000096u);
    // The colour pen is 2 pixels wide but the opacity pen is 1, so the column beside the line at
    // 70 has to stay clear.
    EXPECT_EQ(Alpha(marks, 69, 300), 0);
    // Limit rectangle, green, from 50 to 300.
    EXPECT_EQ(Rgb(marks, 50, 300), 0x009600u);
    // A rectangle from 50 that is 250 wide has its last column at 299, which leaves 300 clear.
    EXPECT_EQ(Rgb(marks, 299, 300), 0x009600u);
    EXPECT_EQ(Alpha(marks, 300, 300), 0);
    // Label boxes: "minLOffset=20" from x 70 at top 189; "maxLimit=300" ending at 300 with top 389.
    EXPECT_EQ(Alpha(marks, 70, 189), 221);
    // One row above the label, whose top is half of 400 less the box height of 11, that is 189.
    EXPECT_EQ(Alpha(marks, 75, 188), 0);
    EXPECT_EQ(Alpha(marks, 299, 389), 221);
    EXPECT_EQ(Alpha(marks, 272, 200), 0) << "the maxLOffset box ends at its line";
    EXPECT_EQ(Alpha(marks, 269, 200), 221);

    // Painted, only the drawn region shows: the label past it is cut.
    const QImage shown = view->Render();
    EXPECT_EQ(Alpha(shown, 100, 100), 187);
    EXPECT_EQ(Alpha(shown, 300, 300), 0);
}

TEST_F(SplitterDebuggerTest, LabelsAreMeasuredAndAlignedAndNegativeLimitsKeepTheirSign)
{
    view->Render();
    view->markSplitter(splitter, -5, 300, false);
    // Horizontal: the minLimit label starts at the splitter's left, at y -5.
    const QImage marks = view->Marks();
    // The box is 11 high from y -5, so it covers rows down to 5 and row 2 is inside it although
    // its top is cut off.
    EXPECT_EQ(Alpha(marks, 100, 2), 221);
    // The probe repeats the view's font, size and weight so that the text measures the same. The
    // added 2 is the box's margin.
    QImage probe(1, 1, QImage::Format_ARGB32);
    platform::Graphics g(&probe);
    g.SetTextFont(QStringLiteral("Geneva"));
    g.SetTextSize(9);
    g.SetBold(true);
    const int w = int(g.TextWidth(QStringLiteral("minLimit=-5")) + 2);
    EXPECT_EQ(Alpha(marks, 100 + w - 1, 2), 221);
    EXPECT_NE(Alpha(marks, 100 + w, 2), 221);
}

TEST_F(SplitterDebuggerTest, HiddenControlsAreCrossedAndMissingOnesRefused)
{
    view->Render();
    view->markControl(control);
    QImage marks = view->Marks();
    EXPECT_EQ(Rgb(marks, 200, 50), 0xC80000u);
    // The diagonals of the 30 by 20 box at (200, 40) would cross at (214, 49), so this pixel shows
    // whether there is an X.
    EXPECT_EQ(Alpha(marks, 214, 49), 0) << "a visible control has no X";
    control->hide();
    view->markControl(control);
    marks = view->Marks();
    EXPECT_EQ(Rgb(marks, 214, 49), 0xC80000u);
    const QRect before = view->DrawnRegion();
    view->markControl(nullptr);
    view->markSplitter(nullptr, 0, 10, true);
    // Comparing both the region and the whole picture shows that a null argument leaves no trace
    // in either.
    EXPECT_EQ(view->DrawnRegion(), before);
    EXPECT_EQ(view->Marks(), marks);
}

TEST_F(SplitterDebuggerTest, WithDebugOffNothingIsMadeOrDrawn)
{
    view->debug = false;
    view->Render();
    // An explicit clear must not make a picture either while debug is off.
    view->clearP();
    view->markControl(control);
    view->markSplitter(splitter, 50, 300, true);
    EXPECT_FALSE(view->HasPicture());
    EXPECT_EQ(Alpha(view->Render(), 100, 100), 0);
}

TEST_F(SplitterDebuggerTest, ANewSizeShowsTheOldMarksOnceThenClears)
{
    view->Render();
    view->markControl(control);
    view->resize(300, 300);
    // The first render at the new size still shows the line's 187 and then wipes it, so the second
    // one is clear.
    EXPECT_EQ(Alpha(view->Render(), 200, 50), 187);
    EXPECT_EQ(Alpha(view->Render(), 200, 50), 0);
    view->markControl(control);
    view->clearP();
    EXPECT_EQ(Alpha(view->Render(), 200, 50), 0) << "cleared";
}

TEST_F(SplitterDebuggerTest, APictureThatCannotBeMadeIsReportedOnce)
{
    // QImage cannot be made with a negative size, which stands for a lack of memory here.
    view->screen = QSize(-1, -1);
    view->Render();
    view->clearP();
    view->clearP();
    EXPECT_FALSE(view->HasPicture());
    // The first paint and the two calls each try and fail, yet the message appears once.
    EXPECT_EQ(ui.CountOf(QStringLiteral("message")), 1);
    EXPECT_EQ(ui.LastMessage(),
              QStringLiteral("CanvasSmartSplitterDebugger can not be initialized.   Not enough available memory."));
    view->markControl(control);
    EXPECT_EQ(Alpha(view->Render(), 200, 50), 0);
}
