#pragma once
#include <memory>

class App;

// The program's start-up, in its fixed order.
namespace Startup {

// The whole run: early start-up, the application's Open, the splash, the event loop.
int Main(int &argc, char **argv);
// Before the application exists: drawing and drop types.
void EarlyStartup();
void InitFileTypes();
// Makes the application object with its version data and menu bar and binds its menu handlers.
std::unique_ptr<App> NewAppInstance(int &argc, char **argv);
void ApplicationAddMenuHandlers(App &app);
// After the application's Open: the splash window.
void LateStartup();
void MakeDefaultView();

} // namespace Startup
