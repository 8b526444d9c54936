/*
 * Types into and clicks the timer page's header pane, which edits a timer's number, name and
 * enabled flag, and checks the timer after each step. Edits go straight into the shown timer key
 * by key, and each adds an entry to the changes list. A new number is only left pending in
 * newResID, where -1 means none, and resID stays as it was. The tests also separate showing
 * another timer from refreshing, which draws the timer already held whatever data is passed.
 */
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

#include "TimerPanesTesting.h"
#include "controls/SuperCheckbox.h"

namespace {

using TimerPanelHeaderTest = TimerPanesTest;

TEST_F(TimerPanelHeaderTest, ShowsTheNumberPendingOrStored)
{
    // The number shown is newResID unless that is -1, in which case it is resID.
    struct Case {
        int64_t resID;
        int64_t newResID;
        const char *shown;
    };
    // The pair 5 and 0 shows that zero is a real pending number: only -1 means that none is
    // pending.
    const Case cases[] = {{5, -1, "5"}, {5, 0, "0"}, {5, 12, "12"}, {40, 300, "300"}, {0, -1, "0"}};
    for (const Case &c : cases) {
        auto timer = ValidTimer(c.resID);
        timer->newResID = c.newResID;
        timer->name = QStringLiteral("Dusk");
        // Neither 0 nor 1, so this checks both that the box is ticked and that showing doesn't
        // rewrite the value as 1.
        timer->enabled = 7;
        // Taken before Show, so that any field written back by the display would make the two
        // strings differ.
        const QByteArray before = timer->StringValue();
        Show(timer);
        EXPECT_EQ(header->NumberField->Text(), QString::fromLatin1(c.shown)) << c.resID << "/" << c.newResID;
        EXPECT_TRUE(header->NumberField->isEnabled());
        EXPECT_EQ(header->NameField->Text(), QStringLiteral("Dusk"));
        EXPECT_TRUE(header->EnabledCheckbox->selected()) << "any non-zero value counts as enabled";
        EXPECT_EQ(timer->StringValue(), before);
        EXPECT_EQ(timer->newResID, c.newResID);
    }
    EXPECT_TRUE(changes.isEmpty()) << "showing is no edit";
}

TEST_F(TimerPanelHeaderTest, ANameIsShownExactlyEvenWhenOnlyItsCaseDiffers)
{
    auto upper = ValidTimer(1);
    upper->name = QStringLiteral("DUSK");
    auto lower = ValidTimer(2);
    // The space at the end must be shown too, so the field may not trim the name or keep the
    // earlier capitals.
    lower->name = QStringLiteral("dusk ");
    Show(upper);
    Show(lower);
    EXPECT_EQ(header->NameField->Text(), QStringLiteral("dusk "));
}

TEST_F(TimerPanelHeaderTest, NothingOrAnUnreadTimerLeavesThePaneBlank)
{
    auto held = ValidTimer(5);
    held->name = QStringLiteral("Held");
    Show(held);
    auto unread = ValidTimer(6);
    unread->valid = false;
    unread->name = QStringLiteral("Not read");
    // Shown over a readable timer, so the fields have to be emptied and not just left unfilled.
    Show(unread);
    for (SuperTextField *field : {header->NumberField, header->NameField}) {
        EXPECT_FALSE(field->isEnabled());
        EXPECT_TRUE(field->Text().isEmpty());
    }
    EXPECT_FALSE(header->EnabledCheckbox->isEnabled());
    EXPECT_FALSE(header->EnabledCheckbox->selected());

    // A blank pane keeps its timer: showing it again brings it back.
    Show(held);
    header->ClearFields();
    // With true the call is a refresh: the unread timer passed in is ignored and the one still
    // held fills the fields again.
    header->CopyToFields(Data(unread), true);
    EXPECT_EQ(header->NameField->Text(), QStringLiteral("Held"));
    EXPECT_TRUE(header->NameField->isEnabled());

    // An empty QVariant with false is a real change of timer, so this time the held one is let go
    // as well.
    header->CopyToFields(QVariant(), false);
    EXPECT_EQ(header->mTimer, nullptr);
    EXPECT_FALSE(header->NameField->isEnabled());
    EXPECT_TRUE(changes.isEmpty());
}

// The controls are worked before any Show, so each handler has to cope with a null timer.
TEST_F(TimerPanelHeaderTest, EditsBeforeATimerIsShownChangeNothing)
{
    Type(header->NumberField, QStringLiteral("12"));
    Type(header->NameField, QStringLiteral("x"));
    QTest::mouseClick(header->EnabledCheckbox, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(TimerPanelHeaderTest, EachKeyOfTheNumberIsOneEdit)
{
    auto timer = ValidTimer(5);
    Show(timer);
    Type(header->NumberField, QStringLiteral("1"));
    EXPECT_EQ(timer->newResID, 1);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].pane, header);
    EXPECT_EQ(changes[0].data, timer);
    // Append continues the text already there, so 1 becomes 12 and the second key is reported as
    // an edit of its own.
    Append(header->NumberField, QStringLiteral("2"));
    EXPECT_EQ(timer->newResID, 12);
    EXPECT_EQ(changes.size(), 2);

    // The timer's own number cancels the pending one.
    Type(header->NumberField, QStringLiteral("5"));
    // Typing 5 for timer 5 asks for no change, so the pending number returns to -1 instead of
    // becoming 5.
    EXPECT_EQ(timer->newResID, -1);
    EXPECT_EQ(changes.size(), 3);
    EXPECT_EQ(timer->resID, 5) << "the pane never renumbers itself";
}

TEST_F(TimerPanelHeaderTest, ZerosInFrontAreDroppedByTheShowingThatFollows)
{
    auto timer = ValidTimer(5);
    Show(timer);
    Type(header->NumberField, QStringLiteral("007"));
    EXPECT_EQ(timer->newResID, 7);
    EXPECT_EQ(header->NumberField->Text(), QStringLiteral("7"));
    // After each key the number is shown again: 0 stays 0, 00 becomes 0, and 07 becomes 7. That
    // makes three edits, one for each key.
    EXPECT_EQ(changes.size(), 3);
}

TEST_F(TimerPanelHeaderTest, AnEmptiedNumberReadsZero)
{
    // Emptied text counts as 0. For timer 5 that is a pending 0; for timer 0 it is its own number,
    // so nothing is pending and -1 is stored.
    struct Case {
        int64_t resID;
        int64_t stored;
    };
    for (const Case &c : {Case{5, 0}, Case{0, -1}}) {
        auto timer = ValidTimer(c.resID);
        Show(timer);
        Focus(header->NumberField);
        header->NumberField->selectAll();
        QTest::keyClick(header->NumberField, Qt::Key_Backspace);
        EXPECT_EQ(timer->newResID, c.stored) << c.resID;
        EXPECT_EQ(header->NumberField->Text(), QStringLiteral("0"));
    }
}

// A key that is no digit, or one that would take the number past the largest a timer can have, beeps
// and leaves the number as it was; the colons of a time typed in are left out, its digits kept.
TEST_F(TimerPanelHeaderTest, ARefusedKeyBeepsAndKeepsTheNumber)
{
    struct Case {
        const char *typed;
        const char *shown;
        int64_t pending;
        int beeps;
    };
    // Three colons give three beeps, and the digits 00020000 read 20000. In 2147483648 the first
    // nine digits fit, but the last 8 would pass 2147483647 and is refused, while a 7 is taken.
    const Case cases[] = {
        {"53a", "53", 53, 1},
        {"00:02:00:00", "20000", 20000, 3},
        {"2147483648", "214748364", 214748364, 1},
        {"2147483647", "2147483647", 2147483647, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto timer = ValidTimer(5);
        Show(timer);
        // The beep counter runs on across the cases, so each one measures its own increase.
        const int beeps = ui().beeps;
        Type(header->NumberField, QString::fromLatin1(c.typed));
        EXPECT_EQ(header->NumberField->Text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(timer->newResID, c.pending);
        EXPECT_EQ(ui().beeps, beeps + c.beeps);
    }
}

TEST_F(TimerPanelHeaderTest, TheNameIsStoredAsTyped)
{
    auto timer = ValidTimer(5);
    timer->name = QStringLiteral("Old");
    Show(timer);
    Type(header->NameField, QStringLiteral("  Lights on "));
    // Spaces at both ends are part of the name and are not trimmed.
    EXPECT_EQ(timer->name, QStringLiteral("  Lights on "));
    Focus(header->NameField);
    header->NameField->selectAll();
    QTest::keyClick(header->NameField, Qt::Key_Backspace);
    // Qt treats a null and an empty string as equal, so either passes here.
    EXPECT_EQ(timer->name, QString());
    EXPECT_EQ(changes.last().pane, header);
}

TEST_F(TimerPanelHeaderTest, TheCheckboxWritesOneOrZero)
{
    auto timer = ValidTimer(5);
    Show(timer);
    // The clicks below toggle the box, so the expected 0 and then 1 depend on its starting out
    // ticked.
    ASSERT_TRUE(header->EnabledCheckbox->selected());
    QTest::mouseClick(header->EnabledCheckbox, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(timer->enabled, 0);
    QTest::mouseClick(header->EnabledCheckbox, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(timer->enabled, 1);
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(TimerPanelHeaderTest, ARefreshShowsTheHeldTimerWhateverItIsGiven)
{
    auto held = ValidTimer(5);
    held->name = QStringLiteral("Held");
    auto other = ValidTimer(9);
    other->name = QStringLiteral("Other");
    Show(held);
    // The second argument marks a refresh, so the other timer is neither shown nor taken as the
    // held one.
    header->CopyToFields(Data(other), true);
    EXPECT_EQ(header->NameField->Text(), QStringLiteral("Held"));
    EXPECT_EQ(header->mTimer, held);
    const QByteArray before = held->StringValue();
    // Nothing is left to collect from the fields, since each edit was written as it was made; this
    // call must leave the timer alone.
    header->CopyFromFields(Data(held));
    EXPECT_EQ(held->StringValue(), before);
}

TEST_F(TimerPanelHeaderTest, FocusGoesToTheNumber)
{
    Show(ValidTimer(5));
    header->FocusPanel();
    // Focus may arrive only after events have been handled, so the test waits for it instead of
    // checking at once.
    EXPECT_TRUE(waitUntil([this] { return header->NumberField->hasFocus(); }));
    EXPECT_EQ(header->height(), 113);
}

} // namespace
