#include "TestApplication.h"

// Weak, so that a test executable that needs the program's own application object supplies its own.
__attribute__((weak)) std::unique_ptr<platform::Application> MakeTestApplication(int &argc, char **argv)
{
    return std::make_unique<platform::Application>(argc, argv);
}
