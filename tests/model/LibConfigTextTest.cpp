/*
 * Checks the tokens, the reader and the writer of the configuration text against results spelled
 * out here, without calling libconfig. The token checks take tokens off the front of a text until
 * an empty one comes. The reader checks pass text to AddDataToConfig, then look at its result, at
 * readError and at what StringValue writes back, which shows what was kept. The writer checks
 * build nodes with the setters, compare their text and read it again. Reading adds to a node, so
 * apart from the test of just that, each text gets a new one.
 */
#include "model/LibConfig.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using LibConfig::Config;

namespace {

// Takes its own copy of the text, because GetNextToken removes what it reads. An empty token ends
// the loop both at the end of the text and at a byte that starts no token, so the list alone does
// not tell the two apart.
QByteArrayList Tokens(QByteArray text)
{
    QByteArrayList tokens;
    for (QByteArray token = LibConfig::GetNextToken(text); !token.isEmpty(); token = LibConfig::GetNextToken(text))
        tokens << token;
    return tokens;
}

struct TokenCase {
    const char *text;
    QByteArrayList tokens;
};

} // namespace

TEST(LibConfigTokens, SplitsTextIntoTokens)
{
    // String tokens keep their quotes and escapes; decoding them is not the tokeniser's work. In
    // -0x10 the sign rules out a hexadecimal number, so -0 is taken and x10 is left as a name.
    // truex is one name, because the longer match wins over the word true.
    const TokenCase cases[] = {
        {"", {}},
        {" \t\r\n\f", {}},
        {"a = 1;", {"a", "=", "1", ";"}},
        {"dmx=(1,2)", {"dmx", "=", "(", "1", ",", "2", ")"}},
        {"a : [1]; g : { }", {"a", ":", "[", "1", "]", ";", "g", ":", "{", "}"}},
        {"# c1\nx", {"x"}},
        {"// c2\r\nx", {"x"}},
        {"/* a\nb */x", {"x"}},
        {"/* a * b **/x", {"x"}},
        {"x /* never closed", {"x"}},
        {R"("a\"b" c)", {R"("a\"b")", "c"}},
        {R"(a = "x"; b = "y";)", {"a", "=", "\"x\"", ";", "b", "=", "\"y\"", ";"}},
        {"\"two\nlines\" x", {"\"two\nlines\"", "x"}},
        {"0x1F 100L 7LL -2.5e-3 1e+5 +5 . TRUE false", {"0x1F", "100L", "7LL", "-2.5e-3", "1e+5", "+5", ".", "TRUE", "false"}},
        {"*a a*b a-b_c truex", {"*a", "a*b", "a-b_c", "truex"}},
        // The longest token wins and the next one starts right after it.
        {"1a 100l -0x10 0x 1.5.3", {"1", "a", "100", "l", "-0", "x10", "0", "x", "1.5", ".3"}},
        // A byte that starts no token ends the tokens.
        {"a @ b", {"a"}},
        {"a 'x'", {"a"}},
        {"a # comment on a last line without a line feed", {"a"}},
    };
    for (const TokenCase &c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(LibConfigTokens, RemovesTheTokenAndWhatPrecedesIt)
{
    QByteArray text = "  a = 1;";
    // White space before the token goes with it, while the space after it stays for the next call.
    EXPECT_EQ(LibConfig::GetNextToken(text), "a");
    EXPECT_EQ(text, " = 1;");
    text = "{ x } tail";
    EXPECT_EQ(LibConfig::GetNextToken(text), "{");
    EXPECT_EQ(text, " x } tail");
    text = " @ ] ";
    // When no token can be read, the text stays as it was, including the space at its front.
    EXPECT_EQ(LibConfig::GetNextToken(text), "");
    EXPECT_EQ(text, " @ ] ");
}

TEST(LibConfigTokens, IndentPutsFourSpacesPerLevelBeforeTheText)
{
    EXPECT_EQ(LibConfig::Indent("x\ny", 0), "x\ny");
    // Two levels put eight spaces before the first line and none after the line break. Spaces
    // added there would become part of a string value that runs over several lines.
    EXPECT_EQ(LibConfig::Indent("x\ny", 2), "        x\ny");
    EXPECT_EQ(LibConfig::Indent("", 1), "    ");
}

namespace {

// The written text is compared for refused texts as well, where it shows which settings survived
// the error.
struct ReadCase {
    const char *text;
    bool ok;
    const char *written;
};

} // namespace

// Each text is read into a new node; the result and the node written back show what was kept:
// the settings read completely before an error.
TEST(LibConfigReader, ReadsTextAndKeepsWhatCameBeforeAnError)
{
    // An error drops the whole top-level setting it occurs in and ends the reading: in "a = 1; g =
    // { x = 1; y }; b = 2;" the y without a value discards g with its finished x, b is not
    // reached, and a remains. Numbers keep their spelling, so +5 and 0x1F are written back
    // unchanged. An unclosed string ends the text, which is harmless after a complete setting but
    // an error where a value is still due.
    const ReadCase cases[] = {
        {"", true, ""},
        {"  \n\t ", true, ""},
        {"a = 1; b = 2;", true, "a = 1;\nb = 2;\n"},
        {"a = 1 b = 2", true, "a = 1;\nb = 2;\n"},
        {"a = 1; # note\n", true, "a = 1;\n"},
        {"a # note\n= 1;", true, "a = 1;\n"},
        {"a : 1; g : { b : 2, c = 3 };", true, "a = 1;\ng = {\n    b = 2;\n    c = 3;\n};\n"},
        {"a = 1; ; b = 2;", false, "a = 1;\n"},
        {"a = 1; g = { x = 1; y }; b = 2;", false, "a = 1;\n"},
        {"g = { h = { }; };", true, "g = {\n    h = {\n    };\n};\n"},
        {"a = [5]; e = [];", true, "a = [ 5 ];\ne = [];\n"},
        {"l = ( [1, 2], 3, (), { } );", true, "l = (\n    [ 1, 2 ],\n    3,\n    (\n    ),\n    {\n    }\n);\n"},
        {"l = ();", true, "l = (\n);\n"},
        {"l = ( 1, 2, );", false, ""},
        {"s = \"a}b\"; g = { t = \"c}d\"; u = \"(:\"; };", true,
         "s = \"a}b\";\ng = {\n    t = \"c}d\";\n    u = \"(:\";\n};\n"},
        {"l = ( 1, # one\n 2 /* two */ );", true, "l = (\n    1,\n    2\n);\n"},
        {"a = 1;\r\nb = \"x\";\r\n", true, "a = 1;\nb = \"x\";\n"},
        {"a = +5; b = TRUE; c = 0x1F; d = 100L; e = -2.5e-3;", true,
         "a = +5;\nb = TRUE;\nc = 0x1F;\nd = 100L;\ne = -2.5e-3;\n"},
        // Adjacent strings are one value, stored joined.
        {"s = \"a\" /* c */ \"b\\\"\"\n \"c\";", true, "s = \"ab\\\"c\";\n"},
        {"@include \"other.cfg\"\na = 1;", false, ""},
        {"a = 1;\n@include \"other.cfg\"\n", false, "a = 1;\n"},
        {"g = { x = 1;", false, ""},
        {"l = ( { x = 1; }, { y = ; } ); z = 2;", false, ""},
        // libconfig ends the text at a string or comment that is never closed.
        {"a = 1; \"never closed", true, "a = 1;\n"},
        {"a = 1; /* never closed", true, "a = 1;\n"},
        {"a = \"never closed;\nb = 2;", false, ""},
    };
    for (const ReadCase &c : cases) {
        Config config;
        EXPECT_EQ(config.AddDataToConfig(c.text), c.ok) << c.text;
        // The error text must be empty exactly when the reading succeeded, so a caller can rely on
        // either.
        EXPECT_EQ(config.readError().isEmpty(), c.ok) << c.text << " " << config.readError().toStdString();
        EXPECT_EQ(config.StringValue(0), QByteArray(c.written)) << c.text;
    }
}

TEST(LibConfigReader, TellsWhereTheReadingStopped)
{
    Config config;
    EXPECT_FALSE(config.AddDataToConfig("a = 1;\nb = 2;\nc 3;\nd = 4;\n"));
    // The line is counted from 1 and the message quotes the name c, whose "=" is missing.
    EXPECT_TRUE(config.readError().startsWith("Line 3:")) << config.readError().toStdString();
    EXPECT_TRUE(config.readError().contains("\"c\"")) << config.readError().toStdString();
    EXPECT_EQ(config.StringValue(0), "a = 1;\nb = 2;\n");

    Config nested;
    EXPECT_FALSE(nested.AddDataToConfig("dmx = {\n    ports = (\n        { speed = 1; },\n        { speed 2; }\n    );\n};\n"));
    EXPECT_TRUE(nested.readError().startsWith("Line 4:")) << nested.readError().toStdString();
    // The group being read when the error came is dropped with everything in it.
    EXPECT_EQ(nested.GetIntValue("dmx,ports,0,speed", -1), -1);
    EXPECT_EQ(nested.StringValue(0), "");
}

TEST(LibConfigReader, AppendsToWhatTheNodeHolds)
{
    Config config;
    EXPECT_TRUE(config.AddDataToConfig("a = 1;"));
    EXPECT_TRUE(config.AddDataToConfig("b = 2;"));
    EXPECT_EQ(config.StringValue(0), "a = 1;\nb = 2;\n");
    Config list;
    // The list form takes bare elements separated by commas, without the parentheses around them.
    EXPECT_TRUE(list.AddListToConfig("1, { x = 2; }, \"s\""));
    EXPECT_EQ(list.listCount(), 3);
    // Indexes count from 0, so 1 is the second element, the group that holds x.
    EXPECT_EQ(list.GetIntValue("1,x", 0), 2);
}

// libconfig's parser holds about five entries per nested group and two per nested list; the
// deepest texts it still reads are read, one level more is refused.
TEST(LibConfigReader, AcceptsNestingUpToLibconfigsLimitAndRefusesDeeper)
{
    // The depth counts the groups: 2 gives "a = { a = { a = 1; }; };".
    auto nestedGroups = [](int depth) {
        return "a = " + QByteArray("{ a = ").repeated(depth) + "1;" + QByteArray(" };").repeated(depth);
    };
    // The depth counts the lists, the outermost included: 2 gives "a = (());".
    auto nestedLists = [](int depth) { return "a = " + QByteArray("(").repeated(depth) + QByteArray(")").repeated(depth) + ";"; };
    // With the entries named above, 1998 groups take about 9990 and 4996 lists about 9992, so both
    // limits come from nearly the same stack depth. A change to how nesting is counted must keep
    // both pairs right.
    const struct {
        QByteArray text;
        bool ok;
    } cases[] = {
        {nestedGroups(1998), true},
        {nestedGroups(1999), false},
        {nestedLists(4996), true},
        {nestedLists(4997), false},
    };
    for (const auto &c : cases) {
        Config config;
        EXPECT_EQ(config.AddDataToConfig(c.text), c.ok) << c.text.size();
        if (!c.ok) {
            // The message must name the nesting as the cause, since the text has no other mistake.
            EXPECT_TRUE(config.readError().contains("nested")) << config.readError().toStdString();
        }
    }
    // A deep tree writes and is read again to the same text (indented four spaces a level, the
    // text of the deepest trees would run to a hundred megabytes).
    for (const QByteArray &text : {nestedGroups(300), nestedLists(300)}) {
        // The indentation grows with the square of the depth: 300 lists need roughly 360000
        // spaces, 4996 would need about a hundred million.
        Config config;
        ASSERT_TRUE(config.AddDataToConfig(text));
        const QByteArray written = config.StringValue(0);
        Config again;
        EXPECT_TRUE(again.AddDataToConfig(written)) << again.readError().toStdString();
        EXPECT_EQ(again.StringValue(0), written);
    }
}

namespace {

// Members keep the order given here, which is also the order in which they are written. A value
// made from a literal holds the setting's text as written, so "512" comes out as the number 512
// without quotes. The check is an EXPECT because the ASSERT macros cannot be used in a function
// that returns a value.
LibConfig::ConfigPtr Group(std::initializer_list<std::pair<const char *, LibConfig::Value>> members)
{
    auto node = std::make_shared<Config>();
    for (const auto &[name, value] : members)
        EXPECT_TRUE(node->SetValue(name, value));
    return node;
}

} // namespace

TEST(LibConfigWriter, WritesOneSettingPerLineWithFourSpacesPerLevel)
{
    Config root;
    auto universes = std::make_shared<Config>();
    // A name made of digits is an index, and that makes this node a list, written in parentheses
    // and without names.
    EXPECT_TRUE(universes->SetValue("0", Group({{"channels", "512"}})));
    EXPECT_TRUE(universes->SetValue("1", Group({{"channels", "64"}})));
    EXPECT_TRUE(root.SetValue("dmx", Group({{"universeCount", "2"}, {"universes", universes}})));
    EXPECT_TRUE(root.SetValue("astro", Group({{"latitude", "40.5"}})));
    const QByteArray expected = "dmx = {\n"
                                "    universeCount = 2;\n"
                                "    universes = (\n"
                                "        {\n"
                                "            channels = 512;\n"
                                "        },\n"
                                "        {\n"
                                "            channels = 64;\n"
                                "        }\n"
                                "    );\n"
                                "};\n"
                                "astro = {\n"
                                "    latitude = 40.5;\n"
                                "};\n";
    EXPECT_EQ(root.StringValue(0), expected);

    // Reading the text back gives a tree that writes the same text again.
    Config again;
    EXPECT_TRUE(again.AddDataToConfig(expected));
    EXPECT_EQ(again.StringValue(0), expected);
    // A body at a deeper level is indented for it.
    EXPECT_EQ(root.GetConfigValue("astro")->StringValue(2), "        latitude = 40.5;\n");
}

TEST(LibConfigWriter, WritesEmptyNodesSlotsAndSettingsAsValidText)
{
    Config root;
    EXPECT_TRUE(root.SetValue("empty", std::make_shared<Config>()));
    // A value with neither node nor text is written like an empty group, but one that holds an
    // empty text, as on the next line, is written as an empty string. Mixing them up would change
    // the type of the setting.
    EXPECT_TRUE(root.SetValue("nothing", LibConfig::Value()));
    EXPECT_TRUE(root.SetValue("blank", LibConfig::Value(QByteArray())));
    // Setting index 2 first creates slots 0 and 1 as well. Both have to be written, as empty
    // groups, or the 7 would move to the front when the text is read again.
    EXPECT_TRUE(root.SetIntValue("list,2", 7));
    EXPECT_TRUE(root.SetValue("list,0", std::make_shared<Config>()));
    const QByteArray expected = "empty = {\n"
                                "};\n"
                                "nothing = {\n"
                                "};\n"
                                "blank = \"\";\n"
                                "list = (\n"
                                "    {\n"
                                "    },\n"
                                "    {\n"
                                "    },\n"
                                "    7\n"
                                ");\n";
    EXPECT_EQ(root.StringValue(0), expected);
    Config again;
    EXPECT_TRUE(again.AddDataToConfig(expected));
    EXPECT_EQ(again.StringValue(0), expected);
    EXPECT_EQ(again.GetIntValue("list,2", 0), 7);
    // A setting that is present but empty gives its own empty text and not the default.
    EXPECT_EQ(again.GetStringValue("blank", "default"), "");

    EXPECT_EQ(Config().StringValue(0), "");
}

namespace {

// Repeats whole pieces, so the result can be a little short: a megabyte of the 7-byte "{ a = (" is
// 149796 copies, 4 bytes less than asked for. The piece must not be empty, as its size is the
// divisor.
QByteArray Repeated(const QByteArray &piece, qsizetype totalBytes)
{
    return piece.repeated(totalBytes / piece.size());
}

} // namespace

// Text of any kind ends in a result with what was read: no crash, no read past the text, and no
// scan that grows with the square of the text (a megabyte of it would outlast the test's time-out).
TEST(LibConfigReader, EndsEveryBadTextWithAResultQuickly)
{
    const qsizetype megabyte = 1 << 20;
    // The texts strain different parts: long tokens, brackets that are not closed, strings and
    // comments without an end, and a list of 349525 numbers that fails only at its last comma. One
    // quote more than a megabyte makes their number odd, so the last has no partner. The zero
    // bytes come in arrays with a known length, so they reach the reader instead of ending the
    // text.
    const QByteArray texts[] = {
        Repeated("a", megabyte),
        "a = \"" + Repeated("x", megabyte),
        "a = " + Repeated("{", megabyte),
        "a = " + Repeated("(", megabyte),
        "a = " + Repeated("}", megabyte),
        Repeated("\\\"", megabyte),
        "a = \"" + Repeated("\\\"", megabyte),
        Repeated("/*", megabyte),
        Repeated("\"", megabyte + 1),
        "l = (" + Repeated("{ a = (", megabyte),
        "l = (" + Repeated("1, ", megabyte) + ");",
        QByteArray(megabyte, '\0'),
        "a = 1;" + QByteArray(1000, '\0') + "b = 2;",
    };
    for (const QByteArray &text : texts) {
        Config config;
        const bool ok = config.AddDataToConfig(text);
        // Whether a text is accepted is left open here; the result and the error text just have to
        // agree.
        EXPECT_EQ(ok, config.readError().isEmpty()) << text.left(20).toStdString();
        // The text is not compared, but writing what was kept has to come to an end too.
        config.StringValue(0);
    }
}

TEST(LibConfigReader, ReadsRandomBytesToAResult)
{
    QRandomGenerator random(20240611);
    // Made up mostly of characters that have a meaning in the format, so that random texts get
    // past the first token more often than arbitrary bytes do.
    const char alphabet[] = "{}()[]\"\\#/*=;,: \n\rab01.-";
    for (int round = 0; round < 300; ++round) {
        QByteArray text(qsizetype(random.bounded(1, 400)), '\0');
        // Odd rounds use any of the 256 byte values, even rounds the alphabet. One is taken off
        // its size to leave out the zero that ends the literal.
        for (char &c : text)
            c = round % 2 ? char(random.bounded(256)) : alphabet[random.bounded(int(sizeof alphabet - 1))];
        Config config;
        const bool ok = config.AddDataToConfig(text);
        EXPECT_EQ(ok, config.readError().isEmpty());
        // Whatever was kept writes to text that reads again without error.
        const QByteArray written = config.StringValue(0);
        // What was kept consists of complete settings, so its text must be readable even when the
        // random text was refused, and writing it a second time must change nothing.
        Config again;
        EXPECT_TRUE(again.AddDataToConfig(written)) << text.toHex().toStdString();
        EXPECT_EQ(again.StringValue(0), written) << text.toHex().toStdString();
    }
}
