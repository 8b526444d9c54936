/*
 * Reads the literals of the command language from the front of a text: nested scripts, strings,
 * arrays, numbers, dotted decimals and fade times. Each reader takes the view by reference, moves
 * it past what it read and reports success as a bool. A false does not always mean an untouched
 * view, since ParseNumber may already have taken a "#" or "$". The composite readers, ParseArray
 * and ParseFadeTimes, therefore keep a copy of the view and put it back when a later part fails.
 */
#include "base/Numbers.h"
#include "model/Kelscript.h"
#include "model/KelscriptToken.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// ASCII digits only. The readers below cast the character to char or subtract "0" from it, which
// would give nonsense for the digits of other scripts.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`');
}

bool StartsWith(QStringView text, char c)
{
    return !text.isEmpty() && text[0] == QLatin1Char(c);
}

void SkipBlanks(QStringView &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    text = text.mid(i);
}

// Digits without end would overflow the cast, which C++ leaves undefined: hold them at the limit.
int64_t ToPart(double value)
{
    // As a double this literal rounds up to 2 to the power 63, the first value that no longer
    // fits, so "less than" is the exact test.
    constexpr double limit = 9223372036854775807.0;
    // Written as a negation so that NaN, which compares false with everything, also takes the
    // limit and never reaches the cast.
    if (!(value < limit))
        return std::numeric_limits<int64_t>::max();
    return int64_t(value);
}

// The number written as whole digits, ".", fraction digits; either run may be empty.
double DecimalValue(const std::string &whole, const std::string &fraction)
{
    // Filling an empty run with "0" gives from_chars a complete number: ".5" becomes "0.5" and a
    // lone "." becomes "0.0". Unlike strtod, from_chars ignores the locale, so the point is always
    // the decimal sign.
    std::string text = (whole.empty() ? std::string("0") : whole) + '.' + (fraction.empty() ? std::string("0") : fraction);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large only with a whole part other than zeros; otherwise too small to hold.
        return whole.find_first_not_of('0') != std::string::npos ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

float ToSingle(double value)
{
    if (value > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return float(value);
}

} // namespace

// Takes the text between "(" and its matching ")" as a script of its own: "(a(b)c)d" gives the
// inner text "a(b)c" and leaves "d". Without a matching ")" the view stays as it was.
bool Kelscript::ParseNestedScript(QStringView &text, std::shared_ptr<Kelscript> &script)
{
    if (!StartsWith(text, '('))
        return false;
    // Each level reads the text inside it again, so unbounded nesting would cost time and stack
    // without end; past the limit the text is left unread.
    if (mDepth >= MaxNesting)
        return false;
    // Counts only the parentheses opened after the first, so a ")" met at 0 is the one that closes
    // this script.
    int depth = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (depth == 0) {
                // The child gets a depth one greater than its parent's, which is what makes the
                // MaxNesting test above hold along the whole chain.
                script = std::shared_ptr<Kelscript>(new Kelscript(text.sliced(1, i - 1), mDepth + 1));
                text = text.mid(i + 1);
                return true;
            }
            --depth;
        }
    }
    return false;
}

// Expects str empty and unterminated false on entry, because it appends to the one and only ever
// sets the other. A string with no closing quote still returns true: it takes all the remaining
// text and raises the flag.
bool Kelscript::ParseString(QStringView &text, QString &str, QString &quote, bool &unterminated)
{
    if (text.isEmpty() || !IsQuote(text[0]))
        return false;
    const QChar q = text[0];
    quote = QString(q);
    qsizetype i = 1;
    qsizetype start = i;
    while (true) {
        // Must be ">=", not "==": a backslash as the last character moves i two places, one past
        // the end.
        if (i >= text.size()) {
            unterminated = true;
            break;
        }
        QChar c = text[i];
        if (c == q) {
            str += text.sliced(start, i - start);
            text = text.mid(i + 1);
            return true;
        }
        // The escaped character never closes the string; the backslash stays in the value.
        i += c == QLatin1Char('\\') ? 2 : 1;
    }
    str += text.sliced(start);
    text = QStringView();
    return true;
}

bool Kelscript::ParseImpliedString(QStringView &text, QString &str, QString &quote, bool &unterminated)
{
    // Counted down on every call, including one that then finds no word.
    mImpliedStrings -= 1;
    if (!text.isEmpty() && IsQuote(text[0]))
        return ParseString(text, str, quote, unterminated);
    // An empty quote marks a bare word. A String token made with it passes IsImpliedString but not
    // IsString.
    quote.clear();
    // A line break ends the word too: the next line holds the next command.
    qsizetype i = 0;
    while (i < text.size()) {
        QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            break;
        ++i;
    }
    str = text.first(i).toString();
    text = text.mid(i);
    return i > 0;
}

// Reads numbers and apostrophe strings between braces into their canonical texts, so "$1f" is
// stored as "$1F". On failure the view is restored, but entries already appended to values stay
// there.
bool Kelscript::ParseArray(QStringView &text, QStringList &values)
{
    if (!StartsWith(text, '{'))
        return false;
    const QStringView whole = text;
    text = text.mid(1);
    while (true) {
        SkipBlanks(text);
        if (text.isEmpty()) {
            text = whole;
            return false;
        }
        if (StartsWith(text, '}')) {
            text = text.mid(1);
            return true;
        }
        double value = 0;
        int64_t valueType = 0;
        QString str;
        QString quote;
        // Not looked at afterwards: an unclosed string uses up the text, so the next turn finds it
        // empty and fails.
        bool unterminated = false;
        if (ParseNumber(text, value, valueType)) {
            values.append(KelscriptToken(value, KelscriptToken::ValueType(valueType)).ToStr());
        } else if (ParseString(text, str, quote, unterminated) && quote == QLatin1String("'")) {
            values.append(quote + str + quote);
        } else {
            text = whole;
            return false;
        }
        SkipBlanks(text);
        // The comma is optional, so "{1 2}" reads like "{1,2}".
        if (StartsWith(text, ','))
            text = text.mid(1);
    }
}

bool Kelscript::ParseNumber(QStringView &text, double &value, int64_t &valueType)
{
    value = 0;
    if (StartsWith(text, '#')) {
        valueType = int64_t(KelscriptToken::ValueType::Hash);
        // After "#" the digits are read as decimal by the loop below, whereas "$" has its own loop
        // and returns from it.
        text = text.mid(1);
    } else if (StartsWith(text, '$')) {
        valueType = int64_t(KelscriptToken::ValueType::Hex);
        text = text.mid(1);
        qsizetype i = 0;
        // Each digit shifts the earlier ones up by 16: "$32" gives 3 * 16 + 2 = 50.
        for (int digit; i < text.size() && (digit = platform::HexDigit(text[i])) >= 0; ++i)
            value = value * 16 + digit;
        text = text.mid(i);
        return i > 0;
    } else if (ParseFL(text)) {
        valueType = int64_t(KelscriptToken::ValueType::Percent);
        value = 100;
        return true;
    } else {
        valueType = int64_t(KelscriptToken::ValueType::Plain);
    }

    // The digits are kept as written and converted once, so that 0.7 reads as 0.7 and not as
    // 7 times 0.1 (0.7000000000000001), and any number of fraction digits stays a fraction. A
    // second "." starts a new fraction at tenths, which is added to what came before.
    std::string whole;
    std::string fraction;
    std::string later;
    double laterSum = 0;
    int dots = 0;
    bool read = false;
    // value stays 0 until this runs, so each way out of the digit loop has to call it.
    auto finish = [&] {
        if (dots >= 2)
            laterSum += DecimalValue({}, later);
        value = DecimalValue(whole, fraction) + laterSum;
    };
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        QChar c = text[i];
        if (IsDigit(c)) {
            (dots == 0 ? whole : dots == 1 ? fraction : later) += char(c.unicode());
            read = true;
        } else if (c == QLatin1Char('.')) {
            if (dots >= 2) {
                laterSum += DecimalValue({}, later);
                later.clear();
            }
            dots = std::min(dots + 1, 2);
            // A point alone counts as a number, with the value 0.
            read = true;
        } else if (c == QLatin1Char('%') && read) {
            valueType = int64_t(KelscriptToken::ValueType::Percent);
            text = text.mid(i + 1);
            finish();
            return true;
        } else {
            break;
        }
    }
    text = text.mid(i);
    finish();
    return read;
}

// Collects the digits in a double, which a long run cannot overflow as it would an integer; ToPart
// later brings the value into range.
bool Kelscript::ParseWholeNumber(QStringView &text, double &value)
{
    value = 0;
    if (StartsWith(text, '*')) {
        value = Star;
        text = text.mid(1);
        return true;
    }
    qsizetype i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = value * 10 + (text[i].unicode() - u'0');
    text = text.mid(i);
    return i > 0;
}

bool Kelscript::ParseDottedDecimal(QStringView &text, DottedDecimal &dotted)
{
    dotted = DottedDecimal();
    double value = 0;
    if (!ParseWholeNumber(text, value))
        return false;
    dotted.parts[0] = ToPart(value);
    for (int part = 1; part < 4; ++part) {
        if (!StartsWith(text, '.'))
            break;
        // Kept so that a point with no number after it stays unread: "1.2.x" gives the parts 1 and
        // 2 and leaves ".x".
        QStringView kept = text;
        text = text.mid(1);
        if (!ParseWholeNumber(text, value)) {
            text = kept;
            break;
        }
        dotted.parts[part] = ToPart(value);
    }
    return true;
}

// Reads up to four times in one pass, revising the fields as each sign appears. "2-3/1-5" starts
// with both times 2, then has delay 2 and time 3 on both sides, then a down time of 1, and ends
// with down delay 1 and down time 5.
bool Kelscript::ParseFadeTimes(QStringView &text, ResourceExtensions::FadeTimes &fadeTimes)
{
    double value = 0;
    int64_t valueType = 0;
    if (!ParseNumber(text, value, valueType))
        return false;
    fadeTimes.upTime = fadeTimes.downTime = ToSingle(value);

    // [delay "-"] time
    if (StartsWith(text, '-')) {
        QStringView kept = text;
        text = text.mid(1);
        if (ParseNumber(text, value, valueType)) {
            // The first number was stored as a time and turns out to be a delay, so it must be
            // copied before the next line overwrites it.
            fadeTimes.upDelay = fadeTimes.downDelay = fadeTimes.upTime;
            fadeTimes.upTime = fadeTimes.downTime = ToSingle(value);
        } else {
            text = kept;
        }
    }
    // "/" time: the down part
    if (StartsWith(text, '/')) {
        QStringView kept = text;
        text = text.mid(1);
        if (ParseNumber(text, value, valueType)) {
            fadeTimes.downTime = ToSingle(value);
            // Clears the delay copied from the up part: in "2-3/5" the 2 belongs to the up side
            // only.
            fadeTimes.downDelay = 0;
        } else {
            text = kept;
        }
    }
    // "-" time after the down part: what was read becomes its delay
    if (StartsWith(text, '-')) {
        QStringView kept = text;
        text = text.mid(1);
        if (ParseNumber(text, value, valueType)) {
            fadeTimes.downDelay = fadeTimes.downTime;
            fadeTimes.downTime = ToSingle(value);
        } else {
            text = kept;
        }
    }
    return true;
}
