#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

#include "ScriptedUi.h"
#include "StandInPing.h"
#include "UiTesting.h"
#include "WaitUntil.h"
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
        EXPECT_TRUE(waitUntil([] { return !TheApp().InternetCheckRunning(); }, 15000));
        TheApp().internetTestHosts = savedHosts;
        TheApp().internetIsReachable = savedReachable;
        SupportSettings::App().internetIsReachable = savedReachable;
        UiTesting::CloseAllWindows();
        QFile::remove(UiTesting::PreferencesFile());
        QDir(UiTesting::PreferencesFile()).removeRecursively();
    }
    void Firmware(const QStringList &names)
    {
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
    QFile file(UiTesting::PreferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll())["UpdateType"].toInt(), 1);
}

TEST_F(StartupTest, PreferencesThatAreNoJSONAreReplacedAtQuit)
{
    QDir().mkpath(QFileInfo(UiTesting::PreferencesFile()).path());
    QFile file(UiTesting::PreferencesFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"UpdateType\": 1, broken");
    file.close();
    TheApp().Event_Open();
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("UpdateType", 0), 0);
    TheApp().Event_Close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_F(StartupTest, PreferencesThatCannotBeWrittenAreReportedAtQuit)
{
    TheApp().Event_Open();
    // A folder where the file should be: nothing can replace it.
    QDir().mkpath(UiTesting::PreferencesFile());
    TheApp().Event_Close();
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "Could not save application preferences.");
}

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
    const FirmwareCase cases[] = {
        {{}, true, "", "", 0, ""},
        {{}, false, "", "", 0, ""},
        {{"brevant3.2.0.b2f", "brevant3.1.5b2.b2f", "tessel1.4.t7f"}, false, "brevant3.1.5b2.b2f", "3.1.5b2",
         3'010'520'002ULL, "1.4"},
        // A name off the pattern: the file counts, its version is empty.
        {{"brevant_latest.b2f"}, false, "brevant_latest.b2f", "", 30'000, ""},
        {{"tessel.t7f.bak"}, false, "", "", 0, ""},
    };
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
    TheApp().HandleError(std::make_exception_ptr(std::runtime_error("boom")), QString());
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
    SupportSettings::Timing().splashMs = saved;
    ASSERT_TRUE(SplashWindow::Exists());
    EXPECT_FALSE(NavigatorWindow::Exists());
    // About while the splash is still up: the same window becomes the About box.
    ASSERT_TRUE(platform::MenuDispatcher::Dispatch("AboutMenuItem"));
    EXPECT_TRUE(SplashWindow::Instance()->aboutMode());
    ASSERT_TRUE(waitUntil([] { return NavigatorWindow::Exists(); }));
    EXPECT_TRUE(TheApp().startupFinished());
}

} // namespace
