/*
 * Builds tokens, decides which kinds of value a token can stand for, and writes it back as
 * canonical text. A constructor sets the type and the field that goes with it, while the other
 * fields keep their defaults. The Is... tests are wider than the type: a variable, which is a
 * string in apostrophes or backquotes, passes for a number, array, dotted decimal or fade time,
 * and a nested script for a number or string. ToStr switches on the type alone.
 */
#include "model/KelscriptToken.h"

#include "base/Numbers.h"

#include <cmath>

namespace {

const QString kDoubleQuote = QStringLiteral("\"");
const QString kApostrophe = QStringLiteral("'");
const QString kBackquote = QStringLiteral("`");

// Hex numbers are read from digits only, so they are whole; a huge one is still written in full.
QString HexText(double value)
{
    // Infinity must not reach the loop below: divided by 16 it stays infinite, and the loop would
    // not end.
    if (!std::isfinite(value))
        return platform::NumberText(value);
    double magnitude = std::trunc(std::fabs(value));
    QString digits;
    // The bound is 2 to the power 64; casting a double that large to uint64_t is undefined.
    if (magnitude < 18446744073709551616.0) {
        digits = QString::number(uint64_t(magnitude), 16).toUpper();
    } else {
        // Dividing by 16 is exact in binary floating point, so the digits come out exact too.
        while (magnitude >= 1) {
            // Splits off the lowest digit, which is why digits are prepended: 50 would give
            // quotient 3 and digit 2, then 3, hence "32".
            double quotient = std::floor(magnitude / 16);
            int digit = int(magnitude - quotient * 16);
            digits.prepend(QLatin1Char("0123456789ABCDEF"[digit]));
            magnitude = quotient;
        }
    }
    // The comparison with "0" avoids "-0" for values such as -0.5, whose whole part is zero.
    return value < 0 && digits != QLatin1String("0") ? QLatin1Char('-') + digits : digits;
}

QString DottedPart(int64_t part)
{
    return part == Kelscript::Star ? QStringLiteral("*") : QString::number(part);
}

QString FadeTimesText(const ResourceExtensions::FadeTimes &f)
{
    QString text;
    if (f.upDelay != 0)
        text += platform::NumberText(f.upDelay) + QLatin1Char('-');
    text += platform::NumberText(f.upTime);
    // The down part is written only when it differs, in the form ParseFadeTimes reads. Delay 2 and
    // time 3 on both sides give "2-3"; without the down delay the text is "2-3/3".
    if (f.upTime != f.downTime || f.upDelay != f.downDelay) {
        text += QLatin1Char('/');
        if (f.downDelay != 0)
            text += platform::NumberText(f.downDelay) + QLatin1Char('-');
        text += platform::NumberText(f.downTime);
    }
    return text;
}

QString DottedDecimalText(const Kelscript::DottedDecimal &d)
{
    QString text = DottedPart(d.parts[0]);
    // A part counts only while every part before it was written.
    for (int i = 1; i < 4 && d.parts[i] != -1; ++i)
        text += QLatin1Char('.') + DottedPart(d.parts[i]);
    return text;
}

} // namespace

// One list shared by the tokens that hold no array, so arrayValues is not null by default and
// ToStr can dereference it.
std::shared_ptr<const QStringList> KelscriptToken::EmptyArray()
{
    static const std::shared_ptr<const QStringList> empty = std::make_shared<const QStringList>();
    return empty;
}

KelscriptToken::KelscriptToken(std::shared_ptr<Kelscript> script)
    : type(TokenType::NestedScript), nestedScript(std::move(script))
{
}

KelscriptToken::KelscriptToken(const Kelscript::DottedDecimal &dotted)
    : type(TokenType::DottedDecimal), dottedDecimal(dotted)
{
}

KelscriptToken::KelscriptToken(double number, ValueType form) : type(TokenType::Number), value(number), valueType(form)
{
}

KelscriptToken::KelscriptToken(const ResourceExtensions::FadeTimes &fades) : type(TokenType::FadeTimes), fadeTimes(fades)
{
}

KelscriptToken::KelscriptToken(std::shared_ptr<const QStringList> values) : type(TokenType::Array)
{
    // A null argument leaves the shared empty list in place.
    if (values)
        arrayValues = std::move(values);
}

KelscriptToken::KelscriptToken(const QString &text, const QString &quote)
    : type(TokenType::String), str(text), strType(quote)
{
}

KelscriptToken::KelscriptToken(uint32_t tokenID)
{
    // For a newline only the type is set, so id() stays 0 and does not return NewlineID.
    if (tokenID == Kelscript::NewlineID)
        type = TokenType::Newline;
    else
        keyword = tokenID;
}

bool KelscriptToken::IsNestedScript() const
{
    return type == TokenType::NestedScript;
}

bool KelscriptToken::IsVariable() const
{
    return type == TokenType::String && (strType == kApostrophe || strType == kBackquote);
}

bool KelscriptToken::IsNumber() const
{
    return type == TokenType::Number || IsVariable() || IsNestedScript();
}

bool KelscriptToken::IsString() const
{
    return (type == TokenType::String && (strType == kDoubleQuote || strType == kApostrophe || strType == kBackquote))
        || IsNestedScript();
}

bool KelscriptToken::IsImpliedString() const
{
    return type == TokenType::String || IsNestedScript();
}

bool KelscriptToken::IsArray() const
{
    return type == TokenType::Array || IsVariable();
}

bool KelscriptToken::IsDottedDecimal() const
{
    return type == TokenType::DottedDecimal || IsVariable();
}

bool KelscriptToken::IsFadeTime() const
{
    return type == TokenType::FadeTimes || IsVariable();
}

bool KelscriptToken::InRange(double minimum, double maximum, ValueType defaultValueType) const
{
    // Only the device knows what these hold.
    if (IsVariable() || IsNestedScript())
        return true;
    if (type != TokenType::Number)
        return false;
    // Hash and hex numbers are compared as they are. 50%, or a plain 50 in a percent slot, becomes
    // 50 * 255 / 100 = 127.5.
    double x = value;
    if (valueType == ValueType::Percent || (valueType == ValueType::Plain && defaultValueType == ValueType::Percent))
        x = value * 255 / 100;
    return minimum <= x && x <= maximum;
}

QString KelscriptToken::ToStr() const
{
    switch (type) {
    case TokenType::Keyword:
        return Kelscript::KeywordForID(keyword);
    case TokenType::Newline:
        return QStringLiteral("\n");
    case TokenType::Number:
        switch (valueType) {
        case ValueType::Percent:
            return platform::NumberText(value) + QLatin1Char('%');
        case ValueType::Hash:
            return QLatin1Char('#') + platform::NumberText(value);
        case ValueType::Hex:
            return QLatin1Char('$') + HexText(value);
        case ValueType::Plain:
            break;
        }
        return platform::NumberText(value);
    case TokenType::String:
        // The stored quote goes on both sides; for a bare word it is empty, so the word comes out
        // as typed.
        return strType + str + strType;
    case TokenType::Array:
        return QLatin1Char('{') + arrayValues->join(QLatin1Char(',')) + QLatin1Char('}');
    case TokenType::FadeTimes:
        return FadeTimesText(fadeTimes);
    case TokenType::DottedDecimal:
        return DottedDecimalText(dottedDecimal);
    case TokenType::NestedScript:
        // A fixed placeholder, not script text: a caller that needs the contents has to go through
        // nestedScript.
        return QStringLiteral("(Can't ToStr Nested Script Directly)");
    }
    return QString();
}
