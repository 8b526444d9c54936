/*
 * Keeps two replaceable handlers, one for a bare refusal and one for a refusal with words, and
 * calls them when a control refuses something. A refusal in words falls back to Refuse while it
 * has no handler of its own.
 */
#include "controls/RefusedKey.h"

#include <utility>

namespace RefusedKey {

namespace {
// One installed answer of each kind, for the program's life.
template <class Kind>
Kind &Installed()
{
    static Kind answer;
    return answer;
}
} // namespace

Answer SetAnswer(Answer answer)
{
    return std::exchange(Installed<Answer>(), std::move(answer));
}

void Refuse()
{
    if (const Answer &answer = Installed<Answer>())
        answer();
}

WordsAnswer SetWordsAnswer(WordsAnswer answer)
{
    return std::exchange(Installed<WordsAnswer>(), std::move(answer));
}

void RefuseInWords(QObject *context, const QString &message, const QString &explanation)
{
    if (const WordsAnswer &answer = Installed<WordsAnswer>())
        answer(context, message, explanation);
    else
        Refuse();
}

} // namespace RefusedKey
