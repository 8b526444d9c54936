#include "TextFitWindows.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <gtest/gtest.h>

#include "TestShow.h"
#include "WaitUntil.h"
#include "admin/ChangePasswordWindow.h"
#include "admin/DownloadShowWindow.h"
#include "admin/FirmwareUpdateWindow.h"
#include "admin/NetworkSettingsWindowTouchscreen.h"
#include "admin/UploadShowWindow.h"
#include "app/AddRemoteWindow.h"
#include "app/IdentifyWindow.h"
#include "app/LegalWindow.h"
#include "app/MonitorWindows.h"
#include "app/NavigatorWindow.h"
#include "app/NewShowWindow.h"
#include "app/PasswordWindow.h"
#include "app/RenameShowWindow.h"
#include "app/SendCommandWindow.h"
#include "base/RuntimeException.h"
#include "controls/ColorPropertyButton.h"
#include "controls/ColorPropertyWindow.h"
#include "controls/NewCueStackWindow.h"
#include "controls/QVDateButton.h"
#include "controls/QVDateWindow.h"
#include "controls/QVFadeWindow.h"
#include "controls/QVHourlyScheduleButton.h"
#include "controls/QVHourlyScheduleWindow.h"
#include "controls/QVScriptButton.h"
#include "controls/QVScriptWindow.h"
#include "device/Brevant.h"
#include "editors/cues/CueStackDialogs.h"
#include "editors/dmx/DMXUniverseDetailsWindow.h"
#include "editors/stations/writes/FileQueueProgressWindow.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/forms/StationPanelParts.h"
#include "editors/stations/forms/ViewportChooserWindow.h"
#include "live/LogDebugWindow.h"
#include "live/LogTextWindow.h"
#include "model/LibConfig.h"
#include "panels/DuplicateWindow.h"
#include "panels/UploadFileWindow.h"
#include "ShowFilesProbe.h"
#include "platform/Dialogs.h"
#include "support/DebugWindow.h"
#include "support/ErrorReporterWindow.h"
#include "support/NetworkWindow.h"
#include "support/SplashWindow.h"
#include "support/UpdateWindow.h"

namespace TextFitWindows {

Scene::Scene(std::shared_ptr<Brevant> device) : device(std::move(device))
{
    // The page a sheet comes from sits in an editor window of the default size.
    mOwner = std::make_unique<QMainWindow>();
    owner = mOwner.get();
    owner->resize(1024, 700);
    owner->show();
    localShow = mFolder.filePath(QStringLiteral("Walk"));
    QString error;
    EXPECT_TRUE(TestShow::Write(localShow, &error)) << error.toStdString();
    QDir(mFolder.path()).mkpath(QStringLiteral("Downloads"));
    downloads = mFolder.filePath(QStringLiteral("Downloads"));
    ErrorReporterWindow::OverrideKeptReportsFolder(mFolder.filePath(QStringLiteral("Crash Reports")));
    // The diagnostic window lists these and tries loopback for the internet.
    NetworkWindow::InterfaceSource = [] {
        return QList<NetworkWindow::Interface>{{QStringLiteral("127.0.0.1"), QStringLiteral("255.0.0.0"),
                                                QStringLiteral("00:00:00:00:00:00")}};
    };
    NetworkWindow::CheckerHosts = QStringList{QStringLiteral("127.0.0.1")};
    NetworkWindow::CheckerDelayMs = 0;
    mMonitorFactory = MonitorWindows::Install();
}

Scene::~Scene()
{
    for (ErrorReporterWindow *window : ErrorReporterWindow::OpenWindows())
        delete window;
    if (NetworkWindow::Exists())
        delete NetworkWindow::Instance();
    EXPECT_TRUE(waitUntil([] { return NetworkWindow::ChecksRunning() == 0; }, 15000)) << "an internet check still runs";
    ErrorReporterWindow::OverrideKeptReportsFolder(QString());
    NetworkWindow::InterfaceSource = &NetworkWindow::SystemInterfaces;
    NetworkWindow::CheckerHosts.reset();
    NetworkWindow::CheckerDelayMs = 2500;
    mOwner.reset();
    Brevant::InstallMonitorWindowFactory(mMonitorFactory);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Scene::Finish(QPointer<QWidget> window, bool closesItself)
{
    if (closesItself) {
        EXPECT_TRUE(waitUntil([&] { return window.isNull() || !window->isVisible(); }, 30000)) << "did not finish";
    }
    if (window && window->isVisible())
        window->close();
    // A window that refuses to be closed by its box (the identify window waits for Stop).
    if (window && window->isVisible()) {
        window->hide();
        window->deleteLater();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// A control of the kind that opens a pop-up, placed on the owner where its page places it.
// The navigator, shown, as the sheets of its toolbar and menus come up on it.
QWidget *Navigator()
{
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    navigator->show();
    return navigator;
}

template <typename Button> Button *PlaceOn(QWidget *owner, const QRect &frame)
{
    auto *button = new Button(owner);
    button->setGeometry(frame);
    button->show();
    return button;
}

} // namespace

std::vector<Entry> Table()
{
    std::vector<Entry> table = {
        // The navigator's sheets and windows.
        {QStringLiteral("new show sheet"),
         [](Scene &s) -> QWidget * {
             NewShowWindow *sheet = NewShowWindow::Instance();
             sheet->brevant = s.device;
             sheet->ShowWithin(Navigator());
             return sheet;
         }},
        {QStringLiteral("rename show sheet"),
         [](Scene &s) -> QWidget * {
             auto *sheet = new RenameShowWindow(s.device, QStringLiteral("Demo"), Navigator());
             sheet->ShowWithin(Navigator());
             return sheet;
         }},
        {QStringLiteral("send command sheet"),
         [](Scene &) -> QWidget * {
             SendCommandWindow *sheet = SendCommandWindow::Instance();
             sheet->ShowWithin(Navigator());
             return sheet;
         }},
        {QStringLiteral("add remote device window"),
         [](Scene &) -> QWidget * {
             AddRemoteWindow::Instance()->open();
             return AddRemoteWindow::Instance();
         }},
        {QStringLiteral("identify window"),
         [](Scene &) -> QWidget * {
             auto *window = new IdentifyWindow(Navigator());
             platform::Dialogs::Open(window);
             return window;
         }},
        {QStringLiteral("show password window"),
         [](Scene &s) -> QWidget * {
             auto *window = new PasswordWindow(s.device, 0, s.owner);
             platform::Dialogs::Open(window);
             return window;
         }},
        {QStringLiteral("show password window after a refusal"),
         [](Scene &s) -> QWidget * {
             auto *window = new PasswordWindow(s.device, 1, s.owner);
             platform::Dialogs::Open(window);
             return window;
         }},
        {QStringLiteral("change password window"),
         [](Scene &s) -> QWidget * {
             auto *window = new ChangePasswordWindow(s.device, Navigator());
             window->setWindowModality(Qt::ApplicationModal);
             platform::Dialogs::Open(window);
             return window;
         }},
        {QStringLiteral("touch-screen network settings window"),
         [](Scene &s) -> QWidget * {
             auto *window = new NetworkSettingsWindowTouchscreen(s.device, Navigator());
             platform::Dialogs::Open(window);
             return window;
         }},
        {QStringLiteral("download window"),
         [](Scene &s) -> QWidget * {
             auto *window = new DownloadShowWindow(s.device, QStringLiteral("shows/Demo/"),
                                                   s.downloads + QStringLiteral("/Demo"), Navigator());
             window->setWindowModality(Qt::ApplicationModal);
             platform::Dialogs::Open(window);
             return window;
         },
         true},
        {QStringLiteral("upload window"),
         [](Scene &s) -> QWidget * {
             auto *window = new UploadShowWindow(s.device, s.localShow, Navigator());
             window->setWindowModality(Qt::ApplicationModal);
             platform::Dialogs::Open(window);
             return window;
         },
         true},
        {QStringLiteral("firmware update window"),
         [](Scene &s) -> QWidget * {
             auto *window = new FirmwareUpdateWindow(s.owner);
             window->show();
             return window;
         }},
        {QStringLiteral("legal notices window"),
         [](Scene &) -> QWidget * {
             LegalWindow *window = LegalWindow::Instance();
             window->show();
             return window;
         }},

        // The sheets and windows of the editor window's pages.
        {QStringLiteral("new cue stack sheet"),
         [](Scene &s) -> QWidget * {
             auto *dialog = new NewCueStackWindow(true, s.owner);
             dialog->open();
             return dialog;
         }},
        {QStringLiteral("new zone sheet"),
         [](Scene &s) -> QWidget * {
             auto *dialog = new NewCueStackWindow(false, s.owner);
             dialog->open();
             return dialog;
         }},
        {QStringLiteral("rename cue stack sheet"),
         [](Scene &s) -> QWidget * {
             auto *dialog = new RenameCueStackWindow(true, QStringLiteral("Main"), s.owner);
             dialog->open();
             return dialog;
         }},
        {QStringLiteral("rename zone sheet"),
         [](Scene &s) -> QWidget * {
             auto *dialog = new RenameCueStackWindow(false, QStringLiteral("Stage"), s.owner);
             dialog->open();
             return dialog;
         }},
        {QStringLiteral("delete cue stack sheet"),
         [](Scene &s) -> QWidget * {
             auto *dialog = new DeleteCueStackWindow(true, QStringLiteral("Main"), s.owner);
             dialog->open();
             return dialog;
         }},
        {QStringLiteral("delete zone sheet"),
         [](Scene &s) -> QWidget * {
             auto *dialog = new DeleteCueStackWindow(false, QStringLiteral("Stage"), s.owner);
             dialog->open();
             return dialog;
         }},
        {QStringLiteral("duplicate cue sheet"),
         [](Scene &s) -> QWidget * {
             DuplicateWindow *dialog = DuplicateWindow::Instance();
             dialog->objectName = QStringLiteral("Cue");
             dialog->idMultiplier = 1;
             dialog->srcID = 1;
             dialog->dstID = 2;
             dialog->ShowSheet(s.owner);
             return dialog;
         }},
        {QStringLiteral("station file progress window"),
         [](Scene &s) -> QWidget * {
             auto *queue = new StationFileQueue([] { return nullptr; }, s.owner);
             queue->OpenProgress(QStringLiteral("Adding Pages to Station\u2026"), s.owner);
             return s.owner->findChild<FileQueueProgressWindow *>();
         }},
        {QStringLiteral("viewport chooser window"),
         [](Scene &s) -> QWidget * {
             auto *chooser = new ViewportChooserWindow(s.owner);
             chooser->ShowModal();
             return chooser;
         }},
        {QStringLiteral("file upload window"),
         [](Scene &s) -> QWidget * {
             auto *files = new ShowFilesProbe(s.device, QStringLiteral("shows/Demo/"));
             auto *upload = new UploadFileWindow(files, s.device.get(), QStringLiteral("web/"),
                                                 {QDir(s.localShow).filePath(QStringLiteral("show.cfg"))}, s.owner);
             files->setParent(upload);
             upload->ShowModal();
             return upload;
         },
         true},
        {QStringLiteral("log text sheet"),
         [](Scene &s) -> QWidget * {
             auto *sheet = new LogTextWindow(s.owner);
             sheet->open();
             return sheet;
         }},
        {QStringLiteral("log debug flags sheet"),
         [](Scene &s) -> QWidget * {
             auto *sheet = new LogDebugWindow(s.owner);
             sheet->debugFlags(0);
             sheet->device = s.device.get();
             sheet->open();
             return sheet;
         }},

        // The pop-ups of the pages' controls, opened by their controls.
        {QStringLiteral("station indicator colours window"),
         [](Scene &s) -> QWidget * {
             ColorPropertyButton *button = StationPanelParts::IndicatorColors(s.owner, QRect(100, 100, 300, 20));
             button->show();
             button->OpenColorEditor(0);
             return button->ColorWindow();
         }},
        {QStringLiteral("settings indicator colour window"),
         [](Scene &s) -> QWidget * {
             auto *button = PlaceOn<ColorPropertyButton>(s.owner, QRect(100, 100, 60, 20));
             button->propertyIndices = {0};
             button->propertyNames = {QStringLiteral("Network")};
             button->propertyColors = {QColor(0, 0xFF, 0)};
             button->OpenColorEditor(0);
             return button->ColorWindow();
         }},
        {QStringLiteral("fade times window"),
         [](Scene &s) -> QWidget * {
             auto *field = PlaceOn<QWidget>(s.owner, QRect(100, 100, 120, 22));
             auto *window = new QVFadeWindow(field, ResourceExtensions::FadeTimes{2, 0, 3.5f, 1});
             window->show();
             return window;
         }},
        {QStringLiteral("hourly schedule window"),
         [](Scene &s) -> QWidget * {
             auto *button = PlaceOn<QVHourlyScheduleButton>(s.owner, QRect(100, 100, 456, 20));
             button->OpenScheduleEditor();
             return button->ScheduleWindow();
         }},
        {QStringLiteral("script window"),
         [](Scene &s) -> QWidget * {
             auto *button = PlaceOn<QVScriptButton>(s.owner, QRect(100, 100, 456, 20));
             button->showTestScript = true;
             button->OpenScriptEditor();
             return button->ScriptWindow();
         }},

        // The diagnostic windows, the crash report and the start-up / About window.
        {QStringLiteral("splash and About window"),
         [](Scene &) -> QWidget * { return SplashWindow::Instance(); }},
        {QStringLiteral("crash report window"),
         [](Scene &) -> QWidget * {
             return ErrorReporterWindow::Report(
                 std::make_exception_ptr(platform::RuntimeException(-7, QStringLiteral("preferences unreadable"))));
         }},
        {QStringLiteral("network information window"),
         [](Scene &) -> QWidget * {
             NetworkWindow *window = NetworkWindow::Instance();
             // Looked at once the internet check has answered.
             EXPECT_TRUE(waitUntil([] { return NetworkWindow::ChecksRunning() == 0; }, 15000)) << "no answer";
             return window;
         }},
        {QStringLiteral("debug log window"),
         [](Scene &) -> QWidget * {
             DebugWindow *window = DebugWindow::Instance();
             window->show();
             return window;
         }},
        {QStringLiteral("software update window"),
         [](Scene &) -> QWidget * {
             UpdateWindow *window = UpdateWindow::Instance();
             window->setWindowTitle(QStringLiteral("Software Update"));
             window->HTML(QStringLiteral("A newer version is available."));
             window->show();
             return window;
         }},
    };
    // The date pattern pop-ups of the timer page, one per kind of pattern.
    const char *const dateKinds[] = {"days of the week", "months", "days of the month", "years"};
    for (int kind = 0; kind < 4; ++kind)
        table.push_back({QStringLiteral("date window for %1").arg(QLatin1String(dateKinds[kind])),
                         [kind](Scene &s) -> QWidget * {
                             auto *button = PlaceOn<QVDateButton>(s.owner, QRect(116, 72, 456, 20));
                             button->dateType = kind;
                             button->OpenDateEditor();
                             return button->DateWindow();
                         }});
    // The device's monitor windows, as the Status page and the device list open them.
    using Kind = Brevant::MonitorWindow;
    const struct {
        Kind kind;
        void (Brevant::*show)();
        const char *name;
    } monitors[] = {{Kind::CPUInfo, &Brevant::ShowCPUInfoWindow, "CPU information"},
                    {Kind::FrontPanel, &Brevant::ShowFrontPanelWindow, "front panel"},
                    {Kind::Playbacks, &Brevant::ShowPlaybacksWindow, "playbacks"},
                    {Kind::Stage, &Brevant::ShowStageWindow, "stage"},
                    {Kind::SystemClock, &Brevant::ShowSystemClockWindow, "system clock"},
                    {Kind::SystemLog, &Brevant::ShowSystemLogWindow, "system log"},
                    {Kind::Timecode, &Brevant::ShowTimecodeWindow, "timecode"},
                    {Kind::Variables, &Brevant::ShowVariablesWindow, "variables"},
                    {Kind::Zones, &Brevant::ShowZonesWindow, "zones"}};
    for (const auto &monitor : monitors)
        table.push_back({QStringLiteral("%1 monitor window").arg(QLatin1String(monitor.name)),
                         [monitor](Scene &s) -> QWidget * {
                             (s.device.get()->*monitor.show)();
                             return qobject_cast<QWidget *>(s.device->MonitorWindowOf(monitor.kind));
                         }});
    // The DMX page's universe window, with the fields of each protocol received and sent.
    const struct {
        int protocol;
        const char *name;
    } protocols[] = {{0, "Off"}, {1, "sACN"}, {4, "Art-Net"}, {2, "KiNET v1"}, {3, "KiNET v2"}};
    for (const auto &protocol : protocols)
        table.push_back({QStringLiteral("DMX universe details window for %1").arg(QLatin1String(protocol.name)),
                         [p = protocol.protocol](Scene &s) -> QWidget * {
                             auto tree = std::make_shared<LibConfig::Config>();
                             tree->AddDataToConfig(QStringLiteral("dmx = { universeCount = 1; universes = ( { name = "
                                                                  "\"Universe 1\"; channels = 512; rx_protocol = %1; "
                                                                  "tx_protocol = %1; } ); };\n")
                                                       .arg(p)
                                                       .toUtf8());
                             // Opened under the list's first row, as the page opens it.
                             const QPoint origin = s.owner->mapToGlobal(QPoint(400, 200));
                             auto *window = new DMXUniverseDetailsWindow(tree, QStringLiteral("dmx,universes,0,"),
                                                                         origin.x(), origin.y());
                             window->show();
                             return window;
                         }});
    return table;
}

} // namespace TextFitWindows
