#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

#include "ScriptedUi.h"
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
