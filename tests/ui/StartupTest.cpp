#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

#include "FileBytes.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "StandInPing.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "WithoutCapabilities.h"
#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/NavigatorDropTypes.h"
#include "app/NavigatorWindow.h"
#include "app/Startup.h"
#include "base/RuntimeException.h"
#include "core/FileExtensions.h"
#include "core/PreferencesModule.h"
#include "panels/QVFileBrowserDropTypes.h"
#include "platform/MenuDispatcher.h"
#include "platform/TextArea.h"
#include "support/ErrorReporterWindow.h"
#include "support/OSVersion.h"
#include "support/SplashWindow.h"
#include "support/SupportSettings.h"

using UiTesting::TheApp;

namespace {

class StartupTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.isValid());
        FileExtensions::SetResourcesFolder(resources.path());
        QFile::remove(UiTesting::PreferencesFile());
        // The App outlives each test, so what an earlier Event_Open found is cleared here;
        // otherwise a version left by one test could pass for the result of the next.
        App &app = TheApp();
        app.brevantFirmwareFile.clear();
        app.brevantVersionStr.clear();
        app.brevantVersion = 0;
        app.tesselFirmwareFile.clear();
        app.tesselVersionStr.clear();
        app.tesselVersion = 0;
        // Pings go to a stand-in, about loopback names: nothing leaves the machine.
        ASSERT_TRUE(ping.IsValid());
        savedHosts = app.internetTestHosts;
        savedReachable = app.internetIsReachable;
        app.internetTestHosts = {"127.0.0.9"};
    }
    void TearDown() override
    {
        // No check may outlive the stand-in it runs.
        ping.OpenGate();
        // A held ping can end only once the gate is open, and the wait must come before the values
        // below are put back: a check that ended later could write its own result over them.
        EXPECT_TRUE(waitUntil([] { return !TheApp().InternetCheckRunning(); }, 15000));
        TheApp().internetTestHosts = savedHosts;
        TheApp().internetIsReachable = savedReachable;
        SupportSettings::App().internetIsReachable = savedReachable;
        UiTesting::CloseAllWindows();
        QFile::remove(UiTesting::PreferencesFile());
        // QFile::remove does not remove a folder, and one test puts a folder at this very path, so
        // that case is cleared separately. With nothing left there the call does nothing.
        QDir(UiTesting::PreferencesFile()).removeRecursively();
    }
    void Firmware(const QStringList &names)
    {
        // The folder is made even for an empty list, which is how a test gets a Firmware folder
        // with nothing in it.
        QDir(resources.path()).mkpath("Firmware");
        for (const QString &name : names) {
            QFile file(resources.path() + "/Firmware/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("image");
        }
    }
    static QList<ErrorReporterWindow *> ReportWindows()
    {
        QList<ErrorReporterWindow *> windows;
        // A closed window can stay among the top-level widgets until it is deleted, so only
        // visible ones count as open reports.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *report = qobject_cast<ErrorReporterWindow *>(w); report && report->isVisible())
                windows << report;
        return windows;
    }

    QTemporaryDir resources;
    StandInPing ping;
    QStringList savedHosts;
    bool savedReachable = false;
};

TEST_F(StartupTest, AFirstStartHasDefaultsAndQuittingWritesThePreferences)
{
    TheApp().Event_Open();
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("UpdateAuto", 1), 1);
    PreferencesModule::Preferences->SetIntegerValue("UpdateType", 1);
    TheApp().Event_Close();
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    // The file is parsed with QJsonDocument rather than read back through Preferences, so the
    // value has to be on disk and not merely in memory.
    QFile file(UiTesting::PreferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll())["UpdateType"].toInt(), 1);
}

// The preferences file a remote device added leaves, written by hand.
const QByteArray kRememberedPreferences = R"({
    "RemoteDevices": [
        {
            "Address": "127.0.0.1:8080",
            "Name": "Upstairs"
        }
    ],
    "UpdateType": 1
}
)";

// The files the program kept of preferences it could not read, beside the preferences file.
QStringList KeptPreferences()
{
    const QFileInfo file(UiTesting::PreferencesFile());
    QStringList kept;
    for (const QString &name : file.dir().entryList({"Brevant Studio 2 (unreadable *).pref"}, QDir::Files))
        kept << file.dir().filePath(name);
    return kept;
}

// A preferences file that is there but cannot be read whole (cut short, a stray byte in it, or one
// nobody may read) is kept beside itself before anything is saved: the program starts on the
// defaults, says so once over the Navigator when it comes up, naming the kept file, and its quit
// writes a fresh file in its place.
TEST_F(StartupTest, PreferencesThatCannotBeReadAreKeptAndToldOnceOverTheNavigator)
{
    // Where this answers false the test ends without checking anything. A process that may
    // override file permissions could read the write-only file of the last case, and nothing would
    // be kept.
    if (!RunsWithoutCapabilities())
        return;
    QByteArray stray = kRememberedPreferences;
    // The x lands just before the opening quote of the key, so the text is valid JSON up to that
    // point and goes wrong only near its end.
    stray.insert(kRememberedPreferences.indexOf("\"UpdateType\""), 'x');
    const struct {
        const char *name;
        QByteArray bytes;
        bool unreadable;
    } cases[] = {
        {"cut in half", kRememberedPreferences.left(kRememberedPreferences.size() / 2), false},
        {"a stray byte", stray, false},
        {"nobody may read it", kRememberedPreferences, true},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    const QString preferences = UiTesting::PreferencesFile();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and kept files of the case before are cleared, because the checks below expect
        // exactly one of each.
        ui.Reset();
        for (const QString &kept : KeptPreferences())
            QFile::remove(kept);
        QDir().mkpath(QFileInfo(preferences).path());
        QFile file(preferences);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // The permission is taken away only after the bytes are written and the file is closed.
        if (c.unreadable)
            ASSERT_TRUE(QFile::setPermissions(preferences, QFile::WriteOwner));

        TheApp().Event_Open();
        // The text on disk held a remote device and UpdateType 1, so an empty array and the
        // fallback 0 show that nothing of it was taken over, not even the part before the damage.
        EXPECT_TRUE(PreferencesModule::Preferences->JSONArrayValue("RemoteDevices").isEmpty());
        EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("UpdateType", 0), 0) << "the defaults";
        const QStringList kept = KeptPreferences();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_FALSE(QFileInfo::exists(preferences)) << "nothing saved in its place yet";
        EXPECT_EQ(ui.CountOf("message"), 0) << "nothing said before the Navigator is up";

        // Lets FinishStartup act as it does after a launch, even when an earlier case or test has
        // already finished the startup.
        TheApp().ForgetStartup();
        TheApp().FinishStartup();
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1; }));
        EXPECT_EQ(ui.messages[0].message,
                  "Your preferences could not be read: the program starts with its default preferences.");
        EXPECT_EQ(ui.messages[0].explanation,
                  "The preferences file that could not be read is kept as \"" + QDir::toNativeSeparators(kept[0]) +
                      "\".");
        EXPECT_EQ(ui.messageWindows[0], NavigatorWindow::Instance());
        TheApp().FinishStartup();
        // The queued calls are run out first, so a second message posted by the repeated
        // FinishStartup would be there to be counted after the quit.
        ASSERT_TRUE(PostedCallsDone());

        TheApp().Event_Close();
        EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
        QFile written(preferences);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the quit wrote the preferences afresh";
        QJsonParseError error{};
        const QJsonObject fresh = QJsonDocument::fromJson(written.readAll(), &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_TRUE(fresh["RemoteDevices"].toArray().isEmpty());
        // Asking for UpdateType with a fallback, as above, must not store it, so the fresh file
        // lacks the key.
        EXPECT_FALSE(fresh.contains("UpdateType"));
        // The kept file still carries the write-only permission, so read access is given back
        // before its bytes are compared.
        if (c.unreadable)
            ASSERT_TRUE(QFile::setPermissions(kept[0], QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_EQ(FileBytes(kept[0]), c.bytes) << "kept byte for byte";
        EXPECT_EQ(KeptPreferences(), kept);
        UiTesting::CloseAllWindows();
    }
    // TearDown clears only the preferences path itself, so the last case's kept file is removed
    // here.
    for (const QString &kept : KeptPreferences())
        QFile::remove(kept);
}

TEST_F(StartupTest, PreferencesThatCannotBeWrittenAreReportedAtQuit)
{
    TheApp().Event_Open();
    // A folder where the file should be: nothing can replace it.
    QDir().mkpath(UiTesting::PreferencesFile());
    // The folder was put in place only after Event_Open, so the start is not affected by it and
    // the save at quit is what meets it.
    TheApp().Event_Close();
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "Could not save application preferences.");
}

// One row: what the Firmware folder holds, and what the app's fields should say after Event_Open.
// Only the leaf of the image's path is compared, since the folder above it is a temporary one.
struct FirmwareCase {
    QStringList files; // empty list and noFolder: no folder at all
    bool noFolder;
    QString brevantLeaf;
    QString brevantVersionStr;
    quint64 brevantVersion;
    QString tesselVersionStr;
};

TEST_F(StartupTest, FirmwareImagesAndTheirVersions)
{
    // With two brevant images present, the third row expects 3.1.5b2 and not 3.2.0, so the pick
    // does not follow the higher number.
    const FirmwareCase cases[] = {
        {{}, true, "", "", 0, ""},
        {{}, false, "", "", 0, ""},
        {{"brevant3.2.0.b2f", "brevant3.1.5b2.b2f", "tessel1.4.t7f"}, false, "brevant3.1.5b2.b2f", "3.1.5b2",
         3'010'520'002ULL, "1.4"},
        // A name off the pattern: the file counts, its version is empty.
        {{"brevant_latest.b2f"}, false, "brevant_latest.b2f", "", 30'000, ""},
        {{"tessel.t7f.bak"}, false, "", "", 0, ""},
    };
    // The app's fields are not cleared between rows, so a row also shows that Event_Open drops
    // what the row before it found: the fourth expects an empty tessel version after 1.4, and the
    // last expects 0 after 30'000.
    for (const FirmwareCase &c : cases) {
        QDir(resources.path() + "/Firmware").removeRecursively();
        if (!c.noFolder)
            Firmware(c.files);
        App &app = TheApp();
        app.Event_Open();
        SCOPED_TRACE(c.files.join(", ").toStdString());
        EXPECT_EQ(QFileInfo(app.brevantFirmwareFile).fileName(), c.brevantLeaf);
        EXPECT_EQ(app.brevantVersionStr, c.brevantVersionStr);
        EXPECT_EQ(app.brevantVersion, c.brevantVersion);
        EXPECT_EQ(app.tesselVersionStr, c.tesselVersionStr);
    }
}

TEST_F(StartupTest, TheInternetCheckPingsTheHostsOfTheSettingWhileStartUpGoesOn)
{
    TheApp().internetTestHosts = {"127.0.0.3"};
    TheApp().Event_Open();
    ASSERT_TRUE(waitUntil([] { return !TheApp().InternetCheckRunning(); }));
    EXPECT_EQ(ping.Calls(), QStringList({"-c 1 -W 1 127.0.0.3"}));
    EXPECT_FALSE(TheApp().internetIsReachable);
    EXPECT_FALSE(SupportSettings::App().internetIsReachable);

    // The hosts are saved before the second Event_Open, and the pings expected below show that
    // they then take the place of internetTestHosts, which was set to 127.0.0.3.
    PreferencesModule::Preferences->StringArrayValue("InternetTestHosts", {"127.0.0.2", "127.0.0.1"});
    PreferencesModule::Preferences->Save();
    // The first host answers, but only once the test lets it.
    ping.Tell("127.0.0.2", StandInPing::Answer::Reply, true);
    ping.Tell("127.0.0.1", StandInPing::Answer::Reply);
    TheApp().Event_Open();
    EXPECT_TRUE(TheApp().InternetCheckRunning()) << "Open returns before the answer";
    bool answered = false;
    SupportSettings::App().afterInternetCheck([&] { answered = true; });
    // While the ping runs the program's loop goes on: timers fire, and what needs the answer waits.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    // Calls still holds the ping of the first check, so a size of 2 means that the held host of
    // this check has been asked. Three ticks of the 10 ms timer show the event loop turning while
    // no answer is in.
    ASSERT_TRUE(waitUntil([&] { return ping.Calls().size() == 2 && ticks >= 3; }));
    EXPECT_FALSE(answered);
    EXPECT_TRUE(TheApp().InternetCheckRunning());
    ping.OpenGate();
    ASSERT_TRUE(waitUntil([&] { return answered; }, 15000));
    EXPECT_TRUE(TheApp().internetIsReachable);
    EXPECT_TRUE(SupportSettings::App().internetIsReachable);
    EXPECT_EQ(ping.Calls(), QStringList({"-c 1 -W 1 127.0.0.3", "-c 1 -W 1 127.0.0.2"}))
        << "the first that answers ends the check";
    // Asked once the answer is in, it runs at once.
    bool later = false;
    SupportSettings::App().afterInternetCheck([&] { later = true; });
    EXPECT_TRUE(later);
}

TEST_F(StartupTest, TheDropTypesAcceptAnyFile)
{
    EXPECT_EQ(NavigatorDropTypes::All(), "special/any;");
    EXPECT_EQ(NavigatorDropTypes::Any().macType, "????");
    EXPECT_EQ(QVFileBrowserDropTypes::All(), "special/any;");
}

TEST_F(StartupTest, AnExceptionOpensAReportAndTheProgramGoesOn)
{
    // The throw happens inside the event loop, when the timer fires, so a report appears only if
    // the program catches it there. The first window stays open, which is why the second failure
    // brings the count to 2.
    QTimer::singleShot(0, &TheApp(), [] { throw std::runtime_error("first failure"); });
    ASSERT_TRUE(waitUntil([] { return ReportWindows().size() == 1; }));
    EXPECT_TRUE(ReportWindows()[0]->ErrorLogField()->Text().contains("first failure"));
    bool ranLater = false;
    QTimer::singleShot(0, &TheApp(), [&] { ranLater = true; });
    ASSERT_TRUE(waitUntil([&] { return ranLater; }));
    QTimer::singleShot(0, &TheApp(), [] { throw std::runtime_error("second failure"); });
    ASSERT_TRUE(waitUntil([] { return ReportWindows().size() == 2; }));
}

TEST_F(StartupTest, AReportThatFailsToBuildIsReportedOnceMore)
{
    // Every report fails at the same line, so the window reporting the first failure fails too.
    int builds = 0;
    OSVersion::SystemFacts failing;
    failing.versionText = [&]() -> QString {
        ++builds;
        throw platform::RuntimeException(5, QStringLiteral("no system facts"));
    };
    failing.productType = [] { return QString(); };
    failing.productVersion = [] { return QString(); };
    failing.model = [] { return QString(); };
    OSVersion::SetSystemFacts(failing);
    // The first report throws while it is built, which is reported in turn and makes builds 2;
    // that report throws as well and must not lead to a third. Both windows are still expected on
    // screen.
    TheApp().HandleError(std::make_exception_ptr(std::runtime_error("boom")), QString());
    // The scripted facts refer to the local builds, so they must be taken out before the test
    // returns.
    OSVersion::SetSystemFacts({});
    EXPECT_EQ(builds, 2) << "the report, and one report of its failure";
    EXPECT_EQ(ReportWindows().size(), 2);
}

TEST_F(StartupTest, TheSplashHandsOverToTheNavigatorEvenWhenUsedAsTheAboutBox)
{
    // An earlier test in this process may have started up already: this one starts from launch.
    UiTesting::CloseAllWindows();
    if (NavigatorWindow::Exists())
        delete NavigatorWindow::Instance();
    ASSERT_FALSE(NavigatorWindow::Exists());
    TheApp().ForgetStartup();
    const int saved = SupportSettings::Timing().splashMs;
    SupportSettings::Timing().splashMs = 200;
    SplashWindow::ResetStartup();
    TheApp().Event_Open();
    Startup::LateStartup();
    // Put back before the checks, so that a failed assertion, which leaves the test at once,
    // cannot pass the short delay on to later tests.
    SupportSettings::Timing().splashMs = saved;
    ASSERT_TRUE(SplashWindow::Exists());
    EXPECT_FALSE(NavigatorWindow::Exists());
    // About while the splash is still up: the same window becomes the About box.
    ASSERT_TRUE(platform::MenuDispatcher::Dispatch("AboutMenuItem"));
    EXPECT_TRUE(SplashWindow::Instance()->aboutMode());
    // Turning the splash into the About box must not cancel the handover: the Navigator is
    // expected with no further call from the test.
    ASSERT_TRUE(waitUntil([] { return NavigatorWindow::Exists(); }));
    EXPECT_TRUE(TheApp().startupFinished());
}

} // namespace
