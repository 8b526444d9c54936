#pragma once
#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

// What a child of the test program, run by RunTestInAChild, did.
struct TestChild {
    // It ended within the time it was given; one that did not was given its input's end, then killed.
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    // Its standard output and error, together.
    QByteArray output;
};

// Starts the current test again, alone, in process: a child of the test program, for what a test
// cannot do in its own process (drop root's capabilities, have the process end under it). variable
// is set in the child's environment, so the test knows where it runs; launcher, when given, starts
// the child (a program and its arguments, the test program and its filter following them). False,
// the test failed, when it did not start.
inline bool StartTestInAChild(QProcess &process, const char *variable, const QStringList &launcher = {})
{
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test) {
        ADD_FAILURE() << "StartTestInAChild outside a test";
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), QStringLiteral("1"));
    // The leak check stops the child's threads as a debugger would, which needs a capability, and a
    // child that ends itself leaves what it held.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0:new_delete_type_mismatch=0");
    environment.remove("GTEST_TOTAL_SHARDS");
    environment.remove("GTEST_SHARD_INDEX");
    environment.remove("GTEST_OUTPUT");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments = launcher.mid(1);
    arguments << QCoreApplication::applicationFilePath()
              << QString::fromStdString(std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name());
    if (launcher.isEmpty())
        process.start(arguments.takeFirst(), arguments);
    else
        process.start(launcher.first(), arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "the test's child did not start: " << process.errorString().toStdString();
        return false;
    }
    return true;
}

// Runs the current test again in a child (StartTestInAChild) and waits for it. The child's input
// stays open until it has ended or its time is up.
inline TestChild RunTestInAChild(const char *variable, const QStringList &launcher = {}, int timeoutMs = 120000)
{
    TestChild child;
    QProcess process;
    if (!StartTestInAChild(process, variable, launcher))
        return child;
    child.ended = process.waitForFinished(timeoutMs);
    if (!child.ended) {
        process.closeWriteChannel();
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
        }
    }
    child.status = process.exitStatus();
    child.exitCode = process.exitCode();
    child.output = process.readAll();
    return child;
}
