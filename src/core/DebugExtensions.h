#pragma once
#include <QString>
#include <functional>

#include "base/RuntimeException.h"

// Programming errors and diagnostic lines of the whole program.
namespace DebugExtensions {

// What a failed assertion raises when the user declines to go on: number -1 and the caller's
// message as passed (empty when it passed none).
class AssertionError : public platform::RuntimeException {
public:
    explicit AssertionError(const QString &message) : RuntimeException(-1, message) {}
};

// A diagnostic line, as a warning of the core category (brevant.core). Layers above write to their
// own category from core/Logging.h instead, so each can be switched off on its own.
void Log(const QString &text);
// Where each logged line goes besides the log: the debug log window, in a build with that window
// switched on. Empty: nowhere else.
void SetLineSink(std::function<void(const QString &)> sink);

// Who decides whether to go on past a failed assertion: given the logged text, true goes on. The
// program asks the user; unset, nobody is asked and the assertion raises, as declining would.
// Answers the one it replaces.
using AssertionQuestion = std::function<bool(const QString &text)>;
AssertionQuestion SetAssertionQuestion(AssertionQuestion question);

// When condition is false: logs, then raises AssertionError unless the installed question answers
// to go on.
void Assert(bool condition, const QString &message);
// An assertion that always fails.
void Assert(const QString &message);

} // namespace DebugExtensions
