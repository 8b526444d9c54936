#include "app/Startup.h"

#include <QCoreApplication>

#include "app/App.h"
#include "app/AppPictures.h"
#include "app/MainMenuBar.h"
#include "controls/QVScriptWindow.h"
#include "core/AnyDropTypes.h"
#include "support/SplashWindow.h"

namespace Startup {

void _EarlyStartup()
{
    // Qt 6 draws at high resolution by itself; the HTML views need shared GL contexts before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    _InitFileTypes();
}

void _InitFileTypes()
{
    // The navigator's lists and the file browser share the one set.
    AnyDropTypes::_Initialize();
}

std::unique_ptr<App> _NewAppInstance(int &argc, char **argv)
{
    auto app = std::make_unique<App>(argc, argv);
    MainMenuBar::Instance();
    AppPictures::Register();
    // Rule views and script buttons edit their scripts in the program's script window.
    QVScriptWindow::InstallAsScriptEditor();
    _ApplicationAddMenuHandlers(*app);
    return app;
}

void _ApplicationAddMenuHandlers(App &app)
{
    app.AddMenuHandlers();
}

void _LateStartup()
{
    _MakeDefaultView();
}

void _MakeDefaultView()
{
    SplashWindow::Instance();
}

int _Main(int &argc, char **argv)
{
    _EarlyStartup();
    const std::unique_ptr<App> app = _NewAppInstance(argc, argv);
    app->QuitOnTerminationSignals();
    app->Event_Open();
    _LateStartup();
    return app->exec();
}

} // namespace Startup
