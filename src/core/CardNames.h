#pragma once
#include <QString>
#include <optional>

// A name given to something on a device's card (a show, a folder, a file) travels as one escape a
// character, and only characters up to U+00FF have one: a name holding any other would reach the
// card in two encodings at once.
namespace CardNames {

// The longest name a show can be given: it becomes the name of the show's folder on the card, whose
// file system holds a name of at most 255 characters.
inline constexpr qsizetype kShowNameMaxLength = 255;

// The first character of text above U+00FF, which no escape of the device's carries; none when
// every one has its escape.
std::optional<char32_t> BeyondLatin1(const QString &text);
// A character as the messages name it: "€" (U+20AC).
QString Described(char32_t code);

// A character as a message names it at the head of a sentence: "A space", "\"x\"", "\"€\" (U+20AC)".
QString Named(char32_t code);

// Why name cannot be given to something on the card, naming its first character above U+00FF;
// empty when it can.
QString Refusal(const QString &name);
// Why a character above U+00FF cannot be part of a name, as one sentence.
QString Latin1Only();

// A show name as the user typed or chose it, as it is sent and compared: without blanks at either
// end, which the device would keep in the folder's name and no list would show.
QString ShowName(const QString &typed);

// Why name cannot be given to a show that is made or renamed: a character beyond U+00FF, or more
// characters than the card holds. Empty when it can.
QString ShowNameRefusal(const QString &name);

} // namespace CardNames
