/*
 * Checks the call stack that a RuntimeException carries, from the spelling of one routine's name
 * to an exception thrown inside a running event loop. A table of demangled C++ names goes through
 * CompiledName and is compared with the expected form, and a recursive routine then throws so that
 * the caught Stack can be searched for that same form. The last test throws from a timer and takes
 * the exception from UnhandledError, so it needs a platform::Application as the application
 * object.
 */
#include <QTimer>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "base/RuntimeException.h"
#include "platform/Application.h"

namespace {

struct Case {
    const char *demangled;
    const char *compiled;
};

// In the expected form "::" becomes "." and the parameters follow "%%" as codes: in the
// Prefs::Load row int, bool, double and QColor const& give i4, b, f8 and c. A name with no
// parameter list, such as main, gives an empty text.
const Case kCases[] = {
    {"App::HandleError(QString const&)", "App.HandleError%%s"},
    {"platform::Application::notify(QObject*, QEvent*)", "platform.Application.notify%%o<QObject>o<QEvent>"},
    {"Prefs::Load(int, bool, double, QColor const&) const", "Prefs.Load%%i4bf8c"},
    {"IntegerExtensions::MakeAscending(long&, long&)", "IntegerExtensions.MakeAscending%%&i8&i8"},
    {"Cue::Levels(QList<QString> const&, std::vector<unsigned char, std::allocator<unsigned char> >)",
     "Cue.Levels%%A1sA1u1"},
    {"Panel::Show(std::map<int, int> const&)", "Panel.Show%%o<std.map[int, int]>"},
    {"main", ""},
    {"void Zone::Apply<int>(int)", "Zone.Apply<int>%%i4"},
    {"Rules::operator=(Rules const&)", "Rules.operator%%o<Rules>"},
    {"Window::Run()::{lambda()#1}::operator()() const", "Window.Run().{lambda()1}.operator()%%"},
    {"Loader::Read() [clone .cold]", "Loader.Read%%"},
};

} // namespace

// Outside the anonymous namespace: only routines the program exports have names in a stack.
[[gnu::noinline]] void RaiseFromANamedRoutine(int depth)
{
    // A depth of 2 leaves three frames of this routine on the stack: 2 and 1 call on, 0 throws.
    // The test looks for at least that many.
    if (depth > 0)
        RaiseFromANamedRoutine(depth - 1);
    else
        throw platform::RuntimeException(4, QStringLiteral("raised"));
}

TEST(RuntimeExceptionStack, DemangledNamesTakeTheCleanersForm)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.demangled);
        EXPECT_EQ(platform::CompiledName(QString::fromUtf8(c.demangled)), QString::fromUtf8(c.compiled));
    }
}

TEST(RuntimeExceptionStack, AThrownExceptionNamesTheRoutinesItPassed)
{
    try {
        RaiseFromANamedRoutine(2);
        FAIL() << "nothing thrown";
    } catch (const platform::RuntimeException &e) {
        const QStringList stack = e.Stack();
        ASSERT_FALSE(stack.isEmpty());
        // Innermost first, the capture's own frames left out; the test's own routine by its signature.
        EXPECT_TRUE(stack.first().contains("RaiseFromANamedRoutine%%i4")) << qPrintable(stack.join('\n'));
        EXPECT_GE(stack.filter("RaiseFromANamedRoutine%%i4").size(), 3);
        EXPECT_TRUE(stack.filter("RuntimeException.RuntimeException").isEmpty());
    }
    platform::RuntimeException given(1, "x");
    given.SetStack({});
    EXPECT_TRUE(given.Stack().isEmpty());
}

TEST(RuntimeExceptionStack, TheApplicationHandsOverTheExceptionItself)
{
    auto *app = qobject_cast<platform::Application *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    std::exception_ptr reported;
    auto saved = app->UnhandledError;
    app->UnhandledError = [&](std::exception_ptr error) { reported = error; };
    QObject context;
    QTimer::singleShot(0, &context, [] { throw platform::RuntimeException(77, QStringLiteral("in a slot")); });
    const bool arrived = waitUntil([&] { return bool(reported); });
    // Put back before the assertion below, which leaves the test when it fails: the lambda refers
    // to the local variable reported.
    app->UnhandledError = saved;
    ASSERT_TRUE(arrived);
    try {
        std::rethrow_exception(reported);
    } catch (const platform::RuntimeException &e) {
        EXPECT_EQ(e.ErrorNumber, 77);
        EXPECT_EQ(e.Message, "in a slot");
        EXPECT_FALSE(e.Stack().isEmpty());
    }
}
