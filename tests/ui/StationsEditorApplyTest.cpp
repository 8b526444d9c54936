// The Stations page storing its edits through its file queue: the exact requests of an apply on a
// device, the edits it refuses, a failed step, the pages of a station, and a station shown without
// its web folder.
#include <QApplication>
#include <algorithm>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <gtest/gtest.h>

#include "DMXPageTesting.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "RecordBytes.h"
#include "StationFileBytes.h"
#include "StationsPageTesting.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WebDAVServer.h"
#include "controls/ColorPropertyButton.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "platform/ListBox.h"
#include "device/FileQueueItem.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/forms/PagePropertiesPanel.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "model/PageResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/ScrollContainer.h"

namespace {

using namespace EditorWindowTesting;
using UiTesting::TheApp;

// Base for nearly all the suites below. Its helpers work on members inherited from
// StationsPageTest: page is the editor page under test, fake the device that logs requests, server
// the card behind it, and project the local folder used when no device is opened. A new helper has
// to state which of the two stores it reads, because a test opened with Open() leaves its results
// in the project folder and one opened with OpenOnDevice() leaves them on the server.
class StationsApplyTest : public StationsPageTest {
protected:
    // Returns false when the menu has no row for the station, so callers wrap it in ASSERT_TRUE
    // and stop there. A station whose row is already selected is not chosen a second time; the
    // call then just waits for the page to settle. That makes it usable both as a real change of
    // station and as a check that the page has come to rest.
    bool Choose(int64_t station)
    {
        const int row = page->StationMenu()->RowWithID(station, {}, 0);
        if (row < 0)
            return false;
        // ChooseMenuRow gives no result to test, and a fatal assertion inside a helper returns
        // from that helper alone. HasFatalFailure is therefore consulted afterwards, so that a
        // failed choice ends here instead of running into the fifteen-second wait. It reports on
        // the whole current test, so an earlier fatal failure would also make this return false.
        if (page->StationMenu()->ListIndex() != row) {
            UserChoices::ChooseMenuRow(page->StationMenu(), station);
            if (testing::Test::HasFatalFailure())
                return false;
        }
        // Both conditions are needed. The page can name the new station while its files are still
        // being read, and a test that went on at that moment would mix late reads and repairs with
        // the requests it wants to count.
        return waitUntil([&] { return page->CurrentStationID() == station && Quiet(); }, 15000);
    }

    // The station shown, edited and reported as its panel would: kept for the edits its controls do
    // not make, a button count the station's type does not offer (six or seven on an eight-button
    // station), a type without its style, a count without contacts.
    std::shared_ptr<StationResource> EditStation(const std::function<void(StationResource &)> &edit)
    {
        // The cast gives null when the selected row holds something other than a station, and edit
        // would then be handed a null reference, so a station must be selected first. The object
        // is the row's own record, not a copy: the edit is already in the menu's data when
        // DataChanged is emitted, and the returned pointer lets a caller look at that same record
        // later.
        auto station = std::dynamic_pointer_cast<StationResource>(page->StationMenu()->SelectedRowData()->res);
        edit(*station);
        // Emitting the panel's signal from outside stands in for the panel reporting a change. It
        // needs stationPanel() to be non-null, which is why callers check the panel, or have just
        // chosen a station, before editing this way.
        emit page->stationPanel()->DataChanged(station, false);
        return station;
    }

    // The user's edits in the station's panel: text typed over a field's, a row chosen in a menu's
    // open list, a box clicked (a colour is keyed with UserChoices::KeyColour).
    static void Retype(SuperTextField *field, const QString &text)
    {
        // The text is replaced key by key, so the field goes through the same handlers as for a
        // person typing. Backspace on the full selection clears the old text first; with an empty
        // text no further key is sent and the field is left empty. Focus comes first because
        // selection and keys are meant for the field that has it.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // An overload beside Choose(int64_t): with a menu as its first argument it picks an entry of a
    // form's popup, with a number alone it picks a station. The popup version returns nothing and
    // does not wait for the page, so a test that depends on later requests has to wait by itself.
    static void Choose(SuperPopupMenu *menu, int64_t id) { DMXPageTesting::ChooseRow(menu, id); }
    // QTest clicks the centre of the widget when no point is given. The explicit point near the
    // left edge replaces that, so the click does not depend on how wide the checkbox is laid out.
    static void Click(SuperCheckbox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 10)); }

    // What was written on the device since from: the method and the path below the show, and the
    // commands.
    QStringList Writes(qsizetype from) const
    {
        // Turns the device's request log into short lines that can be compared as a list, order
        // included. Reads and listings are left out, and so are requests outside the show, such as
        // the /set.cgi colour preview. Passing an earlier log size as from limits the answer to
        // what followed; passing 0 covers everything since the device was started.
        QStringList writes;
        for (qsizetype i = from; i < fake.requests.size(); ++i) {
            const FakeDevice::Request &request = fake.requests[i];
            const QString target = QString::fromUtf8(request.target);
            // Commands are tested first because they are sent with GET and would otherwise be
            // dropped by the filter on methods below. They are kept as the full target, query
            // included, so that a test can tell a reload of the stations from another command.
            if (target.startsWith("/exe.cgi"))
                writes << target;
            else if (request.method != "GET" && request.method != "PROPFIND" &&
                     target.startsWith("/sdcard/shows/Demo/"))
                writes << QString::fromUtf8(request.method) + u' ' + target.mid(19);
        }
        // The 19 characters cut off are the length of "/sdcard/shows/Demo/". A PUT to
        // /sdcard/shows/Demo/stations/1/station.cfg is thus listed as "PUT
        // stations/1/station.cfg". For a MOVE the line holds the source alone, since the
        // destination is not part of the request's target; tests check that separately on the
        // card.
        return writes;
    }
    // The reload command ends a run that changed stations on the device, and the queue must also
    // have gone idle, so that the reply was handled. The from index matters: an earlier reload in
    // the log would satisfy the wait at once and the writes would be compared before they were
    // made.
    bool Reloaded(qsizetype from) const
    {
        return Writes(from).contains("/exe.cgi?usr=-1&cmd=LOAD+STATIONS") && !page->fileQueue().Busy();
    }

    StationResource StoredStation(int64_t number) const
    {
        // Reads the record back from the project folder, which suits tests opened with Open().
        // Device tests parse the server's file themselves. StringValue with an argument parses the
        // bytes into the resource; without one it produces them.
        StationResource stored(number);
        stored.StringValue(ReadProjectFile(QStringLiteral("stations/%1/station.cfg").arg(number)));
        return stored;
    }
};

// ---------------------------------------------------------------- on a device: the exact requests

TEST_F(StationsApplyTest, FewerButtonsAreAskedAboutThenStoredFileByFileBeforeTheReload)
{
    // Covers an apply that takes buttons away on a fixed station. Two edits are pending together,
    // the name and a count going from 8 to 4, so that the record has to carry both in a single PUT
    // while the count alone drives the deletions and the new layout.
    ASSERT_TRUE(OpenOnDevice());
    ASSERT_TRUE(Choose(1));
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(page->stationPanel());
    Retype(page->stationPanel()->NameField, "Front Door");
    Choose(page->stationPanel()->ButtonsMenu, 4);
    ASSERT_TRUE(page->touched());
    const qsizetype from = fake.requests.size();
    // The answer is queued before the click because the question comes up, and is answered, while
    // the click is being handled. Queued afterwards it would be too late for this dialog and would
    // be left for a later one.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(ui.LastMessage(),
              "Are you sure you want to change station properties? Doing so will remove 4 buttons.");
    ASSERT_TRUE(waitUntil([&] { return Reloaded(from); }, 15000));
    // The order is part of the contract. The record goes first, then the surplus files from the
    // highest number down (8, 7, 6, 5), then the layout made again for four buttons, and the
    // reload last, once the files it makes the device read are in place.
    EXPECT_EQ(Writes(from), QStringList({"PUT stations/1/station.cfg", "DELETE stations/1/8.button",
                                         "DELETE stations/1/7.button", "DELETE stations/1/6.button",
                                         "DELETE stations/1/5.button", "PUT stations/1/html/0.layout",
                                         "/exe.cgi?usr=-1&cmd=LOAD+STATIONS"}));
    StationResource stored(1);
    stored.StringValue(server.ReadFile("shows/Demo/stations/1/station.cfg"));
    EXPECT_EQ(stored.name(), "Front Door");
    EXPECT_EQ(stored.buttons(), 4);
    EXPECT_TRUE(server.ReadFile("shows/Demo/stations/1/html/0.layout").contains("\"numButtons\":4"));
    // The pair of checks brackets the boundary: with four buttons left, file 5 must be gone and
    // file 4 must remain. A count that was off by one would fail one of the two.
    EXPECT_FALSE(server.Exists("shows/Demo/stations/1/5.button"));
    EXPECT_TRUE(server.Exists("shows/Demo/stations/1/4.button"));
    // A row keeps two versions of its station: res is the one being edited and resCopy the one
    // last known to be stored. Equality between them is what makes the row unedited, so a
    // successful apply has to bring the copy up to date as well as clear the touched state.
    const auto record = page->StationMenu()->SelectedRowData();
    ASSERT_TRUE(record->resCopy);
    EXPECT_TRUE(record->res->IsEqualTo(record->resCopy.get())) << "stored: the row is no longer edited";
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(page->fileQueue().ProgressWindow(), nullptr) << "the progress window closes with the run";
}

// A station of fixed buttons with pages has a set of buttons in each page folder, where the device
// reads them: a new count deletes or makes button files page by page and none in the station's own
// folder.
TEST_F(StationsApplyTest, AFixedStationWithPagesChangesItsButtonsInEveryPageFolder)
{
    // Builds the paged station through the user interface: Add in the Pages row turns station 1
    // into a paged one with page 1, and the page's "+" then makes page 2. The check for
    // p2/8.button confirms the starting point of eight buttons per page before the count is
    // changed.
    ASSERT_TRUE(OpenOnDevice());
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(page->stationPanel() && page->stationPanel()->PagesAddButton->isVisible());
    QTest::mouseClick(page->stationPanel()->PagesAddButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }, 15000));
    QTest::mouseClick(page->PageAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 2 && Quiet(); }, 15000));
    ASSERT_TRUE(server.Exists("shows/Demo/stations/1/p2/8.button"));
    // After a page has been added, the page's part of the editor is in use. Going to another
    // station and back brings up the station's own panel again, which EditStation needs, and also
    // shows that the paged state is read back correctly.
    ASSERT_TRUE(Choose(2));
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(page->stationPanel());

    // Eight to six is set directly on the record because the panel offers no such count for this
    // station. Two files go from each of the two page folders, so four deletions are expected: 8
    // and 7 in p1, then 8 and 7 in p2.
    EditStation([](StationResource &s) { s.buttons(6); });
    qsizetype from = fake.requests.size();
    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return Reloaded(from); }, 15000));
    // The pages are handled in number order, and within a page the deletions run downwards. Both
    // layouts follow after the last button, one for each page, under html/1.layout and
    // html/2.layout; there is no 0.layout for a station with pages. The single record is written
    // first and the single reload comes last.
    EXPECT_EQ(Writes(from), QStringList({"PUT stations/1/station.cfg", "DELETE stations/1/p1/8.button",
                                         "DELETE stations/1/p1/7.button", "DELETE stations/1/p2/8.button",
                                         "DELETE stations/1/p2/7.button", "PUT stations/1/html/1.layout",
                                         "PUT stations/1/html/2.layout", "/exe.cgi?usr=-1&cmd=LOAD+STATIONS"}));
    EXPECT_TRUE(server.Exists("shows/Demo/stations/1/p2/6.button"));
    EXPECT_FALSE(server.Exists("shows/Demo/stations/1/p2/7.button"));
    EXPECT_TRUE(server.ReadFile("shows/Demo/stations/1/html/2.layout").contains("\"numButtons\":6"));

    // The reload makes the page read again, so the next edit waits until that has ended. Editing
    // earlier could touch a record or a panel that is about to be replaced.
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    ASSERT_TRUE(page->stationPanel());
    EditStation([](StationResource &s) { s.buttons(8); });
    from = fake.requests.size();
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return Reloaded(from); }, 15000));
    // Growing back from six to eight makes files upwards, 7 then 8, in one page folder after the
    // other. No answer is queued for this apply, since nothing is removed. The record still leads
    // and the layouts still follow the buttons.
    EXPECT_EQ(Writes(from), QStringList({"PUT stations/1/station.cfg", "PUT stations/1/p1/7.button",
                                         "PUT stations/1/p1/8.button", "PUT stations/1/p2/7.button",
                                         "PUT stations/1/p2/8.button", "PUT stations/1/html/1.layout",
                                         "PUT stations/1/html/2.layout", "/exe.cgi?usr=-1&cmd=LOAD+STATIONS"}));
    // None of the numbers 1 to 8 may exist directly under stations/1. This catches two mistakes at
    // once: files left behind when the station was given pages, and new ones put into the
    // station's folder instead of the page folders.
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(server.Exists(QStringLiteral("shows/Demo/stations/1/%1.button").arg(n))) << n;
    StationResource stored(1);
    stored.StringValue(server.ReadFile("shows/Demo/stations/1/station.cfg"));
    EXPECT_EQ(stored.buttons(), 8);
    EXPECT_TRUE(stored.hasPages());
}

// Every kind of edit the station's panel takes, typed, chosen and clicked as the user would, reaches
// the card as the device reads it: the untouched settings as they were, the edited ones in their place,
// the new ones after them in the order they were made; the viewport, which no type was chosen for, is
// left as it was (none), and the colour changed makes the layout again.
TEST_F(StationsApplyTest, TypedChosenAndClickedEditsAreStoredAsTheDeviceReadsThem)
{
    // The steps usually done by OpenOnDevice are spelt out here because a record of known bytes
    // has to be on the card before the window reads the show. Written after the window had opened,
    // it would not be the record the page starts from.
    StartCard();
    server.WriteFile("shows/Demo/stations/1/station.cfg", "name = \"Lobby\";\n"
                                                          "style = \"Marlowen\";\n"
                                                          "driverID = 1;\n"
                                                          "station = 1;\n"
                                                          "hubID = 0;\n"
                                                          "buttons = 8;\n"
                                                          "color = 0;\n"
                                                          "webAccess = 0;\n");
    StartDevice();
    window = OpenWindow(device, "shows/Demo/");
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Choose(1));
    StationPropertiesPanel *panel = page->stationPanel();
    ASSERT_TRUE(panel);
    // Marks the log before the first edit, so the preview requests caused by editing can be told
    // from those of opening the show. A second mark, taken just before Apply, separates the
    // storing from the previewing.
    const qsizetype edits = fake.requests.size();
    Retype(panel->NameField, "Front Door");
    Retype(panel->HubIDField, "3");
    Choose(panel->ColorMenu, 2); // "Ivory"
    Click(panel->WebAccessCheckBox);
    // This box is clicked before the name and password are typed into the fields it belongs to.
    // The fields are typed into without Retype, since the record written above has no user name or
    // password and there is no old text to replace.
    Click(panel->PasswordCheckBox);
    QTest::keyClicks(panel->PasswordNameField, "stage");
    QTest::keyClicks(panel->PasswordKeyField, "s3cret");
    UserChoices::KeyColour(panel->IndicatorColors, 0, {Qt::Key_R}); // "On" red, without a flash pattern
    ASSERT_TRUE(page->touched());
    // The colour is shown on the station as it is chosen; it went last, so once it is in, nothing
    // the edits before it sent is still on its way, and nothing was stored before Apply.
    const QByteArray preview = "/set.cgi?dst=stcol&station=1&on=FF0000";
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().mid(edits).contains(preview); }));
    // Polls arrive in their own rhythm and could fall anywhere between the edits, so they are
    // removed before the exact comparison. What remains must be the one colour preview: the other
    // seven edits send nothing to the device until Apply.
    QList<QByteArray> sent;
    for (const QByteArray &target : fake.Targets().mid(edits))
        if (!target.startsWith("/get.cgi?req=ss") && !target.startsWith("/get.cgi?req=ecc")) // the device's own polls
            sent << target;
    EXPECT_EQ(sent, QList<QByteArray>({preview}));

    const qsizetype from = fake.requests.size();
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return Reloaded(from); }, 15000));
    // Switching on web access with a login adds two files to the record, the password file in the
    // station's folder and the access file in its html folder. Both are stored after the record
    // and before the layout, and the reload is last as in the other runs.
    EXPECT_EQ(Writes(from), QStringList({"PUT stations/1/station.cfg", "PUT stations/1/htpasswd",
                                         "PUT stations/1/html/.htaccess", "PUT stations/1/html/0.layout",
                                         "/exe.cgi?usr=-1&cmd=LOAD+STATIONS"}));
    // Compared byte for byte, so order, quoting and line ends count. The changed settings stay on
    // their lines: hubID goes from 0 to 3, color from 0 to 2 and webAccess from 0 to 1. The three
    // settings the record did not have, userName, password and onColor, are added at the end.
    // Numbers are written bare and texts in quotes.
    EXPECT_EQ(server.ReadFile("shows/Demo/stations/1/station.cfg"), QByteArray("name = \"Front Door\";\n"
                                                                               "style = \"Marlowen\";\n"
                                                                               "driverID = 1;\n"
                                                                               "station = 1;\n"
                                                                               "hubID = 3;\n"
                                                                               "buttons = 8;\n"
                                                                               "color = 2;\n"
                                                                               "webAccess = 1;\n"
                                                                               "userName = \"stage\";\n"
                                                                               "password = \"s3cret\";\n"
                                                                               "onColor = \"FF0000\";\n"));
    EXPECT_FALSE(page->touched());
}

TEST_F(StationsApplyTest, ARenumberedStationMovesItsFolderFirst)
{
    // Renumbering is a move of the whole folder, followed by the record under the new number. The
    // move has to come first: writing stations/7/station.cfg before it would need a folder that is
    // not there yet, or would leave one in the way of the move.
    ASSERT_TRUE(OpenOnDevice());
    ASSERT_TRUE(Choose(2));
    // Station 2 had no web folder: showing it made one, with a blank layout.
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/stations/2/html/0.layout") && Quiet(); }, 15000));
    ASSERT_TRUE(page->stationPanel());
    // The record is held from before the apply to show that the object itself is renumbered. If
    // the page put a new object in the row instead, this pointer would still say 2 in the checks
    // on resID and directory below.
    const auto station = std::dynamic_pointer_cast<StationResource>(page->StationMenu()->SelectedRowData()->res);
    Retype(page->stationPanel()->NumberField, "7");
    ASSERT_TRUE(page->touched());
    const qsizetype from = fake.requests.size();
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return Reloaded(from); }, 15000));
    // Nothing its layout is made from changed: the layout moves with the folder, and stays.
    EXPECT_EQ(Writes(from), QStringList({"MOVE stations/2/", "PUT stations/7/station.cfg",
                                         "/exe.cgi?usr=-1&cmd=LOAD+STATIONS"}));
    // The MOVE line above names the source folder alone, so the destination is proved here: a
    // button file that was never written under 7 can have reached it only with the folder. The
    // second check shows that it was moved and not copied.
    EXPECT_TRUE(server.Exists("shows/Demo/stations/7/6.button"));
    EXPECT_FALSE(server.Exists("shows/Demo/stations/2"));
    EXPECT_EQ(page->CurrentStationID(), 7);
    EXPECT_EQ(station->resID, 7);
    EXPECT_EQ(station->directory, "stations/7/");
    EXPECT_EQ(page->StationMenu()->currentText(), "7: Booth");
    ASSERT_TRUE(page->stationPanel());
    // Compares shared pointers, so the panel must edit the very object held by the menu row. With
    // two equal but separate objects, the next edit in the panel would change one and Apply would
    // look at the other.
    EXPECT_EQ(page->stationPanel()->record, page->StationMenu()->SelectedRowData()->res);
}

// A new station of the style, under the number typed (-1: the one offered), stored on the device:
// the writes after Apply.
struct StationsApplyNewCase {
    int64_t type; // the row of the type menu
    const char *style;
    // Not entered anywhere in the form; it selects what Run expects. Driver 4 means a station with
    // pages, no button count of its own (-1) and a viewport 640 wide. With another driver Run
    // expects no pages, eight buttons and a width of 228.
    int64_t driver;
    int64_t number;
    // The complete list that Writes must return, from the first folder made to the reload, so a
    // request too many fails as surely as one that is missing.
    QStringList writes;
};

class StationsApplyNewTest : public StationsApplyTest {
protected:
    // Takes a new station from "+" to its stored state and checks both sides: the files on the
    // card and the page, which must stop treating the station as new. The function uses fatal
    // assertions and returns void, as those require; an early stop is seen by the test as its own
    // failure.
    void Run(const StationsApplyNewCase &c)
    {
        ASSERT_TRUE(OpenOnDevice());
        QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
        // The show ends at station 3, so 4 is offered. newResource() holds the number of a station
        // waiting for its first save and is -1 when there is none, which is what the checks after
        // the run rely on.
        ASSERT_EQ(page->newResource(), 4);
        ASSERT_TRUE(page->stationPanel());
        Choose(page->stationPanel()->TypeMenu, c.type);
        // The type is chosen before the number, so the number typed is the last edit and is not
        // affected by what choosing a type fills in. A case with -1 leaves the field alone and is
        // stored under the offered 4.
        if (c.number >= 0)
            Retype(page->stationPanel()->NumberField, QString::number(c.number));
        const qsizetype from = fake.requests.size();
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return Reloaded(from); }, 15000));
        EXPECT_EQ(Writes(from), c.writes);
        // Repeats the choice made above for the number: with c.number 5 the files are looked for
        // under stations/5, with -1 under stations/4.
        const int64_t number = c.number >= 0 ? c.number : 4;
        StationResource stored(number);
        stored.StringValue(server.ReadFile(QStringLiteral("shows/Demo/stations/%1/station.cfg").arg(number)));
        EXPECT_EQ(stored.style(), c.style);
        EXPECT_EQ(stored.hasPages(), c.driver == 4);
        EXPECT_EQ(stored.buttons(), c.driver == 4 ? -1 : 8);
        EXPECT_EQ(stored.viewportWidth(), c.driver == 4 ? 640 : 228) << "the style's viewport";
        EXPECT_EQ(page->newResource(), -1);
        EXPECT_EQ(page->ApplyButton()->text(), "Apply");
        EXPECT_EQ(page->CurrentStationID(), number);
        EXPECT_FALSE(page->touched());
        // A station with pages must come with a first one, stored as p1/0.page and named
        // "Untitled". Its menu is waited for because the page is shown after the reload, a moment
        // later than the files are on the card.
        if (c.driver == 4) {
            PageResource first(1);
            first.StringValue(server.ReadFile(QStringLiteral("shows/Demo/stations/%1/p1/0.page").arg(number)));
            EXPECT_EQ(first.name, "Untitled");
            EXPECT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && !page->PageMenu()->isHidden(); }));
        }
    }
};

TEST_F(StationsApplyNewTest, ATouchScreenStationNumberedFiveIsMadePagedFolderByFolder)
{
    // Type row 3, stored as number 5 rather than the offered 4. Every folder is made before a file
    // is put into it: the station's and html first, then p1 ahead of its page file. A new station
    // has no login, so the password file is deleted while the access file is written. Two contacts
    // and two outputs close the list; no button files appear, because those belong to pages and
    // start out absent.
    Run({3,
         "Tessel",
         4,
         5,
         {"MKCOL stations/5/", "MKCOL stations/5/html/", "PUT stations/5/station.cfg", "MKCOL stations/5/p1/",
          "PUT stations/5/p1/0.page", "PUT stations/5/html/1.layout", "PUT stations/5/html/.htaccess",
          "DELETE stations/5/htpasswd", "PUT stations/5/1.contact", "PUT stations/5/2.contact",
          "PUT stations/5/1.output", "PUT stations/5/2.output", "/exe.cgi?usr=-1&cmd=LOAD+STATIONS"}});
}

TEST_F(StationsApplyNewTest, AFixedStationKeepsItsButtonsInItsOwnFolder)
{
    // Type row 1 under the offered number 4. Without pages there is a single layout,
    // html/0.layout, and the eight buttons are stored in ascending order in the station's own
    // folder, after the web files. The reload follows the last button, so the device does not read
    // a half-made station.
    Run({1,
         "Marlowen",
         1,
         -1,
         {"MKCOL stations/4/", "MKCOL stations/4/html/", "PUT stations/4/station.cfg", "PUT stations/4/html/0.layout",
          "PUT stations/4/html/.htaccess", "DELETE stations/4/htpasswd", "PUT stations/4/1.button",
          "PUT stations/4/2.button", "PUT stations/4/3.button", "PUT stations/4/4.button", "PUT stations/4/5.button",
          "PUT stations/4/6.button", "PUT stations/4/7.button", "PUT stations/4/8.button",
          "/exe.cgi?usr=-1&cmd=LOAD+STATIONS"}});
}

// A style without a blank layout still gets its layout file, with no bytes: made with the station,
// rewritten on Apply, and made again when the web folder is missing.
TEST_F(StationsApplyTest, AStyleWithoutABlankLayoutGetsAnEmptyLayoutFile)
{
    // Follows one station through three states with the same window: first save, a later apply
    // that must leave the layout alone, and a lost web folder. Each part depends on station 4
    // having been stored by the part before.
    ASSERT_TRUE(OpenOnDevice());
    QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(page->newResource(), 4);
    ASSERT_TRUE(page->stationPanel());
    Choose(page->stationPanel()->TypeMenu, 4); // "KRX-214 Interface"
    qsizetype from = fake.requests.size();
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return Reloaded(from); }, 15000));
    EXPECT_TRUE(Writes(from).contains("PUT stations/4/html/0.layout")) << Writes(from).join(u'\n').toStdString();
    // Existence and content are checked separately. An absent file and an empty one could look
    // alike from the bytes alone, and here the file has to be there with nothing in it.
    ASSERT_TRUE(server.Exists("shows/Demo/stations/4/html/0.layout"));
    EXPECT_EQ(server.ReadFile("shows/Demo/stations/4/html/0.layout"), QByteArray());

    // Nothing the layout is made from changed: what another client put there stays.
    server.WriteFile("shows/Demo/stations/4/html/0.layout", "theirs");
    // Changing the name alone is an edit the layout does not depend on. The foreign bytes written
    // just above act as the marker: they would be lost if the apply stored the layout again for no
    // reason.
    Retype(page->stationPanel()->NameField, "Bar");
    from = fake.requests.size();
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return Reloaded(from); }, 15000));
    EXPECT_EQ(server.ReadFile("shows/Demo/stations/4/html/0.layout"), QByteArray("theirs"));
    EXPECT_FALSE(Writes(from).contains("PUT stations/4/html/0.layout"));

    // The folder is removed behind the page's back, directly on the card. Going to station 1 and
    // back to 4 makes the page look for the web folder once more, and the repair has to put back
    // an empty layout file just as the first save did.
    ASSERT_TRUE(QDir(server.SdCard() + "/shows/Demo/stations/4/html").removeRecursively());
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(Choose(4));
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/stations/4/html/0.layout") && Quiet(); }, 15000));
    EXPECT_EQ(server.ReadFile("shows/Demo/stations/4/html/0.layout"), QByteArray());
}

// A station not yet saved has nothing to read: its page lists only its settings. Once saved, its rows
// show what was stored.
// A new button station, once its Save has stored it, offers pages at once, as a stored station does.
class NewStationSavedTest : public StationsApplyTest, public testing::WithParamInterface<bool> {};

TEST_P(NewStationSavedTest, ASavedStationOffersPagesAtOnce)
{
    // The parameter chooses the store: true opens the show on a device, false opens the project
    // folder. The rest of the test is the same for both, so it uses no request log, just what the
    // page shows.
    ASSERT_TRUE(GetParam() ? OpenOnDevice() : Open());
    QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return page->newResource() == 4 && page->stationPanel(); }));
    EXPECT_FALSE(page->stationPanel()->PagesAddButton->isVisible()) << "not before it is stored";
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    // Three conditions mark the end of the save: the station no longer counts as new, the queue is
    // idle, and the reads that follow are finished. The panel is asked for again afterwards
    // because the one from before the save may have been replaced.
    ASSERT_TRUE(waitUntil([&] { return page->newResource() < 0 && !page->fileQueue().Busy() && Quiet(); }, 15000));
    ASSERT_TRUE(page->stationPanel());
    EXPECT_EQ(page->CurrentStationID(), 4);
    EXPECT_TRUE(page->stationPanel()->PagesAddButton->isVisible());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

// testing::Bool() runs the test with false and with true.
INSTANTIATE_TEST_SUITE_P(Transports, NewStationSavedTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             // Gives the two runs readable names in place of 0 and 1: "Project"
                             // for false, "Controller" for true. GoogleTest requires such names to
                             // be unique and free of spaces.
                             return std::string(info.param ? "Controller" : "Project");
                         });

// Checks when a new station's button files are read. Before the save there is nothing to list, so
// the page shows its settings alone; after it, the eight stored buttons must be listed from what
// the device holds.
TEST_F(StationsApplyTest, ANewStationReadsNothingBeforeItsSaveAndShowsItsStoredButtonsAfter)
{
    ASSERT_TRUE(OpenOnDevice());
    const qsizetype from = fake.requests.size();
    QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(page->newResource(), 4);
    // The reads of a button's file before its store and after it.
    const auto buttonReads = [&](int number, bool after) {
        // The leading "/stations/4/" in the pattern keeps numbers apart: for button 1 it does not
        // match a target ending in "/stations/4/11.button".
        const QByteArray file = "/stations/4/" + QByteArray::number(number) + ".button";
        qsizetype stored = -1;
        // Finds the first PUT of the file and stops there. If there was none, stored stays at -1
        // and every index is greater, so all reads count as made after the store and the count
        // asked for with after set to false is 0.
        for (qsizetype i = from; i < fake.requests.size() && stored < 0; ++i)
            if (fake.requests[i].method == "PUT" && fake.requests[i].target.endsWith(file))
                stored = i;
        int n = 0;
        // Adds one for a GET whose side of the store matches the one asked for. With the PUT at
        // index 40, a GET at 38 counts for after == false and a GET at 52 for after == true.
        for (qsizetype i = from; i < fake.requests.size(); ++i)
            n += fake.requests[i].method == "GET" && fake.requests[i].target.endsWith(file) && (i > stored) == after;
        return n;
    };
    // Rows whose text starts with "-" are section headings. A station not yet saved has one
    // heading and one row below it, and buttonsSection() is -1 because there is no section of
    // buttons at all.
    QStringList rows;
    for (int row = 0; row < page->NavigationList()->ListCount(); ++row)
        rows << page->NavigationList()->Cell(row, 0);
    EXPECT_EQ(rows, QStringList({"-Station", "Station Settings"}));
    EXPECT_EQ(page->buttonsSection(), -1);

    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return Reloaded(from) && Quiet(); }, 15000));
    ASSERT_GE(page->buttonsSection(), 0);
    int buttons = 0;
    for (int row = 0; row < page->NavigationList()->ListCount(); ++row) {
        // Headings have no usable record, and the list also has rows that are not buttons, so both
        // are passed over. What is left is counted, which makes the final 8 a check that no button
        // is missing or listed twice.
        const auto record = page->NavigationList()->rowData(row);
        if (!record || !std::dynamic_pointer_cast<TriggerResource>(record->res))
            continue;
        ++buttons;
        EXPECT_FALSE(page->NavigationList()->Cell(row, 0).contains("#LOADING")) << row;
        EXPECT_TRUE(record->res->valid) << row;
    }
    EXPECT_EQ(buttons, 8);
    // Two reads per file are expected, in this order: one that looks whether the number is free,
    // then the PUT, then one that reads the stored button for the list. A second read after the
    // store would mean that the page listed the folder twice.
    for (int number = 1; number <= 8; ++number) {
        // Looked for before its store, which keeps a file there; read once after it.
        EXPECT_EQ(buttonReads(number, false), 1) << number;
        EXPECT_EQ(buttonReads(number, true), 1) << number << ": each stored button read once, after its store";
    }
    EXPECT_TRUE(page->NavigationList()->FindRowByName("Layout") >= 0);
}

// ---------------------------------------------------------------- refusals

TEST_F(StationsApplyTest, RefusedStationChangesQueueNothingAndSayWhy)
{
    // Runs each refusal in the same window, one after the other, so each case has to leave the
    // station as it found it. Opened on the project folder, where files can be compared directly
    // before and after.
    struct Case {
        const char *what;
        int64_t station;
        // Applied to the row's record through EditStation. Some edits change the name as well, so
        // the outcome for edits unrelated to the refused one can be seen.
        std::function<void(StationResource &)> edit;
        // Set for the cases that ask a question. Without a value the page just states its refusal
        // and there is nothing to choose.
        std::optional<platform::MessageAnswer> answer;
        QString message;
        // Separates two kinds of refusal. False: the number was not available, and the remaining
        // edits stay pending. True: the change as a whole was turned down, and the record goes
        // back to what is stored.
        bool editsUndone;
    };
    // Covers a taken number, both directions between fixed and touch-screen stations, and the
    // question about fewer buttons. Eight to seven gives "1 button" and eight to six "2 buttons",
    // so the singular and the plural are both seen. The last case combines a new number with fewer
    // buttons: answering Cancel has to drop the number 9 too.
    const Case cases[] = {
        {"number taken", 1,
         [](StationResource &s) {
             EXPECT_TRUE(s.name(QStringLiteral("Edited")));
             s.newResID = 2;
         },
         std::nullopt, "Station 2 already exists.", false},
        {"fixed to touch-screen", 1,
         [](StationResource &s) {
             EXPECT_TRUE(s.name(QStringLiteral("Edited")));
             s.driverID(4);
         },
         std::nullopt,
         "Changing an existing station into an Tessel station is not currently supported.\n\nPlease create a new "
         "Tessel station or delete and re-create this station as an Tessel station instead.",
         true},
        {"touch-screen to fixed", 3,
         [](StationResource &s) {
             s.driverID(1);
             EXPECT_TRUE(s.style(QStringLiteral("Tavel")));
         },
         std::nullopt,
         "Changing an Tessel station into a non-Tessel station is not currently supported.\n\nPlease create a new "
         "station or delete and re-create this station instead.",
         true},
        {"fewer buttons, No", 1,
         [](StationResource &s) {
             EXPECT_TRUE(s.name(QStringLiteral("Edited")));
             s.buttons(7);
         },
         platform::MessageAnswer::Cancel,
         "Are you sure you want to change station properties? Doing so will remove 1 button.", true},
        {"renumbered, then fewer buttons refused", 1,
         [](StationResource &s) { s.newResID = 9; s.buttons(6); s.contacts(0); },
         platform::MessageAnswer::Cancel,
         "Are you sure you want to change station properties? Doing so will remove 2 buttons.", true},
    };
    ASSERT_TRUE(Open());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUi &ui = ScriptedUi::Instance();
        // Clears what the previous case left behind, so that LastMessage() below can be the
        // message of this case alone.
        ui.Reset();
        ASSERT_TRUE(Choose(c.station));
        const QByteArray before = ReadProjectFile(QStringLiteral("stations/%1/station.cfg").arg(c.station));
        // The names of the station folders are compared along with the record, because a
        // renumbering that went ahead would show as a moved folder while the old record's bytes
        // might still be found nowhere.
        const QStringList filesBefore = QDir(project.dir.filePath("stations")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Kept across the click, so that the checks below look at the same row even though the
        // page may rebuild its panel. res and resCopy are read through it after the refusal.
        const auto record = page->StationMenu()->SelectedRowData();
        const QString menuText = page->StationMenu()->currentText();
        EditStation(c.edit);
        if (c.answer)
            ui.messageAnswers.enqueue(*c.answer);
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        EXPECT_EQ(ui.LastMessage(), c.message);
        EXPECT_FALSE(page->fileQueue().Busy()) << "nothing queued";
        EXPECT_EQ(ReadProjectFile(QStringLiteral("stations/%1/station.cfg").arg(c.station)), before);
        EXPECT_EQ(QDir(project.dir.filePath("stations")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), filesBefore);
        // A number refused keeps the other edits to apply; a change refused undoes them all.
        EXPECT_EQ(page->touched(), !c.editsUndone);
        // -1 means that no new number is pending. Whatever the kind of refusal, the number asked
        // for is given up, while resID and directory keep naming the folder that really exists.
        EXPECT_EQ(record->res->newResID, -1);
        EXPECT_EQ(record->res->resID, c.station) << "the number the device still has";
        EXPECT_EQ(page->CurrentStationID(), c.station);
        EXPECT_EQ(record->res->directory, QStringLiteral("stations/%1/").arg(c.station));
        if (c.editsUndone) {
            EXPECT_TRUE(record->res->IsEqualTo(record->resCopy.get()));
            EXPECT_EQ(page->StationMenu()->currentText(), menuText);
        } else {
            EXPECT_EQ(std::dynamic_pointer_cast<StationResource>(record->res)->name(), "Edited");
        }
        ASSERT_TRUE(page->stationPanel());
        EXPECT_EQ(page->stationPanel()->record, record->res);
        // Only the cases that keep edits need this; the others were undone by the page itself. The
        // stored copy is cloned, not shared, because res and resCopy must stay separate objects:
        // with one object for both, the next edit would change the stored version too and the row
        // would look unedited. ShowStation then gives the panel the new record in place of the old
        // one.
        if (!c.editsUndone) {
            // Put back for the next case.
            record->res = record->resCopy->Clone();
            record->unstored = false;
            page->StationMenu()->RefreshRowWithResource(record->res, false);
            page->touched(false);
            page->ShowStation(c.station);
        }
    }
}

TEST_F(StationsApplyTest, ANewStationUnderATakenNumberIsRefused)
{
    // A new station has no folder to move, so a taken number is a different danger from the one
    // above: storing would write into the folder of station 2. The record there is compared before
    // and after, and stations/4, the number first offered, must not appear either.
    ASSERT_TRUE(Open());
    QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(page->newResource(), 4);
    const QByteArray before = ReadProjectFile("stations/2/station.cfg");
    ASSERT_TRUE(page->stationPanel());
    Retype(page->stationPanel()->NumberField, "2");
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "Station 2 already exists.");
    EXPECT_EQ(ReadProjectFile("stations/2/station.cfg"), before) << "station 2's folder is not written into";
    EXPECT_FALSE(ProjectHas("stations/4"));
    EXPECT_EQ(page->newResource(), 4) << "still to be saved";
    EXPECT_TRUE(page->touched());
    // The typed 2 is given up and the station falls back to the offered 4, still unsaved and
    // touched, so the user can type another number and press Save again.
    EXPECT_EQ(page->StationMenu()->SelectedRowData()->res->newResID, -1);
}

TEST_F(StationsApplyTest, PageNumbersAreCheckedBeforeTheRange)
{
    struct Case {
        int64_t number;
        QString message; // empty: accepted
    };
    // Page 2 exists, so it gets the message about a number in use, while 0 and 1000 lie just
    // outside the range on either side. 999 is the highest number accepted and must come last: it
    // really moves page 1, which the other cases choose at their start.
    const Case cases[] = {
        {2, "Page 2 already exists. Please choose a different page number from 1 to 999."},
        {0, "That page number is invalid. Please use a page number from 1 to 999."},
        {1000, "That page number is invalid. Please use a page number from 1 to 999."},
        {999, ""},
    };
    // The second page is written before the window opens, so it is in the page menu from the
    // beginning. It exists to occupy number 2.
    PageResource second(2);
    second.name = QStringLiteral("Bar");
    project.Write("stations/3/p2/0.page", second.StringValue());
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(3));
    ASSERT_TRUE(waitUntil([&] { return page->PageMenu()->PageCount() == 2 && Quiet(); }));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        ScriptedUi::Instance().Reset();
        // Every case starts from page 1 with its settings form open, since the form of another
        // page or row may be showing after the case before.
        UserChoices::ChooseMenuRow(page->PageMenu(), 1);
        UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("Page Settings"));
        ASSERT_TRUE(page->pagePanel());
        const auto record = page->PageMenu()->SelectedRowData();
        auto pg = std::dynamic_pointer_cast<PageResource>(record->res);
        // Kept as a reported edit: the number field does not take a typed 0, one of the numbers refused here.
        pg->name = QStringLiteral("Renamed");
        pg->newResID = c.number;
        emit page->pagePanel()->DataChanged(pg, false);
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return Quiet(); }));
        if (c.message.isEmpty()) {
            EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
            // Accepting the number takes the whole page along: its record, its button 1 and its
            // layout, which is kept outside the page folder as html/999.layout. The old folder p1
            // must be gone. The name edited together with the number arrives in the same apply.
            EXPECT_TRUE(ProjectHas("stations/3/p999/0.page"));
            EXPECT_TRUE(ProjectHas("stations/3/p999/1.button"));
            EXPECT_TRUE(ProjectHas("stations/3/html/999.layout"));
            EXPECT_FALSE(ProjectHas("stations/3/p1"));
            EXPECT_EQ(page->CurrentPageID(), 999);
            PageResource stored(999);
            stored.StringValue(ReadProjectFile("stations/3/p999/0.page"));
            EXPECT_EQ(stored.name, "Renamed");
        } else {
            // A refused number is dropped while the new name stays to be applied, as for a
            // station. The record is then replaced by a clone of the stored copy and the touched
            // state cleared, so the next case starts without a pending name.
            EXPECT_EQ(ScriptedUi::Instance().LastMessage(), c.message);
            EXPECT_EQ(pg->newResID, -1);
            EXPECT_TRUE(page->touched()) << "the name is still to be applied";
            EXPECT_TRUE(ProjectHas("stations/3/p1/0.page"));
            record->res = record->resCopy->Clone();
            page->PageMenu()->RefreshRowWithResource(record->res, false);
            page->touched(false);
        }
    }
}

TEST_F(StationsApplyTest, RefusedFewerButtonsEmptyTheQueueAndAskWithNoAsTheDefault)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(1));
    // A step still waiting from before: the refusal drops it.
    bool ran = false;
    // The callback is queued but not started, so it is still waiting when Apply is pressed. It
    // captures ran by reference, which is fine here because the variable lives until the end of
    // the test and the queue is run before that.
    page->writes().AddQueue(FileQueueItem::Callback([&ran](const QVariant &) { ran = true; }, QVariant()));
    EditStation([](StationResource &s) { s.buttons(2); s.contacts(0); });
    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    // The count is asserted before first() is used, because first() may not be called on an empty
    // list.
    ASSERT_EQ(ScriptedUi::Instance().messages.size(), 1);
    const platform::MessageDialog &asked = ScriptedUi::Instance().messages.first();
    EXPECT_EQ(asked.message, "Are you sure you want to change station properties? Doing so will remove 6 buttons.");
    EXPECT_EQ(asked.actionText, "Yes");
    EXPECT_EQ(asked.cancelText, "No");
    // With the destructive answer as the default, pressing Return would delete button files. The
    // dialog therefore names its answers Yes and No and makes No the default, under a caution
    // icon. The count in the text is 8 - 2 = 6.
    EXPECT_TRUE(asked.cancelIsDefault);
    EXPECT_EQ(asked.icon, platform::MessageDialog::Icon::Caution);
    EXPECT_FALSE(page->fileQueue().Busy());
    // The queue is run once more on purpose. An old step that had merely been held back would run
    // now and set ran; that it does not shows the refusal emptied the queue.
    page->writes().ProcessFileQueue();
    EXPECT_FALSE(ran);
    EXPECT_EQ(StoredStation(1).buttons(), 8);
}

TEST_F(StationsApplyTest, WebAccessFilesFollowTheLoginExactly)
{
    // Walks one station through four states of web access in one window. Each step starts from
    // what the previous one stored, so the files have to be changed, replaced and removed, not
    // just created.
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(1));
    const QByteArray protectedAccess = ProtectedStationAccess(1);
    // Builds the expected line of an htpasswd file in its SHA form: the user, a colon, the marker
    // {SHA}, the Base64 of the password's SHA-1 digest, and a line end. It is calculated here from
    // the plain texts, independently of the page's own code.
    const auto passwordLine = [](const QByteArray &user, const QByteArray &password) {
        return user + ":{SHA}" + QCryptographicHash::hash(password, QCryptographicHash::Sha1).toBase64() + "\n";
    };
    struct Step {
        const char *what;
        bool webAccess;
        const char *user;
        const char *password;
        QByteArray access;   // empty: no file
        QByteArray password_; // empty: no file
    };
    // The second step differs from the first in one capital letter of the password. A comparison
    // that ignored case would find nothing to store and leave the old digest in place. The third
    // step keeps access on but drops the login, so the password file goes and the access file
    // stays; the last removes both.
    const Step steps[] = {
        {"a login", true, "door", "Secret", protectedAccess, passwordLine("door", "Secret")},
        {"only the case of the password", true, "door", "secret", protectedAccess, passwordLine("door", "secret")},
        {"open to all", true, "", "", "Allow from All\n", {}},
        {"off", false, "", "", {}, {}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        StationPropertiesPanel *panel = page->stationPanel();
        ASSERT_TRUE(panel);
        // A click toggles the box, so it is made only when the box differs from what the step
        // wants. The same holds for the password box below, which is considered only while web
        // access is on.
        if (panel->WebAccessCheckBox->selected() != step.webAccess)
            Click(panel->WebAccessCheckBox);
        // Tests the first character of both texts, which is zero for an empty one. A login is
        // wanted when at least one of the two is given.
        const bool login = *step.user || *step.password;
        if (step.webAccess && panel->PasswordCheckBox->selected() != login)
            Click(panel->PasswordCheckBox);
        if (login) {
            Retype(panel->PasswordNameField, step.user);
            Retype(panel->PasswordKeyField, step.password);
        }
        // The record is checked before Apply, which separates a fault in the form from one in the
        // storing. Should the files be wrong later while this holds, the cause lies in the writes.
        const auto shown = std::dynamic_pointer_cast<StationResource>(page->StationMenu()->SelectedRowData()->res);
        EXPECT_EQ(shown->webAccess(), step.webAccess);
        EXPECT_EQ(shown->userName(), step.user);
        EXPECT_EQ(shown->password(), step.password);
        ASSERT_TRUE(page->touched());
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !page->fileQueue().Busy() && !page->touched(); }));
        // Existence and bytes are both checked because reading a file that is not there is
        // expected to give no bytes, so the content alone could not tell a missing file from an
        // empty one.
        EXPECT_EQ(ProjectHas("stations/1/html/.htaccess"), !step.access.isEmpty());
        EXPECT_EQ(ReadProjectFile("stations/1/html/.htaccess"), step.access);
        EXPECT_EQ(ProjectHas("stations/1/htpasswd"), !step.password_.isEmpty());
        EXPECT_EQ(ReadProjectFile("stations/1/htpasswd"), step.password_);
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    }
}

TEST_F(StationsApplyTest, NewWhileEditsArePendingStoresThemThenMakesTheNextStation)
{
    struct Case {
        const char *what;
        int64_t station; // -1: a new station
        int64_t offered;
    };
    // The same show for both: the existing station first, whose new station is never saved.
    const Case cases[] = {{"an existing station", 2, 4}, {"a new station", -1, 5}};
    // Both cases share one project folder and open a window of their own. In the first, station 2
    // is edited and "+" is pressed: 2 is stored and 4 offered. In the second, "+" makes station 4,
    // its name is typed and "+" is pressed again: 4 is stored and 5 offered.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open());
        if (c.station >= 0) {
            ASSERT_TRUE(Choose(c.station));
        } else {
            QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
        }
        // Read from the page instead of the table, because for a new station the number is the one
        // just offered. It names the folder in which the pending edit must turn up.
        const int64_t edited = page->CurrentStationID();
        ASSERT_TRUE(page->stationPanel());
        Retype(page->stationPanel()->NameField, "Stage Door");
        QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_TRUE(waitUntil([&] { return page->newResource() == c.offered; }));
        EXPECT_EQ(StoredStation(edited).name(), "Stage Door");
        EXPECT_EQ(page->CurrentStationID(), c.offered);
        EXPECT_FALSE(ProjectHas(QStringLiteral("stations/%1").arg(c.offered))) << "the next one waits for Save";
        EXPECT_EQ(page->ApplyButton()->text(), "Save");
        // The window is closed and its deferred deletion carried out at once, since deleteLater()
        // waits for an event loop that this loop does not return to. Otherwise the old window
        // could still be alive when the next case opens the same project.
        CloseEditorWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// ---------------------------------------------------------------- a step that fails

TEST_F(StationsApplyTest, AFailedStepLeavesTheRowEditedAndIsToldOnce)
{
    // Shows what happens when one step of an apply fails after another has succeeded. The record
    // can be stored but the layout cannot, and the station must go on counting as edited although
    // its new name is already in the file.
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(1));
    // A file where the new buttons' folder entries would go: their stores fail.
    QFile::remove(project.dir.filePath("stations/1/html/0.layout"));
    // A plain file now stands where the html folder was, so nothing can be created below it. That
    // is a lasting obstacle, independent of permissions or timing.
    QDir(project.dir.filePath("stations/1/html")).removeRecursively();
    project.Write("stations/1/html", "not a folder");
    ASSERT_TRUE(page->stationPanel());
    Retype(page->stationPanel()->NameField, "Front Door");
    // Another colour: the layout is made again.
    Choose(page->stationPanel()->ColorMenu, 2);
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->fileQueue().Busy(); }));
    EXPECT_EQ(StoredStation(1).name(), "Front Door") << "what could be stored was";
    // Waited for separately because the message may come up after the queue has gone idle. It
    // names the station by its new name, the one the user sees in the menu.
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "The layout of \"Front Door\" could not be stored.");
    const auto record = page->StationMenu()->SelectedRowData();
    // If the stored copy were updated after the record alone, Apply would have nothing left to do
    // and the layout would stay missing. Keeping the two versions different leaves the button
    // enabled for another attempt.
    EXPECT_FALSE(record->res->IsEqualTo(record->resCopy.get())) << "not counted as stored";
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    // Every reply of the project handed over and the queue idle: the message was the only one.
    ASSERT_TRUE(waitUntil([&] { return project.device->PendingOfflineReplies() == 0 && !page->fileQueue().Busy(); }));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
}

// A station's settings the device refuses, whatever started their store: another station chosen in the
// menu, Apply before the page is left (leaving the Stations page keeps its edits, storing nothing), the
// window closed. The edit stays to apply with its station, shown so once it is shown again, and closing
// asks about it; Apply then stores it.
enum class StoredBy { MenuChoice, LeavingThePage, Closing };

class StationRefusedTest : public StationsApplyTest, public testing::WithParamInterface<StoredBy> {};

TEST_P(StationRefusedTest, ARefusedStationStaysToApplyAndClosingAsksAboutIt)
{
    // The three ways meet the same refusal and must end in the same state. After the switch the
    // checks are shared, apart from the steps needed to bring station 1 back to view.
    ASSERT_TRUE(OpenOnDevice());
    // QPointer turns null when the window is deleted, so the assertions on it can tell whether
    // closing went through without reading a dangling pointer.
    const QPointer<EditorWindow> open(window);
    ASSERT_TRUE(Choose(1));
    Retype(page->stationPanel()->NameField, "Seven Refused");
    ASSERT_TRUE(page->touched());
    // The refusal is scripted for this one path, so the other requests of the run are answered as
    // usual. It stays in force until UnscriptPuts(), which is why closing the window is refused a
    // second time further down.
    fake.ScriptPut("/sdcard/shows/Demo/stations/1/station.cfg", FakeDevice::Reply("Refused", 500));
    ScriptedUi &ui = ScriptedUi::Instance();
    const QString closing = "Close \"Demo\" without the changes that could not be stored?";
    // Choosing station 2 makes the page store station 1 on leaving it. The second way presses
    // Apply here and leaves the page later on. The third closes the window, which stores first and
    // then has to ask, because something could not be stored.
    switch (GetParam()) {
    case StoredBy::MenuChoice:
        ASSERT_TRUE(Choose(2));
        break;
    case StoredBy::LeavingThePage:
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        break;
    case StoredBy::Closing:
        EXPECT_EQ(AskedOnClosing(window, [&] { return Quiet(); }), closing);
        ASSERT_TRUE(open) << "the window closed without asking";
        break;
    }
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && Quiet(); }, 15000));
    EXPECT_EQ(ui.LastMessage(), "Station 1 \"Seven Refused\" could not be stored.");
    EXPECT_EQ(ui.messages.last().explanation, "An internal error occurred on the device.");
    // HasPendingEdits() speaks for the page as a whole, not for the station shown. In the first
    // case station 2 is on display and the refused edit belongs to station 1, whose row still
    // carries the new name.
    EXPECT_TRUE(page->HasPendingEdits());
    const int row = page->StationMenu()->RowWithID(1, {}, 0);
    ASSERT_GE(row, 0);
    EXPECT_EQ(page->StationMenu()->itemText(row), "1: Seven Refused");

    // Shown again: the edit is still to apply.
    if (GetParam() == StoredBy::MenuChoice)
        ASSERT_TRUE(Choose(1));
    // Goes to another editor page and returns. The waits compare CurrentPage with page, so the
    // same page object has to come back, still holding the edit it had when it was left.
    if (GetParam() == StoredBy::LeavingThePage) {
        ASSERT_TRUE(window->SelectItemByName("Macros", "RESOURCES"));
        ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::CurrentPage(window) != page; }));
        EXPECT_TRUE(page->HasPendingEdits());
        ASSERT_TRUE(window->SelectItemByName("Stations", "TRIGGERS"));
        ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::CurrentPage(window) == page && Quiet(); }, 15000));
    }
    ASSERT_TRUE(page->stationPanel());
    EXPECT_EQ(page->stationPanel()->NameField->Text(), "Seven Refused");
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    EXPECT_TRUE(page->RevertButton()->isEnabled());
    // Closing stores it as Save does, refused again.
    if (GetParam() != StoredBy::Closing) {
        EXPECT_EQ(AskedOnClosing(window, [&] { return Quiet(); }), closing);
        ASSERT_TRUE(open) << "the window closed without asking";
    }

    fake.UnscriptPuts();
    // Counts the messages before the last Apply. The number differs between the three ways, so the
    // final check compares with this count and not with a fixed one: the successful store must add
    // no message.
    const qsizetype told = ui.CountOf("message");
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->touched() && Quiet(); }, 15000));
    StationResource stored(1);
    stored.StringValue(server.ReadFile("shows/Demo/stations/1/station.cfg"));
    EXPECT_EQ(stored.name(), "Seven Refused");
    EXPECT_FALSE(page->HasPendingEdits());
    EXPECT_EQ(ui.CountOf("message"), told) << ui.LastMessage().toStdString();
}

std::string StoredByName(const testing::TestParamInfo<StoredBy> &info)
{
    // Indexed by the value of the enumerator, so the names have to stay in the order of StoredBy,
    // and a new way needs a name here too.
    static const char *const names[] = {"MenuChoice", "LeavingThePage", "Closing"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, StationRefusedTest,
                         testing::Values(StoredBy::MenuChoice, StoredBy::LeavingThePage, StoredBy::Closing),
                         StoredByName);

// A page's settings the device refuses when another station is chosen stay to apply with their page
// while the other station's pages are listed: the page shown again holds them, closing asks about
// them, and Apply stores them.
TEST_F(StationsApplyTest, ARefusedPageLeftForAnotherStationStaysToApply)
{
    // The page-level counterpart of the refused station above. The difficulty is that the menu of
    // pages is filled again for station 1, so the refused page is no longer listed anywhere while
    // its edit has to survive.
    ASSERT_TRUE(OpenOnDevice());
    const QPointer<EditorWindow> open(window);
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }));
    UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("Page Settings"));
    ASSERT_TRUE(page->pagePanel());
    Retype(page->pagePanel()->NameField, "Welcome Refused");
    const QString file = QStringLiteral("/sdcard/shows/Demo/stations/%1/p1/0.page").arg(TestShow::kPagedStation);
    fake.ScriptPut(file.toUtf8(), FakeDevice::Reply("Refused", 500));
    ScriptedUi &ui = ScriptedUi::Instance();
    // Leaving the station is what triggers the store of its page here. Choose returns once station
    // 1 is shown, and the message is waited for in addition.
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && Quiet(); }, 15000));
    EXPECT_EQ(ui.LastMessage(), "Page 1 of \"Foyer Screen\" could not be stored.");
    EXPECT_TRUE(page->HasPendingEdits()) << "the refused page counts while another station is shown";

    // Coming back fills the page menu again. A page read freshly from the card would carry the old
    // name, so the field showing "Welcome Refused" proves that the kept edit took precedence over
    // the stored file.
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }, 15000));
    UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("Page Settings"));
    ASSERT_TRUE(page->pagePanel());
    EXPECT_EQ(page->pagePanel()->NameField->Text(), "Welcome Refused");
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    EXPECT_EQ(AskedOnClosing(window, [&] { return Quiet(); }),
              "Close \"Demo\" without the changes that could not be stored?");
    ASSERT_TRUE(open) << "the window closed without asking";

    // With the refusal lifted, the same edit must go through without being typed again, and
    // nothing may stay pending afterwards. The message count is compared with the one taken just
    // before.
    fake.UnscriptPuts();
    const qsizetype told = ui.CountOf("message");
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->touched() && Quiet(); }, 15000));
    PageResource stored(1);
    const QString storedFile = QStringLiteral("shows/Demo/stations/%1/p1/0.page").arg(TestShow::kPagedStation);
    stored.StringValue(server.ReadFile(storedFile));
    EXPECT_EQ(stored.name, "Welcome Refused");
    EXPECT_FALSE(page->HasPendingEdits());
    EXPECT_EQ(ui.CountOf("message"), told) << ui.LastMessage().toStdString();
}

// A new station whose record the device refuses gets nothing more written. Saved again, the folders
// made the first time answer that they are there already, which counts as made.
TEST_F(StationsApplyTest, ANewStationStopsAtARefusedRecordAndGoesOnOverItsOwnFolders)
{
    // The first save is cut off at the third request. The two folders are left on the device
    // without a record in them, which is the state the second save has to cope with.
    ASSERT_TRUE(OpenOnDevice());
    QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(page->newResource(), 4);
    fake.ScriptPut("/sdcard/shows/Demo/stations/4/station.cfg", FakeDevice::Reply("Refused", 500));
    qsizetype from = fake.requests.size();
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ScriptedUi::Instance().CountOf("message") == 1 && !page->fileQueue().Busy(); },
                          15000));
    // The list ends with the refused PUT: no layout, no access file, no button and no reload. The
    // folders had to be made first because the record is stored inside one of them.
    EXPECT_EQ(Writes(from), QStringList({"MKCOL stations/4/", "MKCOL stations/4/html/", "PUT stations/4/station.cfg"}));
    EXPECT_TRUE(page->ApplyButton()->isEnabled());

    fake.UnscriptPuts();
    from = fake.requests.size();
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return Reloaded(from); }, 15000));
    // Looks at the first four lines alone, since the rest of a new station's writes is covered
    // elsewhere. The folders are asked for again, and their being there already does not stop the
    // run: it goes on past the record to the layout.
    EXPECT_EQ(Writes(from).mid(0, 4), QStringList({"MKCOL stations/4/", "MKCOL stations/4/html/",
                                                   "PUT stations/4/station.cfg", "PUT stations/4/html/0.layout"}));
    EXPECT_TRUE(server.Exists("shows/Demo/stations/4/8.button"));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1) << "a folder that is there is no failure";
}

// ---------------------------------------------------------------- pages

TEST_F(StationsApplyTest, ANewPageTakesTheNumberAfterTheHighest)
{
    // Pages 2 and 4 are added to the existing page 1, which leaves a gap at 3. The new page has to
    // become 5, one above the highest; filling the gap would give 3 and fail.
    for (int64_t number : {2, 4}) {
        PageResource extra(number);
        project.Write(QStringLiteral("stations/3/p%1/0.page").arg(number), extra.StringValue());
    }
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(3));
    ASSERT_TRUE(waitUntil([&] { return page->PageMenu()->PageCount() == 3 && Quiet(); }));
    QTest::mouseClick(page->PageAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return page->PageMenu()->PageCount() == 4 && Quiet(); }));
    EXPECT_TRUE(ProjectHas("stations/3/p5/0.page"));
    EXPECT_EQ(ReadProjectFile("stations/3/html/5.layout"), "{ \"background\":\"#69c\", \"controls\":[] }\n")
        << "a blank page";
    EXPECT_FALSE(ProjectHas("stations/3/p5/1.button")) << "a touch-screen station's buttons are its own to add";
    EXPECT_EQ(page->CurrentPageID(), 5);
    EXPECT_EQ(page->PageMenu()->currentText(), "5: Untitled");
    ASSERT_TRUE(page->pagePanel());
    // The page made is also the page shown, and its form must edit the new record. With four pages
    // in the menu the delete button is enabled, whereas the last page of a touch-screen station
    // cannot be deleted.
    EXPECT_EQ(page->pagePanel()->record->resID, 5);
    EXPECT_TRUE(page->PageDeleteButton()->isEnabled());
}

// A layout another client left under the number of the page "+" makes, without a page folder, is kept:
// the new page's layout is made only where the card has none.
class NewPageLayoutTest : public StationsApplyTest, public testing::WithParamInterface<bool> {};

TEST_P(NewPageLayoutTest, ALayoutLeftUnderTheNewPagesNumberIsKept)
{
    // Differs from the blank layout in its background colour, so a layout made by the page would
    // be recognised at once.
    const QByteArray theirs = "{ \"background\":\"#abc\", \"controls\":[] }\n";
    ASSERT_TRUE(OpenWithFile(GetParam(), "stations/3/html/2.layout", theirs));
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }, 15000));
    QTest::mouseClick(page->PageAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 2 && Quiet(); }, 15000));
    // ShowFile gives "<missing>" for a file that is not there. The page record must exist, or the
    // layout would have been kept simply because no page was made.
    EXPECT_NE(ShowFile(GetParam(), "stations/3/p2/0.page"), "<missing>");
    EXPECT_EQ(ShowFile(GetParam(), "stations/3/html/2.layout"), theirs);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Transports, NewPageLayoutTest, testing::Bool(), [](const testing::TestParamInfo<bool> &info) {
    return std::string(info.param ? "Controller" : "Project");
});

// The page made with "+" has its folder listed once, for its buttons, after the device has stored it
// and been told to reload.
TEST_F(StationsApplyTest, ANewPagesFolderIsListedOnce)
{
    // Counts listings of the new folder from the click on. Listing it earlier would find it
    // missing or incomplete; listing it twice would repeat all the reads that hang on it.
    ASSERT_TRUE(OpenOnDevice());
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }));
    const qsizetype from = fake.requests.size();
    QTest::mouseClick(page->PageAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 2 && Reloaded(from) && Quiet(); }));
    // Builds lines of method and full target. Writes cannot be used, because it leaves out
    // PROPFIND, the very request that is looked for here.
    QStringList asked;
    for (qsizetype i = from; i < fake.requests.size(); ++i)
        asked << QString::fromUtf8(fake.requests[i].method + ' ' + fake.requests[i].target);
    EXPECT_EQ(asked.count("PROPFIND /sdcard/shows/Demo/stations/3/p2/"), 1) << asked.join('\n').toStdString();
    EXPECT_GT(asked.indexOf("PROPFIND /sdcard/shows/Demo/stations/3/p2/"),
              asked.indexOf("GET /exe.cgi?usr=-1&cmd=LOAD+STATIONS"))
        << asked.join('\n').toStdString();
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

// A page given another number has its buttons listed from its folder once the folder has moved there,
// never before: nothing is found missing, and the page and its button stay shown.
TEST_F(StationsApplyTest, ARenumberedPagesFolderIsListedOnceItHasMoved)
{
    // Page 1 becomes page 7. The danger is a listing of p7 sent as soon as the number is typed or
    // applied, ahead of the MOVE: the device would answer that there is no such folder and the
    // page would lose its button.
    ASSERT_TRUE(OpenOnDevice());
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }));
    UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("Page Settings"));
    ASSERT_TRUE(page->pagePanel());
    const qsizetype from = fake.requests.size();
    Retype(page->pagePanel()->NumberField, "7");
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return Reloaded(from) && Quiet(); }));
    QStringList asked;
    for (qsizetype i = from; i < fake.requests.size(); ++i)
        asked << QString::fromUtf8(fake.requests[i].method + ' ' + fake.requests[i].target);
    const QString listed = "PROPFIND /sdcard/shows/Demo/stations/3/p7/";
    EXPECT_EQ(asked.count(listed), 1) << asked.join('\n').toStdString();
    // The expression accepts the source folder with or without a closing slash, as both name the
    // same folder. The listing must come at a later index in the log than the move.
    EXPECT_GT(asked.indexOf(listed), asked.indexOf(QRegularExpression("^MOVE /sdcard/shows/Demo/stations/3/p1/?$")))
        << asked.join('\n').toStdString();
    EXPECT_EQ(page->CurrentPageID(), 7);
    EXPECT_GE(StationsRow(page, page->buttonsSection(), 0), 0) << "its button, listed";
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

// A record given another number is shown under it: its form's heading names the number stored, on a
// controller and in a project.
struct RenumberedHeading {
    const char *name;
    // The text of the list row to click. Left empty it means the first button of the page, which
    // is found by its place in the section and not by a name.
    QString row;
    QString heading;
    // A page made with "+" first, the one renumbered.
    bool newPage = false;
};

class StationsRenumberedHeadingTest : public StationsApplyTest,
                                      public testing::WithParamInterface<std::tuple<RenumberedHeading, bool>> {};

TEST_P(StationsRenumberedHeadingTest, TheFormsHeadingNamesTheNewNumber)
{
    const auto &[renumbered, onDevice] = GetParam();
    ASSERT_TRUE(onDevice ? OpenOnDevice() : Open());
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }));
    // The added page becomes the one shown, so "Page Settings" further down opens the form of page
    // 2. This covers a page that was made in the same session and never read from a listing.
    if (renumbered.newPage) {
        QTest::mouseClick(page->PageAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 2 && page->pagePanel() && Quiet(); }));
    }
    const int row = renumbered.row.isEmpty() ? StationsRow(page, page->buttonsSection(), 0)
                                             : page->NavigationList()->FindRowByName(renumbered.row);
    ASSERT_GE(row, 0);
    UserChoices::ClickListRow(page->NavigationList(), row);
    // Clicking a row opens either the page's form or the button's, so whichever panel exists
    // supplies the number field. If neither is there the pointer is null and the test stops at the
    // assertion.
    SuperTextField *number = page->pagePanel()     ? page->pagePanel()->NumberField
                             : page->triggerPanel() ? page->triggerPanel()->NumberField
                                                    : nullptr;
    ASSERT_TRUE(number);
    Retype(number, "7");
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->touched() && Quiet(); }));
    // Looked up again after the apply, in the form that is shown then. A heading set once when the
    // form was opened would still show the old number, for example "Page 1" instead of "Page 7".
    QLabel *heading = page->pagePanel() ? page->pagePanel()->TitleLabel
                      : page->triggerPanel() ? page->triggerPanel()->TitleLabel
                                             : nullptr;
    ASSERT_TRUE(heading) << "the record's form stays shown";
    EXPECT_EQ(heading->text(), renumbered.heading);
    EXPECT_EQ(number->Text(), "7");
    if (page->pagePanel()) {
        EXPECT_EQ(page->CurrentPageID(), 7);
        EXPECT_TRUE(onDevice ? server.Exists("shows/Demo/stations/3/p7/0.page") : ProjectHas("stations/3/p7/0.page"));
    }
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

// GoogleTest finds this overload through the namespace of the type and uses it when it prints a
// parameter. Without it a failure would show the raw bytes of the struct.
void PrintTo(const RenumberedHeading &renumbered, std::ostream *out)
{
    *out << renumbered.name;
}

// Three records times two stores give six runs, named for instance "NewPage_OnADevice". The button
// case has an empty row text, which selects the first button of the page.
INSTANTIATE_TEST_SUITE_P(Records, StationsRenumberedHeadingTest,
                         testing::Combine(testing::Values(RenumberedHeading{"Page", "Page Settings", "Page 7"},
                                                          RenumberedHeading{"NewPage", "Page Settings", "Page 7", true},
                                                          RenumberedHeading{"Button", QString(), "Button 7"}),
                                          testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_OnADevice" : "_InAProject");
                         });

// A button given a number beyond the next one's is listed in number order once stored, where a
// listing would put it, and stays the one shown.
class StationsRenumberedOrderTest : public StationsApplyTest, public testing::WithParamInterface<bool> {};

TEST_P(StationsRenumberedOrderTest, ARenumberedButtonTakesItsPlaceInNumberOrder)
{
    // The page starts with button 1, "Start", and this second one. Renumbering 1 to 10 has to move
    // it behind 2. Comparing the numbers as text would put "10" before "2", so the choice of 10
    // also checks that the order is numeric.
    TriggerResource second(2);
    second.name = QStringLiteral("Second");
    second.directory = QStringLiteral("stations/3/p1/");
    ASSERT_TRUE(OpenWithFile(GetParam(), "stations/3/p1/2.button", second.StringValue()));
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && StationsRow(page, page->buttonsSection(), 1) >= 0 && Quiet(); }));
    UserChoices::ClickListRow(page->NavigationList(), StationsRow(page, page->buttonsSection(), 0));
    ASSERT_TRUE(page->triggerPanel());
    Retype(page->triggerPanel()->NumberField, "10");
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->touched() && Quiet(); }));
    // Describes a row by number and name, as in "10 Start", or gives an empty text when it holds
    // no button. Reading the record instead of the cell keeps the check apart from how the list
    // formats its text.
    const auto shown = [&](int row) {
        const QVResourceListRowDataPtr record = page->NavigationList()->rowData(row);
        const auto *button = record ? dynamic_cast<const TriggerResource *>(record->res.get()) : nullptr;
        return button ? QStringLiteral("%1 %2").arg(button->resID).arg(button->name) : QString();
    };
    QStringList rows;
    // Walks the button section until StationsRow gives no further row. The number of rows is
    // therefore checked too: a leftover entry under the old number would make the list three long.
    for (int item = 0; StationsRow(page, page->buttonsSection(), item) >= 0; ++item)
        rows << shown(StationsRow(page, page->buttonsSection(), item));
    EXPECT_EQ(rows, QStringList({"2 Second", "10 Start"}));
    ASSERT_TRUE(page->triggerPanel());
    EXPECT_EQ(page->triggerPanel()->TitleLabel->text(), "Button 10");
    EXPECT_EQ(shown(page->NavigationList()->selectedRow()), "10 Start") << "the row chosen is the one shown";
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

// The same for a page in the page menu: renumbered past another page, it is listed after it.
TEST_P(StationsRenumberedOrderTest, ARenumberedPageTakesItsPlaceInTheMenuInNumberOrder)
{
    // Page 1, "Welcome", is renumbered to 7 past page 2. The menu must then read 2 before 7, with
    // the moved page still chosen; a menu that changed the text in place would show 7 first.
    PageResource second(2);
    second.name = QStringLiteral("Second");
    ASSERT_TRUE(OpenWithFile(GetParam(), "stations/3/p2/0.page", second.StringValue()));
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && page->PageMenu()->PageCount() == 2 && Quiet(); }));
    UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("Page Settings"));
    ASSERT_TRUE(page->pagePanel());
    Retype(page->pagePanel()->NumberField, "7");
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->touched() && Quiet(); }));
    QStringList pages;
    for (int64_t row = 0; row < page->PageMenu()->PageCount(); ++row)
        pages << page->PageMenu()->itemText(int(row));
    EXPECT_EQ(pages, QStringList({"2: Second", "7: Welcome"}));
    EXPECT_EQ(page->CurrentPageID(), 7);
    EXPECT_EQ(page->PageMenu()->currentText(), "7: Welcome");
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stations, StationsRenumberedOrderTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "OnADevice" : "InAProject"; });

// The places of a page made with "+" are the blank buttons just stored: they read Empty from the
// start, and nothing of the page shown before shows in them.
class StationsNewPagePlacesTest : public StationsApplyTest, public testing::WithParamInterface<bool> {};

TEST_P(StationsNewPagePlacesTest, ANewPagesButtonPlacesReadEmpty)
{
    // Station 1's eight buttons on its page 1, the first of them named.
    StationResource lobby(1);
    TriggerResource named(1);
    named.name = QStringLiteral("Door");
    PageResource first(1);
    // Writes to the card or to the project folder according to the parameter, so the preparation
    // below is written once. The show's own folder is added for the card alone, since project
    // paths already start below it.
    const auto write = [&](const QString &path, const QByteArray &bytes) {
        if (GetParam())
            server.WriteFile("shows/Demo/" + path, bytes);
        else
            project.Write(path, bytes);
    };
    // On a device the order is fixed: the card has to exist before its record can be read and
    // changed, and the device and window are started once the files are complete. Otherwise the
    // page could read the station in its old state.
    if (GetParam())
        StartCard();
    lobby.StringValue(GetParam() ? server.ReadFile("shows/Demo/stations/1/station.cfg")
                                 : ReadProjectFile("stations/1/station.cfg"));
    lobby.hasPages(true);
    write("stations/1/station.cfg", lobby.StringValue());
    write("stations/1/p1/0.page", first.StringValue());
    write("stations/1/p1/1.button", named.StringValue());
    for (int64_t number = 2; number <= 8; ++number)
        write(QStringLiteral("stations/1/p1/%1.button").arg(number), TriggerResource(number).StringValue());
    if (GetParam()) {
        StartDevice();
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        ASSERT_TRUE(Settle());
    } else {
        ASSERT_TRUE(Open());
    }
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }));
    const int firstButton = StationsRow(page, page->buttonsSection(), 0);
    // The named button makes stale rows visible. If the rows of page 1 were carried over to the
    // new page, "Door" would appear in the first of them.
    ASSERT_EQ(page->NavigationList()->Cell(firstButton, 0), "0001/-1: Door");
    // A read of the new page's buttons, were one to go, waits.
    std::optional<FakeDevice::Held> reads;
    // Holding the answer keeps a possible read of the new page's first button from finishing. The
    // rows checked next can then not owe their text to a reply that happened to be quick.
    if (GetParam())
        reads = fake.Hold("/sdcard/shows/Demo/stations/1/p2/1.button", "GET");

    QTest::mouseClick(page->PageAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 2; }));
    // Item 8 is the ninth place, counted from 0. That it does not exist fixes the number of places
    // at eight, matching the loop below.
    ASSERT_EQ(StationsRow(page, page->buttonsSection(), 8), -1);
    // The number is padded to four digits, so item 0 is expected as "0001/-1: #EMPTY" and item 7
    // as "0008/-1: #EMPTY". Quiet is not waited for beforehand, because the rows have to read so
    // from the start.
    for (int item = 0; item < 8; ++item)
        EXPECT_EQ(page->NavigationList()->Cell(StationsRow(page, page->buttonsSection(), item), 0),
                  QStringLiteral("%1/-1: #EMPTY").arg(item + 1, 4, 10, QLatin1Char('0')))
            << "button " << item + 1;
    if (reads)
        reads->Release();
    // After the release the page settles, and the first row is looked at again: a late reply must
    // not change a place that was already right.
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }));
    EXPECT_EQ(page->NavigationList()->Cell(StationsRow(page, page->buttonsSection(), 0), 0), "0001/-1: #EMPTY");
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stations, StationsNewPagePlacesTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("Controller") : std::string("ProjectFolder");
                         });

TEST_F(StationsApplyTest, AStationGoesPagedAndBackWithItsButtonsAndLayout)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(1));
    EXPECT_TRUE(page->PageMenu()->isHidden());
    // The bytes are kept to follow the layout through the whole round: html/0.layout becomes
    // html/1.layout and then 0 again. Equality at both ends shows that it was moved and not made
    // anew.
    const QByteArray layout = ReadProjectFile("stations/1/html/0.layout");
    // The station panel's "Add" of its Pages row, as the user presses it.
    ASSERT_TRUE(page->stationPanel());
    ASSERT_TRUE(page->stationPanel()->PagesAddButton->isVisible());
    QTest::mouseClick(page->stationPanel()->PagesAddButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }));
    // Each button must be in the page folder and no longer in the station's. Checking both sides
    // tells a move from a copy, which would leave the device with two sets.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_TRUE(ProjectHas(QStringLiteral("stations/1/p1/%1.button").arg(n))) << n;
        EXPECT_FALSE(ProjectHas(QStringLiteral("stations/1/%1.button").arg(n))) << n;
    }
    EXPECT_EQ(ReadProjectFile("stations/1/html/1.layout"), layout);
    EXPECT_FALSE(ProjectHas("stations/1/html/0.layout"));
    EXPECT_TRUE(StoredStation(1).hasPages());
    EXPECT_FALSE(page->PageMenu()->isHidden());
    EXPECT_EQ(page->PageMenu()->currentText(), "1: Untitled");
    EXPECT_TRUE(page->PageDeleteButton()->isEnabled()) << "a fixed station may drop its last page";
    // The page menu takes up space above the list when it is visible, so the list starts 32 pixels
    // lower. Once the station is back without pages, the last line of the test expects it to take
    // the menu's place again.
    EXPECT_EQ(page->NavigationList()->y(), page->PageMenu()->y() + 32);

    // Back: asked first, with the sentence about the mode; Cancel changes nothing.
    ScriptedUi &ui = ScriptedUi::Instance();
    // The first press is answered with Cancel and must leave the page where it is. The text
    // differs from that of an ordinary page deletion, because removing the last page of a fixed
    // station also changes how the station works.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(page->PageDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(ui.LastMessage(), "Do you want to delete Page 1 (Untitled)? Deleting this page will convert the "
                                "station to \"non-paged\" mode.");
    EXPECT_EQ(ui.messages.last().explanation, "This operation cannot be undone.");
    EXPECT_TRUE(ProjectHas("stations/1/p1/0.page"));
    // With Option held there is no question.
    ui.modifiers = Qt::AltModifier;
    // Compares the count before and after the second press, so the earlier question does not
    // matter. The modifier is set back right after the click, since it would otherwise hold for
    // later actions too.
    const qsizetype asked = ui.CountOf("message");
    QTest::mouseClick(page->PageDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ui.modifiers = Qt::NoModifier;
    EXPECT_EQ(ui.CountOf("message"), asked);
    ASSERT_TRUE(waitUntil([&] { return page->PageMenu()->isHidden() && Quiet(); }));
    // Deleting the last page of a fixed station is a conversion, not a loss: its eight buttons and
    // its layout go back to the station's folder and the stored record no longer says that it has
    // pages.
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(ProjectHas(QStringLiteral("stations/1/%1.button").arg(n))) << n;
    EXPECT_FALSE(ProjectHas("stations/1/p1"));
    EXPECT_EQ(ReadProjectFile("stations/1/html/0.layout"), layout);
    EXPECT_FALSE(StoredStation(1).hasPages());
    EXPECT_EQ(page->NavigationList()->y(), page->PageMenu()->y());
}

TEST_F(StationsApplyTest, UnpagingKeepsThePageFolderWhenAButtonDidNotMove)
{
    // Turning back to a station without pages moves files and then removes the page folder. If one
    // move fails, removing the folder would destroy the button still in it, so the station has to
    // stay paged.
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(page->stationPanel() && page->stationPanel()->PagesAddButton->isVisible());
    QTest::mouseClick(page->stationPanel()->PagesAddButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }));
    // Button 3's place in the station folder is taken by a folder: it cannot move back.
    QDir().mkpath(project.dir.filePath("stations/1/3.button/keep"));
    ScriptedUi::Instance().modifiers = Qt::AltModifier;
    QTest::mouseClick(page->PageDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ScriptedUi::Instance().modifiers = Qt::NoModifier;
    ASSERT_TRUE(waitUntil([&] { return !page->fileQueue().Busy() && Quiet(); }));
    EXPECT_TRUE(ProjectHas("stations/1/p1/3.button")) << "the page folder keeps what did not move";
    EXPECT_TRUE(StoredStation(1).hasPages()) << "still paged on the device";
    EXPECT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    // The message gives the station as the subject and puts the file that failed in brackets, in
    // words. It is waited for separately, as it may follow the end of the queue.
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
              "Station 1 \"Lobby\" could not be turned back to one without pages (Button 3 of \"Lobby\").");
    EXPECT_FALSE(page->PageMenu()->isHidden());
}

TEST_F(StationsApplyTest, DeletingOneOfSeveralPagesShowsTheFirstAtOnce)
{
    // The page to be deleted has a record and a layout but no buttons, which is enough to see both
    // places cleared: the folder p2 and html/2.layout.
    PageResource second(2);
    second.name = QStringLiteral("Lobby");
    project.Write("stations/3/p2/0.page", second.StringValue());
    project.Write("stations/3/html/2.layout", "{}");
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(3));
    ASSERT_TRUE(waitUntil([&] { return page->PageMenu()->PageCount() == 2 && Quiet(); }));
    UserChoices::ChooseMenuRow(page->PageMenu(), 2);
    ASSERT_EQ(page->CurrentPageID(), 2);
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(page->PageDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(ui.LastMessage(), "Do you want to delete Page 2 (Lobby)?");
    // Checked directly after the click, without waiting: the menu drops the page and shows the
    // first one while the deletion is still in the queue. The files are looked at after the wait
    // that follows.
    EXPECT_EQ(page->PageMenu()->PageCount(), 1);
    EXPECT_EQ(page->CurrentPageID(), 1);
    ASSERT_TRUE(waitUntil([&] { return !page->fileQueue().Busy(); }));
    EXPECT_FALSE(ProjectHas("stations/3/p2"));
    EXPECT_FALSE(ProjectHas("stations/3/html/2.layout"));
    EXPECT_TRUE(ProjectHas("stations/3/p1/0.page"));
    // One page is left and this station cannot do without, so its button is disabled. On a fixed
    // station the same button stays enabled, because there the last page can be turned back into a
    // plain station.
    EXPECT_FALSE(page->PageDeleteButton()->isEnabled()) << "a touch-screen station keeps its last page";
}

// ---------------------------------------------------------------- the web folder

TEST_F(StationsApplyTest, AStationShownWithoutItsWebFolderGetsOneWithABlankLayout)
{
    ASSERT_TRUE(Open());
    // Station 2 of the show has no html folder, which is the starting point of the test. Were it
    // there, the checks below would hold without a repair.
    EXPECT_FALSE(ProjectHas("stations/2/html"));
    ASSERT_TRUE(Choose(2));
    ASSERT_TRUE(waitUntil([&] { return ProjectHas("stations/2/html/0.layout"); }));
    EXPECT_TRUE(ReadProjectFile("stations/2/html/0.layout").contains("\"numButtons\":6"));
    const auto record = page->StationMenu()->SelectedRowData();
    // The repair writes files but must not look like an edit. If it changed the record, the page
    // would offer Apply for something the user never did.
    EXPECT_TRUE(record->res->IsEqualTo(record->resCopy.get())) << "the repair edits nothing of the station";
    EXPECT_FALSE(page->touched());
    // Station 0 has none and gets none.
    ASSERT_TRUE(Choose(0));
    EXPECT_FALSE(ProjectHas("stations/0/html"));
}

TEST_F(StationsApplyTest, OnlyAMissingWebFolderOfTheStationNamedIsRepaired)
{
    // Calls the repair directly with chosen outcomes. Station 1 is shown while station 2 is the
    // one named, so a repair that took the station on display instead of its argument would write
    // into the wrong folder.
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(1));
    struct Case {
        RequestOutcome outcome;
        bool repaired;
    };
    // What counts is that the device itself answered 404. A refusal with 403 says nothing about
    // the folder being absent, and a transport failure is no answer at all, even when it carries
    // the same number 404. The repairing case comes last, because after it the folder exists.
    const Case cases[] = {
        {RequestOutcome::Refusal(403), false},
        {RequestOutcome::TransportFailure(404), false},
        {RequestOutcome::Refusal(404), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(DescribeOutcome(c.outcome).toStdString());
        page->writes().RepairStationWebFolder(
            std::dynamic_pointer_cast<StationResource>(page->StationMenu()->GetResourceByID(2)), c.outcome,
            "stations/2/html/");
        // A repair looks for the station on the card first.
        ASSERT_TRUE(waitUntil([&] {
            return !page->fileQueue().Busy() && ProjectHas("stations/2/html/0.layout") == c.repaired;
        }));
        EXPECT_EQ(ProjectHas("stations/2/html/0.layout"), c.repaired);
        // Station 1, the one shown, is left alone.
        EXPECT_EQ(ReadProjectFile("stations/1/html/0.layout").contains("\"numButtons\":8"), true);
    }
}

// ---------------------------------------------------------------- buttons of a touch-screen page

class StationsButtonsTest : public StationsApplyTest {
protected:
    // The numbers of the button rows, in list order.
    QList<int64_t> ButtonRows() const
    {
        // Collects buttons by record and not by text. Trigger records of other kinds are excluded
        // by resType, and headings by their missing record. The result is in list order, so a
        // comparison checks sorting as well as content.
        QList<int64_t> numbers;
        for (int row = 0; row < page->NavigationList()->ListCount(); ++row) {
            const auto record = page->NavigationList()->rowData(row);
            const auto button = record ? std::dynamic_pointer_cast<TriggerResource>(record->res) : nullptr;
            if (button && button->resType == 0)
                numbers << record->resID;
        }
        return numbers;
    }
    bool ShowLayout()
    {
        // Opens the layout row as a user would and reports whether the layout panel came up. Tests
        // that emit the panel's signals assert this first, since they use the pointer straight
        // away.
        const int row = page->NavigationList()->FindRowByName("Layout");
        if (row < 0)
            return false;
        UserChoices::ClickListRow(page->NavigationList(), row);
        return page->layoutPanel() != nullptr;
    }
    void WriteButton(const QString &file)
    {
        // The content is the same whatever the file is called, made from a resource numbered 1. A
        // row numbered 10 in a test therefore has its number from the file name, not from the
        // bytes. It must be called before the show is opened if the file is to be in the first
        // listing.
        TriggerResource button(1);
        project.Write("stations/3/p1/" + file, button.StringValue());
    }
};

TEST_F(StationsButtonsTest, ButtonFilesListedInAnyOrderGiveRowsInNumberOrder)
{
    // Of these names, just 2.button and 10.button are buttons, next to the 1.button already there.
    // The backup copy, the text file and the folder 9.button.d resemble or surround real ones and
    // must give no row.
    for (const char *file : {"10.button", "2.button", "2.button.bak", "notes.txt"})
        WriteButton(QString::fromLatin1(file));
    QDir().mkpath(project.dir.filePath("stations/3/p1/9.button.d"));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(3));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }));
    EXPECT_EQ(ButtonRows(), QList<int64_t>({1, 2, 10}));
    ASSERT_TRUE(ShowLayout());
    // One above the highest listed number, 10 + 1. Counting the rows instead would give 4 here,
    // and further buttons would sooner or later run into an existing number.
    EXPECT_EQ(page->layoutPanel()->nextButtonID(), 11);

    // The page editor asks for button 11, then for button 2 to go.
    emit page->layoutPanel()->AddButtonResource(11);
    ASSERT_TRUE(waitUntil([&] { return ButtonRows() == QList<int64_t>({1, 2, 10, 11}) && Quiet(); }));
    EXPECT_TRUE(ProjectHas("stations/3/p1/11.button"));
    EXPECT_EQ(page->layoutPanel()->nextButtonID(), 12);
    emit page->layoutPanel()->DeleteButtonResource(2);
    ASSERT_TRUE(waitUntil([&] { return ButtonRows() == QList<int64_t>({1, 10, 11}) && Quiet(); }));
    EXPECT_FALSE(ProjectHas("stations/3/p1/2.button"));
    EXPECT_TRUE(page->layoutPanel()) << "the layout stays shown";
}

TEST_F(StationsButtonsTest, AFixedStationTakesNoButtonsFromItsLayout)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(ShowLayout());
    // Both requests must be ignored on a fixed station, whose number of buttons comes from its
    // settings. The queue is checked at once, as the signals are handled directly; the two files
    // then confirm that 9 was not made and 8 not deleted.
    emit page->layoutPanel()->AddButtonResource(9);
    emit page->layoutPanel()->DeleteButtonResource(8);
    EXPECT_FALSE(page->fileQueue().Busy());
    EXPECT_FALSE(ProjectHas("stations/1/9.button"));
    EXPECT_TRUE(ProjectHas("stations/1/8.button"));
}

TEST_F(StationsButtonsTest, GoingToAButtonFromAChangedLayoutWaitsForTheSave)
{
    // A second button gives the page two targets, so the test can go to one with an unchanged
    // layout and to the other with a changed one and see which of them is shown.
    WriteButton("2.button");
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(3));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }));
    ASSERT_TRUE(ShowLayout());
    // The page can delete its layout panel when another row is shown. QPointer then becomes null
    // and the later checks notice it.
    QPointer<LayoutEditorPanel> layout = page->layoutPanel();

    // Unchanged: straight to the button.
    emit layout->LinkToButton(2);
    ASSERT_TRUE(page->triggerPanel());
    EXPECT_EQ(page->triggerPanel()->record->resID, 2);
    EXPECT_EQ(layout->applyCount, 0);
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }));

    ASSERT_TRUE(ShowLayout());
    layout = page->layoutPanel();
    // Pretends an edit in the layout by emitting its signal. From here the page has to save the
    // layout before it may leave it, because switching straight to the button would lose the
    // change.
    emit layout->Touched(true);
    ASSERT_TRUE(page->touched());
    emit layout->LinkToButton(1);
    EXPECT_EQ(layout->applyCount, 1) << "the layout is asked to save";
    // The request is split in two: the row is selected immediately, while the form waits and the
    // flag remembers that the selection must be replayed. No trigger panel may exist between the
    // two.
    EXPECT_TRUE(page->reselectRowAfterLayoutSave());
    EXPECT_EQ(page->triggerPanel(), nullptr) << "the button waits for the save";
    EXPECT_EQ(page->NavigationList()->rowData(page->NavigationList()->selectedRow())->resID, 1);
    // Plays the end of the save: first the layout is no longer changed, then it reports that it is
    // stored. In this order the replay finds nothing to save and goes through; the other way round
    // it would find a changed layout again.
    emit layout->Touched(false);
    emit layout->LayoutSaved();
    ASSERT_TRUE(page->triggerPanel());
    EXPECT_EQ(page->triggerPanel()->record->resID, 1);
    EXPECT_FALSE(page->reselectRowAfterLayoutSave());
    // A replay that asked for another save would go round in a circle. If the panel has been
    // deleted by now there is no count to read, and the value 1 stands for the save already seen.
    EXPECT_EQ(layout ? layout->applyCount : 1, 1) << "the replayed change asks for no second save";

    // A number the page has no button of changes nothing.
    const QString name = page->triggerPanel()->NameField->Text();
    Retype(page->triggerPanel()->NameField, name);
    EXPECT_FALSE(page->touched()) << "the name as it was";
    page->SelectButtonWithID(7);
    ASSERT_TRUE(page->triggerPanel());
    EXPECT_EQ(page->triggerPanel()->record->resID, 1);
}

TEST_F(StationsButtonsTest, TheListsAddAndDeleteButtonsGoThroughTheQueue)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(3));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }));
    // Adds and deletes through the small buttons under the list instead of the layout's signals.
    // The new button is selected after it is stored, which is what makes it the one that "-"
    // deletes.
    QTest::mouseClick(page->ResourceAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return ButtonRows() == QList<int64_t>({1, 2}) && Quiet(); }));
    EXPECT_TRUE(ProjectHas("stations/3/p1/2.button"));
    ASSERT_TRUE(page->triggerPanel()) << "the new button is chosen";
    EXPECT_EQ(page->triggerPanel()->record->resID, 2);
    EXPECT_TRUE(page->ResourceDeleteButton()->isEnabled());
    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
    QTest::mouseClick(page->ResourceDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return ButtonRows() == QList<int64_t>({1}) && Quiet(); }));
    EXPECT_FALSE(ProjectHas("stations/3/p1/2.button"));
    EXPECT_EQ(page->triggerPanel(), nullptr);
}

// "-" under a touch screen's buttons deletes the button shown only once the user agrees, as deleting
// a station or a page does; Alt held deletes without asking, as there.
class ButtonDeleteTest : public StationsButtonsTest,
                         public testing::WithParamInterface<std::tuple<bool, platform::MessageAnswer>> {};

TEST_P(ButtonDeleteTest, AButtonIsDeletedOnlyOnceTheUserAgrees)
{
    // Four runs: each answer with each store. The file's bytes are taken beforehand, so that after
    // Cancel the file can be shown to be unchanged and not merely present.
    const bool onDevice = std::get<0>(GetParam());
    const platform::MessageAnswer answer = std::get<1>(GetParam());
    const QString file = "stations/3/p1/1.button";
    ASSERT_TRUE(onDevice ? OpenOnDevice() : Open());
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(
        waitUntil([&] { return page->CurrentPageID() == 1 && ButtonRows() == QList<int64_t>({1}) && Quiet(); }));
    UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->RowWithID(1, "3", 0));
    ASSERT_TRUE(waitUntil([&] { return page->triggerPanel() && Quiet(); }));
    const QByteArray before = ShowFile(onDevice, file);
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(answer);
    QTest::mouseClick(page->ResourceDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
    // The count is asserted right after the click, since the question is put and answered within
    // it. It must be exactly one before the text and the explanation are read from the last
    // message.
    ASSERT_EQ(ui.CountOf("message"), 1);
    EXPECT_EQ(ui.LastMessage(), "Do you want to delete Button 1 of page 1 of \"Foyer Screen\"?");
    EXPECT_EQ(ui.messages.last().explanation, "This operation cannot be undone.");
    EXPECT_EQ(ui.messages.last().actionText, "Delete");
    if (answer == platform::MessageAnswer::Action) {
        ASSERT_TRUE(waitUntil([&] { return ButtonRows().isEmpty() && Quiet(); }, 15000));
        EXPECT_EQ(ShowFile(onDevice, file), "<missing>");
        EXPECT_EQ(page->triggerPanel(), nullptr);
    } else {
        ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
        EXPECT_EQ(ShowFile(onDevice, file), before);
        EXPECT_EQ(ButtonRows(), QList<int64_t>({1}));
        ASSERT_TRUE(page->triggerPanel()) << "the button stays shown";
        EXPECT_EQ(page->triggerPanel()->record->resID, 1);
    }
    // Repeated after the work is done: neither the deletion nor the cancelled attempt may be
    // followed by another message.
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, ButtonDeleteTest,
                         testing::Combine(testing::Bool(), testing::Values(platform::MessageAnswer::Action,
                                                                           platform::MessageAnswer::Cancel)),
                         [](const testing::TestParamInfo<std::tuple<bool, platform::MessageAnswer>> &info) {
                             return std::string(std::get<0>(info.param) ? "Controller" : "Project") +
                                    (std::get<1>(info.param) == platform::MessageAnswer::Action ? "Delete" : "Cancel");
                         });

// A station of each type whose buttons are its page's files, just saved: its first page's button
// header is listed at once, and a button is added with "+" or by its layout editor into that page's
// folder, then stored again with its name.
TEST_F(StationsButtonsTest, ANewTouchscreenStationTakesButtonsAsSoonAsItIsSaved)
{
    // The two ways a button can be added to a new touch-screen station. Each is combined with both
    // station types in the table below.
    enum class By { AddButton, Layout };
    const struct {
        const char *type;
        int64_t typeRow;
        By by;
    } cases[] = {
        {"Custom Touchscreen", 5, By::AddButton},
        {"Tessel Touchscreen", 3, By::AddButton},
        {"Custom Touchscreen", 5, By::Layout},
        {"Tessel Touchscreen", 3, By::Layout},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.by == By::Layout ? " by its layout" : " by +"));
        // Every case begins with the same show, so the window of the case before is closed and its
        // station 4 removed. On the first pass there is no such folder, which removeRecursively()
        // accepts as done.
        EditorWindowTesting::CloseEditorWindows();
        ASSERT_TRUE(QDir(project.dir.filePath("stations/4")).removeRecursively());
        ASSERT_TRUE(Open());
        QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_EQ(page->newResource(), 4);
        ASSERT_TRUE(page->stationPanel());
        Choose(page->stationPanel()->TypeMenu, c.typeRow);
        EXPECT_EQ(page->stationPanel()->TypeMenu->currentText(), c.type);
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        // The station is no longer new and its page 1 is shown. The heading for that page's
        // buttons must be there although no button exists yet, because without the section a new
        // button would have no place to be listed.
        ASSERT_TRUE(waitUntil([&] { return page->newResource() == -1 && page->CurrentPageID() == 1 && Quiet(); }, 15000));
        EXPECT_GE(page->NavigationList()->FindRowByName("-Buttons (Page 1)"), 0);
        EXPECT_EQ(ButtonRows(), QList<int64_t>());

        if (c.by == By::AddButton) {
            ASSERT_TRUE(page->ResourceAddButton()->isVisible());
            QTest::mouseClick(page->ResourceAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
        } else {
            ASSERT_TRUE(ShowLayout());
            emit page->layoutPanel()->AddButtonResource(1);
        }
        ASSERT_TRUE(waitUntil([&] { return ButtonRows() == QList<int64_t>({1}) && Quiet(); }, 15000));
        EXPECT_EQ(ReadProjectFile("stations/4/p1/1.button"), NewButtonBytes(""));
        // The button belongs to the page, so the file must be in p1. A page that still took the
        // station for one without pages would store it one folder higher.
        EXPECT_FALSE(ProjectHas("stations/4/1.button"));
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);

        // The heading's row plus one is the first button below it. Storing the button again with a
        // name proves that its record is complete: the bytes must match a new button with that
        // name and nothing else changed.
        UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("-Buttons (Page 1)") + 1);
        ASSERT_TRUE(page->triggerPanel());
        Retype(page->triggerPanel()->NameField, "Door");
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !page->touched() && Quiet(); }, 15000));
        EXPECT_EQ(ReadProjectFile("stations/4/p1/1.button"), NewButtonBytes("Door"));
    }
}

// A paged station with no page to hold a button says so when asked for one, and writes nothing.
TEST_F(StationsButtonsTest, AButtonThatCannotBeAddedIsToldWhy)
{
    // Removing p1 leaves a station whose record says it has pages while no page folder exists.
    // CurrentPageID() is negative in that state, so there is no folder a button could go into.
    ASSERT_TRUE(QDir(project.dir.filePath("stations/3/p1")).removeRecursively());
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(3));
    ASSERT_LT(page->CurrentPageID(), 0);
    // Lists files and folders directly under the station, taken before and after. A button written
    // there by mistake, or a page folder made on the way, would change the list.
    const auto folder = [&] { return QDir(project.dir.filePath("stations/3")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); };
    const QStringList before = folder();
    ASSERT_TRUE(page->ResourceAddButton()->isVisible());
    QTest::mouseClick(page->ResourceAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "No button can be added to Station 3.");
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation,
              "The station has no page yet: add one in its Station Settings.");
    ASSERT_TRUE(ShowLayout());
    // The same request from the layout editor must be refused with the same message. The count
    // goes to 2, which shows that the second refusal is a message of its own and not the first one
    // still standing.
    emit page->layoutPanel()->AddButtonResource(1);
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 2; }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "No button can be added to Station 3.");
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }));
    EXPECT_EQ(folder(), before);
    EXPECT_EQ(ButtonRows(), QList<int64_t>());
}

TEST_F(StationsButtonsTest, TheShownPanelsHeightIsFollowedAndItsCommandLinesGoToTheDevice)
{
    // Joins two small links between the page and the panel it shows: the scroll area takes over
    // the panel's height, and the panel's test command is carried to the device.
    ASSERT_TRUE(OpenOnDevice());
    ASSERT_TRUE(Choose(3));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }));
    UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("Page Settings"));
    ASSERT_TRUE(page->pagePanel());
    // The resize alone is not enough; the panel announces it with SizeChanged, which is emitted
    // here by hand. Two different panels are tried with different heights, 900 and then 640, so a
    // connection made for one kind of panel or a height that can only grow would be noticed.
    page->pagePanel()->resize(page->pagePanel()->width(), 900);
    emit page->pagePanel()->SizeChanged();
    EXPECT_EQ(page->ScrollView()->contentHeight(), 900);

    const int button = page->NavigationList()->RowWithID(1, "3", 0);
    ASSERT_GE(button, 0);
    UserChoices::ClickListRow(page->NavigationList(), button);
    ASSERT_TRUE(page->triggerPanel());
    page->triggerPanel()->resize(page->triggerPanel()->width(), 640);
    emit page->triggerPanel()->SizeChanged();
    EXPECT_EQ(page->ScrollView()->contentHeight(), 640);

    // The member holds a callable that the page has to supply, so it is checked before it is
    // called. The command "GO 3" appears in the request as "GO+3", since blanks are encoded as
    // plus signs in the query.
    ASSERT_TRUE(page->triggerPanel()->TestScript);
    EXPECT_TRUE(page->triggerPanel()->TestScript("GO 3"));
    EXPECT_TRUE(waitUntil([&] {
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/exe.cgi") && target.contains("GO+3"))
                return true;
        return false;
    }));
}

} // namespace

TEST_F(StationsApplyTest, WebFoldersOnTheCardAreLeftAsTheyAre)
{
    // Looking at stations whose web folders are complete must cause no write. The log is examined
    // from index 0, so the opening of the show is included.
    ASSERT_TRUE(OpenOnDevice());
    const QByteArray layout = server.ReadFile("shows/Demo/stations/1/html/0.layout");
    ASSERT_FALSE(layout.isEmpty());
    // Each station shown asks for its web folder; one that is there needs no repair.
    for (int64_t station : {1, 3})
        ASSERT_TRUE(Choose(station)) << station;
    // Counts the requests that look for a web folder: a GET ending in "/html/". At least two are
    // awaited, one for each station chosen, since an empty list of writes would prove nothing if
    // the folders had not been looked for yet.
    const auto probes = [&] {
        return std::count_if(fake.requests.begin(), fake.requests.end(), [](const FakeDevice::Request &r) {
            return r.method == "GET" && r.target.endsWith("/html/");
        });
    };
    ASSERT_TRUE(waitUntil([&] { return probes() >= 2 && Quiet(); }));
    EXPECT_EQ(Writes(0), QStringList()) << "nothing written by looking";
    EXPECT_EQ(server.ReadFile("shows/Demo/stations/1/html/0.layout"), layout);
}

TEST_F(StationsApplyTest, AMissingWebFolderIsMadeOnceHoweverOftenItIsProbed)
{
    // Station 2 lacks its folder, so showing it starts a repair. Should the folder be probed again
    // before the repair is done, the second answer would also say missing; the counts of exactly
    // one make sure that this starts no second repair.
    ASSERT_TRUE(OpenOnDevice());
    ASSERT_TRUE(Choose(2));
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/stations/2/html/0.layout") && Quiet(); }, 15000));
    const QStringList writes = Writes(0);
    EXPECT_EQ(writes.count("MKCOL stations/2/html/"), 1) << writes.join(u'\n').toStdString();
    EXPECT_EQ(writes.count("PUT stations/2/html/0.layout"), 1) << writes.join(u'\n').toStdString();
}

// Another client gives station 2 its web folder, with a layout, while the answer that found it missing
// is on its way: the folder is made no second time and that layout is kept, without a word.
TEST_F(StationsApplyTest, AWebFolderAnotherClientMadeSinceItWasFoundMissingKeepsItsLayout)
{
    ASSERT_TRUE(OpenOnDevice());
    // The folder must be missing at the start, so that the device's answer is really a refusal and
    // the page sets out to make the folder.
    ASSERT_FALSE(server.Exists("shows/Demo/stations/2/html"));
    const QByteArray theirs = "{ \"background\":\"#000\", \"controls\":[] }\n";
    // The probe is answered but its reply is kept back, which opens the gap between what the page
    // will believe and what is on the card.
    FakeDevice::Held probe = fake.Hold("/sdcard/shows/Demo/stations/2/html/", "GET");
    const qsizetype from = fake.requests.size();
    // The menu row is chosen directly here. Choose(2) would also wait for the page to settle, and
    // the answer held back is part of what it would be waiting for.
    UserChoices::ChooseMenuRow(page->StationMenu(), 2);
    // Waits until the answer exists before the other client's file is written. Written earlier,
    // the folder would be found and nothing would need repair; the test would then pass without
    // touching the case it is about.
    ASSERT_TRUE(waitUntil([&] { return probe.Ready() >= 1; }, 15000)) << "the web folder was not looked for";
    server.WriteFile("shows/Demo/stations/2/html/0.layout", theirs);
    probe.Release();
    ASSERT_TRUE(waitUntil([&] { return page->CurrentStationID() == 2 && Quiet(); }, 15000));
    // The page still believes the folder is missing, so its MKCOL is expected and does no harm to
    // the file inside. The layout is the critical step: it has to be looked for once more before
    // it is stored, and no PUT may be sent.
    EXPECT_TRUE(Writes(from).contains("MKCOL stations/2/html/")) << "the folder was found missing";
    EXPECT_FALSE(Writes(from).contains("PUT stations/2/html/0.layout")) << Writes(from).join(u'\n').toStdString();
    EXPECT_EQ(server.ReadFile("shows/Demo/stations/2/html/0.layout"), theirs);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

// ---------------------------------------------------------------- a new record's number taken meanwhile

namespace {

// What the Stations page makes under a number it chose from what it last read, the file that number
// gives, and the files that would follow it. "+" proposes a station, a page, or a button of a
// touch-screen page; the layout editor numbers the button it adds from the buttons listed; Add in a
// station's Pages row makes page 1.
enum class StationsMade { Station, Page, Button, LayoutButton, Pages };

struct StationsNewCase {
    const char *name;
    StationsMade made;
    // The station to choose before acting. 0 stands for the case that makes a new station, where
    // none has to be chosen.
    int64_t station;
    // Path below the show's folder of the file that decides who owns the number. It must not exist
    // when the page reads the show; the test writes it afterwards as the other client.
    QString file;
    // Left as they were, there or not.
    QStringList after;
    QString told;
    // Why: a number another has, for a station's or a page's folder there already; empty: the
    // file kept (DeviceCodes::NumberTaken).
    QString why;
};

const std::vector<StationsNewCase> &StationsNewCases()
{
    // Held in a static inside the function, so it is built on first use. The suite below asks for
    // its size while tests are being registered, possibly before variables at namespace scope in
    // another place would be ready, and the same object is then shared by all runs.
    static const std::vector<StationsNewCase> cases = {
        {"Station", StationsMade::Station, 0, "stations/4/station.cfg", {"stations/4/html/0.layout"},
         "Station 4 \"Untitled Station\" could not be stored.", "Station 4 already exists."},
        {"Page", StationsMade::Page, 3, "stations/3/p2/0.page", {"stations/3/html/2.layout"},
         "Page 2 of \"Foyer Screen\" could not be stored.", "Page 2 already exists."},
        {"Button", StationsMade::Button, 3, "stations/3/p1/2.button", {},
         "Button 2 of page 1 of \"Foyer Screen\" could not be stored.", {}},
        {"LayoutButton", StationsMade::LayoutButton, 3, "stations/3/p1/2.button", {},
         "Button 2 of page 1 of \"Foyer Screen\" could not be stored.", {}},
        {"Pages", StationsMade::Pages, 1, "stations/1/p1/0.page",
         {"stations/1/station.cfg", "stations/1/1.button", "stations/1/8.button", "stations/1/p1/1.button",
          "stations/1/html/0.layout", "stations/1/html/1.layout"},
         "Station 1 \"Lobby\" could not be given pages.",
         "Its folder holds a page folder, \"stations/1/p1/\", that another client made: it was kept, and the "
         "station stays without pages. Move or delete that folder to give the station pages."},
    };
    return cases;
}

// A page named "Theirs", without a pin or rules, spelt out byte by byte.
QByteArray TheirPage()
{
    // Assembled from literal bytes and not from a PageResource, so reading it back tests the
    // parser against a fixed input. A real page is needed here because the page menu lists the
    // file after the refusal and has to show its name.
    return "G1" + Zeros(30) + "Theirs" + Zeros(1);
}

class StationsNewRecordTest : public StationsButtonsTest,
                              public testing::WithParamInterface<std::tuple<size_t, bool>> {
protected:
    // The parameter holds an index into the table, not the case itself, which keeps the generated
    // parameters small and easy to name.
    const StationsNewCase &Case() const { return StationsNewCases()[std::get<0>(GetParam())]; }
    // True means the project folder here, the reverse of the flag used by most other suites.
    // ReadShowFile therefore passes on the negated value, because ShowFile expects true for a
    // device.
    bool Offline() const { return std::get<1>(GetParam()); }
    QByteArray ReadShowFile(const QString &path) { return ShowFile(!Offline(), path); }
    bool ShowHas(const QString &path) const
    {
        return Offline() ? ProjectHas(path) : server.Exists("shows/Demo/" + path);
    }
};

// Another client stored a file under the number the page chose after the list was read: on a card
// that would replace it, and in a project folder, that file stays, nothing follows it, the user is
// told in words, and the list or menu shows what the card holds.
TEST_P(StationsNewRecordTest, AFileAnotherClientStoredUnderTheNumberIsKept)
{
    ASSERT_TRUE(Offline() ? Open() : OpenOnDevice());
    if (Case().station > 0)
        ASSERT_TRUE(Choose(Case().station));
    if (Case().station == TestShow::kPagedStation)
        ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }, 15000));
    // Confirms that the page has read the show without the file. Only then is the number it
    // chooses out of date once the other client's file is written.
    ASSERT_FALSE(ShowHas(Case().file));
    const StationsMade made = Case().made;
    const bool button = made == StationsMade::Button || made == StationsMade::LayoutButton;
    const bool pageRecord = made == StationsMade::Page || made == StationsMade::Pages;
    // Listed again after the refusal, another client's button or page is a whole one.
    const QByteArray theirs = button       ? NewButtonBytes("Theirs")
                              : pageRecord ? TheirPage()
                                           : QByteArray("written by another client");
    // The files that would be written after the record are remembered as they are, including those
    // that do not exist. Comparing them later shows that the run stopped at the refused record.
    QMap<QString, QByteArray> before;
    for (const QString &file : Case().after)
        before.insert(file, ReadShowFile(file));
    if (made == StationsMade::LayoutButton) {
        ASSERT_TRUE(ShowLayout());
        // The layout editor settles on 2 from the buttons listed so far. The other client takes
        // that number next, so the editor's choice is wrong by the time it is used.
        ASSERT_EQ(page->layoutPanel()->nextButtonID(), 2);
    }
    if (Offline())
        project.Write(Case().file, theirs);
    else
        server.WriteFile("shows/Demo/" + Case().file, theirs);
    // From here on the device does not honour the condition that a PUT must not replace a file.
    // Protection then has to come from the page looking for the file itself, which the check for a
    // missing PUT further down confirms.
    fake.ignoresKeepGuards = true;
    const qsizetype from = fake.requests.size();

    // Each branch performs one user action. For the station, "+" offers 4 although
    // stations/4/station.cfg exists by now, because the page goes by what it read earlier; Save
    // then meets the file.
    switch (made) {
    case StationsMade::Station:
        QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_EQ(page->newResource(), 4);
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        break;
    case StationsMade::Page: QTest::mouseClick(page->PageAddButton(), Qt::LeftButton, {}, QPoint(8, 8)); break;
    case StationsMade::Button: QTest::mouseClick(page->ResourceAddButton(), Qt::LeftButton, {}, QPoint(8, 8)); break;
    case StationsMade::LayoutButton: emit page->layoutPanel()->AddButtonResource(2); break;
    case StationsMade::Pages:
        ASSERT_TRUE(page->stationPanel() && page->stationPanel()->PagesAddButton->isVisible());
        QTest::mouseClick(page->stationPanel()->PagesAddButton, Qt::LeftButton);
        break;
    }
    // First waits for a message, then for the page to come to rest. The exact count is compared
    // after that, so a second message following the first would be noticed.
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") >= 1; }, 15000));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));

    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), Case().told);
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation,
              Case().why.isEmpty() ? DeviceErrorText(DeviceCodes::NumberTaken) : Case().why);
    EXPECT_EQ(ReadShowFile(Case().file), theirs);
    for (const QString &file : Case().after)
        EXPECT_EQ(ReadShowFile(file), before.value(file)) << "nothing is written after the record: " << file.toStdString();
    // Looks for an attempted store as well, since unchanged bytes alone would not show a PUT that
    // the device turned down. Reads and folder requests for the number are allowed.
    for (const QString &write : Writes(from))
        EXPECT_FALSE(write.startsWith("PUT ") && write.endsWith(Case().file)) << write.toStdString();
    switch (made) {
    case StationsMade::Station: {
        // Still to be saved, under a free number, the one taken typed; the menu's station 4 is the
        // other client's.
        EXPECT_EQ(page->newResource(), 5) << "still to be saved";
        EXPECT_EQ(page->CurrentStationID(), 5);
        EXPECT_EQ(page->CurrentStation()->newResID, 4);
        EXPECT_TRUE(page->ApplyButton()->isEnabled());
        // Station 4 now appears in the menu as a stored record, with newRecord false. It is the
        // other client's station and must not be mistaken for the one being made.
        const int card = page->StationMenu()->RowWithID(4, {}, 0);
        ASSERT_GE(card, 0);
        EXPECT_FALSE(page->StationMenu()->rowData(card)->newRecord);
        // Counts the rows numbered 4. One is right; two would mean that the unsaved station was
        // left in the menu beside the one on the card.
        int fours = 0;
        for (int row = 0; row < page->StationMenu()->ListCount(); ++row)
            fours += page->StationMenu()->rowData(row) && page->StationMenu()->rowData(row)->resID == 4 ? 1 : 0;
        EXPECT_EQ(fours, 1);
        break;
    }
    case StationsMade::Page:
        // The menu shows the other client's page; the page shown stays.
        ASSERT_EQ(int(page->PageMenu()->PageCount()), 2);
        EXPECT_EQ(page->PageMenu()->itemText(int(page->PageMenu()->RowWithID(2))), "2: Theirs");
        EXPECT_EQ(page->CurrentPageID(), 1);
        break;
    case StationsMade::Button:
    case StationsMade::LayoutButton: {
        // The list shows what the device holds: the other client's button, as it stored it.
        EXPECT_EQ(ButtonRows(), QList<int64_t>({1, 2}));
        const int row = page->NavigationList()->RowWithID(2, "3", 0);
        ASSERT_GE(row, 0);
        EXPECT_EQ(page->NavigationList()->Cell(row, 0), "0002/-1: Theirs");
        if (made == StationsMade::LayoutButton)
            EXPECT_EQ(page->layoutPanel()->nextButtonID(), 3) << "its next button takes a free number";
        break;
    }
    case StationsMade::Pages:
        // Still without pages, as the card has it.
        EXPECT_TRUE(page->PageMenu()->isHidden());
        EXPECT_GE(page->NavigationList()->RowWithID(8, "1", 0), 0) << "its buttons are the station's";
        break;
    }
}

// The end of testing::Range is exclusive, so the indexes run from 0 to one below the table's size.
// Each of the five cases is run for both stores, giving ten names such as "Page_Offline".
INSTANTIATE_TEST_SUITE_P(Stations, StationsNewRecordTest,
                         testing::Combine(testing::Range(size_t(0), StationsNewCases().size()), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<size_t, bool>> &info) {
                             return std::string(StationsNewCases()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "_Offline" : "_Controller");
                         });

// ---------------------------------------------------------------- a failure named in words

// What the user does on the Stations page whose request the card refuses, the request refused, and
// what the user is told.
enum class StationsDone { ListDeletesButton, LayoutDeletesButton, DeletesPage, DeletesStation, GivesPages, Renumbers };

struct StationsFailureCase {
    // Becomes the name of the run, so it has to be unique and consist of letters and digits. The
    // same action can appear under two names, as deleting a page does, with a different request
    // refused.
    const char *name;
    StationsDone done;
    int64_t station;
    // Together with refused it selects the one request that gets an error; the other requests of
    // the same action are answered as usual. The expected text therefore depends on which step of
    // the run fails.
    QByteArray method;
    QByteArray refused; // under the show's folder
    QString told;
};

const std::vector<StationsFailureCase> &StationsFailureCases()
{
    // Where the refused request is the main one, the message names just the thing to be deleted;
    // where it is a part, the part follows in brackets. In the last case the button is already
    // stored as 5 when the deletion of 1.button is refused, so the message explains that both are
    // listed.
    static const std::vector<StationsFailureCase> cases = {
        {"ListDeletesButton", StationsDone::ListDeletesButton, 3, "DELETE", "stations/3/p1/2.button",
         "Button 2 of page 1 of \"Foyer Screen\" could not be deleted."},
        {"LayoutDeletesButton", StationsDone::LayoutDeletesButton, 3, "DELETE", "stations/3/p1/2.button",
         "Button 2 of page 1 of \"Foyer Screen\" could not be deleted."},
        {"DeletesPage", StationsDone::DeletesPage, 3, "DELETE", "stations/3/p2/",
         "Page 2 of \"Foyer Screen\" could not be deleted."},
        {"DeletesPageLayout", StationsDone::DeletesPage, 3, "DELETE", "stations/3/html/2.layout",
         "Page 2 of \"Foyer Screen\" could not be deleted (the layout of page 2 of \"Foyer Screen\")."},
        {"DeletesStation", StationsDone::DeletesStation, 1, "DELETE", "stations/1/",
         "Station 1 \"Lobby\" could not be deleted."},
        {"GivesPages", StationsDone::GivesPages, 1, "MOVE", "stations/1/3.button",
         "Station 1 \"Lobby\" could not be given pages (Button 3 of \"Lobby\")."},
        {"RenumbersButton", StationsDone::Renumbers, 3, "DELETE", "stations/3/p1/1.button",
         "Button 5 of page 1 of \"Foyer Screen\" was stored under its new number, but its old file "
         "\"stations/3/p1/1.button\" could not be deleted: it is listed under both numbers."},
    };
    return cases;
}

class StationsFailureWordsTest : public StationsButtonsTest, public testing::WithParamInterface<size_t> {
protected:
    const StationsFailureCase &Case() const { return StationsFailureCases()[GetParam()]; }
};

// A request of the Stations page that the card refuses is told once, naming what it was for as the
// page names it, never by its file's path; the explanation says why.
TEST_P(StationsFailureWordsTest, TheRefusalNamesWhatItWasForInWords)
{
    // The files are added after the window has opened but before the station is chosen, which is
    // when its pages and buttons are read. The wait for two button rows confirms that they were
    // seen.
    ASSERT_TRUE(OpenOnDevice());
    // Before station 3 is shown: its page 1 lists a second button, and it has a page 2.
    TriggerResource second(2);
    server.WriteFile("shows/Demo/stations/3/p1/2.button", second.StringValue());
    server.WriteFile("shows/Demo/stations/3/p2/0.page", TheirPage());
    server.WriteFile("shows/Demo/stations/3/html/2.layout", "{}");
    ASSERT_TRUE(Choose(Case().station));
    if (Case().station == TestShow::kPagedStation)
        ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && ButtonRows().size() == 2 && Quiet(); }, 15000));
    // Set up after the station has been shown, so that reading it is not disturbed and the refusal
    // meets the action alone.
    fake.ScriptFile(Case().method, "/sdcard/shows/Demo/" + Case().refused, FakeDevice::Reply("Refused", 500));
    ScriptedUi &ui = ScriptedUi::Instance();
    // The assertions inside the lambda leave the lambda and not the test. The calls are therefore
    // wrapped in ASSERT_NO_FATAL_FAILURE, which stops the test before it uses a trigger panel that
    // did not open.
    const auto clickRow = [&](int64_t id) {
        const int row = page->NavigationList()->RowWithID(id, "3", 0);
        ASSERT_GE(row, 0);
        UserChoices::ClickListRow(page->NavigationList(), row);
        ASSERT_TRUE(page->triggerPanel());
    };
    // Held during the action, so the only message that can come up is the refusal, and the count
    // of one below needs no allowance for a question.
    ui.modifiers = Qt::AltModifier; // deletes without asking
    switch (Case().done) {
    case StationsDone::ListDeletesButton:
        ASSERT_NO_FATAL_FAILURE(clickRow(2));
        QTest::mouseClick(page->ResourceDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
        break;
    case StationsDone::LayoutDeletesButton:
        ASSERT_TRUE(ShowLayout());
        emit page->layoutPanel()->DeleteButtonResource(2);
        break;
    case StationsDone::DeletesPage:
        UserChoices::ChooseMenuRow(page->PageMenu(), 2);
        ASSERT_EQ(page->CurrentPageID(), 2);
        QTest::mouseClick(page->PageDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
        break;
    case StationsDone::DeletesStation:
        QTest::mouseClick(page->StationDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
        break;
    case StationsDone::GivesPages:
        ASSERT_TRUE(page->stationPanel() && page->stationPanel()->PagesAddButton->isVisible());
        QTest::mouseClick(page->stationPanel()->PagesAddButton, Qt::LeftButton);
        break;
    case StationsDone::Renumbers:
        ASSERT_NO_FATAL_FAILURE(clickRow(1));
        Retype(page->triggerPanel()->NumberField, "5");
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        break;
    }
    ui.modifiers = Qt::NoModifier;
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") >= 1 && Quiet(); }, 15000));
    EXPECT_EQ(ui.CountOf("message"), 1);
    EXPECT_EQ(ui.LastMessage(), Case().told);
    // The scripted status 500 is put into words by the explanation, the same for all cases, while
    // the message itself says which object was concerned.
    EXPECT_EQ(ui.messages.last().explanation, "An internal error occurred on the device.");
    // The page shows what the card holds.
    switch (Case().done) {
    // After a refusal the rows have to match the card, not the intention: the button that could
    // not be deleted is listed again. For the renumbered one all three are there, 1 and 2 as
    // before and 5 as the new file.
    case StationsDone::ListDeletesButton:
    case StationsDone::LayoutDeletesButton: EXPECT_EQ(ButtonRows(), QList<int64_t>({1, 2})); break;
    case StationsDone::DeletesPage:
        // The same action ends in two ways. If the folder p2 was refused the page still exists and
        // two pages are listed; if just its layout was refused, the folder is gone and one is
        // left. The card is asked which of them applies.
        EXPECT_EQ(int(page->PageMenu()->PageCount()), server.Exists("shows/Demo/stations/3/p2") ? 2 : 1);
        break;
    case StationsDone::DeletesStation: EXPECT_GE(page->StationMenu()->RowWithID(1, {}, 0), 0); break;
    case StationsDone::GivesPages: break;
    case StationsDone::Renumbers: EXPECT_EQ(ButtonRows(), QList<int64_t>({1, 2, 5})); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Stations, StationsFailureWordsTest, testing::Range(size_t(0), StationsFailureCases().size()),
                         [](const testing::TestParamInfo<size_t> &info) {
                             return std::string(StationsFailureCases()[info.param].name);
                         });

// ---------------------------------------------------------------- a layout the card lacks

// What moves or deletes a station's or page's layout, on a station whose folder has none for it: a
// built-in station never has one, and another client may have deleted it.
enum class LayoutMissing { GivesPages, UnpagesItsLastPage, DeletesOneOfItsPages, RenumbersAPage };

// Combines four actions with both stores. Here true stands for the device, and the helpers hide
// the difference so that the test body can name paths below the show once.
class StationsLayoutMissingTest : public StationsButtonsTest,
                                  public testing::WithParamInterface<std::tuple<LayoutMissing, bool>> {
protected:
    LayoutMissing Done() const { return std::get<0>(GetParam()); }
    bool OnDevice() const { return std::get<1>(GetParam()); }
    bool Has(const QString &path) const
    {
        return OnDevice() ? server.Exists("shows/Demo/" + path) : ProjectHas(path);
    }
    // Deletes the file as another client would, directly in the store and without the page
    // knowing. The assertion makes sure that there was something to delete; callers check with Has
    // first.
    void Remove(const QString &path)
    {
        ASSERT_TRUE(QFile::remove(OtherClientPath(OnDevice(), project, path))) << path.toStdString();
    }
    // Used in two roles: as the action under test, and as preparation for the case that later
    // drops the last page. It returns void because of its assertions, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void GivePages()
    {
        ASSERT_TRUE(page->stationPanel() && page->stationPanel()->PagesAddButton->isVisible());
        QTest::mouseClick(page->stationPanel()->PagesAddButton, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && !page->fileQueue().Busy() && Quiet(); },
                              15000));
    }
    void DeleteShownPage()
    {
        // The modifier is set for the one click and taken back before waiting, so that nothing
        // handled during the wait sees it as held.
        ScriptedUi::Instance().modifiers = Qt::AltModifier; // deletes without asking
        QTest::mouseClick(page->PageDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
        ScriptedUi::Instance().modifiers = Qt::NoModifier;
        ASSERT_TRUE(waitUntil([&] { return !page->fileQueue().Busy() && Quiet(); }, 15000));
    }
};

// Nothing to move or delete is no failure: the station gets its pages, loses its page or the page its
// number, the device reloads its stations, and the user is told nothing.
TEST_P(StationsLayoutMissingTest, TheStationChangesAsAskedAndNothingIsTold)
{
    // The second page is written before the show is opened and without a layout of its own, so
    // this case is one in which the layout may never have existed.
    if (Done() == LayoutMissing::DeletesOneOfItsPages)
        OtherClientWrite(OnDevice(), project, "stations/3/p2/0.page", TheirPage());
    ASSERT_TRUE(OnDevice() ? OpenOnDevice() : Open());
    // The two conversions need a fixed station, since they add and drop its paged state; station 1
    // is used. The other two act on a page of the station that has pages already.
    const int64_t station = Done() == LayoutMissing::GivesPages || Done() == LayoutMissing::UnpagesItsLastPage
                                ? 1
                                : TestShow::kPagedStation;
    ASSERT_TRUE(Choose(station));
    if (Done() == LayoutMissing::UnpagesItsLastPage)
        ASSERT_NO_FATAL_FAILURE(GivePages());
    else if (station == TestShow::kPagedStation)
        ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }, 15000));
    // The layout that the action would move or delete: number 0 when a station without pages gets
    // some, 2 when page 2 is deleted, and 1 when the only page is dropped or renumbered. For the
    // last page of station 1 the path is stations/1/html/1.layout.
    const QString layout = QStringLiteral("stations/%1/html/%2.layout")
                               .arg(station)
                               .arg(Done() == LayoutMissing::GivesPages             ? 0
                                    : Done() == LayoutMissing::DeletesOneOfItsPages ? 2
                                                                                    : 1);
    // Removed only if it is there, as the page written above came without one. Either way the
    // layout is missing when the action starts, although the page may have read it before.
    if (Has(layout))
        ASSERT_NO_FATAL_FAILURE(Remove(layout));
    // Taken after the preparation, so that a reload caused by GivePages in the unpaging case is
    // not counted as the reload of the action itself.
    const qsizetype from = fake.requests.size();
    switch (Done()) {
    case LayoutMissing::GivesPages:
        // The buttons and the record must change as they do with a layout present. Button 8, the
        // last of them, stands for the set: found under p1 and gone from the station's folder.
        ASSERT_NO_FATAL_FAILURE(GivePages());
        EXPECT_TRUE(Has("stations/1/p1/0.page"));
        EXPECT_TRUE(Has("stations/1/p1/8.button"));
        EXPECT_FALSE(Has("stations/1/8.button"));
        EXPECT_TRUE(ShowFile(OnDevice(), "stations/1/station.cfg").contains("hasPages = 1;"));
        break;
    case LayoutMissing::UnpagesItsLastPage:
        ASSERT_NO_FATAL_FAILURE(DeleteShownPage());
        EXPECT_TRUE(page->PageMenu()->isHidden());
        EXPECT_FALSE(Has("stations/1/p1"));
        EXPECT_TRUE(Has("stations/1/8.button"));
        EXPECT_FALSE(ShowFile(OnDevice(), "stations/1/station.cfg").contains("hasPages = 1;"));
        break;
    case LayoutMissing::DeletesOneOfItsPages:
        UserChoices::ChooseMenuRow(page->PageMenu(), 2);
        ASSERT_EQ(page->CurrentPageID(), 2);
        ASSERT_NO_FATAL_FAILURE(DeleteShownPage());
        EXPECT_FALSE(Has("stations/3/p2"));
        EXPECT_EQ(page->PageMenu()->PageCount(), 1);
        break;
    case LayoutMissing::RenumbersAPage:
        UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("Page Settings"));
        ASSERT_TRUE(page->pagePanel());
        Retype(page->pagePanel()->NumberField, "7");
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        // The wait includes the queue because the renumbering is a chain of requests, of which the
        // missing layout's move is one. The record under p7 and the absence of p1 show that the
        // chain was not cut short there.
        ASSERT_TRUE(waitUntil([&] { return !page->fileQueue().Busy() && Quiet(); }, 15000));
        EXPECT_TRUE(Has("stations/3/p7/0.page"));
        EXPECT_FALSE(Has("stations/3/p1"));
        EXPECT_EQ(page->CurrentPageID(), 7);
        break;
    }
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
    // The reload is what makes the device notice the change, so a run that ended early at the
    // missing layout would fail here even if the files looked right. A project folder has no
    // device to tell.
    if (OnDevice())
        EXPECT_TRUE(Writes(from).contains("/exe.cgi?usr=-1&cmd=LOAD+STATIONS")) << Writes(from).join('\n').toStdString();
}

std::string LayoutMissingName(const testing::TestParamInfo<std::tuple<LayoutMissing, bool>> &info)
{
    // Looked up by the enumerator's value, so the order has to match LayoutMissing and a new value
    // needs its name here as well.
    static const char *const done[] = {"GivesPages", "UnpagesItsLastPage", "DeletesOneOfItsPages", "RenumbersAPage"};
    return std::string(done[int(std::get<0>(info.param))]) + (std::get<1>(info.param) ? "_Controller" : "_ProjectFolder");
}

// Four actions and two stores give eight runs, such as "RenumbersAPage_Controller".
INSTANTIATE_TEST_SUITE_P(Stations, StationsLayoutMissingTest,
                         testing::Combine(testing::Values(LayoutMissing::GivesPages, LayoutMissing::UnpagesItsLastPage,
                                                          LayoutMissing::DeletesOneOfItsPages,
                                                          LayoutMissing::RenumbersAPage),
                                          testing::Bool()),
                         LayoutMissingName);

} // namespace
