#pragma once
#include <QApplication>
#include <exception>
#include <functional>

// The application object. Nothing thrown by a handler may cross the event loop: notify catches it
// and hands it to UnhandledException, and the program goes on.
namespace platform {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // Called with the error's description; by default shows it through the Ui seam.
    std::function<void(const QString &)> UnhandledException;

    // Text for whatever was thrown.
    static QString Describe(std::exception_ptr error);

    // Above zero while a modal password dialog is open: the periodic device polls send nothing then.
    int timerSemaphore = 0;

    // Quits the event loop cleanly on SIGTERM and SIGINT (closing windows, saving what is saved at quit).
    void QuitOnTerminationSignals();

private:
    void Report(std::exception_ptr error);
    int mSignalPipe[2] = {-1, -1};
};

} // namespace platform
