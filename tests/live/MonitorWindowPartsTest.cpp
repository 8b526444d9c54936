#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "live/MonitorWindowParts.h"
#include "platform/Graphics.h"
#include "platform/ListBox.h"
#include "platform/Pictures.h"

// What the network monitors are built of: the window that closes on Ctrl+W and goes away, the list
// whose heading band takes no press, and the lamp in front of a row.

namespace {

TEST(MonitorWindowParts, TheWindowClosesOnCtrlWAndDeletesItself)
{
    QPointer<QWidget> window = new QWidget(nullptr, Qt::Window);
    MonitorParts::SetUpWindow(window, "Probe Monitor", {400, 300}, {320, 200});
    MonitorParts::AddCloseShortcut(window);
    EXPECT_EQ(window->windowTitle(), "Probe Monitor");
    EXPECT_EQ(window->size(), QSize(400, 300));
    EXPECT_EQ(window->minimumSize(), QSize(320, 200));
    EXPECT_EQ(window->maximumSize(), QSize(32000, 32000));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

TEST(MonitorWindowParts, TheListsHeadingNeitherSelectsNorSorts)
{
    platform::ListBox list;
    list.resize(200, 120);
    list.SetColumnCount(1);
    list.SetHeading(0, "Name");
    MonitorParts::SetUpList(&list);
    list.AddRow(QStringLiteral("b"));
    list.AddRow(QStringLiteral("a"));
    list.show();

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    list.PressHeader(0);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Cell(0, 0), "b") << "the rows keep their order";

    // Below the band a press selects as in any list.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_EQ(list.ListIndex(), 0);
}

TEST(MonitorWindowParts, TheLampIsFilledWithItsColourAndOutlinedInBlack)
{
    QImage picture = platform::Pictures::Blank(16, 16);
    {
        platform::Graphics g(&picture);
        MonitorParts::DrawLamp(g, QColor(0, 255, 0));
    }
    EXPECT_EQ(picture.pixelColor(8, 8), QColor(0, 255, 0));
    const QColor rim = picture.pixelColor(8, 1);
    EXPECT_GT(rim.alpha(), 200);
    EXPECT_LT(rim.red() + rim.green() + rim.blue(), 150) << "the outline is black";
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << "the corners stay clear";
}

} // namespace
