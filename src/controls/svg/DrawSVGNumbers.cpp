#include "controls/svg/DrawSVG.h"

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
