#pragma once
#include <QString>
#include <functional>

class QObject;
class QWidget;

// Offers a chosen menu item by name to the focused control, then the panels that contain it, then
// its window, then the application; the first handler that answers true has handled it. Handlers
// are registered per object and die with it. EnableMenuItems runs before a menu opens and before a
// shortcut is dispatched.
namespace platform {

namespace MenuDispatcher {

using Handler = std::function<bool()>;
using Enabler = std::function<void()>;

// Registers handler for the item name on target (a control, panel, window or the application).
void Register(QObject *target, const QString &itemName, Handler handler);
// Registers enabler on target; it runs whenever target lies on the focus chain of EnableMenuItems.
void RegisterEnabler(QObject *target, Enabler enabler);

// Offers the item to the focus chain of window (or of the active window); true when handled.
bool Dispatch(const QString &itemName, QWidget *window = nullptr);
// Disables the model's items, then enables those the focus chain of window can handle.
void EnableMenuItems(QWidget *window = nullptr);
// What a menu bar or shortcut does: EnableMenuItems, then Dispatch when the item is enabled.
bool Choose(const QString &itemName, QWidget *window = nullptr);

} // namespace MenuDispatcher

} // namespace platform
