#include "platform/Application.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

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
    UnhandledException = [](const QString &text) {
        MessageDialog dialog;
        dialog.message = QStringLiteral("An unexpected error occurred.");
        dialog.explanation = text;
        dialog.icon = MessageDialog::Icon::Stop;
        Ui::Current().ShowMessage(dialog);
    };
}

Application::~Application()
{
    if (mSignalPipe[0] >= 0) {
        gSignalWriteFd = -1;
        ::close(mSignalPipe[0]);
        ::close(mSignalPipe[1]);
    }
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Report(std::current_exception());
    }
    return false;
}

void Application::Report(std::exception_ptr error)
{
    QString text = Describe(error);
    if (!UnhandledException)
        return;
    try {
        UnhandledException(text);
    } catch (...) {
        // The error handler itself failed; there is nobody left to tell.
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

void Application::QuitOnTerminationSignals()
{
    if (mSignalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, mSignalPipe) != 0)
        return;
    gSignalWriteFd = mSignalPipe[1];
    auto *notifier = new QSocketNotifier(mSignalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] auto got = ::read(mSignalPipe[0], &byte, 1);
        closeAllWindows();
        quit();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace platform
