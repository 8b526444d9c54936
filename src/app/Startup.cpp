#include "app/Startup.h"

#include <QCoreApplication>
#include <QString>

#include "app/App.h"
#include "app/AppPictures.h"
#include "app/MainMenuBar.h"
#include "controls/QVScriptWindow.h"
#include "core/Logging.h"
#include "support/AnyDropTypes.h"
#include "support/AssertionQuestion.h"
#include "support/RefusedKeySound.h"
#include "support/SplashWindow.h"

namespace Startup {

void EarlyStartup()
{
    // Qt 6 draws at high resolution by itself; the HTML views need shared GL contexts before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    InitFileTypes();
}

void InitFileTypes()
{
    // The navigator's lists and the file browser share the one set.
    AnyDropTypes::Initialize();
}

std::unique_ptr<App> NewAppInstance(int &argc, char **argv)
{
    auto app = std::make_unique<App>(argc, argv);
    // A failed assertion asks the user whether to go on, now that a window can ask.
    AssertionQuestion::Install();
    // A key a control refuses beeps once.
    RefusedKeySound::Install();
    MainMenuBar::Instance();
    AppPictures::Register();
    // Rule views and script buttons edit their scripts in the program's script window.
    QVScriptWindow::InstallAsScriptEditor();
    ApplicationAddMenuHandlers(*app);
    return app;
}

void ApplicationAddMenuHandlers(App &app)
{
    app.AddMenuHandlers();
}

void LateStartup()
{
    MakeDefaultView();
}

void MakeDefaultView()
{
    SplashWindow::Instance();
}

int Main(int &argc, char **argv)
{
    EarlyStartup();
    std::unique_ptr<App> app = NewAppInstance(argc, argv);
    app->QuitOnTerminationSignals(platform::Application::AtQuitBound::EndProcess);
    app->Event_Open();
    LateStartup();
    const int status = QApplication::exec();
    app.reset();
    // By the program's own clock: what a signal's quit took, all of it but the process's end.
    if (const qint64 ms = platform::Application::MsSinceQuitAsked(); ms >= 0)
        qCInfo(lcUi).noquote() << QStringLiteral("Quit %1 ms after the signal").arg(ms);
    return status;
}

} // namespace Startup
