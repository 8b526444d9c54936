#include "controls/GraphicsExtensions.h"

#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>

namespace GraphicsExtensions {

namespace {

constexpr int64_t kNoWrap = 99999;
const QString kLineMarker = QStringLiteral("\\n"); // a backslash and an n, as captions carry it
const QString kEllipsis = QStringLiteral("\u2026");

PrintCursor cursor;

int64_t Whole(double value)
{
    return int64_t(std::trunc(value));
}

// Lengths count characters, so a surrogate pair goes as one.
QString FirstCharacters(const QString &text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype n = 0; n < count && i < text.size(); ++n)
        i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return text.left(i);
}

bool Fits(platform::Graphics &g, const QString &text)
{
    return double(cursor.printX) + g.TextWidth(text) < double(cursor.limitX);
}

// -1 when the whole text fits before the limit; otherwise how many of its first characters fit
// with an ellipsis after them (0 when none do, the ellipsis then standing alone). A piece can hold
// tens of thousands of characters (a target list): growing beginnings are measured first so that
// it is never measured whole when only its start can show, then the length is found by halving.
qsizetype FittingBeginning(platform::Graphics &g, const QString &text)
{
    const qsizetype count = qsizetype(text.toUcs4().size());
    if (count == 0)
        return -1;
    qsizetype tooLong = count;
    for (qsizetype probe = 64; probe < count; probe *= 2) {
        if (!Fits(g, FirstCharacters(text, probe))) {
            tooLong = probe;
            break;
        }
    }
    if (tooLong == count && Fits(g, text))
        return -1;
    // A beginning that does not fit alone does not fit with the ellipsis either.
    qsizetype low = 0;
    qsizetype high = std::min(tooLong, count) - 1;
    if (!Fits(g, kEllipsis))
        return 0;
    while (low < high) {
        const qsizetype middle = low + (high - low + 1) / 2;
        if (Fits(g, FirstCharacters(text, middle) + kEllipsis))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

void PrintPiece(platform::Graphics &g, const QString &text, int64_t maxWidth, int64_t wrapWidth)
{
    const QStringList lines = text.split(kLineMarker);
    if (lines.size() > 1) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            PrintPiece(g, lines[i], maxWidth, kNoWrap);
            if (i + 1 < lines.size())
                PrintCR(g);
        }
        return;
    }
    if (cursor.truncated)
        return;

    const int64_t savedLimit = cursor.limitX;
    if (maxWidth >= 1)
        cursor.limitX = cursor.printX + maxWidth + 1;

    QString drawn = text;
    const qsizetype keep = FittingBeginning(g, text);
    if (keep >= 0) {
        drawn = FirstCharacters(text, keep) + kEllipsis;
        if (maxWidth < 0)
            cursor.truncated = true;
    }

    g.DrawText(drawn, double(cursor.printX), double(cursor.printY), wrapWidth >= kNoWrap ? 0 : double(wrapWidth));
    cursor.printX += Whole(g.TextWidth(drawn));
    cursor.limitX = savedLimit;
}

void PrintStyled(platform::Graphics &g, const QString &text, int64_t n, bool wrap, bool bold, bool italic)
{
    g.SetBold(bold);
    g.SetItalic(italic);
    if (wrap)
        PrintPiece(g, text, -1, n);
    else
        PrintPiece(g, text, n, kNoWrap);
}

} // namespace

int64_t DrawCenteredString(platform::Graphics &g, const QString &text, double x, double y)
{
    const int64_t w = Whole(g.TextWidth(text));
    g.DrawText(text, x - double(w) / 2, y);
    return w / 2;
}

int64_t DrawFullyCenteredString(platform::Graphics &g, const QString &text, double x, double y)
{
    const int64_t w = Whole(g.TextWidth(text));
    g.DrawText(text, x - double(w) / 2, y + g.TextAscent() - g.TextHeight() / 2);
    return w / 2;
}

void DrawRect(platform::Graphics &g, const QRect &rect)
{
    g.DrawRect(rect.left(), rect.top(), rect.width(), rect.height());
}

void FillRect(platform::Graphics &g, const QRect &rect)
{
    g.FillRect(rect.left(), rect.top(), rect.width(), rect.height());
}

void FillCenteredCircle(platform::Graphics &g, double x, double y, double radius)
{
    g.FillOval(x - radius, y - radius, 2 * radius, 2 * radius);
}

const PrintCursor &Cursor()
{
    return cursor;
}

void PrintOrigin(platform::Graphics &, int64_t x, int64_t y, int64_t width)
{
    cursor.originX = x;
    cursor.printX = x;
    cursor.printY = y;
    cursor.limitX = x + width;
    cursor.truncated = false;
}

void PrintSpace(platform::Graphics &, int64_t dx)
{
    cursor.printX += dx;
}

void Print(platform::Graphics &g, const QString &text, int64_t n, bool wrap)
{
    PrintStyled(g, text, n, wrap, false, false);
}

void PrintBold(platform::Graphics &g, const QString &text, int64_t n, bool wrap)
{
    PrintStyled(g, text, n, wrap, true, false);
}

void PrintItalic(platform::Graphics &g, const QString &text, int64_t n, bool wrap)
{
    PrintStyled(g, text, n, wrap, false, true);
}

void PrintCR(platform::Graphics &g)
{
    cursor.printX = cursor.originX;
    cursor.printY = Whole(double(cursor.printY) + g.TextHeight());
    cursor.truncated = false;
}

QString Truncate(const QString &text, const platform::Graphics &g, int64_t width)
{
    const double pointWidth = g.TextWidth(QStringLiteral("."));
    // A long text (a list of thousands of channels) is judged by a prefix twice the width in points:
    // once that is too wide, so is the whole, which is then never measured.
    const qsizetype probe =
        pointWidth > 0 ? qsizetype(std::clamp<double>(2.0 * double(width) / pointWidth, 0, 1e9)) + 16 : text.size();
    const bool prefixFits = text.size() <= probe || g.TextWidth(text.left(probe)) <= double(width);
    if (prefixFits && g.TextWidth(text) <= double(width))
        return text;

    // One cheap cut first: no character is narrower than a point.
    QString kept = text;
    if (pointWidth > 0)
        kept = FirstCharacters(text, qsizetype(std::clamp<double>(double(width) / pointWidth, 0, double(text.size()))));
    // The longest beginning of that, without trailing blanks, that fits with the ellipsis: found by
    // halving, as one measure per character is too slow for a list that repaints many such cells.
    const auto beginning = [&](qsizetype length) {
        if (length > 0 && length < kept.size() && kept[length - 1].isHighSurrogate() && kept[length].isLowSurrogate())
            --length;
        QString part = kept.left(length);
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        return part;
    };
    const auto fits = [&](qsizetype length) { return g.TextWidth(beginning(length) + kEllipsis) <= double(width); };
    if (fits(kept.size()))
        return beginning(kept.size()) + kEllipsis;
    qsizetype shortest = 0;
    qsizetype longest = kept.size();
    while (longest - shortest > 1) {
        const qsizetype middle = shortest + (longest - shortest) / 2;
        if (fits(middle))
            shortest = middle;
        else
            longest = middle;
    }
    kept = beginning(shortest);
    return kept + kEllipsis;
}

} // namespace GraphicsExtensions
