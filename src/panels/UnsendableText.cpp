#include "panels/UnsendableText.h"

#include "support/DeferredNotice.h"

namespace UnsendableText {

std::optional<QChar> FirstRefused(const QString &text, Rule rule)
{
    for (QChar c : text) {
        const bool lineBreak = c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        const bool control = lineBreak || c.category() == QChar::Other_Control;
        bool refused = false;
        switch (rule) {
        case Rule::QuotesEscapesAndControls: refused = c == u'"' || c == u'\\' || control; break;
        case Rule::QuotesAndLineBreaks: refused = c == u'"' || lineBreak; break;
        case Rule::FieldSeparatorsAndControls: refused = c == u'|' || control; break;
        }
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
    case QChar::LineSeparator:
    case QChar::ParagraphSeparator:
        return QStringLiteral("a line break");
    case u'\t':
        return QStringLiteral("a tab");
    case u'|':
        return QStringLiteral("a vertical bar (|)");
    default:
        return QStringLiteral("a control character (U+%1)")
            .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    }
}

void Tell(QObject *context, const QString &message, const QString &subject, QChar c, Rule rule)
{
    const QString why = rule == Rule::FieldSeparatorsAndControls
                            ? QStringLiteral("the device's command keeps its fields apart with vertical bars and ends "
                                             "at a line break, and that character would move the rest into the "
                                             "fields after it.")
                            : QStringLiteral("the device's command carries the text between quotation marks, and that "
                                             "character would end it early and let the rest run as a command of its "
                                             "own.");
    DeferredNotice::Tell(context, message,
                         QStringLiteral("%1 holds %2, which cannot be sent: %3").arg(subject, CharacterName(c), why));
}

void TellLeftOut(QObject *context, const QString &into, QChar c, Entry entry, Rule rule)
{
    if (entry == Entry::Typed)
        Tell(context, QStringLiteral("The character was not added to %1.").arg(into), QStringLiteral("What was typed"),
             c, rule);
    else
        Tell(context, QStringLiteral("Some of what was pasted was not added to %1.").arg(into),
             QStringLiteral("What was pasted"), c, rule);
}

} // namespace UnsendableText
