/*
 * Checks how a device list fills the show rows under an expanded device: the list reads
 * .activeshow and the shows folder over WebDAV and adds one row per show. The first fixture runs
 * against a real WebDAV server and looks at order, refresh and rows that move or close while
 * answers travel. The second puts a scripted fake device in between, to make single requests fail
 * and to see exactly which ones were sent. Both wait on ToolbarItemsMayNeedUpdating or on a
 * message, since answers arrive only while events are processed.
 */
#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "ScriptedUi.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "app/App.h"
#include "app/QVDeviceListBox.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"

using UiTesting::TheApp;

namespace {

class ShowListingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The flag belongs to the application object, which outlives the test, so TearDown puts
        // the old value back.
        saved = TheApp().internetIsReachable;
        TheApp().internetIsReachable = true;
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        server.MakeFolder("shows");
        // The server has to be started first, because its address goes into the identity of the
        // device.
        device = Remote("Rack", server.Address());
        list.resize(668, 400);
        list.show();
        list.AddDeviceToList(device);
    }
    void TearDown() override { TheApp().internetIsReachable = saved; }

    static std::shared_ptr<Brevant> Remote(const QString &name, const QString &address)
    {
        DeviceIdentity dIdentity;
        dIdentity.deviceName = name;
        dIdentity.ipAddress = address;
        dIdentity.isRemote = true;
        dIdentity.model = 200;
        auto d = Brevant::MakeShared(dIdentity);
        return d;
    }
    // The shows listed under device's row.
    QStringList ShowsOf(const Brevant *d)
    {
        QStringList shows;
        const int row = list.RowForDevice(d);
        // Stops at the first row that is not a show, so the shows of the next device are not taken
        // in. A row of -1 would start r at 0, and r >= 1 then ends the loop with an empty list.
        for (int r = row + 1; r >= 1 && r < list.ListCount() && list.rowData(r)->isShow; ++r)
            shows << list.Cell(r, 1);
        return shows;
    }
    bool Settled() { return waitUntil([&] { return device->BusyWebDAVSockets() == 0; }); }
    // Expands the device's row and waits for the listing's end.
    void ExpandAndList(const Brevant *d)
    {
        // The spy is connected before the row is expanded, so that no signal of this listing can
        // be missed.
        QSignalSpy ended(&list, &QVDeviceListBox::ToolbarItemsMayNeedUpdating);
        list.SetExpanded(list.RowForDevice(d), true);
        ASSERT_TRUE(waitUntil([&] { return ended.size() >= 1; }));
    }

    bool saved = false;
    WebDAVServer server;
    std::shared_ptr<Brevant> device;
    QVDeviceListBox list;
};

TEST_F(ShowListingTest, ShowsAreListedInNameOrderWithoutDotEntriesOrTwins)
{
    // The names tell the orders apart: by character code "Bass" and "Cello" would come before
    // "alto". "ALTO" differs from "alto" in case alone and must not get a second row.
    for (const char *show : {"Cello", "alto", "Bass", ".hidden", "ALTO"})
        server.MakeFolder(QString("shows/") + show);
    // With this file in place the listing has none to create, and its leading dot must keep it out
    // of the rows.
    server.WriteFile("shows/.activeshow", "");
    server.WriteFile("shows/notes.txt", "a plain file is listed too");
    ExpandAndList(device.get());
    EXPECT_EQ(ShowsOf(device.get()), QStringList({"alto", "Bass", "Cello", "notes.txt"}))
        << ShowsOf(device.get()).join(',').toStdString();
    const int first = list.RowForDevice(device.get()) + 1;
    EXPECT_EQ(list.rowData(first)->showPath, "shows/alto/");
    EXPECT_EQ(list.RowIndent(first), 1);
}

TEST_F(ShowListingTest, ARefreshSweepsADeletedShow)
{
    for (const char *show : {"One", "Two", "Three"})
        server.MakeFolder(QString("shows/") + show);
    ExpandAndList(device.get());
    ASSERT_EQ(ShowsOf(device.get()), QStringList({"One", "Three", "Two"}));
    // Removed on the card's disk behind the list's back, so only a new listing can reveal it.
    QDir(server.SdCard() + "/shows/Two").removeRecursively();
    // A new spy, as the first listing has already sent its signal; this one counts the refresh
    // alone.
    QSignalSpy ended(&list, &QVDeviceListBox::ToolbarItemsMayNeedUpdating);
    list.UpdateShowListForBrevant(device.get());
    ASSERT_TRUE(waitUntil([&] { return ended.size() == 1; }));
    EXPECT_EQ(ShowsOf(device.get()), QStringList({"One", "Three"}));
}

TEST_F(ShowListingTest, AMissingActiveShowFileIsWrittenEmptyAndTheShowsListed)
{
    server.MakeFolder("shows/Demo");
    ExpandAndList(device.get());
    EXPECT_TRUE(server.Exists("shows/.activeshow"));
    EXPECT_EQ(ShowsOf(device.get()), QStringList({"Demo"}));
}

TEST_F(ShowListingTest, RepliesFollowTheirDeviceWhenRowsMove)
{
    server.MakeFolder("shows/Demo");
    QSignalSpy ended(&list, &QVDeviceListBox::ToolbarItemsMayNeedUpdating);
    list.SetExpanded(list.RowForDevice(device.get()), true);
    // A device sorted above arrives while the replies travel.
    auto other = Remote("Aardvark", "127.0.0.1:1");
    // Remote gives model 200, so this has to be changed before the device is added and its row
    // placed.
    SetUpIdentity(other).model = 50;
    list.AddDeviceToList(other);
    // Makes sure the case really arises: the first device has moved from row 0 to row 1 with its
    // replies still to come. A reply tied to the row number would now put "Demo" under the wrong
    // device.
    ASSERT_EQ(list.RowForDevice(other.get()), 0);
    ASSERT_TRUE(waitUntil([&] { return ended.size() >= 1; }));
    EXPECT_EQ(ShowsOf(device.get()), QStringList({"Demo"}));
    EXPECT_TRUE(ShowsOf(other.get()).isEmpty());
}

TEST_F(ShowListingTest, EntriesForACollapsedRowAreDropped)
{
    server.MakeFolder("shows/Demo");
    ExpandAndList(device.get());
    const int row = list.RowForDevice(device.get());
    QSignalSpy ended(&list, &QVDeviceListBox::ToolbarItemsMayNeedUpdating);
    // The row is still open when the listing is asked for, and closed before the wait below
    // processes an answer.
    list.RequestGetShowDirectoryListing(row);
    list.SetExpanded(row, false);
    ASSERT_TRUE(waitUntil([&] { return ended.size() == 1; }));
    EXPECT_EQ(list.ListCount(), 1) << "no show rows under a closed row";
}

// A device row expanded in a list, against a fake device whose card the test scripts.
class ShowListingFaults : public testing::Test {
protected:
    void SetUp() override
    {
        // The scripted user interface is one shared instance, so messages of earlier tests would
        // otherwise be counted here.
        ScriptedUi::Instance().Reset();
        saved = TheApp().internetIsReachable;
        TheApp().internetIsReachable = true;
        ASSERT_TRUE(fake.Start());
        DeviceIdentity identity = PolledController(fake.Address());
        identity.deviceName = "Rack";
        device = Brevant::MakeShared(identity);
        list.show();
        list.AddDeviceToList(device);
    }
    void TearDown() override
    {
        TheApp().internetIsReachable = saved;
        ScriptedUi::Instance().Reset();
    }
    // The methods used on .activeshow, in order of arrival. Requests for the listing or the marker
    // have other targets and are left out.
    QList<QByteArray> ActiveShowRequests() const
    {
        QList<QByteArray> found;
        for (const FakeDevice::Request &r : fake.requests)
            if (r.target == "/sdcard/shows/.activeshow")
                found << r.method;
        return found;
    }
    // Any further request would follow at once; a marker request shows the queue has drained.
    [[nodiscard]] bool Drained()
    {
        if (!waitUntil([&] { return device->BusyWebDAVSockets() == 0; }))
            return false;
        // Show path and file name join to the target /sdcard/shows/marker. The listener is null
        // because only the arrival of the request matters, not its answer.
        device->RequestLoadFile("shows/", "marker", nullptr, QVariant());
        return waitUntil([&] { return fake.Targets().contains("/sdcard/shows/marker"); });
    }

    bool saved = false;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
    QVDeviceListBox list;
};

// A read of .activeshow that fails any other way than "not there" says nothing of what the file
// holds: the file, which names the show the device runs, is left alone, the failure is told, and the
// shows are listed all the same.
TEST_F(ShowListingFaults, AFailedReadOfTheActiveShowIsToldAndTheShowsListed)
{
    WebDAVServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    for (const char *show : {"shows/Second", "shows/Demo"})
        server.MakeFolder(show);
    server.WriteFile("shows/.activeshow", "Demo");
    // Everything not scripted reaches this server, so the listing works, and a mistaken write
    // would change the file checked at the end of each round.
    fake.PassSdCardTo(server);
    // Each fault is paired with the code whose text the message must explain: status 500 is kept
    // as it is, 403 becomes Forbidden, and the two transport faults have codes of their own.
    const struct {
        const char *what;
        FakeDevice::Reply reply;
        qint64 code;
    } cases[] = {
        {"no answer in time", FakeDevice::Reply::Silent(), TransportCodes::TimedOut},
        {"an error page", FakeDevice::Reply("busy", 500), 500},
        {"a refusal", FakeDevice::Reply("no", 403), DeviceCodes::Forbidden},
        {"an answer cut short", FakeDevice::Reply::HalfBody("Demo"), TransportCodes::LostConnection},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUi &ui = ScriptedUi::Instance();
        ui.Reset();
        // Emptied in each round, or the GET of the round before would be counted as well.
        fake.requests.clear();
        fake.ScriptFile("GET", "/sdcard/shows/.activeshow", c.reply);
        // Only the silent device waits for the time-out; the others answer at once.
        device->SetWebDAVTimeoutOfNewRequests(c.code == TransportCodes::TimedOut ? 300 : 30000);
        QSignalSpy ended(&list, &QVDeviceListBox::ToolbarItemsMayNeedUpdating);
        list.SetExpanded(0, true);
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && ended.size() >= 1; }, 10000));
        EXPECT_EQ(ui.LastMessage(), "Which show \"Rack\" runs could not be read from its card.");
        EXPECT_EQ(ui.messages.last().explanation, DeviceReadErrorText(c.code));
        EXPECT_EQ(ui.messageWindows.last(), list.window());
        // Back to the long limit before Drained sends its marker, which would otherwise run under
        // the 300 of the silent case.
        device->SetWebDAVTimeoutOfNewRequests(30000);
        ASSERT_TRUE(Drained());
        EXPECT_EQ(ActiveShowRequests(), QList<QByteArray>({"GET"})) << "read, never written";
        QStringList shows;
        // With one device in the list, every row after row 0 is a show.
        for (int row = 1; row < list.ListCount(); ++row)
            shows << list.Cell(row, 1);
        EXPECT_EQ(shows, QStringList({"Demo", "Second"}));
        EXPECT_EQ(server.ReadFile("shows/.activeshow"), "Demo");
        // Counted again after the queue has drained, to catch a second message that came late.
        EXPECT_EQ(ui.CountOf("message"), 1);
        // Closed so that the next round's SetExpanded opens the row anew and starts another read.
        list.SetExpanded(0, false);
    }
}

// A device without the file gets an empty one, once per expansion: a write refused in turn is told
// and not tried again.
TEST_F(ShowListingFaults, AMissingActiveShowIsWrittenOnceAndARefusedWriteIsTold)
{
    // Only the write is scripted. The GET followed by PUT expected below shows that the read was
    // taken as a missing file.
    fake.ScriptPut("/sdcard/shows/.activeshow", FakeDevice::Reply("refused", 403));
    list.SetExpanded(0, true);
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
    EXPECT_EQ(ui.LastMessage(), "The shows of \"Rack\" could not be listed.");
    EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(DeviceCodes::Forbidden));
    ASSERT_TRUE(Drained());
    EXPECT_EQ(ActiveShowRequests(), QList<QByteArray>({"GET", "PUT"})) << "one read, one write";
    for (const FakeDevice::Request &r : fake.requests) {
        if (r.method == "PUT") {
            EXPECT_EQ(r.body, QByteArray()) << "an empty file";
        }
    }
    // Only the device's row: after a refused write no shows are listed, unlike after a failed
    // read.
    EXPECT_EQ(list.ListCount(), 1);
}

} // namespace
