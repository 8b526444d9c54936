/*
 * Tests helpers that move groups of child widgets, switch window settings and search lists. A tab
 * group is found by the tab indexes of its widgets and moves as one, by the distance between its
 * topmost member and the new top. The tests build small windows and lists in code, call a helper
 * and read positions or rows back.
 */
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "ListBoxExtensions.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/WindowExtensions.h"

using namespace WindowExtensions;

namespace {

// The position is relative to the parent, which also owns and deletes the control. A negative
// tabIndex leaves the control untagged.
QWidget *Control(QWidget *parent, int top, int tabIndex, int left = 10)
{
    auto *control = new QLabel(parent);
    control->setGeometry(left, top, 80, 20);
    if (tabIndex >= 0)
        SetTabIndex(control, tabIndex);
    return control;
}

} // namespace

TEST(TabGroups, MoveKeepsTheSpacingAndLeavesOthersAlone)
{
    QWidget window;
    QWidget *outside = Control(&window, 40, 20);
    QWidget *untagged = Control(&window, 300, -1);
    QWidget *a = Control(&window, 150, 101, 30);
    QWidget *b = Control(&window, 130, 100);
    QWidget *c = Control(&window, 210, 150);
    EXPECT_EQ(TabGroupPosition(&window, 100), 130);

    // The topmost member, b, goes from 130 to 100, so the whole group moves by -30: a from 150 to
    // 120, c from 210 to 180.
    TabGroupMoveTo(&window, 100, 100);
    EXPECT_EQ(b->y(), 100);
    EXPECT_EQ(a->y(), 120);
    EXPECT_EQ(c->y(), 180);
    EXPECT_EQ(a->x(), 30);
    EXPECT_EQ(outside->y(), 40);
    EXPECT_EQ(untagged->y(), 300);

    // The new top is the control's bottom plus the gap: 40 + 20 + 20 = 80.
    TabGroupMoveBelowControl(&window, 100, outside, 20);
    EXPECT_EQ(TabGroupPosition(&window, 100), 80);
    EXPECT_EQ(c->y(), 160);
}

TEST(TabGroups, EmptyOrNegativeGroupsStay)
{
    QWidget window;
    QWidget *low = Control(&window, 50, 10);
    EXPECT_EQ(TabGroupPosition(&window, 100), -1);
    TabGroupMoveTo(&window, 100, 0);
    EXPECT_EQ(low->y(), 50);

    QWidget *negative = Control(&window, -5, 200);
    QWidget *below = Control(&window, 60, 210);
    EXPECT_EQ(TabGroupPosition(&window, 200), -5);
    // A group whose top is negative is treated like one that was not found (-1), so nothing moves.
    TabGroupMoveTo(&window, 200, 100);
    EXPECT_EQ(negative->y(), -5);
    EXPECT_EQ(below->y(), 60);
}

TEST(TabGroups, ControlsInsideAContainerMoveWithIt)
{
    QWidget window;
    QWidget *box = Control(&window, 100, 100);
    box->resize(200, 100);
    QWidget *inside = Control(box, 30, 101);
    QWidget *loose = Control(&window, 300, -1);
    QWidget *insideUntagged = Control(box, 10, -1);
    EXPECT_EQ(TabGroupPosition(&window, 101), 130); // in the window's coordinates
    // Only the box is shifted, since its children travel with it; shifting the inner control as
    // well would move it twice, to -20.
    TabGroupMoveTo(&window, 100, 50);
    EXPECT_EQ(box->y(), 50);
    EXPECT_EQ(inside->y(), 30);
    EXPECT_EQ(insideUntagged->y(), 10);
    EXPECT_EQ(loose->y(), 300);

    // A group made only of the inner control moves it within its container.
    TabGroupMoveTo(&window, 101, 60);
    // It stood at 50 + 30 = 80 in the window, so the shift of -20 is applied to its place in the
    // box.
    EXPECT_EQ(inside->y(), 10);
    EXPECT_EQ(box->y(), 50);
}

TEST(WindowHelpers, CloseBoxFollowsTheSetting)
{
    QWidget window;
    window.show();
    SetCloseBox(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Qt hides a window when its flags change, so the helper has to show it again.
    EXPECT_TRUE(window.isVisible());
    SetCloseBox(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window.isVisible());
    SetCloseBox(nullptr, true);
    AllowRedraw(&window, false, true);
    AllowRedraw(&window, true, true);
    EXPECT_TRUE(window.updatesEnabled());
}

TEST(ListHelpers, FirstSelectedRowAndRowWithTag)
{
    platform::ListBox list;
    EXPECT_EQ(ListBoxExtensions::FirstSelectedRow(list), -1);
    list.SelectionType = platform::ListBox::SelectionTypes::Multiple;
    for (int i = 0; i < 7; ++i) {
        list.AddRow(QString::number(i));
        list.SetRowTag(i, i * 10);
    }
    EXPECT_EQ(ListBoxExtensions::FirstSelectedRow(list), -1);
    list.SetSelected(5, true);
    list.SetSelected(2, true);
    // The lowest row wins, not the one selected first.
    EXPECT_EQ(ListBoxExtensions::FirstSelectedRow(list), 2);

    EXPECT_EQ(ListBoxExtensions::RowWithTag(list, 30), 3);
    EXPECT_EQ(ListBoxExtensions::RowWithTag(list, 35), -1);
    list.SetRowTag(6, 30);
    EXPECT_EQ(ListBoxExtensions::RowWithTag(list, 30), 3);
    auto shared = std::make_shared<int>(1);
    list.SetRowTag(4, QVariant::fromValue(shared));
    EXPECT_EQ(ListBoxExtensions::RowWithTag(list, QVariant::fromValue(shared)), 4);
    // Shared pointers match by the object they point to, so another one that also holds 1 is not
    // found.
    EXPECT_EQ(ListBoxExtensions::RowWithTag(list, QVariant::fromValue(std::make_shared<int>(1))), -1);
}

TEST(ListHelpers, SelectByTextIgnoresCase)
{
    platform::PopupMenu popup;
    popup.AddRow("Universe 1", 1);
    popup.AddRow("Universe 2", 2);
    popup.SetListIndex(0);
    ListBoxExtensions::SelectByText(popup, "universe 2");
    EXPECT_EQ(popup.ListIndex(), 1);
    // Without a match the selection stays as it was.
    ListBoxExtensions::SelectByText(popup, "Universe 9");
    EXPECT_EQ(popup.ListIndex(), 1);
}
