/*
 * Drives App::InvokeEditorWindow from the request to open a show up to an editor window or a
 * message, and checks what stops it on the way: card state, firmware, subnet, settings file and
 * password. The fixture builds a device from a WebDAV server, a scripted fake or a local folder,
 * and ScriptedUi supplies the dialog answers and records the messages. Answers and modal handlers
 * have to be in place before the call, because dialogs can come up inside it. Loading goes on in
 * the event loop, so its results are awaited with waitUntil. The App object is shared between
 * tests, so the fixture saves and restores the settings they change.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "PostedCalls.h"
#include "ReadingAsPermitted.h"
#include "ScriptedUi.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "admin/FirmwareUpdateWindow.h"
#include "app/App.h"
#include "app/EditorWindow.h"
#include "app/PasswordWindow.h"
#include "controls/SuperPushButton.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"

using platform::MessageAnswer;
using EditorWindowTesting::EditorWindows;
using UiTesting::TheApp;

namespace {

// Holds the device under test and the App settings to put back. The helpers that use ASSERT can
// only leave themselves on failure, so a test that must stop with them wraps the call in
// ASSERT_NO_FATAL_FAILURE.
class OpenShowTest : public testing::Test {
protected:
    void SetUp() override
    {
        App &app = TheApp();
        // Filled by position, so the order here has to match the members of saved: reachable,
        // version, versionStr.
        saved = {app.internetIsReachable, app.brevantVersion, app.brevantVersionStr};
        savedInterfaces = app.systemInterfaces;
        app.internetIsReachable = true;
        // Number and text are blanked together so that a test meets the firmware question only if
        // it sets them itself.
        app.brevantVersion = 0;
        app.brevantVersionStr.clear();
    }
    void TearDown() override
    {
        App &app = TheApp();
        app.internetIsReachable = saved.reachable;
        app.brevantVersion = saved.version;
        app.brevantVersionStr = saved.versionStr;
        app.systemInterfaces = savedInterfaces;
        // The windows are closed before the fixture gives up its reference to the device they were
        // opened for.
        ScriptedUi::Instance().CloseWindows([this] {
            UiTesting::CloseAllWindows();
            device.reset();
        });
    }
    // A remote device on the WebDAV server holding show "shows/Demo/".
    void ServeShow(const QString &user = {}, const QString &password = {})
    {
        ASSERT_TRUE(server.Start(user, password)) << server.ErrorText().toStdString();
        // A minimal settings file; a test that needs other contents overwrites it before opening
        // the show.
        server.WriteFile("shows/Demo/show.cfg", "name = \"Demo\";\n");
        DeviceIdentity identity = DeviceIdentity::AddedByAddress(server.Address());
        identity.deviceName = "Rack";
        // The twin device in the letter-case test is recognised by this serial number, so the two
        // have to stay the same apart from case.
        identity.serialNumber = "QV2-7";
        device = Brevant::MakeShared(identity);
    }
    // A device whose status polls are answered with a storage-card state.
    void PolledDevice(FakeDevice &fake, uint8_t card)
    {
        // The replies are scripted before the controller is made, so that its first status poll
        // already finds an answer.
        ASSERT_TRUE(fake.Start());
        Brevant::SystemStatus status;
        status.PutAt(Brevant::SystemStatus::kSignature, QByteArray("QV"));
        // The length is given because the second byte is zero: without it QByteArray would stop
        // there and hold one byte instead of two.
        status.PutAt(Brevant::SystemStatus::kVersion, QByteArray("\x02\x00", 2));
        status.PutAt(Brevant::SystemStatus::kSdCardStatus, QByteArray(1, char(card)));
        fake.Script("/get.cgi?req=ss", status.StringValue());
        fake.Script("/exe.cgi", QByteArray("OK"));
        fake.Script("/set.cgi", QByteArray("OK"));
        device = Brevant::MakeShared(PolledController(fake.Address(), "QV2-9"));
        // The card state is known only once a poll has been answered. Opening a show before that
        // would test a device without a status.
        ASSERT_TRUE(waitUntil([&] { return device->sdCardStatus() == card; }));
    }
    // An offline project in folder, whose show.cfg holds cfg; none without cfg.
    static std::shared_ptr<Brevant> ProjectIn(const QString &folder, const QByteArray &cfg = {})
    {
        // Tests for null, not for empty: an empty but non-null cfg still creates a show.cfg of
        // zero bytes, while the default argument creates no file at all.
        if (!cfg.isNull()) {
            QFile file(folder + "/show.cfg");
            // The && keeps the order: folder, then open, then write, with a short write counted as
            // a failure. The file is closed at the end of this block, so its contents are on disk
            // before the project is made.
            EXPECT_TRUE(QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) && file.write(cfg) == cfg.size());
        }
        DeviceIdentity identity;
        identity.localFile = QDir(folder);
        identity.online = false;
        return Brevant::MakeShared(identity);
    }
    // Compares only the start of each request target, so parameters after the prefix do not
    // matter, and "/sdcard/" matches a read of any file on the card.
    static bool Sent(const FakeDevice &fake, const QByteArray &prefix)
    {
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith(prefix))
                return true;
        return false;
    }

    struct {
        bool reachable;
        quint64 version;
        QString versionStr;
    } saved;
    std::function<QList<NetworkUtilities::NetworkInterface>()> savedInterfaces;
    WebDAVServer server;
    // ServeShow and PolledDevice replace it. Tests that loop over cases release it themselves
    // before the server object of that round goes away.
    std::shared_ptr<Brevant> device;
};

TEST_F(OpenShowTest, ACardStateStopsTheFlowWithItsDialog)
{
    struct Case {
        uint8_t card;
        MessageAnswer answer;
        const char *message;
        const char *request; // sent on the wire, or null
    };
    // Each card state is tried with both answers: only Action may send the repair request, and
    // Cancel has to leave the device alone. State 3 offers a reboot, state 2 a change of the card
    // mode.
    const Case cases[] = {
        {3, MessageAnswer::Action, "There is no SD Card in this Brevant.", "/exe.cgi?usr=-1&cmd=reboot"},
        {3, MessageAnswer::Cancel, "There is no SD Card in this Brevant.", nullptr},
        {2, MessageAnswer::Action, "The SD Card in this Brevant is \"read-only\".", "/set.cgi?dst=sdcard&mode=1"},
        {2, MessageAnswer::Cancel, "The SD Card in this Brevant is \"read-only\".", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.card));
        FakeDevice fake;
        ASSERT_NO_FATAL_FAILURE(PolledDevice(fake, c.card));
        ScriptedUi::Instance().Reset();
        ScriptedUi::Instance().messageAnswers.enqueue(c.answer);
        TheApp().InvokeEditorWindow(device, "shows/Demo/");
        // Read without waiting, since the dialog is shown and answered within InvokeEditorWindow.
        EXPECT_EQ(ScriptedUi::Instance().LastMessage(), c.message);
        ASSERT_EQ(ScriptedUi::Instance().messages.size(), 1);
        EXPECT_EQ(ScriptedUi::Instance().messages[0].icon, platform::MessageDialog::Icon::Stop);
        if (c.request) {
            EXPECT_TRUE(waitUntil([&] { return Sent(fake, c.request); })) << c.request;
        }
        EXPECT_FALSE(Sent(fake, "/sdcard/")) << "the show is not loaded";
        EXPECT_TRUE(EditorWindows().isEmpty());
        // Released while fake still exists, because fake is destroyed at the end of this round and
        // the device polls it.
        device.reset();
        // Objects given to deleteLater normally wait for an event loop to take them. Delivering
        // the deletions here keeps leftovers of this round out of the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OpenShowTest, AShowOpensOnceAndIsFoundAgainInAnyLetterCase)
{
    ASSERT_NO_FATAL_FAILURE(ServeShow());
    TheApp().InvokeEditorWindow(device, "shows/Demo/");
    // Asked again while it loads: the load under way counts as open.
    TheApp().InvokeEditorWindow(device, "SHOWS/demo/");
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }));
    EXPECT_EQ(EditorWindows()[0]->showPath(), "shows/Demo/");
    // Compared after the twin's request, to show that finding the open show starts no further
    // WebDAV transfer.
    const int busyBefore = device->BusyWebDAVSockets();
    // A separate Brevant object for the same unit: the serial number differs only in case. The
    // show has to be found by serial number and path, not by object or address.
    DeviceIdentity twinIdentity;
    twinIdentity.ipAddress = "203.0.113.9"; // would fail the subnet test if it were reached
    twinIdentity.serialNumber = "qv2-7";
    auto twin = Brevant::MakeShared(twinIdentity);
    TheApp().InvokeEditorWindow(twin, "Shows/DEMO/");
    EXPECT_EQ(EditorWindows().size(), 1);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    EXPECT_EQ(device->BusyWebDAVSockets(), busyBefore);
}

TEST_F(OpenShowTest, ASettingsFileThatCannotBeReadIsToldAndEndsTheAttempt)
{
    // Three rows fail with an HTTP status. The last gets a reply that is not HTTP, so its code
    // comes from the transport instead.
    const struct {
        const char *label;
        FakeDevice::Reply reply;
        qint64 code;
    } cases[] = {
        {"server error", FakeDevice::Reply("boom", 500), 500},
        {"no settings file", FakeDevice::Reply("gone", 404), 404},
        {"refused", FakeDevice::Reply("no", 403), 403},
        {"no HTTP", FakeDevice::Reply::Malformed(), TransportCodes::MalformedReply},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        FakeDevice fake;
        ASSERT_TRUE(fake.Start());
        fake.Script("/sdcard/shows/Demo/show.cfg", c.reply);
        DeviceIdentity identity = DeviceIdentity::AddedByAddress(fake.Address());
        identity.serialNumber = "QV2-8";
        device = Brevant::MakeShared(identity);
        ScriptedUi::Instance().Reset();
        TheApp().InvokeEditorWindow(device, "shows/Demo/");
        // The reply arrives through the event loop, so the message cannot be expected straight
        // after the call.
        ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
        EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "The show \"Demo\" could not be opened.");
        EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation, DeviceReadErrorText(c.code));
        // The check above takes its expected text from DeviceReadErrorText itself; this row also
        // pins the wording the user reads.
        if (c.code == DeviceCodes::Forbidden)
            EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation,
                      "It was refused (error 403): the card or folder does not allow it to be read.");
        EXPECT_TRUE(EditorWindows().isEmpty());
        // A failed load has to leave the list of loads under way, or the next request would be
        // taken for a show already opening.
        EXPECT_FALSE(TheApp().IsShowLoading(device.get(), "shows/Demo/")) << "asking again starts afresh";
        device.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OpenShowTest, OlderFirmwareAsksFirst)
{
    struct Case {
        MessageAnswer answer;
        bool opens;
        int updates;
    };
    // The row that opens a window has to come last: a window left open by it would fail the
    // isEmpty check of a row after it.
    const Case cases[] = {{MessageAnswer::Cancel, false, 0},
                          {MessageAnswer::Action, false, 1},
                          {MessageAnswer::Alternate, true, 0}};
    ASSERT_NO_FATAL_FAILURE(ServeShow());
    SetUpIdentity(device).firmware = "3.1.4";
    // The dialog quotes the text and not this number, so both are set: the installed 3.1.4 is to
    // count as older than 3.1.5.
    TheApp().brevantVersion = 3'010'530'000ULL;
    TheApp().brevantVersionStr = "3.1.5";
    for (const Case &c : cases) {
        ScriptedUi::Instance().Reset();
        ScriptedUi::Instance().messageAnswers.enqueue(c.answer);
        // Started counts across rounds and tests, so only the difference from this value tells
        // whether this answer began an update.
        const int updatesBefore = FirmwareUpdateWindow::Started();
        TheApp().InvokeEditorWindow(device, "shows/Demo/");
        // Only the first message is the firmware question, and more may follow it, so the count is
        // a lower bound.
        ASSERT_GE(ScriptedUi::Instance().messages.size(), 1);
        const platform::MessageDialog &dialog = ScriptedUi::Instance().messages[0];
        EXPECT_EQ(dialog.message, "Do you want to update the firmware on this Brevant before opening?");
        EXPECT_EQ(dialog.explanation, "This Brevant currently has firmware version 3.1.4. It is recommended to update "
                                      "this Brevant to firmware version 3.1.5 before opening or unexpected behavior "
                                      "may occur.");
        EXPECT_EQ(dialog.alternateText, "Open Anyway");
        // The update starts from the event loop, after the question's own handler has returned.
        if (c.updates > 0)
            EXPECT_TRUE(waitUntil([&] { return FirmwareUpdateWindow::Started() - updatesBefore == c.updates; }));
        else
            EXPECT_EQ(FirmwareUpdateWindow::Started() - updatesBefore, 0);
        if (c.opens) {
            EXPECT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }));
        } else {
            EXPECT_TRUE(EditorWindows().isEmpty());
        }
    }
}

TEST_F(OpenShowTest, ADeviceOffTheSubnetsIsExplained)
{
    struct Case {
        QList<NetworkUtilities::NetworkInterface> interfaces;
        const char *second;
    };
    const Case cases[] = {
        {{{"127.0.0.1", "255.0.0.0"}}, "This computer has IP Address 127.0.0.1."},
        {{{"127.0.0.1", "255.0.0.0"}, {"192.168.7.2", "255.255.255.0"}},
         "This computer has IP Addresses 127.0.0.1, 192.168.7.2."},
    };
    for (const Case &c : cases) {
        ScriptedUi::Instance().Reset();
        // Refers to the current case by reference, so it is good only for this round; the next
        // round replaces it and TearDown puts the original back.
        TheApp().systemInterfaces = [&] { return c.interfaces; };
        DeviceIdentity localIdentity;
        localIdentity.ipAddress = "10.20.30.40";
        localIdentity.model = 200;
        auto local = Brevant::MakeShared(localIdentity);
        TheApp().InvokeEditorWindow(local, "shows/Demo/");
        EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
                  QString("This Brevant has an IP Address of 10.20.30.40 which is not reachable from this computer.\n\n")
                      + c.second + "\n\nEither change the IP Address of the Brevant or computer and try again.");
        EXPECT_TRUE(EditorWindows().isEmpty());
    }
}

TEST_F(OpenShowTest, ADeviceAddedByAddressOpensWhateverTheInternetCheckFound)
{
    // A show network without a way to the internet: the device is reached at its address all the same.
    TheApp().internetIsReachable = false;
    ServeShow();
    ScriptedUi::Instance().Reset();
    TheApp().InvokeEditorWindow(device, "shows/Demo/");
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_F(OpenShowTest, AnOfflineProjectOpensWithoutNetworkOrFirmwareChecks)
{
    QTemporaryDir folder;
    TheApp().brevantVersion = 3'010'530'000ULL; // a device would be asked about its firmware
    // With no interface at all, no address could pass a subnet check, so a window proves that the
    // check was passed over.
    TheApp().systemInterfaces = [] { return QList<NetworkUtilities::NetworkInterface>(); };
    auto project = ProjectIn(folder.path(), "name = \"Offline\";\n");
    TheApp().InvokeEditorWindow(project, folder.path() + "/");
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);

    // Without show.cfg nothing opens, and the user is told why.
    QTemporaryDir empty;
    // QTemporaryDir creates the folder, so the project's folder exists and only show.cfg is
    // missing.
    auto other = ProjectIn(empty.path());
    TheApp().InvokeEditorWindow(other, empty.path() + "/");
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    // This is the window of the first project, still open; the second attempt has added none.
    EXPECT_EQ(EditorWindows().size(), 1);
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
              "The show \"" + QDir(empty.path()).dirName() + "\" could not be opened.");
    // A file missing on this computer is reported with the same code as one missing on a device.
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation, DeviceErrorText(DeviceCodes::NotFound));
}

// A project whose settings file this computer does not allow to be read: it cannot be opened, and
// the user is told that it could not be read, not that it could not be written.
TEST_F(OpenShowTest, AProjectWhoseSettingsFileMayNotBeReadIsToldSo)
{
    QTemporaryDir folder;
    // The file has to be written before its permissions are taken away below.
    auto project = ProjectIn(folder.path(), "name = \"Offline\";\n");
    QFile cfg(folder.path() + "/show.cfg");
    ASSERT_TRUE(cfg.setPermissions({}));
    {
        // The wait belongs inside this block, so that the guard lasts until the read has been
        // refused and reported.
        const ReadingAsPermitted permitted;
        TheApp().InvokeEditorWindow(project, folder.path() + "/");
        ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    }
    EXPECT_TRUE(EditorWindows().isEmpty());
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
              "The show \"" + QDir(folder.path()).dirName() + "\" could not be opened.");
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation,
              "It was refused (error 403): the card or folder does not allow it to be read.");
    // Gives the owner access back before the temporary folder is removed.
    ASSERT_TRUE(cfg.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

// A settings file read only up to an error: the show opens, and its window says once, naming the
// line, that the settings after it are not what the pages show.
TEST_F(OpenShowTest, ASettingsFileReadOnlyInPartIsToldOnceAsTheShowOpens)
{
    const QByteArray partial = "name = \"Demo\";\nlcd = { top-left = ; };\naudio = { volume = 80; };\n";
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "a project folder" : "a controller");
        ScriptedUi &ui = ScriptedUi::Instance();
        ui.Reset();
        QTemporaryDir folder;
        QString show = QStringLiteral("shows/Demo/");
        if (offline) {
            // The subfolder is called Demo so that both rounds expect the same show name in the
            // message.
            device = ProjectIn(folder.path() + "/Demo", partial);
            show = folder.path() + "/Demo/";
        } else {
            ASSERT_NO_FATAL_FAILURE(ServeShow());
            // Replaces the sound file that ServeShow wrote, before the show is opened.
            server.WriteFile("shows/Demo/show.cfg", partial);
        }
        TheApp().InvokeEditorWindow(device, show);
        ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }));
        EditorWindow *window = EditorWindows().first();
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
        EXPECT_EQ(ui.LastMessage(), "The settings file \"show.cfg\" of \"Demo\" could not be read completely.");
        const QString explanation = ui.messages.last().explanation;
        // Only the start and the end are compared; the parser's own reason stands between them and
        // is free to change.
        EXPECT_TRUE(explanation.startsWith("Line 2: ")) << explanation.toStdString();
        EXPECT_TRUE(explanation.endsWith(". The settings pages show their defaults for what follows, and will not "
                                         "store the file."))
            << explanation.toStdString();
        EXPECT_EQ(ui.messageWindows.last(), window);

        // Once: the settings pages shown, and the configuration handed round again, say nothing more.
        ASSERT_TRUE(window->SelectItemByName("General", "SETTINGS"));
        ASSERT_TRUE(window->SelectItemByName("LCD Display", "SETTINGS"));
        window->ConfigLoadedHandler();
        // Calls still queued are let run first, so that a second message coming from one of them
        // would be counted.
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
        // Closed within the round, because the next one waits for exactly one editor window and
        // this round's folder is about to be deleted.
        ui.CloseWindows([this] {
            UiTesting::CloseAllWindows();
            EditorWindowTesting::CloseEditorWindows();
            device.reset();
        });
    }
}

TEST_F(OpenShowTest, ARefusedCredentialAsksForThePasswordUntilItIsRight)
{
    ASSERT_NO_FATAL_FAILURE(ServeShow("admin", "secret"));
    struct Prompt {
        QString text;
        QColor colour;
        int semaphore;
    };
    QList<Prompt> prompts;
    QStringList passwords = {"wrong", "secret"};
    // Set up before the show is requested, since a modal dialog holds up the code that opened it.
    // The values are copied here because the dialog is gone by the time they are compared.
    UiTesting::WhenModalUp<PasswordWindow>([&](PasswordWindow *dialog) {
        prompts << Prompt{dialog->TitleLabel()->text(), dialog->TitleLabel()->palette().color(QPalette::WindowText),
                          TheApp().timerSemaphore()};
        EXPECT_FALSE(dialog->OKButton()->isEnabled());
        QTest::keyClicks(dialog->PasswordField(), passwords.takeFirst());
        EXPECT_TRUE(dialog->OKButton()->isEnabled());
        QTest::keyClick(dialog->PasswordField(), Qt::Key_Return);
        // True asks to be called for a further dialog: after "wrong" one password is left, after
        // "secret" none, so a third prompt would not be answered.
        return !passwords.isEmpty();
    });
    TheApp().InvokeEditorWindow(device, "shows/Demo/");
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }, 15000));
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts[0].text, "Password for Rack (" + server.Address() + "):");
    EXPECT_NE(prompts[0].colour, QColor(0xDD, 0, 0));
    EXPECT_EQ(prompts[1].text, "Password rejected. Please try again.");
    EXPECT_EQ(prompts[1].colour, QColor(0xDD, 0, 0));
    EXPECT_EQ(prompts[0].semaphore, 1) << "no tick work while the prompt is up";
    // The hold on the timer taken for the prompts has to be released again, or tick work would
    // stay stopped.
    EXPECT_EQ(TheApp().timerSemaphore(), 0);
    EXPECT_EQ(device->Identity().httpAuthCache, PasswordWindow::Credential("secret"));
    // The refusal of the first password was counted on the way; a login that succeeds sets the
    // count back to zero.
    EXPECT_EQ(device->Identity().authFailCount, 0);
}

TEST_F(OpenShowTest, CancelOnThePasswordEndsTheAttempt)
{
    ASSERT_NO_FATAL_FAILURE(ServeShow("admin", "secret"));
    UiTesting::WhenModalUp<PasswordWindow>([](PasswordWindow *dialog) {
        QTest::keyClick(dialog->PasswordField(), Qt::Key_Escape);
        return false;
    });
    TheApp().InvokeEditorWindow(device, "shows/Demo/");
    // Both conditions are needed: before the prompt appears no modal widget is up either, and the
    // failure may be counted while the prompt is still open.
    ASSERT_TRUE(waitUntil(
        [&] { return device->Identity().authFailCount == 1 && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(EditorWindows().isEmpty());
    EXPECT_EQ(device->Identity().httpAuthCache, PasswordWindow::Credential(""));
}

TEST(PasswordCredential, IsOneLineOfBase64)
{
    EXPECT_EQ(PasswordWindow::Credential("secret"), "YWUkaM59x0YpbvG0");
    // The expected bytes are taken straight from the source literal, so letters outside ASCII have
    // to be encoded as UTF-8, not Latin-1, before the Base64 step.
    EXPECT_EQ(PasswordWindow::Credential("ünïcödé"), QString::fromLatin1(QByteArray("admin:ünïcödé").toBase64()));
    // 300 letters and the "admin:" prefix make 306 bytes, or 408 Base64 characters, well past the
    // 76 at which MIME encoders break lines. A line break would corrupt an HTTP header.
    EXPECT_FALSE(PasswordWindow::Credential(QString(300, 'x')).contains('\n'));
}

} // namespace
