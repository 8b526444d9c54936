#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "AtScopeExit.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "app/App.h"
#include "app/QVDeviceListBox.h"
#include "device/Brevant.h"

using UiTesting::TheApp;

namespace {

class ShowListingTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved = TheApp().internetIsReachable;
        TheApp().internetIsReachable = true;
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        server.MakeFolder("shows");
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
        for (int r = row + 1; r >= 1 && r < list.ListCount() && list.rowData(r)->isShow; ++r)
            shows << list.Cell(r, 1);
        return shows;
    }
    bool Settled() { return waitUntil([&] { return device->BusyWebDAVSockets() == 0; }); }
    // Expands the device's row and waits for the listing's end.
    void ExpandAndList(const Brevant *d)
    {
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
    for (const char *show : {"Cello", "alto", "Bass", ".hidden", "ALTO"})
        server.MakeFolder(QString("shows/") + show);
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
    QDir(server.SdCard() + "/shows/Two").removeRecursively();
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
    SetUpIdentity(other).model = 50;
    list.AddDeviceToList(other);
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
    list.RequestGetShowDirectoryListing(row);
    list.SetExpanded(row, false);
    ASSERT_TRUE(waitUntil([&] { return ended.size() == 1; }));
    EXPECT_EQ(list.ListCount(), 1) << "no show rows under a closed row";
}

// A device that refuses both the read and the write of .activeshow.
TEST(ShowListingRefusals, ARefusedActiveShowIsWrittenOncePerExpansion)
{
    const AtScopeExit restoreReachable([saved = TheApp().internetIsReachable] { TheApp().internetIsReachable = saved; });
    TheApp().internetIsReachable = true;
    FakeDevice fake;
    ASSERT_TRUE(fake.Start());
    fake.Script("/sdcard/shows/.activeshow", FakeDevice::Reply("refused", 403));
    auto device = Brevant::MakeShared(PolledController(fake.Address()));
    QVDeviceListBox list;
    list.show();
    list.AddDeviceToList(device);
    list.SetExpanded(0, true);
    auto activeShowRequests = [&] {
        return fake.Targets().count("/sdcard/shows/.activeshow");
    };
    ASSERT_TRUE(waitUntil([&] { return activeShowRequests() >= 2 && device->BusyWebDAVSockets() == 0; }));
    // Any further write would follow at once; a marker request shows the queue has drained.
    device->RequestLoadFile("shows/", "marker", nullptr, QVariant());
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/sdcard/shows/marker"); }));
    EXPECT_EQ(activeShowRequests(), 2) << "one read, one write";
    EXPECT_EQ(list.ListCount(), 1);
}

} // namespace
