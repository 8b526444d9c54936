#pragma once
#include <QString>

class QKeyEvent;

// Keys reach the program's handlers as one-character texts: printable keys as typed, the
// navigation and editing keys as the control characters below. Command is Ctrl, Option is Alt.
namespace platform::Keys {

inline constexpr char16_t Home = 1;
inline constexpr char16_t Enter = 3;
inline constexpr char16_t End = 4;
inline constexpr char16_t Backspace = 8;
inline constexpr char16_t Tab = 9;
inline constexpr char16_t PageUp = 11;
inline constexpr char16_t PageDown = 12;
inline constexpr char16_t Return = 13;
inline constexpr char16_t Escape = 27;
inline constexpr char16_t Left = 28;
inline constexpr char16_t Right = 29;
inline constexpr char16_t Up = 30;
inline constexpr char16_t Down = 31;
inline constexpr char16_t Delete = 127;

// The key's one-character text; empty for keys the program never sees (modifiers alone, F-keys).
QString KeyText(const QKeyEvent &event);
QString KeyText(int qtKey, const QString &typedText);

inline QString Key(char16_t code) { return QString(QChar(code)); }

} // namespace platform::Keys
