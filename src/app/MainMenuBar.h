#pragma once
#include <QKeySequence>
#include <QString>

#include "platform/MenuItem.h"
#include "platform/MenuModel.h"

// The program's one menu bar: File, Edit, Device and Help with every item the program offers. It
// serves nothing itself: handlers are installed under the items' names.
namespace MainMenuBar {

// The one bar, filled into the shared menu model on first use.
platform::MenuModel &Instance();
// The key sequence of a shortcut text such as "Cmd+Shift+Option+C" (Cmd is Ctrl, Option is Alt).
QKeySequence ShortcutFromText(const QString &text);
// The items that other windows, panels and controls look up by name.
platform::MenuItem *EditClear();
platform::MenuItem *EditPaste();
platform::MenuItem *EditCopy();
platform::MenuItem *EditCut();
platform::MenuItem *FileClose();
platform::MenuItem *FileNew();

} // namespace MainMenuBar
