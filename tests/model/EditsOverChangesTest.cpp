// The user's edits of a record laid over another client's change to its file: the fields the user
// changed keep the edits, every other field takes what the file holds now.
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/RuleResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "model/TriggerResource.h"
#include "model/ZoneResource.h"

namespace {

// One row of the test table. The functions work on the Resource base class, so the same tests can
// run over every kind without knowing its fields.
struct MergedKind {
    const char *name;
    // The record as the user found it, every field set.
    std::function<std::shared_ptr<Resource>()> base;
    // Another client's change: every field of the record, the one the user edits included.
    std::function<void(Resource &)> otherClient;
    // The user's edit of one field, to a value the other client did not write.
    std::function<void(Resource &)> user;
};

// GoogleTest finds this overload by argument lookup and prints the kind's name in its messages;
// without it, a failure would show the struct as raw bytes.
void PrintTo(const MergedKind &kind, std::ostream *out)
{
    *out << kind.name;
}

// The cast is to a reference, so a row that names the wrong kind throws std::bad_cast instead of
// changing nothing unnoticed.
template <class Kind>
Kind &As(Resource &res)
{
    return dynamic_cast<Kind &>(res);
}

// The record as read from its file, as a page holds it.
template <class Kind>
std::shared_ptr<Resource> Made(const std::function<void(Kind &)> &fill)
{
    auto record = std::make_shared<Kind>();
    record->resID = 7;
    fill(*record);
    // The clone is returned, not the filled object, so a row's base holds what a copy keeps and
    // compares evenly with the further clones made from it.
    return record->Clone();
}

// Fills only the first byte and leaves the rest zero, so count must be at least 1. Channels(0xF0,
// 2) is a 16-channel mask with channels 1 to 4 set, and 0x0F sets 5 to 8.
QByteArray Channels(int byte, int count)
{
    QByteArray mask(count, '\0');
    mask[0] = char(byte);
    return mask;
}

// Each row gives the field the user edits three different values: one in base, one from the other
// client and one from the user, such as "House", "Other" and "Typed". If two were equal, a merge
// that took the wrong side could still pass. A new kind needs a row here, with a name of letters,
// digits or underscores, since it becomes part of the test name.
const MergedKind kMergedKinds[] = {
    {"Macro",
     [] {
         return Made<MacroResource>([](MacroResource &m) {
             m.name = "House";
             m.action = "GO 1";
             m.showInMenu = 0;
         });
     },
     [](Resource &r) {
         auto &m = As<MacroResource>(r);
         m.name = "Other";
         m.action = "GO 7";
         m.showInMenu = 1;
     },
     [](Resource &r) { As<MacroResource>(r).name = "Typed"; }},
    {"Timer",
     [] {
         return Made<TimerResource>([](TimerResource &t) {
             t.name = "Dusk";
             t.activateAction = "GO 1";
             t.deactivateAction = "RELEASE 1";
             t.time = 3600;
             t.offType = 1;
             t.offTime = 7200;
         });
     },
     [](Resource &r) {
         auto &t = As<TimerResource>(r);
         t.name = "Other";
         t.enabled = 0;
         t.timerType = 2;
         t.time = 60;
         t.offType = 2;
         t.offTime = 90;
         t.repeatSeconds = TimerResource::kHourlySchedule;
         t.hourlySchedule = {5, 65};
         t.activateAction = "GO 7";
         t.deactivateAction = "RELEASE 7";
         t.dayType = TimerResource::kPatternDays;
         t.day1_dotw = 0x7C;
         t.day1_weeks = 3;
         t.day1_months = 0xFFF0;
         t.day1_days = 0xFFFFFFFEu;
         t.day1_year = 0xFFFFFFFFu;
         t.day2_dotw = 0x02;
         t.day2_weeks = 1;
         t.day2_months = 0x0010;
         t.day2_days = 0x00000002u;
         t.day2_year = 2030;
     },
     [](Resource &r) { As<TimerResource>(r).name = "Typed"; }},
    {"Timecode",
     [] {
         return Made<TimecodeResource>([](TimecodeResource &t) {
             t.name = "Downbeat";
             t.action = "GO 1";
         });
     },
     [](Resource &r) {
         As<TimecodeResource>(r).name = "Other";
         As<TimecodeResource>(r).action = "GO 7";
     },
     [](Resource &r) { As<TimecodeResource>(r).name = "Typed"; }},
    {"Rule",
     [] {
         return Made<RuleResource>([](RuleResource &rule) {
             rule.name = "Power On";
             // A \x escape takes in every hex digit that follows. These end where they should
             // because T and G are not hex digits; text starting with A to F or a digit would need
             // the literal split.
             rule.ruleStr = QStringLiteral("W:101\x1d\x1dT:901\x1fGO 1");
         });
     },
     [](Resource &r) {
         As<RuleResource>(r).name = "Other";
         As<RuleResource>(r).ruleStr = QStringLiteral("W:101\x1d\x1dT:901\x1fGO 7");
     },
     [](Resource &r) { As<RuleResource>(r).name = "Typed"; }},
    {"DMXTrigger",
     [] {
         return Made<DMXTrigResource>([](DMXTrigResource &d) {
             d.name = "Desk Fader";
             d.channel = 1;
             d.rules = {QStringLiteral("W:101\x1d\x1dT:901\x1fGO 1")};
         });
     },
     [](Resource &r) {
         // An act-on-change trigger stores its script and delay; the others change the object only.
         auto &d = As<DMXTrigResource>(r);
         d.name = "Other";
         d.channel = 9;
         d.mode = DMXTrigResource::kActOnChange;
         d.delay = 40;
         d.action = "GO 7";
         d.rules = {};
     },
     [](Resource &r) { As<DMXTrigResource>(r).name = "Typed"; }},
    {"Group",
     [] {
         return Made<GroupResource>([](GroupResource &g) {
             g.name = "Front";
             g.mask(Channels(0xF0, 2));
         });
     },
     [](Resource &r) {
         As<GroupResource>(r).name = "Other";
         As<GroupResource>(r).mask(Channels(0x0F, 4));
     },
     [](Resource &r) { As<GroupResource>(r).name = "Typed"; }},
    {"Cue",
     [] {
         return Made<CueResource>([](CueResource &c) {
             c.name = "Blackout";
             // Channel count, mask and levels have to agree: 16 channels need 2 mask bytes and 16
             // levels. The other client moves all three to 32 together, so a merge that mixed the
             // sides would give different bytes.
             c.channels = 16;
             c.mask = Channels(0xF0, 2);
             c.levels = QByteArray(16, char(255));
             c.fadeUpTime = 3;
         });
     },
     [](Resource &r) {
         auto &c = As<CueResource>(r);
         c.name = "Opening";
         c.channels = 32;
         c.mask = Channels(0x0F, 4);
         c.levels = QByteArray(32, char(128));
         c.fadeUpTime = 5;
         c.fadeUpDelay = 1;
         c.fadeDownTime = 2;
         c.fadeDownDelay = 0.5f;
         c.followTime = 4;
         c.linkCue = 300;
         c.rules = {QStringLiteral("W:101\x1d\x1dT:901\x1fGO 7")};
     },
     [](Resource &r) { As<CueResource>(r).name = "Typed"; }},
    {"Button",
     [] {
         return Made<TriggerResource>([](TriggerResource &t) {
             t.name = "Start";
             t.fn = TriggerResource::kRuleList;
             t.rules = {QStringLiteral("W:101\x1d\x1dT:901\x1fGO 1")};
         });
     },
     [](Resource &r) {
         auto &t = As<TriggerResource>(r);
         t.name = "Other";
         t.fn = 3;
         t.target = 3;
         t.param1 = "1";
         t.value = 255;
         t.optionFlags = 2;
         t.playbackIndex = 1;
         t.fadeUpTime = 1;
         t.fadeDownTime = 2;
         t.recordHoldTime = 3;
         t.indicatorMode = 1;
         t.colors[0] = 0x00FF0000u;
         t.rules = {};
     },
     [](Resource &r) { As<TriggerResource>(r).name = "Typed"; }},
    {"Page",
     [] {
         return Made<PageResource>([](PageResource &p) {
             p.name = "Welcome";
             p.pin = "1234";
         });
     },
     [](Resource &r) {
         auto &p = As<PageResource>(r);
         p.name = "Other";
         p.pin = "9876";
         p.rules = {QStringLiteral("W:101\x1d\x1dT:901\x1fGO 7")};
     },
     [](Resource &r) { As<PageResource>(r).name = "Typed"; }},
    {"Output", [] { return Made<OutputResource>([](OutputResource &o) { o.name = "Relay"; }); },
     [](Resource &r) { As<OutputResource>(r).name = "Other"; },
     [](Resource &r) { As<OutputResource>(r).name = "Typed"; }},
    {"Port",
     [] {
         return Made<PortResource>([](PortResource &p) {
             p.name = "Serial";
             p.baud = 115200;
         });
     },
     [](Resource &r) {
         auto &p = As<PortResource>(r);
         p.name = "Other";
         p.baud = 9600;
         p.flags = 3;
         p.format = 4;
         p.rxProtocol = 2;
     },
     [](Resource &r) { As<PortResource>(r).name = "Typed"; }},
    {"Zone",
     [] {
         return Made<ZoneResource>([](ZoneResource &z) {
             z.mask = Channels(0xF0, 2048);
             // A zone's edited field is the playback index, with 1 in base, 3 from the other
             // client and 5 from the user.
             z.playbackIndex = 1;
         });
     },
     [](Resource &r) {
         As<ZoneResource>(r).mask = Channels(0x0F, 2048);
         As<ZoneResource>(r).playbackIndex = 3;
     },
     [](Resource &r) { As<ZoneResource>(r).playbackIndex = 5; }},
};

// Holds the three sides of a merge: base is the record both clients started from, fresh is the
// file after the other client's change, and edited is the user's copy. LayEditsOver compares them
// and writes its result into edited. Each test starts with edited equal to base and makes the
// user's change itself, if it needs one.
class EditsOverChangesTest : public testing::TestWithParam<MergedKind> {
protected:
    void SetUp() override
    {
        base = GetParam().base();
        fresh = base->Clone();
        // Only the clone is changed. Base has to stay as it was, because a field counts as edited
        // by its difference from base.
        GetParam().otherClient(*fresh);
        edited = base->Clone();
        // If the row changed only fields that its record doesn't store, fresh and base would be
        // the same bytes and the merge tests would prove nothing. A failed ASSERT in SetUp also
        // keeps the test body from running.
        ASSERT_NE(fresh->StringValue(), base->StringValue()) << "the other client's change reaches the record";
    }
    std::shared_ptr<Resource> base;
    std::shared_ptr<Resource> fresh;
    std::shared_ptr<Resource> edited;
};

TEST_P(EditsOverChangesTest, TheUsersFieldKeepsTheEditAndEveryOtherFieldTakesTheOtherClientsChange)
{
    GetParam().user(*edited);
    // Set on the edited object alone and never on expected, so the byte comparison below also
    // shows that the new number is not part of the record.
    edited->newResID = 12;
    LayEditsOver(*edited, *base, *fresh);

    // For an edit of one field, the right merge equals the same edit made directly on the other
    // client's version. That gives an expected record without listing fields per kind.
    std::shared_ptr<Resource> expected = fresh->Clone();
    GetParam().user(*expected);
    EXPECT_EQ(edited->StringValue(), expected->StringValue());
    EXPECT_EQ(edited->resID, 7);
    EXPECT_EQ(edited->newResID, 12) << "a number typed stays";
}

TEST_P(EditsOverChangesTest, NothingEditedTakesTheFileWhole)
{
    LayEditsOver(*edited, *base, *fresh);
    EXPECT_EQ(edited->StringValue(), fresh->StringValue());
}

TEST_P(EditsOverChangesTest, AFileLeftAsItWasKeepsTheEdits)
{
    GetParam().user(*edited);
    // Taken before the merge, because LayEditsOver changes edited in place.
    const QByteArray typed = edited->StringValue();
    // A clone of base stands for the unchanged file here, and the fixture's fresh is not used.
    LayEditsOver(*edited, *base, *base->Clone());
    EXPECT_EQ(edited->StringValue(), typed);
}

// The generator puts the row's name at the end of each test name, as in ".../Cue", so one kind can
// be picked with a test filter. Names must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Kinds, EditsOverChangesTest, testing::ValuesIn(kMergedKinds),
                         [](const testing::TestParamInfo<MergedKind> &info) { return info.param.name; });

// Fields that mean something only together go together: the user's quick function keeps its own
// target and value, not the other client's.
TEST(EditsOverChanges, AQuickFunctionIsKeptWithItsOwnTargetAndValue)
{
    TriggerResource base(4);
    base.fn = 3;
    base.target = 3;
    base.value = 100;
    base.name = "Go";
    base.valid = true;
    TriggerResource fresh(4);
    // Both sides are read from the bytes of base, so they differ from it only in the fields set
    // afterwards.
    fresh.StringValue(base.StringValue());
    fresh.target = 1;
    fresh.value = 50;
    fresh.name = "Renamed";
    TriggerResource edited(4);
    edited.StringValue(base.StringValue());
    // The user changes the value alone, from 100 to 255. Merged field by field, the result would
    // pair the other client's target 1 with the user's 255, a function that neither of them set
    // up. Because one part was edited, target 3 is kept along with the value, while the untouched
    // name still becomes "Renamed".
    edited.value = 255;

    LayEditsOver(edited, base, fresh);
    EXPECT_EQ(edited.target, 3);
    EXPECT_EQ(edited.value, 255);
    EXPECT_EQ(edited.name, "Renamed");
}

} // namespace
