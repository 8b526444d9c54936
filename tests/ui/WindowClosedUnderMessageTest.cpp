// An editor window closed while a message is up over it waits hidden until the message is answered,
// and then goes. Meanwhile it starts nothing new: its cue stack's live poll and every other request it
// would make stop, and nothing more is told over it. What it had already sent runs to its end outside
// it: a store acknowledged after the window has gone is still followed by its reload command, and a
// renumber whose store is known to have landed only once the window has gone still deletes the old
// file.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "CuesOnDevice.h"
#include "LogCapture.h"
#include "NumberedPageTesting.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "StationsPageTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "controls/SuperTextField.h"
#include "app/EditorWindow.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/timers/TimerPanelHeader.h"
#include "editors/timers/TimersEditorPanel.h"
#include "model/TimerResource.h"
#include "panels/ObjectStore.h"
#include "platform/BlockingCalls.h"
#include "panels/QVStationMenu.h"
#include "platform/Ui.h"

namespace {

const QByteArray kMainPoll = "/get.cgi?req=csi&name=Main";
const QByteArray kStatusPoll = "/get.cgi?req=ss";
const QByteArray kReload = "/exe.cgi?usr=-1&cmd=LOAD+CONFIG";

class WindowClosedUnderMessageTest : public CuesOnDevice {
protected:
    int CountOf(const QByteArray &prefix) const
    {
        int count = 0;
        for (const QByteArray &target : fake.Targets())
            count += target.startsWith(prefix) ? 1 : 0;
        return count;
    }
};

TEST_F(WindowClosedUnderMessageTest, ItPollsNoMoreWhileItsStoreStillGetsItsReload)
{
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return CountOf(kMainPoll) >= 3; }, 15000)) << "the live column never polled";

    // A store the window sent, which the device answers only once the window has gone.
    FakeDevice::Held put = fake.Hold("/sdcard/shows/Demo/notes.txt", "PUT");
    auto *store = new ObjectStore(window, QStringLiteral("The notes"), page);
    store->ReloadWith(device.get(), QStringLiteral("LOAD CONFIG"));
    store->StoreFile(QStringLiteral("notes.txt"), "Front of house");
    ASSERT_TRUE(waitUntil([&] { return put.Waiting() == 1; }, 15000));

    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> closing = window;
    int pollsAfterClose = -1;
    int messagesUnder = -1;
    bool heldUnder = false;
    ui.whileMessageOpen = [&] {
        ui.whileMessageOpen = nullptr;
        // Closed while no poll is on its way: one sent before would still reach the device.
        EXPECT_TRUE(waitUntil([&] { return !page->Live().Poller().Outstanding(); }, 15000));
        closing->CloseWindow();
        heldUnder = platform::BlockingCalls::Holds(closing);
        const int polls = CountOf(kMainPoll);
        const int told = int(ui.messages.size());
        // The device's own status poll, which goes on for the Navigator, marks the time: two of them
        // span many of the live column's periods.
        const int status = CountOf(kStatusPoll);
        EXPECT_TRUE(waitUntil([&] { return CountOf(kStatusPoll) >= status + 2; }, 15000));
        pollsAfterClose = CountOf(kMainPoll) - polls;
        messagesUnder = int(ui.messages.size()) - told;
    };
    QTimer::singleShot(0, window, [&] {
        platform::MessageDialog dialog;
        dialog.message = QStringLiteral("Macro 1 could not be stored.");
        platform::Ui::Current().ShowMessage(dialog, closing);
    });
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }, 15000)) << "the window never went";
    window = nullptr;
    EXPECT_TRUE(heldUnder) << "the window went under the message";
    EXPECT_EQ(pollsAfterClose, 0) << "the closed window's live column went on polling";
    EXPECT_EQ(messagesUnder, 0) << "something was told over the closed window";

    // The device stores the file now: the reload follows it, though the window has gone.
    const int reloads = CountOf(kReload);
    put.Release();
    EXPECT_TRUE(waitUntil([&] { return CountOf(kReload) == reloads + 1; }, 15000)) << "the store lost its reload";
    EXPECT_EQ(server.ReadFile("shows/Demo/notes.txt"), QByteArray("Front of house"));
}

// Opens a message over window and, while it is up, closes the window under it; returns once the
// window has gone. What was sent to the device meanwhile is not waited for.
void CloseUnderMessage(EditorWindow *window)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> closing = window;
    bool heldUnder = false;
    ui.whileMessageOpen = [&] {
        ui.whileMessageOpen = nullptr;
        closing->CloseWindow();
        heldUnder = platform::BlockingCalls::Holds(closing);
    };
    QTimer::singleShot(0, window, [closing] {
        platform::MessageDialog dialog;
        dialog.message = QStringLiteral("Timer 1 could not be stored.");
        platform::Ui::Current().ShowMessage(dialog, closing);
    });
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }, 15000)) << "the window never went";
    EXPECT_TRUE(heldUnder) << "the window went under the message";
}

QByteArray TimerRecord(int64_t number, const QString &name)
{
    TimerResource timer;
    timer.resID = number;
    timer.name = name;
    timer.time = 8 * 3600;
    timer.activateAction = QStringLiteral("GO 1");
    return timer.StringValue();
}

class ClosedWindowRenumberTest : public NumberedPageTesting::NumberedPageTest<TimersEditorPanel> {
protected:
    ClosedWindowRenumberTest() : NumberedPageTest("timers", "timer") {}
    QByteArray CardRecord(int64_t number, const QString &name) const override { return TimerRecord(number, name); }

    // The requests for the show's files and the device's commands from the mark on, "METHOD target".
    QList<QByteArray> Since(qsizetype mark) const
    {
        QList<QByteArray> asked;
        for (qsizetype i = mark; i < fake.requests.size(); ++i) {
            const FakeDevice::Request &request = fake.requests.at(i);
            if (request.target.startsWith("/sdcard/shows/") || request.target.startsWith("/exe.cgi"))
                asked << request.method + ' ' + request.target;
        }
        return asked;
    }
};

// The store of a renumbered timer goes out, the card takes it, and its answer is lost as the window
// closes under a message: once the device answers again, what it holds is read, and the old file is
// deleted and the timers reloaded outside the closed window, which asks for nothing else.
TEST_F(ClosedWindowRenumberTest, AStoreReadBackAfterTheWindowClosedStillDeletesTheOldFileAndReloads)
{
    EditorWindow *window = OpenOnDevice({{3, "Exit Lights"}});
    ASSERT_TRUE(window);
    auto *page = ShowPage(window, "Timers", "TRIGGERS");
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->ObjectList->RowWithID(3, {}, 0) >= 0 && !page->LoadIndicator->isVisible(); },
                          15000));
    ASSERT_TRUE(SelectHeld(page, 3, [page] { return page->mTimer; }));
    ASSERT_FALSE(server.Exists(CardPath(9)));
    Retype(page->panelHeader->NumberField, "9");

    const QByteArray newFile = "/sdcard/" + CardPath(9).toUtf8();
    FakeDevice::Held put = fake.Hold(newFile, "PUT");
    fake.ScriptPut(newFile, FakeDevice::Reply::HalfBody("OK, and more besides"));
    QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return put.Waiting() == 1; }, 15000));
    // The card took the store as it was sent; only its answer will be lost.
    QByteArray sent;
    for (const FakeDevice::Request &request : fake.requests)
        if (request.method == "PUT" && request.target == newFile)
            sent = request.body;
    ASSERT_FALSE(sent.isEmpty());
    server.WriteFile(CardPath(9), sent);

    ASSERT_NO_FATAL_FAILURE(CloseUnderMessage(window));
    const qsizetype mark = fake.requests.size();
    put.Release();
    ASSERT_TRUE(waitUntil([&] { return !server.Exists(CardPath(3)) && Since(mark).contains("GET /exe.cgi?usr=-1&cmd=LOAD+TIMERS"); },
                          15000))
        << Since(mark).join(", ").toStdString();
    EXPECT_EQ(server.ReadFile(CardPath(9)), sent);
    const QByteArray oldFile = "/sdcard/" + CardPath(3).toUtf8();
    EXPECT_EQ(Since(mark), (QList<QByteArray>{"GET " + newFile, "DELETE " + oldFile,
                                              "GET /exe.cgi?usr=-1&cmd=LOAD+TIMERS"}));
}

class ClosedWindowStationTest : public testing::Test, protected ShowOnFakeDevice {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        StartCard();
        StartDevice();
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::Item(window, "Stations", "TRIGGERS") != nullptr; },
                              15000));
        window->activateWindow();
        window->SelectItemByName("Stations", "TRIGGERS");
        page = qobject_cast<StationsEditorPanel *>(EditorWindowTesting::CurrentPage(window));
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return page->CurrentStationID() == 0 && StationsPageRead(page); }, 15000));
        UserChoices::ChooseMenuRow(page->StationMenu(), 1);
        ASSERT_TRUE(waitUntil([&] { return page->CurrentStationID() == 1 && StationsPageRead(page); }, 15000));
    }
    void TearDown() override { CloseShow(); }

    // The station renamed and given another colour, which makes its layout again, and applied, with
    // the store of held answered only once the window has closed under a message; the requests that
    // came after, the device's status polls left out, once two of those have come since the store
    // was answered.
    QList<QByteArray> ApplyClosingOn(const QByteArray &held)
    {
        FakeDevice::Held put = fake.Hold(held, "PUT");
        SuperTextField *name = page->stationPanel()->NameField;
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, "Mine");
        UserChoices::ChooseMenuRow(page->stationPanel()->ColorMenu, 2);
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton, {}, QPoint(6, 6));
        EXPECT_TRUE(waitUntil([&] { return put.Waiting() == 1; }, 15000));
        CloseUnderMessage(window);
        const qsizetype mark = fake.requests.size();
        put.Release();
        EXPECT_TRUE(waitUntil([&] { return put.Waiting() == 0 && fake.inFlight.value(held) == 0; }, 15000));
        // Marks the time: two of the device's own status polls, which go on for the Navigator.
        const int status = int(fake.Targets("/get.cgi?req=ss").size());
        EXPECT_TRUE(waitUntil([&] { return int(fake.Targets("/get.cgi?req=ss").size()) >= status + 2; }, 15000));
        QList<QByteArray> asked;
        for (qsizetype i = mark; i < fake.requests.size(); ++i)
            if (!fake.requests[i].target.startsWith("/get.cgi?req="))
                asked << fake.requests[i].method + ' ' + fake.requests[i].target;
        return asked;
    }

    QPointer<EditorWindow> window;
    StationsEditorPanel *page = nullptr;
};

// A station's Apply whose last store is acknowledged only after the window closed under a message:
// the device still reloads its stations, once, and nothing else is asked for the closed window.
TEST_F(ClosedWindowStationTest, AnApplyWhoseLastStoreIsAnsweredAfterTheCloseStillReloadsTheStations)
{
    const QList<QByteArray> asked = ApplyClosingOn("/sdcard/shows/Demo/stations/1/html/0.layout");
    EXPECT_EQ(asked, QList<QByteArray>{"GET /exe.cgi?usr=-1&cmd=LOAD+STATIONS"});
    EXPECT_TRUE(server.ReadFile("shows/Demo/stations/1/station.cfg").contains("Mine"));
}

// One whose earlier store is answered after the close sends nothing more: the rest of its files were
// never sent, so the device keeps the stations it runs.
TEST_F(ClosedWindowStationTest, AnApplyCutShortByTheCloseSendsNothingMore)
{
    LogCapture log;
    const QList<QByteArray> asked = ApplyClosingOn("/sdcard/shows/Demo/stations/1/station.cfg");
    EXPECT_EQ(asked, QList<QByteArray>());
    // What was never sent reaches the log, each by name.
    QStringList unsent;
    for (const LogCapture::Line &line : log.lines)
        if (line.text.startsWith("the window closed before this station's file operation was sent:"))
            unsent << line.text;
    EXPECT_FALSE(unsent.isEmpty());
    // The files that follow the station's settings were to be decided once its record was stored.
    EXPECT_TRUE(std::any_of(unsent.cbegin(), unsent.cend(), [](const QString &line) {
        return line.contains("the files of stations/1/ that follow its settings");
    })) << unsent.join(u'\n').toStdString();
}

} // namespace
