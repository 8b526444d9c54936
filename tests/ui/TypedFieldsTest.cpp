// What the settings windows make of an address, mask, gateway, server, port or number the user
// typed: a whole value goes out as typed; anything else is told, field by field, and nothing is sent.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

#include "AdminTesting.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "ScriptedUi.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "admin/NetworkSettingsWindow.h"
#include "admin/NetworkSettingsWindowTouchscreen.h"
#include "admin/TimeSettingsWindow.h"
#include "app/AddRemoteWindow.h"
#include "app/NavigatorWindow.h"
#include "app/QVDeviceListBox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "controls/SuperTextField.h"
#include "core/TypedValues.h"
#include "device/Brevant.h"
#include "platform/PopupMenu.h"

namespace {

using ValueKind = TypedValues::Kind;

// Runs the parser alone, with no window: each row goes through TypedValues::Read and its three
// results are compared. The EXPECT checks let the remaining rows run after one has failed.
TEST(TypedValuesTest, WholeValuesReadAsTypedAndTheRestSayWhy)
{
    const struct {
        // The kind decides how the same text reads. An empty text is a valid Port but is refused
        // as an Address, Host or Number. For Server and Host, "10.0.5" is counted as an unfinished
        // address and refused, while "12.com" passes as a name because it holds letters.
        ValueKind kind;
        const char *text;
        bool ok;
        uint32_t value;
        const char *why;
    } cases[] = {
        {ValueKind::Address, "192.168.1.10", true, 0xC0A8010A, ""},
        {ValueKind::Address, "0.0.0.0", true, 0, ""},
        {ValueKind::Address, "255.255.255.255", true, 0xFFFFFFFF, ""},
        {ValueKind::Address, "010.001.0.9", true, 0x0A010009, ""},
        {ValueKind::Address, "300.1.1.1", false, 0, "300 is above 255"},
        {ValueKind::Address, "1.1.1.99999999999999999999", false, 0, "99999999999999999999 is above 255"},
        {ValueKind::Address, "10.0.0", false, 0, "it has 3 numbers, not 4"},
        {ValueKind::Address, "192", false, 0, "it has 1 number, not 4"},
        {ValueKind::Address, "1.2.3.4.5", false, 0, "it has 5 numbers, not 4"},
        {ValueKind::Address, "10..0.1", false, 0, "a number is missing"},
        {ValueKind::Address, "10.0.0.1.", false, 0, "it has 5 numbers, not 4"},
        {ValueKind::Address, "10.0.0.", false, 0, "a number is missing"},
        {ValueKind::Address, "10.0.0.1x", false, 0, "it holds \"x\", which is neither a digit nor a dot"},
        {ValueKind::Address, " 10.0.0.1", false, 0, "it holds a space, which is neither a digit nor a dot"},
        {ValueKind::Address, "", false, 0, "it is empty"},
        {ValueKind::Mask, "255.255.240.0", true, 0xFFFFF000, ""},
        {ValueKind::Mask, "0.0.0.0", true, 0, ""},
        {ValueKind::Mask, "255.255.255.255", true, 0xFFFFFFFF, ""},
        {ValueKind::Mask, "255.0.255.0", false, 0, "its bits are not all ones followed by all zeros"},
        {ValueKind::Mask, "255.255.255.1", false, 0, "its bits are not all ones followed by all zeros"},
        {ValueKind::Mask, "255.255.256.0", false, 0, "256 is above 255"},
        {ValueKind::Port, "", true, 0, ""},
        {ValueKind::Port, "080", true, 80, ""},
        {ValueKind::Port, "65535", true, 65535, ""},
        {ValueKind::Port, "65536", false, 0, "65536 is above 65535"},
        {ValueKind::Port, "99999", false, 0, "99999 is above 65535"},
        {ValueKind::Port, "8a", false, 0, "it holds \"a\", which is not a digit"},
        {ValueKind::Port, "0", false, 0, "there is no port 0"},
        {ValueKind::Port, "00", false, 0, "there is no port 0"},
        {ValueKind::Server, "pool.ntp.org", true, 0, ""},
        {ValueKind::Server, "time_server-2", true, 0, ""},
        {ValueKind::Server, "10.0.0.5", true, 0x0A000005, ""},
        {ValueKind::Server, "300.1.1.1", false, 0, "300 is above 255"},
        {ValueKind::Server, "10.0.5", false, 0, "it has 3 numbers, not 4"},
        {ValueKind::Server, "pool ntp.org", false, 0, "it holds a space, which cannot be part of a server's name"},
        {ValueKind::Server, "ntp:123", false, 0, "it holds \":\", which cannot be part of a server's name"},
        {ValueKind::Host, "localhost", true, 0, ""},
        {ValueKind::Host, "studio", true, 0, ""},
        {ValueKind::Host, "12.com", true, 0, ""},
        {ValueKind::Host, "stage-1.example.co.uk", true, 0, ""},
        {ValueKind::Host, "host.abcdefghijklmn", true, 0, ""},
        {ValueKind::Host, "time_server-2", true, 0, ""},
        {ValueKind::Host, "10.0.0.5", true, 0x0A000005, ""},
        {ValueKind::Host, "0.0.0.0", true, 0, ""},
        {ValueKind::Host, "010.0.0.5", false, 0, "010 starts with a 0"},
        {ValueKind::Host, "10.0.5", false, 0, "it has 3 numbers, not 4"},
        {ValueKind::Host, "10.0.0.300", false, 0, "300 is above 255"},
        {ValueKind::Host, "stage.", false, 0, "a part between its dots is empty"},
        {ValueKind::Host, ".stage", false, 0, "a part between its dots is empty"},
        {ValueKind::Host, "a..b", false, 0, "a part between its dots is empty"},
        {ValueKind::Host, "stage-.com", false, 0, "\"stage-\" starts or ends with a hyphen"},
        {ValueKind::Host, "stage com", false, 0, "it holds a space, which cannot be part of a host name"},
        {ValueKind::Host, "", false, 0, "it is empty"},
        {ValueKind::Number, "7", true, 7, ""},
        {ValueKind::Number, "7.9", false, 0, "it holds \".\", which is not a digit"},
        {ValueKind::Number, "", false, 0, "it is empty"},
        {ValueKind::Number, "2147483648", false, 0, "2147483648 is above 2147483647"},
    };
    for (const auto &c : cases) {
        // Adds the row's text to any failure below, since the line number is the same for all
        // rows.
        SCOPED_TRACE(c.text);
        const TypedValues::Reading reading = TypedValues::Read(c.kind, c.text);
        EXPECT_EQ(reading.ok, c.ok);
        EXPECT_EQ(reading.value, c.value);
        EXPECT_EQ(reading.why, c.why);
    }
}

// Every settings window that takes typed values, each opened as the user opens it.
enum class Window { OneLan, TwoLans, AddedByAddress, Panel, Time, AddRemote };

// Gives a window two places to send to, both watched by the test: fake takes HTTP requests and
// group takes the multicast datagrams. Open builds a window wired to both, TypeInto and TextOf
// work its fields, and a test then checks what reached either side.
class TypedFieldsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // ScriptedUi is one object shared by the whole program, so messages left by an earlier
        // test would upset the counts here.
        ScriptedUi::Instance().Reset();
        // This list is static and outlives the fixture, which is why TearDown sets it back to
        // nullopt. It has to hold Europe/Paris, the zone the scripted device answers with.
        TimeSettingsWindow::SetTimeZoneListForTesting(QStringLiteral("Europe/Paris\n"));
        ASSERT_TRUE(fake.Start());
        fake.Script("/get.cgi?req=ti", QByteArray("server 10.0.0.5 iburst minpoll 6 maxpoll 10\n|Europe/Paris"));
        // A settings request that did go out would be answered and show up in fake.Targets(),
        // where the refusal test looks for it.
        fake.Script("/set.cgi", QByteArray("OK"));
        ASSERT_TRUE(group.Start());
    }
    void TearDown() override
    {
        // Googletest runs TearDown even when an ASSERT in SetUp failed, so window may still be
        // null here; deleting null does nothing. The window for adding a remote device is not held
        // in window and is closed by CloseAllWindows.
        ScriptedUi::Instance().CloseWindows([this] {
            delete window.data();
            UiTesting::CloseAllWindows();
        });
        TimeSettingsWindow::SetTimeZoneListForTesting(std::nullopt);
        ScriptedUi::Instance().Reset();
    }

    // Builds the device the settings windows work on. Its HTTP address is the fake's, so requests
    // to it stay within the test, and its serial number 777 is what the expected "#SET|777|"
    // datagrams carry.
    std::shared_ptr<Brevant> Stage(bool remote, int64_t model = -1)
    {
        DeviceIdentity identity;
        identity.model = -1; // never polled
        auto device = Brevant::MakeShared(identity);
        AdminTesting::MakeStageWithOneLAN(*device);
        // This is a reference into the device's own identity, so the lines below change the device
        // itself. They come after MakeStageWithOneLAN so that these values are the ones that
        // stand.
        DeviceIdentity &stage = SetUpIdentity(device);
        stage.model = model;
        stage.isRemote = remote;
        stage.ipAddress = fake.Address();
        stage.serialNumber = "777";
        return device;
    }

    // Returns the shown window, ready for typing. Apart from the AddRemote case, the window is
    // also kept in the member window, which must be empty beforehand: assigning over a live one
    // would lose the only handle for deleting it.
    QWidget *Open(Window which)
    {
        switch (which) {
        case Window::OneLan:
        case Window::TwoLans:
        case Window::AddedByAddress: {
            auto *w = new NetworkSettingsWindow(Stage(which == Window::AddedByAddress));
            // Set before the window is shown or OK is pressed, so whatever it multicasts goes to
            // the test's group.
            w->discovery = group.endpoint;
            window = w;
            Show();
            if (which == Window::TwoLans) {
                // The user's choice of two LANs fills LAN B by hand, as the user would then edit it.
                w->ModePopup()->SetListIndex(1);
            }
            return w;
        }
        case Window::Panel: {
            auto *w = new NetworkSettingsWindowTouchscreen(Stage(false, 4096));
            w->discovery = group.endpoint;
            window = w;
            Show();
            return w;
        }
        case Window::Time: {
            auto *w = new TimeSettingsWindow(Stage(false), nullptr, group.endpoint);
            window = w;
            Show();
            // The device's answer shows the server list.
            EXPECT_TRUE(waitUntil([w] { return w->NTPServersField()->isVisible(); }));
            return w;
        }
        case Window::AddRemote: {
            // This window is a shared instance, so it is not put into window, where it would be
            // deleted; the caller closes it instead.
            AddRemoteWindow *w = AddRemoteWindow::Instance();
            w->open();
            // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so
            // cannot be used in a function that returns a pointer.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            // A valid address leaves the port as the one field that can be refused.
            QTest::keyClicks(w->IPField(), "10.1.1.1");
            return w;
        }
        }
        return nullptr;
    }
    void Show()
    {
        // Works on the member window, so each case in Open assigns it before calling this.
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // Replaces what the field holds, as the user does: everything selected, then typed over; a
    // line break of a text area typed as Return.
    static void TypeInto(QWidget *field, const QString &text)
    {
        field->setFocus(Qt::OtherFocusReason);
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->selectAll();
        if (auto *area = qobject_cast<QPlainTextEdit *>(field))
            area->selectAll();
        // With everything selected, one Backspace empties the field. This is also how an empty
        // text is typed: splitting "" gives a single empty piece, and no further key is pressed.
        QTest::keyClick(field, Qt::Key_Backspace);
        // Return is pressed between pieces only, so "a\n\nb" gives three pieces and two Returns,
        // with an empty line in the middle.
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClicks(field, lines[i]);
        }
    }
    static QString TextOf(QWidget *field)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            return line->text();
        // toPlainText separates lines with "\n", the same as the typed text, so the two can be
        // compared directly.
        if (auto *area = qobject_cast<QPlainTextEdit *>(field))
            return area->toPlainText();
        return {};
    }

    FakeDevice fake;
    AdminTesting::DeviceGroup group;
    // A QPointer turns null when its widget is deleted, so a test may delete the window itself and
    // TearDown's delete then has nothing left to do.
    QPointer<QWidget> window;
};

// Each case opens a window, spoils one field, presses OK, then checks the message, the state of
// the window and that neither the group nor the fake device received a change.
TEST_F(TypedFieldsTest, AFieldThatIsNotWholeIsToldByNameAndNothingIsSent)
{
    const QString address = "An address is four numbers from 0 to 255 with dots between them, as in 192.168.1.10.";
    const QString mask =
        "A subnet mask is four numbers from 0 to 255 whose bits are all ones, then all zeros, as in 255.255.255.0.";
    const QString server = "A server is given by a name of letters, digits, dots, hyphens and underscores, as in "
                           "pool.ntp.org, or by an address, as in 192.168.1.10.";
    const QString network = "The network settings were not sent.";
    const struct {
        Window window;
        // The object name by which findChild looks the field up, so renaming a widget in a window
        // breaks its cases here.
        const char *field;
        QString typed;
        QString message;
        // Built from the field's label, the typed text in quotes, the reason from the parser and
        // the rule for that kind of value. An empty field has nothing to quote and is just said to
        // be empty. The label follows the window: "IP Address" with one LAN becomes "LAN A IP
        // Address" with two, and servers are told by line, counted from 1.
        QString explanation;
    } cases[] = {
        {Window::OneLan, "IPFieldA", "300.1.1.1", network,
         "The IP Address \"300.1.1.1\" is not an address: 300 is above 255. " + address},
        {Window::OneLan, "IPFieldA", "", network, "The IP Address is empty. " + address},
        {Window::OneLan, "SubnetFieldA", "255.255.255", network,
         "The Subnet Mask \"255.255.255\" is not a subnet mask: it has 3 numbers, not 4. " + mask},
        {Window::OneLan, "SubnetFieldA", "255.0.255.0", network,
         "The Subnet Mask \"255.0.255.0\" is not a subnet mask: its bits are not all ones followed by all "
         "zeros. " + mask},
        {Window::OneLan, "IPFieldA", "192", network,
         "The IP Address \"192\" is not an address: it has 1 number, not 4. " + address},
        {Window::OneLan, "GatewayField", "192.168..1", network,
         "The Gateway \"192.168..1\" is not an address: a number is missing. " + address},
        {Window::TwoLans, "IPFieldA", "1.2.3.4.5", network,
         "The LAN A IP Address \"1.2.3.4.5\" is not an address: it has 5 numbers, not 4. " + address},
        {Window::TwoLans, "IPFieldB", "10.0.1.256", network,
         "The LAN B IP Address \"10.0.1.256\" is not an address: 256 is above 255. " + address},
        {Window::TwoLans, "SubnetFieldB", "255.255.255.", network,
         "The LAN B Subnet Mask \"255.255.255.\" is not a subnet mask: a number is missing. " + mask},
        {Window::AddedByAddress, "IPFieldA", "300.1.1.1", network,
         "The IP Address \"300.1.1.1\" is not an address: 300 is above 255. " + address},
        {Window::Panel, "IPField", "1.1.1.1000", network,
         "The IP Address \"1.1.1.1000\" is not an address: 1000 is above 255. " + address},
        {Window::Panel, "SubnetField", "255.255.0.255", network,
         "The Subnet Mask \"255.255.0.255\" is not a subnet mask: its bits are not all ones followed by all "
         "zeros. " + mask},
        {Window::Panel, "GatewayField", "192.168.1", network,
         "The Gateway \"192.168.1\" is not an address: it has 3 numbers, not 4. " + address},
        {Window::Panel, "BrevantField", "192.168.1.300", network,
         "The Brevant \"192.168.1.300\" is not an address: 300 is above 255. " + address},
        {Window::Panel, "StationField", "7.9", network,
         "The Station ID \"7.9\" is not a whole number: it holds \".\", which is not a digit. It takes digits "
         "only, as in 7."},
        {Window::Time, "NTPServersField", "0.pool.ntp.org\npool ntp.org", "The time settings were not sent.",
         "The NTP server on line 2 \"pool ntp.org\" is not a server's name or address: it holds a space, which "
         "cannot be part of a server's name. " + server},
        {Window::Time, "NTPServersField", "300.1.1.1", "The time settings were not sent.",
         "The NTP server on line 1 \"300.1.1.1\" is not a server's name or address: 300 is above 255. " + server},
        {Window::AddRemote, "PortField", "99999", "The remote Brevant was not added.",
         "The Port \"99999\" is not a port number: 99999 is above 65535. A port is a whole number from 1 to "
         "65535; leave it empty for the usual port, 80."},
        {Window::AddRemote, "PortField", "0", "The remote Brevant was not added.",
         "The Port \"0\" is not a port number: there is no port 0. A port is a whole number from 1 to 65535; "
         "leave it empty for the usual port, 80."},
    };
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    // With the timer stopped, none of its ticks can fall between the two counts of the device
    // list.
    navigator->Timer()->stop();
    QVDeviceListBox *devices = navigator->DeviceList();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
        ScriptedUi &ui = ScriptedUi::Instance();
        ui.Reset();
        // SetUp runs once for the whole table, so each case clears up after the one before. A
        // "#MARK" left from the previous case would end the wait for the new marker at once, and
        // the check for "#SET" could then come too early.
        group.listener.datagrams.clear();
        const int rows = devices->ListCount();
        QWidget *w = Open(c.window);
        if (c.window == Window::Panel || c.window == Window::OneLan || c.window == Window::AddedByAddress) {
            // By hand, so every address field takes typing.
            SuperPopupMenu *dhcp =
                w->findChild<SuperPopupMenu *>(c.window == Window::Panel ? "DHCPPopup" : "DHCPPopupA");
            ASSERT_TRUE(dhcp);
            // Checked before typing, so a window that opens with another choice fails here and not
            // later with a puzzling text mismatch.
            ASSERT_EQ(dhcp->itemIndex(), 1);
        }
        QWidget *field = w->findChild<QWidget *>(c.field);
        ASSERT_TRUE(field);
        TypeInto(field, c.typed);
        // Makes sure the field took every character. If it had dropped the last 0 of "1.1.1.1000",
        // the case would be testing a different value.
        ASSERT_EQ(TextOf(field), c.typed) << "typed as given";
        QTest::mouseClick(w->findChild<QAbstractButton *>("OKButton"), Qt::LeftButton);
        // Waits for exactly one message, so a window that told the same mistake twice before this
        // looked would fail.
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
        EXPECT_EQ(ui.messages.last().message, c.message);
        EXPECT_EQ(ui.messages.last().explanation, c.explanation);
        EXPECT_TRUE(w->isVisible()) << "the window stays";
        EXPECT_EQ(TextOf(field), c.typed) << "and keeps what was typed";
        // focusWidget gives the child that holds the focus within its window, whether or not the
        // desktop has made that window the active one.
        EXPECT_EQ(w->focusWidget(), field) << "the field to mend has the focus";
        // Nothing went: a marker sent now arrives with nothing of the window's before it.
        Brevant::SendKelscriptUDPMulticast("#MARK", group.endpoint);
        // Waiting for the marker replaces a fixed delay: once it is in, a datagram the window had
        // sent earlier to the same group would be in the list too.
        ASSERT_TRUE(waitUntil([&] { return !group.Starting("#MARK").isEmpty(); }));
        EXPECT_TRUE(group.Starting("#SET").isEmpty());
        EXPECT_TRUE(group.Starting("#TIME").isEmpty());
        // The targets are not cleared between cases, and reading requests such as the time
        // window's "/get.cgi" are expected among them; only "/set.cgi" counts as sending.
        for (const QByteArray &target : fake.Targets())
            EXPECT_FALSE(target.startsWith("/set.cgi")) << target.toStdString();
        EXPECT_EQ(devices->ListCount(), rows) << "no device added";
        if (c.window == Window::AddRemote)
            w->close();
        // Does nothing after the AddRemote case, where window is null. For the others it clears
        // the way for the next Open.
        delete window.data();
    }
}

// Follows a refusal through to a successful send in the same window, then checks how the panel and
// the time window write out their values.
TEST_F(TypedFieldsTest, MendedFieldsGoOutAsTyped)
{
    // LAN A mended after its refusal, LAN B and the gateway typed: each address exactly as typed.
    auto *w = static_cast<NetworkSettingsWindow *>(Open(Window::TwoLans));
    TypeInto(w->IPFieldA(), "300.1.1.1");
    QTest::mouseClick(w->OKButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    TypeInto(w->IPFieldA(), "10.1.1.1");
    TypeInto(w->SubnetFieldA(), "255.255.0.0");
    TypeInto(w->GatewayField(), "10.1.0.254");
    TypeInto(w->IPFieldB(), "192.168.20.7");
    TypeInto(w->SubnetFieldB(), "255.255.255.128");
    QTest::mouseClick(w->OKButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !group.Starting("#SET").isEmpty(); }));
    EXPECT_EQ(group.Starting("#SET"),
              QList<QByteArray>({"#SET|777|0A010101|FFFF0000|0A0100FE|0|Stage|2|C0A81407|FFFFFF80|0"}));

    // The panel's station and controller, and a server line with blanks around its name.
    delete window.data();
    // Without this the "#SET" of the first window would satisfy the next wait before the panel had
    // sent anything.
    group.listener.datagrams.clear();
    auto *panel = static_cast<NetworkSettingsWindowTouchscreen *>(Open(Window::Panel));
    TypeInto(panel->BrevantField(), "10.1.1.2");
    TypeInto(panel->StationField(), "12");
    TypeInto(panel->GatewayField(), "");
    QTest::mouseClick(panel->OKButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !group.Starting("#SET").isEmpty(); }));
    EXPECT_EQ(group.Starting("#SET"), QList<QByteArray>({"#SET|777|C0A80164|FFFFFF00|00000000|0|Stage|10.1.1.2|12"}));

    // The old panel has to go first, since Open puts the next window into the same pointer.
    delete window.data();
    auto *time = static_cast<TimeSettingsWindow *>(Open(Window::Time));
    // Blanks around a name are cut and the empty line is dropped, so three typed lines become two
    // server lines. A blank inside a name is refused, as the test above shows.
    TypeInto(time->NTPServersField(), "  10.0.0.9 \n\nntp.example");
    QTest::mouseClick(time->OKButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !group.Starting("#TIME").isEmpty(); }));
    // Only the server lines and the zone are compared; the rest of the datagram is left open. The
    // zone was not typed here: it is the one the fake device reported. Calling first() is fine
    // because the wait above has shown the list is not empty.
    EXPECT_TRUE(group.Starting("#TIME").first().contains(
        "|server 10.0.0.9 iburst minpoll 6 maxpoll 10\nserver ntp.example iburst minpoll 6 maxpoll 10\n|Europe/Paris"));
}

} // namespace
