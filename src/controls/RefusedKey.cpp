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

} // namespace RefusedKey
