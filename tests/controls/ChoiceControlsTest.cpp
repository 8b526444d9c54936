/*
 * Checks that a checkbox and a group of radio buttons report what the user does with mouse or
 * keyboard and stay silent when code sets them. The same name, selected or value, both reads and
 * writes, depending on whether it gets an argument. The radio tests share a fixture with two
 * buttons inside a group and one outside it, which the group must leave alone.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperRadioButton.h"
#include "controls/SuperRadioGroup.h"

namespace {

TEST(SuperCheckboxTest, OnlyTheUsersTogglesAreReported)
{
    TestWindow window;
    auto *box = new SuperCheckbox(QStringLiteral("Loop"), window.get());
    box->setGeometry(10, 10, 120, 20);
    window.Show();
    QSignalSpy user(box, &SuperCheckbox::UserChanged);

    box->selected(true);
    box->selected(false);
    EXPECT_EQ(user.count(), 0);

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(box->selected());
    EXPECT_EQ(user.count(), 1);

    // Two space-bar toggles are both the user's.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(box->selected());
    EXPECT_EQ(user.count(), 3);

    // The two are compared as pointers: the box must give back the same dictionary, not one with
    // equal content.
    auto entries = std::make_shared<core::JsonDictionary>();
    box->dictionary(entries);
    EXPECT_EQ(box->dictionary(), entries);
}

class RadioGroupTest : public testing::Test {
protected:
    void SetUp() override
    {
        group = new SuperRadioGroup(window.get());
        group->setGeometry(10, 10, 200, 30);
        am = new SuperRadioButton(QStringLiteral("AM"), group);
        am->setGeometry(0, 5, 60, 20);
        am->selectedValue = 0;
        pm = new SuperRadioButton(QStringLiteral("PM"), group);
        pm->setGeometry(70, 5, 60, 20);
        pm->selectedValue = 1;
        // Over the group's area but not its child.
        stranger = new SuperRadioButton(QStringLiteral("Other"), window.get());
        stranger->setGeometry(150, 15, 60, 20);
        // The same value as PM, so a group that looked beyond its own children would turn this one
        // on as well.
        stranger->selectedValue = 1;
        am->selected(true);
        window.Show();
    }

    void Click(SuperRadioButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 10)); }

    TestWindow window;
    SuperRadioGroup *group = nullptr;
    SuperRadioButton *am = nullptr;
    SuperRadioButton *pm = nullptr;
    SuperRadioButton *stranger = nullptr;
};

TEST_F(RadioGroupTest, ValueFollowsTheButtonThatIsOn)
{
    QSignalSpy changed(group, &SuperRadioGroup::UserChanged);
    EXPECT_EQ(group->value(), 0);
    group->value(1);
    EXPECT_TRUE(pm->selected());
    EXPECT_FALSE(am->selected());
    EXPECT_FALSE(stranger->selected());
    EXPECT_EQ(changed.count(), 0);

    Click(am);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(group->value(), 0);

    // No button has the value 5. The group then turns off the one that was on instead of keeping
    // it, and with none on it reads -1.
    group->value(5);
    EXPECT_FALSE(am->selected());
    EXPECT_FALSE(pm->selected());
    EXPECT_EQ(group->value(), -1);
}

TEST_F(RadioGroupTest, OnlyTheButtonTurnedOnByTheUserReports)
{
    QSignalSpy amSelected(am, &SuperRadioButton::UserSelected);
    QSignalSpy pmSelected(pm, &SuperRadioButton::UserSelected);
    // AM is on from the setup, so clicking it turns nothing on and reports nothing. The click on
    // PM also turns AM off, which AM does not report.
    Click(am);
    EXPECT_EQ(amSelected.count(), 0);
    Click(pm);
    EXPECT_EQ(pmSelected.count(), 1);
    EXPECT_EQ(amSelected.count(), 0);
    pm->selected(false);
    am->selected(true);
    EXPECT_EQ(pmSelected.count(), 1);
    EXPECT_EQ(amSelected.count(), 0);
}

TEST_F(RadioGroupTest, ArrowKeysAreTheUsersChoiceToo)
{
    QSignalSpy changed(group, &SuperRadioGroup::UserChanged);
    am->setFocus();
    // Focus may arrive a little after it is asked for, and the key must not be sent before that.
    ASSERT_TRUE(waitUntil([this] { return am->hasFocus(); }));
    QTest::keyClick(am, Qt::Key_Right);
    EXPECT_TRUE(pm->selected());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(RadioGroupTest, DuplicateValuesTakeTheFirstButtonInWindowOrder)
{
    pm->selectedValue = 0;
    // No button in the group has the value 1 any longer, so this turns both off. Without it AM
    // would still be on from the setup, and the next line would prove nothing.
    group->value(1);
    group->value(0);
    EXPECT_TRUE(am->selected());
    EXPECT_FALSE(pm->selected());
}

} // namespace
