/*
 * Checks the timer's binary record and the short texts that describe a timer. The record has 48
 * fixed bytes, then three terminated strings, then in one case a list of times; the tests build it
 * by hand or take it from the writer, and read it back. The day type is the field to watch: it
 * decides the byte order of the dates and whether they are single dates or bit patterns. The
 * summary tests need no record: they set fields and compare the text.
 */
#include <gtest/gtest.h>

#include "RecordBytes.h"
#include "model/TimerResource.h"

TEST(TimerResourceTest, NewTimerRecord)
{
    TimerResource timer;
    EXPECT_EQ(timer.resID, -1);
    EXPECT_FALSE(timer.valid);
    // The letters T1, then timer type 0, off type 0, enabled 1 and day type 0. The 42 zeros fill
    // up to byte 48, and the last three are the terminators of three empty strings.
    EXPECT_EQ(timer.StringValue(), Bytes({0x54, 0x31, 0x00, 0x00, 0x01, 0x00}) + Zeros(42) + Zeros(3));
    timer.resID = 5;
    timer.directory = QStringLiteral("timers/");
    EXPECT_EQ(timer.Path(), QStringLiteral("timers/5.timer"));
}

TEST(TimerResourceTest, ReadsAHandMadeRecord)
{
    // Sunset -15 min, off 30 min later, repeating every 60 s, between Dec 25 2019 and Jan 1 any year.
    QByteArray record = Bytes({'T', '1', 1, 2, 0, 1, 60, 0});
    // Signed and low byte first: -900 is 0xFFFFFC7C.
    record += Bytes({0x7C, 0xFC, 0xFF, 0xFF});              // time -900
    record += Bytes({0x08, 0x07, 0x00, 0x00});              // offTime 1800
    // One byte for the weekdays, one signed byte for the week, where FF is -1, and two for the
    // month, counted from 0, so 11 is December.
    record += Bytes({0x7C, 0xFF, 0x0B, 0x00});              // dotw 124, weeks -1, December
    // Days count from 0 as well: 0x18 is 24, the 25th.
    record += Bytes({0x18, 0x00, 0x00, 0x00});              // the 25th
    // Years count from 1900: 0x77 is 119, so 2019.
    record += Bytes({0x77, 0x00, 0x00, 0x00});              // 2019
    record += Zeros(4);
    record += Bytes({0x00, 0x00, 0x00, 0x00});              // day2 dotw, weeks, January
    record += Bytes({0x00, 0x00, 0x00, 0x00});              // the 1st
    record += Bytes({0xFF, 0xFF, 0xFF, 0xFF});              // any year
    record += Zeros(4);
    // The length is given because the text has NULs inside: 5 + 5 + 5 bytes, each string with its
    // terminator. Without it the array would end after "Dusk".
    record += QByteArray("Dusk\0GO 1\0STOP\0", 15);

    TimerResource timer;
    timer.StringValue(record);
    ASSERT_TRUE(timer.valid);
    EXPECT_EQ(timer.timerType, 1);
    EXPECT_EQ(timer.offType, 2);
    EXPECT_EQ(timer.enabled, 0);
    EXPECT_EQ(timer.dayType, 1);
    EXPECT_EQ(timer.repeatSeconds, 60);
    EXPECT_EQ(timer.time, -900);
    EXPECT_EQ(timer.offTime, 1800);
    EXPECT_EQ(timer.day1_dotw, 124);
    EXPECT_EQ(timer.day1_weeks, -1);
    EXPECT_EQ(timer.day1_months, 11);
    EXPECT_EQ(timer.day1_days, 24u);
    EXPECT_EQ(timer.day1_year, 119u);
    EXPECT_EQ(timer.day2_months, 0);
    EXPECT_EQ(timer.day2_year, 0xFFFFFFFFu);
    EXPECT_EQ(timer.name, QStringLiteral("Dusk"));
    EXPECT_EQ(timer.activateAction, QStringLiteral("GO 1"));
    EXPECT_EQ(timer.deactivateAction, QStringLiteral("STOP"));
    EXPECT_TRUE(timer.hourlySchedule.isEmpty());
    // Writing gives back the same bytes, so nothing in the record was lost or moved by reading.
    EXPECT_EQ(timer.StringValue(), record);
}

TEST(TimerResourceTest, PatternDatesAreBigEndian)
{
    TimerResource timer;
    // Day type 2 makes the date fields bit patterns, which are stored high byte first. Its own
    // byte stands before the dates, so a reader knows the order by the time it gets to them.
    timer.dayType = 2;
    timer.day1_months = 0xAAA0;
    timer.day1_days = 0xFFFFFFFE;
    timer.day1_year = 0x22222222;
    timer.day2_months = 0x0102;
    QByteArray record = timer.StringValue();
    EXPECT_EQ(record.mid(18, 2), Bytes({0xAA, 0xA0}));
    EXPECT_EQ(record.mid(20, 4), Bytes({0xFF, 0xFF, 0xFF, 0xFE}));
    // The second date begins at byte 32, 16 after the first, and follows the same byte order.
    EXPECT_EQ(record.mid(34, 2), Bytes({0x01, 0x02}));

    TimerResource back;
    back.StringValue(record);
    EXPECT_EQ(back.day1_months, 0xAAA0);
    EXPECT_EQ(back.day1_days, 0xFFFFFFFEu);
    EXPECT_EQ(back.day1_year, 0x22222222u);
    EXPECT_EQ(back.day2_months, 0x0102);

    // The same fields under day type 1 turn round: 11 is written 0B 00, and the untouched days
    // value FF FF FF FE becomes FE FF FF FF.
    timer.dayType = 1;
    timer.day1_months = 11;
    record = timer.StringValue();
    EXPECT_EQ(record.mid(18, 2), Bytes({0x0B, 0x00}));
    EXPECT_EQ(record.mid(20, 4), Bytes({0xFE, 0xFF, 0xFF, 0xFF}));
    back.StringValue(record);
    EXPECT_EQ(back.day1_days, 0xFFFFFFFEu);
}

TEST(TimerResourceTest, HourlySchedule)
{
    TimerResource timer;
    timer.name = QStringLiteral("N");
    timer.activateAction = QStringLiteral("A");
    // A repeat of -1 is what brings the list of times into the record.
    timer.repeatSeconds = -1;
    timer.hourlySchedule = {0, 1800};
    QByteArray record = timer.StringValue();
    // Three strings, the last one empty, then 0 and 1800 as 16-bit numbers, low byte first, and a
    // closing -1.
    EXPECT_EQ(record.mid(48), Bytes({'N', 0, 'A', 0, 0, 0x00, 0x00, 0x08, 0x07, 0xFF, 0xFF}));
    TimerResource back;
    back.StringValue(record);
    EXPECT_EQ(back.repeatSeconds, -1);
    EXPECT_EQ(back.hourlySchedule, (QList<int16_t>{0, 1800}));

    // Without the closing -1 the list ends with the data; an odd byte left over is ignored.
    back.StringValue(record.left(record.size() - 1));
    EXPECT_EQ(back.hourlySchedule, (QList<int16_t>{0, 1800}));

    // The timer still holds its list, but with another repeat value it is not written: 48 fixed
    // bytes and 5 for "N", "A" and the empty string. Reading that record also empties the list the
    // other timer had.
    timer.repeatSeconds = 0;
    record = timer.StringValue();
    EXPECT_EQ(record.size(), 48 + 5);
    back.StringValue(record);
    EXPECT_TRUE(back.hourlySchedule.isEmpty());
}

TEST(TimerResourceTest, ForeignAndShortRecords)
{
    // Nothing at all, a T with the number 1 in place of the digit, another version, and a small t.
    // Each is refused, and the fields keep what they had.
    for (const QByteArray &foreign : {QByteArray(), Bytes({'T', 1}), Bytes({'T', '2'}), Bytes({'t', '1'})}) {
        TimerResource timer;
        timer.name = QStringLiteral("Kept");
        timer.time = 5;
        timer.StringValue(foreign);
        EXPECT_FALSE(timer.valid);
        EXPECT_EQ(timer.name, QStringLiteral("Kept"));
        EXPECT_EQ(timer.time, 5);
    }
    TimerResource timer;
    timer.name = QStringLiteral("Old");
    // The two header bytes are enough for a valid record. Fields past the end become 0 or empty
    // and do not keep their old or default values: enabled is 0 here, though a new timer writes 1.
    timer.StringValue(Bytes({'T', '1', 2}));
    EXPECT_TRUE(timer.valid);
    EXPECT_EQ(timer.timerType, 2);
    EXPECT_EQ(timer.enabled, 0);
    EXPECT_TRUE(timer.name.isEmpty());
}

TEST(TimerResourceTest, MissingDeactivateActionWritesAnEmptyString)
{
    TimerResource timer;
    timer.name = QStringLiteral("Á");
    timer.activateAction = QStringLiteral("GO");
    EXPECT_EQ(timer.StringValue().mid(48), Bytes({0xC3, 0x81, 0, 'G', 'O', 0, 0}));
}

TEST(TimerResourceTest, CloneKeepsWhatTheRecordHolds)
{
    TimerResource timer;
    // The record has one byte for the type, so 0x102 comes back as 2.
    timer.timerType = 0x102;
    // The repeat is not -1, so the list never gets into the record and the copy has none.
    timer.hourlySchedule = {5};
    auto copy = std::dynamic_pointer_cast<TimerResource>(timer.Clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->valid);
    EXPECT_EQ(copy->timerType, 2);
    EXPECT_TRUE(copy->hourlySchedule.isEmpty());
    // Equal although the fields differ, because both write the same bytes.
    EXPECT_TRUE(copy->IsEqualTo(&timer));
}

TEST(TimerSummaryTest, OnAndOffTimes)
{
    struct Case {
        int64_t type;
        int64_t seconds;
        const char *expected;
    };
    TimerResource timer;
    // Type 0 is a time of day in seconds since midnight: 45000 is 12:30 PM, and seconds show when
    // they are not 0. Types 1 and 2 are offsets from sunset and sunrise in minutes, with up to two
    // decimals: 100 s gives +1.67, and 0 adds nothing. An unknown type leaves the offset alone.
    for (auto c : {Case{0, 0, "12:00 AM"}, Case{0, 12 * 3600, "12:00 PM"}, Case{0, 45000, "12:30 PM"},
                   Case{0, 86399, "11:59:59 PM"}, Case{0, 3661, "1:01:01 AM"}, Case{1, -900, "Sunset-15"},
                   Case{2, 0, "Sunrise"}, Case{2, 90, "Sunrise+1.5"}, Case{2, 100, "Sunrise+1.67"},
                   Case{7, 60, "+1"}}) {
        timer.timerType = c.type;
        timer.time = c.seconds;
        EXPECT_EQ(timer.Time1Str(), QLatin1String(c.expected));
    }
    // The off types have numbers of their own: 1 is a time of day, 2 a duration, 3 sunset and 4
    // sunrise. The duration leaves out parts that are 0: 90061 s is one day, one hour, one minute
    // and one second.
    for (auto c : {Case{1, 13 * 3600, "1:00 PM"}, Case{2, 0, "0s"}, Case{2, 90, "1m 30s"}, Case{2, 5400, "1h 30m"},
                   Case{2, 90061, "1d 1h 1m 1s"}, Case{4, -1800, "Sunrise-30"}, Case{3, 60, "Sunset+1"},
                   Case{0, 0, ""}}) {
        timer.offType = c.type;
        timer.offTime = c.seconds;
        EXPECT_EQ(timer.Time2Str(), QLatin1String(c.expected));
    }
}

TEST(TimerSummaryTest, Weekdays)
{
    struct Case {
        uint8_t dotw;
        int8_t weeks;
        const char *expected;
    };
    TimerResource timer;
    // One bit per weekday, from Sunday at 128 down to Saturday at 2. So 130 is the weekend, 124 is
    // Monday to Friday, and 0xC6 has Sunday, Monday, Friday and Saturday. All seven days, or a
    // week other than 0, give no text.
    for (auto c : {Case{254, 0, ""}, Case{130, 0, "Weekends"}, Case{124, 0, "Weekdays"}, Case{32, 0, "Tuesdays"},
                   Case{32, 2, ""}, Case{0xC6, 0, "SM---FS"}, Case{0, 0, "-------"}}) {
        timer.day1_dotw = c.dotw;
        timer.day1_weeks = c.weeks;
        EXPECT_EQ(timer.DOTWStr(), QLatin1String(c.expected));
    }
}

TEST(TimerSummaryTest, Dates)
{
    // All bits set means any day, any month or any year; the short names keep the rows readable.
    constexpr uint32_t D = 0xFFFFFFFF;
    constexpr uint16_t M = 0xFFFF;
    constexpr uint32_t Y = 0xFFFFFFFF;
    struct Case {
        uint32_t day;
        uint16_t month;
        uint32_t year;
        const char *expected;
    };
    TimerResource timer;
    // Day and month are counted from 0 and the year from 1900, so 24, 11, 119 is 12/25/19. Values
    // out of range do not stop it: day 40 reads "41th" and month 12 gives an empty text.
    for (auto c : {Case{D, M, Y, "*"}, Case{24, M, Y, "25th"}, Case{20, M, Y, "21st"}, Case{24, 11, 119, "12/25/19"},
                   Case{24, M, 119, "*/25/19"}, Case{D, M, 119, "2019"}, Case{D, 11, 119, "Dec 2019"},
                   Case{0, 0, Y, "1/1"}, Case{D, 11, Y, "Dec"}, Case{40, M, Y, "41th"}, Case{D, 12, Y, ""},
                   Case{1, 1, 105, "2/2/05"}}) {
        timer.day1_days = c.day;
        timer.day1_months = c.month;
        timer.day1_year = c.year;
        EXPECT_EQ(timer.Date1Str(), QLatin1String(c.expected));
    }
    timer.day2_days = 0;
    timer.day2_months = 0;
    timer.day2_year = Y;
    EXPECT_EQ(timer.Date2Str(), QStringLiteral("1/1"));
}

TEST(TimerSummaryTest, DayPatterns)
{
    struct Case {
        uint8_t dotw;
        int8_t weeks;
        uint16_t months;
        uint32_t days;
        uint32_t years;
        const char *expected;
    };
    TimerResource timer;
    // Patterns count from the top bit: January, the 1st and 2014 come first. Thus 0xE800 is
    // January to March and May, and the lowest year bit is 2045. Months use the upper 12 bits and
    // days the upper 31. Full patterns add no text, but with the spare low bits set too they no
    // longer match and are spelled out, as in "Jan-Dec, 1st-31st".
    for (auto c : {
             Case{254, 0, 0xFFF0, 0xFFFFFFFE, 0xFFFFFFFF, ""},
             Case{130, 0, 0xAAA0, 0xFFFFFFFE, 0xFFFFFFFF, "Weekends, Odd Months"},
             Case{254, 0, 0xE800, 0xE8000000, 0xC0000000, "Jan-Mar, May, 1st-3rd, 5th, 2014-2015"},
             Case{124, 3, 0x0070, 0x40000000 >> 29, 0x22222222, "3rd Weekdays, 4th Quarter, 31st, Leap Years"},
             Case{254, 0, 0, 0xFFFFFFFE, 0xFFFFFFFF, "Unknown (0)"},
             Case{0x92, 0, 0x8010, 0xFFFFFFFE, 0x00000001, "S--W--S, Jan, Dec, 2045"},
             Case{254, -1, 0xFFF0, 0xFFFFFFFE, 0xFFFFFFFF, "Last Week"},
             Case{130, 1, 0xFFF0, 0xFFFFFFFE, 0xFFFFFFFF, "1st Weekend"},
             Case{32, 2, 0xFFF0, 0xFFFFFFFE, 0xFFFFFFFF, "2nd Tue"},
             Case{128, 7, 0xFFF0, 0xFFFFFFFE, 0xFFFFFFFF, "? Sun"},
             Case{254, 0, 0xFFF0, 0x00000006, 0xFFFFFFFF, "30th-31st"},
             Case{254, 0, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, "Jan-Dec, 1st-31st"},
             Case{254, 0, 0x5550, 0x55555554, 0xDDDDDDDD, "Even Months, Even Days, Non-Leap Years"},
         }) {
        timer.day1_dotw = c.dotw;
        timer.day1_weeks = c.weeks;
        timer.day1_months = c.months;
        timer.day1_days = c.days;
        timer.day1_year = c.years;
        EXPECT_EQ(timer.DaysStr(), QLatin1String(c.expected));
    }
}
