/*
 * Packs a flash pattern number into a colour's transparency and reads it back, so that one QColor
 * carries both. A fixed table turns the number into a mask and a name. Numbers outside the table,
 * the default marker's 255 among them, count as steadily on and have no name or picture.
 */
#include "controls/IndicatorColors.h"

#include <array>

#include "platform/Colors.h"
#include "platform/Pictures.h"

namespace IndicatorColors {

namespace {
struct PatternInfo {
    uint8_t mask;
    const char *name;
};

// The index is the pattern number stored in colours and used in picture names, so the order of the
// entries must stay.
constexpr std::array<PatternInfo, 16> patterns = {{
    {0xFF, "None"},
    {0xF0, "Slow"},
    {0xCC, "Medium"},
    {0xAA, "Fast"},
    {0xC0, "Short"},
    {0xFC, "Long"},
    {0x80, "Pulse"},
    {0xA0, "Double"},
    {0xA8, "Triple"},
    {0x7F, "Slow Wink"},
    {0x77, "Fast Wink"},
    {0xE4, "Long/Short"},
    {0x0F, "Slow 2"},
    {0x33, "Medium 2"},
    {0x55, "Fast 2"},
    {0x0A, "Double 2"},
}};

bool IsPattern(int pattern)
{
    return pattern >= 0 && pattern < int(patterns.size());
}
} // namespace

int Pattern(const QColor &value)
{
    return platform::Transparency(value);
}

bool IsDefault(const QColor &value)
{
    return Pattern(value) == defaultPattern;
}

QColor DefaultMarker()
{
    return platform::ColorFromRGBT(0, 0, 0, defaultPattern);
}

QColor WithPattern(const QColor &value, int pattern)
{
    const QColor rgb = value.toRgb();
    return platform::ColorFromRGBT(rgb.red(), rgb.green(), rgb.blue(), pattern);
}

QColor WithoutPattern(const QColor &value)
{
    // The default marker comes out as plain black and no longer passes IsDefault.
    return WithPattern(value, 0);
}

uint8_t Mask(int pattern)
{
    return IsPattern(pattern) ? patterns[size_t(pattern)].mask : 0xFF;
}

bool IsOn(int pattern, int step)
{
    // The step's bit is shifted to the top, and the cast drops what went beyond it. Mask 0xF0 at
    // step 3 gives 0x80, on; at step 4 it gives 0, off. Step 8 wraps to step 0.
    return uint8_t(Mask(pattern) << (step & 7)) & 0x80;
}

QString PatternName(int pattern)
{
    return IsPattern(pattern) ? QString::fromLatin1(patterns[size_t(pattern)].name) : QString();
}

QImage FlashPatternImage(int pattern)
{
    return IsPattern(pattern) ? platform::Pictures::Named(QStringLiteral("Flash_%1").arg(pattern)) : QImage();
}

QColor PaletteColor(int column, int row)
{
    static constexpr double saturation[7] = {0.25, 0.5, 0.75, 1, 1, 1, 1};
    static constexpr double value[7] = {1, 1, 1, 1, 0.75, 0.5, 0.25};
    if (row >= 0 && row < 7)
        return platform::ColorFromHSV(column / 12.0, saturation[row], value[row]);
    return platform::ColorFromHSV(0, 0, (11 - column) / 11.0);
}

} // namespace IndicatorColors
