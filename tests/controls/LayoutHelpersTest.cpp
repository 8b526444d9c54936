/*
 * Checks a handful of small controls and layout helpers by building real widgets, driving them
 * with setters or simulated mouse and key input, and reading back geometry, signals and rendered
 * pixels. The layout tests place plain widgets at chosen coordinates, so that expected positions
 * follow from simple sums. Widgets are mostly children of a TestWindow local to the test, and
 * belong to it as their Qt parent. The colour button takes its dialog answers from ScriptedUi,
 * whose queue has to be filled before the click that uses it.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/BorderBox.h"
#include "controls/CenteredControlHelper.h"
#include "controls/CollapseGroup.h"
#include "controls/ColorButton.h"
#include "controls/NewCueStackWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/TabBevelButton.h"
#include "platform/TextField.h"

namespace {

// With the default left of 20 the widget stands clear of the 8 pixels a Group covers, so it can
// only be matched by its vertical range.
QWidget *Control(QWidget *parent, int top, int height, int left = 20)
{
    auto *control = new QWidget(parent);
    control->setGeometry(left, top, 100, height);
    return control;
}

CollapseGroup *Group(QWidget *parent, int top, int height)
{
    auto *group = new CollapseGroup(parent);
    group->setGeometry(0, top, 8, height);
    return group;
}

} // namespace

TEST(CollapseGroupRows, HidesTheBandAndClosesTheGap)
{
    TestWindow window;
    CollapseGroup *group = Group(window.get(), 129, 32);
    QWidget *label = Control(window.get(), 131, 20, 200); // to the right: still in the band
    QWidget *popup = Control(window.get(), 130, 22);
    // The band runs from 129 to 129 + 32 = 161. This one starts right below it and moves up by the
    // full height, to 129.
    QWidget *field = Control(window.get(), 161, 22);
    // Starts above the band and reaches into it (120 to 150), which neither hides nor moves it.
    QWidget *above = Control(window.get(), 120, 30);
    QWidget *onTheEdge = Control(window.get(), 140, 21); // bottom exactly the group's
    // Ends at 162, one pixel past the band, so it counts as below although it starts inside: 140 -
    // 32 = 108.
    QWidget *pastTheEdge = Control(window.get(), 140, 22);
    auto *box = new QWidget(window.get());
    box->setGeometry(300, 0, 100, 300);
    QWidget *nested = Control(box, 140, 10); // another parent
    window.Show();

    group->SetVisibleState(false);
    EXPECT_FALSE(group->Visible());
    EXPECT_FALSE(group->isVisible());
    for (QWidget *hidden : {label, popup, onTheEdge})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(field->y(), 129);
    EXPECT_EQ(pastTheEdge->y(), 108);
    EXPECT_EQ(above->y(), 120);
    EXPECT_TRUE(above->isVisible());
    EXPECT_EQ(nested->y(), 140);
    EXPECT_TRUE(nested->isVisible());
    group->SetVisibleState(false); // once only
    // A second shift would have put it at 129 - 32 = 97.
    EXPECT_EQ(field->y(), 129);

    popup->setVisible(false); // hidden by others: shown again all the same
    group->SetVisibleState(true);
    EXPECT_TRUE(group->Visible());
    for (QWidget *shown : {static_cast<QWidget *>(group), label, popup, onTheEdge})
        EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(field->y(), 161);
    group->SetVisibleState(true);
    EXPECT_EQ(field->y(), 161);
    // Added after the group opened: neither hidden nor moved.
    QWidget *late = Control(window.get(), 170, 20);
    late->show();
    // Collapse has the opposite sense of SetVisibleState: true closes. If the affected controls
    // were worked out anew here, late would move to 170 - 32 = 138.
    group->Collapse(true);
    EXPECT_EQ(late->y(), 170);
    EXPECT_TRUE(late->isVisible());
}

TEST(CollapseGroupRows, StackedGroupsInEitherOrder)
{
    for (bool upperFirst : {true, false}) {
        TestWindow window;
        CollapseGroup *upper = Group(window.get(), 100, 32);
        CollapseGroup *lower = Group(window.get(), 132, 96);
        QWidget *inUpper = Control(window.get(), 105, 20);
        QWidget *inLower = Control(window.get(), 140, 20);
        QWidget *bottom = Control(window.get(), 228, 20);
        window.Show();
        CollapseGroup *first = upperFirst ? upper : lower;
        CollapseGroup *second = upperFirst ? lower : upper;
        first->Collapse(true);
        second->Collapse(true);
        // Both heights are taken out, whichever group closes first: 228 - 32 - 96 = 100.
        EXPECT_EQ(bottom->y(), 100) << upperFirst;
        EXPECT_FALSE(inLower->isVisible());
        // The groups open in the order they closed, not in reverse. Putting back saved positions
        // would fail here: with upper first, lower closes while bottom stands at 228 - 32 = 196
        // and would return it there instead of to 228.
        first->Collapse(false);
        second->Collapse(false);
        EXPECT_EQ(bottom->y(), 228) << upperFirst;
        EXPECT_EQ(lower->y(), 132) << upperFirst;
        EXPECT_EQ(inLower->y(), 140) << upperFirst;
        EXPECT_TRUE(inUpper->isVisible() && inLower->isVisible());
    }
}

TEST(CenteredControls, KeepTheirDistanceFromTheCentre)
{
    QWidget panel;
    QWidget *recorded = Control(&panel, 10, 20, 250);
    QWidget *free = Control(&panel, 40, 20, 30);
    QWidget *farRight = Control(&panel, 70, 20, 300 + 9999); // offset -9999: recorded all the same
    CenteredControlHelper helper(300);
    // A null control is accepted and must not disturb those added after it.
    helper.Add(nullptr);
    helper.Add(recorded);
    helper.Add(farRight);
    // Width and expected left. The recorded control lies 300 - 250 = 50 left of the reference
    // centre, so it goes to width / 2 - 50: 800 gives 350, 601 halves to 300 and gives 250, and 40
    // gives -30, which is not clamped to the panel.
    const std::pair<int, int> widths[] = {{800, 350}, {600, 250}, {601, 250}, {100, 0}, {40, -30}};
    for (auto [width, left] : widths) {
        panel.resize(width, 200);
        helper.MoveAll(&panel);
        // The second call must change nothing, which holds only if positions come from the
        // recorded distance and not from the current one.
        helper.MoveAll(&panel);
        EXPECT_EQ(recorded->geometry(), QRect(left, 10, 100, 20)) << width;
        EXPECT_EQ(free->x(), 30);
        EXPECT_EQ(farRight->x(), width / 2 + 9999) << width;
    }
    // A control that died is never matched, not even by a new one in its place.
    delete recorded;
    // The allocator may hand out the address of the deleted control again. A helper that compared
    // bare addresses would then move this one to 400 - 50 = 350.
    QWidget *newcomer = Control(&panel, 10, 20, 5);
    panel.resize(800, 200);
    helper.MoveAll(&panel);
    EXPECT_EQ(newcomer->x(), 5);
}

TEST(BorderBoxPaint, OutlinesItsOwnEdgesOnly)
{
    BorderBox box;
    box.resize(576, 153);
    // Render draws into an image, so the box needs no window and is not shown.
    const QImage image = box.Render();
    const QColor grey(0xC2, 0xC2, 0xC2);
    for (QPoint p : {QPoint(0, 0), QPoint(575, 0), QPoint(0, 152), QPoint(575, 152), QPoint(300, 152)})
        EXPECT_EQ(image.pixelColor(p), grey) << p.x() << "," << p.y();
    // One pixel in from the corner is already transparent: the outline is one pixel thick there
    // and the inside is not filled.
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(image.pixelColor(300, 76).alpha(), 0);
    // The outline follows the current size, so the last pixel is now (49, 19).
    box.resize(50, 20);
    EXPECT_EQ(box.Render().pixelColor(49, 19), grey);
}

TEST(TabBevelButtons, OneSelectedPerWindowAndEventsOnlyOnChange)
{
    TestWindow window;
    QList<TabBevelButton *> tabs;
    for (int i = 0; i < 4; ++i) {
        auto *tab = new TabBevelButton(QStringLiteral("Tab %1").arg(i), window.get());
        tab->setGeometry(10 + 80 * i, 10, 70, 20);
        tabs << tab;
    }
    auto *row = new QWidget(window.get()); // a second row in the same window
    row->setGeometry(0, 40, 400, 40);
    auto *other = new TabBevelButton(QStringLiteral("Other"), row);
    other->setGeometry(10, 10, 70, 20);
    // Selected before the first click, and under another parent than the tabs, so that its loss of
    // the value below shows that the choice is shared by the whole window.
    other->SetValue(true);
    window.Show();
    QList<int> selected;
    for (int i = 0; i < 4; ++i)
        QObject::connect(tabs[i], &TabBevelButton::UserSelected, [&selected, i] { selected << i; });

    QTest::mouseClick(tabs[2], Qt::LeftButton);
    EXPECT_EQ(selected, QList<int>{2});
    EXPECT_FALSE(other->Value());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabs[i]->Value(), i == 2) << i;
    // A click on the selected tab neither reports again nor switches it off.
    QTest::mouseClick(tabs[2], Qt::LeftButton);
    EXPECT_EQ(selected, QList<int>{2});
    EXPECT_TRUE(tabs[2]->Value());

    tabs[0]->SetValue(true); // set by code: a click on it raises nothing
    QTest::mouseClick(tabs[0], Qt::LeftButton);
    EXPECT_EQ(selected, QList<int>{2});
    EXPECT_FALSE(tabs[2]->Value());
}

TEST(NewCueStackSheet, TypingPastingAndTheTwoWayOut)
{
    TestWindow window;
    window.Show();
    // The sheet is deleted after it closes; QPointer then turns null, which the test waits for
    // below. The first argument chooses between the cue stack and the zone wording.
    QPointer<NewCueStackWindow> sheet = new NewCueStackWindow(true, window.get());
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("New Cue Stack"));
    EXPECT_EQ(sheet->Caption()->text(), QStringLiteral("Enter the name of the new cue stack:"));
    sheet->open();
    platform::TextField *field = sheet->NameField();
    QSignalSpy created(sheet.data(), &NewCueStackWindow::CreateNewCueStack);
    EXPECT_FALSE(sheet->CreateButton()->isEnabled());
    // Return on an empty name neither creates nor closes.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(created.count(), 0);
    EXPECT_TRUE(sheet->isVisible());

    QTest::keyClicks(field, QStringLiteral("Main 1-a/b.c"));
    // The space, hyphen, slash and dot are dropped one by one, while the letters and digits around
    // them stay.
    EXPECT_EQ(field->text(), QStringLiteral("Main1abc"));
    EXPECT_TRUE(sheet->CreateButton()->isEnabled());
    field->clear();
    EXPECT_FALSE(sheet->CreateButton()->isEnabled());
    QTest::keyClicks(field, QStringLiteral("abcdefghij123456789"));
    // Nineteen characters typed, fifteen kept.
    EXPECT_EQ(field->text(), QStringLiteral("abcdefghij12345"));
    field->clear();
    // What a name cannot hold is left out of a paste as of typing; the rest comes in.
    QApplication::clipboard()->setText(QStringLiteral("two words"));
    field->paste();
    EXPECT_EQ(field->text(), QStringLiteral("twowords"));
    field->clear();
    QApplication::clipboard()->setText(QStringLiteral("Stage2"));
    field->paste();
    EXPECT_EQ(field->text(), QStringLiteral("Stage2"));

    QTest::keyClick(field, Qt::Key_Return);
    // ASSERT, because the next line reads the first recorded signal and needs it to exist.
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created[0].at(0).toString(), QStringLiteral("Stage2"));
    EXPECT_TRUE(waitUntil([&] { return sheet.isNull(); }));

    QPointer<NewCueStackWindow> zone = new NewCueStackWindow(false, window.get());
    EXPECT_EQ(zone->windowTitle(), QStringLiteral("New Zone"));
    EXPECT_EQ(zone->Caption()->text(), QStringLiteral("Enter the name of the new zone:"));
    zone->open();
    QSignalSpy zoneCreated(zone.data(), &NewCueStackWindow::CreateNewCueStack);
    QTest::keyClicks(zone->NameField(), QStringLiteral("Z1"));
    // Escape closes without creating, even with a valid name in the field.
    QTest::keyClick(zone->NameField(), Qt::Key_Escape);
    EXPECT_EQ(zoneCreated.count(), 0);
    EXPECT_TRUE(waitUntil([&] { return zone.isNull(); }));
}

class ColorButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        button = new ColorButton(window.get());
        button->setGeometry(10, 10, 40, 20);
        window.Show();
    }
    // Sends the event straight to the button, so a move outside its bounds still arrives, as it
    // does in Qt while a button is held down. A move names no button of its own but reports the
    // left one as held; a release no longer reports it as held.
    void Send(QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, button->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
    ScriptedUi &ui = ScriptedUi::Instance();
    TestWindow window;
    ColorButton *button = nullptr;
};

TEST_F(ColorButtonTest, AConfirmedColourIsStoredAndReportedEveryTime)
{
    QSignalSpy changed(button, &ColorButton::ValueChanged);
    button->Render();
    EXPECT_EQ(button->toolTip(), QStringLiteral("#000000"));
    ui.colorAnswers.enqueue(QColor(0x12, 0xAB, 0x56));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(ui.calls.last().text, QStringLiteral("Select a Color"));
    EXPECT_EQ(button->value, QColor(0x12, 0xAB, 0x56));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(button->Highlighted());
    const QImage image = button->Render();
    EXPECT_EQ(button->toolTip(), QStringLiteral("#12AB56"));
    EXPECT_EQ(image.pixelColor(20, 10), QColor(0x12, 0xAB, 0x56));
    // From the outside in: a 0x99 outline, a 0xEE margin, then the chosen colour in the middle.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x99, 0x99, 0x99));

    // Confirming the same colour again still counts as an answer, so ValueChanged is raised a
    // second time.
    ui.colorAnswers.enqueue(QColor(0x12, 0xAB, 0x56));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(changed.count(), 2);
    // Both queued answers are used up, and a picker without an answer counts as cancelled.
    QTest::mouseClick(button, Qt::LeftButton); // cancelled
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(button->value, QColor(0x12, 0xAB, 0x56));
}

TEST_F(ColorButtonTest, LeavingDuringThePressCancelsAndComingBackRestores)
{
    Send(QEvent::MouseButtonPress, {5, 5});
    EXPECT_TRUE(button->Highlighted());
    EXPECT_EQ(button->Render().pixelColor(2, 2), QColor(0xAA, 0xAA, 0xAA));
    // The button is 40 wide, so x = 80 is outside.
    Send(QEvent::MouseMove, {80, 5});
    EXPECT_FALSE(button->Highlighted());
    Send(QEvent::MouseButtonRelease, {80, 5});
    EXPECT_EQ(ui.CountOf(QStringLiteral("color")), 0);

    Send(QEvent::MouseButtonPress, {5, 5});
    Send(QEvent::MouseMove, {80, 5});
    Send(QEvent::MouseMove, {6, 6});
    EXPECT_TRUE(button->Highlighted());
    Send(QEvent::MouseButtonRelease, {6, 6});
    // The release inside opens the picker once; the first press, released outside, added nothing
    // to the count.
    EXPECT_EQ(ui.CountOf(QStringLiteral("color")), 1);

    auto dictionary = std::make_shared<core::JsonDictionary>(core::JsonDictionary{{"key", "background"}});
    button->dictionary(dictionary);
    // Compares shared pointers, so the getter has to return the same object and not an equal copy.
    EXPECT_EQ(button->dictionary(), dictionary);
}
