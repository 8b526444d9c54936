#pragma once
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

class QTimer;

// The application object. Nothing thrown by a handler may cross the event loop: notify catches it,
// logs it and hands it to UnhandledException from the event loop, never from inside the handler
// that threw, and the program goes on. One error window at a time: what is thrown while one is up
// waits until it closes, so a poll that fails each second cannot stack windows.
namespace platform {

class DecliningUi;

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

    // What the bound of a quit without asking ends once it has passed.
    enum class AtQuitBound {
        // The wait for the windows: the program quits through its event loop.
        GiveUpWaiting,
        // The process itself, whatever it still does then (its exit included): the bound holds
        // however busy the machine is.
        EndProcess,
    };
    // Quits on SIGTERM, SIGINT and SIGHUP (unless the program was started with SIGHUP ignored) as
    // QuitWithoutAsking does, the bound counted from the first signal: a desktop session that ends,
    // or a service manager, waits for nobody.
    void QuitOnTerminationSignals(AtQuitBound atBound = AtQuitBound::GiveUpWaiting);
    // The quit nobody is there to answer: windows close as QuitApplication closes them, but nothing
    // is shown and every question counts as declined (Cancel where there is one), so nothing is
    // replaced or lost by a guess. The quit takes at most quitWithoutAskingMs from the signal (or this
    // call) to the exit: the wait for what closing waits for gets what the exit's share
    // (quitExitMs) leaves of it, then that is given up and the program quits. A second call quits at
    // once.
    void QuitWithoutAsking();
    static constexpr int kQuitWithoutAskingMs = 10000;
    int quitWithoutAskingMs = kQuitWithoutAskingMs;
    // What the exit after a wait given up may take: the windows closing, the preferences stored, the
    // program's objects deleted.
    static constexpr int kQuitExitMs = 1000;
    int quitExitMs = kQuitExitMs;
    // How long ago the quit without asking was asked for (at its first signal), or -1 outside one;
    // also once the application object has gone.
    static qint64 MsSinceQuitAsked();
    // A quit without asking is under way: nobody answers questions.
    bool AsksNothing() const { return mAsksNothing; }
    // Asked first by QuitApplication: true holds the quit back, and whoever held it quits again
    // once ready (the windows' stores have ended) or lets it go (the user kept a window open).
    std::function<bool()> CancelQuit;
    // The program's quit: windows are asked to close knowing that the application is quitting.
    void QuitApplication();
    bool IsQuitting() const { return mQuitting; }
    // Marks windows' closes as part of a quit without quitting (a test's clean-up); false also ends a
    // quit without asking, its questions asked again.
    void SetQuitting(bool quitting);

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
    // The quit's end, when it is given up waiting.
    void QuitNow();
    // The Ui the quit without asking stood in for goes back in its place.
    void ForgetDecliningUi();

    int mSignalPipe[2] = {-1, -1};
    bool mQuitting = false;
    bool mAsksNothing = false;
    std::unique_ptr<DecliningUi> mDeclining;
    QPointer<QTimer> mQuitDeadline;
};

} // namespace platform
