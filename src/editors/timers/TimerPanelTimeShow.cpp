// Showing a timer in the time pane and blanking the pane. Nothing here raises a control's user
// event or changes the timer.
#include <QLabel>

#include "controls/CollapseGroup.h"
#include "controls/QVHourlyScheduleButton.h"
#include "controls/QVHourlyScheduleWindow.h"
#include "controls/QVScriptButton.h"
#include "controls/QVScriptWindow.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperRadioGroup.h"
#include "controls/SuperSeparator.h"
#include "controls/SuperTextField.h"
#include "core/StringConversions.h"
#include "core/TimeUtilities.h"
#include "editors/timers/TimerPanelTime.h"
#include "model/TimerResource.h"
#include "platform/RectControlExtensions.h"

namespace {

struct TimerShowClock {
    QString hour;
    QString minute;
    QString second;
    bool pm = false;
};

// The 12-hour clock form of a time of day, or the plain hours of a duration.
TimerShowClock TimerShowClockForm(int64_t seconds, bool twelveHour)
{
    int64_t h = 0;
    int64_t m = 0;
    int64_t s = 0;
    TimeUtilities::ConvertSecondsToHMS(seconds, h, m, s);
    TimerShowClock clock;
    if (twelveHour)
        TimeUtilities::Convert24Hto12H(h, clock.pm);
    clock.hour = QString::number(h);
    clock.minute = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    clock.second = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    return clock;
}

// Minutes, at most two decimals; the sign lives in the menu row.
QString TimerShowOffsetForm(int64_t seconds)
{
    const double minutes = double(seconds < 0 ? -seconds : seconds) / 60.0;
    return StringConversions::FloatString(minutes, 2, false);
}

void TimerShowClockFields(SuperTextField *hour, SuperTextField *minute, SuperTextField *second,
                          const TimerShowClock &clock)
{
    hour->SetTextWithUncommittedOverride(clock.hour);
    minute->SetTextWithUncommittedOverride(clock.minute);
    second->SetTextWithUncommittedOverride(clock.second);
    // A refused key puts back the text shown now, not one typed for an earlier timer.
    for (SuperTextField *field : {hour, minute, second})
        field->StoreTextChanges();
}

void TimerShowQuietText(SuperTextField *field, const QString &text)
{
    field->SetTextQuietly(text);
    field->StoreTextChanges();
}

} // namespace

void TimerPanelTime::HintsFromTimer()
{
    mOnTimeHint = 64800;
    mOnOffsetHint = 900;
    mOffTimeHint = 75600;
    mOffDurationHint = 60;
    mOffOffsetHint = 900;
    mOffTypeHint = 0;
    if (mTimer) {
        if (mTimer->timerType == 0)
            mOnTimeHint = mTimer->time;
        else
            mOnOffsetHint = mTimer->time;
        if (mTimer->offType == 1)
            mOffTimeHint = mTimer->offTime;
        else if (mTimer->offType == 2)
            mOffDurationHint = mTimer->offTime;
        else if (mTimer->offType == 3 || mTimer->offType == 4)
            mOffOffsetHint = mTimer->offTime;
        mOffTypeHint = mTimer->offType;
    }
}

void TimerPanelTime::PopulateUIWithData(const std::shared_ptr<TimerResource> &timer)
{
    if (!timer || !timer->valid) {
        ClearFields();
        return;
    }
    const int64_t repeat = timer->repeatSeconds;

    int64_t type = kTypeSingle;
    if (timer->offType != 0)
        type = repeat > 0 ? kTypeRepeating : repeat == -1 ? kTypeHourly : kTypeOnOff;
    TypeMenu->setEnabled(true);
    TypeMenu->itemIndex(type);

    // The first time.
    if (timer->timerType == 0) {
        for (QWidget *control : {static_cast<QWidget *>(Time1HourField), static_cast<QWidget *>(Time1MinuteField),
                                 static_cast<QWidget *>(Time1SecondField), static_cast<QWidget *>(Time1RadioGroup)}) {
            control->setEnabled(true);
            control->setVisible(true);
        }
        Time1ColonLabel1->setVisible(true);
        Time1ColonLabel2->setVisible(true);
        Time1OffsetField->setVisible(false);
        Time1OffsetLabel->setVisible(false);
        Time1Menu->setEnabled(true);
        Time1Menu->itemIndex(0);
        const TimerShowClock clock = TimerShowClockForm(timer->time, true);
        TimerShowClockFields(Time1HourField, Time1MinuteField, Time1SecondField, clock);
        Time1RadioGroup->value(clock.pm ? 1 : 0);
    } else {
        for (QWidget *control : {static_cast<QWidget *>(Time1HourField), static_cast<QWidget *>(Time1MinuteField),
                                 static_cast<QWidget *>(Time1SecondField), static_cast<QWidget *>(Time1ColonLabel1),
                                 static_cast<QWidget *>(Time1ColonLabel2), static_cast<QWidget *>(Time1RadioGroup)})
            control->setVisible(false);
        Time1Menu->setEnabled(true);
        if (timer->timerType == 1 || timer->timerType == 2) {
            const int64_t base = timer->timerType == 1 ? 2 : 6;
            Time1Menu->itemIndex(base + (timer->time > 0 ? 1 : timer->time < 0 ? 2 : 0));
            if (timer->time != 0)
                TimerShowQuietText(Time1OffsetField, TimerShowOffsetForm(timer->time));
            Time1OffsetField->setVisible(timer->time != 0);
            Time1OffsetLabel->setVisible(timer->time != 0);
        }
    }

    Time1ActionGroup->SetVisibleState(repeat == 0);
    Time1Action->setEnabled(true);
    Time1Action->script(repeat == 0 ? timer->activateAction : QString());

    Time2Label->setText(repeat == 0 ? QStringLiteral("Off:") : QStringLiteral("End:"));
    const QString onCaption = repeat == 0 ? QStringLiteral("On:") : QStringLiteral("Start:");

    // The second time.
    const QList<QWidget *> clockParts = {Time2HourField, Time2ColonLabel1, Time2MinuteField, Time2ColonLabel2,
                                         Time2SecondField};
    switch (timer->offType) {
    case 0:
        Time2Group->SetVisibleState(false);
        Time2ActionGroup->SetVisibleState(false);
        Time1Label->setText(QStringLiteral("Time:"));
        break;
    case 1:
    case 2: {
        const bool clockTime = timer->offType == 1;
        Time2Group->SetVisibleState(true);
        Time2ActionGroup->SetVisibleState(true);
        for (QWidget *control : clockParts)
            control->setVisible(true);
        Time2RadioGroup->setVisible(clockTime);
        Time2HMSLabel->setVisible(!clockTime);
        Time2OffsetField->setVisible(false);
        Time2OffsetLabel->setVisible(false);
        Time1Label->setText(onCaption);
        Time2Menu->itemIndex(clockTime ? 0 : 1);
        const TimerShowClock clock = TimerShowClockForm(timer->offTime, clockTime);
        TimerShowClockFields(Time2HourField, Time2MinuteField, Time2SecondField, clock);
        if (clockTime)
            Time2RadioGroup->value(clock.pm ? 1 : 0);
        break;
    }
    default:
        Time2Group->SetVisibleState(true);
        Time2ActionGroup->SetVisibleState(true);
        for (QWidget *control : clockParts)
            control->setVisible(false);
        Time2RadioGroup->setVisible(false);
        Time2HMSLabel->setVisible(false);
        Time2OffsetField->setVisible(true);
        Time1Label->setText(onCaption);
        if (timer->offType == 3 || timer->offType == 4) {
            const int64_t base = timer->offType == 3 ? 3 : 7;
            Time2Menu->itemIndex(base + (timer->offTime > 0 ? 1 : timer->offTime < 0 ? 2 : 0));
            if (timer->offTime != 0)
                TimerShowQuietText(Time2OffsetField, TimerShowOffsetForm(timer->offTime));
            Time2OffsetField->setVisible(timer->offTime != 0);
            Time2OffsetLabel->setVisible(timer->offTime != 0);
        }
        break;
    }

    Time2Action->script(repeat == 0 ? timer->deactivateAction : timer->activateAction);
    TimerShowQuietText(RepeatSecondsField, QString::number(repeat));
    RepeatSecondsGroup->SetVisibleState(repeat > 0);
    HourlyScheduleGroup->SetVisibleState(repeat == -1);
    QList<qint16> schedule;
    schedule.reserve(timer->hourlySchedule.size());
    for (int16_t value : timer->hourlySchedule)
        schedule.append(value);
    HourlyScheduleButton->schedule(schedule);
    resize(width(), int(RectControlExtensions::Bottom(*FooterSeparator)));
}

void TimerPanelTime::ClearFields()
{
    // Rows are set by id: a row set by position would count as the user's choice and rewrite the
    // timer still held.
    TypeMenu->setEnabled(false);
    TypeMenu->itemIndex(kTypeSingle);
    Time1Label->setText(QStringLiteral("Time:"));
    Time1Menu->setEnabled(false);
    Time1Menu->itemIndex(0);
    for (SuperTextField *field : {Time1HourField, Time1MinuteField, Time1SecondField}) {
        field->setEnabled(false);
        field->setVisible(true);
        TimerShowQuietText(field, QString());
    }
    Time1ColonLabel1->setVisible(true);
    Time1ColonLabel2->setVisible(true);
    Time1RadioGroup->value(-1);
    Time1RadioGroup->setEnabled(false);
    Time1RadioGroup->setVisible(true);
    Time1OffsetField->setVisible(false);
    Time1OffsetLabel->setVisible(false);
    Time1Action->setEnabled(false);
    Time1Action->script(QString());
    Time1ActionGroup->SetVisibleState(true);
    for (QWidget *control : {static_cast<QWidget *>(Time2HourField), static_cast<QWidget *>(Time2ColonLabel1),
                             static_cast<QWidget *>(Time2MinuteField), static_cast<QWidget *>(Time2ColonLabel2),
                             static_cast<QWidget *>(Time2SecondField), static_cast<QWidget *>(Time2RadioGroup),
                             static_cast<QWidget *>(Time2HMSLabel), static_cast<QWidget *>(Time2OffsetField),
                             static_cast<QWidget *>(Time2OffsetLabel)})
        control->setVisible(false);
    Time2Group->SetVisibleState(false);
    Time2ActionGroup->SetVisibleState(false);
    RepeatSecondsGroup->SetVisibleState(false);
    HourlyScheduleGroup->SetVisibleState(false);
    resize(width(), int(RectControlExtensions::Bottom(*FooterSeparator)));
}
