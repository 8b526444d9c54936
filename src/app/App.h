#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "core/NetworkUtilities.h"
#include "core/PreferencesModule.h"
#include "device/DiscoveryEndpoint.h"
#include "platform/Application.h"

class Brevant;
class EditorWindow;
class InternetCheck;
class QVShowConfig;
class RequestOutcome;

// One open editor window: the device's serial number when it opened and the show it shows.
struct NavigatorEditorWindowListItem {
    QPointer<EditorWindow> editorWindow;
    QString serialNumber;
    QString showPath;
};

// The one application object: start-up state shared by every part of the program, the open-show
// flow with its registry of editor windows, and the application's own menu handlers.
class App : public platform::Application {
    Q_OBJECT
public:
    static constexpr const char *kShortVersion = "3.1.5";
    static constexpr int kMajorVersion = 3, kMinorVersion = 1, kBugVersion = 5, kNonReleaseVersion = 0;
    static constexpr int kStageCode = 3; // final release
    static constexpr const char *kPackageInfo = "Brevant Studio 2";

    App(int &argc, char **argv);
    ~App() override;

    // The running application object; null when the running one is not this program's.
    static App *Instance();
    static QString LongVersion();
    // When this program was built.
    static QDateTime BuildDate();

    // Start-up state, set once by Event_Open.
    QString brevantFirmwareFile;
    quint64 brevantVersion = 0;
    QString brevantVersionStr;
    QString tesselFirmwareFile;
    quint64 tesselVersion = 0;
    QString tesselVersionStr;
    bool internetIsReachable = false;

    // The internet test's hosts: the preference "InternetTestHosts" when set, else these.
    QStringList internetTestHosts = NetworkUtilities::DefaultInternetHosts();
    // Whether the internet check started by Event_Open is still waiting for its answer.
    bool InternetCheckRunning() const { return !mInternetCheck.isNull(); }
    // Runs next once the internet check has answered (internetIsReachable holds the answer then); at
    // once when no check is running.
    void AfterInternetCheck(std::function<void()> next);
    // Where discovery pings and identify commands go: the devices' own group and port unless set.
    DiscoveryEndpoint discovery;
    // The running application's, or the devices' own when this program's application is not running.
    static DiscoveryEndpoint Discovery();
    // The computer's interfaces, for the subnet test and its message.
    std::function<QList<NetworkUtilities::NetworkInterface>()> systemInterfaces = NetworkUtilities::SystemInterfaces;
    // Hosts of the maker's web sites (settings "DocumentationServer", "WebServer").
    QString DocumentationServer() const;
    QString WebServer() const;

    void Event_Open();
    void Event_Close();
    bool Event_UnhandledException(std::exception_ptr error);
    // A new crash report window for error. A report that fails to build is reported by one more
    // window at most: a failure of that window's own report is only logged.
    void HandleError(std::exception_ptr error, const QString &message);
    void HandleShowNetworkInfo();
    // The rest of start-up once the splash has been up its time (the splash starts the update check):
    // the navigator. Runs once, however the splash was used meanwhile.
    void FinishStartup();
    bool startupFinished() const { return mStartupFinished; }
    // The next start-up runs in full again, as at launch: one process of tests starts up more than once.
    void ForgetStartup() { mStartupFinished = false; }

    // The application's menu handlers, bound by item name.
    void AddMenuHandlers();
    bool AboutMenuItem_Action();
    bool DiagnosticsMerrow_Action();
    bool DiagnosticsSACN_Action();
    bool FileOpen_Action();
    bool HelpCheckUpdates_Action();
    bool HelpLegalNotices_Action();
    bool HelpPreferences_Action();
    bool HelpReleaseNotes_Action();
    bool HelpShowNetworkInfo_Action();
    bool HelpSupport_Action();
    bool HelpUsersManual_Action();

    // The open-show flow: card checks, reuse, subnet, firmware, then show.cfg and the editor window.
    void InvokeEditorWindow(const std::shared_ptr<Brevant> &device, const QString &showPath);
    bool IsBrevantReachable(const Brevant *device);
    void ConfigLoadedHandler(QVShowConfig *config);
    void ConfigErrorHandler(QVShowConfig *config, const RequestOutcome &failure);

    // Registry of open editor windows, in the order they opened.
    QList<NavigatorEditorWindowListItem> mEditorWindowList;
    // The window open on device's showPath (letter case ignored), moved to newShowPath when that is
    // not empty; null when none.
    EditorWindow *EditorWindowForShow(const Brevant *device, const QString &showPath, const QString &newShowPath);
    // Removes every entry of that very window.
    void HandleEditorWindowClosed(const EditorWindow *window);
    // The quit asks every editor window to close first: each stores its pages' edits and waits for
    // its stores. True, holding the quit back, while one still waits; the quit goes on once the last
    // has closed, and is given up when the user keeps one open.
    bool Event_CancelQuit();
    bool QuitWaiting() const { return mQuitWaiting; }
    // How many registered editor windows work on that very device object.
    int EditorWindowsOf(const Brevant *device) const;
    // Whether show.cfg of device's showPath is being loaded now.
    bool IsShowLoading(const Brevant *device, const QString &showPath) const;

private:
    // One attempt to open a show: the device and the loader, kept until the loader reports.
    struct Attempt {
        std::shared_ptr<Brevant> device;
        std::shared_ptr<QVShowConfig> config;
        QString serialNumber;
    };
    Attempt TakeAttempt(QVShowConfig *config);
    void AskForPassword(const std::shared_ptr<Brevant> &device, const QString &showPath, qint64 failCount);
    void StartInternetCheck();
    void InternetCheck_Answered(bool reachable);
    // Says, over the Navigator, that the preferences could not be read and where their file is kept.
    void TellUnreadablePreferences();

    void EditorWindow_CloseCancelled();
    bool AnyEditorWindowOpen() const;

    QList<Attempt> mAttempts;
    bool mQuitWaiting = false;
    // Set while the quit asks the windows to close, when those that close at once need no follow-up.
    bool mQuitAsking = false;
    QPointer<InternetCheck> mInternetCheck;
    QList<std::function<void()>> mAfterInternetCheck;
    bool mStartupFinished = false;
    // The preferences file the start-up could not read, to be told once the Navigator is up.
    std::optional<PreferencesModule::Prefs::Unreadable> mUnreadablePreferences;
};
