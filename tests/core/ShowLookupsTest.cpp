#include <QMap>
#include <gtest/gtest.h>

#include "core/BrevantUIHelpers.h"

using namespace BrevantUIHelpers;

namespace {

// Integer settings by key path, as a configuration tree answers them.
struct FakeConfig {
    QMap<QString, int64_t> values;
    int64_t GetIntValue(const QString &path, int64_t defaultValue) const { return values.value(path, defaultValue); }
};

struct Range {
    int64_t first;
    int64_t count;
    bool operator==(const Range &) const = default;
};

Range Universe(const FakeConfig &config, int64_t n)
{
    Range r{99, 99};
    GetChannelsForUniverse(config, n, r.first, r.count);
    return r;
}

Range DisplayUniverse(const FakeConfig &config, int64_t n)
{
    Range r{99, 99};
    GetChannelsForDisplayUniverse(config, n, r.first, r.count);
    return r;
}

// Three universes: 512 channels, none, and a missing count.
FakeConfig ThreeUniverses()
{
    return FakeConfig{{{"dmx,universeCount", 3}, {"dmx,universes,0,channels", 512}, {"dmx,universes,1,channels", 0}}};
}

} // namespace

TEST(ShowLookups, ChannelRangesOfUniverses)
{
    const FakeConfig config = ThreeUniverses();
    EXPECT_EQ(Universe(config, 1), (Range{0, 512}));
    EXPECT_EQ(Universe(config, 2), (Range{512, 0}));
    EXPECT_EQ(Universe(config, 3), (Range{512, 512}));
    EXPECT_EQ(Universe(config, 4), (Range{-1, -1}));

    EXPECT_EQ(DisplayUniverse(config, 1), (Range{0, 512}));
    EXPECT_EQ(DisplayUniverse(config, 2), (Range{512, 512}));
    EXPECT_EQ(DisplayUniverse(config, 4), (Range{-1, -1}));

    const int64_t numbers[] = {1, 1, 2, 0, 0};
    for (int64_t i = 0; i < 5; ++i)
        EXPECT_EQ(UniverseNumberByIndex(config, i), numbers[i]) << i;
    EXPECT_EQ(UniverseNumberByIndex(config, -1), -1);
}

TEST(ShowLookups, NegativeCountsAreFullUniverses)
{
    const FakeConfig config{{{"dmx,universeCount", 3},
                             {"dmx,universes,0,channels", -5},
                             {"dmx,universes,1,channels", 24},
                             {"dmx,universes,2,channels", 100}}};
    EXPECT_EQ(Universe(config, 2), (Range{512, 24}));
    EXPECT_EQ(Universe(config, 3), (Range{536, 100}));
    EXPECT_EQ(DisplayUniverse(config, 3), (Range{536, 100}));
}

TEST(ShowLookups, WithoutUniverseCountNothingIsFound)
{
    const FakeConfig config;
    for (int64_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(Universe(config, n), (Range{-1, -1}));
        EXPECT_EQ(DisplayUniverse(config, n), (Range{-1, -1}));
    }
    for (int64_t i = 0; i <= 3; ++i)
        EXPECT_EQ(UniverseNumberByIndex(config, i), 0);
}

TEST(ShowLookups, LeadingEmptyUniverseHasNoNumber)
{
    const FakeConfig config{{{"dmx,universeCount", 2}, {"dmx,universes,0,channels", 0}}};
    EXPECT_EQ(UniverseNumberByIndex(config, 0), 0);
    EXPECT_EQ(UniverseNumberByIndex(config, 1), 1);
    EXPECT_EQ(DisplayUniverse(config, 1), (Range{0, 512}));
}

TEST(ShowLookups, IndicatorKeys)
{
    const char *const keys[] = {"user1", "user2", "user3", "user4", "on", "off", "mixed", "locked"};
    for (int state = 0; state < 8; ++state) {
        EXPECT_EQ(GetIndicatorPropertyName(state, false), keys[state]);
        EXPECT_EQ(GetIndicatorPropertyName(state, true), QString(keys[state]) + "Color");
    }
    EXPECT_EQ(GetIndicatorPropertyName(8, false), "");
    EXPECT_EQ(GetIndicatorPropertyName(8, true), "");
    EXPECT_EQ(GetIndicatorPropertyName(-1, true), "");
}

TEST(ShowLookups, TargetNounsAndFirstNumbers)
{
    const std::tuple<int64_t, QString, int64_t> cases[] = {
        {0, "", 1},           {1, "Channel", 1}, {7, "Group", 0},    {9, "Station", 0}, {11, "Universe", 1},
        {12, "Interface", 0}, {13, "Preset", 1}, {14, "Page", 0},    {999, "Channel*", 1}, {15, "?", 1},
        {-1, "?", 1},
    };
    for (const auto &[type, noun, base] : cases) {
        EXPECT_EQ(GetTargetName(type), noun) << type;
        EXPECT_EQ(GetTargetBaseIndex(type), base) << type;
    }
}

TEST(ShowLookups, ScriptOnOneLine)
{
    EXPECT_EQ(MakeSingleLineKelscript("GO 1\r\n\r\n  FADE 2"), QString::fromUtf8("GO 1\u21A9 FADE 2"));
    EXPECT_EQ(MakeSingleLineKelscript(" \r\n\t\n  "), "");
    EXPECT_EQ(MakeSingleLineKelscript("GO 1"), "GO 1");
    EXPECT_EQ(MakeSingleLineKelscript("A\rB\nC\t"), QString::fromUtf8("A\u21A9 B\u21A9 C"));
    EXPECT_EQ(MakeSingleLineKelscript("").toUtf8(), QByteArray());
    EXPECT_EQ(MakeSingleLineKelscript("a\nb").toUtf8(), QByteArray("a\xE2\x86\xA9 b"));
}

TEST(ShowLookups, Pin)
{
    EXPECT_EQ(Pin(5, 10, 20), 10);
    EXPECT_EQ(Pin(25, 10, 20), 20);
    EXPECT_EQ(Pin(15, 10, 20), 15);
    EXPECT_EQ(Pin(5, 10, 0), 10);
    EXPECT_EQ(Pin(15, 10, 0), 0);
}
