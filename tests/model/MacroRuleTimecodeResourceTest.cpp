/*
 * Checks the binary records of macros, rules and timecode events by comparing whole byte arrays.
 * StringValue() without an argument writes a record, while StringValue(bytes) reads one into an
 * existing object and leaves the outcome in valid. A record is a fixed header, 16 bytes for macros
 * and timecode events and 32 for rules, followed by two NUL-terminated texts. A record whose two
 * leading bytes do not match leaves the object's earlier texts in place.
 */
#include <gtest/gtest.h>

#include "RecordBytes.h"
#include "model/MacroResource.h"
#include "model/RuleResource.h"
#include "model/TimecodeResource.h"

TEST(MacroResourceTest, Records)
{
    MacroResource macro(12);
    EXPECT_EQ(macro.FileName(), QStringLiteral("12.macro"));
    macro.showInMenu = 1;
    // Three bytes plus 13 zeros fill the 16-byte header; the last two zeros end the empty name and
    // the empty action.
    EXPECT_EQ(macro.StringValue(), Bytes({0x4D, 0x31, 0x01}) + Zeros(13) + Zeros(2));

    MacroResource back;
    // The length 18 must be given, because QByteArray would otherwise stop at the first NUL. Bytes
    // after the action's NUL are ignored.
    back.StringValue(Bytes({0x4D, 0x31, 0x07}) + Zeros(13) + QByteArray("Fade\0GO 1\0trailing", 18));
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.showInMenu, 7);
    EXPECT_EQ(back.name, QStringLiteral("Fade"));
    EXPECT_EQ(back.action, QStringLiteral("GO 1"));

    // Without the final NUL the action reads empty.
    back.StringValue(Bytes({0x4D, 0x31, 0x00}) + Zeros(13) + QByteArray("N\0GO", 4));
    EXPECT_EQ(back.name, QStringLiteral("N"));
    EXPECT_TRUE(back.action.isEmpty());
}

TEST(MacroResourceTest, ForeignRecordsChangeNothing)
{
    // The first two records each get one leading byte wrong; the last is nothing but zeros.
    for (const QByteArray &foreign : {Bytes({0x6D, 0x31, 1}), Bytes({0x4D, 0x32, 1}), QByteArray()}) {
        MacroResource macro;
        macro.name = QStringLiteral("Kept");
        macro.action = QStringLiteral("A");
        macro.showInMenu = 1;
        macro.StringValue(foreign + Zeros(14));
        EXPECT_FALSE(macro.valid);
        EXPECT_EQ(macro.name, QStringLiteral("Kept"));
        EXPECT_EQ(macro.action, QStringLiteral("A"));
        EXPECT_EQ(macro.showInMenu, 1);
    }
}

TEST(RuleResourceTest, Records)
{
    RuleResource rule;
    EXPECT_EQ(rule.resID, -1);
    // After the NUL of the empty name comes the text W: GS GS T:, which a default rule holds but a
    // numbered one does not.
    EXPECT_EQ(rule.StringValue(), Bytes({0x52, 0x31}) + Zeros(30) + Bytes({0x00, 0x57, 0x3A, 0x1D, 0x1D, 0x54, 0x3A, 0x00}));

    RuleResource numbered(4);
    EXPECT_TRUE(numbered.ruleStr.isEmpty());
    numbered.StringValue(Bytes({0x52, 0x31}) + Zeros(30) + QByteArray("R\0W:1\0", 6));
    EXPECT_EQ(numbered.name, QStringLiteral("R"));
    EXPECT_EQ(numbered.ruleStr, QStringLiteral("W:1"));
    EXPECT_EQ(numbered.FileName(), QStringLiteral("4.rule"));

    RuleResource untouched(5);
    untouched.StringValue(Bytes({0x52, 0x30}));
    EXPECT_FALSE(untouched.valid);
    EXPECT_TRUE(untouched.ruleStr.isEmpty());
}

TEST(TimecodeResourceTest, NamesComeFromTheTimecode)
{
    struct Case {
        int64_t id;
        const char *fileName;
        const char *idString;
    };
    // The decimal digits of the id, padded to eight, are read in pairs: 1023045 becomes 01023045
    // and so 01:02:30:45.
    for (auto c : {Case{3, "00000003.tcevent", "00:00:00:03"}, Case{1023045, "01023045.tcevent", "01:02:30:45"},
                   Case{23595929, "23595929.tcevent", "23:59:59:29"}}) {
        TimecodeResource event(c.id);
        EXPECT_EQ(event.FileName(), QLatin1String(c.fileName));
        EXPECT_EQ(event.IDString(), QLatin1String(c.idString));
    }
}

TEST(TimecodeResourceTest, Records)
{
    TimecodeResource event;
    event.name = QStringLiteral("Hit");
    event.action = QStringLiteral("GO");
    const QByteArray record = Bytes({0x4C, 0x31}) + Zeros(14) + QByteArray("Hit\0GO\0", 7);
    EXPECT_EQ(event.StringValue(), record);
    TimecodeResource back;
    back.StringValue(record);
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.name, event.name);
    EXPECT_EQ(back.action, event.action);

    // These are a macro's leading bytes, so the name read before must survive.
    back.StringValue(Bytes({0x4D, 0x31}));
    EXPECT_FALSE(back.valid);
    EXPECT_EQ(back.name, event.name);
}
