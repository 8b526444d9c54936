/*
 * Edits the days on which a timer is active. The timer's dayType picks the layout: 0 shows only
 * the type menu, 1 a start and an end date with weekdays, 2 weekday, month, day and year pickers.
 * Types 1 and 2 use the same day1 fields differently, as menu row ids in the first and as the
 * pickers' bit values in the second, so dayType must be known before those fields are read. The
 * hints remember the choices for each layout, which lets the user change type and return without
 * losing them.
 */
#include "editors/timers/TimerPanelDate.h"

#include <QLabel>

#include "controls/QVDateButton.h"
#include "controls/QVDateWindow.h"
#include "controls/SuperPopupMenu.h"
#include "model/TimerResource.h"
#include "platform/Anchors.h"
#include "platform/WindowControls.h"

namespace {

using platform::Anchors;

// The height of one row of controls, used to put the weekday row below whichever row comes before
// it.
constexpr int kTimerDateRow = 32;
// All ones in a date field means that part of the date is left open, which its menu shows as the
// blank row. The month field is 16 bits wide and the other two 32, hence the different widths.
constexpr uint16_t kTimerDateAnyMonth = 0xFFFF;
constexpr uint32_t kTimerDateAnyDay = 0xFFFFFFFF;
constexpr uint32_t kTimerDateAnyYear = 0xFFFFFFFF;

// The dateType given here decides what the button edits: 0 weekdays, 1 months, 2 days, 3 years, as
// CreateControls passes them.
QVDateButton *TimerDatePicker(QWidget *parent, const char *name, int64_t dateType, const QRect &frame)
{
    auto *button = new QVDateButton(parent);
    button->setObjectName(QLatin1String(name));
    button->dateType = dateType;
    button->setGeometry(frame);
    button->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(button, Anchors::Left | Anchors::Top | Anchors::Right);
    return button;
}

// Puts a blank row and a line ahead of the labels, then numbers the labels from firstID. With
// firstID 114 the label "2014" becomes "114|2014". The ids are what the timer stores, so changing
// them changes the meaning of saved timers.
QStringList TimerDateRowsWithBlank(int64_t firstID, const QStringList &labels)
{
    QStringList rows = {QStringLiteral("%1| ").arg(TimerPanelDate::kBlankRow), QStringLiteral("-")};
    for (qsizetype i = 0; i < labels.size(); ++i)
        rows.append(QStringLiteral("%1|%2").arg(firstID + i).arg(labels[i]));
    return rows;
}

// Ids count from 0, so January is stored as 0 and December as 11.
QStringList TimerDateMonthRows()
{
    return TimerDateRowsWithBlank(0, {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                      QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
                                      QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
                                      QStringLiteral("October"), QStringLiteral("November"),
                                      QStringLiteral("December")});
}

// The id is one less than the day: day 1 is stored as 0 and day 31 as 30.
QStringList TimerDateDayRows()
{
    QStringList labels;
    for (int day = 1; day <= 31; ++day)
        labels.append(QString::number(day));
    return TimerDateRowsWithBlank(0, labels);
}

// The id is the year less 1900, so 2014 has id 114 and 2040 has id 140.
QStringList TimerDateYearRows()
{
    QStringList labels;
    for (int year = 2014; year <= 2040; ++year)
        labels.append(QString::number(year));
    return TimerDateRowsWithBlank(114, labels);
}

// The weekday button's value: the week selector (a signed byte) in bits 8 to 15, the days below.
int64_t TimerDateWeekdayValue(int8_t weeks, uint8_t dotw, bool maskDays)
{
    // Weeks 1 with days 0x3E gives 256 + 62 = 318. Multiplying keeps the sign of a negative
    // selector: -1 with days 0xFE gives -2. maskDays clears bit 0 for the picker, while the hints
    // keep the byte as it was read.
    return int64_t(weeks) * 256 + (maskDays ? (dotw & 0xFE) : dotw);
}

// Takes apart what TimerDateWeekdayValue puts together, except that bit 0 of the days is always
// dropped. The shift is done unsigned, so -2 comes back as days 0xFE and weeks -1.
void TimerDateWriteWeekdays(TimerResource &timer, int64_t value)
{
    timer.day1_dotw = uint8_t(value & 0xFE);
    timer.day1_weeks = int8_t(uint8_t((uint64_t(value) >> 8) & 0xFF));
}

// A menu row's value, or all ones for the blank row and anything past the real rows.
int64_t TimerDateMenuValue(const SuperPopupMenu *menu, int64_t limit, int64_t allOnes)
{
    // With a limit of 12, ids 0 to 11 come back unchanged, while a negative id, 12 or the blank
    // row's id gives allOnes.
    const int64_t value = menu->itemIndex();
    return value >= 0 && value < limit ? value : allOnes;
}

} // namespace

// The controls have to exist before OpenControls runs, since it opens the ones it finds in this
// pane.
TimerPanelDate::TimerPanelDate(QWidget *parent) : TimerPane(parent)
{
    platform::WindowControls::MarkAsContainer(this);
    resize(kDesignWidth, kDesignHeight);
    CreateControls();
    // The menus build their rows now.
    platform::WindowControls::OpenControls(this);
}

TimerPanelDate::~TimerPanelDate() = default;

// Several rows are placed over one another, such as the start day and the weekdays at 72. That
// works because PopulateUIWithData shows only the rows of the current type and moves the weekday
// row to fit.
void TimerPanelDate::CreateControls()
{
    Label1 = TimerPaneLabel(this, "Label1", QStringLiteral("Active Days"), QRect(12, 8, 100, 20));
    TimerPaneHeading(Label1);
    DaysLabel = TimerPaneLabel(this, "DaysLabel", QStringLiteral("Type:"), QRect(36, 40, 40, 20));
    // The ids are the dayType values and do not follow the order of the rows: the second row is
    // type 2 and the third is type 1.
    DaysMenu = TimerPaneMenu(this, "DaysMenu", QRect(116, 40, 220, 20),
                             {QStringLiteral("0|Every Day"), QStringLiteral("2|Only Specific Days"),
                              QStringLiteral("1|Days Between Two Dates")});
    Day1Label = TimerPaneLabel(this, "Day1Label", QStringLiteral("Start Day:"), QRect(36, 72, 80, 20));
    Day1MonthMenu = TimerPaneMenu(this, "Day1MonthMenu", QRect(116, 72, 100, 20), TimerDateMonthRows());
    Day1DayMenu = TimerPaneMenu(this, "Day1DayMenu", QRect(224, 71, 58, 20), TimerDateDayRows());
    Day1YearMenu = TimerPaneMenu(this, "Day1YearMenu", QRect(290, 71, 64, 20), TimerDateYearRows());
    Day2Label = TimerPaneLabel(this, "Day2Label", QStringLiteral("End Day:"), QRect(36, 104, 80, 20));
    Day2MonthMenu = TimerPaneMenu(this, "Day2MonthMenu", QRect(116, 104, 100, 20), TimerDateMonthRows());
    Day2DayMenu = TimerPaneMenu(this, "Day2DayMenu", QRect(224, 104, 58, 20), TimerDateDayRows());
    Day2YearMenu = TimerPaneMenu(this, "Day2YearMenu", QRect(290, 104, 64, 20), TimerDateYearRows());
    DOTW_Label = TimerPaneLabel(this, "DOTW_Label", QStringLiteral("Weekdays:"), QRect(36, 72, 68, 20));
    DOTW_Picker = TimerDatePicker(this, "DOTW_Picker", 0, QRect(116, 72, 456, 20));
    Month_Label = TimerPaneLabel(this, "Month_Label", QStringLiteral("Months:"), QRect(36, 100, 68, 20));
    Month_Picker = TimerDatePicker(this, "Month_Picker", 1, QRect(116, 100, 456, 20));
    Day_Label = TimerPaneLabel(this, "Day_Label", QStringLiteral("Days:"), QRect(36, 128, 68, 20));
    Day_Picker = TimerDatePicker(this, "Day_Picker", 2, QRect(116, 128, 456, 20));
    Year_Label = TimerPaneLabel(this, "Year_Label", QStringLiteral("Years:"), QRect(36, 156, 68, 20));
    Year_Picker = TimerDatePicker(this, "Year_Picker", 3, QRect(116, 156, 456, 20));

    // Only the menus are chained; the date pickers take no focus.
    setTabOrder(DaysMenu, Day1MonthMenu);
    setTabOrder(Day1MonthMenu, Day1DayMenu);
    setTabOrder(Day1DayMenu, Day1YearMenu);
    setTabOrder(Day1YearMenu, Day2MonthMenu);
    setTabOrder(Day2MonthMenu, Day2DayMenu);
    setTabOrder(Day2DayMenu, Day2YearMenu);

    connect(DaysMenu, &SuperPopupMenu::UserChanged, this, &TimerPanelDate::DaysMenu_UserChanged);
    connect(Day1MonthMenu, &SuperPopupMenu::UserChanged, this, &TimerPanelDate::Day1MonthMenu_UserChanged);
    connect(Day1DayMenu, &SuperPopupMenu::UserChanged, this, &TimerPanelDate::Day1DayMenu_UserChanged);
    connect(Day1YearMenu, &SuperPopupMenu::UserChanged, this, &TimerPanelDate::Day1YearMenu_UserChanged);
    connect(Day2MonthMenu, &SuperPopupMenu::UserChanged, this, &TimerPanelDate::Day2MonthMenu_UserChanged);
    connect(Day2DayMenu, &SuperPopupMenu::UserChanged, this, &TimerPanelDate::Day2DayMenu_UserChanged);
    connect(Day2YearMenu, &SuperPopupMenu::UserChanged, this, &TimerPanelDate::Day2YearMenu_UserChanged);
    connect(DOTW_Picker, &QVDateButton::UserChanged, this, &TimerPanelDate::DOTW_Picker_UserChanged);
    connect(Month_Picker, &QVDateButton::UserChanged, this, &TimerPanelDate::Month_Picker_UserChanged);
    connect(Day_Picker, &QVDateButton::UserChanged, this, &TimerPanelDate::Day_Picker_UserChanged);
    connect(Year_Picker, &QVDateButton::UserChanged, this, &TimerPanelDate::Year_Picker_UserChanged);
}

// Sets the choices a timer starts with when it is first switched to a type. The pickers begin with
// every bit set that PopulateUIWithData lets through to them: 0xFE for weekdays with a week
// selector of 0, twelve bits for months, 31 for days and all 32 for years. The date range begins
// as January 1 (0 and 0) to December 31 (11 and 30), with both years left blank.
void TimerPanelDate::ResetHints()
{
    mDOTWHint = 254;
    mMonthsHint = 0xFFF0;
    mDaysHint = 0xFFFFFFFE;
    mYearsHint = 0xFFFFFFFF;
    mDay1MonthHint = 0;
    mDay1DayHint = 0;
    mDay1YearHint = 0xFFFFFFFF;
    mDay2MonthHint = 11;
    mDay2DayHint = 30;
    mDay2YearHint = 0xFFFFFFFF;
}

void TimerPanelDate::HintsFromTimer()
{
    // Starting from the defaults keeps the previous timer's choices out of this one, and it fills
    // the hints of the type this timer does not use.
    ResetHints();
    // Here the day1 fields hold row ids, so they go to the Day1 hints. The pattern hints for
    // months, days and years stay at their defaults, because a row id read as a bit value would
    // select the wrong things.
    if (mTimer && mTimer->dayType == 1) {
        mDay1MonthHint = mTimer->day1_months;
        mDay1DayHint = mTimer->day1_days;
        mDay1YearHint = mTimer->day1_year;
        mDay2MonthHint = mTimer->day2_months;
        mDay2DayHint = mTimer->day2_days;
        mDay2YearHint = mTimer->day2_year;
        mDOTWHint = TimerDateWeekdayValue(mTimer->day1_weeks, mTimer->day1_dotw, false);
    } else if (mTimer && mTimer->dayType == 2) {
        // The weekday hint is shared by types 1 and 2, so the chosen weekdays carry over when the
        // user changes between them.
        mDOTWHint = TimerDateWeekdayValue(mTimer->day1_weeks, mTimer->day1_dotw, false);
        mMonthsHint = mTimer->day1_months;
        mDaysHint = mTimer->day1_days;
        mYearsHint = mTimer->day1_year;
    }
}

// Brings the whole pane in line with the timer without changing it: which rows are visible, where
// the weekday row sits and what each control shows. A missing or invalid timer clears the pane
// instead.
void TimerPanelDate::PopulateUIWithData(const std::shared_ptr<TimerResource> &timer)
{
    if (!timer || !timer->valid) {
        ClearFields();
        return;
    }
    DaysMenu->setEnabled(true);
    DaysMenu->itemIndex(timer->dayType);
    const QList<QWidget *> dateRows = {Day1Label, Day1MonthMenu, Day1DayMenu, Day1YearMenu,
                                       Day2Label, Day2MonthMenu, Day2DayMenu, Day2YearMenu};
    const QList<QWidget *> patternRows = {Month_Label, Month_Picker, Day_Label, Day_Picker, Year_Label, Year_Picker};
    if (timer->dayType == 1) {
        for (QWidget *control : dateRows)
            control->setVisible(true);
        // The weekdays go below the end day: 104 + 32 = 136.
        const int weekdayTop = Day2Label->y() + kTimerDateRow;
        DOTW_Label->move(DOTW_Label->x(), weekdayTop);
        DOTW_Picker->move(DOTW_Picker->x(), weekdayTop);
        DOTW_Label->setVisible(true);
        DOTW_Picker->setVisible(true);
        for (QWidget *control : patternRows)
            control->setVisible(false);
        // No row has the all-ones value as its id, so an open month, day or year is turned into
        // the blank row's id before it is looked up.
        Day1MonthMenu->itemIndex(timer->day1_months == kTimerDateAnyMonth ? kBlankRow : int64_t(timer->day1_months));
        Day2MonthMenu->itemIndex(timer->day2_months == kTimerDateAnyMonth ? kBlankRow : int64_t(timer->day2_months));
        Day1DayMenu->itemIndex(timer->day1_days == kTimerDateAnyDay ? kBlankRow : int64_t(timer->day1_days));
        Day2DayMenu->itemIndex(timer->day2_days == kTimerDateAnyDay ? kBlankRow : int64_t(timer->day2_days));
        Day1YearMenu->itemIndex(timer->day1_year == kTimerDateAnyYear ? kBlankRow : int64_t(timer->day1_year));
        Day2YearMenu->itemIndex(timer->day2_year == kTimerDateAnyYear ? kBlankRow : int64_t(timer->day2_year));
        DOTW_Picker->date(TimerDateWeekdayValue(timer->day1_weeks, timer->day1_dotw, true));
    } else if (timer->dayType == 2) {
        for (QWidget *control : dateRows)
            control->setVisible(false);
        // With the date rows hidden the weekdays move up under the type menu: 40 + 32 = 72, over
        // the place of the start day.
        const int weekdayTop = DaysLabel->y() + kTimerDateRow;
        DOTW_Label->move(DOTW_Label->x(), weekdayTop);
        DOTW_Picker->move(DOTW_Picker->x(), weekdayTop);
        DOTW_Label->setVisible(true);
        DOTW_Picker->setVisible(true);
        for (QWidget *control : patternRows)
            control->setVisible(true);
        DOTW_Picker->date(TimerDateWeekdayValue(timer->day1_weeks, timer->day1_dotw, true));
        // The masks clear the low four bits of the months and the lowest bit of the days for
        // display only; the timer's own values stay as they are.
        Month_Picker->date(timer->day1_months & 0xFFF0);
        Day_Picker->date(timer->day1_days & 0xFFFFFFFEu);
        Year_Picker->date(timer->day1_year);
    } else {
        // Type 0 ends up here, and so does any value other than 1 or 2: only the type menu is left
        // to see.
        for (QWidget *control : dateRows)
            control->setVisible(false);
        DOTW_Label->setVisible(false);
        DOTW_Picker->setVisible(false);
        for (QWidget *control : patternRows)
            control->setVisible(false);
    }
}

// Leaves the type menu disabled on type 0 and hides every other row. The held timer and the hints
// are not touched, and PopulateUIWithData brings the rows back for the next valid timer.
void TimerPanelDate::ClearFields()
{
    DaysMenu->setEnabled(false);
    // By id: a row set by position would count as the user's choice.
    DaysMenu->itemIndex(0);
    for (QWidget *control : {static_cast<QWidget *>(Day1DayMenu), static_cast<QWidget *>(Day1MonthMenu),
                             static_cast<QWidget *>(Day1YearMenu), static_cast<QWidget *>(Day1Label),
                             static_cast<QWidget *>(Day2DayMenu), static_cast<QWidget *>(Day2MonthMenu),
                             static_cast<QWidget *>(Day2YearMenu), static_cast<QWidget *>(Day2Label),
                             static_cast<QWidget *>(DOTW_Label), static_cast<QWidget *>(DOTW_Picker),
                             static_cast<QWidget *>(Month_Label), static_cast<QWidget *>(Month_Picker),
                             static_cast<QWidget *>(Day_Label), static_cast<QWidget *>(Day_Picker),
                             static_cast<QWidget *>(Year_Label), static_cast<QWidget *>(Year_Picker)})
        control->setVisible(false);
}

// Rewrites all the date fields for the chosen type, so that no value from the old type is left to
// be read with the new meaning. The values come from the hints: a start month of March (2) is
// zeroed in the timer by Every Day, yet returns when the date range is chosen again. No row is
// shown or hidden here; that happens when the timer is next populated.
void TimerPanelDate::DaysMenu_UserChanged()
{
    if (!mTimer)
        return;
    TimerResource &timer = *mTimer;
    const int64_t chosen = DaysMenu->itemIndex();
    // No type in this pane uses the second weekday fields, so they are zeroed whatever is chosen.
    timer.day2_dotw = 0;
    timer.day2_weeks = 0;
    if (chosen == 1) {
        timer.dayType = 1;
        TimerDateWriteWeekdays(timer, mDOTWHint);
        timer.day1_months = uint16_t(mDay1MonthHint);
        timer.day1_days = uint32_t(mDay1DayHint);
        timer.day1_year = uint32_t(mDay1YearHint);
        timer.day2_months = uint16_t(mDay2MonthHint);
        timer.day2_days = uint32_t(mDay2DayHint);
        timer.day2_year = uint32_t(mDay2YearHint);
    } else if (chosen == 2) {
        // A pattern needs only the day1 fields, so the end date is zeroed below.
        timer.dayType = 2;
        TimerDateWriteWeekdays(timer, mDOTWHint);
        timer.day1_months = uint16_t(mMonthsHint);
        timer.day1_days = uint32_t(mDaysHint);
        timer.day1_year = uint32_t(mYearsHint);
        timer.day2_months = 0;
        timer.day2_days = 0;
        timer.day2_year = 0;
    } else {
        // The timer's fields are cleared but the hints are not, which is what makes the earlier
        // choices recoverable.
        timer.dayType = 0;
        timer.day1_dotw = 0;
        timer.day1_weeks = 0;
        timer.day1_months = 0;
        timer.day1_days = 0;
        timer.day1_year = 0;
        timer.day2_months = 0;
        timer.day2_days = 0;
        timer.day2_year = 0;
    }
    RaiseDataChanged();
}

// The six date menus all work this way: the row's id, or all ones for blank, goes into the timer,
// and the hint is then copied from the stored field. Copying after the narrowing means the hint
// holds exactly what DaysMenu_UserChanged will write back.
void TimerPanelDate::Day1MonthMenu_UserChanged()
{
    if (!mTimer)
        return;
    mTimer->day1_months = uint16_t(TimerDateMenuValue(Day1MonthMenu, 12, kTimerDateAnyMonth));
    mDay1MonthHint = mTimer->day1_months;
    RaiseDataChanged();
}

void TimerPanelDate::Day1DayMenu_UserChanged()
{
    if (!mTimer)
        return;
    // The limit is 31 because the ids run from 0 to 30.
    mTimer->day1_days = uint32_t(TimerDateMenuValue(Day1DayMenu, 31, kTimerDateAnyDay));
    mDay1DayHint = mTimer->day1_days;
    RaiseDataChanged();
}

void TimerPanelDate::Day1YearMenu_UserChanged()
{
    if (!mTimer)
        return;
    // The blank row's own id is the limit here, so year ids below it are stored as they are. It
    // must stay above 140, the id of 2040, or the last years would be stored as open.
    mTimer->day1_year = uint32_t(TimerDateMenuValue(Day1YearMenu, kBlankRow, kTimerDateAnyYear));
    mDay1YearHint = mTimer->day1_year;
    RaiseDataChanged();
}

void TimerPanelDate::Day2MonthMenu_UserChanged()
{
    if (!mTimer)
        return;
    // A blank end month is stored as 0xFFFF, just as for the start month.
    mTimer->day2_months = uint16_t(TimerDateMenuValue(Day2MonthMenu, 12, kTimerDateAnyMonth));
    mDay2MonthHint = mTimer->day2_months;
    RaiseDataChanged();
}

void TimerPanelDate::Day2DayMenu_UserChanged()
{
    if (!mTimer)
        return;
    mTimer->day2_days = uint32_t(TimerDateMenuValue(Day2DayMenu, 31, kTimerDateAnyDay));
    mDay2DayHint = mTimer->day2_days;
    RaiseDataChanged();
}

// The end date is not compared with the start date; each menu writes only its own field.
void TimerPanelDate::Day2YearMenu_UserChanged()
{
    if (!mTimer)
        return;
    mTimer->day2_year = uint32_t(TimerDateMenuValue(Day2YearMenu, kBlankRow, kTimerDateAnyYear));
    mDay2YearHint = mTimer->day2_year;
    RaiseDataChanged();
}

// The hint keeps the picker's full value, while the timer receives it split into days and week
// selector with bit 0 cleared. This serves both types that show weekdays.
void TimerPanelDate::DOTW_Picker_UserChanged()
{
    if (!mTimer)
        return;
    mDOTWHint = DOTW_Picker->date();
    TimerDateWriteWeekdays(*mTimer, mDOTWHint);
    RaiseDataChanged();
}

void TimerPanelDate::Month_Picker_UserChanged()
{
    if (!mTimer)
        return;
    mMonthsHint = Month_Picker->date();
    // Unlike the weekdays, the low bits are not masked off: the lowest 16 bits are stored just as
    // the picker gives them.
    mTimer->day1_months = uint16_t(uint64_t(mMonthsHint) & 0xFFFF);
    RaiseDataChanged();
}

// Writes to the field that the start day menu uses in type 1, but as a bit value, and keeps it in
// a separate hint so that neither layout overwrites the other's choice.
void TimerPanelDate::Day_Picker_UserChanged()
{
    if (!mTimer)
        return;
    mDaysHint = Day_Picker->date();
    mTimer->day1_days = uint32_t(uint64_t(mDaysHint) & 0xFFFFFFFF);
    RaiseDataChanged();
}

void TimerPanelDate::Year_Picker_UserChanged()
{
    if (!mTimer)
        return;
    mYearsHint = Year_Picker->date();
    // Only the lowest 32 bits are kept, so a picker value of -1 is stored as all ones, the same as
    // the default with every year bit set.
    mTimer->day1_year = uint32_t(uint64_t(mYearsHint) & 0xFFFFFFFF);
    RaiseDataChanged();
}
