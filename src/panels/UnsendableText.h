#pragma once
#include <QChar>
#include <QString>
#include <optional>

class QObject;

// Text the user typed that goes into a device command as it stands, between quotes or as one field of
// a line: a character that would end the text early, and let the rest run as a command of its own or
// move into the next field, is refused, and the user is told which one and why.
namespace UnsendableText {

enum class Rule {
    // A quote, a backslash, a line break or any control character.
    QuotesEscapesAndControls,
    // A quote or a line break (a line or paragraph separator among them).
    QuotesAndLineBreaks,
    // For a field of a line of fields: a vertical bar or any control character.
    FieldSeparatorsAndControls,
};

// The first character of text that rule refuses; none when the whole text can be sent.
std::optional<QChar> FirstRefused(const QString &text, Rule rule);
// "a quotation mark (")", "a line break" and the like.
QString CharacterName(QChar c);
// Tells, through the one path for failures, message (what did not happen) and why: subject (say "The
// text" or "Its name") holds c, which rule refuses. What the user typed is left as it is.
void Tell(QObject *context, const QString &message, const QString &subject, QChar c,
          Rule rule = Rule::QuotesEscapesAndControls);

// How a refused character came into a field.
enum class Entry { Typed, Pasted };
// Tells, as Tell does, that c, which rule refuses, was left out of what went into a field: into names
// the field's text ("the show's name").
void TellLeftOut(QObject *context, const QString &into, QChar c, Entry entry, Rule rule);

} // namespace UnsendableText
