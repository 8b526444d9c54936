#include "model/LibConfig.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using LibConfig::Config;

namespace {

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
    const TokenCase cases[] = {
        {"", {}},
        {" \t\r\n", {}},
        {"a = 1;", {"a", "=", "1", ";"}},
        {"dmx=(1,2)", {"dmx", "=", "(1,2)"}},
        {"# c1\nx", {"# c1", "x"}},
        {"// c2\r\nx", {"// c2", "x"}},
        {"/* a\nb */x", {"/* a\nb */", "x"}},
        // An asterisk inside a block comment does not end it early.
        {"/* a * b **/x", {"/* a * b **/", "x"}},
        {"/* never closed", {"never", "closed"}},
        {"a/b", {"a", "b"}},
        {R"("a\"b" c)", {R"("a\"b")", "c"}},
        // Each string ends at its own closing quote: two settings on one line stay two settings.
        {R"(a = "x"; b = "y";)", {"a", "=", "\"x\"", ";", "b", "=", "\"y\"", ";"}},
        {"\"unclosed\nx\"", {"unclosed", "x"}},
        {"0x1F 100L -2.5e-3 TRUE false", {"0x1F", "100L", "-2.5e-3", "TRUE", "false"}},
        // "+", "[", "]", "@" and "'" start no token; ":" assigns like "=".
        {"+5 [ ] @ ' }", {"5"}},
        {"a : 1;", {"a", ":", "1", ";"}},
        {"1e+5", {"1e", "5"}},
        {"{ a { b } } rest", {"{ a { b } }", "rest"}},
        {"( ( ) ) )", {"( ( ) )"}},
        // Only brackets of the block's own kind count.
        {"{ ( } x", {"{ ( }", "x"}},
        // Brackets inside strings and comments are text.
        {"{ s = \"}\"; } x", {"{ s = \"}\"; }", "x"}},
        {"( # )\n ) x", {"( # )\n )", "x"}},
        {"( /* ) */ ) x", {"( /* ) */ )", "x"}},
        {"{ never closed", {"{ never closed"}},
    };
    for (const TokenCase &c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(LibConfigTokens, RemovesTheTokenAndWhatPrecedesIt)
{
    QByteArray text = "  a = 1;";
    EXPECT_EQ(LibConfig::GetNextToken(text), "a");
    EXPECT_EQ(text, " = 1;");
    text = "{ x } tail";
    EXPECT_EQ(LibConfig::GetNextToken(text), "{ x }");
    EXPECT_EQ(text, " tail");
    text = " @ ] ";
    EXPECT_EQ(LibConfig::GetNextToken(text), "");
    EXPECT_EQ(text, " @ ] ");
}

TEST(LibConfigTokens, IndentPutsFourSpacesPerLevelBeforeTheText)
{
    EXPECT_EQ(LibConfig::Indent("x\ny", 0), "x\ny");
    EXPECT_EQ(LibConfig::Indent("x\ny", 2), "        x\ny");
    EXPECT_EQ(LibConfig::Indent("", 1), "    ");
}

namespace {

struct ReadCase {
    const char *text;
    bool ok;
    const char *written;
};

} // namespace

// Each text is read into a new node; the result and the node written back show what was kept.
TEST(LibConfigReader, ReadsTextAndKeepsWhatCameBeforeAnError)
{
    const ReadCase cases[] = {
        {"", true, ""},
        {"  \n\t ", true, ""},
        {"a = 1; b = 2;", true, "a = 1;\nb = 2;\n"},
        {"a = 1 b = 2;", false, ""},
        {"a = 1; # note", true, "a = 1;\n"},
        {"a # note\n= 1;", false, ""},
        {"a : 1; g : { b : 2; };", true, "a = 1;\ng = {\n    b = 2;\n};\n"},
        {"a = 1", false, ""},
        {"a = 1,", false, ""},
        {";", false, ""},
        {"a = 1; ; b = 2;", false, "a = 1;\n"},
        {"a = [5];", true, "a = 5;\n"},
        {"a = [];", false, ""},
        {"a = [1, 2];", false, ""},
        {"g = { x = 1; };", true, "g = {\n    x = 1;\n};\n"},
        {"g = { x = 1 };", false, ""},
        {"a = 1; g = { x = 1 }; b = 2;", false, "a = 1;\n"},
        {"g = { h = { }; };", true, "g = {\n    h = {\n    };\n};\n"},
        {"l = ( 1, 2, );", true, "l = (\n    1,\n    2\n);\n"},
        {"l = ( , 5 );", true, "l = (\n    {\n    },\n    5\n);\n"},
        {"l = ( 1 2 );", true, "l = (\n    1,\n    2\n);\n"},
        {"l = ( [1, 2], 3 );", true, "l = (\n    1,\n    2,\n    3\n);\n"},
        {"l = ();", true, "l = {\n};\n"},
        {"l = ( ( ), { } );", true, "l = (\n    {\n    },\n    {\n    }\n);\n"},
        // A failing group in a list ends the list, which is kept; the error is no longer hidden.
        {"l = ( { x = 1; }, { y = ; } ); z = 2;", false, "l = (\n    {\n        x = 1;\n    }\n);\nz = 2;\n"},
        {"a = \"x\"; b = \"y\";", true, "a = \"x\";\nb = \"y\";\n"},
        {"s = \"a}b\"; g = { t = \"c}d\"; u = \"(:\"; };", true,
         "s = \"a}b\";\ng = {\n    t = \"c}d\";\n    u = \"(:\";\n};\n"},
        {"l = ( 1, # one\n 2 /* two */ );", true, "l = (\n    1,\n    2\n);\n"},
        {"/* head */ a = 1; // tail\nb = 2; # end", true, "a = 1;\nb = 2;\n"},
        {"a = 1;\r\nb = \"x\";\r\n", true, "a = 1;\nb = \"x\";\n"},
        {"a = +5; b = TRUE; c = 0x1F; d = 100L; e = -2.5e-3;", true,
         "a = 5;\nb = TRUE;\nc = 0x1F;\nd = 100L;\ne = -2.5e-3;\n"},
        {"a = 1e+5;", false, ""},
        {"@include \"other.cfg\"\na = 1;", false, ""},
        // Punctuation and comments are no values and no names.
        {"a = =;", false, ""},
        {"a = ;;", false, ""},
        {"a = # c\n;", false, ""},
        {"\"a\" = 1;", false, ""},
        {"l = ( 1, = );", false, "l = (\n    1\n);\n"},
        // Unclosed blocks.
        {"g = { x = 1;", false, ""},
        {"l = ( { x = 1; );", false, "l = (\n    {\n        x = 1;\n    }\n);\n"},
    };
    for (const ReadCase &c : cases) {
        Config config;
        EXPECT_EQ(config.AddDataToConfig(c.text), c.ok) << c.text;
        EXPECT_EQ(config.readError().isEmpty(), c.ok) << c.text << " " << config.readError().toStdString();
        EXPECT_EQ(config.StringValue(0), QByteArray(c.written)) << c.text;
    }
}

TEST(LibConfigReader, TellsWhereTheReadingStopped)
{
    Config config;
    EXPECT_FALSE(config.AddDataToConfig("a = 1;\nb = 2;\nc 3;\nd = 4;\n"));
    EXPECT_TRUE(config.readError().startsWith("Line 3:")) << config.readError().toStdString();
    EXPECT_TRUE(config.readError().contains("\"c\"")) << config.readError().toStdString();
    EXPECT_EQ(config.StringValue(0), "a = 1;\nb = 2;\n");

    Config nested;
    EXPECT_FALSE(nested.AddDataToConfig("dmx = {\n    ports = (\n        { speed = 1; },\n        { speed 2; }\n    );\n};\n"));
    EXPECT_TRUE(nested.readError().startsWith("Line 4:")) << nested.readError().toStdString();
    EXPECT_EQ(nested.GetIntValue("dmx,ports,0,speed", -1), 1);
}

TEST(LibConfigReader, AppendsToWhatTheNodeHolds)
{
    Config config;
    EXPECT_TRUE(config.AddDataToConfig("a = 1;"));
    EXPECT_TRUE(config.AddDataToConfig("b = 2;"));
    EXPECT_EQ(config.StringValue(0), "a = 1;\nb = 2;\n");
    Config list;
    EXPECT_TRUE(list.AddListToConfig("1, { x = 2; }, \"s\""));
    EXPECT_EQ(list.listCount(), 3);
    EXPECT_EQ(list.GetIntValue("1,x", 0), 2);
}

TEST(LibConfigReader, AcceptsNestingUpToTheLimitAndRefusesDeeper)
{
    auto nestedGroups = [](int depth) {
        QByteArray text = "v = 1;";
        for (int i = 0; i < depth; ++i)
            text = "g = { " + text + " };";
        return text;
    };
    Config fine;
    EXPECT_TRUE(fine.AddDataToConfig(nestedGroups(LibConfig::MaxDepth)));
    QString path;
    for (int i = 0; i < LibConfig::MaxDepth; ++i)
        path += "g,";
    EXPECT_EQ(fine.GetIntValue(path + "v", 0), 1);

    Config deep;
    EXPECT_FALSE(deep.AddDataToConfig("a = 1;\n" + nestedGroups(LibConfig::MaxDepth + 1)));
    EXPECT_TRUE(deep.readError().contains("nested")) << deep.readError().toStdString();
    EXPECT_EQ(deep.StringValue(0), "a = 1;\n");
}

namespace {

LibConfig::ConfigPtr Group(std::initializer_list<std::pair<const char *, LibConfig::Value>> members)
{
    auto node = std::make_shared<Config>();
    for (const auto &[name, value] : members)
        node->SetValue(name, value);
    return node;
}

} // namespace

TEST(LibConfigWriter, WritesOneSettingPerLineWithFourSpacesPerLevel)
{
    Config root;
    auto universes = std::make_shared<Config>();
    universes->SetValue("0", Group({{"channels", "512"}}));
    universes->SetValue("1", Group({{"channels", "64"}}));
    root.SetValue("dmx", Group({{"universeCount", "2"}, {"universes", universes}}));
    root.SetValue("astro", Group({{"latitude", "40.5"}}));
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
    root.SetValue("empty", std::make_shared<Config>());
    root.SetValue("nothing", LibConfig::Value());
    root.SetValue("blank", LibConfig::Value(QByteArray()));
    root.SetIntValue("list,2", 7);
    root.SetValue("list,0", std::make_shared<Config>());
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
    EXPECT_EQ(again.GetStringValue("blank", "default"), "");

    EXPECT_EQ(Config().StringValue(0), "");
}

namespace {

QByteArray Repeated(const QByteArray &piece, qsizetype totalBytes)
{
    return piece.repeated(totalBytes / piece.size());
}

} // namespace

// Text of any kind ends in a result with what was read: no crash, no read past the text, and no
// scan that grows with the square of the text.
TEST(LibConfigReader, EndsEveryBadTextWithAResultQuickly)
{
    const qsizetype megabyte = 1 << 20;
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
        QElapsedTimer timer;
        timer.start();
        Config config;
        const bool ok = config.AddDataToConfig(text);
        EXPECT_EQ(ok, config.readError().isEmpty());
        config.StringValue(0);
        EXPECT_LT(timer.elapsed(), 20000) << text.left(20).toStdString();
    }
}

TEST(LibConfigReader, ReadsRandomBytesToAResult)
{
    QRandomGenerator random(20240611);
    const char alphabet[] = "{}()[]\"\\#/*=;,: \n\rab01.-";
    for (int round = 0; round < 300; ++round) {
        QByteArray text(qsizetype(random.bounded(1, 400)), '\0');
        for (char &c : text)
            c = round % 2 ? char(random.bounded(256)) : alphabet[random.bounded(int(sizeof alphabet - 1))];
        Config config;
        const bool ok = config.AddDataToConfig(text);
        EXPECT_EQ(ok, config.readError().isEmpty());
        // Whatever was kept writes to text that reads again without error.
        const QByteArray written = config.StringValue(0);
        Config again;
        EXPECT_TRUE(again.AddDataToConfig(written)) << text.toHex().toStdString();
        EXPECT_EQ(again.StringValue(0), written) << text.toHex().toStdString();
    }
}
