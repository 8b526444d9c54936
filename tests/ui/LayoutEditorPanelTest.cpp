/*
 * Tests the panel that hosts a web-based page editor and talks to it through JSON messages and
 * scripts. A test usually hands the panel a message as the page editor would send it, or clicks a
 * toolbar, then reads the answer from a recording server, a spy on the scripts and a list of the
 * panel's signals. Open builds these afresh and drops what the panel sent while it was being made
 * and shown. One test runs the program's own server and the real page editor instead, and the last
 * ones use the object palette without a panel. Preferences and the resources folder are
 * process-wide, so tests set them before the panel that reads them is made.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "controls/ButtonBar.h"
#include "controls/ButtonBarGroup.h"
#include "controls/ButtonBarGroupCanvas.h"
#include "controls/SuperPopupMenu.h"
#include "core/FileExtensions.h"
#include "core/PreferencesModule.h"
#include "device/Brevant.h"
#include "device/QVWebDAVListener.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/layout/inspector/LayoutInspector.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/layout/LayoutServerLink.h"
#include "editors/stations/layout/LibraryView.h"
#include "editors/stations/layout/server/HTTPServer.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "PageHostStub.h"
#include "platform/HTMLView.h"
#include "PostedCalls.h"
#include "RefusingFileRequests.h"
#include "ScriptedUi.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"

using UiTesting::TheApp;

namespace {

// The panel's server as the page editor would see it: every message it was given, none of them sent.
class LayoutFakeServer : public LayoutServerLink {
public:
    // The flag is shared because the panel owns this server and destroys it; the test can still
    // read the flag afterwards, when the server itself is gone.
    explicit LayoutFakeServer(std::shared_ptr<bool> closed) : mClosed(std::move(closed)) {}
    bool Listen() override
    {
        listening = true;
        return true;
    }
    void CloseServer() override
    {
        listening = false;
        *mClosed = true;
    }
    // Port 0 stands for "not listening", and the panel then has no address to give out.
    quint16 ActualPort() const override { return listening ? port : 0; }
    QByteArray rootDir() const override { return "stations/3/html/"; }
    void SendMessageToWebsocketClients(const QByteArray &message) override { sent << QString::fromUtf8(message); }

    // Messages in the order they were given, decoded from UTF-8. Tests clear this list just before
    // the step they examine.
    QStringList sent;
    bool listening = false;
    // Left open to change, so that a test can act as if the system had handed out another port.
    quint16 port = 40123;

private:
    std::shared_ptr<bool> mClosed;
};

// Layout files as an offline project answers them: inside the call.
class LayoutFiles : public QObject, public RefusingFileRequests<ShowFileRequests> {
public:
    // Maps a full path to its contents. A path that is not here is answered with 404.
    QMap<QString, QByteArray> files;
    // The listener is called before this function returns, so a caller meets its answer while
    // still inside its own request.
    void RequestLoadFile(const QString &path, RequestReply *listener) override
    {
        if (files.contains(path))
            listener->FILE_ReceiveObjectData(files.value(path), {});
        else
            listener->FILE_ReceiveError(404, path, {});
    }
};

// The program's own server on a free loopback port, with the page editor's files of the source tree.
class LayoutRealServer : public LayoutServerLink {
public:
    // Port 0 lets the system pick a free port, so ActualPort is meaningful only after Listen. The
    // page editor's files come from the folder below BREVANT_SOURCE_DIR, which has to be set in
    // the environment for them to be found.
    explicit LayoutRealServer(ShowFileRequests *files)
        : mServer(0, "stations/3/html/", files, nullptr,
                  qEnvironmentVariable("BREVANT_SOURCE_DIR") + "/resources/layouteditor")
    {
        // Passes each message from the inner server on as this link's own signal, which is where
        // listeners of the link are connected.
        connect(&mServer, &WebServer::HTTPServer::WebsocketDataReceived, this, &LayoutServerLink::WebsocketDataReceived);
    }
    bool Listen() override { return mServer.Listen(); }
    void CloseServer() override { mServer.CloseServer(); }
    quint16 ActualPort() const override { return mServer.ActualPort(); }
    QByteArray rootDir() const override { return mServer.rootDir; }
    void SendMessageToWebsocketClients(const QByteArray &message) override
    {
        mServer.SendMessageToWebsocketClients(message);
    }

private:
    WebServer::HTTPServer mServer;
};

// A window whose stores the test answers itself. The read before a store finds no layout there.
class LayoutStoreHost : public PageHostStub {
public:
    // Answers 404 at once for every path, as for a layout that has never been stored.
    void RequestLoadFile(const QString &path, RequestReply *listener) override
    {
        listener->FILE_ReceiveError(404, path, {});
    }
    void RequestStoreFile(const QString &path, const QByteArray &data, OnExisting,
                          RequestReply *listener) override
    {
        // A refused store is answered inside the call and leaves no trace in stores, storedData or
        // storeListener.
        if (refuse) {
            RefuseFileRequest(listener, path);
            return;
        }
        stores << path;
        storedData = data;
        // Kept unanswered: the test decides later whether the store succeeds, fails or gets an
        // acknowledgement of another kind.
        storeListener = listener;
    }

    bool refuse = false;
    QStringList stores;
    QByteArray storedData;
    // Not owned, and null until a store has been accepted. Only the latest listener is kept, so a
    // test answers one store before it causes another.
    QVWebDAVListener *storeListener = nullptr;
};

// The word goes in as it is, without JSON escaping, so it must not contain quotes or backslashes.
QString LayoutCommand(const QString &word)
{
    return QStringLiteral("{\"command\":\"%1\"}").arg(word);
}

// Holds one panel at a time together with all that observes it. A test that calls Open again first
// deletes the earlier panel, usually by deleting its window, since the pointers here are simply
// overwritten.
class LayoutEditorPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        // The clipboard is shared with other tests, and a layout left there would change what a
        // paste finds.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // Deleting the window deletes the embedded panel with it. Tests that deleted it themselves
        // set the pointer to null, which makes this delete harmless.
        ScriptedUi::Instance().CloseWindows([this] { delete window; });
        ScriptedUi::Instance().Reset();
        // Restored only when OnlineDevice saved it; otherwise reachableBefore holds just its
        // initial false and would switch the flag off for later tests.
        if (onlineSaved)
            TheApp().internetIsReachable = reachableBefore;
    }

    // The stations page the panel is made by: it shows the panel in host, for device.
    const QVEditorPanel &Owner(Brevant *device)
    {
        // Replaces the owner of an earlier panel, so a returned reference holds only until the
        // next call.
        owner = std::make_unique<QVEditorPanel>();
        owner->SetHost(&host);
        owner->SetDevice(device);
        return *owner;
    }

    // A panel for station 3, page 2 of an 800 x 480 station, embedded and shown in a window.
    LayoutEditorPanel *Open(const QString &style = QStringLiteral("Tessel"), Brevant *device = nullptr,
                            bool embed = true)
    {
        // The raw pointer is taken before the move, as the panel owns the server from then on. It
        // is valid for as long as that panel lives.
        auto fake = std::make_unique<LayoutFakeServer>(serverClosed);
        server = fake.get();
        panel = new LayoutEditorPanel(Owner(device), 3, 2, style, 800, 480, std::move(fake));
        // Fixes the number that later "edit" messages carry, so tests can compare them as whole
        // strings. It runs before the lists are cleared and does not show up in them.
        panel->nextButtonID(7);
        events.clear();
        QObject::connect(panel, &LayoutEditorPanel::Touched, [this](bool on) {
            events << QStringLiteral("touched %1").arg(on ? "true" : "false");
        });
        QObject::connect(panel, &LayoutEditorPanel::LayoutSaved, [this] { events << "saved"; });
        QObject::connect(panel, &LayoutEditorPanel::AddButtonResource,
                         [this](int64_t id) { events << QStringLiteral("add %1").arg(id); });
        QObject::connect(panel, &LayoutEditorPanel::DeleteButtonResource,
                         [this](int64_t id) { events << QStringLiteral("delete %1").arg(id); });
        QObject::connect(panel, &LayoutEditorPanel::LinkToButton,
                         [this](int64_t id) { events << QStringLiteral("link %1").arg(id); });
        // Attached after the panel is made, so the spy counts only scripts run from here on.
        scripts = std::make_unique<QSignalSpy>(panel->StationView, &platform::HTMLView::JavaScriptRun);
        // Without embedding, the panel has no parent and no window, and TearDown does not reach
        // it: the test must delete it itself.
        if (embed) {
            window = new QWidget;
            window->resize(944, 404);
            panel->setParent(window);
            panel->show();
            window->show();
        }
        // Comes last because making and showing the panel may already have sent messages.
        server->sent.clear();
        return panel;
    }

    // Each recorded signal carries the script's text as its first argument; the result keeps the
    // order in which they ran.
    QStringList Scripts() const
    {
        QStringList run;
        for (const QList<QVariant> &call : *scripts)
            run << call.at(0).toString();
        return run;
    }

    // Clicks button index of group in bar, as the user does.
    static void Click(ButtonBar *bar, int group, int index)
    {
        // The click goes to the group's canvas, in that canvas's own coordinates. With a margin of
        // 4 and items 30 wide, for example, button 1 would be hit at x = 4 + 30 + 15 = 49.
        ButtonBarGroup *g = bar->Groups.at(group);
        QWidget *canvas = g->GroupCanvas();
        const QPoint at(int(g->Margin + index * g->ItemWidth + g->ItemWidth / 2), canvas->height() / 2);
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
    }
    // Reads the button's state directly, so it also works for a bar that is hidden.
    static bool Down(ButtonBar *bar, int group, int index) { return bar->Groups.at(group)->Actions.at(index)->Down; }

    // Derives the mode from what the user sees and not from a stored value. The palette means
    // Tools, the sheet means Inspector, and neither of them with a view across the full panel
    // means Run. The -1 for anything else equals no mode, so a half-finished switch fails the
    // comparison.
    int64_t Mode() const
    {
        if (panel->LibraryPanel->isVisibleTo(panel))
            return LayoutEditorPanel::Tools;
        if (panel->InspectorPanel->isVisibleTo(panel))
            return LayoutEditorPanel::Inspector;
        return panel->StationView->width() == panel->width() ? int64_t(LayoutEditorPanel::Run) : int64_t(-1);
    }

    // Call it at most once per test: a second call would save the true set here as the state to go
    // back to. EXPECT is used because ASSERT returns without a value and cannot stand in a
    // function that returns one.
    std::shared_ptr<Brevant> OnlineDevice()
    {
        onlineSaved = true;
        reachableBefore = TheApp().internetIsReachable;
        TheApp().internetIsReachable = true;
        EXPECT_TRUE(fake.Start());
        fake.Script("/exe.cgi", QByteArray("OK"));
        return EditorWindowTesting::DemoDevice(fake.Address());
    }
    // Narrows the fake device's requests to commands, so other traffic does not disturb the
    // comparison. The order of arrival is kept.
    QList<QByteArray> Commands() const
    {
        QList<QByteArray> found;
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/exe.cgi"))
                found << target;
        return found;
    }

    // Declared before owner, which points at it: members are destroyed in reverse order, so the
    // owner goes first.
    LayoutStoreHost host;
    std::unique_ptr<QVEditorPanel> owner;
    QWidget *window = nullptr;
    // Belongs to window once it is embedded, and dangles after the window is deleted until the
    // next Open.
    LayoutEditorPanel *panel = nullptr;
    LayoutFakeServer *server = nullptr;
    // One flag for all the panels a test opens. It is never set back, so it tells something only
    // about the first one that closes.
    std::shared_ptr<bool> serverClosed = std::make_shared<bool>(false);
    std::unique_ptr<QSignalSpy> scripts;
    QStringList events;
    FakeDevice fake;
    bool onlineSaved = false;
    bool reachableBefore = false;
};

// ---------------------------------------------------------------- page hosting

TEST_F(LayoutEditorPanelTest, ThePageEditorsAddressEncodesTheDevicesAddressAndNamesTheStation)
{
    struct Case {
        QString address;
        QString query;
    };
    // An empty address becomes 0. In the last row the ampersand, equals sign, space and hash must
    // be encoded, or they would end the value, start another parameter or cut the query short.
    const Case cases[] = {
        {"", "?station=3&ip=0"},
        {"192.0.2.7", "?station=3&ip=192.0.2.7"},
        {"a&b=c d#e", "?station=3&ip=a%26b%3Dc%20d%23e"},
    };
    for (const Case &c : cases) {
        DeviceIdentity identity;
        identity.ipAddress = c.address;
        auto device = Brevant::MakeShared(identity);
        Open(QStringLiteral("Tessel"), device.get(), false);
        EXPECT_EQ(panel->EditorURL(), "http://127.0.0.1:40123/merrow.html" + c.query) << c.address.toStdString();
        // This panel was opened without a window, so it is deleted here, while the device made in
        // the same pass is still alive.
        delete panel;
    }
}

TEST_F(LayoutEditorPanelTest, TheAddressFollowsThePortTheServerGot)
{
    Open(QStringLiteral("Tessel"), nullptr, false);
    // The port changes after the panel was made, so the address has to be put together at each
    // call and not kept from the start.
    server->port = 50001;
    EXPECT_EQ(panel->EditorURL(), "http://127.0.0.1:50001/merrow.html?station=3&ip=0");
    server->listening = false;
    EXPECT_EQ(panel->EditorURL(), QString()) << "no address while nothing listens";
    delete panel;
}

TEST_F(LayoutEditorPanelTest, TheViewCarriesTheProgramsUserAgent)
{
    Open();
    // The expected text uses the running program's version, so a new version number does not break
    // the test.
    EXPECT_EQ(panel->StationView->UserAgent(), "Brevant Studio/" + QCoreApplication::applicationVersion());
}

TEST_F(LayoutEditorPanelTest, ADocumentAnnouncesThePlugInsEscapedAndThenLoadsThePage)
{
    // The folder is process-wide and is put back below. No ASSERT stands between setting and
    // restoring it, because a failing one leaves the test at once and later tests would look in a
    // deleted folder.
    const QString savedResources = FileExtensions::GetResourcesFolder();
    QTemporaryDir resources;
    // Creates a folder whose own name ends in .js: it matches by name but is no file, and must not
    // be announced.
    ASSERT_TRUE(QDir(resources.path()).mkpath("layouteditor/lib/plugins/x.js"));
    // Covers an upper-case extension, a file of another kind and an apostrophe, which would end
    // the script's string literal if it were not escaped.
    for (const char *name : {"a.js", "B.JS", "readme.txt", "it's.js"}) {
        QFile file(resources.path() + "/layouteditor/lib/plugins/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileExtensions::SetResourcesFolder(resources.path());
    Open();
    panel->StationView->DocumentComplete(QStringLiteral("http://127.0.0.1/merrow.html"));
    FileExtensions::SetResourcesFolder(savedResources);
    const QStringList run = Scripts();
    ASSERT_EQ(run.size(), 2);
    QString paths = run[0];
    ASSERT_TRUE(paths.startsWith("MERROW.loadResources('") && paths.endsWith("');")) << paths.toStdString();
    // Strips the call around the list: the opening part is 22 characters and the closing one 3,
    // together the 25 taken off the length.
    paths = paths.mid(22, paths.size() - 25);
    QStringList found = paths.split("','");
    // Sorted because the order in which a folder lists its files is not part of the check. Upper
    // case sorts first, so B.JS precedes a.js.
    found.sort();
    EXPECT_EQ(found, QStringList({"/station/lib/plugins/B.JS", "/station/lib/plugins/a.js",
                                  "/station/lib/plugins/it\\'s.js"}));
    // Station, page, width, height and scale, in that order. It has to follow the resources, which
    // are announced by the script before it.
    EXPECT_EQ(run[1], "MERROW.loadEditPage(3, 2, 800, 480, 100);");
    // A later document starts the page editor again.
    panel->StationView->DocumentComplete(QStringLiteral("http://127.0.0.1/merrow.html"));
    EXPECT_EQ(Scripts().size(), 4);
}

TEST_F(LayoutEditorPanelTest, WithoutPlugInsThePageEditorIsStartedWithNone)
{
    const QString savedResources = FileExtensions::GetResourcesFolder();
    QTemporaryDir resources;
    // The temporary folder is empty, so even the plug-ins folder is missing, not merely without
    // files.
    FileExtensions::SetResourcesFolder(resources.path());
    Open();
    panel->StationView->DocumentComplete(QString());
    FileExtensions::SetResourcesFolder(savedResources);
    // The list of resources is empty but the call is still made, so the page editor sees the same
    // two steps as with plug-ins.
    EXPECT_EQ(Scripts(), QStringList({"MERROW.loadResources('');", "MERROW.loadEditPage(3, 2, 800, 480, 100);"}));
}

TEST_F(LayoutEditorPanelTest, AnotherPageLoadsIntoThePageEditorAndLeavesTheSheetForThePalette)
{
    Open();
    panel->ShowPage(5, 1024, 600);
    EXPECT_EQ(Scripts(), QStringList({"MERROW.loadEditPage(3, 5, 1024, 600, 100);"}));
    EXPECT_EQ(Mode(), LayoutEditorPanel::Run) << "the run mode stays";
    // An inspect message brings up the sheet even with no properties, which gives the next
    // ShowPage a sheet to leave.
    panel->WebsocketDataReceivedHandler(R"({"command":"inspect","properties":[]})");
    ASSERT_EQ(Mode(), LayoutEditorPanel::Inspector);
    panel->ShowPage(6, 1024, 600);
    EXPECT_EQ(Scripts().last(), "MERROW.loadEditPage(3, 6, 1024, 600, 100);");
    EXPECT_EQ(Mode(), LayoutEditorPanel::Tools);
    EXPECT_TRUE(events.isEmpty()) << "showing a page is no edit";
}

TEST_F(LayoutEditorPanelTest, RevertReloadsThePageUntouchedAndEditsWithThePalette)
{
    Open();
    // The panel is still in Run mode here, so ending up in Tools shows that Revert itself switches
    // to editing.
    panel->DoRevert();
    EXPECT_EQ(Scripts(), QStringList({"MERROW.loadEditPage(3, 2, 800, 480, 100);"}));
    EXPECT_EQ(events, QStringList({"touched false"}));
    EXPECT_EQ(Mode(), LayoutEditorPanel::Tools);
}

TEST_F(LayoutEditorPanelTest, ThePingGoesOutWhileThePanelLivesAndTheServerClosesWithIt)
{
    Open();
    // Shortens the interval, so that the test does not wait for the real one.
    panel->PingTimer->setInterval(5);
    ASSERT_TRUE(waitUntil([&] { return server->sent.contains(R"({"command":"ping","type":"nil"})"); }));
    delete window;
    // TearDown deletes the window too, so the pointer must be null after a delete here. The server
    // is already gone as well, which is why the shared flag is read next.
    window = nullptr;
    EXPECT_TRUE(*serverClosed);
}

TEST_F(LayoutEditorPanelTest, OnlyErasingKeysNoFieldTookDeleteTheSelection)
{
    Open();
    // A child of the panel: Qt passes a key that a widget does not accept on to its parent, so
    // this shows which keys get that far.
    auto *field = new QLineEdit(QStringLiteral("abc"), panel);
    field->show();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_TRUE(server->sent.isEmpty()) << "the field erased its own character";
    // Sent to the panel itself, as when no field has taken them. Three keys lead to only two
    // messages, because the letter is not an erasing key.
    QTest::keyClick(panel, Qt::Key_Backspace);
    QTest::keyClick(panel, Qt::Key_Delete);
    QTest::keyClick(panel, Qt::Key_A);
    EXPECT_EQ(server->sent, QStringList({R"({"command":"delete","type":""})", R"({"command":"delete","type":""})"}));
}

TEST_F(LayoutEditorPanelTest, TheWatchdogGivesThePageTheKeysOnlyWhenNothingHasThem)
{
    Open();
    auto *field = new QLineEdit(panel);
    field->show();
    field->setFocus();
    window->activateWindow();
    panel->FocusWatchdogTimer->setInterval(5);
    int ticks = 0;
    // This slot is connected after those the panel made, and Qt runs slots in order of connection.
    // When it has counted three ticks, the panel's own handler has run as often.
    const QMetaObject::Connection counting =
        QObject::connect(panel->FocusWatchdogTimer, &QTimer::timeout, panel, [&] { ++ticks; });
    ASSERT_TRUE(waitUntil([&] { return ticks >= 3; })) << "the watchdog looked several times";
    // The lambda refers to a local variable, while the panel and its timer live on until TearDown.
    // A tick after the test had returned would write to a variable that no longer exists.
    QObject::disconnect(counting);
    EXPECT_EQ(window->focusWidget(), field) << "a field keeps the keys";
    delete field;
    ASSERT_TRUE(waitUntil([&] {
        QWidget *focus = window->focusWidget();
        // A web view may hand the focus to a widget inside it, so a descendant counts as much as
        // the view itself.
        return focus == panel->StationView || (focus && panel->StationView->isAncestorOf(focus));
    }));
}

TEST_F(LayoutEditorPanelTest, TheScaleMenuStartsAtThePreferenceAndTellsThePageEditorTheChoice)
{
    // Set before Open, since the panel takes its starting scale from the preference.
    PreferencesModule::Preferences->SetIntegerValue("LayoutScale", 150);
    Open();
    EXPECT_EQ(panel->ScaleMenu->itemIndex(), 150);
    EXPECT_EQ(panel->EditPageCall(), "MERROW.loadEditPage(3, 2, 800, 480, 150);");
    UserChoices::ChooseMenuRow(panel->ScaleMenu, 4);
    // A choice sends one script and does not load the page again.
    EXPECT_EQ(Scripts(), QStringList({"MERROW.setScaleMode(4);"}));
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("LayoutScale", 0), 4);
    EXPECT_TRUE(server->sent.isEmpty()) << "the scale goes through the view alone";
    delete window;
    window = nullptr;
    PreferencesModule::Preferences->SetIntegerValue("LayoutScale", 33);
    Open();
    // An unknown preference leaves the menu without a selection instead of choosing the nearest
    // row.
    EXPECT_EQ(panel->ScaleMenu->itemIndex(), -1) << "no row carries 33";
}

// The toolbar and the zoom menu flow onto further rows rather than being cut, the view starts below
// them and the right-hand column keeps its width beside it.
TEST_F(LayoutEditorPanelTest, TheToolbarWrapsAtAnyWidthAndTheViewTakesWhatIsLeft)
{
    struct Case {
        int width;
        int64_t mode;
    };
    // Widths on both sides of the design size of 944, down to 200, with and without the right-hand
    // column. All run on one panel, so each layout must also come out right after the one before
    // it.
    const Case cases[] = {{944, LayoutEditorPanel::Run},   {944, LayoutEditorPanel::Tools},
                          {620, LayoutEditorPanel::Run},   {620, LayoutEditorPanel::Inspector},
                          {374, LayoutEditorPanel::Run},   {374, LayoutEditorPanel::Tools},
                          {200, LayoutEditorPanel::Run},   {1800, LayoutEditorPanel::Tools}};
    Open();
    for (const Case &c : cases) {
        panel->ChangeDisplayMode(c.mode);
        panel->resize(c.width, 404);
        const std::string at = std::to_string(c.width) + " wide, mode " + std::to_string(c.mode);
        const bool column = c.mode != LayoutEditorPanel::Run;
        // Collects the rectangles of all toolbar groups and the zoom menu in the panel's
        // coordinates. The groups sit inside bars, so their own positions could not be compared
        // with one another.
        QList<QRect> items;
        for (ButtonBarGroup *group : panel->MainButtonBar->Groups)
            items << QRect(group->mapTo(panel, QPoint(0, 0)), group->size());
        items << panel->ScaleMenu->geometry();
        if (column)
            for (ButtonBarGroup *group : panel->InspectorButtonBar->Groups)
                items << QRect(group->mapTo(panel, QPoint(0, 0)), group->size());
        const QRect view = panel->StationView->geometry();
        // Each item must lie wholly inside the panel, end above the view and overlap none of the
        // items before it; checking just the earlier ones covers each pair once.
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_TRUE(panel->rect().contains(items[i])) << at << ": item " << i << " is cut";
            EXPECT_LT(items[i].bottom(), view.top()) << at << ": item " << i;
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(items[i].intersects(items[j])) << at << ": items " << j << " and " << i;
        }
        EXPECT_EQ(view.left(), 0) << at;
        EXPECT_EQ(view.bottom(), panel->rect().bottom()) << at;
        if (column) {
            // Beside a full column the page would be narrower than 240: the palette's column narrows.
            const bool narrow = c.mode == LayoutEditorPanel::Tools && c.width - 312 < 240;
            // 312 is the full column of 300 plus the gap of 12. At 620 the page keeps 308, so the
            // column stays full. At 374 it would keep only 62, so the palette shrinks to 116 and
            // leaves the page 374 - 116 - 12 = 246.
            const int columnWidth = narrow ? 116 : 300;
            const QWidget *sheet = c.mode == LayoutEditorPanel::Tools ? static_cast<QWidget *>(panel->LibraryScroller)
                                                                       : panel->InspectorPanel;
            EXPECT_EQ(sheet->geometry(), QRect(c.width - columnWidth, view.top(), columnWidth, view.height())) << at;
            EXPECT_EQ(view.width(), std::max(0, c.width - columnWidth - 12)) << at;
        } else {
            EXPECT_EQ(view.width(), c.width) << at;
        }
        if (c.width >= 944) {
            EXPECT_EQ(panel->ScaleMenu->pos(), QPoint(495, 9)) << at << ": one row, as designed";
            EXPECT_EQ(view.top(), 37) << at;
        } else {
            // Allows three toolbar rows of 32 plus 5, so 101 at most, and one row more, 133, when
            // the mode buttons need a place as well.
            EXPECT_LE(view.top(), 3 * 32 + 5 + (column ? 32 : 0)) << at << ": no row more than needed";
        }
    }
    // The design size, as drawn: the mode buttons above the column, on the toolbar's row.
    panel->resize(944, 404);
    panel->ChangeDisplayMode(LayoutEditorPanel::Tools);
    EXPECT_EQ(panel->InspectorButtonBar->geometry(), QRect(644, 2, 300, 32));
    // 944 less the column of 300 and the gap of 12 leaves 632; 404 less the top at 37 leaves 367.
    EXPECT_EQ(panel->StationView->geometry(), QRect(0, 37, 632, 367));
    EXPECT_EQ(panel->Separator1->geometry(), QRect(644, 35, 300, 4));
}

// The sheet's rows need its full width: where the page beside it would be narrower than 240, the
// sheet goes under the page, across the panel, and back beside it once the panel is wide enough.
TEST_F(LayoutEditorPanelTest, InspectorModeInANarrowPanelPutsTheSheetUnderThePage)
{
    Open();
    panel->ChangeDisplayMode(LayoutEditorPanel::Inspector);
    // 551 and 552 lie on either side of the limit: less 312 they leave 239 and 240, and only the
    // second is enough. Coming back to 374 shows that the arrangement does not depend on the size
    // before.
    for (const int width : {374, 674, 551, 552, 374}) {
        panel->resize(width, 344);
        const std::string at = std::to_string(width) + " wide";
        const QRect view = panel->StationView->geometry();
        const QRect sheet = panel->InspectorPanel->geometry();
        if (width - 312 < 240) {
            EXPECT_EQ(view.width(), width) << at;
            EXPECT_EQ(sheet.left(), 0) << at;
            EXPECT_EQ(sheet.width(), width) << at;
            // bottom() of a QRect is its last row inside, so the first row below it is one
            // further, and the gap of 12 follows.
            EXPECT_EQ(sheet.top(), view.bottom() + 1 + 12) << at;
            EXPECT_EQ(sheet.bottom(), 343) << at;
            // An odd height cannot be halved evenly, so one pixel of difference is allowed.
            EXPECT_LE(std::abs(view.height() - sheet.height()), 1) << at << ": the two share the height";
            EXPECT_GE(view.height(), 100) << at;
        } else {
            EXPECT_EQ(sheet, QRect(width - 300, view.top(), 300, view.height())) << at;
            EXPECT_EQ(view.width(), width - 312) << at;
            EXPECT_EQ(view.bottom(), 343) << at;
        }
    }
    // Run mode gives the page the whole panel again.
    panel->ChangeDisplayMode(LayoutEditorPanel::Run);
    EXPECT_FALSE(panel->InspectorPanel->isVisibleTo(panel));
    EXPECT_EQ(panel->StationView->width(), 374);
    EXPECT_EQ(panel->StationView->geometry().bottom(), 343);
}

// At the size the stations page gives it in a window of the default size, the page in Tools mode
// keeps a usable area beside a narrowed palette, which scrolls to its last tile; the layout follows
// every resize, back to the full column when the panel is wide enough.
TEST_F(LayoutEditorPanelTest, ToolsModeKeepsThePageUsableAtTheDefaultSize)
{
    Open();
    // Five kinds make more tiles than the narrowed palette can show at the small size, so that its
    // scrolling matters.
    panel->WebsocketDataReceivedHandler(
        R"({"command":"query_response","data":{"a":{"name":"Button"},"b":{"name":"Label"},"c":{"name":"Image"},)"
        R"("d":{"name":"Slider"},"e":{"name":"Meter"}}})");
    panel->ChangeDisplayMode(LayoutEditorPanel::Tools);
    struct Case {
        QSize size;
        int columnWidth;
    };
    // The stations page's view at the window's default size, enlarged, and back.
    for (const Case &c : {Case{{374, 344}, 116}, Case{{674, 644}, 300}, Case{{374, 344}, 116}, Case{{551, 344}, 116},
                          Case{{552, 344}, 300}}) {
        panel->resize(c.size);
        // The scroll area shows or hides its bar once the posted request to do so is handled.
        QCoreApplication::sendPostedEvents();
        const std::string at = std::to_string(c.size.width()) + " x " + std::to_string(c.size.height());
        const QRect view = panel->StationView->geometry();
        EXPECT_GE(view.width(), 240) << at;
        EXPECT_GE(view.height(), 200) << at;
        EXPECT_EQ(view.bottom(), c.size.height() - 1) << at;
        EXPECT_EQ(panel->LibraryScroller->geometry(), QRect(c.size.width() - c.columnWidth, view.top(), c.columnWidth,
                                                            view.height()))
            << at;
        // right() is the last column inside, hence the final 1. At 374 that is 374 - 116 - 12 - 1
        // = 245, a view 246 wide.
        EXPECT_EQ(view.right(), c.size.width() - c.columnWidth - 12 - 1) << at;
        // Every tile lies inside the palette, side by side, none cut at its sides.
        QScrollBar *bar = panel->LibraryScroller->verticalScrollBar();
        const QWidget *visible = panel->LibraryScroller->viewport();
        int bottom = 0;
        // Tiles are numbered from 1, not from 0.
        for (int index = 1; index <= 5; ++index) {
            const LibraryItem *tile = panel->LibraryPanel->LibraryItemTemplate(index);
            ASSERT_NE(tile, nullptr) << at;
            EXPECT_TRUE(panel->LibraryPanel->rect().contains(tile->geometry())) << at << " tile " << index;
            EXPECT_GE(tile->width(), 90) << at << " tile " << index;
            EXPECT_LE(tile->geometry().right(), visible->width() - 1) << at << " tile " << index;
            // The lowest edge of all tiles, with 1 added to turn the last row inside into a
            // height.
            bottom = std::max(bottom, tile->geometry().bottom() + 1);
        }
        // The scroll range must be exactly what is hidden: less would keep the last tile out of
        // reach, more would scroll past it. Where everything fits, it is 0.
        EXPECT_EQ(bar->maximum(), std::max(0, bottom - visible->height())) << at << ": it scrolls to the last tile";
    }
}

// The web engine drops what comes before the page has drawn: a click the user made on the page
// before its first frame waits, and reaches the page once the page editor tells of that frame.
TEST_F(LayoutEditorPanelTest, AClickBeforeTheFirstFrameReachesThePageOnceItIsShown)
{
    // Serves a single button at 40, 50 with a size of 100 x 60. Its x of 40 is what the test later
    // looks for to know that the click hit it.
    LayoutFiles files;
    files.files["stations/3/html/2.layout"] =
        R"({"background":"#69c","controls":[{"type":"button","x":40,"y":50,"width":100,"height":60,"buttonID":4,"text":"Go"}]})";
    auto real = std::make_unique<LayoutRealServer>(&files);
    QStringList received;
    // Connected while the server is still in hand; after the move it belongs to the panel. Open is
    // not used here, so the fixture's server, scripts and events are not set up.
    QObject::connect(real.get(), &LayoutServerLink::WebsocketDataReceived,
                     [&received](const QString &data) { received << data; });
    panel = new LayoutEditorPanel(Owner(nullptr), 3, 2, QStringLiteral("Tessel"), 800, 480, std::move(real));
    // Placed before the panel is shown, so that the announcement cannot be missed however early it
    // comes.
    QSignalSpy shown(panel, &LayoutEditorPanel::FirstFrameShown);
    window = new QWidget;
    window->resize(944, 404);
    panel->setParent(window);
    panel->resize(944, 404);
    panel->show();
    window->show();
    ASSERT_TRUE(panel->StationView->isVisible()) << "no button was down: the page editor loads at once";
    ASSERT_FALSE(panel->firstFrameShown());

    // On the button: the page's margin of 16 and the button's middle, at 100%.
    const QPoint onButton(16 + 40 + 50, 16 + 50 + 30);
    // The web view may take its input through an inner widget, which it names as its focus proxy.
    // Events sent with QTest go straight to the widget given, so the inner one is chosen when
    // there is one.
    QWidget *surface = panel->StationView->focusProxy() ? panel->StationView->focusProxy() : panel->StationView;
    QTest::mouseClick(surface, Qt::LeftButton, {}, onButton);
    // True once an inspect message names a property x of 40. A click that reached the page but
    // missed the button would not produce it.
    const auto selected = [&] {
        for (const QString &data : received) {
            const QJsonObject message = QJsonDocument::fromJson(data.toUtf8()).object();
            if (message.value("command") != "inspect")
                continue;
            for (const QJsonValue &property : message.value("properties").toArray())
                if (property.toObject().value("key") == "x" && property.toObject().value("value").toInt() == 40)
                    return true;
        }
        return false;
    };
    // The long limit leaves room for the web engine to start and for the page editor to load its
    // files.
    ASSERT_TRUE(waitUntil([&] { return shown.count() == 1; }, 60000)) << received.join("\n").toStdString();
    EXPECT_TRUE(panel->firstFrameShown());
    ASSERT_TRUE(waitUntil(selected, 15000)) << "the early click never reached the page: "
                                            << received.join("\n").toStdString();
    // Later input goes straight on; the frame is announced once.
    panel->ShowPage(2, 800, 480);
    const qsizetype loads = received.count(R"({"command":"objects_loaded","value":1})");
    // The layout holds one control, so each load reports the value 1. The second report proves
    // that the page was drawn again, and only then is the count of announcements worth checking.
    ASSERT_TRUE(waitUntil([&] { return received.count(R"({"command":"objects_loaded","value":1})") == 2; }, 15000))
        << loads;
    EXPECT_EQ(shown.count(), 1);
}

// ---------------------------------------------------------------- messages from the page editor

TEST_F(LayoutEditorPanelTest, EachMessageOfThePageEditorHasItsOneOutcome)
{
    struct Case {
        const char *message;
        QStringList sent;
        QStringList events;
        // A message that throws must still leave sent and events as listed, which is empty in
        // those rows.
        bool throws = false;
    };
    // The number is the 7 that Open sets.
    const QString edit = R"({"command":"edit","nextButtonID":7})";
    const QString query = R"({"command":"query","type":"available_controls"})";
    // Command words match in any case. A button number may be a number or a string and loses its
    // fraction, so 12.9 becomes 12; zero, negatives, words and booleans are ignored, while null or
    // a missing value throws. For objects_loaded, what cannot be read as a number counts as 0 and
    // starts editing. Text that is no JSON, or JSON that is no object, is dropped silently, but an
    // object without a command string throws.
    const Case cases[] = {
        {R"({"command":"touched"})", {}, {"touched true"}},
        {R"({"command":"TOUCHED"})", {}, {"touched true"}},
        {R"({"command":"create_button_resource","buttonID":12})", {}, {"add 12"}},
        {R"({"command":"create_button_resource","buttonID":"12"})", {}, {"add 12"}},
        {R"({"command":"create_button_resource","buttonID":12.9})", {}, {"add 12"}},
        {R"({"command":"create_button_resource","buttonID":"12.9"})", {}, {"add 12"}},
        {R"({"command":"create_button_resource","buttonID":0})", {}, {}},
        {R"({"command":"create_button_resource","buttonID":-3})", {}, {}},
        {R"({"command":"create_button_resource","buttonID":"abc"})", {}, {}},
        {R"({"command":"create_button_resource","buttonID":true})", {}, {}},
        {R"({"command":"create_button_resource","buttonID":null})", {}, {}, true},
        {R"({"command":"create_button_resource"})", {}, {}, true},
        {R"({"command":"delete_button_resource","buttonID":"8"})", {}, {"delete 8"}},
        {R"({"command":"link_to_button_resource","buttonID":5})", {}, {"link 5"}},
        // The palette shows and is still empty: the page editor, now there, is asked for it.
        {R"({"command":"objects_loaded","value":0})", {query, edit}, {}},
        {R"({"command":"objects_loaded","value":"0"})", {query, edit}, {}},
        {R"({"command":"objects_loaded","value":"none"})", {query, edit}, {}},
        {R"({"command":"objects_loaded","value":{}})", {query, edit}, {}},
        {R"({"command":"objects_loaded","value":5})", {query}, {}},
        {R"({"command":"objects_loaded"})", {}, {}, true},
        {R"({"command":"save_layout"})", {}, {}, true},
        {R"({"command":"save_layout","data":5})", {}, {}, true},
        {R"({"command":"copy_data","value":[1]})", {}, {}, true},
        {R"({"command":"query_response","data":[]})", {}, {}, true},
        {R"({"command":"inspect"})", {}, {}, true},
        {R"({"command":"no_such_thing"})", {}, {}},
        {R"({"nocommand":1})", {}, {}, true},
        {R"({"command":5})", {}, {}, true},
        {"[1,2]", {}, {}},
        {R"("inspect")", {}, {}},
        {"12", {}, {}},
        {R"({"command":"touched")", {}, {}},
        {"", {}, {}},
    };
    for (const Case &c : cases) {
        // A new panel for each message, because some of them change the mode or fill the palette.
        Open();
        // The edit mode shows already, so the switch sends nothing of its own.
        panel->ChangeDisplayMode(LayoutEditorPanel::Tools);
        server->sent.clear();
        events.clear();
        if (c.throws)
            EXPECT_ANY_THROW(panel->WebsocketDataReceivedHandler(QString::fromUtf8(c.message))) << c.message;
        else
            EXPECT_NO_THROW(panel->WebsocketDataReceivedHandler(QString::fromUtf8(c.message))) << c.message;
        EXPECT_EQ(server->sent, c.sent) << c.message;
        EXPECT_EQ(events, c.events) << c.message;
        delete window;
        window = nullptr;
    }
}

TEST_F(LayoutEditorPanelTest, AnEmptyPageStartsEditingAfterTheGridCommandsOfTheModeSwitch)
{
    // Any value other than 0 counts as on, which is why the snap preference may be 5.
    PreferencesModule::Preferences->SetIntegerValue("LayoutGridShow", 1);
    PreferencesModule::Preferences->SetIntegerValue("LayoutGridSnap", 5);
    Open();
    panel->WebsocketDataReceivedHandler(R"({"command":"objects_loaded","value":0})");
    // The order matters here: the palette's query and the grid commands belong to the mode switch,
    // and "edit" follows only when that switch is done.
    EXPECT_EQ(server->sent, QStringList({R"({"command":"query","type":"available_controls"})", LayoutCommand("gridon"),
                                         LayoutCommand("snapon"), R"({"command":"edit","nextButtonID":7})"}));
    EXPECT_EQ(Mode(), LayoutEditorPanel::Tools);
}

// The palette asks for its kinds as it shows; shown before the page editor could answer, it asks again
// once the page editor has loaded its page, and a palette that has its kinds asks no more.
TEST_F(LayoutEditorPanelTest, ThePaletteAsksForItsKindsUntilItHasThem)
{
    const QString query = R"({"command":"query","type":"available_controls"})";
    Open();
    // The first button of the first group is Edit, so the palette appears and asks at once.
    Click(panel->MainButtonBar, 0, 0);
    ASSERT_EQ(Mode(), LayoutEditorPanel::Tools);
    ASSERT_TRUE(server->sent.contains(query));
    server->sent.clear();
    panel->WebsocketDataReceivedHandler(R"({"command":"objects_loaded","value":3})");
    EXPECT_EQ(server->sent, QStringList({query})) << "the first query went before anyone could answer";
    // The answer gives the palette its first tile, and that is what ends the asking at later
    // loads.
    panel->WebsocketDataReceivedHandler(R"({"command":"query_response","data":{"button":{"name":"Button"}}})");
    ASSERT_NE(panel->LibraryPanel->LibraryItemTemplate(1), nullptr);
    server->sent.clear();
    panel->WebsocketDataReceivedHandler(R"({"command":"objects_loaded","value":3})");
    EXPECT_EQ(server->sent, QStringList());
    // Hidden and shown again, it asks again.
    Click(panel->MainButtonBar, 0, 1);
    // Drops what the switch to Run sent. Below only the first message is compared, as the rest
    // depends on the grid preferences.
    server->sent.clear();
    Click(panel->MainButtonBar, 0, 0);
    EXPECT_EQ(server->sent.value(0), query);
}

TEST_F(LayoutEditorPanelTest, TheSheetAndThePaletteFollowTheirMessages)
{
    Open();
    // Arrives while the page is running: the palette is filled although it is hidden, and the mode
    // does not change.
    panel->WebsocketDataReceivedHandler(
        R"({"command":"query_response","data":{"button":{"name":"Button"},"label":{"name":"Label"}}})");
    EXPECT_EQ(Mode(), LayoutEditorPanel::Run) << "the palette is rebuilt in place";
    ASSERT_NE(panel->LibraryPanel->LibraryItemTemplate(2), nullptr);
    EXPECT_EQ(panel->LibraryPanel->LibraryItemTemplate(3), nullptr);
    panel->WebsocketDataReceivedHandler(R"({"command":"inspect","properties":[]})");
    EXPECT_EQ(Mode(), LayoutEditorPanel::Inspector);
}

TEST_F(LayoutEditorPanelTest, ValuesOfTheWrongKindAreToldOncePerPageAndNothingIsWrittenBack)
{
    Open();
    // Two values of the wrong kind, a number for a font and an object for a number, followed by a
    // good one that must still be shown.
    const QString inspect = QStringLiteral(
        R"({"command":"inspect","properties":[{"type":"fonts","key":"font","name":"Font","value":3},)"
        R"({"type":"number","key":"x","name":"X","value":{}},{"type":"text","key":"text","name":"Text","value":"Go"}]})");
    // Every event queued before the marker has run once it is set.
    const auto settle = [] {
        bool marker = false;
        QTimer::singleShot(0, [&marker] { marker = true; });
        EXPECT_TRUE(waitUntil([&marker] { return marker; }));
    };
    // Bad values do not throw; the sheet opens with whatever can be shown.
    EXPECT_NO_THROW(panel->WebsocketDataReceivedHandler(inspect));
    EXPECT_EQ(Mode(), LayoutEditorPanel::Inspector);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << "told from the event loop, not inside the read";
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    const QString told = ScriptedUi::Instance().LastMessage();
    EXPECT_TRUE(told.contains("page 3.2")) << told.toStdString();
    const QString explained = ScriptedUi::Instance().messages.last().explanation;
    // The explanation lists the affected properties by their displayed names, in the order of the
    // message.
    EXPECT_TRUE(explained.startsWith("Font, X:")) << explained.toStdString();
    EXPECT_EQ(ScriptedUi::Instance().messageWindows.last().data(), panel->window()) << "shown over the page's window";
    // The sheet shows the rest; choosing the same object again tells nothing new.
    auto *sheet = qobject_cast<LayoutInspector::LayoutInspector *>(panel->InspectorPanel);
    ASSERT_NE(sheet, nullptr);
    // Fields are found by the property's place in the message, counted from 0, so 2 is the text
    // after the two bad ones.
    EXPECT_EQ(sheet->TextFieldTemplate(2)->Text(), "Go");
    panel->WebsocketDataReceivedHandler(inspect);
    // Waits until everything queued has run. Without it, a second message still on its way would
    // not yet be counted.
    settle();
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
    EXPECT_TRUE(server->sent.isEmpty()) << server->sent.join("\n").toStdString();
    EXPECT_TRUE(events.isEmpty()) << "the page is not marked changed";
    // Another page is another file.
    panel->ShowPage(3, 800, 480);
    // The same values are told again because the page number has changed, so the memory of having
    // told is per page.
    panel->WebsocketDataReceivedHandler(inspect);
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 2; }));
    EXPECT_TRUE(ScriptedUi::Instance().LastMessage().contains("page 3.3"));
}

TEST_F(LayoutEditorPanelTest, EditsOfTheSheetAndTheButtonNumberReachThePageEditor)
{
    Open();
    // The three calls pass a number, a string and a boolean, and each must keep its JSON kind:
    // 12.5 without quotes, true as a literal.
    panel->HandleInspectorValueChanged("x", "number", 12.5);
    panel->HandleInspectorValueChanged("label", "text", QString("Go"));
    panel->HandleInspectorValueChanged("visible", "checkbox", true);
    EXPECT_EQ(server->sent, QStringList({R"({"command":"valuechange","key":"x","type":"number","value":12.5})",
                                         R"({"command":"valuechange","key":"label","type":"text","value":"Go"})",
                                         R"({"command":"valuechange","key":"visible","type":"checkbox","value":true})"}));
    EXPECT_EQ(events, QStringList({"touched true", "touched true", "touched true"}));
    server->sent.clear();
    // Equal to the number set by Open, so nothing goes out; only a real change is worth a message.
    panel->nextButtonID(7);
    EXPECT_TRUE(server->sent.isEmpty()) << "an unchanged number is not sent";
    panel->nextButtonID(9);
    EXPECT_EQ(server->sent, QStringList({R"({"command":"nextButtonID","value":9})"}));
    EXPECT_EQ(panel->nextButtonID(), 9);
}

TEST_F(LayoutEditorPanelTest, CopiedObjectsPasteWithTheirOrigin)
{
    Open();
    // The accented letter shows that the text reaches the clipboard as UTF-8 and comes back
    // unharmed.
    const QString copied = R"({"srcPageID":2,"srcStationID":3,"objects":["é"]})";
    // The copied layout travels as a string inside the message and not as a nested object, so it
    // can be passed on without being rewritten.
    QJsonObject copy{{"command", "copy_data"}, {"value", copied}};
    panel->WebsocketDataReceivedHandler(QString::fromUtf8(QJsonDocument(copy).toJson()));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("Brevant.LayoutData"), copied.toUtf8());
    // Clears the list first, so the result holds just what this one paste sent.
    const auto pasted = [&] {
        server->sent.clear();
        panel->WebsocketDataReceivedHandler(LayoutCommand("paste"));
        return server->sent;
    };
    // Origin is 1 when the copy's station and page are those now shown, here station 3 and page 2.
    QJsonObject expected{{"command", "paste_data"}, {"data", copied}, {"origin", 1}};
    EXPECT_EQ(pasted(), QStringList({QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact))}));
    panel->ShowPage(4, 800, 480);
    expected["origin"] = 0;
    EXPECT_EQ(pasted(), QStringList({QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact))}))
        << "another page of the station";

    auto *noPage = new QMimeData;
    // Without a page number the origin cannot be matched, so it counts as 0, but the data is
    // pasted all the same.
    noPage->setData("Brevant.LayoutData", R"({"srcStationID":3})");
    // The clipboard takes ownership of the object, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(noPage);
    // Stops here if nothing was sent, because the next line reads the first entry.
    ASSERT_EQ(pasted().size(), 1);
    EXPECT_TRUE(server->sent[0].contains(R"("origin":0)"));

    QGuiApplication::clipboard()->setText("plain words");
    EXPECT_TRUE(pasted().isEmpty()) << "plain text is no layout";
    auto *garbage = new QMimeData;
    garbage->setData("Brevant.LayoutData", "{not json");
    QGuiApplication::clipboard()->setMimeData(garbage);
    EXPECT_NO_THROW(EXPECT_TRUE(pasted().isEmpty())) << "unreadable data pastes nothing";
}

// ---------------------------------------------------------------- saving

TEST_F(LayoutEditorPanelTest, AStoreAnsweredWithAnotherAcknowledgementFailsAndIsTold)
{
    auto device = OnlineDevice();
    Open(QStringLiteral("Tessel"), device.get());
    const QString layout = QStringLiteral("{\"objects\":[]}");
    QJsonObject save{{"command", "save_layout"}, {"data", layout}};
    // The panel stores as soon as the message arrives, so the host already holds the request when
    // the call returns.
    panel->WebsocketDataReceivedHandler(QString::fromUtf8(QJsonDocument(save).toJson()));
    ASSERT_EQ(host.stores, QStringList({"stations/3/html/2.layout"}));
    // Kind 3 is not the acknowledgement of a store; the test that succeeds answers with 4.
    host.storeListener->FILE_ReceiveACK("stations/3/html/2.layout", 3, {});
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "The layout of page 2 of station 3 could not be stored.");
    EXPECT_TRUE(events.isEmpty()) << "an acknowledgement of another kind is no store";
    // Lets calls that are still queued run first, since a reload that was merely late would
    // otherwise pass as none.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_TRUE(Commands().isEmpty()) << "nothing stored, nothing to reload";
}

TEST_F(LayoutEditorPanelTest, AStoredLayoutReloadsThePageOnceThenIsNoLongerChanged)
{
    auto device = OnlineDevice();
    Open(QStringLiteral("Tessel"), device.get());
    // Apply only asks the page editor to save. The store begins when its save_layout message comes
    // back, so no "saved" can be expected yet.
    panel->DoApply();
    EXPECT_EQ(server->sent, QStringList({R"({"command":"save","type":""})"}));
    const QString layout = QStringLiteral("{\"objects\":[{\"label\":\"Caf\u00E9\"}]}");
    QJsonObject save{{"command", "save_layout"}, {"data", layout}};
    panel->WebsocketDataReceivedHandler(QString::fromUtf8(QJsonDocument(save).toJson()));
    ASSERT_EQ(host.stores, QStringList({"stations/3/html/2.layout"}));
    EXPECT_EQ(host.storedData, layout.toUtf8()) << "stored unchanged, as UTF-8";
    host.storeListener->FILE_ReceiveACK("stations/3/html/2.layout", 4, {});
    // The page is marked unchanged before the save is announced, so whoever hears "saved" already
    // finds it untouched.
    EXPECT_EQ(events, QStringList({"touched false", "saved"}));
    // The reload answered: the acknowledgement's requests have all gone out by then.
    ASSERT_TRUE(waitUntil([&] {
        // Waits for the command to have been both received and answered. Looking as soon as it
        // arrives could miss a second reload sent just after it.
        return !Commands().isEmpty() && fake.inFlight.value("/exe.cgi?usr=-1&cmd=Load+Page+3.2") == 0;
    }));
    EXPECT_EQ(Commands(), QList<QByteArray>({"/exe.cgi?usr=-1&cmd=Load+Page+3.2"}));
}

TEST_F(LayoutEditorPanelTest, ARefusedOrFailedStoreIsToldAndTheLayoutStaysChanged)
{
    // Both ways a store can go wrong: turned down inside the call, or accepted and answered later
    // with an error.
    for (const bool refused : {true, false}) {
        Open();
        // Empties the messages of the pass before, so that the count starts from 0 again.
        ScriptedUi::Instance().Reset();
        host.refuse = refused;
        panel->WebsocketDataReceivedHandler(R"({"command":"touched"})");
        // When the host refuses, the answer has already come inside this call. Otherwise the store
        // is left waiting for the error given below.
        panel->WebsocketDataReceivedHandler(R"({"command":"save_layout","data":"{}"})");
        if (!refused)
            host.storeListener->FILE_ReceiveError(500, "stations/3/html/2.layout", {});
        // The message window must not open while the store is still being answered, so at this
        // point nothing has been shown.
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << "told from the event loop, not inside the answer";
        ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
        EXPECT_TRUE(ScriptedUi::Instance().LastMessage().contains("page 2 of station 3")) << ScriptedUi::Instance().LastMessage().toStdString();
        EXPECT_EQ(events, QStringList({"touched true"})) << "still changed, nothing saved";
        delete window;
        window = nullptr;
    }
}

// ---------------------------------------------------------------- toolbars and display modes

TEST_F(LayoutEditorPanelTest, AFreshPanelRunsThePageWithRunDown)
{
    Open();
    EXPECT_EQ(Mode(), LayoutEditorPanel::Run);
    // In the first group button 0 is Edit and button 1 is Run; in the second, 0 is Snap and 1 is
    // Grid.
    EXPECT_TRUE(Down(panel->MainButtonBar, 0, 1));
    EXPECT_FALSE(Down(panel->MainButtonBar, 0, 0));
    EXPECT_FALSE(Down(panel->MainButtonBar, 1, 0));
    EXPECT_FALSE(Down(panel->MainButtonBar, 1, 1));
    // The hidden mode buttons already stand on Tools, the mode that Edit opens.
    EXPECT_TRUE(Down(panel->InspectorButtonBar, 0, 1)) << "Tools";
    EXPECT_FALSE(panel->InspectorButtonBar->isVisibleTo(panel));
    EXPECT_EQ(panel->MainButtonBar->Groups.size(), 5);
    int width = 0;
    for (ButtonBarGroup *group : panel->MainButtonBar->Groups)
        width += int(group->Width());
    EXPECT_EQ(width, 470);
    // The single group is 66 wide and sits in the middle of its bar.
    EXPECT_EQ(panel->InspectorButtonBar->Groups.first()->x(), (panel->InspectorButtonBar->width() - 66) / 2);
}

TEST_F(LayoutEditorPanelTest, EachToolbarClickSendsItsWordsInOrder)
{
    enum Button { Edit, RunButton, Snap, Grid, Delete, AlignLeft, ToBack, InspectorButton, ToolsButton };
    // Turns a button's name into its bar, group and index, so the table below can speak of buttons
    // instead of positions.
    const auto click = [this](Button button) {
        switch (button) {
        case Edit: Click(panel->MainButtonBar, 0, 0); break;
        case RunButton: Click(panel->MainButtonBar, 0, 1); break;
        case Snap: Click(panel->MainButtonBar, 1, 0); break;
        case Grid: Click(panel->MainButtonBar, 1, 1); break;
        case Delete: Click(panel->MainButtonBar, 2, 0); break;
        case AlignLeft: Click(panel->MainButtonBar, 3, 0); break;
        case ToBack: Click(panel->MainButtonBar, 4, 0); break;
        case InspectorButton: Click(panel->InspectorButtonBar, 0, 0); break;
        case ToolsButton: Click(panel->InspectorButtonBar, 0, 1); break;
        }
    };
    const QString query = R"({"command":"query","type":"available_controls"})";
    const QString edit = R"({"command":"edit","nextButtonID":7})";
    const QString gridon = LayoutCommand("gridon"), snapon = LayoutCommand("snapon");
    const QString gridoff = LayoutCommand("gridoff"), snapoff = LayoutCommand("snapoff");
    // The before clicks lead to the starting state, click is the one examined, and sent holds only
    // what that last click causes.
    struct Case {
        const char *what;
        QString style;
        int grid;
        int snap;
        QList<Button> before;
        Button click;
        QStringList sent;
        int64_t mode;
    };
    // Entering the palette always asks for the kinds first, then turns on the grid and snap whose
    // preferences are set; Edit adds its own message last. Leaving for Run turns both off before
    // "run", but running again sends "run" alone. Tools while the palette shows only repeats the
    // query. Grid and the object commands do nothing where their group is disabled, as in Run mode
    // or on a station with fixed buttons, whose style name matches in any case.
    const Case cases[] = {
        {"edit from run, grid and snap on", "Tessel", 1, 5, {}, Edit, {query, gridon, snapon, edit}, LayoutEditorPanel::Tools},
        {"edit from run, both off", "Tessel", 0, 0, {}, Edit, {query, edit}, LayoutEditorPanel::Tools},
        {"run from editing", "Tessel", 1, 1, {Edit}, RunButton, {gridoff, snapoff, LayoutCommand("run")}, LayoutEditorPanel::Run},
        {"run while running", "Tessel", 1, 1, {}, RunButton, {LayoutCommand("run")}, LayoutEditorPanel::Run},
        {"edit while the sheet shows", "Tessel", 1, 0, {Edit, InspectorButton}, Edit, {query, gridon, edit}, LayoutEditorPanel::Tools},
        {"tools while the sheet shows", "Tessel", 1, 1, {Edit, InspectorButton}, ToolsButton, {query, gridon, snapon}, LayoutEditorPanel::Tools},
        {"tools while the palette shows", "Tessel", 1, 1, {Edit}, ToolsButton, {query}, LayoutEditorPanel::Tools},
        {"inspector while the palette shows", "Tessel", 0, 1, {Edit}, InspectorButton, {snapon}, LayoutEditorPanel::Inspector},
        {"inspector while the sheet shows", "Tessel", 1, 1, {Edit, InspectorButton}, InspectorButton, {}, LayoutEditorPanel::Inspector},
        {"grid on", "Tessel", 0, 0, {Edit}, Grid, {gridon}, LayoutEditorPanel::Tools},
        {"grid off", "Tessel", 1, 0, {Edit}, Grid, {gridoff}, LayoutEditorPanel::Tools},
        {"snap on", "Tessel", 0, 0, {Edit}, Snap, {snapon}, LayoutEditorPanel::Tools},
        {"delete", "Tessel", 0, 0, {Edit}, Delete, {LayoutCommand("delete")}, LayoutEditorPanel::Tools},
        {"align", "Tessel", 0, 0, {Edit}, AlignLeft, {LayoutCommand("alignleft")}, LayoutEditorPanel::Tools},
        {"order", "Tessel", 0, 0, {Edit}, ToBack, {LayoutCommand("toback")}, LayoutEditorPanel::Tools},
        {"grid while running", "Tessel", 0, 0, {}, Grid, {}, LayoutEditorPanel::Run},
        {"fixed buttons: edit", "Marlowen", 1, 1, {}, Edit, {query, gridon, snapon, edit}, LayoutEditorPanel::Tools},
        {"fixed buttons: delete", "Tavel", 0, 0, {Edit}, Delete, {}, LayoutEditorPanel::Tools},
        {"fixed buttons: tools", "marlowen", 0, 0, {Edit}, InspectorButton, {}, LayoutEditorPanel::Tools},
    };
    for (const Case &c : cases) {
        // Set anew in each pass, before Open, because clicks on Grid and Snap change these
        // preferences.
        PreferencesModule::Preferences->SetIntegerValue("LayoutGridShow", c.grid);
        PreferencesModule::Preferences->SetIntegerValue("LayoutGridSnap", c.snap);
        Open(c.style);
        for (Button button : c.before)
            click(button);
        // Removes what the preparing clicks sent, so the comparison sees one click.
        server->sent.clear();
        click(c.click);
        EXPECT_EQ(server->sent, c.sent) << c.what;
        EXPECT_EQ(Mode(), c.mode) << c.what;
        delete window;
        window = nullptr;
    }
}

TEST_F(LayoutEditorPanelTest, TheGridButtonsFollowTheModeAndKeepTheirPreferences)
{
    PreferencesModule::Preferences->SetIntegerValue("LayoutGridShow", 1);
    Open();
    // Showing the grid is tied to editing: the button was up while the panel ran and comes down
    // with the switch.
    Click(panel->MainButtonBar, 0, 0);
    EXPECT_TRUE(Down(panel->MainButtonBar, 1, 1)) << "Show Grid follows its preference";
    EXPECT_FALSE(Down(panel->MainButtonBar, 1, 0));
    EXPECT_TRUE(Down(panel->MainButtonBar, 0, 0));
    EXPECT_TRUE(Down(panel->InspectorButtonBar, 0, 1));
    Click(panel->MainButtonBar, 0, 1);
    EXPECT_FALSE(Down(panel->MainButtonBar, 1, 1)) << "running shows no grid";
    // The button's state and the preference are separate. Were the preference cleared by Run, the
    // grid would not come back with the next Edit.
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("LayoutGridShow", 0), 1) << "but keeps the preference";
    EXPECT_FALSE(panel->MainButtonBar->Groups.at(1)->Enabled());
    Click(panel->MainButtonBar, 0, 0);
    // A click while editing is the user's own choice, so this time the preference does change.
    Click(panel->MainButtonBar, 1, 1);
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("LayoutGridShow", 1), 0);
    Click(panel->MainButtonBar, 0, 1);
    server->sent.clear();
    Click(panel->MainButtonBar, 0, 0);
    EXPECT_EQ(server->sent, QStringList({R"({"command":"query","type":"available_controls"})",
                                         R"({"command":"edit","nextButtonID":7})"}))
        << "the grid stays off";
    // The view ends 12 pixels before the column, the same gap at which the sheet and the palette
    // stand.
    EXPECT_EQ(panel->StationView->width(), panel->InspectorButtonBar->x() - 12);
}

TEST_F(LayoutEditorPanelTest, AFixedButtonStationEditsOnlyByRunAndEdit)
{
    Open(QStringLiteral("Tavel"));
    Click(panel->MainButtonBar, 0, 0);
    // Groups 1 to 4 act on objects or the grid and are off for this style even while editing.
    // Group 0 stays on, or there would be no way back to Run.
    for (int group = 1; group < 5; ++group)
        EXPECT_FALSE(panel->MainButtonBar->Groups.at(group)->Enabled()) << group;
    EXPECT_FALSE(panel->InspectorButtonBar->Groups.first()->Enabled());
    EXPECT_TRUE(panel->MainButtonBar->Groups.first()->Enabled());
    // The page editor can still show the sheet; its buttons follow but stay off.
    panel->WebsocketDataReceivedHandler(R"({"command":"inspect","properties":[]})");
    // Disabling the buttons limits the user's clicks and not the mode itself, which a message can
    // still change.
    EXPECT_EQ(Mode(), LayoutEditorPanel::Inspector);
    EXPECT_TRUE(Down(panel->InspectorButtonBar, 0, 0));
    EXPECT_FALSE(panel->InspectorButtonBar->Groups.first()->Enabled());
}

// ---------------------------------------------------------------- the object palette

QString LayoutSvgIcon(int width, int height)
{
    // The first arg replaces every %1 and the second every %2, so the rectangle always fills the
    // whole picture and any pixel of it is red.
    const QByteArray svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                                          "<rect width=\"%1\" height=\"%2\" fill=\"#ff0000\"/></svg>")
                               .arg(width)
                               .arg(height)
                               .toUtf8();
    return "data:image/svg+xml;base64," + QString::fromLatin1(svg.toBase64());
}

TEST_F(LayoutEditorPanelTest, ThePaletteLaysItsTilesOutInThreeColumns)
{
    struct Case {
        int width;
        QList<QRect> tiles;
    };
    // The column edges are thirds of the width, rounded: 301 gives 100.3 and 200.7, so edges at
    // 100 and 201 and a middle column of 101. The fourth tile starts the next row at 26 + 96 =
    // 122.
    const Case cases[] = {
        {300, {{0, 26, 100, 96}, {100, 26, 100, 96}, {200, 26, 100, 96}, {0, 122, 100, 96}}},
        {301, {{0, 26, 100, 96}, {100, 26, 101, 96}, {201, 26, 100, 96}, {0, 122, 100, 96}}},
    };
    for (const Case &c : cases) {
        LibraryView palette;
        palette.resize(c.width, 400);
        palette.UpdateLibraryData(QJsonObject{{"a", QJsonObject{}}, {"b", QJsonObject{}}, {"c", QJsonObject{}},
                                              {"d", QJsonObject{}}});
        for (int i = 0; i < c.tiles.size(); ++i) {
            ASSERT_NE(palette.LibraryItemTemplate(i + 1), nullptr);
            EXPECT_EQ(palette.LibraryItemTemplate(i + 1)->geometry(), c.tiles[i]) << c.width << " tile " << i + 1;
        }
        EXPECT_EQ(palette.LibraryItemTemplate(5), nullptr);
        // The tiles are placed when the library arrives and not in a resize, so the palette must
        // have its width before UpdateLibraryData.
        palette.resize(500, 400);
        EXPECT_EQ(palette.LibraryItemTemplate(2)->geometry(), c.tiles[1]) << "a resize moves no tile";
        palette.UpdateLibraryData(QJsonObject{{"z", QJsonObject{}}});
        // Replaced tiles may be waiting for their deferred deletion, which needs an event loop.
        // Sending those events here makes them go before the tiles are counted.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_NE(palette.LibraryItemTemplate(1), nullptr);
        EXPECT_EQ(palette.LibraryItemTemplate(2), nullptr) << "no tile of the first library stays";
        palette.UpdateLibraryData(QJsonObject{});
        // An empty library removes all tiles but leaves the heading in place.
        EXPECT_EQ(palette.LibraryItemTemplate(1), nullptr);
        EXPECT_TRUE(palette.Label1->isVisibleTo(&palette));
    }
}

TEST_F(LayoutEditorPanelTest, ATileShowsItsNameAndIconAndAnUnreadableIconEndsTheLayout)
{
    LibraryView palette;
    palette.resize(300, 400);
    palette.UpdateLibraryData(QJsonObject{{"a", QJsonObject{{"name", "Button"}, {"icon", LayoutSvgIcon(20, 10)}}},
                                          {"b", QJsonObject{}}});
    LibraryItem *tile = palette.LibraryItemTemplate(1);
    // Must hold before the icon is used, as reading an empty optional is undefined.
    ASSERT_TRUE(tile->icon().has_value());
    EXPECT_EQ(tile->icon()->Width(), 20);
    const QImage drawn = tile->Render();
    // The icon sits centred above the bottom 15 pixels: (100 - 20) / 2 = 40, (96 - 15 - 10) / 2 = 35.
    EXPECT_EQ(drawn.pixelColor(40, 35), QColor(255, 0, 0));
    // One pixel to the left of the icon is still background, so the icon starts exactly at 40 and
    // is neither shifted nor stretched.
    EXPECT_EQ(drawn.pixelColor(39, 35), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(221, 221, 221)) << "the frame";
    EXPECT_FALSE(palette.LibraryItemTemplate(2)->icon().has_value());

    // Decodes without trouble but is cut off inside an element, so it is the picture that cannot
    // be read and not the encoding.
    const QString broken = "data:image/svg+xml;base64," + QString::fromLatin1(QByteArray("<svg><rect").toBase64());
    // Tiles are made in the order of the keys. The exception at "c" leaves "a" and "b" finished
    // and shown, and "d" and "e" are never reached.
    EXPECT_ANY_THROW(palette.UpdateLibraryData(QJsonObject{{"a", QJsonObject{}},
                                                           {"b", QJsonObject{}},
                                                           {"c", QJsonObject{{"icon", broken}}},
                                                           {"d", QJsonObject{}},
                                                           {"e", QJsonObject{}}}));
    EXPECT_TRUE(palette.LibraryItemTemplate(1)->isVisibleTo(&palette));
    EXPECT_TRUE(palette.LibraryItemTemplate(2)->isVisibleTo(&palette));
    // The tile being made at the time may or may not exist; what counts is that the user does not
    // see it.
    EXPECT_FALSE(palette.LibraryItemTemplate(3) && palette.LibraryItemTemplate(3)->isVisibleTo(&palette));
    EXPECT_EQ(palette.LibraryItemTemplate(4), nullptr);
}

TEST_F(LayoutEditorPanelTest, ATileHighlightsAndDragsItsKeyPastThreePixels)
{
    LibraryView palette;
    palette.resize(300, 400);
    QList<QString> drags;
    QList<QSize> pictures;
    // Stands in for the real drag, which would wait for the user to drop. It records the text and
    // both pictures, so the test can go on at once.
    palette.DragStarter = [&](platform::DragItem &drag) {
        drags << drag.Text();
        pictures << drag.DragPicture.size() << drag.DragPicture2x.size();
    };
    // The entry's own "key" differs from its name in the library, to show which of the two is
    // dragged. The second entry has no icon.
    palette.UpdateLibraryData(QJsonObject{{"button", QJsonObject{{"icon", LayoutSvgIcon(20, 10)}, {"key", "other"}}},
                                          {"label", QJsonObject{}}});
    palette.show();
    LibraryItem *first = palette.LibraryItemTemplate(1);
    LibraryItem *second = palette.LibraryItemTemplate(2);
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(first->highlighted());
    QTest::mouseMove(first, QPoint(53, 53));
    EXPECT_TRUE(drags.isEmpty()) << "3 pixels both ways is no drag yet";
    // 54 is 4 pixels from the press at 50. The move before was 3 in each direction, so the
    // distance is taken along each axis and must exceed 3.
    QTest::mouseMove(first, QPoint(54, 50));
    EXPECT_EQ(drags, QList<QString>({"button"})) << "the library's key, whatever the entry says";
    // The tile's own size of 100 x 96, and twice that for the finer picture.
    EXPECT_EQ(pictures, QList<QSize>({QSize(100, 96), QSize(200, 192)}));
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, QPoint(54, 50));
    EXPECT_TRUE(first->highlighted()) << "the highlight stays after the release";

    // Remembered so that only the beep of the coming drag is measured.
    const int beeps = ScriptedUi::Instance().beeps;
    QTest::mousePress(second, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(second->highlighted());
    // Only one tile is highlighted at a time: pressing another takes the highlight away, which the
    // release before did not.
    EXPECT_FALSE(first->highlighted());
    // 10 pixels is well past the limit, so it is the missing picture and not the distance that
    // stops this drag.
    QTest::mouseMove(second, QPoint(10, 20));
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 1) << "a tile without a picture cannot be dragged";
    EXPECT_EQ(drags.size(), 1);
    QTest::mouseRelease(second, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
}

} // namespace
