// The time pane's answers to the user's edits: each writes into the timer held, keeps the hints up to
// date and raises DataChanged, which makes the page show the timer again.
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Numbers.h"
#include "controls/QVHourlyScheduleButton.h"
#include "controls/QVHourlyScheduleWindow.h"
#include "controls/QVScriptButton.h"
#include "controls/QVScriptWindow.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperRadioGroup.h"
#include "controls/SuperTextField.h"
#include "core/TimeUtilities.h"
#include "editors/timers/TimerPanelTime.h"
#include "model/TimerResource.h"
#include "platform/Ui.h"

namespace {

enum class TimerEditPart { Hour, Minute, Second };

// Stores a clock time from its parts, with one alert for each part that was out of range.
void TimerEditStoreHMS(int64_t &stored, int64_t hour, int64_t minute, int64_t second)
{
    for (int clamped = TimeUtilities::ConvertHMSToSeconds(stored, hour, minute, second); clamped > 0; --clamped)
        platform::Ui::Current().Beep();
}

// Seconds in an offset text of minutes, cut toward zero; far past any field's limit it saturates.
int64_t TimerEditOffsetSeconds(const QString &text)
{
    const double seconds = std::trunc(platform::LeadingNumber(text) * 60.0);
    if (!(seconds > -9.0e18))
        return seconds != seconds ? 0 : std::numeric_limits<int64_t>::min();
    if (seconds >= 9.0e18)
        return std::numeric_limits<int64_t>::max();
    return int64_t(seconds);
}

// One part of a clock time or duration typed into field: the part is taken only when the field reads
// exactly its canonical text (two digits for minutes and seconds); otherwise the stored value stays and
// the field keeps the entry as uncommitted. stored is rebuilt either way. False: nothing to do.
bool TimerEditClockPart(SuperTextField *field, TimerEditPart part, bool duration, int64_t &stored)
{
    if (part == TimerEditPart::Second && field->Text().isEmpty())
        return false;
    int64_t h = 0;
    int64_t m = 0;
    int64_t s = 0;
    TimeUtilities::ConvertSecondsToHMS(stored, h, m, s);
    bool pm = false;
    if (!duration)
        TimeUtilities::Convert24Hto12H(h, pm);

    if (part != TimerEditPart::Hour && field->Text().size() != 2) {
        // Typing at the end of a full field shifts its digits left.
        const QString padded = (QStringLiteral("00") + field->Text()).right(2);
        field->SetTextQuietly(padded);
        field->SetSelStart(2);
        field->SetSelLength(0);
        field->StoreTextChanges();
    }

    int64_t n = platform::LeadingInteger(field->Text());
    const int64_t low = part == TimerEditPart::Hour ? (duration ? 0 : 1) : 0;
    const int64_t high = part == TimerEditPart::Hour ? (duration ? 24 : 12) : 59;
    if (n < low || n > high)
        n = -1;

    bool taken = field->ShouldCommitText(QString::number(n));
    if (!taken && part != TimerEditPart::Hour)
        taken = field->ShouldCommitText(QStringLiteral("0") + QString::number(n));
    if (taken) {
        if (part == TimerEditPart::Hour)
            h = n;
        else if (part == TimerEditPart::Minute)
            m = n;
        else
            s = n;
    }
    if (!duration)
        TimeUtilities::Convert12Hto24H(h, pm);
    TimerEditStoreHMS(stored, h, m, s);
    return true;
}

// A clock time switched between AM and PM.
void TimerEditMeridiem(int64_t &stored, bool pm)
{
    int64_t h = 0;
    int64_t m = 0;
    int64_t s = 0;
    TimeUtilities::ConvertSecondsToHMS(stored, h, m, s);
    bool wasPM = false;
    TimeUtilities::Convert24Hto12H(h, wasPM);
    TimeUtilities::Convert12Hto24H(h, pm);
    TimerEditStoreHMS(stored, h, m, s);
}

// A signed offset row: the magnitude remembered, or fallback when none is, with the row's sign.
int64_t TimerEditSignedOffset(int64_t hint, int64_t fallback, bool negative)
{
    uint64_t magnitude = hint < 0 ? uint64_t(0) - uint64_t(hint) : uint64_t(hint);
    if (magnitude == 0)
        magnitude = uint64_t(fallback);
    // The most negative hint has no positive twin.
    if (magnitude > uint64_t(std::numeric_limits<int64_t>::max()))
        magnitude = uint64_t(std::numeric_limits<int64_t>::max());
    return negative ? -int64_t(magnitude) : int64_t(magnitude);
}

constexpr int64_t kTimerEditDefaultOffset = 900;
constexpr int16_t kTimerEditDefaultRepeat = 15;

} // namespace

void TimerPanelTime::Time1HourField_TextChange()
{
    if (!mTimer || !TimerEditClockPart(Time1HourField, TimerEditPart::Hour, false, mTimer->time))
        return;
    mOnTimeHint = mTimer->time;
    RaiseDataChanged();
}

void TimerPanelTime::Time1MinuteField_TextChange()
{
    if (!mTimer || !TimerEditClockPart(Time1MinuteField, TimerEditPart::Minute, false, mTimer->time))
        return;
    mOnTimeHint = mTimer->time;
    RaiseDataChanged();
}

void TimerPanelTime::Time1SecondField_TextChange()
{
    if (!mTimer || !TimerEditClockPart(Time1SecondField, TimerEditPart::Second, false, mTimer->time))
        return;
    mOnTimeHint = mTimer->time;
    RaiseDataChanged();
}

void TimerPanelTime::Time2HourField_TextChange()
{
    if (!mTimer)
        return;
    const bool duration = mTimer->offType == 2;
    if (!TimerEditClockPart(Time2HourField, TimerEditPart::Hour, duration, mTimer->offTime))
        return;
    (duration ? mOffDurationHint : mOffTimeHint) = mTimer->offTime;
    RaiseDataChanged();
}

void TimerPanelTime::Time2MinuteField_TextChange()
{
    if (!mTimer)
        return;
    const bool duration = mTimer->offType == 2;
    if (!TimerEditClockPart(Time2MinuteField, TimerEditPart::Minute, duration, mTimer->offTime))
        return;
    (duration ? mOffDurationHint : mOffTimeHint) = mTimer->offTime;
    RaiseDataChanged();
}

void TimerPanelTime::Time2SecondField_TextChange()
{
    if (!mTimer)
        return;
    const bool duration = mTimer->offType == 2;
    if (!TimerEditClockPart(Time2SecondField, TimerEditPart::Second, duration, mTimer->offTime))
        return;
    (duration ? mOffDurationHint : mOffTimeHint) = mTimer->offTime;
    RaiseDataChanged();
}

void TimerPanelTime::Time1RadioGroup_UserChanged()
{
    if (!mTimer)
        return;
    TimerEditMeridiem(mTimer->time, Time1RadioGroup->value() > 0);
    RaiseDataChanged();
}

void TimerPanelTime::Time2RadioGroup_UserChanged()
{
    if (!mTimer)
        return;
    TimerEditMeridiem(mTimer->offTime, Time2RadioGroup->value() > 0);
    RaiseDataChanged();
}

void TimerPanelTime::Time1OffsetField_TextChange()
{
    if (!mTimer || Time1OffsetField->Text().isEmpty())
        return;
    const int64_t v = TimerEditOffsetSeconds(Time1OffsetField->Text());
    // The sign chosen with the menu row outlives edits of the number.
    mTimer->time = mTimer->time < 0 ? -v : v;
    mOnOffsetHint = v;
    RaiseDataChanged();
}

void TimerPanelTime::Time2OffsetField_TextChange()
{
    if (!mTimer || Time2OffsetField->Text().isEmpty())
        return;
    const int64_t v = TimerEditOffsetSeconds(Time2OffsetField->Text());
    mTimer->offTime = mTimer->offTime < 0 ? -v : v;
    mOffOffsetHint = v;
    RaiseDataChanged();
}

void TimerPanelTime::Time1Menu_UserChanged()
{
    if (!mTimer)
        return;
    switch (Time1Menu->itemIndex()) {
    case 0:
        mTimer->timerType = 0;
        mTimer->time = mOnTimeHint;
        break;
    case 2:
    case 6:
        mTimer->timerType = Time1Menu->itemIndex() == 2 ? 1 : 2;
        mTimer->time = 0;
        break;
    case 3:
    case 4:
    case 7:
    case 8: {
        const int64_t row = Time1Menu->itemIndex();
        mTimer->timerType = row < 5 ? 1 : 2;
        mTimer->time = TimerEditSignedOffset(mOnOffsetHint, kTimerEditDefaultOffset, row == 4 || row == 8);
        break;
    }
    default:
        break;
    }
    RaiseDataChanged();
}

void TimerPanelTime::Time2Menu_UserChanged()
{
    if (!mTimer)
        return;
    const int64_t row = Time2Menu->itemIndex();
    switch (row) {
    case 0:
        mTimer->offType = 1;
        mTimer->offTime = mOffTimeHint;
        break;
    case 1:
        mTimer->offType = 2;
        mTimer->offTime = mOffDurationHint;
        break;
    case 3:
    case 7:
        mTimer->offType = row == 3 ? 3 : 4;
        mTimer->offTime = 0;
        break;
    case 4:
    case 5:
    case 8:
    case 9:
        mTimer->offType = row < 6 ? 3 : 4;
        // A remembered offset of 0 would show as the plain row and lose the choice: 15 minutes then,
        // as the on time has it.
        mTimer->offTime = TimerEditSignedOffset(mOffOffsetHint, kTimerEditDefaultOffset, row == 5 || row == 9);
        break;
    default:
        break;
    }
    mOffTypeHint = mTimer->offType;
    RaiseDataChanged();
}

void TimerPanelTime::TypeMenu_UserChanged()
{
    if (!mTimer)
        return;
    const int64_t offKind = mOffTypeHint != 0 ? mOffTypeHint : 1;
    switch (TypeMenu->itemIndex()) {
    case kTypeSingle:
        mTimer->offType = 0;
        mTimer->offTime = 0;
        mTimer->repeatSeconds = 0;
        break;
    case kTypeOnOff:
        mTimer->offType = offKind;
        mTimer->repeatSeconds = 0;
        break;
    case kTypeRepeating:
        mTimer->offType = offKind;
        if (mTimer->repeatSeconds <= 0)
            mTimer->repeatSeconds = kTimerEditDefaultRepeat;
        break;
    case kTypeHourly:
        mTimer->offType = offKind;
        mTimer->repeatSeconds = TimerResource::kHourlySchedule;
        break;
    default:
        break;
    }
    RaiseDataChanged();
}

void TimerPanelTime::RepeatSecondsField_TextChange()
{
    if (!mTimer || RepeatSecondsField->Text().isEmpty())
        return;
    // The field holds 1 to 360; a longer text set by code still fits 16 bits by saturating.
    const int64_t value = platform::LeadingInteger(RepeatSecondsField->Text());
    mTimer->repeatSeconds = int16_t(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                        std::numeric_limits<int16_t>::max()));
    RaiseDataChanged();
}

void TimerPanelTime::Time1Action_UserChanged()
{
    if (!mTimer)
        return;
    mTimer->activateAction = Time1Action->script();
    RaiseDataChanged();
}

void TimerPanelTime::Time2Action_UserChanged()
{
    if (!mTimer)
        return;
    if (mTimer->repeatSeconds != 0)
        mTimer->activateAction = Time2Action->script();
    else
        mTimer->deactivateAction = Time2Action->script();
    RaiseDataChanged();
}

bool TimerPanelTime::Time1Action_TestScript(const QString &script)
{
    return TestScript ? TestScript(this, script) : false;
}

bool TimerPanelTime::Time2Action_TestScript(const QString &script)
{
    return TestScript ? TestScript(this, script) : false;
}

void TimerPanelTime::HourlyScheduleButton_UserChanged()
{
    if (!mTimer)
        return;
    mTimer->hourlySchedule.clear();
    for (qint16 value : HourlyScheduleButton->schedule())
        mTimer->hourlySchedule.append(value);
    RaiseDataChanged();
}
