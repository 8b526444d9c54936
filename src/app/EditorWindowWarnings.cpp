// The show's warning flags, worked out from /show.cfg: the window shows them as a badge on the DMX
// set-up item.
#include "app/EditorWindow.h"
#include "app/EditorWindowPictures.h"
#include "controls/NQSourceList.h"

void EditorWindow::WarningsChangedObserverAdd(WarningsChangedObserver *observer)
{
    mObservers.AddWarningsObserver(observer);
}

void EditorWindow::WarningsChangedObserverRemove(WarningsChangedObserver *observer)
{
    mObservers.RemoveWarningsObserver(observer);
}

void EditorWindow::WarningsChanged(uint32_t flags)
{
    SetStatusBadge(mDMXItem, (flags & (ShowConfigObservers::kPortWarning | ShowConfigObservers::kChannelWarning)) != 0);
}

void EditorWindow::SetStatusBadge(const NQSourceListItem::Ptr &item, bool on)
{
    if (!item)
        return;
    const NQSourceListItem::Picture badge = EditorWindowPictures::Picture(QStringLiteral("Bullet_Warning"));
    const bool changed = on ? item->BadgeAdd(badge, true) : item->BadgeRemove(badge);
    if (!changed)
        return;
    const int64_t row = mSourceList->RowNumberOfItem(item);
    if (row >= 0)
        mSourceList->InvalidateCell(int(row), 0);
}
