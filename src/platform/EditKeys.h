#pragma once
#include <QString>
#include <functional>

class QEvent;
class QKeyEvent;
class QWidget;

// The standard edit keys of text controls and the Edit menu items they stand for, and the key
// handling that every text control shares.
namespace platform::EditKeys {

// "EditCut", "EditCopy", "EditPaste", "EditSelectAll", "EditUndo", or empty for any other key.
QString MenuItemFor(const QKeyEvent &event);

// A key pressed in a text control: an edit key goes to the menu dispatcher as its Edit menu item
// would, any other key with a one-character text to keyDown. True when either took it, so the
// control must not; the event is then accepted.
bool TakeKeyPress(QKeyEvent &event, QWidget *control, const std::function<bool(const QString &key)> &keyDown);

// True for a shortcut override of an edit key, which it accepts: the edit keys are the control's
// own, not the window's menu shortcuts.
bool TakeShortcutOverride(QEvent &event);

} // namespace platform::EditKeys
