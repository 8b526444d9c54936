/*
 * Searches run from row 0 upwards and stop at the first match, so the lowest of several equal rows
 * wins. An empty list gives -1, or leaves the popup as it was.
 */
#include "ListBoxExtensions.h"

#include "base/Text.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"

namespace ListBoxExtensions {

int FirstSelectedRow(const platform::ListBox &list)
{
    for (int row = 0; row < list.ListCount(); ++row)
        if (list.Selected(row))
            return row;
    return -1;
}

int RowWithTag(const platform::ListBox &list, const QVariant &tag)
{
    for (int row = 0; row < list.ListCount(); ++row)
        if (list.RowTag(row) == tag)
            return row;
    return -1;
}

void SelectByText(platform::PopupMenu &popup, const QString &text)
{
    for (int row = 0; row < popup.ListCount(); ++row)
        if (platform::SameText(popup.RowText(row), text)) {
            popup.SetListIndex(row);
            // Without this return a later row with the same text would take the selection.
            return;
        }
}

} // namespace ListBoxExtensions
