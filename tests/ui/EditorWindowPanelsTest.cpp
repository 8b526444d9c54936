// Panel hosting of the editor window: which page each navigation item shows, which pages are kept,
// and how a page leaves.
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "UiTesting.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/dmx/DMXEditorPanel.h"
#include "editors/dmx/DMXTriggersEditorPanel.h"
#include "editors/files/DeviceFilesPanel.h"
#include "editors/macros/MacrosEditorPanel.h"
#include "editors/zones/ZoneListPanel.h"
#include "live/StageEditorPanel.h"
#include "live/StageWindow.h"
#include "panels/QVFileBrowserListBox.h"
#include "panels/QVResourceListBox.h"

namespace {

using namespace EditorWindowTesting;

// Opens editor windows on an unreached device or a project folder, selects navigation items by
// name and section, and checks which page the panel area then holds, what the window's cache says
// of it and what state the page is in. Many pages appear within the call that selects them, but
// folder listings, the deletion of pages and the choice of a zone finish later, so tests wait for
// those before they look. The scripted UI is a single shared instance, so each test starts and
// ends with its reset.
class EditorWindowPanelsTest : public testing::Test {
protected:
    // A message counted in an earlier test would otherwise add to the count that a later one
    // expects to be exactly 1.
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override
    {
        // The windows close through the scripted UI, so they must be gone before the reset;
        // anything their closing leaves in it is then cleared as well.
        ScriptedUi::Instance().CloseWindows([] { CloseEditorWindows(); });
        ScriptedUi::Instance().Reset();
    }
};

// Goes through the table twice: the first pass opens each page and remembers it, the second checks
// which of them outlived being left and whether selecting the item again brings back the same
// object.
TEST_F(EditorWindowPanelsTest, EveryItemShowsItsPageAndKeptPagesComeBackResumed)
{
    auto device = UnreachedDevice("shows/Demo/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    // Name and parent are both needed to find an item: "Zones" and "DMX" each occur under two
    // sections, with a different page class in each. The field kept tells whether the page
    // survives when another item is selected.
    struct Case {
        const char *name;
        const char *parent;
        const char *shown;
        bool kept;
    };
    const Case cases[] = {
        {"Stage", "LIVE", "StageEditorPanel", false},
        {"Playbacks", "LIVE", "PlaybacksEditorPanel", false},
        {"Zones", "LIVE", "ZonesEditorPanel", false},
        {"Status", "LIVE", "StatusEditorPanel", false},
        {"Cues", "RESOURCES", "CuesEditorPanel", true},
        {"Groups", "RESOURCES", "GroupsEditorPanel", true},
        {"Zones", "RESOURCES", "ZoneListPanel", true},
        {"Presets", "RESOURCES", "PresetsListPanel", false},
        {"Macros", "RESOURCES", "MacrosEditorPanel", true},
        {"Sounds", "RESOURCES", "SoundsEditorPanel", true},
        {"Web Pages", "RESOURCES", "WebEditorPanel", true},
        {"Variables", "RESOURCES", "VariablesEditorPanel", false},
        {"Stations", "TRIGGERS", "StationsEditorPanel", true},
        {"Timers", "TRIGGERS", "TimersEditorPanel", true},
        {"Timecode", "TRIGGERS", "TimecodeEditorPanel", true},
        {"Global Rules", "TRIGGERS", "RulesEditorPanel", true},
        {"DMX", "TRIGGERS", "DMXTriggersEditorPanel", true},
        {"Hardware", "SETTINGS", "ModelEditorPanel", false},
        {"General", "SETTINGS", "GeneralEditorPanel", false},
        {"DMX", "SETTINGS", "DMXEditorPanel", false},
        {"LCD Display", "SETTINGS", "LCDDisplayEditorPanel", false},
        {"Location", "SETTINGS", "LocationEditorPanel", false},
        {"Notes", "SETTINGS", "DescriptionEditorPanel", false},
    };
    // A QPointer turns null when its object is deleted, so the second pass can ask about a closed
    // page without touching freed memory. Pages are added in table order, so first[i] belongs to
    // cases[i].
    QList<QPointer<QVEditorPanel>> first;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.parent) + "/" + c.name);
        window->SelectItemByName(c.name, c.parent);
        EXPECT_EQ(ShownClass(window), c.shown);
        QVEditorPanel *panel = window->EditorPanel()->CurrentPanel();
        // The assertion ends the test on a null page, because the checks below it dereference the
        // pointer. None of them waits: the page must be parented, sized, linked to its device and
        // initialized by the time the selection returns.
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->parentWidget(), window->EditorPanel());
        EXPECT_EQ(panel->geometry(), window->EditorPanel()->rect());
        EXPECT_EQ(panel->deviceLink().deviceStatus(), static_cast<DeviceStatus *>(device.get()));
        EXPECT_EQ(panel->windowObject(), window);
        EXPECT_TRUE(panel->initialized);
        EXPECT_TRUE(panel->isVisible());
        first << panel;
    }
    window->SelectItemByName("Timers", "TRIGGERS"); // the last page leaves too
    // Deferred deletions normally wait for the event loop, which this test does not run by itself.
    // Delivering them here makes the pointers of closed pages null before the second pass reads
    // them.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(std::string(c.parent) + "/" + c.name);
        EXPECT_EQ(!first[i].isNull(), c.kept) << "a page that is not kept was closed when left";
        window->SelectItemByName(c.name, c.parent);
        // For a page that is not kept, first[i] is already null, so a page that is not null must
        // be a newly made one.
        if (c.kept)
            EXPECT_EQ(window->EditorPanel()->CurrentPanel(), first[i].data()) << "the same page, resumed";
        else
            EXPECT_NE(window->EditorPanel()->CurrentPanel(), nullptr);
    }
    // The cache key of a top item is its name without the section. "DMX" under SETTINGS was shown
    // after "DMX" under TRIGGERS, yet the entry still holds the triggers page: a page that is not
    // kept neither creates an entry nor replaces the one of its namesake.
    EXPECT_TRUE(window->HasCacheEntry("DMX"));
    EXPECT_TRUE(qobject_cast<DMXTriggersEditorPanel *>(window->CachedPanel("DMX")));
    EXPECT_TRUE(qobject_cast<ZoneListPanel *>(window->CachedPanel("Zones")));
    EXPECT_FALSE(window->HasCacheEntry("Presets"));
    EXPECT_FALSE(window->HasCacheEntry("Stage"));
}

// The pages of stack A, stack B and the "Cues" item itself are three separate objects. A stack's
// page carries the stack name in its data, while the page of "Cues" has an invalid QVariant there.
TEST_F(EditorWindowPanelsTest, AResumedPageKeepsItsDataAndOnlyLiveViewsSetTheLiveFlag)
{
    Project project({"cues/A/", "cues/B/"});
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    window->SelectItemByName("A", "Cues");
    QVEditorPanel *a = CurrentPage(window);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->data, QVariant("A"));
    window->SelectItemByName("B", "Cues");
    QVEditorPanel *b = CurrentPage(window);
    window->SelectItemByName("Cues", "RESOURCES");
    QVEditorPanel *cues = CurrentPage(window);
    EXPECT_NE(a, b);
    EXPECT_NE(b, cues);
    EXPECT_FALSE(cues->data.isValid());
    // The key of a child item is its parent, a slash and its name in lower case, so "A" under
    // "Cues" is found as "Cues/a".
    EXPECT_EQ(window->CachedPanel("Cues/a"), a);
    window->SelectItemByName("A", "Cues");
    EXPECT_EQ(CurrentPage(window), a);
    EXPECT_EQ(a->data, QVariant("A"));
    // Coming back clears the suspended state and leaves the data as it was. B was left when "Cues"
    // was selected and has to stay both suspended and hidden.
    EXPECT_FALSE(a->suspended);
    EXPECT_TRUE(b->suspended);
    EXPECT_FALSE(b->isVisible());
}

// The section alone does not decide the flag: "Zones" under LIVE clears it, between "Stage" and
// "Status", which both set it. Leaving LIVE for "Timers" clears it again.
TEST_F(EditorWindowPanelsTest, TheLiveFlagFollowsLookupsOfTheFirstLevelOnly)
{
    Project project({"cues/A/"});
    auto device = UnreachedDevice("shows/Demo/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    window->SelectItemByName("Stage", "LIVE");
    EXPECT_TRUE(window->isLiveViewShowing());
    window->SelectItemByName("Zones", "LIVE");
    EXPECT_FALSE(window->isLiveViewShowing());
    window->SelectItemByName("Status", "LIVE");
    EXPECT_TRUE(window->isLiveViewShowing());
    window->SelectItemByName("Timers", "TRIGGERS");
    EXPECT_FALSE(window->isLiveViewShowing());
}

TEST_F(EditorWindowPanelsTest, PresetsWithZonesShowsTheZoneLastShownAfterAMoment)
{
    Project project({"presets/Beta/", "presets/Alpha/", "presets/Gamma/"});
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    // The folders are made in the order Beta, Alpha, Gamma, but the zones are listed by name. The
    // first zone, used further down when none has been shown yet, is therefore Alpha.
    ASSERT_EQ(window->zoneList(), QStringList({"Alpha", "Beta", "Gamma"}));

    // The section is written "Resources" here and "RESOURCES" in other tests; both must find the
    // item.
    window->SelectItemByName("Presets", "Resources");
    EXPECT_EQ(window->EditorPanel()->CurrentPanel(), nullptr) << "empty until the zone is chosen";
    ASSERT_TRUE(waitUntil([&] { return CurrentPage(window) != nullptr; }));
    EXPECT_EQ(CurrentPage(window)->data, QVariant("Alpha")) << "with none shown yet, the first zone";
    // The selection moves along with the page: the selected item is now the zone's own, no longer
    // "Presets".
    EXPECT_EQ(window->SelectedSourceListItem()->Name, "Alpha");

    window->SelectItemByName("Gamma", "Presets");
    // Selecting a zone directly records it as the last one shown, and the record must survive the
    // visit to "Groups" for "Presets" to return to Gamma rather than to Alpha.
    EXPECT_EQ(window->lastZoneName(), "Gamma");
    window->SelectItemByName("Groups", "Resources");
    window->SelectItemByName("Presets", "Resources");
    // The area may still be empty while the zone is being chosen, so the page is tested for null
    // before its data is read.
    ASSERT_TRUE(waitUntil([&] { return CurrentPage(window) && CurrentPage(window)->data == QVariant("Gamma"); }));
    EXPECT_EQ(ShownClass(window), "CuesEditorPanel");
    // The zone's presets are its folder's cue list.
    auto *list = qobject_cast<CuesEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(list);
    // One panel class serves both cue stacks and zones. This flag tells them apart: false for a
    // zone's presets, true for the cue list of a stack.
    EXPECT_FALSE(list->cueIdiom());
    EXPECT_EQ(list->ObjectList()->path, "presets/Gamma/");
}

// With no zone to choose, the page is there as soon as the item is selected, so no wait is needed.
TEST_F(EditorWindowPanelsTest, PresetsWithoutZonesShowsItsOwnPage)
{
    Project project;
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    window->SelectItemByName("Presets", "RESOURCES");
    EXPECT_EQ(ShownClass(window), "PresetsListPanel");
}

// The default zone lives in "presets/" itself: a show with its record has a zone, and "Presets" shows
// that zone's presets instead of asking for a zone to be made.
TEST_F(EditorWindowPanelsTest, PresetsOfTheDefaultZoneAreShownWhenItsRecordExists)
{
    Project project({"presets/0.zone", "presets/1.preset"});
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    ASSERT_TRUE(OfflineSettled());
    // The list names the subfolders of "presets/", and there are none here. The default zone is
    // absent from it although its record exists, so an empty list alone does not mean that the
    // show has no zone.
    ASSERT_EQ(window->zoneList(), QStringList());
    window->SelectItemByName("Presets", "RESOURCES");
    EXPECT_EQ(ShownClass(window), "CuesEditorPanel");
    auto *list = qobject_cast<CuesEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->cueIdiom());
    EXPECT_EQ(list->ObjectList()->path, "presets/");

    // A preset file alone is no zone record.
    Project bare({"presets/1.preset"});
    EditorWindow *other = OpenWindow(bare.device, bare.ShowPath());
    other->SelectItemByName("Presets", "RESOURCES");
    EXPECT_EQ(ShownClass(other), "PresetsListPanel");
}

TEST_F(EditorWindowPanelsTest, ANameWithoutAPageEmptiesTheAreaAndIsRememberedAsNone)
{
    Project project;
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    window->SelectItemByName("Timers", "TRIGGERS");
    QPointer<QVEditorPanel> timers = window->EditorPanel()->CurrentPanel();
    auto extra = NQSourceListItem::New();
    extra->Name = "Extra";
    extra->Icon = std::make_shared<const QImage>(16, 16, QImage::Format_ARGB32);
    window->SourceList()->AppendItem(extra, "TRIGGERS", -1, -1);
    window->SelectItemByName("Extra", "TRIGGERS");
    EXPECT_EQ(window->EditorPanel()->CurrentPanel(), nullptr);
    // An entry holding null differs from no entry at all: "Extra" was looked up and has no page,
    // whereas a page that is not kept, such as "Stage", leaves no entry behind.
    EXPECT_TRUE(window->HasCacheEntry("Extra"));
    EXPECT_EQ(window->CachedPanel("Extra"), nullptr);
    ASSERT_TRUE(timers);
    // A kept page is suspended rather than closed even when no other page takes its place.
    EXPECT_TRUE(timers->suspended);

    // A section header shows nothing and changes nothing.
    EXPECT_FALSE(window->SourceList()->SelectItem(window->SourceList()->GetSection("SETTINGS")));
    EXPECT_EQ(window->SelectedSourceListItem(), extra);
}

TEST_F(EditorWindowPanelsTest, TheDMXSetupPageWatchesWarningsOnlyWhileActive)
{
    Project project({}, "dmx = { universeCount = 1; channelCount = 512; ports = ( { universe = 3; direction = 1; } ); };\n");
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    window->SelectItemByName("DMX", "SETTINGS");
    QPointer<DMXEditorPanel> dmx = qobject_cast<DMXEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(dmx);
    // The port names universe 3 while universeCount is 1, which gives the value 1. The next
    // configuration has no ports and lowers channelCount from 512 to 100, and the value becomes 4,
    // not 5: the flags are worked out afresh for each configuration and do not add up.
    EXPECT_EQ(dmx->mWarningFlags, 1u);
    window->UpdateShowConfig("dmx = { universeCount = 1; channelCount = 100; };\n");
    EXPECT_EQ(dmx->mWarningFlags, 4u);
    window->SelectItemByName("Notes", "SETTINGS");
    // The page must really be destroyed before the last update. A subscription that outlived it
    // would then show up as a call into a deleted object.
    ASSERT_TRUE(waitUntil([&] { return dmx.isNull(); }));
    window->UpdateShowConfig("dmx = { universeCount = 1; channelCount = 512; };\n"); // must not reach it
}

TEST_F(EditorWindowPanelsTest, TheStageViewFindsItsWindowAndHearsItsConfiguration)
{
    auto device = UnreachedDevice("shows/Demo/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    ASSERT_TRUE(window->EditsRunningShow());
    window->UpdateShowConfig("dmx = { universeCount = 1; universes = ( { channels = 10; } ); };\n");
    window->SelectItemByName("Stage", "LIVE");
    QPointer<StageEditorPanel> page = qobject_cast<StageEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(page);
    QPointer<StageView> view = page->View();
    ASSERT_TRUE(view);
    view->TakeLevels(RequestOutcome::Answer(QByteArray(20, '\0')), 255);
    // The answer carries 20 levels, yet the count is 10: it comes from the channels in the
    // window's configuration, not from the length of the answer.
    EXPECT_EQ(view->mPatchedChannels, 10);
    window->UpdateShowConfig("dmx = { universeCount = 1; universes = ( { channels = 20; } ); };\n");
    // A changed configuration only invalidates the count, with -1 meaning not known. The new
    // value, 20, is read at the next refresh.
    EXPECT_EQ(view->mPatchedChannels, -1);
    view->RefreshChannelList();
    EXPECT_EQ(view->mPatchedChannels, 20);
    window->SelectItemByName("Notes", "SETTINGS");
    ASSERT_TRUE(waitUntil([&] { return page.isNull() && view.isNull(); }));
    window->UpdateShowConfig("dmx = { universeCount = 1; };\n"); // must not reach the closed view
}

// Two windows of one device and show: the live page of the first acts on the first's show, though the
// second opened later and the device counts it as the window of its running show.
TEST_F(EditorWindowPanelsTest, ALivePageActsOnItsOwnWindowsShowNotOnAnotherWindowsOfTheDevice)
{
    auto device = UnreachedDevice("shows/Demo/");
    EditorWindow *first = OpenWindow(device, "shows/Demo/");
    first->UpdateShowConfig("dmx = { universeCount = 1; universes = ( { channels = 10; } ); };\n");
    EditorWindow *second = OpenWindow(device, "shows/Demo/");
    second->UpdateShowConfig("dmx = { universeCount = 1; universes = ( { channels = 30; } ); };\n");
    // Both windows edit the path that the device runs, but only one counts as the editor of the
    // running show, and the window opened later has taken that place from the first.
    ASSERT_TRUE(second->EditsRunningShow());
    ASSERT_FALSE(first->EditsRunningShow());
    first->SelectItemByName("Stage", "LIVE");
    QPointer<StageEditorPanel> page = qobject_cast<StageEditorPanel *>(CurrentPage(first));
    ASSERT_TRUE(page);
    QPointer<StageView> view = page->View();
    ASSERT_TRUE(view);
    view->TakeLevels(RequestOutcome::Answer(QByteArray(20, '\0')), 255);
    EXPECT_EQ(view->mPatchedChannels, 10);
    second->UpdateShowConfig("dmx = { universeCount = 1; universes = ( { channels = 20; } ); };\n");
    // A change that was heard would have set the count to -1, as it does for the view's own
    // window, so an unchanged 10 shows that the view was not notified at all.
    EXPECT_EQ(view->mPatchedChannels, 10) << "the other window's change is not heard";
    first->UpdateShowConfig("dmx = { universeCount = 1; universes = ( { channels = 12; } ); };\n");
    view->RefreshChannelList();
    EXPECT_EQ(view->mPatchedChannels, 12);
}

// A device's monitor window takes its names from the window that edits the show the device runs, as
// the application finds it among its windows, and from none once no window does.
TEST_F(EditorWindowPanelsTest, TheStageWindowFollowsTheWindowThatEditsTheRunningShow)
{
    auto device = UnreachedDevice("shows/Demo/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    window->UpdateShowConfig("dmx = { universeCount = 1; universes = ( { channels = 10; } ); };\n");
    device->ShowStageWindow();
    QPointer<StageWindow> stage = qobject_cast<StageWindow *>(device->MonitorWindowOf(Brevant::MonitorWindow::Stage));
    ASSERT_TRUE(stage);
    QPointer<StageView> view = stage->StagePanel()->View();
    ASSERT_TRUE(view);
    // No levels are fed in here; the refresh alone must find the editing window and read its 10
    // channels.
    view->RefreshChannelList();
    EXPECT_EQ(view->mPatchedChannels, 10);
    window->UpdateShowConfig("dmx = { universeCount = 1; universes = ( { channels = 20; } ); };\n");
    EXPECT_EQ(view->mPatchedChannels, -1) << "the view hears the window's changes";
    view->RefreshChannelList();
    EXPECT_EQ(view->mPatchedChannels, 20);
    // Given an argument, this call sets the state, and after it no window edits the running show.
    // The view is then told of a change directly, which drops the 20 it held, and the refresh must
    // leave -1 instead of fetching the old count again.
    window->isShowActive(false);
    view->ConfigChanged({});
    view->RefreshChannelList();
    EXPECT_EQ(view->mPatchedChannels, -1) << "no window edits the running show";
    stage->close();
    ASSERT_TRUE(waitUntil([&] { return stage.isNull(); }));
}

TEST_F(EditorWindowPanelsTest, AStackMadeAnewAfterItsDeletionGetsAFreshPage)
{
    Project project({"cues/Main/", "presets/Stage/"});
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    window->SelectItemByName("Main", "Cues");
    QPointer<QVEditorPanel> old = CurrentPage(window);
    ASSERT_TRUE(old);
    window->SelectItemByName("Stage", "Presets");
    QPointer<QVEditorPanel> oldZone = CurrentPage(window);

    // The cue list deletes the stack it shows; the window hears of it once the folder has gone.
    window->SelectItemByName("Main", "Cues");
    auto *cues = qobject_cast<CuesEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(cues);
    // The deletion finishes later, so the test waits until the stack has left the navigation list.
    // Only then can the area be expected to be empty and the entry "Cues/main" to be dropped.
    cues->DeleteCueStackHandler(nullptr, "Main");
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Cues").isEmpty(); }));
    EXPECT_EQ(window->EditorPanel()->CurrentPanel(), nullptr);
    EXPECT_FALSE(window->HasCacheEntry("Cues/main"));
    // The page is taken out of the area first and destroyed afterwards, hence a second wait.
    ASSERT_TRUE(waitUntil([&] { return old.isNull(); }));

    // A zone whose folder is gone from a listing goes the same way.
    QDir(project.dir.filePath("presets/Stage")).removeRecursively();
    // The folder was removed without the window taking part, so it learns of the loss only by
    // listing again. This call covers the zones under "Presets" as well as the cue stacks.
    window->RefreshCueStacks();
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Presets").isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return oldZone.isNull(); }));

    // The new stack has the same name and so the same cache key as the deleted one. An entry left
    // behind would lead the selection to the old page instead of a new one.
    QDir().mkpath(project.dir.filePath("cues/Main"));
    window->RefreshCueStacks();
    ASSERT_TRUE(OfflineSettled());
    window->SelectItemByName("Main", "Cues");
    ASSERT_TRUE(CurrentPage(window));
    EXPECT_EQ(CurrentPage(window)->data, QVariant("Main"));
}

TEST_F(EditorWindowPanelsTest, AProjectWhoseFolderHasGoneClosesItsWindow)
{
    auto project = std::make_unique<Project>(QStringList{"cues/A/"});
    // The device is held separately from the project because the test still notifies it after the
    // window has gone.
    std::shared_ptr<Brevant> device = project->device;
    QPointer<EditorWindow> window = OpenWindow(device, project->ShowPath());
    window->SelectItemByName("A", "Cues");
    ASSERT_TRUE(project->dir.remove());
    window->RefreshCueStacks();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
              "This window must close because the show file is no longer available.");
    // The loss of the folder must be reported once, not again for each thing that fails because of
    // it.
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
    EXPECT_TRUE(App::Instance()->mEditorWindowList.isEmpty());
    // Nothing the device still holds reaches the gone window.
    device->SystemStatusObserversNotify(Status());
}

TEST_F(EditorWindowPanelsTest, ListPagesMirrorTheirFoldersEachTimeTheyAreShown)
{
    Project project({"macros/1.macro", "macros/2.macro", "audio/intro.wav", "web/index.html", "cues/Main/1.cue"});
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());

    window->SelectItemByName("Macros", "RESOURCES");
    // A plain pointer is enough here, although it is used again after other pages have been shown,
    // because "Macros" is a kept page and is not deleted when left.
    auto *macros = qobject_cast<MacrosEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(macros);
    EXPECT_EQ(macros->ObjectList->path, "macros/");
    ASSERT_TRUE(waitUntil([&] { return macros->ObjectList->ListCount() == 2; }));

    window->SelectItemByName("Sounds", "RESOURCES");
    auto *sounds = qobject_cast<SoundsEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(sounds);
    // The page is drawn whole, also where no control lies.
    const QImage drawn = sounds->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 2), sounds->palette().window().color());
    // The kept list page is out of sight, every part of it.
    EXPECT_FALSE(macros->isVisible());
    // A child that is a window of its own can stay visible while its parent is hidden, so each
    // part is asked separately.
    for (QWidget *part : macros->findChildren<QWidget *>())
        EXPECT_FALSE(part->isVisible()) << part->metaObject()->className();
    // The check from the other side: whatever is visible in the panel area must be the current
    // page or lie inside it, which also catches widgets that belong to no page. The page itself is
    // compared separately because isAncestorOf does not count a widget as its own ancestor.
    for (QWidget *part : window->EditorPanel()->findChildren<QWidget *>()) {
        if (part->isVisible() && !sounds->isAncestorOf(part) && part != sounds)
            ADD_FAILURE() << "shown beside the page: " << part->metaObject()->className() << " "
                          << part->objectName().toStdString();
    }
    ASSERT_TRUE(waitUntil([&] { return sounds->ObjectList->ListCount() == 1; }));
    // The file name may stand in either of the first two columns.
    EXPECT_TRUE(sounds->ObjectList->Cell(0, 0).contains("intro.wav") || sounds->ObjectList->Cell(0, 1).contains("intro.wav"));

    // Kept while away, listed again when shown: a file added meanwhile appears.
    project.Write("macros/3.macro", "x");
    window->SelectItemByName("Macros", "RESOURCES");
    EXPECT_EQ(CurrentPage(window), macros);
    ASSERT_TRUE(waitUntil([&] { return macros->ObjectList->ListCount() == 3; }));

    window->SelectItemByName("Web Pages", "RESOURCES");
    auto *web = qobject_cast<WebEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(web);
    EXPECT_EQ(web->rootFolder(), "web/");
    ASSERT_TRUE(waitUntil([&] { return web->ObjectList->ListCount() == 1; }));

    // A stack's cue list lists that stack's folder.
    window->SelectItemByName("Main", "Cues");
    auto *cues = qobject_cast<CuesEditorPanel *>(CurrentPage(window));
    ASSERT_TRUE(cues);
    EXPECT_TRUE(cues->cueIdiom());
    // The folder keeps the spelling of the stack name, "cues/Main/", unlike the cache key, which
    // is in lower case.
    EXPECT_EQ(cues->ObjectList()->path, "cues/Main/");
    ASSERT_TRUE(waitUntil([&] { return cues->ObjectList()->ListCount() == 1; }));
}

} // namespace
