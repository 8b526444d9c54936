// Whether a file holds a whole record of its kind, as a store over the card asks before it goes: each
// kind's record spelt out by hand, and every shorter piece of it. A piece cut before the last byte its
// header announces (a string's NUL, a mask or levels a count gives, an hourly schedule's end) holds no
// whole record, though it reads as one with the rest empty.
#include <QByteArray>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "RecordBytes.h"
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

QByteArray Little(int64_t value, int width)
{
    QByteArray out;
    for (int i = 0; i < width; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

QByteArray Text(const QByteArray &text)
{
    return text + '\0';
}

// A 16-channel cue (or preset, type 2) whose mask and levels hold NULs, with one rule; a stream cue
// (type 1) has no levels, and its recording starts at 4096.
QByteArray CueHead(int type, int rules)
{
    return Bytes({'C', '1', type, 0}) + Zeros(20) + Little(-1, 4) + Zeros(33) + Bytes({rules}) + Little(16, 2);
}

QByteArray Cue(int type)
{
    return CueHead(type, 1) + Bytes({0x80, 0}) + Zeros(15) + Bytes({0x7F}) + Text("Wash") + Text("") + Text("R");
}

QByteArray StreamFront()
{
    return CueHead(1, 1) + Bytes({0, 0}) + Text("Take") + Text("") + Text("R");
}

QByteArray StreamCue()
{
    return StreamFront() + Zeros(4096 - StreamFront().size()) + QByteArray(300, '\x55');
}

// Its 48-byte head: type, off type, enabled, day type, the repeat (-1: an hourly schedule), times, days.
QByteArray TimerHead(int repeat)
{
    return Bytes({'T', '1', 0, 1, 1, 1}) + Little(repeat, 2) + Little(3600, 4) + Little(7200, 4) + Zeros(32);
}

struct WholeCase {
    const char *name;
    std::function<std::shared_ptr<Resource>()> kind;
    QByteArray record;
    // The length from which a piece of record holds the whole record: its end, but for a stream
    // cue's strings and a zone's header, past which the rest is not the record's.
    qsizetype wholeFrom = -1;
};

void PrintTo(const WholeCase &c, std::ostream *out)
{
    *out << c.name;
}

template <class Kind>
std::function<std::shared_ptr<Resource>()> Make()
{
    return [] { return std::make_shared<Kind>(); };
}

const WholeCase kCases[] = {
    {"Macro", Make<MacroResource>(), "M1" + Zeros(14) + Text("Lights") + Text("GO 1")},
    {"GlobalRule", Make<RuleResource>(), "R1" + Zeros(30) + Text("Power") + Text("W:101")},
    {"TimecodeEvent", Make<TimecodeResource>(), "L1" + Zeros(14) + Text("Hit") + Text("GO 2")},
    // The mask of two bytes the header counts, a NUL among them, then the name.
    {"Group", Make<GroupResource>(), "G1" + Little(2, 2) + Zeros(12) + Bytes({0, 0xF0}) + Text("Front")},
    // A range trigger counts its rules; an action on change has its script.
    {"DMXTriggerRange", Make<DMXTrigResource>(),
     "D1" + Bytes({0, 0}) + Little(3, 2) + Little(128, 2) + Little(255, 2) + Zeros(5) + Bytes({2}) + Text("Fader") +
         Text("W:1") + Text("W:2")},
    {"DMXTriggerOnChange", Make<DMXTrigResource>(),
     "D1" + Bytes({2, 0}) + Little(3, 2) + Little(10, 2) + Zeros(8) + Text("Fader") + Text("GO 3")},
    {"Timer", Make<TimerResource>(), TimerHead(0) + Text("Dusk") + Text("GO 1") + Text("")},
    // Seconds 5 and 256 (a NUL in each), ended by -1.
    {"TimerHourly", Make<TimerResource>(),
     TimerHead(-1) + Text("Dusk") + Text("GO 1") + Text("") + Little(5, 2) + Little(256, 2) + Little(-1, 2)},
    {"Cue", Make<CueResource>(), Cue(0)},
    {"Preset", Make<CueResource>(), Cue(2)},
    {"StreamCue", Make<CueResource>(), StreamCue(), StreamFront().size()},
    {"Zone", Make<ZoneResource>(), "Z1" + Bytes({3}) + Zeros(29) + QByteArray(2048, '\xF0') + Zeros(4), 2080},
    // A button running its one rule.
    {"Button", Make<TriggerResource>(),
     "T2" + Bytes({0, 0}) + Little(0x80000000u, 4) + Zeros(4 + 4 + 32 + 8 + 2) + Bytes({0, 0, 0, 0, 1, 1}) +
         Text("Door") + Text("W:101")},
    {"StationPage", Make<PageResource>(), "G1" + Zeros(29) + Bytes({1}) + Text("Main") + Text("W:101")},
    {"Output", Make<OutputResource>(), "O1" + Zeros(30) + Text("Relay")},
    {"Port", Make<PortResource>(), "P1" + Zeros(30) + Text("Serial")},
};

class WholeRecordsTest : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeRecordsTest, OnlyAPieceThatHoldsAllItsHeaderAnnouncesIsWhole)
{
    const WholeCase &c = GetParam();
    const std::shared_ptr<Resource> kind = c.kind();
    const qsizetype wholeFrom = c.wholeFrom >= 0 ? c.wholeFrom : c.record.size();
    for (qsizetype length = 0; length <= c.record.size(); ++length)
        ASSERT_EQ(kind->IsWhole(c.record.left(length)), length >= wholeFrom) << length << " of " << c.record.size();
    // Bytes past the record are no part of it.
    EXPECT_TRUE(kind->IsWhole(c.record + Bytes({1, 2, 3})));
    // Another kind's letter, or a version the kind does not read.
    QByteArray other = c.record;
    other[0] = 'X';
    EXPECT_FALSE(kind->IsWhole(other));
    other = c.record;
    other[1] = '9';
    EXPECT_FALSE(kind->IsWhole(other));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WholeRecordsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WholeCase> &info) { return std::string(info.param.name); });

} // namespace
