#include "platform/Application.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/Logging.h"
#include "base/Polling.h"
#include "platform/BlockingCalls.h"
#include "platform/DecliningUi.h"
#include "platform/TextFit.h"
#include "platform/Ui.h"

namespace platform {

namespace {
int gSignalWriteFd = -1;

// The first quitting signal's time on the monotonic clock, in nanoseconds; 0 until one has come.
std::atomic<qint64> gFirstSignalNs{0};
static_assert(std::atomic<qint64>::is_always_lock_free, "written inside a signal handler");

// The process's end at the bound of a quit without asking, when the program asks for one. The first
// signal arms it inside its handler: neither an event loop held up by a long handler nor a slow
// exit carries the quit past it.
timer_t gEndTimer{};
std::atomic<bool> gEndTimerMade{false};
std::atomic<qint64> gEndAfterNs{0};

// When the quit without asking was asked for, on the same clock; 0: none.
qint64 gQuitAskedNs = 0;

constexpr qint64 kNsPerMs = 1'000'000;
constexpr qint64 kNsPerSecond = 1'000'000'000;

qint64 MonotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

void EndAtQuitBound(sigval)
{
    // A thread of its own, while the program may be anywhere: nothing of Qt's, only the write.
    static constexpr char kText[] = "brevant.platform: Quitting: the quit's time is over; the program ends now\n";
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, kText, sizeof kText - 1);
    ::_exit(0);
}

void OnTerminationSignal(int)
{
    // Only async-signal-safe work here: the clock read, the end armed and the event loop woken
    // through the pipe.
    qint64 none = 0;
    const qint64 now = MonotonicNs();
    if (gFirstSignalNs.compare_exchange_strong(none, now) && gEndTimerMade.load()) {
        const qint64 end = now + std::max<qint64>(1, gEndAfterNs.load());
        itimerspec due{};
        due.it_value.tv_sec = time_t(end / kNsPerSecond);
        due.it_value.tv_nsec = long(end % kNsPerSecond);
        ::timer_settime(gEndTimer, TIMER_ABSTIME, &due, nullptr);
    }
    char byte = 1;
    if (gSignalWriteFd >= 0)
        [[maybe_unused]] auto written = ::write(gSignalWriteFd, &byte, 1);
}
} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // Every control placed at its design size still shows its whole text in the program's font.
    installEventFilter(new TextFit(this));
    UnhandledException = [](const QString &text) {
        MessageDialog dialog;
        dialog.message = QStringLiteral("An unexpected error occurred.");
        dialog.explanation = text;
        dialog.icon = MessageDialog::Icon::Stop;
        Ui::Current().ShowMessage(dialog, nullptr);
    };
}

Application::~Application()
{
    ForgetDecliningUi();
    if (mSignalPipe[0] >= 0) {
        gSignalWriteFd = -1;
        ::close(mSignalPipe[0]);
        ::close(mSignalPipe[1]);
    }
}

Application::PollingPause::PollingPause()
    : mApp(qobject_cast<Application *>(QCoreApplication::instance()))
{
    if (mApp)
        Polling::Pause();
}

Application::PollingPause::~PollingPause()
{
    if (mApp)
        Polling::Resume();
}

int Application::timerSemaphore() const
{
    return Polling::PauseCount();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (BlockingCalls::HoldDeletion(receiver, event))
        return true;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Report(std::current_exception());
    }
    return false;
}

void Application::Report(std::exception_ptr error)
{
    const QString text = Describe(error);
    qCWarning(lcPlatform).noquote() << "Unhandled error:" << text;
    // The same error again while it is on screen or waiting adds nothing the user has not seen.
    const bool waiting = std::any_of(mWaitingErrors.cbegin(), mWaitingErrors.cend(),
                                     [&](const Waiting &entry) { return entry.text == text; });
    if ((mErrorWindowUp && text == mShownError) || waiting)
        return;
    if (mWaitingErrors.size() >= kMaxWaitingErrors) {
        qCWarning(lcPlatform) << "Too many errors waiting for the error window; this one is only logged";
        return;
    }
    mWaitingErrors.append({text, error});
    // The window opens from the event loop: a modal loop inside the handler that threw (a socket's
    // readyRead, a poll) would run that handler's other events under it.
    if (!mErrorWindowUp && !mErrorWindowScheduled) {
        mErrorWindowScheduled = true;
        QTimer::singleShot(0, this, &Application::ShowNextError);
    }
}

void Application::ShowNextError()
{
    mErrorWindowScheduled = false;
    if (mErrorWindowUp || mWaitingErrors.isEmpty())
        return;
    const Waiting next = mWaitingErrors.takeFirst();
    mShownError = next.text;
    mErrorWindowUp = true;
    if (UnhandledError || UnhandledException) {
        try {
            if (UnhandledError)
                UnhandledError(next.error);
            else
                UnhandledException(mShownError);
        } catch (...) {
            // The error handler itself failed; there is nobody left to tell but the log.
            qCWarning(lcPlatform).noquote() << "The error handler failed:" << Describe(std::current_exception());
        }
    }
    mErrorWindowUp = false;
    mShownError.clear();
    if (!mWaitingErrors.isEmpty()) {
        mErrorWindowScheduled = true;
        QTimer::singleShot(0, this, &Application::ShowNextError);
    }
}

QString Application::Describe(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (const QString &text) {
        return text;
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
    return {};
}

void Application::QuitApplication()
{
    if (!mQuitting && CancelQuit && CancelQuit())
        return;
    mQuitting = true;
    closeAllWindows();
    quit();
}

void Application::SetQuitting(bool quitting)
{
    mQuitting = quitting;
    if (quitting)
        return;
    // The next signal starts a quit of its own, with a bound of its own.
    gFirstSignalNs.store(0);
    gQuitAskedNs = 0;
    if (!mAsksNothing)
        return;
    mAsksNothing = false;
    if (mQuitDeadline) {
        mQuitDeadline->stop();
        mQuitDeadline->deleteLater();
    }
    ForgetDecliningUi();
}

void Application::ForgetDecliningUi()
{
    if (mDeclining && &Ui::Current() == mDeclining.get())
        Ui::Install(&mDeclining->StandsFor());
    mDeclining.reset();
}

qint64 Application::MsSinceQuitAsked()
{
    return gQuitAskedNs > 0 ? (MonotonicNs() - gQuitAskedNs) / kNsPerMs : -1;
}

void Application::QuitWithoutAsking()
{
    if (mAsksNothing) {
        // Told twice: whoever sent it will not wait any longer.
        QuitNow();
        return;
    }
    mAsksNothing = true;
    // The bound counts from the signal, however long the event loop took to come here; the exit
    // after the wait keeps its share of it.
    const qint64 signalled = gFirstSignalNs.load();
    gQuitAskedNs = signalled > 0 ? signalled : MonotonicNs();
    const qint64 waitMs = std::max(0, quitWithoutAskingMs - std::max(0, quitExitMs));
    const qint64 leftMs = std::max<qint64>(0, waitMs - MsSinceQuitAsked());
    qCInfo(lcPlatform).noquote() << QStringLiteral("Quitting without asking; waiting at most %1 ms for the windows, "
                                                   "to quit at the latest %2 ms after the signal")
                                        .arg(leftMs)
                                        .arg(quitWithoutAskingMs);
    auto declining = std::make_unique<DecliningUi>(Ui::Current());
    Ui::Install(declining.get());
    mDeclining = std::move(declining);
    mQuitDeadline = new QTimer(this);
    mQuitDeadline->setSingleShot(true);
    // A coarse timer may come a twentieth of its interval late: half a second of ten.
    mQuitDeadline->setTimerType(Qt::PreciseTimer);
    connect(mQuitDeadline, &QTimer::timeout, this, &Application::QuitNow);
    mQuitDeadline->start(std::chrono::milliseconds(leftMs));
    // A question up now would hold the windows' closing behind it until the bound: it is closed, and
    // the windows close once what asked it has gone on.
    BlockingCalls::CloseAll();
    BlockingCalls::WhenNoneRuns(this, [this] {
        if (mAsksNothing)
            QuitApplication();
    });
}

void Application::QuitNow()
{
    if (mQuitDeadline)
        mQuitDeadline->stop();
    qCInfo(lcPlatform).noquote() << QStringLiteral("Quitting now, %1 ms after the signal: what the windows still wait "
                                                   "for is given up")
                                        .arg(MsSinceQuitAsked());
    // Quitting: whatever closes now cannot wait, and each window logs what it gives up.
    mQuitting = true;
    closeAllWindows();
    quit();
}

void Application::QuitOnTerminationSignals(AtQuitBound atBound)
{
    if (mSignalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, mSignalPipe) != 0)
            return;
        gSignalWriteFd = mSignalPipe[1];
        auto *notifier = new QSocketNotifier(mSignalPipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char byte;
            [[maybe_unused]] auto got = ::read(mSignalPipe[0], &byte, 1);
            // From the event loop: a close that waits in a loop of its own must not hold back the
            // notice of the next signal.
            QTimer::singleShot(0, this, &Application::QuitWithoutAsking);
        });
    }
    if (atBound == AtQuitBound::EndProcess) {
        gEndAfterNs.store(qint64(std::max(0, quitWithoutAskingMs)) * kNsPerMs);
        if (!gEndTimerMade.load()) {
            sigevent event{};
            event.sigev_notify = SIGEV_THREAD;
            event.sigev_notify_function = EndAtQuitBound;
            if (::timer_create(CLOCK_MONOTONIC, &event, &gEndTimer) == 0)
                gEndTimerMade.store(true);
            else
                qCWarning(lcPlatform) << "no timer to end the program at the bound of a quit on a signal";
        }
    }
    // Installed at every call: a handler that something put in their place since goes.
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A program started to outlive its terminal (nohup) keeps ignoring the hang-up.
    struct sigaction hangUp {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &action, nullptr);
}

} // namespace platform
