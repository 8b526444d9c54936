/*
 * Draws a parsed command as a box with its tokens inside, and leftover text as a box of another
 * colour. A command is first flattened into a list of measured runs, nested scripts included,
 * because the box goes under the text and its width must be known beforehand. The runs are then
 * drawn in the same order and styles, moving the caller's x along.
 */
#include "controls/KelscriptDrawing.h"

#include <QColor>
#include <cmath>

#include "model/Kelscript.h"
#include "model/KelscriptCommand.h"
#include "model/KelscriptToken.h"
#include "platform/Graphics.h"

namespace KelscriptDrawing {

namespace {

// Offsets from the text baseline: with y at 20 a box runs from 8 to 24.
constexpr int64_t kBoxTop = 12;
constexpr int64_t kBoxHeight = 16;
constexpr int64_t kInset = 4;
constexpr int64_t kRunGap = 6;
constexpr int64_t kCommandGap = 2;

struct Palette {
    QColor box;
    QColor text;
    QColor hint;
    QColor warning;
    QColor unparsedBox;
    QColor unparsedText;
};

const Palette &Colours(bool lightBackground)
{
    static const Palette light{QColor(0xDDDDDD), QColor(0x222222), QColor(0x888888),
                               QColor(0xC09900), QColor(0xE5CF73), QColor(0x333333)};
    static const Palette dark{QColor(0x444444), QColor(0xCCCCCC), QColor(0x888888),
                              QColor(0xFFCC00), QColor(0x806600), QColor(0xCCCCCC)};
    return lightBackground ? light : dark;
}

int64_t Whole(double value)
{
    return int64_t(std::trunc(value));
}

// The five lists share one index, so every run must add to all of them.
void Append(Runs &runs, const QString &text, int64_t width, bool bold, bool italic, bool warning)
{
    runs.texts.append(text);
    runs.widths.append(width);
    runs.bolds.append(bold);
    runs.italics.append(italic);
    runs.warnings.append(warning);
}

} // namespace

// Calls AddTokensForCommand for nested commands, which calls back here, so any depth ends up in
// the same flat list. The result is the width without the box's insets: brackets 5 wide around a
// single command of 20 give 5 + 6 + 20 + 6 + 5 = 42.
int64_t AddParamsForToken(platform::Graphics &g, const KelscriptToken &token, Runs &runs)
{
    if (token.IsNestedScript()) {
        g.SetBold(false);
        g.SetItalic(false);
        const QString open = QStringLiteral("(");
        const QString close = QStringLiteral(")");
        const int64_t openWidth = Whole(g.TextWidth(open));
        Append(runs, open, openWidth, false, false, false);
        int64_t total = openWidth + kRunGap;
        if (token.nestedScript) {
            const auto commands = token.nestedScript->GetCommands();
            for (const auto &command : commands)
                total += AddTokensForCommand(g, *command, runs) + kRunGap;
        }
        // The nested runs may have left bold or italic on.
        g.SetBold(false);
        g.SetItalic(false);
        const int64_t closeWidth = Whole(g.TextWidth(close));
        Append(runs, close, closeWidth, false, false, false);
        return total + closeWidth;
    }

    // A lone "#" both starts and ends with the sign, hence the length test; "#name#" is shown as
    // "<name>".
    QString text = token.ToStr();
    // Hints from the parameter grammar come as "#usage#".
    const bool hint = text.size() >= 2 && text.startsWith(u'#') && text.endsWith(u'#');
    if (hint)
        text = QLatin1Char('<') + text.mid(1, text.size() - 2) + QLatin1Char('>');
    const bool bold = token.type == KelscriptToken::TokenType::Keyword;
    g.SetItalic(hint);
    g.SetBold(bold);
    // Measured after the style is set, since bold and italic change the width, and truncated so
    // that positions stay whole pixels.
    const int64_t width = Whole(g.TextWidth(text));
    // The hint flag is stored as the italic one. No other run is italic, so drawing can pick the
    // hint colour by it.
    Append(runs, text, width, bold, hint, token.valueWarning());
    return width;
}

int64_t AddTokensForCommand(platform::Graphics &g, const KelscriptCommand &command, Runs &runs)
{
    int64_t total = 0;
    for (size_t i = 0; i < command.params.size(); ++i) {
        if (command.params[i])
            total += AddParamsForToken(g, *command.params[i], runs);
        // Gaps go between parameters, not after the last; the caller adds what follows the
        // command.
        if (i + 1 < command.params.size())
            total += kRunGap;
    }
    return total;
}

// x enters as the box's left edge and leaves as the next box's; y is not changed. With x at 8 and
// runs totalling 42, the box is 50 wide and ends at 58, and x becomes 60.
void DrawKelscriptCommand(platform::Graphics &g, int64_t &x, int64_t &y, const KelscriptCommand &command,
                          bool lightBackground)
{
    const Palette &colours = Colours(lightBackground);
    Runs runs;
    const int64_t total = AddTokensForCommand(g, command, runs);
    g.SetDrawingColor(colours.box);
    g.FillRect(double(x), double(y - kBoxTop), double(total + 2 * kInset), double(kBoxHeight));
    x += kInset;
    for (qsizetype i = 0; i < runs.texts.size(); ++i) {
        g.SetBold(runs.bolds[i]);
        g.SetItalic(runs.italics[i]);
        // A warning outranks the hint colour, so a hint with a warning is still italic but drawn
        // in the warning colour.
        if (runs.warnings[i])
            g.SetDrawingColor(colours.warning);
        else if (runs.italics[i])
            g.SetDrawingColor(colours.hint);
        else
            g.SetDrawingColor(colours.text);
        g.DrawText(runs.texts[i], double(x), double(y));
        x += runs.widths[i];
        if (i + 1 < runs.texts.size())
            x += kRunGap;
    }
    x += kInset + kCommandGap;
}

void DrawUnparsedString(platform::Graphics &g, const QString &text, int64_t &x, int64_t &y, bool lightBackground)
{
    // Reset before the empty check, so the caller gets plain style back even when there is nothing
    // to draw.
    g.SetBold(false);
    g.SetItalic(false);
    if (text.isEmpty())
        return;
    const Palette &colours = Colours(lightBackground);
    const int64_t width = Whole(g.TextWidth(text));
    g.SetDrawingColor(colours.unparsedBox);
    g.FillRect(double(x), double(y - kBoxTop), double(width + 2 * kInset), double(kBoxHeight));
    g.SetDrawingColor(colours.unparsedText);
    // x stays at the start of the text instead of moving past it, so this piece belongs last on
    // the line.
    x += kInset;
    g.DrawText(text, double(x), double(y));
}

} // namespace KelscriptDrawing
