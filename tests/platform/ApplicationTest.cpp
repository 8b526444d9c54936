#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "LogCapture.h"
#include "QuitSignals.h"
#include "ScriptedUi.h"
#include "TestChild.h"
#include "WaitUntil.h"
#include "platform/Application.h"

namespace {

platform::Application *TheApp()
{
    return qobject_cast<platform::Application *>(QCoreApplication::instance());
}

// Lets the event loop run whatever is already posted, including zero-time timers.
void SettleEventLoop()
{
    bool reached = false;
    QObject context;
    QTimer::singleShot(0, &context, [&] { QTimer::singleShot(0, &context, [&] { reached = true; }); });
    ASSERT_TRUE(waitUntil([&] { return reached; }));
}

// An object whose every event handler throws.
class Thrower : public QObject {
public:
    bool event(QEvent *) override { throw std::runtime_error("record unreadable"); }
};

} // namespace

TEST(Application, ExceptionInSlotReachesHandlerAndLoopGoesOn)
{
    ASSERT_NE(TheApp(), nullptr);
    QStringList reported;
    auto saved = TheApp()->UnhandledException;
    TheApp()->UnhandledException = [&](const QString &text) { reported.append(text); };

    QObject context;
    QTimer::singleShot(0, &context, [] { throw std::runtime_error("cue file unreadable"); });
    bool later = false;
    QTimer::singleShot(20, &context, [&] { later = true; });

    EXPECT_TRUE(waitUntil([&] { return later && !reported.isEmpty(); }));
    TheApp()->UnhandledException = saved;
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first(), "cue file unreadable");
}

TEST(Application, DefaultHandlerShowsTheErrorThroughTheUi)
{
    QObject context;
    QTimer::singleShot(0, &context, [] { throw 42; });
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().messages.first().explanation, "Unknown exception");
}

TEST(Application, ErrorWindowOpensOnlyAfterTheHandlerThatThrewHasReturned)
{
    Thrower thrower;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    // Still inside the caller of the handler that threw: no window yet.
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    EXPECT_EQ(ScriptedUi::Instance().messages.first().explanation, "record unreadable");
}

// A poll that fails every few milliseconds while its error window is up: the window stays the
// only one, and the failures it already shows add no window after it.
TEST(Application, SlotThrowingTheSameErrorRepeatedlyShowsOneWindow)
{
    auto &ui = ScriptedUi::Instance();
    QObject context;
    QTimer poll(&context);
    int failures = 0;
    QObject::connect(&poll, &QTimer::timeout, &context, [&] {
        ++failures;
        throw std::runtime_error("status poll failed");
    });
    ui.whileMessageOpen = [&] {
        const int before = failures;
        EXPECT_TRUE(waitUntil([&] { return failures >= before + 5; }));
        poll.stop();
    };
    poll.start(2);

    ASSERT_TRUE(waitUntil([&] { return !poll.isActive(); }));
    SettleEventLoop();
    EXPECT_EQ(ui.mostOpenMessages, 1);
    EXPECT_EQ(ui.CountOf("message"), 1);
    EXPECT_GE(failures, 6);
}

// Different errors that arrive while a window is up wait their turn, in order, up to a limit.
TEST(Application, DifferentErrorsWhileAWindowIsUpAreShownOneAfterAnother)
{
    constexpr int kLimit = platform::Application::kMaxWaitingErrors;
    for (const int thrownWhileUp : {3, kLimit + 5}) {
        SCOPED_TRACE(thrownWhileUp);
        auto &ui = ScriptedUi::Instance();
        ui.Reset();
        QObject context;
        QTimer poll(&context);
        int failures = 0;
        QObject::connect(&poll, &QTimer::timeout, &context, [&] {
            ++failures;
            throw std::runtime_error("failure " + std::to_string(failures));
        });
        ui.whileMessageOpen = [&] {
            ui.whileMessageOpen = nullptr; // only the first window waits for the others
            EXPECT_TRUE(waitUntil([&] { return failures >= 1 + thrownWhileUp; }));
            poll.stop();
        };
        poll.start(2);

        ASSERT_TRUE(waitUntil([&] { return !poll.isActive(); }));
        const int expectedWindows = 1 + std::min(failures - 1, kLimit);
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == expectedWindows; }));
        SettleEventLoop();
        EXPECT_EQ(ui.CountOf("message"), expectedWindows);
        EXPECT_EQ(ui.mostOpenMessages, 1);
        for (int i = 0; i < expectedWindows; ++i)
            EXPECT_EQ(ui.messages[i].explanation, QString("failure %1").arg(i + 1));
    }
}

// ---- a quit on a signal whose event loop is held between the signal and its handling

// The bound of a quit on a signal counts from the signal, however long the event loop took to come
// to it: a loop held past the whole wait gives up waiting as soon as it runs, and says so.
TEST(Application, AQuitOnASignalCountsItsWaitFromTheSignalNotFromTheLoop)
{
    platform::Application *app = TheApp();
    ASSERT_NE(app, nullptr);
    constexpr int kBoundMs = 1500;
    constexpr int kExitMs = 500;
    const QuitSignals handlers(kBoundMs);
    app->quitExitMs = kExitMs;
    LogCapture log;
    log.SetRules(QStringLiteral("brevant.platform.info=true"));

    std::raise(SIGTERM);
    // Longer than all the bound leaves to wait: the loop that hears of the signal comes too late.
    std::this_thread::sleep_for(std::chrono::milliseconds(kBoundMs - kExitMs + 100));
    ASSERT_TRUE(waitUntil([&] { return app->IsQuitting(); }, 15000));
    EXPECT_TRUE(log.Holds(QStringLiteral("Quitting without asking; waiting at most 0 ms for the windows")))
        << log.lines.value(0).text.toStdString();
    app->SetQuitting(false);
}

// The first signal arms the process's end at the bound inside its handler: a program whose event
// loop never comes back to hear of the signal ends there all the same. The test runs itself again
// as that program, its loop held until its input closes, which only a program that outlived its
// bound sees.
TEST(Application, AProgramWhoseLoopIsHeldEndsAtTheBoundOfItsSignal)
{
    if (qEnvironmentVariableIsSet("BREVANT_LOOP_HELD_AT_SIGNAL")) {
        platform::Application *app = TheApp();
        ASSERT_NE(app, nullptr);
        app->quitWithoutAskingMs = 200;
        app->QuitOnTerminationSignals(platform::Application::AtQuitBound::EndProcess);
        std::raise(SIGTERM);
        char byte = 0;
        while (::read(STDIN_FILENO, &byte, 1) > 0) {
        }
        std::printf("the program outlived its bound\n");
        std::fflush(stdout);
        return;
    }
    const TestChild held = RunTestInAChild("BREVANT_LOOP_HELD_AT_SIGNAL", {}, 60000);
    EXPECT_TRUE(held.ended) << "the program outlived its bound:\n" << held.output.constData();
    EXPECT_EQ(held.status, QProcess::NormalExit);
    EXPECT_EQ(held.exitCode, 0);
    EXPECT_TRUE(held.output.contains("brevant.platform: Quitting: the quit's time is over; the program ends now\n"))
        << held.output.constData();
    EXPECT_FALSE(held.output.contains("outlived"));
}
