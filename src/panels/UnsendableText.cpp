#include "panels/UnsendableText.h"

#include "support/DeferredNotice.h"

namespace UnsendableText {

std::optional<QChar> FirstRefused(const QString &text, Rule rule)
{
    for (QChar c : text) {
        const bool refused = rule == Rule::QuotesEscapesAndControls
                                 ? c == u'"' || c == u'\\' || c.category() == QChar::Other_Control
                                 : c == u'"' || c == u'\n' || c == u'\r';
        if (refused)
            return c;
    }
    return std::nullopt;
}

QString CharacterName(QChar c)
{
    switch (c.unicode()) {
    case u'"':
        return QStringLiteral("a quotation mark (\")");
    case u'\\':
        return QStringLiteral("a backslash (\\)");
    case u'\n':
    case u'\r':
        return QStringLiteral("a line break");
    case u'\t':
        return QStringLiteral("a tab");
    default:
        return QStringLiteral("a control character (U+%1)")
            .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    }
}

void Tell(QObject *context, const QString &message, const QString &subject, QChar c)
{
    DeferredNotice::Tell(context, message,
                         QStringLiteral("%1 holds %2, which cannot be sent: the device's command carries the text "
                                        "between quotation marks, and that character would end it early and let "
                                        "the rest run as a command of its own.")
                             .arg(subject, CharacterName(c)));
}

} // namespace UnsendableText
