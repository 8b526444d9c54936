// The Stations page beside what another client took away, and the faults its own copy of what has
// gone used to cause: a page that went holds back only what lies under it, and a page made with "+"
// where it was is a new one; a station's place read as empty is looked for once; a button refused
// its number has only what changed read again; a station deleted leaves a station of the card shown.
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <type_traits>

#include "EditorWindowTesting.h"
#include "ScriptedUi.h"
#include "StationsPageTesting.h"
#include "TestShow.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "editors/stations/forms/OutputPropertiesPanel.h"
#include "editors/stations/forms/PagePropertiesPanel.h"
#include "editors/stations/forms/PortPropertiesPanel.h"
#include "editors/stations/forms/StationObjectPanel.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "model/LibConfig.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"

namespace stations_gone {
namespace {

class StationsGoneTest : public StationsPageTest {
protected:
    // A record as the page stores one, written where another client would.
    template <class Record> void Store(Record record, const QString &folder)
    {
        record.directory = folder;
        record.valid = true;
        project.Write(record.Path(), record.StringValue());
    }
    // Station 4 "Hall": paged, two buttons on its page 1 "Main", a contact, an output and a port.
    void WriteHall()
    {
        StationResource hall(4);
        LibConfig::SetCertain(hall.name(QStringLiteral("Hall")), QStringLiteral("name"));
        LibConfig::SetCertain(hall.style(QStringLiteral("Custom")), QStringLiteral("style"));
        hall.driverID(1);
        hall.station(4);
        hall.buttons(2);
        hall.contacts(1);
        hall.outputs(1);
        hall.ports(1);
        hall.hasPages(true);
        Store(hall, "stations/4/");
        PageResource main(1);
        main.name = QStringLiteral("Main");
        Store(main, "stations/4/p1/");
        for (int64_t number = 1; number <= 2; ++number) {
            TriggerResource key(number);
            key.name = QStringLiteral("Key %1").arg(number);
            Store(key, "stations/4/p1/");
        }
        TriggerResource contact(1);
        contact.resType = 1;
        contact.name = QStringLiteral("Bell");
        Store(contact, "stations/4/");
        OutputResource output(1);
        output.name = QStringLiteral("Light");
        Store(output, "stations/4/");
        PortResource port;
        port.resID = 1;
        port.name = QStringLiteral("Link");
        Store(port, "stations/4/");
        project.Write("stations/4/html/1.layout", "{ \"background\":\"#fff\", \"controls\":[] }\n");
    }
    // Hall written, the window opened and Hall shown with its page 1 read.
    [[nodiscard]] bool ShowHall()
    {
        WriteHall();
        return Open() && Choose(4) &&
               waitUntil([&] { return page->CurrentPageID() == 1 && Row(page->buttonsSection(), 1) >= 0 && Quiet(); },
                         15000);
    }
    template <class Record> QString NameStored(const QString &path, int64_t number) const
    {
        Record record(number);
        record.StringValue(ReadProjectFile(path));
        if constexpr (std::is_same_v<Record, StationResource>)
            return record.name();
        else
            return record.name;
    }
    // The row's record edited in its pane: name typed over, Apply on.
    [[nodiscard]] bool Rename(int row, const std::function<SuperTextField *()> &field, const QString &name)
    {
        Click(row);
        if (!waitUntil([&] { return field() && field()->isEnabled() && Quiet(); }, 15000))
            return false;
        Retype(field(), name);
        return page->touched() && page->ApplyButton()->isEnabled();
    }
};

// The only page of a station deleted by another client is told gone; the station's own settings,
// contacts, outputs and ports apply as ever, and "+" makes a new page in its place, whose places are
// empty, nothing of the one that went shown in it.
TEST_F(StationsGoneTest, AGonePageHoldsBackOnlyWhatLiesUnderIt)
{
    ASSERT_TRUE(ShowHall());
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(QDir(project.dir.filePath("stations/4/p1")).removeRecursively());
    Click(Row(page->buttonsSection(), 1));
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && Quiet(); }, 15000));
    EXPECT_EQ(ui.LastMessage(), "The page \"1: Main\" of the station \"4: Hall\" is no longer in the show's folder: it "
                                "was moved or deleted there.");
    EXPECT_EQ(page->PageMenu()->PageCount(), 0);

    const struct {
        std::function<int()> row;
        std::function<StationObjectPanel *()> panel;
        QString typed;
        std::function<QString()> stored;
    } applied[] = {
        {[&] { return Row("Station Settings"); }, [&]() -> StationObjectPanel * { return page->stationPanel(); },
         "Hall Two", [&] { return NameStored<StationResource>("stations/4/station.cfg", 4); }},
        {[&] { return Row(page->contactsSection(), 0); }, [&]() -> StationObjectPanel * { return page->triggerPanel(); },
         "Door", [&] { return NameStored<TriggerResource>("stations/4/1.contact", 1); }},
        {[&] { return Row(page->outputsSection(), 0); }, [&]() -> StationObjectPanel * { return page->outputPanel(); },
         "Lamp", [&] { return NameStored<OutputResource>("stations/4/1.output", 1); }},
        {[&] { return Row(page->portsSection(), 0); }, [&]() -> StationObjectPanel * { return page->portPanel(); },
         "Serial", [&] { return NameStored<PortResource>("stations/4/1.port", 1); }},
    };
    for (const auto &edit : applied) {
        SCOPED_TRACE(edit.typed.toStdString());
        ASSERT_TRUE(Rename(edit.row(), [&] { return edit.panel() ? edit.panel()->NameField : nullptr; }, edit.typed));
        ApplyAndWait();
        EXPECT_EQ(edit.stored(), edit.typed);
    }
    EXPECT_FALSE(ProjectHas("stations/4/p1")) << "nothing is made where the page went";

    QTest::mouseClick(page->PageAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Row(page->buttonsSection(), 1) >= 0 && Quiet(); },
                          15000));
    EXPECT_TRUE(ProjectHas("stations/4/p1/0.page"));
    // Its places hold the blank buttons "+" stored: empty, nothing of the page that went.
    QVResourceListBox *list = page->NavigationList();
    for (int item = 0; item < 2; ++item)
        EXPECT_EQ(list->Cell(Row(page->buttonsSection(), item), 0),
                  QStringLiteral("%1/-1: #EMPTY").arg(item + 1, 4, 10, QLatin1Char('0')))
            << "a place of the new page";
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

// The rows of a page or a station that went still show their own forms as they are chosen, in turn:
// its settings after another row, and that row after them.
TEST_F(StationsGoneTest, AGoneStationsOrPagesRowsEachShowTheirOwnForm)
{
    const struct {
        const char *name;
        QString folder;
        QString settings;
        QString settingsName;
        QString told;
    } cases[] = {
        {"page", "stations/4/p1", "Page Settings", "Main",
         "The page \"1: Main\" of the station \"4: Hall\" is no longer in the show's folder: it was moved or deleted "
         "there."},
        {"station", "stations/4", "Station Settings", "Hall",
         "The station \"4: Hall\" is no longer in the show's folder: it was moved or deleted there."},
    };
    for (const auto &gone : cases) {
        SCOPED_TRACE(gone.name);
        ScriptedUi::Instance().Reset();
        EditorWindowTesting::CloseEditorWindows();
        ASSERT_TRUE(ShowHall());
        ScriptedUi &ui = ScriptedUi::Instance();
        ASSERT_TRUE(QDir(project.dir.filePath(gone.folder)).removeRecursively());
        Click(Row(page->buttonsSection(), 1));
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && Quiet(); }, 15000));
        EXPECT_EQ(ui.LastMessage(), gone.told);
        const auto settingsName = [&]() -> QString {
            if (page->pagePanel())
                return page->pagePanel()->NameField->Text();
            if (page->stationPanel())
                return page->stationPanel()->NameField->Text();
            return {};
        };
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            Click(Row(page->buttonsSection(), 0));
            ASSERT_TRUE(waitUntil([&] { return page->triggerPanel() && Quiet(); }, 15000));
            EXPECT_EQ(page->triggerPanel()->NameField->Text(), "Key 1");
            Click(Row(gone.settings));
            ASSERT_TRUE(waitUntil([&] { return !page->triggerPanel() && Quiet(); }, 15000))
                << "the form of the row chosen before stays";
            EXPECT_EQ(settingsName(), gone.settingsName);
        }
        EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
        EXPECT_FALSE(ProjectHas(gone.folder)) << "nothing is made where it went";
        EditorWindowTesting::CloseEditorWindows();
    }
}

// A station's settings edited when the station goes are named as not stored, in words that agree.
TEST_F(StationsGoneTest, TheStationsSettingsAreNamedAsNotStored)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(Rename(Row("Station Settings"), [&] { return page->stationPanel() ? page->stationPanel()->NameField : nullptr; },
                       "Front"));
    ASSERT_TRUE(QDir(project.dir.filePath("stations/1")).removeRecursively());
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && Quiet(); }, 15000));
    // Named as the menu shows it, with the name typed.
    EXPECT_EQ(ui.LastMessage(), "The station \"1: Front\" is no longer in the show's folder: it was moved or deleted "
                                "there.");
    EXPECT_EQ(ui.messages.last().explanation, "The station's settings are not stored: the changes stay on this page "
                                              "until you choose another station or leave the page, and nothing is "
                                              "stored there.");
    EXPECT_FALSE(ProjectHas("stations/1"));
}

// A button left with its edit for another row as its station goes, of a station read from the show or
// one just made with "+": the store finds the folder gone, and the message names the button as not
// stored.
TEST_F(StationsGoneTest, AButtonLeftWithItsEditIsNamedWhenItsStationIsFoundGone)
{
    for (const bool made : {false, true}) {
        SCOPED_TRACE(made ? "a station made" : "a station read");
        ScriptedUi::Instance().Reset();
        EditorWindowTesting::CloseEditorWindows();
        QString error;
        ASSERT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
        ASSERT_TRUE(Open());
        int64_t number = 1;
        QString told = QStringLiteral("1: Lobby");
        if (made) {
            QTest::mouseClick(page->StationAddButton(), Qt::LeftButton, {}, QPoint(8, 8));
            number = page->newResource();
            ASSERT_GT(number, 0);
            QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return page->newResource() < 0 && Row(page->buttonsSection(), 3) >= 0 && Quiet(); },
                                  15000));
            told = page->StationMenu()->currentText();
        } else {
            ASSERT_TRUE(Choose(number));
        }
        const QString folder = QStringLiteral("stations/%1").arg(number);
        ASSERT_TRUE(Rename(Row(page->buttonsSection(), 2),
                           [&] { return page->triggerPanel() ? page->triggerPanel()->NameField : nullptr; }, "Bell"));
        ASSERT_TRUE(QDir().rename(project.dir.filePath(folder), project.dir.filePath(folder + "1")));
        Click(Row(page->buttonsSection(), 3));
        ScriptedUi &ui = ScriptedUi::Instance();
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && Quiet(); }, 15000));
        EXPECT_EQ(ui.LastMessage(), "The station \"" + told + "\" is no longer in the show's folder: it was moved or deleted "
                                    "there.");
        EXPECT_EQ(ui.messages.last().explanation, "Button 3 is not stored: the changes stay on this page until you "
                                                  "choose another station or leave the page, and nothing is stored "
                                                  "there.");
        EXPECT_FALSE(ProjectHas(folder));
        EXPECT_TRUE(page->HasPendingEdits());
        EditorWindowTesting::CloseEditorWindows();
        ASSERT_TRUE(QDir(project.dir.filePath(folder + "1")).removeRecursively());
    }
}

// A station deleted leaves station 0 shown, or in a show without it the first station the card
// holds: the menu offers no station it does not list.
TEST_F(StationsGoneTest, AStationDeletedLeavesAStationOfTheCardShown)
{
    for (const bool withController : {true, false}) {
        SCOPED_TRACE(withController ? "with station 0" : "without station 0");
        if (!withController) {
            EditorWindowTesting::CloseEditorWindows();
            ASSERT_TRUE(QDir(project.dir.filePath("stations/0")).removeRecursively());
            window = EditorWindowTesting::OpenWindow(project.device, project.ShowPath());
            window->SelectItemByName("Stations", "TRIGGERS");
            page = qobject_cast<StationsEditorPanel *>(EditorWindowTesting::CurrentPage(window));
            ASSERT_TRUE(page);
            ASSERT_TRUE(waitUntil([&] { return page->StationMenu()->RowWithID(3, {}, 0) >= 0 && Quiet(); }, 15000));
        } else {
            ASSERT_TRUE(Open());
        }
        ASSERT_TRUE(Choose(2));
        ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
        QTest::mouseClick(page->StationDeleteButton(), Qt::LeftButton, {}, QPoint(8, 8));
        const int64_t shown = withController ? 0 : 1;
        ASSERT_TRUE(waitUntil([&] { return !ProjectHas("stations/2") && page->CurrentStationID() == shown && Quiet(); },
                              15000))
            << page->StationMenu()->currentText().toStdString();
        for (int row = 0; row < page->StationMenu()->ListCount(); ++row)
            EXPECT_FALSE(page->StationMenu()->itemText(row).contains("Undefined"))
                << page->StationMenu()->itemText(row).toStdString();
        EXPECT_EQ(page->StationMenu()->currentText(), withController ? "0: Controller" : "1: Lobby");
        EXPECT_TRUE(page->stationPanel()) << "the station's settings are shown";
        // Station 2 again, for the next pass.
        QString error;
        ASSERT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
    }
}

// On a controller: what the page reads of its stations' folders.
class StationsGoneOnDeviceTest : public StationsGoneTest {
protected:
    qsizetype Mark() const { return fake.requests.size(); }
    int Asked(qsizetype mark, const QByteArray &request) const
    {
        int count = 0;
        for (qsizetype i = mark; i < fake.requests.size(); ++i)
            count += fake.requests[i].method + ' ' + fake.requests[i].target == request;
        return count;
    }
};

// A station's places without a file are read as empty at each visit of the station, but the card is
// looked at for the station's folder, and the show's, only at the first while the page is shown.
TEST_F(StationsGoneOnDeviceTest, EmptyPlacesHaveTheirFoldersLookedForOnce)
{
    ASSERT_TRUE(OpenOnDevice());
    ASSERT_TRUE(QFile::remove(server.SdCard() + "/shows/Demo/stations/2/3.button"));
    ASSERT_TRUE(QFile::remove(server.SdCard() + "/shows/Demo/stations/2/4.button"));
    ASSERT_TRUE(Choose(2));
    ASSERT_EQ(page->NavigationList()->Cell(Row(page->buttonsSection(), 2), 0), "0003/-1: #EMPTY");
    ASSERT_TRUE(Choose(1));
    const qsizetype mark = Mark();
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(Choose(2));
        ASSERT_EQ(page->NavigationList()->Cell(Row(page->buttonsSection(), 2), 0), "0003/-1: #EMPTY");
        ASSERT_EQ(page->NavigationList()->Cell(Row(page->buttonsSection(), 3), 0), "0004/-1: #EMPTY");
        ASSERT_TRUE(Choose(1));
    }
    EXPECT_EQ(Asked(mark, "PROPFIND /sdcard/shows/Demo/"), 0);
    EXPECT_EQ(Asked(mark, "PROPFIND /sdcard/shows/Demo/stations/"), 0);
    EXPECT_EQ(Asked(mark, "GET /sdcard/shows/Demo/stations/2/3.button"), 2) << "read at each visit";
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

// A button renumbered onto a number another client took is refused; the page's buttons are listed
// again to show the other client's, and only that one is read: the others have not changed.
TEST_F(StationsGoneOnDeviceTest, ARefusedButtonNumberReadsOnlyWhatChanged)
{
    StartCard();
    server.WriteFile("shows/Demo/stations/3/p1/2.button", TriggerResource(2).StringValue());
    StartDevice();
    window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Choose(TestShow::kPagedStation));
    ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == 1 && Row(page->buttonsSection(), 1) >= 0 && Quiet(); },
                          15000));
    Click(Row(page->buttonsSection(), 0));
    ASSERT_TRUE(waitUntil([&] { return page->triggerPanel() && Quiet(); }, 15000));
    TriggerResource theirs(3);
    theirs.name = QStringLiteral("Other Client");
    server.WriteFile("shows/Demo/stations/3/p1/3.button", theirs.StringValue());
    Retype(page->triggerPanel()->NumberField, "3");
    const qsizetype mark = Mark();
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && Row(page->buttonsSection(), 2) >= 0 && Quiet(); },
                          15000))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.LastMessage(), "Button 3 of page 1 of \"Foyer Screen\" could not be stored.");
    EXPECT_EQ(Asked(mark, "GET /sdcard/shows/Demo/stations/3/p1/3.button"), 2) << "looked for, then read";
    EXPECT_EQ(Asked(mark, "GET /sdcard/shows/Demo/stations/3/p1/2.button"), 0) << "read again though unchanged";
}

} // namespace
} // namespace stations_gone
