#pragma once
#include <QString>

// A name given to something on a device's card (a show, a folder, a file) travels as one escape a
// character, and only characters up to U+00FF have one: a name holding any other would reach the
// card in two encodings at once.
namespace CardNames {

// Why name cannot be given to something on the card, naming its first character above U+00FF;
// empty when it can.
QString Refusal(const QString &name);

} // namespace CardNames
