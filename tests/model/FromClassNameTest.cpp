/*
 * Checks the factory that turns a class name into a new resource: which names it accepts, what
 * state the object starts in, and whether its binary record survives copying and cutting. Makes<T>
 * carries the name checks, while the other tests call Resource::FromClassName directly and
 * downcast only where they need fields of one kind. The truncation test stays on the base pointer,
 * so one loop serves all the kinds it lists.
 */
#include <gtest/gtest.h>

#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/RuleResource.h"
#include "model/StationResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "model/TriggerResource.h"
#include "model/ZoneResource.h"

namespace {
// Demands three things at once: an object came back, it really is a T, and its resID is -1. The
// null test stands first, so resID is not read when the name was unknown.
template <typename T> bool Makes(const char *name)
{
    std::shared_ptr<Resource> made = Resource::FromClassName(QLatin1String(name));
    return made && std::dynamic_pointer_cast<T>(made) && made->resID == -1;
}
} // namespace

TEST(FromClassNameTest, MakesEveryKindIgnoringCase)
{
    // Three spellings differ from the class name in case: all small here, all capitals for the
    // group, and a small first letter for the station.
    EXPECT_TRUE(Makes<CueResource>("cueresource"));
    EXPECT_TRUE(Makes<DMXTrigResource>("DMXTrigResource"));
    EXPECT_TRUE(Makes<GroupResource>("GROUPRESOURCE"));
    EXPECT_TRUE(Makes<MacroResource>("MacroResource"));
    EXPECT_TRUE(Makes<OutputResource>("OutputResource"));
    EXPECT_TRUE(Makes<PageResource>("PageResource"));
    EXPECT_TRUE(Makes<PortResource>("PortResource"));
    EXPECT_TRUE(Makes<RuleResource>("RuleResource"));
    EXPECT_TRUE(Makes<StationResource>("stationResource"));
    EXPECT_TRUE(Makes<TimecodeResource>("TimecodeResource"));
    EXPECT_TRUE(Makes<TimerResource>("TimerResource"));
    EXPECT_TRUE(Makes<TriggerResource>("TriggerResource"));
    EXPECT_TRUE(Makes<ZoneResource>("ZoneResource"));
}

TEST(FromClassNameTest, UsesEachKindsOwnConstructor)
{
    auto dmx = std::dynamic_pointer_cast<DMXTrigResource>(Resource::FromClassName(QStringLiteral("DMXTrigResource")));
    // Zeroed fields could not give 128 here, nor 255 for fn below, so these values show that the
    // kind's own constructor ran.
    EXPECT_EQ(dmx->rangeLow, 128);
    auto port = std::dynamic_pointer_cast<PortResource>(Resource::FromClassName(QStringLiteral("PortResource")));
    EXPECT_TRUE(port->IsEmpty());
    auto rule = std::dynamic_pointer_cast<RuleResource>(Resource::FromClassName(QStringLiteral("RuleResource")));
    EXPECT_FALSE(rule->ruleStr.isEmpty());
    auto timer = std::dynamic_pointer_cast<TimerResource>(Resource::FromClassName(QStringLiteral("TimerResource")));
    EXPECT_EQ(timer->enabled, 1);
    auto trigger = std::dynamic_pointer_cast<TriggerResource>(Resource::FromClassName(QStringLiteral("TriggerResource")));
    EXPECT_EQ(trigger->resType, 0);
    EXPECT_EQ(trigger->fn, 255);
    auto cue = std::dynamic_pointer_cast<CueResource>(Resource::FromClassName(QStringLiteral("CueResource")));
    EXPECT_EQ(cue->levels.size(), 2048);
    auto zone = std::dynamic_pointer_cast<ZoneResource>(Resource::FromClassName(QStringLiteral("ZoneResource")));
    EXPECT_EQ(zone->mask.size(), 2048);
}

TEST(FromClassNameTest, UnknownNamesMakeNothing)
{
    // Ignoring case is the only leniency: the base class name, an empty name, a trailing space and
    // a bare prefix must all give null.
    for (const char *name : {"Resource", "", "CueResource ", "Cue"})
        EXPECT_EQ(Resource::FromClassName(QLatin1String(name)), nullptr) << name;
}

// Every binary kind: the station keeps text and is tested on its own.
TEST(FromClassNameTest, EveryKindSurvivesItsOwnRecordAndAnyTruncation)
{
    const char *names[] = {"CueResource", "DMXTrigResource", "GroupResource", "MacroResource",
                           "OutputResource", "PageResource", "PortResource", "RuleResource",
                           "TimecodeResource", "TimerResource", "TriggerResource", "ZoneResource"};
    for (const char *name : names) {
        std::shared_ptr<Resource> made = Resource::FromClassName(QLatin1String(name));
        QByteArray record = made->StringValue();
        ASSERT_FALSE(record.isEmpty()) << name;
        auto copy = made->Clone();
        EXPECT_TRUE(copy->valid) << name;
        EXPECT_EQ(copy->StringValue(), record) << name;
        // Cuts fall at 0, 7, 14 and so on, on odd and even offsets alike. A fresh target per cut
        // keeps an earlier read from hiding a failure. The empty cut must be refused, and a cut of
        // 7 bytes or more accepted, however many fields are missing.
        for (qsizetype length = 0; length <= record.size(); length += 7) {
            auto target = made->NewInstance();
            target->StringValue(record.left(length));
            EXPECT_EQ(target->valid, length >= 2) << name << " cut at " << length;
        }
    }
}
