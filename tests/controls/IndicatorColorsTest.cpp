#include <QSet>
#include <gtest/gtest.h>

#include "controls/IndicatorColors.h"
#include "core/StringConversions.h"
#include "platform/Colors.h"

using namespace IndicatorColors;

namespace {

// The palette as listed, row by row, columns 0 to 11.
const uint32_t paletteTable[8][12] = {
    {0xFFBFBF, 0xFFDFBF, 0xFFFFBF, 0xDFFFBF, 0xBFFFBF, 0xBFFFDF, 0xBFFFFF, 0xBFDFFF, 0xBFBFFF, 0xDFBFFF, 0xFFBFFF, 0xFFBFDF},
    {0xFF7F7F, 0xFFBF7F, 0xFFFF7F, 0xBFFF7F, 0x7FFF7F, 0x7FFFBF, 0x7FFFFF, 0x7FBFFF, 0x7F7FFF, 0xBF7FFF, 0xFF7FFF, 0xFF7FBF},
    {0xFF3F3F, 0xFF9F3F, 0xFFFF3F, 0x9FFF3F, 0x3FFF3F, 0x3FFF9F, 0x3FFFFF, 0x3F9FFF, 0x3F3FFF, 0x9F3FFF, 0xFF3FFF, 0xFF3F9F},
    {0xFF0000, 0xFF7F00, 0xFFFF00, 0x7FFF00, 0x00FF00, 0x00FF7F, 0x00FFFF, 0x007FFF, 0x0000FF, 0x7F00FF, 0xFF00FF, 0xFF007F},
    {0xBF0000, 0xBF5F00, 0xBFBF00, 0x5FBF00, 0x00BF00, 0x00BF5F, 0x00BFBF, 0x005FBF, 0x0000BF, 0x5F00BF, 0xBF00BF, 0xBF005F},
    {0x7F0000, 0x7F3F00, 0x7F7F00, 0x3F7F00, 0x007F00, 0x007F3F, 0x007F7F, 0x003F7F, 0x00007F, 0x3F007F, 0x7F007F, 0x7F003F},
    {0x3F0000, 0x3F1F00, 0x3F3F00, 0x1F3F00, 0x003F00, 0x003F1F, 0x003F3F, 0x001F3F, 0x00003F, 0x1F003F, 0x3F003F, 0x3F001F},
    {0xFFFFFF, 0xE7E7E7, 0xD0D0D0, 0xB9B9B9, 0xA2A2A2, 0x8B8B8B, 0x737373, 0x5C5C5C, 0x454545, 0x2E2E2E, 0x171717, 0x000000},
};

} // namespace

TEST(IndicatorColorsPalette, All96CellsAreExactlyAsListed)
{
    QSet<uint32_t> seen;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 12; ++column) {
            const uint32_t value = platform::ColorValue(PaletteColor(column, row));
            EXPECT_EQ(value, paletteTable[row][column]) << "column " << column << " row " << row;
            seen.insert(value);
        }
    }
    EXPECT_EQ(seen.size(), 96); // no two cells alike
    // Rows outside 0 to 6 are the greys of row 7.
    EXPECT_EQ(platform::ColorValue(PaletteColor(6, 9)), 0x737373u);
}

TEST(IndicatorColorsPatterns, MasksStepFromTheTopBit)
{
    // Pattern, and the steps 0 to 7 it is on, as "1" and "0".
    const std::pair<int, const char *> cases[] = {
        {0, "11111111"},  {1, "11110000"},  {2, "11001100"},  {3, "10101010"}, {4, "11000000"}, {5, "11111100"},
        {6, "10000000"},  {7, "10100000"},  {8, "10101000"},  {9, "01111111"}, {10, "01110111"}, {11, "11100100"},
        {12, "00001111"}, {13, "00110011"}, {14, "01010101"}, {15, "00001010"}, {16, "11111111"}, {254, "11111111"},
        {255, "11111111"},
    };
    for (auto [pattern, steps] : cases) {
        QString shown;
        for (int step = 0; step < 8; ++step)
            shown += IsOn(pattern, step) ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(shown, QString::fromLatin1(steps)) << pattern;
    }
    EXPECT_EQ(PatternName(9), QStringLiteral("Slow Wink"));
    EXPECT_EQ(PatternName(11), QStringLiteral("Long/Short"));
    EXPECT_TRUE(PatternName(16).isEmpty());
    EXPECT_FALSE(FlashPatternImage(15).isNull());
    EXPECT_TRUE(FlashPatternImage(16).isNull());
    EXPECT_TRUE(FlashPatternImage(255).isNull());
}

TEST(IndicatorColorsValues, PatternSitsInTheTransparencyByte)
{
    const QColor slowCyan = platform::ColorFromValue(0x0100FFFF);
    EXPECT_EQ(Pattern(slowCyan), 1);
    EXPECT_EQ(platform::ColorValue(WithPattern(slowCyan, 9)), 0x0900FFFFu);
    EXPECT_EQ(platform::ColorValue(WithoutPattern(slowCyan)), 0x0000FFFFu);
    EXPECT_EQ(platform::ColorValue(DefaultMarker()), 0xFF000000u);
    EXPECT_TRUE(IsDefault(platform::ColorFromValue(0xFF123456)));
    EXPECT_FALSE(IsDefault(slowCyan));
}

TEST(IndicatorColorsValues, TextFormsReadAndWrite)
{
    const std::pair<const char *, uint32_t> cases[] = {
        {"00FFFF01", 0x0100FFFF}, {"FF00FF03", 0x03FF00FF}, {"FFFFFF", 0x00FFFFFF},
        {"00FF00", 0x0000FF00},   {"000000FF", 0xFF000000},
    };
    for (auto [text, value] : cases) {
        EXPECT_EQ(StringConversions::StringToColor(QString::fromLatin1(text)), value) << text;
        EXPECT_EQ(StringConversions::ColorToString(value), QString::fromLatin1(text)) << text;
    }
}
