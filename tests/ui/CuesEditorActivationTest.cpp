// The cue list page as the editor window shows, suspends and resumes it: which folder it lists, its
// title, columns and tabs, the zone record it asks for, the splitter's stored place, and the zone
// list's request for the zone settings.
#include <QLabel>
#include <optional>

#include "CuesEditorTesting.h"
#include "PostedCalls.h"
#include "UserChoices.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SmartSplitter.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "core/PreferencesModule.h"
#include "editors/cues/CueCapturePanel.h"
#include "editors/cues/CueContentsPanel.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "panels/CueZonePanel.h"
#include "panels/ScrollContainer.h"

namespace {

using CuesEditorTesting::CuesEditorTest;

class CuesEditorActivationTest : public CuesEditorTest {
protected:
    // The Main stack's page once its two cues are read, with cue 100 chosen by a click beside its go
    // button and read again; nullptr when the page never gets there.
    CuesEditorPanel *MainWithFirstCueChosen()
    {
        Open();
        CuesEditorPanel *main = Show("Main", "Cues");
        if (!main)
            return nullptr;
        QVResourceListBox *list = main->ObjectList();
        const auto settled = [&] {
            if (device->BusyWebDAVSockets() != 0)
                return false;
            for (int row = 0; row < list->ListCount(); ++row)
                if (list->rowData(row)->loading || list->rowData(row)->dirty)
                    return false;
            return true;
        };
        if (!waitUntil([&] { return list->ListCount() == 2 && settled(); }))
            return nullptr;
        UserChoices::ClickListRow(list, 0, list->ColumnLeft(1) + list->ColumnWidth(1) / 2);
        if (!waitUntil([&] { return main->shownCue() && main->shownCue()->resID == 100 && settled(); }))
            return nullptr;
        return main;
    }
};

QList<bool> TabsShown(CuesEditorPanel *page)
{
    QList<bool> shown;
    for (int index = 0; index < CuesEditorPanel::kTabCount; ++index)
        shown << page->Tab(index)->isVisible();
    return shown;
}

QList<bool> TabsSelected(CuesEditorPanel *page)
{
    QList<bool> selected;
    for (int index = 0; index < CuesEditorPanel::kTabCount; ++index)
        selected << page->Tab(index)->Value();
    return selected;
}

TEST_F(CuesEditorActivationTest, EachItemListsItsOwnFolderUnderItsOwnTitle)
{
    WriteZone("Front");
    Open({"Front", TestShow::kZone});
    struct Case {
        const char *item;
        const char *parent;
        const char *path;
        const char *title;
        bool cueIdiom;
        const char *widths;
        QList<bool> tabs;
    };
    const Case cases[] = {
        {"Cues", "RESOURCES", "cues/", "Cue List", true, "30,72,40%,16%,8%", {true, true, true, false}},
        {"Main", "Cues", "cues/Main/", "Cue Stack : Main", true, "30,72,40%,16%,8%", {true, true, true, false}},
        {"Front", "Presets", "presets/Front/", "Zone Presets : Front", false, "30,72,40%,16%,0",
         {true, true, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        CuesEditorPanel *page = Show(c.item, c.parent);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->cueIdiom(), c.cueIdiom);
        EXPECT_EQ(page->stackName(), QString(c.item) == "Cues" ? QString() : QString(c.item));
        EXPECT_EQ(page->ObjectList()->path, c.path);
        EXPECT_EQ(page->TitleLabel()->text(), c.title);
        EXPECT_EQ(page->ObjectList()->ColumnWidths(), c.widths);
        EXPECT_EQ(page->ObjectList()->columnToSort, 1);
        EXPECT_EQ(page->ObjectList()->hoverColumn, 0);
        EXPECT_EQ(TabsShown(page), c.tabs);
        EXPECT_EQ(TabsSelected(page), QList<bool>({true, false, false, false})) << "the General tab first";
        EXPECT_FALSE(page->touched());
        EXPECT_FALSE(page->ApplyButton()->isEnabled());
    }
    // The stack's two cues and the zone's none: rows of their own folders only.
    CuesEditorPanel *main = Show("Main", "Cues");
    ASSERT_TRUE(waitUntil([&] { return main->ObjectList()->ListCount() == 2; }));
    EXPECT_EQ(main->ObjectList()->rowData(0)->resID, TestShow::kMainCues[0]);
    EXPECT_EQ(main->ObjectList()->rowData(1)->resID, TestShow::kMainCues[1]);
    EXPECT_TRUE(waitUntil([&] { return main->ListCaption()->Text() == "2 cues"; }));
    CuesEditorPanel *front = Show("Front", "Presets");
    EXPECT_TRUE(waitUntil([&] { return !front->ListCaption()->Text().isEmpty(); })) << "the listing ends";
    EXPECT_EQ(front->ObjectList()->ListCount(), 0);
    EXPECT_EQ(front->ListCaption()->Text(), "No Presets (Click \"+\" to add a new Preset)");
}

TEST_F(CuesEditorActivationTest, AZonePageAsksForItsZoneRecordAtEveryActivationOnly)
{
    WriteZone("Front");
    Open({"Front", TestShow::kZone});
    const QByteArray record = "/sdcard/shows/Demo/presets/Front/0.zone";
    CuesEditorPanel *front = Show("Front", "Presets");
    ASSERT_TRUE(front);
    ASSERT_TRUE(waitUntil([&] { return CardRequests().count(record) == 1; })) << "the zone's own record";
    EXPECT_EQ(CardRequests().count("/sdcard/shows/Demo/presets/Stage/0.zone"), 0);

    // A cue page asks for no zone.
    const qsizetype zoneRequests = CardRequests().size();
    CuesEditorPanel *main = Show("Main", "Cues");
    ASSERT_TRUE(waitUntil([&] { return main->ObjectList()->ListCount() == 2; }));
    for (const QByteArray &target : CardRequests().mid(zoneRequests))
        EXPECT_FALSE(target.endsWith(".zone")) << target.toStdString();

    // Shown again, the zone page is resumed: nothing is asked again, not even its listing.
    const qsizetype before = CardRequests().size();
    EXPECT_EQ(Show("Front", "Presets"), front);
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(CardRequests().count(record), 1);
    const QList<QByteArray> later = CardRequests().mid(before);
    for (const QByteArray &target : later)
        EXPECT_FALSE(target.contains("/presets/Front/") || target.contains("/cues/Main/")) << target.toStdString();
}

TEST_F(CuesEditorActivationTest, ResumingKeepsTheRowsSelectionAndTabWithoutReadingTheFolderAgain)
{
    Open();
    CuesEditorPanel *main = Show("Main", "Cues");
    ASSERT_TRUE(waitUntil([&] { return main->ObjectList()->ListCount() == 2; }));
    main->ObjectList()->SetListIndex(1);
    main->Tab(CuesEditorPanel::kCaptureTab)->click();
    ASSERT_TRUE(main->capturePanel());
    EXPECT_FALSE(main->propertiesPanel());
    // A file that appears meanwhile is not seen: the folder is not read again on resuming.
    WriteCue("cues/Main/", CueResource(500));

    const qsizetype before = CardRequests().size();
    Show("Intro", "Cues");
    EXPECT_TRUE(main->suspended);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(Show("Main", "Cues"), main);
    EXPECT_FALSE(main->suspended);
    EXPECT_EQ(main->ObjectList()->ListCount(), 2);
    EXPECT_EQ(main->ObjectList()->selectedRow(), 1);
    EXPECT_EQ(TabsSelected(main), QList<bool>({false, false, true, false}));
    EXPECT_TRUE(main->capturePanel());
    for (const QByteArray &target : CardRequests().mid(before))
        EXPECT_FALSE(target.contains("/cues/Main/")) << target.toStdString();
}

TEST_F(CuesEditorActivationTest, SuspendingStoresTheEditsOfTheSelectedCueWithoutAQuestion)
{
    CuesEditorPanel *main = MainWithFirstCueChosen();
    ASSERT_TRUE(main);
    QVResourceListBox *list = main->ObjectList();
    std::shared_ptr<CueResource> cue = main->shownCue();
    ASSERT_TRUE(main->propertiesPanel() && main->propertiesPanel()->NameField->isEnabled());
    UserChoices::Retype(main->propertiesPanel()->NameField, "Edited before leaving");
    ASSERT_TRUE(main->touched());

    Show("Intro", "Cues");
    EXPECT_TRUE(main->suspended);
    const auto stored = [&] {
        CueResource onCard;
        onCard.StringValue(server.ReadFile("shows/Demo/cues/Main/1.00.cue"));
        return onCard.name;
    };
    ASSERT_TRUE(waitUntil([&] { return stored() == "Edited before leaving"; }));
    ASSERT_TRUE(waitUntil([&] { return !main->touched(); }));
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << "stored without a question";

    // Back again: the same record, the same row, nothing read again.
    EXPECT_EQ(Show("Main", "Cues"), main);
    EXPECT_EQ(main->shownCue(), cue);
    EXPECT_EQ(list->selectedRow(), 0);
    EXPECT_FALSE(main->touched());
}

TEST_F(CuesEditorActivationTest, TheSplitterGoesToTheStoredPlaceOnlyWhenOneAboveZeroIsStored)
{
    Open();
    struct Case {
        const char *item;
        const char *parent;
        std::optional<int64_t> stored;
        int top;
    };
    // One key for both kinds of page; each page reads it when it is first shown.
    const Case cases[] = {
        {"Cues", "RESOURCES", std::nullopt, 178},
        {"Intro", "Cues", 0, 178},
        {"Main", "Cues", -20, 178},
        {"Stage", "Presets", 250, 250},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        UiTesting::FreshPreferences();
        if (c.stored)
            PreferencesModule::Preferences->SetIntegerValue("SplitterPositionCue", *c.stored);
        CuesEditorPanel *page = Show(c.item, c.parent);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->Splitter()->y(), c.top);
    }
    // The list grows with the bar, the button row and the tabs move down with it, the tab area shrinks.
    CuesEditorPanel *stage = Show("Stage", "Presets");
    EXPECT_EQ(stage->ObjectList()->y() + stage->ObjectList()->height(), 157 + 72);
    EXPECT_EQ(stage->NewButton()->geometry(), QRect(12, 156 + 72, 26, 21));
    EXPECT_EQ(stage->ListCaption()->height(), 21);
    EXPECT_EQ(stage->Tab(0)->y(), 189 + 72);
    EXPECT_EQ(stage->ScrollView()->y(), 210 + 72);
}

TEST_F(CuesEditorActivationTest, TheZoneListsRequestOpensTheZoneSettingsOnceWhetherFirstShownOrResumed)
{
    WriteZone("Front");
    Open({"Front", TestShow::kZone});
    window->selectZoneSettings = true;
    CuesEditorPanel *front = Show("Front", "Presets");
    ASSERT_TRUE(front);
    EXPECT_FALSE(window->selectZoneSettings) << "the page takes the request";
    EXPECT_EQ(TabsSelected(front), QList<bool>({false, false, false, true}));
    EXPECT_TRUE(front->zonePanel());
    EXPECT_FALSE(front->propertiesPanel());

    // Resumed without the request, the page keeps its tab; chosen General, it keeps that.
    front->Tab(CuesEditorPanel::kGeneralTab)->click();
    Show("Stage", "Presets");
    EXPECT_EQ(Show("Front", "Presets"), front);
    EXPECT_EQ(TabsSelected(front), QList<bool>({true, false, false, false}));
    ASSERT_TRUE(waitUntil([&] { return front->zonePanel() == nullptr; }));

    // Resumed with it: the zone settings again, and the request is spent.
    Show("Stage", "Presets");
    window->selectZoneSettings = true;
    EXPECT_EQ(Show("Front", "Presets"), front);
    EXPECT_FALSE(window->selectZoneSettings);
    EXPECT_EQ(TabsSelected(front), QList<bool>({false, false, false, true}));
    EXPECT_TRUE(front->zonePanel());
}

// The window resized while another page shows, or while the page itself shows, lays the page out
// again: the zone settings tab stays the presets' own through every visit.
TEST_F(CuesEditorActivationTest, TheZoneSettingsTabIsThePresetsOwnThroughResizesAndResumes)
{
    WriteZone("Front");
    Open({"Front", TestShow::kZone});
    struct Case {
        const char *item;
        const char *parent;
        const char *other;
        const char *otherParent;
        bool zoneTab;
    };
    const Case cases[] = {
        {"Cues", "RESOURCES", "Front", "Presets", false},
        {"Main", "Cues", "Intro", "Cues", false},
        {"Front", "Presets", "Main", "Cues", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        CuesEditorPanel *page = Show(c.item, c.parent);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->Tab(CuesEditorPanel::kZoneSettingsTab)->isVisible(), c.zoneTab) << "activated";

        ASSERT_TRUE(Show(c.other, c.otherParent));
        window->resize(window->width() + 40, window->height() + 40);
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(Show(c.item, c.parent), page);
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(page->Tab(CuesEditorPanel::kZoneSettingsTab)->isVisible(), c.zoneTab) << "resumed after a resize";
        EXPECT_EQ(TabsShown(page).mid(0, 3), QList<bool>({true, true, true}));

        window->resize(window->width() - 20, window->height() - 20);
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(page->Tab(CuesEditorPanel::kZoneSettingsTab)->isVisible(), c.zoneTab) << "resized while shown";
        page->Splitter()->behave();
        EXPECT_EQ(page->Tab(CuesEditorPanel::kZoneSettingsTab)->isVisible(), c.zoneTab) << "laid out again";
    }
}

// A request for the zone settings that reaches a cue page opens no zone panel there, and is left for
// the presets page it was meant for.
TEST_F(CuesEditorActivationTest, ACuePageNeverOpensTheZoneSettings)
{
    Open();
    CuesEditorPanel *main = Show("Main", "Cues");
    ASSERT_TRUE(main);
    main->ShowTabPanel(CuesEditorPanel::kZoneSettingsTab);
    EXPECT_FALSE(main->zonePanel());
    EXPECT_EQ(TabsSelected(main), QList<bool>({true, false, false, false}));
    EXPECT_TRUE(main->propertiesPanel());

    Show("Intro", "Cues");
    window->selectZoneSettings = true;
    EXPECT_EQ(Show("Main", "Cues"), main);
    EXPECT_FALSE(main->zonePanel());
    EXPECT_TRUE(window->selectZoneSettings) << "left for the presets page";
    window->selectZoneSettings = false;
}

TEST_F(CuesEditorActivationTest, ATabShownAgainKeepsItsPanelAndOneShownAnewGetsANewOne)
{
    WriteZone("Front");
    Open({"Front", TestShow::kZone});
    CuesEditorPanel *front = Show("Front", "Presets");
    ASSERT_TRUE(front);
    front->ShowTabPanel(CuesEditorPanel::kContentsTab);
    QPointer<QWidget> contents = front->contentsPanel();
    ASSERT_TRUE(contents);
    front->ShowTabPanel(CuesEditorPanel::kContentsTab);
    EXPECT_EQ(front->contentsPanel(), contents.data()) << "kept, filled again";
    EXPECT_EQ(front->ScrollView()->contentHeight(), contents->height());

    front->ShowTabPanel(CuesEditorPanel::kCaptureTab);
    EXPECT_FALSE(front->contentsPanel());
    ASSERT_TRUE(front->capturePanel());
    EXPECT_EQ(TabsSelected(front), QList<bool>({false, false, true, false}));
    ASSERT_TRUE(waitUntil([&] { return contents.isNull(); })) << "the panel of the tab left goes";

    front->ShowTabPanel(CuesEditorPanel::kContentsTab);
    EXPECT_TRUE(front->contentsPanel());
    EXPECT_FALSE(front->capturePanel());
}

TEST_F(CuesEditorActivationTest, TheGeneralTabIsMadeOnceWhileShownAndAnewWithItsEventsAfterAnotherTab)
{
    CuesEditorPanel *main = MainWithFirstCueChosen();
    ASSERT_TRUE(main);
    QPointer<CuePropertiesPanel> first = main->propertiesPanel();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->cueIdiom());
    EXPECT_TRUE(main->ScrollView()->isAncestorOf(first));
    main->ShowTabPanel(CuesEditorPanel::kGeneralTab);
    EXPECT_EQ(main->propertiesPanel(), first.data());

    main->Tab(CuesEditorPanel::kContentsTab)->click();
    EXPECT_FALSE(main->propertiesPanel());
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));
    main->Tab(CuesEditorPanel::kGeneralTab)->click();
    CuePropertiesPanel *second = main->propertiesPanel();
    ASSERT_TRUE(second);
    ASSERT_EQ(second->cue(), main->shownCue());
    EXPECT_EQ(main->ScrollView()->contentHeight(), second->height());
    // Its size changes reach the scroll view: the events are bound to the new panel. The cue has no
    // rule; "Add Rule" gives it one, and the panel grows by its row.
    ASSERT_TRUE(second->cue()->rules.isEmpty());
    ASSERT_TRUE(second->RuleAddFirstButton->isVisible());
    const int before = second->height();
    QTest::mouseClick(second->RuleAddFirstButton, Qt::LeftButton);
    ASSERT_EQ(second->RuleRowCount(), 1);
    EXPECT_EQ(main->shownCue()->rules.size(), 1);
    EXPECT_GT(second->height(), before);
    EXPECT_EQ(main->ScrollView()->contentHeight(), second->height());
}

// A page without a device cannot run a script: asking whether it could is silent, a script beeps.
TEST_F(CuesEditorActivationTest, AScriptTriedWithoutADeviceBeeps)
{
    CuesEditorPanel page(true);
    ScriptedUi &ui = ScriptedUi::Instance();
    EXPECT_FALSE(page.TestScriptHandler(nullptr, ""));
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_FALSE(page.TestScriptHandler(nullptr, "GO 1"));
    EXPECT_EQ(ui.beeps, 1);
}

TEST_F(CuesEditorActivationTest, ARulesScriptIsTriedOnTheDeviceOnlyWhileTheWindowHoldsTheRunningShow)
{
    Open();
    CuesEditorPanel *main = Show("Main", "Cues");
    ASSERT_TRUE(main && main->propertiesPanel());
    ScriptedUi &ui = ScriptedUi::Instance();
    std::function<bool(const QString &)> test = main->propertiesPanel()->TestScript;
    ASSERT_TRUE(test);
    device->ActiveWindowLeft(window);
    EXPECT_FALSE(test(""));
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_FALSE(test("GO 1"));
    // The device declines it: the alert comes from its answer.
    ASSERT_TRUE(waitUntil([&] { return ui.beeps == 1; }));

    device->SetActiveWindow(window);
    const auto commands = [&] {
        QList<QByteArray> sent;
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/exe.cgi"))
                sent << target;
        return sent;
    };
    EXPECT_TRUE(test(""));
    EXPECT_TRUE(test("GO 1"));
    ASSERT_TRUE(waitUntil([&] { return !commands().isEmpty(); }));
    EXPECT_EQ(commands().size(), 1) << "the empty script sent nothing";
    EXPECT_TRUE(commands().first().contains("GO")) << commands().first().toStdString();
    EXPECT_EQ(ui.beeps, 1);
}

} // namespace
