#include "app/App.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <utility>

#include "admin/FirmwareUpdateWindow.h"
#include "app/EditorWindow.h"
#include "app/LegalWindow.h"
#include "app/MainMenuBar.h"
#include "app/MonitorWindows.h"
#include "app/NavigatorWindow.h"
#include "app/PasswordWindow.h"
#include "app/PreferencesWindow.h"
#include "app/QVDeviceListBox.h"
#include "base/RuntimeException.h"
#include "base/Text.h"
#include "core/DebugExtensions.h"
#include "core/FileExtensions.h"
#include "core/FirmwareExtensions.h"
#include "core/InternetCheck.h"
#include "core/Logging.h"
#include "core/PreferencesModule.h"
#include "core/StringConversions.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/QVShowConfig.h"
#include "device/RequestOutcome.h"
#include "device/TransportCodes.h"
#include "live/MerrowMonitorWindow.h"
#include "live/MonitorDeviceNames.h"
#include "live/SACNMonitorWindow.h"
#include "panels/DeviceCommand.h"
#include "platform/BlockingCalls.h"
#include "platform/Dialogs.h"
#include "platform/MenuDispatcher.h"
#include "platform/Ui.h"
#include "support/DebugWindow.h"
#include "support/DeferredNotice.h"
#include "support/ErrorReporterWindow.h"
#include "support/NetworkWindow.h"
#include "support/SplashWindow.h"
#include "support/SupportSettings.h"
#include "support/VersionChecker.h"

namespace {
// A loader shared between its attempt and the editor window; deleted from the event loop, never
// inside its own signal.
std::shared_ptr<QVShowConfig> MakeConfig(Brevant *device, const QString &showPath)
{
    return std::shared_ptr<QVShowConfig>(new QVShowConfig(device, showPath),
                                         [](QVShowConfig *config) { config->deleteLater(); });
}
} // namespace

App::App(int &argc, char **argv) : platform::Application(argc, argv)
{
    setApplicationName(QString::fromLatin1(kPackageInfo));
    setApplicationVersion(QString::fromLatin1(kShortVersion));
    setOrganizationName(QStringLiteral("Brevant"));
    UnhandledError = [this](std::exception_ptr error) { Event_UnhandledException(error); };
    CancelQuit = [this] { return Event_CancelQuit(); };
    connect(this, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
    MonitorWindows::Install([](Brevant *device) -> PageHost * { return EditorWindow::RunningShowWindowOf(device); });
}

App::~App()
{
    // Windows still open at the end leave the registry before it goes.
    const QList<NavigatorEditorWindowListItem> windows = mEditorWindowList;
    for (const NavigatorEditorWindowListItem &item : windows)
        platform::BlockingCalls::Delete(item.editorWindow.data());
}

App *App::Instance()
{
    return qobject_cast<App *>(QCoreApplication::instance());
}

DiscoveryEndpoint App::Discovery()
{
    const App *app = Instance();
    return app ? app->discovery : DiscoveryEndpoint();
}

QString App::LongVersion()
{
    return QString::fromLatin1(kShortVersion) + QStringLiteral(", © Brevant Studio developers");
}

QDateTime App::BuildDate()
{
    return QDateTime::fromString(QStringLiteral(__DATE__ " " __TIME__).simplified(),
                                 QStringLiteral("MMM d yyyy HH:mm:ss"));
}

QString App::DocumentationServer() const
{
    const auto &prefs = PreferencesModule::Preferences;
    return prefs ? prefs->StringValue(QStringLiteral("DocumentationServer"), QStringLiteral("docs.brevant.invalid"))
                 : QStringLiteral("docs.brevant.invalid");
}

QString App::WebServer() const
{
    const auto &prefs = PreferencesModule::Preferences;
    return prefs ? prefs->StringValue(QStringLiteral("WebServer"), QStringLiteral("www.brevant.invalid"))
                 : QStringLiteral("www.brevant.invalid");
}

// ---- start-up ----

void App::Event_Open()
{
    PreferencesModule::Initialize(QString::fromLatin1(kPackageInfo));
    // A missing or broken file leaves every default; a broken one is kept aside first.
    PreferencesModule::Preferences->Load();
    mUnreadablePreferences = PreferencesModule::Preferences->UnreadableFile();

    brevantVersionStr.clear();
    brevantVersion = 0;
    tesselVersionStr.clear();
    tesselVersion = 0;
    brevantFirmwareFile = FirmwareExtensions::GetFirmwareFile(QStringLiteral("brevant"), QStringLiteral(".b2f"));
    if (!brevantFirmwareFile.isEmpty()) {
        brevantVersionStr = FirmwareExtensions::GetVersionStrFromFileName(QFileInfo(brevantFirmwareFile).fileName());
        brevantVersion = StringConversions::VersionStringToNumber(brevantVersionStr);
    } else {
        DebugExtensions::Log(QStringLiteral("brevantFirmwareFile is nil"));
    }
    tesselFirmwareFile = FirmwareExtensions::GetFirmwareFile(QStringLiteral("tessel"), QStringLiteral(".t7f"));
    if (!tesselFirmwareFile.isEmpty()) {
        tesselVersionStr = FirmwareExtensions::GetVersionStrFromFileName(QFileInfo(tesselFirmwareFile).fileName());
        tesselVersion = StringConversions::VersionStringToNumber(tesselVersionStr);
    } else {
        DebugExtensions::Log(QStringLiteral("tesselFirmwareItem is nil"));
    }

    const QStringList hosts = PreferencesModule::Preferences->StringArrayValue(QStringLiteral("InternetTestHosts"));
    if (!hosts.isEmpty())
        internetTestHosts = hosts;
    StartInternetCheck();

    SupportSettings::AppFacts &facts = SupportSettings::App();
    facts.shortVersion = QString::fromLatin1(kShortVersion);
    facts.stageCode = 3;
    facts.buildDate = BuildDate();
    facts.internetIsReachable = internetIsReachable;
    facts.afterInternetCheck = [this](std::function<void()> next) { AfterInternetCheck(std::move(next)); };
    facts.showNavigator = [this] { FinishStartup(); };
    facts.handleError = [this](std::exception_ptr error, const QString &message) { HandleError(error, message); };
    DebugWindow::InstallIfSwitchedOn();
}

void App::StartInternetCheck()
{
    // Pings take seconds when the internet is away: start-up goes on meanwhile, and what needs the
    // answer waits for it. A check started again replaces the one still running.
    delete mInternetCheck.data();
    mInternetCheck = new InternetCheck(internetTestHosts, this);
    connect(mInternetCheck, &InternetCheck::Answered, this, &App::InternetCheck_Answered);
    mInternetCheck->Start();
}

void App::InternetCheck_Answered(bool reachable)
{
    internetIsReachable = reachable;
    SupportSettings::App().internetIsReachable = reachable;
    // From inside its own signal: deleted later.
    mInternetCheck->deleteLater();
    mInternetCheck = nullptr;
    const QList<std::function<void()>> waiting = std::exchange(mAfterInternetCheck, {});
    for (const std::function<void()> &next : waiting)
        next();
}

void App::AfterInternetCheck(std::function<void()> next)
{
    if (mInternetCheck)
        mAfterInternetCheck.append(std::move(next));
    else
        next();
}

void App::Event_Close()
{
    if (!PreferencesModule::Preferences || !PreferencesModule::Preferences->Save())
        platform::Ui::Current().Message(nullptr, QStringLiteral("Could not save application preferences."));
}

bool App::Event_UnhandledException(std::exception_ptr error)
{
    HandleError(error, QString());
    return true;
}

void App::HandleError(std::exception_ptr error, const QString &)
{
    // The report window itself stops a report that keeps failing to build.
    ErrorReporterWindow::Report(error);
}

void App::HandleShowNetworkInfo()
{
    NetworkWindow *window = NetworkWindow::Instance();
    window->show();
    window->raise();
}

void App::FinishStartup()
{
    if (mStartupFinished)
        return;
    mStartupFinished = true;
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    navigator->show();
    navigator->raise();
    TellUnreadablePreferences();
}

void App::TellUnreadablePreferences()
{
    const std::optional<PreferencesModule::Prefs::Unreadable> unreadable = std::exchange(mUnreadablePreferences, {});
    if (!unreadable)
        return;
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Caution;
    dialog.message = QStringLiteral("Your preferences could not be read: the program starts with its default preferences.");
    if (!unreadable->keptAs.isEmpty()) {
        dialog.explanation = QStringLiteral("The preferences file that could not be read is kept as \"%1\".")
                                 .arg(QDir::toNativeSeparators(unreadable->keptAs));
    } else {
        const QString file = PreferencesModule::Preferences ? PreferencesModule::Preferences->FilePath() : QString();
        dialog.explanation = QStringLiteral("The preferences file \"%1\" could not be moved aside either: it stays "
                                            "as it was, and no change to the preferences is saved.")
                                 .arg(QDir::toNativeSeparators(file));
    }
    // Once the Navigator is up: from the event loop, over it.
    DeferredNotice::Ask(navigator, dialog, navigator);
}

// ---- menu handlers ----

void App::AddMenuHandlers()
{
    using platform::MenuDispatcher::Register;
    Register(this, QStringLiteral("AboutMenuItem"), [this] { return AboutMenuItem_Action(); });
    Register(this, QStringLiteral("DiagnosticsMerrow"), [this] { return DiagnosticsMerrow_Action(); });
    Register(this, QStringLiteral("DiagnosticsSACN"), [this] { return DiagnosticsSACN_Action(); });
    Register(this, QStringLiteral("FileOpen"), [this] { return FileOpen_Action(); });
    Register(this, QStringLiteral("HelpCheckUpdates"), [this] { return HelpCheckUpdates_Action(); });
    Register(this, QStringLiteral("HelpLegalNotices"), [this] { return HelpLegalNotices_Action(); });
    Register(this, QStringLiteral("HelpPreferences"), [this] { return HelpPreferences_Action(); });
    Register(this, QStringLiteral("HelpReleaseNotes"), [this] { return HelpReleaseNotes_Action(); });
    Register(this, QStringLiteral("HelpShowNetworkInfo"), [this] { return HelpShowNetworkInfo_Action(); });
    Register(this, QStringLiteral("HelpSupport"), [this] { return HelpSupport_Action(); });
    Register(this, QStringLiteral("HelpUsersManual"), [this] { return HelpUsersManual_Action(); });
    // The framework's quit item.
    Register(this, QStringLiteral("FileQuit"), [this] {
        QuitApplication();
        return true;
    });
}

bool App::AboutMenuItem_Action()
{
    SplashWindow *splash = SplashWindow::Instance();
    splash->show();
    splash->raise();
    splash->aboutMode(true);
    return true;
}

namespace {
// The monitors name a sender from the navigator's device list, when there is a navigator.
void InstallMonitorDeviceNames()
{
    MonitorDeviceNames::Install([](const QString &address) -> std::optional<QString> {
        if (!NavigatorWindow::Exists())
            return std::nullopt;
        const Brevant *device = NavigatorWindow::Instance()->DeviceList()->FindBrevantByIPAddress(address);
        return device ? std::optional<QString>(device->Identity().deviceName) : std::nullopt;
    });
}
} // namespace

bool App::DiagnosticsMerrow_Action()
{
    InstallMonitorDeviceNames();
    QWidget *window = MerrowMonitorWindow::Instance();
    window->show();
    window->raise();
    return true;
}

bool App::DiagnosticsSACN_Action()
{
    InstallMonitorDeviceNames();
    QWidget *window = SACNMonitorWindow::Instance();
    window->show();
    window->raise();
    return true;
}

bool App::FileOpen_Action()
{
    const QString folder = platform::Ui::Current().ChooseFolder(NavigatorWindow::Instance(), QStringLiteral("Open Show"),
                                                                FileExtensions::DesktopFolder());
    if (folder.isEmpty())
        return true;
    NavigatorWindow::Instance()->HandleOpenShow(folder);
    return true;
}

bool App::HelpCheckUpdates_Action()
{
    new VersionChecker(true);
    return true;
}

bool App::HelpLegalNotices_Action()
{
    LegalWindow *window = LegalWindow::Instance();
    window->show();
    window->raise();
    return true;
}

bool App::HelpPreferences_Action()
{
    PreferencesWindow *window = PreferencesWindow::Instance();
    window->show();
    window->raise();
    return true;
}

bool App::HelpReleaseNotes_Action()
{
    // A link of the application's own menu: a failure stands over the window it was chosen in.
    platform::Ui::Current().OpenUrl(QUrl("http://" + DocumentationServer() + "/qv2/1.0/en/topic/release-notes"),
                                    activeWindow());
    return true;
}

bool App::HelpShowNetworkInfo_Action()
{
    HandleShowNetworkInfo();
    return true;
}

bool App::HelpSupport_Action()
{
    platform::Ui::Current().OpenUrl(QUrl("http://" + WebServer() + "/support/"), activeWindow());
    return true;
}

bool App::HelpUsersManual_Action()
{
    platform::Ui::Current().OpenUrl(QUrl("http://" + DocumentationServer() + "/qv2/"), activeWindow());
    return true;
}

// ---- open-show flow ----

void App::InvokeEditorWindow(const std::shared_ptr<Brevant> &device, const QString &showPath)
{
    if (!device)
        return;
    QWidget *navigator = NavigatorWindow::Instance();
    auto &ui = platform::Ui::Current();

    if (device->sdCardStatus() == 3) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("There is no SD Card in this Brevant.");
        dialog.explanation = QStringLiteral("This Brevant can not be edited without an SD Card. Try inserting or "
                                            "replacing the SD Card and reboot the Brevant.");
        dialog.actionText = QStringLiteral("Reboot Brevant");
        dialog.cancelText = QStringLiteral("Cancel");
        if (ui.ShowMessage(dialog, navigator) == platform::MessageAnswer::Action)
            DeviceCommand::Send(device.get(), QStringLiteral("reboot"),
                                {navigator, QStringLiteral("The Brevant could not be told to reboot."),
                                 {QStringLiteral("The reboot"), QStringLiteral("started")}});
        return;
    }
    if (device->sdCardStatus() == 2) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("The SD Card in this Brevant is \"read-only\".");
        dialog.explanation = QStringLiteral("The show in this Brevant can not be edited while the card is in "
                                            "read-only mode. Do you want to try to switch it to read-write mode?");
        dialog.actionText = QStringLiteral("Try Switching to Read-Write");
        dialog.cancelText = QStringLiteral("Cancel");
        if (ui.ShowMessage(dialog, navigator) == platform::MessageAnswer::Action) {
            Brevant *target = device.get();
            DeviceCommand::Request(
                target, [target](DeviceCommands &, RequestReply *reply) { target->RequestSetSDCard(1, reply, 0); },
                {navigator, QStringLiteral("The SD Card could not be switched to read-write mode."),
                 {QStringLiteral("The SD Card"), QStringLiteral("switched to read-write mode")}});
        }
        return;
    }
    if (EditorWindow *window = EditorWindowForShow(device.get(), showPath, QString())) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    // A show still loading counts as open: its window comes when it has loaded.
    if (IsShowLoading(device.get(), showPath))
        return;
    // An offline project (a folder, no address) needs neither the network nor new firmware.
    if (!device->IsOffline()) {
        if (!IsBrevantReachable(device.get()))
            return;
        if (StringConversions::VersionStringToNumber(device->Identity().firmware) < brevantVersion) {
            platform::MessageDialog dialog;
            dialog.icon = platform::MessageDialog::Icon::Stop;
            dialog.message = QStringLiteral("Do you want to update the firmware on this Brevant before opening?");
            dialog.explanation = "This Brevant currently has firmware version " + device->Identity().firmware
                                 + ". It is recommended to update this Brevant to firmware version "
                                 + brevantVersionStr + " before opening or unexpected behavior may occur.";
            dialog.actionText = QStringLiteral("Update");
            dialog.alternateText = QStringLiteral("Open Anyway");
            dialog.cancelText = QStringLiteral("Cancel");
            const platform::MessageAnswer answer = ui.ShowMessage(dialog, navigator);
            if (answer == platform::MessageAnswer::Cancel)
                return;
            if (answer == platform::MessageAnswer::Action) {
                // The question may have come up inside a network callback: the update's own
                // questions and window follow from the event loop.
                const FirmwareImages images{brevantFirmwareFile, brevantVersionStr, tesselFirmwareFile,
                                            tesselVersionStr};
                QPointer<QWidget> parent = navigator;
                QTimer::singleShot(0, this, [device, parent, images] {
                    FirmwareUpdateWindow::Offer(device, parent, images);
                });
                return;
            }
        }
    }
    Attempt attempt{device, MakeConfig(device.get(), showPath), device->Identity().serialNumber};
    QVShowConfig *config = attempt.config.get();
    mAttempts.append(attempt);
    connect(config, &QVShowConfig::ConfigLoaded, this, [this, config] { ConfigLoadedHandler(config); });
    connect(config, &QVShowConfig::ConfigError, this,
            [this, config](const RequestOutcome &failure) { ConfigErrorHandler(config, failure); });
    config->ReadConfig();
}

bool App::IsBrevantReachable(const Brevant *device)
{
    // A device added by address is reached there, whatever the start-up internet check found: a failure
    // of its requests is told by them.
    if (device->Identity().isRemote)
        return true;
    const QList<NetworkUtilities::NetworkInterface> interfaces = systemInterfaces();
    if (NetworkUtilities::IsHostReachable(device->Identity().ipAddress, interfaces))
        return true;
    QString list;
    QString plural;
    for (const NetworkUtilities::NetworkInterface &iface : interfaces) {
        if (!list.isEmpty()) {
            list += QStringLiteral(", ");
            plural = QStringLiteral("es");
        }
        list += iface.address;
    }
    platform::Ui::Current().Message(NavigatorWindow::Exists() ? NavigatorWindow::Instance() : nullptr,
                                    "This Brevant has an IP Address of " + device->Identity().ipAddress
                                    + " which is not reachable from this computer.\n\nThis computer has IP Address"
                                    + plural + " " + list
                                    + ".\n\nEither change the IP Address of the Brevant or computer and try again.");
    return false;
}

App::Attempt App::TakeAttempt(QVShowConfig *config)
{
    for (qsizetype i = 0; i < mAttempts.size(); ++i) {
        if (mAttempts[i].config.get() == config)
            return mAttempts.takeAt(i);
    }
    return {};
}

bool App::IsShowLoading(const Brevant *device, const QString &showPath) const
{
    for (const Attempt &attempt : mAttempts) {
        if (platform::SameText(attempt.serialNumber, device->Identity().serialNumber)
            && platform::SameText(attempt.config->showPath, showPath))
            return true;
    }
    return false;
}

void App::ConfigLoadedHandler(QVShowConfig *config)
{
    const Attempt attempt = TakeAttempt(config);
    if (!attempt.config)
        return;
    auto *window = new EditorWindow(attempt.device, attempt.config->showPath, attempt.config);
    window->navigatorWindow = NavigatorWindow::Instance();
    mEditorWindowList.append({window, attempt.device->Identity().serialNumber, attempt.config->showPath});
    window->show();
}

void App::ConfigErrorHandler(QVShowConfig *config, const RequestOutcome &failure)
{
    const Attempt attempt = TakeAttempt(config);
    if (!attempt.config)
        return;
    if (!failure.refusedWith(TransportCodes::Unauthorized)) {
        // The attempt is over: the show opens when the user tries again. It was asked for in the
        // Navigator, over which the failure is told.
        QObject *over = NavigatorWindow::Exists() ? static_cast<QObject *>(NavigatorWindow::Instance()) : this;
        DeferredNotice::TellFailure(over,
                                    QStringLiteral("The show \"%1\" could not be opened.")
                                        .arg(StringExtensions::PathLeaf(
                                            StringExtensions::PathStripTrailingSlash(attempt.config->showPath))),
                                    failure);
        // A controller that does not find the show's settings may no longer hold the show.
        if (failure.refusedWith(DeviceCodes::NotFound) && attempt.device && !attempt.device->IsOffline() &&
            NavigatorWindow::Exists())
            NavigatorWindow::Instance()->ShowFoundGone(*attempt.device);
        return;
    }
    // The refusal arrives inside the file connection's reply handler, which counts it only after
    // this returns: the prompt takes the count as it stands now and opens from the event loop.
    const qint64 failCount = attempt.device->Identity().authFailCount;
    const QString showPath = attempt.config->showPath;
    QTimer::singleShot(0, this, [this, device = attempt.device, showPath, failCount] {
        AskForPassword(device, showPath, failCount);
    });
}

void App::AskForPassword(const std::shared_ptr<Brevant> &device, const QString &showPath, qint64 failCount)
{
    // The window holds the polls back until it is gone; the show opens again once it is accepted.
    auto *prompt = new PasswordWindow(device, failCount, activeWindow());
    connect(prompt, &QDialog::accepted, this, [this, device, showPath] { InvokeEditorWindow(device, showPath); });
    platform::Dialogs::Open(prompt);
}

// ---- registry ----

EditorWindow *App::EditorWindowForShow(const Brevant *device, const QString &showPath, const QString &newShowPath)
{
    const QString serial = device ? device->Identity().serialNumber : QString();
    for (NavigatorEditorWindowListItem &item : mEditorWindowList) {
        if (!item.editorWindow || !platform::SameText(item.serialNumber, serial)
            || !platform::SameText(item.showPath, showPath))
            continue;
        if (!newShowPath.isEmpty())
            item.showPath = newShowPath;
        return item.editorWindow;
    }
    return nullptr;
}

void App::HandleEditorWindowClosed(const EditorWindow *window)
{
    for (qsizetype i = mEditorWindowList.size() - 1; i >= 0; --i) {
        if (mEditorWindowList[i].editorWindow.data() == window || !mEditorWindowList[i].editorWindow)
            mEditorWindowList.removeAt(i);
    }
    // The last window a quit waited for has closed: the quit goes on, from the event loop, unless it
    // has gone on already (a quit that stopped waiting closes the windows itself).
    if (mQuitWaiting && IsQuitting())
        mQuitWaiting = false;
    if (mQuitWaiting && !mQuitAsking && !AnyEditorWindowOpen()) {
        mQuitWaiting = false;
        QTimer::singleShot(0, this, &platform::Application::QuitApplication);
    }
}

bool App::AnyEditorWindowOpen() const
{
    return std::any_of(mEditorWindowList.cbegin(), mEditorWindowList.cend(),
                       [](const NavigatorEditorWindowListItem &item) {
                           return item.editorWindow && !item.editorWindow->isClosed();
                       });
}

bool App::Event_CancelQuit()
{
    QList<QPointer<EditorWindow>> open;
    for (const NavigatorEditorWindowListItem &item : mEditorWindowList)
        if (item.editorWindow && !item.editorWindow->isClosed() && !open.contains(item.editorWindow))
            open << item.editorWindow;
    if (open.isEmpty())
        return false;
    // Set first: a window that must wait says that the program quits once it has closed.
    mQuitWaiting = true;
    mQuitAsking = true;
    for (const QPointer<EditorWindow> &window : open) {
        if (!window)
            continue;
        connect(window, &EditorWindow::CloseCancelled, this, &App::EditorWindow_CloseCancelled, Qt::UniqueConnection);
        window->close();
    }
    mQuitAsking = false;
    if (!mQuitWaiting || !AnyEditorWindowOpen()) {
        // Every window closed at once, or the user kept one open while they were asked.
        const bool quit = mQuitWaiting;
        mQuitWaiting = false;
        return !quit;
    }
    return true;
}

void App::EditorWindow_CloseCancelled()
{
    // A window the user kept open keeps the program running; the others close as they were asked.
    mQuitWaiting = false;
}

int App::EditorWindowsOf(const Brevant *device) const
{
    int count = 0;
    for (const NavigatorEditorWindowListItem &item : mEditorWindowList) {
        if (item.editorWindow && item.editorWindow->brevant() == device)
            ++count;
    }
    return count;
}
