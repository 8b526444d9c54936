#include "core/CardNames.h"

namespace CardNames {

std::optional<char32_t> BeyondLatin1(const QString &text)
{
    for (const char32_t code : text.toUcs4()) {
        if (code > 0xFF)
            return code;
    }
    return std::nullopt;
}

QString Described(char32_t code)
{
    return QStringLiteral("\"%1\" (U+%2)")
        .arg(QString::fromUcs4(&code, 1), QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper());
}

QString Named(char32_t code)
{
    if (code == U' ')
        return QStringLiteral("A space");
    if (code < 0x20 || code == 0x7F)
        return QStringLiteral("A control character (U+%1)")
            .arg(QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper());
    if (code < 0x80)
        return u'"' + QString(QChar(char16_t(code))) + u'"';
    return Described(code);
}

QString Refusal(const QString &name)
{
    const std::optional<char32_t> code = BeyondLatin1(name);
    if (!code)
        return {};
    return QStringLiteral("\"%1\" holds %2: names on a Brevant hold letters up to \"\u00ff\" (U+00FF).")
        .arg(name, Described(*code));
}

QString Latin1Only()
{
    return QStringLiteral("Names on a Brevant hold letters up to \"\u00ff\" (U+00FF).");
}

QString ShowName(const QString &typed)
{
    return typed.trimmed();
}

QString ShowNameRefusal(const QString &name)
{
    if (QString refusal = Refusal(name); !refusal.isEmpty())
        return refusal;
    // Every character left is one of the card's, so the count is the card's too.
    if (name.size() > kShowNameMaxLength)
        return QStringLiteral("A show's name holds at most %1 characters; this one has %2.")
            .arg(kShowNameMaxLength)
            .arg(name.size());
    return {};
}

} // namespace CardNames
