#include "core/DebugExtensions.h"

#include "core/Logging.h"

namespace DebugExtensions {

namespace {
std::function<void(const QString &)> &LineSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

AssertionQuestion &InstalledQuestion()
{
    static AssertionQuestion question;
    return question;
}
} // namespace

void Log(const QString &text)
{
    qCWarning(lcCore).noquote() << text;
    if (const auto &sink = LineSink())
        sink(text);
}

void SetLineSink(std::function<void(const QString &)> sink)
{
    LineSink() = std::move(sink);
}

void Assert(bool condition, const QString &message)
{
    if (condition)
        return;

    QString text = QStringLiteral("Assertion Failed");
    if (!message.isEmpty())
        text += QStringLiteral("\n\n") + message;
    Log(text);

    // A copy: the question may install another while it asks.
    const AssertionQuestion question = InstalledQuestion();
    if (!question || !question(text))
        throw AssertionError(message);
}

AssertionQuestion SetAssertionQuestion(AssertionQuestion question)
{
    AssertionQuestion previous = std::move(InstalledQuestion());
    InstalledQuestion() = std::move(question);
    return previous;
}

void Assert(const QString &message)
{
    Assert(false, message);
}

} // namespace DebugExtensions
