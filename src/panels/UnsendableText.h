#pragma once
#include <QChar>
#include <QString>
#include <optional>

class QObject;

// Text the user typed that goes between the quotes of a device command as it stands: a character
// that would end the text early, and let the rest run as a command of its own, is refused, and the
// user is told which one and why.
namespace UnsendableText {

enum class Rule {
    // A quote, a backslash or any control character (line breaks among them).
    QuotesEscapesAndControls,
    // A quote or a line break.
    QuotesAndLineBreaks,
};

// The first character of text that rule refuses; none when the whole text can be sent.
std::optional<QChar> FirstRefused(const QString &text, Rule rule);
// "a quotation mark (")", "a line break" and the like.
QString CharacterName(QChar c);
// Tells, through the one path for failures, message (what did not happen) and why: subject (say "The
// text" or "Its name") holds c. What the user typed is left as it is.
void Tell(QObject *context, const QString &message, const QString &subject, QChar c);

} // namespace UnsendableText
