#include <gtest/gtest.h>

#include "LogCapture.h"
#include "ScriptedUi.h"
#include "core/DebugExtensions.h"
#include "core/Logging.h"

using platform::MessageAnswer;

TEST(DebugExtensionsTest, TrueConditionShowsNothing)
{
    DebugExtensions::Assert(true, QStringLiteral("never shown"));
    EXPECT_EQ(ScriptedUi::Instance().CountOf(QStringLiteral("message")), 0);
}

TEST(DebugExtensionsTest, FailedAssertionAsksWithCautionAndNoAsDefault)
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

TEST(DebugExtensionsTest, AnsweringNoRaisesTheCallersMessage)
{
    auto &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(MessageAnswer::Cancel);
    try {
        DebugExtensions::Assert(QStringLiteral("Resource subclasses must implement NewInstance()"));
        FAIL() << "no error raised";
    } catch (const platform::RuntimeException &error) {
        EXPECT_EQ(error.ErrorNumber, -1);
        EXPECT_EQ(error.Message, QStringLiteral("Resource subclasses must implement NewInstance()"));
        EXPECT_STREQ(error.what(), "Resource subclasses must implement NewInstance()");
    }
}

TEST(DebugExtensionsTest, EmptyMessageReadsAssertionFailedAlone)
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

// Diagnostic lines are real warnings of the core category, which a user can switch off at run time.
TEST(DebugExtensionsTest, LogWritesToTheCoreCategory)
{
    LogCapture log;
    DebugExtensions::Log(QStringLiteral("FloatStr: Format not defined"));
    DebugExtensions::Log(QString::fromUtf8(QByteArray("\xff\xfe not utf-8", 13)));
    DebugExtensions::Log(QString(100000, QLatin1Char('x')));
    ASSERT_EQ(log.lines.size(), 3);
    EXPECT_EQ(log.lines[0].category, "brevant.core");
    EXPECT_EQ(log.lines[0].type, QtWarningMsg);
    EXPECT_EQ(log.lines[0].text, "FloatStr: Format not defined");
    EXPECT_EQ(log.lines[2].text.size(), 100000);
    EXPECT_EQ(ScriptedUi::Instance().calls.size(), 0);

    log.SetRules(QStringLiteral("brevant.core.warning=false"));
    DebugExtensions::Log(QStringLiteral("switched off"));
    qCWarning(lcModel) << "still on";
    EXPECT_EQ(log.In("brevant.core").size(), 3);
    ASSERT_EQ(log.In("brevant.model").size(), 1);
    EXPECT_EQ(log.In("brevant.model").first().text, "still on");
}

TEST(DebugExtensionsTest, FailedAssertionIsLoggedBeforeItAsks)
{
    LogCapture log;
    ScriptedUi::Instance().messageAnswers.enqueue(MessageAnswer::Action);
    DebugExtensions::Assert(false, QStringLiteral("zone out of range"));
    ASSERT_EQ(log.In("brevant.core").size(), 1);
    EXPECT_EQ(log.In("brevant.core").first().text, "Assertion Failed\n\nzone out of range");
}
