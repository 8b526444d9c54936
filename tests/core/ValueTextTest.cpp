/*
 * Pins the exact text or number that the StringConversions functions give for colours, addresses,
 * sizes, versions and cue numbers. Many tests walk a table of inputs and expected results, and a
 * failed row prints its input so it can be found. Some conversions are also sent out and back. Two
 * tests put a German locale in place first, to tell texts that follow the locale from those that
 * must not.
 */
#include <gtest/gtest.h>
#include <limits>

#include "LocaleGuard.h"
#include "core/StringConversions.h"

using namespace StringConversions;

TEST(ValueText, ArtNetAddress)
{
    // The lowest four bits give the last part, the next four the middle one, and the seven bits
    // above them, plus 1, the first: 0x0123 reads 2:2:3. The top bit is dropped, so 0xFFFF reads
    // like 0x7FFF.
    const std::pair<uint16_t, QString> cases[] = {
        {0x0000, "1:0:0"}, {0x0010, "1:1:0"}, {0x0123, "2:2:3"}, {0x7FFF, "128:F:F"}, {0xFFFF, "128:F:F"},
        {0x00AB, "1:A:B"},
    };
    for (const auto &[address, expected] : cases)
        EXPECT_EQ(AddressToArtNetString(address), expected) << address;
}

TEST(ValueText, ColorToStringAddsTransparencyOnlyWhenNotOpaque)
{
    // Colours are 0xTTRRGGBB.
    EXPECT_EQ(ColorToString(0x00FFFFFFu), "FFFFFF");
    EXPECT_EQ(ColorToString(0x00FF0000u), "FF0000");
    EXPECT_EQ(ColorToString(0x80FF0000u), "FF000080");
    EXPECT_EQ(ColorToString(0x010AB00Cu), "0AB00C01");
}

TEST(ValueText, StringToColor)
{
    struct Case {
        QString text;
        int r, g, b, t;
    };
    // The text is read in pairs from the left as red, green, blue and transparency; missing pairs
    // are 0 and digits after the eighth are ignored. 12345 splits into 12, 34 and a lone 5, read
    // as 0x05. In FF-100 the second pair is -1, which does not count as hexadecimal and gives 0.
    const Case cases[] = {
        {"FFFFFF", 255, 255, 255, 0}, {"FF000080", 255, 0, 0, 0x80}, {"", 0, 0, 0, 0},
        {"ff8800", 255, 0x88, 0, 0},  {"12345", 0x12, 0x34, 0x5, 0}, {"1", 1, 0, 0, 0},
        {"0A0B0C0D99", 10, 11, 12, 13},
        // A piece that is not hexadecimal reads as 0 instead of failing the whole station file.
        {"ZZ8800", 0, 0x88, 0, 0},   {"FF-100", 255, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const uint32_t color = StringToColor(c.text);
        EXPECT_EQ(color, (uint32_t(c.t) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b))
            << c.text.toStdString();
    }
    for (const QString text : {"FFFFFF", "FF000080", "00000001", "123456"})
        EXPECT_EQ(ColorToString(StringToColor(text)), text);
}

TEST(ValueText, HTMLToColor)
{
    const uint32_t orange = 0x00FF8800u;
    const uint32_t black = 0;
    // Three digits are doubled one by one: F80 means FF, 88, 00.
    EXPECT_EQ(HTMLToColor("#F80"), orange);
    EXPECT_EQ(HTMLToColor("#FF8800"), orange);
    EXPECT_EQ(HTMLToColor("#ff8800"), orange);
    EXPECT_EQ(HTMLToColor("FF8800"), black);
    EXPECT_EQ(HTMLToColor("#FF88"), black);
    EXPECT_EQ(HTMLToColor(""), black);
    // Unlike in StringToColor, pairs do not fail separately: the leading 12 ends up in the blue
    // byte, and the 56 is lost.
    EXPECT_EQ(HTMLToColor("#12ZZ56"), 0x00000012u);
    EXPECT_EQ(HTMLToColor("#123456"), 0x00123456u) << "opaque";
}

TEST(ValueText, FileSize)
{
    // Units step by 1000, not 1024. The unit is picked before rounding, so 999999 stays in KB and
    // rounds up to 1000.0KB. Beyond GB no larger unit takes over.
    const std::pair<int64_t, QString> cases[] = {
        {0, "0 bytes"},         {1, "1 bytes"},           {999, "999 bytes"},     {1000, "1.0KB"},
        {1500, "1.5KB"},        {999999, "1000.0KB"},     {1500000, "1.5MB"},     {2000000000, "2.0GB"},
        {1234567890123, "1234.6GB"},
    };
    for (const auto &[size, expected] : cases)
        EXPECT_EQ(FileSizeString(size), expected) << size;
}

TEST(ValueText, FileType)
{
    // A closing slash or backslash means a folder. Otherwise the text after the last dot of the
    // last path part decides, in capitals or not; the dot in cfg.d/readme belongs to the folder,
    // so that file has no extension.
    const std::pair<QString, QString> cases[] = {
        {"/sdcard/shows/", "Folder"},   {"a\\", "Folder"},          {"logo.PNG", "PNG Image"},
        {"notes", "Document"},          {"data.bin", "BIN Document"}, {"show.cfg", "CFG Document"},
        {"a.jpeg", "JPEG Image"},       {"x.jpg", "JPEG Image"},    {"sys.log", "Log File"},
        {"cfg.d/readme", "Document"},   {"song.MP3", "MP3 Audio"},  {"web/app.js", "JavaScript"},
        {"a.tar.zip", "ZIP Archive"},   {"x.txt", "Plain Text"},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(FileTypeFromPath(path), expected) << path.toStdString();
}

TEST(ValueText, HexCodes)
{
    EXPECT_EQ(Hex32(0xC0A80001), "C0A80001");
    EXPECT_EQ(Hex32(10), "0000000A");
    EXPECT_EQ(Hex32(0), "00000000");
    EXPECT_EQ(Hex32(0xFFFFFFFF), "FFFFFFFF");
    EXPECT_EQ(Hex8(10), "0A");
    EXPECT_EQ(Hex8(255), "FF");
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(ValueToHex(uint8_t(v)), QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper());
}

TEST(ValueText, PercentOfLevel)
{
    // Values are rounded to the nearest percent, but the ends are kept distinct: level 1 is 0.39 %
    // and shows 1, level 254 is 99.6 % and shows 99, and 255 shows FL.
    const std::pair<int, QString> rows[] = {
        {0, "0"},   {1, "1"},   {2, "1"},   {3, "1"},   {4, "2"},   {51, "20"},
        {127, "50"}, {128, "50"}, {191, "75"}, {253, "99"}, {254, "99"}, {255, "FL"},
    };
    for (const auto &[level, expected] : rows)
        EXPECT_EQ(ValueToPercent(uint8_t(level)), expected) << level;
    for (int v = 1; v < 255; ++v) {
        int percent = ValueToPercent(uint8_t(v)).toInt();
        EXPECT_GE(percent, 1) << v;
        EXPECT_LE(percent, 99) << v;
        // Rounding is off by at most 0.5; levels 1 and 254, held at 1 and 99, miss by 0.61.
        EXPECT_LE(std::abs(percent - v * 100.0 / 255), 0.5 + (v < 3 || v > 252 ? 1 : 0)) << v;
    }
}

TEST(ValueText, Addresses)
{
    // The first part goes into the top byte and missing parts at the end are 0, so 10.1 means
    // 10.1.0.0. A part keeps its low eight bits: 300 is 0x12C and leaves 0x2C.
    const std::pair<QString, uint32_t> reads[] = {
        {"192.168.0.1", 0xC0A80001}, {"10.1", 0x0A010000}, {"300.1.1.1", 0x2C010101},
        {"", 0},                     {"a.b.c.d", 0},       {"1.2.3.4.5", 0x01020304},
        {"255.255.255.0", 0xFFFFFF00}, {" 7.8.9.10", 0x0708090A},
    };
    for (const auto &[text, expected] : reads)
        EXPECT_EQ(StringToIP(text), expected) << text.toStdString();
    EXPECT_EQ(IPToString(0xC0A80001), "192.168.0.1");
    EXPECT_EQ(IPToString(0), "0.0.0.0");
    EXPECT_EQ(IPToString(0xFFFFFFFF), "255.255.255.255");
    EXPECT_EQ(StringToIP(IPToString(0x7F000001)), 0x7F000001u);
}

TEST(ValueText, Versions)
{
    // The number is major * 10^9 + minor * 10^7 + third * 10^5 + stage * 10^4 + stage number, with
    // d, a, b and a release as stages 0 to 3. 3.1.5b2 gives 3000000000 + 10000000 + 500000 + 20000
    // + 2. Missing parts are 0 and no letter means a release, so an empty text gives 30000.
    const std::pair<QString, uint64_t> cases[] = {
        {"3.1.5", 3010530000ull},   {"3.1.5b2", 3010520002ull}, {"3.1.5d3", 3010500003ull},
        {"3.1.10", 3011030000ull},  {"3.1", 3010030000ull},     {"2", 2000030000ull},
        {"3.1.5a1", 3010510001ull}, {"3.1.5B2", 3010520002ull}, {"3.1.123b4", 3022330000ull},
        {"3.1.5b", 3010520000ull},  {"", 30000ull},             {"1.0.0", 1000030000ull},
        // Past the ends of the range: the highest and the lowest version, never a wrapped number.
        {"9999999999.9", 9999999999090030000ull}, {"99999999999999.1.2", 18446744073709551615ull},
        {"-1.2.3", 0ull},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(VersionStringToNumber(text), expected) << text.toStdString();
    EXPECT_LT(VersionStringToNumber("3.1.5b2"), VersionStringToNumber("3.1.5"));
    EXPECT_LT(VersionStringToNumber("3.1.5"), VersionStringToNumber("3.1.10"));
    EXPECT_LT(VersionStringToNumber("3.1.5a9"), VersionStringToNumber("3.1.5b1"));
    EXPECT_LT(VersionStringToNumber("3.1.5d9"), VersionStringToNumber("3.1.5a1"));
}

// Numbers beyond the result's range saturate instead of wrapping round to other versions.
TEST(ValueText, VersionsBeyondTheRange)
{
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    // The limit is 18446744073709551615, so a major of 18446744073 still leaves room for the other
    // parts. A stage number is first capped at the signed maximum, 9223372036854775807, and adding
    // 3010520000 for 3.1.5b then still fits.
    const std::pair<QString, uint64_t> cases[] = {
        {"18446744073", 18446744073000030000ull},   // the largest major that fits
        {"18446744074", kMax},                      // one more
        {"9300000000", 9300000000000030000ull},     // above the signed range, still exact
        {"99999999999999999999", kMax},             // beyond any integer
        {"9223372036854775807.9223372036854775807.9223372036854775807b9223372036854775807", kMax},
        {"1.9223372036854775807", kMax},
        {"3.1.5b99999999999999999999", 9223372039865295807ull}, // the largest stage number, plus 3.1.5b
        {"-1", 0},                                  // below every version
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(VersionStringToNumber(text), expected) << text.toStdString();
    // Had it wrapped, 18446744074 would come out as 290478384, below version 1.0.0.
    EXPECT_LT(VersionStringToNumber("18446744072.9"), VersionStringToNumber("18446744074"));
}

TEST(ValueText, FloatString)
{
    struct Case {
        double value;
        int64_t decimals;
        bool fixed;
        QString expected;
    };
    // Unless fixed is set, decimals is an upper limit and trailing zeros are dropped.
    const Case cases[] = {
        {2, 1, false, "2"},    {2.26, 1, false, "2.3"}, {2, 1, true, "2.0"},     {0.5, 2, false, "0.5"},
        {2, 0, true, "2"},     {1.23456, 5, true, "1.23456"}, {1.5, 3, true, "1.500"}, {-2.5, 1, false, "-2.5"},
        {0, 2, false, "0"},    {12.345, 2, false, "12.35"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FloatString(c.value, c.decimals, c.fixed), c.expected) << c.value << " " << c.decimals;
    // No pattern for more places: the plain number text.
    EXPECT_EQ(FloatString(2.25, 6, true), "2.25");
}

TEST(ValueText, FloatStringAndSizesFollowTheLocale)
{
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FloatString(2.5, 1, true), "2,5");
    EXPECT_EQ(FloatString(2, 1, false), "2");
    EXPECT_EQ(FileSizeString(1500), "1,5KB");
}

TEST(CueNumbers, FromID)
{
    // An ID is the cue number times 100. Trailing zeros go, but 1205 keeps its inner one, and a
    // number below 1 has no leading zero. Negative IDs are codes, not numbers.
    const std::pair<int32_t, QString> cases[] = {
        {1200, "12"},     {1250, "12.5"}, {1205, "12.05"}, {25, ".25"}, {-1, "-"},
        {-2, "Active Channels"}, {-7, "Unknown"}, {100, "1"}, {99999900, "999999"},
        {123456789, "1234567.89"}, {0, ""},
    };
    for (const auto &[id, expected] : cases)
        EXPECT_EQ(CueNumberFromID(id), expected) << id;
}

TEST(CueNumbers, AlwaysWithAPoint)
{
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    // FloatString would write a comma under this locale; a cue number keeps its point.
    EXPECT_EQ(CueNumberFromID(1250), "12.5");
    EXPECT_EQ(CueNumberFromID(25), ".25");
}
