#pragma once
#include <functional>

// A control that refuses a key or an entry says so here and makes no sound itself: below support
// nothing makes a sound. The program installs the answer (one beep) at start-up.
namespace RefusedKey {

using Answer = std::function<void()>;

// Makes answer what every refusal calls; answers the one it replaces.
Answer SetAnswer(Answer answer);
// A control refused a key: calls the installed answer once (nothing while none is installed).
void Refuse();

} // namespace RefusedKey
