#pragma once
#include <QString>

class QKeyEvent;

// The standard edit keys of text controls and the Edit menu items they stand for.
namespace platform::EditKeys {

// "EditCut", "EditCopy", "EditPaste", "EditSelectAll", "EditUndo", or empty for any other key.
QString MenuItemFor(const QKeyEvent &event);

} // namespace platform::EditKeys
