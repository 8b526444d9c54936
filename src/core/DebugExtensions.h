#pragma once
#include <QString>
#include <stdexcept>

// Programming errors and diagnostic lines of the whole program.
namespace DebugExtensions {

// The debug log is off in this build: Log costs nothing and writes nothing.
inline constexpr bool kDebugLogEnabled = false;

// What a failed assertion raises when the user declines to go on.
class AssertionError : public std::runtime_error {
public:
    explicit AssertionError(const QString &message);
    // Always -1, the number of a failed assertion.
    int ErrorNumber() const { return -1; }
    // The caller's message as passed; empty when it passed none.
    const QString &Message() const { return mMessage; }

private:
    QString mMessage;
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
