// The first record of each page in a show that lacks the page's folder: a show made with File > New
// Show… in the offline list, a controller's show without the folder, and one whose folder has gone
// since the page listed it. "+" then Save stores the record, the folder is made for it, and nothing
// is told.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <functional>
#include <gtest/gtest.h>

#include "AtScopeExit.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "app/NavigatorWindow.h"
#include "app/QVProjectListBox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/FileExtensions.h"
#include "controls/SuperListBox.h"
#include "device/DiscoveryEndpoint.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/variables/VariablesEditorPanel.h"
#include "editors/zones/ZoneListPanel.h"
#include "controls/NewCueStackWindow.h"
#include "panels/NumberedRecordPage.h"
#include "platform/ProgressWheel.h"
#include "platform/TextField.h"

namespace first_record {
namespace {

using EditorWindowTesting::CurrentPage;

// value in bytes bytes, the lowest first.
QByteArray Little(uint64_t value, int bytes)
{
    QByteArray field;
    for (int i = 0; i < bytes; ++i)
        field.append(char((value >> (8 * i)) & 0xFF));
    return field;
}

// A record just made with "+": of a cue or preset of 2048 channels, none of them in it, at level 0,
// no fades, no link, no rules; the name, and the empty action.
QByteArray NewCueRecord(uint8_t type, const QByteArray &name)
{
    const QByteArray head = QByteArray("C1", 2) + char(type) + '\0' + QByteArray(16, '\0') + Little(0, 4) +
                            QByteArray("\xff\xff\xff\xff", 4) + QByteArray(33, '\0') + '\0' + Little(2048, 2);
    return head + QByteArray(2048 / 8, '\0') + QByteArray(2048, '\0') + name + '\0' + '\0';
}

struct FirstRecordPage {
    std::string name;
    QString item;
    QString section;
    // The record's file under the show's folder; the page's folder is the part before its last "/".
    QString file;
    // "+", whatever the new record needs typed, and Save; false when the page never got that far.
    std::function<bool(QWidget *page)> add;
    // The file once stored, spelt out by hand.
    QByteArray stored;
    // The record is a show object in a folder of its kind, which its store makes.
    bool storeMakesTheFolder = true;
};

// Where the show is: made afresh in the offline list, on a controller whose card lacks the page's
// folder when the page opens, or on one whose card lost it once the page had listed it.
enum class Where { NewOfflineShow, Controller, ControllerFolderGone };

// A page of numbered records: "+" makes "Untitled <kind>" under number 1, and Save stores it.
bool AddNumbered(QWidget *panel)
{
    auto *page = qobject_cast<NumberedRecordPage *>(panel);
    if (!page || !waitUntil([&] { return !page->LoadIndicator->isVisible(); }, 15000))
        return false;
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    if (!waitUntil([&] { return page->touched() && page->ApplyButton->isEnabled(); }))
        return false;
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    return true;
}

// The cue list of the default stack, or the presets of the default zone.
bool AddCue(QWidget *panel)
{
    auto *page = qobject_cast<CuesEditorPanel *>(panel);
    if (!page || !waitUntil([&] { return !page->LoadIndicator()->isVisible(); }, 15000))
        return false;
    QTest::mouseClick(page->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
    if (!waitUntil([&] { return page->touched() && page->ApplyButton()->isEnabled(); }))
        return false;
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    return true;
}

// "+" on the zone list, the new zone named in the sheet that asks for it.
bool AddZone(QWidget *panel)
{
    auto *page = qobject_cast<ZoneListPanel *>(panel);
    if (!page)
        return false;
    QTest::mouseClick(page->NewButton(), Qt::LeftButton, {}, QPoint(8, 8));
    NewCueStackWindow *sheet = EditorWindowTesting::ShownChild<NewCueStackWindow>(page->window());
    if (!sheet)
        return false;
    QTest::keyClicks(sheet->NameField(), QStringLiteral("Wash"));
    QTest::mouseClick(sheet->CreateButton(), Qt::LeftButton);
    return true;
}

bool AddStation(QWidget *panel)
{
    auto *page = qobject_cast<StationsEditorPanel *>(panel);
    if (!page || !waitUntil([&] { return !page->checkingRows() && !page->fileQueue().Busy(); }, 15000))
        return false;
    QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    if (!waitUntil([&] { return page->touched() && page->ApplyButton()->isEnabled(); }))
        return false;
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    return true;
}

// A variable named "Added" with the value 7, typed into its new row. A show without variables has
// no file of them to read.
bool AddVariable(QWidget *panel)
{
    auto *page = qobject_cast<VariablesEditorPanel *>(panel);
    if (!page)
        return false;
    QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(8, 8));
    QWidget *cell = page->List->ActiveCell();
    if (!cell)
        return false;
    QTest::keyClicks(cell, QStringLiteral("Added"));
    QTest::keyClick(cell, Qt::Key_Tab);
    if (!page->List->ActiveCell())
        return false;
    QTest::keyClicks(page->List->ActiveCell(), QStringLiteral("7"));
    QTest::keyClick(page->List->ActiveCell(), Qt::Key_Enter);
    if (!page->touched())
        return false;
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    return true;
}

const std::vector<FirstRecordPage> &Pages()
{
    static const std::vector<FirstRecordPage> pages = {
        // Letter, version, not in the menu, to 16; the name and the empty action, each ended by a nul.
        {"Macros", "Macros", "RESOURCES", "macros/1.macro", AddNumbered,
         QByteArray("M1", 2) + QByteArray(14, '\0') + QByteArray("Untitled Macro\0\0", 16)},
        // Letter, version, no mask (its length 0 at 2), to 16; the name.
        {"Groups", "Groups", "RESOURCES", "groups/1.group", AddNumbered,
         QByteArray("G1", 2) + Little(0, 2) + QByteArray(12, '\0') + QByteArray("Untitled Group\0", 15)},
        // Letter, version, at a clock time, no off time, enabled, every day, no repeat, at midnight;
        // no dates; the name and the two empty actions.
        {"Timers", "Timers", "TRIGGERS", "timers/1.timer", AddNumbered,
         QByteArray("T1", 2) + '\0' + '\0' + '\x01' + '\0' + Little(0, 2) + Little(0, 4) + Little(0, 4) +
             QByteArray(32, '\0') + QByteArray("Untitled Timer\0\0\0", 17)},
        // Letter, version, to 16; the name and the empty action. Number 1 is the frame 00:00:00:01.
        {"Timecode", "Timecode", "TRIGGERS", "timecode/00000001.tcevent", AddNumbered,
         QByteArray("L1", 2) + QByteArray(14, '\0') + QByteArray("Untitled Timecode Event\0\0", 25)},
        // Letter, version, to 32; the name, then a rule with an empty whenever and an empty action,
        // its sections parted by 0x1d.
        {"GlobalRules", "Global Rules", "TRIGGERS", "rules/1.rule", AddNumbered,
         QByteArray("R1", 2) + QByteArray(30, '\0') + QByteArray("Untitled Rule\0W:\x1d\x1dT:\0", 21)},
        // Letter, version, a range trigger on no channel yet, from 128 to 255, no rules; the name.
        {"DMXTriggers", "DMX", "TRIGGERS", "dmxtriggers/1.dmxtrig", AddNumbered,
         QByteArray("D1", 2) + '\0' + '\0' + Little(0, 2) + Little(128, 2) + Little(255, 2) + QByteArray(6, '\0') +
             QByteArray("Untitled DMX Trigger\0", 21)},
        // Cue 1 of the default stack, its number times 100 in the file's name. (The presets of the
        // default zone have no "+" until the show has zones.)
        {"Cues", "Cues", "RESOURCES", "cues/1.00.cue", AddCue, NewCueRecord(0, "Untitled Cue")},
        // A zone, in a folder of its own that the page makes: letter, version, playback 1 (0 here),
        // to 32, no channels in the 2048 bytes of its mask, and the four bytes after it.
        {"Zones", "Zones", "RESOURCES", "presets/Wash/0.zone", AddZone,
         QByteArray("Z1", 2) + QByteArray(1 + 29 + 2048 + 4, '\0'), false},
        // Station 1, of the first style, with its settings in the order they are first set, then
        // its style's screen. Web access is stored as a number.
        {"Stations", "Stations", "TRIGGERS", "stations/1/station.cfg", AddStation,
         QByteArray("name = \"Untitled Station\";\n"
                    "driverID = 1;\n"
                    "station = 1;\n"
                    "hubID = 0;\n"
                    "style = \"Marlowen\";\n"
                    "buttons = 8;\n"
                    "webAccess = 1;\n"
                    "viewportWidth = 228;\n"
                    "viewportHeight = 356;\n"
                    "viewportScaleMode = 2;\n"),
         false},
        // The show's variables, in its own folder.
        {"Variables", "Variables", "RESOURCES", "variables.cfg", AddVariable,
         QByteArray("variables = (\n    {\n        name = \"Added\";\n        value = \"7\";\n    }\n);\n"),
         false},
    };
    return pages;
}

quint16 FirstRecordFreeUdpPort()
{
    QUdpSocket probe;
    EXPECT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
    return probe.localPort();
}

std::vector<std::tuple<size_t, Where>> Cases()
{
    std::vector<std::tuple<size_t, Where>> cases;
    for (size_t page = 0; page < Pages().size(); ++page) {
        cases.emplace_back(page, Where::NewOfflineShow);
        cases.emplace_back(page, Where::Controller);
        if (Pages()[page].storeMakesTheFolder)
            cases.emplace_back(page, Where::ControllerFolderGone);
    }
    return cases;
}

class FirstRecordTest : public testing::TestWithParam<std::tuple<size_t, Where>>, protected ShowOnFakeDevice {
protected:
    void SetUp() override
    {
        UiTesting::CloseAllWindows();
        UiTesting::FreshPreferences();
        ScriptedUi::Instance().Reset();
        App &app = UiTesting::TheApp();
        savedDiscovery = app.discovery;
        app.discovery.port = FirstRecordFreeUdpPort();
        FileExtensions::SetResourcesFolder(qEnvironmentVariable("BREVANT_SOURCE_DIR") + "/resources");
    }
    void TearDown() override
    {
        CloseShow();
        UiTesting::TheApp().discovery = savedDiscovery;
        FileExtensions::SetResourcesFolder(savedResources);
        ScriptedUi::Instance().Reset();
    }

    const FirstRecordPage &Page() const { return Pages()[std::get<0>(GetParam())]; }
    Where Place() const { return std::get<1>(GetParam()); }
    bool Offline() const { return Place() == Where::NewOfflineShow; }
    // The folder of the page's kind, directly in the show; none for a file of the show's own folder.
    QString KindFolder() const { return Page().file.left(Page().file.indexOf(u'/') + 1); }

    // A show made as the user makes one: File > New Show… with the offline list in front, the
    // dialog answered with a place in a fresh folder. Its window opens on its own.
    EditorWindow *NewOfflineShow()
    {
        NavigatorWindow *navigator = NavigatorWindow::Instance();
        navigator->activateWindow();
        navigator->ProjectList()->setFocus(Qt::OtherFocusReason);
        if (!waitUntil([&] { return navigator->ProjectList()->hasFocus(); }))
            return nullptr;
        ScriptedUi::Instance().fileAnswers.enqueue(root.path() + "/Fresh");
        UserChoices::ChooseMenuBarItem(navigator, "File", "New Show…");
        if (testing::Test::HasFatalFailure() || !waitUntil([] { return EditorWindowTesting::EditorWindows().size() == 1; }))
            return nullptr;
        EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
        return EditorWindowTesting::EditorWindows().first();
    }

    // A controller whose show holds what a new show holds, its window opened as the navigator opens it.
    EditorWindow *ControllerShow()
    {
        online = true;
        App &app = UiTesting::TheApp();
        saved = {app.internetIsReachable, app.brevantVersion};
        app.internetIsReachable = true;
        app.brevantVersion = 0;
        if (!server.Start()) {
            ADD_FAILURE() << server.ErrorText().toStdString();
            return nullptr;
        }
        QFile showCfg(qEnvironmentVariable("BREVANT_SOURCE_DIR") + "/resources/showtemplate/show.cfg");
        EXPECT_TRUE(showCfg.open(QIODevice::ReadOnly));
        server.WriteFile("shows/Demo/show.cfg", showCfg.readAll());
        StartDevice();
        // The settings a page tells the device as they are edited (the variables' scopes).
        fake.Script("/set.cgi", QByteArray("OK"));
        app.InvokeEditorWindow(device, "shows/Demo/");
        if (!waitUntil([] { return EditorWindowTesting::EditorWindows().size() == 1; }, 15000))
            return nullptr;
        return EditorWindowTesting::EditorWindows().first();
    }

    bool Quiet() const
    {
        return Offline() ? OfflineProject::PendingRepliesOfAll() == 0 : device->BusyWebDAVSockets() == 0;
    }
    QString Local(const QString &path) const
    {
        return Offline() ? root.path() + "/Fresh/" + path : server.SdCard() + "/shows/Demo/" + path;
    }
    QByteArray Read(const QString &path) const
    {
        QFile file(Local(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir root;
    DiscoveryEndpoint savedDiscovery;
    QString savedResources = FileExtensions::GetResourcesFolder();
};

TEST_P(FirstRecordTest, ThePagesFirstRecordIsStoredWithTheFolderItNeeds)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    EditorWindow *window = Offline() ? NewOfflineShow() : ControllerShow();
    ASSERT_TRUE(window);
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::Item(window, Page().item, Page().section) != nullptr; }, 15000));
    ASSERT_TRUE(EditorWindowTesting::ClickItem(window, Page().item, Page().section));
    QWidget *page = CurrentPage(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    if (Place() == Where::ControllerFolderGone) {
        // Gone since the page listed it: another client took it away.
        ASSERT_TRUE(QFileInfo(Local(KindFolder())).isDir());
        ASSERT_TRUE(QDir(Local(KindFolder())).removeRecursively());
    }
    ASSERT_FALSE(QFileInfo::exists(Local(Page().file)));
    const qsizetype messagesBefore = ui.messages.size();

    ASSERT_TRUE(Page().add(page));
    ASSERT_TRUE(waitUntil([&] { return (QFileInfo::exists(Local(Page().file)) || ui.messages.size() > messagesBefore); },
                          15000))
        << ui.LastMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));

    EXPECT_EQ(ui.messages.size(), messagesBefore) << ui.LastMessage().toStdString();
    EXPECT_EQ(Read(Page().file), Page().stored);
    EXPECT_TRUE(QFileInfo(Local(QString())).isDir());
}

INSTANTIATE_TEST_SUITE_P(Pages, FirstRecordTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<std::tuple<size_t, Where>> &info) {
                             const Where where = std::get<1>(info.param);
                             return Pages()[std::get<0>(info.param)].name +
                                    (where == Where::NewOfflineShow ? "_NewOfflineShow"
                                     : where == Where::Controller   ? "_Controller"
                                                                    : "_ControllerFolderGone");
                         });

} // namespace
} // namespace first_record
