/*
 * Converts between seconds of the day, clock parts and display texts, returning several results
 * through reference parameters. SecondsToTime chains the steps: ConvertSecondsToHMS splits the
 * seconds, then Convert24Hto12H rewrites the hour in place and sets the PM flag before the text is
 * built.
 */
#include "core/TimeUtilities.h"

#include "base/Numbers.h"

#include <cmath>

namespace TimeUtilities {

// Expects an hour from 1 to 12: 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13. An hour
// already converted must not be passed again with pm set.
void Convert12Hto24H(int64_t &hour, bool pm)
{
    if (pm && hour != 12)
        hour += 12;
    else if (!pm && hour == 12)
        hour = 0;
}

void Convert24Hto12H(int64_t &hour, bool &pm)
{
    // Noon is the one hour in this branch that is PM; midnight, 0, is shown as 12 AM.
    if (hour <= 12) {
        pm = hour == 12;
        if (hour == 0)
            hour = 12;
    } else {
        hour -= 12;
        pm = true;
    }
}

int ConvertHMSToSeconds(int64_t &result, int64_t hour, int64_t minute, int64_t second)
{
    int clamped = 0;
    auto clamp = [&clamped](int64_t &value, int64_t high) {
        if (value < 0 || value > high) {
            value = std::clamp<int64_t>(value, 0, high);
            ++clamped;
        }
    };
    clamp(second, 59);
    clamp(minute, 59);
    clamp(hour, 23);
    // The clamped parts keep this within 0 to 86399: 25:61:30 becomes 23:59:30, or 86370, and the
    // answer is 2.
    result = 3600 * hour + 60 * minute + second;
    return clamped;
}

void ConvertSecondsToHMS(int64_t seconds, int64_t &hour, int64_t &minute, int64_t &second)
{
    // Hours are not wrapped at a day, so 90000 gives 25. For 3725 the parts are 1, 2 and 5.
    hour = int64_t(std::trunc(double(seconds) / 3600));
    minute = (seconds % 3600) / 60;
    second = seconds % 60;
}

QString DateString(int64_t day, int64_t month, int64_t year, int64_t dayOfWeek)
{
    static const char *const weekdays[] = {"Sunday, ",   "Monday, ", "Tuesday, ", "Wednesday, ",
                                           "Thursday, ", "Friday, ", "Saturday, "};
    static const char *const months[] = {"January ", "February ", "March ",     "April ",   "May ",      "June ",
                                         "July ",    "August ",   "September ", "October ", "November ", "December "};
    QString text;
    if (dayOfWeek >= 0 && dayOfWeek <= 6)
        text += QLatin1String(weekdays[dayOfWeek]);
    // Months count from 1 but weekdays from 0, hence the - 1 only here. An unknown month shows as
    // "?", an unknown weekday is left out.
    text += month >= 1 && month <= 12 ? QLatin1String(months[month - 1]) : QLatin1String("? ");
    return text + platform::NumberText(day) + QStringLiteral(", ") + platform::NumberText(year);
}

QString LightString(int64_t state)
{
    switch (state) {
    case 1:
        return QStringLiteral("Dark");
    case 2:
        return QStringLiteral("Twilight");
    case 3:
        return QStringLiteral("Nautical Twilight");
    case 4:
        return QStringLiteral("Civil Twilight");
    case 5:
        return QStringLiteral("Daylight");
    default:
        return QStringLiteral("Unknown");
    }
}

QString SecondsToTime(int64_t seconds, bool omitZeroSeconds)
{
    int64_t hour = 0, minute = 0, second = 0;
    ConvertSecondsToHMS(seconds, hour, minute, second);
    bool pm = false;
    Convert24Hto12H(hour, pm);
    QString text = platform::NumberText(hour) + platform::FormatPattern(double(minute), QStringLiteral("\\:00"));
    // Only zero seconds can be omitted: 47100 gives "1:05 PM", while 47130 keeps its 30 seconds
    // either way.
    if (!(omitZeroSeconds && second == 0))
        text += platform::FormatPattern(double(second), QStringLiteral("\\:00"));
    return text + (pm ? QStringLiteral(" PM") : QStringLiteral(" AM"));
}

} // namespace TimeUtilities
