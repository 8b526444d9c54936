/*
 * Checks the DMXTrigResource record in both directions, with the mode deciding what the shared
 * bytes mean. Offset 6 holds the low end of the range in mode 0, the playback in mode 1 and the
 * delay in mode 2. Reading a record of one mode leaves the fields of the other modes as they were,
 * except for the rules, which are cleared.
 */
#include <gtest/gtest.h>

#include "RecordBytes.h"
#include "model/DMXTrigResource.h"

TEST(DMXTrigResourceTest, NewTriggerRecord)
{
    DMXTrigResource trigger;
    EXPECT_EQ(trigger.resID, -1);
    // The default range is 128 to 255, each end in two bytes with the low byte first. The last two
    // bytes are the rule count at offset 15 and the terminator of the empty name. A trigger built
    // with a number starts at 0 to 0 instead.
    EXPECT_EQ(trigger.StringValue(),
              Bytes({0x44, 0x31, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0xFF, 0x00, 0x00}) + Zeros(4) + Bytes({0x00, 0x00}));
    DMXTrigResource numbered(3);
    EXPECT_EQ(numbered.rangeLow, 0);
    EXPECT_EQ(numbered.rangeHigh, 0);
    EXPECT_EQ(numbered.FileName(), QStringLiteral("3.dmxtrig"));
}

TEST(DMXTrigResourceTest, RangeIsStoredUpward)
{
    DMXTrigResource trigger;
    trigger.channel = 300;
    trigger.rangeLow = 200;
    trigger.rangeHigh = 50;
    trigger.rules = {QStringLiteral("a"), QStringLiteral("b")};
    QByteArray record = trigger.StringValue();
    // Channel 300 is 0x012C, stored as 0x2C, 0x01. The writer swaps the ends 200 and 50 in the
    // bytes only; the object keeps its own order.
    EXPECT_EQ(record.mid(4, 6), Bytes({0x2C, 0x01, 50, 0, 200, 0}));
    EXPECT_EQ(uint8_t(record[15]), 2);
    EXPECT_EQ(record.mid(16), Bytes({0, 'a', 0, 'b', 0}));
    EXPECT_EQ(trigger.rangeLow, 200);

    DMXTrigResource back;
    back.StringValue(record);
    EXPECT_EQ(back.channel, 300);
    EXPECT_EQ(back.rangeLow, 50);
    EXPECT_EQ(back.rangeHigh, 200);
    EXPECT_EQ(back.rules, trigger.rules);
}

TEST(DMXTrigResourceTest, SubmasterRecordKeepsOtherFields)
{
    const QByteArray record =
        Bytes({0x44, 0x31, 0x01, 0x00, 0x0C, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x53, 0x00});
    DMXTrigResource submaster;
    submaster.mode = 1;
    submaster.channel = 12;
    submaster.playback = 3;
    submaster.invert = true;
    submaster.name = QStringLiteral("S");
    submaster.rules = {QStringLiteral("not written")};
    EXPECT_EQ(submaster.StringValue(), record);

    DMXTrigResource range;
    range.rangeLow = 10;
    range.rangeHigh = 20;
    range.delay = 99;
    range.action = QStringLiteral("A");
    range.rules = {QStringLiteral("x"), QStringLiteral("y")};
    range.StringValue(record);
    EXPECT_TRUE(range.valid);
    EXPECT_EQ(range.mode, 1);
    EXPECT_EQ(range.playback, 3);
    EXPECT_TRUE(range.invert);
    EXPECT_TRUE(range.rules.isEmpty());
    EXPECT_EQ(range.rangeLow, 10);
    EXPECT_EQ(range.rangeHigh, 20);
    EXPECT_EQ(range.delay, 99);
    EXPECT_EQ(range.action, QStringLiteral("A"));

    QByteArray withCount = record;
    // Offset 15 is the rule count. With 3 there, a reader that ignored the mode would go looking
    // for three strings behind the name.
    withCount[15] = 3;
    range.StringValue(withCount);
    EXPECT_TRUE(range.rules.isEmpty()) << "the rule count means nothing outside range triggers";
}

TEST(DMXTrigResourceTest, ActOnChangeAndUnknownModes)
{
    DMXTrigResource trigger;
    trigger.mode = 2;
    trigger.delay = 500;
    trigger.name = QStringLiteral("C");
    trigger.action = QStringLiteral("GO");
    QByteArray record = trigger.StringValue();
    EXPECT_EQ(record.mid(6, 2), Bytes({0xF4, 0x01}));
    EXPECT_EQ(record.mid(16), Bytes({0x43, 0x00, 0x47, 0x4F, 0x00}));
    DMXTrigResource back;
    back.StringValue(record);
    EXPECT_EQ(back.delay, 500);
    EXPECT_EQ(back.action, QStringLiteral("GO"));

    DMXTrigResource odd;
    odd.rangeLow = 1;
    odd.rules = {QStringLiteral("r")};
    // In a mode the reader doesn't know, only the mode, channel and name are taken. The 9s, the 1
    // at offset 10 and the count of 4 leave range and invert untouched, and the old rule "r" is
    // still dropped.
    odd.StringValue(Bytes({0x44, 0x31, 7, 0, 5, 0, 9, 9, 9, 9, 1, 0, 0, 0, 0, 4, 'N', 0}));
    EXPECT_EQ(odd.mode, 7);
    EXPECT_EQ(odd.channel, 5);
    EXPECT_EQ(odd.name, QStringLiteral("N"));
    EXPECT_TRUE(odd.rules.isEmpty());
    EXPECT_EQ(odd.rangeLow, 1);
    EXPECT_FALSE(odd.invert);
}

TEST(DMXTrigResourceTest, ForeignAndShortRecords)
{
    DMXTrigResource trigger;
    trigger.name = QStringLiteral("Kept");
    for (const QByteArray &foreign : {QByteArray(), Bytes({'D', '2'}), Bytes({'d', '1'})}) {
        trigger.StringValue(foreign);
        EXPECT_FALSE(trigger.valid);
        EXPECT_EQ(trigger.name, QStringLiteral("Kept"));
    }
    // The count promises two rules, but the data ends after an "r" without its zero. Both entries
    // are kept as empty strings, so the list length still matches the count.
    trigger.StringValue(Bytes({'D', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'N', 0, 'r'}));
    EXPECT_TRUE(trigger.valid);
    EXPECT_EQ(trigger.rules, (QStringList{QString(), QString()})) << "an unterminated rule reads empty";
}
