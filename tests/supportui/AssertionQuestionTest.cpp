#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "core/DebugExtensions.h"
#include "support/AssertionQuestion.h"

using platform::MessageAnswer;

namespace {

// The program's question installed for one test, the one before put back after.
class InstalledQuestion : public testing::Test {
protected:
    void SetUp() override
    {
        previous = DebugExtensions::SetAssertionQuestion({});
        AssertionQuestion::Install();
    }
    void TearDown() override { DebugExtensions::SetAssertionQuestion(std::move(previous)); }

    DebugExtensions::AssertionQuestion previous;
};

} // namespace

TEST_F(InstalledQuestion, AFailedAssertionAsksWithCautionAndNoAsDefault)
{
    auto &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(MessageAnswer::Action);
    EXPECT_NO_THROW(DebugExtensions::Assert(false, QStringLiteral("Resource subclasses must implement FileExtension()")));
    ASSERT_EQ(ui.messages.size(), 1);
    const auto &box = ui.messages.first();
    EXPECT_EQ(box.message, QStringLiteral("Assertion Failed\n\nResource subclasses must implement FileExtension()\n\n"
                                          "Should I continue?"));
    EXPECT_EQ(box.icon, platform::MessageDialog::Icon::Caution);
    EXPECT_EQ(box.actionText, QStringLiteral("Yes"));
    EXPECT_EQ(box.cancelText, QStringLiteral("No"));
    EXPECT_TRUE(box.cancelIsDefault);
    EXPECT_TRUE(box.explanation.isEmpty());
}

TEST_F(InstalledQuestion, AnsweringNoRaisesTheCallersMessage)
{
    auto &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(MessageAnswer::Cancel);
    EXPECT_THROW(DebugExtensions::Assert(QStringLiteral("Resource subclasses must implement NewInstance()")),
                 DebugExtensions::AssertionError);
    EXPECT_EQ(ui.CountOf(QStringLiteral("message")), 1);
}

TEST_F(InstalledQuestion, ReturnAnswersNoAndAnEmptyMessageReadsAssertionFailedAlone)
{
    auto &ui = ScriptedUi::Instance();
    // No queued answer: the scripted box answers with its default, as Return would.
    try {
        DebugExtensions::Assert(false, QString());
        FAIL() << "no error raised";
    } catch (const DebugExtensions::AssertionError &error) {
        EXPECT_TRUE(error.Message.isEmpty());
    }
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("Assertion Failed\n\nShould I continue?"));
}

TEST_F(InstalledQuestion, AHeldConditionAsksNothing)
{
    DebugExtensions::Assert(true, QStringLiteral("never shown"));
    EXPECT_EQ(ScriptedUi::Instance().CountOf(QStringLiteral("message")), 0);
}
