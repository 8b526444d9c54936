#include "support/AssertionQuestion.h"

#include "core/DebugExtensions.h"
#include "platform/Ui.h"

namespace AssertionQuestion {

bool Ask(const QString &text)
{
    platform::MessageDialog dialog;
    dialog.message = text + QStringLiteral("\n\nShould I continue?");
    dialog.icon = platform::MessageDialog::Icon::Caution;
    dialog.actionText = QStringLiteral("Yes");
    dialog.cancelText = QStringLiteral("No");
    // Return answers No: going on past a broken invariant must be a deliberate choice.
    dialog.cancelIsDefault = true;
    return platform::Ui::Current().ShowMessage(dialog, nullptr) == platform::MessageAnswer::Action;
}

void Install()
{
    DebugExtensions::SetAssertionQuestion(&Ask);
}

} // namespace AssertionQuestion
