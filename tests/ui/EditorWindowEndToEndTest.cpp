// The editor window as the program opens it: the real App, a fake device serving its storage card
// from a real WebDAV server, clicks on the navigation list, and the device changing its active show.
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include "AtScopeExit.h"
#include "DMXPageTesting.h"
#include "AdminTesting.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "UserChoices.h"
#include "IdentitySetup.h"
#include "RecordBytes.h"
#include "ScriptedUi.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WebDAVServer.h"
#include "admin/DownloadShowWindow.h"
#include "admin/NetworkSettingsWindow.h"
#include "admin/TimeSettingsWindow.h"
#include "app/NavigatorWindow.h"
#include "app/QVCommandField.h"
#include "app/QVDeviceListBox.h"
#include "controls/ListControlFillerBar.h"
#include "controls/NewCueStackWindow.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextArea.h"
#include "controls/SuperTextField.h"
#include "editors/cues/CueCapturePanel.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/dmx/DMXEditorPanel.h"
#include "editors/dmx/DMXTriggersEditorPanel.h"
#include "editors/dmx/DMXTriggersPropertiesPanel.h"
#include "model/DMXTrigResource.h"
#include "editors/dmx/DMXUniverseDetailsWindow.h"
#include "editors/dmx/DMXUniversesEditorPanel.h"
#include "editors/files/DeviceFilesPanel.h"
#include "editors/groups/GroupPropertiesPanel.h"
#include "editors/groups/GroupsEditorPanel.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "controls/TimecodeTextField.h"
#include "editors/rules/RulesEditorPanel.h"
#include "editors/timecode/TimecodeEditorPanel.h"
#include "editors/timecode/TimecodePropertiesPanel.h"
#include "editors/macros/MacrosEditorPanel.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/settings/AudioEditorPanel.h"
#include "editors/settings/GeneralEditorPanel.h"
#include "editors/settings/LCDDisplayEditorPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/layout/LibraryView.h"
#include "editors/stations/layout/inspector/LayoutInspector.h"
#include "core/FileExtensions.h"
#include "platform/HTMLView.h"
#include "editors/timers/TimerPanelDate.h"
#include "editors/timers/TimerPanelHeader.h"
#include "editors/timers/TimerPanelTime.h"
#include "editors/timers/TimersEditorPanel.h"
#include "editors/zones/ZoneListPanel.h"
#include "libconfig/LibconfigOracle.h"
#include "model/CueResource.h"
#include "model/GroupResource.h"
#include "model/LibConfig.h"
#include "model/MacroResource.h"
#include "model/StationResource.h"
#include "model/TimerResource.h"
#include "model/TriggerResource.h"
#include "panels/EditorPanelView.h"
#include "panels/QVFileBrowserListBox.h"
#include "panels/QVEditorPanel.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/ScrollContainer.h"
#include "platform/BevelButton.h"
#include "platform/MenuDispatcher.h"
#include "platform/ProgressWheel.h"
#include "platform/TextField.h"
#include "controls/ButtonBar.h"
#include "controls/ButtonBarGroup.h"
#include "controls/ButtonBarGroupCanvas.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperListBox.h"
#include "live/LogDebugWindow.h"
#include "live/LogViewPanel.h"
#include "live/StatusEditorPanel.h"
#include "live/TimecodeViewPanel.h"
#include "live/TimecodeWindow.h"

namespace {

using namespace EditorWindowTesting;
using UiTesting::TheApp;

// Every row of the list, as (section or parent, name) for the items.
QList<NQSourceListItem::Ptr> Rows(NQSourceList *list)
{
    // The list is copied before use, so a caller can walk it while its clicks open, close or
    // scroll rows in the real list. Entries are shared pointers and keep their items alive; an
    // entry may be null, which the caller has to test for.
    QList<NQSourceListItem::Ptr> rows;
    for (int row = 0; row < list->ListCount(); ++row)
        rows << list->ItemAtRowNumber(row);
    return rows;
}

// googletest builds a new fixture object for each test, so the window, the page and the saved
// resources start fresh while the App they act on is shared by the whole run. SetUp therefore
// saves what it changes in the App and TearDown puts it back. The helpers open a show and wait for
// its lists to settle; those that assert are void, because a fatal googletest assertion can only
// return from a void function.
class EditorWindowEndToEndTest : public testing::Test {
protected:
    // The order matters: the App's values are saved before the first assertion, because googletest
    // runs TearDown even when SetUp fails, and TearDown writes them back. The show is on the card
    // before the fake device starts, and the device object comes last since it needs the address
    // the fake has after starting.
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        App &app = TheApp();
        // The braces fill the unnamed struct by position, reachability first and version second,
        // so this list and the struct's fields must keep the same order.
        saved = {app.internetIsReachable, app.brevantVersion};
        app.internetIsReachable = true;
        app.brevantVersion = 0;
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        QString error;
        ASSERT_TRUE(TestShow::Write(server.SdCard() + "/shows/Demo", &error)) << error.toStdString();
        // Fewer channels than the universes use: the DMX set-up item needs attention.
        LibConfig::Config show;
        // The file just written is parsed first and one number is changed in it, so the rest of
        // the demo show's settings stay as the show writer made them. Lowering the count by one is
        // enough to raise the DMX warning that the first test looks for.
        ASSERT_TRUE(show.AddDataToConfig(server.ReadFile("shows/Demo/show.cfg")));
        ASSERT_TRUE(show.SetIntValue("dmx,channelCount", TestShow::kChannelCount - 1));
        server.WriteFile("shows/Demo/show.cfg", show.StringValue(0));
        // An empty folder is all that the second show needs: the first test reports it as the
        // device's active show and never opens it.
        server.MakeFolder("shows/Other");
        ASSERT_TRUE(fake.Start());
        // File requests still arrive at the fake and stay in its request log, next to the
        // commands. That single log lets tests prove that a reload command came after the file it
        // concerns was stored.
        fake.PassSdCardTo(server);
        // One message in the device's log: the Status item needs attention.
        fake.Script("/get.cgi?req=ss", Status(0xFFF, 0, 1).StringValue());
        fake.Script("/get.cgi", QByteArray());
        fake.Script("/exe.cgi", QByteArray("OK"));
        device = EditorWindowTesting::DemoDevice(fake.Address());
    }
    void TearDown() override
    {
        // The App's values go back before the windows close, so they are restored whatever the
        // closing does. The device pointer is let go last, after the editor windows and then the
        // remaining windows have gone.
        TheApp().internetIsReachable = saved.reachable;
        TheApp().brevantVersion = saved.version;
        // The flag, not the saved path, tells whether a test redirected the resources folder;
        // tests that never opened the layout page leave the folder alone.
        if (restoreResources)
            FileExtensions::SetResourcesFolder(savedResources);
        ScriptedUi::Instance().CloseWindows([this] {
            CloseEditorWindows();
            // Opening an editor window brings up the navigator too.
            UiTesting::CloseAllWindows();
            device.reset();
        });
    }
    // The row's centre in the list's viewport, scrolled into view.
    static QPoint RowCentre(NQSourceList *list, int64_t row)
    {
        // A row already in sight leaves the scroll position as it is. The position is read again
        // for the result, after a possible scroll, so the point is right wherever the list came to
        // rest: with row 7, scroll position 5 and a row height of 20, y is 2 * 20 + 10 = 50. No
        // heading is added, unlike the points computed for the resource lists below.
        if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
            list->SetScrollPosition(int(row));
        const int y = int(row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2;
        return QPoint(list->viewport()->width() / 2, y);
    }

    // The show opened as the navigator's double-click opens it.
    void OpenDemo()
    {
        // A fatal assertion here ends this helper but not the test that called it, which is why
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE. The wait asks for exactly one editor
        // window, so a window left from before has to be closed first. Activating it lets later
        // key events and focus changes reach its fields.
        TheApp().InvokeEditorWindow(device, "shows/Demo/");
        ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }, 15000));
        window = EditorWindows().first();
        window->activateWindow();
    }
    // An item of the navigation list clicked as the user clicks it; the page it shows, if a Page.
    template <typename Page> Page *ClickItem(const QString &name, const QString &section)
    {
        // The section is part of the lookup because a name can occur twice: "DMX" stands under
        // both TRIGGERS and SETTINGS and leads to different pages. The function returns a value,
        // so it cannot use a fatal assertion; it records a failure and returns null, and the
        // caller asserts the pointer.
        NQSourceList *navigation = window->SourceList();
        const NQSourceListItem::Ptr item = Item(window, name, section);
        if (!item) {
            ADD_FAILURE() << "no item " << name.toStdString() << " under " << section.toStdString();
            return nullptr;
        }
        QTest::mouseClick(navigation->viewport(), Qt::LeftButton, {},
                          RowCentre(navigation, navigation->RowNumberOfItem(item)));
        // The current page is read straight after the click, with no wait, so the page has to
        // change within the click's own handling. The cast gives null when another kind of page is
        // showing, which the caller's assertion then reports.
        return qobject_cast<Page *>(window->EditorPanel()->CurrentPanel());
    }

    // The Stations page showing station, with every row of it read and no file work under way.
    bool StationsSettled(StationsEditorPanel *stations, int64_t station) const
    {
        // Four sources of pending work are checked before the rows: another station still showing,
        // rows being checked, the write queue and open file sockets. A row counts as read once it
        // is neither dirty nor loading. An empty list passes the loop, so callers that have just
        // opened the page also wait for the station menu to be full.
        if (stations->CurrentStationID() != station || stations->checkingRows() || stations->fileQueue().Busy() ||
            device->BusyWebDAVSockets() != 0)
            return false;
        QVResourceListBox *list = stations->NavigationList();
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->rowData(row)->dirty || list->rowData(row)->loading)
                return false;
        return true;
    }

    // Station 3's Layout row clicked on the Stations page, with the page editor's files from the source
    // tree.
    void OpenLayout(StationsEditorPanel *&stations, LayoutEditorPanel *&layout)
    {
        // BREVANT_SOURCE_DIR has to name the source tree when these tests run, since the page
        // editor's files are taken from its resources folder.
        const QString resources = qEnvironmentVariable("BREVANT_SOURCE_DIR") + "/resources";
        // The comparison protects the saved path when a test opens the layout twice: the second
        // call finds the source tree already in place and does not save that path over the
        // original one.
        if (FileExtensions::GetResourcesFolder() != resources) {
            savedResources = FileExtensions::GetResourcesFolder();
            FileExtensions::SetResourcesFolder(resources);
            restoreResources = true;
        }
        ASSERT_NO_FATAL_FAILURE(OpenDemo());
        // The two pages are handed back through reference parameters because the function must be
        // void for its assertions. They are set as soon as they are found, so after a failure the
        // caller may hold one of them and not the other.
        stations = ClickItem<StationsEditorPanel>("Stations", "TRIGGERS");
        ASSERT_TRUE(stations);
        // Station 0 is what the page shows first. Both it and the menu must be ready before
        // another station is chosen, because the row is looked up by ID in the menu, and an ID
        // that is not listed yet has no row to select.
        ASSERT_TRUE(waitUntil([&] {
            return StationsSettled(stations, 0) && stations->StationMenu()->ListCount() == TestShow::kStationCount;
        }, 15000));
        stations->StationMenu()->SetListIndex(stations->StationMenu()->RowWithID(TestShow::kPagedStation, {}, 0));
        ASSERT_TRUE(waitUntil([&] { return StationsSettled(stations, TestShow::kPagedStation); }, 15000));
        QVResourceListBox *list = stations->NavigationList();
        // The row is searched by its visible text, starting from -1, so a list without a "Layout"
        // row stops at the assertion below and does not lead to a click on some other row.
        int row = -1;
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Cell(r, 0) == "Layout")
                row = r;
        ASSERT_GE(row, 0);
        // The scroll position is read back for the click and not taken to be the row itself,
        // because a list may stop scrolling near its end: if row 12 is asked for and the list
        // rests at 9, the click goes 3 rows down plus 10 pixels.
        list->SetScrollPosition(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(100, (row - list->ScrollPosition()) * list->DefaultRowHeight() + 10));
        ASSERT_TRUE(waitUntil([&] { return stations->layoutPanel() != nullptr; }));
        layout = stations->layoutPanel();
    }
    // What a statement evaluates to in the page.
    static QVariant Evaluate(QWebEnginePage *page, const QString &script)
    {
        // runJavaScript answers through a callback, later, so the function waits until the flag is
        // set. A separate flag is needed because a script may rightly answer null, which looks the
        // same as no answer yet. On a timeout the failure is recorded without stopping the test
        // and an invalid value comes back; callers check the size of the list they expect.
        QVariant result;
        bool answered = false;
        page->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            answered = true;
        });
        EXPECT_TRUE(waitUntil([&] { return answered; }, 10000)) << script.toStdString();
        return result;
    }

    // The show opened as the navigator's double-click opens it, "Main" chosen under Cues and cue 1
    // clicked on its name in the page's list, once every row is read.
    void OpenCueOneOfMain()
    {
        TheApp().InvokeEditorWindow(device, "shows/Demo/");
        ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }, 15000));
        window = EditorWindows().first();
        window->activateWindow();
        NQSourceList *navigation = window->SourceList();
        // Opening the window does not mean the stacks are listed. Waiting for the full set of
        // names first makes the lookup of "Main" below a test of the list and not of timing.
        ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues") == TestShow::kCueStacks; }));
        const NQSourceListItem::Ptr main = Item(window, "Main", "Cues");
        ASSERT_TRUE(main);
        ASSERT_GE(navigation->RowNumberOfItem(main), 0);
        QTest::mouseClick(navigation->viewport(), Qt::LeftButton, {},
                          RowCentre(navigation, navigation->RowNumberOfItem(main)));
        // The fixture's page pointer must be set before the next wait, because CuesQuiet reads the
        // cue list through it. Tests that use the pointer have to call this helper first and then
        // check HasFatalFailure.
        page = qobject_cast<CuesEditorPanel *>(window->EditorPanel()->CurrentPanel());
        ASSERT_TRUE(page);
        QVResourceListBox *cues = page->ObjectList();
        ASSERT_TRUE(waitUntil([&] { return cues->ListCount() == int(std::size(TestShow::kMainCues)) && CuesQuiet(); },
                              15000));
        const int row = cues->RowWithID(TestShow::kMainCues[0], {}, 0);
        ASSERT_GE(row, 0);
        // Viewport coordinates of this list include its heading. With a heading of 20, a row
        // height of 18, row 3 and scroll position 1, y is 20 + 2 * 18 + 9 = 65. The x lies 8
        // pixels into column 2, clear of the column's edge.
        const QPoint onName(cues->ColumnLeft(2) + 8,
                            cues->HeadingHeight() + (row - cues->ScrollPosition()) * cues->DefaultRowHeight() +
                                cues->DefaultRowHeight() / 2);
        QTest::mouseClick(cues->viewport(), Qt::LeftButton, {}, onName);
        // The tests run from left to right, so the cue and the panel are known to exist before
        // they are used. Waiting for the panel as well as the cue means that a caller can type
        // into its fields right away.
        ASSERT_TRUE(waitUntil([&] {
            return page->shownCue() && page->shownCue()->resID == TestShow::kMainCues[0] && page->propertiesPanel() &&
                   CuesQuiet();
        }));
    }
    // No file request under way and every row of the cue list read.
    bool CuesQuiet() const
    {
        // The sockets come first because rows can look finished while a request that will change
        // them is still open. Both are needed: a dirty row may be waiting for its request to
        // begin, at which moment no socket is busy.
        if (device->BusyWebDAVSockets() != 0)
            return false;
        QVResourceListBox *cues = page->ObjectList();
        for (int row = 0; row < cues->ListCount(); ++row)
            if (cues->rowData(row)->dirty || cues->rowData(row)->loading)
                return false;
        return true;
    }

    struct {
        bool reachable;
        quint64 version;
    } saved;
    // Members are destroyed in reverse order of declaration: the device reference goes before the
    // fake it talks to, and the fake before the server it passes file requests to. Keep this order
    // when adding members.
    WebDAVServer server;
    FakeDevice fake;
    std::shared_ptr<Brevant> device;
    // A plain pointer that owns nothing. It is valid while the editor window is open, so a test
    // that closes its windows itself has to set it back to null or open a show again.
    EditorWindow *window = nullptr;
    CuesEditorPanel *page = nullptr;
    QString savedResources;
    bool restoreResources = false;
};

// One long walk through a single window: opening, badges, the pages one after another, then the
// device leaving the show. The steps depend on each other, as the last part checks that a window
// whose pages have been visited still follows the device.
TEST_F(EditorWindowEndToEndTest, OpeningTheActiveShowGivesAWholeEditorThatFollowsTheDevice)
{
    TheApp().InvokeEditorWindow(device, "shows/Demo/");
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }, 15000));
    // This local hides the fixture's member of the same name, which stays null in this test.
    // ClickItem and the other helpers that read the member therefore cannot be used here without
    // setting it first.
    EditorWindow *window = EditorWindows().first();
    EXPECT_EQ(window->windowTitle(), "Demo (Rack) [ACTIVE]");
    EXPECT_TRUE(window->CommandField()->isVisible());
    EXPECT_EQ(Sections(window), QStringList({"LIVE", "RESOURCES", "TRIGGERS", "SETTINGS"}));
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Presets") == QStringList({TestShow::kZone}); }));
    EXPECT_EQ(Children(window, "Cues"), TestShow::kCueStacks);

    // Both badges show: the picture's pixels are in the rows, and go when the badge goes.
    NQSourceList *list = window->SourceList();
    // The status reply and the badge it causes arrive some time after the window opens, so both
    // are awaited. The badge count is compared with 1 exactly, which also catches a badge added
    // twice.
    ASSERT_TRUE(waitUntil([&] { return device->sdCardStatus() == 0 && Item(window, "Status", "LIVE")->BadgeList.size() == 1; }));
    ASSERT_EQ(Item(window, "DMX", "SETTINGS")->BadgeList.size(), 1);
    // The row is repainted before it is grabbed, so the image shows the present state of the
    // badges. The strip begins half a row above the centre and is one row high: with a height of
    // 20 and a centre at 50 it covers y 40 to 59. RowCentre may scroll the list first.
    const auto rowImage = [&](const NQSourceListItem::Ptr &item) {
        const QPoint centre = RowCentre(list, list->RowNumberOfItem(item));
        list->viewport()->repaint();
        return list->viewport()->grab(QRect(0, centre.y() - list->DefaultRowHeight() / 2, list->viewport()->width(),
                                            list->DefaultRowHeight()))
            .toImage();
    };
    const QImage withBadge = rowImage(Item(window, "DMX", "SETTINGS"));
    // Clearing the warnings directly removes the picture; the observers' notification below then
    // has to work the warnings out again and bring back the same pixels. Comparing all three
    // images shows that the picture depends on the warning state and not on an earlier paint.
    window->WarningsChanged(0);
    const QImage withoutBadge = rowImage(Item(window, "DMX", "SETTINGS"));
    EXPECT_NE(withBadge, withoutBadge);
    window->Observers().NotifyWarnings();
    EXPECT_EQ(rowImage(Item(window, "DMX", "SETTINGS")), withBadge);

    // Each item clicked shows its page.
    for (const NQSourceListItem::Ptr &item : Rows(list)) {
        // Headings stand at level 0 and have no page to show. The loop runs over the copy made by
        // Rows, which lives as long as the loop, so clicks that change the list do not disturb the
        // walk.
        if (!item || item->Level == 0)
            continue;
        SCOPED_TRACE(item->Name.toStdString());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, list->RowNumberOfItem(item)));
        // Clicking "Presets" moves the selection on to its zone, so this item is the exception to
        // the rule checked in the other branch, that the clicked item stays selected.
        if (item->Name == "Presets") // with zones: the zone's page follows
            ASSERT_TRUE(waitUntil([&] { return window->SelectedSourceListItem()->Name == "Stage"; }, 15000));
        else
            EXPECT_EQ(window->SelectedSourceListItem(), item);
        // The page is checked before its relatives are looked at. Pages can be nested, so a
        // visible panel is accepted if it contains the current one or lies within it; an unrelated
        // panel still on screen is a leftover from an earlier click.
        QVEditorPanel *current = window->EditorPanel()->CurrentPanel();
        ASSERT_NE(current, nullptr);
        // No page left behind shows through the one chosen, which fills the page area's width.
        for (QVEditorPanel *panel : window->findChildren<QVEditorPanel *>()) {
            const bool related = panel == current || current->isAncestorOf(panel) || panel->isAncestorOf(current);
            EXPECT_TRUE(related || !panel->isVisible()) << panel->metaObject()->className();
        }
        EXPECT_EQ(current->width(), window->EditorPanel()->width());
    }

    // Every page opened above lists its folder: those requests end before the show changes, so the
    // relisting that follows finds a free connection.
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }, 15000));

    // The device runs another show, and a stack goes meanwhile.
    QDir(server.SdCard() + "/shows/Demo/cues/Intro").removeRecursively();
    // The ping reply is a list of fields read by position, and the ones not set here stay empty.
    // Field 0 carries the device's identifier and field 11 the active show, here a folder other
    // than the one that the window edits.
    QStringList fields(19);
    fields[0] = "QV2-77";
    fields[3] = "Rack";
    fields[7] = "200";
    fields[11] = "shows/Other/";
    // The reply is handed to the device object directly, without a network message. The window is
    // not told; it has to notice by itself that its show is no longer the active one.
    ASSERT_TRUE(device->UpdateFromPingResponse(fields, 1));
    ASSERT_TRUE(waitUntil([&] { return !window->isShowActive(); }, 8000)) << "within one poll";
    EXPECT_FALSE(window->CommandField()->isVisible());
    EXPECT_EQ(Sections(window), QStringList({"RESOURCES", "TRIGGERS", "SETTINGS"}));
    EXPECT_EQ(window->windowTitle(), "Demo (Rack)");
    // "Intro" was deleted on the disk behind the program's back, so its absence here proves that
    // the window listed the folder again after the active show changed.
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues") == QStringList({"Main"}); }));
}

// Cue 1 of "Main" edited as the user edits it: the row clicked, name and fades typed in the General
// tab, Apply; then the number typed, Apply: the card holds what the form showed, and no command went.
TEST_F(EditorWindowEndToEndTest, ACueTypedInTheGeneralTabIsStoredThenRenumberedOnTheCard)
{
    OpenCueOneOfMain();
    // OpenCueOneOfMain returns early on a fatal failure, but this test would go on with a null
    // page. Asking HasFatalFailure stops it here.
    ASSERT_FALSE(HasFatalFailure());
    const auto quiet = [&] { return CuesQuiet(); };

    // Typed as the user types, each field left with Tab.
    const auto type = [&](SuperTextField *field, const QString &text) {
        // Focus may arrive late, so it is awaited before keys are sent. The selection makes the
        // typed text replace the old value, and Tab leaves the field as a user would, so that the
        // edit is completed before the next step.
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitUntil([field] { return field->hasFocus(); }));
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    };
    type(page->propertiesPanel()->NameField, "Opening");
    // One field holds two times: the part before the slash becomes the fade up and the part after
    // it the fade down, so "2/4" is checked further on as 2 and 4.
    type(page->propertiesPanel()->FadeField, "2/4");
    ASSERT_TRUE(page->ApplyButton()->isEnabled());
    const auto commands = [&] {
        qsizetype n = 0;
        for (const QByteArray &target : fake.Targets())
            n += target.startsWith("/exe.cgi") ? 1 : 0;
        return n;
    };
    // Opening the show may already have sent commands, so the count is taken now and compared at
    // the end. Only a command sent because of the two stores would make a difference.
    const qsizetype commandsBefore = commands();
    // The file is parsed into a fresh record at each call, so a wait can poll it: the name does
    // not match until the new contents are on the card.
    const auto storedCue = [&](const QString &path) {
        CueResource cue;
        cue.StringValue(server.ReadFile(path));
        return cue;
    };
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    // The card can hold the new bytes before the page has dealt with the answer. The wait
    // therefore also asks for a quiet list, and after that the Apply button is expected to have
    // gone back to disabled.
    ASSERT_TRUE(waitUntil([&] { return storedCue("shows/Demo/cues/Main/1.00.cue").name == "Opening" && quiet(); },
                          10000));
    const CueResource stored = storedCue("shows/Demo/cues/Main/1.00.cue");
    EXPECT_EQ(stored.fadeUpTime, 2);
    EXPECT_EQ(stored.fadeDownTime, 4);
    EXPECT_FALSE(page->ApplyButton()->isEnabled());

    // Number 2, applied: the file moves, with what it held.
    ASSERT_TRUE(page->propertiesPanel());
    // The number is part of the file's name, written with two decimals: 2 becomes 2.00.cue. A
    // renumbered cue is thus a new path and the old one must go, so the wait below asks for both
    // halves of the move.
    type(page->propertiesPanel()->NumberField, "2");
    ASSERT_TRUE(page->ApplyButton()->isEnabled());
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return server.Exists("shows/Demo/cues/Main/2.00.cue") && !server.Exists("shows/Demo/cues/Main/1.00.cue") &&
               quiet();
    }, 10000));
    const CueResource moved = storedCue("shows/Demo/cues/Main/2.00.cue");
    EXPECT_EQ(moved.name, "Opening");
    EXPECT_EQ(moved.fadeDownTime, 4);
    EXPECT_EQ(commands(), commandsBefore) << "no command follows a stored cue";
}

// The show lies in a local folder behind the project's own device object, so the fixture's fake
// device is not what the window reads. With no device running the show, the window has neither the
// LIVE section nor the command field, and its title is the folder's path.
TEST_F(EditorWindowEndToEndTest, AProjectOpensWithoutTheLiveSection)
{
    Project project;
    QString error;
    ASSERT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
    TheApp().InvokeEditorWindow(project.device, project.ShowPath());
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }));
    EditorWindow *window = EditorWindows().first();
    ASSERT_TRUE(OfflineSettled());
    EXPECT_EQ(Sections(window), QStringList({"RESOURCES", "TRIGGERS", "SETTINGS"}));
    EXPECT_EQ(window->windowTitle(), project.dir.path());
    EXPECT_EQ(Children(window, "Cues"), TestShow::kCueStacks);
    EXPECT_EQ(Children(window, "Presets"), QStringList({TestShow::kZone}));
    EXPECT_FALSE(window->CommandField()->isVisible());
}

TEST_F(EditorWindowEndToEndTest, TheCommandLineReachesTheDeviceAndTheMacrosFollowItsFiles)
{
    // Builds the bytes of a macro file through the program's own record class, so the file put on
    // the card has the form that the page expects to read.
    const auto macro = [](int number, const QString &name) {
        MacroResource record(number);
        record.name = name;
        record.action = "GO 1";
        return record.StringValue();
    };
    ASSERT_NO_FATAL_FAILURE(OpenDemo());

    // A line typed and sent goes out as typed, with the console's user.
    QVCommandField *field = window->CommandField();
    field->setFocus();
    QTest::keyClicks(field, "GO 1");
    QTest::keyClick(field, Qt::Key_Return);
    // The space of the typed line travels as a plus sign. The user is 0 here, while the commands
    // that the program sends by itself, such as the reloads in later tests, carry -1.
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/exe.cgi?usr=0&cmd=GO+1"); }));

    // The Macros page lists the folder on the device, and again when shown after a change there.
    window->SelectItemByName("Macros", "RESOURCES");
    auto *macros = qobject_cast<MacrosEditorPanel *>(window->EditorPanel()->CurrentPanel());
    ASSERT_TRUE(macros);
    ASSERT_TRUE(waitUntil([&] { return macros->ObjectList->ListCount() == int(std::size(TestShow::kMacros)); }));
    EXPECT_GE(macros->ObjectList->RowWithID(1, {}, 0), 0);
    // One file is added and another removed directly on the card, and nothing tells the page about
    // it. Leaving the page and coming back is what makes it list the folder again.
    server.WriteFile("shows/Demo/macros/3.macro", macro(3, "Exit"));
    QFile::remove(server.SdCard() + "/shows/Demo/macros/1.macro");
    window->SelectItemByName("Groups", "RESOURCES");
    window->SelectItemByName("Macros", "RESOURCES");
    // The number of rows alone would prove nothing, as one macro came and one went. The wait
    // therefore also looks for macro 3, and macro 1 is checked to be gone afterwards.
    ASSERT_TRUE(waitUntil([&] {
        return macros->ObjectList->ListCount() == 2 && macros->ObjectList->RowWithID(3, {}, 0) >= 0;
    }));
    EXPECT_LT(macros->ObjectList->RowWithID(1, {}, 0), 0);

    // Macro 2 given a name and a two-line script in its pane, and applied: the card holds both.
    QVResourceListBox *list = macros->ObjectList;
    // The row must have been read before it is clicked, so that the pane is filled from the stored
    // record and the name "Stage" can appear in it.
    ASSERT_TRUE(waitUntil([&] { return !list->rowData(list->RowWithID(2, {}, 0))->loading; }));
    // The middle of a cell in the list's viewport, with the heading and the scroll position taken
    // into account. The same function serves the name column, 2, and the run mark in column 0.
    const auto cellCentre = [&](int row, int column) {
        return QPoint(list->ColumnLeft(column) + list->ColumnWidth(column) / 2,
                      list->HeadingHeight() + (row - list->ScrollPosition()) * list->DefaultRowHeight() +
                          list->DefaultRowHeight() / 2);
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list->RowWithID(2, {}, 0), 2));
    MacroPropertiesPanel *pane = macros->propertiesPanel;
    ASSERT_TRUE(waitUntil([&] { return pane->NameField->isEnabled() && pane->NameField->Text() == "Stage"; }));
    // The fields are of different classes, and QWidget has no selectAll of its own, so the slot is
    // called by name through Qt's meta-object system. Backspace empties the field first, and
    // typing then starts from nothing.
    const auto retype = [](QWidget *field, const QString &text) {
        field->setFocus();
        QMetaObject::invokeMethod(field, "selectAll");
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    };
    retype(pane->NameField, "Finale");
    retype(pane->ActionField, "GO 5");
    // Return in the action field begins a new line and does not finish the edit, so the script is
    // stored as "GO 5\nRELEASE 2".
    QTest::keyClick(pane->ActionField, Qt::Key_Return);
    QTest::keyClicks(pane->ActionField, "RELEASE 2");
    QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    const auto stored = [&](int number) {
        MacroResource record;
        record.StringValue(server.ReadFile(QStringLiteral("shows/Demo/macros/%1.macro").arg(number)));
        return record;
    };
    // Nothing under way and no row waiting for its store or its read.
    const auto macrosQuiet = [&] {
        // Rows also carry a storing mark on this page, besides loading and dirty. Together with
        // the sockets and the load indicator it tells when a store and the reading that follows it
        // are really over.
        if (device->BusyWebDAVSockets() != 0 || macros->LoadIndicator->isVisible())
            return false;
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->rowData(row)->storing || list->rowData(row)->loading || list->rowData(row)->dirty)
                return false;
        return true;
    };
    ASSERT_TRUE(waitUntil([&] {
        return stored(2).name == "Finale" && stored(2).action == "GO 5\nRELEASE 2";
    }));

    // Renumbered to 5 as soon as the card holds the name, as a quick user may, before the page need
    // have heard that store end: stored as 5, 2 gone, and the pane still on it.
    retype(pane->NumberField, "5");
    QTest::mouseClick(macros->ApplyButton, Qt::LeftButton);
    // After the renumbering the card, the list and the selection must agree: macro 5 stored with
    // its name, no file or row for 2, and the selected row being the one for 5. The quiet check
    // keeps the pane's fields from being compared while a reading is still due.
    ASSERT_TRUE(waitUntil([&] {
        return stored(5).name == "Finale" && !server.Exists("shows/Demo/macros/2.macro") &&
               list->RowWithID(2, {}, 0) < 0 && list->selectedRow() == list->RowWithID(5, {}, 0) && macrosQuiet();
    }));
    EXPECT_TRUE(pane->NameField->isEnabled());
    EXPECT_EQ(pane->NameField->Text(), "Finale");
    EXPECT_EQ(pane->NumberField->Text(), "5");

    // Its run mark runs it on the device.
    const QPoint mark = cellCentre(list->RowWithID(5, {}, 0), 0);
    // A move, a press and a release make up the click, sent straight to the viewport. The second
    // value is the set of buttons held once the event has happened, as Qt defines it: left during
    // the press, none at the release, although the release still names the left button as its
    // cause.
    for (const auto &[type, held] : {std::pair{QEvent::MouseMove, Qt::MouseButtons()},
                                     std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                     std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons()}}) {
        QMouseEvent event(type, mark, list->viewport()->mapToGlobal(mark),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    }
    // The command names the macro by its number, so M5 shows that the run mark uses the number
    // given a moment ago and not the earlier 2.
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/exe.cgi?usr=-1&cmd=M5"); }));
}

// The Capture tab of cue 1 of Main: "Capture Snapshot" has the device take its live levels into the cue.
TEST_F(EditorWindowEndToEndTest, CaptureSnapshotTakesTheLiveLevelsIntoTheCue)
{
    OpenCueOneOfMain();
    ASSERT_FALSE(HasFatalFailure());
    QTest::mouseClick(page->Tab(CuesEditorPanel::kCaptureTab), Qt::LeftButton);
    CueCapturePanel *capture = nullptr;
    // The panel is looked up again at each poll because it may not exist until the tab has been
    // shown. The assignment inside the condition keeps the pointer for use after the wait.
    ASSERT_TRUE(waitUntil([&] { return (capture = page->capturePanel()) && capture->SnapshotButton()->isEnabled(); }));
    // Cue 1 holds some of the show's channels, so the tab opens on "Existing Cue Channels"; the user
    // chooses "All Channels".
    EXPECT_EQ(capture->ChannelsPopup()->itemIndex(), 2);
    // The same name reads and sets: without an argument it returns the chosen row, with one it
    // chooses that row.
    capture->ChannelsPopup()->itemIndex(0);
    QTest::mouseClick(capture->SnapshotButton(), Qt::LeftButton);
    const QString command = QStringLiteral("/exe.cgi?usr=0&cmd=Update Stack \"Main\" All Cue 1");
    const auto captured = [&] {
        // The loop variable is a copy because replace changes it in place. Plus signs are turned
        // into spaces before the percent escapes are decoded; the other way round, an escaped plus
        // would become a space too.
        for (QByteArray target : fake.Targets())
            if (QUrl::fromPercentEncoding(target.replace('+', ' ')) == command)
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(captured, 15000)) << fake.Targets().join(' ').toStdString();
}

TEST_F(EditorWindowEndToEndTest, ANewZoneFromAZonesSettingsMenuIsStoredThenLoaded)
{
    TheApp().InvokeEditorWindow(device, "shows/Demo/");
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }, 15000));
    EditorWindow *window = EditorWindows().first();
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Presets") == QStringList({TestShow::kZone}); }));
    NQSourceList *list = window->SourceList();
    const NQSourceListItem::Ptr stage = window->SourceList()->ChildWithParent(TestShow::kZone, "Presets");
    ASSERT_TRUE(stage);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, list->RowNumberOfItem(stage)));
    auto *page = qobject_cast<CuesEditorPanel *>(window->EditorPanel()->CurrentPanel());
    ASSERT_TRUE(page);

    // The settings menu's "Add New Zone…", then the name typed into its sheet.
    ScriptedUi &ui = ScriptedUi::Instance();
    // The answer is queued before the click, because the scripted menu takes it while the click is
    // being handled. It is the position of the entry to choose, and the text at that position is
    // checked below, so a menu put in another order fails there.
    ui.popupAnswers.enqueue(2);
    QTest::mouseClick(page->SettingsButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_FALSE(ui.popups.isEmpty());
    EXPECT_EQ(ui.popups.last().entries.value(2).text, QString("Add New Zone") + QChar(0x2026));
    NewCueStackWindow *sheet = nullptr;
    // The sheet is searched for as a child of the editor window and may appear some time after the
    // menu's choice, so it is polled for and not expected at once.
    ASSERT_TRUE(waitUntil([&] { return (sheet = window->findChild<NewCueStackWindow *>()) != nullptr; }));
    QTest::keyClicks(sheet->NameField(), "Front");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);

    const QByteArray load = "/exe.cgi?usr=-1&cmd=LOAD+ZONES";
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains(load); }, 15000));
    // The file is checked without a further wait: the reload command has been seen, and a device
    // told to load its zones must find the new one already on the card.
    EXPECT_TRUE(server.Exists("shows/Demo/presets/Front/0.zone"));
    // "Z", "1", playback 0, an empty mask, the four-byte trailer.
    EXPECT_EQ(server.ReadFile("shows/Demo/presets/Front/0.zone"), Bytes({'Z', '1'}) + Zeros(2082));
    // "Front" is expected ahead of the older zone, so the list under Presets follows the names and
    // not the order in which the zones were made.
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Presets") == QStringList({"Front", TestShow::kZone}); }));
    // Counted after the list has changed, so that a second reload caused by the relisting would be
    // noticed as well.
    EXPECT_EQ(fake.Targets().count(load), 1);
}

TEST_F(EditorWindowEndToEndTest, ATimerEditedInItsPanesIsStoredOnTheCardAndTheDeviceReloadsItsTimers)
{
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    auto *timers = ClickItem<TimersEditorPanel>("Timers", "TRIGGERS");
    ASSERT_TRUE(timers);
    QVResourceListBox *list = timers->ObjectList;
    // Besides idle sockets and rows without pending work, the list must hold at least one row. An
    // empty list passes the loop and would otherwise count as read before it has been filled.
    const auto read = [&] {
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->rowData(row)->loading || list->rowData(row)->dirty)
                return false;
        return device->BusyWebDAVSockets() == 0 && list->ListCount() > 0;
    };
    ASSERT_TRUE(waitUntil([&] { return list->ListCount() == int(std::size(TestShow::kTimers)) && read(); }, 15000));
    QList<int64_t> numbers;
    for (int row = 0; row < list->ListCount(); ++row)
        numbers << list->rowData(row)->resID;
    // The files are ordered by number and not as text; sorted as text, 300 would come before 40
    // and 5.
    EXPECT_EQ(numbers, QList<int64_t>({5, 40, 300}));

    // The count runs through the whole test: 1, 2 and then 3 after the three stores. Each wait
    // checks it together with the file, so a doubled or skipped reload shows up at the next step.
    const auto loads = [&] { return fake.Targets().count("/exe.cgi?usr=-1&cmd=LOAD+TIMERS"); };
    const auto onCard = [&](int64_t number) {
        TimerResource timer;
        timer.StringValue(server.ReadFile(QStringLiteral("shows/Demo/timers/%1.timer").arg(number)));
        return timer;
    };
    // Selecting a row starts a reading, so the function waits until the chosen record is valid,
    // its name field can be edited and nothing is pending. It returns the outcome of the wait,
    // which the callers assert.
    const auto select = [&](int64_t number) {
        const int row = list->RowWithID(number, {}, 0);
        const QPoint onName(list->ColumnLeft(2) + 8, list->HeadingHeight() +
                                                         (row - list->ScrollPosition()) * list->DefaultRowHeight() +
                                                         list->DefaultRowHeight() / 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onName);
        return waitUntil([&] {
            return timers->mTimer && timers->mTimer->resID == number && timers->mTimer->valid &&
                   timers->panelHeader->NameField->isEnabled() && read();
        });
    };
    // Entries are chosen by the text a user sees, so the test does not depend on their positions.
    // False means that there was no such text, and the callers assert on it.
    const auto choose = [](SuperPopupMenu *menu, const QString &text) {
        for (int row = 0; row < menu->ListCount(); ++row)
            if (menu->RowText(row) == text) {
                menu->SetListIndex(row);
                return true;
            }
        return false;
    };
    const auto retype = [](SuperTextField *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    };

    // Timer 5 made an on/off timer with an off hour and a new name, then applied.
    ASSERT_TRUE(select(5));
    TimerPanelTime *time = timers->panelTime;
    ASSERT_TRUE(choose(time->TypeMenu, "On/Off Timer"));
    // Each choice in the menus changes the record in memory at once, before Apply. An on/off timer
    // has an off time and no repetition, so choosing the type sets the one and clears the other.
    EXPECT_NE(timers->mTimer->offType, 0);
    EXPECT_EQ(timers->mTimer->repeatSeconds, 0);
    ASSERT_TRUE(choose(time->Time2Menu, "At"));
    EXPECT_EQ(timers->mTimer->offType, 1);
    retype(time->Time2HourField, "9");
    // The off time is in seconds since midnight, and the remainder by 12 accepts either half of
    // the day: 9 in the morning is 32400 / 3600 = 9, and 9 in the evening is 75600 / 3600 = 21,
    // which leaves 9.
    EXPECT_EQ(timers->mTimer->offTime / 3600 % 12, 9);
    retype(timers->panelHeader->NameField, "Night");
    EXPECT_TRUE(timers->touched());
    QTest::mouseClick(timers->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return onCard(5).name == "Night" && loads() == 1; }));
    // "T", "1", at sunset, off at a clock time, enabled, every day, no repeat; the on time 0, the off
    // time the hour typed, little-endian; no dates; then the name and the two actions.
    const int64_t off = timers->mTimer->offTime;
    QByteArray timer = Bytes({'T', '1', 1, 1, 1, 0, 0, 0}) + Zeros(4);
    // The off time is taken from the record because the half of the day was not chosen here. Its
    // four bytes go from the lowest to the highest: 32400 is 0x7E90 and is written as 90 7E 00 00.
    timer += Bytes({int(off & 0xFF), int((off >> 8) & 0xFF), int((off >> 16) & 0xFF), int((off >> 24) & 0xFF)});
    // The length is given because the text contains zero bytes. "Night" with its zero takes 6
    // bytes and "GO 1" with its zero 5; the literal's own terminator is the twelfth byte and
    // stands for the empty second action.
    timer += Zeros(32) + QByteArray("Night\0GO 1\0", 12);
    EXPECT_EQ(server.ReadFile("shows/Demo/timers/5.timer"), timer);
    // The reload went after the store had been answered.
    const QList<QByteArray> targets = fake.Targets();
    // The fake keeps requests and targets in the same order, so one index serves both. The loop
    // leaves the position of the last PUT of this file, and -1 would mean that none was sent.
    qsizetype put = -1;
    for (qsizetype i = 0; i < targets.size(); ++i)
        if (fake.requests.value(i).method == "PUT" && targets[i].endsWith("/timers/5.timer"))
            put = i;
    ASSERT_GE(put, 0);
    EXPECT_GT(targets.indexOf("/exe.cgi?usr=-1&cmd=LOAD+TIMERS"), put);

    // "+" and Save: timer 301, untitled.
    ASSERT_TRUE(waitUntil(read));
    // The new number follows the highest one in use: after 5, 40 and 300 comes 301, and the gaps
    // are not filled. The read wait before it lets the previous store and its relisting end first.
    QTest::mouseClick(timers->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(timers->panelHeader->NameField->Text(), "Untitled Timer");
    QTest::mouseClick(timers->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return onCard(301).name == "Untitled Timer" && loads() == 2; }));

    // Timer 5 on specific days only: every day pattern set.
    ASSERT_TRUE(waitUntil(read));
    // The new timer is the one shown at this point, so timer 5 has to be selected again before its
    // days are changed.
    ASSERT_TRUE(select(5));
    ASSERT_TRUE(choose(timers->panelDate->DaysMenu, "Only Specific Days"));
    QTest::mouseClick(timers->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return onCard(5).dayType == 2 && loads() == 3; }));
    const TimerResource days = onCard(5);
    // Counting bits explains the values: 254 is 0xFE, seven bits with bit 0 clear; 0xFFF0 has
    // twelve bits set, from bit 4 up; 0xFFFFFFFE has thirty-one, again without bit 0.
    EXPECT_EQ(days.day1_dotw, 254);
    EXPECT_EQ(days.day1_months, 0xFFF0);
    EXPECT_EQ(days.day1_days, 0xFFFFFFFEu);
    EXPECT_EQ(days.name, "Night");
}

TEST_F(EditorWindowEndToEndTest, AButtonCopiedFromOneStationReplacesTheSameButtonOfAnother)
{
    // The button is put on the card before the show is opened, so the page reads it as part of the
    // station and no relisting is needed.
    TriggerResource bell(3);
    bell.name = "Bell";
    bell.fn = TriggerResource::kRuleList;
    // A copy is the source file's bytes, whatever the record classes make of them.
    const QByteArray source = bell.StringValue();
    server.WriteFile("shows/Demo/stations/1/3.button", source);
    // The target must differ from the source at the start. If the two files were equal already,
    // the comparison at the end would succeed without a paste.
    ASSERT_NE(server.ReadFile("shows/Demo/stations/2/3.button"), source);
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    auto *stations = ClickItem<StationsEditorPanel>("Stations", "TRIGGERS");
    ASSERT_TRUE(stations);
    QVResourceListBox *list = stations->NavigationList();
    const auto settled = [&](int64_t station) { return StationsSettled(stations, station); };
    const auto choose = [&](int64_t station) {
        stations->StationMenu()->SetListIndex(stations->StationMenu()->RowWithID(station, {}, 0));
        return waitUntil([&] { return settled(station); }, 15000);
    };
    ASSERT_TRUE(waitUntil([&] { return settled(0) && stations->StationMenu()->ListCount() == TestShow::kStationCount; },
                          15000));

    ASSERT_TRUE(choose(1));
    int row = -1;
    // The number alone does not identify the row, since records of other kinds may share it. The
    // class and the resource type are checked as well, and the record pointer first, because a row
    // has no record until it has been read.
    for (int r = 0; r < list->ListCount(); ++r) {
        const auto record = list->rowData(r);
        if (record->res && record->res->ClassName() == "TriggerResource" && record->res->resType == 0 &&
            record->resID == 3)
            row = r;
    }
    ASSERT_GE(row, 0);
    list->SetScrollPosition(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(100, (row - list->ScrollPosition()) * list->DefaultRowHeight() + 10));
    ASSERT_TRUE(waitUntil([&] {
        return stations->triggerPanel() && stations->triggerPanel()->NameField->Text() == "Bell" &&
               device->BusyWebDAVSockets() == 0;
    }));
    // Copy and paste go through the menu dispatcher, as from the menu bar, and the list is given
    // the focus so that they concern the selected row and not the text in a field.
    list->setFocus();
    ASSERT_TRUE(platform::MenuDispatcher::Choose("EditCopy", window));

    ASSERT_TRUE(choose(2));
    ScriptedUi &ui = ScriptedUi::Instance();
    // The question about replacing the button is answered from this queue while the paste is being
    // handled, so the answer has to be there beforehand. Action stands for agreeing to the
    // replacement.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    list->setFocus();
    ASSERT_TRUE(platform::MenuDispatcher::Choose("EditPaste", window));
    EXPECT_EQ(ui.LastMessage(), "Button 3 already exists.");
    ASSERT_TRUE(waitUntil([&] { return server.ReadFile("shows/Demo/stations/2/3.button") == source; }, 15000));
    ASSERT_TRUE(stations->triggerPanel());
    // The panel shows the pasted button as well, and the check after it confirms that the source
    // station kept its own file, so this was a copy and not a move.
    EXPECT_EQ(stations->triggerPanel()->NameField->Text(), "Bell");
    EXPECT_EQ(server.ReadFile("shows/Demo/stations/1/3.button"), source);
}

TEST_F(EditorWindowEndToEndTest, AGroupTypedInItsPaneIsStoredOnTheCardWithoutACommand)
{
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    auto *groups = ClickItem<GroupsEditorPanel>("Groups", "RESOURCES");
    ASSERT_TRUE(groups);
    QVResourceListBox *list = groups->ObjectList;
    const auto allRead = [&] {
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->rowData(row)->loading || list->rowData(row)->dirty)
                return false;
        return device->BusyWebDAVSockets() == 0;
    };
    ASSERT_TRUE(waitUntil([&] { return list->ListCount() == int(std::size(TestShow::kGroups)) && allRead(); }, 15000));
    QList<int64_t> numbers;
    for (int row = 0; row < list->ListCount(); ++row)
        numbers << list->rowData(row)->resID;
    // Numeric order again: as text, 10 and 100 would stand before 2.
    EXPECT_EQ(numbers, QList<int64_t>({2, 10, 100}));
    const auto commandsSent = [&] {
        const QList<QByteArray> targets = fake.Targets();
        return std::count_if(targets.begin(), targets.end(),
                             [](const QByteArray &target) { return target.startsWith("/exe.cgi"); });
    };
    const auto commands = commandsSent();

    const int row = list->RowWithID(10, {}, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->ColumnLeft(2) + 8, list->HeadingHeight() + row * list->DefaultRowHeight() +
                                                          list->DefaultRowHeight() / 2));
    GroupPropertiesPanel *pane = groups->propertiesPanel;
    ASSERT_TRUE(waitUntil([&] { return pane->NameField->isEnabled() && pane->NumberField->Text() == "10"; }));
    const auto retype = [](QWidget *field, const QString &text) {
        field->setFocus();
        QMetaObject::invokeMethod(field, "selectAll");
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    };
    retype(pane->NameField, "Balcony");
    // The field accepts a plain list and rewrites it in its short form when the group is applied:
    // 1, 2 and 3 become the range 1-3, and 7 stays by itself.
    retype(pane->ChannelField, "1,2,3,7");
    QTest::mouseClick(groups->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(pane->ChannelField->Text(), "1-3, 7");

    // The row's record is compared before the file is awaited, so the list shows the new values at
    // once and does not depend on the store being answered.
    const auto shown = std::dynamic_pointer_cast<GroupResource>(list->rowData(list->RowWithID(10, {}, 0))->res);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, "Balcony");
    // The bits count from the top: channels 1, 2 and 3 are 0x80, 0x40 and 0x20, and channel 7 is
    // 0x02, which together make 0xE2.
    EXPECT_EQ(shown->mask(), QByteArray("\xE2", 1));
    // "G", "1", one mask byte (channels 1, 2, 3 and 7 from the top bit down), then the name.
    const QByteArray group = Bytes({'G', '1', 1, 0}) + Zeros(12) + Bytes({0xE2}) + QByteArray("Balcony", 8);
    ASSERT_TRUE(waitUntil([&] { return server.ReadFile("shows/Demo/groups/10.group") == group; }));
    // The wait lets the store and the readings after it finish, so a command that followed them
    // would already be in the count compared next.
    ASSERT_TRUE(waitUntil(allRead, 15000));
    EXPECT_EQ(commandsSent(), commands) << "a group is stored as its file only";
}

TEST_F(EditorWindowEndToEndTest, AButtonNamedGivenARuleAndTestedIsStoredOnTheCard)
{
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    auto *stations = ClickItem<StationsEditorPanel>("Stations", "TRIGGERS");
    ASSERT_TRUE(stations);
    QVResourceListBox *list = stations->NavigationList();
    const auto settled = [&](int64_t station) { return StationsSettled(stations, station); };
    ASSERT_TRUE(waitUntil([&] { return settled(0) && stations->StationMenu()->ListCount() == TestShow::kStationCount; },
                          15000));
    stations->StationMenu()->SetListIndex(stations->StationMenu()->RowWithID(TestShow::kPagedStation, {}, 0));
    ASSERT_TRUE(waitUntil([&] { return settled(TestShow::kPagedStation); }, 15000));

    // The page's buttons are listed from its own folder.
    int row = -1;
    // The search starts from -1 at every poll, because the rows change while the page's folder is
    // being listed and an index found earlier may no longer fit. The result is left in the
    // variable outside, which the click below uses.
    const auto buttonRow = [&] {
        row = -1;
        for (int r = 0; r < list->ListCount(); ++r) {
            const auto record = list->rowData(r);
            if (record->res && record->res->ClassName() == "TriggerResource" && record->res->resID == 1)
                row = r;
        }
        return row >= 0 && settled(TestShow::kPagedStation);
    };
    ASSERT_TRUE(waitUntil(buttonRow, 15000));
    list->SetScrollPosition(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(100, (row - list->ScrollPosition()) * list->DefaultRowHeight() + 10));
    ASSERT_TRUE(waitUntil([&] {
        return stations->triggerPanel() && stations->triggerPanel()->NameField->Text() == "Start" &&
               device->BusyWebDAVSockets() == 0;
    }));
    TriggerPropertiesPanel *panel = stations->triggerPanel();

    panel->NameField->setFocus();
    panel->NameField->selectAll();
    QTest::keyClicks(panel->NameField, "Door");
    // The button for the first rule is in sight because this button has no rules yet. Pressing it
    // creates the rule view with index 1.
    ASSERT_TRUE(panel->RuleAddFirstButton->isVisible());
    QTest::mouseClick(panel->RuleAddFirstButton, Qt::LeftButton);
    ASSERT_TRUE(panel->RuleViewTemplate(1));

    // The Test button shows while the window edits the show the device runs.
    ASSERT_TRUE(waitUntil([&] { return panel->TestButton->isVisible(); }, 15000));
    const QByteArray press = "/exe.cgi?usr=-1&cmd=STATION+3+PAGE+1+BUTTON+1+PRESS";
    const QByteArray release = "/exe.cgi?usr=-1&cmd=STATION+3+PAGE+1+BUTTON+1+RELEASE";
    // Press and release are sent as two steps with a wait between them, since the device is told
    // about each separately. Nothing has been applied yet: the commands name station, page and
    // button by number and do not depend on the stored file.
    QTest::mousePress(panel->TestButton, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains(press); }));
    QTest::mouseRelease(panel->TestButton, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains(release); }));

    const auto loads = [&] { return fake.Targets().count("/exe.cgi?usr=-1&cmd=LOAD+STATIONS"); };
    const qsizetype loadsBefore = loads();
    QTest::mouseClick(stations->ApplyButton(), Qt::LeftButton);
    TriggerResource stored(1);
    // The record is parsed again at each poll and kept outside the lambda, so the rules compared
    // below come from the same bytes that satisfied the wait. The path goes through p1, the folder
    // of the station's page 1.
    const auto storedRead = [&] {
        const QByteArray bytes = server.ReadFile("shows/Demo/stations/3/p1/1.button");
        stored.StringValue(bytes);
        return stored.name == "Door";
    };
    ASSERT_TRUE(waitUntil(storedRead, 15000));
    // A rule is one string: the trigger part after "W:", then the control characters 31, 29 and
    // 29, then "T:" with nothing after it, as no action has been filled in.
    EXPECT_EQ(stored.rules, QStringList{"W:111" + QString(QChar(31)) + QChar(29) + QChar(29) + "T:"});
    ASSERT_TRUE(waitUntil([&] { return loads() == loadsBefore + 1; }, 15000));
}

TEST_F(EditorWindowEndToEndTest, AUniverseAddedInThePatchIsStoredOnTheCardAndTheDeviceReloadsItsSettings)
{
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    auto *page = ClickItem<DMXEditorPanel>("DMX", "SETTINGS");
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->config && page->UniverseListBox->ListCount() >= 6; }, 15000));

    SuperListBox *sections = page->UniverseListBox;
    // The third row is meant, as rows count from 0: two row heights down and 10 pixels into the
    // row.
    QTest::mouseClick(sections->viewport(), Qt::LeftButton, {}, QPoint(40, 2 * sections->DefaultRowHeight() + 10));
    auto *patch = qobject_cast<DMXUniversesEditorPanel *>(page->ScrollView->CurrentPanel());
    ASSERT_TRUE(patch);
    ASSERT_EQ(patch->UniverseList->ListCount(), int(TestShow::kUniverseCount));
    QTest::mouseClick(patch->NewButton, Qt::LeftButton, {}, QPoint(10, 10));
    // Positions in the list start at 0, so the number of existing universes is also the index of
    // the one just added. The same number serves later as the index in the settings file.
    const int row = int(TestShow::kUniverseCount);
    ASSERT_EQ(patch->UniverseList->selectedRow(), row);
    QTest::mouseDClick(patch->UniverseList->viewport(), Qt::LeftButton, {},
                       QPoint(60, row * patch->UniverseList->DefaultRowHeight() + 20));
    // The guarded pointer turns null when the window is destroyed, and the wait after OK uses that
    // to know that the dialog has really gone before the page's Apply is pressed.
    QPointer<DMXUniverseDetailsWindow> details = patch->DetailsWindow();
    ASSERT_TRUE(details);
    details->activateWindow();
    DMXPageTesting::ChooseRow(details->TxProtocolMenu, 4);
    DMXPageTesting::ChooseRow(details->TxArtNetMenu, 2); // the row "3"
    QTest::mouseClick(details->OKButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return details.isNull(); }));
    ASSERT_TRUE(page->ApplyButton->isEnabled());
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);

    const QByteArray key = "dmx.universes.[" + QByteArray::number(row) + "].";
    QByteArray stored;
    // Values come back with their type in front, "i:" for an integer and "s:" for a string in
    // hexadecimal. The file's bytes stay in the outer variable, so the checks below look at the
    // same contents that ended the wait and not at a later state.
    ASSERT_TRUE(waitUntil([&] {
        stored = server.ReadFile("shows/Demo/show.cfg");
        return LibconfigOracle::LibconfigValueAt(stored, (key + "tx_protocol").constData()) == "i:4";
    }, 15000));
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(stored, (key + "tx_universe").constData()), "i:512");
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(stored, (key + "channels").constData()), "i:512");
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(stored, (key + "name").constData()),
              "s:" + QByteArray("Untitled Universe").toHex());
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(stored, "dmx.universeCount"), "i:" + QByteArray::number(row + 1));
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(stored, (key + "tx_ip").constData()),
              "s:" + QByteArray("10.0.3.101").toHex());
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/exe.cgi?usr=-1&cmd=LOAD+CONFIG"); }, 15000));
}

TEST_F(EditorWindowEndToEndTest, TheStatusPageShowsTheDevicesLogAndSendsTheDebugFlagsOnce)
{
    // The replies are set up before the show opens, so that they are in place whenever a page
    // first asks for them.
    fake.Script("/get.cgi?req=log", QByteArray("12:00:01 Show Demo loaded\n"));
    // The length is given because the bytes include a zero, where a plain C string would end. With
    // the eight zero bytes added, the reply is 16 bytes long.
    QByteArray smpte("QV\x01\x00\x0C\x22\x38\x01", 8);
    smpte += QByteArray(8, '\0');
    fake.Script("/get.cgi?req=smpte", smpte);
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    auto *status = ClickItem<StatusEditorPanel>("Status", "LIVE");
    ASSERT_TRUE(status);
    SuperListBox *list = status->SourceListBox;
    const auto rowPoint = [&](int row, int x) {
        return QPoint(x, row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2);
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowPoint(list->FindRowByName("System Log"), 20));
    auto *log = qobject_cast<LogViewPanel *>(status->EditorPanel->CurrentPanel());
    ASSERT_TRUE(log);
    ASSERT_TRUE(waitUntil([&] { return log->LogField->Text() == "12:00:01 Show Demo loaded\n"; }));

    // Targets as the device reads them: '+' a space, then the percent escapes.
    const auto sent = [&](const QByteArray &target) {
        qsizetype n = 0;
        for (const QByteArray &t : fake.Targets())
            n += QByteArray::fromPercentEncoding(QByteArray(t).replace('+', ' ')) == target;
        return n;
    };
    QTest::mouseClick(log->DebugButton, Qt::LeftButton);
    LogDebugWindow *debug = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (debug = window->findChild<LogDebugWindow *>()) && debug->isVisible(); }));
    QTest::mouseClick(debug->Checkbox(4), Qt::LeftButton);
    EXPECT_EQ(debug->Checkbox(4)->text(), "Cue Events");
    QTest::mouseClick(debug->OKButton, Qt::LeftButton);
    // The checkbox's index is a bit position: box 4 gives 1 << 4 = 16. With no other box ticked,
    // that is the whole value sent.
    const QByteArray flags = "/exe.cgi?usr=-1&cmd=\"debug.all\"=16";
    ASSERT_TRUE(waitUntil([&] { return sent(flags) == 1; })) << fake.Targets().join(' ').toStdString();

    EXPECT_EQ(sent(flags), 1);

    // The Timecode row's chevron opens the device's window of it, which polls until Ctrl+W.
    struct TimecodePollsRestored {
        // The poll periods are shared by the program's timecode views and would carry over into
        // later tests. The copy is made when this object is created, before the line that changes
        // the periods, and its destructor puts it back even when an assertion leaves the test
        // early.
        LivePollPeriods saved = TimecodeViewPanel::PollPeriods();
        ~TimecodePollsRestored() { TimecodeViewPanel::PollPeriods() = saved; }
    } restoreTimecodePolls;
    TimecodeViewPanel::PollPeriods() = {1, 20, 20};
    const QPoint chevron = rowPoint(list->FindRowByName("Timecode"), list->viewport()->width() - 8);
    // The pointer comes to the chevron first, straight to the list: QTest would move the system
    // cursor, whose move goes to whichever window lies on top at that point, such as the navigator.
    QMouseEvent hover(QEvent::MouseMove, chevron, list->viewport()->mapToGlobal(chevron), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &hover);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, chevron);
    QPointer<TimecodeWindow> timecode =
        qobject_cast<TimecodeWindow *>(device->MonitorWindowOf(Brevant::MonitorWindow::Timecode));
    ASSERT_TRUE(timecode);
    EXPECT_EQ(timecode->windowTitle(), "Timecode (" + device->Identity().deviceName + ")");
    EXPECT_EQ(status->EditorPanel->CurrentPanel(), log) << "the page keeps its view";
    // Two requests are asked for because one could be a single reading at opening; the second
    // shows that the window keeps polling.
    ASSERT_TRUE(waitUntil([&] { return sent("/get.cgi?req=smpte") >= 2; }));
    QTest::mouseClick(timecode->TimecodePanel()->StartButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sent("/exe.cgi?usr=-1&cmd=SMPTE START") == 1; }));
    timecode->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return timecode->isActiveWindow(); }));
    QTest::keyClick(timecode, Qt::Key_W, Qt::ControlModifier);
    // The device forgets the window as soon as it is closed, while the object itself may be
    // deleted a little later, so the pointer below is awaited and not compared at once.
    EXPECT_EQ(device->MonitorWindowOf(Brevant::MonitorWindow::Timecode), nullptr);
    ASSERT_TRUE(waitUntil([&] { return timecode.isNull(); }));
    // A request sent before the close has arrived by the next status poll; none follows it.
    const qsizetype statusPolls = sent("/get.cgi?req=ss");
    ASSERT_TRUE(waitUntil([&] { return sent("/get.cgi?req=ss") > statusPolls; }, 15000));
    const qsizetype asked = sent("/get.cgi?req=smpte");
    ASSERT_TRUE(waitUntil([&] { return sent("/get.cgi?req=ss") > statusPolls + 1; }, 15000));
    EXPECT_EQ(sent("/get.cgi?req=smpte"), asked);
    EXPECT_EQ(sent("/exe.cgi?usr=-1&cmd=SMPTE START"), 1);
}

// ---- the device's administration, from the navigator

// Every file below root, by its path below root, with its bytes.
QMap<QString, QByteArray> EndToEndTree(const QString &root)
{
    // Paths relative to the root are the keys, so trees in two different places can be compared
    // directly, and the map's sorting makes the order of the walk irrelevant. Hidden files are
    // included; a folder without files leaves no entry.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(root).relativeFilePath(path), file.readAll());
    }
    return files;
}

TEST_F(EditorWindowEndToEndTest, TheOpenShowDownloadsAndTheDeviceTakesItsClockAndNetworkSettings)
{
    AdminTesting::DeviceGroup group;
    ASSERT_TRUE(group.Start());
    // Declared after the group, so it runs before the group is destroyed, and the App does not
    // keep the endpoint of a group that has gone. It also runs when an assertion ends the test
    // early.
    const AtScopeExit restore([savedDiscovery = TheApp().discovery] {
        TheApp().discovery = savedDiscovery;
        TimeSettingsWindow::SetTimeZoneListForTesting(std::nullopt);
    });
    TheApp().discovery = group.endpoint;
    TimeSettingsWindow::SetTimeZoneListForTesting(QString("Europe/Paris\n"));
    // A file that is there already serves two purposes: its row tells when the page has been
    // listed, and its contents are compared after the drop to show that the copying left it alone.
    server.WriteFile("shows/Demo/web/old.html", "old");
    ASSERT_NO_FATAL_FAILURE(OpenDemo());

    // A local folder dropped below the Web Pages rows goes into the show's web folder, file by file.
    auto *web = ClickItem<WebEditorPanel>("Web Pages", "RESOURCES");
    ASSERT_TRUE(web);
    QVFileBrowserListBox *browser = web->ObjectList;
    const auto rowNamed = [&](const QString &name) {
        for (int row = 0; row < browser->ListCount(); ++row)
            if (browser->Cell(row, 0) == name)
                return row;
        return -1;
    };
    ASSERT_TRUE(waitUntil([&] { return rowNamed("old.html") >= 0; }));
    QTemporaryDir site;
    // The second file holds bytes that text handling would damage, among them line ends, a zero
    // and 0xFF, so its length of 10 is stated. It also lies in a subfolder, which the drop has to
    // create.
    const QMap<QString, QByteArray> pages = {{"index.html", "<html><body>Demo</body></html>\n"},
                                             {"img/logo.png", QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10)}};
    for (auto page = pages.begin(); page != pages.end(); ++page) {
        const QString path = site.filePath("site/" + page.key());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(page.value()) == page.value().size());
    }
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(site.filePath("site"))});
    const int rowHeight = browser->DefaultRowHeight();
    // Half a row below the last row, where no row is hit. With a heading of 18, two rows of 20 and
    // no scrolling, y is 18 + 40 + 10 = 68. Over a folder's row the drop could concern that
    // folder.
    const QPoint below(browser->ColumnLeft(0) + 40, browser->HeadingHeight() +
                                                        (browser->ListCount() - browser->ScrollPosition()) * rowHeight +
                                                        rowHeight / 2);
    // Enter, move and drop are delivered in the order of a real drag. The events hold a pointer to
    // the dropped data, so it has to live on until the drop has been handled.
    QDragEnterEvent enter(below, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(browser->viewport(), &enter);
    QDragMoveEvent over(below, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(browser->viewport(), &over);
    QDropEvent drop(below, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(browser->viewport(), &drop);
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/web/site/img/logo.png"); }, 15000));
    // The last file's presence does not mean that the page is ready again. The wait also asks that
    // no modal window is left and that the new folder has its row, since the row is expanded next.
    ASSERT_TRUE(waitUntil([&] { return !QApplication::activeModalWidget() && rowNamed("site") >= 0; }, 15000));
    for (auto page = pages.begin(); page != pages.end(); ++page)
        EXPECT_EQ(server.ReadFile("shows/Demo/web/site/" + page.key()), page.value()) << page.key().toStdString();
    EXPECT_EQ(server.ReadFile("shows/Demo/web/old.html"), "old");
    ASSERT_TRUE(browser->RowIsFolder(rowNamed("site")));
    browser->SetExpanded(rowNamed("site"), true);
    ASSERT_TRUE(waitUntil([&] { return rowNamed("index.html") >= 0 && rowNamed("img") >= 0; }));

    NavigatorWindow *navigator = NavigatorWindow::Instance();
    navigator->AddBrevantToList(device, false);
    QVDeviceListBox *list = navigator->DeviceList();
    // The device's row opened to its shows, as its triangle opens it.
    list->SetExpanded(list->RowForDevice(device.get()), true);
    ASSERT_TRUE(waitUntil([&] { return list->FindShowForDevice(device.get(), "Demo") >= 0; }));
    // The menus used below belong to the navigator, while so far the editor window was the active
    // one. Waiting for the change keeps the choices from being made before it has happened.
    navigator->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == navigator; }));

    // Device > Download Show… on the show's row: the whole show into the folder chosen, equal to the card's.
    QTemporaryDir destination;
    ScriptedUi &ui = ScriptedUi::Instance();
    // The menu item works on the selected row, so the show's row is clicked first. The folder is
    // queued before the menu is used, because the dialog is answered while the choice is being
    // handled.
    UserChoices::ClickListRow(list, list->FindShowForDevice(device.get(), "Demo"));
    ui.fileAnswers.enqueue(destination.path());
    ASSERT_NO_FATAL_FAILURE(UserChoices::ChooseMenuBarItem(navigator, "Device", "Download Show…"));
    ASSERT_EQ(ui.CountOf("folder"), 1);
    // The window closes by itself when the download ends, and the guarded pointer reports that.
    // The generous limit leaves time for the whole show, which is fetched through the fake device
    // file by file.
    QPointer<DownloadShowWindow> download = navigator->findChild<DownloadShowWindow *>();
    ASSERT_TRUE(download);
    ASSERT_TRUE(waitUntil([&] { return download.isNull(); }, 90000));
    const QMap<QString, QByteArray> card = EndToEndTree(server.SdCard() + "/shows/Demo");
    // Two empty maps would compare equal, so the card's side is first checked to hold files. It is
    // read after the download because the drop above added to the web folder.
    EXPECT_FALSE(card.isEmpty());
    EXPECT_EQ(EndToEndTree(destination.filePath("Demo")), card);

    // Found by discovery, the device takes its settings by the group's datagrams.
    SetUpIdentity(device).isRemote = false;
    UserChoices::ClickListRow(list, list->RowForDevice(device.get()));
    ASSERT_NO_FATAL_FAILURE(UserChoices::ChooseMenuBarItem(navigator, "Device", "Time Settings…"));
    QPointer<TimeSettingsWindow> time = navigator->findChild<TimeSettingsWindow *>();
    ASSERT_TRUE(time);
    time->SetTimezone("Europe/Paris");
    AdminTesting::AdminChoose(time->SetTimePopup(), 1);
    ASSERT_EQ(time->SetTimePopup()->itemIndex(), 1);
    time->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !group.Starting("#TIME|QV2-77|").isEmpty(); }));
    EXPECT_TRUE(group.Starting("#TIME|QV2-77|").first().endsWith("||Europe/Paris"));

    ASSERT_NO_FATAL_FAILURE(UserChoices::ChooseMenuBarItem(navigator, "Device", "Network Settings…"));
    QPointer<NetworkSettingsWindow> network = navigator->findChild<NetworkSettingsWindow *>();
    ASSERT_TRUE(network);
    // The device reported no address of its own: the user gives one.
    network->IPFieldA()->SetText("192.168.1.50");
    network->SubnetFieldA()->SetText("255.255.255.0");
    network->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !group.Starting("#SET|QV2-77|").isEmpty(); }));
    // The datagram is split at its bars: the first two parts are the command and the device, and
    // the settings start at index 2. Numbers go out as two hexadecimal digits per part and without
    // dots, so 192 becomes C0, 50 becomes 32 and 255 becomes FF.
    const QList<QByteArray> fields = group.Starting("#SET|QV2-77|").first().split('|');
    ASSERT_EQ(fields.size(), 11);
    EXPECT_EQ(fields[2], "C0A80132");
    EXPECT_EQ(fields[3], "FFFFFF00");
}

} // namespace

// The fixture's unnamed namespace has been closed above, but its names stay visible to the end of
// this source file, so the tests from here on can still use the fixture.
TEST_F(EditorWindowEndToEndTest, AStationGivenFewerButtonsIsStoredFileByFileThenTheDeviceReloadsItsStations)
{
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    auto *stations = ClickItem<StationsEditorPanel>("Stations", "TRIGGERS");
    ASSERT_TRUE(stations);
    const auto settled = [&](int64_t station) { return StationsSettled(stations, station); };
    ASSERT_TRUE(waitUntil([&] { return settled(0) && stations->StationMenu()->ListCount() == TestShow::kStationCount; },
                          15000));
    ASSERT_TRUE(stations->stationPanel());
    EXPECT_EQ(stations->stationPanel()->record->resID, 0) << "station 0 shows";

    stations->StationMenu()->SetListIndex(stations->StationMenu()->RowWithID(1, {}, 0));
    ASSERT_TRUE(waitUntil([&] { return settled(1) && stations->stationPanel(); }, 15000));
    // The name as typed, the count chosen in the panel's buttons menu.
    stations->stationPanel()->NameField->setFocus();
    stations->stationPanel()->NameField->selectAll();
    QTest::keyClick(stations->stationPanel()->NameField, Qt::Key_Backspace);
    QTest::keyClicks(stations->stationPanel()->NameField, "Front Door");
    // The record is shared with the panel, so the typed name and the chosen count can be read from
    // it before anything is stored.
    const auto station = std::dynamic_pointer_cast<StationResource>(stations->stationPanel()->record);
    ASSERT_TRUE(station);
    UserChoices::ChooseMenuRow(stations->stationPanel()->ButtonsMenu, 4);
    EXPECT_EQ(station->name(), "Front Door");
    EXPECT_EQ(station->buttons(), 4);
    ASSERT_TRUE(stations->ApplyButton()->isEnabled());

    ScriptedUi &ui = ScriptedUi::Instance();
    // Applying fewer buttons asks for confirmation first. The answer is queued beforehand, and the
    // text is checked after the click: going from 8 buttons to 4 removes 4.
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    // Marks the present end of the request log. Commands and file requests from opening the show
    // lie before it and are left out of the order checked at the end.
    const qsizetype from = fake.requests.size();
    QTest::mouseClick(stations->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(ui.LastMessage(), "Are you sure you want to change station properties? Doing so will remove 4 buttons.");
    const QByteArray reload = "/exe.cgi?usr=-1&cmd=LOAD+STATIONS";
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().mid(from).contains(reload) && !stations->fileQueue().Busy(); },
                          15000));

    StationResource stored(1);
    stored.StringValue(server.ReadFile("shows/Demo/stations/1/station.cfg"));
    EXPECT_EQ(stored.name(), "Front Door");
    EXPECT_EQ(stored.buttons(), 4);
    // Buttons 5 to 8 must be gone and 4 must remain; checking both sides of the limit catches a
    // count that is off by one.
    for (int n = 5; n <= 8; ++n)
        EXPECT_FALSE(server.Exists(QStringLiteral("shows/Demo/stations/1/%1.button").arg(n))) << n;
    EXPECT_TRUE(server.Exists("shows/Demo/stations/1/4.button"));
    EXPECT_TRUE(server.ReadFile("shows/Demo/stations/1/html/0.layout").contains("\"numButtons\":4"));
    // The reload comes once, after the last file request.
    const QList<QByteArray> targets = fake.Targets().mid(from);
    EXPECT_EQ(targets.count(reload), 1);
    qsizetype lastFile = -1;
    // Index i in the shortened list corresponds to from + i in the full log. GET and PROPFIND do
    // not change the card, so the loop keeps the position of the last request that does.
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QByteArray method = fake.requests[from + i].method;
        if (targets[i].startsWith("/sdcard/") && method != "GET" && method != "PROPFIND")
            lastFile = i;
    }
    // With no file request at all the position would still be -1, and the comparison after it
    // would hold for any reload. This check rules that out.
    EXPECT_GE(lastFile, 0);
    EXPECT_GT(targets.indexOf(reload), lastFile);
    EXPECT_FALSE(stations->touched());
}

TEST_F(EditorWindowEndToEndTest, AVolumeTypedInTheGeneralSettingsIsHeardThenStoredAndReloaded)
{
    const QByteArray before = server.ReadFile("shows/Demo/show.cfg");
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    auto *general = ClickItem<GeneralEditorPanel>("General", "SETTINGS");
    ASSERT_TRUE(general);
    SuperListBox *sections = general->SettingListBox;
    ASSERT_TRUE(waitUntil([&] { return sections->ListCount() == 5; }, 15000));
    QTest::mouseClick(sections->viewport(), Qt::LeftButton, {}, QPoint(40, sections->DefaultRowHeight() / 2));
    auto *audio = qobject_cast<AudioEditorPanel *>(general->mPanel.data());
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->VolumeField->text(), QString::number(TestShow::kAudioVolume));
    audio->VolumeField->setFocus();
    audio->VolumeField->selectAll();
    QTest::keyClicks(audio->VolumeField, "75");
    // The typed volume goes to the device before Apply is pressed, so the user hears it while
    // editing; the reload after the store has to come later in the log.
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/set.cgi?dst=audio&volume=75"); }, 10000));
    const qsizetype heard = fake.Targets().indexOf("/set.cgi?dst=audio&volume=75");
    QTest::mouseClick(general->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/exe.cgi?usr=-1&cmd=LOAD+CONFIG"); }, 15000));
    EXPECT_GT(fake.Targets().indexOf("/exe.cgi?usr=-1&cmd=LOAD+CONFIG"), heard);
    EXPECT_EQ(fake.Targets().count("/exe.cgi?usr=-1&cmd=LOAD+CONFIG"), 1);

    // On the card: volume 75, every other setting as libconfig read it before.
    const QByteArray stored = server.ReadFile("shows/Demo/show.cfg");
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(stored, "audio.volume"), "i:75");
    // Both files are read by libconfig into one common text form, so spacing and layout do not
    // matter and the comparison is about settings alone. The old volume is then replaced in the
    // earlier text to give what is expected.
    const QByteArray read = LibconfigOracle::ReadWithLibconfig(stored);
    ASSERT_FALSE(read.isEmpty());
    QByteArray expected = LibconfigOracle::ReadWithLibconfig(before);
    const QByteArray old = "volume=i:" + QByteArray::number(TestShow::kAudioVolume) + ";";
    // Exactly one occurrence is required, because replace changes each one it finds; a second
    // setting with the same text would be altered along with the volume.
    ASSERT_EQ(expected.count(old), 1) << expected.toStdString();
    expected.replace(old, "volume=i:75;");
    EXPECT_EQ(read, expected);

    // The LCD page: corner 2 shows the device's address at once.
    auto *lcd = ClickItem<LCDDisplayEditorPanel>("LCD Display", "SETTINGS");
    ASSERT_TRUE(lcd);
    SuperPopupMenu *corner = lcd->PopupMenuTR;
    // The second corner has index 1 in the show's table and number 2 in the request to the device.
    // Waiting for the stored choice shows that the page has been filled before it is changed.
    ASSERT_TRUE(waitUntil([&] { return corner->itemIndex() == TestShow::kLCDFields[1]; }, 15000));
    int ipRow = -1;
    for (int row = 0; row < corner->ListCount(); ++row)
        if (!corner->IsSeparatorRow(row) && corner->RowText(row) == "IP Address")
            ipRow = row;
    ASSERT_GE(ipRow, 0);
    QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(20, corner->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return corner->view()->isVisible(); }));
    // The popup's row is made current in its view and confirmed with Return, which takes the path
    // of a user's choice. Setting the index on the menu alone might not count as one.
    corner->view()->setCurrentIndex(corner->view()->model()->index(ipRow, 0));
    QTest::keyClick(corner->view(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/set.cgi?dst=lcd&field=2&id=11"); }, 10000));
    // The corner has been shown on the device, but it is not yet stored, so Apply stays available.
    EXPECT_TRUE(lcd->ApplyButton->isEnabled());
}

TEST_F(EditorWindowEndToEndTest, ANewDMXTriggerWithARuleIsStoredInANewFolderAndTheDeviceReloadsItsTriggers)
{
    // A show that has no DMX triggers yet: the page makes their folder.
    ASSERT_TRUE(QDir(server.SdCard() + "/shows/Demo/dmxtriggers").removeRecursively());
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    auto *triggers = ClickItem<DMXTriggersEditorPanel>("DMX", "TRIGGERS");
    ASSERT_TRUE(triggers);
    // The folder appears on the card first and the page lists it afterwards, so the wait asks for
    // the folder, idle sockets and the caption for an empty list before the new trigger is made.
    ASSERT_TRUE(waitUntil(
        [&] {
            return server.Exists("shows/Demo/dmxtriggers") && device->BusyWebDAVSockets() == 0 &&
                   triggers->ListCaption->Text().startsWith("No DMX triggers");
        },
        15000));

    QTest::mouseClick(triggers->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    DMXTriggersPropertiesPanel *pane = triggers->propertiesPanel;
    // With no triggers in the list the numbering starts at 1, which also gives the file its name.
    ASSERT_EQ(pane->NumberField->Text(), "1");
    const auto retype = [](SuperTextField *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    };
    retype(pane->ChannelField, "10");
    retype(pane->RangeLowField, "20");
    retype(pane->RangeHighField, "200");
    ASSERT_TRUE(pane->RuleAddFirstButton->isVisible());
    QTest::mouseClick(pane->RuleAddFirstButton, Qt::LeftButton);
    ASSERT_TRUE(pane->RuleViewTemplate(1));
    EXPECT_EQ(triggers->ApplyButton->text(), "Save");
    QTest::mouseClick(triggers->ApplyButton, Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/dmxtriggers/1.dmxtrig"); }, 10000));
    // The record starts with number 0 and takes its contents from the file. Its channel is one
    // lower than the number typed: channels count from 1 on the page and from 0 in the file, so 10
    // is stored as 9.
    DMXTrigResource stored(0);
    stored.StringValue(server.ReadFile("shows/Demo/dmxtriggers/1.dmxtrig"));
    EXPECT_TRUE(stored.valid);
    EXPECT_EQ(stored.name, "Untitled DMX Trigger");
    EXPECT_EQ(stored.mode, 0);
    EXPECT_EQ(stored.channel, 9);
    EXPECT_EQ(stored.rangeLow, 20);
    EXPECT_EQ(stored.rangeHigh, 200);
    EXPECT_EQ(stored.rules, QStringList{DMXTriggersPropertiesPanel::NewRuleText()});
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/exe.cgi?usr=-1&cmd=LOAD+DMXTRIG"); }, 10000));
    ASSERT_TRUE(waitUntil([&] { return triggers->ListCaption->Text() == "1 DMX trigger"; }));
    EXPECT_FALSE(triggers->touched());
}

TEST_F(EditorWindowEndToEndTest, AZoneMadeOnTheZoneListIsStoredOnTheCardAndTheDeviceReloadsItsZones)
{
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    auto *zones = ClickItem<ZoneListPanel>("Zones", "RESOURCES");
    ASSERT_TRUE(zones);
    // The zone's row record may be null until the row exists, so it is tested before its loading
    // mark. Waiting for the reading keeps the count of two below from mixing with the first
    // listing.
    ASSERT_TRUE(waitUntil([&] {
        const ZoneListRowDataPtr stage = zones->RowRecord(zones->GetRowForZoneName(TestShow::kZone));
        return zones->ObjectList()->ListCount() == 1 && stage && !stage->loading;
    }, 15000));

    QTest::mouseClick(zones->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
    NewCueStackWindow *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = window->findChild<NewCueStackWindow *>()) != nullptr; }));
    QTest::keyClicks(sheet->NameField(), "Wash");
    // Here the sheet is confirmed with its button, where the test of the zone's settings menu uses
    // Return; both ways have to give the same file.
    QTest::mouseClick(sheet->CreateButton(), Qt::LeftButton);

    const QByteArray load = "/exe.cgi?usr=-1&cmd=LOAD+ZONES";
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains(load); }, 15000));
    // Read once the reload command has been seen, with no wait of its own, so the check also
    // proves that the file was stored before the device was told.
    const QByteArray record = server.ReadFile("shows/Demo/presets/Wash/0.zone");
    EXPECT_EQ(record, Bytes({'Z', '1'}) + Zeros(2082));
    ASSERT_TRUE(waitUntil([&] {
        const ZoneListRowDataPtr wash = zones->RowRecord(zones->GetRowForZoneName("Wash"));
        return zones->ObjectList()->ListCount() == 2 && wash && !wash->loading;
    }, 15000));
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Presets") == QStringList({TestShow::kZone, "Wash"}); }));
    EXPECT_EQ(fake.Targets().count(load), 1);
}

TEST_F(EditorWindowEndToEndTest, ATimecodeEventAndAGlobalRuleAreStoredOnTheCardAndTheDeviceReloadsThem)
{
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    auto *timecode = ClickItem<TimecodeEditorPanel>("Timecode", "TRIGGERS");
    ASSERT_TRUE(timecode);
    ASSERT_TRUE(waitUntil([&] { return !timecode->LoadIndicator->isVisible(); }, 15000));
    QTest::mouseClick(timecode->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    TimecodeTextField *time = timecode->propertiesPanel->TimeField;
    ASSERT_TRUE(time->hasFocus());
    // The caret goes to the start with nothing selected, and the eight digits then replace the
    // field's digits one after another. The colons are the field's own and are not typed.
    time->SetSelStart(0);
    time->SetSelLength(0);
    QTest::keyClicks(time, "01020304");
    EXPECT_EQ(time->Text(), "01:02:03:04");
    SuperTextField *name = timecode->propertiesPanel->NameField;
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Curtain");
    QTest::mouseClick(timecode->ApplyButton, Qt::LeftButton);
    const QString event = "shows/Demo/timecode/01020304.tcevent";
    ASSERT_TRUE(waitUntil([&] { return server.Exists(event); }, 15000));
    // "L", "1", then the name and an empty action.
    EXPECT_EQ(server.ReadFile(event), Bytes({'L', '1'}) + Zeros(14) + QByteArray("Curtain\0", 9));
    const QByteArray loadTimecode = "/exe.cgi?usr=-1&cmd=LOAD+TIMECODE";
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains(loadTimecode); }, 15000));
    // The show's own event at 01:02:30:45 and the new one.
    ASSERT_TRUE(waitUntil([&] { return timecode->ObjectList->ListCount() == 2 && !timecode->LoadIndicator->isVisible(); }));
    EXPECT_EQ(fake.Targets().count(loadTimecode), 1);

    auto *rules = ClickItem<RulesEditorPanel>("Global Rules", "TRIGGERS");
    ASSERT_TRUE(rules);
    // The show's rule 1, with the sentence of its trigger; the new rule comes after it.
    ASSERT_TRUE(waitUntil([&] {
        return rules->ObjectList->ListCount() == 1 && !rules->ObjectList->rowData(0)->loading &&
               !rules->LoadIndicator->isVisible();
    }, 15000));
    EXPECT_TRUE(rules->ObjectList->Cell(0, 3).startsWith("Whenever The System")) << rules->ObjectList->Cell(0, 3).toStdString();
    QTest::mouseClick(rules->NewButton, Qt::LeftButton, {}, QPoint(5, 5));
    // The number of a new rule is known before it is stored: it follows the show's rule 1, and
    // Apply uses it for the file's name.
    EXPECT_EQ(rules->Pending.Number(), 2);
    QTest::mouseClick(rules->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/rules/2.rule"); }, 15000));
    // "R", "1", then the name and a rule of an empty whenever phrase and one empty action.
    EXPECT_EQ(server.ReadFile("shows/Demo/rules/2.rule"),
              Bytes({'R', '1'}) + Zeros(30) + QByteArray("Untitled Rule\0W:\x1d\x1dT:", 21));
    // Global rules have no reload command of their own here: the device is told to load its
    // stations, unlike the timecode events above.
    const QByteArray loadStations = "/exe.cgi?usr=-1&cmd=LOAD+STATIONS";
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains(loadStations); }, 15000));
    ASSERT_TRUE(waitUntil([&] { return rules->ObjectList->ListCount() == 2 && !rules->LoadIndicator->isVisible(); }));
    EXPECT_EQ(fake.Targets().count(loadStations), 1);
}

#include "editors/variables/VariablesEditorPanel.h"

TEST_F(EditorWindowEndToEndTest, AVariableTypedIntoItsRowIsScopedOnTheDeviceThenStoredOnTheCard)
{
    ASSERT_NO_FATAL_FAILURE(OpenDemo());
    auto *page = ClickItem<VariablesEditorPanel>("Variables", "RESOURCES");
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->List->ListCount() == 2 && page->editable(); }, 15000));
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(13, 10));
    ASSERT_TRUE(page->List->ActiveCell());
    QTest::keyClicks(page->List->ActiveCell(), "Mode");
    // Tab moves on to the value column of the same row. The active cell is asked for again
    // afterwards, because the editor of the new column need not be the same widget.
    QTest::keyClick(page->List->ActiveCell(), Qt::Key_Tab);
    ASSERT_EQ(page->mEditingColumn, 1);
    QTest::keyClicks(page->List->ActiveCell(), "day");
    QTest::keyClick(page->List->ActiveCell(), Qt::Key_Enter);
    ASSERT_TRUE(page->ApplyButton->isEnabled());
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);

    // The names are grouped by scope and the new variable counts as volatile, since nothing marked
    // it otherwise. Within the group "Mode" comes before "Scene".
    const QByteArray scope = "/set.cgi?dst=var&volatile=Mode,Scene&nonvolatile=Count";
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains(scope); }, 15000));
    ASSERT_TRUE(waitUntil([&] { return server.ReadFile("shows/Demo/variables.cfg").contains("Mode"); }, 15000));
    const QByteArray expected = "variables = ( { name = \"Count\"; value = \"\"; non-volatile = true; },"
                                " { name = \"Mode\"; value = \"day\"; }, { name = \"Scene\"; value = \"1\"; } );\n";
    // The stored and the expected text both pass through libconfig, so differences in layout do
    // not count. A variable that is not volatile carries an extra entry, and one that is volatile
    // has none, as for "Mode" here.
    const QByteArray read = LibconfigOracle::ReadWithLibconfig(server.ReadFile("shows/Demo/variables.cfg"));
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read, LibconfigOracle::ReadWithLibconfig(expected));
    EXPECT_EQ(fake.Targets().count(scope), 1);
    // A default value for a variable the device has no value of is set there at once; the stored
    // file is followed by no reload.
    EXPECT_TRUE(waitUntil([&] { return fake.Targets().contains("/exe.cgi?usr=-1&cmd=%22Mode%22%3D%22day%22"); }));
    for (const QByteArray &target : fake.Targets())
        EXPECT_FALSE(target.startsWith("/exe.cgi?usr=-1&cmd=LOAD")) << target.toStdString();
}

// The Layout page at the window's default size: the whole toolbar with its zoom menu in sight, the
// page editor filling the page area with its own scroll bar and no other around it; enlarging the
// window enlarges the page editor at once.
TEST_F(EditorWindowEndToEndTest, TheLayoutPageFitsTheDefaultWindowAndFollowsItsSize)
{
    StationsEditorPanel *stations = nullptr;
    LayoutEditorPanel *layout = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenLayout(stations, layout));
    ASSERT_TRUE(waitUntil([&] { return layout->firstFrameShown(); }, 60000));
    QWebEnginePage *page = layout->StationView->page();
    ScrollContainer *area = stations->ScrollView();
    QWidget *canvas = area->ScrollCanvas();

    // Every toolbar item lies inside the page area, none over another, and the view below them.
    const auto itemsInSight = [&](const char *when) {
        EXPECT_EQ(layout->geometry(), canvas->rect()) << when;
        QList<QRect> items;
        for (ButtonBarGroup *group : layout->MainButtonBar->Groups)
            items << QRect(group->mapTo(canvas, QPoint(0, 0)), group->size());
        ASSERT_EQ(items.size(), 5) << when;
        items << QRect(layout->ScaleMenu->mapTo(canvas, QPoint(0, 0)), layout->ScaleMenu->size());
        EXPECT_TRUE(layout->ScaleMenu->isVisible()) << when;
        const QRect view(layout->StationView->mapTo(canvas, QPoint(0, 0)), layout->StationView->size());
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_TRUE(canvas->rect().contains(items[i])) << when << ": item " << i;
            // A QRect's bottom is its last row of pixels, top + height - 1, so an item ending at
            // 39 and a view starting at 40 do not overlap. The right edges below are compared in
            // the same way.
            EXPECT_LE(items[i].bottom(), view.top()) << when << ": item " << i;
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(items[i].intersects(items[j])) << when << ": items " << j << " and " << i;
        }
        EXPECT_EQ(view.left(), 0) << when;
        EXPECT_EQ(view.right(), canvas->rect().right()) << when << ": run mode, the view spans the width";
        EXPECT_EQ(view.bottom(), canvas->rect().bottom()) << when;
    };
    // The vertical scroll bars on the screen around and inside the page editor.
    const auto verticalBars = [&] {
        int bars = 0;
        for (QWidget *w = layout; w && w != window; w = w->parentWidget())
            for (QScrollBar *bar : w->findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly))
                bars += bar->isVisible() && bar->orientation() == Qt::Vertical;
        // The page's own bar is counted when the content is taller than its area and the bar takes
        // up width, which shows as outer width minus inner width. Content that is too tall alone
        // would not prove that a bar is on screen.
        const QVariantList page_ = Evaluate(page, "(function(){var w=document.getElementById('workspace');"
                                                  "return [w.scrollHeight>w.clientHeight,w.offsetWidth-w.clientWidth];})()")
                                       .toList();
        EXPECT_EQ(page_.size(), 2);
        if (page_.size() == 2 && page_[0].toBool() && page_[1].toInt() > 0)
            ++bars;
        return bars;
    };
    // The size the page last heard of, from its own resize events.
    const auto pageSize = [&] {
        const QVariantList size =
            Evaluate(page, "[window.innerWidth, window.innerHeight, MERROW.viewport.resizes]").toList();
        return size.size() == 3 ? QSize(size[0].toInt(), size[1].toInt()) : QSize();
    };

    itemsInSight("at the default size");
    EXPECT_FALSE(area->ScrollBarV()->isVisible()) << "the page area does not scroll the page editor";
    EXPECT_EQ(pageSize(), layout->StationView->size());
    // The browser lays the page out in its own time, which on a loaded machine can be long: its bar
    // comes once it has.
    EXPECT_TRUE(waitUntil([&] { return verticalBars() == 1; }, 60000))
        << "the page, taller than the view, scrolls by its own bar alone: " << verticalBars();

    const QSize before = layout->StationView->size();
    window->resize(1800, 1100);
    // Growth in both directions is asked for, so the wait cannot end with the old sizes, which
    // already matched. The page's size is fetched last, as each look at it runs a script.
    ASSERT_TRUE(waitUntil([&] {
        return layout->StationView->width() > before.width() && layout->StationView->height() > before.height() &&
               pageSize() == layout->StationView->size();
    }, 60000)) << "the page heard of the new size: view " << layout->StationView->width() << "x"
                << layout->StationView->height() << ", page " << pageSize().width() << "x" << pageSize().height()
                << ", window " << window->width() << "x" << window->height() << ", page area " << canvas->width()
                << "x" << canvas->height() << ", editor " << window->EditorPanel()->width() << "x"
                << window->EditorPanel()->height() << ", stations " << stations->width() << "x" << stations->height()
                << ", area " << area->width() << "x" << area->height();
    itemsInSight("enlarged");
    EXPECT_EQ(layout->ScaleMenu->y(), 9) << "the whole toolbar on one row";
    EXPECT_FALSE(area->ScrollBarV()->isVisible());
    EXPECT_EQ(verticalBars(), 0) << "the whole page fits the enlarged view";
}

// The layout editor's Object Library holds the kinds the page editor offers whenever it shows: on a
// page without objects, which opens with it, and on one with objects once Edit is pressed, with no
// press of "+".
TEST_F(EditorWindowEndToEndTest, TheObjectLibraryIsFilledWheneverItShows)
{
    struct Case {
        const char *what;
        QByteArray layout; // of page 3.1; empty: the show's own, with a button
        bool pressEdit;
    };
    const Case cases[] = {
        {"a page with a button, Edit pressed", {}, true},
        {"an empty page", "{ \"background\":\"#69c\", \"controls\":[] }\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The layout is written before the show is opened, so the page editor finds it at its
        // first reading. The card keeps it for the rest of this test, which is why the case that
        // uses the show's own layout comes first.
        if (!c.layout.isEmpty())
            server.WriteFile("shows/Demo/stations/3/html/1.layout", c.layout);
        StationsEditorPanel *stations = nullptr;
        LayoutEditorPanel *layout = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenLayout(stations, layout));
        ASSERT_TRUE(waitUntil([&] { return layout->firstFrameShown(); }, 60000));
        // The keys of the palette's tiles, in order.
        const auto tiles = [&] {
            // Tiles are numbered from 1, and the first index without a tile ends the list. An
            // empty result thus means that the library has not been filled.
            QStringList keys;
            for (int index = 1; const LibraryItem *tile = layout->LibraryPanel->LibraryItemTemplate(index); ++index)
                keys << tile->data().value("key").toString();
            return keys;
        };
        if (c.pressEdit) {
            // Visibility is asked relative to the layout page, so the answer is about the library
            // itself and not about whether the windows around it are on screen.
            ASSERT_FALSE(layout->LibraryPanel->isVisibleTo(layout)) << "a page with objects opens running";
            EXPECT_EQ(tiles(), QStringList());
            ButtonBarGroup *group = layout->MainButtonBar->Groups.at(0);
            // The point is the middle of the group's first item: the margin plus half an item's
            // width, at half the canvas height.
            QTest::mouseClick(group->GroupCanvas(), Qt::LeftButton, {},
                              QPoint(int(group->Margin + group->ItemWidth / 2), group->GroupCanvas()->height() / 2));
        }
        ASSERT_TRUE(waitUntil([&] { return layout->LibraryPanel->isVisibleTo(layout); }, 60000));
        ASSERT_TRUE(waitUntil([&] { return tiles().contains("button") && tiles().contains("label"); }, 60000))
            << tiles().join(", ").toStdString();
        EXPECT_TRUE(layout->LibraryPanel->LibraryItemTemplate(1)->isVisible());
        // The next case opens the show again and waits for exactly one editor window, so this one
        // has to go first. The fixture's pointer is cleared because the window it named no longer
        // exists.
        CloseEditorWindows();
        window = nullptr;
    }
}

// Station 3's Layout row: the page editor runs in the program's own HTML view against the panel's
// server; a click selects the page's button, a new x typed into the property sheet and the page's
// Apply store the layout on the device, which is told once to show the page again.
TEST_F(EditorWindowEndToEndTest, AButtonMovedInTheLayoutSheetIsStoredAndThePageReloadedOnce)
{
    StationsEditorPanel *stations = nullptr;
    LayoutEditorPanel *layout = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenLayout(stations, layout));

    // Once the page editor has shown its first frame, one click on the page's button selects it.
    ASSERT_TRUE(waitUntil([&] { return layout->firstFrameShown(); }, 60000));
    QWebEnginePage *page = layout->StationView->page();
    // The script returns null when the button has not been drawn, which becomes an empty list and
    // fails the size check. Otherwise the rectangle is in the page's own pixels and is used
    // directly as a position in the view, which needs the page to be shown at its normal scale.
    const QVariantList rect =
        Evaluate(page, "(function(){var e=document.querySelector('.control[data-index=\"0\"]');"
                       "if(!e)return null;var r=e.getBoundingClientRect();return [r.left,r.top,r.width,r.height];})()")
            .toList();
    ASSERT_EQ(rect.size(), 4) << "the page's button is drawn by the first frame";
    const QRect button(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
    ASSERT_TRUE(button.isValid());
    // A web view draws into an inner widget that also takes the mouse events and is reachable as
    // its focus proxy. A click sent to the view itself might not get to the page.
    QWidget *surface = layout->StationView->focusProxy() ? layout->StationView->focusProxy() : layout->StationView;
    QTest::mouseClick(surface, Qt::LeftButton, {}, button.center());

    // The selection reaches the property sheet, whose x field takes the new value.
    auto *sheet = static_cast<LayoutInspector::LayoutInspector *>(layout->InspectorPanel);
    SuperTextField *xField = nullptr;
    const auto findXField = [&] {
        // The fields are looked through at each poll because the sheet is filled after the
        // selection has come back from the page. The key in a field's dictionary identifies it, so
        // its position in the sheet does not matter.
        for (int index : sheet->TextFieldTemplate.Indexes()) {
            auto *field = sheet->TextFieldTemplate.At(index);
            if (index > 0 && field && field->isVisible() && field->dictionary() &&
                field->dictionary()->value("key").toString() == "x")
                xField = field;
        }
        return xField != nullptr;
    };
    ASSERT_TRUE(waitUntil(findXField, 15000)) << "the click never selected the button";
    EXPECT_EQ(xField->text(), QString::number(TestShow::kLayoutButtonX));
    xField->setFocus();
    xField->selectAll();
    QTest::keyClicks(xField, "345");
    // The new value passes through the page editor before the station page knows of a change, so
    // both the mark and the button are awaited before Apply is clicked.
    ASSERT_TRUE(waitUntil([&] { return stations->touched() && stations->ApplyButton()->isEnabled(); }));

    const QByteArray reload = "/exe.cgi?usr=-1&cmd=Load+Page+3.1";
    QTest::mouseClick(stations->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return server.ReadFile("shows/Demo/stations/3/html/1.layout").contains("\"x\": 345") &&
               fake.Targets().contains(reload);
    }, 15000)) << server.ReadFile("shows/Demo/stations/3/html/1.layout").toStdString();
    ASSERT_TRUE(waitUntil([&] { return !stations->touched(); }));
    // Stored, reloaded and settled, with nothing on its way to or from the device: one reload.
    ASSERT_TRUE(waitUntil([&] {
        // A look-up of a request that is not in flight gives 0, so this holds both before and
        // after the reload; the wait above has already made sure that it was sent.
        return StationsSettled(stations, TestShow::kPagedStation) && device->BusyHTTPSockets() == 0 &&
               fake.inFlight.value(reload) == 0;
    }, 15000));
    EXPECT_EQ(fake.Targets().count(reload), 1);
}
