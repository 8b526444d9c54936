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

} // namespace platform
