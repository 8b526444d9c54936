// The show's warning flags, worked out from /show.cfg, and their observers; the window itself shows
// them as a badge on the DMX set-up item.
#include "app/EditorWindow.h"
#include "app/EditorWindowPictures.h"
#include "controls/NQSourceList.h"
#include "core/BrevantUIHelpers.h"
#include "device/QVShowConfig.h"
#include "model/LibConfig.h"

namespace {

constexpr uint32_t kPortWarning = 1;
constexpr uint32_t kChannelWarning = 4;
// The model whose ports A and C are DMX inputs and B and D outputs; 0 is the generic device.
constexpr int64_t kInputOutputModel = 224;
constexpr int64_t kDirectionOff = 0, kDirectionInput = 1, kDirectionOutput = 2;

} // namespace

int64_t EditorWindow::GetTotalChannelsUsed(const LibConfig::Config &config)
{
    return BrevantUIHelpers::TotalChannelsUsed(config);
}

uint32_t EditorWindow::GetWarningFlags() const
{
    if (!mConfig || !mConfig->config)
        return 0;
    const LibConfig::Config &c = *mConfig->config;
    const int64_t model = c.GetIntValue(QStringLiteral("preferredModel"), 0);
    const int64_t universeCount = c.GetIntValue(QStringLiteral("dmx,universeCount"), -1);
    uint32_t flags = 0;
    if (BrevantUIHelpers::AllocatedChannels(c) < GetTotalChannelsUsed(c))
        flags |= kChannelWarning;
    for (int port = 0; port < 4; ++port) {
        const int64_t universe = c.GetIntValue(QStringLiteral("dmx,ports,%1,universe").arg(port), -1);
        const int64_t direction = c.GetIntValue(QStringLiteral("dmx,ports,%1,direction").arg(port), -1);
        if (direction != kDirectionOff && universeCount < universe)
            flags |= kPortWarning;
        // Ports A and C (0, 2) can only receive there, B and D (1, 3) only send.
        const bool evenPort = port % 2 == 0;
        if ((model == kInputOutputModel || model == 0)
            && ((evenPort && direction == kDirectionOutput) || (!evenPort && direction == kDirectionInput)))
            flags |= kPortWarning;
    }
    return flags;
}

void EditorWindow::WarningsChangedObserverAdd(WarningsChangedObserver *observer)
{
    if (!observer)
        return;
    observer->WarningsChanged(GetWarningFlags());
    mWarningsObservers.append(MakeObserver(observer));
}

void EditorWindow::WarningsChangedObserverRemove(WarningsChangedObserver *observer)
{
    RemoveObserver(mWarningsObservers, observer);
}

void EditorWindow::WarningsChangedObserversNotify()
{
    const uint32_t flags = GetWarningFlags();
    // The length is read again before each call: observers join and leave while told.
    for (qsizetype i = 0; i < mWarningsObservers.size(); ++i) {
        const Observer<WarningsChangedObserver> entry = mWarningsObservers[i];
        if (entry.Alive())
            entry.observer->WarningsChanged(flags);
    }
    mWarningsObservers.removeIf([](const Observer<WarningsChangedObserver> &entry) { return !entry.Alive(); });
}

void EditorWindow::WarningsChanged(uint32_t flags)
{
    SetStatusBadge(mDMXItem, (flags & (kPortWarning | kChannelWarning)) != 0);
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
