/*
 * Checks how the replies for playbacks, zones and stage levels are decoded, and what the views
 * keep and how tall they become as a result. The static decoders get byte strings directly and
 * return either a whole result or none. The Take methods are then run on a view to show that a
 * rejected or failed reply marks it stale but leaves its data alone, while a valid empty reply
 * clears it. The remaining tests cover the device status, the channel list, join commands and
 * colours, with expected heights written as sums of fixed parts and lines of 14.
 */
#include <cmath>
#include <limits>

#include "LiveTesting.h"
#include "live/QVPlaybackView.h"
#include "live/QVZonesView.h"
#include "live/StageView.h"

namespace {

using LiveReplies::FadeEngine;
using LiveReplies::Playback;
using LiveReplies::Port;
using LiveReplies::Universe;
using LiveReplies::Zone;
using LiveReplies::Zones;

TEST(PlaybackRecordsTest, ReadsEveryFieldWhereTheDeviceWritesIt)
{
    // Neighbouring fields get different values, so a decoder that reads from a wrong offset or
    // swaps two fields fails. Some values also test the type: 128 would turn negative in a signed
    // byte.
    Playback p;
    p.flags = 0x25;
    p.mode = 3;
    p.curCueID = 550;
    p.nextCueID = 600;
    p.linkCueID = 100;
    p.nextUpTime = 1.5f;
    p.nextUpDelay = 0.25f;
    p.nextDownTime = 2;
    p.nextDownDelay = 0.5f;
    p.nextFollowTime = 3;
    p.submaster = 128;
    p.fadeElapsed = 40;
    p.fadeTotal = 80;
    p.followRemaining = 1.25f;
    p.followTotal = 5;
    p.streamPosition = 400;
    p.streamLength = 4000;
    p.stackName = "Main";
    p.curCueName = "Opening";
    p.nextCueName = QByteArray(32, 'x'); // fills its field: no NUL
    // The order is channels, then protocol, status, universe and port for receiving, then the same
    // four for sending. The status of -1 needs a signed read, and 0x0102 would come out as 0x0201
    // with its bytes swapped.
    Universe u{512, 1, -1, 7, 9, 4, 1, 0x0102, 6000};
    Port port{2, 2, -3};
    const auto reply = QVPlaybackView::DecodeReply(FadeEngine({p}, {u}, {port}));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->playbacks.size(), 1);
    const QVPlaybackView::EPIData &d = reply->playbacks[0];
    EXPECT_EQ(d.version, 2);
    EXPECT_EQ(d.flags, 0x25);
    EXPECT_EQ(d.mode, 3);
    EXPECT_EQ(d.curCueID, 550);
    EXPECT_EQ(d.nextCueID, 600);
    EXPECT_EQ(d.linkCueID, 100);
    EXPECT_FLOAT_EQ(d.nextUpTime, 1.5f);
    EXPECT_FLOAT_EQ(d.nextUpDelay, 0.25f);
    EXPECT_FLOAT_EQ(d.nextDownTime, 2);
    EXPECT_FLOAT_EQ(d.nextDownDelay, 0.5f);
    EXPECT_FLOAT_EQ(d.nextFollowTime, 3);
    EXPECT_EQ(d.submaster, 128);
    EXPECT_EQ(d.fadeElapsed, 40u);
    EXPECT_EQ(d.fadeTotal, 80u);
    EXPECT_FLOAT_EQ(d.followRemaining, 1.25f);
    EXPECT_FLOAT_EQ(d.followTotal, 5);
    EXPECT_EQ(d.streamPosition, 400u);
    EXPECT_EQ(d.streamLength, 4000u);
    EXPECT_EQ(d.stackName, "Main");
    EXPECT_EQ(d.curCueName, "Opening");
    // A name that fills its 32 bytes has no terminator, so the decoder must stop at the end of the
    // field instead of running into what follows.
    EXPECT_EQ(d.nextCueName, QString(32, 'x'));
    ASSERT_EQ(reply->universes.size(), 1);
    const QVPlaybackView::UniverseData &ud = reply->universes[0];
    EXPECT_EQ(ud.channels, 512);
    EXPECT_EQ(ud.rxProtocol, 1);
    EXPECT_EQ(ud.rxStatus, -1);
    EXPECT_EQ(ud.rxUniverse, 7);
    EXPECT_EQ(ud.rxPort, 9u);
    EXPECT_EQ(ud.txProtocol, 4);
    EXPECT_EQ(ud.txStatus, 1);
    EXPECT_EQ(ud.txUniverse, 0x0102);
    EXPECT_EQ(ud.txPort, 6000u);
    ASSERT_EQ(reply->ports.size(), 1);
    EXPECT_EQ(reply->ports[0].universe, 2);
    EXPECT_EQ(reply->ports[0].direction, 2);
    EXPECT_EQ(reply->ports[0].status, -3);
}

TEST(PlaybackRecordsTest, FloatsThatAreNoNumberReadAsZero)
{
    Playback p;
    p.nextUpTime = std::numeric_limits<float>::quiet_NaN();
    p.nextFollowTime = std::numeric_limits<float>::infinity();
    p.followRemaining = -std::numeric_limits<float>::infinity();
    p.followTotal = std::numeric_limits<float>::quiet_NaN();
    // An ordinary number between the bad ones shows that only the fields that are not finite are
    // replaced and that the record itself is kept.
    p.nextDownDelay = 2.5f;
    const auto reply = QVPlaybackView::DecodeReply(FadeEngine({p}));
    ASSERT_TRUE(reply);
    const QVPlaybackView::EPIData &d = reply->playbacks[0];
    // NaN compares equal to nothing, itself included, so one that got through would fail these
    // checks.
    EXPECT_EQ(d.nextUpTime, 0);
    EXPECT_EQ(d.nextFollowTime, 0);
    EXPECT_EQ(d.followRemaining, 0);
    EXPECT_EQ(d.followTotal, 0);
    EXPECT_FLOAT_EQ(d.nextDownDelay, 2.5f);
}

TEST(PlaybackRecordsTest, HostileRepliesGiveExactRecordsOrNone)
{
    const QByteArray full255 = FadeEngine(QList<Playback>(255), QList<Universe>(255), QList<Port>(255));
    // In these rows the three numbers after the lists replace the counts written in the header,
    // with -1 keeping the real ones; the version and the signature follow. That way a header can
    // promise more than its body holds.
    struct Case {
        const char *name;
        QByteArray body;
        int playbacks; // -1: ignored whole
        int universes;
        int ports;
    } cases[] = {
        {"empty counts", FadeEngine({}), 0, 0, 0},
        {"15 bytes", FadeEngine({}).left(15), -1, 0, 0},
        {"wrong signature", FadeEngine({Playback()}, {}, {}, -1, -1, -1, 1, "QW"), -1, 0, 0},
        {"version 2", FadeEngine({Playback()}, {}, {}, -1, -1, -1, 2), -1, 0, 0},
        {"version 0", FadeEngine({Playback()}, {}, {}, -1, -1, -1, 0), -1, 0, 0},
        {"counts past the body", FadeEngine({Playback()}, {}, {}, 3), -1, 0, 0},
        {"one byte short", FadeEngine({Playback()}, {Universe()}, {Port()}).chopped(1), -1, 0, 0},
        {"255 each, header only", FadeEngine({}, {}, {}, 255, 255, 255), -1, 0, 0},
        {"255 each, whole", full255, 255, 255, 255},
        {"trailing bytes", FadeEngine({Playback()}) + "extra", 1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = QVPlaybackView::DecodeReply(c.body);
        // A refused reply gives no partial result. One record under a count of 3, for example,
        // does not yield that one record, so the other two numbers of such a row are not looked
        // at.
        if (c.playbacks < 0) {
            EXPECT_FALSE(reply);
            continue;
        }
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->playbacks.size(), c.playbacks);
        EXPECT_EQ(reply->universes.size(), c.universes);
        EXPECT_EQ(reply->ports.size(), c.ports);
    }
}

TEST(PlaybackRecordsTest, AnIgnoredReplyLeavesTheShownStateAsItWas)
{
    QVPlaybackView view;
    // The middle universe has no channels and no protocol. It counts among the 3 received but not
    // among the 2 shown, and the index list keeps the shown ones under their numbers from 1: 1 and
    // 3.
    view.TakeFadeEngine(RequestOutcome::Answer(FadeEngine({Playback(), Playback()}, {Universe{512}, Universe{0}, Universe{512}})));
    ASSERT_EQ(view.mPlaybackCount, 2);
    EXPECT_EQ(view.mUniverseNumber, 2);
    EXPECT_EQ(view.mUniverseIndex, (QList<int>{1, 3}));
    // Three ways to fail follow one another: a count of 9 with one record, a body too short to be
    // a reply, and no reply at all. None of them may touch the two playbacks.
    view.TakeFadeEngine(RequestOutcome::Answer(FadeEngine({Playback()}, {}, {}, 9)));
    view.TakeFadeEngine(RequestOutcome::Answer(QByteArray(15, 'Q')));
    view.TakeFadeEngine(RequestOutcome::TransportFailure(110));
    EXPECT_EQ(view.mPlaybackCount, 2);
    EXPECT_EQ(view.mUniverseCount, 3);
    EXPECT_TRUE(view.Poller().IsStale());
    // An empty reply is valid and says that there is nothing to show, so unlike the failures above
    // it does clear the counts and the stale mark.
    view.TakeFadeEngine(RequestOutcome::Answer(FadeEngine({})));
    EXPECT_EQ(view.mPlaybackCount, 0);
    EXPECT_EQ(view.mUniverseNumber, 0);
    EXPECT_FALSE(view.Poller().IsStale());
}

TEST(PlaybackRecordsTest, TheDeviceStatusSetsPortKindAndInput)
{
    QVPlaybackView view;
    struct Case {
        uint16_t word;
        uint8_t inputOff;
        bool bidirectional;
        bool input;
    } cases[] = {{0x00E3, 0, false, true}, {0x00A0, 1, true, false}, {0x0000, 0, true, true}, {0x12E0, 7, false, false}};
    // One view takes the rows in turn, so both flags have to be set and cleared again; a flag that
    // only ever changed one way would fail. The input follows the byte after the word: 0 leaves it
    // on, and 1 and 7 both turn it off.
    for (const Case &c : cases) {
        Brevant::SystemStatus status;
        platform::ByteWriter w;
        w.UInt16(c.word);
        w.UInt8(c.inputOff);
        // The word takes bytes 188 and 189 of the status and the input byte takes 190.
        status.PutAt(188, w.Data());
        view.SystemStatusChanged(status, false);
        EXPECT_EQ(view.mHasBidirectionalPorts, c.bidirectional) << c.word;
        EXPECT_EQ(view.mDMXInputEnabled, c.input) << c.word;
    }
}

// The band height counts exactly the lines the fullest column draws.
TEST(PlaybackRecordsTest, BandHeightFollowsTheFullestColumn)
{
    // Builds a record from the defaults plus a change, so a row names only the fields that matter
    // to its line count.
    auto with = [](auto change) {
        Playback p;
        change(p);
        return p;
    };
    // The columns stand side by side, so the longest one decides and a version 2 band has at least
    // one line. In "all status lines" the three bits of 0x31 give three lines, and the submaster,
    // the stack name and the mode give one each: 6. A cue number of 0 counts as a cue, while a
    // fade counts only beside a current cue.
    struct Case {
        const char *name;
        Playback record;
        int lines;
    } cases[] = {
        {"not version 2", with([](Playback &p) { p.version = 1; p.flags = 0x31; }), 0},
        {"empty", Playback(), 1},
        {"cue and name", with([](Playback &p) { p.curCueID = 100; p.curCueName = "A"; }), 2},
        {"stream counts two", with([](Playback &p) { p.curCueID = 100; p.streamPosition = 1; }), 3},
        {"fade and follow", with([](Playback &p) { p.curCueID = 0; p.fadeElapsed = 1; p.followRemaining = 0.5f; }), 3},
        {"fade without a cue", with([](Playback &p) { p.fadeElapsed = 1; p.followRemaining = 1; }), 1},
        {"next cue, name and times", with([](Playback &p) { p.nextCueID = 1; p.nextCueName = "B"; p.linkCueID = 3; }), 3},
        {"only a link", with([](Playback &p) { p.linkCueID = 0; }), 1},
        {"all status lines", with([](Playback &p) { p.flags = 0x31; p.submaster = 0; p.stackName = "S"; p.mode = 4; }), 6},
        {"two alerts", with([](Playback &p) { p.flags = 0x21; }), 2},
        {"submaster 255 counts nothing", with([](Playback &p) { p.submaster = 255; p.mode = 0; }), 1},
    };
    QVPlaybackView view;
    QList<Playback> records;
    for (const Case &c : cases)
        records.append(c.record);
    view.TakeFadeEngine(RequestOutcome::Answer(FadeEngine(records)));
    ASSERT_EQ(view.mPlaybackCount, int(std::size(cases)));
    int total = 0;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // Playbacks are numbered from 1 here. The "stream counts two" row has one cue line and two
        // stream lines, which makes 38 + 14 * 3 = 80.
        EXPECT_EQ(view.GetPlaybackHeight(i + 1), 38 + 14 * cases[i].lines) << cases[i].name;
        total += view.GetPlaybackHeight(i + 1);
    }
    // Without universes the input and output sections are 66 high each, that is 38 + 14 * 2, and
    // 36 goes to the spaces between. The rows add up to 23 lines, so the bands take 11 * 38 + 23 *
    // 14 = 740 and the view 908.
    EXPECT_EQ(view.height(), 66 + 66 + 36 + total);
}

TEST(PlaybackRecordsTest, SectionHeightsCountCaptionProtocolAndPortLines)
{
    QVPlaybackView view;
    // Universe 1 receives and has two input ports; its two extra outputs transmit; universe 2 has
    // one output port.
    view.TakeFadeEngine(RequestOutcome::Answer(FadeEngine({}, {Universe{512, 1, 0, 1, 0, 1, 1}, Universe{0, 0, 0, 0, 0, 2, 1},
                                              Universe{0, 0, 0, 0, 0, 4, 1}, Universe{100}},
                                         {Port{1, 1}, Port{1, 1}, Port{2, 2}, Port{9, 2}})));
    // The two extra outputs have 0 channels, so they add lines to the output section but no panels
    // of their own.
    EXPECT_EQ(view.mUniverseNumber, 2);
    // Universe 1 is the fullest: a caption, a protocol line and two input ports make 4 lines.
    EXPECT_EQ(view.GetInputHeight(), 14 * 4 + 38);
    // Again 4 lines, now a caption, universe 1's own output and the two extra ones. The port for
    // universe 9 matches none of the universes in the reply.
    EXPECT_EQ(view.GetOutputHeight(), 14 * 4 + 38);
    EXPECT_EQ(view.height(), 2 * (14 * 4 + 38) + 36);
}

TEST(ZonesRecordsTest, ReadsZonesBackToBackAndKeepsEveryEntry)
{
    // Zone records vary in length with their entries, so a wrong step past one record would garble
    // the next. The entries are pairs of a number from 1 to 40 and a status that cycles through 0,
    // 1 and 2.
    QList<std::pair<uint32_t, uint32_t>> forty;
    for (uint32_t k = 0; k < 40; ++k)
        forty.append({k + 1, k % 3});
    const auto zones = QVZonesView::DecodeReply(
        Zones({Zone{"Stage", 3, {{1, 1}, {7, 2}}}, Zone{QByteArray(16, 'N'), 0, {}}, Zone{"Big", 2, forty}}));
    ASSERT_TRUE(zones);
    ASSERT_EQ(zones->size(), 3);
    EXPECT_EQ((*zones)[0].name, "Stage");
    EXPECT_EQ((*zones)[0].joinNumber, 3);
    EXPECT_EQ((*zones)[0].statusData, (QList<uint32_t>{1, 1, 7, 2}));
    EXPECT_EQ((*zones)[1].name, QByteArray(16, 'N'));
    EXPECT_EQ((*zones)[1].activePresetCount, 0);
    ASSERT_EQ((*zones)[2].activePresetCount, 40);
    ASSERT_EQ((*zones)[2].statusData.size(), 80);
    // The pairs are stored flat, entry k at 2k and 2k + 1, so the last of the forty is at 78 and
    // 79 and reads 40 and 0.
    EXPECT_EQ((*zones)[2].statusData[78], 40u);
    EXPECT_EQ((*zones)[2].statusData[79], 39u % 3);
}

TEST(ZonesRecordsTest, HostileRepliesGiveExactZonesOrNone)
{
    // The number after the list replaces the zone count in the header, and the one after a zone's
    // entries replaces its entry count. A promise of 65535 zones in 30 bytes has to fail against
    // the body's length, as must 5 entries where one is written.
    struct Case {
        const char *name;
        QByteArray body;
        int zones; // -1: ignored whole
    } cases[] = {
        {"no zones", Zones({}), 0},
        {"7 bytes", Zones({}).left(7), -1},
        {"wrong signature", Zones({Zone{"A"}}, -1, 1, "VQ"), -1},
        {"version 2", Zones({Zone{"A"}}, -1, 2), -1},
        {"65535 in 30 bytes", Zones({Zone{"A"}}, 65535).left(30), -1},
        {"count past the body", Zones({Zone{"A"}, Zone{"B"}}, 3), -1},
        {"entries past the body", Zones({Zone{"A", 0, {{1, 1}}, 5}}), -1},
        {"record cut short", Zones({Zone{"A", 0, {{1, 1}}}}).chopped(1), -1},
        {"trailing bytes", Zones({Zone{"A"}}) + QByteArray(3, 'x'), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto zones = QVZonesView::DecodeReply(c.body);
        if (c.zones < 0) {
            EXPECT_FALSE(zones);
            continue;
        }
        ASSERT_TRUE(zones);
        EXPECT_EQ(zones->size(), c.zones);
    }
}

TEST(ZonesRecordsTest, JoinMatrixGroupsZonesByJoinNumber)
{
    QList<QVZonesView::ZoneRecord> zones(4);
    zones[0].joinNumber = 3;
    zones[1].joinNumber = 5;
    zones[2].joinNumber = 3;
    zones[3].joinNumber = 0;
    // Each string is a join number followed by the indices of its zones from 0, as three digits
    // with a comma after each. Join number 0 means not joined, so zone 3 appears nowhere.
    EXPECT_EQ(QVZonesView::JoinMatrix(zones), (QStringList{"003,000,002,", "005,001,"}));
    zones[3].joinNumber = 1;
    // The strings are ordered by join number and not by first zone, so the new group 1 comes
    // first. A zone alone in its group still gets a string.
    EXPECT_EQ(QVZonesView::JoinMatrix(zones), (QStringList{"001,003,", "003,000,002,", "005,001,"}));
}

TEST(ZonesRecordsTest, JoinCommandRefusesNamesThatWouldEndTheQuotes)
{
    EXPECT_EQ(QVZonesView::JoinCommand("Stage", 3), "ZONE \"Stage\" JOIN 3");
    EXPECT_EQ(QVZonesView::JoinCommand("", 0), "ZONE \"\" JOIN 0");
    // The name arrives as UTF-8 bytes and must come out as text, not as one character per byte. An
    // empty name, as above, still gives a command.
    EXPECT_EQ(QVZonesView::JoinCommand("Caf\xc3\xa9 Left", 32), QString::fromUtf8("ZONE \"Caf\xc3\xa9 Left\" JOIN 32"));
    // The first name would close the quotes and start a second command on a new line. A backslash
    // or a control character, tabs included, is refused as well; the result is then an empty
    // string, which callers must take as nothing to send.
    for (const QByteArray &bad : {QByteArray("A\" JOIN 1\nGO"), QByteArray("A\\"), QByteArray("A\rB"),
                                  QByteArray("A\nB"), QByteArray("A\tB")})
        EXPECT_TRUE(QVZonesView::JoinCommand(bad, 1).isEmpty()) << bad.toStdString();
}

TEST(ZonesRecordsTest, HeightsFollowTheEntries)
{
    QVZonesView view;
    view.TakeZones(RequestOutcome::Answer(Zones({})));
    EXPECT_EQ(view.height(), 154);
    QList<std::pair<uint32_t, uint32_t>> forty(40, {1, 1});
    view.TakeZones(RequestOutcome::Answer(Zones({Zone{"A"}, Zone{"B", 0, {{1, 1}, {2, 2}, {3, 0}}}, Zone{"C", 0, forty}})));
    // A zone is 38 plus 14 per entry, with room for at least one: 52 for none and 80 for three.
    // The view adds 4 below the last zone, which gives 734 here.
    EXPECT_EQ(view.GetZoneHeight(0), 52);
    EXPECT_EQ(view.GetZoneHeight(1), 80);
    EXPECT_EQ(view.GetZoneHeight(2), 38 + 14 * 40);
    EXPECT_EQ(view.height(), 52 + 80 + 38 + 14 * 40 + 4);
    // A rejected reply keeps the zones.
    view.TakeZones(RequestOutcome::Answer(Zones({}, 9)));
    EXPECT_EQ(view.mZoneCount, 3);
}

TEST(StageRecordsTest, InputRepliesBecomeLevelsAndFlags)
{
    // An input reply carries levels only. The parser appends a 1 for each level, so the result has
    // the same halves, levels then sources, as an output reply; an empty reply gives no result.
    EXPECT_FALSE(StageView::ParseDMXInputData({}));
    EXPECT_EQ(StageView::ParseDMXInputData("\x01\x02\x03\x04\xff"), QByteArray("\x01\x02\x03\x04\xff\1\1\1\1\1", 10));
}

TEST(StageRecordsTest, ChannelListFromTheViewsWindow)
{
    Brevant device;
    FakeEditorWindow window("dmx = { universeCount = 4; universes = ( { channels = 512; name = \"A\"; }, "
                            "{ channels = 0; name = \"B\"; }, { channels = 100; name = \"C\"; }, { name = \"D\"; } ); };");
    StageView view;
    view.device = &device;
    view.configuration = &window;
    view.RefreshChannelList();
    // Universe B has 0 channels and is dropped, while D names no channel count and gets 512. The
    // offsets are running sums, 0, 512 and 512 + 100 = 612, and the total is 1124.
    EXPECT_EQ(view.mChannelList, (QList<qint64>{512, 100, 512}));
    EXPECT_EQ(view.mNameList, (QStringList{"A", "C", "D"}));
    EXPECT_EQ(view.mChannelOffset, (QList<qint64>{0, 512, 612}));
    EXPECT_EQ(view.mPatchedChannels, 1124);
    // Channels are numbered from 1, so 512 is the last in A and 513 the first in C. A number
    // beyond the last channel gives the size of the list, 3, which is no valid index and must be
    // checked before use.
    EXPECT_EQ(view.GetUniverseIndex(512), 0);
    EXPECT_EQ(view.GetUniverseIndex(513), 1);
    EXPECT_EQ(view.GetUniverseIndex(613), 2);
    EXPECT_EQ(view.GetUniverseIndex(2000), 3);

    view.ConfigChanged({});
    // -1 marks a list that has to be built again, as opposed to 0 for a show without channels.
    EXPECT_EQ(view.mPatchedChannels, -1);
    EXPECT_TRUE(view.mChannelList.isEmpty());
    view.configuration = nullptr;
    view.RefreshChannelList();
    EXPECT_EQ(view.mPatchedChannels, -1) << "no window to rebuild from";
}

TEST(StageRecordsTest, RepliesAreFiledUnderTheirOwnSource)
{
    StageView view;
    // Replies for a layer or the output are kept byte for byte, even this one with an odd length;
    // only source 0, the input, gets its second half added.
    view.TakeLevels(RequestOutcome::Answer("\x10\x20\x30\x01\x01\x01\x07"), 3);
    EXPECT_EQ(view.mDataSource, 3);
    EXPECT_EQ(view.mData->size(), 7);
    view.TakeLevels(RequestOutcome::Answer("\x10\x20"), 255);
    EXPECT_EQ(view.mDataSource, 255);
    view.TakeLevels(RequestOutcome::Refusal(500, "<h1>500 Internal Server Error</h1>"), 255);
    EXPECT_EQ(*view.mData, QByteArray("\x10\x20")) << "a 500 page is a failure: the last levels stay";
    EXPECT_EQ(view.mDataSource, 255);
    EXPECT_TRUE(view.Poller().IsStale());
    view.TakeLevels(RequestOutcome::Answer("\x10\x20"), 0);
    EXPECT_EQ(view.mDataSource, 0);
    EXPECT_EQ(*view.mData, QByteArray("\x10\x20\1\1"));
    const int height = view.height();
    // The failure keeps the data, the source and the height together, so the stale picture still
    // has the layout its levels were made for.
    view.TakeLevels(RequestOutcome::TransportFailure(110), 0);
    EXPECT_EQ(*view.mData, QByteArray("\x10\x20\1\1"));
    EXPECT_TRUE(view.Poller().IsStale());
    EXPECT_EQ(view.height(), height) << "the layout stays with the levels";
}

TEST(StageRecordsTest, CurrentPlaybackColoursComeFromTheNextPlaybacksColour)
{
    StageView view;
    view.setCurPlayback(0);
    // Playback index 0 uses the colour of source 1, since sources count playbacks from 1. This
    // colour has a full value of 1.0 and a saturation of about 0.75, so the main colour comes to
    // about 0.75 and 0.56, and the dim one to a value of 0.33 at the same hue. The tolerance
    // allows for rounding in the stored colours.
    const QColor c = QColor(0x40, 0xDB, 0xFF).toHsv();
    EXPECT_NEAR(view.mPlaybackColor.toHsv().valueF(), c.valueF() * 0.75, 0.01);
    EXPECT_NEAR(view.mPlaybackColor.toHsv().hsvSaturationF(), c.hsvSaturationF() * 0.75, 0.01);
    EXPECT_NEAR(view.mPlaybackColorDim.toHsv().valueF(), c.valueF() * 0.33, 0.01);
    EXPECT_NEAR(view.mPlaybackColorDim.toHsv().hsvHueF(), c.hsvHueF(), 0.01);
}

} // namespace
