#pragma once
#include <QCoreApplication>
#include <csignal>

#include "platform/Application.h"

// The program's own handlers of the quitting signals, for as long as it lives; the test's are put back.
class QuitSignals {
public:
    explicit QuitSignals(int boundMs)
    {
        for (int i = 0; i < 3; ++i)
            sigaction(kSignals[i], nullptr, &mSaved[i]);
        App().quitWithoutAskingMs = boundMs;
        App().QuitOnTerminationSignals();
    }
    ~QuitSignals()
    {
        for (int i = 0; i < 3; ++i)
            sigaction(kSignals[i], &mSaved[i], nullptr);
        App().quitWithoutAskingMs = platform::Application::kQuitWithoutAskingMs;
    }
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

    static constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

private:
    static platform::Application &App()
    {
        return *qobject_cast<platform::Application *>(QCoreApplication::instance());
    }

    struct sigaction mSaved[3] {};
};

// Longer than any test waits: a quit that ends goes by its stores, not by the bound.
inline constexpr int kNeverMs = 10 * 60 * 1000;
