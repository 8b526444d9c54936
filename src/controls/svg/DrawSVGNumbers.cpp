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
    if (!any)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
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

int64_t RoundToInteger(double value)
{
    return ToInteger(std::round(value));
}

} // namespace DrawSVG

namespace DrawSVG {

namespace {
bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

void NumberScanner::SkipBlanks()
{
    while (mPos < mText.size() && IsBlank(mText[mPos]))
        ++mPos;
}

void NumberScanner::SkipSeparator()
{
    SkipBlanks();
    if (mPos < mText.size() && mText[mPos] == QLatin1Char(',')) {
        ++mPos;
        SkipBlanks();
    }
}

bool NumberScanner::ReadNumber(double &value)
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
    // Everything in the range is ASCII; from_chars takes no "+".
    qsizetype from = mPos;
    if (mText[from] == QLatin1Char('+'))
        ++from;
    char small[64];
    std::string large;
    const qsizetype length = i - from;
    char *chars = small;
    if (length > qsizetype(sizeof small)) {
        large.resize(size_t(length));
        chars = large.data();
    }
    for (qsizetype k = 0; k < length; ++k)
        chars[k] = char(mText[from + k].unicode());
    double parsed = 0;
    const auto result = std::from_chars(chars, chars + length, parsed);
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
    value = parsed;
    mPos = i;
    return true;
}

bool NumberScanner::ReadFlag(bool &value)
{
    if (mPos < mText.size() && (mText[mPos] == QLatin1Char('0') || mText[mPos] == QLatin1Char('1'))) {
        value = mText[mPos] == QLatin1Char('1');
        ++mPos;
        return true;
    }
    return false;
}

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
