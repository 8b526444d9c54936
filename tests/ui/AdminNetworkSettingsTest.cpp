// The network settings windows of a controller and a touch-screen, and the settings they send.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "AdminTesting.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "admin/NetworkSettingsMessages.h"
#include "admin/NetworkSettingsWindow.h"
#include "admin/NetworkSettingsWindowTouchscreen.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "controls/WarningIconCanvas.h"
#include "controls/WarningListCanvas.h"
#include "core/StringConversions.h"
#include "device/Brevant.h"
#include "platform/PopupMenu.h"

namespace {

using AdminTesting::AdminChoose;
using StringConversions::StringToIP;

// Tests the network settings windows of a controller and a touchscreen, from the lines built out
// of plain settings to what the windows show, refuse and send. A test makes a device, changes its
// identity and then opens a window, which fills its fields from that identity. OK sends a #SET
// datagram to the listener of the fixture's device group, or an HTTP request to a FakeDevice when
// a controller was added by address. Both arrive through the event loop, so the tests wait for
// them before they compare. Messages and beeps are collected in the shared ScriptedUi, which is
// reset around each window test.
std::shared_ptr<Brevant> Controller()
{
    DeviceIdentity identity;
    identity.model = -1; // never polled
    auto device = Brevant::MakeShared(identity);
    AdminTesting::MakeStageWithOneLAN(*device);
    return device;
}

TEST(NetworkSettingsMessagesTest, SettingsLinesFieldByField)
{
    using namespace NetworkSettingsMessages;
    // LAN B is filled in and its DHCP flag set although there is one interface, so the zeros in
    // the line can come only from the interface count.
    ControllerSettings one{"12345", StringToIP("192.168.1.100"), StringToIP("255.255.255.0"), StringToIP("192.168.1.1"),
                           false, "Stage", 1, StringToIP("10.0.0.1"), StringToIP("255.0.0.0"), true};
    // One LAN: LAN B goes out as zeros whatever the fields hold.
    EXPECT_EQ(ControllerLine(one), "#SET|12345|C0A80164|FFFFFF00|C0A80101|0|Stage|1|00000000|00000000|0");
    ControllerSettings two = one;
    two.interfaces = 2;
    // The two DHCP flags are separate fields: this one is the 1 before the name, and the 1 at the
    // end belongs to LAN B.
    two.dhcpA = true;
    EXPECT_EQ(ControllerLine(two), "#SET|12345|C0A80164|FFFFFF00|C0A80101|1|Stage|2|0A000001|FF000000|1");
    // Default settings still give a full line: empty texts keep their places between the bars, and
    // the interface count is 1, not 0.
    ControllerSettings empty;
    EXPECT_EQ(ControllerLine(empty), "#SET||00000000|00000000|00000000|0||1|00000000|00000000|0");
    // A pasted bar or line break would shift every field after the name.
    for (const char *name : {"St|age", "St\nage", "St\rage", "|Stage\n"}) {
        ControllerSettings pasted = one;
        pasted.name = QString::fromLatin1(name);
        // "#SET" and ten fields make 11 parts. A bar left in "St|age" would make 12 and push the
        // interface count out of its place.
        EXPECT_EQ(ControllerLine(pasted).split('|').size(), 11) << name;
        EXPECT_EQ(ControllerLine(pasted).split('|')[6], "Stage") << name;
    }
    TouchscreenSettings panel{"12345", StringToIP("192.168.1.100"), StringToIP("255.255.255.0"),
                              StringToIP("192.168.1.1"), true, "Stage", "192.168.1.5", 7};
    // The controller's address goes out as dotted text, unlike the panel's own addresses, and the
    // station number follows it as the last field.
    EXPECT_EQ(TouchscreenLine(panel), "#SET|12345|C0A80164|FFFFFF00|C0A80101|1|Stage|192.168.1.5|7");
    panel.controller = "192.168.1.5|9";
    // The bar typed into the controller's address is taken out; if it stayed, the line would have
    // ten parts.
    EXPECT_EQ(TouchscreenLine(panel).split('|').size(), 9);
}

class NetworkSettingsWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        ASSERT_TRUE(group.Start());
    }
    void TearDown() override
    {
        // The windows are deleted here and not left to the test bodies, which may stop early.
        // Deleting a null pointer does nothing, so a test may have deleted its window already.
        ScriptedUi::Instance().CloseWindows([this] {
            delete window.data();
            delete panel.data();
        });
        ScriptedUi::Instance().Reset();
    }
    // Makes and shows a controller's window and remembers it for TearDown. The identity has to be
    // complete before the call, and a test that opens several windows deletes the old one first,
    // as the fixture remembers one at a time.
    NetworkSettingsWindow *Open(const std::shared_ptr<Brevant> &device)
    {
        window = new NetworkSettingsWindow(device);
        // Set before the window can send anything, so that its datagrams go to the listener of
        // this test.
        window->discovery = group.endpoint;
        window->show();
        // Visibility, focus and key tests need a window that is really on the screen, not merely
        // asked to show.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    AdminTesting::DeviceGroup group;
    QPointer<NetworkSettingsWindow> window;
    QPointer<NetworkSettingsWindowTouchscreen> panel;
};

TEST_F(NetworkSettingsWindowTest, OpensFromTheDeviceAndSendsTheControllersLine)
{
    auto device = Controller();
    // LAN B gets no hardware address, which is why the window shows "(MAC Unknown)" for it further
    // down.
    SetUpIdentity(device).macAddressA = "00:11:22:33:44:55";
    NetworkSettingsWindow *w = Open(device);
    EXPECT_EQ(w->DeviceNameField()->Text(), "Stage");
    // Index 0 of this popup is DHCP and index 1 is manual addressing.
    EXPECT_EQ(w->DHCPPopupA()->itemIndex(), 1) << "manual addressing";
    EXPECT_EQ(w->IPFieldA()->Text(), "192.168.1.100");
    EXPECT_EQ(w->MACAddressA()->text(), "00:11:22:33:44:55");
    EXPECT_EQ(w->MACAddressB()->text(), "(MAC Unknown)");
    EXPECT_EQ(w->ModeLabelA1()->text(), "Single LAN");
    EXPECT_FALSE(w->IPFieldB()->isVisible());
    EXPECT_EQ(w->OKButton()->text(), "OK");
    EXPECT_TRUE(group.listener.datagrams.isEmpty()) << "opening sends nothing";
    w->OKButton()->click();
    // The click returns before the datagram has been received, so the listener is given time to
    // read it.
    ASSERT_TRUE(waitUntil([&] { return !group.Starting("#SET").isEmpty(); }));
    EXPECT_EQ(group.Starting("#SET").first(), "#SET|12345|C0A80164|FFFFFF00|C0A80101|0|Stage|1|00000000|00000000|0");
    EXPECT_FALSE(w->isVisible()) << "OK closes at once";
}

TEST_F(NetworkSettingsWindowTest, ADeviceAddedByAddressGetsTheHttpRequestAndNoDatagram)
{
    FakeDevice fake;
    ASSERT_TRUE(fake.Start());
    fake.Script("/set.cgi", QByteArray("OK"));
    auto device = Controller();
    DeviceIdentity &identity = SetUpIdentity(device);
    identity.ipAddress = fake.Address();
    // This flag, not the address, is what turns OK from a datagram into an HTTP request.
    identity.isRemote = true;
    identity.interfaceCount = 2;
    identity.ipAddressB = "10.0.1.5";
    identity.subnetMaskB = "255.255.0.0";
    identity.dhcpB = true;
    // A space and an ampersand, which would cut the query apart if they went out as they are; they
    // have to arrive as "+" and "%26".
    identity.deviceName = "A B&C";
    NetworkSettingsWindow *w = Open(device);
    EXPECT_EQ(w->ModePopup()->ListIndex(), 1);
    EXPECT_EQ(w->IPFieldB()->Text(), "10.0.1.5") << "the device's own LAN B, not the defaults";
    // An emptied gateway is not left out of the request but sent as 0.0.0.0.
    w->GatewayField()->SetText(QString());
    w->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !fake.Targets().isEmpty(); }));
    EXPECT_EQ(fake.Targets().first(), "/set.cgi?dst=net&name=A+B%26C&interfaces=2&gateway=0.0.0.0&ipA=192.168.1.100"
                                      "&subA=255.255.255.0&dhcpA=0&ipB=10.0.1.5&subB=255.255.0.0&dhcpB=1");
    // Looked at after the HTTP request has arrived, when OK has already done its sending.
    EXPECT_TRUE(group.Starting("#SET").isEmpty());
}

TEST_F(NetworkSettingsWindowTest, ASettingsRequestThatFailsIsToldOnceAndTheWindowKeepsWhatWasTyped)
{
    // In both cases the connection is made and the request goes out, but the answer cannot be
    // used, so the window cannot know whether the device has changed.
    const struct {
        const char *what;
        FakeDevice::Reply reply;
    } cases[] = {
        {"an answer that is no HTTP", FakeDevice::Reply::Malformed()},
        {"a connection closed inside the answer", FakeDevice::Reply::HalfBody("OK, and more besides")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUi &ui = ScriptedUi::Instance();
        ui.Reset();
        // A new fake for each row, so that the targets counted below belong to this row alone.
        FakeDevice fake;
        ASSERT_TRUE(fake.Start());
        fake.Script("/set.cgi", c.reply);
        auto device = Controller();
        SetUpIdentity(device).ipAddress = fake.Address();
        SetUpIdentity(device).isRemote = true;
        NetworkSettingsWindow *w = Open(device);
        w->DeviceNameField()->SetText("Front of House");
        w->IPFieldA()->SetText("192.168.1.77");
        w->OKButton()->click();
        // True straight after the click, since the answer can be handled only when the event loop
        // runs again.
        EXPECT_TRUE(w->Sending());
        EXPECT_FALSE(w->OKButton()->isEnabled()) << "one request at a time";
        // Waits for the message and for the end of sending together, so the checks below do not
        // depend on which of them comes first.
        ASSERT_TRUE(waitUntil([&] { return !ui.messages.isEmpty() && !w->Sending(); }));
        // The device had the settings: no answer that could be read says whether it took them.
        EXPECT_EQ(ui.messages.first().message,
                  "The network settings may or may not have been set: no answer came from \"Stage\".");
        EXPECT_FALSE(ui.messages.first().explanation.isEmpty());
        EXPECT_TRUE(w->isVisible()) << "nothing was known to be taken, so nothing closes";
        EXPECT_TRUE(w->OKButton()->isEnabled());
        EXPECT_EQ(w->DeviceNameField()->Text(), "Front of House");
        EXPECT_EQ(w->IPFieldA()->Text(), "192.168.1.77");

        // Sent again and taken: the window closes, and the failure stays told once.
        fake.Script("/set.cgi", QByteArray("OK"));
        w->OKButton()->click();
        // By HTTP the window waits for the device's answer before it closes, whereas after a
        // datagram it closes at once.
        ASSERT_TRUE(waitUntil([&] { return !w->isVisible(); }));
        EXPECT_EQ(w->result(), int(QDialog::Accepted));
        EXPECT_EQ(ui.messages.size(), 1);
        // The network layer may send a request again on a broken connection: every one is the same.
        const QList<QByteArray> targets = fake.Targets();
        // One request that failed and one that was taken; resends by the network layer can make it
        // more, so the exact number is not checked.
        ASSERT_GE(targets.size(), 2);
        for (const QByteArray &target : targets)
            EXPECT_TRUE(target.startsWith("/set.cgi?dst=net&name=Front+of+House&interfaces=1&gateway=192.168.1.1"
                                          "&ipA=192.168.1.77&"))
                << target.toStdString();
        EXPECT_TRUE(group.Starting("#SET").isEmpty());
        // Clears the fixture's pointer as well, ready for the window of the next row.
        delete window.data();
    }
}

TEST_F(NetworkSettingsWindowTest, CancelWhileTheRequestIsUnderWayClosesAndALateFailureIsStillTold)
{
    FakeDevice fake;
    ASSERT_TRUE(fake.Start());
    fake.Script("/set.cgi", FakeDevice::Reply::Malformed());
    auto device = Controller();
    SetUpIdentity(device).ipAddress = fake.Address();
    SetUpIdentity(device).isRemote = true;
    NetworkSettingsWindow *w = Open(device);
    w->OKButton()->click();
    ASSERT_TRUE(w->Sending());
    // Cancel hides the window but does not stop the request, which goes on and reports its result.
    w->CancelButton()->click();
    EXPECT_FALSE(w->isVisible());
    ScriptedUi &ui = ScriptedUi::Instance();
    // The hidden window still exists and can be asked whether it is sending; the test relies on
    // that until the failure has come in.
    ASSERT_TRUE(waitUntil([&] { return !ui.messages.isEmpty() && !w->Sending(); }));
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(w->result(), int(QDialog::Rejected)) << "a failure after Cancel opens nothing again";
}

TEST_F(NetworkSettingsWindowTest, KeysAndPastesThatWouldBreakTheLineAreRefused)
{
    NetworkSettingsWindow *w = Open(Controller());
    ScriptedUi &ui = ScriptedUi::Instance();
    for (SuperTextField *field : {w->IPFieldA(), w->SubnetFieldA(), w->GatewayField()}) {
        field->setFocus();
        const QString before = field->Text();
        // Two keys that an address may not contain, a letter and a space. Each is refused with a
        // beep, so three fields give the six beeps counted below.
        QTest::keyClicks(field, "a ");
        EXPECT_EQ(field->Text(), before) << field->objectName().toStdString();
        // End is no key of the address filter: the caret goes there by hand.
        field->deselect();
        field->end(false);
        // Typed at the end of the old text, so the expected value is simply the old text with "9."
        // after it; an address need not be complete while it is typed.
        QTest::keyClicks(field, "9.");
        EXPECT_EQ(field->Text(), before + "9.") << "digits and dots pass";
    }
    EXPECT_EQ(ui.beeps, 6);
    SuperTextField *name = w->DeviceNameField();
    name->setFocus();
    // With the whole name selected the typed text replaces it, which leaves "AB" and not
    // "StageAB".
    name->selectAll();
    QTest::keyClicks(name, "A|B");
    EXPECT_EQ(name->Text(), "AB");
    EXPECT_EQ(ui.beeps, 6) << "the bar is told of in words";
    // The message comes up some time after the key and not during it, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
    // A paste takes no key filter: what it brings is cleaned all the same.
    name->selectAll();
    // Holds both characters that would break the line, a bar and a line break; the letters around
    // them are kept and joined.
    QApplication::clipboard()->setText("Front|Of\nHouse");
    name->paste();
    EXPECT_EQ(name->Text(), "FrontOfHouse");
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 2; }));
    EXPECT_EQ(ui.LastMessage(), "Some of what was pasted was not added to the device's name.");
    w->IPFieldA()->selectAll();
    QApplication::clipboard()->setText("10.0.0.7|x");
    w->IPFieldA()->paste();
    // The bar and the letter are dropped and the rest is kept, so a paste is cleaned and not
    // refused as a whole.
    EXPECT_EQ(w->IPFieldA()->Text(), "10.0.0.7");
    // Whole again after the keys above, so that OK sends.
    w->SubnetFieldA()->SetText("255.255.255.0");
    w->GatewayField()->SetText("10.0.0.1");
    w->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !group.Starting("#SET").isEmpty(); }));
    const QList<QByteArray> fields = group.Starting("#SET").first().split('|');
    ASSERT_EQ(fields.size(), 11);
    EXPECT_EQ(fields[6], "FrontOfHouse");
    EXPECT_EQ(fields[2], "0A000007");
}

TEST_F(NetworkSettingsWindowTest, TwoLansNarrowTheColumnsAskForARebootAndFillLanB)
{
    const struct {
        const char *ipA;
        const char *ipB;
    } cases[] = {{"192.168.1.50", "10.0.1.123"}, {"10.0.0.5", "192.168.1.123"}, {"", "192.168.1.123"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ipA);
        auto device = Controller();
        SetUpIdentity(device).ipAddressA = c.ipA;
        SetUpIdentity(device).dhcpB = true;
        NetworkSettingsWindow *w = Open(device);
        EXPECT_EQ(w->IPFieldA()->width(), 300);
        // Index 1 is two LANs. The fields of LAN A shrink from 300 to 140 to make room for a
        // second column.
        w->ModePopup()->SetListIndex(1);
        EXPECT_EQ(w->IPFieldA()->width(), 140);
        EXPECT_EQ(w->DHCPPopupA()->width(), 140);
        EXPECT_TRUE(w->IPFieldB()->isVisible());
        EXPECT_EQ(w->ModeLabelA1()->text(), "LAN A");
        // The button names the consequence as long as the chosen mode differs from the one the
        // device is in.
        EXPECT_EQ(w->OKButton()->text(), "Reboot");
        EXPECT_TRUE(w->ModeChangeWarningIcon()->isVisible());
        EXPECT_TRUE(w->WarningList()->Warnings().contains(
            "Changing the Network Mode will require the device to Reboot."));
        // The identity says DHCP for LAN B, yet the popup stands at manual: the proposed address
        // would mean nothing under DHCP.
        EXPECT_EQ(w->DHCPPopupB()->itemIndex(), 1);
        EXPECT_EQ(w->IPFieldB()->Text(), c.ipB);
        EXPECT_EQ(w->SubnetFieldB()->Text(), "255.255.255.0");
        EXPECT_FALSE(w->IPFieldB()->staticText()) << "Manually looks editable at once";
        // Back to one LAN: B hides but keeps its values, and the warning goes.
        w->ModePopup()->SetListIndex(0);
        EXPECT_EQ(w->IPFieldA()->width(), 300);
        EXPECT_FALSE(w->IPFieldB()->isVisible());
        // Hiding does not clear the column, so a user who switches back and forth loses nothing.
        EXPECT_EQ(w->IPFieldB()->Text(), c.ipB);
        EXPECT_EQ(w->OKButton()->text(), "OK");
        EXPECT_FALSE(w->WarningList()->Warnings().contains(
            "Changing the Network Mode will require the device to Reboot."));
        delete window.data();
    }
}

TEST_F(NetworkSettingsWindowTest, OddPortAndInterfaceCountsOpenAsOneLan)
{
    auto single = Controller();
    // With a single port there is nothing to choose: the popup keeps one row and is disabled.
    SetUpIdentity(single).phyCount = 1;
    NetworkSettingsWindow *w = Open(single);
    EXPECT_EQ(w->ModePopup()->ListCount(), 1);
    EXPECT_EQ(w->ModePopup()->RowText(0), "Single LAN");
    EXPECT_FALSE(w->ModePopup()->isEnabled());
    delete window.data();
    // Two is the count that opens as two LANs, as the HTTP test shows. Zero, a negative number and
    // three fall back to one.
    for (const qint64 count : {0, 3, -1}) {
        auto odd = Controller();
        SetUpIdentity(odd).interfaceCount = count;
        w = Open(odd);
        // The starting mode has to be corrected along with the popup. If it kept the odd count,
        // the window would see a change of mode and offer a reboot at once.
        EXPECT_EQ(w->InitialMode(), 0) << count;
        EXPECT_EQ(w->ModePopup()->ListIndex(), 0) << count;
        EXPECT_EQ(w->OKButton()->text(), "OK") << count;
        delete window.data();
    }
}

TEST_F(NetworkSettingsWindowTest, OverlapAndGatewayWarnings)
{
    const struct {
        const char *ipA, *maskA, *ipB, *maskB, *gateway;
        int mode;
        bool overlap, offLan;
    } cases[] = {
        {"192.168.1.10", "255.255.255.0", "192.168.1.20", "255.255.255.0", "", 1, true, false},
        {"10.0.1.10", "255.255.255.0", "192.168.1.10", "255.255.255.0", "", 1, false, false},
        {"10.0.0.1", "255.0.0.0", "10.1.2.3", "255.255.0.0", "", 1, true, false},
        {"192.168.1.10", "255.255.255.0", "192.168.1.20", "255.255.255.0", "", 0, false, false},
        // The last address of A is B's network: they touch, so they overlap.
        {"10.0.0.0", "255.255.255.0", "10.0.0.255", "255.255.255.255", "", 1, true, false},
        {"10.0.0.5", "255.0.0.0", "192.168.9.1", "255.255.255.0", "192.168.1.1", 1, false, true},
        {"10.0.0.5", "255.0.0.0", "192.168.9.1", "255.255.255.0", "10.20.30.40", 1, false, false},
        {"10.0.0.5", "255.0.0.0", "192.168.9.1", "255.255.255.0", "0.0.0.0", 0, false, false},
        {"10.0.0.5", "", "", "", "192.168.1.1", 0, false, false},
    };
    // One window goes through all the rows, so a warning must also disappear again when the next
    // row does not call for it.
    NetworkSettingsWindow *w = Open(Controller());
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.ipA) + " " + c.ipB + " " + c.gateway);
        w->ModePopup()->SetListIndex(c.mode);
        w->IPFieldA()->SetText(c.ipA);
        w->SubnetFieldA()->SetText(c.maskA);
        w->IPFieldB()->SetText(c.ipB);
        w->SubnetFieldB()->SetText(c.maskB);
        w->GatewayField()->SetText(c.gateway);
        EXPECT_EQ(w->IPWarningIcon()->isVisible(), c.overlap);
        EXPECT_EQ(w->GatewayWarningIcon()->isVisible(), c.offLan);
        EXPECT_EQ(w->WarningList()->Warnings().contains("The IP Address ranges must not overlap."), c.overlap);
        // Counted and not merely looked for: the fields change one after another, and the warning
        // must not pile up in the list.
        EXPECT_EQ(w->WarningList()->Warnings().count(
                      "The Gateway Address is not on the same LAN as the IP Address."),
                  c.offLan ? 1 : 0);
    }
    // The warnings never stop OK.
    w->IPFieldA()->SetText("10.0.0.5");
    w->SubnetFieldA()->SetText("255.0.0.0");
    w->GatewayField()->SetText("192.168.1.1");
    // Without a warning on show the click below would prove nothing.
    ASSERT_TRUE(w->GatewayWarningIcon()->isVisible());
    w->OKButton()->click();
    EXPECT_TRUE(waitUntil([&] { return !group.Starting("#SET").isEmpty(); }));
}

TEST_F(NetworkSettingsWindowTest, DhcpLooksStaticAndMovesTheFocus)
{
    auto device = Controller();
    SetUpIdentity(device).dhcpA = true;
    NetworkSettingsWindow *w = Open(device);
    // The gateway follows the DHCP setting of LAN A together with the address and the mask.
    for (SuperTextField *field : {w->IPFieldA(), w->SubnetFieldA(), w->GatewayField()}) {
        EXPECT_TRUE(field->staticText());
        EXPECT_TRUE(field->isReadOnly());
    }
    EXPECT_EQ(w->IPFieldA()->Text(), "192.168.1.100") << "the value stays";
    // The static look is drawn: light grey inside the field.
    const QImage grey = w->IPFieldA()->grab().toImage();
    // The sample is taken halfway along the field and three pixels down, away from the side
    // borders.
    EXPECT_EQ(QColor(grey.pixel(grey.width() / 2, 3)), QColor(0xEE, 0xEE, 0xEE));
    AdminChoose(w->DHCPPopupA(), 1);
    EXPECT_FALSE(w->IPFieldA()->staticText());
    EXPECT_FALSE(w->GatewayField()->isReadOnly());
    ASSERT_TRUE(waitUntil([&] { return w->IPFieldA()->hasFocus(); })) << "Manually puts the caret into the address";
    // The focus is put into a field that is about to become static, to see whether the choice of
    // DHCP takes it away.
    w->SubnetFieldA()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return w->SubnetFieldA()->hasFocus(); }));
    AdminChoose(w->DHCPPopupA(), 0);
    EXPECT_TRUE(w->SubnetFieldA()->staticText());
    EXPECT_FALSE(w->SubnetFieldA()->hasFocus());
    // It is not enough that the mask field lost the focus: it must not have moved on to another
    // field that is static now.
    EXPECT_EQ(QApplication::focusWidget() == w->IPFieldA() || QApplication::focusWidget() == w->SubnetFieldA()
                  || QApplication::focusWidget() == w->GatewayField(),
              false);
    w->CancelButton()->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(group.Starting("#SET").isEmpty()) << "Cancel sends nothing";
}

TEST_F(NetworkSettingsWindowTest, ATouchscreenSendsItsOwnLineOrSaysWhyItCannot)
{
    auto device = Controller();
    DeviceIdentity &identity = SetUpIdentity(device);
    identity.model = 4096;
    identity.dhcpA = true;
    // For a touchscreen this identity field holds the address of its controller, which the window
    // shows in BrevantField; the tag is shown as the station.
    identity.ipAddressB = "192.168.1.5";
    identity.tag = 7;
    // Built by hand, as Open makes the controller's window; the endpoint is likewise set before
    // the window is used.
    panel = new NetworkSettingsWindowTouchscreen(device);
    panel->discovery = group.endpoint;
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_EQ(panel->MACAddress()->text(), "(MAC Unknown)");
    EXPECT_EQ(panel->BrevantField()->Text(), "192.168.1.5");
    EXPECT_EQ(panel->StationField()->Text(), "7");
    EXPECT_TRUE(panel->IPField()->staticText());
    // DHCP concerns the panel's own address. The controller's address still has to be typed and
    // stays editable.
    EXPECT_FALSE(panel->BrevantField()->staticText());
    panel->GatewayField()->SetText("192.168.2.1");
    EXPECT_TRUE(panel->GatewayWarningIcon()->isVisible());
    panel->GatewayField()->SetText("192.168.1.1");
    EXPECT_FALSE(panel->GatewayWarningIcon()->isVisible());
    panel->StationField()->SetText("8");
    panel->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !group.Starting("#SET").isEmpty(); }));
    // The line carries the edited station 8 and not the 7 of the identity, and the address fields
    // are filled although DHCP is on.
    EXPECT_EQ(group.Starting("#SET").first(), "#SET|12345|C0A80164|FFFFFF00|C0A80101|1|Stage|192.168.1.5|8");

    // Added by address: nothing can carry these settings, and the user hears so instead of silence.
    auto remote = Controller();
    DeviceIdentity &remoteIdentity = SetUpIdentity(remote);
    remoteIdentity.model = 4096;
    remoteIdentity.isRemote = true;
    // The listener still holds the line of the first panel, with serial number 12345. A different
    // number lets the last check look for this device alone.
    remoteIdentity.serialNumber = "REMOTE";
    // Deleted before the pointer is used again, or TearDown could no longer reach the first panel.
    delete panel.data();
    panel = new NetworkSettingsWindowTouchscreen(remote);
    panel->discovery = group.endpoint;
    panel->show();
    // Emptied just before the click, so that the last message can only be the one OK brings up.
    ScriptedUi::Instance().Reset();
    panel->OKButton()->click();
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
              "The network settings of a touchscreen added by address cannot be sent.");
    EXPECT_FALSE(panel->isVisible());
    // Nothing can be waited for when nothing should come. A marker is sent after the click
    // instead; once it has arrived, the listener has been read since then and the missing #SET
    // line means something.
    Brevant::SendKelscriptUDPMulticast("#MARK", group.endpoint);
    ASSERT_TRUE(waitUntil([&] { return !group.Starting("#MARK").isEmpty(); }));
    EXPECT_EQ(group.Starting("#SET|REMOTE").size(), 0);
}

} // namespace
