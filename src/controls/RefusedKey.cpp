#include "controls/RefusedKey.h"

#include <utility>

namespace RefusedKey {

namespace {
Answer &Installed()
{
    static Answer answer;
    return answer;
}
} // namespace

Answer SetAnswer(Answer answer)
{
    return std::exchange(Installed(), std::move(answer));
}

void Refuse()
{
    if (const Answer &answer = Installed())
        answer();
}

namespace {
WordsAnswer &InstalledWords()
{
    static WordsAnswer answer;
    return answer;
}
} // namespace

WordsAnswer SetWordsAnswer(WordsAnswer answer)
{
    return std::exchange(InstalledWords(), std::move(answer));
}

void RefuseInWords(QObject *context, const QString &message, const QString &explanation)
{
    if (const WordsAnswer &answer = InstalledWords())
        answer(context, message, explanation);
    else
        Refuse();
}

} // namespace RefusedKey
