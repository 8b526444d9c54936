/*
 * Drives the cue capture panel against a fake device and checks its widgets, the commands the
 * device received and the messages shown. Make replaces the fixture's one panel, CopyToFields
 * gives it a cue, and a click on a button sends a snapshot, start or stop command. Reply hands a
 * status record straight to the panel, so recording states can be set without the network. The
 * panel's mRecordState decides whether leaving it sends "Record Stop", so several tests set it to
 * 0 before the panel is destroyed.
 */
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "CueTabTesting.h"
#include "FakeDevice.h"
#include "HeldConnections.h"
#include "IdentitySetup.h"
#include "Pixels.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "controls/BarGraph.h"
#include "controls/LCDView.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperTextField.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestOutcome.h"
#include "editors/cues/CueCapturePanel.h"
#include "editors/cues/CueCapturePictures.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/ProgressWheel.h"
#include "platform/TabPanel.h"
#include "platform/WindowControls.h"

namespace {

using namespace CueTabTesting;
using Panel = CueCapturePanel;

// The device's "rs" record, written field by field as a device writes it.
QByteArray RsReply(uint8_t state, uint32_t recordedTime, int16_t version = 1, QByteArray signature = "QV")
{
    // The record has 16 bytes: signature at 0 and 1, version at 2 and 3, recorded time at 4 to 7,
    // state at 12. Version and time are written low byte first, so a time of 200 becomes C8 00 00
    // 00.
    QByteArray bytes(16, '\0');
    // Two bytes replace two bytes. A signature of another length would shift every field behind
    // it.
    bytes.replace(0, 2, signature.left(2));
    bytes[2] = char(version & 0xFF);
    bytes[3] = char((version >> 8) & 0xFF);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = char((recordedTime >> (8 * i)) & 0xFF);
    bytes[8] = char(0x5A); // bytes the program does not read
    bytes[12] = char(state);
    bytes[13] = char(0x77);
    return bytes;
}

// Asks for the widget's own hidden flag, so a control on a tab page that is not in front still
// counts as shown. A null pointer counts as not shown, which suits controls a panel does not have.
bool Shown(const QWidget *w)
{
    return w && !w->isHidden();
}

// Holds one panel at a time, on a fake device, in a host window that counts as running the show.
// Without that flag the panel would be offline.
class CueCaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        ASSERT_TRUE(fake.Start());
        fake.Script("/exe.cgi", QByteArray("OK"));
        device = Brevant::MakeShared(DeviceIdentity::AddedByAddress(fake.Address()));
        // A long timeout keeps an answer that is held back or never sent from turning into a
        // failure in the middle of a test.
        device->SetHTTPTimeout(60000);
        host.runsShow = true;
    }
    void TearDown() override
    {
        // The panel goes first, because destroying it during a recording can still send a stop
        // through the device.
        panel.reset();
        device.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The periods are those of the status poll and of the success mark, in that order, and are
    // short to keep the tests quick. The new panel is built before the old one is destroyed, so
    // any reference from an earlier Make is invalid afterwards, and an old panel still recording
    // may send its stop at that point.
    Panel &Make(bool cueIdiom = true, const QString &name = QStringLiteral("Main"), PageHost *in = nullptr,
                Panel::Periods periods = {20, 100})
    {
        PageHost *window = in ? in : &host;
        panel = std::make_unique<Panel>(cueIdiom, device.get(), name, window, window, nullptr, periods);
        panel->show();
        return *panel;
    }
    // The commands the device has received, decoded, in order.
    QStringList Commands() const
    {
        QStringList commands;
        for (const QByteArray &target : fake.Targets())
            if (!CommandOf(target).isEmpty())
                commands << CommandOf(target);
        return commands;
    }
    // The total since the fixture started, so a test with several steps has to compare
    // differences.
    int Stops() const { return int(Commands().count(QStringLiteral("Record Stop"))); }
    // Everything sent before it has reached the device when a marker command sent after it has.
    void Settle()
    {
        // The number makes each marker new, so one from an earlier call cannot end the wait too
        // soon.
        const QString marker = QStringLiteral("Marker %1").arg(++mMarkers);
        device->SendKelscript(marker, static_cast<QVHTTPListener *>(nullptr));
        ASSERT_TRUE(waitUntil([&] { return Commands().contains(marker); }));
        // Arrival is not enough: the requests still being answered must come down to zero as well.
        ASSERT_TRUE(waitUntil([&] {
            int busy = 0;
            for (int n : fake.inFlight)
                busy += n;
            return busy == 0;
        }));
    }
    // Goes past the poll and the network. Times count 40 to the second, as the displays show: 200
    // appears as 00:00:05.00.
    void Reply(uint8_t state, uint32_t time = 0)
    {
        panel->TakeStreamInfo(RequestOutcome::Answer(RsReply(state, time)));
    }

    HostWindow host;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
    std::unique_ptr<Panel> panel;
    int mMarkers = 0;
};

// ---- The tab: online or not, layout, menus, the save guard.

TEST_F(CueCaptureTest, OnlyTheWindowOfTheRunningShowCaptures)
{
    HostWindow other;
    struct Case {
        const char *name;
        HostWindow *active;
        bool online;
    };
    for (const Case &c : {Case{"no active window", nullptr, false}, Case{"another window active", &other, false},
                          Case{"this window active", &host, true}}) {
        // With a null pointer neither window gets the flag, which is the case without an active
        // window.
        host.runsShow = c.active == &host;
        other.runsShow = c.active == &other;
        Panel &p = Make();
        EXPECT_EQ(Shown(p.OfflineLabel()), !c.online) << c.name;
        EXPECT_EQ(Shown(p.Panel()), c.online) << c.name;
        p.ChangeTouchedState(true, true);
        EXPECT_EQ(Shown(p.SaveWarningLabel()), c.online) << c.name;
        // An offline panel ignores the cue it is given and creates no poll timer, so code using
        // either must allow for null.
        p.CopyToFields(Data(Cue(8, Mask({1}))), false);
        EXPECT_EQ(p.mCue != nullptr, c.online) << c.name;
        EXPECT_EQ(p.mStreamInfoTimer != nullptr, c.online) << c.name;
    }
    EXPECT_EQ(Panel::kDesignHeight, 301);
    // The panel left here is the one from the last case, which is online.
    EXPECT_EQ(panel->contentHeight(), 279);
}

TEST_F(CueCaptureTest, TheSourceMenuHasOneRowPerPlayback)
{
    struct Case {
        QByteArray config;
        QStringList rows;
    };
    const QStringList none{"DMX Input", "", "", "DMX Output"};
    // No playbacks and no dmx group at all give the same menu: the two separators stay, with
    // nothing between them.
    for (const Case &c : {Case{"dmx = { playbackCount = 3; channelCount = 512; };\n",
                               {"DMX Input", "", "Playback 1", "Playback 2", "Playback 3", "", "DMX Output"}},
                          Case{"dmx = { playbackCount = 0; };\n", none}, Case{"name = \"Demo\";\n", none}}) {
        HostWindow window(c.config);
        window.runsShow = true;
        Panel &p = Make(true, "Main", &window);
        QStringList rows;
        QList<int64_t> tags;
        for (int i = 0; i < p.SourcePopup()->ListCount(); ++i) {
            // A separator is noted as an empty string and adds no tag, so the first and last tags
            // belong to the input and output rows.
            rows << (p.SourcePopup()->IsSeparatorRow(i) ? QString() : p.SourcePopup()->RowText(i));
            if (!p.SourcePopup()->IsSeparatorRow(i))
                tags << p.SourcePopup()->RowTag(i);
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(tags.first(), 0);
        EXPECT_EQ(tags.last(), 255);
        // The panel points to the window declared in this loop, so it has to go before that window
        // does.
        panel.reset();
    }
}

TEST_F(CueCaptureTest, APresetPanelHasOnlyTheSnapshotPageMovedUp)
{
    Panel &cue = Make(true);
    EXPECT_EQ(cue.Panel()->PageCount(), 2);
    EXPECT_EQ(platform::WindowControls::Bounds(cue.SourceLabel()).top(), 119);
    EXPECT_EQ(platform::WindowControls::Bounds(cue.SnapshotButton()), QRect(141, 194, 168, 44));
    EXPECT_EQ(platform::WindowControls::Bounds(cue.RecordButton()), QRect(289, 78, 101, 44));

    // This destroys the cue panel, so the reference above must not be used from here on.
    Panel &p = Make(false);
    EXPECT_EQ(p.Panel()->PageCount(), 1);
    EXPECT_EQ(p.Panel()->PageCaption(0), "Snapshot");
    // The stream controls do not exist on a preset panel. Code serving both kinds has to check for
    // null before using them.
    EXPECT_EQ(p.RecordButton(), nullptr);
    EXPECT_EQ(p.LCDDisplay(), nullptr);
    EXPECT_FALSE(Shown(p.ChannelsLabel()));
    EXPECT_FALSE(Shown(p.ChannelsPopup()));
    EXPECT_FALSE(Shown(p.ChannelsCaption()));
    const auto top = [](QWidget *w) { return platform::WindowControls::Bounds(w).top(); };
    // The page moves up as a whole: the label goes from 119 to 46 and the snapshot button from 194
    // to 121, both by 73.
    EXPECT_EQ(top(p.SourceLabel()), 46);
    EXPECT_EQ(top(p.SourcePopup()), 47);
    EXPECT_EQ(top(p.SourceCaption()), 77);
    EXPECT_EQ(top(p.SnapshotButton()), 121);
    EXPECT_EQ(top(p.SnapshotSuccessIcon()), 130);
    EXPECT_EQ(top(p.SnapshotProgress()), 135);
    EXPECT_EQ(top(p.SnapshotSuccessLabel()), 132);

    // Clearing a preset panel touches only the menus and the snapshot button.
    p.CopyToFields(Data(Cue(8, Mask({1}), CueResource::kPreset, 7)), false);
    p.ClearFields();
    EXPECT_FALSE(p.SourcePopup()->isEnabled());
    EXPECT_FALSE(p.SnapshotButton()->isEnabled());
    EXPECT_EQ(p.SourcePopup()->ListIndex(), -1);
}

TEST_F(CueCaptureTest, WideningMovesThePageControlsAndStretchesTheRest)
{
    Panel &p = Make();
    const QList<QWidget *> moved{p.SnapshotButton(), p.SourcePopup(), p.ChannelsCaption(), p.RecordButton(),
                                 p.LCDDisplay(), p.TriggerChannelField()};
    // Measured before the resize, so the check is on the distance moved and not on absolute
    // positions.
    QList<int> lefts;
    for (QWidget *w : moved)
        lefts << platform::WindowControls::Bounds(w).left();
    p.resize(554, p.height());
    for (int i = 0; i < moved.size(); ++i)
        EXPECT_EQ(platform::WindowControls::Bounds(moved[i]).left(), lefts[i] + 50) << moved[i]->objectName().toStdString();
    // At a width of 554 the tabs keep 20 free and the warning label 47.
    EXPECT_EQ(p.Panel()->width(), 534);
    EXPECT_EQ(p.SaveWarningLabel()->width(), 507);
}

TEST_F(CueCaptureTest, UnsavedChangesRefuseCapture)
{
    Panel &p = Make(true);
    p.CopyToFields(Data(Cue(8, Mask({1}))), false);
    // The pending change alone must disable both buttons; the panel does have a cue.
    p.ChangeTouchedState(true, true);
    EXPECT_EQ(p.SaveWarningLabel()->text(), "You must save this new Cue before capturing");
    EXPECT_TRUE(Shown(p.SaveWarningLabel()));
    for (platform::BevelButton *b : {p.SnapshotButton(), p.RecordButton()}) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_EQ(CueCapturePictures::ButtonPicture(b), "Stream_Disabled");
    }
    p.ChangeTouchedState(false, false);
    EXPECT_FALSE(Shown(p.SaveWarningLabel()));
    for (platform::BevelButton *b : {p.SnapshotButton(), p.RecordButton()}) {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_EQ(CueCapturePictures::ButtonPicture(b), "Stream_Record");
    }
    // Being untouched is not enough to enable the buttons: without a cue there is nothing to
    // capture into.
    p.ClearFields();
    p.ChangeTouchedState(false, false);
    EXPECT_FALSE(p.SnapshotButton()->isEnabled());
    EXPECT_FALSE(p.RecordButton()->isEnabled());

    // The noun follows the kind of panel, so the warning names a Preset here.
    Panel &preset = Make(false);
    preset.ChangeTouchedState(true, false);
    EXPECT_EQ(preset.SaveWarningLabel()->text(), "You must apply changes to this Preset before capturing");
}

// ---- Snapshots.

TEST_F(CueCaptureTest, TheCaptureCommandGoesOutAsWritten)
{
    struct Case {
        bool cueIdiom;
        QString stack;
        int64_t channels;
        int64_t source;
        int64_t id;
        QString text;
    };
    // Cue numbers are kept in hundredths: 150 is written 1.5, 1205 becomes 12.05 and 5 becomes
    // 0.05. Preset numbers are written as they are. Channel choice 2 and source 255 add no word,
    // so {2, 255, 1200} leaves just "Cue 12". Cues address a Stack, presets a Zone.
    const QList<Case> cases{
        {true, "Main", 0, 0, 150, R"(Update Stack "Main" All Input Cue 1.5)"},
        {true, "Main", 2, 255, 1200, R"(Update Stack "Main" Cue 12)"},
        {true, "Main", 6, 3, 1205, R"(Update Stack "Main" Merge Selected Playback 3 Cue 12.05)"},
        {false, "Stage", 0, 255, 7, R"(Update Zone "Stage" All Preset 7)"},
        {false, "Stage", 2, 0, 7, R"(Update Zone "Stage" Input Preset 7)"},
        {true, "Main", 3, 255, 5, R"(Update Stack "Main" Active Cue 0.05)"},
        {true, "Main", 4, 255, 1001, R"(Update Stack "Main" Empty Cue 10.01)"},
    };
    for (const Case &c : cases) {
        Panel &p = Make(c.cueIdiom, c.stack);
        p.CopyToFields(Data(Cue(16, Mask({2}), c.cueIdiom ? CueResource::kCue : CueResource::kPreset, c.id)), false);
        // The menus are set by tag, not by row: 255 is the tag of the output row.
        p.ChannelsPopup()->itemIndex(c.channels);
        p.SourcePopup()->itemIndex(c.source);
        // The list of targets grows over all the cases, so the wait is for one more than there
        // were.
        const qsizetype before = fake.Targets().size();
        p.SnapshotButton()->click();
        ASSERT_TRUE(waitUntil([&] { return fake.Targets().size() > before; })) << c.text.toStdString();
        const QByteArray target = fake.Targets().last();
        // Snapshots go out with usr=0, while the recording commands further down use usr=-1.
        EXPECT_TRUE(target.startsWith("/exe.cgi?usr=0&cmd=")) << target.toStdString();
        EXPECT_EQ(CommandOf(target), c.text);
    }
}

TEST_F(CueCaptureTest, TheMenusStartFromTheCueAndTheLastSource)
{
    Panel &p = Make();
    // A partial cue captures its own channels; an empty one or one holding the whole show, all.
    p.CopyToFields(Data(Cue(512, Mask({1, 2}))), false);
    EXPECT_EQ(p.ChannelsPopup()->itemIndex(), 2);
    EXPECT_EQ(p.ChannelsCaption()->text(), "The 2 existing channels in the cue will be captured");
    p.CopyToFields(Data(Cue(512, MaskRange(1, 512))), false);
    EXPECT_EQ(p.ChannelsPopup()->itemIndex(), 0);
    EXPECT_EQ(p.ChannelsCaption()->text(), "All 512 channels will be captured into the cue");
    EXPECT_EQ(p.SourcePopup()->itemIndex(), 255); // never chosen on this device
    EXPECT_EQ(p.SourceCaption()->text(), "The Brevant's DMX Output will be captured");

    // The user's choice is the device's, for every later tab.
    int row = -1;
    // The separators take up rows of their own, so the row is looked up by its tag.
    for (int i = 0; i < p.SourcePopup()->ListCount(); ++i)
        if (p.SourcePopup()->RowTag(i) == 3)
            row = i;
    // Selecting by row counts as the user's choice and is stored with the device.
    p.SourcePopup()->SetListIndex(row);
    EXPECT_EQ(device->Identity().lastCaptureSource, 3);
    EXPECT_EQ(p.SourceCaption()->text(), "The values in Playback 3 will be captured");
    p.ChannelsPopup()->itemIndex(3);
    EXPECT_EQ(p.ChannelsCaption()->text(), "Only active playback channels will be captured into the cue");

    // A new panel on the same device object: the 3 must come from the device, since nothing else
    // is carried over.
    Panel &later = Make();
    later.CopyToFields(Data(Cue(512, Mask({1}))), false);
    EXPECT_EQ(later.SourcePopup()->itemIndex(), 3);
    // Code selecting a row stores nothing.
    later.SourcePopup()->itemIndex(0);
    EXPECT_EQ(device->Identity().lastCaptureSource, 3);

    // A running show with fewer playbacks falls back to the output.
    HostWindow small("dmx = { playbackCount = 2; };\n");
    small.runsShow = true;
    Panel &fewer = Make(true, "Main", &small);
    fewer.CopyToFields(Data(Cue(512, Mask({1}))), false);
    EXPECT_EQ(fewer.SourcePopup()->itemIndex(), 255);

    // A stream cue opens on its page with all channels from the output.
    Panel &stream = Make();
    auto cue = Cue(16, QByteArray(), CueResource::kStream);
    // At 40 to the second, 400 is the 10 seconds expected on the display.
    cue->streamDuration = 400;
    stream.CopyToFields(Data(cue), false);
    EXPECT_EQ(stream.Panel()->Value(), 1);
    EXPECT_EQ(stream.ChannelsPopup()->itemIndex(), 0);
    EXPECT_EQ(stream.SourcePopup()->itemIndex(), 255);
    EXPECT_EQ(stream.LCDDisplay()->text(), "00:00:10.00");
}

TEST_F(CueCaptureTest, ACaptureWaitsThenShowsCapturedForItsPeriod)
{
    // Empty braces select the default periods. The test reads the timer's interval instead of
    // waiting for it to end.
    Panel &p = Make(true, "Main", nullptr, {});
    EXPECT_EQ(Panel::Periods{}.successMs, 3000);
    p.CopyToFields(Data(Cue(8, Mask({1}))), false);
    fake.Script("/exe.cgi", QByteArray("OK"));
    // With the answer held back, the state between click and answer can be looked at for as long
    // as needed.
    FakeDevice::Held held = fake.Hold("/exe.cgi");
    p.SnapshotButton()->click();
    EXPECT_TRUE(Shown(p.SnapshotProgress()));
    EXPECT_FALSE(Shown(p.SnapshotSuccessLabel()));
    // The wheel is checked again once the command is at the device, since the click alone might
    // have shown it only briefly.
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    EXPECT_TRUE(Shown(p.SnapshotProgress())) << "waits while the command is out";
    EXPECT_FALSE(Shown(p.SnapshotSuccessLabel()));
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return Shown(p.SnapshotSuccessLabel()); }));
    EXPECT_TRUE(Shown(p.SnapshotSuccessIcon()));
    EXPECT_FALSE(Shown(p.SnapshotProgress()));
    ASSERT_NE(p.mSuccessTimer, nullptr);
    EXPECT_EQ(p.mSuccessTimer->interval(), 3000);
    EXPECT_TRUE(p.mSuccessTimer->isSingleShot());

    // A second capture drops the mark at once.
    p.SnapshotButton()->click();
    EXPECT_FALSE(Shown(p.SnapshotSuccessLabel()));
    // The first mark's timer has to go along with the mark, or it would end during the second
    // capture and take the new mark away too early.
    EXPECT_EQ(p.mSuccessTimer, nullptr);
    EXPECT_TRUE(Shown(p.SnapshotProgress()));
    ASSERT_TRUE(waitUntil([&] { return Shown(p.SnapshotSuccessLabel()); }));
    EXPECT_EQ(ScriptedUi::Instance().messages.size(), 0);
}

TEST_F(CueCaptureTest, TheMarkGoesWhenItsTimerEnds)
{
    // The success mark lasts 50 here, so the test can wait for its real end.
    Panel &p = Make(true, "Main", nullptr, {20, 50});
    p.CopyToFields(Data(Cue(8, Mask({1}))), false);
    p.SnapshotButton()->click();
    ASSERT_TRUE(waitUntil([&] { return Shown(p.SnapshotSuccessLabel()); }));
    ASSERT_TRUE(waitUntil([&] { return !Shown(p.SnapshotSuccessLabel()); }));
    EXPECT_FALSE(Shown(p.SnapshotSuccessIcon()));
    // The pointer is cleared when the timer ends, so null means that no mark is waiting to be
    // taken away.
    EXPECT_EQ(p.mSuccessTimer, nullptr);
}

TEST_F(CueCaptureTest, AFailedCaptureStopsTheWheelAndSaysSo)
{
    Panel &p = Make();
    p.CopyToFields(Data(Cue(8, Mask({1}))), false);
    // The device refusing the command.
    fake.Script("/exe.cgi", QByteArray("Error: Cue 1 does not exist"));
    p.SnapshotButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !Shown(p.SnapshotProgress()); }));
    EXPECT_FALSE(Shown(p.SnapshotSuccessLabel()));
    ASSERT_TRUE(waitUntil([&] { return ScriptedUi::Instance().messages.size() == 1; }));
    EXPECT_TRUE(ScriptedUi::Instance().LastMessage().contains("could not be captured"));
    EXPECT_TRUE(ScriptedUi::Instance().messages.last().explanation.contains("does not exist"));

    // No answer came: the device may have captured it all the same.
    p.CaptureAnswered(RequestOutcome::TransportFailure(110));
    ASSERT_TRUE(waitUntil([&] { return ScriptedUi::Instance().messages.size() == 2; }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
              "The snapshot may or may not have been captured into the cue: no answer came from the device.");
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation, "The device did not answer in time.");
    EXPECT_FALSE(Shown(p.SnapshotProgress()));
    EXPECT_FALSE(Shown(p.SnapshotSuccessLabel()));

    // A device that cannot be reached.
    SetUpIdentity(device).ipAddress = "127.0.0.1:9";
    p.SnapshotButton()->click();
    ASSERT_TRUE(waitUntil([&] { return ScriptedUi::Instance().messages.size() == 3; }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "The snapshot could not be captured into the cue.");
    EXPECT_FALSE(Shown(p.SnapshotProgress()));
    EXPECT_FALSE(Shown(p.SnapshotSuccessLabel()));
}

TEST_F(CueCaptureTest, ANameThatWouldBreakTheCommandSendsNothing)
{
    // The name stands between quotes in the command. A quote would end it early, a backslash could
    // alter the character after it, and a line break would split the command in two.
    for (const QString &name : {QStringLiteral("Ma\"in"), QStringLiteral("Ma\\in"), QStringLiteral("Main\nGo 1")}) {
        Panel &p = Make(true, name);
        p.CopyToFields(Data(Cue(8, Mask({1}))), false);
        ScriptedUi &ui = ScriptedUi::Instance();
        // Messages pile up over the three names, so each round counts from where the last one
        // ended.
        const int told = ui.CountOf("message");
        p.SnapshotButton()->click();
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 1; }));
        p.RecordButton()->click();
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 2; }));
        EXPECT_EQ(ui.messages.value(told).message, "The snapshot could not be captured into the cue.");
        EXPECT_EQ(ui.messages.value(told + 1).message, "The recording could not be started.");
        EXPECT_FALSE(Shown(p.SnapshotProgress()));
    }
    // A command sent by one of the six clicks would have reached the device before the marker did.
    Settle();
    EXPECT_EQ(Commands().size(), 1); // only the marker
}

// ---- Streams.

TEST_F(CueCaptureTest, TheStartCommandJoinsItsPartsWithoutBlanks)
{
    struct Case {
        QString trigger;
        QString length;
        int64_t id;
        QString text;
    };
    // The parts are put together directly: "Channel 12", "Time 30" and "Stream 1.5" give "Channel
    // 12Time 30Stream 1.5". An empty field leaves its part out, but a length of "0" is still sent
    // as "Time 0".
    const QList<Case> cases{
        {"", "", 150, R"(Update Stack "Main" Stream 1.5)"},
        {"12", "", 150, R"(Update Stack "Main" Channel 12Stream 1.5)"},
        {"", "30", 150, R"(Update Stack "Main" Time 30Stream 1.5)"},
        {"12", "30", 150, R"(Update Stack "Main" Channel 12Time 30Stream 1.5)"},
        {"", "2.5", 100, R"(Update Stack "Main" Time 2.5Stream 1)"},
        {"", "0", 1225, R"(Update Stack "Main" Time 0Stream 12.25)"},
    };
    // One panel serves all the cases. No status reply is fed in, so it stays ready and each click
    // is a start, not a stop.
    Panel &p = Make();
    for (const Case &c : cases) {
        p.CopyToFields(Data(Cue(8, Mask({1}), CueResource::kCue, c.id)), false);
        p.TriggerChannelField()->SetText(c.trigger);
        p.RecordLengthField()->SetText(c.length);
        const qsizetype before = fake.Targets().size();
        p.RecordButton()->click();
        ASSERT_TRUE(waitUntil([&] { return fake.Targets().size() > before; }));
        EXPECT_TRUE(fake.Targets().last().startsWith("/exe.cgi?usr=-1&cmd="));
        EXPECT_EQ(CommandOf(fake.Targets().last()), c.text);
    }
    // A trigger that is no channel number never gets into the field.
    p.TriggerChannelField()->SetText("12");
    const int beeps = ScriptedUi::Instance().beeps;
    // The field refuses the whole new text, beeps once and keeps the old one.
    p.TriggerChannelField()->SetText("12\"");
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 1);
    EXPECT_EQ(p.TriggerChannelField()->Text(), "12");
}

TEST_F(CueCaptureTest, ReadyTextsFollowTheFields)
{
    Panel &p = Make();
    p.CopyToFields(Data(Cue(8, Mask({1}))), false);
    struct Case {
        QString length, trigger, status;
    };
    // A length of "0" is announced like any other, while an empty field adds nothing. With both
    // fields set the text takes a shorter form.
    for (const Case &c : {Case{"", "", "Ready to Record"},
                          Case{"", "12", "Ready to Record (Will wait for Channel 12)"},
                          Case{"2.5", "", "Ready to Record (Will stop after 2.5 seconds)"},
                          Case{"0", "", "Ready to Record (Will stop after 0 seconds)"},
                          Case{"30", "12", "Ready (Wait for Channel 12, Stop after 30 seconds)"}}) {
        p.RecordLengthField()->SetText(c.length);
        p.TriggerChannelField()->SetText(c.trigger);
        EXPECT_EQ(p.StatusCaption()->text(), c.status);
    }
    // Once the device reports a recording, its state owns the caption, and editing a field must
    // not bring the ready text back.
    Reply(1);
    p.RecordLengthField()->SetText("5");
    EXPECT_EQ(p.StatusCaption()->text(), "Recording");
}

TEST_F(CueCaptureTest, EachStateShowsItsCaptionIconAndBacklight)
{
    Panel &p = Make();
    p.CopyToFields(Data(Cue(8, Mask({1}))), false);
    struct Case {
        uint8_t state;
        uint32_t time;
        QString status, caption, picture, display;
        QColor backlight;
    };
    // Times count 40 to the second, so 80 shows as 2 seconds and 120 as 3. State 3 shows "Card
    // Error" in place of a time, and 7 stands for any state the panel does not know. Ready comes
    // last, so it also has to undo what the others set.
    const QList<Case> cases{
        {1, 200, "Recording", " Stop", "Stream_Stop", "00:00:05.00", QColor::fromHsvF(0.0f, 0.4f, 1.0f)},
        {2, 0, "Waiting for Trigger Channel", " Stop", "Stream_Stop", "00:00:00.00", QColor::fromHsvF(0.166f, 0.4f, 1.0f)},
        {3, 0, "Stopped Due To Error", " Reset", "Bullet_Warning", "Card Error", QColor::fromHsvF(0.083f, 0.4f, 1.0f)},
        {7, 80, "Unknown Status (7)", "?", "", "00:00:02.00", QColor::fromHsvF(0.833f, 0.4f, 1.0f)},
        {0, 120, "Ready to Record", " Record", "Stream_Record", "00:00:03.00", QColor(Qt::black)},
    };
    for (const Case &c : cases) {
        Reply(c.state, c.time);
        EXPECT_EQ(p.mRecordState, c.state);
        EXPECT_EQ(p.StatusCaption()->text(), c.status) << int(c.state);
        EXPECT_EQ(p.RecordButton()->text(), c.caption) << int(c.state);
        EXPECT_EQ(CueCapturePictures::ButtonPicture(p.RecordButton()), c.picture) << int(c.state);
        EXPECT_EQ(p.LCDDisplay()->text(), c.display) << int(c.state);
        EXPECT_EQ(p.LCDDisplay()->backlightColor, c.backlight) << int(c.state);
        // What the display shows at its edge is its backlight.
        const QImage image = p.LCDDisplay()->grab().toImage();
        // The mask drops the alpha byte, so only the colours are compared.
        EXPECT_EQ(Pixels::Rgb(image, 1, 1) & 0xFFFFFF, p.LCDDisplay()->FillColor().rgb() & 0xFFFFFF) << int(c.state);
    }
}

TEST_F(CueCaptureTest, TheBarShowsTheShareOfTheSetLength)
{
    Panel &p = Make();
    p.CopyToFields(Data(Cue(8, Mask({1}))), false);
    // Ten seconds are 400 counts, so a time of 200 fills half the bar.
    p.RecordLengthField()->SetText("10");
    Reply(1, 200);
    EXPECT_TRUE(Shown(p.RecordTimeGraph()));
    EXPECT_FLOAT_EQ(p.RecordTimeGraph()->value(), 0.5f);
    // Takes a new picture on each call. At half full, x = 40 lies inside the filled part and x =
    // 170 beyond it.
    const auto barAt = [&](int x) { return Pixels::Rgb(p.RecordTimeGraph()->grab().toImage(), x, 8); };
    EXPECT_EQ(barAt(40), 0xE5011Cu);
    EXPECT_NE(barAt(170), 0xE5011Cu);
    // 800 of 400 gives a value of 2: the value is not cut off at 1, only the drawing is.
    Reply(1, 800);
    EXPECT_FLOAT_EQ(p.RecordTimeGraph()->value(), 2.0f);
    EXPECT_EQ(barAt(170), 0xE5011Cu); // drawn full
    // Without a length, or with a length of zero, there is nothing to take a share of, so the bar
    // is hidden.
    for (const QString &length : {QStringLiteral(""), QStringLiteral("0")}) {
        p.RecordLengthField()->SetText(length);
        Reply(1, 200);
        EXPECT_FALSE(Shown(p.RecordTimeGraph()));
    }
}

TEST_F(CueCaptureTest, AForeignOrShortReplyIsAComError)
{
    Panel &p = Make();
    p.CopyToFields(Data(Cue(8, Mask({1}))), false);
    p.RecordLengthField()->SetText("10");
    Reply(1, 200);
    // A wrong version, a wrong signature, and two replies cut short. "QV" alone has the right
    // signature, but its missing version reads as 0 and not 1.
    for (const QByteArray &reply : {RsReply(1, 200, 2), RsReply(1, 200, 1, "XY"), QByteArray("QV"), QByteArray("Q")}) {
        // A good reply first, so each bad one has to bring up the error again by itself.
        Reply(1, 200);
        ASSERT_TRUE(Shown(p.RecordTimeGraph()));
        p.TakeStreamInfo(RequestOutcome::Answer(reply));
        EXPECT_EQ(p.LCDDisplay()->text(), "Com Error");
        EXPECT_EQ(p.LCDDisplay()->backlightColor, QColor::fromHsvF(0.083f, 0.4f, 1.0f));
        EXPECT_FALSE(Shown(p.RecordTimeGraph()));
        // A bad reply says nothing about the recording. The last known state stays, and with it
        // the button's role as a stop button.
        EXPECT_EQ(p.mRecordState, 1);
        EXPECT_EQ(p.StatusCaption()->text(), "Recording");
    }
    // An error page, and an empty page, carry no state either; a request that got no answer leaves
    // the last state shown.
    for (const auto &[reply, code] : {std::pair{QByteArray("Unknown request rs"), 404},
                                      std::pair{QByteArray("<h1>500 Internal Server Error</h1>"), 500},
                                      std::pair{QByteArray(), 0}}) {
        SCOPED_TRACE(code);
        Reply(1, 200);
        p.TakeStreamInfo(code == 0 ? RequestOutcome::Answer(reply) : RequestOutcome::Refusal(code, reply));
        EXPECT_EQ(p.LCDDisplay()->text(), "Com Error");
        EXPECT_EQ(p.mRecordState, 1);
    }
    Reply(1, 200);
    const QString recording = p.LCDDisplay()->text();
    // No answer at all is treated more gently than a bad one: display and bar stay as they were.
    p.TakeStreamInfo(RequestOutcome::TransportFailure(110));
    EXPECT_EQ(p.LCDDisplay()->text(), recording);
    EXPECT_TRUE(Shown(p.RecordTimeGraph()));
    // A short record of the right signature reads its missing bytes as zeros.
    const auto info = Panel::RecordStreamInfo::FromBytes(RsReply(2, 0x01020304).left(6));
    EXPECT_EQ(info.signature, Panel::RecordStreamInfo::kSignatureQV);
    EXPECT_EQ(info.recordedTime, 0x0304u);
    EXPECT_EQ(info.state, 0);
    // Replies while no cue is shown change nothing.
    p.ClearFields();
    Reply(2, 40);
    EXPECT_EQ(p.StatusCaption()->text(), "No Cue");
}

TEST_F(CueCaptureTest, TheRecordedTimeHoldsUntilTheCueIsShownAgain)
{
    Panel &p = Make();
    auto cue = Cue(8, Mask({1}));
    cue->streamDuration = 400;
    p.CopyToFields(Data(cue), false);
    EXPECT_EQ(p.LCDDisplay()->text(), "00:00:10.00");
    Reply(1, 100);
    // The first ready reply after the recording sets the final time: 300 is 7.5 seconds. The later
    // one with 500 would be 12.5 and is not shown.
    Reply(0, 300);
    EXPECT_EQ(p.LCDDisplay()->text(), "00:00:07.50");
    Reply(0, 500);
    EXPECT_EQ(p.LCDDisplay()->text(), "00:00:07.50");
    // Showing the cue again brings back its own stream length of 400, which is 10 seconds.
    p.CopyToFields(Data(cue), false);
    EXPECT_EQ(p.LCDDisplay()->text(), "00:00:10.00");
}

TEST_F(CueCaptureTest, ThePollReachesTheDeviceAndItsStateShows)
{
    fake.Script("/get.cgi?req=rs", RsReply(2, 0));
    Panel &p = Make();
    p.CopyToFields(Data(Cue(8, Mask({1}))), false);
    // The timer exists as soon as there is a cue, but it runs only once the stream page is in
    // front.
    EXPECT_FALSE(p.mStreamInfoTimer->isActive());
    p.Panel()->SetValue(1);
    EXPECT_TRUE(p.mStreamInfoTimer->isActive());
    EXPECT_EQ(p.mStreamInfoTimer->interval(), 20);
    ASSERT_TRUE(waitUntil([&] { return p.StatusCaption()->text() == "Waiting for Trigger Channel"; }));
    EXPECT_EQ(Panel::Periods{}.streamInfoMs, 250);
}

TEST_F(CueCaptureTest, OnlyOnePollIsOutstandingAndStopStillGoesOut)
{
    // The device takes the request and never answers, so the first poll stays outstanding for the
    // whole test.
    fake.Script("/get.cgi?req=rs", FakeDevice::Reply::Silent());
    Panel &p = Make(true, "Main", nullptr, {5, 100});
    p.CopyToFields(Data(Cue(8, Mask({1}))), false);
    p.Panel()->SetValue(1);
    ASSERT_TRUE(waitUntil([&] { return fake.inFlight.value("/get.cgi?req=rs") == 1; }));
    // Many ticks later the one poll is still the only one.
    int ticks = 0;
    // Runs at the poll's own period of 5, so 20 ticks give the panel about as many chances to send
    // a second poll.
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] { ++ticks; });
    counter.start(5);
    ASSERT_TRUE(waitUntil([&] { return ticks >= 20; }));
    EXPECT_EQ(fake.Targets().count("/get.cgi?req=rs"), 1);
    EXPECT_TRUE(p.StreamInfoOutstanding());
    // Set by hand, because no reply will come to set it. The click then means stop, and it must
    // not wait for the open poll.
    p.mRecordState = 1;
    p.RecordButton()->click();
    ASSERT_TRUE(waitUntil([&] { return Stops() == 1; }));
}

TEST_F(CueCaptureTest, RecordStopGoesOutOnceInEachCase)
{
    struct Case {
        const char *name;
        uint8_t state;
        // Some actions destroy the panel, so the reference passed in must not be used after the
        // call; the fixture's pointer tells whether it still exists.
        std::function<void(Panel &)> act;
        int stops;
    };
    // Used to set up every case and also as the action of the two "another cue" cases.
    const auto show = [](Panel &p) { p.CopyToFields(Data(Cue(8, Mask({2}))), false); };
    // Leaving during recording or waiting sends one stop, and closing before destroying does not
    // send a second. After an error, suspending the panel sends a stop but another cue does not.
    // The button sends one in each state other than ready, even an unknown one.
    const QList<Case> cases{
        {"snapshot page while recording", 1, [](Panel &p) { p.Panel()->SetValue(0); }, 1},
        {"snapshot page while waiting", 2, [](Panel &p) { p.Panel()->SetValue(0); }, 1},
        {"snapshot page while ready", 0, [](Panel &p) { p.Panel()->SetValue(0); }, 0},
        {"destroyed while waiting", 2, [this](Panel &) { panel.reset(); }, 1},
        {"closed and then destroyed while recording", 1, [this](Panel &p) { p.close(); panel.reset(); }, 1},
        {"suspended after an error", 3, [](Panel &p) { p.HandlePanelSuspended(); }, 1},
        {"suspended while ready", 0, [](Panel &p) { p.HandlePanelSuspended(); }, 0},
        {"cleared while recording", 1, [](Panel &p) { p.ClearFields(); }, 1},
        {"nothing copied while recording", 1, [](Panel &p) { p.CopyToFields(QVariant(), false); }, 1},
        {"another cue while recording", 1, show, 1},
        {"another cue after an error", 3, show, 0},
        {"button while recording", 1, [](Panel &p) { p.RecordButton()->click(); }, 1},
        {"button while waiting", 2, [](Panel &p) { p.RecordButton()->click(); }, 1},
        {"button after an error", 3, [](Panel &p) { p.RecordButton()->click(); }, 1},
        {"button in an unknown state", 7, [](Panel &p) { p.RecordButton()->click(); }, 1},
    };
    for (const Case &c : cases) {
        Panel &p = Make();
        show(p);
        p.Panel()->SetValue(1);
        p.mStreamInfoTimer->stop(); // the replies here are the test's own
        Reply(c.state, 40);
        const int before = Stops();
        c.act(p);
        // Without this wait a missing stop and a late one would look the same, and a second stop
        // could go unnoticed.
        Settle();
        EXPECT_EQ(Stops() - before, c.stops) << c.name;
        // The beginning of the name selects this check, so renaming a "snapshot page" case would
        // silently drop it.
        if (panel && std::string(c.name).find("snapshot page") == 0) {
            EXPECT_FALSE(panel->mStreamInfoTimer->isActive()) << c.name;
        }
        // The next case's panel replaces this one, which must not stop anything on its way out.
        if (panel)
            panel->mRecordState = 0;
    }
}

TEST_F(CueCaptureTest, ARefusedStartOrStopIsToldOnceOverTheTab)
{
    fake.Script("/exe.cgi", FakeDevice::Reply("<html>Internal Server Error</html>", 500));
    Panel &p = Make();
    p.CopyToFields(Data(Cue(8, Mask({2}))), false);
    p.Panel()->SetValue(1);
    p.mStreamInfoTimer->stop(); // the replies here are the test's own
    ScriptedUi &ui = ScriptedUi::Instance();
    struct Case {
        uint8_t state;
        QString command;
        QString message;
    };
    // The first command is just the start of the one sent, as filter matches any part of the text.
    const Case cases[] = {
        {0, R"(Update Stack "Main")", "The recording could not be started."},
        {1, "Record Stop", "The device could not be told to stop recording."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        // The state decides what the click means: 0 makes it a start, 1 a stop.
        Reply(c.state);
        const qsizetype told = ui.CountOf("message");
        p.RecordButton()->click();
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 1; }));
        EXPECT_FALSE(Commands().filter(c.command).isEmpty());
        EXPECT_EQ(ui.LastMessage(), c.message);
        EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(500));
        // The message must belong to the panel itself, so that it appears over the tab.
        EXPECT_EQ(ui.messageWindows.last(), panel.get());
        // A second message could still be on its way. Connections and posted calls are allowed to
        // finish before the count is checked again.
        ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(ui.CountOf("message"), told + 1);
    }
    // The last reply left the panel recording. Without this, its destruction would send one more
    // stop.
    p.mRecordState = 0;
}

TEST_F(CueCaptureTest, AStopNoConnectionTookGoesOnceOneFrees)
{
    Panel &p = Make();
    p.CopyToFields(Data(Cue(8, Mask({2}))), false);
    p.Panel()->SetValue(1);
    p.mStreamInfoTimer->stop();
    Reply(1, 40);
    // Takes up the device's connections, so that the stop finds none free.
    HeldConnections held(*device, fake);
    ASSERT_TRUE(held.Fill());
    p.RecordButton()->click();
    ASSERT_TRUE(PostedCallsDone());
    // The busy count includes requests still waiting for a connection, so it exceeds the pool size
    // by what waits.
    EXPECT_GT(device->BusyHTTPSockets(), Brevant::kPoolSize) << "the stop waits";
    EXPECT_EQ(Stops(), 0);
    held.FreeOne();
    // One connection was freed and the count is back at the pool size, so the waiting stop has
    // moved into its place.
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == Brevant::kPoolSize; }))
        << "the stop takes the connection freed";
    held.FreeAll();
    ASSERT_TRUE(waitUntil([&] { return Stops() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
    ASSERT_TRUE(PostedCallsDone());
    // Checked again when all is quiet, as a stop that had to wait might also have been sent twice.
    // Waiting is not a failure, so the user is told nothing.
    EXPECT_EQ(Stops(), 1);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    p.mRecordState = 0;
}

} // namespace
