#pragma once
#include <QString>
#include <QVariant>

namespace platform {
class ListBox;
class PopupMenu;
} // namespace platform

namespace ListBoxExtensions {

// The first selected row; -1 when none is.
int FirstSelectedRow(const platform::ListBox &list);
// The first row whose tag equals tag; -1 when none does.
int RowWithTag(const platform::ListBox &list, const QVariant &tag);
// Selects the first row whose text equals text, ignoring case; without one the selection stays.
void SelectByText(platform::PopupMenu &popup, const QString &text);

} // namespace ListBoxExtensions
