/*
 * Walks from a page to its window, to the source list in it, to the named item, and selects that
 * item, stopping with false at the first step that finds nothing.
 */
#include "editors/zones/ZoneNavigation.h"

#include <QWidget>

#include "controls/NQSourceList.h"

namespace ZoneNavigation {

bool SelectItemByName(QWidget *page, const QString &name, const QString &parentName)
{
    QWidget *window = page ? page->window() : nullptr;
    auto *navigation = window ? window->findChild<NQSourceList *>() : nullptr;
    if (!navigation)
        return false;
    const NQSourceList::Item item = navigation->ChildWithParent(name, parentName);
    if (!item)
        return false;
    navigation->SelectItem(item);
    return true;
}

} // namespace ZoneNavigation
