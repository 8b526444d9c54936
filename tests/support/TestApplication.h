#pragma once
#include <memory>

#include "platform/Application.h"

// The application object the test main makes: the framework's by default; a test executable may
// define this function itself to run under the program's own application object.
std::unique_ptr<platform::Application> MakeTestApplication(int &argc, char **argv);
