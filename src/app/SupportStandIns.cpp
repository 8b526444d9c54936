/*
 * Provides the error report, network list and splash windows and the update check. The windows
 * delete themselves on close; for the network list and the splash a QPointer then turns null, so
 * the next Instance() makes a new one. The splash's one timer first ends start-up through
 * App::FinishStartup, and in About mode repeats instead.
 */
#include "app/SupportStandIns.h"

#include <QEvent>
#include <QNetworkInterface>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "app/App.h"
#include "core/Logging.h"
#include "platform/RuntimeException.h"

namespace {
const QString kReportFailure = QStringLiteral("Error originating in GenerateErrorText()");

QPointer<NetworkWindow> gNetworkWindow;
QPointer<SplashWindow> gSplashWindow;
int gChecksStarted = 0;
} // namespace

std::function<QString(std::exception_ptr)> ErrorReporterWindow::GenerateErrorText = [](std::exception_ptr error) {
    return QStringLiteral("Brevant Studio %1\n\n%2")
        .arg(QCoreApplication::applicationVersion(), platform::Application::Describe(error));
};

ErrorReporterWindow::ErrorReporterWindow() : mText(new QPlainTextEdit(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Brevant Studio Error"));
    mText->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mText);
    resize(560, 400);
}

ErrorReporterWindow *ErrorReporterWindow::Report(std::exception_ptr error)
{
    // Has no parent and is deleted when closed, so the returned pointer is good only while the
    // window is open.
    auto *window = new ErrorReporterWindow;
    window->error(error);
    window->show();
    return window;
}

void ErrorReporterWindow::error(std::exception_ptr value)
{
    // Stored first, so error() returns it even if building the report throws.
    mError = value;
    try {
        mText->setPlainText(GenerateErrorText(value));
    } catch (...) {
        // Passes on the exception thrown while building the report, not the one being reported;
        // that one stays in mError.
        if (App *app = App::Instance())
            app->HandleError(std::current_exception(), kReportFailure);
    }
}

NetworkWindow::NetworkWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Network Interfaces"));
    auto *text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    QStringList lines;
    // One line per address: an interface with two addresses gets two lines, one with none is left
    // out. The list is read only here, so an open window does not follow later changes.
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : iface.addressEntries())
            lines << iface.humanReadableName() + ": " + entry.ip().toString() + " / " + entry.netmask().toString();
    }
    text->setPlainText(lines.join('\n'));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    resize(420, 260);
}

NetworkWindow *NetworkWindow::Instance()
{
    if (!gNetworkWindow) {
        gNetworkWindow = new NetworkWindow;
        gNetworkWindow->show();
    }
    return gNetworkWindow;
}

bool NetworkWindow::Exists()
{
    return gNetworkWindow;
}

int SplashWindow::StartupMs = 3000;
int SplashWindow::AboutStepMs = 5000;

SplashWindow::SplashWindow() : mTimer(new QTimer(this)), mVersion(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(480, 300);
    mVersion->setGeometry(20, 250, 440, 30);
    mVersion->setText(QStringLiteral("Brevant Studio ") + QCoreApplication::applicationVersion());
    mTimer->setSingleShot(true);
    connect(mTimer, &QTimer::timeout, this, &SplashWindow::TimerAction);
    // The time runs from construction, so a changed StartupMs must be set before the first
    // Instance().
    mTimer->start(StartupMs);
}

SplashWindow *SplashWindow::Instance()
{
    if (!gSplashWindow) {
        gSplashWindow = new SplashWindow;
        gSplashWindow->show();
    }
    return gSplashWindow;
}

bool SplashWindow::Exists()
{
    return gSplashWindow;
}

void SplashWindow::aboutMode(bool value)
{
    mAboutMode = value;
    if (!value)
        return;
    // Taken over as the About box during start-up: start-up still finishes at its time.
    if (mTimer->isActive() && mTimer->isSingleShot()) {
        // The timer is about to be reused, so a separate one-shot takes over what is left: 1000 ms
        // into 3000, it fires after about 2000 ms. It hangs on qApp and so still fires if the
        // About box is closed first. A second call finds the timer repeating and does not schedule
        // this again.
        QTimer::singleShot(std::max(0, mTimer->remainingTime()), qApp, [] {
            if (App *app = App::Instance())
                app->FinishStartup();
        });
    }
    mTimer->setSingleShot(false);
    mTimer->start(AboutStepMs);
}

void SplashWindow::TimerAction()
{
    if (mAboutMode)
        return; // the stand-in has one backdrop
    // Deletion on close is deferred to the event loop, so the rest of this method still runs on a
    // live object.
    close();
    if (App *app = App::Instance())
        app->FinishStartup();
}

void SplashWindow::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (mAboutMode)
        close();
}

void SplashWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Activation changes arrive on gaining and on losing focus; only the loss closes the About
    // box.
    if (event->type() == QEvent::ActivationChange && mAboutMode && !isActiveWindow())
        close();
}

VersionChecker::VersionChecker(bool verbose) : mVerbose(verbose)
{
    ++gChecksStarted;
    qCInfo(lcUi) << "Update check started; this build has no update server";
    // The object must be made with new, and its pointer must not be kept past the return to the
    // event loop.
    deleteLater();
}

int VersionChecker::Started()
{
    return gChecksStarted;
}
