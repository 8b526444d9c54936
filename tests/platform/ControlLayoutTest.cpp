#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/WindowControls.h"

namespace {

namespace Controls = platform::WindowControls;

TEST(WindowControlsTest, ListsControlsInOrderWithParentsAndPages)
{
    QWidget window;
    window.resize(400, 300);
    auto *field = new QLineEdit(&window);
    auto *group = new QGroupBox(&window);
    group->setGeometry(10, 40, 200, 100);
    auto *inGroup = new QComboBox(group);
    inGroup->move(5, 20);
    auto *tabs = new QTabWidget(&window);
    auto *page0 = new QWidget;
    auto *page1 = new QWidget;
    tabs->addTab(page0, QStringLiteral("A"));
    tabs->addTab(page1, QStringLiteral("B"));
    auto *onPage1 = new QListWidget(page1);

    QList<QWidget *> controls = Controls::ControlsOf(&window);
    // Qt's inner widgets (the combo box's parts, the tab widget's pages and bar, the list's viewport)
    // are no controls.
    EXPECT_EQ(controls, QList<QWidget *>({field, group, inGroup, tabs, onPage1}));
    EXPECT_EQ(Controls::ParentControl(field), nullptr);
    EXPECT_EQ(Controls::ParentControl(inGroup), group);
    EXPECT_EQ(Controls::ParentControl(onPage1), tabs);
    EXPECT_EQ(Controls::PageIndex(onPage1), 1);
    EXPECT_EQ(Controls::PageIndex(inGroup), -1);
    EXPECT_EQ(Controls::WindowOf(inGroup), &window);
    EXPECT_EQ(Controls::Bounds(inGroup).topLeft(), QPoint(15, 60));

    Controls::SetTop(inGroup, 80);
    EXPECT_EQ(inGroup->y(), 40);
}

TEST(WindowControlsTest, AnEmbeddedContainerKeepsItsOwnList)
{
    QWidget window;
    auto *panel = new QWidget(&window);
    panel->move(50, 50);
    Controls::MarkAsContainer(panel);
    auto *inside = new QLineEdit(panel);
    EXPECT_EQ(Controls::ControlsOf(&window), QList<QWidget *>({panel}));
    EXPECT_EQ(Controls::ControlsOf(panel), QList<QWidget *>({inside}));
    EXPECT_EQ(Controls::WindowOf(inside), panel);
    EXPECT_EQ(Controls::Bounds(inside).topLeft(), QPoint(0, 0));
}

TEST(AnchorsTest, LockedEdgesFollowTheParent)
{
    QWidget window;
    window.resize(300, 200);
    auto *stretched = new QWidget(&window);
    stretched->setGeometry(10, 10, 280, 100);
    platform::Anchors::Lock(stretched, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);
    auto *corner = new QWidget(&window);
    corner->setGeometry(250, 170, 40, 20);
    platform::Anchors::Lock(corner, platform::Anchors::Right | platform::Anchors::Bottom);
    auto *free = new QWidget(&window);
    free->setGeometry(10, 150, 40, 20);
    window.show();

    window.resize(400, 260);
    EXPECT_EQ(stretched->geometry(), QRect(10, 10, 380, 100));
    EXPECT_EQ(corner->geometry(), QRect(350, 230, 40, 20));
    EXPECT_EQ(free->geometry(), QRect(10, 150, 40, 20));
    EXPECT_TRUE(platform::Anchors::LockedRight(stretched));
    EXPECT_FALSE(platform::Anchors::LockedBottom(stretched));
    EXPECT_TRUE(platform::Anchors::LockedLeft(free));
    EXPECT_TRUE(platform::Anchors::LockedTop(free));
}

// A hidden window's resizes reach it as one event without the old size when it is shown: the controls
// still follow, including one locked between two of those resizes, and one placed anew for the new
// size once the others followed it stays where it was put.
TEST(AnchorsTest, ResizesWhileHiddenAreFollowedWhenShown)
{
    QWidget window;
    window.resize(300, 200);
    auto *stretched = new QWidget(&window);
    stretched->setGeometry(10, 10, 280, 100);
    platform::Anchors::Lock(stretched, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);
    window.resize(350, 220);
    auto *corner = new QWidget(&window);
    corner->setGeometry(300, 190, 40, 20); // placed for 350 x 220
    platform::Anchors::Lock(corner, platform::Anchors::Right | platform::Anchors::Bottom);
    auto *replaced = new QWidget(&window);
    platform::Anchors::Lock(replaced, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right |
                                          platform::Anchors::Bottom);
    window.resize(400, 260);
    // Placed anew for the size of now, once the others followed the resize.
    EXPECT_TRUE(platform::Anchors::FollowPendingResize(&window));
    replaced->setGeometry(0, 0, 400, 260);
    window.show();
    EXPECT_EQ(stretched->geometry(), QRect(10, 10, 380, 100));
    EXPECT_EQ(corner->geometry(), QRect(350, 230, 40, 20));
    EXPECT_EQ(replaced->geometry(), QRect(0, 0, 400, 260));
    window.resize(380, 250);
    EXPECT_EQ(stretched->geometry(), QRect(10, 10, 360, 100));
    EXPECT_EQ(corner->geometry(), QRect(330, 220, 40, 20));
    EXPECT_EQ(replaced->geometry(), QRect(0, 0, 380, 250));
}

// A control of parent at geometry, locked to the given edges (all four by default).
QWidget *LockedControl(QWidget *parent, const QRect &geometry,
                       int locks = platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right |
                                   platform::Anchors::Bottom)
{
    auto *control = new QWidget(parent);
    control->setGeometry(geometry);
    platform::Anchors::Lock(control, locks);
    return control;
}

// Shrunk below nothing and grown again, a stretched control comes back to its size, so the controls
// locked to the far edges and it do not overlap.
TEST(AnchorsTest, AControlSqueezedAwayGrowsBackToWhereItWas)
{
    QWidget window;
    window.resize(300, 200);
    QWidget *stretched = LockedControl(&window, QRect(10, 10, 280, 150));
    QWidget *below = LockedControl(&window, QRect(10, 170, 80, 20), platform::Anchors::Left | platform::Anchors::Bottom);
    window.show();

    for (const QSize size : {QSize(100, 100), QSize(20, 20), QSize(5, 5)}) {
        window.resize(size);
        EXPECT_EQ(stretched->width(), std::max(0, size.width() - 20)) << size.width();
        EXPECT_EQ(stretched->height(), std::max(0, size.height() - 50)) << size.height();
    }
    window.resize(300, 200);
    EXPECT_EQ(stretched->geometry(), QRect(10, 10, 280, 150));
    EXPECT_EQ(below->geometry(), QRect(10, 170, 80, 20));
    // Placed anew by its owner, it follows from there.
    stretched->setGeometry(10, 10, 100, 100);
    window.resize(320, 200);
    EXPECT_EQ(stretched->geometry(), QRect(10, 10, 120, 100));
}

// Resized while hidden, a page places a pane for its scrolling area's new size before that area
// hears of its own resize: the pane inside follows the area once, there and then, and stays where
// its page put it when all is shown.
TEST(AnchorsTest, ControlsInsideAHiddenControlFollowOnceBeforeTheirOwnerPlacesThem)
{
    QWidget page;
    page.resize(600, 400);
    QWidget *area = LockedControl(&page, QRect(0, 0, 600, 400));
    QWidget *pane = LockedControl(area, QRect(0, 0, 600, 300));
    page.show();
    page.hide();

    page.resize(1000, 800);
    page.resize(400, 300);
    EXPECT_TRUE(platform::Anchors::FollowPendingResize(&page));
    EXPECT_EQ(area->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(pane->geometry(), QRect(0, 0, 400, 200));
    pane->resize(area->width(), 250); // the page's own placing for the new size
    page.show();
    EXPECT_EQ(pane->geometry(), QRect(0, 0, 400, 250));
}

} // namespace
