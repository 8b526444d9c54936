/*
 * Collects entries and hands them to the current Ui, then turns the row it answers back into an
 * entry.
 */
#include "platform/ContextualMenu.h"

#include "platform/Ui.h"

namespace platform {

void ContextualMenu::Append(const QString &text, const QVariant &tag, bool enabled, bool checked)
{
    mItems.append({text, tag, enabled, checked});
}

const ContextualMenu::Item *ContextualMenu::Popup(const QPoint &globalPosition) const
{
    if (mItems.isEmpty())
        return nullptr;
    QList<PopupEntry> entries;
    // One row for each item, separators included, so the answer indexes mItems directly.
    for (const Item &item : mItems)
        entries.append({item.text, item.enabled && !item.IsSeparator(), item.checked, {}});
    int chosen = Ui::Current().PopupMenuEntries(entries, globalPosition);
    if (chosen < 0 || chosen >= mItems.size())
        return nullptr;
    const Item &item = mItems.at(chosen);
    if (item.IsSeparator() || !item.enabled)
        return nullptr;
    // Points into mItems, so it must not be kept past a later Append or the menu's end.
    return &item;
}

} // namespace platform
