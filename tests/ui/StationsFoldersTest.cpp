// The Stations page beside another client that makes, changes and moves its stations' folders: the
// device's trigger counter is acted on at every rise.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

#include "RecordBytes.h"
#include "ScriptedUi.h"
#include "StationsPageTesting.h"
#include "TestShow.h"
#include "controls/SuperTextField.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "model/TriggerResource.h"

namespace stations_folders {
namespace {

// A button with no function and no colours, named as given, spelt out by hand.
QByteArray ButtonBytes(const QByteArray &name)
{
    QByteArray colours;
    for (int i = 0; i < 8; ++i)
        colours += Bytes({0x00, 0x00, 0x00, 0xFF});
    return Bytes({'T', '2', 0xFF, 0x00, 0x00, 0x00, 0x00, 0x80}) + Zeros(8) + colours + Zeros(14) + Bytes({1, 0}) +
           name + Zeros(1 + 1 + 7);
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

    // The device's trigger counter moves on; the page hears of it at the next status poll.
    void MoveCounter()
    {
        ASSERT_TRUE(waitUntil([&] { return page->lastTriggerSeed() == mSeed; }, 15000)) << "no status heard yet";
        Brevant::SystemStatus status = EditorWindowTesting::Status(0xFFF, 0, 0);
        status.setResChangeSeed(5, ++mSeed);
        fake.Script("/get.cgi?req=ss", status.StringValue());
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

    uint8_t mSeed = 0;
};

// ---------------------------------------------------------------- the trigger counter

// What another client does once the user's Apply has stored the button it had deleted, and what the
// page then shows of it.
enum class Then { ChangesAButton, MovesTheStations };

class StationsCounterTest : public StationsFoldersTest, public testing::WithParamInterface<Then> {};

// The user edits a button of a station whose buttons are its files; another client deletes that
// button's file, and the counter's rise reads the row, which keeps the edits; Apply stores it again.
// A later rise of the counter, with another client's change behind it, is acted on as every rise
// is: the page reads the station's buttons, each once and nothing more, and shows the change; or it
// finds the stations' folder moved away, and tells it.
TEST_P(StationsCounterTest, ARiseAfterTheApplyOfAButtonAnotherClientDeletedIsActedOn)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(OpenWith(true, {{"stations/3/p1/2.button", ButtonBytes("Second")}}));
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
        server.WriteFile("shows/Demo/stations/3/p1/2.button", ButtonBytes("Theirs"));
    else
        ASSERT_TRUE(QDir().rename(card + "stations", card + "stations-moved"));
    ASSERT_NO_FATAL_FAILURE(MoveCounter());
    const int second = Row(page->buttonsSection(), 1);
    if (GetParam() == Then::ChangesAButton) {
        ASSERT_TRUE(waitUntil([&] { return page->NavigationList()->Cell(second, 0) == "0002/-1: Theirs" && Quiet(); }, 15000))
            << page->NavigationList()->Cell(second, 0).toStdString() << "\n" << AskedSince(mark).join('\n').toStdString();
        QStringList asked = AskedSince(mark);
        asked.sort();
        EXPECT_EQ(asked, QStringList({"GET stations/3/p1/1.button", "GET stations/3/p1/2.button"}));
        EXPECT_EQ(ui.CountOf("message"), 0) << ui.LastMessage().toStdString();
    } else {
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") >= 1 && Quiet(); }, 15000))
            << AskedSince(mark).join('\n').toStdString();
        EXPECT_EQ(ui.CountOf("message"), 1);
        EXPECT_EQ(ui.LastMessage(), "The station \"3: Foyer Screen\" is no longer on the card: it was moved or deleted there.");
        EXPECT_EQ(AskedSince(mark).count("GET stations/3/p1/1.button"), 1);
        EXPECT_EQ(AskedSince(mark).count("GET stations/3/p1/2.button"), 0) << "nothing more is read there";
    }
}

INSTANTIATE_TEST_SUITE_P(Stations, StationsCounterTest, testing::Values(Then::ChangesAButton, Then::MovesTheStations),
                         [](const testing::TestParamInfo<Then> &info) {
                             return std::string(info.param == Then::ChangesAButton ? "ChangesAButton" : "MovesTheStations");
                         });

} // namespace
} // namespace stations_folders
