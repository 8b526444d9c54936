#pragma once
#include <QList>
#include <QObject>

#include "platform/MenuItem.h"

class QMenu;
class QMenuBar;
class QWidget;

// The program's one menu model: menus and their items by name. Every top-level window builds its own
// menu bar from it; the bars read the model's texts and states each time a menu opens.
namespace platform {

class MenuModel : public QObject {
    Q_OBJECT
public:
    static MenuModel &Shared();

    void AddMenu(const MenuItem &menu);
    void Clear();
    const QList<MenuItem> &Menus() const { return mMenus; }

    // The item of that name anywhere in the model, or nullptr.
    MenuItem *Item(const QString &name);
    bool IsEnabled(const QString &name);
    void SetEnabled(const QString &name, bool enabled);
    void SetChecked(const QString &name, bool checked);
    void SetText(const QString &name, const QString &text);
    // Disables every item that does not enable itself and clears every check mark; run before
    // EnableMenuItems asks the handlers, whose enablers set both again where they hold.
    void DisableItems();

    // A menu bar for window; choosing an item dispatches it by name from that window.
    QMenuBar *BuildMenuBar(QWidget *window);

private:
    QList<MenuItem> mMenus;
};

} // namespace platform
