/*
 * Creates and shows rule script editors: Make uses the installed factory if there is one and
 * otherwise builds a RuleScriptPopup.
 */
#include "controls/rules/RuleScriptEditor.h"

#include "controls/rules/RuleScriptPopup.h"

namespace {

RuleScriptEditor::Factory &InstalledFactory()
{
    static RuleScriptEditor::Factory factory;
    return factory;
}

} // namespace

RuleScriptEditor::RuleScriptEditor(QWidget *parent) : platform::PopupWindow(parent) {}

RuleScriptEditor *RuleScriptEditor::Make(const Placement &placement)
{
    if (InstalledFactory())
        return InstalledFactory()(placement);
    return new RuleScriptPopup(placement);
}

RuleScriptEditor::Factory RuleScriptEditor::InstallFactory(Factory factory)
{
    // The old factory is moved out before it is replaced, so the caller can install it again
    // later.
    Factory previous = std::move(InstalledFactory());
    InstalledFactory() = std::move(factory);
    return previous;
}

void RuleScriptEditor::Show()
{
    show();
    raise();
    activateWindow();
}
