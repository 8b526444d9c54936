#include <gtest/gtest.h>
#include <optional>

#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "LogCapture.h"
#include "RecordingListener.h"
#include "WaitUntil.h"
#include "base/Bytes.h"
#include "device/Brevant.h"
#include "device/SystemStatusObserver.h"
#include "platform/Application.h"

namespace {

class RecordingObserver : public QObject, public SystemStatusObserver {
public:
    QList<QPair<QByteArray, bool>> seen;
    void SystemStatusChanged(Brevant::SystemStatus status, bool isActive) override
    {
        seen.append({status.StringValue(), isActive});
    }
};

QByteArray CurrentStatus(uint16_t version = 2)
{
    platform::ByteWriter w;
    w.Bytes("QV");
    w.UInt16(version);
    for (int i = 4; i < 256; ++i)
        w.UInt8(uint8_t(i * 7));
    return w.Take();
}

QByteArray OldStatus()
{
    QByteArray v1(256, '\0');
    platform::ByteWriter w(v1);
    w.PutAt<uint8_t>(0, 9);        // first LED
    w.PutAt<uint8_t>(112, 3);      // channel blocks
    w.PutAt<uint32_t>(116, 0xAABBCCDD);
    w.PutAt<uint16_t>(120, 0x1234); // log change counter
    w.PutAt<uint16_t>(122, 5);
    w.PutAt<uint32_t>(124, 4094);
    w.PutAt<uint8_t>(128, 3);
    w.PutAt<uint8_t>(140, 11);     // cue change counter
    w.PutAt<uint16_t>(172, 0xA5);
    w.PutAt<uint8_t>(174, 1);
    w.PutAt<uint8_t>(145, 0xFF);   // not part of the old record
    return w.Take();
}

// A device whose poll ticks the test can also give by hand.
class TickedBrevant : public Brevant {
public:
    void Tick() { RefreshTimerAction(); }
};

class DevicePolling : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fake.Start()); }
    std::unique_ptr<TickedBrevant> Device(qint64 model)
    {
        auto device = std::make_unique<TickedBrevant>();
        DeviceIdentity &identity = SetUpIdentity(device);
        identity.ipAddress = fake.Address();
        identity.isRemote = true;
        identity.model = model;
        return device;
    }
    FakeDevice fake;
};

TEST_F(DevicePolling, AStatusRecordReachesObserversByteForByteAndSpeedsThePollsUp)
{
    const QByteArray record = CurrentStatus();
    fake.Script("/get.cgi?req=ss", record);
    fake.Script("/get.cgi?req=ecc", QByteArray(1, '\2'));
    auto device = Device(100);
    RecordingObserver observer, active;
    QObject window, editor;
    device->SetActiveWindow(&editor);
    device->SystemStatusObserverAdd(&observer, &window);
    device->SystemStatusObserverAdd(&active, &editor);
    EXPECT_TRUE(observer.seen.isEmpty()) << "nothing cached yet";
    ASSERT_TRUE(waitUntil([&] { return !observer.seen.isEmpty(); }));
    EXPECT_EQ(observer.seen[0].first, record);
    EXPECT_FALSE(observer.seen[0].second);
    ASSERT_FALSE(active.seen.isEmpty());
    EXPECT_TRUE(active.seen[0].second);
    EXPECT_EQ(device->RefreshPeriod(), 1000);
    EXPECT_EQ(device->sdCardStatus(), uint8_t(145 * 7));
    EXPECT_FALSE(device->localNetworkError());
    const QList<QByteArray> first = fake.Targets().mid(0, 2);
    EXPECT_EQ(first, (QList<QByteArray>{"/get.cgi?req=ecc", "/get.cgi?req=ss"}));

    // A late observer gets the cached record at once.
    RecordingObserver late;
    device->SystemStatusObserverAdd(&late, nullptr);
    ASSERT_EQ(late.seen.size(), 1);
    EXPECT_EQ(late.seen[0].first, record);
    device->NotifyHostClosed(&editor);
    EXPECT_EQ(device->SystemStatusObservers().size(), 2);
    EXPECT_FALSE(device->HasActiveWindow());
}

TEST_F(DevicePolling, TheOlderLayoutIsConvertedAndOtherLengthsAreDropped)
{
    auto device = Device(-1);
    RecordingObserver observer;
    device->SystemStatusObserverAdd(&observer, nullptr);
    device->HTTP_ReceiveResponse(CurrentStatus().left(255), 7, 0, 0);
    device->HTTP_ReceiveResponse(CurrentStatus() + "x", 7, 0, 0);
    EXPECT_TRUE(observer.seen.isEmpty());
    EXPECT_EQ(device->RefreshPeriod(), 1000) << "a status reply without error speeds up even when malformed";

    device->HTTP_ReceiveResponse(OldStatus(), 7, 0, 0);
    ASSERT_EQ(observer.seen.size(), 1);
    const Brevant::SystemStatus status(observer.seen[0].first);
    EXPECT_EQ(status.signature(), 0);
    EXPECT_EQ(status.pcbIndicators(0), 9);
    EXPECT_EQ(status.channelBlocks(), 3u);
    EXPECT_EQ(status.universeActive(), QByteArray("\xDD\xCC\xBB\xAA", 4) + QByteArray(12, '\0'));
    EXPECT_EQ(status.logChangeSeed(), 0x1234);
    EXPECT_EQ(status.logEntryCount(), 5);
    EXPECT_EQ(status.servicesRunning(), 4094u);
    EXPECT_EQ(status.debugFlags(), 3);
    EXPECT_EQ(status.resChangeSeed(0), 11);
    EXPECT_EQ(status.modelID(), 0xA5);
    EXPECT_EQ(status.dmxInputOff(), 1);
    EXPECT_EQ(status.sdCardStatus(), 0);
    EXPECT_EQ(status.servicesExpected(), 0u);
    EXPECT_EQ(status.lcdBacklight(), 0);
    EXPECT_TRUE(status.ServicesMissing()) << "0 expected stands for all twelve";

    // Signature with version 3 is the older layout too.
    device->HTTP_ReceiveResponse(CurrentStatus(3), 7, 0, 0);
    ASSERT_EQ(observer.seen.size(), 2);
    EXPECT_EQ(Brevant::SystemStatus(observer.seen[1].first).signature(), 0);
    EXPECT_THROW(status.resChangeSeed(32), std::out_of_range);
}

TEST_F(DevicePolling, AFailingStatusPollMarksTheDeviceUnreachableOnce)
{
    auto device = Device(-1);
    int changes = 0;
    QObject::connect(device.get(), &Brevant::StatusChanged, [&] { ++changes; });
    device->HTTP_ReceiveResponse({}, 4, 0, 110);
    EXPECT_FALSE(device->localNetworkError()) << "a failing context poll says nothing of reachability";
    EXPECT_EQ(device->RefreshPeriod(), 3000);
    device->HTTP_ReceiveResponse({}, 7, 0, 110);
    device->HTTP_ReceiveResponse({}, 7, 0, 110);
    EXPECT_TRUE(device->localNetworkError());
    EXPECT_EQ(changes, 1);
    device->HTTP_ReceiveResponse(CurrentStatus(), 7, 0, 0);
    EXPECT_FALSE(device->localNetworkError());
    EXPECT_EQ(changes, 2);
}

TEST_F(DevicePolling, ARunOfUnansweredPollsIsLoggedOnceWhenItStartsAndOnceWhenItEnds)
{
    LogCapture log;
    log.SetRules(QStringLiteral("brevant.*=true"));
    fake.Script("/get.cgi", FakeDevice::Reply::Silent());
    auto device = Device(100);
    device->SetHTTPTimeout(300);
    auto statusPolls = [&] { return fake.Targets().count("/get.cgi?req=ss"); };
    auto failureLines = [&] {
        qsizetype count = 0;
        for (const LogCapture::Line &line : log.lines)
            count += line.text.contains(QLatin1String("failed with")) || line.text.contains(QLatin1String("No page"));
        return count;
    };
    // Each poll is let run to its time-out before the next is asked for.
    for (qsizetype polled = 0; statusPolls() < 5;) {
        device->Tick();
        ASSERT_TRUE(waitUntil([&] { return statusPolls() > polled && device->BusyHTTPSockets() == 0; }));
        polled = statusPolls();
    }
    ASSERT_GE(fake.Targets().count("/get.cgi?req=ecc"), 4);
    EXPECT_TRUE(device->localNetworkError());
    EXPECT_EQ(failureLines(), 2) << "one for each poll";
    EXPECT_TRUE(log.In("brevant.http").isEmpty()) << "the transport leaves a heard failure to its listener";
    EXPECT_TRUE(log.Holds("poll 7 of " + fake.Address() + " failed with code 110"));
    EXPECT_TRUE(log.Holds("poll 4 of " + fake.Address() + " failed with code 110"));

    // The device answers again: one line for each poll says so.
    fake.Script("/get.cgi?req=ss", CurrentStatus());
    fake.Script("/get.cgi?req=ecc", QByteArray(1, '\2'));
    const qsizetype before = log.lines.size();
    ASSERT_TRUE(waitUntil([&] {
        if (device->BusyHTTPSockets() == 0)
            device->Tick();
        return !device->localNetworkError() && log.Holds("The command context poll answered again");
    }));
    EXPECT_TRUE(log.Holds("The status poll answered again after"));
    EXPECT_EQ(failureLines(), 2) << "no more failures logged";
    qsizetype ended = 0;
    for (qsizetype i = before; i < log.lines.size(); ++i)
        ended += log.lines[i].text.contains(QLatin1String("answered again"));
    EXPECT_EQ(ended, 2);
}

TEST_F(DevicePolling, FirstGenerationDevicesAndPausedTimersSendNothing)
{
    fake.Script("/get.cgi", FakeDevice::Reply::Silent());
    auto old = Device(99);
    auto app = qobject_cast<platform::Application *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    auto pause = std::make_optional<platform::Application::PollingPause>();
    auto paused = Device(100);
    ASSERT_TRUE(waitUntil([&] { return paused->RefreshPeriod() == 3000; }));
    pause.reset();
    EXPECT_TRUE(fake.requests.isEmpty());
    old.reset();
    // Resumed: one poll of each kind, and none again while they are unanswered.
    paused->RefreshContextAfterDelay(100);
    ASSERT_TRUE(waitUntil([&] { return fake.requests.size() >= 2; }));
    paused->Tick();
    paused->Tick();
    EXPECT_EQ(paused->BusyHTTPSockets(), 2) << "ticks while both wait send nothing";
    EXPECT_EQ(fake.requests.size(), 2);
}

// ---- Command context

QByteArray V3(const QList<QByteArray> &blocks, uint16_t version = 3)
{
    platform::ByteWriter w;
    w.Bytes("QV");
    w.UInt16(version);
    w.UInt8(4);  // playback
    w.UInt8(9);  // target type
    w.UInt8(1);  // select channels
    w.UInt8(0);
    w.Int16(2);  // page
    w.Int16(-1); // station at
    w.Zeros(8);
    w.Float(1.5f);
    w.Float(0);
    w.Float(2.5f);
    w.Float(0.5f);
    w.FixedBytes("Stack A", 16);
    w.FixedBytes("Zone 1", 16);
    for (const QByteArray &block : blocks) {
        w.UInt16(uint16_t(block.size()));
        w.Bytes(block);
    }
    return w.Take();
}

TEST(CommandContext, AVersion3ReplyDecodesItsHeadAndRunLengthBlocks)
{
    Brevant device;
    device.ReceiveCommandContext(V3({QByteArray("\x00\x55\x7F\xAA", 4), QByteArray("\x80\x42", 2),
                                     QByteArray("\xFF", 1) + QByteArray(128, '\x11')}));
    const auto &c = device.CommandContext();
    EXPECT_EQ(c.playback, 4);
    EXPECT_EQ(c.targetType, 9);
    EXPECT_EQ(c.page, 2);
    EXPECT_EQ(c.stationAt, -1);
    EXPECT_EQ(c.upTime, 1.5f);
    EXPECT_EQ(c.downDelay, 0.5f);
    EXPECT_EQ(c.stackName(), "Stack A");
    EXPECT_EQ(c.zoneName(), "Zone 1");
    EXPECT_EQ(c.selectBuf.left(131), QByteArray(2, '\x55') + QByteArray(129, '\xAA'));
    EXPECT_EQ(c.selectBuf.mid(131), QByteArray(2048 - 131, '\0'));
    EXPECT_EQ(c.maskBuf.left(2), QByteArray("\x42\x00", 2));
    EXPECT_EQ(c.stationBuf, QByteArray(128, '\x11'));
}

TEST(CommandContext, DamagedBlocksKeepWhatDecodedAndTheRestAsItWas)
{
    Brevant device;
    device.ReceiveCommandContext(V3({QByteArray("\x00\x01", 2), QByteArray("\x00\x02", 2), QByteArray("\x00\x03", 2)}));
    const QByteArray oldStations = device.CommandContext().stationBuf;
    // Stations decode to more than 128 bytes: select and mask stay stored, stations keep their old value.
    device.ReceiveCommandContext(V3({QByteArray("\x00\x07", 2), QByteArray(), QByteArray("\x7F\x01\x7F\x01", 4)}));
    EXPECT_EQ(device.CommandContext().selectBuf.left(3), QByteArray("\x07\x07\x00", 3));
    EXPECT_EQ(device.CommandContext().maskBuf, QByteArray(2048, '\0')) << "a block of count 0 is all zero";
    EXPECT_EQ(device.CommandContext().stationBuf, oldStations);

    // A run reading past its block, and a count past the end of the reply, stop without reading past the buffer.
    device.ReceiveCommandContext(V3({QByteArray("\x85\x01", 2)}));
    EXPECT_EQ(device.CommandContext().selectBuf.left(3), QByteArray("\x07\x07\x00", 3));
    QByteArray cut = V3({QByteArray("\x00\x09", 2)});
    cut.chop(1);
    device.ReceiveCommandContext(cut);
    EXPECT_EQ(device.CommandContext().selectBuf.left(3), QByteArray("\x07\x07\x00", 3));

    // Only the head: the buffers stay.
    device.ReceiveCommandContext(V3({}));
    EXPECT_EQ(device.CommandContext().selectBuf.left(3), QByteArray("\x07\x07\x00", 3));
}

// The context is polled every second: an unusable reply is logged once, again only once it differs or
// after a usable one, and each still clears the context.
TEST(CommandContext, TheSameUnusableReplyIsLoggedOnceUntilAnotherComes)
{
    Brevant device;
    LogCapture log;
    const auto warnings = [&] {
        QStringList texts;
        for (const LogCapture::Line &line : log.In(QStringLiteral("brevant.device")))
            texts.append(line.text);
        return texts;
    };
    QByteArray v2(40, '\0');
    v2[0] = 2;
    v2[1] = 6;
    for (int poll = 0; poll < 3; ++poll)
        device.ReceiveCommandContext(QByteArray());
    EXPECT_EQ(warnings(), QStringList{"command context of 0 bytes ignored"});
    device.ReceiveCommandContext(V3({}, 4));
    device.ReceiveCommandContext(V3({}, 4));
    EXPECT_EQ(device.CommandContext(), Brevant::CmdContext());
    device.ReceiveCommandContext(v2);
    EXPECT_EQ(device.CommandContext().playback, 6);
    device.ReceiveCommandContext(QByteArray());
    device.ReceiveCommandContext(QByteArray());
    EXPECT_EQ(device.CommandContext(), Brevant::CmdContext());
    EXPECT_EQ(warnings(), (QStringList{"command context of 0 bytes ignored", "command context of unknown version 4 ignored",
                                       "command context of 0 bytes ignored"}));
}

TEST(CommandContext, Version2RepliesAndWrongVersions)
{
    Brevant device;
    device.ReceiveCommandContext(V3({QByteArray(), QByteArray("\x00\x05", 2), QByteArray()}));
    QByteArray v2(40, '\0');
    v2[0] = 2;
    v2[1] = 6;
    v2[32] = char(0x80);
    v2[33] = 0x40;
    device.ReceiveCommandContext(v2);
    EXPECT_EQ(device.CommandContext().playback, 6);
    EXPECT_EQ(device.CommandContext().page, -1);
    EXPECT_EQ(device.CommandContext().stationAt, -1);
    EXPECT_EQ(device.CommandContext().selectBuf.left(2), QByteArray("\x80\x40", 2));
    EXPECT_EQ(device.CommandContext().selectBuf.mid(8), QByteArray(2040, '\0'));
    EXPECT_EQ(device.CommandContext().stackName(), "Stack A") << "version 2 keeps names, mask and stations";
    EXPECT_EQ(device.CommandContext().maskBuf.left(2), QByteArray("\x05\x05", 2));

    device.ReceiveCommandContext(V3({}, 4));
    EXPECT_EQ(device.CommandContext(), Brevant::CmdContext());
    device.ReceiveCommandContext(V3({}));
    device.ReceiveCommandContext(QByteArray(1, '\x02'));
    EXPECT_EQ(device.CommandContext(), Brevant::CmdContext()) << "a reply of one byte clears the context";
    EXPECT_EQ(Brevant::CmdContext().StringValue().size(), Brevant::CmdContext::kSize);
}

} // namespace
