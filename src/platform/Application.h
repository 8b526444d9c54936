#pragma once
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <exception>
#include <functional>

// The application object. Nothing thrown by a handler may cross the event loop: notify catches it,
// logs it and hands it to UnhandledException from the event loop, never from inside the handler
// that threw, and the program goes on. One error window at a time: what is thrown while one is up
// waits until it closes, so a poll that fails each second cannot stack windows.
namespace platform {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // Called with the error's description; by default shows it through the Ui seam.
    std::function<void(const QString &)> UnhandledException;
    // When set, called in its place with the very exception that was thrown (its class, number and
    // stack), so a report can show more than the text.
    std::function<void(std::exception_ptr)> UnhandledError;

    // How many different errors wait for the window that is up; further ones are only logged.
    static constexpr int kMaxWaitingErrors = 8;

    // Text for whatever was thrown.
    static QString Describe(std::exception_ptr error);

    // Holds the periodic device polls back for as long as it lives. A window that must not be
    // disturbed (a password being changed or asked for) owns one, so however the window ends, its
    // destruction lets polling go on: an exception or an early return cannot stop it for good.
    class PollingPause {
    public:
        PollingPause();
        ~PollingPause();
        PollingPause(const PollingPause &) = delete;
        PollingPause &operator=(const PollingPause &) = delete;

    private:
        QPointer<Application> mApp;
    };

    // Above zero while a PollingPause lives: the periodic device polls send nothing then.
    int timerSemaphore() const;

    // Quits the event loop cleanly on SIGTERM and SIGINT (closing windows, saving what is saved at quit).
    void QuitOnTerminationSignals();
    // Asked first by QuitApplication: true holds the quit back, and whoever held it quits again
    // once ready (the windows' stores have ended) or lets it go (the user kept a window open).
    std::function<bool()> CancelQuit;
    // The program's quit: windows are asked to close knowing that the application is quitting.
    void QuitApplication();
    bool IsQuitting() const { return mQuitting; }
    // Marks windows' closes as part of a quit without quitting (a test's clean-up).
    void SetQuitting(bool quitting) { mQuitting = quitting; }

private:
    void Report(std::exception_ptr error);
    void ShowNextError();

    struct Waiting {
        QString text;
        std::exception_ptr error;
    };
    QList<Waiting> mWaitingErrors;
    QString mShownError;
    bool mErrorWindowUp = false;
    bool mErrorWindowScheduled = false;
    int mSignalPipe[2] = {-1, -1};
    bool mQuitting = false;
};

} // namespace platform
