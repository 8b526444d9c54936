#pragma once
#include <QList>
#include <QString>
#include <cstdint>

class KelscriptCommand;
class KelscriptDisplay;
class KelscriptToken;
class QPlainTextEdit;

namespace platform {
class Graphics;
}

// Command-language text drawn as a row of boxed, styled runs: each command in its own box, keywords
// bold, missing parameters as grey hints, out-of-range values in a warning colour, unreadable text in
// a box of its own. lightBackground chooses the colours for a light or a dark background.
namespace KelscriptDrawing {

// The runs of one command, index by index.
struct Runs {
    QList<QString> texts;
    QList<int64_t> widths;
    QList<bool> bolds;
    QList<bool> italics;
    QList<bool> warnings;
};

// Draws the command's box at x with its text baseline at y and moves x past it (2 pixels beyond).
void DrawKelscriptCommand(platform::Graphics &g, int64_t &x, int64_t &y, const KelscriptCommand &command,
                          bool lightBackground);
// Draws text the parser could not read in its own box; x ends at the text's left edge.
void DrawUnparsedString(platform::Graphics &g, const QString &text, int64_t &x, int64_t &y, bool lightBackground);
// Appends the runs of a command or of one token; answers their width with the gaps between them.
int64_t AddTokensForCommand(platform::Graphics &g, const KelscriptCommand &command, Runs &runs);
int64_t AddParamsForToken(platform::Graphics &g, const KelscriptToken &token, Runs &runs);

// Puts the line of textArea that holds the selection into display, or a notice when the selection
// spans lines; no text area clears the display.
void UpdateScriptDisplay(KelscriptDisplay *display, const QPlainTextEdit *textArea);

} // namespace KelscriptDrawing
