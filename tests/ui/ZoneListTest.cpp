// The zone list on a fake device whose card is a real WebDAV server holding the test show: what it
// reads of each zone's folder and record, the zones it creates and deletes with their requests on the
// wire, a missing presets folder, a zone that cannot be read, and the way to a zone's settings.
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <functional>

#include "CueTabTesting.h"
#include "CuesOnDevice.h"
#include "PlainPicture.h"
#include "UserChoices.h"
#include "base/Text.h"
#include "model/CueResource.h"
#include "controls/ListControlFillerBar.h"
#include "controls/NewCueStackWindow.h"
#include "controls/RoundedRectLabel.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "core/StringConversions.h"
#include "editors/zones/PresetsListPanel.h"
#include "editors/zones/ZoneListPanel.h"
#include "panels/CueZonePanel.h"
#include "platform/BevelButton.h"
#include "platform/Graphics.h"
#include "platform/TextField.h"

namespace {

class ZoneListTest : public CuesOnDevice {
protected:
    ZoneListPanel *ShowZones()
    {
        window->SelectItemByName("Zones", "RESOURCES");
        return qobject_cast<ZoneListPanel *>(EditorWindowTesting::CurrentPage(window));
    }
    // Waits for a pass to have read every zone but those named.
    static bool Settled(ZoneListPanel *page, int rows, const QStringList &unreadable = {})
    {
        return waitUntil([&] {
            if (page->ObjectList()->ListCount() != rows)
                return false;
            for (int row = 0; row < rows; ++row) {
                const ZoneListRowDataPtr record = page->RowRecord(row);
                if (!record || record->dirtyDirectory || record->dirtyConfig)
                    return false;
                if (record->loading != unreadable.contains(record->name))
                    return false;
            }
            return true;
        }, 15000);
    }
    static ZoneListRowDataPtr Zone(ZoneListPanel *page, const QString &name)
    {
        return page->RowRecord(page->GetRowForZoneName(name));
    }
    void WriteZone(const QString &name, const QByteArray &mask, uint8_t playback)
    {
        ZoneResource zone(0);
        zone.mask = mask;
        zone.playbackIndex = playback;
        server.WriteFile("shows/Demo/presets/" + name + "/0.zone", zone.StringValue());
    }
    int Requests(const QByteArray &method, const QByteArray &targetEnd) const
    {
        int n = 0;
        for (const FakeDevice::Request &r : fake.requests)
            n += r.method == method && r.target.endsWith(targetEnd);
        return n;
    }
    int IndexOf(const QByteArray &method, const QByteArray &targetEnd, int from = 0) const
    {
        for (int i = from; i < fake.requests.size(); ++i)
            if (fake.requests[i].method == method && fake.requests[i].target.endsWith(targetEnd))
                return i;
        return -1;
    }
};

TEST_F(ZoneListTest, ZonesAreReadFromTheirFoldersAndRecords)
{
    // Stage (the test show's: channels 1-8 on playback 2) gets two presets, one with its extension in
    // capitals, a file of another kind and a sub-folder; Wash has channels 1-3 and 5 on playback 256;
    // a plain file in presets/ is no zone.
    server.WriteFile("shows/Demo/presets/Stage/1.preset", "P");
    server.WriteFile("shows/Demo/presets/Stage/2.PRESET", "P");
    server.WriteFile("shows/Demo/presets/Stage/notes.txt", "x");
    server.MakeFolder("shows/Demo/presets/Stage/old/");
    WriteZone("Wash", CueTabTesting::Mask({1, 2, 3, 5}), 255);
    server.WriteFile("shows/Demo/presets/readme.txt", "x");

    ZoneListPanel *page = ShowZones();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Settled(page, 2));
    const ZoneListRowDataPtr stage = Zone(page, "Stage");
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->presets, 2);
    EXPECT_EQ(stage->playback, 2);
    EXPECT_EQ(stage->channels, "1-8");
    EXPECT_EQ(stage->path.toLower(), "presets/stage/");
    const ZoneListRowDataPtr wash = Zone(page, "wASH");
    ASSERT_TRUE(wash);
    EXPECT_EQ(wash->presets, 0);
    EXPECT_EQ(wash->playback, 256);
    EXPECT_EQ(wash->channels, "1-3, 5");
    EXPECT_EQ(page->ListCaption()->Text(), "2 zones");
    EXPECT_FALSE(page->NoZonesLabel()->isVisible());
    EXPECT_FALSE(page->DeleteButton()->isEnabled());
    EXPECT_TRUE(page->NewButton()->isEnabled());
    EXPECT_FALSE(page->SettingsButton()->isEnabled());

    // A mark from another page: the row is read again in full on the next pass.
    window->MarkZoneDirty("STAGE");
    EXPECT_TRUE(stage->loading && stage->dirtyConfig && stage->dirtyDirectory);
    window->MarkZoneDirty("Nowhere");
    server.WriteFile("shows/Demo/presets/Stage/3.preset", "P");
    window->SelectItemByName("Macros", "RESOURCES");
    window->SelectItemByName("Zones", "RESOURCES");
    ASSERT_EQ(EditorWindowTesting::CurrentPage(window), page) << "the page is kept";
    ASSERT_TRUE(Settled(page, 2));
    EXPECT_EQ(stage->presets, 3);
}

TEST_F(ZoneListTest, AZoneBeingReadIsGreyWithDashesForItsValues)
{
    server.WriteFile("shows/Demo/presets/Stage/1.preset", "P");
    WriteZone("Wash", CueTabTesting::Mask({1, 2, 3, 5}), 255);
    ZoneListPanel *page = ShowZones();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Settled(page, 2));
    SuperListBox *list = page->ObjectList();
    const auto picture = [](const std::function<void(platform::Graphics &)> &draw) { return PlainPicture(200, 17, draw); };
    const auto expectCells = [&](const QString &zone, const QStringList &texts, const QColor &colour) {
        SCOPED_TRACE(zone.toStdString());
        const int row = page->GetRowForZoneName(zone);
        ASSERT_GE(row, 0);
        for (int column = 0; column < texts.size(); ++column) {
            SCOPED_TRACE(column);
            const QImage painted = picture([&](platform::Graphics &g) {
                EXPECT_TRUE(list->CellTextPaint(g, row, column, 2, 12, false));
            });
            const QImage expected = picture([&](platform::Graphics &g) {
                g.SetDrawingColor(colour);
                g.DrawText(texts[column], 2, 12);
            });
            EXPECT_EQ(painted, expected);
        }
    };
    const QColor grey(0xBB, 0xBB, 0xBB);
    expectCells("Stage", {"Stage", "1", "2", "1-8"}, Qt::black);
    expectCells("Wash", {"Wash", "0", "256", "1-3, 5"}, Qt::black);

    // Marked by another page: grey, its values unknown until the next pass reads it again.
    window->MarkZoneDirty("Stage");
    expectCells("Stage", {"Stage", "-", "-", "-"}, grey);
    expectCells("Wash", {"Wash", "0", "256", "1-3, 5"}, Qt::black);
    window->SelectItemByName("Macros", "RESOURCES");
    window->SelectItemByName("Zones", "RESOURCES");
    ASSERT_TRUE(Settled(page, 2));
    expectCells("Stage", {"Stage", "1", "2", "1-8"}, Qt::black);
}

TEST_F(ZoneListTest, FoldersWhoseNamesDifferOnlyInLetterCaseAreOneZone)
{
    // Which of the two the card lists first, and so names the row, is not fixed.
    server.WriteFile("shows/Demo/presets/STAGE/0.zone", server.ReadFile("shows/Demo/presets/Stage/0.zone"));
    ZoneListPanel *page = ShowZones();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Settled(page, 1));
    EXPECT_TRUE(platform::SameText(page->RowRecord(0)->name, "stage"));
    EXPECT_EQ(page->RowRecord(0)->channels, "1-8");
    EXPECT_EQ(page->ListCaption()->Text(), "1 zone");
}

TEST_F(ZoneListTest, AnUnreadableZoneHoldsUpNoOther)
{
    // Zones are read in listing order, which the card does not fix: whichever comes first, the
    // broken ones are passed over and the others read.
    server.MakeFolder("shows/Demo/presets/Bare/");
    server.WriteFile("shows/Demo/presets/Bad/0.zone", "not a zone");
    for (const char *name : {"Alpha", "Omega"})
        WriteZone(name, CueTabTesting::Mask({4}), 0);

    ZoneListPanel *page = ShowZones();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Settled(page, 5, {"Bare", "Bad"}));
    EXPECT_EQ(Zone(page, "Alpha")->channels, "4");
    EXPECT_EQ(Zone(page, "Omega")->channels, "4");
    EXPECT_EQ(Zone(page, "Stage")->channels, "1-8");
}

// The zones are read one request at a time, however often the page is shown again while one is on
// its way; a page left asks for no more of them, and shown again it reads them all.
TEST_F(ZoneListTest, ZonesAreReadOneAtATimeAndNotWhileThePageIsLeft)
{
    for (const char *name : {"Back", "Wash"})
        WriteZone(name, CueTabTesting::Mask({4}), 0);
    ZoneListPanel *page = ShowZones();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Settled(page, 3));
    window->SelectItemByName("Macros", "RESOURCES");
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }, 15000));

    // The listing of Wash's folder waits; the page is shown twice more meanwhile, each time listing
    // presets/ again.
    const int washListings = Requests("PROPFIND", "/presets/Wash/");
    FakeDevice::Held wash = fake.Hold("/sdcard/shows/Demo/presets/Wash/");
    ASSERT_EQ(ShowZones(), page);
    ASSERT_TRUE(waitUntil([&] { return wash.Waiting() == 1; }, 15000));
    for (int again = 0; again < 2; ++again) {
        const int listings = Requests("PROPFIND", "/Demo/presets/");
        window->SelectItemByName("Macros", "RESOURCES");
        ASSERT_EQ(ShowZones(), page);
        ASSERT_TRUE(waitUntil([&] {
            return Requests("PROPFIND", "/Demo/presets/") > listings &&
                   fake.inFlight.value("/sdcard/shows/Demo/presets/") == 0 && device->BusyWebDAVSockets() == 1;
        }, 15000));
    }
    EXPECT_EQ(wash.Waiting(), 1) << "one request at a time";
    EXPECT_EQ(Requests("PROPFIND", "/presets/Wash/"), washListings + 1);

    // Left while Wash's folder is listed: that listing lands, and nothing more is asked for.
    window->SelectItemByName("Macros", "RESOURCES");
    const qsizetype left = fake.requests.size();
    wash.Release();
    ASSERT_TRUE(waitUntil([&] { return !Zone(page, "Wash")->dirtyDirectory && device->BusyWebDAVSockets() == 0; },
                          15000));
    for (qsizetype i = left; i < fake.requests.size(); ++i)
        EXPECT_FALSE(fake.requests[i].target.contains("/presets/")) << fake.requests[i].target.toStdString();
    EXPECT_TRUE(Zone(page, "Wash")->dirtyConfig) << "its record is still to be read";

    // Shown again, every zone is read.
    ASSERT_EQ(ShowZones(), page);
    ASSERT_TRUE(Settled(page, 3));
    EXPECT_EQ(Zone(page, "Wash")->channels, "4");
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_F(ZoneListTest, AMissingPresetsFolderIsCreatedAndTheListIsEmpty)
{
    ASSERT_TRUE(QDir(server.SdCard() + "/shows/Demo/presets").removeRecursively());
    ZoneListPanel *page = ShowZones();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Demo/presets"); }, 15000));
    EXPECT_EQ(Requests("MKCOL", "/shows/Demo/presets/"), 1);
    ASSERT_TRUE(waitUntil([&] { return page->ListCaption()->Text() == "No Zones (Click \"+\" to add a new Zone)"; },
                          15000));
    EXPECT_TRUE(page->NoZonesLabel()->isVisible());
    EXPECT_FALSE(page->DeleteButton()->isEnabled());
}

TEST_F(ZoneListTest, CreatingAZoneMakesItsFolderAndRecordThenReloads)
{
    ZoneListPanel *page = ShowZones();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Settled(page, 1));
    EXPECT_EQ(page->ListCaption()->Text(), "1 zone");
    // "+" clicked: the sheet that asks for the new zone's name, null when none shows.
    const auto newZoneSheet = [&] {
        QTest::mouseClick(page->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
        return EditorWindowTesting::ShownChild<NewCueStackWindow>(window);
    };
    NewCueStackWindow *sheet = newZoneSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), "New Zone");
    QTest::keyClicks(sheet->NameField(), "Wash");
    QTest::mouseClick(sheet->CreateButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return Commands() == QStringList{"LOAD ZONES"}; }, 15000));
    EXPECT_EQ(server.ReadFile("shows/Demo/presets/Wash/0.zone").size(), 2084);
    const int folder = IndexOf("MKCOL", "/shows/Demo/presets/Wash/");
    const int put = IndexOf("PUT", "/shows/Demo/presets/Wash/0.zone");
    ASSERT_GE(folder, 0);
    EXPECT_LT(folder, put);
    // The listing after the store may reach the server after the reload command does.
    EXPECT_TRUE(waitUntil([&] { return IndexOf("PROPFIND", "/shows/Demo/presets/", put) >= 0; }, 15000))
        << "listed again after the store";
    ASSERT_TRUE(Settled(page, 2));
    EXPECT_EQ(Zone(page, "Wash")->playback, 1);
    EXPECT_EQ(Zone(page, "Wash")->channels, "");
    ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::Children(window, "Presets") == QStringList({"Stage", "Wash"}); },
                          15000));

    // A name a zone has, in any letter case, is refused with a message and nothing is sent.
    const QByteArray stageRecord = server.ReadFile("shows/Demo/presets/Stage/0.zone");
    NewCueStackWindow *again = newZoneSheet();
    ASSERT_TRUE(again);
    QTest::keyClicks(again->NameField(), "sTAGE");
    QTest::mouseClick(again->CreateButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_TRUE(ScriptedUi::Instance().LastMessage().contains("sTAGE"));
    EXPECT_EQ(Requests("MKCOL", "/shows/Demo/presets/sTAGE/"), 0);
    EXPECT_EQ(server.ReadFile("shows/Demo/presets/Stage/0.zone"), stageRecord);
    EXPECT_EQ(Requests("PUT", "/shows/Demo/presets/sTAGE/0.zone"), 0);
}

TEST_F(ZoneListTest, DeletingAZoneIsOneDeleteOfItsFolderAndNoCommand)
{
    ZoneListPanel *page = ShowZones();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Settled(page, 1));
    ScriptedUi &ui = ScriptedUi::Instance();

    // Nothing selected: nothing asked. Then Cancel: nothing sent.
    page->DeleteSelectedZone();
    EXPECT_EQ(ui.CountOf("message"), 0);
    page->ObjectList()->setSelectedRow(0);
    page->EnableControls();
    EXPECT_TRUE(page->DeleteButton()->isEnabled());
    ui.messageAnswers.enqueue(platform::MessageAnswer::Cancel);
    QTest::mouseClick(page->DeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].message, "Do you want to delete zone \"Stage\"?");
    EXPECT_EQ(ui.messages[0].actionText, "Delete");
    EXPECT_EQ(Requests("DELETE", "/"), 0);

    // The Option key skips the question.
    ui.modifiers = Qt::AltModifier;
    QTest::mouseClick(page->DeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ui.modifiers = Qt::NoModifier;
    EXPECT_EQ(ui.messages.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return page->ObjectList()->ListCount() == 0; }, 15000));
    EXPECT_EQ(Requests("DELETE", "/"), 1);
    EXPECT_EQ(Requests("DELETE", "/shows/Demo/presets/Stage/"), 1);
    EXPECT_FALSE(server.Exists("shows/Demo/presets/Stage"));
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_FALSE(page->DeleteButton()->isEnabled());
    EXPECT_TRUE(page->NoZonesLabel()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::Children(window, "Presets").isEmpty(); }, 15000));
}

// Another client removes a zone while the list is being read: the zone's folder, listed after it has
// gone, is not made again, and its row goes without a word (nobody here did anything wrong).
TEST_F(ZoneListTest, AZoneRemovedElsewhereDuringAPassIsDroppedAndNotMadeAgain)
{
    WriteZone("Wash", CueTabTesting::Mask({4}), 0);
    ZoneListPanel *page = ShowZones();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Settled(page, 2));
    ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::Children(window, "Presets").contains("Wash"); }, 15000));
    window->SelectItemByName("Macros", "RESOURCES");
    // The listing of presets/ is answered with Wash in it, and held.
    FakeDevice::Held listing = fake.Hold("/sdcard/shows/Demo/presets/", "PROPFIND");
    ASSERT_EQ(ShowZones(), page);
    ASSERT_TRUE(waitUntil([&] { return listing.Ready() == 1; }, 15000));
    ASSERT_TRUE(QDir(server.SdCard() + "/shows/Demo/presets/Wash").removeRecursively());
    listing.Release();

    ASSERT_TRUE(Settled(page, 1));
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }, 15000));
    EXPECT_EQ(Zone(page, "Wash"), nullptr);
    EXPECT_EQ(Zone(page, "Stage")->channels, "1-8");
    EXPECT_EQ(page->ListCaption()->Text(), "1 zone");
    EXPECT_FALSE(server.Exists("shows/Demo/presets/Wash"));
    EXPECT_EQ(Requests("MKCOL", "/"), 0);
    EXPECT_EQ(Requests("PUT", "/"), 0);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    // The navigation follows the list.
    EXPECT_EQ(EditorWindowTesting::Children(window, "Presets"), QStringList{"Stage"});
}

// The Presets page of a zone that another client removed lists its folder again when the device says
// the presets changed: it makes no folder, the user is told once over the page, the zone leaves the
// navigation, and the page stays shown until it is left.
TEST_F(ZoneListTest, ThePresetsPageOfAZoneRemovedElsewhereIsToldAndLeavesWithItsZone)
{
    const auto status = [](uint8_t presetsSeed) {
        Brevant::SystemStatus s = EditorWindowTesting::Status();
        s.setResChangeSeed(4, presetsSeed);
        return s.StringValue();
    };
    fake.Script("/get.cgi?req=ss", status(1));
    CueResource preset(4);
    preset.type = 2;
    server.WriteFile("shows/Demo/presets/" + QString(TestShow::kZone) + "/4.preset", preset.StringValue());
    ASSERT_TRUE(EditorWindowTesting::ClickItem(window, QString(TestShow::kZone), "Presets"));
    QPointer<CuesEditorPanel> presets = qobject_cast<CuesEditorPanel *>(EditorWindowTesting::CurrentPage(window));
    ASSERT_TRUE(presets);
    ASSERT_TRUE(waitUntil([&] { return presets->ObjectList()->ListCount() > 0; }, 15000));
    // A status read with the page shown: its seed is the one the page compares with.
    const qsizetype polls = fake.Targets().count("/get.cgi?req=ss");
    ASSERT_TRUE(waitUntil([&] {
        return fake.Targets().count("/get.cgi?req=ss") > polls + 1 && device->BusyWebDAVSockets() == 0;
    }, 15000));
    ASSERT_TRUE(QDir(server.SdCard() + "/shows/Demo/presets/" + TestShow::kZone).removeRecursively());
    fake.Script("/get.cgi?req=ss", status(2));
    ASSERT_TRUE(waitUntil([&] { return !EditorWindowTesting::Children(window, "Presets").contains(QString(TestShow::kZone)); },
                          15000));
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }, 15000));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
              "The zone \"Stage\" is no longer on the card: it was moved or deleted there.");
    EXPECT_EQ(EditorWindowTesting::CurrentPage(window), presets.data()) << "shown until it is left";
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }, 15000));
    EXPECT_FALSE(server.Exists("shows/Demo/presets/" + QString(TestShow::kZone)));
    EXPECT_EQ(Requests("MKCOL", "/"), 0);

    ASSERT_TRUE(EditorWindowTesting::ClickItem(window, "Macros", "RESOURCES"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(presets.isNull()) << "left, the page of the zone that has gone closes";
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1) << ScriptedUi::Instance().LastMessage().toStdString();
}

TEST_F(ZoneListTest, ADoubleClickOpensTheZonesSettingsWhichStoreOnLeaving)
{
    ZoneListPanel *page = ShowZones();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Settled(page, 1));
    UserChoices::DoubleClickListRow(page->ObjectList(), 0);
    auto *presets = qobject_cast<CuesEditorPanel *>(EditorWindowTesting::CurrentPage(window));
    ASSERT_TRUE(presets);
    ASSERT_TRUE(waitUntil([&] { return presets->zonePanel() != nullptr; }));
    CueZonePanel *tab = presets->zonePanel();
    ASSERT_TRUE(waitUntil([&] { return tab->ChannelsField()->isEnabled(); }, 15000));
    EXPECT_EQ(tab->ChannelsField()->Text(), "1-8");
    EXPECT_EQ(tab->PlaybackMenu()->ListCount(), kPlaybacks);
    EXPECT_EQ(tab->PlaybackMenu()->itemIndex(), 1);

    tab->ChannelsField()->setFocus();
    tab->ChannelsField()->selectAll();
    QTest::keyClicks(tab->ChannelsField(), "3,1,2");
    EXPECT_TRUE(presets->ApplyButton()->isEnabled());
    EXPECT_TRUE(Zone(page, "Stage")->loading) << "the zone list hears of the change";

    // Leaving the tab stores the change; the reload follows the device's answer, once, also with the
    // tab gone by then.
    presets->ShowTabPanel(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(waitUntil([&] { return Commands() == QStringList{"LOAD ZONES"}; }, 15000));
    ZoneResource stored;
    stored.StringValue(server.ReadFile("shows/Demo/presets/Stage/0.zone"));
    EXPECT_EQ(StringConversions::GroupString(stored.mask, 1), "1-3");
    EXPECT_EQ(stored.playbackIndex, 1);
    // By the time the zone list has read the zone again, a second reload would have been sent.
    window->SelectItemByName("Zones", "RESOURCES");
    ASSERT_TRUE(Settled(page, 1));
    EXPECT_EQ(Zone(page, "Stage")->channels, "1-3");
    EXPECT_EQ(Commands(), QStringList{"LOAD ZONES"});
}

TEST_F(ZoneListTest, ThePresetsPageLeadsToTheZoneList)
{
    // The page as the window would host it.
    auto *page = new PresetsListPanel(window->Content());
    page->SetHost(window);
    struct Case {
        int width;
        int left;
    };
    for (const Case c : {Case{620, 260}, Case{621, 260}, Case{99, 0}, Case{90, -5}}) {
        page->resize(c.width, 459);
        page->LayoutControls();
        EXPECT_EQ(page->ZonesLink()->x(), c.left) << c.width;
    }
    page->ZonesLink_Action();
    EXPECT_TRUE(qobject_cast<ZoneListPanel *>(EditorWindowTesting::CurrentPage(window)));
    delete page;
}

// The same in a project folder: a zone whose folder another program removed leaves the list when it is
// shown again, and neither the list nor the zone's Presets page makes its folder again.
TEST(ZoneListOffline, AZoneRemovedElsewhereIsDroppedAndNotMadeAgain)
{
    ScriptedUi::Instance().Reset();
    EditorWindowTesting::Project project({"presets/Stage/", "presets/Wash/"});
    EditorWindow *window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
    window->SelectItemByName("Zones", "RESOURCES");
    auto *page = qobject_cast<ZoneListPanel *>(EditorWindowTesting::CurrentPage(window));
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->ObjectList()->ListCount() == 2; }));
    ASSERT_TRUE(window->SelectItemByName("Wash", "Presets"));
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());

    ASSERT_TRUE(QDir(project.dir.filePath("presets/Wash")).removeRecursively());
    window->SelectItemByName("Wash", "Presets");
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    window->SelectItemByName("Zones", "RESOURCES");
    ASSERT_TRUE(waitUntil([&] { return page->ObjectList()->ListCount() == 1; }));
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    EXPECT_EQ(page->GetRowForZoneName("Wash"), -1);
    EXPECT_FALSE(EditorWindowTesting::Children(window, "Presets").contains("Wash"));
    EXPECT_FALSE(QFileInfo::exists(project.dir.filePath("presets/Wash")));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    EditorWindowTesting::CloseEditorWindows();
}

} // namespace
