#pragma once
#include <QChar>
#include <QString>
#include <cstdint>

// The three number conversions every text form and record of the program rests on.
namespace platform {

// General number text: plain decimal, '.' as the point, no trailing zeros, no exponent, and for
// floats the shortest digits that read back as the same value (0.1f gives "0.1", 3.0 gives "3").
QString NumberText(int64_t value);
QString NumberText(float value);
QString NumberText(double value);

// Formats value through a decimal pattern: "0" a digit always, "#" a digit where significant,
// "." the decimal separator, "," thousands grouping, "-"/"+" the sign, "%" times 100, "\x" x literally;
// anything else is written as it stands. A negative value without a sign in the pattern gets a leading '-'.
QString FormatPattern(double value, const QString &pattern, QChar decimalSeparator = QLatin1Char('.'),
                      QChar groupSeparator = QLatin1Char(','));
// The same, with the separators of the user's locale.
QString FormatPatternLocale(double value, const QString &pattern);

// Reads the number at the start of text: sign, digits, point, fraction, exponent, or "&h" and hex
// digits. Stops at the first character that cannot continue the number; no number reads as 0.
double LeadingNumber(const QString &text);
// The same, for whole numbers: the fraction is cut off; hex keeps all 64 bits.
int64_t LeadingInteger(const QString &text);

// The value of one hex digit (either letter case), or -1 for any other character.
constexpr int HexDigit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'a' && c <= U'f')
        return int(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return int(c - U'A') + 10;
    return -1;
}
// A byte above 127 is no digit, whether char is signed or not.
constexpr int HexDigit(char c)
{
    return HexDigit(char32_t(static_cast<unsigned char>(c)));
}
constexpr int HexDigit(char16_t c)
{
    return HexDigit(char32_t(c));
}
constexpr int HexDigit(QChar c)
{
    return HexDigit(char32_t(c.unicode()));
}

} // namespace platform
