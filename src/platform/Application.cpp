#include "platform/Application.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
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

void OnTerminationSignal(int)
{
    // Only async-signal-safe work here: wake the event loop through the pipe.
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
    if (quitting || !mAsksNothing)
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

void Application::QuitWithoutAsking()
{
    if (mAsksNothing) {
        // Told twice: whoever sent it will not wait any longer.
        QuitNow();
        return;
    }
    mAsksNothing = true;
    qCInfo(lcPlatform) << "Quitting without asking; waiting at most" << quitWithoutAskingMs << "ms for the windows";
    auto declining = std::make_unique<DecliningUi>(Ui::Current());
    Ui::Install(declining.get());
    mDeclining = std::move(declining);
    mQuitDeadline = new QTimer(this);
    mQuitDeadline->setSingleShot(true);
    connect(mQuitDeadline, &QTimer::timeout, this, &Application::QuitNow);
    mQuitDeadline->start(std::max(0, quitWithoutAskingMs));
    QuitApplication();
}

void Application::QuitNow()
{
    if (mQuitDeadline)
        mQuitDeadline->stop();
    qCInfo(lcPlatform) << "Quitting now: what the windows still wait for is given up";
    // Quitting: whatever closes now cannot wait, and each window logs what it gives up.
    mQuitting = true;
    closeAllWindows();
    quit();
}

void Application::QuitOnTerminationSignals()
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
