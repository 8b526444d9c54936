#pragma once
#include <QString>
#include <cstdint>

// Clock conversions and the texts of the device's clock view.
namespace TimeUtilities {

void Convert12Hto24H(int64_t &hour, bool pm);
void Convert24Hto12H(int64_t &hour, bool &pm);
// Clamps each part into range; answers how many parts had to be clamped, for the caller to alert
// once for each.
[[nodiscard]] int ConvertHMSToSeconds(int64_t &result, int64_t hour, int64_t minute, int64_t second);
void ConvertSecondsToHMS(int64_t seconds, int64_t &hour, int64_t &minute, int64_t &second);
// "Friday, November 8, 2019"; dayOfWeek 0 is Sunday.
QString DateString(int64_t day, int64_t month, int64_t year, int64_t dayOfWeek);
QString LightString(int64_t state);
// On the 12-hour clock: "1:05:00 PM", or "1:05 PM" when zero seconds are left out.
QString SecondsToTime(int64_t seconds, bool omitZeroSeconds);

} // namespace TimeUtilities
