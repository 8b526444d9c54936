// Every place in the program that gives the device a command, in one table: the rows are checked
// against every call of the command interface that tools/command-senders.py finds in the sources, so a
// sender added later fails here until it has a row. Each row gives its command as the user does and
// reads what the user is told, for the three ways a command is lost: never sent (the device frozen
// behind busy connections until the command's time is up: it never reaches the device, also once the
// device runs again, and the user reads that it was not sent), sent and not answered (the device
// holds its answer past the time-out: the command reached the device once, and the user reads that it
// may or may not have been carried out) and refused (an error page).
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "AdminTesting.h"
#include "CueStackReplies.h"
#include "CueTabTesting.h"
#include "DeviceMarker.h"
#include "EditorWindowTesting.h"
#include "PageHostStub.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "StationFormPage.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "admin/UploadShowWindow.h"
#include "app/EditorWindow.h"
#include "app/EditorWindowRequests.h"
#include "app/NavigatorWindow.h"
#include "app/QVCommandField.h"
#include "app/QVDeviceListBox.h"
#include "app/RenameShowWindow.h"
#include "app/SendCommandWindow.h"
#include "controls/ColorPropertyButton.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperListBox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "controls/rules/QVRulePart.h"
#include "controls/rules/QVRuleView.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/HTTPRequests.h"
#include "device/QVHTTPSocket.h"
#include "device/TransportCodes.h"
#include "editors/cues/CueCapturePanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/groups/GroupsEditorPanel.h"
#include "editors/macros/MacroPropertiesPanel.h"
#include "editors/macros/MacrosEditorPanel.h"
#include "editors/settings/GeneralEditorPanel.h"
#include "editors/settings/IndicatorsSettingsPanel.h"
#include "editors/settings/TimecodeSettingsPanel.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "editors/timers/TimerPanelHeader.h"
#include "editors/timers/TimersEditorPanel.h"
#include "editors/variables/VariablesEditorPanel.h"
#include "live/LogDebugWindow.h"
#include "live/LogViewPanel.h"
#include "live/QVZonesView.h"
#include "live/TimecodeViewPanel.h"
#include "model/TriggerResource.h"
#include "panels/QVEditorPanel.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "platform/BevelButton.h"
#include "platform/Dialogs.h"
#include "platform/MenuDispatcher.h"
#include "platform/RadioButton.h"
#include "platform/TextField.h"

namespace {

// One minute, four times the 15000 ms that the waits below allow. A wait therefore fails the test
// before the clock could end a command, and a command's time runs out only where the test makes
// it.
constexpr int kLongMs = 60000;
// A command's time while the device is frozen behind busy connections: it is up long before any frees.
constexpr int kWaitingMs = 300;
// Requests that take the connections and that the frozen device never answers.
const QByteArray kHeldTarget = "/get.cgi?req=cpu";
// What the user reads of a command the device did not answer in time, and of one it refused with an
// error page.
const QString kTooLate = QStringLiteral("The device did not answer in time.");
// Joined by Words to a row's notDone text, and by the rows that name the device in their own
// wording. The CommandLine row does not use it: its refusal reads "Error: 500".
const QString kErrorPage = QStringLiteral("An internal error occurred on the device.");

// The order counts: CaseName uses the value as an index into its array of suffixes, so a fault
// added or moved here needs the same change there and in the list of Cases.
enum class Fault {
    WaitsPastItsTime, // every connection stays busy until the command's time is up: never sent
    Unanswered,       // the command goes, and the device holds its answer past the command's time
    Refused,          // the device answers the command with an error page
};

// Declared ahead because the functions in Sender take the fixture by reference, while the fixture
// itself comes further down.
class CommandSendersTest;

// What the user reads of a lost command, fault by fault.
struct Told {
    // The rows fill these three by position, so notSent, unsure and refused must keep this order;
    // swapped, a row would compile and compare the wrong texts.
    QString notSent;
    QString unsure;
    QString refused;
};

// A place where the user gives a command, and what the user reads of it.
struct Sender {
    // First half of the test's name, before the fault's suffix. GoogleTest wants such names unique
    // and made of letters, digits and underscores, so a row with a space or a name already taken
    // would not register.
    std::string name;
    // The function whose call of the command interface gives it, as tools/command-senders.py names it.
    std::string site;
    // Opens what the user works in, while the device still answers.
    std::function<void(CommandSendersTest &)> prepare;
    // Gives the command as the user does.
    std::function<void(CommandSendersTest &)> give;
    // What reaches the device, or the start of it.
    QByteArray target;
    // What must never reach the device when the command was not sent: the command and what follows it.
    QByteArray never;
    // Compared whole with what the user read: for a message that is its lead, one space and its
    // explanation, for the command line the response alone.
    Told told;
    // What the user reads of its outcome in the command line; none until told there. Unset for a
    // command told in a message.
    std::function<std::optional<QString>(CommandSendersTest &)> line = {};
    // What the user does afterwards (letting go of a button held); none when nothing.
    std::function<void(CommandSendersTest &)> end = {};
};

// A command told as DeviceCommand tells one: notDone for a refusal and for one never sent, unsure
// for one without an answer; each followed by why.
Told Words(const QString &notDone, const QString &unsure)
{
    // With "The recording could not be started." as notDone, the refused text becomes "The
    // recording could not be started. An internal error occurred on the device." The first and
    // last texts share that lead and differ only in the reason that follows it.
    return {notDone + u' ' + DeviceErrorText(DeviceCodes::NoConnectionInTime), unsure + u' ' + kTooLate,
            notDone + u' ' + kErrorPage};
}

// The path of a command's target, which a hold or an error page is scripted for.
QByteArray PathOf(const QByteArray &target)
{
    // "/exe.cgi?usr=0&cmd=GO+5" gives "/exe.cgi". Each target in the table has a question mark,
    // which this relies on.
    return target.left(target.indexOf('?'));
}

// A page of the editor window listing numbered records, with its run marks.
template <class Page> Page *ShowNumbered(EditorWindow *window, const QString &item, const QString &section, int rows)
{
    // Gives null when the item opens a page of another class or when the list is not ready within
    // 15 seconds; the rows assert on the result. rows is the number of records the demo show has
    // for that page, such as 2 macros or 3 timers, so a record added to that show changes the
    // count here too.
    window->SelectItemByName(item, section);
    auto *page = qobject_cast<Page *>(EditorWindowTesting::CurrentPage(window));
    if (!page)
        return nullptr;
    // The clicks that follow are aimed by row and column geometry. They need the complete list,
    // its column of run marks visible and no row still to be read, or they could land on a row
    // that is not yet what the test means.
    const bool ready = waitUntil(
        [&] {
            // The count is compared before the rows are looked at, so the loop below never asks
            // for a row the list does not have yet.
            if (page->ObjectList->ListCount() != rows || !page->Columns->LiveVisible())
                return false;
            for (int row = 0; row < rows; ++row)
                if (page->ObjectList->rowData(row)->loading || page->ObjectList->rowData(row)->dirty)
                    return false;
            return true;
        },
        15000);
    return ready ? page : nullptr;
}

// A point inside the row of number on the list, in its viewport, column's cell.
QPoint RowPoint(QVResourceListBox *list, int64_t number, int column)
{
    // A number that is not on the list gives the point (-1, -1), and the callers assert that x is
    // not negative before they click.
    const int row = list->RowWithID(number, {}, 0);
    if (row < 0)
        return {-1, -1};
    // A row outside the visible part is scrolled to first, since a point computed for it would lie
    // outside the viewport. A row already in view leaves the list where it is.
    if (row < list->ScrollPosition() || row >= list->ScrollPosition() + list->VisibleRowCount())
        list->SetScrollPosition(row);
    // The cell's rectangle in viewport coordinates, counted from the scroll position: row 4 of a
    // list scrolled to 3 starts one row height below the heading. The middle of the cell keeps the
    // click away from its borders.
    return QRect(list->ColumnLeft(column),
                 list->HeadingHeight() + (row - list->ScrollPosition()) * list->DefaultRowHeight(),
                 list->ColumnWidth(column), list->DefaultRowHeight())
        .center();
}

// The record's run mark clicked: the pointer over it, pressed and released there.
void ClickRunMark(QVResourceListBox *list, int64_t number)
{
    // Column 0 holds the run marks, while ChooseRecord clicks in column 2; the same row clicked
    // there is chosen and not run.
    const QPoint at = RowPoint(list, number, 0);
    // An assertion that fails here leaves this function only. The test body wraps give in
    // ASSERT_NO_FATAL_FAILURE, which is what stops the test.
    ASSERT_GE(at.x(), 0);
    QWidget *viewport = list->viewport();
    // The move comes first with no button, so the list knows the pointer is over the mark before
    // the press. As Qt has it, the press reports the left button among those held and the release
    // no longer does, though both name it as their cause.
    for (const auto &[type, button, held] :
         {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons()},
          std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons()}}) {
        // Sent and not posted: the list has handled all three events by the time this function
        // returns.
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

// The record chosen on its page's list, clicked on its name, once its pane shows it.
void ChooseRecord(QVResourceListBox *list, int64_t number)
{
    // The click only asks for the record. The callers then wait for its pane themselves, TestMacro
    // for an enabled Test button and ReloadAfterAStore for the name "Dusk" in the field.
    const QPoint at = RowPoint(list, number, 2);
    ASSERT_GE(at.x(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// A page host for the station panels: the show the device runs.
class StationHost : public PageHostStub {
public:
    // The same path as the editor window is opened with in SetUp.
    QString showPath() const override { return QStringLiteral("shows/Demo/"); }
    QStringList stackList() const override { return {}; }
    QStringList zoneList() const override { return {}; }
};

// Stands for whoever asked for the requests that freeze the device. It ignores any response, and
// because no other request uses it, Thaw can take back those requests by naming this listener.
class HeldListener : public QObject, public QVHTTPListener {
public:
    void HTTP_ReceiveResponse(const QByteArray &, qint64, const QVariant &, qint64) override {}
};

// The parameter is a row's index in Senders() and the fault it meets. The using lines turn
// protected members of the base into public ones, since the lambdas in the table are not members
// of the fixture and still need the device, the fake and its server.
class CommandSendersTest : public testing::TestWithParam<std::tuple<size_t, Fault>>, protected ShowOnFakeDevice {
public:
    using ShowOnFakeDevice::device;
    using ShowOnFakeDevice::fake;
    using ShowOnFakeDevice::server;

    // A fatal failure in here skips the test body but still runs TearDown, which therefore has to
    // cope with a host or window that was never made.
    void SetUp() override
    {
        // The scripted answers and the Navigator are reached through Instance() and outlive a
        // single test, so whatever an earlier test left open or queued is cleared before anything
        // new starts.
        UiTesting::CloseAllWindows();
        ScriptedUi::Instance().Reset();
        // Kept before the port is replaced, as the application object is shared by the tests;
        // TearDown writes it back.
        savedDiscovery = UiTesting::TheApp().discovery;
        UiTesting::TheApp().discovery.port = AdminTesting::FreeAdminUdpPort();
        StartCard();
        StartDevice();
        // Scripted before the window opens, so its first requests already find their answers.
        fake.Script("/get.cgi?req=csi", CueStackReplies::CueStack({}));
        // Set up here but without effect until Freeze sends requests to this target; from then on
        // each of them occupies its connection for good.
        fake.Script(kHeldTarget, FakeDevice::Reply::Silent());
        // The ordinary answer to the /set.cgi commands. In the refused case of such a row the test
        // body scripts an error page for the same path.
        fake.Script("/set.cgi", QByteArray("OK"));
        // Long enough that no request of the preparation is cut off, and that a held command stays
        // under way until RunOutTimeOf ends it.
        device->SetHTTPTimeout(kLongMs);
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        // The window has a configuration once it has read the show; before that its pages have
        // nothing to list.
        ASSERT_TRUE(waitUntil([&] { return window->config() != nullptr; }, 15000));
        // A plain widget for the panels that rows open by themselves, outside the editor window:
        // the capture tab, the station's button, the log, the timecode view and the zones.
        host = std::make_unique<QWidget>();
        host->resize(640, 700);
        host->show();
    }
    // Also runs after a test that stopped half way, so each step has to work whether or not its
    // row got as far as creating the object.
    void TearDown() override
    {
        // RecordStop sets the state by hand and clears it in its end step, which a failed
        // assertion would skip. Here it is cleared in any case before the panel goes.
        if (capture)
            capture->mRecordState = 0;
        // The order is needed. The station form and the capture panel were built on host and are
        // owned by pointers of their own, so they go before it: a Qt parent deletes its children,
        // and the owning pointers would delete them again. The device goes last, because panels
        // and views were given it as a plain pointer.
        ScriptedUi::Instance().CloseWindows([this] {
            // Null when the sheet is already gone or was never opened, and deleting null does
            // nothing.
            delete upload.data();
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
        // As many requests as there are connections, with i to tell them apart. A command given
        // after them finds no connection free and has to wait its turn.
        for (int i = 0; i < HTTPRequests::kConnections; ++i)
            device->RequestCPUInfo(&frozen, i);
        // Waits until the fake has received all of them. Going on after sending alone could let
        // the command slip into a connection that was not taken yet.
        ASSERT_TRUE(waitUntil([&] { return fake.inFlight.value(kHeldTarget) == HTTPRequests::kConnections; }, 15000));
    }
    // Takes back the requests made for the frozen listener, which are those of Freeze and no
    // others, so their connections become free for whatever waits behind them.
    void Thaw() { device->DequeueRequestsForListener(&frozen); }

    // Runs out the time of the command under way to target, as its time-out would: the test, not
    // the clock, decides that the device's answer comes too late. False when no such command waits.
    [[nodiscard]] bool RunOutTimeOf(const QByteArray &target) const
    {
        // A socket's URL is compared in two parts, the device's address and then the target, so
        // the target may be just the start of what was sent: "/set.cgi?dst=var&" matches whatever
        // list of variables follows.
        const QString base = QStringLiteral("http://") + device->Address();
        for (QVHTTPSocket *socket : device->findChildren<QVHTTPSocket *>()) {
            auto *timeout = socket->findChild<QTimer *>(QStringLiteral("time-out"));
            // The timer has to be running: a socket that is idle or already finished may still
            // carry the URL of an earlier command, and restarting its timer would do nothing for
            // the one under way.
            if (timeout && timeout->isActive() && socket->mURL.startsWith(base) &&
                socket->mURL.mid(base.size()).startsWith(QString::fromLatin1(target))) {
                // Restarted with no delay, the socket's own timer fires on the next pass of the
                // event loop. The command thus ends through the same handling as a real time-out,
                // and not inside this call.
                timeout->start(0);
                return true;
            }
        }
        // The test asserts on the result, because without a waiting command the case would test
        // nothing.
        return false;
    }

    // Counts requests since the fake was started, by the start of their target.
    // "/exe.cgi?usr=-1&cmd=STATION+1+BUTTON+1" counts presses and releases alike. The preparation
    // may have sent some already, so the test body works with differences from a count taken
    // beforehand.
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
        // before is a count and so also the index of the next message: with 2 messages seen
        // earlier, the answer is messages[2], and none until a third exists. Later messages do not
        // change it; the test body checks their number separately.
        const ScriptedUi &ui = ScriptedUi::Instance();
        if (ui.messages.size() <= before)
            return std::nullopt;
        return ui.messages[before].message + u' ' + ui.messages[before].explanation;
    }
    // What the user was told before now is not what the row reads: a question the command follows.
    void ToldSoFar() { messagesBefore = ScriptedUi::Instance().messages.size(); }

    // Null when the window shows a page of another class, which the rows assert on before they use
    // it.
    template <class Page> Page *Current() { return qobject_cast<Page *>(EditorWindowTesting::CurrentPage(window)); }

    // The Stations page on station number, every row of it read and no file work under way.
    StationsEditorPanel *ShowStation(int64_t number)
    {
        // Goes through two stages, the page as it first opens on station 0 and then the station
        // asked for, and returns null if either is not reached in 15 seconds.
        window->SelectItemByName(QStringLiteral("Stations"), QStringLiteral("TRIGGERS"));
        auto *stations = Current<StationsEditorPanel>();
        if (!stations)
            return nullptr;
        // Settled means more than the right number: the page is not checking its rows, has no file
        // work queued, no file connection is busy and no row waits to be read. Otherwise work left
        // over from opening the page could run into the fault meant for the command.
        const auto settled = [&](int64_t station) {
            if (stations->CurrentStationID() != station || stations->checkingRows() ||
                stations->fileQueue().Busy() || device->BusyWebDAVSockets() != 0)
                return false;
            QVResourceListBox *list = stations->NavigationList();
            for (int row = 0; row < list->ListCount(); ++row)
                if (list->rowData(row)->dirty || list->rowData(row)->loading)
                    return false;
            return true;
        };
        // The station is chosen only when the menu is complete with its 4 entries, since its row
        // is looked up in that menu by number.
        if (!waitUntil([&] { return settled(0) && stations->StationMenu()->ListCount() == 4; }, 15000))
            return nullptr;
        stations->StationMenu()->SetListIndex(stations->StationMenu()->RowWithID(number, {}, 0));
        // The station's own panel is asked for as well, because the colour rows use it right after
        // this returns.
        return waitUntil([&] { return settled(number) && stations->stationPanel(); }, 15000) ? stations : nullptr;
    }
    // Button number of the station shown, its pane up.
    TriggerPropertiesPanel *ShowButton(StationsEditorPanel *stations, int64_t number)
    {
        // Null when the station has no such button or when its pane does not come up.
        QVResourceListBox *list = stations->NavigationList();
        int row = -1;
        for (int r = 0; r < list->ListCount(); ++r) {
            // The list mixes kinds of records, so the class is checked along with the number:
            // another resource may carry the same number. A row can also be without a resource,
            // which is tested before anything is read from it.
            const auto record = list->rowData(r);
            if (record->res && record->res->ClassName() == "TriggerResource" && record->res->resID == number)
                row = r;
        }
        if (row < 0)
            return nullptr;
        // The row is brought to the top if the list can scroll that far. The click below asks for
        // the actual position again: for row 9 in a list that stops at 6, it aims 3 row heights
        // down plus 10 pixels.
        list->SetScrollPosition(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(100, (row - list->ScrollPosition()) * list->DefaultRowHeight() + 10));
        // The pane must show this very button. One left from an earlier choice also counts as a
        // trigger panel, but with another resID.
        const bool shown = waitUntil([&] {
            return stations->triggerPanel() && stations->triggerPanel()->resID == number &&
                   device->BusyWebDAVSockets() == 0;
        });
        return shown ? stations->triggerPanel() : nullptr;
    }
    // The Test button of button number of station 1, on the Stations page of the editor window, which
    // edits the show the device runs.
    QWidget *ShowTestButton(int64_t number)
    {
        // The station rows call this up to three times, from prepare, give and end. When the
        // button is already shown, nothing is selected again: that would read from a device that
        // may be frozen, and could replace the pane while its Test button is held down.
        auto *stations = Current<StationsEditorPanel>();
        if (!stations || stations->CurrentStationID() != 1 || !stations->triggerPanel() ||
            stations->triggerPanel()->resID != number) {
            stations = ShowStation(1);
            if (!stations || !ShowButton(stations, number))
                return nullptr;
        }
        TriggerPropertiesPanel *panel = stations->triggerPanel();
        // The button can appear some time after the pane, so its visibility is waited for; null if
        // it stays hidden.
        return waitUntil([&] { return panel->TestButton->isVisible(); }, 15000) ? panel->TestButton : nullptr;
    }
    // The General settings page on its section row.
    template <class Section> Section *ShowGeneral(const QString &row)
    {
        // Section is the class of panel the row is expected to open. Null comes back when the list
        // is not complete with its 5 rows, has no row of that name, or opens a panel of another
        // class.
        window->SelectItemByName(QStringLiteral("General"), QStringLiteral("SETTINGS"));
        auto *general = Current<GeneralEditorPanel>();
        if (!general || !waitUntil([&] { return general->SettingListBox->ListCount() == 5; }, 15000))
            return nullptr;
        SuperListBox *list = general->SettingListBox;
        int index = -1;
        // Found by its text in the first column and not by a fixed position, so the order of the
        // sections may change.
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Cell(r, 0) == row)
                index = r;
        if (index < 0)
            return nullptr;
        // The vertical middle of the row below the heading: index 2 gives two and a half row
        // heights plus the heading. This counts from the top of the list, so it holds as long as
        // the 5 rows are not scrolled.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(20, index * list->DefaultRowHeight() + list->DefaultRowHeight() / 2 +
                                         list->HeadingHeight()));
        // Read straight after the click, without a wait: the section's panel has to be there when
        // the click returns.
        return qobject_cast<Section *>(general->mPanel.data());
    }
    // The device's row in the Navigator with its shows listed, the show's row chosen.
    void ChooseShowInNavigator(const QString &show)
    {
        // A void function that asserts, so the rows wrap their call in ASSERT_NO_FATAL_FAILURE to
        // stop when a step in here fails.
        NavigatorWindow *navigator = NavigatorWindow::Instance();
        navigator->AddBrevantToList(device, false);
        QVDeviceListBox *list = navigator->DeviceList();
        const int row = list->RowForDevice(device.get());
        ASSERT_GE(row, 0);
        // The shows are listed under the expanded row, and the two waits below are for that
        // listing to arrive and its file connections to fall idle.
        list->SetExpanded(row, true);
        ASSERT_TRUE(waitUntil([&] { return list->FindShowForDevice(device.get(), show) >= 0; }, 15000));
        ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }));
        // The row is looked up once more and not kept from the wait above, as further shows may
        // have been inserted in the meantime and moved it.
        list->setSelectedRow(list->FindShowForDevice(device.get(), show));
        // The menu commands of the rows are given to the Navigator, so it is made the active
        // window.
        navigator->activateWindow();
    }

    // Not owned here: TearDown closes it with the other editor windows.
    EditorWindow *window = nullptr;
    std::unique_ptr<QWidget> host;
    // TearDown resets it explicitly. Left to the destructor it would outlive captureHost, which is
    // declared after it and which it was given a pointer to.
    std::unique_ptr<CueCapturePanel> capture;
    CueTabTesting::HostWindow captureHost;
    StationHost stationHost;
    std::unique_ptr<StationFormPage> station;
    // A child of the station form and deleted with it, so it is valid only as long as station is.
    TriggerPropertiesPanel *trigger = nullptr;
    // Turns null by itself when the sheet is deleted elsewhere, so the delete in TearDown cannot
    // meet a stale pointer.
    QPointer<UploadShowWindow> upload;
    QTemporaryDir local;
    // Keeps the upload's request open from prepare until give has clicked Cancel.
    std::optional<FakeDevice::Held> uploadHeld;
    HeldListener frozen;
    // The index of the message read as the command's outcome. The test body sets it just before
    // give, and a row whose command follows a question moves it past that question.
    qsizetype messagesBefore = 0;
    DiscoveryEndpoint savedDiscovery;
};

void OpenCaptureTab(CommandSendersTest &t)
{
    // Set before the panel is built, so that the panel finds a host that runs the show from the
    // start.
    t.captureHost.runsShow = true;
    // Both periods are a minute, longer than a wait in these tests, so that what the panel does
    // periodically does not mix with the one command the row gives.
    t.capture = std::make_unique<CueCapturePanel>(true, t.device.get(), QStringLiteral("Main"), &t.captureHost,
                                                  &t.captureHost, t.host.get(),
                                                  CueCapturePanel::Periods{kLongMs, kLongMs});
    t.capture->show();
    // The panel needs a cue before its buttons have something to record into or capture.
    t.capture->CopyToFields(CueTabTesting::Data(CueTabTesting::Cue(8, CueTabTesting::Mask({1}))), false);
}

// A station's button on its own panel, as a page shows it, with no page to test its scripts.
void OpenButtonPanel(CommandSendersTest &t, const QStringList &rules = {})
{
    // Station 2 and button 4, shown without a Stations page. The rule test then goes out through
    // the panel's own AnswerTestScript, a different sender from the page's TestScript that the
    // TestMacro row reaches.
    t.station = std::make_unique<StationFormPage>(t.host.get());
    t.station->SetDevice(t.device.get());
    t.station->SetHost(&t.stationHost);
    t.station->resize(420, 700);
    t.station->station = 2;
    t.trigger = new TriggerPropertiesPanel(t.station.get(), t.station.get());
    t.station->Visible(true);
    // A rule list is the function given to the button, so the rules passed in become the rows of
    // its rule view. Without rules the view starts empty.
    auto button = std::make_shared<TriggerResource>(4);
    button->fn = TriggerResource::kRuleList;
    button->rules = rules;
    t.trigger->CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(button)), false);
    // The panel learns its station and button only after the record is in its fields.
    t.trigger->stationID = 2;
    t.trigger->resID = 4;
    t.trigger->SystemStatusChanged({}, true);
}

// The Blue pick of the first row of colours.
void PickBlue(ColorPropertyButton *colours)
{
    // Keyed in as the user would, so the button reports a user's change. That report, and not the
    // new value as such, is what the colour rows are about.
    UserChoices::KeyColour(colours, 0, {Qt::Key_B});
}

// The script as the user reads it in the message, LOG and 48 dashes in quotes. The row's target
// has the same 48 dashes between two %22, so the two must be changed together.
const QString kLogMark = QStringLiteral("LOG \"") + QString(48, u'-') + u'"';

// Built at the first call and kept. The cases, their names, the test body and the check against
// the sources all read this one list, so an index means the same row in each, and references into
// it stay valid.
const std::vector<Sender> &Senders()
{
    static const std::vector<Sender> senders{
        {.name = "CommandLine",
         .site = "QVCommandField::SubmitCommandLine",
         .prepare =
             [](CommandSendersTest &t) {
                 // The field belongs to the editor window opened in SetUp and may come up later
                 // than the window itself.
                 ASSERT_TRUE(waitUntil([&] { return t.window->CommandField()->isVisible(); }, 15000));
             },
         .give =
             [](CommandSendersTest &t) {
                 // The click gives the field the keyboard. "GO 5" goes out as "GO+5", since a
                 // space is written as a plus sign in the target.
                 QVCommandField *field = t.window->CommandField();
                 QTest::mouseClick(field, Qt::LeftButton);
                 QTest::keyClicks(field, QStringLiteral("GO 5"));
                 QTest::keyClick(field, Qt::Key_Return);
             },
         .target = "/exe.cgi?usr=0&cmd=GO+5",
         .never = "/exe.cgi?usr=0&cmd=GO+5",
         .told = {"Not sent: the device was busy with earlier requests until its time was up.",
                  "The command may or may not have been carried out: no answer came from the device.",
                  "Error: 500"},
         .line = [](CommandSendersTest &t) -> std::optional<QString> {
             QVCommandField *field = t.window->CommandField();
             for (int i = 1; i < QVCommandField::kLineCount; ++i)
                 if (field->Line(i).command == "GO 5" && !field->Line(i).response.isEmpty())
                     return field->Line(i).response;
             return std::nullopt;
         }},
        {.name = "SendCommand",
         .site = "NavigatorWindow::DoSendCommand",
         .prepare =
             [](CommandSendersTest &t) {
                 // The menu command acts on the Navigator's selected row, so the device is added
                 // and its own row selected, not one of its shows.
                 NavigatorWindow *navigator = NavigatorWindow::Instance();
                 navigator->AddBrevantToList(t.device, false);
                 QVDeviceListBox *list = navigator->DeviceList();
                 list->setSelectedRow(list->RowForDevice(t.device.get()));
                 navigator->activateWindow();
             },
         .give =
             [](CommandSendersTest &) {
                 ASSERT_TRUE(platform::MenuDispatcher::Choose(QStringLiteral("BrevantSendCommand"),
                                                              NavigatorWindow::Instance()));
                 // The sheet is a single instance, so it may exist and still be hidden; typing
                 // starts when it is visible.
                 SendCommandWindow *sheet = SendCommandWindow::Instance();
                 ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
                 QTest::keyClicks(sheet->CmdField(), QStringLiteral("GO 1"));
                 QTest::mouseClick(sheet->SendButton(), Qt::LeftButton);
             },
         .target = "/exe.cgi?usr=-1&cmd=GO+1",
         .never = "/exe.cgi?usr=-1&cmd=GO+1",
         .told = {"The command could not be sent to \"Rack\". " + DeviceErrorText(DeviceCodes::NoConnectionInTime),
                  "The command may or may not have been carried out: no answer came from \"Rack\". " + kTooLate,
                  "The command could not be sent to \"Rack\". " + kErrorPage}},
        {.name = "MacroRunMark",
         .site = "MacrosEditorPanel::DoExecuteMacroInRow",
         .prepare =
             [](CommandSendersTest &t) {
                 // The demo show has 2 macros, and the run mark of macro 1 is the one clicked.
                 ASSERT_TRUE(ShowNumbered<MacrosEditorPanel>(t.window, "Macros", "RESOURCES", 2));
             },
         .give =
             [](CommandSendersTest &t) {
                 ASSERT_TRUE(t.Current<MacrosEditorPanel>());
                 // The mark runs the macro by its number, "M1". The Test button of the next row
                 // sends the macro's script "GO 1" instead, which is why the two have different
                 // targets and messages.
                 ClickRunMark(t.Current<MacrosEditorPanel>()->ObjectList, 1);
             },
         .target = "/exe.cgi?usr=-1&cmd=M1",
         .never = "/exe.cgi?usr=-1&cmd=M1",
         .told = Words("Macro 1 could not be run.", "Macro 1 may or may not have been run: no answer came from the device.")},
        {.name = "TestMacro",
         .site = "RecordListController::TestScript",
         .prepare =
             [](CommandSendersTest &t) {
                 // The record has to be chosen and its pane filled before the Test button has a
                 // script to send.
                 auto *page = ShowNumbered<MacrosEditorPanel>(t.window, "Macros", "RESOURCES", 2);
                 ASSERT_TRUE(page);
                 ASSERT_NO_FATAL_FAILURE(ChooseRecord(page->ObjectList, 1));
                 auto *pane = page->findChild<MacroPropertiesPanel *>();
                 ASSERT_TRUE(pane);
                 // The button stays disabled until the window knows that it edits the show the
                 // device runs, so it is waited for and not only checked.
                 ASSERT_TRUE(waitUntil([&] { return pane->TestButton->isEnabled(); }, 15000))
                     << "the window edits the running show";
             },
         .give =
             [](CommandSendersTest &t) {
                 auto *pane = t.window->findChild<MacroPropertiesPanel *>();
                 ASSERT_TRUE(pane);
                 QTest::mouseClick(pane->TestButton, Qt::LeftButton, {}, QPoint(10, 10));
             },
         .target = "/exe.cgi?usr=-1&cmd=GO+1",
         .never = "/exe.cgi?usr=-1&cmd=GO+1",
         .told = Words("The script \"GO 1\" was not run.",
                       "The script \"GO 1\" may or may not have been run: no answer came from the device.")},
        {.name = "TimerAction",
         .site = "TimersEditorPanel::DoExecuteTimerInRow",
         .prepare =
             [](CommandSendersTest &t) {
                 // Timer 5 is one of 3 records: numbers are the user's and need not match rows,
                 // which is why RowPoint looks the row up.
                 ASSERT_TRUE(ShowNumbered<TimersEditorPanel>(t.window, "Timers", "TRIGGERS", 3));
             },
         .give =
             [](CommandSendersTest &t) {
                 ASSERT_TRUE(t.Current<TimersEditorPanel>());
                 // The timer's number does not appear in the command: what goes out is its action,
                 // "GO 1". The message names timer 5, as that is what the user clicked.
                 ClickRunMark(t.Current<TimersEditorPanel>()->ObjectList, 5);
             },
         .target = "/exe.cgi?usr=-1&cmd=GO+1",
         .never = "/exe.cgi?usr=-1&cmd=GO+1",
         .told = Words("The action of timer 5 could not be run.",
                       "The action of timer 5 may or may not have been run: no answer came from the device.")},
        {.name = "GroupRunMark",
         .site = "GroupsEditorPanel::DoSelectGroupInRow",
         .prepare =
             [](CommandSendersTest &t) {
                 ASSERT_TRUE(ShowNumbered<GroupsEditorPanel>(t.window, "Groups", "RESOURCES", 3));
             },
         .give =
             [](CommandSendersTest &t) {
                 ASSERT_TRUE(t.Current<GroupsEditorPanel>());
                 // Group 2 is selected with "U2". This goes out with usr=0, unlike the macro and
                 // timer marks with usr=-1, and a wrong user would show as a command that never
                 // arrives.
                 ClickRunMark(t.Current<GroupsEditorPanel>()->ObjectList, 2);
             },
         .target = "/exe.cgi?usr=0&cmd=U2",
         .never = "/exe.cgi?usr=0&cmd=U2",
         .told = Words("Group 2 could not be selected on the device.",
                       "Group 2 may or may not have been selected on the device: no answer came from the device.")},
        {.name = "ReloadAfterAStore",
         .site = "SendReload",
         .prepare =
             [](CommandSendersTest &t) {
                 auto *page = ShowNumbered<TimersEditorPanel>(t.window, "Timers", "TRIGGERS", 3);
                 ASSERT_TRUE(page);
                 ASSERT_NO_FATAL_FAILURE(ChooseRecord(page->ObjectList, 5));
                 auto *header = page->findChild<TimerPanelHeader *>();
                 ASSERT_TRUE(header);
                 // Waits for the record's present name. Text typed before the record is in the
                 // pane could be overwritten when it arrives.
                 ASSERT_TRUE(waitUntil([&] { return header->NameField->Text() == "Dusk"; }));
                 header->NameField->setFocus();
                 // Everything is selected so that the typed name replaces "Dusk" and is not added
                 // to it.
                 header->NameField->selectAll();
                 QTest::keyClicks(header->NameField, QStringLiteral("Sundown"));
                 // Shows that the page took the typing as a change; a disabled button would
                 // swallow the click in give, and the test would wait for nothing.
                 ASSERT_TRUE(page->ApplyButton->isEnabled());
             },
         .give =
             [](CommandSendersTest &t) {
                 auto *page = t.Current<TimersEditorPanel>();
                 ASSERT_TRUE(page);
                 // One click leads to two steps, the store of the timers and then "LOAD TIMERS".
                 // The row is about the second, so the expected texts speak of taking up the
                 // change and not of storing it.
                 QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
             },
         .target = "/exe.cgi?usr=-1&cmd=LOAD+TIMERS",
         .never = "/exe.cgi?usr=-1&cmd=LOAD+TIMERS",
         .told = Words("The device could not be told to take up the change (\"LOAD TIMERS\").",
                       "The change may or may not have been taken up (\"LOAD TIMERS\"): no answer came from the "
                       "device.")},
        {.name = "PlayButton",
         .site = "CueStackLive::SendPlayCommand",
         .prepare =
             [](CommandSendersTest &t) {
                 // The cue stacks appear in the window's list after they are read from the device,
                 // and "Main" can be selected only then.
                 ASSERT_TRUE(waitUntil(
                     [&] { return EditorWindowTesting::Children(t.window, "Cues").contains(QStringLiteral("Main")); },
                     15000));
                 t.window->SelectItemByName(QStringLiteral("Main"), QStringLiteral("Cues"));
                 CuesEditorPanel *page = t.Current<CuesEditorPanel>();
                 ASSERT_TRUE(page);
                 // Both cues must be listed, since give aims at the first row by geometry.
                 ASSERT_TRUE(waitUntil([&] { return page->ObjectList()->ListCount() == 2; }, 15000));
             },
         .give =
             [](CommandSendersTest &t) {
                 CuesEditorPanel *page = t.Current<CuesEditorPanel>();
                 ASSERT_TRUE(page);
                 QWidget *viewport = page->ObjectList()->viewport();
                 const int height = page->ObjectList()->DefaultRowHeight();
                 // The play button of cue 1, the first row: the pointer comes over it and clicks.
                 const QPoint at(10, page->ObjectList()->HeadingHeight() + height / 2);
                 // The pointer starts one row lower and then moves up onto cue 1, so the list sees
                 // it arrive. Starting at the target itself could pass for no movement, and the
                 // button that answers to the pointer might not be there to click.
                 QTest::mouseMove(viewport, at + QPoint(0, height));
                 QTest::mouseMove(viewport, at);
                 QTest::mousePress(viewport, Qt::LeftButton, {}, at);
                 QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
             },
         .target = "/exe.cgi?usr=-1&cmd=P1+STACK+%22Main%22+Q1G",
         .never = "/exe.cgi?usr=-1&cmd=P1+STACK",
         .told = Words("The command \"P1 STACK \"Main\" Q1G\" was not carried out.",
                       "The command \"P1 STACK \"Main\" Q1G\" may or may not have been carried out: no answer came "
                       "from the device.")},
        {.name = "RecordStart",
         .site = "CueCapturePanel::DoRecordButton",
         .prepare = OpenCaptureTab,
         .give = [](CommandSendersTest &t) { t.capture->RecordButton()->click(); },
         .target = "/exe.cgi?usr=-1&cmd=Update+Stack+%22Main%22+Stream+1",
         .never = "/exe.cgi?usr=-1&cmd=Update+Stack",
         .told = Words("The recording could not be started.",
                       "The recording may or may not have been started: no answer came from the device.")},
        {.name = "RecordStop",
         .site = "CueCapturePanel::SendRecordStop",
         .prepare = OpenCaptureTab,
         .give =
             [](CommandSendersTest &t) {
                 // The state is set by hand, so that the record button means stop. No start
                 // command goes to the device first, and the stop is the one command of this row.
                 t.capture->mRecordState = 1;
                 t.capture->RecordButton()->click();
             },
         .target = "/exe.cgi?usr=-1&cmd=Record+Stop",
         .never = "/exe.cgi?usr=-1&cmd=Record+Stop",
         .told = Words("The device could not be told to stop recording.",
                       "The recording may or may not have been stopped: no answer came from the device."),
         .end = [](CommandSendersTest &t) { t.capture->mRecordState = 0; }},
        {.name = "CaptureSnapshot",
         .site = "CueCapturePanel::DoCaptureNormalCue",
         .prepare = OpenCaptureTab,
         .give = [](CommandSendersTest &t) { QTest::mouseClick(t.capture->SnapshotButton(), Qt::LeftButton); },
         .target = "/exe.cgi?usr=0&cmd=Update+Stack+%22Main%22",
         .never = "/exe.cgi?usr=0&cmd=Update+Stack",
         .told = Words("The snapshot could not be captured into the cue.",
                       "The snapshot may or may not have been captured into the cue: no answer came from the "
                       "device.")},
        {.name = "StationButtonPress",
         .site = "TriggerPropertiesPanel::TestButton_MouseDown",
         .prepare = [](CommandSendersTest &t) { ASSERT_TRUE(t.ShowTestButton(1)); },
         // Pressed and held: the device's button stays down until the user lets go.
         .give =
             [](CommandSendersTest &t) {
                 // Button 1 of station 1, already on show from prepare, so asking for it again
                 // selects nothing.
                 QTest::mousePress(t.ShowTestButton(1), Qt::LeftButton, {}, QPoint(10, 10));
             },
         .target = "/exe.cgi?usr=-1&cmd=STATION+1+BUTTON+1+PRESS",
         .never = "/exe.cgi?usr=-1&cmd=STATION+1+BUTTON+1",
         .told = Words("The button could not be pressed on the device.",
                       "The button may or may not have been pressed on the device: no answer came from the device."),
         .end =
             [](CommandSendersTest &t) {
                 // The row's never stops at "BUTTON+1" and so covers the release too. When the
                 // press was never sent, letting go after the device runs again must not send a
                 // release either.
                 QTest::mouseRelease(t.ShowTestButton(1), Qt::LeftButton, {}, QPoint(10, 10));
             }},
        {.name = "StationButtonRelease",
         .site = "TriggerPropertiesPanel::Release",
         // Pressed while the device answers; the fault meets the release.
         .prepare =
             [](CommandSendersTest &t) {
                 QWidget *test = t.ShowTestButton(1);
                 ASSERT_TRUE(test);
                 QTest::mousePress(test, Qt::LeftButton, {}, QPoint(10, 10));
                 // Two conditions: the press has arrived, and no connection is busy, so its answer
                 // is in as well. With the press still under way, the fault could hit it in place
                 // of the release. The fake is new for each test, so the count can be compared
                 // with 1 directly.
                 ASSERT_TRUE(waitUntil([&] {
                     return t.Arrived("/exe.cgi?usr=-1&cmd=STATION+1+BUTTON+1+PRESS") == 1 &&
                            t.device->BusyHTTPSockets() == 0;
                 }));
             },
         .give =
             [](CommandSendersTest &t) {
                 // The button is the one pressed in prepare; ShowTestButton finds it already shown
                 // and leaves it alone, so the release ends that same press.
                 QTest::mouseRelease(t.ShowTestButton(1), Qt::LeftButton, {}, QPoint(10, 10));
             },
         .target = "/exe.cgi?usr=-1&cmd=STATION+1+BUTTON+1+RELEASE",
         .never = "/exe.cgi?usr=-1&cmd=STATION+1+BUTTON+1+RELEASE",
         .told = Words("The button could not be released on the device.",
                       "The button may or may not have been released on the device: no answer came from the "
                       "device.")},
        {.name = "StationButtonRuleTest",
         .site = "TriggerPropertiesPanel::AnswerTestScript",
         .prepare =
             [](CommandSendersTest &t) {
                 // Whenever the button is pressed, Perform Script "GO 7".
                 OpenButtonPanel(t, {QStringLiteral("W:111") + QChar(31) + QChar(29) + QChar(29) +
                                     QStringLiteral("T:901") + QChar(31) + QStringLiteral("GO 7")});
                 // The view for the rule is made some time after the fields are filled, and give
                 // works on it directly.
                 ASSERT_TRUE(waitUntil([&] { return t.trigger->RuleViewTemplate(1) != nullptr; }));
             },
         .give =
             [](CommandSendersTest &t) {
                 QVRuleView *view = t.trigger->RuleViewTemplate(1);
                 ASSERT_TRUE(view);
                 // Queued before the press, because the press opens the menu and the menu takes
                 // its answer from this queue at once.
                 ScriptedUi::Instance().popupAnswers.enqueue(3); // Test this Action
                 // "901" names the action by the code it has in the rule given in prepare, whose
                 // text is the "GO 7" that has to arrive.
                 view->PressRowButton(QStringLiteral("901"), QVRulePart::MoreMenu, -1);
             },
         .target = "/exe.cgi?usr=-1&cmd=GO+7",
         .never = "/exe.cgi?usr=-1&cmd=GO+7",
         .told = Words("The script \"GO 7\" was not run.",
                       "The script \"GO 7\" may or may not have been run: no answer came from the device.")},
        {.name = "ButtonColour",
         .site = "TriggerPropertiesPanel::IndicatorColors_UserChanged",
         .prepare =
             [](CommandSendersTest &t) {
                 // The Stations page and the button's pane are opened while the device still
                 // answers; give only picks the colour.
                 StationsEditorPanel *stations = t.ShowStation(1);
                 ASSERT_TRUE(stations);
                 ASSERT_TRUE(t.ShowButton(stations, 1));
             },
         .give =
             [](CommandSendersTest &t) {
                 auto *stations = t.Current<StationsEditorPanel>();
                 ASSERT_TRUE(stations && stations->triggerPanel());
                 // The target ends in "button=1&", and the closing ampersand keeps a button 10
                 // from being counted as button 1. The row's never is wider and rules out any
                 // colour command.
                 PickBlue(stations->triggerPanel()->IndicatorColors);
             },
         .target = "/set.cgi?dst=stcol&station=1&button=1&",
         .never = "/set.cgi?dst=stcol",
         .told = Words("The new colour could not be shown on the station.",
                       "The new colour may or may not have been shown on the station: no answer came from the "
                       "device.")},
        {.name = "ButtonColourRevert",
         .site = "TriggerPropertiesPanel::DoRevert",
         .prepare =
             [](CommandSendersTest &t) {
                 StationsEditorPanel *stations = t.ShowStation(1);
                 ASSERT_TRUE(stations);
                 ASSERT_TRUE(t.ShowButton(stations, 1));
                 // There has to be a colour to take back. The pick sends a colour command of its
                 // own, with the same start as the one expected from the revert, which is why the
                 // test body compares counts and not mere presence.
                 PickBlue(stations->triggerPanel()->IndicatorColors);
                 ASSERT_TRUE(waitUntil([&] { return stations->RevertButton()->isEnabled(); }));
                 // The pick's command has to be finished before the fault starts, or it would be
                 // the one that is lost and told.
                 ASSERT_TRUE(waitUntil([&] { return t.device->BusyHTTPSockets() == 0; }));
             },
         .give =
             [](CommandSendersTest &t) {
                 auto *stations = t.Current<StationsEditorPanel>();
                 ASSERT_TRUE(stations);
                 // The revert gives the station back its earlier colours with a second command;
                 // its message speaks of giving back, so it cannot be mistaken for that of a pick.
                 QTest::mouseClick(stations->RevertButton(), Qt::LeftButton);
             },
         .target = "/set.cgi?dst=stcol&station=1&button=1&",
         .never = "/set.cgi?dst=stcol",
         .told = Words("The station could not be given back its colours.",
                       "The station may or may not have been given back its colours: no answer came from the "
                       "device.")},
        {.name = "StationColour",
         .site = "StationPropertiesPanel::IndicatorColors_UserChanged",
         .prepare = [](CommandSendersTest &t) { ASSERT_TRUE(t.ShowStation(1)); },
         .give =
             [](CommandSendersTest &t) {
                 auto *stations = t.Current<StationsEditorPanel>();
                 ASSERT_TRUE(stations && stations->stationPanel());
                 // The station's own colours, so the target goes without a button. Its start
                 // "station=1&" would match a button's colour command as well, but this row sends
                 // none.
                 PickBlue(stations->stationPanel()->IndicatorColors);
             },
         .target = "/set.cgi?dst=stcol&station=1&",
         .never = "/set.cgi?dst=stcol",
         .told = Words("The new colour could not be shown on the station.",
                       "The new colour may or may not have been shown on the station: no answer came from the "
                       "device.")},
        {.name = "StationColourRevert",
         .site = "StationPropertiesPanel::DoRevert",
         .prepare =
             [](CommandSendersTest &t) {
                 StationsEditorPanel *stations = t.ShowStation(1);
                 ASSERT_TRUE(stations);
                 // As for a button: a colour is picked first to have something to revert, and its
                 // command is let finish before the fault.
                 PickBlue(stations->stationPanel()->IndicatorColors);
                 ASSERT_TRUE(waitUntil([&] { return stations->RevertButton()->isEnabled(); }));
                 ASSERT_TRUE(waitUntil([&] { return t.device->BusyHTTPSockets() == 0; }));
             },
         .give =
             [](CommandSendersTest &t) {
                 auto *stations = t.Current<StationsEditorPanel>();
                 ASSERT_TRUE(stations);
                 QTest::mouseClick(stations->RevertButton(), Qt::LeftButton);
             },
         .target = "/set.cgi?dst=stcol&station=1&",
         .never = "/set.cgi?dst=stcol",
         .told = Words("The station could not be given back its colours.",
                       "The station may or may not have been given back its colours: no answer came from the "
                       "device.")},
        {.name = "IndicatorColour",
         .site = "IndicatorsSettingsPanel::Indicator_UserChanged",
         .prepare =
             [](CommandSendersTest &t) { ASSERT_TRUE(t.ShowGeneral<IndicatorsSettingsPanel>("Indicators")); },
         .give =
             [](CommandSendersTest &t) {
                 // The indicators sit in a panel inside the General page, so the page is fetched
                 // first and then its present section, with null for either if the wrong one is
                 // shown.
                 auto *general = t.Current<GeneralEditorPanel>();
                 auto *indicators = general ? qobject_cast<IndicatorsSettingsPanel *>(general->mPanel.data()) : nullptr;
                 ASSERT_TRUE(indicators);
                 // The first indicator goes out as user1: indicators count from 0 here and from 1
                 // in the command.
                 PickBlue(indicators->Indicator(0));
             },
         .target = "/set.cgi?dst=stcol&user1=",
         .never = "/set.cgi?dst=stcol",
         .told = Words("The new colour could not be shown on the stations.",
                       "The new colour may or may not have been shown on the stations: no answer came from the "
                       "device.")},
        {.name = "IndicatorColourRevert",
         .site = "IndicatorsSettingsPanel::DoRevert",
         .prepare =
             [](CommandSendersTest &t) {
                 auto *indicators = t.ShowGeneral<IndicatorsSettingsPanel>("Indicators");
                 ASSERT_TRUE(indicators);
                 PickBlue(indicators->Indicator(0));
                 // The command of the pick ends here, so the one lost later is that of the revert.
                 ASSERT_TRUE(waitUntil([&] { return t.device->BusyHTTPSockets() == 0; }));
             },
         .give =
             [](CommandSendersTest &t) {
                 auto *general = t.Current<GeneralEditorPanel>();
                 ASSERT_TRUE(general);
                 // The button belongs to the General page and not to the section inside it.
                 QTest::mouseClick(general->RevertButton, Qt::LeftButton);
             },
         .target = "/set.cgi?dst=stcol&user1=",
         .never = "/set.cgi?dst=stcol",
         .told = Words("The stations could not be given back their colours.",
                       "The stations may or may not have been given back their colours: no answer came from the "
                       "device.")},
        {.name = "TimecodeSkip",
         .site = "TimecodeSettingsPanel::SetPlaybackSkip",
         .prepare = [](CommandSendersTest &t) { ASSERT_TRUE(t.ShowGeneral<TimecodeSettingsPanel>("Timecode")); },
         .give =
             [](CommandSendersTest &t) {
                 auto *general = t.Current<GeneralEditorPanel>();
                 auto *timecode = general ? qobject_cast<TimecodeSettingsPanel *>(general->mPanel.data()) : nullptr;
                 ASSERT_TRUE(timecode);
                 // The click itself sends the command; unlike the variables' scopes it needs no
                 // Apply.
                 QTest::mouseClick(timecode->PlaybackSkipCheckbox, Qt::LeftButton);
             },
         .target = "/exe.cgi?usr=-1&cmd=%22smpte.skipSeconds%22",
         .never = "/exe.cgi?usr=-1&cmd=%22smpte.skipSeconds%22",
         .told = Words("The device could not be told how to skip timecode events.",
                       "The way to skip timecode events may or may not have been changed: no answer came from the "
                       "device.")},
        {.name = "VariableScopes",
         .site = "VariablesEditorPanel::StoreCompanion",
         .prepare =
             [](CommandSendersTest &t) {
                 t.window->SelectItemByName(QStringLiteral("Variables"), QStringLiteral("RESOURCES"));
                 auto *page = t.Current<VariablesEditorPanel>();
                 ASSERT_TRUE(page);
                 // The list must have its 2 variables and be open to changes; an edit made earlier
                 // would not be taken.
                 ASSERT_TRUE(waitUntil([&] { return page->List->ListCount() == 2 && page->editable(); }, 15000));
                 // Count keeps its value no longer.
                 const int count = page->RowForVariable(QStringLiteral("Count"));
                 ASSERT_GE(count, 0);
                 // The check is set by code and not by a click, so the page is told through
                 // Update() to look at its list again, after which Apply has to be enabled.
                 page->List->SetCellCheck(count, VariablesEditorPanel::kNonVolatileColumn,
                                          platform::ListBox::CheckStates::Unchecked);
                 page->Update();
                 ASSERT_TRUE(page->ApplyButton->isEnabled());
             },
         .give =
             [](CommandSendersTest &t) {
                 auto *page = t.Current<VariablesEditorPanel>();
                 ASSERT_TRUE(page);
                 // The command under test is the list of variables with their scopes; the store of
                 // the variables' file goes alongside it.
                 QTest::mouseClick(page->ApplyButton, Qt::LeftButton);
             },
         .target = "/set.cgi?dst=var&",
         .never = "/set.cgi?dst=var",
         .told = Words("The device could not be told which variables keep their values.",
                       "The list of variables that keep their values may or may not have been changed: no answer "
                       "came from the device."),
         // Apply stores the variables' file as well: its store ends before the window closes, or it
         // would go on, and be told, after the test.
         .end =
             [](CommandSendersTest &t) {
                 const auto *requests = t.window->findChild<EditorWindowRequests *>();
                 ASSERT_TRUE(requests);
                 ASSERT_TRUE(waitUntil([&] { return !requests->ChangesPending(); }, 15000));
             }},
        {.name = "VariableValue",
         .site = "VariablesEditorPanel::SendVariableCommand",
         .prepare =
             [](CommandSendersTest &t) {
                 t.window->SelectItemByName(QStringLiteral("Variables"), QStringLiteral("RESOURCES"));
                 auto *page = t.Current<VariablesEditorPanel>();
                 ASSERT_TRUE(page);
                 ASSERT_TRUE(waitUntil([&] { return page->List->ListCount() == 2 && page->editable(); }, 15000));
             },
         .give =
             [](CommandSendersTest &t) {
                 auto *page = t.Current<VariablesEditorPanel>();
                 ASSERT_TRUE(page);
                 // Adds a row and opens its name for editing. From here the keys go to whatever
                 // cell is active, hence the check before each typing.
                 QTest::mouseClick(page->NewButton, Qt::LeftButton, {}, QPoint(13, 10));
                 ASSERT_TRUE(page->List->ActiveCell());
                 QTest::keyClicks(page->List->ActiveCell(), "Mode");
                 // Tab closes the name and opens the value; Enter then closes the value, and with
                 // both in place the page sends "Mode"="day". In the target each quote is written
                 // %22 and the equals sign %3D.
                 QTest::keyClick(page->List->ActiveCell(), Qt::Key_Tab);
                 ASSERT_TRUE(page->List->ActiveCell());
                 QTest::keyClicks(page->List->ActiveCell(), "day");
                 QTest::keyClick(page->List->ActiveCell(), Qt::Key_Enter);
             },
         .target = "/exe.cgi?usr=-1&cmd=%22Mode%22%3D%22day%22",
         .never = "/exe.cgi?usr=-1&cmd=%22Mode%22",
         .told = Words("The command \"\"Mode\"=\"day\"\" was not carried out.",
                       "The command \"\"Mode\"=\"day\"\" may or may not have been carried out: no answer came from "
                       "the device.")},
        {.name = "LogMark",
         .site = "LogViewPanel::SendCommand",
         .prepare =
             [](CommandSendersTest &t) {
                 // Owned by host, which deletes it in TearDown. The row keeps no pointer, so give
                 // finds it again among the children of host.
                 auto *log = new LogViewPanel(t.host.get());
                 log->SetDevice(t.device.get());
                 log->Visible(true);
             },
         .give =
             [](CommandSendersTest &t) {
                 auto *log = t.host->findChild<LogViewPanel *>();
                 ASSERT_TRUE(log);
                 // Sends "LOG" with a line of dashes in quotes, the text kept in kLogMark.
                 QTest::mouseClick(log->MarkButton, Qt::LeftButton);
             },
         .target = "/exe.cgi?usr=-1&cmd=LOG+%22" + QByteArray(48, '-') + "%22",
         .never = "/exe.cgi?usr=-1&cmd=LOG",
         .told = Words("The command \"" + kLogMark + "\" was not carried out.",
                       "The command \"" + kLogMark + "\" may or may not have been carried out: no answer came from "
                       "the device.")},
        {.name = "LogDebugFlags",
         .site = "LogDebugWindow::OKButton_Action",
         .prepare =
             [](CommandSendersTest &t) {
                 // The same panel as for the mark, here for the window its Debug button opens.
                 auto *log = new LogViewPanel(t.host.get());
                 log->SetDevice(t.device.get());
                 log->Visible(true);
             },
         .give =
             [](CommandSendersTest &t) {
                 auto *log = t.host->findChild<LogViewPanel *>();
                 ASSERT_TRUE(log);
                 QTest::mouseClick(log->DebugButton, Qt::LeftButton);
                 LogDebugWindow *debug = nullptr;
                 // The window is made by the click and can come up later, so the wait looks for it
                 // anew on each turn and keeps what it found in debug for the two clicks below.
                 ASSERT_TRUE(waitUntil([&] { return (debug = t.host->findChild<LogDebugWindow *>()) && debug->isVisible(); }));
                 // Checkbox 4 stands for bit 4: ticked alone it gives 1 << 4 = 16, the value in
                 // the target. A box that was ticked already would change the sum.
                 QTest::mouseClick(debug->Checkbox(4), Qt::LeftButton);
                 QTest::mouseClick(debug->OKButton, Qt::LeftButton);
             },
         .target = "/exe.cgi?usr=-1&cmd=%22debug.all%22%3D16",
         .never = "/exe.cgi?usr=-1&cmd=%22debug.all%22",
         .told = Words("The log's debug messages could not be changed.",
                       "The log's debug messages may or may not have been changed: no answer came from the "
                       "device.")},
        {.name = "TimecodeStart",
         .site = "TimecodeViewPanel::SendCommand",
         .prepare =
             [](CommandSendersTest &t) {
                 // Owned by host like the log panel, and found again through it in give.
                 auto *timecode = new TimecodeViewPanel(t.host.get());
                 timecode->SetDevice(t.device.get());
                 timecode->Visible(true);
             },
         .give =
             [](CommandSendersTest &t) {
                 auto *timecode = t.host->findChild<TimecodeViewPanel *>();
                 ASSERT_TRUE(timecode);
                 // The button's command is "SMPTE START", and since the panel words its messages
                 // from the command itself, the same text appears in both.
                 QTest::mouseClick(timecode->StartButton, Qt::LeftButton);
             },
         .target = "/exe.cgi?usr=-1&cmd=SMPTE+START",
         .never = "/exe.cgi?usr=-1&cmd=SMPTE+START",
         .told = Words("The command \"SMPTE START\" was not carried out.",
                       "The command \"SMPTE START\" may or may not have been carried out: no answer came from the "
                       "device.")},
        {.name = "ZoneJoin",
         .site = "QVZonesView::MouseDown",
         .prepare =
             [](CommandSendersTest &t) {
                 auto *zones = new QVZonesView(t.host.get());
                 // Sized by hand, as no layout does it: the click in give at (350, 36) has to fall
                 // inside the view.
                 zones->resize(600, 300);
                 // A plain pointer; the view is deleted with host, before TearDown lets the device
                 // go.
                 zones->device = t.device.get();
                 zones->show();
                 // One zone, "Stage", joined to none, with no preset active.
                 QByteArray reply("QV\x01\x00\x00\x00\x01\x00", 8);
                 // The name fills 16 bytes, "Stage" and 11 zeros, followed by 4 more: with the 8
                 // of the header, 28 bytes in all. The header is given its length explicitly
                 // because it contains zero bytes, at which a plain C string would end.
                 reply += QByteArray("Stage").leftJustified(16, '\0') + QByteArray(4, '\0');
                 // The zones are handed to the view as if the device had answered, so the row does
                 // not depend on what the fake knows of zones.
                 zones->TakeZones(RequestOutcome::Answer(reply));
                 (void)zones->Render(); // the paint places the join buttons
             },
         .give =
             [](CommandSendersTest &t) {
                 auto *zones = t.host->findChild<QVZonesView *>();
                 ASSERT_TRUE(zones);
                 // The menu's answer is queued before the click that opens it; the 3 is the number
                 // that returns in "JOIN 3".
                 ScriptedUi::Instance().popupAnswers.enqueue(3);
                 QTest::mouseClick(zones, Qt::LeftButton, {}, QPoint(288 + 52 + 10, 26 + 10));
             },
         .target = "/exe.cgi?usr=-1&cmd=ZONE+%22Stage%22+JOIN+3",
         .never = "/exe.cgi?usr=-1&cmd=ZONE",
         .told = Words("The zone \"Stage\" could not be joined.",
                       "The zone \"Stage\" may or may not have been joined: no answer came from the device.")},
        {.name = "SetActiveShow",
         .site = "SendShowCommandWithInfo",
         .prepare =
             [](CommandSendersTest &t) {
                 // Made on the device's file server before the Navigator lists the shows. "Other"
                 // is not the show that is running, so there is something to make active.
                 t.server.MakeFolder("shows/Other");
                 ASSERT_NO_FATAL_FAILURE(t.ChooseShowInNavigator("Other"));
             },
         .give =
             [](CommandSendersTest &) {
                 // Acts on the show chosen in prepare. The listing was complete by then, so with
                 // the device frozen the load command is the one thing still to send.
                 ASSERT_TRUE(platform::MenuDispatcher::Choose(QStringLiteral("BrevantSetActive"),
                                                              NavigatorWindow::Instance()));
             },
         .target = "/exe.cgi?usr=-1&cmd=LOAD+SHOW+%22Other%22",
         .never = "/exe.cgi?usr=-1&cmd=LOAD+SHOW",
         .told = {"The show \"Other\" could not be made the active show. " +
                      DeviceErrorText(DeviceCodes::NoConnectionInTime),
                  "The show \"Other\" may or may not have been made the active show: no answer came from \"Rack\". " +
                      kTooLate,
                  "The show \"Other\" could not be made the active show. " + kErrorPage}},
        {.name = "RenamedActiveShowLoaded",
         .site = "NavigatorWindow::ShowMoved",
         .prepare = [](CommandSendersTest &t) { ASSERT_NO_FATAL_FAILURE(t.ChooseShowInNavigator("Demo")); },
         .give =
             [](CommandSendersTest &t) {
                 NavigatorWindow *navigator = NavigatorWindow::Instance();
                 ASSERT_TRUE(platform::MenuDispatcher::Choose(QStringLiteral("BrevantRenameShow"), navigator));
                 RenameShowWindow *sheet = nullptr;
                 // The sheet is looked for among the Navigator's children until it is there and
                 // visible, as with the debug window.
                 ASSERT_TRUE(waitUntil([&] { return (sheet = navigator->findChild<RenameShowWindow *>()) && sheet->isVisible(); }));
                 sheet->NameField()->selectAll();
                 QTest::keyClicks(sheet->NameField(), QStringLiteral("Gala"));
                 // Asked first, as the show the device runs: renamed, it is loaded again.
                 ScriptedUi &ui = ScriptedUi::Instance();
                 // Queued before Return is pressed, since Return brings up the question that uses
                 // it.
                 ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
                 const qsizetype asked = ui.messages.size();
                 QTest::keyClick(sheet->NameField(), Qt::Key_Return);
                 ASSERT_TRUE(waitUntil([&] { return ui.messages.size() > asked; }));
                 EXPECT_EQ(ui.messages[asked].message, "Do you want to rename the currently active show file?");
                 // The question has index asked, so the outcome is the message after it: with none
                 // seen before, asked is 0 and the outcome is messages[1]. ToldSoFar() would not
                 // do here, as it counts what is there now and might include an outcome that was
                 // told already.
                 t.messagesBefore = asked + 1;
             },
         .target = "/exe.cgi?usr=-1&cmd=LOAD+SHOW+%22Gala%22",
         .never = "/exe.cgi?usr=-1&cmd=LOAD+SHOW",
         .told = Words("The renamed show \"Gala\" could not be loaded again.",
                       "The renamed show \"Gala\" may or may not have been loaded again: no answer came from the "
                       "device.")},
        {.name = "RebootWithoutACard",
         .site = "App::InvokeEditorWindow",
         .prepare =
             [](CommandSendersTest &t) {
                 // The last value given to Status is what the device object then reports as the
                 // state of its card. With 3 the window offers a reboot, with 2 in the next row a
                 // switch to read-write: one function, two commands, two rows.
                 t.fake.Script("/get.cgi?req=ss", EditorWindowTesting::Status(0xFFF, 0, 0, 3).StringValue());
                 // The new state must be known before the fault. Once the device is frozen it
                 // could not be read any more, and no question would be asked.
                 ASSERT_TRUE(waitUntil([&] { return t.device->sdCardStatus() == 3; }, 15000));
             },
         .give =
             [](CommandSendersTest &t) {
                 // The answer waits in the queue, because the question is put during the call
                 // below.
                 ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
                 UiTesting::TheApp().InvokeEditorWindow(t.device, "shows/Demo/");
                 // Called once the question is among the messages, so that it is not read as the
                 // outcome of the command.
                 t.ToldSoFar();
             },
         .target = "/exe.cgi?usr=-1&cmd=reboot",
         .never = "/exe.cgi?usr=-1&cmd=reboot",
         .told = Words("The Brevant could not be told to reboot.",
                       "The reboot may or may not have been started: no answer came from the device.")},
        {.name = "ReadWriteCard",
         .site = "App::InvokeEditorWindow",
         .prepare =
             [](CommandSendersTest &t) {
                 t.fake.Script("/get.cgi?req=ss", EditorWindowTesting::Status(0xFFF, 0, 0, 2).StringValue());
                 // Waited for while the device still answers, so that the question about the card
                 // is asked in give.
                 ASSERT_TRUE(waitUntil([&] { return t.device->sdCardStatus() == 2; }, 15000));
             },
         .give =
             [](CommandSendersTest &t) {
                 ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
                 UiTesting::TheApp().InvokeEditorWindow(t.device, "shows/Demo/");
                 // Leaves out the question about the card, so the next message is what became of
                 // the command.
                 t.ToldSoFar();
             },
         .target = "/set.cgi?dst=sdcard&mode=1",
         .never = "/set.cgi?dst=sdcard",
         .told = Words("The SD Card could not be switched to read-write mode.",
                       "The SD Card may or may not have been switched to read-write mode: no answer came from the "
                       "device.")},
        {.name = "UploadCancelled",
         .site = "UploadShowWindow::RemovePart",
         .prepare =
             [](CommandSendersTest &t) {
                 ASSERT_TRUE(t.local.isValid());
                 // The smallest show that can be uploaded here, a folder with its show.cfg. It
                 // lies in a temporary folder that goes with the fixture.
                 QDir(t.local.path()).mkpath("Gala");
                 QFile cfg(t.local.filePath("Gala/show.cfg"));
                 ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
                 cfg.write("name = \"Gala\";\n");
                 cfg.close();
                 // Placed before the sheet opens, so the upload is caught on its first file and is
                 // certain to be unfinished when the user cancels.
                 t.uploadHeld = t.fake.Hold("/sdcard/shows/Gala/show.cfg", "PUT");
                 t.upload = new UploadShowWindow(t.device, t.local.filePath("Gala"));
                 // The sheet does not linger after its end, which would only lengthen the test.
                 t.upload->closeDelayMs = 0;
                 platform::Dialogs::Open(t.upload);
                 // One request waiting at the hold shows that the upload is under way; cancelled
                 // earlier, there would be no part to remove.
                 ASSERT_TRUE(waitUntil([&] { return t.uploadHeld->Waiting() == 1; }, 15000));
             },
         .give =
             [](CommandSendersTest &t) {
                 ScriptedUi &ui = ScriptedUi::Instance();
                 ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
                 const qsizetype asked = ui.messages.size();
                 t.upload->CancelButton()->click();
                 // Let go after the click on Cancel, so the upload cannot complete before it is
                 // cancelled, and the request it was stuck on can now end.
                 t.uploadHeld->Release();
                 // Asked first whether to remove what arrived; the answer gives the command, whose end
                 // may be told by the time the question is seen.
                 ASSERT_TRUE(waitUntil([&] { return ui.messages.size() > asked; }));
                 EXPECT_EQ(ui.messages[asked].actionText, "Remove");
                 // Counted from the question and not from what is there now, for the reason given
                 // above: the outcome may already be among the messages.
                 t.messagesBefore = asked + 1;
             },
         .target = "/exe.cgi?usr=-1&cmd=DELETE+SHOW+%22Gala%22",
         .never = "/exe.cgi?usr=-1&cmd=DELETE+SHOW",
         .told = {"The part of the show \"Gala\" uploaded so far is still on \"Rack\". The device did not remove it. " +
                      DeviceErrorText(DeviceCodes::NoConnectionInTime),
                  "The part of the show \"Gala\" uploaded so far may or may not have been removed: no answer came "
                  "from \"Rack\". " + kTooLate,
                  "The part of the show \"Gala\" uploaded so far is still on \"Rack\". The device did not remove it. " +
                      kErrorPage}},
    };
    return senders;
}

// One case is one row under one fault. The row is prepared on a working device, the counts are
// taken, the fault is set and the command given. What the user reads is compared at once, then the
// device is let run again and everything is checked a second time, so that late effects show.
TEST_P(CommandSendersTest, ReachesTheDeviceInItsTimeOrNeverAndTheUserIsToldWhich)
{
    const Sender &sender = Senders()[std::get<0>(GetParam())];
    const Fault fault = std::get<1>(GetParam());
    // An assertion that fails inside a row's function only leaves that function; this wrapper
    // carries the failure over to the test.
    ASSERT_NO_FATAL_FAILURE(sender.prepare(*this));
    // A marker request has to come back before the counts are taken, so what the preparation sent
    // is part of them and not of the command's.
    ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
    ScriptedUi &ui = ScriptedUi::Instance();
    const int arrivedBefore = Arrived(sender.target);
    // Counted separately, as never is often wider than target and the preparation may have sent
    // something that matches it, such as the colour pick before a revert.
    const int neverBefore = Arrived(sender.never);

    std::optional<FakeDevice::Held> held;
    switch (fault) {
    case Fault::WaitsPastItsTime:
        ASSERT_NO_FATAL_FAILURE(Freeze());
        // Shortened after Freeze and not before. The requests that hold the connections keep their
        // minute, while the command gets 300 ms; with the short time for all, the holders would
        // give up as well and let the command through.
        device->SetHTTPTimeout(kWaitingMs);
        break;
    case Fault::Unanswered:
        // The command keeps the fixture's long time until it has reached the device.
        held = fake.Hold(PathOf(sender.target));
        break;
    case Fault::Refused:
        // An error page with status 500 in place of the normal answer. The command arrives and is
        // answered, so this is no time-out.
        fake.Script(PathOf(sender.target), FakeDevice::Reply("<html>error</html>", 500));
        break;
    }
    // Messages of the preparation are left out. A row that asks a question first moves the mark
    // again inside give.
    ToldSoFar();
    ASSERT_NO_FATAL_FAILURE(sender.give(*this));
    if (fault == Fault::Unanswered) {
        // The time may run out only once the device has the command. Ended before that, it would
        // count as never sent, and the user would rightly read the other text.
        ASSERT_TRUE(waitUntil([&] { return Arrived(sender.target) - arrivedBefore == 1; }, 15000));
        ASSERT_TRUE(RunOutTimeOf(sender.target));
    }
    // Told in the command line, or in a message: the first since the command was given.
    const auto toldNow = [&] { return sender.line ? sender.line(*this) : MessageAfter(messagesBefore); };
    // Filled by the wait itself, so the text compared below is the one that ended the wait, also
    // if something changed right after.
    std::optional<QString> told;
    ASSERT_TRUE(waitUntil([&] { return (told = toldNow()).has_value(); }, 15000));
    // Taken the moment the user is told and before the device is set free: it shows what had
    // arrived when the text was written, 0 for a command not sent and 1 for the other two.
    const int arrivedWhenTold = Arrived(sender.target) - arrivedBefore;
    // Back to a minute for what follows. The markers and the end steps would otherwise have just
    // the 300 ms of the frozen case.
    device->SetHTTPTimeout(kLongMs);

    switch (fault) {
    case Fault::WaitsPastItsTime:
        EXPECT_EQ(*told, sender.told.notSent);
        EXPECT_EQ(arrivedWhenTold, 0);
        // The device runs again: the connections free, and nothing of the command follows.
        Thaw();
        // After the thaw, so that letting go of a held button happens on a device that could take
        // a release, and the count below shows that none was sent.
        if (sender.end)
            sender.end(*this);
        // A command still waiting for a connection would have its chance before this marker is
        // answered, so the count after it can be relied on.
        ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
        EXPECT_EQ(Arrived(sender.never), neverBefore) << "not even once the device ran again";
        break;
    case Fault::Unanswered:
        EXPECT_EQ(*told, sender.told.unsure);
        EXPECT_EQ(arrivedWhenTold, 1) << "it reached the device within its time";
        // The answer comes now, after the user was told that none did. It must neither change that
        // text nor add a message, which the end of the test checks.
        held->Release();
        ASSERT_TRUE(waitUntil([&] { return held->Waiting() == 0; }));
        if (sender.end)
            sender.end(*this);
        ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
        // Still one: neither the time-out nor the late answer made the program send the command
        // again.
        EXPECT_EQ(Arrived(sender.target) - arrivedBefore, 1) << "once";
        break;
    case Fault::Refused:
        EXPECT_EQ(*told, sender.told.refused);
        // The refusal was read from an answer, so the command had to arrive first.
        EXPECT_EQ(arrivedWhenTold, 1);
        if (sender.end)
            sender.end(*this);
        ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
        EXPECT_EQ(Arrived(sender.target) - arrivedBefore, 1) << "once, not tried again";
        break;
    }
    // Calls that were put off are let run before the final look; a second message still on its way
    // would otherwise be missed.
    ASSERT_TRUE(PostedCallsDone());
    // Read again from the same place, the command's line or the first message after the mark, to
    // see that the text stayed as it was.
    EXPECT_EQ(toldNow(), told) << "nothing changes what the user was told";
    // A command told in its line must bring no message at all, any other exactly one. A failure
    // prints the last message, which is usually the one too many.
    EXPECT_EQ(ui.messages.size() - messagesBefore, sender.line ? 0 : 1) << "told once: " << ui.LastMessage().toStdString();
}

std::vector<std::tuple<size_t, Fault>> Cases()
{
    // Three cases for each row, in the order of the table: case 4, counted from 0, is row 1 with
    // Unanswered, as 4 = 1 * 3 + 1. The index is stored and not the row, so a case stays small.
    std::vector<std::tuple<size_t, Fault>> cases;
    for (size_t i = 0; i < Senders().size(); ++i)
        for (Fault fault : {Fault::WaitsPastItsTime, Fault::Unanswered, Fault::Refused})
            cases.emplace_back(i, fault);
    return cases;
}

std::string CaseName(const testing::TestParamInfo<std::tuple<size_t, Fault>> &info)
{
    // In the order of the values of Fault, which index this array below; the row CommandLine with
    // Unanswered becomes CommandLine_Unanswered.
    static const char *const faults[] = {"_WaitsPastItsTime", "_Unanswered", "_Refused"};
    return Senders()[std::get<0>(info.param)].name + faults[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Senders, CommandSendersTest, testing::ValuesIn(Cases()), CaseName);

// Every call of the command interface in the program's sources is a row of the table above. The
// compiler's front end finds them (tools/command-senders.py), each under the function that makes it;
// a call added later fails here, naming its place, until a row gives its command as the user does
// and reads what the user is told, with that function as its site.
TEST(CommandSendersTable, EveryCallOfTheCommandInterfaceIsARow)
{
    // Both folders come from the environment, the first to find the script and the second as its
    // argument. Without them the test fails with a hint and is not passed over.
    const QString source = qEnvironmentVariable("BREVANT_SOURCE_DIR");
    const QString build = qEnvironmentVariable("BREVANT_BUILD_DIR");
    ASSERT_FALSE(source.isEmpty() || build.isEmpty()) << "run through ctest, which tells where the tree is";
    QProcess scan;
    scan.start(QStringLiteral("python3"), {source + "/tools/command-senders.py", build});
    ASSERT_TRUE(scan.waitForStarted());
    // The scan reads every source that gives a command: a while on a loaded machine.
    ASSERT_TRUE(scan.waitForFinished(15 * 60 * 1000));
    // A scan that broke off could have printed part of its lines, and the comparison would then
    // blame rows that are right; so its exit code comes first.
    ASSERT_EQ(scan.exitCode(), 0) << scan.readAllStandardError().toStdString();
    // Keyed by function. emplace keeps the first entry, so a function with several calls appears
    // once, with the place of the first.
    std::map<std::string, std::string> found; // site, where its first call is
    for (const QByteArray &line : scan.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // A usable line is a site and its place with one tab between them. Anything else is
        // skipped, such as the empty piece that split leaves after the last line break.
        if (fields.size() == 2)
            found.emplace(fields[0].toStdString(), fields[1].toStdString());
    }
    // The scan found the senders the table began with: it reads the sources at all.
    ASSERT_TRUE(found.count("MacrosEditorPanel::DoExecuteMacroInRow")) << scan.readAllStandardError().toStdString();
    // A set, since two rows may share a site: RebootWithoutACard and ReadWriteCard both name
    // App::InvokeEditorWindow and are one entry here, as their calls are one in found.
    std::set<std::string> rows;
    for (const Sender &sender : Senders())
        rows.insert(sender.site);
    // Expected and not asserted, so one run names all the functions that lack a row.
    for (const auto &[site, where] : found)
        EXPECT_TRUE(rows.count(site)) << where << ": " << site << " gives the device a command and has no row";
    // The other direction: when a function is renamed or stops giving a command, its row is
    // reported, so the table does not keep sites that no longer match the sources.
    for (const std::string &site : rows)
        EXPECT_TRUE(found.count(site)) << site << " has a row but gives no command";
}

} // namespace
