/*
 * Drives a device list through adding, finding, ageing, pinging and removing rows, and checks its
 * cells, signals and remembered devices. The tests call HandleTimerTick themselves to make time
 * pass. A tick can send a ping to a FakeDevice, whose scripted reply arrives later, so waitUntil
 * has to come before checks on its effects. Two pieces of state lie outside the list: the
 * application's reachability flag, which the fixture restores, and the RemoteDevices preference.
 */
#include <QApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "OpenRowKeys.h"
#include "ScriptedUi.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "app/App.h"
#include "app/QVDeviceListBox.h"
#include "core/PreferencesModule.h"
#include "device/Brevant.h"

using UiTesting::TheApp;

namespace {

std::shared_ptr<Brevant> Device(const QString &name, const QString &serial, qint64 model, bool remote = false,
                                const QString &address = "10.0.0.5")
{
    DeviceIdentity identity;
    identity.deviceName = name;
    identity.ipAddress = address;
    identity.isRemote = remote;
    identity.model = model;
    identity.serialNumber = serial;
    auto device = Brevant::MakeShared(identity);
    return device;
}

class DeviceListTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The flag belongs to the application, not to the list, so a test that switches it off
        // would otherwise affect the tests after it.
        savedReachable = TheApp().internetIsReachable;
        TheApp().internetIsReachable = true;
        list.resize(668, 300);
        list.show();
    }
    void TearDown() override
    {
        TheApp().internetIsReachable = savedReachable;
    }
    QStringList Names()
    {
        QStringList names;
        // Show rows get two leading spaces, so one string tells both the name and the level.
        for (int row = 0; row < list.ListCount(); ++row)
            names << QString(list.rowData(row)->isShow ? "  " : "") + list.Cell(row, 1);
        return names;
    }
    bool savedReachable = false;
    QVDeviceListBox list;
};

TEST_F(DeviceListTest, RowsAreMadeByModelAndFoundByDeviceSerialAndAddress)
{
    // The models sit on both sides of the limits: 100 and 4095 give folder rows, 99 and 4096 plain
    // ones.
    auto old = Device("Old", "A1", 99);
    auto first = Device("Zed", "QV-100", 100);
    auto last = Device("Mid", "QV-4095", 4095);
    auto panel = Device("Panel", "T-1", 4096);
    auto remote = Device("", "", -1, true, "studio.example.invalid:8080");
    for (const auto &d : {old, first, last, panel, remote})
        list.AddDeviceToList(d);
    // Rows come out in name order, not in the order of adding. The remote device has no name yet,
    // so a placeholder with its address stands in.
    EXPECT_EQ(Names(), QStringList({"Asking studio.example.invalid:8080\u2026", "Mid", "Old", "Panel", "Zed"}));
    EXPECT_FALSE(list.RowIsFolder(list.RowForDevice(old.get())));
    EXPECT_TRUE(list.RowIsFolder(list.RowForDevice(first.get())));
    EXPECT_TRUE(list.RowIsFolder(list.RowForDevice(last.get())));
    EXPECT_FALSE(list.RowIsFolder(list.RowForDevice(panel.get())));
    const int remoteRow = list.RowForDevice(remote.get());
    EXPECT_EQ(list.Cell(remoteRow, 0), "3R");
    EXPECT_EQ(list.Cell(remoteRow, 2), "studio.example.invalid:8080");
    EXPECT_EQ(list.Cell(remoteRow, 3), "");
    EXPECT_EQ(list.Cell(list.RowForDevice(first.get()), 0), "2");

    // Lookups by serial and address ignore case, while RowForDevice goes by the object itself:
    // twin has the same fields as first and is still not found.
    EXPECT_EQ(list.FindBrevantBySerial("qv-100"), first.get());
    EXPECT_EQ(list.FindBrevantByIPAddress("STUDIO.example.invalid:8080"), remote.get());
    auto twin = Device("Zed", "QV-100", 100);
    EXPECT_EQ(list.RowForDevice(twin.get()), -1) << "identity, not equal fields";
    EXPECT_EQ(list.RowForDeviceBySerial("QV-100"), list.RowForDevice(first.get()));
    EXPECT_EQ(list.FindParentBrevantForRow(list.ListCount()), nullptr);
    EXPECT_EQ(QVDeviceListBox::GetCellText(*list.rowData(0), 6), "?");
    EXPECT_EQ(list.rowData(-1), nullptr);
}

TEST_F(DeviceListTest, AnEmptyListFindsNothing)
{
    EXPECT_EQ(list.FindParentBrevantForRow(0), nullptr);
    EXPECT_EQ(list.FindBrevantBySerial("x"), nullptr);
    EXPECT_EQ(list.RowForDeviceBySerial("x"), -1);
    EXPECT_EQ(list.rowData(0), nullptr);
}

// Ageing: each row is (ticks, expected status codes after each tick).
TEST_F(DeviceListTest, SilentRowsAgeToOfflineAndStay)
{
    // Without internet a remote row is asked all the same; this one never answers.
    TheApp().internetIsReachable = false;
    FakeDevice silent;
    ASSERT_TRUE(silent.Start());
    silent.Script("/get.cgi?req=ping", FakeDevice::Reply::Silent());
    auto local = Device("Local", "L-1", 200);
    auto remote = Device("Remote", "R-1", 200, true, silent.Address());
    list.AddDeviceToList(local);
    const QVDeviceListRowDataPtr remoteData = list.AddDeviceToList(remote);
    // The first entry belongs to tick 1. The local row turns from 2 to 1 on tick 3; the remote row
    // turns from 3R to 1R on tick 5.
    struct Step {
        const char *local;
        const char *remote;
    };
    const Step steps[] = {{"2", "3R"}, {"2", "3R"}, {"1", "3R"}, {"1", "3R"}, {"1", "1R"}, {"1", "1R"},
                          {"1", "1R"}, {"1", "1R"}, {"1", "1R"}, {"1", "1R"}};
    int tick = 0;
    for (const Step &step : steps) {
        list.HandleTimerTick();
        ++tick;
        EXPECT_EQ(list.Cell(list.RowForDevice(local.get()), 0), step.local) << "tick " << tick;
        EXPECT_EQ(list.Cell(list.RowForDevice(remote.get()), 0), step.remote) << "tick " << tick;
        // Asked on the first tick and again on the sixth, after its time-out.
        if (tick == 1 || tick == 6) {
            EXPECT_TRUE(waitUntil([&] { return silent.Targets().count("/get.cgi?req=ping") == (tick == 1 ? 1 : 2); }))
                << "tick " << tick;
        }
    }
    EXPECT_EQ(list.ListCount(), 2) << "never dropped";
    EXPECT_FALSE(list.RowIsFolder(list.RowForDevice(local.get())));
    // The countdown starts at 5, falls to 4 on tick 1 as the ping leaves, and is back at 5 once
    // tick 5 has timed the row out. Tick 6 starts a second round, so after tick 10 it is 5 again.
    EXPECT_EQ(remoteData->remotePingTimeout, 5);
    EXPECT_EQ(list.Cell(list.RowForDevice(remote.get()), 1), "Remote (not answering)");
    EXPECT_EQ(list.Cell(list.RowForDevice(local.get()), 1), "Local") << "a discovered row keeps its name";
}

TEST_F(DeviceListTest, ATimedOutFolderRowBecomesPlainAndKeepsItsSelection)
{
    auto device = Device("Local", "L-1", 200);
    const QVDeviceListRowDataPtr data = list.AddDeviceToList(device);
    list.setSelectedRow(0);
    // A discovered row times out on the third tick without news. Turning it from folder to plain
    // must neither replace its record nor lose the selection.
    for (int i = 0; i < 3; ++i)
        list.HandleTimerTick();
    EXPECT_FALSE(list.RowIsFolder(0));
    EXPECT_FALSE(data->isHierarchical);
    EXPECT_TRUE(list.Selected(0));
    EXPECT_EQ(list.rowData(0), data) << "the same record travels with the row";
}

// A fake device with a scripted ping reply, and the remote Brevant that points at it. The Brevant
// starts with no name and model -1, so a name or model shown later came from the reply.
struct PingServer {
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
    explicit PingServer(const QByteArray &reply)
    {
        // ASSERT_TRUE returns from the function and cannot be used in a constructor, so a failed
        // start is recorded and the test goes on.
        EXPECT_TRUE(fake.Start());
        fake.Script("/get.cgi?req=ping", reply);
        device = Device("", "", -1, true, fake.Address());
    }
};

// A reply of the device's discovery form: "#PING" and the fields up to the active show.
QByteArray PingReply(int fields, const QString &name = "Upstairs", int model = 200, const QString &show = "shows/A/")
{
    // Serial, address, firmware, name, mask, gateway, DHCP, model, -, time, password flag, active show.
    QStringList parts = {"#PING", "QV2-55", "10.0.0.9", "2.4.1", name, "255.0.0.0", "10.0.0.1", "0",
                         QString::number(model), "x", "12:00", "N", show};
    // The list has 13 parts counting #PING: 13 keeps them all, 12 drops the active show, and 11
    // drops the password flag as well.
    return parts.mid(0, fields).join('|').toUtf8();
}

TEST_F(DeviceListTest, ARemoteDeviceAnswersItsPingAndIsRemembered)
{
    PingServer server(PingReply(13));
    const QVDeviceListRowDataPtr data = list.AddDeviceToList(server.device);
    QSignalSpy toolbar(&list, &QVDeviceListBox::ToolbarItemsMayNeedUpdating);
    list.HandleTimerTick(); // 5 → 4: the ping goes out
    ASSERT_TRUE(waitUntil([&] { return !data->stateUnknown; }));
    EXPECT_EQ(server.fake.Targets().value(0), "/get.cgi?req=ping");
    EXPECT_EQ(list.Cell(0, 0), "2R");
    EXPECT_EQ(list.Cell(0, 1), "Upstairs");
    EXPECT_EQ(server.device->Identity().ipAddress, server.fake.Address()) << "a remote device keeps its address";
    EXPECT_TRUE(list.RowIsFolder(0));
    EXPECT_EQ(toolbar.size(), 1);
    const QList<QJsonObject> remembered = PreferencesModule::Preferences->JSONArrayValue("RemoteDevices");
    // Exactly one entry is expected, so the preference must hold no remote devices when the test
    // begins.
    ASSERT_EQ(remembered.size(), 1);
    EXPECT_EQ(remembered[0]["Address"].toString(), server.fake.Address());
    EXPECT_EQ(remembered[0]["Name"].toString(), "Upstairs");
    EXPECT_EQ(remembered[0]["Model"].toInt(), 200);

    // The same active show again: no second notice; a new name updates the remembered entry.
    server.fake.Script("/get.cgi?req=ping", PingReply(13, "Downstairs"));
    // After an answer the very next tick pings again; an unanswered row first has to run down its
    // countdown.
    list.HandleTimerTick();
    ASSERT_TRUE(waitUntil([&] { return list.Cell(0, 1) == "Downstairs"; }));
    EXPECT_EQ(toolbar.size(), 1);
    EXPECT_EQ(PreferencesModule::Preferences->JSONArrayValue("RemoteDevices")[0]["Name"].toString(), "Downstairs");

    // Removing the row forgets the device.
    list.HandleRemoveRow(0);
    EXPECT_TRUE(PreferencesModule::Preferences->JSONArrayValue("RemoteDevices").isEmpty());
}

TEST_F(DeviceListTest, APingReplyNeedsTwelveFields)
{
    PingServer shortReply(PingReply(11));
    const QVDeviceListRowDataPtr data = list.AddDeviceToList(shortReply.device);
    list.HandleTimerTick();
    // The request must have reached the fake and the ping must have ended. Otherwise the checks
    // below, which expect no change, could pass before the reply was handled.
    ASSERT_TRUE(waitUntil([&] { return shortReply.fake.requests.size() == 1 && list.PendingPings() == 0; }));
    EXPECT_TRUE(data->stateUnknown);
    EXPECT_TRUE(PreferencesModule::Preferences->JSONArrayValue("RemoteDevices").isEmpty());

    PingServer enough(PingReply(12));
    const QVDeviceListRowDataPtr other = list.AddDeviceToList(enough.device);
    list.HandleTimerTick(); // the first row's countdown is at 3 now; the new one pings
    ASSERT_TRUE(waitUntil([&] { return !other->stateUnknown; }));
}

TEST_F(DeviceListTest, PingsOfASilentDeviceEndAfterFourTicksOrWithTheirRow)
{
    // The braces matter: with round brackets this line would declare a function instead of making
    // an object.
    PingServer silent{QByteArray()};
    silent.fake.Script("/get.cgi?req=ping", FakeDevice::Reply::Silent());
    list.AddDeviceToList(silent.device);
    list.HandleTimerTick();
    ASSERT_TRUE(waitUntil([&] { return silent.fake.requests.size() == 1; }));
    EXPECT_EQ(list.PendingPings(), 1);
    for (int i = 0; i < 3; ++i)
        list.HandleTimerTick();
    EXPECT_EQ(list.PendingPings(), 1);
    list.HandleTimerTick(); // fourth tick after the ping: the row times out and its ping ends
    EXPECT_EQ(list.PendingPings(), 0);
    EXPECT_EQ(list.Cell(0, 0), "1R");

    list.HandleTimerTick(); // pinged again
    EXPECT_EQ(list.PendingPings(), 1);
    // Removing the row must end its ping at once, without waiting for the time-out.
    list.HandleRemoveRow(0);
    EXPECT_EQ(list.PendingPings(), 0);
}

TEST_F(DeviceListTest, RemovingRowsByKey)
{
    // The spies have to exist before the first row is added, because adding already sends
    // ListBecameEmpty with false; the removal then sends it with true. Deleting a device row must
    // not ask for a show to be deleted.
    QSignalSpy empty(&list, &QVDeviceListBox::ListBecameEmpty);
    QSignalSpy deleteShow(&list, &QVDeviceListBox::DeleteShow);
    list.AddDeviceToList(Device("One", "S1", 50));
    list.setSelectedRow(0);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(list.ListCount(), 0);
    ASSERT_GE(empty.size(), 2);
    EXPECT_FALSE(empty.first()[0].toBool());
    EXPECT_TRUE(empty.last()[0].toBool());
    EXPECT_EQ(deleteShow.size(), 0);
}

// Return and Enter open the selected row as a double-click does, and nothing without a selection.
TEST_F(DeviceListTest, ReturnAndEnterOpenTheSelectedRow)
{
    list.AddDeviceToList(Device("One", "S1", 200));
    ExpectReturnAndEnterOpenTheSelectedRow(list);
}

} // namespace
