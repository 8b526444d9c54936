#pragma once
#include <QKeySequence>
#include <QList>
#include <QString>

// One item of a menu, or a menu with its items as children. A text of "-" is a separator.
namespace platform {

struct MenuItem {
    QString name;
    QString text;
    QKeySequence shortcut;
    bool enabled = true;
    bool checked = false;
    // Stays enabled without any handler saying so.
    bool autoEnable = false;
    QList<MenuItem> children;

    MenuItem() = default;
    MenuItem(QString itemName, QString itemText, QKeySequence itemShortcut = {})
        : name(std::move(itemName)), text(std::move(itemText)), shortcut(std::move(itemShortcut))
    {
    }

    bool IsSeparator() const { return text == QLatin1String("-"); }

    // This item or the first descendant of that name, or nullptr.
    MenuItem *Find(const QString &itemName)
    {
        if (name == itemName)
            return this;
        for (MenuItem &child : children)
            if (MenuItem *found = child.Find(itemName))
                return found;
        return nullptr;
    }
};

} // namespace platform
