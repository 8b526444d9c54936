#pragma once
#include <QString>
#include <functional>

class QObject;

// A control that refuses a key or an entry says so here and makes no sound itself: below support
// nothing makes a sound. The program installs the answer (one beep) at start-up.
namespace RefusedKey {

using Answer = std::function<void()>;

// Makes answer what every refusal calls; answers the one it replaces.
Answer SetAnswer(Answer answer);
// A control refused a key: calls the installed answer once (nothing while none is installed).
void Refuse();

// A control that left out some of what was typed or pasted into it and can say what and why. The
// program installs the answer: a message, headed by message and explained by explanation, over the
// window of context (a widget, or an object inside one).
using WordsAnswer = std::function<void(QObject *context, const QString &message, const QString &explanation)>;
// Makes answer what every refusal in words calls; answers the one it replaces.
WordsAnswer SetWordsAnswer(WordsAnswer answer);
// Calls the installed answer once; while none is installed, it is refused as a key is.
void RefuseInWords(QObject *context, const QString &message, const QString &explanation);

} // namespace RefusedKey
