#pragma once
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// Root reads and writes whatever it likes, whatever a file's permissions say. A test of what the
// program does with a file it may not read or write runs its body in a child of its own program with
// every capability dropped, where permissions hold for root as for anyone:
//
//     if (!RunsWithoutCapabilities())
//         return; // root's process: the child ran the test, and its failures are this test's
//
// True where the body is to run: in that child, or in a process of an ordinary user. In root's own
// process it runs the child (the current test alone) and adds a failure when the child did not pass.
inline bool RunsWithoutCapabilities()
{
    if (qEnvironmentVariableIsSet("BREVANT_WITHOUT_CAPABILITIES") || ::geteuid() != 0)
        return true;
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test) {
        ADD_FAILURE() << "RunsWithoutCapabilities outside a test";
        return false;
    }
    const QString filter = QString::fromStdString(std::string("--gtest_filter=") + test->test_suite_name() + "." +
                                                  test->name());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("BREVANT_WITHOUT_CAPABILITIES", "1");
    // The leak check stops the child's threads as a debugger would, which needs a capability.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0:new_delete_type_mismatch=0");
    environment.remove("GTEST_TOTAL_SHARDS");
    environment.remove("GTEST_SHARD_INDEX");
    environment.remove("GTEST_OUTPUT");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"), {QStringLiteral("--inh-caps=-all"), QStringLiteral("--bounding-set=-all"),
                                            QCoreApplication::applicationFilePath(), filter});
    const bool ended = child.waitForFinished(120000);
    const QByteArray output = child.readAll();
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                output.contains("[  PASSED  ] 1 test"))
        << "the test without capabilities did not pass:\n"
        << output.constData();
    return false;
}
