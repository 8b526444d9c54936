#pragma once
#include <QString>

class QWidget;

// Choosing an item of the navigation list of the window that shows a page, as the user's click
// does: the window then shows that item's page.
namespace ZoneNavigation {

// Finds the item named name under the item or section named parentName, letters compared without
// regard to case. False, and nothing chosen, when the window has no such item.
bool SelectItemByName(QWidget *page, const QString &name, const QString &parentName);

} // namespace ZoneNavigation
