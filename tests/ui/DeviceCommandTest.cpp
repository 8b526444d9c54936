// Commands the user asks for, followed to their end: a lost one is told once, over the window it was
// asked from, and one that must not be lost waits for a free connection.
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "DeviceMarker.h"
#include "FakeDevice.h"
#include "HeldConnections.h"
#include "IdentitySetup.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/HTTPRequests.h"
#include "device/RequestOutcome.h"
#include "device/TransportCodes.h"
#include "panels/DeviceCommand.h"

namespace {

class DeviceCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fake.Start());
        Fresh();
    }
    void TearDown() override
    {
        Clear();
        window.reset();
    }
    // A device on the fake device's address with every connection free, a window, nothing told yet.
    void Fresh()
    {
        Clear();
        ScriptedUi::Instance().Reset();
        device = std::make_unique<Brevant>(DeviceIdentity::AddedByAddress(fake.Address()));
        device->SetHTTPTimeout(60000);
        window = std::make_unique<QWidget>();
        inner = new QWidget(window.get());
        window->show();
    }
    void Clear()
    {
        held.reset();
        device.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every connection to the device taken by a request that does not end.
    void FillPool()
    {
        if (!held)
            held = std::make_unique<HeldConnections>(*device, fake);
        ASSERT_TRUE(held->Fill());
    }
    void FreeOne()
    {
        ASSERT_TRUE(held && held->Held() > 0);
        held->FreeOne();
    }
    int Held() const { return held ? held->Held() : 0; }
    int Sent(const QByteArray &target) const { return int(fake.Targets().count(target)); }
    static int Messages() { return int(ScriptedUi::Instance().CountOf("message")); }

    FakeDevice fake;
    std::unique_ptr<Brevant> device;
    std::unique_ptr<QWidget> window;
    QWidget *inner = nullptr;
    std::unique_ptr<HeldConnections> held;
};

TEST_F(DeviceCommandTest, ALostCommandIsToldOnceOverItsWindow)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        qint64 code;
        const char *told;
    };
    // Sent and left without a whole answer, the cue may have been played; never sent, it was not.
    const char *const unsure = "The cue may or may not have been played: no answer came from the device.";
    const Case cases[] = {
        {"an answer that is no HTTP", [&] { fake.Script("/exe.cgi", FakeDevice::Reply::Malformed()); },
         TransportCodes::LostConnection, unsure},
        {"the connection closed mid-answer", [&] { fake.Script("/exe.cgi", FakeDevice::Reply::HalfBody("OK, done")); },
         TransportCodes::LostConnection, unsure},
        {"an answer shorter than the length it states",
         [&] { fake.Script("/exe.cgi", FakeDevice::Reply::ChunkedShort("OK, done")); }, TransportCodes::LostConnection,
         unsure},
        {"a device on no network of this computer",
         [&] {
             SetUpIdentity(device).ipAddress = "192.0.2.1";
             SetUpIdentity(device).isRemote = false;
         },
         TransportCodes::TimedOut, "The cue could not be played."},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        c.arrange();
        DeviceCommand::Send(device.get(), "GO 1", {inner, "The cue could not be played.", {"The cue", "played"}});
        EXPECT_EQ(Messages(), 0) << "never from inside the call";
        ASSERT_TRUE(waitUntil([&] { return Messages() == 1; }));
        EXPECT_EQ(ui.LastMessage(), c.told);
        EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(c.code));
        EXPECT_EQ(ui.messageWindows.last(), window.get());
        // Nothing more comes of it.
        ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == Held(); }));
        // A request after it on a free connection, answered, so any second outcome would have come.
        if (held)
            held->FreeAll();
        SetUpIdentity(device).ipAddress = fake.Address();
        SetUpIdentity(device).isRemote = true;
        ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
        EXPECT_EQ(Messages(), 1);
    }
}

TEST_F(DeviceCommandTest, ACommandTheDeviceAnswersWithAnErrorPageIsExplainedInWords)
{
    const struct {
        int status;
        const char *explanation;
    } cases[] = {
        {507, "The device's card is full."},
        {503, "The device is busy or still starting up. Try again in a moment."},
        {500, "An internal error occurred on the device."},
        {418, "The device refused the request (error 418)."},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        Fresh();
        fake.Script("/exe.cgi", FakeDevice::Reply("<html>error</html>", c.status));
        DeviceCommand::Send(device.get(), "GO 1", {inner, "The cue could not be played."});
        ASSERT_TRUE(waitUntil([&] { return Messages() == 1; }));
        EXPECT_EQ(ui.LastMessage(), "The cue could not be played.");
        EXPECT_EQ(ui.messages.last().explanation, QString::fromUtf8(c.explanation));
    }
}

TEST_F(DeviceCommandTest, ACommandTheDeviceTookTellsNothingAndSendsTheLineOnce)
{
    fake.Script("/exe.cgi", QByteArray("OK"));
    DeviceCommand::Send(device.get(), "GO 1", {inner, "The cue could not be played."});
    DeviceCommand::Send(device.get(), "U5", {inner, "Group 5 could not be selected."}, 0);
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0 && fake.Targets().size() == 2; }));
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    EXPECT_EQ(Sent("/exe.cgi?usr=-1&cmd=GO+1"), 1);
    EXPECT_EQ(Sent("/exe.cgi?usr=0&cmd=U5"), 1);
    EXPECT_EQ(Messages(), 0);
}

// A script's test button: it is offered, and the line goes out, only while a window edits the
// running show; otherwise a line that was typed meets one alert, once the device has declined it,
// and an empty one none.
TEST_F(DeviceCommandTest, AScriptTestAlertsOnlyWhenNoWindowRunsTheShow)
{
    fake.Script("/exe.cgi", QByteArray("OK"));
    struct Case {
        bool active;
        QString script;
        bool result;
        int beeps;
        int sent;
    };
    const Case cases[] = {
        {true, "GO 4", true, 0, 1},
        {true, "", true, 0, 0},
        {false, "GO 4", false, 1, 0},
        {false, "", false, 0, 0},
    };
    auto &ui = ScriptedUi::Instance();
    QObject editor;
    int sent = 0;
    for (const Case &c : cases) {
        device->SetActiveWindow(c.active ? &editor : nullptr);
        const int beeps = ui.beeps;
        EXPECT_EQ(DeviceCommand::TestScript(*device, c.script, inner), c.result) << c.script.toStdString();
        EXPECT_EQ(ui.beeps, beeps) << "never inside the call: " << c.script.toStdString();
        sent += c.sent;
        ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(ui.beeps - beeps, c.beeps) << c.script.toStdString();
        EXPECT_EQ(Sent("/exe.cgi?usr=-1&cmd=GO+4"), sent) << c.script.toStdString();
    }
    EXPECT_EQ(Messages(), 0);
}

TEST_F(DeviceCommandTest, AnOfflineProjectOrNoDeviceSendsNothingTellsNothingAndEndsAsNotSent)
{
    Brevant offline;
    QList<RequestOutcome> ends;
    const auto heard = [&ends](const RequestOutcome &outcome) { ends << outcome; };
    DeviceCommand::Send(&offline, "GO 1", {inner, "The cue could not be played."}, heard);
    DeviceCommand::Send(nullptr, "GO 1", {inner, "The cue could not be played."}, heard);
    EXPECT_TRUE(ends.isEmpty()) << "never inside the call";
    // A notice is told from the event loop: one left there by the calls would have come by now.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ends, QList<RequestOutcome>(2, RequestOutcome::NotSent(DeviceCodes::NoDevice)));
    EXPECT_EQ(Messages(), 0);
    EXPECT_TRUE(fake.Targets().isEmpty());
}

TEST_F(DeviceCommandTest, ACommandThatMustNotBeLostGoesOnceAConnectionFrees)
{
    ASSERT_NO_FATAL_FAILURE(FillPool());
    fake.Script("/exe.cgi", QByteArray("OK"));
    const QByteArray release = "/exe.cgi?usr=-1&cmd=STATION+1+BUTTON+2+RELEASE";
    DeviceCommand::Send(device.get(), "STATION 1 BUTTON 2 RELEASE", {inner, "The button could not be released."});
    // Whatever the call left for the event loop has run, and every connection is still held.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_GT(device->BusyHTTPSockets(), Brevant::kPoolSize) << "the release waits";
    EXPECT_EQ(Messages(), 0) << "waiting, not lost";
    EXPECT_EQ(Sent(release), 0);
    ASSERT_NO_FATAL_FAILURE(FreeOne());
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == Brevant::kPoolSize; }))
        << "the release takes the connection freed";
    held->FreeAll();
    ASSERT_TRUE(waitUntil([&] { return Sent(release) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    EXPECT_EQ(Messages(), 0);
    EXPECT_EQ(Sent(release), 1);
}

TEST_F(DeviceCommandTest, CommandsWaitingForConnectionsGoInTheOrderMadeBeforeLaterRequests)
{
    ASSERT_NO_FATAL_FAILURE(FillPool());
    fake.Script("/exe.cgi", QByteArray("OK"));
    fake.Script("/get.cgi?req=cpu", QByteArray("cpu"));
    for (const char *line : {"GO 1", "GO 2", "GO 3"})
        DeviceCommand::Send(device.get(), line, {inner, "The cue could not be played."});
    device->RequestCPUInfo(nullptr, 0);
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(device->BusyHTTPSockets(), Brevant::kPoolSize + 4) << "four wait";
    // Requests on connections of their own can reach the device in any order. With one connection
    // freed, the four take it one after another, each once the one before it has been answered.
    while (Held() > HTTPRequests::kConnections)
        ASSERT_NO_FATAL_FAILURE(FreeOne()); // held requests that were waiting too: no connection frees
    ASSERT_NO_FATAL_FAILURE(FreeOne());
    ASSERT_TRUE(waitUntil([&] {
        return Sent("/get.cgi?req=cpu") == 1 && device->BusyHTTPSockets() == HTTPRequests::kConnections - 1;
    }));
    held->FreeAll();
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    QList<QByteArray> sent;
    for (const QByteArray &target : fake.Targets()) {
        if (target.startsWith("/exe.cgi") || target.startsWith("/get.cgi?req=cpu"))
            sent << target;
    }
    EXPECT_EQ(sent, QList<QByteArray>({"/exe.cgi?usr=-1&cmd=GO+1", "/exe.cgi?usr=-1&cmd=GO+2",
                                       "/exe.cgi?usr=-1&cmd=GO+3", "/get.cgi?req=cpu"}));
    EXPECT_EQ(Messages(), 0);
}

TEST_F(DeviceCommandTest, ARetriedCommandThatFailsOnTheWireIsTold)
{
    ASSERT_NO_FATAL_FAILURE(FillPool());
    fake.Script("/exe.cgi", FakeDevice::Reply::Malformed());
    DeviceCommand::Send(device.get(), "Record Stop", {inner, "The device could not be told to stop recording."});
    ASSERT_NO_FATAL_FAILURE(FreeOne());
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == Brevant::kPoolSize; }));
    held->FreeAll();
    ASSERT_TRUE(waitUntil([&] { return Messages() == 1; }));
    EXPECT_GE(Sent("/exe.cgi?usr=-1&cmd=Record+Stop"), 1);
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation, DeviceErrorText(TransportCodes::LostConnection));
}

TEST_F(DeviceCommandTest, AFailureAfterItsWindowClosedIsStillTold)
{
    ASSERT_NO_FATAL_FAILURE(FillPool());
    DeviceCommand::Send(device.get(), "Record Stop",
                        {inner, "The device could not be told to stop recording.", {"The recording", "stopped"}});
    window.reset();
    fake.Script("/exe.cgi", FakeDevice::Reply::Malformed());
    ASSERT_NO_FATAL_FAILURE(FreeOne());
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == Brevant::kPoolSize; }));
    held->FreeAll();
    ASSERT_TRUE(waitUntil([&] { return Messages() == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
              "The recording may or may not have been stopped: no answer came from the device.");
    EXPECT_TRUE(ScriptedUi::Instance().messageWindows.last().isNull()) << "told at the level of the application";
}

TEST_F(DeviceCommandTest, ACommandWaitingForAConnectionEndsQuietlyWithItsDevice)
{
    ASSERT_NO_FATAL_FAILURE(FillPool());
    DeviceCommand::Send(device.get(), "Record Stop", {inner, "The device could not be told to stop recording."});
    device.reset();
    held.reset();
    // A try or a notice the device's end had queued would have run by now.
    ASSERT_TRUE(PostedCallsDone());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Messages(), 0);
}

} // namespace
