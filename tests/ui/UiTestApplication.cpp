#include "TestApplication.h"
#include "app/App.h"
#include "app/Startup.h"

// The ui tests run under the program's own application object, made by the program's own start-up.
std::unique_ptr<platform::Application> MakeTestApplication(int &argc, char **argv)
{
    Startup::EarlyStartup();
    return Startup::NewAppInstance(argc, argv);
}
