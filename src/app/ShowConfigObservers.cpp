/*
 * Keeps two independent observer lists, one for the configuration and one for the warning flags
 * worked out from it. An observer is called once on joining, before it is in the list, and again
 * on each matching notification. Warning flags are not stored: WarningFlags asks mConfig for the
 * current configuration and computes them afresh. NotifyConfig passes on the pointer it is given
 * and does not send warnings, so a caller that wants both told calls both.
 */
#include "app/ShowConfigObservers.h"

#include <utility>

#include "core/BrevantUIHelpers.h"
#include "model/LibConfig.h"
#include "panels/ConfigChangedObserver.h"
#include "panels/WarningsChangedObserver.h"

namespace {

// The model whose ports A and C are DMX inputs and B and D outputs; 0 is the generic device.
constexpr int64_t kInputOutputModel = 224;
constexpr int64_t kDirectionOff = 0, kDirectionInput = 1, kDirectionOutput = 2;

} // namespace

ShowConfigObservers::ShowConfigObservers(ConfigSource config) : mConfig(std::move(config)) {}

template <typename T> ShowConfigObservers::Observer<T> ShowConfigObservers::MakeObserver(T *observer)
{
    Observer<T> entry;
    entry.observer = observer;
    // The observer interface need not derive from QObject, so the cast looks at the real object.
    // guarded records that a guard was set: a null guard then means destroyed, while an observer
    // that is no QObject counts as alive until it is removed and must leave before it dies.
    if (auto *object = dynamic_cast<QObject *>(observer)) {
        entry.guard = object;
        entry.guarded = true;
    }
    return entry;
}

template <typename T> void ShowConfigObservers::RemoveObserver(QList<Observer<T>> &list, T *observer)
{
    // Dead entries go first, since a new observer can sit at a destroyed one's address and would
    // otherwise match the stale entry. Only the first match is removed, so an observer added twice
    // must be removed twice.
    list.removeIf([](const Observer<T> &entry) { return !entry.Alive(); });
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].observer == observer) {
            list.removeAt(i);
            return;
        }
    }
}

void ShowConfigObservers::AddConfigObserver(ConfigChangedObserver *observer)
{
    if (!observer)
        return;
    // With no configuration the observer is not called yet, but it still joins.
    if (const std::shared_ptr<LibConfig::Config> config = mConfig())
        observer->ConfigChanged(config);
    mConfigObservers.append(MakeObserver(observer));
}

void ShowConfigObservers::RemoveConfigObserver(ConfigChangedObserver *observer)
{
    RemoveObserver(mConfigObservers, observer);
}

void ShowConfigObservers::NotifyConfig(const std::shared_ptr<LibConfig::Config> &config)
{
    // The length is read again before each call: observers join and leave while told.
    for (qsizetype i = 0; i < mConfigObservers.size(); ++i) {
        // A copy, because the call may change the list and a reference into it would dangle.
        const Observer<ConfigChangedObserver> entry = mConfigObservers[i];
        if (entry.Alive())
            entry.observer->ConfigChanged(config);
    }
    mConfigObservers.removeIf([](const Observer<ConfigChangedObserver> &entry) { return !entry.Alive(); });
}

void ShowConfigObservers::AddWarningsObserver(WarningsChangedObserver *observer)
{
    if (!observer)
        return;
    // Told even when there is no configuration; the flags are then 0.
    observer->WarningsChanged(WarningFlags());
    mWarningsObservers.append(MakeObserver(observer));
}

void ShowConfigObservers::RemoveWarningsObserver(WarningsChangedObserver *observer)
{
    RemoveObserver(mWarningsObservers, observer);
}

void ShowConfigObservers::NotifyWarnings()
{
    // Worked out once, so the whole round gets the same flags.
    const uint32_t flags = WarningFlags();
    // The length is read again before each call: observers join and leave while told.
    for (qsizetype i = 0; i < mWarningsObservers.size(); ++i) {
        const Observer<WarningsChangedObserver> entry = mWarningsObservers[i];
        if (entry.Alive())
            entry.observer->WarningsChanged(flags);
    }
    mWarningsObservers.removeIf([](const Observer<WarningsChangedObserver> &entry) { return !entry.Alive(); });
}

int64_t ShowConfigObservers::TotalChannelsUsed(const LibConfig::Config &config)
{
    return BrevantUIHelpers::TotalChannelsUsed(config);
}

uint32_t ShowConfigObservers::WarningFlags() const
{
    const std::shared_ptr<LibConfig::Config> config = mConfig();
    if (!config)
        return 0;
    const LibConfig::Config &c = *config;
    const int64_t model = c.GetIntValue(QStringLiteral("preferredModel"), 0);
    const int64_t universeCount = c.GetIntValue(QStringLiteral("dmx,universeCount"), -1);
    uint32_t flags = 0;
    // Using exactly what is reserved is fine: 512 reserved and 512 used sets nothing, 513 used
    // sets the flag.
    if (BrevantUIHelpers::AllocatedChannels(c) < TotalChannelsUsed(c))
        flags |= kChannelWarning;
    for (int port = 0; port < 4; ++port) {
        const int64_t universe = c.GetIntValue(QStringLiteral("dmx,ports,%1,universe").arg(port), -1);
        const int64_t direction = c.GetIntValue(QStringLiteral("dmx,ports,%1,direction").arg(port), -1);
        // With a count of 4, universe 4 passes and universe 5 warns. A direction of -1 is not off,
        // so such a port is checked too.
        if (direction != kDirectionOff && universeCount < universe)
            flags |= kPortWarning;
        // Ports A and C (0, 2) can only receive there, B and D (1, 3) only send.
        const bool evenPort = port % 2 == 0;
        // Port 0 with direction 2 or port 1 with direction 1 warns; other models skip this test.
        // Together with the channel warning the result is 1 | 4 = 5.
        if ((model == kInputOutputModel || model == 0)
            && ((evenPort && direction == kDirectionOutput) || (!evenPort && direction == kDirectionInput)))
            flags |= kPortWarning;
    }
    return flags;
}
