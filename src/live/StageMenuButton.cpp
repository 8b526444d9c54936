/*
 * Turns a text of lines into a pop-up menu and keeps the chosen id. A press emits BuildMenu,
 * parses menuItems, asks ItemState and ItemIcon about each entry and opens the menu. The choice
 * goes to UserSelected first and is stored only when that handler is absent or returns false.
 */
#include "live/StageMenuButton.h"

#include <QPointer>

#include "core/BrevantUIHelpers.h"
#include "platform/Ui.h"

// The lines "0|Input", "-" and "255|Output" get the ids 0, 1 and 255. A line whose prefix is no
// number keeps its whole text as the label.
QList<StageMenuButton::Item> StageMenuButton::ParseItems(const QString &menuItems)
{
    QList<Item> items;
    if (menuItems.isEmpty())
        return items;
    const QStringList lines = menuItems.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        Item item;
        item.id = i;
        item.label = line;
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (bar > 0) {
            bool number = false;
            const qlonglong id = line.left(bar).toLongLong(&number);
            if (number) {
                item.id = id;
                item.label = line.mid(bar + 1);
            }
        }
        item.separator = item.label == QLatin1String("-");
        items.append(item);
    }
    return items;
}

StageMenuButton::StageMenuButton(QWidget *parent) : platform::Canvas(parent) {}

void StageMenuButton::SetSelectedID(int64_t id)
{
    mSelectedID = id;
    update();
}

QString StageMenuButton::StringForID(int64_t id) const
{
    for (const Item &item : ParseItems(menuItems)) {
        // A separator's id is its line number, which can equal a real item's id, so it must be
        // skipped.
        if (!item.separator && item.id == id)
            return item.label;
    }
    return QStringLiteral("Unknown");
}

bool StageMenuButton::MouseDown(int, int)
{
    // The handlers and the open menu can run code that deletes this button, so it is checked
    // before its members are used again.
    QPointer<StageMenuButton> self(this);
    emit BuildMenu();
    if (!self)
        return false;
    const QList<Item> items = ParseItems(menuItems);
    QList<platform::PopupEntry> entries;
    mIcons.clear();
    for (const Item &item : items) {
        if (item.separator) {
            entries.append({QStringLiteral("-"), true, false});
            // A null image keeps mIcons in step with the entries.
            mIcons.append(QImage());
            continue;
        }
        bool enabled = true;
        bool checked = false;
        if (!ItemState || !ItemState(item.id, enabled, checked)) {
            // Undoes whatever a handler changed before it returned false.
            enabled = true;
            checked = item.id == mSelectedID;
        }
        entries.append({item.label, enabled, checked});
        mIcons.append(ItemIcon ? ItemIcon(item.label, item.id) : QImage());
    }
    const int chosen = platform::Ui::Current().PopupMenuEntries(entries, mapToGlobal(QPoint(0, height() + 3)));
    if (!self)
        return false;
    if (chosen >= 0 && chosen < items.size() && !items[chosen].separator && entries[chosen].enabled) {
        const int64_t id = items[chosen].id;
        if (!UserSelected || !UserSelected(id))
            SetSelectedID(id);
    }
    update();
    return true;
}

void StageMenuButton::Paint(platform::Graphics &g)
{
    QString title = MenuTitle ? MenuTitle() : QString();
    if (title.isEmpty())
        title = StringForID(mSelectedID);
    BrevantUIHelpers::DrawRoundButton(g, title, 0, 0, width(), height(), QColor(0x44, 0x44, 0x44),
                                      QColor(0x88, 0x88, 0x88), QColor(0xDD, 0xDD, 0xDD), true, false);
}
