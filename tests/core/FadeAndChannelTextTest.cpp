/*
 * Checks the text forms of fade times, channel sets and named bits, largely through tables. A fade
 * row is parsed, compared and written again, so it shows both what a loose input means and its
 * normal form. Channel sets are byte masks in which the top bit of byte 0 is channel 1. Reading is
 * lenient and writing has one fixed form, so the round-trip tests start from that form or from
 * values.
 */
#include <gtest/gtest.h>

#include "RecordBytes.h"
#include "core/StringConversions.h"

using namespace StringConversions;
using ResourceExtensions::FadeTimes;

namespace {

// Assigns by name, so the tables do not depend on the member order of FadeTimes.
FadeTimes Fades(float upDelay, float upTime, float downDelay, float downTime)
{
    FadeTimes f;
    f.upDelay = upDelay;
    f.upTime = upTime;
    f.downDelay = downDelay;
    f.downTime = downTime;
    return f;
}

} // namespace

TEST(FadeText, ReadAndWrite)
{
    struct Case {
        QString text;
        FadeTimes fades; // delay, time for up, then down
        QString written;
    };
    // A part is a time, or a delay and a time; without a slash it holds for both directions.
    // Surplus numbers and parts are dropped: "1-2-9" reads as 1-2.
    const Case cases[] = {
        {"5", Fades(0, 5, 0, 5), "5"},
        {"1-3", Fades(1, 3, 1, 3), "1-3"},
        {"2/4", Fades(0, 2, 0, 4), "2/4"},
        {"1-2/3-4", Fades(1, 2, 3, 4), "1-2/3-4"},
        {"2/", Fades(0, 2, 0, 0), "2/0"},
        {"/4", Fades(0, 0, 0, 4), "0/4"},
        {"1-2-9", Fades(1, 2, 1, 2), "1-2"},
        {"1/2/3", Fades(0, 1, 0, 2), "1/2"},
        {"", Fades(0, 0, 0, 0), "0"},
        {"abc", Fades(0, 0, 0, 0), "0"},
        {"0.1", Fades(0, 0.1f, 0, 0.1f), "0.1"},
        {"1.5s-2x", Fades(1.5f, 2, 1.5f, 2), "1.5-2"},
        {"1-", Fades(1, 0, 1, 0), "1-0"},
        {"0-5/1", Fades(0, 5, 0, 1), "5/1"},
    };
    for (const Case &c : cases) {
        const FadeTimes read = FadeTimesFromString(c.text);
        EXPECT_TRUE(ResourceExtensions::FadeTimesEqual(read, c.fades)) << c.text.toStdString();
        // Writing leaves out a zero delay, so "0-5/1" comes back as "5/1", but keeps a zero time,
        // as in "1-0".
        EXPECT_EQ(FadeTimeString(read), c.written) << c.text.toStdString();
    }
}

TEST(FadeText, WrittenTextsReadBackTheSameValues)
{
    // Values such as 0.1f have no exact binary form, so the text must carry enough digits to read
    // back equal.
    const FadeTimes samples[] = {
        Fades(0.5f, 2.5f, 0, 0), Fades(0, 0.1f, 0, 0.2f), Fades(1.25f, 3, 1.25f, 3), Fades(0, 1e-3f, 7, 1234.5f),
        Fades(0.3f, 0.7f, 0.3f, 0.7f),
    };
    for (const FadeTimes &f : samples) {
        const QString text = FadeTimeString(f);
        EXPECT_TRUE(ResourceExtensions::FadeTimesEqual(FadeTimesFromString(text), f)) << text.toStdString();
    }
    // The zero for down must be written: "0.5-2.5" alone would read as the same fade both ways.
    EXPECT_EQ(FadeTimeString(Fades(0.5f, 2.5f, 0, 0)), "0.5-2.5/0");
}

TEST(ChannelText, Read)
{
    // Channel 16384 is the lowest bit of byte 2047, as 2048 * 8 = 16384; the next number is
    // ignored.
    QByteArray last(2048, '\0');
    last[2047] = char(0x01);
    // Channels 1 to 7: in "1-5 7" the range runs on over the space, while the comma in "1-5,7"
    // ends it (0xFA).
    QByteArray oneToSeven = Bytes({0xFE});
    // A backward range keeps just its first number, so "10-5" is channel 10, and one with no start
    // begins at 1.
    const std::pair<QString, QByteArray> cases[] = {
        {"1-4,8", Bytes({0xF1})},
        {"1,3,5", Bytes({0xA8})},
        {"1>4+8", Bytes({0xF1})},
        {"1 - 4 , 8", Bytes({0xF1})},
        {"9", Bytes({0x00, 0x80})},
        {"16384", last},
        {"16385", Bytes({0x00})},
        {"0", Bytes({0x00})},
        {"99999999999999999999999", Bytes({0x00})},
        {"1-5 7", oneToSeven},
        {"1-5,7", Bytes({0xFA})},
        {"10-5", Bytes({0x00, 0x40})},
        {"-5", Bytes({0xF8})},
        {"1-", Bytes({0x80})},
        {"1x2", Bytes({0x80})},
        {"", Bytes({0x00})},
        {"abc", Bytes({0x00})},
        {"3-0-5", Bytes({0x38})},
        {"2\t4\n6", Bytes({0x54})},
    };
    // The length is compared too: channel 9 needs two bytes, and an empty set still has one.
    for (const auto &[text, mask] : cases)
        EXPECT_EQ(GroupFromString(text), mask) << text.toStdString();
}

TEST(ChannelText, Write)
{
    EXPECT_EQ(GroupString(Bytes({0xF1}), 1), "1-4, 8");
    EXPECT_EQ(GroupString(Bytes({0xA8}), 1), "1, 3, 5");
    EXPECT_EQ(GroupString(Bytes({0x0C}), 1), "5-6");
    EXPECT_EQ(GroupString(Bytes({0x0C}), 0), "4-5");
    EXPECT_EQ(GroupString(Bytes({0xFF, 0xFF}), 1), "1-16");
    // The run crosses a byte border: the last bit of byte 0 and the first of byte 1 are
    // neighbours.
    EXPECT_EQ(GroupString(Bytes({0x01, 0x80}), 1), "8-9");
    EXPECT_EQ(GroupString(Bytes({0x00, 0x00}), 1), "");
    EXPECT_EQ(GroupString(QByteArray(), 1), "");
    QByteArray last(2048, '\0');
    last[2047] = char(0x03);
    EXPECT_EQ(GroupString(last, 1), "16383-16384");
}

TEST(ChannelText, WrittenSetsReadBack)
{
    const QString texts[] = {"1-4, 8", "2, 4, 6-9, 100-512, 16384", "7"};
    for (const QString &text : texts)
        EXPECT_EQ(GroupString(GroupFromString(text), 1), text);
}

TEST(RangeText, NamedBits)
{
    const QString months = "Jan\nFeb\nMar\nApr\nMay\nJun\nJul\nAug\nSep\nOct\nNov\nDec";
    // The last argument is the bit of the first name, counted from the top of 32. Bit 16 is
    // 0x8000, so 0xE800 sets names 0, 1, 2 and 4.
    EXPECT_EQ(MakeRangeString(0xE800, months, 12, 16), "Jan-Mar, May");
    EXPECT_EQ(MakeRangeString(0, months, 12, 16), "Unknown (0)");
    EXPECT_EQ(MakeRangeString(0xFFF0, months, 12, 16), "Jan-Dec");
    EXPECT_EQ(MakeRangeString(0x0030, months, 12, 16), "Nov-Dec");
    EXPECT_EQ(MakeRangeString(0x0010, months, 12, 16), "Dec");
    const QString days = "Sun\nMon\nTue\nWed\nThu\nFri\nSat";
    EXPECT_EQ(MakeRangeString(0x80000000LL | 0x20000000LL, days, 7, 0), "Sun, Tue");
    EXPECT_EQ(MakeRangeString(0x7C000000LL, days, 7, 0), "Mon-Fri");
    // A missing name is empty; bits beyond 31 are never set.
    EXPECT_EQ(MakeRangeString(0xC0000000LL, "A", 3, 0), "A-");
    // With the first name at bit 31, the other two would lie at bits 32 and 33.
    EXPECT_EQ(MakeRangeString(0x1, "A", 3, 31), "A");
}
