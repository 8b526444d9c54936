/*
 * Runs the timecode, variables and front panel views against a scripted HTTP device and checks
 * their polling, parsing, display and commands. Replies reach a view in two ways: through the fake
 * device, when the timing of requests matters, or handed straight to TakeSMPTEInfo and
 * TakeVariables, when only the reading of bytes matters. The poll periods are shared by all views
 * of a class, so the fixture shortens them for each test and puts them back afterwards. Tests that
 * count requests set very long periods instead, so that an extra request can only come from the
 * event under test.
 */
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <functional>

#include "DeviceMarker.h"
#include "IdentitySetup.h"
#include "LiveTesting.h"
#include "Pixels.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "base/Bytes.h"
#include "controls/LCDView.h"
#include "controls/LEDIndicator.h"
#include "controls/SegmentedBarGraph.h"
#include "device/DeviceErrorText.h"
#include "live/StatusViewPanel.h"
#include "live/TimecodeViewPanel.h"
#include "live/VariableViewPanel.h"
#include "platform/BevelButton.h"
#include "platform/ListBox.h"
#include "platform/ProgressWheel.h"
#include "platform/RadioButton.h"

namespace {

// The SMPTE record as a device writes it.
struct SmpteReply {
    // The defaults form a record the view accepts: signature QV, version 1, time zero, source 0. A
    // test changes only the fields it is about.
    QByteArray signature = "QV";
    uint16_t version = 1;
    uint8_t frames = 0, seconds = 0, minutes = 0, hours = 0;
    uint8_t source = 0, running = 0, audioMax = 0, audioMin = 0, flags = 0;

    // Field order is the wire order, with the frames first and the hours last. Two signature
    // bytes, two for the version, four for the time, five single bytes and three zeros make 16
    // bytes; a reply cut to 15 is rejected as short.
    QByteArray Bytes() const
    {
        platform::ByteWriter w;
        // At most two bytes are taken, so a longer signature cannot shift the fields behind it.
        w.Bytes(signature.left(2));
        w.UInt16(version);
        w.UInt8(frames);
        w.UInt8(seconds);
        w.UInt8(minutes);
        w.UInt8(hours);
        w.UInt8(source);
        w.UInt8(running);
        w.UInt8(audioMax);
        w.UInt8(audioMin);
        w.UInt8(flags);
        w.Zeros(3);
        return w.Take();
    }
};

// Lets a case spoil the signature or the version alone, while the length and the other fields stay
// those of a good record.
SmpteReply Smpte(const QByteArray &signature, uint16_t version)
{
    SmpteReply r;
    r.signature = signature;
    r.version = version;
    return r;
}

// The variables reply: name, value, ..., ended by an empty name.
QByteArray VarReply(const QList<std::pair<QByteArray, QByteArray>> &pairs, bool end = true)
{
    QByteArray out;
    // Each string carries its own NUL, so {"a", "1"} becomes a, NUL, 1, NUL, and with the end mark
    // one more NUL: five bytes.
    for (const auto &[name, value] : pairs)
        out += name + '\0' + value + '\0';
    // Without the end mark a case can append its own bytes straight after the last value.
    if (end)
        out += '\0';
    return out;
}

// Targets as the device reads them: '+' a space, then the percent escapes.
QList<QByteArray> Decoded(const QList<QByteArray> &targets)
{
    QList<QByteArray> out;
    // The plus signs must go before the percent escapes are resolved: the other way round, a plus
    // sent as %2B would turn into a space too.
    for (const QByteArray &t : targets)
        out << QByteArray::fromPercentEncoding(QByteArray(t).replace('+', ' '));
    return out;
}

// Reads the table back as "name=value" strings in display order, so a comparison checks the
// sorting along with the contents.
QStringList VariableRows(const VariableViewPanel &view)
{
    QStringList rows;
    for (int r = 0; r < view.VariableTable->ListCount(); ++r)
        rows << view.VariableTable->Cell(r, 0) + "=" + view.VariableTable->Cell(r, 1);
    return rows;
}

// Fixture that owns the host widget for the embedded views and guards the poll periods, which
// outlive a single test.
class StatusViewsTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        savedVariables = VariableViewPanel::PollPeriods();
        savedTimecode = TimecodeViewPanel::PollPeriods();
        // The three periods are, in order, the wait before the first request after activation, the
        // wait after a good reply and the wait after a failed one, in milliseconds. The timecode
        // view has 0 in the middle because a good record makes it ask again at once.
        VariableViewPanel::PollPeriods() = {1, 60, 60};
        TimecodeViewPanel::PollPeriods() = {1, 0, 60};
        host = std::make_unique<QWidget>();
        host->resize(640, 480);
    }
    void TearDown() override
    {
        // Deleting the host deletes the views made as its children, and this has to come before
        // the base class takes down what they were given to work with.
        host.reset();
        VariableViewPanel::PollPeriods() = savedVariables;
        TimecodeViewPanel::PollPeriods() = savedTimecode;
        LiveTest::TearDown();
    }
    // The host owns the view, so a test need not delete it. Deleting it early is allowed, since a
    // Qt child then leaves its parent's list.
    template <typename View> View *Make()
    {
        auto *view = new View(host.get());
        view->SetDevice(device.get());
        view->Visible(true);
        return view;
    }
    // A status record as the device's own poll delivers it.
    void DeliverStatus(const Brevant::SystemStatus &status)
    {
        // Going through the device rather than calling the view updates the record the device
        // holds as well, which a view activated later is given at once.
        device->HTTP_ReceiveResponse(status.StringValue(), 7, QVariant(), 0);
    }
    static Brevant::SystemStatus Record()
    {
        Brevant::SystemStatus status;
        status.PutAt(0, "QV\x02");
        return status;
    }

    std::unique_ptr<QWidget> host;
    LivePollPeriods savedVariables, savedTimecode;
};

// ---- Poll cycles

TEST_F(StatusViewsTest, RealPeriodsAfterGoodAndFailedReplies)
{
    // SetUp has already shortened the periods, so the saved ones are put back before the views are
    // made and activated.
    VariableViewPanel::PollPeriods() = savedVariables;
    TimecodeViewPanel::PollPeriods() = savedTimecode;
    fake.Script("/get.cgi?req=var", VarReply({{"a", "1"}}));
    fake.Script("/get.cgi?req=smpte", QByteArray("no record"));
    auto *variables = Make<VariableViewPanel>();
    auto *timecode = Make<TimecodeViewPanel>();
    variables->ActivatePanel();
    timecode->ActivatePanel();
    EXPECT_EQ(variables->Poller().PendingPeriod(), 0) << "asks at activation";
    EXPECT_EQ(timecode->Poller().PendingPeriod(), 0) << "asks at activation";
    // The timecode request gets a page that is no record: it waits the retry.
    ASSERT_TRUE(waitUntil([&] {
        // Both replies must have been dealt with before the periods are read: the row shows it for
        // the variables, the finished single request for the timecode.
        return variables->VariableTable->ListCount() == 1 && !timecode->Poller().Outstanding() &&
               CountOf("/get.cgi?req=smpte") == 1;
    }));
    EXPECT_EQ(variables->Poller().PendingPeriod(), 5000);
    EXPECT_EQ(timecode->Poller().PendingPeriod(), 2000);
    EXPECT_EQ(timecode->TimecodeDisplay->text(), "   Error   ");
    // Handed over directly, without a request, so the period read next is the one this record set.
    timecode->TakeSMPTEInfo(RequestOutcome::Answer(SmpteReply{}.Bytes()));
    EXPECT_EQ(timecode->Poller().PendingPeriod(), 0) << "a good record asks again at once";
}

TEST_F(StatusViewsTest, DeactivationStopsThePoll)
{
    // Each view stops while the other goes on: the other's requests show that time passed.
    fake.Script("/get.cgi?req=var", VarReply({{"a", "1"}}));
    auto *variables = Make<VariableViewPanel>();
    auto *timecode = Make<TimecodeViewPanel>(); // unscripted: every 60 ms
    variables->NotifyPanelDidBecomeActive();
    timecode->NotifyPanelDidBecomeActive();
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=var&id=*") >= 3 && CountOf("/get.cgi?req=smpte") >= 3; }));
    variables->NotifyPanelWillBecomeInactive();
    EXPECT_FALSE(variables->IsActive());
    // The timecode view is still active here, so the empty list shows both that the variables view
    // has left and that the timecode view does not observe the status.
    EXPECT_TRUE(device->SystemStatusObservers().isEmpty());
    const int stopped = CountOf("/get.cgi?req=var&id=*");
    const int smpte = CountOf("/get.cgi?req=smpte");
    // Five more timecode requests at 60 ms each leave room for several variables polls, had that
    // view gone on asking.
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=smpte") >= smpte + 5; }));
    EXPECT_EQ(CountOf("/get.cgi?req=var&id=*"), stopped);

    timecode->NotifyPanelWillBecomeInactive();
    variables->NotifyPanelDidBecomeActive();
    EXPECT_EQ(variables->Poller().PendingPeriod(), 1) << "activated again: asks at once";
    // Taken only after the view was deactivated, so the count must stay exactly the same while the
    // other view polls.
    const int timecodeStopped = CountOf("/get.cgi?req=smpte");
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=var&id=*") >= stopped + 5; }));
    EXPECT_EQ(CountOf("/get.cgi?req=smpte"), timecodeStopped);
}

TEST_F(StatusViewsTest, ASlowDeviceKeepsOneRequestOutPerView)
{
    fake.Script("/get.cgi?req=var", VarReply({{"x", "1"}}));
    fake.Script("/get.cgi?req=smpte", SmpteReply{}.Bytes());
    // The held replies stay back until Release, which keeps both requests on their way while the
    // timers go on ticking.
    FakeDevice::Held heldVariables = fake.Hold("/get.cgi?req=var");
    FakeDevice::Held heldTimecode = fake.Hold("/get.cgi?req=smpte");
    auto *variables = Make<VariableViewPanel>();
    auto *timecode = Make<TimecodeViewPanel>();
    variables->ActivatePanel();
    timecode->ActivatePanel();
    // Retry periods pass while the first requests wait: each tick finds one on its way.
    ASSERT_TRUE(waitUntil([&] {
        return heldVariables.Waiting() == 1 && heldTimecode.Waiting() == 1 && variables->Poller().IsStale()
            && timecode->Poller().IsStale();
    }));
    EXPECT_EQ(device->BusyHTTPSockets(), 2) << "one request out per view";
    heldVariables.Release();
    heldTimecode.Release();
    ASSERT_TRUE(waitUntil([&] { return variables->VariableTable->ListCount() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=var&id=*") >= 3 && CountOf("/get.cgi?req=smpte") >= 3; }));
    // The peak is what the fake device itself saw over the whole test, so a short overlap between
    // two checks would show here too.
    for (const QByteArray &target : {QByteArray("/get.cgi?req=var&id=*"), QByteArray("/get.cgi?req=smpte")})
        EXPECT_EQ(fake.peakInFlight.value(target), 1) << target.constData();
}

TEST_F(StatusViewsTest, AVariablesChangeAsksAtOnceButWaitsForTheRequestOnItsWay)
{
    // With 100 seconds between regular polls, requests after the first one can only come from a
    // changed counter.
    VariableViewPanel::PollPeriods() = {1, 100000, 100000};
    fake.Script("/get.cgi?req=var", VarReply({{"x", "1"}}));
    FakeDevice::Held held = fake.Hold("/get.cgi?req=var");
    // Made without a parent, so nothing else deletes it; the test does so at its end.
    auto *view = new VariableViewPanel; // a window's own view follows every status
    view->SetDevice(device.get());
    Brevant::SystemStatus status = Record();
    status.setResChangeSeed(3, 7);
    DeliverStatus(status); // the device holds a record: registration hands it over
    view->ActivatePanel();
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    // The first record only noted the counter; a change while the first request waits is held back.
    status.setResChangeSeed(3, 8);
    DeliverStatus(status);
    // A second request might be started by a posted call, so the queue is emptied before the
    // sockets are counted.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(device->BusyHTTPSockets(), 1) << "no second request beside the first";
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=var&id=*") == 2; })) << "asked once the reply came";
    // The next change must meet a view with no request out, otherwise it would be held back as
    // above and test something else.
    ASSERT_TRUE(waitUntil([&] { return !view->Poller().Outstanding(); }));
    // A wrap from 255 to 0 is a change like any other.
    status.setResChangeSeed(3, 255);
    DeliverStatus(status);
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=var&id=*") == 3; }));
    ASSERT_TRUE(waitUntil([&] { return !view->Poller().Outstanding(); }));
    status.setResChangeSeed(3, 0);
    DeliverStatus(status);
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=var&id=*") == 4; }));
    delete view;
}

TEST_F(StatusViewsTest, AnEmbeddedVariablesViewIgnoresStatusOfAnInactiveWindow)
{
    VariableViewPanel::PollPeriods() = {1, 100000, 100000};
    fake.Script("/get.cgi?req=var", VarReply({}));
    auto *view = Make<VariableViewPanel>(); // has a parent: embedded
    view->ActivatePanel();
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=var&id=*") == 1 && !view->Poller().Outstanding(); }));
    Brevant::SystemStatus status = Record();
    // The second argument says whether the view's window is active. With false, three different
    // counters in a row cause no request.
    for (uint8_t seed : {1, 2, 3})
        status.setResChangeSeed(3, seed), view->SystemStatusChanged(status, false);
    // A poll asked for goes out inside the call: none is on its way.
    EXPECT_FALSE(view->Poller().Outstanding());
    EXPECT_EQ(device->BusyHTTPSockets(), 0);
    // The counter 3 was already delivered above, but the inactive calls did not note it. This
    // first active call only notes it, and the later change from 3 to 9 is what asks.
    view->SystemStatusChanged(status, true);  // records the counter
    status.setResChangeSeed(3, 9);
    view->SystemStatusChanged(status, true);
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=var&id=*") == 2; }));
    // Waits until everything is quiet before counting again, so that a surplus third request would
    // be seen. The two expected are the one at activation and the one for the change to 9.
    ASSERT_TRUE(waitUntil([&] { return !view->Poller().Outstanding() && device->BusyHTTPSockets() == 0; }));
    EXPECT_EQ(CountOf("/get.cgi?req=var&id=*"), 2);
}

TEST_F(StatusViewsTest, TimecodeAsksAtOnceOnlyAfterAGoodRecord)
{
    TimecodeViewPanel::PollPeriods() = {1, 0, 100000};
    // The device keeps the poll waiting: only the replies the test hands over arrive.
    FakeDevice::Reply never;
    never.mode = FakeDevice::Reply::Mode::Never;
    fake.Script("/get.cgi?req=smpte", never);
    struct Case {
        const char *what;
        QByteArray reply;
        qint64 error;
        bool good;
    };
    // The last case pairs a valid record with an error: the error decides, and the view waits for
    // the retry as if no record had come.
    const Case cases[] = {
        {"good", SmpteReply{}.Bytes(), 0, true},
        {"version 2", Smpte("QV", 2).Bytes(), 0, false},
        {"bad signature", Smpte("XY", 1).Bytes(), 0, false},
        {"short", SmpteReply{}.Bytes().left(15), 0, false},
        {"time-out", {}, 110, false},
        {"refused", {}, 111, false},
        {"an error beside a good record", SmpteReply{}.Bytes(), 503, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new view for each case, so that no period or display state carries over from the reply
        // before.
        auto *view = Make<TimecodeViewPanel>();
        view->ActivatePanel();
        // The request must be out first, so that the reply handed over is taken as the answer to
        // it.
        ASSERT_TRUE(waitUntil([&] { return view->Poller().Outstanding(); }));
        view->TakeSMPTEInfo(LiveOutcome(c.reply, c.error));
        // Read before the event loop runs again, so this is still the period the call above set
        // and no timer has fired in between.
        EXPECT_EQ(view->Poller().PendingPeriod(), c.good ? 0 : 100000);
        delete view;
    }
}

TEST_F(StatusViewsTest, AnInCallErrorRecursesNowhere)
{
    // The retry lies beyond the test, so the poll seen after the error is the one that failed.
    TimecodeViewPanel::PollPeriods() = {1, 0, 600000};
    SetUpIdentity(device).isRemote = false;
    SetUpIdentity(device).ipAddress = QStringLiteral("192.0.2.77"); // answered at once with 110, never sent
    auto *view = Make<TimecodeViewPanel>();
    view->ActivatePanel();
    // The failure comes back inside the call that sends the request. The view must show it and
    // fall back to the retry period instead of asking again from within that call.
    ASSERT_TRUE(waitUntil([&] { return view->TimecodeDisplay->text() == "HTTP: 110"; }));
    EXPECT_FALSE(view->Poller().Outstanding());
    EXPECT_EQ(view->Poller().PendingPeriod(), 600000);
    EXPECT_FALSE(view->AudioMeter->isEnabled());
    EXPECT_TRUE(view->AudioLabel->isHidden());
    EXPECT_FALSE(view->SourceInternal->isEnabled());
    EXPECT_FALSE(view->SourceAudio->isEnabled());
    // The error was made on this side: no request ever reached the fake device.
    EXPECT_TRUE(fake.Targets().isEmpty());
}

// ---- Hostile replies

TEST_F(StatusViewsTest, HostileRepliesShowAsUnreadable)
{
    // Four different values, so that a mixed-up field shows: stored as 12, 34, 56, 1 and displayed
    // in reverse as 01:56:34:12.
    SmpteReply time = Smpte("QV", 1);
    time.frames = 12;
    time.seconds = 34;
    time.minutes = 56;
    time.hours = 1;
    const QByteArray good = time.Bytes();
    struct Case {
        const char *what;
        QByteArray reply;
        QString shown;
    };
    // Bytes beyond the record are ignored. Eight bytes do hold the whole time, yet the record is
    // refused as short. The record of zeros has version 0 too but shows the error text, so the
    // signature is checked before the version.
    const Case cases[] = {
        {"good", good, "01:56:34:12"},
        {"long", good + QByteArray(40, 'x'), "01:56:34:12"},
        {"1 MB", good + QByteArray(1 << 20, '\xFF'), "01:56:34:12"},
        {"short", good.left(8), "   Error   "},
        {"empty signature", QByteArray(16, '\0'), "   Error   "},
        {"bad signature", Smpte("Qv", 1).Bytes(), "   Error   "},
        {"version 0", Smpte("QV", 0).Bytes(), "Format: 0"},
        {"no NUL text", QByteArray(64, 'A'), "   Error   "},
    };
    // One view takes all replies in turn, so the first bad one has to replace the time and the
    // colour that the good ones left.
    auto *view = Make<TimecodeViewPanel>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        view->TakeSMPTEInfo(RequestOutcome::Answer(c.reply));
        EXPECT_EQ(view->TimecodeDisplay->text(), c.shown);
        // Inside the loop this flag hides the record of the same name. The only readable time in
        // the table begins with 01, which is enough to tell the cases apart.
        const bool good = c.shown.startsWith("01");
        EXPECT_EQ(view->TimecodeDisplay->backlightColor, good ? QColor(0xF2, 0xFA, 0xFF) : QColor(0xFF, 0x99, 0x99));
        if (!good) {
            EXPECT_EQ(view->SourceLED->onColor, QColor(0x80, 0x40, 0x00));
        }
    }
}

TEST_F(StatusViewsTest, VariablesRepliesOfEveryShape)
{
    struct Case {
        const char *what;
        QByteArray reply;
        QStringList rows;
    };
    // A pair of two stars is left out of the rows, while a star with another value is an ordinary
    // variable. A value cut off before its NUL is dropped but its name stays, hence "b=". Lengths
    // are given wherever the bytes contain a NUL, since a plain literal would end there, and "a\0"
    // is split from "1" so that the digit does not join the escape.
    const Case cases[] = {
        {"sorted by name", VarReply({{"b", "2"}, {"a", "1"}}), {"a=1", "b=2"}},
        {"two runs joined", VarReply({{"b", "2"}, {"*", "*"}, {"a", "1"}, {"*", "x"}}), {"*=x", "a=1", "b=2"}},
        {"an empty name ends", VarReply({{"a", "1"}}, false) + QByteArray("\0", 1) + VarReply({{"z", "9"}}), {"a=1"}},
        {"a single NUL", QByteArray("\0", 1), {}},
        {"no NUL at all", QByteArray("name"), {}},
        {"last value without NUL", QByteArray("a\0" "1\0b\0tail", 10), {"a=1", "b="}},
        {"UTF-8", VarReply({{"caf\xC3\xA9", "\xE2\x82\xAC"}}), {QString::fromUtf8("caf\xC3\xA9=\xE2\x82\xAC")}},
        {"Latin-1", VarReply({{"caf\xE9", "x"}}), {QString::fromLatin1("caf\xE9=x")}},
        {"1 MB without NUL", QByteArray(1 << 20, 'v'), {}},
    };
    auto *view = Make<VariableViewPanel>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Shown again before each reply, so that finding it hidden proves this reply did it, even
        // one that yields no rows.
        view->LoadIndicator->show();
        view->TakeVariables(RequestOutcome::Answer(c.reply));
        EXPECT_EQ(VariableRows(*view), c.rows);
        EXPECT_TRUE(view->LoadIndicator->isHidden());
    }
    // An error keeps the rows and the turning wheel; a selection goes with the next good reply.
    view->TakeVariables(RequestOutcome::Answer(VarReply({{"a", "1"}, {"b", "2"}})));
    view->VariableTable->SetListIndex(1);
    view->LoadIndicator->show();
    view->TakeVariables(RequestOutcome::TransportFailure(110));
    EXPECT_EQ(VariableRows(*view), (QStringList{"a=1", "b=2"}));
    // isHidden asks for the widget's own setting. The host is not shown in this test, so isVisible
    // would be false either way.
    EXPECT_FALSE(view->LoadIndicator->isHidden());
    EXPECT_EQ(view->VariableTable->ListIndex(), 1);
    view->TakeVariables(RequestOutcome::Answer(VarReply({{"a", "1"}, {"b", "3"}})));
    EXPECT_EQ(view->VariableTable->ListIndex(), -1);
}

TEST_F(StatusViewsTest, LevelTable)
{
    struct Case {
        uint8_t low, high;
        double dBFS;
    };
    // The level is 20 times the base-10 logarithm of the range over 255, rounded to three
    // decimals. For 72 to 200 the range is 128, and 128 / 255 gives -5.987. Only the difference
    // counts: 1 to 255 equals 0 to 254.
    const Case cases[] = {{0, 1, -48.131}, {0, 2, -42.11}, {0, 50, -14.151}, {0, 51, -13.979},
                          {72, 200, -5.987}, {0, 254, -0.034}, {0, 255, 0.0}, {1, 255, -0.034}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(TimecodeViewPanel::GetVolumeFromRange(c.low, c.high), c.dBFS) << int(c.low) << ".." << int(c.high);
    // An empty range means the logarithm of zero, so callers must expect an infinite result.
    EXPECT_TRUE(std::isinf(TimecodeViewPanel::GetVolumeFromRange(5, 5)));
    // A reversed range still has to give a number: the comparison would fail for NaN.
    EXPECT_LT(TimecodeViewPanel::GetVolumeFromRange(200, 5), 0);

    struct Text {
        double average;
        const char *shown;
    };
    // One decimal is kept and a zero before the point is dropped, so -0.5 reads "-.5" and 0 reads
    // ".0".
    const Text texts[] = {{-13.5, "-13.5 dBFS"}, {-6, "-6.0 dBFS"}, {-0.5, "-.5 dBFS"}, {-8.8333, "-8.8 dBFS"},
                          {0, ".0 dBFS"}};
    for (const Text &t : texts)
        EXPECT_EQ(TimecodeViewPanel::LevelText(t.average), t.shown) << t.average;
}

TEST_F(StatusViewsTest, TheLevelIsTheAverageOfTheLastSixReadings)
{
    auto *view = Make<TimecodeViewPanel>();
    view->ActivatePanel(); // the history starts afresh
    // Feeds one record from source 1. The range between max and min sets the level, and flags of 0
    // make the view report no signal whatever the range is.
    auto audio = [&](uint8_t max, uint8_t min, uint8_t flags = 1) {
        SmpteReply r;
        r.source = 1;
        r.audioMax = max;
        r.audioMin = min;
        r.flags = flags;
        view->TakeSMPTEInfo(RequestOutcome::Answer(r.Bytes()));
    };
    audio(200, 72); // -5.987 reads as -5 and fills the history
    EXPECT_EQ(view->AudioLabel->text(), "-5.0 dBFS");
    EXPECT_TRUE(view->AudioMeter->isEnabled());
    EXPECT_FALSE(view->AudioLabel->isHidden());
    EXPECT_EQ(view->SourceLED->onColor, QColor(0x00, 0xFF, 0x44));
    audio(10, 0); // -28
    // Readings are cut toward zero to whole numbers. Five of -5 and one of -28 add up to -53, and
    // divided by six that is -8.8333.
    EXPECT_EQ(view->AudioLabel->text(), "-8.8 dBFS");
    EXPECT_NEAR(view->AudioMeter->value(), -8.8333, 0.001);
    // Six readings push out everything older, so the average is exactly -14 and counts as low. A
    // range of 51 gives -13.979, cut to -13, which is shown as a number further down.
    for (int i = 0; i < 6; ++i)
        audio(50, 0); // -14
    EXPECT_EQ(view->AudioLabel->text(), "Low Signal");
    EXPECT_EQ(view->SourceLED->onColor, QColor(0xFF, 0xFF, 0x22));
    audio(51, 0, 0);
    EXPECT_EQ(view->AudioLabel->text(), "No Signal");
    EXPECT_EQ(view->SourceLED->onColor, QColor(0x18, 0x18, 0x18));
    // No range: the lowest integer, set explicitly, lights nothing until six readings have passed.
    audio(5, 5);
    // The lowest 64-bit integer is a power of two, so a float holds it exactly and the comparison
    // needs no tolerance.
    EXPECT_EQ(view->Volumes()[2], float(std::numeric_limits<int64_t>::min()));
    EXPECT_EQ(view->AudioLabel->text(), "Low Signal");
    // Another source ends the history; the next audio record starts a fresh one.
    SmpteReply other;
    other.source = 2;
    view->TakeSMPTEInfo(RequestOutcome::Answer(other.Bytes()));
    EXPECT_FALSE(view->AudioMeter->isEnabled());
    EXPECT_TRUE(view->AudioLabel->isHidden());
    EXPECT_FALSE(view->SourceInternal->Value());
    EXPECT_FALSE(view->SourceAudio->Value());
    audio(51, 0);
    // Had the old history been kept, the huge negative entry would still pull the average down to
    // "Low Signal".
    EXPECT_EQ(view->AudioLabel->text(), "-13.0 dBFS");
}

// ---- Commands

TEST_F(StatusViewsTest, CommandsGoOnceEachWithTheSourceLockOut)
{
    // The first poll lies far beyond the test as well, so the targets the device records are the
    // commands alone.
    TimecodeViewPanel::PollPeriods() = {100000, 100000, 100000};
    auto *view = Make<TimecodeViewPanel>();
    host->show();
    view->ActivatePanel();
    SmpteReply internal; // source 0
    view->TakeSMPTEInfo(RequestOutcome::Answer(internal.Bytes()));
    // The record just taken enabled the source buttons; a disabled button would ignore the clicks
    // below.
    ASSERT_TRUE(view->SourceInternal->isEnabled());
    struct Case {
        std::function<void()> press;
        QByteArray command;
        int lockout;
    };
    // The order matters for the source buttons: audio first, as internal is already selected, then
    // back to internal, which the lock-out check below starts from.
    const Case cases[] = {
        {[&] { QTest::mouseClick(view->ClearButton, Qt::LeftButton); }, "SMPTE CLEAR", 0},
        {[&] { QTest::mouseClick(view->StopButton, Qt::LeftButton); }, "SMPTE STOP", 0},
        {[&] { QTest::mouseClick(view->StartButton, Qt::LeftButton); }, "SMPTE START", 0},
        {[&] { QTest::mouseClick(view->SourceAudio, Qt::LeftButton); }, "SMPTE IN 1", 3},
        {[&] { QTest::mouseClick(view->SourceInternal, Qt::LeftButton); }, "SMPTE IN 0", 3},
    };
    int sent = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.constData());
        c.press();
        ++sent;
        const QByteArray target = "/exe.cgi?usr=-1&cmd=" + c.command;
        ASSERT_TRUE(waitUntil([&] { return Decoded(fake.Targets()).count(target) == 1; }));
        if (c.lockout) {
            EXPECT_EQ(view->SourceMenuLockout(), c.lockout);
        }
    }
    // The total must match too, which rules out other requests beside the expected commands.
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().size() == sent; }));
    // The lock-out: three good records leave the buttons, errors do not count, the fourth sets them.
    SmpteReply audio;
    audio.source = 1;
    // The lock-out stands at 3 from the last press. If errors counted as well, the first round
    // would leave 1, the error of the second would use it up and its record would already switch
    // the button.
    for (int i = 0; i < 3; ++i) {
        view->TakeSMPTEInfo(RequestOutcome::TransportFailure(110));
        view->TakeSMPTEInfo(RequestOutcome::Answer(audio.Bytes()));
        EXPECT_TRUE(view->SourceInternal->Value()) << i;
    }
    view->TakeSMPTEInfo(RequestOutcome::Answer(audio.Bytes()));
    EXPECT_TRUE(view->SourceAudio->Value());
    EXPECT_FALSE(view->SourceInternal->Value());
    // A request through the device answered after the records: a command they sent would have come first.
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    // The one extra target is the marker request itself.
    EXPECT_EQ(fake.Targets().size(), sent + 1) << "a record setting the buttons sends no command";
    EXPECT_EQ(fake.Targets().last(), "/set.cgi?dst=keep-alive&time=1");
}

TEST_F(StatusViewsTest, ATimecodeCommandTheDeviceDoesNotCarryOutIsToldOnceOverTheView)
{
    TimecodeViewPanel::PollPeriods() = {100000, 100000, 100000};
    auto *view = Make<TimecodeViewPanel>();
    host->show();
    fake.Script("/exe.cgi", FakeDevice::Reply("<html>Internal Server Error</html>", 500));
    ScriptedUi &ui = ScriptedUi::Instance();
    // The scripted interface is one shared instance, so messages left by earlier tests are cleared
    // first.
    ui.Reset();
    const std::pair<platform::BevelButton *, QString> buttons[] = {
        {view->StartButton, "SMPTE START"}, {view->StopButton, "SMPTE STOP"}, {view->ClearButton, "SMPTE CLEAR"}};
    for (const auto &[button, command] : buttons) {
        SCOPED_TRACE(command.toStdString());
        // Counted afresh for each button, so every press has to add exactly one message.
        const qsizetype told = ui.CountOf("message");
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 1; }));
        EXPECT_EQ(ui.LastMessage(), "The command \"" + command + "\" was not carried out.");
        EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(500));
        EXPECT_EQ(ui.messageWindows.last(), host.get());
        // Once the socket is free and the posted calls have run, a second message for the same
        // failure would have arrived; the count is then checked again.
        ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(ui.CountOf("message"), told + 1);
    }
}

// ---- Front panel

TEST_F(StatusViewsTest, FrontPanelFollowsTheRecordWhileActive)
{
    auto *view = Make<StatusViewPanel>();
    EXPECT_EQ(view->LEDLabels[4]->text(), "DMX Port A");
    view->ActivatePanel();
    EXPECT_EQ(device->SystemStatusObservers().size(), 1);
    Brevant::SystemStatus status = Record();
    // The length is given because the second byte is NUL and would otherwise be lost.
    status.PutAt(Brevant::SystemStatus::kModelID, QByteArray("\xE7\x00", 2));
    // The display text is one run of characters: padding the first word to 40 puts the second at
    // the start of the next 40.
    status.setLcdData(QByteArray("Hello").leftJustified(40, ' ') + "World");
    status.PutAt(Brevant::SystemStatus::kLcdBacklight, QByteArray(1, '\0'));
    // Byte i drives lamp i. The explicit length keeps the zero in sixth place and the two bytes
    // after it.
    status.setPcbIndicators(QByteArray("\x04\x02\x3F\x06\x40\x00\x15\x11", 8));
    DeliverStatus(status);
    EXPECT_EQ(view->LEDLabels[4]->text(), "DMX Input 1");
    EXPECT_EQ(view->LEDLabels[7]->text(), "DMX Output 2");
    EXPECT_EQ(view->LCDDisplay->text(), QString("Hello").leftJustified(40, ' ') + "World");
    EXPECT_EQ(view->LCDDisplay->backlight(), 0);
    const QColor onColors[8] = {QColor(0x00, 0xFF, 0x44), QColor(0xFF, 0x00, 0x22), QColor(0xFF, 0xFF, 0xFF),
                                QColor(0x80, 0x40, 0x00), QColor(0x80, 0x40, 0x00), QColor(0x18, 0x18, 0x18),
                                QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0x22, 0xFF)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(view->LEDs[i]->onColor, onColors[i]) << i;
    // A family the view does not know leaves the labels; 0xA0 puts the port names back.
    status.PutAt(Brevant::SystemStatus::kModelID, QByteArray("\x30\x00", 2));
    DeliverStatus(status);
    EXPECT_EQ(view->LEDLabels[5]->text(), "DMX Output 1");
    status.PutAt(Brevant::SystemStatus::kModelID, QByteArray("\xA3\x01", 2));
    DeliverStatus(status);
    EXPECT_EQ(view->LEDLabels[5]->text(), "DMX Port B");

    view->DeactivatePanel();
    EXPECT_TRUE(device->SystemStatusObservers().isEmpty());
    // The device still takes this record while the view is inactive; the view must keep its old
    // text until it is activated again.
    status.setLcdData("Later");
    DeliverStatus(status);
    EXPECT_TRUE(view->LCDDisplay->text().startsWith("Hello"));
    // Activated again: the device's last record at once.
    view->ActivatePanel();
    EXPECT_EQ(view->LCDDisplay->text(), "Later");
}

TEST_F(StatusViewsTest, FrontPanelPixels)
{
    auto *view = Make<StatusViewPanel>();
    view->ActivatePanel();
    struct Case {
        uint8_t backlight;
        QRgb face;
    };
    for (const Case &c : {Case{0, 0x8F8F88}, Case{255, 0xF2FAFF}}) {
        Brevant::SystemStatus status = Record();
        status.PutAt(Brevant::SystemStatus::kLcdBacklight, QByteArray(1, char(c.backlight)));
        // The first byte is NUL, so without the length the whole array would be empty. The four
        // bytes match the four lamps checked below.
        status.setPcbIndicators(QByteArray("\x00\x04\x3F\x06", 4));
        DeliverStatus(status);
        const QImage lcd = view->LCDDisplay->grab().toImage();
        EXPECT_EQ(Pixels::Rgb(lcd, 0, 0), 0x000000u) << "the frame";
        EXPECT_EQ(Pixels::Rgb(lcd, 6, 6), c.face) << int(c.backlight);
    }
    // After a tick each lamp shows what its byte says; the slow flash is lit in its first step.
    const QRgb lamps[4] = {0x181818, 0x00FF44, 0xFFFFFF, 0x804000};
    for (int i = 0; i < 4; ++i) {
        // The tick is called by hand, so the picture does not depend on when a real timer would
        // fire.
        view->LEDs[i]->TimerAction(nullptr);
        const QImage lamp = view->LEDs[i]->grab().toImage();
        EXPECT_EQ(Pixels::Rgb(lamp, 10, 10), lamps[i]) << i;
    }
}

} // namespace
