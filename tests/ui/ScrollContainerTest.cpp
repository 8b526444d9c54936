/*
 * Checks how a scrolling container ties together its canvas, its vertical bar and the panels
 * embedded in it. The expected numbers rest on a one-pixel border on each side and a bar 15 pixels
 * wide. The bar's range is the content height less the canvas height, and a panel's y is its place
 * in the content less the bar's value. Resizing, embedding or setting the content height changes
 * the range, and the value and the panel's position must follow. The later tests repeat this for
 * containers placed, or resized, while hidden.
 */
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"

namespace {

class ScrollContainerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The window is the parent and deletes the view, so the raw pointer needs no delete. It is
        // made before show() because a child added to a window already shown stays hidden until it
        // is shown itself.
        view = new ScrollContainer(&window);
        window.resize(400, 400);
        window.show();
    }
    int CanvasHeight() const { return view->ScrollCanvas()->height(); }
    QWidget window;
    ScrollContainer *view = nullptr;
};

TEST_F(ScrollContainerTest, TheBarNarrowsTheCanvasOnceAndHidingResetsTheContent)
{
    // The test sets no size, so this fixes the one the view starts with: 300 by 300, less 2 for
    // the borders, and less 15 more in width for the bar.
    EXPECT_EQ(view->ScrollCanvas()->size(), QSize(283, 298));
    // Set first, so that the zeros expected below come from hiding the bar and not from content
    // that was never there.
    view->contentHeight(1000);
    view->scrollBarVisible(false);
    EXPECT_EQ(view->ScrollCanvas()->width(), 298);
    EXPECT_EQ(view->contentHeight(), 0);
    EXPECT_EQ(view->ScrollBarV()->maximum(), 0);
    view->scrollBarVisible(true);
    view->scrollBarVisible(true);
    EXPECT_EQ(view->ScrollCanvas()->width(), 283) << "never narrowed twice";
}

TEST_F(ScrollContainerTest, StepsAndRangeFollowTheCanvasHeight)
{
    struct Steps {
        int containerHeight;
        int page;
        int line;
    };
    // The values fit a page of nine tenths of the canvas and a line of a tenth of the page, both
    // rounded up: 298 gives 268.2, so 269, then 26.9, so 27. The last case leaves a canvas of no
    // height, where both steps are 0.
    for (const Steps &s : {Steps{300, 269, 27}, Steps{102, 90, 9}, Steps{158, 141, 15}, Steps{12, 9, 1}, Steps{2, 0, 0}}) {
        SCOPED_TRACE(s.containerHeight);
        view->resize(300, s.containerHeight);
        EXPECT_EQ(CanvasHeight(), s.containerHeight - 2);
        EXPECT_EQ(view->ScrollBarV()->pageStep(), s.page) << "resizing recomputes at once";
        EXPECT_EQ(view->ScrollBarV()->singleStep(), s.line);
    }
    // The loop ended with an empty canvas; the maxima below need one of 298 again, as in 1000 -
    // 298 = 702. Content that fits gives 0, never a negative range.
    view->resize(300, 300);
    for (auto [content, maximum] : {std::pair{1000, 702}, {299, 1}, {298, 0}, {200, 0}}) {
        view->contentHeight(content);
        EXPECT_EQ(view->ScrollBarV()->maximum(), maximum) << content;
    }
}

TEST_F(ScrollContainerTest, TheWheelAndTheBarMoveTheEmbeddedPanel)
{
    auto *panel = new QWidget;
    panel->resize(50, 1000);
    view->EmbedPanel(panel, 0, 0, true);
    ASSERT_EQ(view->ScrollBarV()->maximum(), 702);
    view->ScrollBarV()->setValue(650);
    EXPECT_EQ(panel->y(), -650);

    struct Wheel {
        int qtDelta;
        // The value after the step, which starts from where the case before left the bar: 650 +
        // 100 is held at 702, 702 - 1000 is held at 0, 0 stays, and 0 + 40 gives 40. Reordering
        // the cases changes the results.
        int value;
    };
    // Qt's delta is positive away from the user, which scrolls back towards the top.
    for (const Wheel &w : {Wheel{-100, 702}, Wheel{1000, 0}, Wheel{0, 0}, Wheel{-40, 40}}) {
        QWheelEvent event(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(0, 0), QPoint(0, w.qtDelta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
        // Accepted even when the value does not move; Qt passes an ignored wheel event on to the
        // parent widget.
        EXPECT_TRUE(event.isAccepted());
        EXPECT_EQ(view->ScrollBarV()->value(), w.value) << w.qtDelta;
        EXPECT_EQ(view->currentValue, w.value);
        EXPECT_EQ(panel->y(), -w.value);
    }

    // A drag of the bar's thumb scrolls live.
    QScrollBar *bar = view->ScrollBarV();
    // With the slider down, a bar without tracking would keep its value until release, so the two
    // positions checked before release show that the panel follows during the drag.
    bar->setSliderDown(true);
    bar->setSliderPosition(300);
    EXPECT_EQ(panel->y(), -300);
    bar->setSliderPosition(310);
    EXPECT_EQ(panel->y(), -310);
    bar->setSliderDown(false);

    // A lowered maximum pulls the value down, and the content follows.
    view->contentHeight(400);
    // 400 - 298 = 102, below the 310 the drag left.
    EXPECT_EQ(view->currentValue, 102);
    EXPECT_EQ(panel->y(), -102);
}

TEST_F(ScrollContainerTest, EmbeddingPlacesInContentCoordinatesAndGrowsOnly)
{
    view->contentHeight(1000);
    view->ScrollBarV()->setValue(100);
    auto *first = new QWidget;
    first->resize(10, 50);
    view->EmbedPanel(first, 0, 40, true);
    // Top 40 in the content, with the bar at 100, lies at 40 - 100 = -60 on the canvas.
    EXPECT_EQ(first->pos(), QPoint(0, -60));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->width(), 283);

    // On the stack although it has a parent: it is destroyed at the end of the test body, before
    // the fixture's window, and so leaves the parent's children in time not to be deleted twice.
    ScrollContainer fresh(&window);
    // The bottoms are 120, 300, 390 and 50. The content keeps the greatest, so the last panel does
    // not shrink it.
    for (auto [top, height] : {std::pair{0, 120}, {120, 180}, {300, 90}, {0, 50}}) {
        auto *panel = new QWidget;
        panel->resize(10, height);
        fresh.EmbedPanel(panel, 0, top, true);
    }
    EXPECT_EQ(fresh.contentHeight(), 390);

    auto *filling = new QWidget;
    filling->resize(10, 10);
    fresh.EmbedPanel(filling, 0, 0, false);
    EXPECT_FALSE(fresh.scrollBarVisible());
    EXPECT_EQ(fresh.contentHeight(), 0);
    EXPECT_EQ(filling->size(), QSize(298, 298));
    fresh.contentHeight(700);
    auto *again = new QWidget;
    fresh.EmbedPanel(again, 0, 0, false);
    EXPECT_EQ(fresh.contentHeight(), 700) << "with the bar already hidden the content stays";
}

// Placed while hidden, as a page places its controls before its window shows it: the canvas and an
// embedded panel still take the container's width, and keep following it.
TEST(ScrollContainerPlacingTest, AnEmbeddedPanelFollowsAContainerPlacedWhileHidden)
{
    QWidget page;
    page.resize(620, 459);
    auto *view = new ScrollContainer(&page);
    // Qt holds back the resize event of a hidden widget until it is shown, so a layout done only
    // in that event would be late for the embedding below.
    view->setGeometry(12, 210, 596, 205);
    auto *panel = new QWidget;
    panel->resize(100, 400);
    view->EmbedPanel(panel, 0, 0, true);
    page.show();
    // 596 - 2 - 15 = 579 and 205 - 2 = 203; the bar starts right after the canvas, at 1 + 579 =
    // 580.
    EXPECT_EQ(view->ScrollCanvas()->geometry(), QRect(1, 1, 579, 203));
    EXPECT_EQ(view->ScrollBarV()->geometry().left(), 580);
    EXPECT_EQ(panel->size(), QSize(579, 400));
    view->resize(696, 305);
    EXPECT_EQ(panel->size(), QSize(679, 400)) << "a growing panel keeps its own height";
    auto *filling = new QWidget;
    view->EmbedPanel(filling, 0, 0, false);
    EXPECT_EQ(filling->size(), QSize(694, 303));
    view->resize(500, 200);
    EXPECT_EQ(filling->size(), QSize(498, 198));
}

} // namespace

namespace {

// A page scrolled down, then the window grown while another page hides it: shown again, the content
// starts at the top with nothing of the old offset left over, and scrolls again once it shrinks.
TEST(ScrollContainerGrowingTest, ContentThatFitsAfterAResizeShowsFromItsTop)
{
    struct Case {
        const char *name;
        bool hiddenWhileGrowing;
        // Whether the panel is also anchored to all four sides, so that growth of the canvas could
        // resize it as well as move it.
        bool panelStretches;
    };
    for (const Case &c : {Case{"shown", false, false}, Case{"shown, stretching", false, true},
                          Case{"hidden", true, false}, Case{"hidden, stretching", true, true}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(1000, 800);
        auto *page = new QWidget(&window);
        page->setGeometry(0, 0, 620, 459);
        auto *view = new ScrollContainer(page);
        view->setGeometry(12, 210, 596, 205);
        // Anchored to all four sides, the view grows with the page; the canvas height expected
        // after the resize depends on it.
        platform::Anchors::Lock(view, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right |
                                          platform::Anchors::Bottom);
        auto *panel = new QWidget;
        panel->resize(454, 301);
        auto *marker = new QWidget(panel);
        // A child of the panel, to reveal an offset left inside the panel that the panel's own
        // position would not show.
        marker->setGeometry(8, 0, 100, 20);
        if (c.panelStretches)
            platform::Anchors::Lock(panel, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right |
                                               platform::Anchors::Bottom);
        view->EmbedPanel(panel, 0, 0, true);
        // Embedding counts the panel's full 301; setting the height directly may lower it, here to
        // 279, which leaves 279 - 203 = 76 to scroll.
        view->contentHeight(279);
        window.show();
        ASSERT_EQ(view->ScrollBarV()->maximum(), 279 - 203);
        view->ScrollBarV()->setValue(view->ScrollBarV()->maximum());
        ASSERT_EQ(panel->y(), -76);

        if (c.hiddenWhileGrowing)
            page->hide();
        page->resize(1000, 800);
        if (c.hiddenWhileGrowing)
            page->show();
        // The page grew by 800 - 459 = 341. The canvas of 544 now holds all 279 of the content, so
        // the range and the old offset of 76 must both go to 0.
        EXPECT_EQ(view->ScrollCanvas()->height(), 203 + 341);
        EXPECT_EQ(view->ScrollBarV()->maximum(), 0);
        EXPECT_EQ(view->ScrollBarV()->value(), 0);
        EXPECT_EQ(view->currentValue, 0);
        EXPECT_EQ(panel->pos(), QPoint(0, 0));
        EXPECT_EQ(marker->mapTo(view->ScrollCanvas(), QPoint(0, 0)), QPoint(8, 0)) << "shown from its top left";

        page->resize(620, 459);
        // The range returns without the content height being set again, so growing must not have
        // lost the 279.
        EXPECT_EQ(view->ScrollBarV()->maximum(), 76);
        view->ScrollBarV()->setValue(40);
        EXPECT_EQ(panel->y(), -40) << "it scrolls again as before";
    }
}

} // namespace
