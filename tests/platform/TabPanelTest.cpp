/*
 * Checks a tab panel through the window that holds it: where placed controls end up, when Change
 * is raised, and what goes with a removed page. The fixture gives each test a fresh window and a
 * panel of two pages, and the WindowControls functions report bounds, page and parent as the
 * window sees them.
 */
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/TabPanel.h"
#include "platform/WindowControls.h"

namespace {

namespace Controls = platform::WindowControls;

class TabPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        // The window owns the panel, and the panel's pages own what is placed on them, so no test
        // deletes anything itself.
        tabs = new platform::TabPanel(&window);
        tabs->setGeometry(8, 4, 300, 200);
        tabs->AddPage(QStringLiteral("One"));
        tabs->AddPage(QStringLiteral("Two"));
    }
    QWidget window;
    platform::TabPanel *tabs = nullptr;
};

TEST_F(TabPanelTest, ControlsArePlacedInTheirWindowsCoordinates)
{
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    // The rectangle counts from the window's corner, not from the panel, which itself stands at
    // (8, 4), nor from the page.
    tabs->Place(first, 0, QRect(60, 46, 80, 20));
    tabs->Place(second, 1, QRect(20, 100, 50, 22));
    EXPECT_EQ(Controls::Bounds(first), QRect(60, 46, 80, 20));
    EXPECT_EQ(Controls::Bounds(second), QRect(20, 100, 50, 22));
    EXPECT_EQ(Controls::PageIndex(first), 0);
    EXPECT_EQ(Controls::PageIndex(second), 1);
    EXPECT_EQ(Controls::ParentControl(second), tabs);
    // The page shown is raised above the others, so the pages' order is not fixed.
    EXPECT_THAT(Controls::ControlsOf(&window), testing::UnorderedElementsAre(tabs, first, second));
    // Showing the window lays the pages out where they already were.
    window.show();
    EXPECT_EQ(Controls::Bounds(first), QRect(60, 46, 80, 20));
    EXPECT_EQ(Controls::Bounds(second), QRect(20, 100, 50, 22));
    EXPECT_EQ(tabs->Page(0)->mapTo(tabs, QPoint(0, 0)), tabs->PageOrigin());
}

TEST_F(TabPanelTest, ChangeFollowsEveryNewValue)
{
    window.show();
    QSignalSpy spy(tabs, &platform::TabPanel::Change);
    EXPECT_EQ(tabs->Value(), 0);
    tabs->SetValue(1);
    EXPECT_EQ(tabs->Value(), 1);
    EXPECT_EQ(spy.count(), 1);
    // Setting the value already held raises nothing, so the count stays at 1.
    tabs->SetValue(1);
    EXPECT_EQ(spy.count(), 1);
    // The user clicking the first tab.
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(tabs->Value(), 0);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(TabPanelTest, ARemovedPageTakesItsControls)
{
    auto *kept = new QLineEdit;
    auto *gone = new QLineEdit;
    tabs->Place(kept, 0, QRect(10, 40, 50, 20));
    tabs->Place(gone, 1, QRect(10, 40, 50, 20));
    QPointer<QLineEdit> watch(gone);
    tabs->RemovePage(1);
    // The pointer clears itself when its field is destroyed, so this shows that the field was
    // deleted within RemovePage and not left for the event loop.
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(tabs->PageCount(), 1);
    EXPECT_EQ(tabs->PageCaption(0), "One");
    EXPECT_EQ(Controls::ControlsOf(&window), QList<QWidget *>({tabs, kept}));
    tabs->RemovePage(5); // nothing there
    EXPECT_EQ(tabs->PageCount(), 1);
}

} // namespace
