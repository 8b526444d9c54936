/*
 * Checks the shortening of text to a pixel width against widths measured by the same Graphics
 * object, so that no font's measurements are written into the tests.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "controls/GraphicsExtensions.h"
#include "platform/Graphics.h"

using GraphicsExtensions::Truncate;

namespace {

class TruncateTest : public testing::Test {
protected:
    TruncateTest() : image(400, 40, QImage::Format_ARGB32), g(&image) { g.SetTextSize(12); }
    // Must stay declared before g, which is built on it; members are constructed in this order and
    // destroyed in reverse.
    QImage image;
    platform::Graphics g;
};

TEST_F(TruncateTest, TextThatFitsIsUnchanged)
{
    QString text = "Cue 12";
    // Rounded up, since a width cut to whole pixels could be just too small.
    int64_t width = int64_t(std::ceil(g.TextWidth(text)));
    EXPECT_EQ(Truncate(text, g, width), text);
    EXPECT_EQ(Truncate("", g, 0), "");
}

TEST_F(TruncateTest, ShortenedTextFitsAndEndsInEllipsisWithoutSpace)
{
    // The run of spaces makes some cuts fall inside it, where trailing spaces have to go as well.
    const QString text = "Playback one            with a long name";
    for (int64_t width = 5; width < int64_t(g.TextWidth(text)); width += 3) {
        QString result = Truncate(text, g, width);
        ASSERT_TRUE(result.endsWith(QStringLiteral("\u2026"))) << width;
        QString kept = result.chopped(1);
        EXPECT_TRUE(text.startsWith(kept)) << width;
        EXPECT_FALSE(kept.endsWith(' ')) << width;
        // What is kept fits beside the ellipsis; nothing is kept only where not one character would.
        if (kept.isEmpty())
            EXPECT_GT(g.TextWidth(text.left(1) + QStringLiteral("\u2026")), double(width)) << width;
        else
            EXPECT_LE(g.TextWidth(result), double(width)) << width;
    }
}

TEST_F(TruncateTest, KeepsAsMuchAsFits)
{
    const QString text = "PlaybackOneWithAVeryLongName";
    for (int64_t width = 10; width < int64_t(g.TextWidth(text)); width += 7) {
        QString kept = Truncate(text, g, width).chopped(1);
        ASSERT_LT(kept.size(), text.size());
        // One more character would overflow. The text has no spaces, so trimming cannot account
        // for a shorter result.
        EXPECT_GT(g.TextWidth(text.left(kept.size() + 1) + QStringLiteral("\u2026")), double(width)) << width;
    }
}

TEST_F(TruncateTest, ALongTextIsCutAsItsBeginningWouldBe)
{
    QString channels;
    for (int channel = 1; channel < 16384; channel += 2)
        channels += (channels.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(channel);
    // The first 400 characters are already wider than 399 pixels, so whatever follows them must
    // not affect the cut.
    for (const int64_t width : {0, 40, 150, 399}) {
        const QString result = Truncate(channels, g, width);
        EXPECT_EQ(result, Truncate(channels.left(400), g, width)) << width;
        // At width 0 the ellipsis itself is too wide, so a fit can't be demanded there.
        if (width > 20) {
            EXPECT_LE(g.TextWidth(result), double(width)) << width;
        }
    }
    // Characters without width: a long text that still fits is kept whole.
    const QString invisible = QString(5000, QChar(0x200B)) + QStringLiteral("Wash");
    ASSERT_LE(g.TextWidth(invisible), 399.0) << "the font gives zero-width spaces a width";
    // Over 5000 characters, yet narrow enough: length alone must not cause a cut.
    EXPECT_EQ(Truncate(invisible, g, 399), invisible);
}

TEST_F(TruncateTest, NothingFitsGivesEllipsisAlone)
{
    EXPECT_EQ(Truncate("Wide text", g, 0), QStringLiteral("\u2026"));
    EXPECT_EQ(Truncate("Wide text", g, -10), QStringLiteral("\u2026"));
}

} // namespace
