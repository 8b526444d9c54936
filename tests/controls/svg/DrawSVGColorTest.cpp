/*
 * Checks how DrawSVG reads colours from paint texts, keywords and hex digits; text it cannot read
 * becomes opaque black.
 */
#include "SvgTestSupport.h"

#include <QColor>

TEST(DrawSVGColor, PaintTexts)
{
    // Fractions are cut, so 12.9 becomes 12 and 0.5 becomes 0. A percent sign is ignored: 50%
    // reads as 50, or 0x32. Values are clamped, so 300 gives 255 and -5 gives 0. Four values, too
    // few values or a missing bracket give black.
    struct Case {
        const char *text;
        QRgb expected;
    } cases[] = {
        {"red", 0xff0000},          {"  ReD ", 0xff0000},         {"cornflowerblue", 0x6495ed},
        {"gray", 0x808080},         {"grey", 0x808080},           {"DarkSlateGrey", 0x2f4f4f},
        {"#0a0", 0x00aa00},         {"#00AA00", 0x00aa00},        {"00aa00", 0x00aa00},
        {"#FfA", 0xffffaa},         {"rgb(12.9, 0.5, 255)", 0x0c00ff}, {"RGB(1,2,3)", 0x010203},
        {"rgb(50%,0,0)", 0x320000}, {"rgba(1,2,3)", 0x010203},    {"rgb (4,5,6) junk", 0x040506},
        {"rgba(1,2,3,0.5)", 0x000000}, {"rgb(1,2)", 0x000000},   {"rgb()", 0x000000},
        {"rgb(1,2,3", 0x000000},    {"rgb 1,2,3)", 0x000000},     {"rgb(300,-5,0)", 0xff0000},
        {"transparent", 0x000000},  {"currentColor", 0x000000},   {"#12345", 0x000000},
        {"#0x1234", 0x000000},      {"", 0x000000},
    };
    for (const Case &c : cases) {
        const QColor color = DrawSVG::determineColor(QString::fromLatin1(c.text));
        EXPECT_EQ(color.rgb(), 0xff000000 | c.expected) << c.text;
        EXPECT_EQ(color.alpha(), 255) << c.text;
    }
}

TEST(DrawSVGColor, KeywordTableHoldsTheSvgColourKeywords)
{
    // Qt knows the same keywords (and "transparent"); every one must agree.
    int checked = 0;
    for (const QString &name : QColor::colorNames()) {
        if (name == QLatin1String("transparent"))
            continue;
        EXPECT_EQ(DrawSVG::determineColor(name).rgb(), QColor::fromString(name).rgb()) << name.toStdString();
        ++checked;
    }
    // Guards the loop itself: with an empty or shortened name list it would pass without having
    // compared everything.
    EXPECT_EQ(checked, 147);
}

TEST(DrawSVGColor, HexReadingTakesOneHashOnly)
{
    EXPECT_EQ(DrawSVG::colorFromHex(QStringLiteral("#abc")).rgb(), 0xffaabbcc);
    EXPECT_EQ(DrawSVG::colorFromHex(QStringLiteral("abcdef")).rgb(), 0xffabcdef);
    // One leading hash is optional; a second one stays in the text and makes it unreadable.
    EXPECT_EQ(DrawSVG::colorFromHex(QStringLiteral("##abc")).rgb(), 0xff000000);
}
