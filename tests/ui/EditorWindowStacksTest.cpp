// The cue-stack and zone children of the navigation list, on a real WebDAV server and on disk.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "WebDAVServer.h"
#include "device/DeviceCodes.h"
#include "editors/zones/ZoneListPanel.h"
#include "model/ZoneResource.h"
#include "device/RequestReply.h"

namespace {

using namespace EditorWindowTesting;

class EditorWindowStacksTest : public testing::Test {
protected:
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override { ScriptedUi::Instance().CloseWindows([] { CloseEditorWindows(); }); }

    // A device show on the WebDAV server with the given folders and files below shows/Demo/.
    std::shared_ptr<Brevant> ServeShow(const QStringList &entries)
    {
        EXPECT_TRUE(server.Start()) << server.ErrorText().toStdString();
        server.WriteFile("shows/Demo/show.cfg", "name = \"Demo\";\n");
        for (const QString &entry : entries) {
            if (entry.endsWith('/'))
                server.MakeFolder("shows/Demo/" + entry);
            else
                server.WriteFile("shows/Demo/" + entry, "x");
        }
        DeviceIdentity identity = DeviceIdentity::AddedByAddress(server.Address());
        identity.deviceName = "Rack";
        identity.serialNumber = "QV2-5";
        auto device = Brevant::MakeShared(identity);
        return device;
    }
    WebDAVServer server;
};

TEST_F(EditorWindowStacksTest, StacksAndZonesAreListedInNameOrderOnAServerAndOnDisk)
{
    const QStringList entries = {"cues/Main/", "cues/Intro/", "cues/alpha/", "cues/loose.cue", "presets/Stage/",
                                 "presets/Back/"};
    Project project(entries);
    auto device = ServeShow(entries);
    for (auto [name, dev, path] : {std::tuple{"server", device, QString("shows/Demo/")},
                                   std::tuple{"disk", project.device, project.ShowPath()}}) {
        SCOPED_TRACE(name);
        EditorWindow *window = OpenWindow(dev, path);
        ASSERT_TRUE(waitUntil([&] { return Children(window, "Presets").size() == 2; }));
        EXPECT_EQ(Children(window, "Cues"), QStringList({"alpha", "Intro", "Main"}));
        EXPECT_EQ(Children(window, "Presets"), QStringList({"Back", "Stage"}));
        EXPECT_EQ(window->stackList(), QStringList({"alpha", "Intro", "Main"}));
        EXPECT_EQ(window->zoneList(), QStringList({"Back", "Stage"}));
        EXPECT_TRUE(Item(window, "Cues", "RESOURCES")->Expanded());
        // The children show as rows under their parents.
        const int64_t cuesRow = window->SourceList()->RowNumberOfItem(Item(window, "Cues", "RESOURCES"));
        EXPECT_EQ(window->SourceList()->RowNumberOfItem(Item(window, "alpha", "Cues")), cuesRow + 1);
        EXPECT_EQ(window->SourceList()->RowNumberOfItem(Item(window, "Main", "Cues")), cuesRow + 3);
        CloseEditorWindows();
    }
}

TEST_F(EditorWindowStacksTest, ASupersededCycleChangesNothing)
{
    Project project({"cues/A/", "presets/Z/"});
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    ASSERT_TRUE(OfflineSettled());
    ASSERT_EQ(Children(window, "Cues"), QStringList({"A"}));
    // Late entries of the cycle the window started first (listing 1), and of its zone listing.
    for (bool cues : {true, false}) {
        const int old = cues ? 1 : 1 + EditorWindow::kPresetsTagOffset;
        window->StackFolderEntry(cues, old, "cues/Late/", true);
        window->StackFolderEntry(cues, old, "presets/Late/", true);
        window->StackFolderEntry(cues, old, {}, false);
    }
    EXPECT_EQ(Children(window, "Cues"), QStringList({"A"}));
    EXPECT_EQ(Children(window, "Presets"), QStringList({"Z"}));
    EXPECT_EQ(window->stackList(), QStringList({"A"}));
}

TEST_F(EditorWindowStacksTest, AFailedCueListingKeepsTheZonesAndTheChildren)
{
    auto device = ServeShow({"cues/Main/", "presets/Stage/"});
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    ASSERT_TRUE(waitUntil([&] { return window->zoneList() == QStringList({"Stage"}); }));
    server.Stop();
    window->RefreshCueStacks();
    EXPECT_EQ(window->stackList(), QStringList({"Main"})) << "kept while the new listing runs";
    // The failure has arrived once the user is told of it; nothing may change with it.
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "The folder \"cues/\" could not be listed.");
    EXPECT_EQ(window->zoneList(), QStringList({"Stage"}));
    EXPECT_EQ(window->stackList(), QStringList({"Main"}));
    EXPECT_EQ(Children(window, "Cues"), QStringList({"Main"}));
    EXPECT_EQ(Children(window, "Presets"), QStringList({"Stage"}));
}

// While the show's folders are listed again, the window still knows the stacks and zones its
// navigation shows: clicking Presets then follows a zone rather than showing the empty presets page.
TEST_F(EditorWindowStacksTest, StacksAndZonesStayKnownWhileTheFoldersAreListedAgain)
{
    auto device = ServeShow({"cues/Main/", "presets/Stage/", "presets/Back/"});
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    ASSERT_TRUE(waitUntil([&] { return window->zoneList() == QStringList({"Back", "Stage"}); }));
    server.MakeFolder("shows/Demo/cues/Intro/");
    server.MakeFolder("shows/Demo/presets/Front/");
    window->RefreshCueStacks();
    QStringList stacksSeen, zonesSeen;
    ASSERT_TRUE(waitUntil([&] {
        if (window->stackList().size() < 1)
            stacksSeen << "none";
        if (window->zoneList().size() < 2)
            zonesSeen << window->zoneList().join(',');
        return window->zoneList() == QStringList({"Back", "Front", "Stage"});
    }));
    EXPECT_TRUE(stacksSeen.isEmpty()) << stacksSeen.join(' ').toStdString();
    EXPECT_TRUE(zonesSeen.isEmpty()) << "zones seen: [" << zonesSeen.join("] [").toStdString() << "]";
    EXPECT_EQ(window->stackList(), QStringList({"Intro", "Main"}));
}

TEST_F(EditorWindowStacksTest, ADeletedZoneGoesAtTheAcknowledgement)
{
    Project project({"cues/Main/", "presets/Stage/", "presets/Back/"});
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    auto *reply = RequestReply::ForChange(window, "the deletion of presets/Stage/", DeviceCodes::Ack::Deleted);
    reply->acknowledged = [window](const QString &) { window->CueStackDeleted(false, "Stage"); };
    window->RequestDeletePath("presets/Stage/", reply);
    ASSERT_TRUE(waitUntil([&] { return Children(window, "Presets") == QStringList({"Back"}); }));
    EXPECT_EQ(window->zoneList(), QStringList({"Back"}));
    EXPECT_FALSE(QFileInfo::exists(project.dir.filePath("presets/Stage")));
    // A name without a child changes nothing.
    window->CueStackDeleted(true, "Nothing");
    EXPECT_EQ(Children(window, "Cues"), QStringList({"Main"}));
}

TEST_F(EditorWindowStacksTest, ARenamedStackOrZoneIsSelectedUnderItsNewName)
{
    Project project({"cues/Old/", "presets/OldZone/"});
    auto device = ServeShow({"cues/Old/", "presets/OldZone/"});
    struct Case {
        const char *name;
        std::shared_ptr<Brevant> device;
        QString showPath;
        bool onDisk;
    };
    for (const Case &c : {Case{"server", device, "shows/Demo/", false},
                          Case{"disk", project.device, project.ShowPath(), true}}) {
        SCOPED_TRACE(c.name);
        EditorWindow *window = OpenWindow(c.device, c.showPath);
        ASSERT_TRUE(waitUntil([&] { return Children(window, "Presets").size() == 1; }));
        for (auto [from, to, parent] : {std::tuple{"cues/Old", "cues/New", "Cues"},
                                        std::tuple{"presets/OldZone", "presets/NewZone", "Presets"}}) {
            SCOPED_TRACE(parent);
            // As the cue list does after the device acknowledged the move.
            if (c.onDisk)
                ASSERT_TRUE(QDir().rename(project.dir.filePath(from), project.dir.filePath(to)));
            else
                ASSERT_TRUE(QDir().rename(server.SdCard() + "/shows/Demo/" + from,
                                          server.SdCard() + "/shows/Demo/" + to));
            const QString newName = QString(to).section('/', 1);
            window->selectStackAfterRefresh = newName;
            window->RefreshCueStacks();
            ASSERT_TRUE(waitUntil([&] {
                auto selected = window->SelectedSourceListItem();
                return selected && selected->Name == newName;
            }));
            EXPECT_EQ(window->SelectedSourceListItem()->Parent.lock()->Name, parent);
            EXPECT_TRUE(window->selectStackAfterRefresh.isEmpty());
            EXPECT_TRUE(window->IsCueStackSelected());
            ASSERT_TRUE(CurrentPage(window));
            EXPECT_EQ(CurrentPage(window)->data, QVariant(QString(to).section('/', 1)));
        }
        window->SelectItemByName("Cues", "RESOURCES");
        EXPECT_FALSE(window->IsCueStackSelected());
        CloseEditorWindows();
    }
}

TEST_F(EditorWindowStacksTest, AStackNameThatMatchesNothingIsForgottenAfterTheZones)
{
    Project project({"cues/Main/", "presets/Stage/"});
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    window->selectStackAfterRefresh = "Nowhere";
    window->RefreshCueStacks();
    ASSERT_TRUE(OfflineSettled());
    EXPECT_TRUE(window->selectStackAfterRefresh.isEmpty());
    EXPECT_EQ(window->SelectedSourceListItem(), nullptr);
}

TEST_F(EditorWindowStacksTest, MarkZoneDirtyReachesTheZoneListOnceItWasMade)
{
    Project project({"presets/Stage/"});
    project.Write("presets/Stage/0.zone", ZoneResource(0).StringValue());
    EditorWindow *window = OpenWindow(project.device, project.ShowPath());
    window->MarkZoneDirty("Stage"); // no zone list yet: nothing to tell
    window->SelectItemByName("Zones", "RESOURCES");
    auto *zones = qobject_cast<ZoneListPanel *>(CurrentPage(window));
    ASSERT_TRUE(zones);
    const auto stage = [&] { return zones->RowRecord(zones->GetRowForZoneName("Stage")); };
    ASSERT_TRUE(waitUntil([&] { return stage() && !stage()->loading; }));
    window->MarkZoneDirty("Stage");
    EXPECT_TRUE(stage()->loading && stage()->dirtyConfig);
}

TEST_F(EditorWindowStacksTest, RepliesToAClosedWindowAreDropped)
{
    Project project({"cues/Main/"});
    QPointer<EditorWindow> window = OpenWindow(project.device, project.ShowPath());
    window->CloseWindow();
    ASSERT_TRUE(window);
    // A listing's entry that comes after the close, of whichever cycle, adds nothing.
    for (int cycle = 0; cycle <= 4; ++cycle)
        window->StackFolderEntry(true, cycle, "cues/Late/", true);
    window->CueStackDeleted(true, "Main");
    window->SystemStatusChanged(Status(0, 0, 3, 2), false);
    EXPECT_EQ(Children(window, "Cues"), QStringList({"Main"}));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

} // namespace
