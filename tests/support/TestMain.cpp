#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "PrivateFolders.h"
#include "ScriptedUi.h"
#include "TestApplication.h"
#include "platform/Application.h"
#include "platform/Ui.h"

namespace {
// Every test starts as if it ran alone: an empty script, so one test's unanswered dialogs never leak
// into the next, and fresh input. Qt Test keeps the buttons it pressed and its event clock for the
// whole process, and Qt drops a move to where the cursor already is, so a test that left a button
// down or the cursor where the next one moves first would change what the next one sees.
class ResetState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &test) override
    {
        // What the last test left that still comes now was missed by its own end: this test fails
        // naming it, as it is the first one that can.
        for (const QString &late : TellLeftovers())
            ADD_FAILURE() << "A message arrived after " << mPrevious << " ended: " << qPrintable(late);
        ScriptedUi::Instance().Reset();
        ReleaseHeldButtons(test);
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval; // no double click across tests
        QCursor::setPos(kParkedCursor);
        QCoreApplication::processEvents();
    }

    // Called while the test that ended is still the one failures go to (and before the printer
    // reports it), once its fixture is gone.
    void OnTestEnd(const testing::TestInfo &test) override
    {
        mPrevious = std::string(test.test_suite_name()) + "." + test.name();
        // A message the test's leftovers tell once it is over was never seen by it: told late or
        // told twice.
        for (const QString &late : TellLeftovers())
            ADD_FAILURE() << "A message arrived after the test ended: " << qPrintable(late);
        RestoreTheApplication();
        ScriptedUi &ui = ScriptedUi::Instance();
        ui.Reset();
        if (!ui.neverAsked.isEmpty())
            ADD_FAILURE() << "Scripted answers were never asked for: "
                          << qPrintable(ui.neverAsked.join(QStringLiteral(", ")));
        ui.neverAsked.clear();
        for (const QString &told : std::exchange(ui.toldOnClosing, {}))
            ADD_FAILURE() << "A message no test read came as the windows closed: " << qPrintable(told);
    }

    // A test that quit without asking and failed before its own clean-up leaves the next one a
    // program that asks, with the scripted answers in place and the program's own bounds.
    static void RestoreTheApplication()
    {
        auto *app = qobject_cast<platform::Application *>(QCoreApplication::instance());
        if (!app)
            return;
        app->SetQuitting(false);
        app->quitWithoutAskingMs = platform::Application::kQuitWithoutAskingMs;
        app->quitExitMs = platform::Application::kQuitExitMs;
        if (&platform::Ui::Current() != &ScriptedUi::Instance())
            platform::Ui::Install(&ScriptedUi::Instance());
    }

    // What the last test gave up goes first (a device deleted later takes its requests with it),
    // then what it left posted runs; returns the messages that told.
    static QStringList TellLeftovers()
    {
        const ScriptedUi &ui = ScriptedUi::Instance();
        const qsizetype told = ui.messages.size();
        // Each round runs what the one before posted.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        QStringList late;
        for (qsizetype i = told; i < ui.messages.size(); ++i)
            late << ui.messages[i].message;
        return late;
    }

    // Qt keeps its own record of the buttons held, apart from Qt Test's: a press whose release went
    // to no window leaves it set, and the next test's moves would arrive as drags. The test that
    // left it is named, so its press without a release can be found.
    void ReleaseHeldButtons(const testing::TestInfo &next) const
    {
        const Qt::MouseButtons held = QGuiApplication::mouseButtons();
        if (held == Qt::NoButton)
            return;
        std::fprintf(stderr, "Mouse buttons 0x%x were left held by %s; released before %s.%s\n", unsigned(held),
                     mPrevious.empty() ? "the start-up" : mPrevious.c_str(), next.test_suite_name(), next.name());
        QWindow parking;
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held & button)
                QTest::mouseRelease(&parking, button, {}, QPoint(1, 1));
    }

    // Outside every window the tests open.
    static constexpr QPoint kParkedCursor{-5000, -5000};
    std::string mPrevious;
};

// Tests run in a new order each time, so one that depends on another's leftovers shows; the seed
// is printed, and BREVANT_TEST_SEED (or --gtest_random_seed) replays an order.
void ShuffleTestOrder()
{
    GTEST_FLAG_SET(shuffle, true);
    bool given = false;
    const int seed = qEnvironmentVariableIntValue("BREVANT_TEST_SEED", &given);
    // Google Test takes seeds from 1 to 99999; 0 would mean "from the clock", which it does not print.
    GTEST_FLAG_SET(random_seed, given ? seed : int(QRandomGenerator::global()->bounded(1, 100000)));
}
// What replays this process's order: the seed, and the shard it ran when CTest split the program
// (a shard's tests keep their places in the order of the whole program, but run with other tests
// between them without it).
std::string Replay(int seed)
{
    std::string replay;
    for (const char *name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"})
        if (const QByteArray value = qgetenv(name); !value.isEmpty())
            replay += std::string(name) + "=" + value.toStdString() + " ";
    return replay + "BREVANT_TEST_SEED=" + std::to_string(seed);
}

// The brief printer tells a failure only where it happened, and a log cut short in the middle loses
// which test that was: the names come again at the very end, with the seed that replays the order.
class TellTheOrder : public testing::EmptyTestEventListener {
    // Google Test moves its seed on once a round is over, before the program ends: the seed that
    // made the order of the round whose results are told is the one it had as that round began.
    void OnTestIterationStart(const testing::UnitTest &unit, int) override
    {
        if (!GTEST_FLAG_GET(shuffle))
            return;
        mSeed = unit.random_seed();
        std::printf("Test order seed: %d (replay with %s)\n", mSeed, Replay(mSeed).c_str());
        std::fflush(stdout);
    }

    void OnTestProgramEnd(const testing::UnitTest &unit) override
    {
        const std::string seed = mSeed ? " (seed " + std::to_string(mSeed) + ")" : std::string();
        for (int i = 0; i < unit.total_test_suite_count(); ++i) {
            const testing::TestSuite *suite = unit.GetTestSuite(i);
            for (int j = 0; j < suite->total_test_count(); ++j) {
                const testing::TestInfo *test = suite->GetTestInfo(j);
                if (test->should_run() && test->result()->Failed())
                    std::printf("Failed: %s.%s%s\n", suite->name(), test->name(), seed.c_str());
            }
        }
        if (unit.ad_hoc_test_result().Failed())
            std::printf("Failed outside any test%s\n", seed.c_str());
        if (mSeed)
            std::printf("Test order seed: %d (replay with %s)\n", mSeed, Replay(mSeed).c_str());
        std::fflush(stdout);
    }

    int mSeed = 0;
};
} // namespace

// The tests talk to multicast groups and fake devices; outside a loopback-only network namespace
// that traffic could reach a real network, so refuse to run there.
bool OnlyLoopbackIsUp()
{
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    if (!OnlyLoopbackIsUp() && qEnvironmentVariableIsEmpty("BREVANT_TESTS_ANY_NETWORK")) {
        std::fprintf(stderr, "Refusing to run: a network interface other than loopback is up. "
                             "Run the tests through tools/test.sh, which gives them a private loopback-only network.\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QTemporaryDir> privateFolders = UsePrivateFolders();
    QStandardPaths::setTestModeEnabled(true);
    ShuffleTestOrder();
    testing::InitGoogleTest(&argc, argv); // flags on the command line win
    const std::unique_ptr<platform::Application> app = MakeTestApplication(argc, argv);
    platform::Ui::Install(&ScriptedUi::Instance());
    testing::UnitTest::GetInstance()->listeners().Append(new ResetState);
    testing::UnitTest::GetInstance()->listeners().Append(new TellTheOrder);
    return RUN_ALL_TESTS();
}
