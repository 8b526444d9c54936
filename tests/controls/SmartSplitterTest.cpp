/*
 * Tests SmartSplitter through real widgets: which neighbours it attaches, how dragging and
 * setPosition move and resize them, where limits stop it, and how its handle is painted.
 * SplitterTest builds a list above a horizontal bar and a text area below it, and each test sets
 * limits or connects an Open handler before calling Open, which shows the window. Input goes
 * through the Mouse helpers, which aim at the bar in gTarget using window coordinates. The look
 * tests build their own window and compare pixels of a grabbed bar.
 */
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "KeepPicture.h"
#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/SmartSplitter.h"
#include "platform/WindowControls.h"

namespace {

// Mouse input at window coordinates, sent to the bar under them as the window system would.
SmartSplitter *gTarget = nullptr;
namespace Mouse {
// The mapping is done anew for each event because the bar moves during a drag. With the bar at
// (10, 190), window point (200, 195) is local (190, 5); once the bar is at 193, point (200, 198)
// maps to that same local point.
QPoint Local(QPoint windowPoint) { return gTarget->mapFrom(gTarget->window(), windowPoint); }
void mousePress(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { QTest::mousePress(gTarget, b, m, Local(p)); }
void mouseRelease(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { QTest::mouseRelease(gTarget, b, m, Local(p)); }
void mouseClick(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { QTest::mouseClick(gTarget, b, m, Local(p)); }
void mouseMove(QPoint p) { QTest::mouseMove(gTarget, Local(p)); }
} // namespace Mouse

// The layout of a list editor: a list above a 10-pixel bar, an editing area below it.
class SplitterTest : public testing::Test {
protected:
    void SetUp() override
    {
        window->resize(400, 500);
        list = new QListWidget(window.get());
        // The object names matter, because the warning texts quote them.
        list->setObjectName(QStringLiteral("ObjectList"));
        // The list ends at 190, where the bar begins, and the bar ends at 200, where the text area
        // begins. Expected sizes below follow from these touching edges: the list's height is the
        // bar's position less 10.
        list->setGeometry(10, 10, 380, 180);
        splitter = new SmartSplitter(window.get());
        splitter->setObjectName(QStringLiteral("Splitter"));
        splitter->setGeometry(10, 190, 380, 10);
        below = new QPlainTextEdit(window.get());
        below->setGeometry(10, 200, 380, 250);
        // Must follow the creation of the bar, since the Mouse helpers use this pointer without
        // testing it.
        gTarget = splitter;
    }

    // The program's settings of every splitter.
    void ProgramSettings()
    {
        splitter->MinLimit = 100;
        splitter->MaxLimit = 300;
        splitter->StopAtMinOffset = true;
        splitter->StopAtMaxOffset = true;
    }

    // Call this after setting limits and connecting Open handlers, so that they are in place when
    // the bar opens. A failed ASSERT here leaves just this helper, not the test that called it.
    void Open()
    {
        window.Show();
        ASSERT_TRUE(splitter->IsOpened());
    }

    TestWindow window{400, 500};
    QListWidget *list = nullptr;
    SmartSplitter *splitter = nullptr;
    QPlainTextEdit *below = nullptr;
    ScriptedUi &ui = ScriptedUi::Instance();
};

TEST_F(SplitterTest, OpenAttachesTheControlsNextToTheBarWhenTheOwnerAttachesNone)
{
    // The spy has to exist before the window is shown, or the single Open signal would be missed.
    QSignalSpy open(splitter, &SmartSplitter::Open);
    Open();
    EXPECT_EQ(open.count(), 1);
    EXPECT_FALSE(splitter->IsVertical());
    ASSERT_EQ(splitter->AttachedCount(), 2);
    // The control before the bar comes first. When the bar moves down by some distance, this one
    // grows by it with its top fixed, while the one after the bar moves down and shrinks by the
    // same amount.
    SmartSplitter::Attachment above = splitter->AttachedAt(0);
    EXPECT_EQ(above.control, list);
    EXPECT_TRUE(above.behind);
    EXPECT_FALSE(above.shouldMove);
    EXPECT_TRUE(above.shouldResize);
    EXPECT_EQ(above.minSizeVisible, 20);
    SmartSplitter::Attachment under = splitter->AttachedAt(1);
    EXPECT_EQ(under.control, below);
    EXPECT_FALSE(under.behind);
    EXPECT_TRUE(under.shouldMove);
    EXPECT_TRUE(under.shouldResize);
    EXPECT_EQ(splitter->MinAttachedControl(), list);
    EXPECT_EQ(splitter->MaxAttachedControl(), below);
}

TEST_F(SplitterTest, OwnersOpenHandlerAttachesAndMarksTheSmallControls)
{
    auto *newButton = new QPushButton(QStringLiteral("+"), window.get());
    newButton->setGeometry(10, 202, 20, 20);
    // The area is moved 30 pixels away from the bar and the handler does not attach it. The count
    // of 2 below then shows that nothing is added by itself once the handler has attached
    // controls.
    below->move(10, 230);
    QObject::connect(splitter, &SmartSplitter::Open, splitter, [&] {
        splitter->attach(list);
        splitter->attach(newButton);
        // The settings belong to an attachment, so attach has to come first in the handler.
        splitter->setAttachedControlShouldMove(newButton, true);
        splitter->setAttachedControlShouldResize(newButton, false);
    });
    Open();
    ASSERT_EQ(splitter->AttachedCount(), 2);
    EXPECT_TRUE(splitter->AttachedAt(1).shouldMove);
    EXPECT_FALSE(splitter->AttachedAt(1).shouldResize);
    // Attaching twice is refused, silently while the warnings are off.
    splitter->attach(list);
    EXPECT_EQ(splitter->AttachedCount(), 2);
    EXPECT_EQ(ui.CountOf(QStringLiteral("message")), 0);
    // Needed after Open, because opening switches the warnings off, as the next test shows.
    splitter->showWarningsDialogs = true;
    splitter->attach(list);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("The control 'ObjectList' is already attached to smartSplitter "
                                               "'Splitter'.   This attach request will be ignored."));
}

TEST_F(SplitterTest, WarningsShowOnlyWhenSwitchedOnAfterOpening)
{
    // Set before opening, and expected to have no effect: the two bad calls after Open leave the
    // message count at 0.
    splitter->showWarningsDialogs = true;
    QObject::connect(splitter, &SmartSplitter::Open, splitter, [&] { splitter->attach(list); });
    Open();
    auto *stranger = new QPushButton(window.get());
    stranger->setObjectName(QStringLiteral("Stranger"));
    splitter->setAttachedControlShouldMove(stranger, true);
    splitter->setAttachedControlShouldMove(nullptr, true);
    EXPECT_EQ(ui.CountOf(QStringLiteral("message")), 0);

    splitter->showWarningsDialogs = true;
    splitter->setAttachedControlShouldMove(stranger, true);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("The control 'Stranger' passed to the SmartSplitter 'Splitter' method "
                                               "'setAttachedControlShouldMove' has not been attached.\n\n"
                                               "Control must be attached BEFORE calling this method."));
    splitter->unAttach(nullptr, false);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("The control passed to the SmartSplitter 'Splitter' method 'unAttach' "
                                               "is NIL.\n\nDon't go calling this method with nonexistent controls!"));
    // With true as second argument, detaching a control that is not attached adds no message, so
    // the count stays at the two from the calls above.
    splitter->unAttach(stranger, true);
    EXPECT_EQ(ui.CountOf(QStringLiteral("message")), 2);

    splitter->unAttachAllControls();
    // With nothing attached the bar refuses to move, so the position stays at 190 besides the
    // warning.
    splitter->setPosition(150);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("SmartSplitter 'Splitter' method 'setPosition' WARNING:\n\nAll "
                                               "controls should be attached BEFORE calling this method.   Call will "
                                               "be ignored."));
    EXPECT_EQ(splitter->position(), 190);
}

// One placement of the list relative to the bar, and whether attachNearbyControls(5) should pick
// it up.
struct NearbyCase {
    int listBottomGap; // pixels between the list's bottom and the bar
    int listLeft;
    bool attached;
};

class NearbyTest : public SplitterTest, public testing::WithParamInterface<NearbyCase> {};

TEST_P(NearbyTest, AttachesWithinTheDistance)
{
    const NearbyCase &c = GetParam();
    // The top stays at 10 and the height gives way, so the list's bottom is at 190 less the gap.
    list->setGeometry(c.listLeft, 10, 100, 180 - c.listBottomGap);
    // The area is put 60 pixels below the bar and attached by the handler. This gives a count of 1
    // to start from and keeps the list from being attached on opening, so a count of 2 means the
    // call found the list.
    below->move(10, 260);
    QObject::connect(splitter, &SmartSplitter::Open, splitter, [&] { splitter->attach(below); });
    Open();
    splitter->attachNearbyControls(5);
    EXPECT_EQ(splitter->AttachedCount() == 2, c.attached);
}

// The distance is exclusive: a gap of 4 attaches and 5 does not. Sideways the bar spans x 10 to
// 390, so a left edge at 394 is 4 away and at 396 it is 6 away. At the other end the list is 100
// wide, so lefts of -94 and -96 put its right edge at 6 and 4, which is 4 and 6 short of the bar.
INSTANTIATE_TEST_SUITE_P(Gaps, NearbyTest,
                         testing::Values(NearbyCase{4, 10, true}, NearbyCase{5, 10, false}, NearbyCase{0, 396, false},
                                         NearbyCase{0, 394, true}, NearbyCase{0, -94, true},
                                         NearbyCase{0, -96, false}));

TEST_F(SplitterTest, NearbyWithNoDistanceAttachesNothing)
{
    QObject::connect(splitter, &SmartSplitter::Open, splitter, [&] { splitter->attach(below); });
    Open();
    // The list touches the bar with a gap of 0, yet a distance of 0 does not take it.
    splitter->attachNearbyControls(0);
    EXPECT_EQ(splitter->AttachedCount(), 1);
}

TEST_F(SplitterTest, AGroupBoxBringsItsControls)
{
    below->hide();
    auto *group = new QGroupBox(QStringLiteral("Details"), window.get());
    group->setGeometry(10, 200, 380, 250);
    auto *field = new QPlainTextEdit(group);
    field->setGeometry(10, 20, 200, 100);
    QObject::connect(splitter, &SmartSplitter::Open, splitter, [&] { splitter->attach(group); });
    Open();
    ASSERT_EQ(splitter->AttachedCount(), 2);
    EXPECT_EQ(splitter->AttachedAt(1).control, field);
    // The field needs neither flag, because as a child widget it already travels with the box.
    EXPECT_FALSE(splitter->AttachedAt(1).shouldMove);
    EXPECT_FALSE(splitter->AttachedAt(1).shouldResize);
    EXPECT_EQ(splitter->MaxLimitOffset, 100);

    // Dragging moves the box, and the field with it.
    splitter->setPosition(170);
    // The bar ends at 170 + 10 = 180, where the box now starts. The field lies 20 below the top of
    // the box, so its top in the window is at 200.
    EXPECT_EQ(group->y(), 180);
    EXPECT_EQ(platform::WindowControls::Bounds(field).top(), 200);

    // Detaching the box takes its field along, which is why the count drops from 2 to 0.
    splitter->unAttach(group, false);
    EXPECT_EQ(splitter->AttachedCount(), 0);
}

TEST_F(SplitterTest, EmbeddedTextAreaAboveResizesOnlyWhenCloseToTheBoxEdge)
{
    for (int gap : {4, 5}) {
        auto *group = new QGroupBox(window.get());
        group->setGeometry(10, 10, 380, 180);
        auto *area = new QPlainTextEdit(group);
        // The area starts at 20 in a box 180 high, so its bottom lies exactly the gap above the
        // box's lower edge. A gap of 4 counts as close, 5 does not.
        area->setGeometry(10, 20, 300, 160 - gap);
        auto *bar = new SmartSplitter(window.get());
        bar->setGeometry(10, 190, 380, 10);
        QObject::connect(bar, &SmartSplitter::Open, bar, [&] { bar->attach(group); });
        // The window is not shown in this test, so the bar is opened directly.
        bar->OpenControl();
        ASSERT_EQ(bar->AttachedCount(), 2);
        EXPECT_EQ(bar->AttachedAt(1).shouldResize, gap == 4) << gap;
        // Both are removed within the pass so that the next one starts without them, and the bar
        // goes before the box attached to it.
        delete bar;
        delete group;
    }
}

TEST_F(SplitterTest, LiveDragMovesAndResizesAndReportsEachStep)
{
    ProgramSettings();
    Open();
    QList<QString> events;
    // The handlers write into one shared list, so the test checks the order between different
    // signals and not just how many there were.
    QObject::connect(splitter, &SmartSplitter::Moved, splitter, [&](int64_t d) { events.append(QStringLiteral("Moved %1").arg(d)); });
    QObject::connect(splitter, &SmartSplitter::UserMoved, splitter, [&](int64_t d) { events.append(QStringLiteral("UserMoved %1").arg(d)); });
    QObject::connect(splitter, &SmartSplitter::MouseDrag, splitter, [&](int, int) { events.append(QStringLiteral("MouseDrag")); });
    // MouseDown is a callable member with a return value, not a signal like the others, so it is
    // assigned and not connected.
    splitter->MouseDown = [&](int, int) {
        events.append(QStringLiteral("MouseDown"));
        return false; // declining changes nothing: the drag is the splitter's
    };
    QObject::connect(splitter, &SmartSplitter::MouseUp, splitter, [&](int, int) { events.append(QStringLiteral("MouseUp")); });

    Mouse::mousePress(Qt::LeftButton, {}, QPoint(200, 195));
    // Three pixels down gives a bar at 193, a list 183 high and an area from 203 that is 247 high.
    // Its bottom edge stays at 203 + 247 = 450.
    Mouse::mouseMove(QPoint(200, 198));
    EXPECT_EQ(splitter->y(), 193);
    EXPECT_EQ(list->height(), 183);
    EXPECT_EQ(below->y(), 203);
    EXPECT_EQ(below->height(), 247);
    Mouse::mouseMove(QPoint(200, 195));
    Mouse::mouseRelease(Qt::LeftButton, {}, QPoint(200, 195));
    // Each step reports Moved, then UserMoved, then MouseDrag. The distance is that of the step,
    // not of the whole drag, so going back gives -3 and not 0.
    EXPECT_EQ(events, QStringList({"MouseDown", "Moved 3", "UserMoved 3", "MouseDrag", "Moved -3", "UserMoved -3",
                                   "MouseDrag", "MouseUp"}));
    EXPECT_EQ(splitter->y(), 190);
    EXPECT_EQ(list->height(), 180);

    // Dragged far up it stops where the list keeps its room (MinLimit 100 plus 66 for a list with a
    // horizontal scroll bar); a step that moves nothing reports nothing.
    events.clear();
    Mouse::mousePress(Qt::LeftButton, {}, QPoint(200, 195));
    Mouse::mouseMove(QPoint(200, 20));
    // The bar goes from 190 to 166, which is the -24 reported. The second move asks for a place
    // further up, where the bar cannot go, so it adds a MouseDrag alone.
    EXPECT_EQ(splitter->y(), 166);
    Mouse::mouseMove(QPoint(200, 10));
    Mouse::mouseRelease(Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(events, QStringList({"MouseDown", "Moved -24", "UserMoved -24", "MouseDrag", "MouseDrag", "MouseUp"}));
}

TEST_F(SplitterTest, WithoutLiveDragOnlyTheBarMovesUntilTheRelease)
{
    ProgramSettings();
    splitter->DisableLiveDrag = true;
    Open();
    QList<int64_t> moved;
    QList<int64_t> userMoved;
    QObject::connect(splitter, &SmartSplitter::Moved, splitter, [&](int64_t d) { moved.append(d); });
    QObject::connect(splitter, &SmartSplitter::UserMoved, splitter, [&](int64_t d) { userMoved.append(d); });

    Mouse::mousePress(Qt::LeftButton, {}, QPoint(200, 195));
    // The bar shows as an outline while pressed.
    QImage pressed = splitter->grab().toImage();
    KeepPicture(pressed, QStringLiteral("splitter-outline"));
    EXPECT_EQ(pressed.pixelColor(0, 0), QColor(128, 128, 128));
    Mouse::mouseMove(QPoint(200, 215));
    // The bar follows the mouse by 20 while the list keeps its 180. The layout and both signals
    // wait for the release, which reports the whole 20 at once and takes the list to 200.
    EXPECT_EQ(splitter->y(), 210);
    EXPECT_EQ(list->height(), 180);
    EXPECT_TRUE(moved.isEmpty());
    Mouse::mouseRelease(Qt::LeftButton, {}, QPoint(200, 215));
    EXPECT_EQ(moved, QList<int64_t>({20}));
    EXPECT_EQ(userMoved, QList<int64_t>({20}));
    EXPECT_EQ(list->height(), 200);
    // The same pixel is read again to show that the outline goes away with the release.
    EXPECT_NE(splitter->grab().toImage().pixelColor(0, 0), QColor(128, 128, 128));

    // A click without movement still reports a move of 0.
    Mouse::mouseClick(Qt::LeftButton, {}, QPoint(300, 215));
    EXPECT_EQ(moved.last(), 0);
    EXPECT_EQ(userMoved.last(), 0);
}

// One call of setPosition against limits of 100 and 400 with offsets of 20 at both ends: the
// position asked for, the position reached, and whether the bar then counts as being at a limit.
struct LimitCase {
    bool stopAtOffset;
    int64_t target;
    int64_t ends;
    bool snapped;
};

class LimitTest : public SplitterTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(LimitTest, MovesStopAtTheOffsetOrSnapToTheLimit)
{
    const LimitCase &c = GetParam();
    splitter->MinLimit = 100;
    splitter->MinLimitOffset = 20;
    splitter->StopAtMinOffset = c.stopAtOffset;
    splitter->MaxLimit = 400;
    splitter->MaxLimitOffset = 20;
    splitter->StopAtMaxOffset = c.stopAtOffset;
    // Opened after the limits and offsets are set, so the bar opens with the values of the case.
    Open();
    splitter->setPosition(c.target);
    EXPECT_EQ(splitter->position(), c.ends) << c.target;
    // No case can be at both limits, so one flag serves for either end.
    EXPECT_EQ(splitter->AtMinLimit() || splitter->AtMaxLimit(), c.snapped) << c.target;
}

// Without stopping, the zone from 100 to 120 is split at its middle: 110 and 115 go to 120, while
// 109 snaps to 100. The upper zone mirrors this, with 390 going to 380 and 391 to 400. With
// stopping on there is no snap, so 109 and even 50 end at 120, and 391 ends at 380.
INSTANTIATE_TEST_SUITE_P(MinAndMax, LimitTest,
                         testing::Values(LimitCase{false, 125, 125, false}, LimitCase{false, 115, 120, false},
                                         LimitCase{false, 110, 120, false}, LimitCase{false, 109, 100, true},
                                         LimitCase{true, 109, 120, false}, LimitCase{true, 50, 120, false},
                                         LimitCase{false, 375, 375, false}, LimitCase{false, 385, 380, false},
                                         LimitCase{false, 390, 380, false}, LimitCase{false, 391, 400, true},
                                         LimitCase{true, 391, 380, false}));

TEST_F(SplitterTest, CrossedLimitsEndAtTheMaximum)
{
    splitter->MinLimit = 300;
    splitter->MaxLimit = 200;
    Open();
    // The targets lie below both limits, between them and above both. Each ends at 200, so the
    // maximum wins over a minimum of 300.
    for (int64_t target : {150, 250, 350}) {
        splitter->setPosition(target);
        EXPECT_EQ(splitter->position(), 200);
    }
}

TEST_F(SplitterTest, ASnappedBarStaysOnItsLimitThroughBehave)
{
    splitter->MinLimit = 100;
    splitter->MinLimitOffset = 20;
    splitter->MaxLimit = 400;
    Open();
    splitter->setPosition(105);
    // 105 is in the nearer half of the zone from 100 to 120, so the bar snaps. The rest of the
    // test depends on that state, hence the ASSERT.
    ASSERT_EQ(splitter->position(), 100);
    window->resize(400, 600);
    splitter->behave();
    // A snapped bar is left at 100 by the new layout and not pushed out to the offset edge at 120.
    EXPECT_EQ(splitter->position(), 100);
    EXPECT_TRUE(splitter->AtMinLimit());
    splitter->setPosition(110);
    // 110 is the middle of the zone and belongs to the offset side, so this call also releases the
    // bar from its limit.
    EXPECT_EQ(splitter->position(), 120);
    EXPECT_FALSE(splitter->AtMinLimit());
}

TEST_F(SplitterTest, BehaveLaysOutAndReportsAMoveOfZero)
{
    ProgramSettings();
    Open();
    QSignalSpy moved(splitter, &SmartSplitter::Moved);
    QSignalSpy userMoved(splitter, &SmartSplitter::UserMoved);
    // The owner's resize handler.
    window->resize(400, 400);
    splitter->setMaxLimit(below->y() + below->height() - 100);
    splitter->behave();
    ASSERT_EQ(moved.count(), 1);
    // The first index picks the signal and the second its argument. A layout by behave reports a
    // distance of 0 and is not a move by the user, so UserMoved stays silent.
    EXPECT_EQ(moved.at(0).at(0).value<int64_t>(), 0);
    EXPECT_EQ(userMoved.count(), 0);
    // Asking for the position the bar already has does nothing, unlike behave, so the count stays
    // at 1.
    splitter->setPosition(splitter->position());
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(SplitterTest, AControlSqueezedToNothingIsHiddenAndComesBack)
{
    splitter->MinLimit = 5;
    splitter->MaxLimit = 400;
    splitter->StopAtMinOffset = true;
    // The minimum of 5 plus this offset lets the bar go up to 6, far enough to squeeze a list that
    // starts at 10.
    splitter->MinLimitOffset = 1;
    Open();
    splitter->setAttachedControlMinSizeVisible(list, 20);
    splitter->setPosition(25);
    // The list still gets its height of 25 - 10 = 15, but that is under the 20 it needs to be
    // visible, so it is hidden. At 40 it is 30 high and returns.
    EXPECT_EQ(list->height(), 15);
    EXPECT_TRUE(list->isHidden());
    splitter->setPosition(40);
    EXPECT_EQ(list->height(), 30);
    EXPECT_FALSE(list->isHidden());

    // A control marked as not normally visible must stay hidden even with room: at 100 the list
    // has a height of 90 and still does not come back.
    splitter->setAttachedControlNormallyVisible(list, false);
    splitter->setPosition(6);
    EXPECT_TRUE(list->isHidden());
    splitter->setPosition(100);
    EXPECT_TRUE(list->isHidden());
}

TEST_F(SplitterTest, ACentredControlIsCentredInItsRoom)
{
    auto *label = new QPushButton(QStringLiteral("Empty"), window.get());
    label->setGeometry(150, 300, 100, 20);
    ProgramSettings();
    QObject::connect(splitter, &SmartSplitter::Open, splitter, [&] {
        splitter->attach(list);
        splitter->attach(label);
    });
    Open();
    // The call itself moves the label, from 300 to 240, without waiting for the bar to move. It
    // also turns resizing off, so the height stays at 20.
    splitter->setAttachedControlShouldCenter(label, true);
    EXPECT_FALSE(splitter->AttachedAt(1).shouldResize);
    // Between the bar's far edge (200) and MaxLimit (300): 200 + 50 - 10.
    EXPECT_EQ(label->y(), 240);
    EXPECT_EQ(label->height(), 20);
    splitter->setPosition(170);
    // The bar now ends at 180, so the room up to 300 is 120 high. Half of that is 60, and 10 is
    // half the label's height.
    EXPECT_EQ(label->y(), 180 + 60 - 10);
}

TEST_F(SplitterTest, NestedSplitterOfTheSameOrientationBehavesAfterADragStep)
{
    auto *inner = new SmartSplitter(window.get());
    inner->setGeometry(10, 300, 380, 10);
    // Shortened to end at 300, where the inner bar begins.
    below->setGeometry(10, 200, 380, 100);
    ProgramSettings();
    QObject::connect(splitter, &SmartSplitter::Open, splitter, [&] {
        splitter->attach(list);
        splitter->attach(inner);
    });
    Open();
    EXPECT_FALSE(splitter->AttachedAt(1).shouldResize);
    QSignalSpy innerMoved(inner, &SmartSplitter::Moved);
    splitter->setPosition(180);
    // Moving the outer bar makes the inner one lay itself out, seen as one Moved from it. Calling
    // behave on the outer bar does not pass on in this way, so the count does not rise again.
    EXPECT_EQ(innerMoved.count(), 1);
    splitter->behave();
    EXPECT_EQ(innerMoved.count(), 1);
}

TEST_F(SplitterTest, ProportionPlacesTheBarOnce)
{
    Open();
    // The range runs from the list's top less the bar (0) to the bottom of the area below (450).
    splitter->setProportion(0.5);
    // Half of the 450 pixels is 225. The placement happens once: StayProportional remains false.
    EXPECT_EQ(splitter->position(), 225);
    EXPECT_FALSE(splitter->StayProportional);
    EXPECT_DOUBLE_EQ(splitter->proportion(), 0.5);
    splitter->setMaxLimitOffset(-5);
    // A negative offset is raised to 0.
    EXPECT_EQ(splitter->MaxLimitOffset, 0);
}

TEST_F(SplitterTest, DetachingKeepsTheOthersSettings)
{
    auto *third = new QPushButton(window.get());
    third->setGeometry(10, 205, 20, 20);
    Open();
    // Attached after opening, so the order is list, area, button. Detaching the middle one has to
    // move the button to index 1 together with its own settings, which is why its resize flag is
    // set first.
    splitter->attach(third);
    splitter->setAttachedControlShouldResize(third, true);
    splitter->unAttach(below, false);
    ASSERT_EQ(splitter->AttachedCount(), 2);
    EXPECT_EQ(splitter->AttachedAt(0).control, list);
    EXPECT_TRUE(splitter->AttachedAt(0).shouldResize);
    EXPECT_EQ(splitter->AttachedAt(1).control, third);
    EXPECT_TRUE(splitter->AttachedAt(1).shouldResize);
    EXPECT_EQ(splitter->MaxAttachedControl(), below);
}

TEST_F(SplitterTest, ConcealedBarRefusesPressesAndDrawsNothing)
{
    Open();
    splitter->setConceal(true);
    int down = 0;
    // The handler counts presses and would accept them, so a count of 0 means that it was not
    // called.
    splitter->MouseDown = [&](int, int) { return ++down > 0; };
    QSignalSpy enter(splitter, &SmartSplitter::MouseEnter);
    // Starts outside the bar, so that the next move is an entry. Entering is still reported for a
    // concealed bar, although presses and drags are refused.
    Mouse::mouseMove(QPoint(200, 100));
    Mouse::mouseMove(QPoint(200, 195));
    Mouse::mousePress(Qt::LeftButton, {}, QPoint(200, 195));
    Mouse::mouseMove(QPoint(200, 215));
    Mouse::mouseRelease(Qt::LeftButton, {}, QPoint(200, 215));
    EXPECT_EQ(down, 0);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(splitter->position(), 190);
    EXPECT_FALSE(splitter->testAttribute(Qt::WA_SetCursor));
    QImage drawn = splitter->grab().toImage();
    // A picture of the same size and format in one flat colour, taken from the bar's own corner.
    // Equality then means that no handle was drawn anywhere.
    QImage empty(drawn.size(), drawn.format());
    empty.fill(drawn.pixel(0, 0));
    EXPECT_EQ(drawn, empty);
}

// Rows of the bar's handle: which rows hold dark pixels, and from which column to which.
struct HandleCase {
    int height;
    QList<int> rows;
    int halfLength;
};

class HandleTest : public testing::TestWithParam<HandleCase> {};

TEST_P(HandleTest, RidgesFollowTheBarsThickness)
{
    const HandleCase &c = GetParam();
    TestWindow window(400, 300);
    auto *bar = new SmartSplitter(window.get());
    bar->setGeometry(0, 100, 300, c.height);
    window.Show();
    QImage drawn = bar->grab().toImage();
    KeepPicture(drawn, QStringLiteral("splitter-ridges-%1").arg(c.height));
    // The corner pixel serves as the background, and any other colour counts as part of the
    // handle.
    QColor background = drawn.pixelColor(0, 0);
    QList<int> rows;
    for (int y = 0; y < c.height; ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < 300; ++x) {
            if (drawn.pixelColor(x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        rows.append(y);
        // The bar is 300 wide, so its middle is 150. A half length of 5 gives columns 145 to 155,
        // and 9 gives 141 to 159.
        EXPECT_EQ(first, 150 - c.halfLength) << "row " << y;
        EXPECT_EQ(last, 150 + c.halfLength) << "row " << y;
    }
    EXPECT_EQ(rows, c.rows);
}

// Thicknesses of 9 and 10 differ by one ridge, the row at 7. At 13 the handle is longer and has
// two pairs of adjacent rows, with row 6 between them left empty.
INSTANTIATE_TEST_SUITE_P(Thickness, HandleTest,
                         testing::Values(HandleCase{10, {3, 5, 7}, 5}, HandleCase{9, {3, 5}, 5},
                                         HandleCase{13, {4, 5, 7, 8}, 9}));

TEST(SplitterLookTest, SmallRidgesAreDarkAndLargeRidgesLightOverMedium)
{
    TestWindow window(400, 300);
    auto *small = new SmartSplitter(window.get());
    small->setGeometry(0, 50, 300, 10);
    auto *large = new SmartSplitter(window.get());
    large->setGeometry(0, 150, 300, 13);
    window.Show();
    EXPECT_EQ(small->grab().toImage().pixelColor(150, 3), QColor(107, 107, 107));
    QImage drawn = large->grab().toImage();
    // cy = 6: light rows at 5 and 8, each under a medium row; the caps turn the ends medium.
    EXPECT_EQ(drawn.pixelColor(150, 5), QColor(148, 148, 148));
    EXPECT_EQ(drawn.pixelColor(150, 4), QColor(128, 128, 128));
    // Column 141 is the left end, 150 - 9, where the cap replaces the light shade.
    EXPECT_EQ(drawn.pixelColor(141, 5), QColor(128, 128, 128));
    EXPECT_EQ(drawn.pixelColor(150, 8), QColor(148, 148, 148));

    // This type leaves no ridges to draw but keeps the large flag, so the pixel that was light
    // before must now equal the background.
    large->setHandleType(5);
    EXPECT_EQ(large->handleCount, 0);
    EXPECT_TRUE(large->handleLarge);
    QImage blank = large->grab().toImage();
    EXPECT_EQ(blank.pixelColor(150, 5), blank.pixelColor(0, 0));
}

TEST(SplitterLookTest, LargeDimpleFollowsItsTable)
{
    TestWindow window(400, 300);
    window->setProperty("frameType", 9);
    auto *bar = new SmartSplitter(window.get());
    bar->setGeometry(100, 0, 6, 100);
    window.Show();
    // The bar is taller than wide, 100 against 6, and is taken as vertical.
    EXPECT_TRUE(bar->IsVertical());
    EXPECT_TRUE(bar->handleDimple);
    EXPECT_EQ(bar->handleCount, 1);
    QImage drawn = bar->grab().toImage();
    KeepPicture(drawn, QStringLiteral("splitter-dimple"));
    // Centre (3, 50): 64 % grey; the pixel right of it 75 %; below it 100 %.
    EXPECT_EQ(drawn.pixelColor(3, 50), QColor(163, 163, 163));
    // A grey level is a share of 255: 64 % is 163.2, drawn as 163, and 75 % is 191.25, drawn as
    // 191.
    EXPECT_EQ(drawn.pixelColor(4, 50), QColor(191, 191, 191));
    EXPECT_EQ(drawn.pixelColor(3, 51), QColor(255, 255, 255));
    // Corners are not drawn.
    EXPECT_EQ(drawn.pixelColor(1, 48), drawn.pixelColor(0, 0));
}

// Pixels of the large dimple centred at (3, 50) of a vertical 6-pixel bar in a textured window, as
// grey levels; -1 is the bar's background. Rows and columns differ, so a turned table shows.
struct DimplePixel {
    int x;
    int y;
    int grey;
};

TEST(SplitterLookTest, LargeDimpleHasItsShadesWhenUsableAndLighterOnesWhenDisabled)
{
    // Mirrored positions carry different shades so that a table with swapped axes fails. Around
    // the centre (3, 50), the pixels (2, 48) and (1, 49) are such a pair, with 125 and 122 when
    // usable, and so are (5, 51) and (4, 52), with 212 and 214.
    const struct {
        const char *name;
        bool enabled;
        QList<DimplePixel> pixels;
    } cases[] = {
        {"usable", true, {{2, 48, 125}, {1, 49, 122}, {2, 49, 5}, {3, 50, 163}, {5, 51, 212}, {4, 52, 214},
                          {1, 48, -1}, {5, 52, -1}, {0, 50, -1}}},
        {"disabled", false, {{2, 48, 158}, {1, 49, 156}, {2, 49, 97}, {3, 50, 181}, {4, 50, 194}, {3, 51, 224},
                             {5, 51, 204}, {4, 52, 207}, {1, 48, -1}, {5, 52, -1}}},
    };
    for (const auto &c : cases) {
        // Names the case in failure messages, which otherwise give just the pixel position.
        SCOPED_TRACE(c.name);
        TestWindow window(400, 300);
        window->setProperty("frameType", 9);
        auto *bar = new SmartSplitter(window.get());
        bar->setGeometry(100, 0, 6, 100);
        bar->setEnabled(c.enabled);
        window.Show();
        // The table applies to the large dimple, so another handle ends the test here instead of
        // failing pixel by pixel.
        ASSERT_TRUE(bar->handleDimple && bar->handleLarge);
        const QImage drawn = bar->grab().toImage();
        for (const DimplePixel &p : c.pixels) {
            // Where the table says -1, the expected colour is read from the corner of the same
            // picture, so the background's value need not be known.
            const QColor expected = p.grey < 0 ? drawn.pixelColor(0, 0) : QColor(p.grey, p.grey, p.grey);
            EXPECT_EQ(drawn.pixelColor(p.x, p.y), expected) << p.x << "," << p.y;
        }
    }
}

} // namespace
