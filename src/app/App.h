#pragma once
#include "platform/Application.h"

// The one application object of the program.
class App : public platform::Application {
    Q_OBJECT
public:
    App(int &argc, char **argv);

    // Anything thrown by a handler ends here, from the event loop and one error at a time (the
    // application object holds back the others while this window is up); the program keeps running.
    void HandleError(const QString &description);
};
