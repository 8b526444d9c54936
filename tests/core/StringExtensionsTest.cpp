#include <gtest/gtest.h>

#include "core/StringExtensions.h"

using namespace StringExtensions;

namespace {

struct PathCase {
    const char *function;
    QString a;
    QString b;
    QString expected;
};

QString RunPath(const PathCase &c)
{
    const QString f = QString::fromLatin1(c.function);
    if (f == "Combine")
        return PathCombine(c.a, c.b);
    if (f == "Dir")
        return PathDir(c.a);
    if (f == "File")
        return PathFile(c.a);
    if (f == "Extension")
        return PathExtension(c.a);
    if (f == "NoExtension")
        return PathFileNoExtension(c.a);
    if (f == "ForceSlash")
        return PathForceTrailingSlash(c.a);
    if (f == "Leaf")
        return PathLeaf(c.a);
    if (f == "Strip")
        return PathStripTrailingSlash(c.a);
    if (f == "Normalize")
        return PathNormalize(c.a);
    return QStringLiteral("<unknown function>");
}

} // namespace

TEST(StringExtensions, PathFunctions)
{
    const PathCase cases[] = {
        {"Combine", "shows/", "x.cfg", "shows/x.cfg"},
        {"Combine", "shows", "/x", "shows/x"},
        {"Combine", "", "x", "/x"},
        {"Combine", "a", "", "a/"},
        {"Combine", "shows/", "Demo", "shows/Demo"},
        {"Combine", "shows//", "Demo", "shows//Demo"},
        {"Combine", "shows\\", "Demo", "shows/Demo"},
        {"Dir", "a/b/c.cfg", "", "a/b/"},
        {"Dir", "a/b/", "", "a/b/"},
        {"Dir", "c.cfg", "", ""},
        {"File", "a/b/c.cfg", "", "c.cfg"},
        {"File", "a/b/", "", ""},
        {"File", "shows/Demo/", "", ""},
        {"File", "c.cfg", "", "c.cfg"},
        {"Extension", "x.tar.gz", "", "gz"},
        {"Extension", "archive.tar.gz", "", "gz"},
        {"Extension", ".cfg", "", "cfg"},
        {"Extension", "x.", "", ""},
        {"Extension", "a.d/b", "", ""},
        {"Extension", "cfg.d/readme", "", ""},
        {"NoExtension", "a/12.cue", "", "12"},
        {"NoExtension", "a/b", "", "b"},
        {"NoExtension", "stations/3/station.cfg", "", "station"},
        {"ForceSlash", "", "", "/"},
        {"ForceSlash", "a", "", "a/"},
        {"ForceSlash", "a/", "", "a/"},
        {"Leaf", "a/b/", "", "b"},
        {"Leaf", "a/b", "", "b"},
        {"Leaf", "/", "", ""},
        {"Leaf", "a//", "", ""},
        {"Leaf", "shows/Demo/", "", "Demo"},
        {"Strip", "a//", "", "a/"},
        {"Strip", "a\\", "", "a"},
        {"Strip", "a", "", "a"},
        {"Strip", "", "", ""},
        {"Normalize", "a\\b//c", "", "a\\b//c"},
    };
    for (const PathCase &c : cases)
        EXPECT_EQ(RunPath(c), c.expected) << c.function << "('" << c.a.toStdString() << "', '" << c.b.toStdString()
                                          << "')";
    EXPECT_EQ(PlatformPath("/shows/x y/z"), "/shows/x y/z");
}

TEST(StringExtensions, PathIsDirectory)
{
    EXPECT_TRUE(PathIsDirectory("a/"));
    EXPECT_TRUE(PathIsDirectory("a\\"));
    EXPECT_FALSE(PathIsDirectory("a"));
    EXPECT_FALSE(PathIsDirectory(""));
}

TEST(StringExtensions, PathsCountCharactersNotBytes)
{
    EXPECT_EQ(PathFile(QString::fromUtf8("shows/Sh\u00f6w \u20ac/1.cue")), "1.cue");
    EXPECT_EQ(PathLeaf(QString::fromUtf8("shows/Sh\u00f6w \u20ac/")), QString::fromUtf8("Sh\u00f6w \u20ac"));
}

TEST(StringExtensions, BeginsWithIsCaseSensitive)
{
    EXPECT_TRUE(BeginsWith("availableVersion=3.1", "availableVersion="));
    EXPECT_FALSE(BeginsWith("betaURL=x", "betaurl="));
    EXPECT_TRUE(BeginsWith("anything", ""));
    EXPECT_TRUE(BeginsWith("", ""));
    EXPECT_FALSE(BeginsWith("ab", "abc"));
}

TEST(StringExtensions, HexValue)
{
    const std::pair<QString, int64_t> cases[] = {
        {"1A", 26},   {"1a", 26},     {"1G", 1},   {"G", -1}, {"", -1}, {"ff\r\n", 255}, {"0", 0},
        {" 1", -1},   {"7fffffffffffffff", INT64_MAX},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(HexValue(text), expected) << text.toStdString();
    // A run too long for 64 bits wraps rather than failing.
    EXPECT_EQ(HexValue("10000000000000001"), 1);
}

TEST(StringExtensions, InStrRev)
{
    EXPECT_EQ(InStrRev("a/b/c", 0, "/"), 4);
    EXPECT_EQ(InStrRev("a/b/c", 3, "/"), 2);
    EXPECT_EQ(InStrRev("a/b/c", 4, "/"), 4);
    EXPECT_EQ(InStrRev("a/b/c", -5, "/"), 4);
    EXPECT_EQ(InStrRev("a/b/c", 0, "x"), 0);
    EXPECT_EQ(InStrRev("aaa", 0, "aa"), 2);
    EXPECT_EQ(InStrRev("Show.CFG and show.cfg", 0, "SHOW"), 14);
    EXPECT_EQ(InStrRev("abcabc", 5, "bc"), 2); // the second hit would end past the limit
    EXPECT_EQ(InStrRev("abc", 0, ""), 0);
}

TEST(StringExtensions, IsANumber)
{
    const std::pair<QString, bool> cases[] = {
        {"0", true}, {"00", false}, {"-3", true}, {"12abc", true}, {"0.0", false},
        {" 0", false}, {"", false}, {"abc", false}, {"&h10", true}, {"2.5", true},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(IsANumber(text), expected) << text.toStdString();
}

TEST(StringExtensions, OnlyContainsChars)
{
    const QString ntp = "0-9A-Za-z_.-";
    EXPECT_TRUE(OnlyContainsChars("pool.ntp.org", ntp));
    EXPECT_TRUE(OnlyContainsChars("time_1-a.example", ntp));
    EXPECT_FALSE(OnlyContainsChars("pool ntp.org", ntp));
    EXPECT_FALSE(OnlyContainsChars("pool/ntp", ntp));
    EXPECT_TRUE(OnlyContainsChars("", ntp));
    // A broken character class from a caller answers false rather than matching anything.
    EXPECT_FALSE(OnlyContainsChars("abc", "a-"));
    EXPECT_FALSE(OnlyContainsChars("abc", "[:"));
}

TEST(StringExtensions, Trim)
{
    const QString blanks = QStringLiteral(" \t");
    EXPECT_EQ(Trim(" \t \t", blanks), "");
    EXPECT_EQ(Trim(" a b\t", blanks), "a b");
    EXPECT_EQ(Trim("", blanks), "");
    EXPECT_EQ(Trim("x", blanks), "x");
    EXPECT_EQ(Trim("  x  ", blanks), "x");
    EXPECT_EQ(Trim("aXbAa", "a"), "Xb"); // letters of the set match either case
}
