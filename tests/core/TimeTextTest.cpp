#include <gtest/gtest.h>
#include <limits>

#include "LocaleGuard.h"
#include "ScriptedUi.h"
#include "core/StringConversions.h"
#include "core/TimeUtilities.h"

using namespace StringConversions;
using namespace TimeUtilities;

TEST(TimeText, Durations)
{
    struct Case {
        int64_t seconds;
        bool withSeconds;
        QString expected;
    };
    const Case cases[] = {
        {90061, true, "1 days, 1 hours, 1 minutes, 1 seconds"},
        {90061, false, "1 days, 1 hours, 1 minutes"},
        {59, false, "0 minutes"},
        {3661, true, "1 hours, 1 minutes, 1 seconds"},
        {61, true, "1 minutes, 1 seconds"},
        {59, true, "59 seconds"},
        {3600, false, "1 hours, 0 minutes"},
        {0, true, "0 seconds"},
        {86400, true, "1 days, 0 hours, 0 minutes, 0 seconds"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SecondsToDuration(c.seconds, c.withSeconds), c.expected) << c.seconds;
}

TEST(TimeText, ShortDurations)
{
    struct Case {
        int64_t seconds;
        bool withSeconds;
        QString expected;
    };
    const Case cases[] = {
        {90061, true, "1d 1h 1m 1s"}, {90061, false, "1d 1h 1m"}, {3600, true, "1h"},
        {0, true, "0s"},              {0, false, "0m"},           {59, false, "0m"},
        {86400, true, "1d"},          {3605, true, "1h 5s"},      {-5, true, "0s"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SecondsToShortDuration(c.seconds, c.withSeconds), c.expected) << c.seconds;
}

TEST(TimeText, HourlyOffsetsAndMinutesSeconds)
{
    const std::pair<int64_t, QString> hourly[] = {
        {0, "0m"}, {45, "45s"}, {60, "1m"}, {125, "2m5s"}, {3599, "59m59s"}, {30, "30s"},
    };
    for (const auto &[s, expected] : hourly)
        EXPECT_EQ(SecondsToHourlyTime(s), expected) << s;
    const std::pair<int64_t, QString> mmss[] = {
        {0, "00:00"}, {307, "05:07"}, {3599, "59:59"}, {6000, "100:00"}, {3600, "60:00"},
    };
    for (const auto &[s, expected] : mmss)
        EXPECT_EQ(SecondsToMMSS(s), expected) << s;
}

TEST(TimeText, PackedTimecode)
{
    EXPECT_EQ(LTCString(0x01020304), "01:02:03:04");
    EXPECT_EQ(LTCString(0), "00:00:00:00");
    EXPECT_EQ(LTCString(0x173B3B1D), "23:59:59:29");
    EXPECT_EQ(LTCString(0x64000000), "100:00:00:00");
}

TEST(TimeText, CueLengths)
{
    struct Case {
        float seconds;
        int64_t style;
        QString expected;
    };
    const Case cases[] = {
        {3725.5f, 0, "01:02:05.50"},
        {3725.5f, 1, "1 hours 2 minutes 5.50 seconds"},
        {5.25f, 1, "5.25 seconds"},
        {120, 1, "2 minutes 0.00 seconds"},
        {59.999f, 0, "00:00:60.00"},
        {0, 1, "0.00 seconds"},
        {0, 0, "00:00:00.00"},
        {3600, 2, "1 hours 0 minutes 0.00 seconds"},
        // Lengths from damaged records.
        {std::numeric_limits<float>::quiet_NaN(), 0, "00:00:00.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimecodeString(c.seconds, c.style), c.expected) << c.seconds << " " << c.style;
}

// A length read from a damaged record is still written: not a number reads as 0, and lengths
// beyond a billion seconds are written as a billion.
TEST(TimeText, CueLengthsOutOfRange)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float seconds;
        int64_t style;
        QString expected;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0, "00:00:00.00"},
        {-std::numeric_limits<float>::quiet_NaN(), 1, "0.00 seconds"},
        {inf, 0, "277777:46:40.00"},
        {inf, 1, "277777 hours 46 minutes 40.00 seconds"},
        {std::numeric_limits<float>::max(), 0, "277777:46:40.00"},
        {1e9f, 0, "277777:46:40.00"},
        {1e20f, 1, "277777 hours 46 minutes 40.00 seconds"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TimecodeString(c.seconds, c.style), c.expected) << c.seconds << " " << c.style;
    EXPECT_EQ(TimecodeString(-inf, 0), TimecodeString(-1e9f, 0));
    EXPECT_EQ(TimecodeString(std::numeric_limits<float>::lowest(), 1), TimecodeString(-1e9f, 1));
}

TEST(TimeText, CueLengthSecondsFollowTheLocale)
{
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TimecodeString(3725.5f, 0), "01:02:05,50");
    EXPECT_EQ(TimecodeString(5.25f, 1), "5,25 seconds");
}

TEST(TimeUtilities, TwelveAndTwentyFourHourClocks)
{
    const std::tuple<int64_t, int64_t, bool> to12[] = {
        {0, 12, false}, {11, 11, false}, {12, 12, true}, {13, 1, true}, {23, 11, true},
    };
    for (const auto &[hour24, hour12, pm] : to12) {
        int64_t hour = hour24;
        bool isPm = !pm;
        Convert24Hto12H(hour, isPm);
        EXPECT_EQ(hour, hour12) << hour24;
        EXPECT_EQ(isPm, pm) << hour24;
        Convert12Hto24H(hour, isPm);
        EXPECT_EQ(hour, hour24) << "round trip of " << hour24;
    }
    int64_t hour = 12;
    Convert12Hto24H(hour, false);
    EXPECT_EQ(hour, 0);
}

TEST(TimeUtilities, HMSToSecondsClampsAndCountsEachClampedPart)
{
    const std::tuple<int64_t, int64_t, int64_t, int64_t, int> cases[] = {
        {25, 61, -3, 86340, 3},
        {1, 2, 3, 3723, 0},
        {23, 59, 60, 86399, 1},
        {-1, 0, 0, 0, 1},
    };
    for (const auto &[h, m, s, seconds, clamped] : cases) {
        int64_t result = -1;
        EXPECT_EQ(ConvertHMSToSeconds(result, h, m, s), clamped) << h << ":" << m << ":" << s;
        EXPECT_EQ(result, seconds) << h << ":" << m << ":" << s;
    }
    EXPECT_EQ(ScriptedUi::Instance().beeps, 0) << "the caller alerts, not the conversion";
}

TEST(TimeUtilities, SecondsToHMS)
{
    const std::tuple<int64_t, int64_t, int64_t, int64_t> cases[] = {
        {90000, 25, 0, 0}, {3723, 1, 2, 3}, {0, 0, 0, 0}, {86399, 23, 59, 59}, {-3723, -1, -2, -3},
    };
    for (const auto &[seconds, h, m, s] : cases) {
        int64_t hour = 99, minute = 99, second = 99;
        ConvertSecondsToHMS(seconds, hour, minute, second);
        EXPECT_EQ(hour, h) << seconds;
        EXPECT_EQ(minute, m) << seconds;
        EXPECT_EQ(second, s) << seconds;
    }
}

TEST(TimeUtilities, DatesAndDaylight)
{
    EXPECT_EQ(DateString(8, 11, 2019, 5), "Friday, November 8, 2019");
    EXPECT_EQ(DateString(1, 1, 2000, 0), "Sunday, January 1, 2000");
    EXPECT_EQ(DateString(31, 12, 1999, 6), "Saturday, December 31, 1999");
    EXPECT_EQ(DateString(3, 13, 2020, 7), "? 3, 2020");
    EXPECT_EQ(DateString(3, 0, 2020, -1), "? 3, 2020");
    const std::pair<int64_t, QString> light[] = {
        {1, "Dark"}, {2, "Twilight"}, {3, "Nautical Twilight"}, {4, "Civil Twilight"},
        {5, "Daylight"}, {0, "Unknown"}, {6, "Unknown"},
    };
    for (const auto &[state, expected] : light)
        EXPECT_EQ(LightString(state), expected) << state;
}

TEST(TimeUtilities, ClockTime)
{
    EXPECT_EQ(SecondsToTime(0, false), "12:00:00 AM");
    EXPECT_EQ(SecondsToTime(45296, false), "12:34:56 PM");
    EXPECT_EQ(SecondsToTime(47100, false), "1:05:00 PM");
    EXPECT_EQ(SecondsToTime(47100, true), "1:05 PM");
    EXPECT_EQ(SecondsToTime(47101, true), "1:05:01 PM");
    EXPECT_EQ(SecondsToTime(86399, false), "11:59:59 PM");
    EXPECT_EQ(SecondsToTime(3600, true), "1:00 AM");
}
