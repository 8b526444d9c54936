// The Stations page in an editor window: its Apply and Revert, the station and page menus, the
// navigation list of the chosen station, and pasting station objects into it. The show is the shared
// test show as an offline project, with further stations written where a case needs them.
#include <algorithm>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <tuple>

#include "DeviceMarker.h"
#include "EditorWindowTesting.h"
#include "PostedCalls.h"
#include "StationsPageTesting.h"
#include "FakeDevice.h"
#include "RecordBytes.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WebDAVServer.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/forms/OutputPropertiesPanel.h"
#include "editors/stations/forms/PagePropertiesPanel.h"
#include "editors/stations/forms/PortPropertiesPanel.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/StationButtonFolder.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "model/CueResource.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/ResourceBundle.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"
#include "platform/Pictures.h"

namespace {

using namespace EditorWindowTesting;
using UiTesting::TheApp;

// Writes a station folder into the project: its settings, and the given records in their folders.
void WriteStationFolder(Project &project, const StationResource &station, const QList<std::shared_ptr<Resource>> &records)
{
    // The show path of the station's folder, with its slash at the end because the file names are
    // simply appended. For station 7, a button 1 whose directory is "p2/" goes to
    // stations/7/p2/1.button.
    const QString folder = QStringLiteral("stations/%1/").arg(station.resID);
    project.Write(folder + "station.cfg", station.StringValue());
    // A record with an empty directory lands beside station.cfg, and one with a directory goes
    // into that page's folder. The directory has to bring its own trailing slash, as nothing adds
    // one here.
    for (const auto &record : records)
        project.Write(folder + record->directory + record->FileName(), record->StringValue());
}

// Builds a trigger of type 0, which is a button. The type is not part of the stored bytes: it
// shows only in the file's extension, so a test that wants a button has to set it here. The folder
// is needed on a paged station alone, for example "p2/".
std::shared_ptr<Resource> Button(int64_t number, const QString &name = {}, const QString &folder = {})
{
    auto button = std::make_shared<TriggerResource>(number);
    button->resType = 0;
    button->name = name;
    button->directory = folder;
    return button;
}

// The same trigger record as a button, with type 1 in place of 0. Buttons and contacts can
// therefore share a number within one station, as 3.button and 3.contact do in station 6 below.
std::shared_ptr<Resource> Contact(int64_t number, const QString &name = {})
{
    auto contact = std::make_shared<TriggerResource>(number);
    contact->resType = 1;
    contact->name = name;
    return contact;
}

std::shared_ptr<Resource> Output(int64_t number, const QString &name = {})
{
    auto output = std::make_shared<OutputResource>(number);
    output->name = name;
    return output;
}

std::shared_ptr<Resource> Port(int64_t number, const QString &name = {})
{
    auto port = std::make_shared<PortResource>(number);
    port->name = name;
    return port;
}

// Builds the settings of a station whose objects are counted. A count of 0 leaves that kind's
// section out of the navigation list, and -1 for the buttons makes them freely numbered, so that
// they can be added, cut and pasted as new. The one number serves as the record's ID, which names
// the folder, and as the station number inside the settings.
StationResource FixedStation(int64_t number, const QString &name, int64_t buttons, int64_t contacts, int64_t outputs,
                             int64_t ports)
{
    StationResource station(number);
    // Both setters report whether they took the value. The check is an EXPECT because an ASSERT
    // returns without a value and does not compile in a function that returns a station.
    EXPECT_TRUE(station.name(name));
    EXPECT_TRUE(station.style(QStringLiteral("Marlowen")));
    station.driverID(1);
    station.station(number);
    station.buttons(buttons);
    station.contacts(contacts);
    station.outputs(outputs);
    station.ports(ports);
    return station;
}

// Adds to the page fixture what several tests below share: painted rows to compare pixel by pixel,
// clicks on the sprite buttons, and opening and closing the show within one test, so that the same
// steps can run first on a project folder and then on a controller.
class StationsEditorTest : public StationsPageTest {
protected:
    // The row's picture as the list paints it, scrolled to the top.
    QImage RowPicture(int row) const
    {
        QVResourceListBox *list = page->NavigationList();
        // The list may stop scrolling before the row reaches the top, as with the last rows of a
        // long list, so the row's place is worked out from the scroll position actually reached.
        // With rows 20 pixels high, asking for row 20 and stopping at 15 puts its top at 5 * 20 =
        // 100.
        list->SetScrollPosition(row);
        list->viewport()->repaint();
        const int top = (row - list->ScrollPosition()) * list->DefaultRowHeight();
        return list->viewport()->grab(QRect(0, top, list->viewport()->width(), list->DefaultRowHeight())).toImage();
    }

    // Clicks near the button's top left corner; without a position QTest would click the centre of
    // the widget.
    static void Press(SuperSpriteButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 8)); }

    // One pass of a test run offline and on a controller: station 0 shown, nothing told yet.
    bool OpenStationZero(bool onDevice)
    {
        // The messages and beeps of the pass before have to go first, since the tests count them
        // from zero in each pass. Where opening fails, no station is chosen and the caller's
        // ASSERT_TRUE ends the test.
        ScriptedUi::Instance().Reset();
        return (onDevice ? OpenOnDevice() : Open()) && Choose(0);
    }
    // Ends a pass, so that the next opens its window afresh.
    void CloseShow()
    {
        // Both pointers belong to the window being closed, so they are cleared with it; the next
        // OpenStationZero has to come before the page is used again.
        EditorWindowTesting::CloseEditorWindows();
        window = nullptr;
        page = nullptr;
    }
};

// ---------------------------------------------------------------- the frame: Apply and Revert

TEST_F(StationsEditorTest, RevertRestoresTheShownRecordAndAsksOnlyItsOwnPanelToUndo)
{
    ASSERT_TRUE(Open());
    // Station 0 is the controller's own: 8 buttons, contacts and outputs, and 2 ports.
    struct Case {
        const char *what;
        int64_t section; // -1: the "Page Settings" row of station 3
        int item;
        int64_t station;
    };
    // Items count from 0 within their section: {"button", 1, 2, 0} is button 3 of station 0,
    // {"contact", 2, 7, 0} its contact 8 and {"port", 4, 1, 0} its second and last port.
    const Case cases[] = {
        {"station", 0, 0, 0}, {"button", 1, 2, 0}, {"contact", 2, 7, 0},
        {"output", 3, 0, 0},  {"port", 4, 1, 0},   {"page", -1, 0, TestShow::kPagedStation},
    };
    // The cases share one window and follow one another in it, so each has to end with nothing
    // edited. An edit left over would be stored by the next change of station or row and show up
    // in the wrong case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Choose(c.station));
        const int row = c.section < 0 ? Row("Page Settings") : Row(c.section, c.item);
        ASSERT_GE(row, 0);
        Click(row);
        QVResourceListRowDataPtr record = page->CurrentRowData();
        ASSERT_TRUE(record && record->resCopy) << "the shown record was read";
        // Takes whichever of the five panels is open. The loop keeps the last one that is not
        // null, which is a clear answer only while the page shows one object panel at a time.
        StationObjectPanel *panel = nullptr;
        for (StationObjectPanel *open : std::initializer_list<StationObjectPanel *>{
                 page->stationPanel(), page->pagePanel(), page->triggerPanel(), page->outputPanel(), page->portPanel()})
            panel = open ? open : panel;
        ASSERT_TRUE(panel);
        const QString saved = panel->NameField->Text();
        // The count is taken before the edit and compared as a difference, since a panel may
        // already have been reverted earlier in its life.
        const int revertsBefore = panel->revertCount;
        Retype(panel->NameField, "Edited");
        ASSERT_TRUE(page->touched());
        EXPECT_TRUE(page->ApplyButton()->isEnabled());
        EXPECT_TRUE(page->RevertButton()->isEnabled());
        EXPECT_EQ(page->ApplyButton()->text(), "Apply");
        EXPECT_EQ(page->RevertButton()->text(), "Revert");

        QTest::mouseClick(page->RevertButton(), Qt::LeftButton);
        EXPECT_FALSE(page->touched());
        EXPECT_FALSE(page->ApplyButton()->isEnabled());
        EXPECT_FALSE(page->RevertButton()->isEnabled());
        EXPECT_EQ(panel->NameField->Text(), saved);
        EXPECT_TRUE(record->res->IsEqualTo(record->resCopy.get())) << "the row holds its saved copy again";
        // This compares the pointers, not the contents: the panel and the row have to hold the
        // same object. With two equal copies, the next edit in the panel would not reach the
        // record that the row hands to Apply.
        EXPECT_EQ(panel->record, record->res) << "the panel shows the restored record";
        // Only the station and trigger panels have anything of their own to undo on the device.
        const bool undoes = panel == page->stationPanel() || panel == page->triggerPanel();
        EXPECT_EQ(panel->revertCount - revertsBefore, undoes ? 1 : 0);
        EXPECT_EQ(window->focusWidget(), nullptr) << "no control of the window keeps the keyboard";
        if (c.section == 0) {
            EXPECT_EQ(page->StationMenu()->currentText(), "0: Controller") << "the menu row shows the saved name";
        }

        // A later Apply stores nothing of the reverted edit.
        const QString path = record->res->Path();
        // Apply is disabled by now, so the click must do nothing. Comparing the file's bytes
        // before and after shows that the reverted name was not waiting somewhere to be written.
        const QByteArray before = ReadProjectFile(path);
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        EXPECT_EQ(ReadProjectFile(path), before);
    }
}

// An edit lives in the page, not in the file, until Apply is pressed. The test follows one name
// through the three places that hold it: the station menu at once, the page while another page is
// shown, and station.cfg only after Apply.
TEST_F(StationsEditorTest, ApplyStoresTheEditedStationAndALeftPageKeepsItsEdits)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(page->stationPanel());
    Retype(page->stationPanel()->NameField, "Front Door");
    // The menu row follows the typing, before anything is stored; further down the file still
    // reads "Lobby".
    EXPECT_EQ(page->StationMenu()->currentText(), "1: Front Door");

    // Away and back: the same page, its edit and buttons as they were, nothing stored.
    window->SelectItemByName("Macros", "RESOURCES");
    EXPECT_TRUE(page->suspended);
    window->SelectItemByName("Stations", "TRIGGERS");
    ASSERT_EQ(CurrentPage(window), page);
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    EXPECT_EQ(page->stationPanel()->NameField->Text(), "Front Door");
    // Parses the file into a record of its own rather than asking the page, whose record already
    // carries the new name.
    StationResource onDisk(1);
    onDisk.StringValue(ReadProjectFile("stations/1/station.cfg"));
    EXPECT_EQ(onDisk.name(), "Lobby");

    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    // The store ends after the click has returned, so the file is polled. Quiet() is part of the
    // condition because the page's own state is checked next, and it may settle later than the
    // file.
    ASSERT_TRUE(waitUntil([&] {
        StationResource stored(1);
        stored.StringValue(ReadProjectFile("stations/1/station.cfg"));
        return stored.name() == "Front Door" && Quiet();
    }));
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(page->ApplyButton()->isEnabled());
    // Once stored, the saved copy has to catch up with the record. If it stayed at "Lobby", a
    // later Revert would bring back a name that the file no longer holds.
    ASSERT_TRUE(waitUntil([&] { return page->StationMenu()->SelectedRowData()->resCopy &&
                                       page->StationMenu()->SelectedRowData()->res->IsEqualTo(
                                           page->StationMenu()->SelectedRowData()->resCopy.get()); }));
}

// A new station exists only as a menu row until it is saved. Cancel has to remove that very row,
// even when another station was shown in between, and then show the station chosen before or, if
// that has gone, station 0.
TEST_F(StationsEditorTest, CancellingANewStationDropsItsOwnRowAndGoesBack)
{
    struct Case {
        const char *what;
        int64_t chosenAfterNew; // -1: none
        bool dropBack;          // the station chosen before has gone meanwhile
        int64_t shownAfter;
    };
    // The test show has stations 0 to 3, so the new one gets 4. In the first two cases Cancel
    // returns to 2, which was chosen before the new one; in the last the row of 2 is gone and 0 is
    // shown instead.
    const Case cases[] = {
        {"still chosen", -1, false, 2},
        // Its number refused, it waits while another is shown, and is chosen again.
        {"another station chosen meanwhile", 1, false, 2},
        {"the station before has gone", -1, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open());
        ASSERT_TRUE(Choose(2));
        Press(page->StationAddButton());
        // newResource() holds the number of the station not yet saved, and -1 when there is none.
        // The wording of the two buttons follows it, as Save and Cancel, but only while that
        // station is the one shown.
        ASSERT_EQ(page->newResource(), 4);
        EXPECT_EQ(page->CurrentStationID(), 4);
        EXPECT_EQ(page->StationMenu()->currentText(), "4: Untitled Station");
        EXPECT_EQ(page->ApplyButton()->text(), "Save");
        EXPECT_EQ(page->RevertButton()->text(), "Cancel");
        EXPECT_TRUE(page->RevertButton()->isEnabled());
        if (c.chosenAfterNew >= 0) {
            // Typing 1, a number already taken, makes Save fail with a message. The new station
            // stays unsaved under its number 4, which is why it can be left and then chosen again
            // by that number.
            Retype(page->stationPanel()->NumberField, QString::number(c.chosenAfterNew));
            QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
            EXPECT_EQ(ScriptedUi::Instance().LastMessage(), QStringLiteral("Station %1 already exists.").arg(c.chosenAfterNew));
            ASSERT_TRUE(Choose(c.chosenAfterNew));
            EXPECT_EQ(page->RevertButton()->text(), "Revert") << "the station shown is not the new one";
            ASSERT_TRUE(Choose(4));
            EXPECT_EQ(page->RevertButton()->text(), "Cancel");
        }
        if (c.dropBack)
            page->StationMenu()->DeleteRow(page->StationMenu()->RowWithID(2, {}, 0));

        // Cancel acts on the new station's row 4. In the second case station 1 was shown in
        // between, and a Cancel that dropped a remembered row position or the last station visited
        // could take the wrong row.
        QTest::mouseClick(page->RevertButton(), Qt::LeftButton);
        EXPECT_EQ(page->newResource(), -1);
        EXPECT_LT(page->StationMenu()->RowWithID(4, {}, 0), 0) << "the new station's row has gone";
        if (c.chosenAfterNew >= 0) {
            EXPECT_GE(page->StationMenu()->RowWithID(c.chosenAfterNew, {}, 0), 0) << "the chosen station stays";
        }
        EXPECT_EQ(page->CurrentStationID(), c.shownAfter);
        ASSERT_TRUE(page->stationPanel());
        // The menu and the panel are checked apart, as the menu could name one station while the
        // panel still shows the record of another.
        EXPECT_EQ(page->stationPanel()->record->resID, c.shownAfter);
        EXPECT_FALSE(page->touched());
        EXPECT_EQ(page->ApplyButton()->text(), "Apply");
        EXPECT_EQ(page->RevertButton()->text(), "Revert");
        EXPECT_FALSE(page->ApplyButton()->isEnabled());
        EXPECT_FALSE(page->RevertButton()->isEnabled());
        EXPECT_FALSE(ProjectHas("stations/4")) << "nothing was written";
        // Each case opens a window of its own, so the menu row deleted in one case is back in the
        // next: only the row was dropped, while the station's folder stayed in the project.
        CloseEditorWindows();
    }
}

TEST_F(StationsEditorTest, ANewStationIsSavedIntoAFolderOfItsOwn)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(1));
    // File > New does what the add button does.
    page->NavigationList()->setFocus();
    // The menu items take their state from the focused control and its page when this runs, so
    // focus has to be set first and the states read afterwards.
    platform::MenuDispatcher::EnableMenuItems(window);
    EXPECT_TRUE(platform::MenuModel::Shared().IsEnabled("FileNew"));
    // The text ends in the single ellipsis character U+2026; three full stops would not compare
    // equal.
    EXPECT_EQ(platform::MenuModel::Shared().Item("FileNew")->text, QString("New Station") + QChar(0x2026));
    ASSERT_TRUE(platform::MenuDispatcher::Choose("FileNew", window));
    ASSERT_EQ(page->newResource(), 4);
    Retype(page->stationPanel()->NameField, "Stage Door");
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    // Stored once the whole run has ended.
    ASSERT_TRUE(waitUntil([&] { return ProjectHas("stations/4/station.cfg") && !page->fileQueue().Busy(); }));
    // The name is the one typed above. The 8 buttons and the style were not entered by the test,
    // so they show that a new station's own starting values reach the file as well.
    StationResource stored(4);
    stored.StringValue(ReadProjectFile("stations/4/station.cfg"));
    EXPECT_EQ(stored.name(), "Stage Door");
    EXPECT_EQ(stored.buttons(), 8);
    EXPECT_EQ(stored.style(), "Marlowen");
    EXPECT_EQ(page->newResource(), -1);
    EXPECT_FALSE(page->touched());
}

// A show that has no station yet, offline and on a device whose card lacks the stations folder: the
// page shows an empty menu without a word, and "+" or File > New makes station 1.
TEST_F(StationsEditorTest, AShowWithoutStationsGetsItsFirstStation)
{
    // Both passes have to end alike although they start differently: the project folder merely
    // lacks the stations folder, while on a device the page has to get one made on the card before
    // a station can be stored.
    for (const bool onDevice : {false, true}) {
        SCOPED_TRACE(onDevice ? "on a device" : "offline");
        ScriptedUi::Instance().Reset();
        if (onDevice) {
            StartCard();
            // The order matters: the card has to exist before its stations folder can be removed,
            // and the folder has to be gone before the window opens and lists it.
            ASSERT_TRUE(QDir(server.SdCard() + "/shows/Demo/stations").removeRecursively());
            StartDevice();
            window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        } else {
            ASSERT_TRUE(QDir(project.dir.filePath("stations")).removeRecursively());
            window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
        }
        // Looks in the project folder or on the card, so that the checks below can be written once
        // for both passes.
        const auto stored = [&](const QString &path) {
            return onDevice ? server.Exists("shows/Demo/" + path) : ProjectHas(path);
        };
        window->activateWindow();
        window->SelectItemByName("Stations", "TRIGGERS");
        // The window was opened here by hand, so the fixture's page has to be set by hand too. The
        // cast gives null if the window shows some other page, which the next line catches.
        page = qobject_cast<StationsEditorPanel *>(EditorWindowTesting::CurrentPage(window));
        ASSERT_TRUE(page);
        // A device's card gets the folder the show lacks; an offline project lists it as empty.
        ASSERT_TRUE(waitUntil([&] { return (!onDevice || stored("stations")) && Quiet(); }, 15000));
        EXPECT_EQ(page->StationMenu()->ListCount(), 0);
        // With an empty menu no station is current, and -1 says so. It cannot be 0, since 0 is the
        // number of the controller's own station.
        EXPECT_EQ(page->CurrentStationID(), -1);
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
        // With no station there is none to delete, and no page row.
        EXPECT_FALSE(page->StationDeleteButton()->isEnabled());
        // The casts are needed because the four accessors return different pointer types, and an
        // initializer list takes one. isVisibleTo(page) asks whether the control would show inside
        // its page, so the answer does not depend on the window itself being on screen.
        for (QWidget *control : {static_cast<QWidget *>(page->PageLabel()), static_cast<QWidget *>(page->PageMenu()),
                                 static_cast<QWidget *>(page->PageAddButton()), static_cast<QWidget *>(page->PageDeleteButton())})
            EXPECT_FALSE(control->isVisibleTo(page)) << control->objectName().toStdString();

        // "+" with no station chosen makes station 1; Cancel goes back to the empty page.
        Press(page->StationAddButton());
        // The first station made in an empty show is 1, not 0.
        ASSERT_EQ(page->newResource(), 1);
        EXPECT_EQ(page->CurrentStationID(), 1);
        EXPECT_EQ(page->StationMenu()->currentText(), "1: Untitled Station");
        ASSERT_TRUE(page->stationPanel());
        EXPECT_EQ(page->RevertButton()->text(), "Cancel");
        QTest::mouseClick(page->RevertButton(), Qt::LeftButton);
        EXPECT_EQ(page->newResource(), -1);
        EXPECT_EQ(page->StationMenu()->ListCount(), 0);
        EXPECT_EQ(page->CurrentStationID(), -1);
        EXPECT_FALSE(page->stationPanel());
        EXPECT_EQ(page->NavigationList()->ListCount(), 0);
        EXPECT_FALSE(page->touched());
        EXPECT_FALSE(stored("stations/1"));

        // File > New does the same, and Save stores the station.
        page->NavigationList()->setFocus();
        // The second attempt starts from the state Cancel left behind. That it gets number 1 again
        // shows that the cancelled station did not use the number up.
        platform::MenuDispatcher::EnableMenuItems(window);
        ASSERT_TRUE(platform::MenuDispatcher::Choose("FileNew", window));
        ASSERT_EQ(page->newResource(), 1);
        ASSERT_TRUE(page->stationPanel());
        Retype(page->stationPanel()->NameField, "Lobby");
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return stored("stations/1/station.cfg") && Quiet(); }, 15000));
        EXPECT_EQ(page->newResource(), -1);
        EXPECT_FALSE(page->touched());
        // Neither the missing folder nor an empty listing may count as an error: no beep and no
        // message in the whole pass, including the Cancel.
        EXPECT_EQ(ScriptedUi::Instance().beeps, 0);
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
        CloseEditorWindows();
    }
}

TEST_F(StationsEditorTest, AStationWithoutSettingsIsToldOnceAndItsEditsCannotBeReverted)
{
    // Only the settings file goes. The folder of station 2 stays, so the station is still listed,
    // and its read is what fails.
    QFile::remove(project.dir.filePath("stations/2/station.cfg"));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "Station 2 is missing its configuration data.");
    EXPECT_EQ(page->StationMenu()->itemText(page->StationMenu()->RowWithID(2, {}, 0)), "2: ");
    // The stations after it were read all the same.
    EXPECT_EQ(page->StationMenu()->itemText(page->StationMenu()->RowWithID(3, {}, 0)), "3: Foyer Screen");

    ASSERT_TRUE(Choose(2));
    ASSERT_TRUE(page->stationPanel());
    // The row has a record that can be edited but no saved copy, as nothing was read. Apply can
    // write the edit, while Revert has nothing to restore and stays disabled even though the page
    // is touched.
    Retype(page->stationPanel()->NameField, "Booth");
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    EXPECT_FALSE(page->RevertButton()->isEnabled()) << "no saved copy of the station to go back to";
    // Still one message: choosing and editing the station does not report the missing file again.
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
}

// ---------------------------------------------------------------- the menus

TEST_F(StationsEditorTest, MenuRowsReadNumberAndName)
{
    ASSERT_TRUE(Open());
    QStringList rows;
    for (int row = 0; row < page->StationMenu()->ListCount(); ++row)
        rows << page->StationMenu()->itemText(row);
    EXPECT_EQ(rows, QStringList({"0: Controller", "1: Lobby", "2: Booth", "3: Foyer Screen"}));

    // A station not read yet shows its number alone; a record of another kind a question mark.
    page->StationMenu()->AddResourceWithID(12, std::make_shared<StationResource>(12), "12", 0, {});
    // The row's text is the number, a colon, a space and the name. An unnamed station ends after
    // the space, while the question mark below stands for a record that is no station at all.
    EXPECT_EQ(page->StationMenu()->itemText(page->StationMenu()->RowWithID(12, {}, 0)), "12: ");
    page->StationMenu()->AddResourceWithID(13, std::make_shared<PageResource>(13), "13", 0, {});
    EXPECT_EQ(page->StationMenu()->itemText(page->StationMenu()->RowWithID(13, {}, 0)), "13: ?");

    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return page->PageMenu()->PageCount() == 1 && !page->PageMenu()->isHidden() && Quiet(); }));
    EXPECT_EQ(page->PageMenu()->itemText(page->PageMenu()->RowWithID(1)), "1: Welcome");
    // The same check for the page menu with the kinds swapped: here a station record is the
    // foreign one. The text passed in, "p5", is not shown; the row is built from the number and
    // the record.
    page->PageMenu()->AddResourceWithID(5, std::make_shared<StationResource>(5), "p5");
    EXPECT_EQ(page->PageMenu()->itemText(page->PageMenu()->RowWithID(5)), "5: ?");
}

// Rows to be read are read one after another, each answer starting the next read. A listing that
// ends in the middle must not start a second run beside the first, which would read the same files
// twice. The device's request log is used to count the reads.
TEST_F(StationsEditorTest, AListingDuringAChainOfLoadsStartsNoSecondChain)
{
    ASSERT_TRUE(OpenOnDevice());
    // Listings that end while stations are being read: each station is still read once.
    const auto reads = [&](int64_t station) {
        // Counts how many times the device was asked for this station's settings since it started,
        // so the numbers below are totals and not differences.
        return fake.Targets().count(QStringLiteral("/sdcard/shows/Demo/stations/%1/station.cfg").arg(station).toUtf8());
    };
    for (int64_t station = 0; station < TestShow::kStationCount; ++station)
        EXPECT_EQ(reads(station), 1) << "station " << station;
    // Marking two rows gives the chain more than one step, so that it is still under way when the
    // two listings are asked for.
    page->NavigationList()->rowData(Row(1, 0))->dirty = true;
    page->NavigationList()->rowData(Row(1, 1))->dirty = true;
    ASSERT_TRUE(page->CheckForDirtyRows());
    page->StationMenu()->RefreshListing(-1);
    page->StationMenu()->RefreshListing(-1);
    // Quiet() covers the page; the sockets are waited for as well, since a read still on its way
    // would be missing from the counts below.
    ASSERT_TRUE(waitUntil([&] { return Quiet() && device->BusyWebDAVSockets() == 0; }, 15000));
    // One read when the station was first shown and one for the mark make 2. A second chain
    // started by a listing would make it 3 or more.
    EXPECT_EQ(fake.Targets().count("/sdcard/shows/Demo/stations/0/1.button"), 2) << "read when shown and once again";
    EXPECT_EQ(fake.Targets().count("/sdcard/shows/Demo/stations/0/2.button"), 2);
    for (int64_t station = 0; station < TestShow::kStationCount; ++station)
        EXPECT_EQ(reads(station), 1) << "station " << station;
}

// Goes through the add and delete buttons of the list and of the station menu. Each check looks
// for the result of one press and also for the absence of what a second run of the same operation
// would leave.
TEST_F(StationsEditorTest, EachButtonPressRunsItsOperationOnce)
{
    ASSERT_TRUE(Open());
    ScriptedUi &ui = ScriptedUi::Instance();

    // Station 1 has 8 fixed buttons: its list buttons are hidden, its delete button asks once.
    ASSERT_TRUE(Choose(1));
    EXPECT_FALSE(page->ResourceAddButton()->isVisible());
    EXPECT_TRUE(page->StationDeleteButton()->isEnabled());
    // No answer has been queued, and the file still being there shows that the question then
    // counts as cancelled.
    Press(page->StationDeleteButton());
    ASSERT_EQ(ui.CountOf("message"), 1);
    EXPECT_EQ(ui.LastMessage(), "Do you want to delete the Station \"Lobby\"?");
    EXPECT_TRUE(ProjectHas("stations/1/station.cfg")) << "cancelled";

    // Station 3 numbers its buttons freely: one press adds one button, stored at once.
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    // The page's buttons are listed after the station is chosen, so the test waits for the first
    // button row before it presses the add button.
    ASSERT_TRUE(waitUntil([&] { return Row(1, 0) >= 0 && Quiet(); }));
    ASSERT_TRUE(page->ResourceAddButton()->isVisible());
    Press(page->ResourceAddButton());
    ASSERT_TRUE(waitUntil([&] { return ProjectHas("stations/3/p1/2.button"); }));
    // Button 1 is there already, so one press makes 2. A press handled twice would have gone on to
    // 3.button, and to a third row.
    EXPECT_FALSE(ProjectHas("stations/3/p1/3.button"));
    EXPECT_GE(Row(1, 1), 0);
    EXPECT_LT(Row(1, 2), 0);

    // Deleting the shown button: one press, one file.
    Click(Row(1, 1));
    ASSERT_TRUE(page->triggerPanel());
    EXPECT_TRUE(page->ResourceDeleteButton()->isEnabled());
    // The answer has to be queued before the press, because the question is asked and answered
    // while the press is still being handled.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    Press(page->ResourceDeleteButton());
    ASSERT_TRUE(waitUntil([&] { return !ProjectHas("stations/3/p1/2.button"); }));
    EXPECT_TRUE(ProjectHas("stations/3/p1/1.button"));
    EXPECT_LT(Row(1, 1), 0);
    EXPECT_EQ(ui.beeps, 0);

    // The add button on station 0 makes exactly one station.
    ASSERT_TRUE(Choose(0));
    // Station 0 can be neither deleted nor missing from the menu, which is why the page can fall
    // back on it when another station goes.
    EXPECT_FALSE(page->StationDeleteButton()->isEnabled()) << "the controller's own station stays";
    const int before = page->StationMenu()->ListCount();
    Press(page->StationAddButton());
    EXPECT_EQ(page->StationMenu()->ListCount(), before + 1);
}

// Deleting on a controller takes two steps, removing the folder from the card and telling the
// device to load its stations again. Both have to happen once for one press, and the page then
// shows station 0.
TEST_F(StationsEditorTest, AStationDeletedOnTheDeviceGoesFromTheCardAndTheMenuAndTheDeviceReloadsOnce)
{
    ASSERT_TRUE(OpenOnDevice());
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(page->StationDeleteButton()->isEnabled());
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    // Remembers how many requests were made before the press, so that the counting below looks
    // only at what the deletion caused.
    const qsizetype before = fake.requests.size();
    Press(page->StationDeleteButton());
    ASSERT_EQ(ui.CountOf("message"), 1);
    EXPECT_EQ(ui.LastMessage(), "Do you want to delete the Station \"Lobby\"?");
    EXPECT_EQ(ui.messages.last().explanation, "This operation cannot be undone.");

    const QByteArray reload = "/exe.cgi?usr=-1&cmd=LOAD+STATIONS";
    // The wait ends with the first reload, so it cannot show that there is only one. That is
    // checked further down, after the device has answered the marker, by which time a second
    // reload would be in the log.
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().count(reload) >= 1 && Quiet(); }, 15000));
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    int deletes = 0;
    for (const FakeDevice::Request &request : fake.requests.mid(before))
        deletes += request.method == "DELETE";
    // The two counts belong together: there is one DELETE in all, and it names the station's
    // folder with its closing slash. The folder goes as a whole and not file by file.
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(std::count_if(fake.requests.begin() + before, fake.requests.end(),
                            [](const FakeDevice::Request &r) {
                                return r.method == "DELETE" && r.target == "/sdcard/shows/Demo/stations/1/";
                            }),
              1);
    EXPECT_FALSE(server.Exists("shows/Demo/stations/1"));
    EXPECT_TRUE(server.Exists("shows/Demo/stations/2/station.cfg"));
    EXPECT_EQ(fake.Targets().count(reload), 1);
    EXPECT_LT(page->StationMenu()->RowWithID(1, {}, 0), 0);
    EXPECT_GE(page->StationMenu()->RowWithID(2, {}, 0), 0);
    EXPECT_EQ(page->CurrentStationID(), 0);
    // The menu's selected row is checked apart from the current station, as removing the row of
    // station 1 moves the rows below it up by one.
    EXPECT_EQ(page->StationMenu()->ListIndex(), page->StationMenu()->RowWithID(0, {}, 0));
    EXPECT_EQ(ui.CountOf("message"), 1);
}

// The device's status carries counters that change when resources do. The page compares the
// trigger counter with the last one it saw and marks the button and contact rows to be read again
// only when it differs, and only for the show that is active.
TEST_F(StationsEditorTest, OnlyAChangedTriggerCounterOfTheActiveShowHasTheButtonsReadAgain)
{
    ASSERT_TRUE(Open());
    const auto withTriggerCounter = [](uint8_t counter) {
        Brevant::SystemStatus status = Status();
        // Changes a single byte of an otherwise ordinary status, so that a difference in the
        // page's behaviour can come from this counter alone.
        status.PutAt(Brevant::SystemStatus::kResChangeSeed + 5, QByteArray(1, char(counter)));
        return status;
    };
    // The rows still waiting to be read, by path rather than by position, so the checks can tell
    // buttons and contacts from outputs.
    const auto dirtyRows = [&] {
        QStringList rows;
        for (int row = 0; row < page->NavigationList()->ListCount(); ++row)
            if (page->NavigationList()->rowData(row)->dirty)
                rows << page->NavigationList()->rowData(row)->res->Path();
        return rows;
    };
    // The first report after the activation only records the counter.
    ASSERT_EQ(page->lastTriggerSeed(), -1) << "a report already came";
    // The first counter seen is only a starting point. The list has just been read, so taking 7
    // against the initial -1 for a change would read every row a second time.
    page->SystemStatusChanged(withTriggerCounter(7), true);
    EXPECT_EQ(page->lastTriggerSeed(), 7);
    EXPECT_TRUE(dirtyRows().isEmpty());
    // Another show's report changes nothing, nor does the same counter again.
    page->SystemStatusChanged(withTriggerCounter(9), false);
    // Had the other show's 9 been recorded, this 7 would look like a change and mark the rows. It
    // is also why lastTriggerSeed() has to be 7 afterwards.
    page->SystemStatusChanged(withTriggerCounter(7), true);
    EXPECT_EQ(page->lastTriggerSeed(), 7);
    EXPECT_TRUE(dirtyRows().isEmpty());
    // A new counter: buttons and contacts are read again, outputs and ports are not.
    // The reads answer later, so what was marked is still to be read right after the report.
    page->SystemStatusChanged(withTriggerCounter(8), true);
    EXPECT_TRUE(page->checkingRows());
    const QStringList marked = dirtyRows();
    // Station 0 has 8 buttons and 8 contacts, which makes 16 marked rows. The 8 outputs and 2
    // ports are not triggers and keep what was read.
    EXPECT_EQ(marked.size(), 16);
    EXPECT_TRUE(marked.contains("stations/0/8.button"));
    EXPECT_TRUE(marked.contains("stations/0/1.contact"));
    EXPECT_FALSE(marked.contains("stations/0/1.output"));
    EXPECT_TRUE(waitUntil([&] { return Quiet(); }));
    EXPECT_TRUE(dirtyRows().isEmpty());
}

// ---------------------------------------------------------------- the navigation list

TEST_F(StationsEditorTest, APagedStationsButtonsHeadingNamesItsPageFromTheStart)
{
    ASSERT_TRUE(OpenOnDevice());
    // Four buttons counted per page, with the pages switched on. The count alone would be enough
    // to list the button rows, which is why the page has to hold them back until it knows which
    // page folder they belong to.
    StationResource paged = FixedStation(7, "Screen", 4, 1, 0, 0);
    paged.hasPages(true);
    server.WriteFile("shows/Demo/stations/7/station.cfg", paged.StringValue());
    server.WriteFile("shows/Demo/stations/7/p1/0.page", PageResource(1).StringValue());
    // The station was written to the card after the window had read its list, so the menu has to
    // be listed again before station 7 can be picked.
    page->StationMenu()->RefreshListing(-1);
    ASSERT_TRUE(waitUntil([&] { return page->StationMenu()->RowWithID(7, {}, 0) >= 0 && Quiet(); }));
    const auto headings = [&] {
        QStringList found;
        for (int row = 0; row < page->NavigationList()->ListCount(); ++row)
            if (page->NavigationList()->Cell(row, 0).startsWith("-Buttons"))
                found << page->NavigationList()->Cell(row, 0);
        return found;
    };

    // The station's pages are not listed yet: no heading may name a folder that is not the page's.
    FakeDevice::Held pages = fake.Hold("/sdcard/shows/Demo/stations/7/", "PROPFIND");
    Pick(page->StationMenu(), page->StationMenu()->RowWithID(7, {}, 0));
    // Waits until the listing has really reached the device. Without that, the missing heading
    // could just mean that the page had not started yet.
    ASSERT_TRUE(waitUntil([&] { return page->CurrentStationID() == 7 && pages.Waiting() >= 1; }));
    EXPECT_EQ(headings(), QStringList()) << "waiting for the page";
    // Contacts belong to the station and not to a page, so their section does not wait for the
    // listing.
    EXPECT_GE(page->NavigationList()->FindRowByNameStartsWith("-Contacts"), 0);
    pages.Release();
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }));
    EXPECT_EQ(headings(), QStringList{"-Buttons (Page 1)"});
    // Items count from 0, so item 3 is the fourth button. The station has no button files, so the
    // rows come from the count of 4.
    EXPECT_GE(Row(page->buttonsSection(), 3), 0) << "its four buttons";
}

TEST_F(StationsEditorTest, ObjectRowsCarryTheirNumberAndName)
{
    // Button 4 is inside the count of 4 but has no file, while button 2 and output 2 have files
    // without a name. Both kinds of place are meant to read as empty in the list.
    WriteStationFolder(project, FixedStation(5, "Hall", 4, 1, 2, 0),
                       {Button(1, "Go"), Button(2), Button(3, "Go"), Contact(1, "Go"), Output(1, "Go"), Output(2)});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(5));
    QVResourceListBox *list = page->NavigationList();
    EXPECT_EQ(list->Cell(0, 0), "-Station");
    EXPECT_EQ(list->Cell(1, 0), "Station Settings");
    EXPECT_EQ(list->Cell(2, 0), "Layout");
    EXPECT_EQ(list->Cell(3, 0), "-Buttons");
    // The cell holds the number in four digits, a slash, the new number or -1 when there is none,
    // and then the name. So button 3 "Go" reads "0003/-1: Go". What is painted is shorter, as the
    // pictures below show.
    EXPECT_EQ(list->Cell(Row(1, 2), 0), "0003/-1: Go");
    EXPECT_EQ(list->Cell(Row(1, 3), 0), "0004/-1: #EMPTY") << "a button without a file is an empty place";
    EXPECT_EQ(list->Cell(Row(3, 1), 0), "0002/-1: #EMPTY");
    // Sections are numbered in the order shown, with the station's own rows as section 0. Only
    // kinds the station has get a number, so with 0 ports the ports section is -1. Code that needs
    // a section has to ask the page and not assume a fixed number.
    EXPECT_EQ(page->buttonsSection(), 1);
    EXPECT_EQ(page->contactsSection(), 2);
    EXPECT_EQ(page->outputsSection(), 3);
    EXPECT_EQ(page->portsSection(), -1);

    // The text right of the icon: "3: Go" is the same whatever the kind; a new number in brackets.
    const auto text = [&](int row) { return RowPicture(row).copy(30, 0, 150, list->DefaultRowHeight()); };
    const QImage button3 = text(Row(1, 2));
    // Station 6 has a number 3 named "Go" among its buttons, its contacts and its outputs. Item 2
    // of each section is therefore expected to paint the same text.
    WriteStationFolder(project, FixedStation(6, "Porch", 3, 3, 3, 0), {Button(3, "Go"), Contact(3, "Go"), Output(3, "Go")});
    page->StationMenu()->RefreshListing(-1);
    ASSERT_TRUE(waitUntil([&] { return page->StationMenu()->RowWithID(6, {}, 0) >= 0 && Quiet(); }));
    ASSERT_TRUE(Choose(6));
    ASSERT_EQ(list->Cell(Row(2, 2), 0), "0003/-1: Go");
    EXPECT_EQ(text(Row(1, 2)), button3);
    EXPECT_EQ(text(Row(2, 2)), button3);
    EXPECT_EQ(text(Row(3, 2)), button3);
    const QVResourceListRowDataPtr renumbered = list->rowData(Row(1, 2));
    // Gives the record a new number without storing it. The cell changes from "0003/-1: Go" to
    // "0003/7: Go", and the painted text has to change with it.
    renumbered->res->newResID = 7;
    list->RefreshRow(Row(1, 2), false);
    EXPECT_EQ(list->Cell(Row(1, 2), 0), "0003/7: Go");
    EXPECT_NE(text(Row(1, 2)), button3);
}

TEST_F(StationsEditorTest, EmptyAndLoadingRowsShowAGreyWord)
{
    // Three rows for three states: button 1 has a name, button 2 has no file, and output 1 has a
    // file but no name.
    WriteStationFolder(project, FixedStation(5, "Hall", 2, 0, 1, 0), {Button(1, "Gone Away Now"), Output(1)});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(5));
    // Past the number and ": ": the darkest pixel, and how many pixels are not background white.
    struct Ink {
        int darkest = 255;
        int inked = 0;
    };
    // Looks only at x from 60 to 199, past the number. If nothing is drawn there, darkest stays at
    // 255 or near it, so a blank row would pass a test for light grey; the count of inked pixels
    // is kept to rule that out.
    const auto inkAfterNumber = [&](int row) {
        const QImage picture = RowPicture(row);
        Ink ink;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 60; x < std::min(200, picture.width()); ++x) {
                const int level = qGray(picture.pixel(x, y));
                ink.darkest = std::min(ink.darkest, level);
                // Levels of 0xF8 (248) and above count as background, so a slightly uneven white
                // is not taken for ink.
                ink.inked += level < 0xF8 ? 1 : 0;
            }
        return ink;
    };
    const int named = Row(1, 0);
    const int loading = Row(1, 1);
    const int empty = Row(2, 0);
    ASSERT_EQ(page->NavigationList()->Cell(loading, 0), "0002/-1: #EMPTY") << "no file: an empty place";
    // The same place as it shows while its read is under way.
    const QVResourceListRowDataPtr reading = page->NavigationList()->rowData(loading);
    // Puts the row into the state of a read under way by hand. The three flags go together:
    // without withoutFile being cleared the place counts as known to be empty and not as waiting.
    reading->withoutFile = false;
    reading->dirty = true;
    reading->loading = true;
    page->NavigationList()->RefreshRow(loading, false);
    ASSERT_EQ(page->NavigationList()->Cell(loading, 0), "0002/-1: #LOADING");
    ASSERT_EQ(page->NavigationList()->Cell(empty, 0), "0001/-1: #EMPTY");
    // The two limits lie far apart: a name has to reach below 128, while the grey words have to
    // stay at 208 or lighter. A word drawn in the wrong colour cannot pass both.
    EXPECT_LT(inkAfterNumber(named).darkest, 0x80) << "a name is drawn in the text colour";
    for (const int row : {loading, empty}) {
        const Ink ink = inkAfterNumber(row);
        EXPECT_GT(ink.inked, 10) << "row " << row << ": a word is drawn";
        EXPECT_GE(ink.darkest, 0xD0) << "row " << row << ": only in light grey";
    }
    EXPECT_NE(RowPicture(loading).copy(50, 0, 100, 20), RowPicture(empty).copy(50, 0, 100, 20));
}

TEST_F(StationsEditorTest, EachRowHasTheIconOfItsKind)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return Row(1, 0) >= 0 && Quiet(); }));
    struct Case {
        int64_t station;
        const char *row; // a section-0 row's text, or empty for the object row below
        int64_t section;
        int item;
        const char *picture;
    };
    // Station 3 is used for the rows that a station with pages has, and station 0 for contacts,
    // outputs and ports. For a row given by its text the section and item are not used.
    const Case cases[] = {
        {3, "Station Settings", 0, 0, "Nav_Station_Settings"}, {3, "Page Settings", 0, 0, "Nav_Station_Page"},
        {3, "Layout", 0, 0, "Nav_Station_Layout"},             {3, "", 1, 0, "Nav_Trigger_Button"},
        {0, "", 2, 0, "Nav_Trigger_Contact"},                 {0, "", 3, 0, "Nav_Trigger_Output"},
        {0, "", 4, 0, "Nav_Trigger_Port"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_TRUE(Choose(c.station));
        ASSERT_TRUE(waitUntil([&] { return Row(1, 0) >= 0 && Quiet(); }));
        // An empty text means that the row is found by section and item instead.
        const int row = *c.row ? Row(c.row) : Row(c.section, c.item);
        ASSERT_GE(row, 0);
        const QImage painted = RowPicture(row);
        const QImage &icon = platform::Pictures::Named(c.picture);
        ASSERT_FALSE(icon.isNull());
        int opaque = 0;
        int matching = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                // Only fully opaque pixels are compared, as translucent ones are blended with the
                // row's background and have no fixed colour.
                if (icon.pixelColor(x, y).alpha() != 255)
                    continue;
                ++opaque;
                matching += painted.pixelColor(4 + x, 2 + y) == icon.pixelColor(x, y) ? 1 : 0;
            }
        // Without this an icon with no opaque pixels would pass, since 0 matching out of 0 is
        // equal too.
        ASSERT_GT(opaque, 50);
        EXPECT_EQ(matching, opaque) << "drawn at 4, 2";
    }
}

// A touch screen whose page has no buttons yet lists its contacts and outputs right under the empty
// buttons heading: each row still has the icon of its own kind, not that of the section above.
TEST_F(StationsEditorTest, ARowUnderAnEmptyButtonsSectionHasTheIconOfItsKind)
{
    StationResource station(7);
    ASSERT_TRUE(station.name(QStringLiteral("Hall")));
    ASSERT_TRUE(station.style(QStringLiteral("Tessel")));
    station.driverID(4);
    station.station(7);
    // With -1 the buttons are numbered freely, so the page has as many button rows as it has
    // files, which here is none. The heading is still listed.
    station.buttons(-1);
    station.hasPages(true);
    station.contacts(2);
    station.outputs(2);
    auto firstPage = std::make_shared<PageResource>(1);
    firstPage->directory = QStringLiteral("p1/");
    WriteStationFolder(project, station, {firstPage, Contact(1, "Door"), Output(1, "Lamp")});
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(7));
    QVResourceListBox *list = page->NavigationList();
    ASSERT_TRUE(waitUntil([&] { return list->FindRowByName("-Outputs") >= 0 && Quiet(); }));
    // The row straight above the contacts heading is the buttons heading itself, so there is no
    // row between them. That is the arrangement in which the icon could be taken from the wrong
    // section.
    ASSERT_EQ(list->Cell(list->FindRowByName("-Contacts") - 1, 0), "-Buttons (Page 1)") << "the buttons section is empty";

    // Tells whether the icon stands at its place in the row, by its opaque pixels alone. The lower
    // limit of 50 keeps an icon with hardly any opaque pixels from counting as drawn.
    const auto shows = [&](int row, const QString &picture) {
        const QImage painted = RowPicture(row);
        const QImage &icon = platform::Pictures::Named(picture);
        int opaque = 0;
        int matching = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                if (icon.pixelColor(x, y).alpha() != 255)
                    continue;
                ++opaque;
                matching += painted.pixelColor(4 + x, 2 + y) == icon.pixelColor(x, y) ? 1 : 0;
            }
        return opaque > 50 && matching == opaque;
    };
    QStringList drawn;
    for (int row = 0; row < list->ListCount(); ++row) {
        const QVResourceListRowDataPtr data = list->rowData(row);
        // Rows that hold no record, such as the headings, have no object icon and are passed over.
        if (!data || !data->res)
            continue;
        const auto trigger = std::dynamic_pointer_cast<TriggerResource>(data->res);
        // The expected picture is taken from the record and not from the section the row is in, so
        // a wrong section cannot spoil the expectation as well.
        const QString picture = trigger ? (trigger->resType == 0 ? "Nav_Trigger_Button" : "Nav_Trigger_Contact")
                                        : QStringLiteral("Nav_Trigger_Output");
        drawn << QString::number(data->resID) + u' ' + picture + (shows(row, picture) ? "" : " not drawn");
    }
    // A contact drawn with the button icon would appear here as "1 Nav_Trigger_Contact not drawn",
    // so a failure names the row and the icon it lacks.
    EXPECT_EQ(drawn, QStringList({"1 Nav_Trigger_Contact", "2 Nav_Trigger_Contact", "1 Nav_Trigger_Output",
                                  "2 Nav_Trigger_Output"}));
}

// A button renumbered to a free number keeps its row, which shows the new number in the list and in
// its pane; the page's later edits are stored after it (another button's name, then the station's
// name), in an offline project and on a controller, each Apply closing its progress window.
TEST_F(StationsEditorTest, ARenumberedButtonKeepsItsRowAndTheApplysAfterItAreStored)
{
    for (const bool onDevice : {false, true}) {
        SCOPED_TRACE(onDevice ? "on a controller" : "offline");
        ASSERT_TRUE(OpenStationZero(onDevice));
        const auto read = [&](const QString &path) { return ShowFile(onDevice, path); };
        // The bytes are kept as they were before the changes, since the checks below work out each
        // expected file from them.
        const QByteArray one = read("stations/0/1.button");
        const QByteArray two = read("stations/0/2.button");
        ASSERT_NE(two, "<missing>");
        const int rows = page->NavigationList()->ListCount();

        Click(Row(1, 1));
        ASSERT_TRUE(page->triggerPanel());
        ASSERT_EQ(page->triggerPanel()->record->resID, 2);
        Retype(page->triggerPanel()->NumberField, "12");
        ApplyAndWait();
        // The number is in the file's name and not in the record, so renumbering 2 to 12 has to
        // move the same bytes to 12.button and leave nothing at 2.button.
        EXPECT_EQ(read("stations/0/12.button"), two);
        EXPECT_EQ(read("stations/0/2.button"), "<missing>");
        EXPECT_EQ(page->NavigationList()->ListCount(), rows) << "no row is removed";
        const QVResourceListRowDataPtr shown = page->CurrentRowData();
        ASSERT_TRUE(shown && shown->res);
        EXPECT_EQ(shown->resID, 12);
        QList<int64_t> buttons;
        for (int row = 0; row < page->NavigationList()->ListCount(); ++row)
            if (const auto button = std::dynamic_pointer_cast<TriggerResource>(page->NavigationList()->rowData(row)->res);
                button && button->resType == 0)
                buttons << page->NavigationList()->rowData(row)->resID;
        // Sorted because the test is about which numbers are listed and not about the place of the
        // renumbered row: 2 has to be gone and 12 has to be there once.
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttons, QList<int64_t>({1, 3, 4, 5, 6, 7, 8, 12})) << "the row lists the new number";
        ASSERT_TRUE(page->triggerPanel());
        EXPECT_EQ(page->triggerPanel()->NumberField->text(), "12");
        EXPECT_FALSE(page->touched());

        Click(Row(1, 0));
        ASSERT_TRUE(page->triggerPanel());
        ASSERT_EQ(page->triggerPanel()->record->resID, 1);
        Retype(page->triggerPanel()->NameField, "Doors");
        ApplyAndWait();
        // The name starts at byte 64 of the record: 8 bytes of header, 8 zeros, 32 bytes for eight
        // colours, 14 zeros and a 2-byte number make 64. Button 1 had no name, so "Doors" is
        // inserted there and the rest, from the closing zero on, moves back by 5 bytes.
        EXPECT_EQ(read("stations/0/1.button"), one.left(64) + "Doors" + one.mid(64));

        Click(Row(0, 0));
        ASSERT_TRUE(page->stationPanel());
        Retype(page->stationPanel()->NameField, "Front");
        ApplyAndWait();
        // The name is the first setting in the file. This is the last of three stores in a row, so
        // it also shows that the renumbering did not block the ones after it.
        EXPECT_TRUE(read("stations/0/station.cfg").startsWith("name = \"Front\";\n")) << read("stations/0/station.cfg").toStdString();
        EXPECT_FALSE(page->touched());

        // A message may be posted rather than shown at once. Handling the waiting events first
        // gives a late one the chance to be counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
        CloseShow();
    }
}

// A button file that holds no button record, in an offline project and on a controller: once read,
// its row stops saying it is loading, the user is told once which file it is, the rows after it
// are read all the same and the file is left as it was.
TEST_F(StationsEditorTest, AButtonFileHoldingNoButtonRecordIsToldAndItsRowStopsLoading)
{
    const QByteArray garbage = "not a button record";
    for (const bool onDevice : {false, true}) {
        SCOPED_TRACE(onDevice ? "on a controller" : "offline");
        ASSERT_TRUE(OpenStationZero(onDevice));
        // The file is spoilt only after station 0 has been shown, so the first listing was read
        // without trouble and the message below can come only from the second reading.
        if (onDevice)
            server.WriteFile("shows/Demo/stations/0/2.button", garbage);
        else
            project.Write("stations/0/2.button", garbage);
        // Shown afresh, the station's objects are read again.
        ASSERT_TRUE(Choose(1));
        // Going to another station and back has the objects of station 0 read anew. Choosing the
        // station already shown would not be a change.
        ASSERT_TRUE(Choose(0));

        const int two = Row(1, 1);
        ASSERT_GE(two, 0);
        EXPECT_EQ(page->NavigationList()->rowData(two)->resID, 2);
        // The row needs a third word, because the place is neither empty nor still being read: it
        // has a file that must not be taken for a free place.
        EXPECT_TRUE(page->NavigationList()->Cell(two, 0).endsWith("#UNREADABLE")) << page->NavigationList()->Cell(two, 0).toStdString();
        EXPECT_TRUE(page->NavigationList()->Cell(Row(1, 2), 0).endsWith(": #EMPTY")) << "the blank button after it was read";
        ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") >= 1; }));
        QCoreApplication::processEvents();
        // Checks the number of all messages, not just that one came, as the broken file could be
        // reported once for the row and again for the list.
        ASSERT_EQ(ScriptedUi::Instance().messages.size(), 1);
        EXPECT_EQ(ScriptedUi::Instance().messages[0].message, "Button 2 of \"Controller\" could not be read.");
        EXPECT_EQ(ScriptedUi::Instance().messages[0].explanation,
                  "Its file stations/0/2.button is not a button record; it is left as it is.");
        EXPECT_EQ(ShowFile(onDevice, "stations/0/2.button"), garbage);

        // Named and applied, it is a button record again, and its row reads its name.
        Click(two);
        ASSERT_TRUE(page->triggerPanel());
        Retype(page->triggerPanel()->NameField, "Fixed");
        ApplyAndWait();
        // Six bytes from offset 64, where the name starts: the five letters and the zero that
        // closes them. The length is given because the zero is part of the comparison.
        EXPECT_EQ(ShowFile(onDevice, "stations/0/2.button").mid(64, 6), QByteArray("Fixed\0", 6));
        EXPECT_TRUE(page->NavigationList()->Cell(Row(1, 1), 0).endsWith(": Fixed")) << page->NavigationList()->Cell(Row(1, 1), 0).toStdString();
        EXPECT_EQ(ScriptedUi::Instance().messages.size(), 1) << ScriptedUi::Instance().LastMessage().toStdString();
        CloseShow();
    }
}

// A button renumbered onto a taken number, with Overwrite, hands its record to the row of that
// number and its own row goes: one row per button, the pane shows the record under its new number,
// and a later edit of it is stored there, in an offline project and on a controller.
TEST_F(StationsEditorTest, AButtonRenumberedOntoATakenNumberLeavesOneRowForIt)
{
    for (const bool onDevice : {false, true}) {
        SCOPED_TRACE(onDevice ? "on a controller" : "offline");
        ASSERT_TRUE(OpenStationZero(onDevice));
        const auto read = [&](const QString &path) { return ShowFile(onDevice, path); };
        // The buttons section's rows: the number each lists, and whether it still holds a record.
        const auto buttonRows = [&] {
            // Asks for one item after another until the section has no more, which Row reports
            // with a negative number. A row left over without its record would show as "2 without
            // a record" and not go unnoticed.
            QStringList rows;
            for (int item = 0, row = Row(1, 0); row >= 0; row = Row(1, ++item)) {
                const QVResourceListRowDataPtr data = page->NavigationList()->rowData(row);
                rows << QString::number(data->resID) + (data->res ? "" : " without a record");
            }
            return rows;
        };
        const QByteArray two = read("stations/0/2.button");
        ASSERT_NE(two, "<missing>");
        const int rows = page->NavigationList()->ListCount();
        ASSERT_EQ(buttonRows(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));

        Click(Row(1, 1));
        ASSERT_TRUE(page->triggerPanel());
        ASSERT_EQ(page->triggerPanel()->record->resID, 2);
        Retype(page->triggerPanel()->NumberField, "5");
        // Action stands for the message's main button, labelled "Overwrite" here as checked below.
        // It is queued before Apply, which asks the question.
        ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
        ApplyAndWait();
        ASSERT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
        EXPECT_EQ(ScriptedUi::Instance().messages[0].actionText, "Overwrite");
        EXPECT_EQ(read("stations/0/5.button"), two);
        EXPECT_EQ(read("stations/0/2.button"), "<missing>");
        // Two rows were involved and one record is left. The row of number 5 takes the record of
        // button 2, and the row of 2 is removed, so the count drops by exactly one.
        EXPECT_EQ(page->NavigationList()->ListCount(), rows - 1) << "the row of button 2 is gone";
        EXPECT_EQ(buttonRows(), QStringList({"1", "3", "4", "5", "6", "7", "8"}));
        ASSERT_TRUE(page->triggerPanel());
        EXPECT_EQ(page->triggerPanel()->record->resID, 5);
        EXPECT_EQ(page->triggerPanel()->NumberField->text(), "5");
        EXPECT_FALSE(page->touched());

        Retype(page->triggerPanel()->NameField, "Exit");
        ApplyAndWait();
        // The expected bytes come from the old button 2, not the old button 5, which was
        // overwritten. The new name goes in at byte 64 as before.
        EXPECT_EQ(read("stations/0/5.button"), two.left(64) + "Exit" + two.mid(64));
        EXPECT_EQ(read("stations/0/2.button"), "<missing>");
        EXPECT_EQ(page->NavigationList()->ListCount(), rows - 1);

        QCoreApplication::processEvents();
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1) << ScriptedUi::Instance().LastMessage().toStdString();
        CloseShow();
    }
}

// Leaving a row is a store of its own: a click on another row writes the edit of the row shown
// before, without Apply. Here button 1 is edited and contact 2 is clicked, and the name has to end
// up in 1.button and not in the contact.
TEST_F(StationsEditorTest, ChoosingAnotherRowStoresTheEditsOfTheRowShownBefore)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(0));
    Click(Row(1, 0));
    ASSERT_TRUE(page->triggerPanel());
    Retype(page->triggerPanel()->NameField, "Doors");
    ASSERT_TRUE(page->touched());
    Click(Row(2, 1));
    ASSERT_TRUE(waitUntil([&] {
        TriggerResource stored(1);
        stored.StringValue(ReadProjectFile("stations/0/1.button"));
        return stored.name == "Doors";
    }));
    ASSERT_TRUE(page->triggerPanel());
    EXPECT_EQ(page->triggerPanel()->record->resID, 2);
    // The type is checked as well as the number, since button 2 and contact 2 share the number 2
    // and differ only in type.
    EXPECT_EQ(page->triggerPanel()->record->resType, 1);
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(page->NavigationList()->Cell(Row(1, 0), 0), "0001/-1: Doors");
}

// A row whose new read failed shows what was read before; its Apply reads the card all the same and
// lays the edit over the newer record found there, asking nothing.
TEST_F(StationsEditorTest, ARowThatCouldNotBeReadAgainIsAppliedOverWhatTheCardHoldsNow)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(0));
    const QString file = "stations/0/1.button";
    const auto nameOnDisk = [&] {
        TriggerResource stored(1);
        stored.StringValue(ReadProjectFile(file));
        return stored.name;
    };
    // The record, to be read again, cannot be read when its row is chosen (its entry is there, a
    // link to nothing: not a file that has gone); then a newer one appears.
    ASSERT_TRUE(QFile::remove(project.dir.filePath(file)));
    // The link keeps the name in the folder while opening it fails. That tells a failed read from
    // a file that has gone, which would turn the row into an empty place.
    ASSERT_TRUE(QFile::link(project.dir.filePath("stations/0/1.nowhere"), project.dir.filePath(file)));
    const int row = Row(1, 0);
    // The mark is what makes the click read the file again. Without it the row would be shown from
    // memory and the failing read would not take place.
    page->NavigationList()->rowData(row)->dirty = true;
    Click(row);
    ASSERT_TRUE(page->triggerPanel());
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }));
    // The saved copy still holds the record from the first reading, as the failed one brought
    // nothing to replace it. The newer record is built from it, with another name.
    const QByteArray shown = page->NavigationList()->rowData(row)->resCopy->StringValue();
    // Another client's record, another kind of button under another name.
    TriggerResource newer(1);
    newer.StringValue(shown);
    newer.resType = 0;
    newer.name = "Newer";
    ASSERT_NE(newer.StringValue(), shown);
    // The link has to go before the new file is written, since a write through it would create the
    // file it points to and leave the link in place.
    ASSERT_TRUE(QFile::remove(project.dir.filePath(file)));
    project.Write(file, newer.StringValue());

    Retype(page->triggerPanel()->NameField, "Doors");
    ScriptedUi &ui = ScriptedUi::Instance();
    // The failed read may already have told the user something, so later messages are counted from
    // here.
    const qsizetype told = ui.CountOf("message");
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    // The name typed by the user wins over "Newer", because it is the field that was edited. The
    // rest of the record comes from the card as it is at the time of Apply.
    ASSERT_TRUE(waitUntil([&] { return nameOnDisk() == "Doors" && Quiet(); }));
    EXPECT_EQ(ui.CountOf("message"), told) << ui.LastMessage().toStdString();
    TriggerResource stored(1);
    stored.StringValue(ReadProjectFile(file));
    EXPECT_EQ(stored.resType, 0) << "the other client's kind of button stays";
    EXPECT_FALSE(page->touched());
}

// The read of a chosen row still to be read that comes after the user has typed keeps the edits; what
// it found on the card becomes what Revert goes back to.
TEST_F(StationsEditorTest, AChosenRowReadAfterEditsKeepsThemAndRevertGoesToTheFileAsItIsNow)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(0));
    const QString file = "stations/0/1.button";
    // Changed on the card since the list read it, and to be read again.
    TriggerResource newer(1);
    newer.resType = 0;
    newer.name = "Newer";
    project.Write(file, newer.StringValue());
    // The list still holds the older record. The mark makes the click start a read, whose answer
    // brings "Newer".
    page->NavigationList()->rowData(Row(1, 0))->dirty = true;

    Click(Row(1, 0));
    ASSERT_TRUE(page->triggerPanel());
    // Offline replies are delivered later through the event loop, so the panel is already open
    // with the old record while the read is pending. If the reply had come already, the typing
    // below would follow it and the case would not be tested.
    ASSERT_GT(project.device->PendingOfflineReplies(), 0) << "the read is still to come";
    Retype(page->triggerPanel()->NameField, "Doors");
    ASSERT_TRUE(waitUntil([&] { return project.device->PendingOfflineReplies() == 0 && Quiet(); }));
    // The replies being in does not mean that everything they set off has run; calls posted by
    // them are let through before the panel is checked.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(page->triggerPanel()->NameField->Text(), "Doors") << "the edit is kept";
    EXPECT_TRUE(page->touched());

    QTest::mouseClick(page->RevertButton(), Qt::LeftButton);
    // Revert gives "Newer" and not the empty name the panel first showed. The late read replaced
    // the row's saved copy but left the edited record alone.
    EXPECT_EQ(page->triggerPanel()->NameField->Text(), "Newer");
    EXPECT_FALSE(page->touched());
}

// A read of the chosen row asked for before its edits were stored answers with the file as it was:
// the panel and the row keep what was stored.
TEST_F(StationsEditorTest, AReadAskedForBeforeAStoreDoesNotUndoIt)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(0));
    const QString file = "stations/0/1.button";
    const int row = Row(1, 0);
    // Sets up the order that matters here: the read is asked for by the click, the name is typed
    // and stored, and only the checks at the end look at what the old answer did.
    page->NavigationList()->rowData(row)->dirty = true;
    Click(row);
    ASSERT_TRUE(page->triggerPanel());
    ASSERT_GT(project.device->PendingOfflineReplies(), 0) << "the read is still to come";
    Retype(page->triggerPanel()->NameField, "Foyer");
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    // Waits for the store and for the pending reads together. Stopping at the stored name could
    // end the test before the old answer arrives, which is the one that might undo the edit.
    ASSERT_TRUE(waitUntil([&] {
        TriggerResource stored(1);
        stored.StringValue(ReadProjectFile(file));
        return stored.name == "Foyer" && project.device->PendingOfflineReplies() == 0 && Quiet();
    }));
    ASSERT_TRUE(PostedCallsDone());
    ASSERT_TRUE(page->triggerPanel());
    EXPECT_EQ(page->triggerPanel()->NameField->Text(), "Foyer");
    // The row's record is checked as well as the panel, since either could have been put back to
    // the older file without the other.
    EXPECT_EQ(std::dynamic_pointer_cast<TriggerResource>(page->NavigationList()->rowData(row)->res)->name, "Foyer");
    EXPECT_FALSE(page->touched());
}

// Calls the folder's failure handler directly with three failures, of which only the last may be
// told: its own folder not found, another station's folder refused, and its own folder refused
// with 500.
TEST_F(StationsEditorTest, AButtonListingThatFailsIsToldOnceOverTheWindow)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(3));
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }));
    // The folder of the page now shown, such as stations/3/p1/. The handler compares it with the
    // folder it is asked about, so it has to match to the final slash.
    const QString folder = QStringLiteral("stations/3/p%1/").arg(page->CurrentPageID());
    ScriptedUi &ui = ScriptedUi::Instance();
    const qsizetype told = ui.CountOf("message");
    // A folder that is not there holds no buttons; a listing of another station says nothing of this one.
    page->buttonFolder()->ListingFailed(folder, RequestOutcome::Refusal(DeviceCodes::NotFound));
    page->buttonFolder()->ListingFailed("stations/1/", RequestOutcome::Refusal(500));
    page->buttonFolder()->ListingFailed(folder, RequestOutcome::Refusal(500));
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == told + 1; }));
    EXPECT_EQ(ui.LastMessage(), "The buttons of station 3 could not be listed; some may be missing from the list.");
    EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(500));
    // The message belongs to the editor window whose page failed and not to whichever window
    // happens to be in front.
    EXPECT_EQ(ui.messageWindows.last(), window);
    // The wait above ends at the first message. Letting the posted calls run shows that the other
    // two failures do not add one late.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ui.CountOf("message"), told + 1);
}

// A layout is saved by its own editor, which answers later, so the page cannot simply store it and
// move on as it does for the other panels. It asks for the save, remembers the clicked row and
// opens it when the layout reports that it has been saved.
TEST_F(StationsEditorTest, AChangedLayoutIsSavedBeforeTheChosenRowOpens)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(1));
    Click(Row("Layout"));
    // The page drops the layout panel once the save is done, possibly destroying it. A QPointer
    // turns null then, where a plain pointer would be left dangling.
    QPointer<LayoutEditorPanel> layout = page->layoutPanel();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->station(), 1);
    EXPECT_EQ(page->CurrentRowData(), nullptr);
    // Stands for an edit in the layout editor, which reports changes through this signal.
    emit layout->Touched(true);
    ASSERT_TRUE(page->touched());

    Click(Row(1, 4));
    EXPECT_EQ(layout->applyCount, 1);
    // This flag is the page's memory of the click between the request and the answer. It has to be
    // cleared by the answer, or a later save would jump to a row again.
    EXPECT_TRUE(page->reselectRowAfterLayoutSave());
    EXPECT_EQ(page->layoutPanel(), layout.data()) << "the button waits for the save";
    EXPECT_EQ(page->triggerPanel(), nullptr);

    // Stands for the end of the save. The steps up to here have run without it, so the button's
    // panel opening only now shows that the page really waited.
    emit layout->LayoutSaved();
    EXPECT_FALSE(page->reselectRowAfterLayoutSave());
    ASSERT_TRUE(page->triggerPanel());
    EXPECT_EQ(page->triggerPanel()->record->resID, 5);
    EXPECT_EQ(page->layoutPanel(), nullptr);
    EXPECT_FALSE(page->touched());
    // If the panel has been destroyed its count can no longer be read, and 1 is put in its place;
    // if it is still there, it must not have been asked to save a second time.
    EXPECT_EQ(layout ? layout->applyCount : 1, 1);
}

// A changed layout left for another station or page chosen in its menu is saved first, the menu
// naming the layout's own meanwhile, and the choice is followed once the save is reported. A save
// the card refuses is told, and the layout stays shown with its edit, to apply; closing asks about it.
struct LayoutLeft {
    const char *name;
    int64_t station;
    // Another page of the station chosen, rather than another station.
    bool page;
    // The number to choose in the menu: a page number where page is true, otherwise a station
    // number. The two are told apart by that flag alone, as both sets of cases use 2.
    int64_t other;
    // The show path of the file that the layout is stored in. A station without pages uses number
    // 0, as in stations/1/html/0.layout, and a paged one the number of its page.
    QString layout;
    bool refused;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// LayoutLeft. Without it a failure would print the struct as raw bytes and not as its name.
void PrintTo(const LayoutLeft &left, std::ostream *out)
{
    *out << left.name;
}

const LayoutLeft kLayoutsLeft[] = {
    {"ForStation", 1, false, 2, "stations/1/html/0.layout", false},
    {"RefusedForStation", 1, false, 2, "stations/1/html/0.layout", true},
    {"ForPage", TestShow::kPagedStation, true, 2, "stations/3/html/1.layout", false},
    {"RefusedForPage", TestShow::kPagedStation, true, 2, "stations/3/html/1.layout", true},
};

// Runs each way of leaving a layout on a project folder and on a controller, the bool of the
// parameter choosing the controller. The helpers hide that difference, so the test body reads and
// blocks files by their show path in both.
class StationsLayoutLeftTest : public StationsEditorTest,
                               public testing::WithParamInterface<std::tuple<LayoutLeft, bool>> {
protected:
    const LayoutLeft &L() const { return std::get<0>(GetParam()); }
    bool OnDevice() const { return std::get<1>(GetParam()); }
    // The place on this computer's disk where the show path ends up. The fake controller's card is
    // a local folder too, so files can be checked and blocked without going through the device.
    QString Local(const QString &path) const
    {
        return OnDevice() ? server.SdCard() + "/shows/Demo/" + path : project.dir.filePath(path);
    }
    QByteArray Stored(const QString &path) const
    {
        QFile file(Local(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    // The number in the menu that the case is about, to be compared with the layout's own before
    // the save and with the chosen one after it.
    int64_t Shown() const { return L().page ? page->CurrentPageID() : page->CurrentStationID(); }
};

TEST_P(StationsLayoutLeftTest, AChangedLayoutIsSavedBeforeTheChoiceIsFollowed)
{
    const LayoutLeft &l = L();
    PageResource second(2);
    // Station 3 has only page 1 in the test show, so a second page is written before the window
    // opens. The station cases get the file as well and do not use it.
    ASSERT_TRUE(OpenWithFile(OnDevice(), "stations/3/p2/0.page", second.StringValue()));
    ASSERT_TRUE(Choose(l.station));
    ASSERT_TRUE(waitUntil([&] { return (!l.page || page->CurrentPageID() == 1) && Quiet(); }));
    Click(Row("Layout"));
    QPointer<LayoutEditorPanel> layout = page->layoutPanel();
    ASSERT_TRUE(layout);
    const int64_t own = Shown();
    // The message by which the layout's web page reports a change. Going through the real handler,
    // unlike an emitted signal, also covers the way from the message to the page's touched state.
    layout->WebsocketDataReceivedHandler(R"({"command":"touched"})");
    ASSERT_TRUE(page->touched());
    // A folder where the layout goes: no store can replace it.
    if (l.refused)
        ASSERT_TRUE(QFile::remove(Local(l.layout)) && QDir().mkpath(Local(l.layout + "/keep")));

    if (l.page)
        Pick(page->PageMenu(), int(page->PageMenu()->RowWithID(l.other)));
    else
        Pick(page->StationMenu(), page->StationMenu()->RowWithID(l.other, {}, 0));
    EXPECT_EQ(layout->applyCount, 1) << "the layout is asked to save";
    // The menu is put back to the layout's own number while the save is under way. Otherwise it
    // would name station 2 over a layout that still belongs to station 1.
    EXPECT_EQ(Shown(), own) << "the menu names the layout's own while it saves";
    EXPECT_EQ(page->layoutPanel(), layout.data());
    EXPECT_TRUE(page->touched());

    // The page editor's answer: the layout it holds.
    const QByteArray edited = "{ \"background\":\"#123\", \"controls\":[] }\n";
    // The layout travels as a string inside the JSON command, not as nested objects, so its spaces
    // and its line end are kept. That is why the stored file can be compared byte for byte with
    // what was sent.
    layout->WebsocketDataReceivedHandler(
        QString::fromUtf8(QJsonDocument(QJsonObject{{"command", "save_layout"}, {"data", QString::fromUtf8(edited)}})
                              .toJson(QJsonDocument::Compact)));
    ScriptedUi &ui = ScriptedUi::Instance();
    if (!l.refused) {
        // Only the report of the finished save makes the page go on to the chosen station or page,
        // so the menu's number changes here and not at the click.
        ASSERT_TRUE(waitUntil([&] { return Shown() == l.other && Quiet(); }));
        EXPECT_EQ(Stored(l.layout), edited);
        EXPECT_FALSE(page->touched());
        EXPECT_FALSE(page->ApplyButton()->isEnabled());
        EXPECT_EQ(layout ? layout->applyCount : 1, 1);
        EXPECT_EQ(ui.CountOf("message"), 0) << ui.LastMessage().toStdString();
        // The accepted save ends here; what follows is about a store that was refused.
        return;
    }
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && Quiet(); })) << ui.LastMessage().toStdString();
    const QString notStored = l.page ? QStringLiteral("The layout of page 1 of \"Foyer Screen\" could not be stored")
                                     : QStringLiteral("The layout of \"Lobby\" could not be stored");
    EXPECT_TRUE(ui.LastMessage().startsWith(notStored))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(Shown(), own);
    EXPECT_EQ(page->layoutPanel(), layout.data()) << "the layout stays, with its edit";
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    EXPECT_EQ(QFileInfo(Local(l.layout)).isDir(), true);
    // The obstacle is taken away before the window is closed. A store tried while closing would
    // now succeed and leave a file, so finding none at the end shows that closing did not write
    // the layout.
    ASSERT_TRUE(QDir(Local(l.layout)).removeRecursively());
    // The question names the show: "Demo" on the controller, and the folder's own name for a
    // project on disk.
    EXPECT_EQ(AskedOnClosing(window, [&] { return Quiet(); }),
              QStringLiteral("Close \"%1\" without the changes that could not be stored?")
                  .arg(OnDevice() ? QStringLiteral("Demo") : QFileInfo(project.dir.path()).fileName()));
    EXPECT_EQ(Stored(l.layout), "<none>") << "nothing stored at the closing";
}

// Four cases on two kinds of show make 8 tests. The names are built from letters and underscores,
// as GoogleTest requires, and read for example RefusedForPage_Controller.
INSTANTIATE_TEST_SUITE_P(Menus, StationsLayoutLeftTest, testing::Combine(testing::ValuesIn(kLayoutsLeft), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<LayoutLeft, bool>> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Controller" : "_ProjectFolder");
                         });

// Cut needs an object whose place can disappear. A button of a freely numbered station can be cut
// and copied, the objects of a station with fixed counts can only be copied, and the rows of
// section 0 allow neither.
TEST_F(StationsEditorTest, CutAndCopyFollowTheSelectedRow)
{
    ASSERT_TRUE(Open());
    struct Case {
        const char *what;
        int64_t station;
        const char *row; // a section-0 row's text, "" for the object row, "none" for no selection
        int64_t section;
        int item;
        bool cut;
        bool copy;
    };
    const Case cases[] = {
        {"nothing", 0, "none", 0, 0, false, false},
        {"station settings", 0, "Station Settings", 0, 0, false, false},
        {"button of fixed station", 0, "", 1, 0, false, true},
        {"contact", 0, "", 2, 3, false, true},
        {"output", 0, "", 3, 0, false, true},
        {"port", 0, "", 4, 1, false, true},
        {"button of free station", TestShow::kPagedStation, "", 1, 0, true, true},
        {"layout", TestShow::kPagedStation, "Layout", 0, 0, false, false},
    };
    platform::MenuModel &menu = platform::MenuModel::Shared();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Choose(c.station));
        ASSERT_TRUE(waitUntil([&] { return Row(1, 0) >= 0 && Quiet(); }));
        // The text is turned into a QString for the comparison, since comparing two plain
        // character pointers would compare addresses and not letters.
        if (QString(c.row) == "none")
            page->NavigationList()->setSelectedRow(-1);
        else
            page->NavigationList()->setSelectedRow(*c.row ? Row(c.row) : Row(c.section, c.item));
        page->NavigationList()->setFocus();
        // Paste is switched on beforehand, because the check is that the page leaves the item
        // alone. The first case, with no row selected, shows it for a list without a selection
        // too.
        menu.SetEnabled("EditPaste", true);
        platform::MenuDispatcher::EnableMenuItems(window);
        EXPECT_EQ(menu.IsEnabled("EditCut"), c.cut);
        EXPECT_EQ(menu.IsEnabled("EditCopy"), c.copy);
        EXPECT_TRUE(menu.IsEnabled("EditPaste")) << "left as it was";
    }
}

TEST_F(StationsEditorTest, CuttingAButtonTakesItsFileAndRowAndLeavesTheOtherRows)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return Row(1, 0) >= 0 && Quiet(); }));
    Press(page->ResourceAddButton());
    ASSERT_TRUE(waitUntil([&] { return ProjectHas("stations/3/p1/2.button") && Row(1, 1) >= 0 && Quiet(); }));
    // The first four rows, read before the cut. A cut that removed a row by the wrong position
    // would most likely hit these, so two of them are compared again at the end.
    const QStringList before = {page->NavigationList()->Cell(0, 0), page->NavigationList()->Cell(1, 0),
                                page->NavigationList()->Cell(2, 0), page->NavigationList()->Cell(3, 0)};

    Click(Row(1, 0));
    ASSERT_TRUE(page->triggerPanel());
    page->NavigationList()->setFocus();
    ASSERT_TRUE(platform::MenuDispatcher::Choose("EditCut", window));
    ASSERT_TRUE(waitUntil([&] { return !ProjectHas("stations/3/p1/1.button"); }));
    const std::unique_ptr<ResourceBundle> bundle = ResourceBundle::GetFromClipboard();
    ASSERT_TRUE(bundle);
    ASSERT_EQ(bundle->res.size(), 1);
    // The bundle keeps the number beside the record, because the record's bytes do not contain it.
    // A paste needs it to ask for the same place again.
    EXPECT_EQ(bundle->resID.value(0), 1);
    // The expected button is built from scratch with the name and function that button 1 has in
    // the test show, so the clipboard is compared with a known record and not with the page's own
    // copy.
    TriggerResource start(1);
    start.name = "Start";
    start.fn = TriggerResource::kRuleList;
    EXPECT_EQ(bundle->res[0]->StringValue(), start.StringValue()) << "the cut button is on the clipboard";
    // Its row has gone; the station's own rows and the other button stay.
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }));
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(page->NavigationList()->Cell(0, 0), before[0]);
    EXPECT_EQ(page->NavigationList()->Cell(3, 0), before[3]);
    // Button 2 has moved up into item 0. Its number is unchanged, as cutting a freely numbered
    // button does not renumber those after it.
    EXPECT_EQ(page->NavigationList()->rowData(Row(1, 0))->resID, 2);
    EXPECT_LT(Row(1, 1), 0);
    EXPECT_TRUE(ProjectHas("stations/3/p1/2.button"));
    EXPECT_EQ(ScriptedUi::Instance().beeps, 0);
}

// ---------------------------------------------------------------- paste

TEST_F(StationsEditorTest, PastedObjectsAreCheckedAgainstTheStationAndStoredAtOnce)
{
    // 5: fixed counts with one output; 7: paged, buttons numbered freely, page 2 shown; 8: free
    // buttons 1-5 with contacts and outputs 1-2; 9: free, only button 3, contacts 1-4.
    WriteStationFolder(project, FixedStation(5, "Hall", 8, 8, 1, 0), {});
    // The -1 makes the buttons of this paged station free, and the two contacts are counted. They
    // lie beside the page folders, so a contact pasted while page 2 is shown still goes to
    // stations/7.
    StationResource paged = FixedStation(7, "Screen", -1, 2, 0, 0);
    paged.hasPages(true);
    project.Write("stations/7/p1/0.page", PageResource(1).StringValue());
    project.Write("stations/7/p2/0.page", PageResource(2).StringValue());
    WriteStationFolder(project, paged, {Button(1, {}, "p2/")});
    WriteStationFolder(project, FixedStation(8, "Gate", -1, 2, 2, 0),
                       {Button(1), Button(2), Button(3), Button(4), Button(5), Contact(1), Contact(2), Output(1), Output(2)});
    WriteStationFolder(project, FixedStation(9, "Yard", -1, 4, 0, 0),
                       {Button(3), Contact(1), Contact(2), Contact(3), Contact(4)});

    using Answer = platform::MessageAnswer;
    struct Case {
        const char *what;
        int64_t station;
        std::shared_ptr<Resource> pasted;
        // Without a value no answer is queued, and the case then also expects no message. An
        // answer is given even for a refusal, to show that agreeing to the message does not make
        // the paste go through.
        std::optional<Answer> answer; // to the message, when there is one
        const char *message;     // empty: no message
        const char *explanation;
        const char *alternate;
        const char *stored;      // the file that holds the pasted record afterwards; empty: none
        int beeps;
    };
    // "Paste as New" has to clear the contacts' numbers as well as the buttons'. Station 8 has
    // buttons 1 to 5, so a pasted button 3 becomes 6. Station 9 has just button 3 but contacts 1
    // to 4, so it becomes 5 and not 4. A fixed station is offered only replacing, as for contact 8
    // of station 0.
    const Case cases[] = {
        {"button beyond the count", 1, Button(9, "Nine"), Answer::Action, "Button 9 cannot be pasted.",
         "This station only has 8 buttons.", "", "", 0},
        {"output beyond one", 5, Output(2, "Two"), Answer::Action, "Output 2 cannot be pasted.",
         "This station only has 1 output.", "", "", 0},
        {"contact without contacts", 1, Contact(1, "One"), Answer::Action, "Contact 1 cannot be pasted.",
         "This station does not have any contacts.", "", "", 0},
        {"port without ports", 1, Port(1, "One"), Answer::Action, "Port 1 cannot be pasted.",
         "This station does not have any ports.", "", "", 0},
        {"contact at the count, replaced", 0, Contact(8, "Eight"), Answer::Action, "Contact 8 already exists.",
         "Do you want to replace it with the one being pasted?", "", "stations/0/8.contact", 0},
        {"contact clash cancelled", 0, Contact(2, "Two"), Answer::Cancel, "Contact 2 already exists.",
         "Do you want to replace it with the one being pasted?", "", "", 0},
        {"button pasted as new after 5", 8, Button(3, "Three"), Answer::Alternate, "Button 3 already exists.",
         "Do you want to replace it with the one being pasted, or paste as a new button?", "Paste as New",
         "stations/8/6.button", 0},
        {"button with a free number", 8, Button(9, "Nine"), std::nullopt, "", "", "", "stations/8/9.button", 0},
        {"button pasted as new after contact 4", 9, Button(3, "Three"), Answer::Alternate, "Button 3 already exists.",
         "Do you want to replace it with the one being pasted, or paste as a new button?", "Paste as New",
         "stations/9/5.button", 0},
        {"button into page 2", 7, Button(4, "Four"), std::nullopt, "", "", "", "stations/7/p2/4.button", 0},
        // Its place was read as having no file: there is nothing to replace, and nothing is asked.
        {"contact into an empty place beside the pages", 7, Contact(1, "One"), std::nullopt, "", "", "",
         "stations/7/1.contact", 0},
        {"a cue", 0, std::make_shared<CueResource>(100), std::nullopt, "", "", "", "", 1},
    };
    ASSERT_TRUE(Open());
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Choose(c.station));
        if (c.station == 7) {
            ASSERT_TRUE(waitUntil([&] { return page->PageMenu()->PageCount() == 2 && Quiet(); }));
            // The buttons of station 7 go to the page shown, so page 2 is chosen and its rows are
            // waited for before the paste. The contact case takes the same way, to show that
            // contacts do not follow the page.
            Pick(page->PageMenu(), int(page->PageMenu()->RowWithID(2)));
            ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 2 && Row(1, 0) >= 0 && Quiet(); }));
        }
        ResourceBundle bundle;
        // The number and type are handed over beside the record, as the stored bytes hold neither.
        // The clipboard then carries everything the paste needs to find its place.
        bundle.AddResource(c.pasted, c.pasted->resID, c.pasted->resType);
        bundle.CopyToClipboard();
        // The files directly in the station's folder; page folders are not among them. The cases
        // that store nothing compare this list again afterwards.
        const QStringList before = QDir(project.dir.filePath(QStringLiteral("stations/%1").arg(c.station)))
                                       .entryList(QDir::Files);
        // Cleared after the station has been chosen and before the answer is queued, so the beeps
        // and messages counted below belong to the paste alone.
        ui.Reset();
        if (c.answer)
            ui.messageAnswers.enqueue(*c.answer);
        page->NavigationList()->setFocus();
        ASSERT_TRUE(platform::MenuDispatcher::Dispatch("EditPaste", window));
        EXPECT_EQ(ui.beeps, c.beeps);
        if (*c.message) {
            ASSERT_EQ(ui.messages.size(), 1);
            EXPECT_EQ(ui.messages[0].message, c.message);
            EXPECT_EQ(ui.messages[0].explanation, c.explanation);
            EXPECT_EQ(ui.messages[0].alternateText, c.alternate);
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
        }
        if (*c.stored) {
            // Each case that names a stored file pastes a button or a contact, so the cast has to
            // succeed, and the name used in the expected bytes comes from it.
            const auto trigger = std::dynamic_pointer_cast<TriggerResource>(c.pasted);
            ASSERT_TRUE(trigger);
            // A new trigger's record: "T", "2", no function, the parameter given as text, no colours
            // (black, clear), the rules from 1, none of them; then the name, an empty parameter and
            // the seven empty strings after it. The kind is the file's extension, not in the record.
            QByteArray record = Bytes({'T', '2', 0xFF, 0, 0, 0, 0, 0x80}) + Zeros(8);
            for (int colour = 0; colour < 8; ++colour)
                record += Bytes({0, 0, 0, 0xFF});
            record += Zeros(14) + Bytes({1, 0}) + trigger->name.toUtf8() + Zeros(1 + 1 + 7);
            // The whole file is compared while waiting, so a file that is there but not yet
            // completely written does not end the wait.
            ASSERT_TRUE(waitUntil([&] { return ReadProjectFile(c.stored) == record; }));
            const QVResourceListRowDataPtr shown = page->CurrentRowData();
            ASSERT_TRUE(shown && shown->res);
            EXPECT_EQ(shown->res->StringValue(), c.pasted->StringValue()) << "the pasted row is chosen and shown";
            // For a button pasted as new the record has been given its new number: the row of
            // stations/8/6.button must hold a record whose file name is 6.button, not 3.button.
            // The slash keeps 16.button from passing for 6.button.
            EXPECT_TRUE(QString(c.stored).endsWith(u'/' + shown->res->FileName())) << "under its final number";
            EXPECT_EQ(page->NavigationList()->selectedRow(), page->NavigationList()->RowWithResource(shown->res));
            EXPECT_FALSE(page->touched());
        } else {
            // Nothing is expected to happen here, so there is no result to wait for. Calls already
            // posted are let through instead, so that a write they start would have its chance to
            // show.
            ASSERT_TRUE(PostedCallsDone());
            EXPECT_EQ(QDir(project.dir.filePath(QStringLiteral("stations/%1").arg(c.station))).entryList(QDir::Files),
                      before);
        }
    }
}

TEST_F(StationsEditorTest, APasteWithNoStationChosenOnlyBeeps)
{
    ASSERT_TRUE(Open());
    // Takes the selection out of the station menu, which leaves the page without a current station
    // although the menu still has rows.
    page->StationMenu()->itemIndex(-1);
    ASSERT_EQ(page->CurrentStationID(), -1);
    ResourceBundle bundle;
    bundle.AddResource(Button(2, "Two"), 2, 0);
    bundle.CopyToClipboard();
    page->NavigationList()->setFocus();
    ASSERT_TRUE(platform::MenuDispatcher::Dispatch("EditPaste", window));
    // One beep and no message: with no station there is nothing to check the object against, so
    // the paste is refused before any question about numbers or counts.
    EXPECT_EQ(ScriptedUi::Instance().beeps, 1);
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty());
    // Station 0 has a button 2 without a name. Had the paste gone to the controller's own station
    // for want of a chosen one, the file would now carry the name "Two".
    TriggerResource onDisk(2);
    onDisk.StringValue(ReadProjectFile("stations/0/2.button"));
    EXPECT_TRUE(onDisk.name.isEmpty());
}

} // namespace
