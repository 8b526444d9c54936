/*
 * Turns numbers into text, either as the shortest digits that read back the same or through a
 * placeholder pattern, and reads the number at the start of a text. Pattern formatting takes
 * decimal digits from ToDecimal, rounds them as text in RoundDecimal, then deals them out to the
 * pattern's placeholders. Both reading functions share ScanLeading, which splits off the sign and
 * collects the digits before they are converted. Nothing here keeps state between calls, and text
 * that does not start with a number reads as 0.
 */
#include "base/Numbers.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace platform {

namespace {

// The type matters: a float gets the digits that tell it from other floats, so 0.1f gives 0.1,
// while the same value widened to double would give 0.10000000149011612.
template <typename T> QString ShortestFixed(T value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (value == 0)
        return QStringLiteral("0"); // -0 too
    // Shortest significant digits first, then written out in plain decimal: fixed notation alone
    // would print every digit of the binary value (1e20f as 100000002004087734272).
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, size_t(result.ptr - buffer));
    bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    size_t e = text.find('e');
    int exponent = std::stoi(std::string(text.substr(e + 1)));
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.')
            digits += c;
    std::string out;
    // 1.25e+01 gives digits 125 and exponent 1, so two digits stand before the point: 12.5. For
    // 1.25e-03 point is -2, which puts two zeros after "0." and gives 0.00125.
    int point = exponent + 1; // digits before the point
    if (point <= 0) {
        out = "0." + std::string(size_t(-point), '0') + digits;
    } else if (size_t(point) >= digits.size()) {
        out = digits + std::string(size_t(point) - digits.size(), '0');
    } else {
        out = digits.substr(0, size_t(point)) + "." + digits.substr(size_t(point));
    }
    if (negative)
        out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

// Exact decimal digits of |value|, as digits and the position of the point within them.
struct Decimal {
    QByteArray digits; // no sign, may have leading zeros
    qsizetype point = 0; // number of integer digits
};

Decimal ToDecimal(double value)
{
    char buffer[400];
    // Without a precision, to_chars writes the shortest digits that read back as the value, so
    // 1.005 arrives as 1005 with one integer digit and rounds to 1.01 at two places, although the
    // binary value lies slightly below it. The longest such text of a finite double is under 330
    // characters, so the buffer holds it.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    QByteArray text(buffer, result.ptr - buffer);
    Decimal d;
    qsizetype dot = text.indexOf('.');
    if (dot < 0) {
        d.digits = text;
        d.point = text.size();
    } else {
        d.digits = text.left(dot) + text.mid(dot + 1);
        d.point = dot;
    }
    return d;
}

// Rounds half away from zero to places decimals; returns integer and fraction digit strings.
void RoundDecimal(const Decimal &in, int places, QByteArray &integer, QByteArray &fraction)
{
    QByteArray digits = in.digits;
    qsizetype keep = in.point + places;
    if (digits.size() < keep)
        digits.append(keep - digits.size(), '0');
    // Only the first dropped digit decides, so 2.5 at no places becomes 3. The sign is already
    // gone, which makes this rounding away from zero for negative values too.
    bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.truncate(keep);
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                digits[i] = char(digits[i] + 1);
                break;
            }
        }
        // The carry ran through every digit. 9.96 at one place keeps 99, which turns to 00 and
        // then 100; keep grows with it, so the split below gives 10 and 0.
        if (i < 0) {
            digits.prepend('1');
            ++keep;
        }
    }
    qsizetype point = keep - places;
    integer = digits.left(point);
    fraction = digits.mid(point);
    // Leading zeros go, which leaves the integer part empty for values below 1: 0.5 shows as .50
    // through "#.00" and as 0.50 through "0.00".
    qsizetype firstNonZero = 0;
    while (firstNonZero < integer.size() && integer[firstNonZero] == '0')
        ++firstNonZero;
    integer = integer.mid(firstNonZero);
}

// One piece of a parsed pattern. The output step reads literal only for the Literal kind; the
// other kinds take their text from the number.
struct PatternItem {
    enum Kind { Zero, Hash, Point, Literal, Sign, PlusSign } kind;
    QChar literal;
};

} // namespace

QString NumberText(int64_t value)
{
    return QString::number(value);
}

QString NumberText(float value)
{
    return ShortestFixed(value);
}

QString NumberText(double value)
{
    return ShortestFixed(value);
}

QString FormatPattern(double value, const QString &pattern, QChar decimalSeparator, QChar groupSeparator)
{
    if (pattern.isEmpty())
        return NumberText(value);
    // NaN and the infinities have no digits to deal out, so they bypass the pattern.
    if (!std::isfinite(value))
        return NumberText(value);

    QList<PatternItem> items;
    bool grouping = false;
    bool percent = false;
    bool seenPoint = false;
    // Counts the placeholders after the point, so the value is rounded to as many decimals as the
    // pattern can show.
    int places = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (c == QLatin1Char('\\')) {
            // The escaped character is plain text whatever it is: \% prints a percent sign without
            // scaling the value. A backslash at the very end prints nothing.
            if (i + 1 < pattern.size())
                items.append({PatternItem::Literal, pattern[++i]});
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            items.append({c == QLatin1Char('0') ? PatternItem::Zero : PatternItem::Hash, c});
            if (seenPoint)
                ++places;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            items.append({PatternItem::Point, c});
        } else if (c == QLatin1Char(',') && !seenPoint) {
            // A comma before the point only switches grouping on, wherever it stands, and leaves
            // no item behind. After the point it is an ordinary literal.
            grouping = true;
        } else if (c == QLatin1Char('-')) {
            items.append({PatternItem::Sign, c});
        } else if (c == QLatin1Char('+')) {
            items.append({PatternItem::PlusSign, c});
        } else {
            if (c == QLatin1Char('%'))
                percent = true;
            items.append({PatternItem::Literal, c});
        }
    }

    // Scaling comes before rounding, so the decimals are those of the percentage: 0.125 through
    // "0.0%" prints 12.5%.
    double scaled = percent ? value * 100 : value;
    QByteArray integer, fraction;
    RoundDecimal(ToDecimal(scaled), places, integer, fraction);
    // Judged after rounding, so that -0.001 through "0.00" prints 0.00 and not -0.00.
    bool negative = scaled < 0 && (!integer.isEmpty() || fraction.count('0') != fraction.size());

    if (grouping) {
        QByteArray grouped;
        for (qsizetype i = 0; i < integer.size(); ++i) {
            // A mark goes in wherever a multiple of three digits is still to come: 1234567 gets
            // one before the 2 and one before the 5.
            if (i > 0 && (integer.size() - i) % 3 == 0)
                grouped.append('\x01'); // placeholder for the group separator, one "digit" slot wide
            grouped.append(integer[i]);
        }
        integer = grouped;
    }

    // Integer digits fill the integer placeholders from the right; surplus digits go to the first one.
    qsizetype pointIndex = items.size();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].kind == PatternItem::Point) {
            pointIndex = i;
            break;
        }
    QList<qsizetype> integerSlots;
    for (qsizetype i = 0; i < pointIndex; ++i)
        if (items[i].kind == PatternItem::Zero || items[i].kind == PatternItem::Hash)
            integerSlots.append(i);

    // Runs parallel to items. A Hash with no digit left keeps its empty text while a Zero gets 0,
    // so 7 through "000" prints 007.
    QList<QString> slotText(items.size());
    qsizetype digitPos = integer.size();
    for (qsizetype s = integerSlots.size() - 1; s >= 0; --s) {
        qsizetype at = integerSlots[s];
        QString text;
        // The leftmost slot takes all that remains. For 1234567 through "#,##0" the last three
        // slots take 7, 6 and 5 with its mark, and the first takes 1, its mark and 234.
        if (s == 0 && digitPos > 0) {
            text = QString::fromLatin1(integer.left(digitPos));
            digitPos = 0;
        } else if (digitPos > 0) {
            // A slot takes one digit, and the group mark before it when there is one.
            text = QString(QLatin1Char(integer[--digitPos]));
            if (digitPos > 0 && integer[digitPos - 1] == '\x01') {
                text.prepend(QChar(0x01));
                --digitPos;
            }
        } else if (items[at].kind == PatternItem::Zero) {
            text = QStringLiteral("0");
        }
        slotText[at] = text;
    }

    qsizetype fractionIndex = 0;
    QString out;
    bool signWritten = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PatternItem &item = items[i];
        switch (item.kind) {
        case PatternItem::Zero:
        case PatternItem::Hash:
            if (i < pointIndex) {
                out += slotText[i];
            } else {
                char digit = fractionIndex < fraction.size() ? fraction[fractionIndex] : '0';
                // A Hash prints while a nonzero digit stands at or after its place: 1.05 through
                // "0.##" keeps the inner 0, but 1.5 through "0.0##" stops after the 5.
                bool restZero = true;
                for (qsizetype k = fractionIndex; k < fraction.size(); ++k)
                    if (fraction[k] != '0')
                        restZero = false;
                if (item.kind == PatternItem::Zero || !restZero)
                    out += QLatin1Char(digit);
                ++fractionIndex;
            }
            break;
        case PatternItem::Point:
            out += decimalSeparator;
            break;
        case PatternItem::Sign:
            if (negative)
                out += QLatin1Char('-');
            signWritten = true;
            break;
        case PatternItem::PlusSign:
            out += negative ? QLatin1Char('-') : QLatin1Char('+');
            signWritten = true;
            break;
        case PatternItem::Literal:
            out += item.literal;
            break;
        }
    }
    // Separators come in only now, because the slots above recognize a group by its mark, whatever
    // character the caller chose.
    out.replace(QChar(0x01), groupSeparator);
    // A pattern that places no sign itself still shows a negative value as such, with the minus
    // before any leading literal.
    if (negative && !signWritten)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString FormatPatternLocale(double value, const QString &pattern)
{
    // A QLocale built without arguments is the program's default locale. FormatPattern takes
    // single characters, so only the first of each separator is used.
    QLocale locale;
    QString point = locale.decimalPoint();
    QString group = locale.groupSeparator();
    return FormatPattern(value, pattern, point.isEmpty() ? QLatin1Char('.') : point.front(),
                         group.isEmpty() ? QLatin1Char(',') : group.front());
}

namespace {

// What ScanLeading found. When hex is set, number stays empty and negative false; when both hex is
// unset and number is empty, there was no number.
struct Scan {
    bool hex = false;
    bool negative = false;
    QByteArray hexDigits;
    QByteArray number; // decimal text for strtod
};

Scan ScanLeading(const QString &text)
{
    Scan scan;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    // The prefix is looked for before any sign, so &H1F is hex, while -&H10 has no digits after
    // its sign and reads as 0.
    if (i + 1 < n && text[i] == QLatin1Char('&') && (text[i + 1] == QLatin1Char('h') || text[i + 1] == QLatin1Char('H'))) {
        scan.hex = true;
        i += 2;
        // isxdigit is defined only for unsigned char values and EOF, so characters beyond ASCII
        // are passed as 0, which ends the run.
        while (i < n && isxdigit(text[i].unicode() < 128 ? text[i].unicode() : 0)) {
            scan.hexDigits.append(char(text[i].unicode()));
            ++i;
        }
        return scan;
    }
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9'); };
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        scan.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    QByteArray number;
    bool any = false;
    while (isDigit(i)) {
        number.append(char(text[i++].unicode()));
        any = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        qsizetype k = i + 1;
        QByteArray fraction;
        while (isDigit(k))
            fraction.append(char(text[k++].unicode()));
        // A point needs a digit on at least one side: "5." and ".5" are numbers, a lone "." is
        // not.
        if (any || !fraction.isEmpty()) {
            number.append('.').append(fraction);
            any = true;
            i = k;
        }
    }
    if (!any)
        return scan;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        QByteArray exponent = "e";
        if (k < n && (text[k] == QLatin1Char('-') || text[k] == QLatin1Char('+')))
            exponent.append(char(text[k++].unicode()));
        // An exponent without digits is left out, so "3em" reads as 3. It is stored with a small e
        // whichever case was written, and LeadingInteger looks for that letter.
        if (isDigit(k)) {
            while (isDigit(k))
                exponent.append(char(text[k++].unicode()));
            number.append(exponent);
        }
    }
    scan.number = number;
    return scan;
}

uint64_t HexValue(const QByteArray &digits)
{
    // Each digit shifts in four bits, so beyond 16 digits only the last 16 count. Sixteen Fs read
    // as -1 through LeadingInteger but as about 1.8e19 through LeadingNumber.
    uint64_t value = 0;
    for (char c : digits)
        value = (value << 4) | uint64_t(HexDigit(c));
    return value;
}

} // namespace

double LeadingNumber(const QString &text)
{
    Scan scan = ScanLeading(text);
    if (scan.hex)
        return double(HexValue(scan.hexDigits));
    if (scan.number.isEmpty())
        return 0;
    double value = 0;
    // from_chars ignores the locale, so the point is always a dot, and it accepts no leading plus;
    // it relies on ScanLeading keeping the sign out of number.
    std::from_chars(scan.number.constData(), scan.number.constData() + scan.number.size(), value);
    return scan.negative ? -value : value;
}

int64_t LeadingInteger(const QString &text)
{
    Scan scan = ScanLeading(text);
    if (scan.hex)
        return int64_t(HexValue(scan.hexDigits));
    if (scan.number.isEmpty())
        return 0;
    // Without an exponent the whole part is read digit by digit: a double would round whole
    // numbers above 2^53, so a written integer would not read back as itself.
    if (!scan.number.contains('e')) {
        const qsizetype point = scan.number.indexOf('.');
        uint64_t magnitude = 0;
        bool overflow = false;
        for (char digit : point < 0 ? scan.number : scan.number.left(point)) {
            // Once set, overflow stays set and the arithmetic is skipped, so a wrapped magnitude
            // is never taken for a result.
            overflow = overflow || __builtin_mul_overflow(magnitude, uint64_t(10), &magnitude)
                || __builtin_add_overflow(magnitude, uint64_t(digit - '0'), &magnitude);
        }
        constexpr uint64_t kMaxMagnitude = uint64_t(std::numeric_limits<int64_t>::max());
        // Out-of-range values clamp to the nearest limit. The magnitude of -9223372036854775808 is
        // one above the maximum, so it takes the clamp, which is its exact value, and the negation
        // never overflows.
        if (scan.negative)
            return overflow || magnitude > kMaxMagnitude ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
        return overflow || magnitude > kMaxMagnitude ? std::numeric_limits<int64_t>::max() : int64_t(magnitude);
    }
    double value = LeadingNumber(text);
    // The bounds lie a little inside the int64_t range, about 9.22e18, so the cast below always
    // fits. Truncation drops the fraction toward zero, as the digit path does: "-2.5e0" and "-2.5"
    // both give -2.
    if (value >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return int64_t(std::trunc(value));
}

} // namespace platform
