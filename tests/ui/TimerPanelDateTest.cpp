/*
 * Drives the timer page's date pane as a user would, by menu choices and clicks, and checks what
 * lands in the timer. WithDays writes a set of day fields into a valid timer and shows it; a test
 * then works the controls and reads the same shared timer back through DaysOf. Comparing all the
 * day fields as one value also catches an edit that touches a field it should leave alone. The
 * fixture's changes list records each reported edit, so an empty list shows that displaying or
 * blanking was not taken for one.
 */
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "TimerPanesTesting.h"
#include "controls/QVDateButton.h"
#include "controls/QVDateWindow.h"
#include "controls/SuperPushButton.h"
#include "platform/BevelButton.h"
#include "platform/CheckBox.h"

namespace {

// A snapshot of a timer's day fields. Its values are given by position, here and in DaysOf, so the
// order of the members must stay the same in both and in the constants below.
struct DayFields {
    int64_t dayType;
    uint8_t dotw1;
    int8_t weeks1;
    uint16_t months1;
    uint32_t days1;
    uint32_t year1;
    uint8_t dotw2;
    int8_t weeks2;
    uint16_t months2;
    uint32_t days2;
    uint32_t year2;

    bool operator==(const DayFields &) const = default;
};

// GoogleTest finds this operator and uses it to print both sides when a comparison of DayFields
// fails.
std::ostream &operator<<(std::ostream &out, const DayFields &f)
{
    // The one-byte fields are cast to int because a stream would otherwise print them as
    // characters.
    return out << "type " << f.dayType << " day1 " << int(f.dotw1) << "/" << int(f.weeks1) << "/" << f.months1 << "/"
               << f.days1 << "/" << f.year1 << " day2 " << int(f.dotw2) << "/" << int(f.weeks2) << "/" << f.months2
               << "/" << f.days2 << "/" << f.year2;
}

DayFields DaysOf(const TimerResource &t)
{
    // Brace initialization refuses a narrowing conversion, so a timer field wider than its member
    // here would stop the build rather than be cut short.
    return {t.dayType,    t.day1_dotw, t.day1_weeks,  t.day1_months, t.day1_days, t.day1_year,
            t.day2_dotw,  t.day2_weeks, t.day2_months, t.day2_days,  t.day2_year};
}

void SetDays(TimerResource &t, const DayFields &f)
{
    t.dayType = f.dayType;
    t.day1_dotw = f.dotw1;
    t.day1_weeks = f.weeks1;
    t.day1_months = f.months1;
    t.day1_days = f.days1;
    t.day1_year = f.year1;
    t.day2_dotw = f.dotw2;
    t.day2_weeks = f.weeks2;
    t.day2_months = f.months2;
    t.day2_days = f.days2;
    t.day2_year = f.year2;
}

const DayFields kEveryDay = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Months and days count from zero: 0 and 0 are 1 January, 11 and 30 are 31 December. Both years
// are all ones, the blank choice, and 254 (0xFE) has the seven weekday bits on, with the lowest
// bit unused.
const DayFields kWholeYearBetween = {1, 254, 0, 0, 0, 0xFFFFFFFF, 0, 0, 11, 30, 0xFFFFFFFF};
// Everything chosen in each pattern: 0xFFF0 has the upper twelve bits on for the months and
// 0xFFFFFFFE the upper 31 for the days, with the unused low bits clear.
const DayFields kAllPatterns = {2, 254, 0, 0xFFF0, 0xFFFFFFFE, 0xFFFFFFFF, 0, 0, 0, 0, 0};

class TimerPanelDateTest : public TimerPanesTest {
protected:
    // Asks whether the control would be visible if the pane were, so the answer doesn't depend on
    // the state of the windows around the pane.
    bool Shown(const QWidget *control) const { return control->isVisibleTo(date); }

    QList<QWidget *> DateRows() const
    {
        return {date->Day1Label, date->Day1MonthMenu, date->Day1DayMenu, date->Day1YearMenu,
                date->Day2Label, date->Day2MonthMenu, date->Day2DayMenu, date->Day2YearMenu};
    }
    QList<QWidget *> PatternRows() const
    {
        return {date->Month_Label, date->Month_Picker, date->Day_Label, date->Day_Picker, date->Year_Label,
                date->Year_Picker};
    }

    // The weekday row has its own flag because it appears with the two dates as well as with the
    // patterns, while the other rows belong to one kind.
    void ExpectRows(bool dates, bool weekdays, bool patterns)
    {
        for (QWidget *control : DateRows())
            EXPECT_EQ(Shown(control), dates) << control->objectName().toStdString();
        EXPECT_EQ(Shown(date->DOTW_Label), weekdays);
        EXPECT_EQ(Shown(date->DOTW_Picker), weekdays);
        for (QWidget *control : PatternRows())
            EXPECT_EQ(Shown(control), patterns) << control->objectName().toStdString();
    }

    std::shared_ptr<TimerResource> WithDays(const DayFields &fields)
    {
        auto timer = ValidTimer(5);
        // The fields go in before Show, since the pane takes its remembered values from the timer
        // at that moment.
        SetDays(*timer, fields);
        Show(timer);
        return timer;
    }
};

TEST_F(TimerPanelDateTest, ANewTimerSwitchedBetweenTheKindsGetsTheirStartingValues)
{
    auto timer = WithDays(kEveryDay);
    EXPECT_EQ(date->DaysMenu->currentText(), QStringLiteral("Every Day"));
    ExpectRows(false, false, false);

    ChooseText(date->DaysMenu, QStringLiteral("Days Between Two Dates"));
    EXPECT_EQ(DaysOf(*timer), kWholeYearBetween);
    ExpectRows(true, true, false);
    // The weekday row sits below the two date rows here, and moves up to 72 when those are hidden
    // for the specific days.
    EXPECT_EQ(date->DOTW_Label->y(), 136);
    EXPECT_EQ(date->DOTW_Picker->y(), 136);
    EXPECT_EQ(date->Day1MonthMenu->currentText(), QStringLiteral("January"));
    EXPECT_EQ(date->Day2DayMenu->currentText(), QStringLiteral("31"));
    EXPECT_EQ(date->Day1YearMenu->itemIndex(), TimerPanelDate::kBlankRow);

    ChooseText(date->DaysMenu, QStringLiteral("Only Specific Days"));
    EXPECT_EQ(DaysOf(*timer), kAllPatterns);
    ExpectRows(false, true, true);
    EXPECT_EQ(date->DOTW_Label->y(), 72);
    EXPECT_EQ(date->DOTW_Picker->y(), 72);
    EXPECT_EQ(date->Month_Picker->date(), 0xFFF0);

    ChooseText(date->DaysMenu, QStringLiteral("Every Day"));
    EXPECT_EQ(DaysOf(*timer), kEveryDay);
    ExpectRows(false, false, false);
    // One report for each of the three choices: setting the menus and pickers to the new values
    // must not add more.
    ASSERT_EQ(changes.size(), 3);
    for (const Change &change : changes) {
        EXPECT_EQ(change.pane, date);
        EXPECT_EQ(change.data, timer);
    }
}

TEST_F(TimerPanelDateTest, TheKindNotChosenIsRememberedUntilANewTimerIsShown)
{
    auto timer = WithDays(kWholeYearBetween);
    ChooseText(date->Day1MonthMenu, QStringLiteral("March"));
    // March is stored as 2, because January is 0.
    EXPECT_EQ(timer->day1_months, 2);
    ChooseText(date->DaysMenu, QStringLiteral("Only Specific Days"));
    ChooseText(date->DaysMenu, QStringLiteral("Every Day"));
    // Every Day zeroes the timer's fields, so the March that returns below can come only from what
    // the pane remembers.
    EXPECT_EQ(DaysOf(*timer), kEveryDay);
    ChooseText(date->DaysMenu, QStringLiteral("Days Between Two Dates"));
    EXPECT_EQ(timer->day1_months, 2) << "the start month came back";
    EXPECT_EQ(date->Day1MonthMenu->currentText(), QStringLiteral("March"));

    // Shown afresh, the timer's own fields are the only memory.
    auto fresh = WithDays(kEveryDay);
    ChooseText(date->DaysMenu, QStringLiteral("Days Between Two Dates"));
    EXPECT_EQ(fresh->day1_months, 0);
}

TEST_F(TimerPanelDateTest, TheBlankRowStandsForAllOnes)
{
    // The menu is named by a pointer to member, so the table doesn't depend on the pane object and
    // is applied to it inside the loop.
    struct Case {
        SuperPopupMenu *TimerPanelDate::*menu;
        uint32_t stored;
    };
    const Case cases[] = {
        {&TimerPanelDate::Day1MonthMenu, 0xFFFF}, {&TimerPanelDate::Day1DayMenu, 0xFFFFFFFF},
        {&TimerPanelDate::Day1YearMenu, 0xFFFFFFFF}, {&TimerPanelDate::Day2MonthMenu, 0xFFFF},
        {&TimerPanelDate::Day2DayMenu, 0xFFFFFFFF}, {&TimerPanelDate::Day2YearMenu, 0xFFFFFFFF},
    };
    for (const Case &c : cases) {
        // No field starts out blank, so each menu really changes when its blank row is chosen.
        DayFields fields = {1, 254, 0, 3, 14, 120, 0, 0, 5, 20, 121};
        auto timer = WithDays(fields);
        SuperPopupMenu *menu = date->*c.menu;
        SCOPED_TRACE(menu->objectName().toStdString());
        ASSERT_NE(menu->itemIndex(), TimerPanelDate::kBlankRow);
        Choose(menu, 0);
        const DayFields after = DaysOf(*timer);
        // The month fields have 16 bits and are widened here without sign, so a blank month is
        // compared as 0xFFFF and not as 0xFFFFFFFF.
        const uint32_t got = menu == date->Day1MonthMenu   ? after.months1
                             : menu == date->Day1DayMenu   ? after.days1
                             : menu == date->Day1YearMenu  ? after.year1
                             : menu == date->Day2MonthMenu ? after.months2
                             : menu == date->Day2DayMenu   ? after.days2
                                                           : after.year2;
        EXPECT_EQ(got, c.stored);
        EXPECT_EQ(menu->itemIndex(), TimerPanelDate::kBlankRow) << "all ones show as the blank row";
    }
}

TEST_F(TimerPanelDateTest, DatesAreShownByTheirValues)
{
    // Month 1 is February, day 30 is the 31st, and year 125 counts from 1900, giving 2025. The end
    // date is blank throughout.
    auto timer = WithDays({1, 124, 0, 1, 30, 125, 0, 0, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    EXPECT_EQ(date->Day1MonthMenu->currentText(), QStringLiteral("February"));
    EXPECT_EQ(date->Day1DayMenu->currentText(), QStringLiteral("31")) << "no check against the month's length";
    EXPECT_EQ(date->Day1YearMenu->currentText(), QStringLiteral("2025"));
    EXPECT_EQ(date->Day2MonthMenu->itemIndex(), TimerPanelDate::kBlankRow);
    EXPECT_EQ(date->Day2DayMenu->itemIndex(), TimerPanelDate::kBlankRow);
    EXPECT_EQ(date->Day2YearMenu->itemIndex(), TimerPanelDate::kBlankRow);
    EXPECT_EQ(date->DOTW_Picker->date(), 124);

    // The end day chosen as 31 February is stored as it stands.
    ChooseText(date->Day2MonthMenu, QStringLiteral("February"));
    ChooseText(date->Day2DayMenu, QStringLiteral("31"));
    EXPECT_EQ(timer->day2_months, 1);
    // The 31st is stored as 30, with no clamping to the 28 or 29 days of the month.
    EXPECT_EQ(timer->day2_days, 30u);
}

TEST_F(TimerPanelDateTest, TheLastFridayChosenInTheEditorIsKept)
{
    auto timer = WithDays(kAllPatterns);
    QTest::mouseClick(date->DOTW_Picker, Qt::LeftButton, {}, QPoint(5, 10));
    // A QPointer turns null when its object is destroyed, which is how the wait below learns that
    // the editor has closed and gone.
    QPointer<QVDateWindow> editor = date->DOTW_Picker->DateWindow();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->BoxCount(), 7);
    // Every day is on: off with all but Friday.
    for (int day = 0; day < 7; ++day)
        if (day != 5)
            QTest::mouseClick(editor->CheckboxTemplate(day), Qt::LeftButton, {}, QPoint(6, 10));
    editor->FrequencyPopupMenu()->SetListIndex(8); // "Last"
    QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&editor] { return editor.isNull(); }));
    Reactivate();

    // Last is stored as week -1, and Friday, box 5 in the editor, as bit 0x04.
    EXPECT_EQ(timer->day1_weeks, -1);
    EXPECT_EQ(timer->day1_dotw, 0x04);
    EXPECT_EQ(timer->day1_months, 0xFFF0) << "only the weekdays changed";
    // The box clicks and the week choice stay inside the editor; confirming it is the single edit
    // reported.
    EXPECT_EQ(changes.size(), 1);

    // Shown anew, with the same selector.
    Show(timer);
    EXPECT_EQ(date->DOTW_Picker->GetDateString(), QStringLiteral("Last Friday of the Month"));
    // Week and weekdays are packed as week * 256 + bits: -1 * 256 + 4 = -252.
    EXPECT_EQ(date->mDOTWHint, -252);
    // Going through Every Day clears the fields, so the negative week must survive being unpacked
    // again from the hint.
    ChooseText(date->DaysMenu, QStringLiteral("Every Day"));
    ChooseText(date->DaysMenu, QStringLiteral("Only Specific Days"));
    EXPECT_EQ(timer->day1_weeks, -1);
    EXPECT_EQ(timer->day1_dotw, 0x04);
}

TEST_F(TimerPanelDateTest, PatternsShowMaskedAndAreNotChangedByShowing)
{
    // Has unused low bits set on purpose: 0x7D, 0xFFFF and 0xFFFFFFFF each carry bits that the
    // pickers don't show.
    const DayFields odd = {2, 0x7D, 2, 0xFFFF, 0xFFFFFFFF, 0x22222222, 0, 0, 0, 0, 0};
    auto timer = WithDays(odd);
    // Week 2 gives 512, and 0x7D loses its lowest bit to become 0x7C, or 124: 636 in all.
    EXPECT_EQ(date->DOTW_Picker->date(), 2 * 256 + 0x7C);
    EXPECT_EQ(date->Month_Picker->date(), 0xFFF0);
    EXPECT_EQ(date->Day_Picker->date(), 0xFFFFFFFE);
    EXPECT_EQ(date->Year_Picker->date(), 0x22222222);
    // The masking is for display only; the timer keeps the stray bits until the user edits it.
    EXPECT_EQ(DaysOf(*timer), odd);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(TimerPanelDateTest, AnUnreadTimerOrAnUnknownKindChangesNothing)
{
    auto unread = ValidTimer(5);
    SetDays(*unread, kAllPatterns);
    // An unread timer is treated as nothing to show: the pane goes blank and disabled, though the
    // timer holds full patterns.
    unread->valid = false;
    Show(unread);
    EXPECT_FALSE(date->DaysMenu->isEnabled());
    EXPECT_EQ(date->DaysMenu->currentText(), QStringLiteral("Every Day"));
    ExpectRows(false, false, false);
    EXPECT_EQ(DaysOf(*unread), kAllPatterns);

    DayFields unknown = kAllPatterns;
    // Kinds 0 to 2 have rows in the menu. For 3 the menu stays enabled, so the user can still pick
    // a known kind.
    unknown.dayType = 3;
    auto odd = WithDays(unknown);
    EXPECT_TRUE(date->DaysMenu->isEnabled());
    EXPECT_EQ(date->DaysMenu->ListIndex(), -1) << "no row for the kind";
    ExpectRows(false, false, false);
    EXPECT_EQ(DaysOf(*odd), unknown);
    EXPECT_TRUE(changes.isEmpty());
}

// Blanking the pane after the type menu was pressed must not count as a choice against the row the
// menu remembers, and rewrite the timer still held.
TEST_F(TimerPanelDateTest, BlankingThePaneIsNoChoice)
{
    auto timer = WithDays(kAllPatterns);
    QTest::mouseClick(date->DaysMenu, Qt::LeftButton, {}, QPoint(20, 10));
    // The popup is opened and closed with no row chosen, which leaves the menu with a remembered
    // row and the timer unedited.
    ASSERT_TRUE(waitUntil([this] { return date->DaysMenu->view()->isVisible(); }));
    date->DaysMenu->hidePopup();
    ASSERT_TRUE(waitUntil([this] { return !date->DaysMenu->view()->isVisible(); }));
    Clear();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(DaysOf(*timer), kAllPatterns);
    EXPECT_FALSE(date->DaysMenu->isEnabled());
    ExpectRows(false, false, false);
    // The pane still holds the timer after being blanked, so a false choice would have had
    // something to overwrite.
    EXPECT_EQ(date->mTimer, timer);
}

TEST_F(TimerPanelDateTest, EditsWithoutATimerChangeNothing)
{
    date->ClearFields();
    // Blanking disables the menu, so it is enabled by hand to let the choice reach the pane's
    // handler with no timer held.
    date->DaysMenu->setEnabled(true);
    ChooseText(date->DaysMenu, QStringLiteral("Only Specific Days"));
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(date->height(), 196);
}

} // namespace
