/*
 * Pins down the path of a failed assertion: it is logged, then put to the installed question, and
 * a false answer or a missing question turns it into an exception with the caller's message. The
 * question is shared state, so the tests that install one do it through a scoped guard that puts
 * the former one back. The logging tests capture lines as they are written and filter them by
 * category.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "ScriptedUi.h"
#include "core/DebugExtensions.h"
#include "core/Logging.h"

namespace {

// Installs a question for one test and puts back the one before.
class QuestionGuard {
public:
    // The setter hands back the question it replaces, so saving and installing are one step.
    // Nested guards must end in reverse order, as locals do.
    explicit QuestionGuard(DebugExtensions::AssertionQuestion question)
        : mPrevious(DebugExtensions::SetAssertionQuestion(std::move(question)))
    {
    }
    // Also runs when a fatal check returns early, so no later test meets a question that refers to
    // dead locals.
    ~QuestionGuard() { DebugExtensions::SetAssertionQuestion(std::move(mPrevious)); }

private:
    DebugExtensions::AssertionQuestion mPrevious;
};

} // namespace

TEST(DebugExtensionsTest, TrueConditionAsksNothing)
{
    int asked = 0;
    // The comma expression counts the call and then answers true, so an unwanted question shows in
    // the count and not as an exception.
    QuestionGuard guard([&asked](const QString &) { return ++asked, true; });
    DebugExtensions::Assert(true, QStringLiteral("never shown"));
    EXPECT_EQ(asked, 0);
}

// The core layer shows nothing itself: the installed question decides, and without one the
// assertion raises as if the user declined.
TEST(DebugExtensionsTest, TheInstalledQuestionDecidesWhetherToGoOn)
{
    struct Case {
        bool installed;
        bool answer;
        bool raises;
    };
    // In the last row nothing is installed, so its answer is never read.
    const Case cases[] = {{true, true, false}, {true, false, true}, {false, false, true}};
    for (const Case &c : cases) {
        QStringList asked;
        // Declared after asked and so destroyed before it: the question refers to asked and must
        // not outlive it.
        QuestionGuard guard(c.installed ? DebugExtensions::AssertionQuestion([&](const QString &text) {
            asked.append(text);
            return c.answer;
        })
                                        : DebugExtensions::AssertionQuestion());
        bool raised = false;
        try {
            DebugExtensions::Assert(false, QStringLiteral("Resource subclasses must implement FileExtension()"));
        } catch (const DebugExtensions::AssertionError &) {
            raised = true;
        }
        EXPECT_EQ(raised, c.raises) << c.installed << c.answer;
        EXPECT_EQ(asked, c.installed ? QStringList{"Assertion Failed\n\nResource subclasses must implement FileExtension()"}
                                     : QStringList());
    }
    EXPECT_EQ(ScriptedUi::Instance().calls.size(), 0) << "nothing shown by the core layer";
}

TEST(DebugExtensionsTest, DecliningRaisesTheCallersMessage)
{
    QuestionGuard guard([](const QString &) { return false; });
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
    QString asked;
    // Stores the text and then answers false, so one call both records the question and makes the
    // assertion raise.
    QuestionGuard guard([&asked](const QString &text) { return asked = text, false; });
    try {
        DebugExtensions::Assert(false, QString());
        FAIL() << "no error raised";
    } catch (const DebugExtensions::AssertionError &error) {
        EXPECT_TRUE(error.Message.isEmpty());
    }
    EXPECT_EQ(asked, QStringLiteral("Assertion Failed"));
}

// A question may install another while it asks; the one asked is the one installed at the failure.
TEST(DebugExtensionsTest, AQuestionReplacedWhileAskingIsWhole)
{
    int secondAsked = 0;
    DebugExtensions::AssertionQuestion second = [&secondAsked](const QString &) { return ++secondAsked, true; };
    QuestionGuard guard([&second](const QString &) {
        // Overwrites the installed question while it is still running; its captures must stay
        // alive until it returns.
        DebugExtensions::SetAssertionQuestion(second);
        return true;
    });
    EXPECT_NO_THROW(DebugExtensions::Assert(false, QStringLiteral("first")));
    EXPECT_EQ(secondAsked, 0);
    EXPECT_NO_THROW(DebugExtensions::Assert(false, QStringLiteral("second")));
    EXPECT_EQ(secondAsked, 1);
}

// Diagnostic lines are real warnings of the core category, which a user can switch off at run time.
TEST(DebugExtensionsTest, LogWritesToTheCoreCategory)
{
    LogCapture log;
    DebugExtensions::Log(QStringLiteral("FloatStr: Format not defined"));
    // Two bytes that are invalid in UTF-8, and the literal's closing zero as the thirteenth, must
    // still make one line.
    DebugExtensions::Log(QString::fromUtf8(QByteArray("\xff\xfe not utf-8", 13)));
    DebugExtensions::Log(QString(100000, QLatin1Char('x')));
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(log.lines.size(), 3);
    EXPECT_EQ(log.lines[0].category, "brevant.core");
    EXPECT_EQ(log.lines[0].type, QtWarningMsg);
    EXPECT_EQ(log.lines[0].text, "FloatStr: Format not defined");
    EXPECT_EQ(log.lines[2].text.size(), 100000);
    EXPECT_EQ(ScriptedUi::Instance().calls.size(), 0);

    log.SetRules(QStringLiteral("brevant.core.warning=false"));
    DebugExtensions::Log(QStringLiteral("switched off"));
    // A line of another category shows that the rule silenced only the core one.
    qCWarning(lcModel) << "still on";
    // Still the three lines from before the rule.
    EXPECT_EQ(log.In("brevant.core").size(), 3);
    ASSERT_EQ(log.In("brevant.model").size(), 1);
    EXPECT_EQ(log.In("brevant.model").first().text, "still on");
}

TEST(DebugExtensionsTest, FailedAssertionIsLoggedBeforeItAsks)
{
    LogCapture log;
    // Starts at -1 to tell "never asked" from "asked with nothing logged", which would be 0.
    qsizetype loggedWhenAsked = -1;
    QuestionGuard guard([&](const QString &) { return loggedWhenAsked = log.In("brevant.core").size(), true; });
    DebugExtensions::Assert(false, QStringLiteral("zone out of range"));
    EXPECT_EQ(loggedWhenAsked, 1);
    ASSERT_EQ(log.In("brevant.core").size(), 1);
    EXPECT_EQ(log.In("brevant.core").first().text, "Assertion Failed\n\nzone out of range");
}
