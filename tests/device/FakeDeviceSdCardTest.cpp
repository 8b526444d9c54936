#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "RecordingListener.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "device/Brevant.h"

// The fake device serves its storage card through a real WebDAV server at its own address, so a
// device object reaches cgi requests and show files at one address, as on a device.
namespace {

class FakeDeviceSdCard : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        ASSERT_TRUE(fake.Start());
        fake.Script("/exe.cgi", QByteArray("OK"));
        fake.PassSdCardTo(server);
        server.WriteFile("shows/Demo/show.cfg", "name = \"Demo\";\n");
        DeviceIdentity &identity = SetUpIdentity(device);
        identity.ipAddress = fake.Address();
        identity.isRemote = true;
        identity.model = -1; // never polled
    }
    bool Settled(qsizetype calls)
    {
        return waitUntil([&] {
            return listener.calls.size() >= calls && device.BusyWebDAVSockets() == 0 && device.BusyHTTPSockets() == 0;
        });
    }
    QList<QByteArray> Methods() const
    {
        QList<QByteArray> methods;
        for (const FakeDevice::Request &r : fake.requests)
            methods << r.method + ' ' + r.target;
        return methods;
    }

    WebDAVServer server;
    FakeDevice fake;
    Brevant device;
    RecordingListener listener;
    const QString show = "shows/Demo/";
};

TEST_F(FakeDeviceSdCard, ListsReadsWritesAndMovesShowFilesAtTheDeviceAddress)
{
    device.GetDirectoryListingFromPath("shows/", "", &listener, 1);
    ASSERT_TRUE(waitUntil([&] { return listener.ListingEnded() && device.BusyWebDAVSockets() == 0; }));
    bool demoListed = false;
    for (const auto &c : listener.calls) {
        EXPECT_NE(c.kind, "error") << c.code;
        demoListed = demoListed || (c.path == "Demo/" && c.isFolder);
    }
    EXPECT_TRUE(demoListed);

    listener.calls.clear();
    device.RequestLoadFile(show, "show.cfg", &listener, 2);
    ASSERT_TRUE(Settled(1));
    ASSERT_EQ(listener.calls[0].kind, "data");
    EXPECT_EQ(listener.calls[0].data.toByteArray(), "name = \"Demo\";\n");

    listener.calls.clear();
    device.RequestStoreFile(show, "notes.txt", "stored", OnExisting::Replace, &listener, 3);
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(server.ReadFile("shows/Demo/notes.txt"), "stored");

    // The destination names the device's address; the server must still take it as its own.
    listener.calls.clear();
    device.RequestMoveFile(show, "notes.txt", "moved.txt", OnExisting::Refuse, &listener, 4);
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(listener.calls[0].kind, "ack") << listener.calls[0].code;
    EXPECT_FALSE(server.Exists("shows/Demo/notes.txt"));
    EXPECT_EQ(server.ReadFile("shows/Demo/moved.txt"), "stored");

    const QList<QByteArray> methods = Methods();
    ASSERT_EQ(methods.size(), 4);
    EXPECT_EQ(methods[0], "PROPFIND /sdcard/shows/");
    EXPECT_EQ(methods[1], "GET /sdcard/shows/Demo/show.cfg");
    EXPECT_EQ(methods[2], "PUT /sdcard/shows/Demo/notes.txt");
    EXPECT_EQ(methods[3], "MOVE /sdcard/shows/Demo/notes.txt");
}

TEST_F(FakeDeviceSdCard, CgiRequestsAreStillAnsweredFromTheScriptBesideFileRequests)
{
    device.RequestLoadFile(show, "show.cfg", &listener, 1);
    device.SendKelscript("LOAD SHOW", &listener, 2);
    ASSERT_TRUE(Settled(2));
    QMap<QString, RecordingListener::Call> byKind;
    for (const auto &c : listener.calls)
        byKind[c.kind] = c;
    EXPECT_EQ(byKind["http"].text, "OK");
    EXPECT_EQ(byKind["http"].errorCode, 0);
    EXPECT_EQ(byKind["data"].data.toByteArray(), "name = \"Demo\";\n");
    EXPECT_TRUE(fake.Targets().contains("/exe.cgi?usr=-1&cmd=LOAD+SHOW")) << fake.Targets().join(' ').constData();
}

TEST_F(FakeDeviceSdCard, AMissingFileIsTheServersOwnNotFound)
{
    device.RequestLoadFile(show, "none.cfg", &listener, 1);
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, 404);
}

TEST_F(FakeDeviceSdCard, AServerThatIsGoneLeavesTheRequestFailedNotHanging)
{
    server.Stop();
    device.RequestLoadFile(show, "show.cfg", &listener, 1);
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(listener.calls[0].kind, "error");
}

TEST_F(FakeDeviceSdCard, AFileNamedFromTheShowsRootIsJoinedWithOneSlash)
{
    // Settings pages name their file "/show.cfg"; every request for it names one path.
    device.RequestStoreFile(show, "/show.cfg", "name = \"Stored\";\n", OnExisting::Replace, &listener, 1);
    ASSERT_TRUE(Settled(1));
    device.RequestLoadFile(show, "/show.cfg", &listener, 2);
    ASSERT_TRUE(Settled(2));
    EXPECT_EQ(listener.calls[1].data.toByteArray(), "name = \"Stored\";\n");
    EXPECT_EQ(Methods(), (QList<QByteArray>{"PUT /sdcard/shows/Demo/show.cfg", "GET /sdcard/shows/Demo/show.cfg"}));
}

// A held read of a card file is passed on at once, but its answer reaches the client only on
// Release, while requests of other paths on other connections, and a store of the same file, pass.
TEST_F(FakeDeviceSdCard, AHeldCardReadIsAnsweredOnlyOnReleaseWhileOthersPass)
{
    server.WriteFile("shows/Demo/notes.txt", "notes");
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Demo/show.cfg", "GET");
    device.RequestLoadFile(show, "show.cfg", &listener, 1);
    // The server has answered and closed: the whole reply is in the fake device's hands.
    ASSERT_TRUE(waitUntil([&] { return held.Ready() == 1; }));
    EXPECT_EQ(held.Waiting(), 1);

    device.RequestLoadFile(show, "notes.txt", &listener, 2);
    device.SendKelscript("LOAD SHOW", &listener, 3);
    device.RequestStoreFile(show, "show.cfg", "name = \"Stored\";\n", OnExisting::Replace, &listener, 4);
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 3; }));
    // The store's ack can reach the client before the fake device has counted its request done.
    ASSERT_TRUE(waitUntil([&] {
        return device.BusyHTTPSockets() == 0 && device.BusyWebDAVSockets() == 1 &&
               fake.inFlight.value("/sdcard/shows/Demo/show.cfg") == 1;
    }));
    QMap<qint64, RecordingListener::Call> byTicket;
    for (const auto &c : listener.calls)
        byTicket[c.userData.toLongLong()] = c;
    ASSERT_EQ(byTicket.keys(), (QList<qint64>{2, 3, 4}));
    EXPECT_EQ(byTicket[2].kind, "data");
    EXPECT_EQ(byTicket[2].data.toByteArray(), "notes");
    EXPECT_EQ(byTicket[3].text, "OK");
    EXPECT_EQ(byTicket[4].kind, "ack");
    EXPECT_EQ(server.ReadFile("shows/Demo/show.cfg"), "name = \"Stored\";\n");
    EXPECT_EQ(held.Waiting(), 1) << "still held";
    EXPECT_EQ(fake.inFlight.value("/sdcard/shows/Demo/show.cfg"), 1);

    held.Release();
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 4 && device.BusyWebDAVSockets() == 0; }));
    const RecordingListener::Call &read = listener.calls.last();
    EXPECT_EQ(read.userData.toLongLong(), 1);
    ASSERT_EQ(read.kind, "data");
    EXPECT_EQ(read.data.toByteArray(), "name = \"Demo\";\n") << "the file as it was when it was read";
    EXPECT_EQ(held.Waiting(), 0);
    EXPECT_EQ(fake.inFlight.value("/sdcard/shows/Demo/show.cfg"), 0);

    // Released, the hold lets later reads straight through.
    device.RequestLoadFile(show, "show.cfg", &listener, 5);
    ASSERT_TRUE(Settled(5));
    EXPECT_EQ(listener.calls.last().data.toByteArray(), "name = \"Stored\";\n");
}

// A held read whose client gives up is dropped from the hold, and Release writes to nobody.
TEST_F(FakeDeviceSdCard, AHeldCardReadTheClientGaveUpOnIsNotWaiting)
{
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Demo/show.cfg");
    device.RequestLoadFile(show, "show.cfg", &listener, 1);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    // Held and never answered, the read ends on the client's time-out.
    device.SetWebDAVTimeout(1);
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(listener.calls[0].kind, "error");
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 0; }));
    held.Release();
    device.SetWebDAVTimeout(30000);
    device.RequestLoadFile(show, "show.cfg", &listener, 2);
    ASSERT_TRUE(Settled(2));
    ASSERT_EQ(listener.calls.size(), 2);
    EXPECT_EQ(listener.calls[1].data.toByteArray(), "name = \"Demo\";\n");
}

} // namespace
