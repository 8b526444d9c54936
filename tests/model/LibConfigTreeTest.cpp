#include "model/LibConfig.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using LibConfig::Config;
using LibConfig::ConfigPtr;
using LibConfig::Value;

namespace {

const char *const kShow = "dmx = {\n"
                          "    universeCount = 2;\n"
                          "    universes = (\n"
                          "        { channels = 512; name = \"Front\"; },\n"
                          "        { channels = 64; }\n"
                          "    );\n"
                          "};\n"
                          "astro = { latitude = 40.5; };\n";

Config Read(const char *text)
{
    Config config;
    EXPECT_TRUE(config.AddDataToConfig(text)) << config.readError().toStdString();
    return config;
}

} // namespace

TEST(LibConfigTree, FollowsKeyPathsIgnoringLetterCase)
{
    Config empty;
    EXPECT_EQ(empty.GetIntValue("dmx,universeCount", -1), -1);
    const Config show = Read(kShow);
    EXPECT_EQ(show.GetIntValue("dmx,universeCount", -1), 2);
    EXPECT_EQ(show.GetIntValue("DMX,UNIVERSECOUNT", -1), 2);
    EXPECT_EQ(show.GetIntValue("dmx,universes,1,channels", -1), 64);
    EXPECT_EQ(show.GetStringValue("dmx,universes,0,name", "none"), "Front");
    EXPECT_EQ(show.GetDoubleValue("astro,latitude", 0), 40.5);
    // No trimming, no escaping: a blank is part of the name.
    EXPECT_EQ(show.GetIntValue("dmx, universeCount", -1), -1);
    // Missing, past the end, negative, not an index, through a text setting.
    EXPECT_EQ(show.GetIntValue("dmx,universes,2,channels", -1), -1);
    EXPECT_EQ(show.GetIntValue("dmx,universes,-1,channels", -1), -1);
    EXPECT_EQ(show.GetIntValue("dmx,universes,x,channels", -1), -1);
    EXPECT_EQ(show.GetIntValue("dmx,universeCount,x", -1), -1);
    // An index's fraction is cut off.
    EXPECT_EQ(show.GetIntValue("dmx,universes,1.7,channels", -1), 64);
}

TEST(LibConfigTree, FirstMemberOfANameWinsButTextMembersArePassedOnTheWayDown)
{
    // Names differing only in letter case are two settings to libconfig.
    const Config config = Read("a = 1; A = { b = 2; }; x = { b = 3; };");
    EXPECT_EQ(config.GetIntValue("a", -1), 1);
    EXPECT_EQ(config.GetIntValue("a,b", -1), 2);
}

namespace {

struct TypedCase {
    const char *stored;
    int64_t asInt;
    double asDouble;
    bool asBool;
    const char *asString;
};

} // namespace

TEST(LibConfigTree, TypedGettersConvertTheStoredText)
{
    const TypedCase cases[] = {
        {"512", 512, 512, false, "512"},
        {"7.9", 7, 7.9, false, "7.9"},
        {"-7.9", -7, -7.9, false, "-7.9"},
        {"100L", 100, 100, false, "100L"},
        {"2.5e-3", 0, 0.0025, false, "2.5e-3"},
        {"-1.5E2", -150, -150, false, "-1.5E2"},
        {".5", 0, 0.5, false, ".5"},
        {"true", 0, 0, true, "true"},
        {"True", 0, 0, true, "True"},
        {"TRUE", 0, 0, true, "TRUE"},
        {"false", 0, 0, false, "false"},
        {"1", 1, 1, false, "1"},
        {"\"5\"", 0, 0, false, "5"},
        {"1.", 1, 1, false, "1."},
        {".", 0, 0, false, "."},
        // Integers without L are 32-bit ints to libconfig, hexadecimal ones too: they keep their
        // low 32 bits, as the device reads them.
        {"0x1F", 31, 31, false, "0x1F"},
        {"0xFFFFFFFF", -1, -1, false, "0xFFFFFFFF"},
        {"0x100000000", 0, 0, false, "0x100000000"},
        {"0xFFFFFFFFFFFFFFFF", -1, -1, false, "0xFFFFFFFFFFFFFFFF"},
        {"2147483648", -2147483648LL, -2147483648.0, false, ""},
        {"-2147483649", 2147483647, 2147483647.0, false, ""},
        // With L they hold 64 bits, exactly; beyond them they are held at the limits.
        {"0x1FFFFFFFFL", 8589934591LL, 8589934591.0, false, ""},
        {"0x8000000000000000L", std::numeric_limits<int64_t>::min(), -9223372036854775808.0, false, ""},
        {"0x10000000000000000L", -1, -1, false, ""},
        {"9007199254740993L", 9007199254740993LL, 9007199254740992.0, false, "9007199254740993L"},
        {"9223372036854775807L", std::numeric_limits<int64_t>::max(), 9223372036854775807.0, false, ""},
        {"-9223372036854775808LL", std::numeric_limits<int64_t>::min(), -9223372036854775808.0, false, ""},
        {"99999999999999999999L", std::numeric_limits<int64_t>::max(), 9223372036854775807.0, false, ""},
        {"1e300", std::numeric_limits<int64_t>::max(), 1e300, false, ""},
        {"-1e999", std::numeric_limits<int64_t>::min(), -std::numeric_limits<double>::infinity(), false, ""},
        {"1e-999", 0, 0, false, ""},
    };
    for (const TypedCase &c : cases) {
        Config config;
        ASSERT_TRUE(config.SetValue("v", Value(QByteArray(c.stored))));
        EXPECT_EQ(config.GetIntValue("v", -99), c.asInt) << c.stored;
        EXPECT_EQ(config.GetDoubleValue("v", -99), c.asDouble) << c.stored;
        EXPECT_EQ(config.GetBoolValue("v", !c.asBool), c.asBool) << c.stored;
        if (*c.asString) {
            EXPECT_EQ(config.GetStringValue("v", "default"), c.asString) << c.stored;
        }
    }
    // Text that is no value of the syntax is not stored: libconfig would refuse the file.
    for (const char *text : {"yes", "'x'", "abc", "-", "1 2", "100l", "\"open", "1; b = 2"}) {
        Config config;
        EXPECT_FALSE(config.SetValue("v", Value(QByteArray(text)))) << text;
        EXPECT_EQ(config.StringValue(0), "") << text;
    }
}


TEST(LibConfigTree, TypedGettersAnswerTheDefaultOnlyForNothingOrANode)
{
    const Config config = Read("g = { x = 1; }; l = ( 1 ); n = 0;");
    for (const char *path : {"missing", "g", "l", "g,missing", "n,x"}) {
        EXPECT_EQ(config.GetIntValue(path, -5), -5) << path;
        EXPECT_EQ(config.GetDoubleValue(path, -5.5), -5.5) << path;
        EXPECT_TRUE(config.GetBoolValue(path, true)) << path;
        EXPECT_FALSE(config.GetBoolValue(path, false)) << path;
        EXPECT_EQ(config.GetStringValue(path, "d"), "d") << path;
    }
    EXPECT_EQ(config.GetIntValue("n", -5), 0);
}

// A text comes back exactly as it was set, whatever it holds.
TEST(LibConfigTree, StringsComeBackExactlyAsTheyWereSet)
{
    const QString texts[] = {
        "",
        "plain",
        "line\nfeed and carriage\rreturn and\ttab",
        "say \"hi\"",
        "back\\slash",
        "\\t is not a tab",
        "\\\\t",
        "\\\t",
        "\\x0A and \\x0D as written",
        "\\n\\r\\f\\x41",
        "ends with a backslash\\",
        "\\",
        "\"",
        "braces } { ) ( ] [ and ; = , : # // /* */",
        QString::fromUtf8("Bühne \u00e9 \u4e2d \U0001F3AD"),
        QString(QChar(0xfeff)) + "after a byte order mark",
        QString(QChar(1)) + QChar(0x1b) + QChar(0x7f),
    };
    for (const QString &text : texts) {
        Config config;
        ASSERT_TRUE(config.SetStringValue("g,s", text));
        EXPECT_EQ(config.GetStringValue("g,s", "default"), text) << text.toStdString();
        // And after going through the file's text.
        Config again;
        EXPECT_TRUE(again.AddDataToConfig(config.StringValue(0))) << text.toStdString();
        EXPECT_EQ(again.GetStringValue("g,s", "default"), text) << text.toStdString();
    }
}

TEST(LibConfigTree, RefusesATextWithANulCharacter)
{
    // libconfig ends a string at a NUL however it is written, so the text could not come back.
    Config config;
    EXPECT_FALSE(config.SetStringValue("s", QString(QChar(0)) + "nul"));
    EXPECT_EQ(config.StringValue(0), "");
}

TEST(LibConfigTree, EscapesTextAsTheFileStoresIt)
{
    EXPECT_EQ(Config::EscapeString("a\\b\nc\rd\"e\tf"), "\"a\\\\b\\x0Ac\\x0Dd\\\"e\\tf\"");
}

TEST(LibConfigTree, ReadsTheEscapesOfTheSyntax)
{
    const struct {
        const char *stored;
        const char *text;
    } cases[] = {
        {R"("a\nb")", "a\nb"},
        {R"("a\rb\fc")", "a\rb\fc"},
        {R"("\x41\x62\x0a\x0D")", "Ab\n\r"},
        {R"("\\x41")", "\\x41"},
        {R"("\\t")", "\\t"},
        {R"("\q\x4")", "\\q\\x4"},
        {R"("unterminated\")", "unterminated\\"},
        {R"(")", ""},
        {R"("\X41\x4")", "A\\x4"},
        // libconfig adds nothing for a NUL escape and takes a run of bytes only up to a NUL in it.
        {R"("a\x00b")", "ab"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Config::UnescapeString(c.stored), QString::fromUtf8(c.text)) << c.stored;
    EXPECT_EQ(Config::StringBytes(QByteArray("\"a\0b\\tc\0d\"", 10)), "a\tc");
    // A leading byte order mark is part of the text, as it is to libconfig.
    EXPECT_EQ(Config::UnescapeString("\"\xef\xbb\xbfx\""), QString(QChar(0xfeff)) + "x");
}

TEST(LibConfigTree, DoublesKeepTheirValueThroughTheirText)
{
    const double values[] = {0, 0.1, 2.5, 3, -0.001, 1e-7, 123456.789, 1e14, 1e15, 1e20, -4.5e-12,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
    for (double value : values) {
        Config config;
        ASSERT_TRUE(config.SetDoubleValue("d", value));
        EXPECT_EQ(config.GetDoubleValue("d", -1), value) << value;
        const QByteArray text = config.GetValue("d", false).Text();
        EXPECT_TRUE(text.contains('.') || text.contains('e')) << text.toStdString();
        // The text must survive the file: one word token.
        QByteArray rest = text;
        EXPECT_EQ(LibConfig::GetNextToken(rest), text);
    }
    Config config;
    EXPECT_EQ(Config::DoubleText(0.1), "0.1");
    // A point or an exponent in every one, so that libconfig reads a float.
    EXPECT_EQ(Config::DoubleText(3), "3.0");
    EXPECT_EQ(Config::DoubleText(-0.0), "-0.0");
    EXPECT_EQ(Config::DoubleText(0), "0.0");
    EXPECT_EQ(Config::DoubleText(1e20), "1e20");
    EXPECT_FALSE(config.SetDoubleValue("d", std::nan("")));
    EXPECT_FALSE(config.SetDoubleValue("d", std::numeric_limits<double>::infinity()));
    EXPECT_EQ(config.StringValue(0), "");
}

TEST(LibConfigTree, TypedSettersStoreTheirText)
{
    Config config;
    EXPECT_TRUE(config.SetBoolValue("b", true));
    EXPECT_TRUE(config.SetBoolValue("c", false));
    EXPECT_TRUE(config.SetIntValue("i", -42));
    EXPECT_TRUE(config.SetIntValue("j", std::numeric_limits<int64_t>::min()));
    EXPECT_TRUE(config.SetDoubleValue("d", 2.5));
    EXPECT_TRUE(config.SetStringValue("s", "x"));
    EXPECT_EQ(config.StringValue(0),
              "b = true;\nc = false;\ni = -42;\nj = -9223372036854775808L;\nd = 2.5;\ns = \"x\";\n");
    EXPECT_EQ(config.GetIntValue("j", 0), std::numeric_limits<int64_t>::min());
    // Setting again replaces the value in its place.
    EXPECT_TRUE(config.SetIntValue("B", 1));
    EXPECT_EQ(config.StringValue(0).left(6), "b = 1;");
}

TEST(LibConfigTree, SettingPastTheEndOfAListLengthensItWithEmptySlots)
{
    Config show = Read(kShow);
    EXPECT_TRUE(show.SetIntValue("dmx,universes,3,channels", 64));
    const ConfigPtr universes = show.GetConfigValue("dmx,universes");
    ASSERT_TRUE(universes);
    EXPECT_EQ(universes->listCount(), 4);
    EXPECT_TRUE(universes->GetValue("2", true).IsNothing());
    EXPECT_EQ(show.GetIntValue("dmx,universes,2,channels", -1), -1);
    EXPECT_EQ(show.GetIntValue("dmx,universes,2", -1), -1);
    EXPECT_EQ(show.GetIntValue("dmx,universes,3,channels", -1), 64);
    EXPECT_EQ(show.GetIntValue("dmx,universes,0,channels", -1), 512);
}

TEST(LibConfigTree, AChangeThatCannotBeMadeChangesNothing)
{
    Config config = Read("a = 1; l = ( 1, { x = 2; } ); g = { k = 1; };");
    const QByteArray before = config.StringValue(0);
    EXPECT_FALSE(config.SetValue("a,b", "2"));
    EXPECT_FALSE(config.SetValue("l,0,x", "2"));
    EXPECT_FALSE(config.SetValue("l,x", "2"));
    EXPECT_FALSE(config.SetValue("l,-1", "2"));
    EXPECT_FALSE(config.SetValue("l,-1,x", "2"));
    EXPECT_FALSE(config.SetValue("g,-2,x", "2"));
    EXPECT_FALSE(config.SetValue("new,deeper,-1,x", "2"));
    EXPECT_FALSE(config.SetValue("l,5,y,-1,z", "2"));
    // Lists are not lengthened without bound.
    EXPECT_FALSE(config.SetValue("l,99999999999", "2"));
    EXPECT_FALSE(config.SetValue("fresh,5000000,x", "2"));
    EXPECT_EQ(config.StringValue(0), before);

    EXPECT_FALSE(config.RemoveValue("l,5,x"));
    EXPECT_FALSE(config.RemoveValue("l,0,x"));
    EXPECT_FALSE(config.RemoveValue("missing"));
    EXPECT_FALSE(config.RemoveValue("l,2"));
    EXPECT_FALSE(config.RemoveValue("g,missing"));
    EXPECT_EQ(config.StringValue(0), before);
}

TEST(LibConfigTree, RemovesMembersAndElements)
{
    Config show = Read(kShow);
    EXPECT_FALSE(show.RemoveValue("dmx,universes,5,channels"));
    EXPECT_EQ(show.GetConfigValue("dmx,universes")->listCount(), 2);
    EXPECT_TRUE(show.RemoveValue("dmx,universes,0,NAME"));
    EXPECT_EQ(show.GetStringValue("dmx,universes,0,name", "gone"), "gone");
    EXPECT_TRUE(show.RemoveValue("dmx,universes,0"));
    EXPECT_EQ(show.GetIntValue("dmx,universes,0,channels", -1), 64);
    EXPECT_TRUE(show.RemoveValue("astro"));
    EXPECT_EQ(show.StringValue(0).count("astro"), 0);

    // The only element gone, the node is an empty group: a name adds a member, an index makes a list again.
    Config list = Read("l = ( 1 );");
    EXPECT_TRUE(list.RemoveValue("l,0"));
    const ConfigPtr node = list.GetConfigValue("l");
    EXPECT_EQ(node->listCount(), 0);
    EXPECT_TRUE(node->SetIntValue("name", 3));
    EXPECT_EQ(list.StringValue(0), "l = {\n    name = 3;\n};\n");
    Config list2 = Read("l = ( 1 );");
    list2.RemoveValue("l,0");
    EXPECT_TRUE(list2.SetIntValue("l,0", 9));
    EXPECT_EQ(list2.GetConfigValue("l")->listCount(), 1);
}

TEST(LibConfigTree, NumbersInPathsMakeListsOrMembers)
{
    Config empty;
    EXPECT_TRUE(empty.SetStringValue("0,name", "first"));
    EXPECT_EQ(empty.listCount(), 1);
    EXPECT_EQ(empty.GetStringValue("0,name", ""), "first");

    // In a group with members a number as the last component would be a member's name, which
    // libconfig does not take...
    Config group = Read("a = 1;");
    EXPECT_FALSE(group.SetIntValue("3", 4));
    EXPECT_EQ(group.GetIntValue("3", -1), -1);
    EXPECT_EQ(group.listCount(), 0);
    // ...and as an inner component that names no member it turns the group into a list.
    EXPECT_TRUE(group.SetIntValue("1,x", 5));
    EXPECT_EQ(group.listCount(), 2);
    EXPECT_EQ(group.GetIntValue("1,x", -1), 5);
    EXPECT_EQ(group.GetIntValue("a", -1), -1);
}

TEST(LibConfigTree, GetValueGivesListElementsAsTextOrAsNodes)
{
    const Config config = Read("l = ( 1, { x = 1; }, ( 2 ) ); s = \"t\";");
    EXPECT_EQ(config.GetValue("l,0", false).Text(), "1");
    EXPECT_EQ(config.GetValue("l,1", false).Text(), "{\n    x = 1;\n}");
    EXPECT_EQ(config.GetValue("l,2", false).Text(), "(\n    2\n)");
    EXPECT_TRUE(config.GetValue("l,1", true).IsNode());
    EXPECT_EQ(config.GetValue("l,1", true).Node()->GetIntValue("x", 0), 1);
    // A member is given as stored either way.
    EXPECT_TRUE(config.GetValue("l", false).IsNode());
    EXPECT_EQ(config.GetConfigValue("s"), nullptr);
    EXPECT_EQ(config.GetConfigValue("l,0"), nullptr);
    EXPECT_TRUE(config.GetValue("nothing", true).IsNothing());
}

TEST(LibConfigTree, NodesStoredInTheTreeAreSharedWithTheCaller)
{
    Config config;
    auto variables = std::make_shared<Config>();
    EXPECT_TRUE(config.SetValue("variables", variables));
    EXPECT_TRUE(variables->SetStringValue("0,name", "v1"));
    EXPECT_EQ(config.GetStringValue("variables,0,name", ""), "v1");
    EXPECT_EQ(config.GetConfigValue("VARIABLES"), variables);
}

// A group of many members finds them as a group of a few does: ignoring letter case, the first of a
// name, and after members are removed or appended.
TEST(LibConfigTree, ABigGroupFindsItsMembersAsASmallOneDoes)
{
    const QByteArray members = "Speed = 1; key = 2; SPEED = { x = 3; }; Level = 4; level = { x = 5; };";
    QByteArray filler;
    for (int i = 0; i < 40; ++i)
        filler += "f" + QByteArray::number(i) + " = " + QByteArray::number(i) + "; ";
    Config small = Read(members.constData());
    Config big = Read((filler + members + filler.replace('f', 'g')).constData());
    const auto expectSame = [&](const char *when) {
        for (const QString &path : QStringList{"speed", "SPEED,x", "sPeEd,x", "KEY", QString::fromUtf8("\u212Aey"), "level",
                                   "LEVEL,x", "late", "missing"})
            EXPECT_EQ(big.GetIntValue(path, -1), small.GetIntValue(path, -1)) << when << ": " << path.toStdString();
    };
    expectSame("as read");
    EXPECT_EQ(big.GetIntValue("speed", -1), 1);
    EXPECT_EQ(big.GetIntValue("speed,x", -1), 3);
    EXPECT_EQ(big.GetIntValue(QString::fromUtf8("\u212Aey"), -1), 2);
    for (Config *tree : {&small, &big}) {
        ASSERT_TRUE(tree->RemoveValue("SPEED"));
        ASSERT_TRUE(tree->SetIntValue("Late", 6));
        ASSERT_TRUE(tree->SetIntValue("LEVEL", 7));
    }
    expectSame("changed");
    EXPECT_EQ(big.GetIntValue("speed,x", -1), 3);
    EXPECT_EQ(big.GetIntValue("late", -1), 6);
    EXPECT_EQ(big.GetIntValue("level", -1), 7);
    // A copy finds them too, and changes apart from the tree it came from.
    Config copy = *big.Clone();
    ASSERT_TRUE(copy.RemoveValue("late"));
    EXPECT_EQ(copy.GetIntValue("late", -1), -1);
    EXPECT_EQ(big.GetIntValue("late", -1), 6);
}
