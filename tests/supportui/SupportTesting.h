#pragma once
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QWidget>
#include <exception>

#include "base/RuntimeException.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Screen.h"
#include "support/ErrorReporterWindow.h"
#include "support/OSVersion.h"
#include "support/SupportSettings.h"

// A clock stopped at one moment.
class FixedClock : public platform::Clock {
public:
    explicit FixedClock(const QDateTime &at) : moment(at) {}
    QDateTime LocalNow() const override { return moment; }
    QDateTime moment;
};

// Installs a fixed clock, a fixed screen, a known system and known application facts for one test,
// and puts everything back afterwards; closes every crash report window the test left open.
class SupportScene {
public:
    explicit SupportScene(const QDateTime &at = QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)))
        : clock(at), mPreviousClock(platform::Clock::Install(&clock)), mPreviousFacts(SupportSettings::App()),
          mPreviousLimits(SupportSettings::Timing())
    {
        platform::Screen::OverrideMainSize(QSize(1440, 900));
        // Each test process keeps its reports apart, so side-by-side runs don't delete each other's.
        ErrorReporterWindow::OverrideKeptReportsFolder(mReports.path() + QStringLiteral("/Crash Reports"));
        OSVersion::SystemFacts facts;
        facts.versionText = [] { return QStringLiteral("Version 10.11.6 (Build 15G31)"); };
        facts.productType = [] { return QStringLiteral("macos"); };
        facts.productVersion = [] { return QStringLiteral("10.11.6"); };
        facts.model = [] { return QStringLiteral("MacBookPro11,3"); };
        OSVersion::SetSystemFacts(facts);
        auto &app = SupportSettings::App();
        app.shortVersion = QStringLiteral("3.1.5");
        app.stageCode = 3;
        app.executableName = QStringLiteral("Brevant Studio");
        app.handleError = nullptr;
        app.showNavigator = nullptr;
        app.internetIsReachable = false;
    }
    ~SupportScene()
    {
        for (ErrorReporterWindow *window : ErrorReporterWindow::OpenWindows())
            delete window;
        ErrorReporterWindow::OverrideKeptReportsFolder(QString());
        platform::Clock::Install(mPreviousClock);
        platform::Screen::OverrideMainSize(QSize());
        OSVersion::SetSystemFacts({});
        SupportSettings::App() = mPreviousFacts;
        SupportSettings::Timing() = mPreviousLimits;
    }

    FixedClock clock;

private:
    QTemporaryDir mReports;
    const platform::Clock *mPreviousClock;
    SupportSettings::AppFacts mPreviousFacts;
    SupportSettings::Limits mPreviousLimits;
};

// An exception with a known stack.
inline std::exception_ptr KnownError(int number, const QString &message, const QStringList &stack)
{
    platform::RuntimeException error(number, message);
    error.SetStack(stack);
    return std::make_exception_ptr(error);
}

inline platform::Application *TheApp()
{
    return qobject_cast<platform::Application *>(QCoreApplication::instance());
}
