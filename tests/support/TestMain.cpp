#include <QNetworkInterface>
#include <QStandardPaths>
#include <cstdio>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "platform/Application.h"

namespace {
// Every test starts with an empty script, so one test's unanswered dialogs never leak into the next.
class ResetUi : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { ScriptedUi::Instance().Reset(); }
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
    QStandardPaths::setTestModeEnabled(true);
    testing::InitGoogleTest(&argc, argv);
    platform::Application app(argc, argv);
    platform::Ui::Install(&ScriptedUi::Instance());
    testing::UnitTest::GetInstance()->listeners().Append(new ResetUi);
    return RUN_ALL_TESTS();
}
