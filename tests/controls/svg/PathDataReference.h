/*
 * Reads SVG path data into a QPainterPath and number lists into a vector, one character at a time.
 * Both readers drive a ReferenceScanner, whose position moves forward as blanks, separators,
 * numbers and arc flags are taken. ReferencePathData loops over commands, keeping the current
 * point, the subpath's start and the last curve's control point from one to the next. Neither
 * reader reports an error: reading stops at the first thing that does not fit, and what was read
 * before it is returned.
 */
#pragma once
#include "controls/svg/DrawSVGElement.h"

#include <QPainterPath>
#include <QStringView>
#include <cmath>
#include <vector>

// The path data and number list readers as they were before they were made faster, kept as the
// reference the faster ones must match element for element and bit for bit. Arcs and the
// conversion of a number's digits, which did not change, are the program's own.
namespace pathreference {

// The scanner holds a view, not a copy, so the string it is given must outlive it.
class ReferenceScanner {
public:
    explicit ReferenceScanner(QStringView text) : mText(text) {}

    bool AtEnd() const { return mPos >= mText.size(); }
    // At the end this gives a null character, which is neither a command nor a comma, so a caller
    // may compare the result without testing AtEnd first.
    QChar Peek() const { return AtEnd() ? QChar() : mText[mPos]; }
    // Does not check for the end; call it only after Peek has shown a real character.
    void Advance() { ++mPos; }
    qsizetype Position() const { return mPos; }
    void SkipBlanks();
    void SkipSeparator();
    bool ReadNumber(double &value);
    bool ReadFlag(bool &value);
    // The separator stays consumed even when no number follows it, so false does not mean the
    // position is unchanged.
    bool NextNumber(double &value)
    {
        SkipSeparator();
        return ReadNumber(value);
    }

private:
    QStringView mText;
    qsizetype mPos = 0;
};

inline bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}
inline bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

inline void ReferenceScanner::SkipBlanks()
{
    while (mPos < mText.size() && IsBlank(mText[mPos]))
        ++mPos;
}

// Takes one comma at most. In "1,,2" the second comma is left for ReadNumber, which refuses it, so
// the list ends after 1.
inline void ReferenceScanner::SkipSeparator()
{
    SkipBlanks();
    if (mPos < mText.size() && mText[mPos] == QLatin1Char(',')) {
        ++mPos;
        SkipBlanks();
    }
}

// Needs a digit on at least one side of the point: ".5" and "5." are numbers, "." and "+" are not.
// The scan runs on a local index and mPos moves only on success. A second point or a sign ends the
// number, so "1.5.5-2" gives 1.5, .5 and -2 with no separators.
inline bool ReferenceScanner::ReadNumber(double &value)
{
    const qsizetype n = mText.size();
    qsizetype i = mPos;
    if (i < n && (mText[i] == QLatin1Char('+') || mText[i] == QLatin1Char('-')))
        ++i;
    bool digits = false;
    while (i < n && IsDigit(mText[i])) {
        ++i;
        digits = true;
    }
    if (i < n && mText[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && IsDigit(mText[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    // An "e" belongs to the number only when digits follow it; "-8e-6.002" is -8e-6 then .002.
    if (i < n && (mText[i] == QLatin1Char('e') || mText[i] == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        if (k < n && (mText[k] == QLatin1Char('+') || mText[k] == QLatin1Char('-')))
            ++k;
        if (k < n && IsDigit(mText[k])) {
            while (k < n && IsDigit(mText[k]))
                ++k;
            i = k;
        }
    }
    // The digits as the standard library reads them, the conversion the faster reader falls back to.
    value = DrawSVG::DecimalToDouble(mText.utf16() + mPos,
                                     mText.utf16() + i);
    mPos = i;
    return true;
}

// Takes a single character, because flags may be packed against what follows: "0110" after an
// arc's rotation is flag 0, flag 1 and then the number 10.
inline bool ReferenceScanner::ReadFlag(bool &value)
{
    if (mPos < mText.size() && (mText[mPos] == QLatin1Char('0') || mText[mPos] == QLatin1Char('1'))) {
        value = mText[mPos] == QLatin1Char('1');
        ++mPos;
        return true;
    }
    return false;
}

// Only blanks are skipped before the first number, so ",1" gives an empty list, while "1,2," gives
// 1 and 2.
inline std::vector<double> ReferenceNumberList(const QString &text)
{
    std::vector<double> numbers;
    ReferenceScanner scan(text);
    scan.SkipBlanks();
    double v = 0;
    if (!scan.ReadNumber(v))
        return numbers;
    numbers.push_back(v);
    while (scan.NextNumber(v))
        numbers.push_back(v);
    return numbers;
}

using DrawSVG::AppendArc;

inline bool IsCommand(QChar c)
{
    switch (c.unicode()) {
    case 'M': case 'm': case 'Z': case 'z': case 'L': case 'l': case 'H': case 'h': case 'V': case 'v':
    case 'C': case 'c': case 'S': case 's': case 'Q': case 'q': case 'T': case 't': case 'A': case 'a':
        return true;
    default:
        return false;
    }
}

inline QPainterPath ReferencePathData(const QString &d)
{
    QPainterPath path;
    ReferenceScanner scan(d);
    QPointF current(0, 0), subpathStart(0, 0);
    // The second control point of the last curve, for the smooth forms; null after other commands.
    QPointF lastCubic, lastQuad;
    bool lastWasCubic = false, lastWasQuad = false;
    char command = 0;
    bool afterClose = false;

    scan.SkipBlanks();
    while (!scan.AtEnd()) {
        const QChar c = scan.Peek();
        bool repeat = false;
        if (IsCommand(c)) {
            command = char(c.unicode());
            scan.Advance();
            scan.SkipBlanks();
        } else if (command == 0 || command == 'Z' || command == 'z') {
            break; // numbers with no command to take them, or anything that is no command
        } else {
            // The letter is left out, so the previous command takes another group. Characters that
            // are no command land here too and end the loop when the read fails.
            repeat = true;
        }
        // The first command has to start a subpath.
        if (path.elementCount() == 0 && command != 'M' && command != 'm' && !afterClose)
            break;
        const bool relative = command >= 'a';
        // Fixed before the arguments are read, so every point of a relative group counts from
        // where the group began. From (10,10), "c 1 2 3 4 5 6" gives (11,12), (13,14) and (15,16).
        const QPointF origin = relative ? current : QPointF(0, 0);
        double n[7] = {0, 0, 0, 0, 0, 0, 0};
        auto read = [&](int count) {
            for (int k = 0; k < count; ++k) {
                // The first number straight after a letter may not have a comma before it: "M,1 2"
                // fails.
                if (!(k == 0 && !repeat ? scan.ReadNumber(n[k]) : scan.NextNumber(n[k])))
                    return false;
            }
            return true;
        };
        if (repeat)
            scan.SkipSeparator();
        // A command after a closepath other than a move starts its subpath where the last one began.
        if (afterClose && command != 'M' && command != 'm' && command != 'Z' && command != 'z')
            path.moveTo(current);
        bool cubic = false, quad = false;
        bool ok = true;
        switch (command) {
        case 'M':
        case 'm':
            if ((ok = read(2))) {
                // For "m 1 1 2 2" this moves to (1,1), and the next pair, read as a relative line,
                // ends at (3,3).
                current = origin + QPointF(n[0], n[1]);
                subpathStart = current;
                path.moveTo(current);
                // Further pairs are lines.
                command = relative ? 'l' : 'L';
            }
            break;
        case 'L':
        case 'l':
            if ((ok = read(2))) {
                current = origin + QPointF(n[0], n[1]);
                path.lineTo(current);
            }
            break;
        case 'H':
        case 'h':
            if ((ok = read(1))) {
                current.setX(origin.x() + n[0]);
                path.lineTo(current);
            }
            break;
        case 'V':
        case 'v':
            if ((ok = read(1))) {
                current.setY(origin.y() + n[0]);
                path.lineTo(current);
            }
            break;
        case 'C':
        case 'c':
            if ((ok = read(6))) {
                const QPointF c1 = origin + QPointF(n[0], n[1]);
                lastCubic = origin + QPointF(n[2], n[3]);
                current = origin + QPointF(n[4], n[5]);
                path.cubicTo(c1, lastCubic, current);
                cubic = true;
            }
            break;
        case 'S':
        case 's':
            if ((ok = read(4))) {
                // Mirrors the last control point in the current point: (8,6) about (10,10) gives
                // (12,14). It must be worked out before the next two lines overwrite both values.
                const QPointF c1 = lastWasCubic ? 2 * current - lastCubic : current;
                lastCubic = origin + QPointF(n[0], n[1]);
                current = origin + QPointF(n[2], n[3]);
                path.cubicTo(c1, lastCubic, current);
                cubic = true;
            }
            break;
        case 'Q':
        case 'q':
            if ((ok = read(4))) {
                lastQuad = origin + QPointF(n[0], n[1]);
                current = origin + QPointF(n[2], n[3]);
                path.quadTo(lastQuad, current);
                quad = true;
            }
            break;
        case 'T':
        case 't':
            if ((ok = read(2))) {
                // The mirrored point is stored as the new control point, so a run of these
                // commands keeps mirroring from one to the next.
                lastQuad = lastWasQuad ? 2 * current - lastQuad : current;
                current = origin + QPointF(n[0], n[1]);
                path.quadTo(lastQuad, current);
                quad = true;
            }
            break;
        case 'A':
        case 'a': {
            bool largeArc = false, sweep = false;
            ok = read(3);
            // The flags go through ReadFlag, as ReadNumber would swallow packed ones whole. Each
            // && stops the reading at the first part that fails.
            ok = ok && (scan.SkipSeparator(), scan.ReadFlag(largeArc));
            ok = ok && (scan.SkipSeparator(), scan.ReadFlag(sweep));
            ok = ok && scan.NextNumber(n[5]) && scan.NextNumber(n[6]);
            if (ok) {
                const QPointF end = origin + QPointF(n[5], n[6]);
                AppendArc(path, n[0], n[1], n[2], largeArc, sweep, end);
                current = end;
            }
            break;
        }
        case 'Z':
        case 'z':
            path.closeSubpath();
            current = subpathStart;
            break;
        }
        if (!ok)
            break; // an error: what came before is drawn
        afterClose = command == 'Z' || command == 'z';
        lastWasCubic = cubic;
        lastWasQuad = quad;
        scan.SkipBlanks();
        // A comma may separate repeated groups, not a command from what follows.
        if (!afterClose && scan.Peek() == QLatin1Char(',')) {
            scan.Advance();
            scan.SkipBlanks();
            if (scan.AtEnd() || IsCommand(scan.Peek()))
                break;
        }
    }
    return path;
}

} // namespace pathreference
