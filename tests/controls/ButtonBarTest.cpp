/*
 * Checks where a button bar places its groups, how the modes of a group turn presses and releases
 * into events, and what the group's canvas hits and paints. Groups come from one helper that gives
 * their actions predictable texts, so the events can be compared as plain lists. The mode tests
 * send the mouse to the canvas of a shown group and read both the events and the down states,
 * because the two do not always move together. Layout and canvas tests work on groups that they
 * place or open themselves.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "KeepPicture.h"
#include "TestWindow.h"
#include "controls/ButtonBar.h"
#include "controls/ButtonBarGroup.h"
#include "controls/ButtonBarGroupCanvas.h"

namespace {

// Makes a group without a parent, with captions such as "a0" and data such as "down 0" and "up 0".
// A test that does not hand it to a bar deletes it itself.
ButtonBarGroup *Group(int actions, int64_t mode = ButtonBarGroupMode::Momentary, const QString &name = QStringLiteral("a"))
{
    auto *group = new ButtonBarGroup;
    group->Mode = mode;
    for (int i = 0; i < actions; ++i) {
        auto action = std::make_shared<ButtonBarAction>();
        action->Caption = QStringLiteral("%1%2").arg(name).arg(i);
        action->DownActionData = QStringLiteral("down %1").arg(i);
        action->UpActionData = QStringLiteral("up %1").arg(i);
        group->AddAction(action);
    }
    return group;
}

// The bar's events in order, as "down 1", "up 0".
class Recorder {
public:
    // The connections keep a pointer to this recorder and last as long as the bar does, so the bar
    // may not be pressed once the recorder is gone.
    explicit Recorder(ButtonBar *bar)
    {
        QObject::connect(bar, &ButtonBar::ButtonPressed, [this](const QString &data) { events << data; });
        QObject::connect(bar, &ButtonBar::ButtonReleased, [this](const QString &data) { events << data; });
    }
    // Empties the log as it is read, so each check sees just what has come since the one before.
    QStringList Take()
    {
        QStringList taken = events;
        events.clear();
        return taken;
    }
    QStringList events;
};

// The down states in action order. They are read apart from the events because some changes of
// state raise none.
QList<bool> Downs(const ButtonBarGroup *group)
{
    QList<bool> downs;
    for (const auto &action : group->Actions)
        downs << action->Down;
    return downs;
}

class BarTest : public testing::Test {
protected:
    void SetUp() override
    {
        bar = new ButtonBar(window.get());
        bar->setGeometry(0, 0, 400, 28);
    }
    // The bar gets the group before the window is shown, and presses go to the group's canvas
    // after that.
    ButtonBarGroup *AddShown(int actions, int64_t mode)
    {
        ButtonBarGroup *group = Group(actions, mode);
        bar->AddGroup(group);
        window.Show();
        return group;
    }
    // x of the middle of segment i with the default geometry.
    static int At(int i) { return 5 + 28 * i + 14; }
    void Press(ButtonBarGroup *g, int x) { QTest::mousePress(g->GroupCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 14)); }
    void Release(ButtonBarGroup *g, int x) { QTest::mouseRelease(g->GroupCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 14)); }

    TestWindow window;
    ButtonBar *bar = nullptr;
};

} // namespace

TEST(ButtonBarLayout, GroupsSitSideBySideAsTheAlignmentSays)
{
    QWidget holder;
    holder.resize(700, 200);
    holder.show();
    ButtonBar left(&holder);
    left.resize(600, 30);
    QList<int> xs;
    for (int actions : {2, 2, 1, 6, 4})
        left.AddGroup(Group(actions));
    for (ButtonBarGroup *group : left.Groups)
        xs << group->x();
    // A group is as wide as its items plus a margin of 5 at both ends: two actions give 2 * 28 +
    // 10 = 66, one gives 38 and six give 178. A group's x is the sum of the widths before it, such
    // as 66 + 66 + 38 = 170 for the fourth.
    EXPECT_EQ(xs, (QList<int>{0, 66, 132, 170, 348}));
    EXPECT_EQ(left.Groups[3]->size(), QSize(178, 30));

    // Centred: (free width) / 2 truncated toward zero.
    const std::pair<int, int> centred[] = {{300, 117}, {301, 117}, {61, -2}};
    // Width 300 leaves 234 free, half of which is 117, and 301 gives 117.5, cut to 117. Width 61
    // is 5 too narrow: half of -5 is -2.5, which goes to -2 where rounding down would give -3.
    for (auto [width, x] : centred) {
        ButtonBar bar(&holder);
        bar.resize(width, 30);
        // Set before the group is added, since a change of alignment does not move groups by
        // itself.
        bar.Alignment = ButtonBarAlignment::Center;
        bar.AddGroup(Group(2));
        EXPECT_EQ(bar.Groups[0]->x(), x) << width;
    }
    ButtonBar right(&holder);
    right.resize(300, 30);
    right.show();
    right.Alignment = ButtonBarAlignment::Right;
    right.AddGroup(Group(2));
    right.AddGroup(Group(1));
    EXPECT_EQ(right.Groups[0]->x(), 300 - 66 - 38);
    // Another value lays out as Left, and only at the next layout.
    right.Alignment = 7;
    // Still 300 - 66 - 38, because writing the alignment does not lay out the bar. The resize
    // below does.
    EXPECT_EQ(right.Groups[0]->x(), 196);
    right.resize(310, 40);
    EXPECT_EQ(right.Groups[0]->x(), 0);
    EXPECT_EQ(right.Groups[0]->height(), 30); // the height stays as embedded
}

TEST(ButtonBarLayout, AWrappingBarFlowsItsGroupsOntoRowsAndFollowsItsWidth)
{
    QWidget holder;
    holder.resize(700, 200);
    holder.show();
    ButtonBar bar(&holder);
    bar.Wraps = true;
    bar.RowHeight = 32;
    bar.resize(600, 200);
    bar.show();
    // Widths 66, 66, 38, 178, 122.
    for (int actions : {2, 2, 1, 6, 4})
        bar.AddGroup(Group(actions));
    // Reads the geometry afresh at each call, so one helper serves all the widths.
    const auto rects = [&] {
        QList<QRect> placed;
        for (ButtonBarGroup *group : bar.Groups)
            placed << group->geometry();
        return placed;
    };
    EXPECT_EQ(rects(), (QList<QRect>{{0, 0, 66, 32}, {66, 0, 66, 32}, {132, 0, 38, 32}, {170, 0, 178, 32},
                                     {348, 0, 122, 32}}));
    // The first four groups add up to exactly 348 and stay together; the fifth moves to the next
    // row, 32 further down.
    bar.resize(348, 200);
    EXPECT_EQ(rects(), (QList<QRect>{{0, 0, 66, 32}, {66, 0, 66, 32}, {132, 0, 38, 32}, {170, 0, 178, 32},
                                     {0, 32, 122, 32}}))
        << "a group that ends at the edge stays on its row";
    // At 150 the first two end at 132. The third would end at 170 and wraps, and the fourth, 178
    // wide, fits no row, so it starts one and runs over the edge. The fifth follows at 96, the top
    // of the fourth row.
    bar.resize(150, 200);
    EXPECT_EQ(rects(), (QList<QRect>{{0, 0, 66, 32}, {66, 0, 66, 32}, {0, 32, 38, 32}, {0, 64, 178, 32},
                                     {0, 96, 122, 32}}))
        << "a group wider than the bar has a row of its own";
    // The width is passed in, so the rows can be asked for at 470 while the bar itself is 150
    // wide. 470 is exactly the sum of the five widths, so one row is enough.
    EXPECT_EQ(bar.WrappedGroups(470), (QList<QRect>{{0, 0, 66, 32}, {66, 0, 66, 32}, {132, 0, 38, 32},
                                                    {170, 0, 178, 32}, {348, 0, 122, 32}}));
}

TEST(ButtonBarGroupBasics, WidthAndActionsWithoutListeners)
{
    ButtonBarGroup group;
    EXPECT_EQ(group.Width(), 10);
    QSignalSpy pressed(&group, &ButtonBarGroup::ButtonPressed);
    group.DownAction(5); // no such action: nothing
    group.UpAction(-1);
    EXPECT_EQ(pressed.count(), 0);
    ButtonBarGroup *three = Group(3);
    EXPECT_EQ(three->Width(), 94);
    // The width is worked out from the current fields: 3 * 20 + 2 * 2 = 64.
    three->ItemWidth = 20;
    three->Margin = 2;
    EXPECT_EQ(three->Width(), 64);
    delete three;
}

// Action 1 is not down, and yet its release is reported: a press releases all the others whatever
// their state. The second round presses the button that is already down and must give the same
// three events.
TEST_F(BarTest, ExclusiveReleasesEveryOtherThenPresses)
{
    ButtonBarGroup *group = AddShown(3, ButtonBarGroupMode::Exclusive);
    group->Actions[0]->Down = true;
    Recorder recorder(bar);
    for (int round = 0; round < 2; ++round) {
        Press(group, At(2));
        EXPECT_EQ(recorder.Take(), (QStringList{"up 0", "up 1", "down 2"})) << round;
        EXPECT_EQ(Downs(group), (QList<bool>{false, false, true}));
        Release(group, At(2));
        EXPECT_TRUE(recorder.Take().isEmpty());
    }
}

TEST_F(BarTest, LatchingFlipsOnEachPress)
{
    ButtonBarGroup *group = AddShown(2, ButtonBarGroupMode::Latching);
    Recorder recorder(bar);
    // Only presses count in this mode. The first turns action 1 on and the second turns it off,
    // and the last release, over another button, changes nothing.
    Press(group, At(1));
    Release(group, At(1));
    Press(group, At(1));
    Release(group, At(0));
    EXPECT_EQ(recorder.Take(), (QStringList{"down 1", "up 1"}));
    EXPECT_EQ(Downs(group), (QList<bool>{false, false}));
}

TEST_F(BarTest, MomentaryReleaseActsWhereTheButtonComesUpAndAnExitClearsSilently)
{
    ButtonBarGroup *group = AddShown(3, ButtonBarGroupMode::Momentary);
    Recorder recorder(bar);
    // The press sets action 0 down, and the release goes to the action under the mouse, here 1.
    // Action 0 gets no release and stays down, in its state and in the picture.
    Press(group, At(0));
    Release(group, At(1));
    EXPECT_EQ(recorder.Take(), (QStringList{"down 0", "up 1"}));
    EXPECT_EQ(Downs(group), (QList<bool>{true, false, false}));
    const QImage image = group->GroupCanvas()->Render();
    EXPECT_EQ(image.pixelColor(At(0), 14), QColor(0x80, 0x80, 0x80));

    Press(group, At(2));
    // This is x 91, and the last segment ends before 5 + 3 * 28 = 89, so the release finds no
    // action and action 2 stays down too.
    Release(group, 2 + 5 + 28 * 3); // past the last segment: nothing
    EXPECT_EQ(recorder.Take(), QStringList{"down 2"});
    EXPECT_EQ(Downs(group), (QList<bool>{true, false, true}));
    // Leaving the canvas is what clears the buttons left down, and it does so without any "up"
    // event. A listener that counts on one for each "down" will not get it here.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(group->GroupCanvas(), &leave);
    EXPECT_EQ(Downs(group), (QList<bool>{false, false, false}));
    EXPECT_TRUE(recorder.Take().isEmpty());
}

TEST_F(BarTest, DisabledGroupsIgnoreTheMouseAndDrawFaint)
{
    ButtonBarGroup *group = AddShown(3, ButtonBarGroupMode::Latching);
    group->Actions[1]->Down = true;
    group->SetEnabled(false);
    Recorder recorder(bar);
    Press(group, At(0));
    Release(group, At(0));
    EXPECT_TRUE(recorder.Take().isEmpty());
    EXPECT_EQ(Downs(group), (QList<bool>{false, true, false}));
    const QImage image = group->GroupCanvas()->Render();
    KeepPicture(image, QStringLiteral("button-bar-disabled"));
    // The canvas is otherwise transparent, so the pixel's alpha is the opacity itself. The
    // tolerance covers rounding to 8 bits.
    EXPECT_NEAR(image.pixelColor(At(1), 14).alphaF(), 0.2, 0.02); // the down fill at 20 % opacity
}

TEST(ButtonBarCanvas, HitTestByColumn)
{
    ButtonBarGroup *group = Group(3);
    group->OpenControl();
    ButtonBarGroupCanvas *canvas = group->GroupCanvas();
    // The index is (x - 5) / 28 cut toward zero, so the columns before the margin count for
    // segment 0: -22 gives -27 / 28 = 0, and -23 is the first to give -1. At the other end 89
    // gives 84 / 28 = 3, one past the last action.
    const std::pair<int, int> hits[] = {{2, 0}, {-22, 0}, {-23, -1}, {32, 0}, {33, 1}, {88, 2}, {89, -1}};
    for (auto [x, index] : hits)
        EXPECT_EQ(canvas->HitTest(x), index) << x;
    // A width of -28 must be turned away before the division: for x -40 it would give -45 / -28 =
    // 1, a valid index.
    for (int64_t width : {0, -28}) {
        group->ItemWidth = width;
        EXPECT_EQ(canvas->HitTest(2), -1) << width;
        EXPECT_EQ(canvas->HitTest(-40), -1) << width;
        canvas->Render(); // draws no segment and does not fault
    }
    delete group;
}

TEST(ButtonBarCanvas, PaintFollowsTheWorkedExample)
{
    ButtonBarGroup *group = Group(3);
    group->resize(94, 28);
    // The group is in no window here, so the control is opened by hand before its canvas is asked
    // for.
    group->OpenControl();
    // The icon is twice as wide as it is high, so filling the 24 x 24 square shows that it is
    // stretched without keeping its proportions.
    QImage icon(10, 5, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    group->Actions[0]->Icon = icon;
    group->Actions[1]->Down = true;
    const QImage image = group->GroupCanvas()->Render();
    KeepPicture(image, QStringLiteral("button-bar-group"));
    EXPECT_EQ(image.pixelColor(7, 2), QColor(Qt::red));   // icon scaled to 24 x 24 at (7, 2)
    EXPECT_EQ(image.pixelColor(30, 24), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(30, 25), QColor(0x70, 0x70, 0x70)); // the box's bottom edge lies over it
    EXPECT_EQ(image.pixelColor(31, 14).alpha(), 0);
    // Separators stand where segments meet, at 5 + 28 = 33 and 5 + 56 = 61.
    EXPECT_EQ(image.pixelColor(33, 10), QColor(0x70, 0x70, 0x70)); // separator
    EXPECT_EQ(image.pixelColor(61, 10), QColor(0x70, 0x70, 0x70));
    EXPECT_EQ(image.pixelColor(47, 14), QColor(0x80, 0x80, 0x80)); // the down middle segment
    EXPECT_EQ(image.pixelColor(47, 2), QColor(0x70, 0x70, 0x70));  // box top edge
    EXPECT_EQ(image.pixelColor(47, 1).alpha(), 0);
    EXPECT_EQ(image.pixelColor(2, 14).alpha(), 0); // margin: nothing
    EXPECT_EQ(image.pixelColor(75, 14).alpha(), 0); // an up segment has no fill
    delete group;
}
