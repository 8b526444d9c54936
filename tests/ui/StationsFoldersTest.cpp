// The Stations page beside another client that makes, changes and moves its stations' folders: a new
// station or page under a number whose folder another client made is refused in words and nothing
// is written into that folder; the device's trigger counter is acted on at every rise; a pasted
// button refused under a number another client wrote asks before it replaces that file once listed;
// a page moved away and back is listed no more once it is found back.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

#include "RecordBytes.h"
#include "ScriptedUi.h"
#include "StationFileBytes.h"
#include "StationsPageTesting.h"
#include "TestShow.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "model/LibConfig.h"
#include "model/PageResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/ResourceBundle.h"
#include "platform/MenuDispatcher.h"

namespace stations_folders {
namespace {

// A page named as given, without a pin or rules, spelt out by hand.
QByteArray PageBytes(const QByteArray &name)
{
    return "G1" + Zeros(30) + name + Zeros(1);
}

class StationsFoldersTest : public StationsPageTest {
protected:
    // The shared show, with the files given written first, on a controller's card or in a project.
    [[nodiscard]] bool OpenWith(bool onDevice, const QMap<QString, QByteArray> &files = {})
    {
        if (onDevice)
            StartCard();
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            OtherClientWrite(onDevice, project, it.key(), it.value());
        if (!onDevice)
            return Open() != nullptr;
        StartDevice();
        // The device answers everything here: no command may run out of time on a slow machine.
        device->SetHTTPTimeout(60000);
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        return Settle() != nullptr;
    }
    // The paged station shown, with its page 1 and the buttons it lists read.
    [[nodiscard]] bool ShowPagedStation(int buttons)
    {
        return Choose(TestShow::kPagedStation) &&
               waitUntil([&] { return page->CurrentPageID() == 1 && Row(page->buttonsSection(), buttons - 1) >= 0 && Quiet(); },
                         15000);
    }

    // What a folder of the show holds, every file and folder under it by its path below it, a file
    // with its bytes.
    QMap<QString, QByteArray> Folder(bool onDevice, const QString &folder) const
    {
        QMap<QString, QByteArray> held;
        const QString root = OtherClientPath(onDevice, project, folder);
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString below = QDir(root).relativeFilePath(path);
            QFile file(path);
            held.insert(below, it.fileInfo().isDir() ? QByteArray("<folder>")
                                                     : (file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>"));
        }
        return held;
    }

    // What the page asked of the card since mark: the method and the path below the show.
    QStringList AskedSince(qsizetype mark) const
    {
        QStringList asked;
        for (qsizetype i = mark; i < fake.requests.size(); ++i) {
            const QString target = QString::fromUtf8(fake.requests[i].target);
            if (target.startsWith("/sdcard/shows/Demo/"))
                asked << QString::fromUtf8(fake.requests[i].method) + u' ' + target.mid(19);
        }
        return asked;
    }

    // The rows of the menu under number.
    static int MenuRowsNumbered(const QVStationMenu *menu, int64_t number)
    {
        int rows = 0;
        for (int row = 0; row < menu->ListCount(); ++row)
            rows += menu->rowData(row) && menu->rowData(row)->resID == number ? 1 : 0;
        return rows;
    }
    static int MenuRowsNumbered(const QVPageMenu *menu, int64_t number)
    {
        int rows = 0;
        for (int64_t row = 0; row < menu->PageCount(); ++row)
            rows += menu->rowData(row) && menu->rowData(row)->resID == number ? 1 : 0;
        return rows;
    }

};

// ---------------------------------------------------------------- a folder made under the number

// A station "Theirs", as another client stores one.
QByteArray TheirStation(int64_t number)
{
    StationResource theirs(number);
    LibConfig::SetCertain(theirs.name(QStringLiteral("Theirs")), QStringLiteral("name"));
    LibConfig::SetCertain(theirs.style(QStringLiteral("Marlowen")), QStringLiteral("style"));
    theirs.driverID(1);
    theirs.station(number);
    theirs.buttons(2);
    return theirs.StringValue();
}

class StationsFolderTakenTest : public StationsFoldersTest, public testing::WithParamInterface<std::tuple<bool, bool>> {
protected:
    bool NewStation() const { return std::get<0>(GetParam()); }
    bool OnDevice() const { return std::get<1>(GetParam()); }
};

// "+" chose a number from what the menu listed; another client made a folder under it before the
// Save (a station's) or the click (a page's). The folder is kept as it was, byte for byte, nothing
// is made or written in it, the user is told in words, the menu lists that number once, for the
// card's, and what the user made is still there: the new station with its edits, under a free
// number, the one taken typed for the user to change; a page "+" makes again under the next free
// number. Given a free number, it is stored there.
TEST_P(StationsFolderTakenTest, AFolderAnotherClientMadeUnderTheNumberIsKeptAndRefusesTheNewOne)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    const bool onDevice = OnDevice();
    ASSERT_TRUE(OpenWith(onDevice));
    const QString theirs = NewStation() ? "stations/4/" : "stations/3/p2/";
    if (NewStation()) {
        QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_EQ(page->newResource(), 4);
        ASSERT_TRUE(page->stationPanel());
        Retype(page->stationPanel()->NameField, "Mine");
        OtherClientWrite(onDevice, project, theirs + "station.cfg", TheirStation(4));
        OtherClientWrite(onDevice, project, theirs + "1.button", NewButtonBytes("Their Key"));
    } else {
        // A page the other client is still making: its record is not there yet.
        ASSERT_TRUE(ShowPagedStation(1));
        OtherClientWrite(onDevice, project, theirs + "1.button", NewButtonBytes("Their Key"));
    }
    const QMap<QString, QByteArray> before = Folder(onDevice, theirs);
    ASSERT_EQ(before.size(), NewStation() ? 2 : 1);

    if (NewStation())
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    else
        QTest::mouseClick(page->PageAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") >= 1 && Quiet(); }, 15000)) << ui.LastMessage().toStdString();
    ASSERT_EQ(ui.CountOf("message"), 1);
    EXPECT_EQ(Folder(onDevice, theirs), before) << "the other client's folder, byte for byte";
    if (NewStation()) {
        EXPECT_EQ(ui.LastMessage(), "Station 4 \"Mine\" could not be stored.");
        EXPECT_EQ(ui.messages.last().explanation, "Station 4 already exists.");
        QVStationMenu *menu = page->StationMenu();
        EXPECT_EQ(MenuRowsNumbered(menu, 4), 1);
        ASSERT_TRUE(waitUntil([&] { return menu->itemText(menu->RowWithID(4, {}, 0)) == "4: Theirs" && Quiet(); }, 15000))
            << menu->itemText(menu->RowWithID(4, {}, 0)).toStdString();
        // The new station, with its edits, waits under a free number.
        EXPECT_EQ(page->newResource(), 5);
        EXPECT_EQ(page->CurrentStationID(), 5);
        EXPECT_EQ(menu->currentText(), "5: Mine");
        ASSERT_TRUE(page->stationPanel());
        EXPECT_EQ(page->stationPanel()->NameField->Text(), "Mine");
        EXPECT_EQ(page->stationPanel()->NumberField->Text(), "4") << "the number taken, typed";
        EXPECT_TRUE(page->touched());
        EXPECT_TRUE(page->ApplyButton()->isEnabled());
        EXPECT_FALSE(QFileInfo::exists(OtherClientPath(onDevice, project, "stations/5")));

        Retype(page->stationPanel()->NumberField, "7");
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return page->newResource() < 0 && Quiet(); }, 15000)) << ui.LastMessage().toStdString();
        StationResource stored(7);
        stored.StringValue(ShowFile(onDevice, "stations/7/station.cfg"));
        EXPECT_EQ(stored.name(), "Mine");
        EXPECT_EQ(menu->currentText(), "7: Mine");
        EXPECT_EQ(MenuRowsNumbered(menu, 4), 1);
        EXPECT_EQ(MenuRowsNumbered(menu, 5), 0);
    } else {
        EXPECT_EQ(ui.LastMessage(), "Page 2 of \"Foyer Screen\" could not be stored.");
        EXPECT_EQ(ui.messages.last().explanation, "Page 2 already exists.");
        EXPECT_EQ(ShowFile(onDevice, "stations/3/html/2.layout"), "<missing>") << "no layout for the other client's page";
        QVPageMenu *menu = page->PageMenu();
        ASSERT_TRUE(waitUntil([&] { return menu->RowWithID(2) >= 0 && Quiet(); }, 15000));
        EXPECT_EQ(MenuRowsNumbered(menu, 2), 1) << "the other client's page";
        EXPECT_EQ(page->CurrentPageID(), 1) << "the page shown stays";

        QTest::mouseClick(page->PageAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 3 && Quiet(); }, 15000)) << ui.LastMessage().toStdString();
        EXPECT_EQ(ShowFile(onDevice, "stations/3/p3/0.page"), PageBytes("Untitled"));
        EXPECT_EQ(ShowFile(onDevice, "stations/3/html/3.layout"), "{ \"background\":\"#69c\", \"controls\":[] }\n");
        EXPECT_EQ(MenuRowsNumbered(menu, 2), 1);
    }
    EXPECT_EQ(Folder(onDevice, theirs), before) << "the other client's folder, byte for byte";
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stations, StationsFolderTakenTest, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<bool, bool>> &info) {
                             return std::string(std::get<0>(info.param) ? "Station" : "Page") +
                                    (std::get<1>(info.param) ? "_Controller" : "_Offline");
                         });

// ---------------------------------------------------------------- the trigger counter

// What another client does once the user's Apply has stored the button it had deleted, and what the
// page then shows of it.
enum class Then { ChangesAButton, MovesTheStations };

class StationsCounterTest : public StationsFoldersTest, public testing::WithParamInterface<Then> {};

// The user edits a button of a station whose buttons are its files; another client deletes that
// button's file, and the counter's rise reads the row, which keeps the edits; Apply stores it again.
// A later rise of the counter, with another client's change behind it, is acted on as every rise
// is: the page reads the station's settings and its buttons, each once and nothing more, and shows
// the change; or it finds the stations' folder moved away at the first of them, and tells it.
TEST_P(StationsCounterTest, ARiseAfterTheApplyOfAButtonAnotherClientDeletedIsActedOn)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(OpenWith(true, {{"stations/3/p1/2.button", NewButtonBytes("Second")}}));
    ASSERT_TRUE(ShowPagedStation(2));
    const int first = Row(page->buttonsSection(), 0);
    Click(first);
    ASSERT_TRUE(waitUntil([&] { return page->triggerPanel() && Quiet(); }, 15000));
    Retype(page->triggerPanel()->NameField, "Mine");
    ASSERT_TRUE(page->touched());

    ASSERT_TRUE(QFile::remove(server.SdCard() + "/shows/Demo/stations/3/p1/1.button"));
    qsizetype mark = fake.requests.size();
    ASSERT_NO_FATAL_FAILURE(MoveCounter());
    ASSERT_TRUE(waitUntil([&] {
        return page->lastTriggerSeed() == mSeed && AskedSince(mark).contains("GET stations/3/p1/1.button") &&
               !page->NavigationList()->ReadUnderWay() && DeviceQuiet();
    }, 15000)) << AskedSince(mark).join('\n').toStdString();
    ASSERT_TRUE(page->triggerPanel());
    EXPECT_EQ(page->triggerPanel()->NameField->Text(), "Mine") << "the edits stay";
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->fileQueue().Busy() && server.Exists("shows/Demo/stations/3/p1/1.button") && DeviceQuiet(); },
                          15000));
    TriggerResource stored(1);
    stored.StringValue(ShowFile(true, "stations/3/p1/1.button"));
    ASSERT_EQ(stored.name, "Mine");
    ASSERT_FALSE(page->touched());
    ASSERT_EQ(ui.CountOf("message"), 0) << ui.LastMessage().toStdString();

    mark = fake.requests.size();
    const QString card = server.SdCard() + "/shows/Demo/";
    if (GetParam() == Then::ChangesAButton)
        server.WriteFile("shows/Demo/stations/3/p1/2.button", NewButtonBytes("Theirs"));
    else
        ASSERT_TRUE(QDir().rename(card + "stations", card + "stations-moved"));
    ASSERT_NO_FATAL_FAILURE(MoveCounter());
    const int second = Row(page->buttonsSection(), 1);
    if (GetParam() == Then::ChangesAButton) {
        ASSERT_TRUE(waitUntil([&] { return page->NavigationList()->Cell(second, 0) == "0002/-1: Theirs" && Quiet(); }, 15000))
            << page->NavigationList()->Cell(second, 0).toStdString() << "\n" << AskedSince(mark).join('\n').toStdString();
        QStringList asked = AskedSince(mark);
        asked.sort();
        EXPECT_EQ(asked, QStringList({"GET stations/3/p1/1.button", "GET stations/3/p1/2.button",
                                      "GET stations/3/station.cfg"}));
        EXPECT_EQ(ui.CountOf("message"), 0) << ui.LastMessage().toStdString();
    } else {
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") >= 1 && Quiet(); }, 15000))
            << AskedSince(mark).join('\n').toStdString();
        EXPECT_EQ(ui.CountOf("message"), 1);
        EXPECT_EQ(ui.LastMessage(), "The station \"3: Foyer Screen\" is no longer on the card: it was moved or deleted there.");
        EXPECT_EQ(AskedSince(mark).count("GET stations/3/station.cfg"), 1);
        EXPECT_EQ(AskedSince(mark).count("GET stations/3/p1/1.button"), 0) << "nothing more is read there";
        EXPECT_EQ(AskedSince(mark).count("GET stations/3/p1/2.button"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Stations, StationsCounterTest, testing::Values(Then::ChangesAButton, Then::MovesTheStations),
                         [](const testing::TestParamInfo<Then> &info) {
                             return std::string(info.param == Then::ChangesAButton ? "ChangesAButton" : "MovesTheStations");
                         });

// ---------------------------------------------------------------- a paste refused, applied again

// Button 1 is copied and pasted as a new button; "Paste as New" takes 2, which another client has
// just given a file the list did not show: refused, told once, and listed. Applied again, the list
// now showing the other client's button 2, Apply asks before it replaces that file: Cancel sends
// nothing and leaves the paste to apply; Overwrite stores it over the other client's file.
TEST_F(StationsFoldersTest, APasteRefusedUnderANumberAnotherClientWroteAsksBeforeItReplacesItOnceListed)
{
    using Answer = platform::MessageAnswer;
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(OpenWith(true));
    ASSERT_TRUE(ShowPagedStation(1));
    auto pasted = std::make_shared<TriggerResource>(1);
    pasted->resType = 0;
    pasted->name = "Pasted";
    ResourceBundle bundle;
    bundle.AddResource(pasted, pasted->resID, pasted->resType);
    bundle.CopyToClipboard();
    server.WriteFile("shows/Demo/stations/3/p1/2.button", NewButtonBytes("Theirs"));

    ui.messageAnswers.enqueue(Answer::Alternate);
    page->NavigationList()->setFocus();
    ASSERT_TRUE(platform::MenuDispatcher::Dispatch("EditPaste", window));
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") >= 2 && Row(page->buttonsSection(), 2) >= 0 && Quiet(); }, 15000))
        << ui.LastMessage().toStdString();
    ASSERT_EQ(ui.CountOf("message"), 2);
    EXPECT_EQ(ui.messages[0].message, "Button 1 already exists.");
    EXPECT_EQ(ui.messages[1].message, "Button 2 of page 1 of \"Foyer Screen\" could not be stored.");
    EXPECT_EQ(ui.messages[1].explanation, DeviceErrorText(DeviceCodes::NumberTaken));
    QVResourceListBox *list = page->NavigationList();
    const int theirs = list->OtherRowWithID(2, page->CurrentRowData(), "3");
    ASSERT_GE(theirs, 0) << "the list shows the other client's button 2";
    EXPECT_EQ(list->Cell(theirs, 0), "0002/-1: Theirs");
    ASSERT_TRUE(page->triggerPanel());
    ASSERT_EQ(page->triggerPanel()->NameField->Text(), "Pasted");
    ASSERT_TRUE(page->touched());
    ASSERT_TRUE(page->ApplyButton()->isEnabled());

    const QString question = "Are you sure you want to save Button 2 which will overwrite the existing Button 2?";
    ui.messageAnswers.enqueue(Answer::Cancel);
    qsizetype mark = fake.requests.size();
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_EQ(ui.CountOf("message"), 3);
    EXPECT_EQ(ui.LastMessage(), question);
    EXPECT_EQ(ui.messages.last().actionText, "Overwrite");
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    EXPECT_EQ(AskedSince(mark), QStringList()) << "nothing sent";
    EXPECT_EQ(ShowFile(true, "stations/3/p1/2.button"), NewButtonBytes("Theirs"));
    ASSERT_TRUE(page->triggerPanel());
    EXPECT_EQ(page->triggerPanel()->NameField->Text(), "Pasted");
    EXPECT_TRUE(page->touched()) << "the paste stays to apply";
    EXPECT_TRUE(page->ApplyButton()->isEnabled());

    ui.messageAnswers.enqueue(Answer::Action);
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ASSERT_EQ(ui.CountOf("message"), 4);
    EXPECT_EQ(ui.LastMessage(), question);
    ASSERT_TRUE(waitUntil([&] { return !page->touched() && Quiet(); }, 15000)) << ui.LastMessage().toStdString();
    EXPECT_EQ(ShowFile(true, "stations/3/p1/2.button"), NewButtonBytes("Pasted"));
    EXPECT_EQ(list->Cell(Row(page->buttonsSection(), 1), 0), "0002/-1: Pasted");
    EXPECT_LT(Row(page->buttonsSection(), 2), 0) << "one row for button 2";
    EXPECT_EQ(ui.CountOf("message"), 4) << ui.LastMessage().toStdString();
}

// ---------------------------------------------------------------- a page gone and found back

// How the page hears that the page shown has gone, and that it is back: the device's trigger
// counter moving each time; or the page chosen again in its menu (its buttons listed), and the
// Stations page shown again.
enum class Heard { ByCounter, ByChoosing };

class StationsPageBackTest : public StationsFoldersTest, public testing::WithParamInterface<Heard> {};

// Another client moves page 1 of the paged station away, and back. Once the page is found back,
// choosing other stations lists what each of them needs, and nothing of the paged station's.
TEST_P(StationsPageBackTest, AStationsPageFoundBackIsListedNoMoreWhenOtherStationsAreChosen)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    PageResource five(5);
    five.name = "Five";
    ASSERT_TRUE(OpenWith(true, {{"stations/3/p1/2.button", NewButtonBytes("Second")}, {"stations/3/p5/0.page", five.StringValue()}}));
    ASSERT_TRUE(ShowPagedStation(2));
    ASSERT_TRUE(waitUntil([&] { return page->lastTriggerSeed() == mSeed; }, 15000)) << "no status heard yet";
    const QString card = server.SdCard() + "/shows/Demo/";
    if (GetParam() == Heard::ByChoosing) {
        Pick(page->PageMenu(), int(page->PageMenu()->RowWithID(5)));
        ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 5 && Quiet(); }, 15000));
    }
    ASSERT_TRUE(QDir().rename(card + "stations/3/p1", card + "stations/3/p2"));
    if (GetParam() == Heard::ByCounter)
        ASSERT_NO_FATAL_FAILURE(MoveCounter());
    else
        Pick(page->PageMenu(), int(page->PageMenu()->RowWithID(1)));
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") >= 1 && Quiet(); }, 15000));
    ASSERT_EQ(ui.LastMessage(), "The page \"1: Welcome\" of the station \"3: Foyer Screen\" is no longer on the card: it "
                                "was moved or deleted there.");

    ASSERT_TRUE(QDir().rename(card + "stations/3/p2", card + "stations/3/p1"));
    if (GetParam() == Heard::ByCounter) {
        ASSERT_NO_FATAL_FAILURE(MoveCounter());
    } else {
        ASSERT_TRUE(EditorWindowTesting::ClickItem(window, "Macros", "RESOURCES"));
        ASSERT_TRUE(EditorWindowTesting::ClickItem(window, "Stations", "TRIGGERS"));
    }
    ASSERT_TRUE(waitUntil([&] {
        return page->PageMenu()->RowWithID(1) >= 0 && page->PageMenu()->RowWithID(2) < 0 && page->CurrentPageID() == 1 &&
               Row(page->buttonsSection(), 1) >= 0 && Quiet() && DeviceQuiet();
    }, 15000)) << page->PageMenu()->PageCount();

    const qsizetype mark = fake.requests.size();
    for (const int64_t station : {0, 1, 0, 1})
        ASSERT_TRUE(Choose(station));
    ASSERT_TRUE(waitUntil([&] { return Quiet() && DeviceQuiet(); }, 15000));
    // Stations 0 and 1 keep their buttons in their own folders, whose files their counts name.
    EXPECT_EQ(AskedSince(mark).filter(QRegularExpression("^PROPFIND ")), QStringList()) << AskedSince(mark).join('\n').toStdString();
    EXPECT_EQ(AskedSince(mark).filter("stations/3/"), QStringList());
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stations, StationsPageBackTest, testing::Values(Heard::ByCounter, Heard::ByChoosing),
                         [](const testing::TestParamInfo<Heard> &info) {
                             return std::string(info.param == Heard::ByCounter ? "ByCounter" : "ByChoosing");
                         });

} // namespace
} // namespace stations_folders
