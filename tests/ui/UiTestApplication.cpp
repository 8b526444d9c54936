#include "TestApplication.h"
#include "app/App.h"

// The ui tests run under the program's own application object.
std::unique_ptr<platform::Application> MakeTestApplication(int &argc, char **argv)
{
    return std::make_unique<App>(argc, argv);
}
