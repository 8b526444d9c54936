#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DeviceMarker.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "PostedCalls.h"
#include "RecordingListener.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/FirmwareUploadWatch.h"
#include "device/RequestOutcome.h"
#include "device/TransportCodes.h"

namespace {

class FirmwareUpload : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fake.Start());
        ASSERT_TRUE(dir.isValid());
        DeviceIdentity &identity = SetUpIdentity(device);
        identity.ipAddress = fake.Address();
        identity.isRemote = true;
        identity.model = -1; // no polls of its own
    }
    QString Image(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(content);
        return path;
    }
    // The last call, once the upload has ended with its whole reply or an error.
    bool Ended() const
    {
        return std::any_of(listener.calls.begin(), listener.calls.end(), [](const auto &c) { return c.code != 10; });
    }

    FakeDevice fake;
    QTemporaryDir dir;
    Brevant device;
    RecordingListener listener;
};

QByteArray EveryByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // Text that looks like the form's own framing must travel untouched.
    return bytes + "\r\n----0xZvIsVwAgGtHcQ--\r\n" + bytes;
}

TEST_F(FirmwareUpload, TheDeviceGetsTheImageInItsFormByteForByte)
{
    const QByteArray content = EveryByte();
    fake.expectedUpload = FakeDevice::ExpectedUpload{"qv%20main%2Bv3.img", content};
    fake.Script("/cgi-bin/qvupload.cgi", FakeDevice::Reply::InPieces({"[10]Erasing\n[60]Writ", "ing\n", "Done"}));
    device.UpdateFirmware(Image("qv main+v3.img", content), &listener);
    ASSERT_TRUE(waitUntil([&] { return Ended(); }));
    EXPECT_EQ(fake.uploadMismatch, "");
    ASSERT_EQ(fake.requests.size(), 1);
    EXPECT_EQ(fake.requests[0].target, "/cgi-bin/qvupload.cgi");
    EXPECT_EQ(fake.requests[0].headers.value("connection"), "keep-alive");

    QList<qint64> progress;
    for (const auto &c : listener.calls) {
        if (c.code == 10) {
            EXPECT_EQ(c.errorCode, 0);
            progress.append(c.userData.toLongLong());
        }
    }
    EXPECT_TRUE(progress.contains(10));
    EXPECT_TRUE(progress.contains(60));
    const auto &last = listener.calls.last();
    EXPECT_EQ(last.code, 0);
    EXPECT_EQ(last.errorCode, 0);
    EXPECT_EQ(last.text, "[10]Erasing\n[60]Writing\nDone");
    EXPECT_TRUE(waitUntil([&] { return device.BusyHTTPSockets() == 0; }));
}

TEST_F(FirmwareUpload, AFormTheDeviceCannotReadEndsInItsRefusal)
{
    // The fixture expects other contents: it answers 400, which must reach the caller as a failure.
    fake.expectedUpload = FakeDevice::ExpectedUpload{"image.img", "expected"};
    fake.Script("/cgi-bin/qvupload.cgi", QByteArray("[100]Done\n"));
    device.UpdateFirmware(Image("image.img", "sent"), &listener);
    ASSERT_TRUE(waitUntil([&] { return Ended(); }));
    EXPECT_TRUE(fake.uploadMismatch.startsWith("byte ")) << fake.uploadMismatch.toStdString();
    EXPECT_EQ(listener.calls.last().errorCode, 400);
    EXPECT_EQ(listener.Count("http"), 1) << "an error page's lines are no progress";
}

TEST_F(FirmwareUpload, AnErrorStatusIsAFailureEvenWithoutAPage)
{
    struct Case {
        QByteArray body;
        int status;
    };
    for (const Case &c : {Case{"[50]Flash failed\n", 500}, Case{"", 404}, Case{"Forbidden", 403}}) {
        listener.calls.clear();
        fake.Script("/cgi-bin/qvupload.cgi", FakeDevice::Reply(c.body, c.status));
        device.UpdateFirmware(Image("image.img", "bytes"), &listener);
        ASSERT_TRUE(waitUntil([&] { return Ended(); })) << c.status;
        ASSERT_EQ(listener.calls.size(), 1) << c.status;
        EXPECT_EQ(listener.calls[0].errorCode, c.status);
        EXPECT_EQ(listener.calls[0].text, c.body);
    }
}

TEST_F(FirmwareUpload, AnUploadThatCannotStartIsToldToItsListenerAfterTheCallAndSendsNothing)
{
    const struct {
        const char *what;
        std::function<QString()> image;
        QString address;
        qint64 code;
    } cases[] = {
        {"a missing image", [&] { return dir.filePath("missing.img"); }, fake.Address(),
         TransportCodes::LocalFileUnreadable},
        {"a folder", [&] { return dir.path(); }, fake.Address(), TransportCodes::LocalFileUnreadable},
        {"an address no request can go to", [&] { return Image("image.img", "x"); }, "bad host:port:again",
         DeviceCodes::NotStarted},
        {"no address: an offline project", [&] { return Image("image.img", "x"); }, QString(), DeviceCodes::NoDevice},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        listener.calls.clear();
        SetUpIdentity(device).ipAddress = c.address;
        device.UpdateFirmware(c.image(), &listener);
        EXPECT_TRUE(listener.calls.isEmpty()) << "told inside the call";
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
        ASSERT_TRUE(PostedCallsDone());
        ASSERT_EQ(listener.calls.size(), 1);
        EXPECT_EQ(listener.calls[0].outcome, RequestOutcome::NotSent(c.code));
        EXPECT_EQ(device.BusyHTTPSockets(), 0) << "the slot of a request that did not start is free";
    }
    SetUpIdentity(device).ipAddress = fake.Address();
    ASSERT_TRUE(DeviceMarkerAnswered(device, fake));
    EXPECT_EQ(std::count_if(fake.requests.begin(), fake.requests.end(),
                            [](const auto &r) { return r.target.startsWith("/cgi-bin/"); }),
              0);
}

TEST_F(FirmwareUpload, AnUploadMadeWhileEveryConnectionIsBusyWaitsForOne)
{
    fake.Script("/cgi-bin/qvupload.cgi", QByteArray("done"));
    fake.Script("/get.cgi", FakeDevice::Reply::Silent());
    RecordingListener holds;
    for (int i = 0; i < Brevant::kPoolSize; ++i)
        device.RequestNetworkInfo(&holds, i);
    device.UpdateFirmware(Image("image.img", "whole image"), &listener);
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(device.BusyHTTPSockets(), Brevant::kPoolSize + 1) << "the upload waits";
    EXPECT_TRUE(listener.calls.isEmpty());
    device.DequeueRequestsForListener(&holds);
    ASSERT_TRUE(waitUntil([&] { return Ended(); }));
    EXPECT_EQ(listener.calls.last().errorCode, 0);
    EXPECT_EQ(listener.calls.last().text, "done");
    const auto upload = std::find_if(fake.requests.begin(), fake.requests.end(),
                                     [](const auto &r) { return r.target == "/cgi-bin/qvupload.cgi"; });
    ASSERT_NE(upload, fake.requests.end());
    EXPECT_TRUE(upload->body.contains("whole image"));
}

TEST_F(FirmwareUpload, ALostConnectionReachesTheListener)
{
    fake.Script("/cgi-bin/qvupload.cgi", FakeDevice::Reply::Malformed());
    device.UpdateFirmware(Image("image.img", "x"), &listener);
    ASSERT_TRUE(waitUntil([&] { return Ended(); }));
    EXPECT_NE(listener.calls.last().errorCode, 0);
}

TEST_F(FirmwareUpload, ADeviceThatGoesSilentEndsTheUploadAndFreesItsConnection)
{
    struct Case {
        const char *name;
        FakeDevice::Reply reply;
        qsizetype lines; // said before the silence
    };
    const QList<Case> cases{
        {"silent from the start", FakeDevice::Reply::Silent(), 0},
        {"silent after two lines", FakeDevice::Reply::Stalls({"[10]Erasing\n", "[20]Writing\n"}), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        listener.calls.clear();
        fake.Script("/cgi-bin/qvupload.cgi", c.reply);
        device.SetUploadInactivity(0); // no limit until all the device will say has arrived
        const qsizetype before = fake.requests.size();
        device.UpdateFirmware(Image("image.img", "bytes"), &listener);
        ASSERT_TRUE(waitUntil([&] { return fake.requests.size() > before && listener.calls.size() == c.lines; }));
        EXPECT_FALSE(Ended());
        device.SetUploadInactivity(1);
        ASSERT_TRUE(waitUntil([&] { return Ended(); }, 10000));
        const qsizetype calls = listener.calls.size();
        EXPECT_EQ(calls, c.lines + 1);
        const auto last = listener.calls.last();
        EXPECT_EQ(last.code, 0) << "the time-out is the upload's final reply";
        EXPECT_EQ(last.errorCode, 110);
        EXPECT_EQ(device.BusyHTTPSockets(), 0) << "the stalled upload gave back its connection";
        // Once the device has seen the connection go, nothing can follow the time-out.
        ASSERT_TRUE(waitUntil([&] { return fake.inFlight.value(fake.requests.last().target) == 0; }));
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(listener.calls.size(), calls) << "nothing follows the time-out";
    }
}

TEST_F(FirmwareUpload, ProgressLinesKeepASlowUploadAlive)
{
    // Each line starts the silence afresh: once part of the limit has gone, a line is sent, and the
    // time left when it is heard is the whole limit again. The limit is never reached, and the
    // margin is wider than the slack Qt allows its timers, so the machine's speed decides nothing.
    constexpr int kLimitMs = 10000;
    constexpr int kGoneMs = 1000;
    auto body = std::make_shared<FakeDevice::PacedBody>();
    fake.Script("/cgi-bin/qvupload.cgi", FakeDevice::Reply::Paced(body));
    device.SetUploadInactivity(kLimitMs);
    device.UpdateFirmware(Image("image.img", "bytes"), &listener);
    ASSERT_TRUE(waitUntil([&] { return body->Begun(); }));
    const auto watches = device.findChildren<FirmwareUploadWatch *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(watches.size(), 1);
    QPointer<FirmwareUploadWatch> watch = watches.first();
    QList<int> leftWhenHeard;
    listener.onCall = [&](const RecordingListener::Call &call) {
        if (call.code == DeviceCodes::Request::UploadProgress && watch)
            leftWhenHeard << watch->SilenceLeftMs();
    };
    const QList<QByteArray> lines{"[10]Erasing\n", "[40]Writing\n", "[80]Verifying\n"};
    for (const QByteArray &line : lines) {
        SCOPED_TRACE(line.constData());
        ASSERT_TRUE(waitUntil([&] { return watch && watch->SilenceLeftMs() < kLimitMs - kGoneMs; }, 2 * kLimitMs));
        const int leftBefore = watch->SilenceLeftMs();
        ASSERT_GT(leftBefore, 0) << "the limit ran out: nothing to compare";
        const qsizetype heard = leftWhenHeard.size();
        body->Send(line);
        ASSERT_TRUE(waitUntil([&] { return leftWhenHeard.size() > heard; }, 2 * kLimitMs));
        EXPECT_GT(leftWhenHeard.last(), leftBefore);
    }
    EXPECT_FALSE(Ended());
    body->End();
    ASSERT_TRUE(waitUntil([&] { return Ended(); }, 2 * kLimitMs));
    EXPECT_EQ(listener.calls.last().errorCode, 0);
    EXPECT_EQ(listener.calls.last().text, lines.join()) << "the whole page arrived";
}

// ---- Test commands

// A test line goes only to the show a window edits; every one ends in one outcome its listener
// hears after the call, and the device alerts nobody itself.
TEST_F(FirmwareUpload, TestCommandsGoOnlyToTheRunningShow)
{
    auto &ui = ScriptedUi::Instance();
    fake.Script("/exe.cgi", QByteArray("ok"));
    struct Case {
        bool active;
        QString text;
        RequestOutcome outcome;
        QByteArray sent;
    };
    const RequestOutcome declined = RequestOutcome::NotSent(DeviceCodes::NotRunningShow);
    const QList<Case> cases{
        {true, "", RequestOutcome::Answer(), ""},
        {true, "GO 1 & 2", RequestOutcome::Answer("ok"), "/exe.cgi?usr=-1&cmd=GO+1+%26+2"},
        {false, "", declined, ""},
        {false, "GO 1", declined, ""},
    };
    QObject editor;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        fake.requests.clear();
        device.SetActiveWindow(c.active ? &editor : nullptr);
        const int beeps = ui.beeps;
        RecordingListener listener;
        device.TestKelscript(c.text, &listener);
        EXPECT_TRUE(listener.calls.isEmpty()) << "never inside the call";
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
        if (c.sent.isEmpty()) {
            EXPECT_EQ(device.BusyHTTPSockets(), 0);
            // A request sent after it is the marker: it arrives alone.
            device.RequestNetworkInfo(nullptr, 0);
            ASSERT_TRUE(waitUntil([&] { return !fake.requests.isEmpty() && device.BusyHTTPSockets() == 0; }));
            EXPECT_EQ(fake.Targets(), QList<QByteArray>({"/get.cgi?req=net"}));
        } else {
            ASSERT_TRUE(waitUntil([&] { return !fake.requests.isEmpty() && device.BusyHTTPSockets() == 0; }));
            EXPECT_EQ(fake.requests[0].target, c.sent);
        }
        ASSERT_TRUE(PostedCallsDone());
        ASSERT_EQ(listener.calls.size(), 1) << "one outcome";
        ASSERT_TRUE(listener.calls[0].outcome);
        EXPECT_EQ(*listener.calls[0].outcome, c.outcome);
        EXPECT_EQ(ui.beeps, beeps) << "the device alerts nobody";
    }
}

} // namespace
