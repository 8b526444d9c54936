#include <QStandardPaths>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "platform/Application.h"

namespace {
// Every test starts with an empty script, so one test's unanswered dialogs never leak into the next.
class ResetUi : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { ScriptedUi::Instance().Reset(); }
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    testing::InitGoogleTest(&argc, argv);
    platform::Application app(argc, argv);
    platform::Ui::Install(&ScriptedUi::Instance());
    testing::UnitTest::GetInstance()->listeners().Append(new ResetUi);
    return RUN_ALL_TESTS();
}
