/*
 * Checks the syntax of numbers in text and converts them. parseNumberList walks a string with one
 * NumberScanner, whose ReadUnusualNumber passes a span with a known end to DecimalToDouble and
 * moves on to that end. TruncateToInteger and RoundToInteger differ only in their rounding, since
 * both finish in ToInteger.
 */
#include "controls/svg/DrawSVGElement.h"

#include <charconv>
#include <string>

#include <cmath>

namespace DrawSVG {

namespace {
// Whole numbers stay exact as Doubles up to here, and sums of a few of them cannot overflow.
constexpr double kIntegerLimit = 9007199254740992.0;

int64_t ToInteger(double value)
{
    // NaN would pass through the clamp unchanged, and casting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    return int64_t(std::clamp(value, -kIntegerLimit, kIntegerLimit));
}
} // namespace

bool IsNumeric(const QString &text)
{
    const QString &t = text;
    qsizetype i = 0;
    qsizetype n = t.size();
    while (i < n && t[i].isSpace())
        ++i;
    while (n > i && t[n - 1].isSpace())
        --n;
    auto digit = [&](qsizetype k) { return k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    bool any = false;
    while (digit(i)) {
        ++i;
        any = true;
    }
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        while (digit(i)) {
            ++i;
            any = true;
        }
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and an
    // empty text do not.
    if (!any)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        // An exponent mark without digits fails the whole text, as in "1e+".
        if (!digit(i))
            return false;
        while (digit(i))
            ++i;
    }
    return i == n;
}

int64_t TruncateToInteger(double value)
{
    return ToInteger(std::trunc(value));
}

// Halves go away from zero: -2.5 gives -3, where TruncateToInteger gives -2.
int64_t RoundToInteger(double value)
{
    return ToInteger(std::round(value));
}

} // namespace DrawSVG

namespace DrawSVG {

double DecimalToDouble(const char16_t *from, const char16_t *end)
{
    // Everything in the range is ASCII; from_chars takes no "+".
    if (from < end && *from == u'+')
        ++from;
    char small[64] = {};
    std::string large;
    const qsizetype length = end - from;
    char *chars = small;
    // from_chars takes a range and needs no terminator, so exactly 64 characters still fit the
    // stack buffer.
    if (length > qsizetype(sizeof small)) {
        large.resize(size_t(length));
        chars = large.data();
    }
    for (qsizetype k = 0; k < length; ++k)
        chars[k] = char(from[k]);
    double parsed = 0;
    const auto result = std::from_chars(chars, chars + length, parsed);
    // On this error from_chars leaves parsed untouched, so the result is chosen here: "-1e400"
    // becomes minus infinity.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large is infinite, too small is 0: the drawing code holds both in its frame.
        const bool negative = chars[0] == '-';
        bool tiny = false;
        for (qsizetype k = 0; k < length; ++k) {
            if (chars[k] == 'e' || chars[k] == 'E') {
                tiny = chars[k + 1] == '-';
                break;
            }
        }
        parsed = tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    return parsed;
}

bool NumberScanner::ReadUnusualNumber(const char16_t *end, double &value)
{
    value = DecimalToDouble(mPos, end);
    mPos = end;
    return true;
}

// Reading stops at the first failure and keeps the numbers before it, so callers must check the
// size.
std::vector<double> parseNumberList(const QString &text)
{
    std::vector<double> numbers;
    NumberScanner scan(text);
    scan.SkipBlanks();
    double v = 0;
    if (!scan.ReadNumber(v))
        return numbers;
    numbers.push_back(v);
    while (scan.NextNumber(v))
        numbers.push_back(v);
    return numbers;
}

} // namespace DrawSVG
