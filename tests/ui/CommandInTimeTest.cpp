// Every command the user gives reaches the device within its time, or never. With the device frozen
// behind busy connections, a command whose time is up before one frees is never sent, also once the
// device runs again, and the user reads that it was not sent; one that went and whose answer the
// device holds past its time reached the device before the user was told that it may or may not
// have been carried out, and reaches it only that once.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "AdminTesting.h"
#include "CueStackReplies.h"
#include "CueTabTesting.h"
#include "DeviceMarker.h"
#include "EditorWindowTesting.h"
#include "PageHostStub.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "app/EditorWindow.h"
#include "app/NavigatorWindow.h"
#include "app/QVCommandField.h"
#include "app/QVDeviceListBox.h"
#include "app/SendCommandWindow.h"
#include "controls/SuperPushButton.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/HTTPRequests.h"
#include "device/TransportCodes.h"
#include "editors/cues/CueCapturePanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/macros/MacrosEditorPanel.h"
#include "editors/stations/TriggerPropertiesPanel.h"
#include "editors/timers/TimersEditorPanel.h"
#include "live/LogViewPanel.h"
#include "model/TriggerResource.h"
#include "panels/QVEditorPanel.h"
#include "panels/QVResourceListBox.h"
#include "platform/BevelButton.h"
#include "platform/MenuDispatcher.h"
#include "platform/TextField.h"

namespace {

// One minute, the device's request time outside the step being measured. It outlasts each single
// wait of 15000 ms, so neither loading nor the blocking requests run out of time during one.
constexpr int kLongMs = 60000;
// A command's time while the device is frozen behind busy connections: it is up long before any frees.
constexpr int kWaitingMs = 300;
// Long enough that the command reaches the device first even when this thread stalls.
constexpr int kUnansweredMs = 2000;
// Requests that take the connections and that the frozen device never answers.
const QByteArray kHeldTarget = "/get.cgi?req=cpu";
// Written out in full because the messages are compared word for word; Unsure() puts it after the
// lead.
const QString kTooLate = QStringLiteral("The device did not answer in time.");

// Decides both how the device is hindered and which outcome is expected. Cases() runs each sender
// under both values.
enum class Fault {
    WaitsPastItsTime, // every connection stays busy until the command's time is up
    Unanswered,       // the command goes, and the device holds its answer past the command's time
};

// Sender's functions take the fixture by reference and come before its definition.
class CommandInTimeTest;

// A place where the user gives a command, and what the user reads of it.
struct Sender {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    std::string name;
    // Opens what the user works in, while the device still answers.
    std::function<void(CommandInTimeTest &)> prepare;
    // Gives the command as the user does.
    std::function<void(CommandInTimeTest &)> give;
    // What the user reads of its outcome in the command line; none until told there. Unset for a
    // command told in a message over its window.
    std::function<std::optional<QString>(CommandInTimeTest &)> line = {};
    // The beginning of the encoded request, which Arrived() compares with what reached the device.
    QByteArray target;
    // What must never reach the device when the command was not sent: the command and what follows it.
    QByteArray never;
    // The full text expected. For a message that is the lead and the explanation with one space
    // between them.
    QString notSent;
    QString unsure;
    // What the user does afterwards (letting go of a button held); none when nothing.
    std::function<void(CommandInTimeTest &)> end = {};
};

// A page of the editor window listing numbered records, with its run marks.
template <class Page> Page *ShowNumbered(EditorWindow *window, const QString &item, const QString &section, int rows)
{
    window->SelectItemByName(item, section);
    // Null when the page now showing is of another type, which the callers take as a failure.
    auto *page = qobject_cast<Page *>(EditorWindowTesting::CurrentPage(window));
    if (!page)
        return nullptr;
    // Ready means the exact number of rows, the column of run marks visible, and no row still
    // loading. The row counts passed in have to match the show on the fake device, such as 2
    // macros or 3 timers.
    const bool ready = waitUntil(
        [&] {
            if (page->ObjectList->ListCount() != rows || !page->LiveColumnVisible())
                return false;
            for (int row = 0; row < rows; ++row)
                if (page->ObjectList->rowData(row)->loading)
                    return false;
            return true;
        },
        15000);
    return ready ? page : nullptr;
}

// The record's run mark clicked: the pointer over it, pressed and released there.
template <class Page> void ClickRunMark(Page *page, int64_t number)
{
    QVResourceListBox *list = page->ObjectList;
    // The number is not the row: timer 5 stands in a list of three rows. A failed assertion here
    // returns from this helper alone; the test notices through ASSERT_NO_FATAL_FAILURE around
    // `give`.
    const int row = list->RowWithID(number, {}, 0);
    ASSERT_GE(row, 0);
    // The middle of the cell in column 0. With a heading of 20 and rows of 18 pixels, row 2 would
    // start at 20 + 2 * 18 = 56 and be clicked near 65.
    const QPoint at =
        QRect(list->ColumnLeft(0), list->HeadingHeight() + row * list->DefaultRowHeight(), list->ColumnWidth(0),
              list->DefaultRowHeight())
            .center();
    QWidget *viewport = list->viewport();
    // The move comes first, so that the pointer is on the mark when the button goes down. The
    // third value is the set of buttons held after the event, and so is empty again for the
    // release.
    for (const auto &[type, button, held] :
         {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons()},
          std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons()}}) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

// A page host for the station panels: the show the device runs.
class StationHost : public PageHostStub {
public:
    // The same path the editor window is opened with in SetUp.
    QString showPath() const override { return QStringLiteral("shows/Demo/"); }
    QStringList stackList() const override { return {}; }
    QStringList zoneList() const override { return {}; }
};

// Owns the requests that block the connections. It ignores answers; its purpose is to be the
// listener by which Thaw can withdraw them all.
class HeldListener : public QObject, public QVHTTPListener {
public:
    void HTTP_ReceiveResponse(const QByteArray &, qint64, const QVariant &, qint64) override {}
};

// The parameter holds a sender's index in Senders() and the fault to run it under.
class CommandInTimeTest : public testing::TestWithParam<std::tuple<size_t, Fault>>, protected ShowOnFakeDevice {
public:
    using ShowOnFakeDevice::device;
    using ShowOnFakeDevice::fake;

    void SetUp() override
    {
        UiTesting::CloseAllWindows();
        ScriptedUi::Instance().Reset();
        // The application object is shared with other tests, so its discovery settings are kept
        // here and put back in TearDown.
        savedDiscovery = UiTesting::TheApp().discovery;
        UiTesting::TheApp().discovery.port = AdminTesting::FreeAdminUdpPort();
        StartCard();
        StartDevice();
        // The replies are scripted before the window opens, because it starts asking the device as
        // it loads.
        fake.Script("/get.cgi?req=csi", CueStackReplies::CueStack({}));
        fake.Script(kHeldTarget, FakeDevice::Reply::Silent());
        device->SetHTTPTimeout(kLongMs);
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        ASSERT_TRUE(waitUntil([&] { return window->config() != nullptr; }, 15000));
        // A plain parent window for the capture, station and log panels, which are tested outside
        // the editor window.
        host = std::make_unique<QWidget>();
        host->resize(640, 700);
        host->show();
    }
    void TearDown() override
    {
        // The stop case sets this state by hand. It is cleared so that the panel is not closed as
        // if a recording were running.
        if (capture)
            capture->mRecordState = 0;
        // Station and capture are children of the host but owned by smart pointers, so they go
        // before it; the host would otherwise delete them first and the pointers a second time.
        // The device goes last, since the panels hold plain pointers to it.
        ScriptedUi::Instance().CloseWindows([this] {
            station.reset();
            capture.reset();
            host.reset();
            EditorWindowTesting::CloseEditorWindows();
            UiTesting::CloseAllWindows();
            device.reset();
        });
        UiTesting::TheApp().discovery = savedDiscovery;
        PutBackApp();
    }

    // Every connection to the device taken by a request it has and never answers.
    void Freeze()
    {
        // One request for each connection, which leaves none for the command.
        for (int i = 0; i < HTTPRequests::kConnections; ++i)
            device->RequestCPUInfo(&frozen, i);
        // Until all of them are at the device a connection may still be free, and the command
        // could go out in time.
        ASSERT_TRUE(waitUntil([&] { return fake.inFlight.value(kHeldTarget) == HTTPRequests::kConnections; }, 15000));
    }
    // The fake never answers these requests, so the connections are freed by withdrawing them.
    void Thaw() { device->DequeueRequestsForListener(&frozen); }

    // Counts repeats as well, so a result of 1 also shows that the command was not sent twice.
    int Arrived(const QByteArray &prefix) const
    {
        int count = 0;
        for (const QByteArray &target : fake.Targets())
            count += target.startsWith(prefix) ? 1 : 0;
        return count;
    }
    // The message the user was shown after the first `before`, lead and explanation.
    std::optional<QString> MessageAfter(qsizetype before) const
    {
        const ScriptedUi &ui = ScriptedUi::Instance();
        // Messages count from 0, so `before` is also the index of the first new one: with 2
        // earlier messages, a third is read at index 2.
        if (ui.messages.size() <= before)
            return std::nullopt;
        // Joined just as in NotDone() and Unsure(), so the texts can be compared directly.
        return ui.messages[before].message + u' ' + ui.messages[before].explanation;
    }

    EditorWindow *window = nullptr;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<CueCapturePanel> capture;
    CueTabTesting::HostWindow captureHost;
    StationHost stationHost;
    std::unique_ptr<QVEditorPanel> station;
    // A child of the station panel, and deleted together with it.
    TriggerPropertiesPanel *trigger = nullptr;
    // The device may hold requests for this listener until TearDown resets it. As a member the
    // listener outlives that.
    HeldListener frozen;
    qsizetype messagesBefore = 0;
    DiscoveryEndpoint savedDiscovery;
};

QString NotDone(const QString &lead)
{
    // The explanation comes from the program's own error text, so a sender spells out just its
    // lead.
    return lead + u' ' + DeviceErrorText(DeviceCodes::NoConnectionInTime);
}

QString Unsure(const QString &lead)
{
    return lead + u' ' + kTooLate;
}

template <class Page> Page *Current(CommandInTimeTest &t)
{
    // The page is looked up again on each call, not remembered from `prepare`, and is null if
    // another kind of page is showing.
    return qobject_cast<Page *>(EditorWindowTesting::CurrentPage(t.window));
}

void OpenCaptureTab(CommandInTimeTest &t)
{
    // Set before the panel is built, so that the panel finds a running show from the start.
    t.captureHost.runsShow = true;
    // One host object fills both host parameters. The two periods are a minute each, which keeps
    // the panel's regular work out of a test's waits.
    t.capture = std::make_unique<CueCapturePanel>(true, t.device.get(), QStringLiteral("Main"), &t.captureHost, &t.captureHost,
                                                  t.host.get(), CueCapturePanel::Periods{kLongMs, kLongMs});
    t.capture->show();
    // Cue 8 has 1 in its mask, and the record command expected below names Stream 1.
    t.capture->CopyToFields(CueTabTesting::Data(CueTabTesting::Cue(8, CueTabTesting::Mask({1}))), false);
}

// The text as the user reads it. In the request the quotes become %22 and the space "+", while the
// 48 hyphens stay as they are.
const QString kLogMark = QStringLiteral("LOG \"") + QString(48, u'-') + u'"';

const std::vector<Sender> &Senders()
{
    // Built on first use and then kept, so the indices made by Cases() and the reference held by
    // the test go on meaning the same senders.
    static const std::vector<Sender> senders{
        {.name = "CommandLine",
         .prepare =
             [](CommandInTimeTest &t) {
                 ASSERT_TRUE(waitUntil([&] { return t.window->CommandField()->isVisible(); }, 15000));
             },
         .give =
             [](CommandInTimeTest &t) {
                 // The click gives the field the focus before the keys, as a user would.
                 QVCommandField *field = t.window->CommandField();
                 QTest::mouseClick(field, Qt::LeftButton);
                 QTest::keyClicks(field, QStringLiteral("GO 5"));
                 QTest::keyClick(field, Qt::Key_Return);
             },
         .line = [](CommandInTimeTest &t) -> std::optional<QString> {
             QVCommandField *field = t.window->CommandField();
             for (int i = 1; i < QVCommandField::kLineCount; ++i)
                 if (field->Line(i).command == "GO 5" && !field->Line(i).response.isEmpty())
                     return field->Line(i).response;
             return std::nullopt;
         },
         .target = "/exe.cgi?usr=0&cmd=GO+5",
         .never = "/exe.cgi?usr=0&cmd=GO+5",
         .notSent = "Not sent: the device was busy with earlier requests until its time was up.",
         .unsure = "The command may or may not have been carried out: no answer came from the device."},
        {.name = "SendCommand",
         .prepare =
             [](CommandInTimeTest &t) {
                 NavigatorWindow *navigator = NavigatorWindow::Instance();
                 navigator->AddBrevantToList(t.device, false);
                 QVDeviceListBox *list = navigator->DeviceList();
                 // The device has to be in the list and selected before the menu item is chosen in
                 // `give`.
                 list->setSelectedRow(list->RowForDevice(t.device.get()));
                 navigator->activateWindow();
             },
         .give =
             [](CommandInTimeTest &) {
                 ASSERT_TRUE(platform::MenuDispatcher::Choose(QStringLiteral("BrevantSendCommand"),
                                                              NavigatorWindow::Instance()));
                 SendCommandWindow *sheet = SendCommandWindow::Instance();
                 // The sheet must be on screen before keys and clicks are sent to it.
                 ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
                 QTest::keyClicks(sheet->CmdField(), QStringLiteral("GO 1"));
                 QTest::mouseClick(sheet->SendButton(), Qt::LeftButton);
             },
         .target = "/exe.cgi?usr=-1&cmd=GO+1",
         .never = "/exe.cgi?usr=-1&cmd=GO+1",
         .notSent = NotDone("The command could not be sent to \"Rack\"."),
         .unsure = Unsure("The command may or may not have been carried out: no answer came from \"Rack\".")},
        {.name = "MacroRunMark",
         .prepare =
             [](CommandInTimeTest &t) {
                 ASSERT_TRUE(ShowNumbered<MacrosEditorPanel>(t.window, "Macros", "RESOURCES", 2));
             },
         .give =
             [](CommandInTimeTest &t) {
                 // Checked before the page is used, because Current() may return null.
                 ASSERT_TRUE(Current<MacrosEditorPanel>(t));
                 ClickRunMark(Current<MacrosEditorPanel>(t), 1);
             },
         .target = "/exe.cgi?usr=-1&cmd=M1",
         .never = "/exe.cgi?usr=-1&cmd=M1",
         .notSent = NotDone("Macro 1 could not be run."),
         .unsure = Unsure("Macro 1 may or may not have been run: no answer came from the device.")},
        {.name = "TimerAction",
         .prepare =
             [](CommandInTimeTest &t) {
                 ASSERT_TRUE(ShowNumbered<TimersEditorPanel>(t.window, "Timers", "TRIGGERS", 3));
             },
         .give =
             [](CommandInTimeTest &t) {
                 ASSERT_TRUE(Current<TimersEditorPanel>(t));
                 // Timer 5 is run through its own action, GO 1, and that is the command the device
                 // gets.
                 ClickRunMark(Current<TimersEditorPanel>(t), 5);
             },
         .target = "/exe.cgi?usr=-1&cmd=GO+1",
         .never = "/exe.cgi?usr=-1&cmd=GO+1",
         .notSent = NotDone("The action of timer 5 could not be run."),
         .unsure = Unsure("The action of timer 5 may or may not have been run: no answer came from the device.")},
        {.name = "PlayButton",
         .prepare =
             [](CommandInTimeTest &t) {
                 // The stack has to be listed under Cues before it can be selected by name.
                 ASSERT_TRUE(waitUntil(
                     [&] { return EditorWindowTesting::Children(t.window, "Cues").contains(QStringLiteral("Main")); },
                     15000));
                 t.window->SelectItemByName(QStringLiteral("Main"), QStringLiteral("Cues"));
                 CuesEditorPanel *page = Current<CuesEditorPanel>(t);
                 ASSERT_TRUE(page);
                 ASSERT_TRUE(waitUntil([&] { return page->ObjectList()->ListCount() == 2; }, 15000));
             },
         .give =
             [](CommandInTimeTest &t) {
                 CuesEditorPanel *page = Current<CuesEditorPanel>(t);
                 ASSERT_TRUE(page);
                 QWidget *viewport = page->ObjectList()->viewport();
                 const int height = page->ObjectList()->DefaultRowHeight();
                 // The play button of cue 1, the first row: the pointer comes over it and clicks.
                 const QPoint at(10, page->ObjectList()->HeadingHeight() + height / 2);
                 // The pointer starts one row lower and then moves onto the first row, so the list
                 // sees it arrive there before the press.
                 QTest::mouseMove(viewport, at + QPoint(0, height));
                 QTest::mouseMove(viewport, at);
                 QTest::mousePress(viewport, Qt::LeftButton, {}, at);
                 QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
             },
         .target = "/exe.cgi?usr=-1&cmd=P1+STACK+%22Main%22+Q1G",
         .never = "/exe.cgi?usr=-1&cmd=P1+STACK",
         .notSent = NotDone("The command \"P1 STACK \"Main\" Q1G\" was not carried out."),
         .unsure = Unsure("The command \"P1 STACK \"Main\" Q1G\" may or may not have been carried out: no answer "
                          "came from the device.")},
        {.name = "RecordStart",
         .prepare = OpenCaptureTab,
         .give = [](CommandInTimeTest &t) { t.capture->RecordButton()->click(); },
         .target = "/exe.cgi?usr=-1&cmd=Update+Stack+%22Main%22+Stream+1",
         .never = "/exe.cgi?usr=-1&cmd=Update+Stack",
         .notSent = NotDone("The recording could not be started."),
         .unsure = Unsure("The recording may or may not have been started: no answer came from the device.")},
        {.name = "RecordStop",
         .prepare = OpenCaptureTab,
         .give =
             [](CommandInTimeTest &t) {
                 // Makes the panel believe that a recording runs, so the click asks to stop. No
                 // recording has to be started for it.
                 t.capture->mRecordState = 1;
                 t.capture->RecordButton()->click();
             },
         .target = "/exe.cgi?usr=-1&cmd=Record+Stop",
         .never = "/exe.cgi?usr=-1&cmd=Record+Stop",
         .notSent = NotDone("The device could not be told to stop recording."),
         .unsure = Unsure("The recording may or may not have been stopped: no answer came from the device."),
         .end = [](CommandInTimeTest &t) { t.capture->mRecordState = 0; }},
        {.name = "StationButtonTest",
         .prepare =
             [](CommandInTimeTest &t) {
                 t.station = std::make_unique<QVEditorPanel>(t.host.get());
                 t.station->SetDevice(t.device.get());
                 // Device and host are set before the trigger panel is created inside the station
                 // panel.
                 t.station->SetHost(&t.stationHost);
                 t.station->resize(420, 700);
                 t.trigger = new TriggerPropertiesPanel(t.station.get());
                 t.station->Visible(true);
                 auto button = std::make_shared<TriggerResource>(4);
                 t.trigger->CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(button)), false);
                 // Both numbers end up in the command: STATION 2 BUTTON 4 PRESS.
                 t.trigger->stationID = 2;
                 t.trigger->resID = 4;
                 t.trigger->SystemStatusChanged({}, true);
             },
         // Pressed and held: the device's button stays down until the user lets go.
         .give =
             [](CommandInTimeTest &t) {
                 // Just the press; the release is left to `end`. The `never` text below stops
                 // before PRESS, so a release sent after a press that never went would be counted
                 // too.
                 QTest::mousePress(t.trigger->TestButton, Qt::LeftButton, {}, QPoint(10, 10));
             },
         .target = "/exe.cgi?usr=-1&cmd=STATION+2+BUTTON+4+PRESS",
         .never = "/exe.cgi?usr=-1&cmd=STATION+2+BUTTON+4",
         .notSent = NotDone("The button could not be pressed on the device."),
         .unsure = Unsure("The button may or may not have been pressed on the device: no answer came from the device."),
         .end =
             [](CommandInTimeTest &t) {
                 // Runs once the outcome has been told, and after the thaw or the release of the
                 // held answer.
                 QTest::mouseRelease(t.trigger->TestButton, Qt::LeftButton, {}, QPoint(10, 10));
             }},
        {.name = "LogMark",
         .prepare =
             [](CommandInTimeTest &t) {
                 // Owned by the host, which deletes it in TearDown. `give` finds it again by its
                 // type.
                 auto *log = new LogViewPanel(t.host.get());
                 log->SetDevice(t.device.get());
                 log->Visible(true);
             },
         .give =
             [](CommandInTimeTest &t) {
                 auto *log = t.host->findChild<LogViewPanel *>();
                 ASSERT_TRUE(log);
                 QTest::mouseClick(log->MarkButton, Qt::LeftButton);
             },
         .target = "/exe.cgi?usr=-1&cmd=LOG+%22" + QByteArray(48, '-') + "%22",
         .never = "/exe.cgi?usr=-1&cmd=LOG",
         .notSent = NotDone("The command \"" + kLogMark + "\" was not carried out."),
         .unsure = Unsure("The command \"" + kLogMark +
                          "\" may or may not have been carried out: no answer came from the device.")},
    };
    return senders;
}

TEST_P(CommandInTimeTest, ReachesTheDeviceInItsTimeOrNeverAndTheUserIsToldWhich)
{
    const Sender &sender = Senders()[std::get<0>(GetParam())];
    const Fault fault = std::get<1>(GetParam());
    // A failed assertion inside `prepare` leaves only that function, so the macro is needed to end
    // the test here.
    ASSERT_NO_FATAL_FAILURE(sender.prepare(*this));
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    ScriptedUi &ui = ScriptedUi::Instance();

    // Declared outside the branch because the hold must last until the answer is released further
    // down.
    std::optional<FakeDevice::Held> held;
    if (fault == Fault::WaitsPastItsTime) {
        // The connections are taken while the long time still applies, and the short one is set
        // afterwards for the command. In the other order the blocking requests would themselves
        // run out after 300 ms and free their connections.
        ASSERT_NO_FATAL_FAILURE(Freeze());
        device->SetHTTPTimeout(kWaitingMs);
    } else {
        // Held before the command is given, so its answer cannot come back in time.
        held = fake.Hold("/exe.cgi");
        device->SetHTTPTimeout(kUnansweredMs);
    }
    // Read just before the command, so messages shown during preparation are left out.
    messagesBefore = ui.messages.size();
    ASSERT_NO_FATAL_FAILURE(sender.give(*this));
    // Told in the command line, or in a message over the window: the first since the command was given.
    const auto toldNow = [&] { return sender.line ? sender.line(*this) : MessageAfter(messagesBefore); };
    std::optional<QString> told;
    // The condition also stores the text, which keeps the first thing the user read for the
    // comparison at the end.
    ASSERT_TRUE(waitUntil([&] { return (told = toldNow()).has_value(); }, 15000));
    // Counted at the moment the user is told, before anything is freed. This shows whether the
    // command was already at the device by then.
    const int arrivedWhenTold = Arrived(sender.target);
    // The marker requests below need the long time again; with 300 ms they could run out
    // themselves.
    device->SetHTTPTimeout(kLongMs);

    if (fault == Fault::WaitsPastItsTime) {
        EXPECT_EQ(*told, sender.notSent);
        EXPECT_EQ(arrivedWhenTold, 0);
        // The device runs again: the connections free, and nothing of the command follows.
        Thaw();
        if (sender.end)
            sender.end(*this);
        // A marker answered after the thaw gives a command still in the queue its chance to arrive
        // before the count is taken.
        ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
        EXPECT_EQ(Arrived(sender.never), 0) << "not even once the device ran again";
    } else {
        EXPECT_EQ(*told, sender.unsure);
        EXPECT_EQ(arrivedWhenTold, 1) << "it reached the device within its time";
        held->Release();
        // The held answer has now been let go, long after the user was told.
        ASSERT_TRUE(waitUntil([&] { return held->Waiting() == 0; }));
        if (sender.end)
            sender.end(*this);
        ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
        // Compares with the full command and not with `never`, because letting go of the station
        // button may send a further command here.
        EXPECT_EQ(Arrived(sender.target), 1) << "once";
    }
    // Calls still queued are run first, so a late change or a second message would show in the
    // checks below.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(toldNow(), told) << "nothing changes what the user was told";
    // A sender told in the command line must raise no message at all; the others raise exactly
    // one.
    EXPECT_EQ(ui.messages.size() - messagesBefore, sender.line ? 0 : 1) << "told once: " << ui.LastMessage().toStdString();
}

std::vector<std::tuple<size_t, Fault>> Cases()
{
    std::vector<std::tuple<size_t, Fault>> cases;
    // Two cases for each sender; the nine senders give 18.
    for (size_t i = 0; i < Senders().size(); ++i) {
        cases.emplace_back(i, Fault::WaitsPastItsTime);
        cases.emplace_back(i, Fault::Unanswered);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Senders, CommandInTimeTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<std::tuple<size_t, Fault>> &info) {
                             // Gives names such as "CommandLine_WaitsPastItsTime". The suffix
                             // keeps the two cases of one sender apart, as test names must not
                             // repeat.
                             return Senders()[std::get<0>(info.param)].name +
                                    (std::get<1>(info.param) == Fault::WaitsPastItsTime ? "_WaitsPastItsTime"
                                                                                        : "_Unanswered");
                         });

} // namespace
