/*
 * Works the timer page's time pane through its fields, menus, radio buttons and script buttons,
 * and checks the seconds and kinds stored in the timer. Clock and Sun build a timer whose times
 * are clock times or offsets from sunset and sunrise, and show it; the test then edits and reads
 * the same timer back. The pane keeps hints, the last value for each kind of time, so a kind left
 * and chosen again gets its value back. Showing another timer sets the hints anew, so the order of
 * Show and edit matters in these tests.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "TimerPanesTesting.h"
#include "controls/CollapseGroup.h"
#include "controls/QVHourlyScheduleButton.h"
#include "controls/QVScriptButton.h"
#include "controls/QVScriptWindow.h"
#include "controls/SuperRadioButton.h"
#include "controls/SuperRadioGroup.h"
#include "controls/SuperTextArea.h"

namespace {

// Clock times are seconds since midnight, so 18 * kHour is 6 PM. Durations and sun offsets are in
// seconds too.
constexpr int64_t kHour = 3600;
// Red marks an entry that was refused and not stored; black returns once an entry is taken.
const QColor kTimerEditRed(0xFF, 0x00, 0x00);
const QColor kTimerEditBlack(0x00, 0x00, 0x00);

class TimerPanelTimeEditTest : public TimerPanesTest {
protected:
    // Builds a timer with a clock on time. As the tests below use it, offType is 0 for no off
    // time, 1 for a clock time, 2 for a duration, 3 for sunset and 4 for sunrise. A repeat of 0 is
    // on/off, a positive one repeats, and -1 is the hourly schedule.
    std::shared_ptr<TimerResource> Clock(int64_t on, int64_t offType = 0, int64_t off = 0, int16_t repeat = 0)
    {
        auto timer = ValidTimer(5);
        timer->time = on;
        timer->offType = offType;
        timer->offTime = off;
        timer->repeatSeconds = repeat;
        Show(timer);
        return timer;
    }

    // Builds a timer with on time kind 0 for the clock, 1 for sunset or 2 for sunrise. For the sun
    // kinds, on is a signed offset: -900 means 15 minutes before.
    std::shared_ptr<TimerResource> Sun(int64_t timerType, int64_t on, int64_t offType = 0, int64_t off = 0)
    {
        auto timer = ValidTimer(5);
        timer->timerType = timerType;
        timer->time = on;
        timer->offType = offType;
        timer->offTime = off;
        Show(timer);
        return timer;
    }

    // The whole text replaced at once, as a paste does.
    void Paste(SuperTextField *field, const QString &text)
    {
        // The selected text is replaced in one insertion, so the field judges "05" or "13" whole;
        // typed by key, the first digit would be an edit of its own.
        Focus(field);
        field->selectAll();
        field->insert(text);
    }

    // The script editor of button, opened by a click, confirmed with text.
    void EditScript(QVScriptButton *button, const QString &text)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 10));
        QVScriptWindow *editor = button->ScriptWindow();
        // A failed ASSERT leaves only this helper, not the test that called it, but it does
        // prevent the use of a null editor below.
        ASSERT_NE(editor, nullptr);
        editor->ScriptTextArea()->SetText(text);
        editor->OKButton()->click();
    }
};

TEST_F(TimerPanelTimeEditTest, NothingHappensWithoutATimer)
{
    Type(time->Time1MinuteField, QStringLiteral("7"));
    Type(time->RepeatSecondsField, QStringLiteral("30"));
    QTest::mouseClick(time->Time1RadioAM, Qt::LeftButton, {}, QPoint(5, 10));
    // The handler is called directly, without opening an editor, because only its guard against a
    // missing timer matters here.
    time->HourlyScheduleButton->ChangeScheduleHandler(nullptr, {60});
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(time->mOnTimeHint, 0);
}

TEST_F(TimerPanelTimeEditTest, MinutesArePaddedAndOnlyTwoDigitsInRangeAreTaken)
{
    auto timer = Clock(18 * kHour);
    Type(time->Time1MinuteField, QStringLiteral("7"));
    // A single digit is padded at once, so the pane rewrites the text while the user is still
    // typing.
    EXPECT_EQ(time->Time1MinuteField->Text(), QStringLiteral("07"));
    EXPECT_EQ(timer->time, 18 * kHour + 7 * 60);
    EXPECT_EQ(time->mOnTimeHint, timer->time);
    EXPECT_EQ(changes.size(), 1);

    // A third digit shifts the others left: "79" is no minute.
    Append(time->Time1MinuteField, QStringLiteral("9"));
    // The text was 07, so appending 9 gives 079, and the last two digits, 79, are kept.
    EXPECT_EQ(time->Time1MinuteField->Text(), QStringLiteral("79"));
    // A refused entry leaves the last accepted time, 6:07 PM, both in the timer and for later
    // edits.
    EXPECT_EQ(timer->time, 18 * kHour + 7 * 60) << "not stored";
    EXPECT_EQ(time->Time1MinuteField->TextColor(), kTimerEditRed);
    EXPECT_EQ(changes.size(), 2) << "a refused entry still tells the page";

    // The refused entry stays, in red, over every timer shown, until an entry is taken.
    auto other = ValidTimer(6);
    other->time = 3 * kHour;
    Show(other);
    EXPECT_EQ(time->Time1MinuteField->Text(), QStringLiteral("79"));
    EXPECT_EQ(time->Time1MinuteField->TextColor(), kTimerEditRed);
    Type(time->Time1MinuteField, QStringLiteral("45"));
    // The minutes are put into the time of the timer shown now: 3:00 becomes 3:45, with nothing
    // left over from the earlier timer.
    EXPECT_EQ(other->time, 3 * kHour + 45 * 60);
    EXPECT_EQ(time->Time1MinuteField->TextColor(), kTimerEditBlack);
}

TEST_F(TimerPanelTimeEditTest, ClockPartsOutOfRangeAreNotTaken)
{
    struct Case {
        const char *name;
        int part; // 0 hour, 1 minute, 2 second
        const char *typed;
        int64_t stored;
    };
    // Hour, minute and second all differ from zero, so a case also shows that editing one part
    // keeps the other two.
    const int64_t start = 18 * kHour + 30 * 60 + 15; // 6:30:15 PM
    // Hours run from 1 to 12 without a leading zero, while minutes and seconds run from 0 to 59.
    // Hour 5 gives 17, because the time shown is PM.
    const Case cases[] = {
        {"hour 5", 0, "5", 17 * kHour + 30 * 60 + 15},
        {"hour with a zero", 0, "05", start},
        {"hour 0", 0, "0", start},
        {"hour 13", 0, "13", start},
        {"minute 60", 1, "60", start},
        {"minute 00", 1, "00", 18 * kHour + 15},
        {"second 59", 2, "59", 18 * kHour + 30 * 60 + 59},
        {"second 75", 2, "75", start},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto timer = Clock(start);
        // Drops earlier reports, so the check at the end of the loop proves that this entry was
        // reported, taken or not.
        changes.clear();
        SuperTextField *field = c.part == 0   ? time->Time1HourField
                                : c.part == 1 ? time->Time1MinuteField
                                              : time->Time1SecondField;
        Paste(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(timer->time, c.stored);
        EXPECT_FALSE(changes.isEmpty());
        // Start the next case with nothing uncommitted.
        field->ClearUncommittedText();
    }
}

TEST_F(TimerPanelTimeEditTest, EmptiedMinutesAreZeroButEmptiedSecondsAreNothing)
{
    auto timer = Clock(18 * kHour + 30 * 60 + 15);
    Focus(time->Time1MinuteField);
    time->Time1MinuteField->selectAll();
    QTest::keyClick(time->Time1MinuteField, Qt::Key_Backspace);
    EXPECT_EQ(time->Time1MinuteField->Text(), QStringLiteral("00"));
    // Only the 30 minutes go: 6:30:15 PM becomes 6:00:15 PM.
    EXPECT_EQ(timer->time, 18 * kHour + 15);
    const qsizetype edits = changes.size();

    Focus(time->Time1SecondField);
    time->Time1SecondField->selectAll();
    QTest::keyClick(time->Time1SecondField, Qt::Key_Backspace);
    EXPECT_TRUE(time->Time1SecondField->Text().isEmpty());
    EXPECT_EQ(timer->time, 18 * kHour + 15);
    // An emptied seconds field is neither stored nor reported; the 15 seconds stay in the timer
    // although the field is blank.
    EXPECT_EQ(changes.size(), edits);
}

TEST_F(TimerPanelTimeEditTest, TwelveIsMidnightInTheMorningAndNoonInTheAfternoon)
{
    auto evening = Clock(18 * kHour + 30 * 60);
    Type(time->Time1HourField, QStringLiteral("12"));
    // The keys arrive one by one: 1 gives 13:30, then 12 gives 12:30, still in the afternoon.
    EXPECT_EQ(evening->time, 12 * kHour + 30 * 60);

    auto morning = Clock(6 * kHour + 30 * 60);
    Type(time->Time1HourField, QStringLiteral("12"));
    // In the morning 12 stands for hour 0, so 12:30 AM is 1800 seconds. The AM choice must survive
    // the step through hour 1.
    EXPECT_EQ(morning->time, 30 * 60);
    EXPECT_EQ(time->Time1HourField->Text(), QStringLiteral("12"));
    EXPECT_EQ(time->Time1RadioGroup->value(), 0);
}

TEST_F(TimerPanelTimeEditTest, AMAndPMMoveTheTimeByTwelveHoursAndRememberNothing)
{
    auto early = Clock(15 * 60);
    QTest::mouseClick(time->Time1RadioPM, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(early->time, 12 * kHour + 15 * 60);
    // The radio button changes the timer but not the hint, which still holds the 0:15 first shown.
    EXPECT_EQ(time->mOnTimeHint, 15 * 60);

    auto afternoon = Clock(13 * kHour);
    QTest::mouseClick(time->Time1RadioAM, Qt::LeftButton, {}, QPoint(5, 10));
    // 13:00 less twelve hours is 1:00 AM; the hour field is redrawn to match.
    EXPECT_EQ(afternoon->time, 1 * kHour);
    EXPECT_EQ(time->Time1HourField->Text(), QStringLiteral("1"));

    auto off = Clock(0, 1, 21 * kHour);
    QTest::mouseClick(time->Time2RadioAM, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(off->offTime, 9 * kHour);
    EXPECT_EQ(time->mOffTimeHint, 21 * kHour);
}

TEST_F(TimerPanelTimeEditTest, ADurationTakesZeroToTwentyFourHoursAndStoresAtMostTwentyThree)
{
    // An off time of kind 2 is a length, here 1 minute 30 seconds, so its hours have no AM or PM.
    auto timer = Clock(18 * kHour, 2, 90);
    int beeps = ui().beeps;
    Type(time->Time2HourField, QStringLiteral("24"));
    // 24 is accepted as typed, but the stored hours are capped at 23, with one beep. The other
    // parts stay: 23 * 3600 + 90 = 82890.
    EXPECT_EQ(timer->offTime, 23 * kHour + 90);
    EXPECT_EQ(ui().beeps, beeps + 1);
    EXPECT_EQ(time->Time2HourField->Text(), QStringLiteral("23"));
    EXPECT_EQ(time->mOffDurationHint, timer->offTime);
    // Durations and clock times have separate hints. 75600 is 21:00, untouched by the edit of the
    // duration.
    EXPECT_EQ(time->mOffTimeHint, 75600) << "a duration is not a clock time";

    Paste(time->Time2HourField, QStringLiteral("25"));
    // 25 lies outside the accepted range, so it is refused outright and not capped as 24 was.
    EXPECT_EQ(timer->offTime, 23 * kHour + 90);
    Type(time->Time2HourField, QStringLiteral("0"));
    EXPECT_EQ(timer->offTime, 90);

    // A stored duration past a day is cut when another part is edited.
    auto long_ = Clock(0, 2, 25 * kHour + 10 * 60);
    beeps = ui().beeps;
    Type(time->Time2MinuteField, QStringLiteral("20"));
    // The minutes were edited, yet the hours fall from 25 to 23 as well, because the whole
    // duration is built again from its parts.
    EXPECT_EQ(long_->offTime, 23 * kHour + 20 * 60);
    EXPECT_GT(ui().beeps, beeps);
}

TEST_F(TimerPanelTimeEditTest, AnOffsetKeepsTheSignOfItsRow)
{
    auto timer = Sun(1, -900);
    // The field shows minutes without a sign; the minus is carried by the menu row.
    ASSERT_EQ(time->Time1OffsetField->Text(), QStringLiteral("15"));
    Type(time->Time1OffsetField, QStringLiteral("20"));
    EXPECT_EQ(timer->time, -1200);
    // The hint keeps the size without the sign, so it can serve both the plus and the minus rows.
    EXPECT_EQ(time->mOnOffsetHint, 1200);
    EXPECT_EQ(time->Time1Menu->currentText(), QStringLiteral("Sunset -"));

    Type(time->Time1OffsetField, QStringLiteral("0"));
    EXPECT_EQ(timer->time, 0);
    // Zero has no sign, so the row falls back to plain Sunset and the offset field disappears.
    EXPECT_EQ(time->Time1Menu->currentText(), QStringLiteral("Sunset"));
    EXPECT_FALSE(time->Time1OffsetField->isVisibleTo(time));

    auto off = Sun(0, 0, 4, 600);
    const int beeps = ui().beeps;
    Type(time->Time2OffsetField, QStringLiteral("400"));
    // Offsets stop at 360 minutes: typing 400 is cut to 360, stored as 21600 seconds, with a beep.
    EXPECT_EQ(time->Time2OffsetField->Text(), QStringLiteral("360"));
    EXPECT_EQ(off->offTime, 360 * 60);
    EXPECT_GT(ui().beeps, beeps);
}

// A refused key puts back the text of the timer shown now, never one typed for an earlier timer.
TEST_F(TimerPanelTimeEditTest, ARefusedKeyPutsBackTheShownTimersText)
{
    auto first = Sun(1, 600);
    Type(time->Time1OffsetField, QStringLiteral("20"));
    ASSERT_EQ(first->time, 1200);

    auto second = Sun(2, -900);
    ASSERT_EQ(time->Time1OffsetField->Text(), QStringLiteral("15"));
    const int beeps = ui().beeps;
    Append(time->Time1OffsetField, QStringLiteral("."));
    EXPECT_EQ(ui().beeps, beeps + 1);
    // The text put back is 15, from the second timer's -900, and not the 20 typed while the first
    // was shown.
    EXPECT_EQ(time->Time1OffsetField->Text(), QStringLiteral("15"));
    EXPECT_EQ(second->time, -900);
    EXPECT_EQ(first->time, 1200);

    // The repeat field puts its text back separately, so the same rule is checked there.
    auto repeating = Clock(0, 1, 3600, 45);
    Append(time->RepeatSecondsField, QStringLiteral("x"));
    EXPECT_EQ(time->RepeatSecondsField->Text(), QStringLiteral("45"));
    EXPECT_EQ(repeating->repeatSeconds, 45);
}

TEST_F(TimerPanelTimeEditTest, SwitchingAKindAwayAndBackBringsItsValueAgain)
{
    auto timer = Clock(8 * kHour);
    ChooseText(time->Time1Menu, QStringLiteral("Sunset"));
    EXPECT_EQ(timer->timerType, 1);
    // No sunset offset is known yet, so the plain Sunset row starts at 0 and the 8:00 is kept in
    // the hint alone.
    EXPECT_EQ(timer->time, 0);
    ChooseText(time->Time1Menu, QStringLiteral("At"));
    EXPECT_EQ(timer->timerType, 0);
    EXPECT_EQ(timer->time, 8 * kHour);
    EXPECT_EQ(time->Time1HourField->Text(), QStringLiteral("8"));

    // A plain sunset remembers no offset: the rows with a sign take 15 minutes.
    auto plain = Sun(1, 0);
    ChooseText(time->Time1Menu, QStringLiteral("Sunset +"));
    EXPECT_EQ(plain->time, 900);
    ChooseText(time->Time1Menu, QStringLiteral("Sunrise -"));
    EXPECT_EQ(plain->timerType, 2);
    // The 900 just stored is used again with the sign of the new row, although the event changed
    // from sunset to sunrise.
    EXPECT_EQ(plain->time, -900);

    // An off time first shown as a clock time: "After" offers a minute.
    auto onOff = Clock(18 * kHour, 1, 21 * kHour);
    ChooseText(time->Time2Menu, QStringLiteral("After"));
    EXPECT_EQ(onOff->offType, 2);
    // No duration had been shown for this timer, so After starts at 60 seconds instead of reading
    // 21:00 as a length.
    EXPECT_EQ(onOff->offTime, 60);
    EXPECT_TRUE(time->Time2HMSLabel->isVisibleTo(time));
    EXPECT_EQ(time->mOffTypeHint, 2);
    ChooseText(time->Time2Menu, QStringLiteral("At"));
    EXPECT_EQ(onOff->offTime, 21 * kHour);

    auto remembered = Sun(0, 0, 3, 600);
    ChooseText(time->Time2Menu, QStringLiteral("Sunrise -"));
    EXPECT_EQ(remembered->offType, 4);
    // The offset moves from sunset to sunrise as 600 and takes the minus sign of the chosen row.
    EXPECT_EQ(remembered->offTime, -600);
}

// A plain sunset off time remembers no offset; the rows with a sign must still keep their row and
// show their field, as the on time's do.
TEST_F(TimerPanelTimeEditTest, OffRowsWithASignAfterAPlainEventStoreFifteenMinutes)
{
    for (const char *row : {"Sunset +", "Sunset -", "Sunrise +", "Sunrise -"}) {
        SCOPED_TRACE(row);
        auto timer = Sun(0, 0, 3, 0);
        ChooseText(time->Time2Menu, QString::fromLatin1(row));
        // The expected sign and kind are read from the row's own text: a minus at the end gives
        // -900, and Sunset at the start gives kind 3.
        const bool negative = QByteArray(row).endsWith('-');
        EXPECT_EQ(timer->offTime, negative ? -900 : 900);
        EXPECT_EQ(timer->offType, QByteArray(row).startsWith("Sunset") ? 3 : 4);
        // Had 0 been stored, the menu would show the plain event and the offset field would be
        // hidden again.
        EXPECT_EQ(time->Time2Menu->currentText(), QString::fromLatin1(row));
        EXPECT_TRUE(time->Time2OffsetField->isVisibleTo(time));
        EXPECT_EQ(time->Time2OffsetField->Text(), QStringLiteral("15"));
    }
}

TEST_F(TimerPanelTimeEditTest, TheTypeMenuSetsTheOffKindAndTheRepetition)
{
    struct Case {
        const char *name;
        int64_t offType;
        int16_t repeat;
        const char *chosen;
        int64_t wantOffType;
        int16_t wantRepeat;
        int height;
    };
    // Repeating starts at 15 and the hourly schedule is stored as -1. An existing off kind is
    // kept, and from Single Action it becomes 1. Only Single Action sets it to 0, which also
    // shortens the pane from 213 to 149.
    const Case cases[] = {
        {"repeating from on/off", 1, 0, "Repeating Action", 1, 15, 213},
        {"repeating from hourly", 3, -1, "Repeating Action", 3, 15, 213},
        {"hourly from repeating", 1, 30, "Hourly Schedule", 1, -1, 213},
        {"on/off from hourly", 4, -1, "On/Off Timer", 4, 0, 213},
        {"single from on/off", 2, 0, "Single Action", 0, 0, 149},
        {"on/off from single", 0, 0, "On/Off Timer", 1, 0, 213},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto timer = Clock(18 * kHour, c.offType, c.offType == 0 ? 0 : 600, c.repeat);
        // Set after Show, on the object the pane already holds, to prove that choosing a type
        // never clears the schedule.
        timer->hourlySchedule = {0, 900};
        ChooseText(time->TypeMenu, QString::fromLatin1(c.chosen));
        EXPECT_EQ(timer->offType, c.wantOffType);
        EXPECT_EQ(timer->repeatSeconds, c.wantRepeat);
        EXPECT_EQ(timer->hourlySchedule, (QList<int16_t>{0, 900})) << "the schedule is kept";
        EXPECT_EQ(time->height(), c.height);
        EXPECT_EQ(time->TypeMenu->currentText(), QString::fromLatin1(c.chosen));
    }

    // Single Action clears the off time; the next type brings the remembered kind, not the time.
    auto timer = Clock(18 * kHour, 4, -600);
    ChooseText(time->TypeMenu, QStringLiteral("Single Action"));
    EXPECT_EQ(timer->offTime, 0);
    ChooseText(time->TypeMenu, QStringLiteral("On/Off Timer"));
    EXPECT_EQ(timer->offType, 4);
    // Kind 4 comes back from its hint, but the -600 is gone, so the menu below shows Sunrise
    // without a sign.
    EXPECT_EQ(timer->offTime, 0);
    EXPECT_EQ(time->Time2Menu->currentText(), QStringLiteral("Sunrise"));
}

TEST_F(TimerPanelTimeEditTest, TheRepeatFieldIsPinnedToItsRange)
{
    struct Case {
        const char *typed;
        const char *shown;
        int16_t stored;
    };
    // The range is 1 to 360. Typing 400 passes through 4 and 40 before the last key pins it to
    // 360.
    for (const Case &c : {Case{"0", "1", 1}, Case{"400", "360", 360}, Case{"45", "45", 45}}) {
        auto timer = Clock(0, 1, 3600, 30);
        Type(time->RepeatSecondsField, QString::fromLatin1(c.typed));
        EXPECT_EQ(time->RepeatSecondsField->Text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(timer->repeatSeconds, c.stored) << c.typed;
    }
    auto timer = Clock(0, 1, 3600, 30);
    Focus(time->RepeatSecondsField);
    time->RepeatSecondsField->selectAll();
    changes.clear();
    QTest::keyClick(time->RepeatSecondsField, Qt::Key_Backspace);
    // Unlike the minutes, an emptied repeat field is not read as zero, so the 30 stays and nothing
    // is reported.
    EXPECT_EQ(timer->repeatSeconds, 30) << "an empty field changes nothing";
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(TimerPanelTimeEditTest, TheOffActionButtonEditsTheActionOfTheType)
{
    auto repeating = Clock(0, 1, 3600, 15);
    EditScript(time->Time2Action, QStringLiteral("Cue 7"));
    // A repeating timer has one action, so the second button edits activateAction, not
    // deactivateAction.
    EXPECT_EQ(repeating->activateAction, QStringLiteral("Cue 7"));
    EXPECT_TRUE(repeating->deactivateAction.isEmpty());

    auto onOff = Clock(0, 1, 3600, 0);
    EditScript(time->Time2Action, QStringLiteral("Release 7"));
    // With a repeat of 0 the same button edits the off action instead; the first button still
    // edits activateAction.
    EXPECT_EQ(onOff->deactivateAction, QStringLiteral("Release 7"));
    EXPECT_TRUE(onOff->activateAction.isEmpty());
    EditScript(time->Time1Action, QStringLiteral("Go 1"));
    EXPECT_EQ(onOff->activateAction, QStringLiteral("Go 1"));
    EXPECT_EQ(changes.last().pane, time);
}

TEST_F(TimerPanelTimeEditTest, TestRequestsGoToThePage)
{
    Clock(0);
    // Alt turns a click on the script button into a test of its script instead of opening the
    // editor.
    ui().modifiers = Qt::AltModifier;
    QTest::mouseClick(time->Time1Action, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(changes.isEmpty()) << "a test is no edit";

    QStringList tested;
    // The callback takes the pane and the script, so the page knows who asked. It is set only now;
    // the click above ran without one.
    time->TestScript = [&](QWidget *pane, const QString &script) {
        EXPECT_EQ(pane, time);
        tested.append(script);
        return true;
    };
    // The text is put on the button alone and not into the timer, so the test shows that the
    // button's own script is sent.
    time->Time1Action->script(QStringLiteral("Go 3"));
    QTest::mouseClick(time->Time1Action, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(tested, QStringList{QStringLiteral("Go 3")});
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(TimerPanelTimeEditTest, TheScheduleIsCopiedIntoTheTimer)
{
    auto timer = Clock(0, 1, 3600, -1);
    time->HourlyScheduleButton->ChangeScheduleHandler(nullptr, {0, 900, 1800});
    EXPECT_EQ(timer->hourlySchedule, (QList<int16_t>{0, 900, 1800}));
    EXPECT_EQ(timer->repeatSeconds, -1);
    // An empty schedule is a valid edit: it clears the timer's list and is reported like the first
    // one.
    time->HourlyScheduleButton->ChangeScheduleHandler(nullptr, {});
    EXPECT_TRUE(timer->hourlySchedule.isEmpty());
    EXPECT_EQ(changes.size(), 2);
}

} // namespace
