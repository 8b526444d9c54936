#pragma once
#include <QRect>
#include <QString>
#include <cstdint>

namespace platform {
class Graphics;
}

// Centred strings, rectangles, and the print cursor: one cursor for the whole program with which a
// view writes a line of differently styled pieces, shortened with an ellipsis at the line's limit.
namespace GraphicsExtensions {

// Draws text centred on x with its baseline at y; answers half its width in whole pixels.
int64_t DrawCenteredString(platform::Graphics &g, const QString &text, double x, double y);
// The same with the text's line box centred on y.
int64_t DrawFullyCenteredString(platform::Graphics &g, const QString &text, double x, double y);
void DrawRect(platform::Graphics &g, const QRect &rect);
void FillRect(platform::Graphics &g, const QRect &rect);
void FillCenteredCircle(platform::Graphics &g, double x, double y, double radius);

// The print cursor. Coordinates are whole pixels; printY is a baseline.
struct PrintCursor {
    int64_t originX = 0;
    int64_t printX = 0;
    int64_t printY = 0;
    int64_t limitX = 0;
    bool truncated = false; // a piece was cut at the line's end: the rest of the line is not drawn
};
const PrintCursor &Cursor();

// Starts a block of text at (x, y); lines end at x + width (callers pass 99999 for no limit).
void PrintOrigin(platform::Graphics &g, int64_t x, int64_t y, int64_t width);
void PrintSpace(platform::Graphics &g, int64_t dx);
// A piece in plain, bold or italic. The two characters "\n" in text start a new line. With wrap
// false, n is the piece's maximum width (-1: up to the line's end, and nothing more on that line;
// 0: up to the line's end); with wrap true, n is the width at which the text wraps.
void Print(platform::Graphics &g, const QString &text, int64_t n = -1, bool wrap = false);
void PrintBold(platform::Graphics &g, const QString &text, int64_t n = -1, bool wrap = false);
void PrintItalic(platform::Graphics &g, const QString &text, int64_t n = -1, bool wrap = false);
// Back to originX, one text height lower.
void PrintCR(platform::Graphics &g);

// text, or a shortened text ending in an ellipsis, that fits width pixels in g's current font.
QString Truncate(const QString &text, const platform::Graphics &g, int64_t width);

} // namespace GraphicsExtensions
