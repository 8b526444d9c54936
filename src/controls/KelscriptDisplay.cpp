/*
 * Shows the editor's current line as parsed commands. UpdateScriptDisplay copies the line or a
 * message from the text area into the display through setters that each ask for a repaint.
 * Painting then parses the stored text afresh and hands one pen position from the label to each
 * command and last to the unparsed rest.
 */
#include "controls/KelscriptDisplay.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <cmath>

#include "controls/KelscriptDrawing.h"
#include "model/Kelscript.h"
#include "model/KelscriptCommand.h"

KelscriptDisplay::KelscriptDisplay(QWidget *parent) : platform::Canvas(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void KelscriptDisplay::codeString(const QString &value)
{
    mCodeString = value;
    update();
}

void KelscriptDisplay::lineNumber(int64_t value)
{
    mLineNumber = value;
    update();
}

void KelscriptDisplay::overrideString(const QString &value)
{
    mOverrideString = value;
    update();
}

void KelscriptDisplay::Paint(platform::Graphics &g)
{
    Event_Paint(g);
}

void KelscriptDisplay::Event_Paint(platform::Graphics &g)
{
    g.SetDrawingColor(QColor(0xFAFAFA));
    g.FillRect(0, 0, g.Width(), g.Height());
    g.SetDrawingColor(QColor(0x999999));
    g.DrawRect(0, 0, width(), height());

    const Kelscript script(mCodeString);
    const auto commands = script.GetCommands();
    int64_t x = 8;
    // The text baseline. Command boxes reach from 12 above it to 4 below, so at height 24 the
    // baseline is 17 and a box covers 5 to 21.
    int64_t y = g.Height() - 7;
    g.SetDrawingColor(QColor(0x888888));
    g.SetBold(false);
    g.SetItalic(false);
    if (!mOverrideString.isEmpty()) {
        g.DrawText(mOverrideString, double(x), double(y));
        return;
    }
    if (mLineNumber > 0) {
        const QString label = QStringLiteral("Line %1:  ").arg(mLineNumber);
        g.DrawText(label, double(x), double(y));
        x += int64_t(std::trunc(g.TextWidth(label)));
    }
    // Each call moves x past the box it drew, which is where the next one starts.
    for (const auto &command : commands)
        KelscriptDrawing::DrawKelscriptCommand(g, x, y, *command, true);
    KelscriptDrawing::DrawUnparsedString(g, script.unparsedStr, x, y, true);
}

void KelscriptDrawing::UpdateScriptDisplay(KelscriptDisplay *display, const QPlainTextEdit *textArea)
{
    if (!display)
        return;
    if (!textArea) {
        display->lineNumber(0);
        display->codeString(QString());
        display->overrideString(QString());
        return;
    }
    const QTextCursor cursor = textArea->textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    // The last selected character, not the position after it: selecting a whole line with its line
    // break, positions 0 to 4, gives 3, still in the first block, so it counts as one line. With
    // nothing selected it is the cursor itself.
    const int last = start + (length > 0 ? length - 1 : 0);
    const QTextDocument *document = textArea->document();
    const QTextBlock firstBlock = document->findBlock(start);
    const QTextBlock lastBlock = document->findBlock(last);
    if (firstBlock.blockNumber() == lastBlock.blockNumber()) {
        display->lineNumber(firstBlock.blockNumber() + 1);
        display->codeString(firstBlock.text());
        display->overrideString(QString());
    } else {
        // The old line number and code stay stored, but painting returns after the message, before
        // it reaches them.
        display->overrideString(QStringLiteral("Multiple Line Selection"));
    }
}
