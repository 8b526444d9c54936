// A command or a setting reaches the device within its time of being given, or never: one still
// waiting for a connection when its time is up is not sent, and its listener hears so; one that went
// and got no answer in time ends unanswered, as one the device may still carry out.
#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "DeviceMarker.h"
#include "FakeDevice.h"
#include "LogCapture.h"
#include "RecordingListener.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/HTTPRequests.h"
#include "device/RequestOutcome.h"
#include "device/TransportCodes.h"

namespace {

constexpr int kLongMs = 60000;
const QByteArray kNeverAnswered = "/get.cgi?req=bv";

class CommandTime : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fake.Start());
        fake.Script("/", QByteArray("ok"));
        fake.Script(kNeverAnswered, FakeDevice::Reply::Silent());
        device = std::make_unique<Brevant>(DeviceIdentity::AddedByAddress(fake.Address()));
        device->SetHTTPTimeout(kLongMs);
    }
    // count connections taken by requests the device has and never answers.
    void Occupy(int count)
    {
        for (int i = 0; i < count; ++i)
            device->RequestButtonValues(&holds, i);
        ASSERT_TRUE(waitUntil([&] { return fake.inFlight.value(kNeverAnswered) == count; }));
    }
    int Arrived(const QByteArray &target) const { return int(fake.Targets().count(target)); }

    FakeDevice fake;
    std::unique_ptr<Brevant> device;
    RecordingListener holds;
};

TEST_F(CommandTime, ACommandOrSettingStillWaitingWhenItsTimeIsUpIsNeverSent)
{
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Occupy(HTTPRequests::kConnections));
    device->SetHTTPTimeout(300);
    RecordingListener poll, command, setting;
    device->RequestCPUInfo(&poll, 1);
    device->SendKelscript("GO 1", &command, qint64(2), -1);
    device->RequestSetAudioVolume(40, &setting, 3);
    device->SendKelscript("GO 9", static_cast<QVHTTPListener *>(nullptr)); // a script's test line: nobody listens
    ASSERT_TRUE(waitUntil([&] { return command.calls.size() == 1 && setting.calls.size() == 1; }));
    const RequestOutcome notSent = RequestOutcome::NotSent(DeviceCodes::NoConnectionInTime);
    EXPECT_EQ(command.calls[0].outcome, notSent);
    EXPECT_EQ(command.calls[0].code, DeviceCodes::Request::Command);
    EXPECT_EQ(command.calls[0].userData, QVariant(qint64(2)));
    EXPECT_EQ(setting.calls[0].outcome, notSent);
    EXPECT_EQ(setting.calls[0].userData, QVariant(qint64(3)));
    ASSERT_TRUE(waitUntil([&] { return log.Holds("/exe.cgi?usr=-1&cmd=GO+9 not sent"); }))
        << "one nobody hears is logged";
    EXPECT_TRUE(poll.calls.isEmpty()) << "a poll changes nothing on the device and waits on";
    EXPECT_EQ(fake.requests.size(), HTTPRequests::kConnections) << "only the held requests reached the device";

    // The device runs again and the connections free.
    device->SetHTTPTimeout(kLongMs);
    device->DequeueRequestsForListener(&holds);
    ASSERT_TRUE(waitUntil([&] { return poll.calls.size() == 1; }));
    EXPECT_EQ(poll.calls[0].outcome, RequestOutcome::Answer("ok"));
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    EXPECT_EQ(Arrived("/exe.cgi?usr=-1&cmd=GO+1"), 0);
    EXPECT_EQ(Arrived("/exe.cgi?usr=-1&cmd=GO+9"), 0);
    EXPECT_EQ(Arrived("/set.cgi?dst=audio&volume=40"), 0);
    EXPECT_EQ(command.calls.size(), 1);
    EXPECT_EQ(setting.calls.size(), 1);
}

// Commands given while every connection is busy: those whose time is up before one frees are never
// sent, and leave the next one at the front; that one goes when another request's time-out frees a
// connection, with what is left of its time. It ends before a request that started beside it with a
// longer time-out, which it would not if its time started over on the connection.
TEST_F(CommandTime, ACommandsTimeRunsFromWhenItWasGivenNotFromWhenItWent)
{
    fake.Script("/get.cgi?req=ti", FakeDevice::Reply::Silent());
    fake.Script("/get.cgi?req=net", FakeDevice::Reply::Silent());
    FakeDevice::Held held = fake.Hold("/exe.cgi");
    ASSERT_NO_FATAL_FAILURE(Occupy(HTTPRequests::kConnections - 2));
    QStringList ended;
    int arrivedWhenTold = -1;
    RecordingListener freer, witness, early, command;
    freer.onCall = [&](const RecordingListener::Call &) { ended << "freer"; };
    witness.onCall = [&](const RecordingListener::Call &) { ended << "witness"; };
    early.onCall = [&](const RecordingListener::Call &c) { ended << "early " + c.userData.toString(); };
    command.onCall = [&](const RecordingListener::Call &) {
        ended << "command";
        arrivedWhenTold = Arrived("/exe.cgi?usr=-1&cmd=GO+3");
    };
    device->SetHTTPTimeout(1500);
    device->RequestTimeInfo(&freer, 1);
    device->SetHTTPTimeout(3200);
    device->RequestNetworkInfo(&witness, 2);
    device->SetHTTPTimeout(900);
    device->SendKelscript("GO 1", &early, qint64(1), -1);
    device->SendKelscript("GO 2", &early, qint64(2), -1);
    device->SetHTTPTimeout(2500);
    device->SendKelscript("GO 3", &command, qint64(3), -1);
    EXPECT_EQ(device->BusyHTTPSockets(), HTTPRequests::kConnections + 3) << "the commands wait";

    ASSERT_TRUE(waitUntil([&] { return ended.size() == 5; }, 15000));
    EXPECT_EQ(ended, QStringList({"early 1", "early 2", "freer", "command", "witness"}));
    for (const RecordingListener::Call &c : early.calls)
        EXPECT_EQ(c.outcome, RequestOutcome::NotSent(DeviceCodes::NoConnectionInTime));
    EXPECT_EQ(freer.calls[0].outcome, RequestOutcome::TransportFailure(TransportCodes::TimedOut));
    // It went, and the device may carry it out: it had it before its time was up.
    EXPECT_EQ(command.calls[0].outcome, RequestOutcome::TransportFailure(TransportCodes::TimedOut));
    EXPECT_EQ(arrivedWhenTold, 1);

    held.Release();
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 0; }));
    device->SetHTTPTimeout(kLongMs);
    device->DequeueRequestsForListener(&holds);
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    EXPECT_EQ(Arrived("/exe.cgi?usr=-1&cmd=GO+1"), 0);
    EXPECT_EQ(Arrived("/exe.cgi?usr=-1&cmd=GO+2"), 0);
    EXPECT_EQ(Arrived("/exe.cgi?usr=-1&cmd=GO+3"), 1);
    EXPECT_EQ(early.calls.size(), 2);
    EXPECT_EQ(command.calls.size(), 1);
}

} // namespace
