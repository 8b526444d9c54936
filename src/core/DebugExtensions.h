#pragma once
#include <QString>

#include "platform/RuntimeException.h"

// Programming errors and diagnostic lines of the whole program.
namespace DebugExtensions {

// The debug log is off in this build: Log costs nothing and writes nothing.
inline constexpr bool kDebugLogEnabled = false;

// What a failed assertion raises when the user declines to go on: number -1 and the caller's
// message as passed (empty when it passed none).
class AssertionError : public platform::RuntimeException {
public:
    explicit AssertionError(const QString &message) : RuntimeException(-1, message) {}
};

void WriteLogLine(const QString &text);

inline void Log(const QString &text)
{
    if constexpr (kDebugLogEnabled)
        WriteLogLine(text);
    else
        (void)text;
}

// When condition is false: logs, asks "Should I continue?" and throws AssertionError on No.
void Assert(bool condition, const QString &message);
// An assertion that always fails.
void Assert(const QString &message);

} // namespace DebugExtensions
