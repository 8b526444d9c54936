/*
 * Checks the byte record of TriggerResource by writing triggers, reading them back and comparing
 * with records spelt out by hand. StringValue() writes; StringValue(record) reads into an existing
 * object, so some tests reuse one to see what is replaced and what survives. A record is a 64-byte
 * header, then NUL-ended strings: the name, followed by the rules of a rule list (fn 0) or by the
 * parameter text and seven more NULs. The last tests cover file names, cloning, IsEmpty() and the
 * Uses...() answers.
 */
#include <gtest/gtest.h>

#include "RecordBytes.h"
#include "base/Bytes.h"
#include "model/TriggerResource.h"

namespace {
// An unset colour is stored as 00 00 00 FF rather than as zeros, so it can be told from a stored
// 0.
QByteArray NoColors()
{
    QByteArray out;
    for (int i = 0; i < 8; ++i)
        out += Bytes({0x00, 0x00, 0x00, 0xFF});
    return out;
}
} // namespace

TEST(TriggerResourceTest, NewTriggerRecord)
{
    TriggerResource trigger;
    // The parameter number sits at offset 4, value at 12, colours from 16, fades from 48, rule
    // start index at 62 and rule count at 63. An empty parameter is written as 0x80000000, low
    // byte first. The 64 header bytes and 9 NULs make 73.
    QByteArray expected = Bytes({'T', '2', 0xFF, 0x00, 0x00, 0x00, 0x00, 0x80}) + Zeros(4) + Zeros(4) + NoColors() +
                          Zeros(8) + Zeros(2) + Zeros(4) + Bytes({1, 0}) + Zeros(1 + 1 + 7);
    QByteArray record = trigger.StringValue();
    EXPECT_EQ(record.size(), 73);
    EXPECT_EQ(record, expected);

    TriggerResource back;
    // Reading has to overwrite this, or the object would keep its previous parameter.
    back.param1 = QStringLiteral("stale");
    back.StringValue(record);
    EXPECT_TRUE(back.valid);
    EXPECT_TRUE(back.param1.isEmpty());
    EXPECT_EQ(back.fn, 255);
    EXPECT_FALSE(back.IsEmpty()) << "an empty parameter is not \"0\"";
    back.param1 = QStringLiteral("0");
    EXPECT_TRUE(back.IsEmpty());
}

TEST(TriggerResourceTest, ReadsAHandMadeRecord)
{
    // Turn On group 12 at value 200 (hex notation), fades 1 and 2, red "on" colour, named "Go".
    QByteArray colors = NoColors();
    // Each colour takes four bytes, so offset 16 is entry 4. The first byte lands in bits 16 to 23
    // and the fourth in the top byte.
    colors.replace(16, 4, Bytes({0xFF, 0x00, 0x00, 0x00}));
    colors.replace(20, 4, Bytes({0x00, 0x00, 0xFF, 0x80}));
    // The fades are little-endian floats: 00 00 80 3F is 1.0 and 00 00 00 40 is 2.0.
    QByteArray record = Bytes({'T', '2', 1, 1, 12, 0, 0, 0}) + Zeros(4) + Bytes({200, 0, 0, 0}) + colors +
                        Bytes({0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40}) + Zeros(2) +
                        Bytes({3, 0x47, 2, 128, 1, 0}) + Bytes({'G', 'o', 0}) + Zeros(8);
    TriggerResource trigger;
    trigger.StringValue(record);
    ASSERT_TRUE(trigger.valid);
    EXPECT_EQ(trigger.fn, 1);
    EXPECT_EQ(trigger.target, 1);
    EXPECT_EQ(trigger.param1, QStringLiteral("12"));
    EXPECT_EQ(trigger.value, 200);
    EXPECT_EQ(trigger.fadeUpTime, 1.0f);
    EXPECT_EQ(trigger.fadeDownTime, 2.0f);
    EXPECT_EQ(trigger.recordHoldTime, 3);
    EXPECT_EQ(trigger.optionFlags, 0x47);
    EXPECT_EQ(trigger.playbackIndex, 2);
    EXPECT_EQ(trigger.indicatorMode, 128);
    EXPECT_EQ(trigger.colors[4], 0x00FF0000u);
    EXPECT_EQ(trigger.colors[5] & 0xFF, 255u);
    EXPECT_EQ(trigger.colors[5] >> 24, 0x80u);
    EXPECT_EQ(TriggerResource::ColorToUInt32(trigger.colors[0]), TriggerResource::kNoColor);
    EXPECT_EQ(trigger.name, QStringLiteral("Go"));
    EXPECT_EQ(trigger.StringValue(), record);

    // Version 1 has no colours, whatever its bytes hold.
    record[1] = '1';
    trigger.StringValue(record);
    EXPECT_TRUE(trigger.valid);
    for (uint32_t color : trigger.colors)
        EXPECT_EQ(TriggerResource::ColorToUInt32(color), TriggerResource::kNoColor);
}

TEST(TriggerResourceTest, ParameterAsNumberOrText)
{
    struct Case {
        uint8_t fn;
        const char *param;
        int32_t headerNumber;
        const char *text;
        // Differs from param where the record loses something: "1.5" keeps only its whole part,
        // and a rule list stores no text, so the INT32_MIN marker itself comes back as digits.
        const char *readBack;
    };
    for (auto c : {
             Case{1, "12", 12, "", "12"},
             Case{1, "1.5", 1, "", "1"},
             Case{1, "0", 0, "", "0"},
             Case{1, "-3", -3, "", "-3"},
             Case{51, "GO 5", INT32_MIN, "GO 5", "GO 5"},
             // A command line that starts with a number keeps its words.
             Case{51, "12 GO", INT32_MIN, "12 GO", "12 GO"},
             // Numbers the header can't hold, or that it would read as "text follows", stay text.
             Case{52, "99999999999", INT32_MIN, "99999999999", "99999999999"},
             Case{52, "-2147483648", INT32_MIN, "-2147483648", "-2147483648"},
             Case{53, "", INT32_MIN, "", ""},
             Case{0, "Lights", INT32_MIN, nullptr, "-2147483648"},
         }) {
        TriggerResource trigger;
        trigger.fn = c.fn;
        trigger.param1 = QLatin1String(c.param);
        QByteArray record = trigger.StringValue();
        EXPECT_EQ(platform::ByteReader(record).At<int32_t>(4), c.headerNumber) << c.param;
        // Byte 64 is the NUL of the empty name, so the parameter text starts at 65.
        if (c.text)
            EXPECT_EQ(record.mid(65), QByteArray(c.text) + Zeros(8)) << c.param;
        else
            EXPECT_EQ(record.size(), 65) << "a rule list stores no parameter text";
        TriggerResource back;
        back.StringValue(record);
        EXPECT_EQ(back.param1, QLatin1String(c.readBack)) << c.param;
    }
}

TEST(TriggerResourceTest, RulesOnlyForARuleList)
{
    TriggerResource trigger;
    trigger.fn = 0;
    trigger.rules = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QByteArray record = trigger.StringValue();
    EXPECT_EQ(uint8_t(record[62]), 1);
    EXPECT_EQ(uint8_t(record[63]), 3);
    EXPECT_EQ(record.mid(64), Bytes({0, 'a', 0, 'b', 0, 'c', 0}));
    TriggerResource back;
    back.StringValue(record);
    EXPECT_EQ(back.rules, trigger.rules);

    trigger.fn = 1;
    record = trigger.StringValue();
    EXPECT_EQ(uint8_t(record[63]), 0);
    EXPECT_EQ(trigger.rules.size(), 3) << "writing leaves the object alone";

    TriggerResource many;
    many.fn = 0;
    // The count is one byte, in which 256 would wrap to 0, so the writer stops at 255. back
    // already holds three rules; getting 255 and not 258 shows that reading replaces them.
    for (int i = 0; i < 256; ++i)
        many.rules.append(QString::number(i));
    back.StringValue(many.StringValue());
    EXPECT_EQ(back.rules.size(), 255);
}

TEST(TriggerResourceTest, UnknownRuleStartIndexKeepsTheRules)
{
    TriggerResource source;
    source.fn = 0;
    source.name = QStringLiteral("N");
    source.rules = {QStringLiteral("new")};
    QByteArray record = source.StringValue();
    // The writer puts 1 here. With 2 the reader still takes the name, but neither replaces nor
    // clears the rules the object has.
    record[62] = 2;
    TriggerResource trigger;
    trigger.fn = 0;
    trigger.rules = {QStringLiteral("old")};
    trigger.StringValue(record);
    EXPECT_TRUE(trigger.valid);
    EXPECT_EQ(trigger.name, QStringLiteral("N"));
    EXPECT_EQ(trigger.rules, QStringList{QStringLiteral("old")});
}

TEST(TriggerResourceTest, NarrowFields)
{
    TriggerResource trigger;
    trigger.value = -1;
    // The flags have one byte in the record, so 0x1C3 comes back as 0xC3; value has four signed
    // bytes, so -1 survives.
    trigger.optionFlags = 0x1C3;
    TriggerResource back;
    back.StringValue(trigger.StringValue());
    EXPECT_EQ(back.value, -1);
    EXPECT_EQ(back.optionFlags, 0xC3);
}

TEST(TriggerResourceTest, ForeignOrShortRecords)
{
    // The first two bytes decide, and case counts. The last entry holds the number 2, not the
    // character '2', and is refused too.
    for (const QByteArray &foreign : {QByteArray(), Bytes({'T'}), Bytes({'T', '3'}), Bytes({'t', '2'}), Bytes({'T', 2})}) {
        TriggerResource trigger;
        trigger.name = QStringLiteral("Kept");
        trigger.fn = 4;
        trigger.StringValue(foreign);
        EXPECT_FALSE(trigger.valid);
        EXPECT_EQ(trigger.name, QStringLiteral("Kept"));
        EXPECT_EQ(trigger.fn, 4);
    }
    TriggerResource trigger;
    // Bytes past the end count as 0, so the parameter number is 0 rather than the 0x80000000
    // marker and reads as "0", not as empty.
    trigger.StringValue(Bytes({'T', '2', 7}));
    EXPECT_TRUE(trigger.valid);
    EXPECT_EQ(trigger.fn, 7);
    EXPECT_EQ(trigger.param1, QStringLiteral("0"));
    EXPECT_EQ(TriggerResource::ColorToUInt32(trigger.colors[0]), 0u) << "missing colour bytes read as 0";
}

TEST(TriggerResourceTest, FileExtensionAndClone)
{
    TriggerResource trigger(4);
    EXPECT_EQ(trigger.FileName(), QStringLiteral("4.button"));
    trigger.resType = 1;
    EXPECT_EQ(trigger.FileName(), QStringLiteral("4.contact"));
    auto copy = trigger.Clone();
    ASSERT_TRUE(copy);
    // The type is not carried over: 1 in the source is 0 in the copy.
    EXPECT_EQ(copy->resType, 0);
    EXPECT_FALSE(copy->IsEqualTo(&trigger));
    trigger.resType = 2;
    EXPECT_TRUE(trigger.FileExtension().isEmpty());
}

TEST(TriggerResourceTest, IsEmptyLooksAtEveryContentField)
{
    using Change = void (*)(TriggerResource &);
    // The unary plus turns each lambda into a plain function pointer; without it every lambda has
    // its own type and the list has no common one.
    for (Change change : {+[](TriggerResource &t) { t.name = QStringLiteral("x"); },
                          +[](TriggerResource &t) { t.rules = {QStringLiteral("r")}; },
                          +[](TriggerResource &t) { t.fn = 1; }, +[](TriggerResource &t) { t.target = 1; },
                          +[](TriggerResource &t) { t.value = 1; }, +[](TriggerResource &t) { t.optionFlags = 1; },
                          +[](TriggerResource &t) { t.indicatorMode = 1; },
                          +[](TriggerResource &t) { t.colors[7] = 0x00FF0000u; }}) {
        TriggerResource trigger;
        // A new trigger's empty parameter already makes IsEmpty() false, so without this line
        // every change would pass unnoticed.
        trigger.param1 = QStringLiteral("0");
        change(trigger);
        EXPECT_FALSE(trigger.IsEmpty());
    }
    TriggerResource trigger;
    trigger.param1 = QStringLiteral("0");
    // These three only say how a trigger runs, so they don't count as content.
    trigger.fadeUpTime = 3;
    trigger.playbackIndex = 2;
    trigger.recordHoldTime = 5;
    EXPECT_TRUE(trigger.IsEmpty());
}

TEST(TriggerResourceTest, CapabilitiesAndTargetNames)
{
    struct Case {
        uint8_t fn;
        uint8_t target;
        bool usesTarget, usesParam1, usesPlayback, usesValue, usesFade, usesRecord, usesAdjust;
    };
    // fn decides first: 51, 0 and 255 use no target whatever target holds. Among those that do,
    // target narrows the rest: fn 1 on a variable (5) loses playback, fade and adjust, which it
    // has on a channel (0).
    for (auto c : {Case{1, 0, true, true, true, true, true, true, true}, Case{3, 3, true, true, true, false, true, true, false},
                   Case{5, 2, true, true, false, false, true, false, false},
                   Case{1, 5, true, true, false, true, false, true, false},
                   Case{51, 0, false, true, false, false, true, false, false},
                   Case{0, 0, false, false, false, false, true, false, false},
                   Case{255, 4, false, false, false, false, true, false, false}}) {
        TriggerResource t;
        t.fn = c.fn;
        t.target = c.target;
        EXPECT_EQ(t.UsesTarget(), c.usesTarget);
        EXPECT_EQ(t.UsesParam1(), c.usesParam1);
        EXPECT_EQ(t.UsesPlaybackIndex(), c.usesPlayback);
        EXPECT_EQ(t.UsesValue(), c.usesValue);
        EXPECT_EQ(t.UsesFadeTime(), c.usesFade);
        EXPECT_EQ(t.UsesPushHoldRecord(), c.usesRecord);
        EXPECT_EQ(t.UsesPushHoldAdjust(), c.usesAdjust);
    }
    TriggerResource t;
    QStringList names;
    // 6 lies past the last named target and gives "?".
    for (int target : {0, 1, 2, 3, 4, 5, 6}) {
        t.target = uint8_t(target);
        names.append(t.TargetName());
    }
    EXPECT_EQ(names.join(','), QStringLiteral("Channel,Group,Submaster,Cue,Preset,Variable,?"));
}
