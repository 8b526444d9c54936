// A change asked of a device that went out and got no answer may still be carried out (the device
// had it in its queue); one the device refused, or that never went, was not. The user is told which.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QUdpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "AdminTesting.h"
#include "DeviceMarker.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "ScriptedUi.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "admin/ChangePasswordWindow.h"
#include "admin/NetworkSettingsWindow.h"
#include "admin/TimeSettingsWindow.h"
#include "app/NavigatorWindow.h"
#include "app/QVDeviceListBox.h"
#include "app/SendCommandWindow.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "device/Brevant.h"
#include "platform/MenuDispatcher.h"
#include "platform/TextField.h"

using UiTesting::TheApp;

namespace {

// How the device takes the change.
enum class Device {
    Frozen,     // it has the request and answers only after the program has stopped waiting
    Refuses,    // it answers with an error page
    Unreachable // on no network of this computer: nothing goes
};

const char *DeviceName(Device device)
{
    switch (device) {
    case Device::Frozen: return "Frozen";
    case Device::Refuses: return "Refuses";
    case Device::Unreachable: return "Unreachable";
    }
    return "";
}

// The one window of type Window that owner has up.
template <typename Window> Window *WindowUp(QWidget *owner)
{
    for (Window *window : owner->findChildren<Window *>())
        if (window->isVisible())
            return window;
    return nullptr;
}

// What the message the user is shown reads, lead and explanation; none until there is one.
std::optional<QString> Message()
{
    const ScriptedUi &ui = ScriptedUi::Instance();
    if (ui.messages.isEmpty())
        return std::nullopt;
    return ui.messages.last().message + u' ' + ui.messages.last().explanation;
}

// One change the user asks for in a window of the navigator's, and what the user reads when it fails.
struct Change {
    std::string name;
    const char *menu;      // the menu item that opens the window
    QByteArray request;    // the start of the request that carries the change
    std::function<void(NavigatorWindow *navigator)> ask;
    // What the user reads of the outcome, once it is there.
    std::function<std::optional<QString>(NavigatorWindow *navigator)> told;
    QString unanswered;
    QString notDone;
    // Whether it goes over HTTP to a device on no network of this computer too (the settings
    // windows send theirs to such a device by multicast, unanswered by design).
    bool toUnreachable = false;
};

const QString kTooLate = QStringLiteral("The device did not answer in time.");
const QString kInternalError = QStringLiteral("An internal error occurred on the device.");

const std::vector<Change> &Changes()
{
    static const std::vector<Change> changes = [] {
        std::vector<Change> all;
        all.push_back(
            {"SendCommand", "BrevantSendCommand", "/exe.cgi?usr=-1&cmd=GO+1",
             [](NavigatorWindow *) {
                 SendCommandWindow *sheet = SendCommandWindow::Instance();
                 ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
                 QTest::keyClicks(sheet->CmdField(), QStringLiteral("GO 1"));
                 QTest::mouseClick(sheet->SendButton(), Qt::LeftButton);
             },
             [](NavigatorWindow *) { return Message(); },
             "The command may or may not have been carried out: no answer came from \"Stage\". " + kTooLate,
             "The command could not be sent to \"Stage\".", true});
        all.push_back(
            {"ChangePassword", "BrevantSetPassword", "/set.cgi?dst=passwd&old=&new=TmV4dDE%3D",
             [](NavigatorWindow *navigator) {
                 auto *window = WindowUp<ChangePasswordWindow>(navigator);
                 ASSERT_TRUE(window);
                 window->NewField()->SetText(QStringLiteral("Next1"));
                 window->ConfirmField()->SetText(QStringLiteral("Next1"));
                 QTest::mouseClick(window->OKButton(), Qt::LeftButton);
                 EXPECT_TRUE(window->Waiting());
             },
             [](NavigatorWindow *navigator) -> std::optional<QString> {
                 auto *window = WindowUp<ChangePasswordWindow>(navigator);
                 if (!window || window->Waiting())
                     return std::nullopt;
                 return window->TitleLabel()->text();
             },
             "The password may or may not have been changed: no answer came from the device. " + kTooLate,
             "The password was not changed.", true});
        all.push_back(
            {"NetworkSettings", "BrevantNetworkSettings", "/set.cgi?dst=net&name=Stage",
             [](NavigatorWindow *navigator) {
                 auto *window = WindowUp<NetworkSettingsWindow>(navigator);
                 ASSERT_TRUE(window);
                 QTest::mouseClick(window->OKButton(), Qt::LeftButton);
                 EXPECT_TRUE(window->Sending());
             },
             [](NavigatorWindow *) { return Message(); },
             "The network settings may or may not have been set: no answer came from \"Stage\". " + kTooLate,
             "The network settings could not be set on \"Stage\"."});
        all.push_back(
            {"TimeSettings", "BrevantTimeSettings", "/set.cgi?dst=time&",
             [](NavigatorWindow *navigator) {
                 auto *window = WindowUp<TimeSettingsWindow>(navigator);
                 ASSERT_TRUE(window);
                 // What the device holds is shown before the user changes it.
                 ASSERT_TRUE(waitUntil([&] {
                     return window->GetTimezone() == QStringLiteral("Asia/Tokyo") &&
                            window->SetTimePopup()->itemIndex() == 1;
                 }));
                 QTest::mouseClick(window->OKButton(), Qt::LeftButton);
                 EXPECT_TRUE(window->Sending());
             },
             [](NavigatorWindow *) { return Message(); },
             "The time settings may or may not have been set: no answer came from \"Stage\". " + kTooLate,
             "The time settings could not be set on \"Stage\"."});
        return all;
    }();
    return changes;
}

class UnansweredChangeTest : public testing::TestWithParam<std::tuple<size_t, Device>> {
protected:
    void SetUp() override
    {
        UiTesting::CloseAllWindows();
        UiTesting::FreshPreferences();
        ScriptedUi::Instance().Reset();
        savedDiscovery = TheApp().discovery;
        TheApp().discovery.port = AdminTesting::FreeAdminUdpPort();
        TimeSettingsWindow::SetTimeZoneListForTesting(QStringLiteral("Asia/Tokyo\nEurope/Paris\n"));
        ASSERT_TRUE(fake.Start());
        fake.Script("/get.cgi?req=ti", QByteArray("|Asia/Tokyo"));
        device = AdminTesting::AdminRackOn(fake);
        AdminTesting::MakeStageWithOneLAN(*device);
        // A second-generation controller: every window here is offered for it.
        SetUpIdentity(device).model = 160;
        // A reply kept back is no time-out of its own: only the frozen device meets one.
        device->SetHTTPTimeout(30000);
    }
    void TearDown() override
    {
        ScriptedUi::Instance().CloseWindows([] { UiTesting::CloseAllWindows(); });
        TimeSettingsWindow::SetTimeZoneListForTesting(std::nullopt);
        TheApp().discovery = savedDiscovery;
        ScriptedUi::Instance().Reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const Change &Asked() const { return Changes()[std::get<0>(GetParam())]; }
    int Sent() const
    {
        int count = 0;
        for (const QByteArray &target : fake.Targets())
            count += target.startsWith(Asked().request) ? 1 : 0;
        return count;
    }

    DiscoveryEndpoint savedDiscovery;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
};

TEST_P(UnansweredChangeTest, TheUserIsToldWhetherTheChangeMayHaveBeenMade)
{
    const Change &change = Asked();
    const Device how = std::get<1>(GetParam());
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    navigator->activateWindow();
    navigator->AddBrevantToList(device, false);
    QVDeviceListBox *list = navigator->DeviceList();
    list->setSelectedRow(list->RowForDevice(device.get()));
    ASSERT_TRUE(platform::MenuDispatcher::Choose(QString::fromLatin1(change.menu), navigator));

    std::optional<FakeDevice::Held> held;
    QString expected;
    switch (how) {
    case Device::Frozen:
        held = fake.Hold(change.request);
        // Short, so that the frozen device's silence ends the wait; still after the request has
        // reached it on a stalled thread.
        device->SetHTTPTimeout(2000);
        expected = change.unanswered;
        break;
    case Device::Refuses:
        fake.Script(change.request, FakeDevice::Reply("Internal error", 500));
        expected = change.notDone + u' ' + kInternalError;
        break;
    case Device::Unreachable:
        SetUpIdentity(device).ipAddress = "192.0.2.1";
        SetUpIdentity(device).isRemote = false;
        expected = change.notDone + u' ' + kTooLate;
        break;
    }
    change.ask(navigator);
    std::optional<QString> told;
    ASSERT_TRUE(waitUntil([&] { return (told = change.told(navigator)).has_value(); }, 15000));
    EXPECT_EQ(*told, expected);
    EXPECT_EQ(Sent(), how == Device::Unreachable ? 0 : 1);
    if (held) {
        // Let go, the device carries the change out; its late answer finds nobody waiting and
        // changes nothing the user was told.
        held->Release();
        ASSERT_TRUE(waitUntil([&] { return held->Waiting() == 0; }));
        ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
        EXPECT_EQ(change.told(navigator), told);
    }
    EXPECT_LE(ScriptedUi::Instance().CountOf("message"), 1);
}

std::vector<std::tuple<size_t, Device>> Cases()
{
    std::vector<std::tuple<size_t, Device>> cases;
    for (size_t i = 0; i < Changes().size(); ++i) {
        cases.emplace_back(i, Device::Frozen);
        cases.emplace_back(i, Device::Refuses);
        if (Changes()[i].toUnreachable)
            cases.emplace_back(i, Device::Unreachable);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Windows, UnansweredChangeTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<std::tuple<size_t, Device>> &info) {
                             return Changes()[std::get<0>(info.param)].name + "_" +
                                    DeviceName(std::get<1>(info.param));
                         });

} // namespace
