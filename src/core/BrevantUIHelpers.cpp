#include "core/BrevantUIHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/StringExtensions.h"

namespace BrevantUIHelpers {

namespace {

int64_t UniverseCount(const IntSetting &config)
{
    return config(QStringLiteral("dmx,universeCount"), -1);
}

// Channel count of entry index as stored; -1 when missing.
int64_t StoredChannels(const IntSetting &config, int64_t index)
{
    return config(QStringLiteral("dmx,universes,") + QString::number(index) + QStringLiteral(",channels"), -1);
}

constexpr int64_t kChannelsPerUniverse = 512;
// Entries read one by one at most; more stand in no valid file.
constexpr int64_t kMostEntriesRead = 65536;

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b)
        return std::numeric_limits<int64_t>::max();
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b)
        return std::numeric_limits<int64_t>::min();
    return a + b;
}

} // namespace

int64_t AllocatedChannels(const IntSetting &config)
{
    const int64_t channels = config(QStringLiteral("dmx,channelCount"), -1);
    return channels < 0 ? kChannelsPerUniverse : channels;
}

int64_t TotalChannelsUsed(const IntSetting &config)
{
    const int64_t count = UniverseCount(config);
    if (count <= 0)
        return 0;
    const int64_t read = std::min(count, kMostEntriesRead);
    int64_t total = 0;
    for (int64_t i = 0; i < read; ++i) {
        const int64_t channels = StoredChannels(config, i);
        total = SaturatingAdd(total, channels < 0 ? kChannelsPerUniverse : channels);
    }
    const int64_t rest = count - read;
    if (rest > std::numeric_limits<int64_t>::max() / kChannelsPerUniverse)
        return std::numeric_limits<int64_t>::max();
    return SaturatingAdd(total, rest * kChannelsPerUniverse);
}

void GetChannelsForUniverse(const IntSetting &config, int64_t n, int64_t &first, int64_t &count)
{
    const int64_t universes = UniverseCount(config);
    if (universes < n) {
        first = count = -1;
        return;
    }
    first = 0;
    for (int64_t i = 1; i <= universes; ++i) {
        const int64_t channels = StoredChannels(config, i - 1);
        count = channels < 0 ? kChannelsPerUniverse : channels;
        if (i == n)
            return;
        first += count;
    }
}

void GetChannelsForDisplayUniverse(const IntSetting &config, int64_t n, int64_t &first, int64_t &count)
{
    const int64_t universes = UniverseCount(config);
    if (universes < n) {
        first = count = -1;
        return;
    }
    first = 0;
    int64_t display = 1;
    for (int64_t i = 1; i <= universes; ++i) {
        count = StoredChannels(config, i - 1);
        if (count == 0)
            continue;
        if (count < 0)
            count = kChannelsPerUniverse;
        if (display == n)
            return;
        first += count;
        ++display;
    }
}

int64_t UniverseNumberByIndex(const IntSetting &config, int64_t i)
{
    const int64_t universes = UniverseCount(config);
    if (i >= universes)
        return 0;
    int64_t number = 0;
    for (int64_t entry = 0; entry < universes; ++entry) {
        if (StoredChannels(config, entry) != 0)
            ++number;
        if (entry == i)
            return number;
    }
    return -1;
}

QString GetIndicatorPropertyName(int64_t state, bool color)
{
    static const char *const keys[] = {"user1", "user2", "user3", "user4", "on", "off", "mixed", "locked"};
    if (state < 0 || state > 7)
        return QString();
    QString key = QString::fromLatin1(keys[state]);
    return color ? key + QStringLiteral("Color") : key;
}

QString GetTargetName(int64_t type)
{
    static const char *const nouns[] = {"",          "Channel",  "Button",  "Contact",  "Output",
                                        "Fixture",   "Device",   "Group",   "Playback", "Station",
                                        "Indicator", "Universe", "Interface", "Preset", "Page"};
    if (type >= 0 && type <= 14)
        return QString::fromLatin1(nouns[type]);
    if (type == 999)
        return QStringLiteral("Channel*");
    return QStringLiteral("?");
}

int64_t GetTargetBaseIndex(int64_t type)
{
    return type == 7 || type == 9 || type == 12 || type == 14 ? 0 : 1;
}

QString MakeSingleLineKelscript(const QString &script)
{
    QString text = script;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList kept;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = StringExtensions::Trim(line, QStringLiteral(" \t"));
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    return kept.join(QStringLiteral("\u21A9 "));
}

int64_t LevelFromPercent(double percent)
{
    // Bounded first: rounding a number beyond the integers is undefined.
    constexpr double kBound = 1e15;
    const double level = std::isnan(percent) ? 0.0 : std::clamp(percent * 255.0 / 100.0, -kBound, kBound);
    return int64_t(std::llround(level));
}

int64_t PercentFromLevel(int64_t level)
{
    return int64_t(std::llround(double(level) * 100.0 / 255.0));
}

int64_t Pin(int64_t value, int64_t low, int64_t high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

} // namespace BrevantUIHelpers
