/*
 * Pins down number conversions in both directions: a number to its shortest text, a number through
 * a display pattern, and text to the number it begins with. Patterns and leading numbers are
 * tables run as parameterized tests, so a new case is one more row. Round trips tie the directions
 * together, since text from NumberText must read back to the same value. Malformed or out-of-range
 * input is expected to give a defined result, not an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Numbers.h"

using platform::FormatPattern;
using platform::LeadingInteger;
using platform::LeadingNumber;
using platform::NumberText;

// Float and double need separate handling: 0.1f must give 0.1, not the digits of its double value,
// 0.10000000149011612. Large and small values are written out without an exponent, and negative
// zero loses its sign.
TEST(NumberText, ShortestTextThatReadsBack)
{
    EXPECT_EQ(NumberText(0.1f), "0.1");
    EXPECT_EQ(NumberText(2.5f), "2.5");
    EXPECT_EQ(NumberText(3.0f), "3");
    EXPECT_EQ(NumberText(-0.25f), "-0.25");
    EXPECT_EQ(NumberText(1e20f), "100000000000000000000");
    EXPECT_EQ(NumberText(1e-7f), "0.0000001");
    EXPECT_EQ(NumberText(-0.0f), "0");
    EXPECT_EQ(NumberText(0.1), "0.1");
    EXPECT_EQ(NumberText(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(NumberText(int64_t(-42)), "-42");
    EXPECT_EQ(NumberText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(NumberText, FloatTextReadsBackToTheSameValue)
{
    // The values sit at awkward places: near the largest float, at the smallest normal one, and at
    // 16777217, which is 2^24 + 1. A float cannot hold that last one, so it is already 16777216
    // before the call.
    for (float value : {0.1f, 0.7f, 1.0f / 3.0f, 123456.789f, 3.4e38f, 1.17549435e-38f, 16777217.0f}) {
        QString text = NumberText(value);
        EXPECT_EQ(text.toFloat(), value) << text.toStdString();
        EXPECT_FALSE(text.contains('e')) << text.toStdString();
    }
}

// One row of the table. The patterns are C++ literals, so a doubled backslash is a single one in
// the pattern; it makes the next character plain text and is not shown itself.
struct PatternCase {
    double value;
    const char *pattern;
    const char *expected;
};

class FormatPatternTable : public testing::TestWithParam<PatternCase> {};

TEST_P(FormatPatternTable, Formats)
{
    const PatternCase &c = GetParam();
    EXPECT_EQ(FormatPattern(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << c.value << " through " << c.pattern;
}

// A 0 forces a digit and a # shows one only where needed: 5 through #00 gives 05, 0.25 through
// #.## gives .25. Whole digits beyond the pattern's places are kept, so 100 through 00 stays 100.
// The decimal point stays even with no digit behind it, as in "2.". A bare % multiplies by 100, an
// escaped one is only text. Rounding goes by the decimal digits: 2.675 gives 2.68 although its
// double lies slightly below.
INSTANTIATE_TEST_SUITE_P(Examples, FormatPatternTable,
    testing::Values(
        PatternCase{0.25, "#.##", ".25"},
        PatternCase{0, "######", ""},
        PatternCase{2, "0.#", "2."},
        PatternCase{5, "\\:00", ":05"},
        PatternCase{12, "######", "12"},
        PatternCase{12.5, "######.##", "12.5"},
        PatternCase{12.05, "######.##", "12.05"},
        PatternCase{0.25, "######.##", ".25"},
        PatternCase{0, "#00", "00"},
        PatternCase{5, "#00", "05"},
        PatternCase{100, "#00", "100"},
        PatternCase{3, "00", "03"},
        PatternCase{100, "00", "100"},
        PatternCase{5.5, "00.00", "05.50"},
        PatternCase{5.25, "#0.00", "5.25"},
        PatternCase{0, "#0.00", "0.00"},
        PatternCase{1.5, "#####0.00", "1.50"},
        PatternCase{0.05, "#####0.00", "0.05"},
        PatternCase{12, "#####0.00", "12.00"},
        PatternCase{-0.01, "#####0.00", "-0.01"},
        PatternCase{1.5, "0.00", "1.50"},
        PatternCase{12, "00000000", "00000012"},
        PatternCase{123456789, "00000000", "123456789"},
        PatternCase{5, "0000", "0005"},
        PatternCase{3, "000", "003"},
        PatternCase{1020304, "00\\:00\\:00\\:00", "01:02:03:04"},
        PatternCase{1024, "##,###", "1,024"},
        PatternCase{1234567, "##,###", "1,234,567"},
        PatternCase{24, "##,###", "24"},
        PatternCase{0, "-#.0", ".0"},
        PatternCase{-0.5, "-#.0", "-.5"},
        PatternCase{-5, "-#.0", "-5.0"},
        PatternCase{1, "-#.0", "1.0"},
        PatternCase{-13.5, "-##.0", "-13.5"},
        PatternCase{-6, "-##.0", "-6.0"},
        PatternCase{-0.5, "-##.0", "-.5"},
        PatternCase{2.5, "######.0\\s", "2.5s"},
        PatternCase{50, "###\\%", "50%"},
        PatternCase{1.5, "0.##", "1.5"},
        PatternCase{2.25, "0.#", "2.3"},
        PatternCase{2.675, "0.00", "2.68"},
        PatternCase{9.999, "0.00", "10.00"},
        PatternCase{0.999, "#.##", "1."},
        PatternCase{-0.001, "0.00", "0.00"},
        PatternCase{0.5, "0%", "50%"},
        PatternCase{7, "+0", "+7"},
        PatternCase{-7, "+0", "-7"}));

TEST(FormatPattern, DecimalSeparatorIsAParameter)
{
    // The pattern keeps its own notation, with . for decimals and , for grouping; the parameters
    // change only the characters in the result.
    EXPECT_EQ(FormatPattern(1.5, "#####0.00", QLatin1Char(',')), "1,50");
    EXPECT_EQ(FormatPattern(1234.5, "##,###.0", QLatin1Char(','), QLatin1Char('.')), "1.234,5");
}

TEST(FormatPattern, HugeAndOddValuesStillGiveText)
{
    // 1e300 has 301 digits before the point, so neither a short fixed buffer nor an exponent form
    // would do.
    EXPECT_EQ(FormatPattern(1e300, "0").size(), 301);
    EXPECT_FALSE(FormatPattern(std::numeric_limits<double>::quiet_NaN(), "0.0").isEmpty());
    // A backslash at the end has nothing to escape, and without a digit place the value is not
    // shown either.
    EXPECT_EQ(FormatPattern(5, "\\"), "");
}

// Text without a leading number is expected to give 0, so the result alone does not tell it from a
// real 0.
struct LeadingCase {
    const char *text;
    double expected;
};

class LeadingNumberTable : public testing::TestWithParam<LeadingCase> {};

TEST_P(LeadingNumberTable, Reads)
{
    EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

// Reading stops at the first character that cannot continue the number. An exponent counts only
// with digits behind it: 1e3 is 1000, but 1e and 1e+ are 1. Leading blanks are skipped, leading
// letters are not. &h in either case starts a hex number: FF8800 is 255 * 65536 + 136 * 256 =
// 16746496.
INSTANTIATE_TEST_SUITE_P(Examples, LeadingNumberTable,
    testing::Values(
        LeadingCase{"12", 12},
        LeadingCase{"12px", 12},
        LeadingCase{"-3.5", -3.5},
        LeadingCase{"+7", 7},
        LeadingCase{".5", 0.5},
        LeadingCase{"5.", 5},
        LeadingCase{"1.2.3", 1.2},
        LeadingCase{"1e3", 1000},
        LeadingCase{"-3.5e2x", -350},
        LeadingCase{"2E-1", 0.2},
        LeadingCase{"1e", 1},
        LeadingCase{"1e+", 1},
        LeadingCase{"&hFF8800", 16746496},
        LeadingCase{"&hff", 255},
        LeadingCase{"&HfG", 15},
        LeadingCase{"&h", 0},
        LeadingCase{"abc", 0},
        LeadingCase{"", 0},
        LeadingCase{"-", 0},
        LeadingCase{".", 0},
        LeadingCase{"x12", 0},
        LeadingCase{"  42", 42}));

// Eight hex digits stay positive and are not taken for a negative 32-bit value. Fractions are cut
// towards zero, so -12.9 gives -12, not -13.
TEST(LeadingInteger, KeepsAllHexBitsAndCutsFractions)
{
    EXPECT_EQ(LeadingInteger("&hFFFFFFFF"), 4294967295LL);
    EXPECT_EQ(LeadingInteger("&hFF000000"), 0xFF000000LL);
    EXPECT_EQ(LeadingInteger("12.9"), 12);
    EXPECT_EQ(LeadingInteger("-12.9"), -12);
    EXPECT_EQ(LeadingInteger("1e30"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(LeadingInteger("nothing"), 0);
}

TEST(LeadingInteger, ReadsWholeNumbersExactlyToTheEndsOfTheRange)
{
    // Whole numbers must not pass through a double: 9007199254740993 is 2^53 + 1, the first
    // positive whole number a double cannot hold. One step beyond either end of the range stops at
    // that end instead of wrapping around.
    const std::pair<const char *, int64_t> cases[] = {
        {"5063812098665367110", 5063812098665367110LL},
        {"9007199254740993", 9007199254740993LL},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"9223372036854775808", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"-9223372036854775809", std::numeric_limits<int64_t>::min()},
        {"99999999999999999999999", std::numeric_limits<int64_t>::max()},
        {"-4611686018427387905.9", -4611686018427387905LL},
        {"+0012", 12},
        {"-0.5", 0},
        {"1.5e3", 1500},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(LeadingInteger(text), expected) << text;
    // The minimum is the delicate value: its digits without the sign are one more than the largest
    // int64_t, so reading them as a positive number first would overflow.
    for (int64_t value : {std::numeric_limits<int64_t>::min(), int64_t(-1234567890123456789), int64_t(0),
                          std::numeric_limits<int64_t>::max()})
        EXPECT_EQ(LeadingInteger(NumberText(value)), value);
}

TEST(HexDigit, EveryDigitInEitherCaseAndNothingElse)
{
    const QString digits = QStringLiteral("0123456789abcdef");
    for (int value = 0; value < 16; ++value) {
        const QChar lower = digits[value];
        const QChar upper = lower.toUpper();
        EXPECT_EQ(platform::HexDigit(lower), value) << value;
        EXPECT_EQ(platform::HexDigit(upper), value) << value;
        // The casts run the same digit through the other character types, which must agree with
        // QChar.
        EXPECT_EQ(platform::HexDigit(char(upper.unicode())), value) << value;
        EXPECT_EQ(platform::HexDigit(char16_t(lower.unicode())), value) << value;
        EXPECT_EQ(platform::HexDigit(char32_t(upper.unicode())), value) << value;
    }
    // The neighbours of each range, a byte above 127 (negative where char is signed), and digits of
    // other scripts: none is a hex digit.
    for (char c : {'/', ':', '@', 'G', '`', 'g', ' ', '\0', '\xE9', '\xB0'})
        EXPECT_EQ(platform::HexDigit(c), -1) << int(c);
    // U+0663 and U+FF10 count as digits in Unicode, so a check built on QChar::isDigit would
    // accept them.
    for (char16_t c : {u'\u0663', u'\uFF10', u'\uFF21', u'\u00E9'})
        EXPECT_EQ(platform::HexDigit(QChar(c)), -1) << int(c);
    // This digit lies beyond 16 bits, so only char32_t can carry it in one unit.
    EXPECT_EQ(platform::HexDigit(U'\U0001D7CE'), -1);
    // Keeps HexDigit usable in constant expressions: the build breaks if it stops being constexpr.
    static_assert(platform::HexDigit('F') == 15 && platform::HexDigit('x') == -1);
}
