/*
 * Draws script commands, unparsed text and the one-line display into small images and checks them
 * by single pixels, colour counts and measured runs. Measuring a command yields its runs with
 * their widths, and the tests build the expected boxes and text areas from these, so no glyph
 * width is written into them. Pictures whose pixels are checked go through a PNG file first. The
 * last test leaves pixels aside and follows a text editor's caret and selection into the display's
 * line number, code and message.
 */
#include <QImage>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "Pixels.h"
#include "TestOutput.h"
#include "controls/KelscriptDisplay.h"
#include "controls/KelscriptDrawing.h"
#include "model/Kelscript.h"
#include "model/KelscriptCommand.h"
#include "model/KelscriptToken.h"
#include "platform/Graphics.h"

namespace {

// A picture drawn with the installed face, kept as a PNG for a look when a check fails, and read
// back from it.
QImage ThroughPng(const QImage &image, const QString &name)
{
    const QString folder = TestOutputFolder(QStringLiteral("kelscript-drawing"));
    const QString file = folder + "/" + name + ".png";
    EXPECT_TRUE(image.save(file));
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

using Pixels::Count;
using Pixels::Rgb;

// The pixel of area farthest from the background in brightness: the core of the glyphs drawn there.
QRgb Extreme(const QImage &image, const QRect &area, bool darkest)
{
    // Starts from the opposite end, white when looking for the darkest, so that any darker pixel
    // replaces it. Brightness is the sum of the channels: 0x222222 gives 102 and wins over a box
    // of 0xDDDDDD with 663.
    QRgb found = darkest ? 0xFFFFFF : 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = Rgb(image, x, y);
            const int sum = qRed(c) + qGreen(c) + qBlue(c);
            const int best = qRed(found) + qGreen(found) + qBlue(found);
            if (darkest ? sum < best : sum > best)
                found = c;
        }
    return found;
}

// Each channel must lie within the tolerance by itself, limit included: by default 0x8E8E8E is
// still near 0x888888, 0x8F8F8F is not.
bool Near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Holds both sides of a comparison: runs and total come from measuring the command, image and endX
// from drawing it.
struct Drawn {
    QImage image;
    KelscriptDrawing::Runs runs;
    int64_t total = 0;
    int64_t endX = 0;
};

// Left edge of the first box and baseline of its text. A box covers y from 12 to 27 here, well
// inside the image height of 40.
constexpr int64_t kX0 = 10;
constexpr int64_t kY = 24;

// The first command of text drawn at (kX0, kY) on a background, with its runs measured as drawn.
Drawn DrawFirstCommand(const QString &text, bool light, int commandIndex = 0)
{
    Drawn d;
    d.image = QImage(400, 40, QImage::Format_RGB32);
    d.image.fill(light ? 0xFFFFFF : 0x000000);
    platform::Graphics g(&d.image);
    g.SetTextFont(QStringLiteral("Geneva"));
    g.SetTextSize(12);
    const Kelscript script(text);
    const auto commands = script.GetCommands();
    EXPECT_GT(commands.size(), size_t(commandIndex));
    // Measured on the same Graphics, after font and size are set, so the widths are those the
    // drawing below uses.
    d.total = KelscriptDrawing::AddTokensForCommand(g, *commands[size_t(commandIndex)], d.runs);
    int64_t x = kX0;
    int64_t y = kY;
    KelscriptDrawing::DrawKelscriptCommand(g, x, y, *commands[size_t(commandIndex)], light);
    d.endX = x;
    EXPECT_EQ(y, kY);
    return d;
}

TEST(KelscriptDrawing, AKeywordAndANumberInOneBoxInBothColourSets)
{
    struct Set {
        bool light;
        QRgb box;
        QRgb text;
    };
    for (const Set &set : {Set{true, 0xDDDDDD, 0x222222}, Set{false, 0x444444, 0xCCCCCC}}) {
        SCOPED_TRACE(set.light);
        Drawn d = DrawFirstCommand(QStringLiteral("Channel 1"), set.light);
        ASSERT_EQ(d.runs.texts, (QList<QString>{"Channel", "1"}));
        EXPECT_EQ(d.runs.bolds, (QList<bool>{true, false}));
        const int64_t w1 = d.runs.widths[0];
        const int64_t w2 = d.runs.widths[1];
        // The total holds the text and the 6 pixel gaps but no padding. With widths 50 and 7 it is
        // 63; the box adds 4 on each side, 71 in all, and covers x 10 to 80. Drawing leaves x at
        // 83, two clear pixels past the box.
        EXPECT_EQ(d.total, w1 + 6 + w2);
        EXPECT_EQ(d.endX, kX0 + w1 + 6 + w2 + 10);
        const QImage image = ThroughPng(d.image, set.light ? "box-light" : "box-dark");
        const int boxWidth = int(w1 + 6 + w2 + 8);
        // The box: from y - 12, 16 high, content + 8 wide.
        EXPECT_EQ(Rgb(image, kX0, kY - 12), set.box);
        EXPECT_EQ(Rgb(image, kX0 + boxWidth - 1, kY + 3), set.box);
        EXPECT_NE(Rgb(image, kX0 + boxWidth, kY - 12), set.box);
        EXPECT_NE(Rgb(image, kX0, kY - 13), set.box);
        EXPECT_NE(Rgb(image, kX0, kY + 4), set.box);
        // The keyword from x0 + 4, the number from x0 + 4 + w1 + 6, both in the text colour.
        const QRect keyword(int(kX0 + 4), int(kY - 12), int(w1), 16);
        const QRect number(int(kX0 + 4 + w1 + 6), int(kY - 12), int(w2), 16);
        EXPECT_TRUE(Near(Extreme(image, keyword, set.light), set.text));
        EXPECT_TRUE(Near(Extreme(image, number, set.light), set.text));
        EXPECT_EQ(Count(image, QRect(int(kX0), int(kY - 12), 4, 16), set.text), 0) << "nothing in the inset";
    }
}

TEST(KelscriptDrawing, HintsAreGreyItalicInAngleBrackets)
{
    for (bool light : {true, false}) {
        Drawn d = DrawFirstCommand(QStringLiteral("Cue"), light);
        // Only the keyword is in the text; the second run is the hint that stands for the argument
        // not given.
        ASSERT_EQ(d.runs.texts.size(), 2);
        EXPECT_EQ(d.runs.texts[1], "<cue number|?>");
        EXPECT_TRUE(d.runs.italics[1]);
        EXPECT_FALSE(d.runs.bolds[1]);
        const QImage image = ThroughPng(d.image, light ? "hint-light" : "hint-dark");
        const QRect hint(int(kX0 + 4 + d.runs.widths[0] + 6), int(kY - 12), int(d.runs.widths[1]), 16);
        EXPECT_TRUE(Near(Extreme(image, hint, light), 0x888888)) << light;
    }
}

TEST(KelscriptDrawing, OutOfRangeValuesTakeTheWarningColour)
{
    for (bool light : {true, false}) {
        // "Go" after "Cue" is no cue number: the second command's second run is flagged.
        Drawn d = DrawFirstCommand(QStringLiteral("All Cue Go"), light, 1);
        ASSERT_EQ(d.runs.texts.size(), 2);
        ASSERT_TRUE(d.runs.warnings[1]);
        const QImage image = ThroughPng(d.image, light ? "warning-light" : "warning-dark");
        const QRect go(int(kX0 + 4 + d.runs.widths[0] + 6), int(kY - 12), int(d.runs.widths[1]), 16);
        const QRgb warning = light ? 0xC09900 : 0xFFCC00;
        // Counts pixels instead of taking the extreme one. The tolerance is 2, tighter than the
        // default, so glyph edges blended well into the box colour do not count.
        int near = 0;
        for (int y = go.top(); y <= go.bottom(); ++y)
            for (int x = go.left(); x <= go.right(); ++x)
                near += Near(Rgb(image, x, y), warning, 2);
        EXPECT_GT(near, 3) << light;
    }
}

TEST(KelscriptDrawing, NestedScriptsSitInTheirCommandsBoxBetweenPlainParentheses)
{
    // Nothing is drawn in this test, so a tiny image is enough to give the Graphics something to
    // measure on.
    QImage image(10, 10, QImage::Format_RGB32);
    platform::Graphics g(&image);
    const Kelscript script(QStringLiteral("Fade (Go) 5"));
    const auto commands = script.GetCommands();
    ASSERT_FALSE(commands.empty());
    KelscriptDrawing::Runs runs;
    const int64_t total = KelscriptDrawing::AddTokensForCommand(g, *commands[0], runs);
    ASSERT_TRUE(runs.texts.contains("("));
    const qsizetype open = runs.texts.indexOf("(");
    const qsizetype close = runs.texts.indexOf(")");
    // This also catches a missing closing parenthesis, for which indexOf gives -1, and ensures
    // that a run follows the opening one.
    ASSERT_GT(close, open);
    EXPECT_FALSE(runs.bolds[open]);
    EXPECT_FALSE(runs.bolds[close]);
    EXPECT_EQ(runs.texts[open + 1], "Go");
    EXPECT_TRUE(runs.bolds[open + 1]);
    int64_t sum = 0;
    for (int64_t w : runs.widths)
        sum += w;
    // There is one gap fewer than there are runs: five runs would have four gaps, 24 pixels.
    EXPECT_EQ(total, sum + 6 * (runs.texts.size() - 1)) << "every run 6 pixels from the next";
}

TEST(KelscriptDrawing, TheUnparsedRestStandsInABoxOfItsOwn)
{
    for (bool light : {true, false}) {
        QImage image(400, 40, QImage::Format_RGB32);
        image.fill(light ? 0xFFFFFF : 0);
        platform::Graphics g(&image);
        g.SetTextFont(QStringLiteral("Geneva"));
        g.SetTextSize(12);
        const Kelscript script(QStringLiteral("Log \"abc\" & rest"));
        ASSERT_EQ(script.unparsedStr, "& rest");
        int64_t x = kX0;
        int64_t y = kY;
        KelscriptDrawing::DrawUnparsedString(g, QString(), x, y, light);
        EXPECT_EQ(x, kX0) << "an empty rest draws nothing";
        const int width = int(g.TextWidth(script.unparsedStr));
        KelscriptDrawing::DrawUnparsedString(g, script.unparsedStr, x, y, light);
        // x moves only to the text's inset, 10 + 4 = 14, and not past the box as it does after a
        // command.
        EXPECT_EQ(x, kX0 + 4);
        const QImage read = ThroughPng(image, light ? "unparsed-light" : "unparsed-dark");
        const QRgb box = light ? 0xE5CF73 : 0x806600;
        EXPECT_EQ(Rgb(read, kX0, kY - 12), box);
        EXPECT_EQ(Rgb(read, kX0 + width + 7, kY + 3), box);
        EXPECT_NE(Rgb(read, kX0 + width + 8, kY), box);
        EXPECT_TRUE(Near(Extreme(read, QRect(int(kX0 + 4), kY - 12, width, 16), light), light ? 0x333333 : 0xCCCCCC));
    }
}

// The line display.
QImage Show(KelscriptDisplay &display, const char *name)
{
    return ThroughPng(display.Render(), name);
}

TEST(KelscriptDisplay, ANewDisplayIsBackgroundAndFrameOnly)
{
    KelscriptDisplay display;
    display.resize(200, 22);
    const QImage image = Show(display, "display-new");
    const int frame = Count(image, image.rect(), 0x999999);
    const int background = Count(image, image.rect(), 0xFAFAFA);
    // Top and bottom rows count 200 each, the sides 20 each because the corners are already in:
    // 440. The other 3960 pixels must be background, so any stray label or box breaks the sum
    // below.
    EXPECT_EQ(frame, 2 * 200 + 2 * 20);
    EXPECT_EQ(frame + background, 200 * 22);
}

TEST(KelscriptDisplay, TheLabelTheCommandsAndTheMessage)
{
    KelscriptDisplay display;
    display.resize(300, 22);
    display.lineNumber(12);
    QImage image = Show(display, "display-label");
    // A box would fill the row 12 above the baseline; the label's letters do not reach it.
    const QRect boxRow(1, 22 - 7 - 12, 298, 1);
    // The baseline is at 22 - 7 = 15, so a box would start at row 3. The strip is 298 wide to
    // leave out the frame's column at either end.
    EXPECT_EQ(Count(image, boxRow, 0xDDDDDD), 0);
    EXPECT_TRUE(Near(Extreme(image, QRect(8, 1, 60, 20), true), 0x888888));
    EXPECT_EQ(Count(image, QRect(1, 1, 7, 20), 0x888888), 0) << "the label starts at x 8";

    // Line number 0 means no label, which lets the code move up to the left margin.
    display.lineNumber(0);
    display.codeString("Channel 1");
    image = Show(display, "display-code");
    EXPECT_EQ(Rgb(image, 8, 22 - 7 - 12), 0xDDDDDDu) << "without a label the first box starts at 8";
    EXPECT_NE(Rgb(image, 7, 22 - 7 - 12), 0xDDDDDDu);

    display.overrideString("Multiple Line Selection");
    image = Show(display, "display-message");
    EXPECT_EQ(Count(image, boxRow, 0xDDDDDD), 0) << "the message hides the line";
    // Clearing the message is enough to bring the line back; the code string was kept and is not
    // set again.
    display.overrideString(QString());
    image = Show(display, "display-again");
    EXPECT_GT(Count(image, boxRow, 0xDDDDDD), 20);
}

TEST(KelscriptDisplay, TheLineOfTheCaretOrANoticeForASelectionOverLines)
{
    KelscriptDisplay display;
    QPlainTextEdit area;
    area.setPlainText("Go\nChannel 1\nCue 5");
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(5);
    area.setTextCursor(cursor);
    KelscriptDrawing::UpdateScriptDisplay(&display, &area);
    EXPECT_EQ(display.lineNumber(), 2);
    EXPECT_EQ(display.codeString(), "Channel 1");
    EXPECT_EQ(display.overrideString(), "");

    // The caret at the very end of the text, and a whole line selected with its line end.
    cursor.setPosition(area.toPlainText().size());
    area.setTextCursor(cursor);
    KelscriptDrawing::UpdateScriptDisplay(&display, &area);
    EXPECT_EQ(display.lineNumber(), 3);
    EXPECT_EQ(display.codeString(), "Cue 5");
    cursor.setPosition(3);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    area.setTextCursor(cursor);
    KelscriptDrawing::UpdateScriptDisplay(&display, &area);
    EXPECT_EQ(display.lineNumber(), 2);

    cursor.setPosition(1);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    area.setTextCursor(cursor);
    KelscriptDrawing::UpdateScriptDisplay(&display, &area);
    EXPECT_EQ(display.overrideString(), "Multiple Line Selection");
    EXPECT_EQ(display.lineNumber(), 2) << "kept under the notice";
    cursor.setPosition(0);
    area.setTextCursor(cursor);
    KelscriptDrawing::UpdateScriptDisplay(&display, &area);
    EXPECT_EQ(display.overrideString(), "");
    EXPECT_EQ(display.lineNumber(), 1);
    EXPECT_EQ(display.codeString(), "Go");

    // Without an editor all three values are cleared, so nothing of the last script stays on
    // display.
    KelscriptDrawing::UpdateScriptDisplay(&display, nullptr);
    EXPECT_EQ(display.lineNumber(), 0);
    EXPECT_EQ(display.codeString(), "");
    EXPECT_EQ(display.overrideString(), "");
}

} // namespace
