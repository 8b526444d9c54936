#include "core/DebugExtensions.h"

#include "core/Logging.h"
#include "platform/Ui.h"

namespace DebugExtensions {

namespace {
std::function<void(const QString &)> &LineSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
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

    platform::MessageDialog dialog;
    dialog.message = text + QStringLiteral("\n\nShould I continue?");
    dialog.icon = platform::MessageDialog::Icon::Caution;
    dialog.actionText = QStringLiteral("Yes");
    dialog.cancelText = QStringLiteral("No");
    // Return answers No: going on past a broken invariant must be a deliberate choice.
    dialog.cancelIsDefault = true;
    if (platform::Ui::Current().ShowMessage(dialog) != platform::MessageAnswer::Action)
        throw AssertionError(message);
}

void Assert(const QString &message)
{
    Assert(false, message);
}

} // namespace DebugExtensions
