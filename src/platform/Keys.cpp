/*
 * Turns a Qt key press into the one-character text that key handlers compare; navigation and
 * editing keys are matched by key code first, and other keys fall back to the text they typed.
 */
#include "platform/Keys.h"

#include <QKeyEvent>

namespace platform::Keys {

QString KeyText(int qtKey, const QString &typedText)
{
    switch (qtKey) {
    case Qt::Key_Home: return Key(Home);
    case Qt::Key_Enter: return Key(Enter);
    case Qt::Key_End: return Key(End);
    case Qt::Key_Backspace: return Key(Backspace);
    // Tab with Shift arrives as Backtab; both give the same text.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Key(Tab);
    case Qt::Key_PageUp: return Key(PageUp);
    case Qt::Key_PageDown: return Key(PageDown);
    case Qt::Key_Return: return Key(Return);
    case Qt::Key_Escape: return Key(Escape);
    case Qt::Key_Left: return Key(Left);
    case Qt::Key_Right: return Key(Right);
    case Qt::Key_Up: return Key(Up);
    case Qt::Key_Down: return Key(Down);
    case Qt::Key_Delete: return Key(Delete);
    default: break;
    }
    if (typedText.isEmpty())
        return {};
    // Longer typed text is cut: "ab" gives "a".
    return typedText.left(1);
}

QString KeyText(const QKeyEvent &event)
{
    return KeyText(event.key(), event.text());
}

} // namespace platform::Keys
