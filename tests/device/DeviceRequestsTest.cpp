#include <QNetworkInterface>
#include <QTcpServer>
#include <QUdpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DeviceMarker.h"
#include "FakeDevice.h"
#include "LogCapture.h"
#include "IdentitySetup.h"
#include "RecordingListener.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/QVHTTPSocket.h"
#include "device/RequestOutcome.h"

namespace {

std::unique_ptr<Brevant> DeviceAt(const QString &address, qint64 model = -1)
{
    DeviceIdentity identity;
    identity.ipAddress = address;
    identity.isRemote = true;
    identity.model = model;
    auto device = std::make_unique<Brevant>(identity);
    return device;
}

class DeviceRequests : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fake.Start());
        fake.Script("/", QByteArray("ok"));
        device = DeviceAt(fake.Address());
    }
    FakeDevice fake;
    std::unique_ptr<Brevant> device;
    RecordingListener listener;
};

struct UrlCase {
    const char *name;
    std::function<void(Brevant &, QVHTTPListener *)> request;
    QByteArray target;
    qint64 type;
    QVariant userData;
};

void PrintTo(const UrlCase &c, std::ostream *os)
{
    *os << c.name;
}

class DeviceRequestUrls : public DeviceRequests, public testing::WithParamInterface<UrlCase> {};

TEST_P(DeviceRequestUrls, SendTheirPathAndEchoTheirTypeAndUserData)
{
    const UrlCase &c = GetParam();
    c.request(*device, &listener);
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && device->BusyHTTPSockets() == 0; }));
    ASSERT_EQ(fake.requests.size(), 1);
    EXPECT_EQ(fake.requests[0].method, "GET");
    EXPECT_EQ(fake.requests[0].target, c.target);
    EXPECT_EQ(listener.calls[0].text, "ok");
    EXPECT_EQ(listener.calls[0].code, c.type);
    EXPECT_EQ(listener.calls[0].errorCode, 0);
    EXPECT_EQ(listener.calls[0].userData, c.userData);
}

using L = QVHTTPListener *;
INSTANTIATE_TEST_SUITE_P(
    All, DeviceRequestUrls,
    testing::Values(
        UrlCase{"ButtonValues", [](Brevant &d, L l) { return d.RequestButtonValues(l, 5); }, "/get.cgi?req=bv", 2,
                qint64(5)},
        UrlCase{"PlaybackInfo", [](Brevant &d, L l) { return d.RequestPlaybackInfo(l, 7); }, "/get.cgi?req=epi&id=7",
                3, qint64(7)},
        UrlCase{"PlaybackValues", [](Brevant &d, L l) { return d.RequestPlaybackValues(l, 7); }, "/get.cgi?req=p7",
                3, qint64(7)},
        UrlCase{"RecordStreamInfo", [](Brevant &d, L l) { return d.RequestRecordStreamInfo(l); },
                "/get.cgi?req=rs", 8, qint64(0)},
        UrlCase{"Variables", [](Brevant &d, L l) { return d.RequestVariables(l, "v"); }, "/get.cgi?req=var&id=*", 13,
                QVariant("v")},
        UrlCase{"KeepAliveNegative", [](Brevant &d, L l) { return d.RequestSetKeepAlive(-3, l, 1); },
                "/set.cgi?dst=keep-alive&time=-3", 16, qint64(1)},
        UrlCase{"CueStacksUnnamed", [](Brevant &d, L l) { return d.RequestCueStackInfo(l, "", true); },
                "/get.cgi?req=csi", 19, QVariant()},
        UrlCase{"ZonePresetsNamed", [](Brevant &d, L l) { return d.RequestCueStackInfo(l, "Main", false, 2); },
                "/get.cgi?req=pzi&name=Main", 19, QVariant(2)},
        UrlCase{"StationColourWhole",
                [](Brevant &d, L l) { return d.RequestSetStationColor(-1, -1, "bg", 0x00A0B0C0, l, 0); },
                "/set.cgi?dst=stcol&bg=A0B0C0", 20, qint64(0)},
        UrlCase{"StationColourStationZero",
                [](Brevant &d, L l) { return d.RequestSetStationColor(0, 0, "fg", 0x80102030, l, 0); },
                "/set.cgi?dst=stcol&station=0&fg=10203080", 20, qint64(0)},
        UrlCase{"StationColourButton",
                [](Brevant &d, L l) { return d.RequestSetStationColor(2, 3, "on", 0x00FFFFFF, l, 0); },
                "/set.cgi?dst=stcol&station=2&button=3&on=FFFFFF", 20, qint64(0)},
        UrlCase{"LCDField", [](Brevant &d, L l) { return d.RequestSetLCDField(2, 9, l, 0); },
                "/set.cgi?dst=lcd&field=2&id=9", 23, qint64(0)},
        UrlCase{"TimeManual",
                [](Brevant &d, L l) { return d.RequestSetTimeManual(2024, 2, 29, 13, 5, 9, "Europe/Paris", l, 0); },
                "/set.cgi?dst=time&year=2024&month=2&day=29&hour=13&minute=5&second=9&timezone=Europe%2FParis", 25,
                qint64(0)},
        UrlCase{"TimeNTP", [](Brevant &d, L l) { return d.RequestSetTimeNTP("a.pool b.pool", "UTC", l, 0); },
                "/set.cgi?dst=time&ntpList=a.pool+b.pool&timezone=UTC", 25, qint64(0)},
        UrlCase{"Net",
                [](Brevant &d, L l) {
                    return d.RequestSetNet("My Box", 2, 0x0A000001, 0x0A000005, 0xFFFFFF00, true, 0xC0A80114,
                                           0xFFFF0000, false, l, 0);
                },
                "/set.cgi?dst=net&name=My+Box&interfaces=2&gateway=10.0.0.1&ipA=10.0.0.5&subA=255.255.255.0&dhcpA=1"
                "&ipB=192.168.1.20&subB=255.255.0.0&dhcpB=0",
                26, qint64(0)},
        UrlCase{"VariableScope", [](Brevant &d, L l) { return d.RequestSetVariableScope("a,b", "c", l, 0); },
                "/set.cgi?dst=var&volatile=a,b&nonvolatile=c", 27, qint64(0)},
        // Names from a file may hold what would start another parameter.
        UrlCase{"VariableScopeNamesStayInTheirLists",
                [](Brevant &d, L l) { return d.RequestSetVariableScope("a&nonvolatile=b", "c+d", l, 0); },
                "/set.cgi?dst=var&volatile=a%26nonvolatile%3Db&nonvolatile=c%2Bd", 27, qint64(0)},
        UrlCase{"CueStackNameWithAmpersand",
                [](Brevant &d, L l) { return d.RequestCueStackInfo(l, "Rock & Roll=1", true); },
                "/get.cgi?req=csi&name=Rock%20%26%20Roll%3D1", 19, QVariant()},
        UrlCase{"PasswordBase64IsEncoded", [](Brevant &d, L l) { return d.RequestSetPassword("", "ab?>", l, 0); },
                // "ab?>" is YWI/Pg== in Base64: "/" and "=" must not reach the query as they are.
                "/set.cgi?dst=passwd&old=&new=YWI%2FPg%3D%3D", 30, qint64(0)},
        UrlCase{"Command", [](Brevant &d, L l) { return d.SendKelscript("LOAD TIMERS", l, "u", -1); },
                "/exe.cgi?usr=-1&cmd=LOAD+TIMERS", 1, QVariant("u")},
        UrlCase{"CommandQuotesAndColon", [](Brevant &d, L l) { return d.SendKelscript("SAY \"a:b\"", l, {}, 0); },
                "/exe.cgi?usr=0&cmd=SAY+%22a%3Ab%22", 1, QVariant()},
        UrlCase{"EmptyCommand", [](Brevant &d, L l) { return d.SendKelscript("", l); }, "/exe.cgi?usr=-1&cmd=", 1,
                QVariant()}),
    [](const testing::TestParamInfo<UrlCase> &info) { return std::string(info.param.name); });

TEST(DeviceRequestsUnreachable, AnswerWith110AfterReturningAndSendNothing)
{
    DeviceIdentity identity;
    identity.ipAddress = QStringLiteral("192.0.2.77"); // on no subnet of this computer
    identity.model = -1;
    Brevant device(identity);
    RecordingListener listener;
    device.RequestRecordStreamInfo(&listener);
    device.SendKelscript("GO", &listener, "x");
    EXPECT_TRUE(listener.calls.isEmpty()) << "nothing is heard inside the request call";
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 2; }));
    // Error 110 as before, but nothing went: the device cannot have carried it out.
    EXPECT_EQ(listener.calls[0].outcome, RequestOutcome::NotSent(110));
    EXPECT_FALSE(listener.calls[0].outcome->unanswered());
    EXPECT_EQ(listener.calls[0].errorCode, 110);
    EXPECT_EQ(listener.calls[0].code, 8);
    EXPECT_EQ(listener.calls[0].userData, QVariant(qint64(0)));
    EXPECT_TRUE(listener.calls[0].text.isEmpty());
    EXPECT_EQ(listener.calls[1].errorCode, 110);
    EXPECT_EQ(listener.calls[1].code, 1);
    EXPECT_EQ(listener.calls[1].userData, QVariant("x"));
    // One without a listener is logged, and takes no connection.
    LogCapture log;
    device.RequestSystemStatus(nullptr, 0);
    EXPECT_EQ(device.BusyHTTPSockets(), 0);
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const LogCapture::Line &line) {
        return line.type == QtWarningMsg && line.text.contains("req=ss") && line.text.contains("not sent");
    }));
}

TEST(DeviceRequestsOffline, AnswerTheListenerAfterReturningThatThereIsNoDevice)
{
    Brevant project;
    RecordingListener listener;
    // A request made from a listener's handler is answered after that handler too.
    bool again = true;
    listener.onCall = [&](const RecordingListener::Call &) {
        if (std::exchange(again, false)) {
            project.RequestTimeInfo(&listener, "later");
            EXPECT_EQ(listener.calls.size(), 1);
        }
    };
    project.RequestSystemStatus(&listener, 0);
    project.SendKelscript("LOAD TIMERS", &listener, "u");
    project.RequestSetPassword("a", "b", &listener, 0);
    EXPECT_TRUE(listener.calls.isEmpty()) << "nothing is heard inside the request call";
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 4; }));
    for (const auto &c : listener.calls) {
        EXPECT_EQ(c.outcome, RequestOutcome::NotSent(DeviceCodes::NoDevice));
        EXPECT_EQ(c.errorCode, DeviceCodes::NoDevice);
        EXPECT_TRUE(c.text.isEmpty());
    }
    EXPECT_EQ(listener.calls[0].code, DeviceCodes::Request::SystemStatus);
    EXPECT_EQ(listener.calls[1].code, 1);
    EXPECT_EQ(listener.calls[1].userData, QVariant("u"));
    EXPECT_EQ(listener.calls[2].code, DeviceCodes::Request::SetPassword);
    EXPECT_EQ(listener.calls[3].userData, QVariant("later"));
    // An offline project has nothing to do for a command nobody waits for.
    project.SendKelscript("LOAD TIMERS", static_cast<QVHTTPListener *>(nullptr));
    EXPECT_EQ(project.BusyHTTPSockets(), 0);
}

TEST(DeviceRequestsOffline, ADequeuedListenerHearsNothingOfItsDeclinedRequests)
{
    Brevant project;
    RecordingListener dequeued;
    RecordingListener other;
    project.RequestSystemStatus(&dequeued, 0);
    project.RequestSystemStatus(&other, 0);
    project.DequeueRequestsForListener(&dequeued);
    // Declined outcomes come in order: once the later one is in, the earlier one would have been.
    ASSERT_TRUE(waitUntil([&] { return other.calls.size() == 1; }));
    EXPECT_TRUE(dequeued.calls.isEmpty());
}

TEST(DeviceReachability, ALoopbackDeviceIsOnTheSubnetOfThisComputer)
{
    DeviceIdentity identity;
    identity.ipAddress = QStringLiteral("127.0.0.1");
    Brevant device(identity);
    EXPECT_TRUE(device.IsReachable());
    SetUpIdentity(device).ipAddress = QStringLiteral("192.0.2.1");
    EXPECT_FALSE(device.IsReachable());
    SetUpIdentity(device).isRemote = true;
    EXPECT_TRUE(device.IsReachable());
}

TEST_F(DeviceRequests, ANinthRequestWaitsForASlotAndGoesWhenOneFrees)
{
    fake.Script("/get.cgi?req=bv", FakeDevice::Reply::Silent());
    fake.Script("/get.cgi?req=cpu", QByteArray("cpu"));
    device->SetHTTPTimeout(60000);
    RecordingListener holds;
    for (int i = 0; i < Brevant::kPoolSize; ++i)
        device->RequestButtonValues(&holds, i);
    device->RequestCPUInfo(&listener, 8);
    ASSERT_TRUE(waitUntil([&] { return fake.requests.size() == 6; })) << "the network layer's own limit";
    EXPECT_EQ(device->BusyHTTPSockets(), Brevant::kPoolSize + 1);
    EXPECT_TRUE(listener.calls.isEmpty()) << "waiting, not refused";
    // The slots freed: the waiting request takes one and is answered.
    device->DequeueRequestsForListener(&holds);
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 1 && device->BusyHTTPSockets() == 0; }));
    EXPECT_EQ(listener.calls[0].outcome, RequestOutcome::Answer("cpu"));
    EXPECT_EQ(listener.calls[0].userData, QVariant(qint64(8)));
    EXPECT_TRUE(holds.calls.isEmpty());
}

TEST_F(DeviceRequests, APollAskedAgainWhileUnderWayJoinsItAndEachHearsTheOneAnswer)
{
    fake.Script("/get.cgi?req=ecc", QByteArray("context"));
    FakeDevice::Held held = fake.Hold("/get.cgi?req=ecc");
    device->SetHTTPTimeout(60000);
    RecordingListener other;
    device->RequestCommandContext(&listener, 1);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    device->RequestCommandContext(&listener, 2);
    device->RequestCommandContext(&other, 3);
    EXPECT_EQ(device->BusyHTTPSockets(), 1) << "joined, not sent again";
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 2 && other.calls.size() == 1; }));
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    EXPECT_EQ(fake.Targets().count("/get.cgi?req=ecc"), 1);
    EXPECT_EQ(listener.calls[0].userData, QVariant(qint64(1)));
    EXPECT_EQ(listener.calls[1].userData, QVariant(qint64(2)));
    EXPECT_EQ(other.calls[0].userData, QVariant(qint64(3)));
    for (const auto &c : listener.calls + other.calls) {
        EXPECT_EQ(c.outcome, RequestOutcome::Answer("context"));
        EXPECT_EQ(c.code, DeviceCodes::Request::CommandContext);
    }
    EXPECT_EQ(listener.calls.size(), 2);
    EXPECT_EQ(other.calls.size(), 1);
}

// A handler that asks again for what it has just heard asks the device anew: the answer being handed
// out began before the twin was asked, so it is no answer to it.
TEST_F(DeviceRequests, APollAskedAgainFromTheHandlerOfItsAnswerGoesAgainAndHearsTheNewAnswer)
{
    fake.Script("/get.cgi?req=ecc", QByteArray("before"));
    device->SetHTTPTimeout(60000);
    RecordingListener again;
    listener.onCall = [&](const RecordingListener::Call &) {
        fake.Script("/get.cgi?req=ecc", QByteArray("after"));
        device->RequestCommandContext(&again, 2);
    };
    device->RequestCommandContext(&listener, 1);
    ASSERT_TRUE(waitUntil([&] { return again.calls.size() == 1 && device->BusyHTTPSockets() == 0; }));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].outcome, RequestOutcome::Answer("before"));
    EXPECT_EQ(again.calls[0].outcome, RequestOutcome::Answer("after"));
    EXPECT_EQ(again.calls[0].userData, QVariant(qint64(2)));
    EXPECT_EQ(fake.Targets().count("/get.cgi?req=ecc"), 2);
}

TEST_F(DeviceRequests, AJoinedPollOutlivesTheListenerThatAskedFirst)
{
    fake.Script("/get.cgi?req=ss", QByteArray("status"));
    FakeDevice::Held held = fake.Hold("/get.cgi?req=ss");
    device->SetHTTPTimeout(60000);
    RecordingListener other;
    device->RequestSystemStatus(&listener, 1);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    device->RequestSystemStatus(&other, 2);
    device->DequeueRequestsForListener(&listener);
    EXPECT_EQ(device->BusyHTTPSockets(), 1) << "still under way for the one that joined";
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return other.calls.size() == 1 && device->BusyHTTPSockets() == 0; }));
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    EXPECT_EQ(other.calls[0].outcome, RequestOutcome::Answer("status"));
    EXPECT_EQ(other.calls[0].userData, QVariant(qint64(2)));
    EXPECT_TRUE(listener.calls.isEmpty());
}

TEST_F(DeviceRequests, APageAfterTheTimeOutIsNeverDelivered)
{
    fake.Script("/get.cgi?req=ti", QByteArray("late"));
    FakeDevice::Held late = fake.Hold("/get.cgi?req=ti");
    // Long enough that the request reaches the device first even when this thread stalls.
    device->SetHTTPTimeout(2000);
    device->RequestTimeInfo(&listener, 4);
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
    EXPECT_EQ(listener.calls[0].errorCode, 110);
    EXPECT_EQ(listener.calls[0].code, 11);
    EXPECT_EQ(listener.calls[0].userData, QVariant(4));
    EXPECT_EQ(device->BusyHTTPSockets(), 0);
    // The page goes out once the client has let go of its connection: nothing can carry it in.
    ASSERT_TRUE(waitUntil([&] { return fake.requests.size() == 1 && fake.inFlight.value("/get.cgi?req=ti") == 0; }));
    late.Release();
    EXPECT_EQ(listener.calls.size(), 1);
}

TEST_F(DeviceRequests, ErrorPagesArriveAsTheirStatusAndEmptyPagesAsReplies)
{
    fake.Script("/get.cgi?req=log", FakeDevice::Reply("Unknown request log", 404));
    fake.Script("/get.cgi?req=cpu", QByteArray());
    device->RequestSystemLog(&listener, 7);
    device->RequestCPUInfo(&listener, 1);
    ASSERT_TRUE(waitUntil([&] { return fake.requests.size() == 2 && device->BusyHTTPSockets() == 0; }));
    ASSERT_EQ(listener.calls.size(), 2);
    for (const auto &c : listener.calls) {
        if (c.code == DeviceCodes::Request::SystemLog) {
            EXPECT_EQ(c.errorCode, 404);
            EXPECT_EQ(c.text, "Unknown request log") << "for the log and messages, not as the log";
            EXPECT_EQ(c.userData, QVariant(7));
        } else {
            EXPECT_EQ(c.code, DeviceCodes::Request::CPUInfo);
            EXPECT_EQ(c.errorCode, 0);
            EXPECT_TRUE(c.text.isEmpty());
        }
    }
}

TEST_F(DeviceRequests, FaultyDevicesEndInAnErrorCode)
{
    fake.Script("/get.cgi?req=smpte", FakeDevice::Reply::HalfBody("0123456789"));
    fake.Script("/get.cgi?req=zones", FakeDevice::Reply::Malformed());
    device->RequestSMPTEInfo(&listener, 1);
    device->RequestZoneData(&listener, 2);
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 2 && device->BusyHTTPSockets() == 0; }));
    for (const auto &c : listener.calls) {
        EXPECT_NE(c.errorCode, 0) << c.userData.toInt();
        EXPECT_TRUE(c.text.isEmpty());
    }
}

TEST_F(DeviceRequests, ARefusedConnectionIsAnError)
{
    quint16 port;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    SetUpIdentity(device).ipAddress = QStringLiteral("127.0.0.1:%1").arg(port);
    device->RequestDMXInput(&listener, 3);
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
    EXPECT_EQ(listener.calls[0].errorCode, 102);
    EXPECT_EQ(listener.calls[0].code, 6);
}

TEST_F(DeviceRequests, DequeuedRequestsReachNobodyAndFreeTheirSlotsAtOnce)
{
    fake.Script("/get.cgi?req=po", QByteArray("levels"));
    RecordingListener other;
    device->RequestPlaybackOutput(&listener, 1);
    device->RequestPlaybackOutput(&other, 2);
    device->DequeueRequestsForListener(&listener);
    EXPECT_EQ(device->BusyHTTPSockets(), 1);
    // Both connections done: the answered one and the one the client dropped.
    ASSERT_TRUE(waitUntil([&] {
        return other.calls.size() == 1 && device->BusyHTTPSockets() == 0 && fake.inFlight.value("/get.cgi?req=po") == 0;
    }));
    EXPECT_TRUE(listener.calls.isEmpty());
}

TEST_F(DeviceRequests, ADestroyedListenerIsNotCalled)
{
    fake.Script("/get.cgi?req=net", QByteArray("net"));
    FakeDevice::Held held = fake.Hold("/get.cgi?req=net");
    auto gone = std::make_unique<RecordingListener>();
    device->RequestNetworkInfo(gone.get(), 1);
    gone.reset();
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return fake.requests.size() == 1 && device->BusyHTTPSockets() == 0; }));
}

TEST_F(DeviceRequests, FirmwareUploadReportsProgressLinesThenTheFinalPage)
{
    fake.Script("/cgi-bin/qvupload.cgi", FakeDevice::Reply::InPieces({"[25]Writing\n", "[50]Verifying\n", "done"}));
    QTemporaryDir dir;
    const QString image = dir.filePath("brevant 2.img");
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x00\x01image\r\n", 9));
    file.close();
    device->UpdateFirmware(image, &listener);
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && listener.calls.last().code == 0; }));
    QList<QPair<qint64, QByteArray>> progress;
    for (const auto &c : listener.calls)
        if (c.code == 10 && !c.text.isEmpty())
            progress.append({c.userData.toLongLong(), c.text});
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress[0], qMakePair(qint64(25), QByteArray("Writing")));
    EXPECT_EQ(progress[1], qMakePair(qint64(50), QByteArray("Verifying")));
    EXPECT_TRUE(listener.calls.last().text.endsWith("done"));
    EXPECT_FALSE(listener.calls.last().userData.isValid());

    ASSERT_EQ(fake.requests.size(), 1);
    const auto &request = fake.requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.value("content-type"), "multipart/form-data; boundary=--0xZvIsVwAgGtHcQ");
    EXPECT_EQ(request.body, QByteArray("----0xZvIsVwAgGtHcQ\r\n"
                                       "Content-Disposition: form-data; name=\"qvfile\"; filename=\"brevant%202.img\"\r\n"
                                       "Content-Type: application/octet-stream\r\n\r\n")
                                + QByteArray("\x00\x01image\r\n", 9) + "\r\n----0xZvIsVwAgGtHcQ--\r\n\r\n");
}

TEST(ProgressLines, DecodeTheirNumberAndText)
{
    struct Case {
        QString line;
        qint64 progress;
        QString text;
    };
    const QList<Case> cases{{"[25]Writing", 25, "Writing"}, {"[]x", -1, "x"},   {"abc", -1, "abc"},
                            {"ok]done", -1, "done"},        {"[7.9]", 7, ""},   {"", -1, ""},
                            {"[abc]z", 0, "z"}};
    for (const Case &c : cases) {
        const auto [progress, text] = QVHTTPSocket::DecodeProgressString(c.line);
        EXPECT_EQ(progress, c.progress) << c.line.toStdString();
        EXPECT_EQ(text, c.text) << c.line.toStdString();
    }
}

TEST(Multicast, ACommandLineReachesTheGroupThroughEveryInterface)
{
    FakeDevice fake;
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0);
    const quint16 port = probe.localPort();
    probe.close();
    ASSERT_TRUE(fake.StartDiscoveryResponder(DiscoveryEndpoint::DeviceGroup(), port, "#PING|123"));
    Brevant::SendKelscriptUDPMulticast(QStringLiteral("#IDEN|123|1"), DiscoveryEndpoint{.port = port});
    const qsizetype interfaces = QNetworkInterface::allInterfaces().size();
    ASSERT_TRUE(waitUntil([&] { return fake.datagrams.size() >= 1; }));
    EXPECT_EQ(fake.datagrams[0], "#IDEN|123|1");
    EXPECT_LE(fake.datagrams.size(), interfaces);
}

TEST(PingReply, FillsTheDeviceByModelLayout)
{
    const QStringList fields = QString("SN1|10.0.0.5|3.1|Box|255.0.0.0|10.0.0.1|1|256|x|12:00|Y|shows/Demo/|2|2|"
                                       "192.168.1.20|255.255.255.0|0|aa:bb|cc:dd")
                                   .split('|');
    Brevant device;
    device.UpdateFromPingResponse(fields, 2);
    EXPECT_EQ(device.Identity().serialNumber, "SN1");
    EXPECT_EQ(device.Identity().model, 256);
    EXPECT_TRUE(device.Identity().hasPassword);
    EXPECT_EQ(device.Identity().activeShowPath, "shows/Demo/");
    EXPECT_EQ(device.Identity().ipAddress, "192.168.1.20");
    EXPECT_EQ(device.Identity().subnetMask, "255.255.255.0");
    EXPECT_FALSE(device.Identity().dhcp);
    EXPECT_EQ(device.Identity().pingInterface, 2);
    device.UpdateFromPingResponse(fields, 1);
    EXPECT_EQ(device.Identity().ipAddress, "10.0.0.5");
    EXPECT_TRUE(device.Identity().dhcp);

    DeviceIdentity panelIdentity;
    panelIdentity.ipAddress = "host:8080";
    panelIdentity.isRemote = true;
    Brevant panel(panelIdentity);
    panel.UpdateFromPingResponse(QString("SN2|10.0.0.9|1.0|Panel|255.0.0.0|10.0.0.1|0|4096|x|t|aa:bb|10.0.0.5|3")
                                     .split('|'),
                                 0);
    EXPECT_EQ(panel.Identity().tag, 3);
    EXPECT_EQ(panel.Identity().ipAddressB, "10.0.0.5");
    EXPECT_EQ(panel.Identity().ipAddress, "host:8080") << "a remote device keeps the address it was added by";
}

} // namespace
