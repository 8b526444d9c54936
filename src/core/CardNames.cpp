#include "core/CardNames.h"

namespace CardNames {

QString Refusal(const QString &name)
{
    for (const char32_t code : name.toUcs4()) {
        if (code <= 0xFF)
            continue;
        const QString character = QString::fromUcs4(&code, 1);
        return QStringLiteral("\"%1\" holds \"%2\" (U+%3): names on a Brevant hold letters up to \"\u00ff\" (U+00FF).")
            .arg(name, character, QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper());
    }
    return {};
}

} // namespace CardNames
