#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include "TestChild.h"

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
    constexpr const char *kChild = "BREVANT_WITHOUT_CAPABILITIES";
    if (qEnvironmentVariableIsSet(kChild) || ::geteuid() != 0)
        return true;
    const TestChild child = RunTestInAChild(
        kChild, {QStringLiteral("setpriv"), QStringLiteral("--inh-caps=-all"), QStringLiteral("--bounding-set=-all")});
    EXPECT_TRUE(child.ended && child.status == QProcess::NormalExit && child.exitCode == 0 &&
                child.output.contains("[  PASSED  ] 1 test"))
        << "the test without capabilities did not pass:\n"
        << child.output.constData();
    return false;
}
