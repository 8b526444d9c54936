#pragma once
#include <QString>
#include <cstdint>
#include <concepts>
#include <functional>

// The lookups with which views turn show configuration and device codes into what they display; their
// drawing helpers are in controls/BrevantUIDrawing.h.
namespace BrevantUIHelpers {

// Reads an integer setting by key path, answering the default when it is missing.
using IntSetting = std::function<int64_t(const QString &path, int64_t defaultValue)>;

// Universe n (from 1): its first channel (from 0, over all universes) and its channel count;
// both -1 when n is beyond "dmx,universeCount". A missing or negative count is 512.
void GetChannelsForUniverse(const IntSetting &config, int64_t n, int64_t &first, int64_t &count);
// The same for the n-th universe that has channels.
void GetChannelsForDisplayUniverse(const IntSetting &config, int64_t n, int64_t &first, int64_t &count);
// The channels the show allocates ("dmx,channelCount"); a missing or negative count is 512, one universe.
int64_t AllocatedChannels(const IntSetting &config);
// The channels the universe entries patch, a missing or negative count 512; saturates, and a count of
// entries beyond what a file can hold adds 512 for each without reading it.
int64_t TotalChannelsUsed(const IntSetting &config);
// How many universes with channels entries 0 to i hold; 0 when i is beyond the count, -1 when negative.
int64_t UniverseNumberByIndex(const IntSetting &config, int64_t i);

// A configuration tree: anything with GetIntValue(path, default), such as LibConfig::Config.
template <typename C>
concept IntConfiguration = requires(const C &c) {
    { c.GetIntValue(QString(), int64_t(0)) } -> std::convertible_to<int64_t>;
};

// The same lookups on a configuration tree.
template <IntConfiguration Configuration> IntSetting Settings(const Configuration &config)
{
    return [&config](const QString &path, int64_t defaultValue) { return config.GetIntValue(path, defaultValue); };
}
template <IntConfiguration Configuration>
void GetChannelsForUniverse(const Configuration &config, int64_t n, int64_t &first, int64_t &count)
{
    GetChannelsForUniverse(Settings(config), n, first, count);
}
template <IntConfiguration Configuration>
void GetChannelsForDisplayUniverse(const Configuration &config, int64_t n, int64_t &first, int64_t &count)
{
    GetChannelsForDisplayUniverse(Settings(config), n, first, count);
}
template <IntConfiguration Configuration> int64_t AllocatedChannels(const Configuration &config)
{
    return AllocatedChannels(Settings(config));
}
template <IntConfiguration Configuration> int64_t TotalChannelsUsed(const Configuration &config)
{
    return TotalChannelsUsed(Settings(config));
}
template <IntConfiguration Configuration> int64_t UniverseNumberByIndex(const Configuration &config, int64_t i)
{
    return UniverseNumberByIndex(Settings(config), i);
}

// The station key of an indicator state 0 to 7 ("on", "offColor"...); empty for other states.
QString GetIndicatorPropertyName(int64_t state, bool color);
// The noun of a command target type ("Channel", "Group"...); "?" for an unknown type.
QString GetTargetName(int64_t type);
// The number of the first object of a target type: 0 for groups, stations, interfaces and pages.
int64_t GetTargetBaseIndex(int64_t type);
// A script on one line: lines trimmed, empty ones dropped, joined by "↩ ".
QString MakeSingleLineKelscript(const QString &script);
// A level 0 to 255 for a percent 0 to 100, and back, each to the nearest: every whole percent reads
// back as it was given. Values outside the ranges scale the same way.
int64_t LevelFromPercent(double percent);
int64_t PercentFromLevel(int64_t level);
// low when value < low, else high when value > high, else value.
int64_t Pin(int64_t value, int64_t low, int64_t high);

} // namespace BrevantUIHelpers
