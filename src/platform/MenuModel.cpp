/*
 * Keeps one shared tree of menu items and builds Qt menu bars from it, tying each action to its
 * item by the name stored in the action's data. When a menu is about to show, MenuDispatcher works
 * out the states in the model and SyncMenu copies them to that menu's actions. A triggered action
 * takes the way back: its name goes to MenuDispatcher::Choose along with the window the bar was
 * built for.
 */
#include "platform/MenuModel.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "platform/MenuDispatcher.h"

namespace platform {

namespace {
// Resets the leaves only. An item with children keeps its own flags, so a submenu can still be
// opened when nothing in it is enabled.
void DisableAll(MenuItem &item)
{
    if (!item.children.isEmpty()) {
        for (MenuItem &child : item.children)
            DisableAll(child);
        return;
    }
    if (!item.autoEnable)
        item.enabled = false;
    item.checked = false;
}

void FillMenu(QMenu *menu, const MenuItem &item, QWidget *window);

// An item carries a check box only while the state it shows holds: a checkable action is drawn with
// an empty box when unchecked.
void ShowCheckMark(QAction *action, bool checked)
{
    if (checked) {
        // Checkable comes first, because a mark on an action that is not checkable does not show.
        action->setCheckable(true);
        action->setChecked(true);
    } else {
        action->setChecked(false);
        action->setCheckable(false);
    }
}

// Brings the actions of menu in line with the model just before it shows.
void SyncMenu(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        QString name = action->data().toString();
        // Separators carry no name in their data and are passed over here.
        if (name.isEmpty())
            continue;
        if (MenuItem *item = MenuModel::Shared().Item(name)) {
            action->setText(item->text);
            action->setEnabled(item->enabled);
            ShowCheckMark(action, item->checked);
        }
    }
}

void FillMenu(QMenu *menu, const MenuItem &item, QWidget *window)
{
    for (const MenuItem &child : item.children) {
        if (child.IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        if (!child.children.isEmpty()) {
            QMenu *sub = menu->addMenu(child.text);
            sub->menuAction()->setData(child.name);
            FillMenu(sub, child, window);
            continue;
        }
        QAction *action = menu->addAction(child.text);
        action->setData(child.name);
        action->setShortcut(child.shortcut);
        ShowCheckMark(action, child.checked);
        QPointer<QWidget> guard(window);
        // The lambda keeps a copy of the name, not a reference to child: Clear or AddMenu may
        // destroy or move the items while the bar lives on.
        QString name = child.name;
        QObject::connect(action, &QAction::triggered, window, [guard, name] {
            if (guard)
                MenuDispatcher::Choose(name, guard);
        });
    }
    // The model has to be brought up to date before it is copied, or the menu would show the
    // states of its last opening. Submenus are filled by this same function, so each refreshes its
    // own actions when it opens.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, window] {
        MenuDispatcher::EnableMenuItems(window);
        SyncMenu(menu);
    });
    // While closed every action stays enabled, so its shortcut reaches Choose, which asks the
    // handlers first.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
        for (QAction *action : menu->actions())
            action->setEnabled(true);
    });
}
} // namespace

MenuModel &MenuModel::Shared()
{
    static MenuModel model;
    return model;
}

void MenuModel::AddMenu(const MenuItem &menu)
{
    mMenus.append(menu);
}

void MenuModel::Clear()
{
    mMenus.clear();
}

// The pointer leads into mMenus, so use it at once and don't keep it across AddMenu or Clear. With
// duplicate names the first in menu order wins.
MenuItem *MenuModel::Item(const QString &name)
{
    for (MenuItem &menu : mMenus)
        if (MenuItem *found = menu.Find(name))
            return found;
    return nullptr;
}

bool MenuModel::IsEnabled(const QString &name)
{
    MenuItem *item = Item(name);
    return item && item->enabled;
}

void MenuModel::SetEnabled(const QString &name, bool enabled)
{
    if (MenuItem *item = Item(name))
        item->enabled = enabled;
}

void MenuModel::SetChecked(const QString &name, bool checked)
{
    if (MenuItem *item = Item(name))
        item->checked = checked;
}

void MenuModel::SetText(const QString &name, const QString &text)
{
    if (MenuItem *item = Item(name))
        item->text = text;
}

void MenuModel::DisableItems()
{
    for (MenuItem &menu : mMenus)
        DisableAll(menu);
}

// The window owns the bar. Its structure is fixed here: menus added to the model later appear only
// in bars built after that.
QMenuBar *MenuModel::BuildMenuBar(QWidget *window)
{
    auto *bar = new QMenuBar(window);
    for (const MenuItem &menu : mMenus) {
        QMenu *qmenu = bar->addMenu(menu.text);
        qmenu->menuAction()->setData(menu.name);
        FillMenu(qmenu, menu, window);
    }
    return bar;
}

} // namespace platform
