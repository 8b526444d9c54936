// The live column of the cue list page against a fake device: what the replies write into the rows,
// when the page asks, what the change counter reloads, and the commands that play a row.
#include <QTest>

#include "CuesOnDevice.h"
#include "DeviceMarker.h"
#include "LiveColumnPixels.h"
#include "PostedCalls.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestOutcome.h"

namespace {

using CueStackReplies::Pair;
using EditorWindowTesting::Children;
constexpr uint32_t kMarked = 0x40000000;
const QByteArray kMainPoll = "/get.cgi?req=csi&name=Main";

class CuesEditorLiveTest : public CuesOnDevice {
protected:
    // Scripts the reply and waits until a request after it has been answered.
    void Reply(const QByteArray &prefix, const FakeDevice::Reply &reply, const QByteArray &poll)
    {
        fake.Script(prefix, reply);
        // One request at a time: the third from now goes out only once the second, asked after the
        // new script, has been answered and handled.
        const int before = CountOf(poll);
        ASSERT_TRUE(waitUntil([&] { return CountOf(poll) > before + 2; }, 15000));
    }
    // The row's play button in the live column, as a hand uses it: the pointer comes over it, then a
    // left press and release plays on the playback of the device's command context, and a right
    // press opens the menu, of which entry `entry` is chosen. The row after the last one is the
    // space below the rows.
    static void PressPlay(CuesEditorPanel *page, int row, int entry = -1)
    {
        QWidget *viewport = page->ObjectList()->viewport();
        const int height = page->ObjectList()->DefaultRowHeight();
        const QPoint at(10, page->ObjectList()->HeadingHeight() + row * height + height / 2);
        const Qt::MouseButton button = entry < 0 ? Qt::LeftButton : Qt::RightButton;
        if (entry >= 0)
            ScriptedUi::Instance().popupAnswers.enqueue(entry);
        // Away from where a press was let go last, and back.
        QTest::mouseMove(viewport, at + QPoint(0, height));
        QTest::mouseMove(viewport, at);
        QTest::mousePress(viewport, button, {}, at);
        QTest::mouseRelease(viewport, button, {}, at);
    }
    static Brevant::SystemStatus StatusWithSeeds(uint8_t cues, uint8_t presets)
    {
        Brevant::SystemStatus status = EditorWindowTesting::Status();
        status.setResChangeSeed(0, cues);
        status.setResChangeSeed(4, presets);
        return status;
    }
};

TEST_F(CuesEditorLiveTest, RepliesWriteTheLiveTextOfEveryRow)
{
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    page->SystemStatusChanged(StatusWithSeeds(1, 1), true);

    Reply("/get.cgi?req=csi", CueStackReplies::CueStack({{100, 2}, {250 | kMarked, 3}, {100 | kMarked, 5}, {999, 1}}),
          kMainPoll);
    EXPECT_EQ(LiveText(page, 100), QString("2,%1").arg(5 + kMarked));
    EXPECT_EQ(LiveText(page, 250), QString::number(3 + kMarked));

    // Signature letters in any case; nothing live clears every row.
    CueStackReplies::Record lower;
    lower.signature = "qv";
    lower.pairs = {{250, 4}};
    Reply("/get.cgi?req=csi", lower.Bytes(), kMainPoll);
    EXPECT_EQ(LiveText(page, 100), "");
    EXPECT_EQ(LiveText(page, 250), "4");
    Reply("/get.cgi?req=csi", CueStackReplies::CueStack({}), kMainPoll);
    EXPECT_EQ(LiveText(page, 100), "");
    EXPECT_EQ(LiveText(page, 250), "");

    // A record of the other kind, a reply that is no record and a short one change nothing, and the
    // poll goes on.
    Reply("/get.cgi?req=csi", CueStackReplies::CueStack({{100, 1}}), kMainPoll);
    ASSERT_EQ(LiveText(page, 100), "1");
    Reply("/get.cgi?req=csi", CueStackReplies::PresetZone(2, {{100, 1}}), kMainPoll);
    EXPECT_EQ(LiveText(page, 100), "1");
    Reply("/get.cgi?req=csi", QByteArray("OK"), kMainPoll);
    EXPECT_EQ(LiveText(page, 100), "1");
    // Cut after the first pair: the rest reads as nothing live.
    Reply("/get.cgi?req=csi", CueStackReplies::CueStack({{250, 6}, {100, 7}}).left(32), kMainPoll);
    EXPECT_EQ(LiveText(page, 250), "6");
    EXPECT_EQ(LiveText(page, 100), "");
}

TEST_F(CuesEditorLiveTest, PresetRowsShowTheZonesPlayback)
{
    CuesEditorPanel *page = Show("Stage", "Presets", 0);
    ASSERT_TRUE(page);
    // The zone's presets: written into its folder, then listed again by the change counter.
    page->SystemStatusChanged(StatusWithSeeds(1, 1), true);
    for (int preset : {1, 2, 3}) {
        CueResource record(preset);
        record.type = 2;
        record.name = QStringLiteral("P%1").arg(preset);
        server.WriteFile(QStringLiteral("shows/Demo/presets/Stage/%1.preset").arg(preset), record.StringValue());
    }
    page->SystemStatusChanged(StatusWithSeeds(1, 2), true);
    ASSERT_TRUE(waitUntil([&] { return page->ObjectList()->ListCount() == 3; }, 15000));

    const QByteArray poll = "/get.cgi?req=pzi&name=Stage";
    Reply("/get.cgi?req=pzi", CueStackReplies::PresetZone(3, {{1, 1}, {2, 2}, {3, 0}}), poll);
    EXPECT_EQ(LiveText(page, 1), "3");
    EXPECT_EQ(LiveText(page, 2), QString::number(3 + kMarked));
    EXPECT_EQ(LiveText(page, 3), "");
    Reply("/get.cgi?req=pzi", CueStackReplies::CueStack({{3, 1}}), poll);
    EXPECT_EQ(LiveText(page, 1), "3") << "a cue stack record on a zone page changes nothing";
    EXPECT_EQ(LiveText(page, 3), "");
}

TEST_F(CuesEditorLiveTest, HiddenColumnDropsRepliesButThePollGoesOn)
{
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    const QString widths = page->ObjectList()->ColumnWidths();
    page->SystemStatusChanged(StatusWithSeeds(1, 1), false);
    EXPECT_TRUE(page->ObjectList()->ColumnWidths().startsWith("0,"));
    EXPECT_EQ(page->ObjectList()->ColumnWidths().section(',', 1), widths.section(',', 1));
    Reply("/get.cgi?req=csi", CueStackReplies::CueStack({{100, 2}}), kMainPoll);
    EXPECT_EQ(LiveText(page, 100), "") << "replies while hidden change nothing";
    EXPECT_EQ(page->Live().Poller().PendingPeriod(), LivePollPeriods::Defaults().retryMs);

    // Hiding again keeps the saved width; showing brings it back and polls at once.
    page->Live().ShowColumn(false);
    page->SystemStatusChanged(StatusWithSeeds(1, 1), true);
    EXPECT_EQ(page->ObjectList()->ColumnWidths(), widths);
    ASSERT_TRUE(waitUntil([&] { return LiveText(page, 100) == "2"; }, 15000));
}

TEST_F(CuesEditorLiveTest, OneRequestAtATimeAndNoneOnceSuspended)
{
    // A device that takes the request and never answers.
    fake.Script("/get.cgi?req=csi", FakeDevice::Reply::Silent());
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return CountOf(kMainPoll) == 1; }, 15000));
    // Ticks that find the first request unanswered ask nothing more.
    ASSERT_TRUE(waitUntil([&] { return page->Live().Poller().IsStale(); }, 15000));
    for (int tick = 0; tick < 3; ++tick)
        page->Live().Poller().Tick();
    EXPECT_EQ(CountOf(kMainPoll), 1);
    EXPECT_EQ(fake.peakInFlight.value(kMainPoll), 1);

    // Suspended: the poll stops and the device drops the request still on its way.
    window->SelectItemByName("Intro", "Cues");
    EXPECT_FALSE(page->Live().Poller().IsRunning());
    EXPECT_TRUE(waitUntil([&] { return fake.inFlight.value(kMainPoll) == 0; }, 15000));

    // Resumed with a device that answers: the poll starts again, 50 ms after each reply.
    fake.Script("/get.cgi?req=csi", CueStackReplies::CueStack({}));
    window->SelectItemByName("Main", "Cues");
    ASSERT_EQ(EditorWindowTesting::CurrentPage(window), page);
    EXPECT_TRUE(waitUntil([&] { return CountOf(kMainPoll) >= 4; }, 15000));
    EXPECT_LE(fake.peakInFlight.value(kMainPoll), 1);
}

TEST_F(CuesEditorLiveTest, AHeldReplyMarksTheColumnStaleUntilItArrives)
{
    using namespace LiveColumnPixels;
    fake.Script("/get.cgi?req=csi", CueStackReplies::CueStack({{100, 2}}));
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    QVResourceListBox *list = page->ObjectList();
    ASSERT_TRUE(waitUntil([&] { return LiveText(page, 100) == "2"; }, 15000));
    ASSERT_TRUE(HasEmptyLine(list));
    EXPECT_FALSE(page->Live().Poller().IsStale());
    EXPECT_EQ(Read(list, 0).middle, kWhite);

    // The reply is made as the request comes, and kept.
    fake.Script("/get.cgi?req=csi", CueStackReplies::CueStack({{100, 3}}));
    FakeDevice::Held held = fake.Hold("/get.cgi?req=csi");
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }, 15000));
    const int asked = CountOf(kMainPoll);
    page->Live().Poller().Tick();
    page->Live().Poller().Tick();
    EXPECT_EQ(CountOf(kMainPoll), asked) << "nothing is sent while the reply is held";
    EXPECT_TRUE(page->Live().Poller().IsStale());
    const Sample stale = Read(list, 0);
    EXPECT_NEAR(qRed(stale.middle), kDimmedWhiteGrey, 2) << "the live column is dimmed";
    EXPECT_EQ(stale.leftEdge, kMarkRed);
    EXPECT_EQ(Read(list, 2).middle, kWhite) << "the other columns are not";

    EXPECT_EQ(LiveText(page, 100), "2");
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return LiveText(page, 100) == "3"; }, 15000));
    EXPECT_FALSE(page->Live().Poller().IsStale());
    EXPECT_EQ(Read(list, 0).middle, kWhite);
    EXPECT_LE(fake.peakInFlight.value(kMainPoll), 1);
}

TEST_F(CuesEditorLiveTest, AnOfflineProjectLeavesTheColumnUnmarked)
{
    // The device of an offline project answers every request at once with NoDevice.
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    page->Live().TakeInfo(RequestOutcome::NotSent(DeviceCodes::NoDevice));
    EXPECT_FALSE(page->Live().Poller().IsStale());
    page->Live().TakeInfo(RequestOutcome::TransportFailure(110));
    EXPECT_TRUE(page->Live().Poller().IsStale()) << "a device that fails does make the column stale";
}

TEST_F(CuesEditorLiveTest, TheChangeCounterRelistsFromItsSecondValueOn)
{
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    const QByteArray listing = "PROPFIND";
    const auto listings = [&] {
        int n = 0;
        for (const FakeDevice::Request &r : fake.requests)
            n += r.method == listing && r.target.endsWith("/shows/Demo/cues/Main/");
        return n;
    };
    const int before = listings();
    // A new cue on the card: the first status only records the counter.
    CueResource cue(300);
    cue.name = "Three";
    server.WriteFile("shows/Demo/cues/Main/3.00.cue", cue.StringValue());
    page->SystemStatusChanged(StatusWithSeeds(7, 0), true);
    page->SystemStatusChanged(StatusWithSeeds(7, 9), true);
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(listings(), before);
    EXPECT_EQ(page->ObjectList()->ListCount(), 2);
    // The cue counter moves (wrapping counts too): the folder is read again.
    page->SystemStatusChanged(StatusWithSeeds(8, 9), true);
    ASSERT_TRUE(waitUntil([&] { return page->ObjectList()->ListCount() == 3; }, 15000));
    EXPECT_EQ(listings(), before + 1);
    // Inactive: the counter is not looked at, so the next active status still finds it moved.
    page->SystemStatusChanged(StatusWithSeeds(9, 9), false);
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(listings(), before + 1);
    page->SystemStatusChanged(StatusWithSeeds(9, 9), true);
    EXPECT_TRUE(waitUntil([&] { return listings() == before + 2; }, 15000));
}

TEST_F(CuesEditorLiveTest, PlayCommandsOnTheWire)
{
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    // Each command has its own connection, so they go one at a time, as a hand would press them.
    SetUpContext(*device).playback = 2;
    PressPlay(page, RowOf(page, 250));
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 1; }, 15000));
    SetUpContext(*device).playback = 0;
    PressPlay(page, RowOf(page, 100));
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 2; }, 15000));
    EXPECT_EQ(Commands(), (QStringList{"P3 STACK \"Main\" Q2.5G", "P1 STACK \"Main\" Q1G"}));
    const int beeps = ScriptedUi::Instance().beeps;
    PressPlay(page, page->ObjectList()->ListCount());
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 1) << "a row that is not there";
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    EXPECT_EQ(Commands().size(), 2);

    CuesEditorPanel *zone = Show("Stage", "Presets", 0);
    ASSERT_TRUE(zone);
    zone->SystemStatusChanged(StatusWithSeeds(0, 0), true);
    CueResource preset(4);
    preset.type = 2;
    server.WriteFile("shows/Demo/presets/Stage/4.preset", preset.StringValue());
    zone->SystemStatusChanged(StatusWithSeeds(0, 1), true);
    ASSERT_TRUE(waitUntil([&] { return zone->ObjectList()->ListCount() == 1; }, 15000));
    // On by the button; off and 40% from its menu, whose entries run from On down to Off.
    const int entries[] = {-1, 10, 6};
    for (int i = 0; i < 3; ++i) {
        PressPlay(zone, 0, entries[i]);
        ASSERT_TRUE(waitUntil([&] { return Commands().size() == 3 + i; }, 15000));
    }
    EXPECT_EQ(Commands().mid(2), (QStringList{"ZONE \"Stage\" PR4ON", "ZONE \"Stage\" PR4@0", "ZONE \"Stage\" PR4@40"}));
}

TEST_F(CuesEditorLiveTest, APlayTheDeviceDidNotCarryOutIsToldOnceOverTheWindow)
{
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    fake.Script("/exe.cgi", FakeDevice::Reply("<html>Internal Server Error</html>", 500));
    ScriptedUi &ui = ScriptedUi::Instance();
    const qsizetype told = ui.CountOf("message");
    SetUpContext(*device).playback = 2;
    PressPlay(page, RowOf(page, 250));
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 1; }, 15000));
    EXPECT_TRUE(Commands().contains("P3 STACK \"Main\" Q2.5G"));
    EXPECT_EQ(ui.LastMessage(), "The command \"P3 STACK \"Main\" Q2.5G\" was not carried out.");
    EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(500));
    EXPECT_EQ(ui.messageWindows.last(), window);
}

TEST_F(CuesEditorLiveTest, PlayingFromTheLiveColumnAndItsMenus)
{
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    QWidget *viewport = page->ObjectList()->viewport();
    const int height = page->ObjectList()->DefaultRowHeight();
    const QPoint cell(10, page->ObjectList()->HeadingHeight() + RowOf(page, 250) * height + height / 2);
    ScriptedUi &ui = ScriptedUi::Instance();

    // The hover button plays on the playback of the device's command context.
    SetUpContext(*device).playback = 2;
    QTest::mouseMove(viewport, cell);
    QTest::mousePress(viewport, Qt::LeftButton, {}, cell);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell);
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 1; }, 15000));
    EXPECT_EQ(Commands().last(), "P3 STACK \"Main\" Q2.5G");

    // Its menu offers every playback of the show.
    // Away from where the button was released, and back into the cell.
    const QPoint again = cell + QPoint(6, 0);
    QTest::mouseMove(viewport, again);
    ui.popupAnswers.enqueue(3);
    QTest::mousePress(viewport, Qt::RightButton, {}, again);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, again);
    ASSERT_FALSE(ui.popups.isEmpty());
    EXPECT_EQ(ui.popups.last().entries.size(), kPlaybacks);
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 2; }, 15000));
    EXPECT_EQ(Commands().last(), "P4 STACK \"Main\" Q2.5G");

    // A zone's presets: on by the hover button, a level or off by the menu.
    CuesEditorPanel *zone = Show("Stage", "Presets", 0);
    ASSERT_TRUE(zone);
    zone->SystemStatusChanged(StatusWithSeeds(0, 0), true);
    CueResource preset(6);
    preset.type = 2;
    server.WriteFile("shows/Demo/presets/Stage/6.preset", preset.StringValue());
    zone->SystemStatusChanged(StatusWithSeeds(0, 1), true);
    ASSERT_TRUE(waitUntil([&] { return zone->ObjectList()->ListCount() == 1; }, 15000));
    QWidget *zoneViewport = zone->ObjectList()->viewport();
    const QPoint first(10, zone->ObjectList()->HeadingHeight() + height / 2);
    QTest::mouseMove(zoneViewport, first);
    QTest::mousePress(zoneViewport, Qt::LeftButton, {}, first);
    QTest::mouseRelease(zoneViewport, Qt::LeftButton, {}, first);
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 3; }, 15000));
    EXPECT_EQ(Commands().last(), "ZONE \"Stage\" PR6ON");
    const QPoint firstAgain = first + QPoint(6, 0);
    QTest::mouseMove(zoneViewport, firstAgain);
    for (const auto &[answer, command] : {std::pair{10, "ZONE \"Stage\" PR6@0"}, std::pair{7, "ZONE \"Stage\" PR6@30"}}) {
        const qsizetype sent = Commands().size();
        ui.popupAnswers.enqueue(answer);
        QTest::mousePress(zoneViewport, Qt::RightButton, {}, firstAgain);
        QTest::mouseRelease(zoneViewport, Qt::RightButton, {}, firstAgain);
        ASSERT_TRUE(waitUntil([&] { return Commands().size() == sent + 1; }, 15000));
        EXPECT_EQ(Commands().last(), command);
    }
}

TEST_F(CuesEditorLiveTest, AStackNameWithAQuoteSendsNothingAndTells)
{
    server.MakeFolder("shows/Demo/cues/Say\"Go");
    CueResource cue(100);
    server.WriteFile("shows/Demo/cues/Say\"Go/1.00.cue", cue.StringValue());
    window->RefreshCueStacks();
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues").contains("Say\"Go"); }, 15000));
    CuesEditorPanel *page = Show("Say\"Go", "Cues", 1);
    ASSERT_TRUE(page);
    ScriptedUi &ui = ScriptedUi::Instance();
    const int told = ui.CountOf("message");
    PressPlay(page, 0);
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 1; }));
    EXPECT_EQ(ui.LastMessage(), "The cue was not played.");
    // A command sent after it arrives; the refused one never does.
    CuesEditorPanel *main = Show("Main", "Cues", 2);
    ASSERT_TRUE(main);
    PressPlay(main, 0);
    ASSERT_TRUE(waitUntil([&] { return !Commands().isEmpty(); }, 15000));
    EXPECT_EQ(Commands(), QStringList{"P1 STACK \"Main\" Q1G"});
}

TEST_F(CuesEditorLiveTest, ErrorAndEmptyPagesLeaveTheLiveTextAndThePollGoesOn)
{
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    page->SystemStatusChanged(StatusWithSeeds(1, 1), true);
    Reply("/get.cgi?req=csi", CueStackReplies::CueStack({{100, 2}}), kMainPoll);
    ASSERT_EQ(LiveText(page, 100), "2");
    const FakeDevice::Reply failures[] = {
        FakeDevice::Reply("Unknown request csi", 404),
        FakeDevice::Reply("<h1>500 Internal Server Error</h1>", 500),
        FakeDevice::Reply(QByteArray()),
    };
    uint32_t playback = 2;
    for (const FakeDevice::Reply &failure : failures) {
        SCOPED_TRACE(failure.status);
        // Answered and asked again: the poll goes on, and the rows keep what the device last said.
        Reply("/get.cgi?req=csi", failure, kMainPoll);
        EXPECT_EQ(LiveText(page, 100), QString::number(playback));
        ++playback;
        Reply("/get.cgi?req=csi", CueStackReplies::CueStack({{100, playback}}), kMainPoll);
        EXPECT_EQ(LiveText(page, 100), QString::number(playback)) << "the next good reply shows again";
    }
}

} // namespace
