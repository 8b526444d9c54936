// The property panels of the stations page: a station's settings by its kind, the edits of every
// field, the live indicator colours, an output, a serial port, and the viewport chooser. The panels
// sit in a probe page that holds a device and a window, and a probe that does what the stations page
// does with DataChanged: show the record again before the edit returns.
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "HeldConnections.h"
#include "IdentitySetup.h"
#include "PageHostStub.h"
#include "Pixels.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "StationFormPage.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "controls/CollapseGroup.h"
#include "controls/ColorPropertyButton.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperRadioButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/WarningIconCanvas.h"
#include "controls/rules/QVRuleView.h"
#include "core/PreferencesModule.h"
#include "core/StringConversions.h"
#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"
#include "editors/stations/forms/OutputPropertiesPanel.h"
#include "editors/stations/forms/PagePropertiesPanel.h"
#include "editors/stations/forms/PortPropertiesPanel.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "editors/stations/forms/ViewportChooserWindow.h"
#include "model/QVRule.h"
#include "panels/QVEditorPanel.h"
#include "platform/BevelButton.h"
#include "platform/ClickableLabel.h"
#include "platform/Colors.h"

namespace {

using UiTesting::TheApp;

// The window the panels ask for zone names and whether it edits the device's running show.
class StationPanelsHost : public PageHostStub {
public:
    // Both members are public so that a test can change them between two showings. With zones left
    // empty the zone menu gets no named row. The default show is the one that lets the web address
    // appear, and a test replaces it to act as a page that edits some other show.
    QStringList zones;
    QString show = QStringLiteral("shows/Demo/");
    QString showPath() const override { return show; }
    QStringList stackList() const override { return {}; }
    QStringList zoneList() const override { return zones; }
};

// A page holding one panel; each DataChanged is counted, and with redraw the panel is shown again
// inside the call, as the stations page does.
template <class Panel> struct StationPanelProbe {
    // The page is given its device and host before the panel is made on it, and it is shown last,
    // when the panel is already in place. With no argument the page has a null device, which suits
    // tests that send nothing.
    explicit StationPanelProbe(Brevant *device = nullptr)
    {
        page.SetDevice(device);
        page.SetHost(&host);
        page.resize(420, 700);
        panel = new Panel(&page, &page);
        // The lambda holds the probe's own address, so a probe has to stay where it was made. The
        // panel is also the connection's context object, which ends the connection when the panel
        // is destroyed.
        QObject::connect(panel, &StationObjectPanel::DataChanged, panel,
                         [this](const std::shared_ptr<Resource> &res, bool redraw) {
                             ++changes;
                             // Two shared pointers compare equal when they hold the same address.
                             // A copy with the same text would fail here, so this check runs on
                             // each edit that a test makes through a probe.
                             EXPECT_EQ(res, panel->record) << "the edit is in the record the panel holds";
                             if (redraw) {
                                 // The second argument is true here and false in Show. The panel
                                 // treats the two differently: a PIN box that was ticked without a
                                 // PIN stays open through this call, and closes when the page is
                                 // handed in by Show. The call also runs while the panel's own
                                 // handler is still on the stack, so a rebuild has to cope with
                                 // that.
                                 panel->CopyToFields(QVariant::fromValue(res), true);
                                 ++redraws;
                             }
                         });
        page.Visible(true);
    }
    void Show(const std::shared_ptr<Resource> &res) { panel->CopyToFields(QVariant::fromValue(res), false); }

    // Members are destroyed in reverse order, so the page goes before the host it was given a
    // pointer to. Moving the host below the page would turn that round.
    StationPanelsHost host;
    StationFormPage page;
    Panel *panel = nullptr;
    int changes = 0;
    int redraws = 0;
};

// The text setters report whether they took the value, and a refused style or name fails the test
// here instead of confusing a later check. Number 3 gives the name "Station 3". Whatever is not
// set here keeps the record's own default.
std::shared_ptr<StationResource> MakeStation(int64_t number, int64_t driver, const QString &style)
{
    auto station = std::make_shared<StationResource>(number);
    station->driverID(driver);
    EXPECT_TRUE(station->style(style));
    EXPECT_TRUE(station->name(QStringLiteral("Station %1").arg(number)));
    return station;
}

// This makes one edit for the deletion and one for each character typed, so "Lobby" counts as six.
// A numeric field also passes through its empty state on the way. Tests that want to avoid that
// step select the text and type straight over it.
void Retype(SuperTextField *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// The user's choice of a row: a press on the menu, then the row.
void ChooseRow(SuperPopupMenu *menu, const QString &label)
{
    // The press opens the menu as a user would. The popup is then closed, and the wait makes sure
    // it has really gone before the row is set, so that no open popup is left to take the clicks
    // and keys that follow.
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(20, 10));
    menu->hidePopup();
    EXPECT_TRUE(waitUntil([&] { return !menu->view()->isVisible() && !QApplication::activePopupWidget(); }));
    const int row = menu->findText(label);
    // findText gives -1 for a label that is not there. ASSERT leaves this helper alone and not the
    // test that called it, so the caller runs on with nothing chosen and its own checks fail as
    // well.
    ASSERT_GE(row, 0) << label.toStdString();
    menu->setCurrentIndex(row);
}

// A separator has no text and comes back as an empty string, so it holds a place in the list. That
// is why the expected rows of the zone menu have "" between "None" and the names.
QStringList MenuRows(const SuperPopupMenu *menu)
{
    QStringList rows;
    for (int row = 0; row < menu->count(); ++row)
        rows << menu->itemText(row);
    return rows;
}

// The fixture shares one fake device server with the helpers below. A test that needs the network
// calls OnlineDevice first and makes its probe afterwards. ScriptedUi is a single instance for the
// whole run, so it is reset on both sides of a test to keep beeps, messages and queued answers
// from leaking.
class StationPropertiesPanelsTest : public testing::Test {
protected:
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override
    {
        // The saved values are real only when OnlineDevice has run. Without this check an offline
        // test would write false and 0 over the application's settings.
        if (online) {
            TheApp().internetIsReachable = saved.reachable;
            TheApp().brevantVersion = saved.version;
        }
        ScriptedUi::Instance().Reset();
        // Objects given to deleteLater wait for an event loop that a test does not run by itself.
        // Asking for this event type by name delivers the pending deletions before the next test
        // starts.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A device on the fake, running the probe's show.
    std::shared_ptr<Brevant> OnlineDevice()
    {
        // The old values are read before they are overwritten, and the flag is set first so that
        // TearDown restores them even if the server fails to start. Call this once per test: a
        // second call would save the changed values as the ones to go back to.
        online = true;
        saved = {TheApp().internetIsReachable, TheApp().brevantVersion};
        TheApp().internetIsReachable = true;
        TheApp().brevantVersion = 0;
        EXPECT_TRUE(fake.Start());
        fake.Script("/set.cgi", QByteArray("OK"));
        // The page receives this device as a raw pointer. The tests therefore keep the returned
        // pointer in a variable declared ahead of the probe, which makes the device outlive the
        // page and the panel.
        return EditorWindowTesting::DemoDevice(fake.Address());
    }
    // This reads the server's list afresh on each call, so it can be polled inside waitUntil. The
    // prefix leaves out other requests that reach the same server.
    QList<QByteArray> ColourTargets() const
    {
        QList<QByteArray> found;
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/set.cgi?dst=stcol"))
                found << target;
        return found;
    }

    FakeDevice fake;
    bool online = false;
    struct {
        bool reachable = false;
        quint64 version = 0;
    } saved;
};

// ---------------------------------------------------------------- the station panel by kind

TEST_F(StationPropertiesPanelsTest, EachKindOfStationShowsItsOwnRows)
{
    StationPanelProbe<StationPropertiesPanel> probe;
    StationPropertiesPanel *p = probe.panel;
    // A row holds what goes into the station (driver, style, buttons) and what the form should
    // then show. Some flags differ although the driver is the same: Marlowen, Tavel and KRX-214
    // share driver 1, so the style has to take part in the choice.
    struct Case {
        const char *what;
        int64_t driver;
        const char *style;
        int64_t buttons;
        bool typeEnabled;
        int64_t typeValue; // -1: no row chosen
        bool colour, buttonRows, address, layout, choose, viewportEnabled, pages;
        QStringList buttonMenu; // empty: not looked at
        int64_t buttonChosen;
    };
    const QStringList fixed = {"1", "2", "3", "4", "8"};
    const QStringList tavel = {"1", "2", "3", "4", "5", "6"};
    // In this order: every kind shown after another, the built-in one first.
    const Case cases[] = {
        {"built-in", 0, "Marlowen", 8, false, 0, false, false, false, false, false, true, true, {}, 0},
        {"Marlowen 8", 1, "Marlowen", 8, true, 1, true, true, true, false, false, true, true, fixed, 8},
        {"Marlowen 6", 1, "Marlowen", 6, true, 1, true, true, true, false, false, true, true, fixed, -1},
        {"Tavel", 1, "Tavel", 6, true, 2, true, true, true, false, false, true, true, tavel, 6},
        {"Tessel", 4, "Tessel", 0, true, 3, false, false, false, true, false, false, true, {}, 0},
        {"Custom", 4, "Custom", 0, true, 5, false, false, false, true, true, true, true, {}, 0},
        {"KRX-214", 1, "KRX-214", 0, true, 4, false, false, true, false, false, true, false, {}, 0},
        {"unknown", 1, "Lantern", 0, true, -1, false, false, false, false, false, true, true, {}, 0},
        {"Marlowen again", 1, "Marlowen", 8, true, 1, true, true, true, false, false, true, true, fixed, 8},
    };
    int64_t number = 1;
    // One probe is used for the whole table, so what one kind leaves visible would show up in the
    // next. The last row repeats Marlowen 8 after the kinds that hide its rows, to prove that
    // hidden rows come back.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The number goes up just for stations with a driver, because the other branch of the
        // condition does not evaluate it. The built-in station is 0 and the rest run from 1 to 8,
        // each a new object.
        auto station = MakeStation(c.driver == 0 ? 0 : number++, c.driver, QString::fromLatin1(c.style));
        station->buttons(c.buttons);
        station->station(5);
        station->hubID(2);
        probe.Show(station);
        EXPECT_EQ(p->TypeMenu->isEnabled(), c.typeEnabled);
        // itemIndex is the value tied to a row and not its position. In the buttons menu the value
        // 8 sits in the fifth row, and in the type menu the separators take up positions but no
        // values. A value of -1 means that no row is chosen.
        EXPECT_EQ(p->TypeMenu->itemIndex(), c.typeValue);
        if (c.driver == 0) {
            EXPECT_EQ(MenuRows(p->TypeMenu), QStringList{"Built-In"});
        } else {
            EXPECT_EQ(MenuRows(p->TypeMenu).size(), 7) << "the five kinds and two separators";
        }
        EXPECT_EQ(p->ColorGroup->Visible(), c.colour);
        EXPECT_EQ(p->ButtonsGroup->Visible(), c.buttonRows);
        EXPECT_EQ(p->AddressGroup->Visible(), c.address);
        EXPECT_EQ(p->LayoutGroup->Visible(), c.layout);
        EXPECT_EQ(p->PagesGroup->Visible(), c.pages);
        EXPECT_EQ(p->ViewportChooseButton->isVisibleTo(p), c.choose);
        EXPECT_EQ(p->ViewportWidthField->isEnabled(), c.viewportEnabled);
        EXPECT_EQ(p->ViewportHeightField->isEnabled(), c.viewportEnabled);
        if (!c.buttonMenu.isEmpty()) {
            // The rows are checked along with the chosen value because the kinds offer different
            // counts. Six buttons has a row for Tavel but none for Marlowen, whose list goes from
            // 4 to 8, so the Marlowen 6 case ends with -1.
            EXPECT_EQ(MenuRows(p->ButtonsMenu), c.buttonMenu);
            EXPECT_EQ(p->ButtonsMenu->itemIndex(), c.buttonChosen);
        }
        if (c.address) {
            EXPECT_EQ(p->AddressField->Text(), "5");
            EXPECT_EQ(p->HubIDField->Text(), "2");
        }
        EXPECT_EQ(p->NumberField->isEnabled(), station->resID != 0);
        EXPECT_FALSE(p->LocalAddressWarningIcon->isVisibleTo(p)) << "no conflict is known";
        // Whatever folded, the rows below stand where the hidden bands leave them.
        const int folded = (c.colour ? 0 : 32) + (c.buttonRows ? 0 : 32) + (c.address ? 0 : 32)
                           + (c.pages ? 0 : 32) + (c.layout ? 0 : 96);
        // With nothing folded the heading stands at 456. A hidden band takes away 32 pixels, and
        // the layout band 96. For the built-in station colour, buttons and address are hidden (96)
        // and so is the layout (96), which gives 456 - 192 = 264. For Tessel just the first three
        // are hidden, which gives 360.
        EXPECT_EQ(p->HeadingLabel4->y(), 456 - folded);
    }
    EXPECT_EQ(probe.changes, 0) << "showing a station is no edit";
}

TEST_F(StationPropertiesPanelsTest, AFoldedRowLeavesBackgroundAndTheWebAddressIsBlue)
{
    auto device = OnlineDevice();
    StationPanelProbe<StationPropertiesPanel> probe(device.get());
    StationPropertiesPanel *p = probe.panel;
    auto fixedStation = MakeStation(4, 1, "Marlowen");
    fixedStation->webAccess(true);
    probe.Show(fixedStation);
    ASSERT_TRUE(p->URLLabel->isVisibleTo(p));
    EXPECT_EQ(p->URLLabel->text(), "http://" + device->Identity().ipAddress + "/station/4");
    // The picture is taken while the colour row is visible, and it is the proof that the sampled
    // spot has something drawn on it. Without this half of the test, finding background there
    // later would show nothing.
    const QImage fixed = p->grab().toImage();
    // The colour menu's right end, then the same spot with its row folded away.
    EXPECT_NE(Pixels::Rgb(fixed, 320, 145), 0xF0F0F0u);
    const QImage link = p->URLLabel->grab().toImage();
    EXPECT_GT(Pixels::Count(link, link.rect(), 0x0000FF), 20) << "the address is drawn in blue";

    probe.Show(MakeStation(5, 4, "Tessel"));
    const QImage tessel = p->grab().toImage();
    EXPECT_EQ(Pixels::Rgb(tessel, 320, 145), 0xF0F0F0u);
    // The rectangle covers x 280 to 335 and y 140 to 187 and includes the spot sampled above. The
    // count must equal the full area, 2688 pixels, so a single pixel left over from a folded
    // control fails the test.
    EXPECT_EQ(Pixels::Count(tessel, QRect(280, 140, 56, 48), 0xF0F0F0), 56 * 48)
        << "nothing is drawn where the folded rows were";
}

TEST_F(StationPropertiesPanelsTest, TheWebAddressNeedsARealDeviceItsRunningShowAndWebAccess)
{
    auto device = OnlineDevice();
    StationPanelProbe<StationPropertiesPanel> probe(device.get());
    StationPropertiesPanel *p = probe.panel;
    // The first two cases show the address, and each of the others breaks one condition while the
    // rest hold. The second case also fixes the rule that show paths are compared without regard
    // to case.
    struct Case {
        const char *what;
        bool online;
        const char *show;
        bool web;
        int64_t number;
        bool shown;
    };
    const Case cases[] = {
        {"all three", true, "shows/Demo/", true, 4, true},
        {"show name in other case", true, "SHOWS/demo/", true, 4, true},
        {"offline project", false, "shows/Demo/", true, 4, false},
        {"another show", true, "shows/Other/", true, 4, false},
        {"web access off", true, "shows/Demo/", false, 4, false},
        {"station 0", true, "shows/Demo/", true, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The identity and the show path are changed before the station is shown, because the
        // panel works out the address while it fills its fields. Changing them afterwards would
        // leave the last case's result on the form.
        SetUpIdentity(device).online = c.online;
        probe.host.show = QString::fromLatin1(c.show);
        auto station = MakeStation(c.number, c.number == 0 ? 0 : 1, "Marlowen");
        station->webAccess(c.web);
        probe.Show(station);
        EXPECT_EQ(p->URLLabel->isVisibleTo(p), c.shown);
        EXPECT_EQ(p->URLLinkButton->isVisibleTo(p), c.shown);
        // The user and password rows depend on less than the address does. They follow web access
        // and a station number other than 0, and they stay visible for an offline project or for
        // another show.
        EXPECT_EQ(p->PasswordGroup->Visible(), c.web && c.number != 0);
        EXPECT_EQ(p->WebAccessCheckBox->isEnabled(), c.number != 0);
    }
    // The link and its button open the address in the browser.
    SetUpIdentity(device).online = true;
    probe.host.show = QStringLiteral("shows/Demo/");
    auto station = MakeStation(4, 1, "Marlowen");
    station->webAccess(true);
    probe.Show(station);
    QTest::mouseClick(p->URLLabel, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(p->URLLinkButton, Qt::LeftButton, {}, QPoint(8, 8));
    const auto &calls = ScriptedUi::Instance().calls;
    ASSERT_EQ(ScriptedUi::Instance().CountOf("url"), 2);
    // The list holds calls of other kinds too, so it is filtered here. The count is asserted
    // first, since a loop that finds no entry would pass without checking a thing.
    for (const auto &call : calls) {
        if (call.kind == "url") {
            EXPECT_EQ(call.text, "http://" + device->Identity().ipAddress + "/station/4");
        }
    }
    EXPECT_EQ(p->URLLabel->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(StationPropertiesPanelsTest, ZoneRowsNameTheShowsZonesAndKeepAnUnknownOne)
{
    StationPanelProbe<StationPropertiesPanel> probe;
    StationPropertiesPanel *p = probe.panel;
    probe.host.zones = {"Stage", "Lobby"};
    // The third case stores "lobby" and still selects the row "Lobby", so names are matched
    // without regard to case. A zone that the show does not have gets a row of its own with the
    // value -2, set apart by a separator.
    struct Case {
        const char *zone;
        int64_t chosen;
        QStringList rows;
    };
    const QStringList known = {"None", "", "Stage", "Lobby"};
    const Case cases[] = {
        {"Stage", 1, known},
        {"Lobby", 2, known},
        {"lobby", 2, known},
        {"", 0, known},
        {"Garden", -2, known + QStringList{"", "???: Garden"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        auto station = MakeStation(2, 1, "Marlowen");
        EXPECT_TRUE(station->zone(QString::fromLatin1(c.zone)));
        probe.Show(station);
        EXPECT_EQ(MenuRows(p->ZoneMenu), c.rows);
        EXPECT_EQ(p->ZoneMenu->itemIndex(), c.chosen);
        // The stored spelling has to survive. For "lobby" the menu reads "Lobby", and writing the
        // row's text back while showing would alter the station without any edit by the user.
        EXPECT_EQ(station->zone(), QString::fromLatin1(c.zone)) << "showing keeps the station's zone";
    }
    // Picking "None", or the unknown zone's own row, empties the zone; a named row stores its name.
    auto station = MakeStation(2, 1, "Marlowen");
    EXPECT_TRUE(station->zone("Garden"));
    probe.Show(station);
    // This choice shows the station again with a known zone, which rebuilds the menu. The next
    // call looks up its row by label in the rebuilt menu, so it does not depend on row positions
    // from before.
    ChooseRow(p->ZoneMenu, "Lobby");
    EXPECT_EQ(station->zone(), "Lobby");
    ChooseRow(p->ZoneMenu, "None");
    EXPECT_EQ(station->zone(), "");
    probe.host.zones.clear();
    EXPECT_TRUE(station->zone("Garden"));
    probe.Show(station);
    // With no named zones there is one separator and not two: "None", the separator, then the
    // unknown zone. Compare "Garden" in the table above, where a second separator follows the
    // names.
    EXPECT_EQ(MenuRows(p->ZoneMenu), (QStringList{"None", "", "???: Garden"}));
    EXPECT_EQ(p->ZoneMenu->itemIndex(), -2);
    // The two choices made through the menu are the whole count. Setting the zone on the record
    // directly and calling Show announce nothing.
    EXPECT_EQ(probe.changes, 2);
}

// ---------------------------------------------------------------- the handlers

TEST_F(StationPropertiesPanelsTest, TypedFieldsStoreTheirNumbersAndRefuseLetters)
{
    StationPanelProbe<StationPropertiesPanel> probe;
    StationPropertiesPanel *p = probe.panel;
    // Custom is the touchscreen kind whose viewport fields are enabled. For Tessel they are
    // disabled, so the typing further down would have nothing to work on.
    auto station = MakeStation(3, 4, "Custom");
    probe.Show(station);
    ScriptedUi &ui = ScriptedUi::Instance();

    Retype(p->NumberField, "7");
    // A typed number waits in newResID, and the station keeps resID 3 until then. That is how
    // typing 3 again can be recognised as no change, which is stored as -1.
    EXPECT_EQ(station->newResID, 7);
    QTest::keyClicks(p->NumberField, "x");
    EXPECT_EQ(ui.beeps, 1) << "a letter is refused";
    EXPECT_EQ(p->NumberField->Text(), "7");
    EXPECT_EQ(station->newResID, 7);
    Retype(p->NumberField, "3");
    EXPECT_EQ(station->newResID, -1) << "typing the stored number back leaves nothing pending";
    EXPECT_EQ(p->NumberField->Text(), "3");

    Retype(p->ViewportWidthField, "99999");
    EXPECT_EQ(station->viewportWidth(), 9999);
    p->ViewportHeightField->setFocus();
    p->ViewportHeightField->selectAll();
    // The key goes straight over the selected text, without the deletion that Retype makes first.
    // The entry 0 is below the smallest size and becomes 1, both in the record and in the field.
    QTest::keyClicks(p->ViewportHeightField, "0");
    EXPECT_EQ(station->viewportHeight(), 1);
    EXPECT_EQ(p->ViewportHeightField->Text(), "1");
    // One beep came from the refused letter above. The width pinned from 99999 to 9999 and the
    // height pinned from 0 to 1 add at least one each, which makes three. Other steps may beep as
    // well, so the check is a lower bound.
    EXPECT_GE(ui.beeps, 3) << "pinned entries beep";
    QTest::keyClicks(p->ViewportHeightField, "q");
    EXPECT_EQ(station->viewportHeight(), 1);

    // The number and viewport edits above have already been counted, so the name is measured from
    // here.
    const int before = probe.changes;
    Retype(p->NameField, "Lobby");
    EXPECT_EQ(station->name(), "Lobby");
    // Selecting and deleting is one edit, then one per letter.
    EXPECT_EQ(probe.changes - before, 1 + 5);
    EXPECT_EQ(probe.redraws, probe.changes) << "every edit asks to be shown again";
}

TEST_F(StationPropertiesPanelsTest, AChosenTypeRewritesTheStationByTheTypeTable)
{
    // Each row gives the label to choose, the values before, and the values wanted after. For
    // button stations address 0 becomes 1, hub -1 becomes 0, and a count that the kind does not
    // offer is replaced: 12 becomes 8 for Marlowen, 8 becomes 6 for Tavel. KRX-214 leaves address
    // and hub alone. An existing Custom station keeps its viewport, and a new one gets 1024 by
    // 768.
    struct Case {
        const char *label;
        bool isNew;
        int64_t address, hub, buttons; // before
        int64_t driver;
        const char *style;
        int64_t wantAddress, wantHub, wantButtons, contacts, outputs;
        int64_t width, height, mode;
    };
    const Case cases[] = {
        {"Marlowen Button Station", false, 0, -1, 12, 1, "Marlowen", 1, 0, 8, 0, 0, 228, 356, 2},
        {"Marlowen Button Station", false, 3, 2, 6, 1, "Marlowen", 3, 2, 6, 0, 0, 228, 356, 2},
        {"Tavel Button Station", false, 3, 2, 8, 1, "Tavel", 3, 2, 6, 0, 0, 228, 356, 2},
        {"KRX-214 Interface", false, 0, -1, 4, 1, "KRX-214", 0, -1, 0, 8, 8, 300, 200, 3},
        {"Tessel Touchscreen", false, 3, 2, 4, 4, "Tessel", 3, 2, 4, 2, 2, 640, 400, 4},
        {"Custom Touchscreen", false, 3, 2, 4, 4, "Custom", 3, 2, 4, 0, 0, 300, 200, 3},
        {"Custom Touchscreen", true, 3, 2, 4, 4, "Custom", 3, 2, 4, 0, 0, 1024, 768, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.isNew ? " (new)" : ""));
        StationPanelProbe<StationPropertiesPanel> probe;
        // The style "Lantern" matches no row of the type menu, so the menu opens with nothing
        // chosen and each label in the table is a real change of row.
        auto station = MakeStation(6, 1, "Lantern");
        station->station(c.address);
        station->hubID(c.hub);
        station->buttons(c.buttons);
        // Contacts, outputs and ports start at values that no row expects afterwards. A choice
        // that forgot to write one of them would therefore be seen.
        station->contacts(5);
        station->outputs(5);
        station->ports(2);
        station->viewportWidth(300);
        station->viewportHeight(200);
        station->viewportScaleMode(3);
        // The page says whether the station was ever stored.
        probe.page.newStation = c.isNew ? station->resID : -1;
        probe.Show(station);
        ChooseRow(probe.panel->TypeMenu, QString::fromLatin1(c.label));
        // The choice rewrites many fields of the station but is announced once. A signal per field
        // would show the station again half converted.
        EXPECT_EQ(probe.changes, 1);
        EXPECT_EQ(station->driverID(), c.driver);
        EXPECT_EQ(station->style(), c.style);
        EXPECT_EQ(station->station(), c.wantAddress);
        EXPECT_EQ(station->hubID(), c.wantHub);
        EXPECT_EQ(station->buttons(), c.wantButtons);
        EXPECT_EQ(station->contacts(), c.contacts);
        EXPECT_EQ(station->outputs(), c.outputs);
        EXPECT_EQ(station->ports(), 0);
        EXPECT_EQ(station->viewportWidth(), c.width);
        EXPECT_EQ(station->viewportHeight(), c.height);
        EXPECT_EQ(station->viewportScaleMode(), c.mode);
        EXPECT_EQ(probe.panel->TypeMenu->currentText(), c.label) << "the form followed the new type";
    }
}

TEST_F(StationPropertiesPanelsTest, ClearingTheUserAndPasswordBoxEmptiesBothAndTickingWritesNothing)
{
    StationPanelProbe<StationPropertiesPanel> probe;
    StationPropertiesPanel *p = probe.panel;
    auto station = MakeStation(2, 1, "Marlowen");
    station->webAccess(true);
    EXPECT_TRUE(station->userName("door"));
    EXPECT_TRUE(station->password("1234"));
    probe.Show(station);
    ASSERT_TRUE(p->PasswordCheckBox->selected());
    // Clearing the box is an edit, since it empties two stored texts. Both are emptied before the
    // single change is announced.
    QTest::mouseClick(p->PasswordCheckBox, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(station->userName(), "");
    EXPECT_EQ(station->password(), "");
    EXPECT_EQ(probe.changes, 1);
    QTest::mouseClick(p->PasswordCheckBox, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(probe.changes, 1) << "ticking alone changes nothing";
    // The window is asked which of its widgets holds the focus. That answer does not need the
    // window to be the active one, so it also holds where no window manager activates test
    // windows.
    EXPECT_EQ(p->window()->focusWidget(), p->PasswordNameField);
    QTest::mouseClick(p->WebAccessCheckBox, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_FALSE(station->webAccess());
    EXPECT_FALSE(p->PasswordGroup->Visible()) << "the form followed at once";
}

// ---------------------------------------------------------------- colours on the device

TEST_F(StationPropertiesPanelsTest, ChangedColoursArePreviewedAndRevertSendsTheOriginals)
{
    auto device = OnlineDevice();
    StationPanelProbe<StationPropertiesPanel> probe(device.get());
    StationPropertiesPanel *p = probe.panel;
    auto station = MakeStation(4, 1, "Marlowen");
    // This gives one state a known colour before the station is shown, so the test can later tell
    // a real original from an unset one. Slot 1 belongs to User 2, as the first edit below
    // confirms.
    station->colors(1, 0x00102030u);
    probe.Show(station);

    // Two states picked in the colour window (rows On, Off, Mixed, Locked, User 1 to 4), each an
    // edit of its own: User 2, then On.
    UserChoices::KeyColour(p->IndicatorColors, 5, {Qt::Key_S});
    EXPECT_EQ(probe.changes, 1);
    UserChoices::KeyColour(p->IndicatorColors, 0, {Qt::Key_R});
    EXPECT_EQ(probe.changes, 2);
    // The rows of the colour window and the slots of the record are in different orders. Row 5,
    // User 2, is stored in slot 1, row 0, On, in slot 4, and row 2, Mixed, in slot 6.
    EXPECT_EQ(station->colors(1), 0x00007FFFu);
    EXPECT_EQ(station->colors(4), 0x00FF0000u);
    // The previews travel over the network, so the test waits for both to arrive. It then looks
    // for each one without assuming an order, because the two requests may overtake each other.
    ASSERT_TRUE(waitUntil([&] { return ColourTargets().size() == 2; }));
    EXPECT_TRUE(ColourTargets().contains("/set.cgi?dst=stcol&station=4&user2=007FFF"));
    EXPECT_TRUE(ColourTargets().contains("/set.cgi?dst=stcol&station=4&on=FF0000"));

    p->DoRevert();
    ASSERT_TRUE(waitUntil([&] { return ColourTargets().size() == 4; }));
    // The first two entries are the previews, so mid(2) looks just at what Revert sent. A set
    // colour goes as six digits, here 102030, and an unset one as the eight digits 000000FF. The
    // blue picked in the trigger test further down goes as 0000FF, so the two cannot be mixed up
    // on the wire.
    EXPECT_TRUE(ColourTargets().mid(2).contains("/set.cgi?dst=stcol&station=4&user2=102030"));
    EXPECT_TRUE(ColourTargets().mid(2).contains("/set.cgi?dst=stcol&station=4&on=000000FF"))
        << "an unset colour goes back as unset";

    // Applied colours are the new starting point: Revert has nothing to send.
    UserChoices::KeyColour(p->IndicatorColors, 1, {Qt::Key_G}); // Off
    ASSERT_TRUE(waitUntil([&] { return ColourTargets().size() == 5; }));
    // Taking the fields over makes the present colours the ones that Revert goes back to. Leaving
    // this call out would make the Revert that follows send the Off colour back, and the final
    // count would be 7.
    p->CopyFromFields(QVariant::fromValue(std::shared_ptr<Resource>(station)));
    p->DoRevert();
    // Offline, nothing is sent either.
    SetUpIdentity(device).ipAddress.clear();
    UserChoices::KeyColour(p->IndicatorColors, 2, {Qt::Key_B}); // Mixed
    p->DoRevert();
    // Revert works on the colours the device displays and leaves the record as it is. Putting the
    // record back is up to the page that owns it.
    EXPECT_EQ(station->colors(6), 0x000000FFu) << "the colour stays in the station";
    // A marker sent afterwards arrives after anything the calls above would have sent.
    SetUpIdentity(device).ipAddress = fake.Address();
    UserChoices::KeyColour(p->IndicatorColors, 3, {Qt::Key_1}); // Locked, the darkest grey
    ASSERT_TRUE(waitUntil([&] { return ColourTargets().size() >= 6; }));
    // The sum is two previews, two reverts, Off, and Locked as the marker. The Mixed colour picked
    // without an address and the two later reverts must add nothing, and this count is what proves
    // it.
    EXPECT_EQ(ColourTargets().size(), 6);
    EXPECT_EQ(ColourTargets().last(), "/set.cgi?dst=stcol&station=4&locked=171717");
}

// ---------------------------------------------------------------- taking a record over

TEST_F(StationPropertiesPanelsTest, OnlyTheVeryRecordHeldUnchangedKeepsTheDisplay)
{
    StationPanelProbe<StationPropertiesPanel> probe;
    StationPropertiesPanel *p = probe.panel;
    auto shown = MakeStation(3, 1, "Marlowen");
    EXPECT_TRUE(shown->name("Door"));
    probe.Show(shown);
    // The page's saved copy after Revert of a case-only edit: another object, text equal but for case.
    Retype(p->NameField, "DOOR");
    auto restored = MakeStation(3, 1, "Marlowen");
    EXPECT_TRUE(restored->name("Door"));
    probe.Show(restored);
    // Comparing the texts without regard to case would take "Door" and "DOOR" for the same station
    // and keep the old object. Later edits would then go into a record that the page no longer
    // holds, as the "Gate" check below would show.
    EXPECT_EQ(p->record, restored);
    EXPECT_EQ(p->NameField->Text(), "Door");
    Retype(p->NameField, "Gate");
    EXPECT_EQ(restored->name(), "Gate") << "later edits reach the record the row holds";
    EXPECT_EQ(shown->name(), "DOOR");

    // Another object of equal text (a pending number is in no text) is taken over too.
    auto copy = MakeStation(3, 1, "Marlowen");
    EXPECT_TRUE(copy->name("Gate"));
    probe.Show(copy);
    EXPECT_EQ(p->record, copy);

    // The same object read again with new content is shown again.
    EXPECT_TRUE(copy->name("Read Again"));
    // The address is the same as before but the name was changed from outside the panel. The
    // address alone is therefore not enough to leave the display as it is: the content has to be
    // compared too.
    probe.Show(copy);
    EXPECT_EQ(p->NameField->Text(), "Read Again");

    // Output and port panels alike.
    StationPanelProbe<OutputPropertiesPanel> outputs;
    auto first = std::make_shared<OutputResource>(2);
    first->name = "Fan";
    outputs.Show(first);
    auto second = std::make_shared<OutputResource>(2);
    second->name = "FAN";
    outputs.Show(second);
    EXPECT_EQ(outputs.panel->record, second);
    EXPECT_EQ(outputs.panel->NameField->Text(), "FAN");
}

// ---------------------------------------------------------------- output and port

TEST_F(StationPropertiesPanelsTest, AnOutputShowsItsNumberAndTakesItsName)
{
    StationPanelProbe<OutputPropertiesPanel> probe;
    OutputPropertiesPanel *p = probe.panel;
    // Before the first Show the panel holds no record. Typing must find that out and announce
    // nothing, because there is no object to send with the signal.
    QTest::keyClicks(p->NameField, "x");
    EXPECT_EQ(probe.changes, 0) << "nothing to edit before an output is shown";
    auto output = std::make_shared<OutputResource>(3);
    output->name = "Fog";
    probe.Show(output);
    EXPECT_EQ(p->TitleLabel->text(), "Output 3");
    EXPECT_EQ(probe.changes, 0);
    p->NameField->setFocus();
    p->NameField->selectAll();
    QTest::keyClicks(p->NameField, "Fan");
    EXPECT_EQ(output->name, "Fan");
    // The first letter replaces the selected text and the other two are added, which makes three
    // edits. Retype would have made four, with the deletion counted on its own.
    EXPECT_EQ(probe.changes, 3);
}

TEST_F(StationPropertiesPanelsTest, APortShowsItsProtocolsRulesAndWritesOnlyWhatIsChosen)
{
    StationPanelProbe<PortPropertiesPanel> probe;
    PortPropertiesPanel *p = probe.panel;
    struct Title {
        int64_t number;
        const char *title;
    };
    for (const Title &t : {Title{1, "Port 1 (RS-232, COM1)"}, Title{2, "Port 2 (RS-485, COM2)"}, Title{3, "Port 3"}}) {
        // The test keeps no pointer to this port. The record held by the panel is what keeps it
        // alive, until the next one takes its place.
        probe.Show(std::make_shared<PortResource>(t.number));
        EXPECT_EQ(p->TitleLabel->text(), t.title);
    }

    // The hub protocol: stored at 38400 and 8-N-1, flags kept; shown fixed and disabled.
    auto port = std::make_shared<PortResource>(1);
    port->baud = 9600;
    port->format = 8;
    port->flags = 3;
    port->rxProtocol = 2;
    probe.Show(port);
    EXPECT_TRUE(p->ReplyCheckbox->isEnabled());
    ChooseRow(p->ProtocolMenu, "Merrow Hub Protocol");
    EXPECT_EQ(probe.changes, 1);
    EXPECT_EQ(port->rxProtocol, 3);
    // Choosing the hub protocol writes the fixed speed and format into the port, here 9600 to
    // 38400 and 8 to 0. The flags are not touched, which matters when the protocol is changed
    // back.
    EXPECT_EQ(port->baud, 38400);
    EXPECT_EQ(port->format, 0);
    EXPECT_EQ(port->flags, 3);
    EXPECT_EQ(p->BaudMenu->currentText(), "38,400 bps");
    EXPECT_EQ(p->FormatMenu->currentText(), "8-N-1 (Default)");
    for (QWidget *off : std::initializer_list<QWidget *>{p->BaudMenu, p->FormatMenu, p->EchoCheckbox, p->ReplyCheckbox})
        EXPECT_FALSE(off->isEnabled());
    // The box shows cleared while the flags are still 3. The display belongs to the protocol and
    // the stored flags do not, so the state of this box must not be written back.
    EXPECT_FALSE(p->EchoCheckbox->selected());
    ChooseRow(p->ProtocolMenu, "None");
    EXPECT_EQ(port->baud, 38400);
    EXPECT_TRUE(p->EchoCheckbox->isEnabled());
    // The old flags are in effect again, so the box is ticked as before. The speed is different:
    // the choice above really overwrote it, and it stays at 38400.
    EXPECT_TRUE(p->EchoCheckbox->selected());
    EXPECT_FALSE(p->ReplyCheckbox->isEnabled());

    // A hub port read with another speed shows the fixed one and keeps its own.
    auto hub = std::make_shared<PortResource>(2);
    hub->rxProtocol = 3;
    hub->baud = 9600;
    probe.Show(hub);
    EXPECT_EQ(p->BaudMenu->currentText(), "38,400 bps");
    // Here the port already had the hub protocol when it was read. Showing the fixed speed is no
    // edit, so 9600 stays in the record.
    EXPECT_EQ(hub->baud, 9600);

    // Unticking reply clears bit 1 only.
    for (int64_t flags : {3, 7}) {
        SCOPED_TRACE(flags);
        auto replying = std::make_shared<PortResource>(1);
        replying->rxProtocol = 2;
        replying->flags = flags;
        probe.Show(replying);
        ASSERT_TRUE(p->ReplyCheckbox->selected());
        QTest::mouseClick(p->ReplyCheckbox, Qt::LeftButton, {}, QPoint(6, 10));
        // With bit 1 known to be set, taking away 2 is the same as clearing it. 3 becomes 1 and 7
        // becomes 5, so the bits with the values 1 and 4 have to survive.
        EXPECT_EQ(replying->flags, flags - 2);
    }

    // A speed no row has is kept until the user picks one.
    auto slow = std::make_shared<PortResource>(1);
    slow->baud = 110;
    probe.Show(slow);
    EXPECT_EQ(p->BaudMenu->currentIndex(), -1);
    EXPECT_EQ(slow->baud, 110);
    p->NameField->setFocus();
    QTest::keyClicks(p->NameField, "abc");
    EXPECT_EQ(slow->name, "abc");
    // An edit of the name writes the name alone. If the panel copied all its controls into the
    // record on an edit, the speed menu, which has no row chosen, would overwrite the 110.
    EXPECT_EQ(slow->baud, 110);
}

// ---------------------------------------------------------------- the page panel

TEST_F(StationPropertiesPanelsTest, APageGrowsARowPerRuleAndShrinksBack)
{
    StationPanelProbe<PagePropertiesPanel> probe;
    PagePropertiesPanel *p = probe.panel;
    int sizes = 0;
    QObject::connect(p, &PagePropertiesPanel::SizeChanged, [&] { ++sizes; });
    auto page = std::make_shared<PageResource>(5);
    page->name = "Lobby";
    probe.Show(page);
    EXPECT_EQ(p->TitleLabel->text(), "Page 5");
    EXPECT_EQ(p->height(), 257);
    EXPECT_TRUE(p->NoRulesLabel->isVisibleTo(p));
    EXPECT_TRUE(p->RuleAddFirstButton->isVisibleTo(p));
    EXPECT_EQ(sizes, 1);

    QTest::mouseClick(p->RuleAddFirstButton, Qt::LeftButton);
    // The first rule is stored as the panel's standard text and is in the record before the signal
    // arrives, since the row for it already exists when the click returns.
    ASSERT_EQ(page->rules, QStringList{PagePropertiesPanel::NewRuleText()});
    EXPECT_EQ(probe.changes, 1);
    ASSERT_TRUE(p->RuleViewTemplate(1));
    // Rows are counted from 1, and asking for a row past the last gives null. The tests use this
    // to prove where the rows end.
    EXPECT_FALSE(p->RuleViewTemplate(2));
    EXPECT_EQ(p->RuleViewTemplate(1)->y(), 200) << "rows start under the Rules heading";
    EXPECT_EQ(p->RuleDeleteButtonTemplate(1)->y(), 224);
    EXPECT_FALSE(p->NoRulesLabel->isVisibleTo(p));
    // The height is the top of the rows, the row itself and a gap of 12. A rule's height depends
    // on its contents, so the test asks the view and does not assume a number.
    EXPECT_EQ(p->height(), 200 + p->RuleViewTemplate(1)->height() + 12);

    // The add button of row 2 puts the new rule third; every row is made again, 1 to 4.
    // Whenever the page is opened, closed, idle.
    const auto onEvent = [](int event) {
        // Character 31 sets off a parameter within a part and character 29 divides the parts of a
        // rule. For event 2 the text is W:115, 31, 2, 29, 29, T: with an empty part in the middle.
        return "W:115" + QString(QChar(31)) + QString::number(event) + QChar(29) + QChar(29) + "T:";
    };
    page->rules = {onEvent(0), onEvent(1), onEvent(2)};
    probe.Show(page);
    // Rows count from 1 and the list from 0, so adding on row 2 puts the rule at index 2. The
    // former third rule moves on to index 3, and the checks below look at both places.
    QTest::mouseClick(p->RuleAddButtonTemplate(2), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(page->rules.size(), 4);
    EXPECT_EQ(page->rules[2], PagePropertiesPanel::NewRuleText());
    EXPECT_EQ(page->rules[3], onEvent(2));
    EXPECT_TRUE(p->RuleViewTemplate(4));
    EXPECT_FALSE(p->RuleViewTemplate(5));
    int y = 200;
    // Adding up the heights row by row finds an overlap or a gap anywhere in the stack. The same
    // sum has to come out as the height of the whole panel.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(p->RuleViewTemplate(k)->y(), y);
        y += p->RuleViewTemplate(k)->height() + 12;
    }
    EXPECT_EQ(p->height(), y);

    // Delete: the question first; Cancel keeps the rule, Option deletes at once.
    ScriptedUi &ui = ScriptedUi::Instance();
    // The answer is queued before the click because the question is asked inside it. A queued
    // answer serves one question, so the later deletions cannot use it up by mistake.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    const int before = probe.changes;
    QTest::mouseClick(p->RuleDeleteButtonTemplate(1), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(ui.LastMessage(), "Are you sure you want to delete rule 1?");
    EXPECT_EQ(page->rules.size(), 4);
    EXPECT_EQ(probe.changes, before);
    // The modifier stays in force until something resets it, so it also covers the three deletions
    // in the loop below. The message count is taken after it to show that no question was asked.
    ui.modifiers = Qt::AltModifier;
    const int messages = int(ui.messages.size());
    QTest::mouseClick(p->RuleDeleteButtonTemplate(1), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(int(ui.messages.size()), messages);
    EXPECT_EQ(page->rules.size(), 3);
    EXPECT_EQ(page->rules[0], onEvent(1));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(p->RuleDeleteButtonTemplate(1), Qt::LeftButton, {}, QPoint(8, 8));
    // The loop presses row 1 each time, because the remaining rules move up after a deletion. It
    // also fetches the button again on each pass, since the rows are made anew.
    EXPECT_TRUE(page->rules.isEmpty());
    EXPECT_EQ(p->height(), 257);
}

TEST_F(StationPropertiesPanelsTest, AnUnreadableRuleKeepsItsRowAndItsText)
{
    StationPanelProbe<PagePropertiesPanel> probe;
    PagePropertiesPanel *p = probe.panel;
    auto page = std::make_shared<PageResource>(1);
    const QString good = PagePropertiesPanel::NewRuleText();
    // A rule that can be read has character 29 twice, even when the middle part is empty. This
    // text has it once, so it cannot be split into its parts.
    const QString broken = "W:115" + QString(QChar(29)) + "T:";
    page->rules = {good, broken, good};
    probe.Show(page);
    EXPECT_TRUE(p->RuleViewTemplate(1));
    EXPECT_FALSE(p->RuleViewTemplate(2));
    ASSERT_TRUE(p->UnreadableRule(2));
    // The separator cannot be seen on screen, so the label writes it as its number in angle
    // brackets. That is for display, and the stored text keeps the real character.
    EXPECT_TRUE(p->UnreadableRule(2)->text().contains("W:115<29>T:"));
    ASSERT_TRUE(p->RuleViewTemplate(3)) << "the rows after it are made as well";
    EXPECT_GT(p->RuleViewTemplate(3)->y(), p->UnreadableRule(2)->y());
    EXPECT_EQ(page->rules[1], broken) << "the text is kept as stored";
    // It can be deleted like any other.
    ScriptedUi::Instance().modifiers = Qt::AltModifier;
    // The unreadable row has a delete button like its neighbours, and its number still matches the
    // position in the list. Leaving the row out would make this click delete the wrong rule.
    QTest::mouseClick(p->RuleDeleteButtonTemplate(2), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(page->rules, (QStringList{good, good}));
}

TEST_F(StationPropertiesPanelsTest, APagesNumberAndPinFollowWhatIsTyped)
{
    StationPanelProbe<PagePropertiesPanel> probe;
    PagePropertiesPanel *p = probe.panel;
    auto page = std::make_shared<PageResource>(5);
    probe.Show(page);
    Retype(p->NumberField, "12");
    EXPECT_EQ(page->newResID, 12);
    EXPECT_EQ(p->NumberField->TextColor(), QColor(Qt::black));
    Retype(p->NumberField, "5");
    EXPECT_EQ(page->newResID, -1);
    p->NumberField->setFocus();
    p->NumberField->selectAll();
    QTest::keyClick(p->NumberField, Qt::Key_Backspace);
    // An emptied number field counts as 0, which is kept as a pending number and marked red. It
    // differs from -1, which means that no new number is waiting.
    EXPECT_EQ(page->newResID, 0);
    EXPECT_EQ(p->NumberField->Text(), "0");
    EXPECT_EQ(p->NumberField->TextColor(), QColor(255, 0, 0)) << "no page 0";
    const QImage red = p->NumberField->grab().toImage();
    EXPECT_GT(Pixels::Count(red, red.rect(), 0xFF0000), 0) << "the number is drawn red";

    // Ticking opens the PIN field without a PIN; the page's showing keeps it open.
    QTest::mouseClick(p->PINCheckBox, Qt::LeftButton, {}, QPoint(6, 10));
    // The record still has an empty PIN at this point, and a display drawn from the record alone
    // would untick the box at once. The panel therefore remembers that the user opened the field,
    // and keeps that memory through the probe's redraw.
    EXPECT_TRUE(p->PINField->isEnabled());
    EXPECT_TRUE(p->PINCheckBox->selected());
    EXPECT_EQ(page->pin, "");
    QTest::keyClicks(p->PINField, "12a34");
    // The letter is dropped and the digits on both sides of it are kept, so typing goes on after a
    // refused character.
    EXPECT_EQ(page->pin, "1234");
    QTest::mouseClick(p->PINCheckBox, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(page->pin, "");
    EXPECT_FALSE(p->PINField->isEnabled());
    EXPECT_EQ(p->PINField->Text(), "");
    // Handing the page in again forgets the override.
    QTest::mouseClick(p->PINCheckBox, Qt::LeftButton, {}, QPoint(6, 10));
    // This showing passes false, which tells the panel that the page was handed in anew. The
    // remembered tick is dropped, and the empty PIN decides again.
    probe.Show(page);
    EXPECT_FALSE(p->PINCheckBox->selected());
    EXPECT_FALSE(p->PINField->isEnabled());
}

TEST_F(StationPropertiesPanelsTest, ARuleMenuChoiceRebuildsTheRowsWhileItsViewStillRuns)
{
    StationPanelProbe<PagePropertiesPanel> probe;
    PagePropertiesPanel *p = probe.panel;
    auto page = std::make_shared<PageResource>(1);
    page->rules = {PagePropertiesPanel::NewRuleText()};
    probe.Show(page);
    // The pointer turns null by itself when the view is deleted, so the test can tell a view that
    // waits for deletion from one that has gone.
    QPointer<QVRuleView> view = p->RuleViewTemplate(1);
    ASSERT_TRUE(view);
    // "Is Idle" chosen in the page's whenever row lays the view out with a field of seconds: the
    // host shows the page again inside the call.
    UserChoices::ChooseRuleMenuRow(view, &view->rule()->whenever, 1, 2);
    const QChar next(31);
    EXPECT_EQ(page->rules, QStringList{"W:115" + QString(next) + "2" + next + "15" + QChar(29) + QChar(29) + "T:"});
    EXPECT_EQ(probe.redraws, 1);
    // The old view still exists here, because its own handler was running when the rows were
    // rebuilt. Deleting it on the spot would return into a destroyed object, so its deletion is
    // left to the event loop.
    EXPECT_NE(p->RuleViewTemplate(1), view.data()) << "the row was made anew";
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
    // Typing in a view lays nothing out: the page is not shown again.
    QVRuleView *remade = p->RuleViewTemplate(1);
    ASSERT_TRUE(remade);
    UserChoices::TypeInRuleField(remade, &remade->rule()->whenever, 2, "9");
    EXPECT_EQ(page->rules, QStringList{"W:115" + QString(next) + "2" + next + "9" + QChar(29) + QChar(29) + "T:"});
    // Both edits were announced, but the typed one did not ask for a redraw. Rebuilding the row on
    // each key would destroy the field under the user's cursor.
    EXPECT_EQ(probe.redraws, 1);
    EXPECT_EQ(probe.changes, 2);
    EXPECT_EQ(p->RuleViewTemplate(1), remade);
}

// ---------------------------------------------------------------- the trigger panel

std::shared_ptr<TriggerResource> MakeTrigger(int64_t number, int64_t kind, uint8_t fn, const QStringList &rules = {})
{
    // Kind 0 is titled as a button and kind 1 as a contact. In the cases below function 0 has a
    // rule list and function 255 has none. The rules may be given either way.
    auto trigger = std::make_shared<TriggerResource>(number);
    trigger->resType = kind;
    trigger->fn = fn;
    trigger->rules = rules;
    return trigger;
}

TEST_F(StationPropertiesPanelsTest, ATriggersRowsAndHeightFollowItsKindFunctionAndNumberRow)
{
    // Two parts make up the height. The number row adds 32, as in 289 against 257 and 226 against
    // 194. The empty rule list adds 63, as in 289 against 226. A contact ignores the page's wish
    // for a number row, so it gets 257.
    struct Case {
        const char *what;
        int64_t kind;
        bool renumber;
        uint8_t fn;
        int height;
        bool numberRow;
        bool addFirst;
    };
    const Case cases[] = {
        {"button, number row, no rules", 0, true, 0, 289, true, true},
        {"button, no number row, no rules", 0, false, 0, 257, false, true},
        {"button, number row, no rule list", 0, true, 255, 226, true, false},
        {"button, no number row, no rule list", 0, false, 255, 194, false, false},
        {"contact, never a number row", 1, true, 0, 257, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StationPanelProbe<TriggerPropertiesPanel> probe;
        TriggerPropertiesPanel *p = probe.panel;
        int sizes = 0;
        QObject::connect(p, &TriggerPropertiesPanel::SizeChanged, [&] { ++sizes; });
        // This has to be set before the trigger is shown, because the panel reads it to decide on
        // the number row.
        probe.page.variableButtons = c.renumber;
        probe.Show(MakeTrigger(4, c.kind, c.fn));
        EXPECT_EQ(p->height(), c.height);
        EXPECT_EQ(p->NumberGroup->Visible(), c.numberRow);
        EXPECT_EQ(p->RuleAddFirstButton->isVisibleTo(p), c.addFirst);
        EXPECT_EQ(p->NoRulesLabel->isVisibleTo(p), c.addFirst);
        EXPECT_EQ(p->TitleLabel->text(), c.kind == 1 ? "Contact 4" : "Button 4");
        EXPECT_EQ(sizes, 1);
        if (c.addFirst) {
            QTest::mouseClick(p->RuleAddFirstButton, Qt::LeftButton);
            // The seeded text depends on the kind: 112 for a contact and 111 for a button. The
            // rule starts with a parameter mark and no value after it.
            const QString seeded = c.kind == 1 ? "W:112" : "W:111";
            EXPECT_EQ(std::dynamic_pointer_cast<TriggerResource>(p->record)->rules,
                      QStringList{seeded + QChar(31) + QChar(29) + QChar(29) + "T:"});
            ASSERT_TRUE(p->RuleViewTemplate(1));
            // The first row starts where the panel would end without a rule list: 226 with the
            // number row and 194 without it.
            EXPECT_EQ(p->RuleViewTemplate(1)->y(), c.numberRow ? 226 : 194);
            EXPECT_EQ(probe.changes, 1);
        }
    }
    // A trigger without a rule list keeps its rules and shows none.
    StationPanelProbe<TriggerPropertiesPanel> probe;
    auto hidden = MakeTrigger(2, 0, 255, {TriggerPropertiesPanel::NewRuleText(111)});
    probe.Show(hidden);
    EXPECT_FALSE(probe.panel->RuleViewTemplate(1));
    // Hiding the list is a matter of display. The rule stays stored, so it is still there if the
    // function is changed back.
    EXPECT_EQ(hidden->rules.size(), 1);
}

TEST_F(StationPropertiesPanelsTest, ATriggersRuleRowsAddSetsAndKeepUnreadableRules)
{
    StationPanelProbe<TriggerPropertiesPanel> probe;
    TriggerPropertiesPanel *p = probe.panel;
    const QString rule = TriggerPropertiesPanel::NewRuleText(111);
    const QString broken = "W:111" + QString(QChar(29));
    // Whenever this button is held for 3 seconds: a field to type in.
    const QChar next(31);
    const QString held = "W:111" + QString(next) + "2" + next + "3" + QChar(29) + QChar(29) + "T:";
    auto button = MakeTrigger(1, 0, 0, {held, broken, rule});
    probe.Show(button);
    // The second rule has one separator instead of two, and in its place stands the label for
    // unreadable text.
    ASSERT_TRUE(p->UnreadableRule(2));
    ASSERT_TRUE(p->RuleViewTemplate(3)) << "the population went on past the unreadable rule";
    // "Add Set…" on row 2 makes the new rule 3.
    ScriptedUi::Instance().popupAnswers.enqueue(1);
    // For a trigger the add button opens a small menu first. The queued 1 picks its second entry,
    // a set, and 0 would pick a rule. A set begins with S and ends with V, where a rule has W and
    // T.
    QTest::mouseClick(p->RuleAddButtonTemplate(2), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(button->rules.size(), 4);
    EXPECT_EQ(button->rules[2], "S:111" + QString(QChar(31)) + "0" + QChar(29) + QChar(29) + "V:");
    EXPECT_EQ(button->rules[1], broken) << "the unreadable text is kept";
    // Typing in a view lays nothing out; a menu choice rebuilds every row.
    QPointer<QVRuleView> first = p->RuleViewTemplate(1);
    ASSERT_TRUE(first);
    UserChoices::TypeInRuleField(first, &first->rule()->whenever, 2, "5");
    EXPECT_EQ(button->rules[0], "W:111" + QString(next) + "2" + next + "5" + QChar(29) + QChar(29) + "T:");
    // The same view must still be there after typing, or the cursor would be lost between two
    // digits.
    EXPECT_EQ(p->RuleViewTemplate(1), first.data());
    UserChoices::ChooseRuleMenuRow(first, &first->rule()->whenever, 1, 0); // "Is Pressed"
    // The number of seconds disappears together with its separator, since "Is Pressed" has no
    // field for it. The change of layout is also why the rows are rebuilt here.
    EXPECT_EQ(button->rules[0], "W:111" + QString(next) + "1" + QChar(29) + QChar(29) + "T:");
    EXPECT_NE(p->RuleViewTemplate(1), first.data());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // The quick action edits the very trigger shown: "Turn On" in place of the rule list.
    const int before = probe.changes;
    UserChoices::ChooseRuleMenuRow(p->ActionView, p->ActionView->TriggerPhrase(), 0, 2);
    EXPECT_EQ(p->record, button);
    // The function goes from 0 to 1 on the object the test still holds. Had the panel edited a
    // copy, the button would have kept its 0.
    EXPECT_EQ(button->fn, 1);
    EXPECT_EQ(probe.changes, before + 1);
}

// A page's and a trigger's record count their rules in one byte: a 256th rule is refused with a
// beep instead of being lost when stored.
TEST_F(StationPropertiesPanelsTest, TheTwoHundredFiftySixthRuleOfAPageOrTriggerIsRefusedWithABeep)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    {
        StationPanelProbe<PagePropertiesPanel> probe;
        auto page = std::make_shared<PageResource>(5);
        // 255 is the largest count one byte can hold, so the list is exactly full. One more rule
        // would make 256, which wraps to 0 in a byte.
        const QStringList full(255, PagePropertiesPanel::NewRuleText());
        page->rules = full;
        probe.Show(page);
        const int beeps = ui.beeps;
        QTest::mouseClick(probe.panel->RuleAddButtonTemplate(1), Qt::LeftButton, {}, QPoint(8, 8));
        EXPECT_EQ(ui.beeps, beeps + 1);
        EXPECT_EQ(page->rules, full);
        EXPECT_EQ(probe.changes, 0);
        // The modifier is set for the deletion alone and taken off again before the next add, so
        // that the add is a plain click. The deletion leaves 254 rules, and the add brings the
        // list back to 255.
        ui.modifiers = Qt::AltModifier;
        QTest::mouseClick(probe.panel->RuleDeleteButtonTemplate(255), Qt::LeftButton, {}, QPoint(8, 8));
        ui.modifiers = {};
        QTest::mouseClick(probe.panel->RuleAddButtonTemplate(1), Qt::LeftButton, {}, QPoint(8, 8));
        EXPECT_EQ(ui.beeps, beeps + 1) << "with one deleted there is room again";
        EXPECT_EQ(page->rules.size(), 255);
    }
    {
        StationPanelProbe<TriggerPropertiesPanel> probe;
        const QStringList full(255, TriggerPropertiesPanel::NewRuleText(111));
        auto button = MakeTrigger(1, 0, 0, full);
        probe.Show(button);
        const int beeps = ui.beeps;
        // Unlike the page, the trigger asks in a menu what to add. Without an answer queued, the
        // refusal could not be told from a menu that was closed.
        ui.popupAnswers.enqueue(0); // "Add Rule"
        QTest::mouseClick(probe.panel->RuleAddButtonTemplate(1), Qt::LeftButton, {}, QPoint(8, 8));
        EXPECT_EQ(ui.beeps, beeps + 1);
        EXPECT_EQ(button->rules, full);
        EXPECT_EQ(probe.changes, 0);
    }
}

TEST_F(StationPropertiesPanelsTest, TheTestButtonPressesAndAlwaysReleasesOnTheDevice)
{
    auto device = OnlineDevice();
    fake.Script("/exe.cgi", QByteArray("OK"));
    const auto commands = [&] {
        QList<QByteArray> found;
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/exe.cgi"))
                found << target;
        return found;
    };
    // The probe is on the heap so that the test can destroy it while the button is held down.
    // After the reset near the end, the pointer p must not be used again.
    auto probe = std::make_unique<StationPanelProbe<TriggerPropertiesPanel>>(device.get());
    TriggerPropertiesPanel *p = probe->panel;
    probe->Show(MakeTrigger(4, 0, 0));
    // The three numbers are set on the panel by hand, because the trigger alone does not say which
    // station and page it belongs to. They go into the command as they stand.
    p->stationID = 2;
    p->pageID = 3;
    p->resID = 4;
    EXPECT_FALSE(p->TestButton->isVisibleTo(p));
    p->SystemStatusChanged({}, false);
    EXPECT_FALSE(p->TestButton->isVisibleTo(p));
    // The same status is reported twice on purpose. A repeated report must leave the button
    // visible and send nothing, and the command count of 1 after the first press confirms it.
    p->SystemStatusChanged({}, true);
    p->SystemStatusChanged({}, true);
    ASSERT_TRUE(p->TestButton->isVisibleTo(p));

    // Press, then let go outside the button: the release still goes, after the press arrived.
    QTest::mousePress(p->TestButton, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return commands().size() == 1; }));
    EXPECT_EQ(commands()[0], "/exe.cgi?usr=-1&cmd=STATION+2+PAGE+3+BUTTON+4+PRESS");
    EXPECT_TRUE(p->TestButton->Value());
    // The point lies outside the button. An ordinary click would be cancelled there, but the
    // device has already been told of the press and would keep the button held without a release.
    QTest::mouseRelease(p->TestButton, Qt::LeftButton, {}, QPoint(200, 200));
    ASSERT_TRUE(waitUntil([&] { return commands().size() == 2; }));
    EXPECT_EQ(commands()[1], "/exe.cgi?usr=-1&cmd=STATION+2+PAGE+3+BUTTON+4+RELEASE");
    EXPECT_FALSE(p->TestButton->Value());

    // No page: no PAGE part. Hidden by the status while held: released at once.
    p->pageID = 0;
    QTest::mousePress(p->TestButton, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return commands().size() == 3; }));
    EXPECT_EQ(commands()[2], "/exe.cgi?usr=-1&cmd=STATION+2+BUTTON+4+PRESS");
    // Hiding the button takes away the place where the user could let go, so the panel sends the
    // release itself.
    p->SystemStatusChanged({}, false);
    ASSERT_TRUE(waitUntil([&] { return commands().size() == 4; }));
    EXPECT_EQ(commands()[3], "/exe.cgi?usr=-1&cmd=STATION+2+BUTTON+4+RELEASE");
    EXPECT_FALSE(p->TestButton->isVisibleTo(p));

    // Closed while held: released as it goes.
    p->SystemStatusChanged({}, true);
    p->pageID = -1;
    QTest::mousePress(p->TestButton, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return commands().size() == 5; }));
    probe.reset();
    // The panel is gone by now, yet its release must still arrive. The device object belongs to
    // the test and outlives the probe, so the request can be completed.
    ASSERT_TRUE(waitUntil([&] { return commands().size() == 6; }));
    EXPECT_EQ(commands()[5], "/exe.cgi?usr=-1&cmd=STATION+2+BUTTON+4+RELEASE");
}

TEST_F(StationPropertiesPanelsTest, ALostPressReleaseOrColourIsToldOnceOverThePage)
{
    auto device = OnlineDevice();
    // This is set after OnlineDevice, which had scripted a good answer for the colour requests.
    // Both kinds of request now get an answer that cannot be read.
    fake.Script("/exe.cgi", FakeDevice::Reply::Malformed());
    fake.Script("/set.cgi", FakeDevice::Reply::Malformed());
    StationPanelProbe<TriggerPropertiesPanel> probe(device.get());
    TriggerPropertiesPanel *p = probe.panel;
    probe.Show(MakeTrigger(4, 0, 0));
    p->stationID = 2;
    p->resID = 4;
    p->SystemStatusChanged({}, true);
    ScriptedUi &ui = ScriptedUi::Instance();
    // The order of the cases matters. The release needs the press before it, and Revert needs a
    // colour that was changed and not applied, otherwise neither would send anything.
    struct Case {
        const char *what;
        std::function<void()> act;
        QString message;
    };
    // The device had each request and no answer it gave could be read: each may have been carried out.
    const Case cases[] = {
        {"press", [&] { QTest::mousePress(p->TestButton, Qt::LeftButton, {}, QPoint(10, 10)); },
         "The button may or may not have been pressed on the device: no answer came from the device."},
        {"release", [&] { QTest::mouseRelease(p->TestButton, Qt::LeftButton, {}, QPoint(10, 10)); },
         "The button may or may not have been released on the device: no answer came from the device."},
        {"colour", [&] { UserChoices::KeyColour(p->IndicatorColors, 0, {Qt::Key_R}); },
         "The new colour may or may not have been shown on the station: no answer came from the device."},
        {"revert", [&] { p->DoRevert(); },
         "The station may or may not have been given back its colours: no answer came from the device."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The count is taken before the action, so the wait sees the message of this step and not
        // one left from the step before.
        const qsizetype told = ui.CountOf("message");
        c.act();
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 1; }));
        EXPECT_EQ(ui.LastMessage(), c.message);
        EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(TransportCodes::LostConnection));
        EXPECT_EQ(ui.messageWindows.last(), &probe.page);
    }
    // Each was told once, none twice.
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
    // With no connection busy and the posted calls run, a second message for the same failure
    // would have arrived by now. Counting without this wait could miss a late one.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ui.CountOf("message"), qsizetype(std::size(cases)));
}

TEST_F(StationPropertiesPanelsTest, AReleaseNoConnectionTookGoesOnceOneFrees)
{
    auto device = OnlineDevice();
    fake.Script("/exe.cgi", QByteArray("OK"));
    StationPanelProbe<TriggerPropertiesPanel> probe(device.get());
    TriggerPropertiesPanel *p = probe.panel;
    probe.Show(MakeTrigger(4, 0, 0));
    p->stationID = 2;
    p->resID = 4;
    p->SystemStatusChanged({}, true);
    const QByteArray press = "/exe.cgi?usr=-1&cmd=STATION+2+BUTTON+4+PRESS";
    const QByteArray release = "/exe.cgi?usr=-1&cmd=STATION+2+BUTTON+4+RELEASE";
    QTest::mousePress(p->TestButton, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains(press); }));
    // The press has to give its connection back before the connections are filled. Otherwise it
    // could free one by itself and let the release through too early.
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));

    HeldConnections held(*device, fake);
    ASSERT_TRUE(held.Fill());
    QTest::mouseRelease(p->TestButton, Qt::LeftButton, {}, QPoint(10, 10));
    // The button springs back at once, although the release has not left yet. The display follows
    // the user's hand and not the network.
    EXPECT_FALSE(p->TestButton->Value());
    ASSERT_TRUE(PostedCallsDone());
    // The page's own polls may wait beside it.
    EXPECT_GT(device->BusyHTTPSockets(), Brevant::kPoolSize) << "the release waits";
    // The fake has not seen the release, and the busy count above the pool size shows that it is
    // waiting and was not dropped.
    EXPECT_EQ(fake.Targets().count(release), 0);
    held.FreeOne();
    // The network layer keeps six connections to one host: with the rest let go, the release's turn comes.
    ASSERT_TRUE(PostedCallsDone());
    held.FreeAll();
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().count(release) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
    ASSERT_TRUE(PostedCallsDone());
    // The count is read again after the traffic has settled. A retry that came on top of the
    // waiting request would show as 2.
    EXPECT_EQ(fake.Targets().count(release), 1);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_F(StationPropertiesPanelsTest, ATriggersColoursArePreviewedWithItsButtonNumber)
{
    auto device = OnlineDevice();
    StationPanelProbe<TriggerPropertiesPanel> probe(device.get());
    TriggerPropertiesPanel *p = probe.panel;
    auto button = MakeTrigger(4, 0, 0);
    probe.Show(button);
    // Station 0 is a valid target for a trigger's colours, so it must not be taken for a missing
    // number. The requests carry station=0 and also the button number, which a station's own
    // colours do not have.
    p->stationID = 0;
    p->resID = 4;
    UserChoices::KeyColour(p->IndicatorColors, 0, {Qt::Key_R}); // On
    UserChoices::KeyColour(p->IndicatorColors, 5, {Qt::Key_B}); // User 2
    EXPECT_EQ(probe.changes, 2);
    EXPECT_EQ(button->colors[4], 0x00FF0000u);
    ASSERT_TRUE(waitUntil([&] { return ColourTargets().size() == 2; }));
    EXPECT_TRUE(ColourTargets().contains("/set.cgi?dst=stcol&station=0&button=4&on=FF0000"));
    EXPECT_TRUE(ColourTargets().contains("/set.cgi?dst=stcol&station=0&button=4&user2=0000FF"));
    // Applied, then reverted: nothing to send back. A marker shows nothing else went.
    p->DoApply();
    p->DoRevert();
    UserChoices::KeyColour(p->IndicatorColors, 3, {Qt::Key_1}); // Locked
    ASSERT_TRUE(waitUntil([&] { return ColourTargets().size() >= 3; }));
    // Two previews and the Locked marker make three. A colour sent back by the Revert after
    // applying would have made more.
    EXPECT_EQ(ColourTargets().size(), 3);
    p->DoRevert();
    ASSERT_TRUE(waitUntil([&] { return ColourTargets().size() == 4; }));
    // Revert sends Locked alone, because On and User 2 were applied and are now the starting
    // point. Locked had no colour before, so it goes back in the eight digits of an unset one.
    EXPECT_EQ(ColourTargets().last(), "/set.cgi?dst=stcol&station=0&button=4&locked=000000FF");
}

// ---------------------------------------------------------------- the viewport chooser

class ViewportChooserTest : public testing::Test {
protected:
    // ShowModal comes back while the window is still open, so the test can work the controls
    // itself. A modal loop that waited for the user would hang here.
    void SetUp() override
    {
        window = new ViewportChooserWindow;
        window->ShowModal();
    }
    void TearDown() override
    {
        // A test may have closed the chooser already, and the guarded pointer is null once the
        // window has been deleted. The deletion itself waits for the events sent below.
        if (window)
            window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList Aspects() const
    {
        QStringList aspects;
        for (int row = 0; row < window->List->ListCount(); ++row)
            aspects << window->List->Cell(row, 0);
        return aspects;
    }
    static int64_t Preference(const char *key)
    {
        // The default of -7 is no value the chooser stores, since it writes 0 or 1. Reading -7
        // therefore means that nothing was written under this key.
        return PreferencesModule::Preferences->IntegerValue(QLatin1String(key), -7);
    }
    QPointer<ViewportChooserWindow> window;
};

TEST_F(ViewportChooserTest, TheSearchLooksAtTheStoredLinesIgnoringCase)
{
    EXPECT_EQ(window->List->ListCount(), 7);
    EXPECT_EQ(window->List->selectedRow(), -1) << "the chooser opens with no selection";
    EXPECT_FALSE(window->ChooseButton->isEnabled());
    // The search works on the stored text and not on the shown one. "16:9" finds nothing because
    // the aspect is stored as 1.778, and "768x1024" finds nothing because sizes are stored width
    // first. Part of a value is enough, as "1.77" shows.
    struct Case {
        const char *search;
        QStringList aspects;
    };
    const Case cases[] = {
        {"IPAD", {"1.333"}},
        {"surface", {"1.5", "1.778"}},
        {"1920", {"1.5", "1.6", "1.778"}},
        {"16:9", {}},
        {"1.77", {"1.778"}},
        {"768x1024", {}},
        {"", {"1.333", "1.5", "1.6", "1.778", "2", "2.056", "2.167"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        window->List->setSelectedRow(0);
        window->FilterField->setText(QString::fromLatin1(c.search));
        EXPECT_EQ(Aspects(), c.aspects);
        EXPECT_EQ(window->List->selectedRow(), -1);
        EXPECT_FALSE(window->ChooseButton->isEnabled());
    }
    // In portrait the search still reads width first, and what it keeps shows portrait.
    QTest::mouseClick(window->OrientationPortraitOption, Qt::LeftButton, {}, QPoint(6, 8));
    window->FilterField->setText("1024x768");
    ASSERT_EQ(Aspects(), QStringList{"1.333"});
    // The landscape text was searched for and found, but the cells show it turned: column 2 holds
    // the viewport, 512x384 as 384x512, and column 3 holds the screen sizes, each turned in the
    // same way.
    EXPECT_EQ(window->List->Cell(0, 2), "384x512");
    EXPECT_EQ(window->List->Cell(0, 3), "768x1024, 1536x2048, 1668x2224, 2048x2732");
}

TEST_F(ViewportChooserTest, PortraitTwiceGivesBackTheRowsAndChooseHandsTheSizeBack)
{
    // Columns 2 and 3 are the ones that change with the orientation, and joining them gives one
    // string per row to compare after the round trip.
    QStringList before;
    for (int row = 0; row < 7; ++row)
        before << window->List->Cell(row, 2) + "|" + window->List->Cell(row, 3);
    QTest::mouseClick(window->OrientationPortraitOption, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(window->mLandscapeOrientation);
    EXPECT_EQ(window->List->Cell(0, 2), "384x512");
    // Sizes are turned by swapping their two numbers, so handling this second click as a change
    // would bring back 512x384 while the option still says portrait.
    QTest::mouseClick(window->OrientationPortraitOption, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(window->List->Cell(0, 2), "384x512") << "choosing the chosen option changes nothing";
    QTest::mouseClick(window->OrientationLandscapeOption, Qt::LeftButton, {}, QPoint(6, 8));
    QStringList after;
    for (int row = 0; row < 7; ++row)
        after << window->List->Cell(row, 2) + "|" + window->List->Cell(row, 3);
    EXPECT_EQ(after, before);
    // Each size in the list is swapped by itself and the order of the sizes stays. An aspect
    // without a known ratio comes back unchanged, as 1.77 does, since the match is exact.
    EXPECT_EQ(ViewportChooserWindow::SwapOrientationStr("1024x768, 2048x1536"), "768x1024, 1536x2048");
    EXPECT_EQ(ViewportChooserWindow::AspectAsRatio("1.778"), "16:9");
    EXPECT_EQ(ViewportChooserWindow::AspectAsRatio("1.77"), "1.77");

    struct Case {
        bool portrait;
        int row;
        int64_t width, height;
    };
    for (const Case &c : {Case{false, 0, 512, 384}, Case{true, 0, 384, 512}, Case{false, 4, 785, 393}}) {
        SCOPED_TRACE(c.row);
        // A successful choice stores the orientation. Without fresh preferences the third case
        // would open in the portrait left by the second one and hand back 393 by 785.
        UiTesting::FreshPreferences();
        auto *chooser = new ViewportChooserWindow;
        QPointer<ViewportChooserWindow> alive(chooser);
        chooser->ShowModal();
        if (c.portrait)
            QTest::mouseClick(chooser->OrientationPortraitOption, Qt::LeftButton, {}, QPoint(6, 8));
        QList<std::pair<int64_t, int64_t>> sizes;
        QObject::connect(chooser, &ViewportChooserWindow::SetViewport,
                         [&](ViewportChooserWindow *, int64_t w, int64_t h) { sizes.append({w, h}); });
        chooser->List->setSelectedRow(c.row);
        // The row is selected by code, so the test itself calls the function that enables the
        // button. The assertion after it guards the click, as a disabled button would ignore it.
        chooser->EnableChooseButton();
        ASSERT_TRUE(chooser->ChooseButton->isEnabled());
        QTest::mouseClick(chooser->ChooseButton, Qt::LeftButton);
        // Comparing the whole list checks the size and also that it was handed over just once.
        EXPECT_EQ(sizes, (QList<std::pair<int64_t, int64_t>>{{c.width, c.height}}));
        EXPECT_EQ(Preference("ViewportChooserPortrait"), c.portrait ? 1 : 0);
        EXPECT_EQ(Preference("ViewportChooserFraction"), 0);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << "the chooser closed";
    }
}

TEST_F(ViewportChooserTest, CancelEscapeAndTheCloseBoxHandNothingBackAndRememberNothing)
{
    window->close();
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        auto *chooser = new ViewportChooserWindow;
        QPointer<ViewportChooserWindow> alive(chooser);
        chooser->ShowModal();
        int answers = 0;
        QObject::connect(chooser, &ViewportChooserWindow::SetViewport, [&] { ++answers; });
        // Both options are moved away from their defaults and a row is selected, so each way of
        // leaving has something that it could wrongly store or hand back.
        QTest::mouseClick(chooser->OrientationPortraitOption, Qt::LeftButton, {}, QPoint(6, 8));
        QTest::mouseClick(chooser->AspectFractionOption, Qt::LeftButton, {}, QPoint(6, 8));
        chooser->List->setSelectedRow(1);
        if (way == 0)
            QTest::mouseClick(chooser->CancelButton, Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(chooser, Qt::Key_Escape);
        else
            chooser->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(answers, 0);
        EXPECT_EQ(Preference("ViewportChooserPortrait"), -7);
        EXPECT_EQ(Preference("ViewportChooserFraction"), -7);
    }
    // Stored choices open the next chooser in portrait, each size exchanged once, as fractions.
    PreferencesModule::Preferences->SetIntegerValue("ViewportChooserPortrait", 1);
    PreferencesModule::Preferences->SetIntegerValue("ViewportChooserFraction", 1);
    window = new ViewportChooserWindow;
    window->ShowModal();
    EXPECT_TRUE(window->OrientationPortraitOption->selected());
    EXPECT_TRUE(window->AspectFractionOption->selected());
    // The row is stored as 640x360. One swap gives this text, and a second swap while opening
    // would give the stored order again.
    EXPECT_EQ(window->List->Cell(3, 2), "360x640");
    // A double-click on the space below the rows, in a window enlarged to show it, chooses nothing
    // and leaves the window up.
    int answers = 0;
    QObject::connect(window, &ViewportChooserWindow::SetViewport, [&] { ++answers; });
    window->resize(window->width(), window->height() + 3 * window->List->DefaultRowHeight());
    // The list has to show more rows than it holds before there is empty space to click on. The
    // new window size reaches it through events, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return window->List->VisibleRowCount() > window->List->ListCount(); }));
    // Rows count from 0, so the number of rows is the index of the first empty place below them.
    UserChoices::DoubleClickListRow(window->List, window->List->ListCount());
    EXPECT_EQ(window->List->selectedRow(), -1);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ViewportChooserTest, TheStationPanelsChooseButtonFillsBothViewportFields)
{
    // The fixture's own chooser is modal too. It is closed first, so that the active modal window
    // below can be the one the panel opened.
    window->close();
    StationPanelProbe<StationPropertiesPanel> probe;
    auto station = MakeStation(5, 4, "Custom");
    probe.Show(station);
    QTest::mouseClick(probe.panel->ViewportChooseButton, Qt::LeftButton);
    ViewportChooserWindow *chooser = probe.panel->OpenChooser;
    ASSERT_TRUE(chooser);
    EXPECT_EQ(QApplication::activeModalWidget(), chooser);
    chooser->List->setSelectedRow(0);
    chooser->EnableChooseButton();
    QTest::keyClick(chooser, Qt::Key_Return);
    // The two fields are filled one after the other, each with its own change and redraw. Waiting
    // for the height and then checking the width makes sure that the first redraw did not undo the
    // other value.
    ASSERT_TRUE(waitUntil([&] { return station->viewportHeight() == 384; }));
    EXPECT_EQ(station->viewportWidth(), 512);
    EXPECT_EQ(station->viewportHeight(), 384);
    EXPECT_EQ(probe.changes, 2) << "one edit for each field";
    EXPECT_EQ(probe.panel->ViewportWidthField->Text(), "512");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The panel must let go of its chooser once the window is deleted. A pointer left behind would
    // refer to a destroyed window.
    EXPECT_TRUE(waitUntil([&] { return !probe.panel->OpenChooser; }));
}

} // namespace
