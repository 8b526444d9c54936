#pragma once
#include <QWidget>
#include <functional>

#include "platform/PopupWindow.h"

// The pop-up editor of one script that a rule view opens below a script button. The application
// installs a factory for the full script window; without one a plain pop-up is made.
// Each editor reports ChangeScript (on OK, and when it loses activation) and then Closing exactly
// once, and deletes itself after closing.
class RuleScriptEditor : public platform::PopupWindow {
    Q_OBJECT
public:
    struct Placement {
        QWidget *anchor = nullptr;
        QString script;
        bool showTest = true;
        // In the anchor's coordinates: the editor's left is dx, its top dy + height - 1.
        int dx = 0;
        int dy = 0;
        int width = 0;
        int height = 0;
    };
    using Factory = std::function<RuleScriptEditor *(const Placement &placement)>;

    static RuleScriptEditor *Make(const Placement &placement);
    // Answers the factory it replaced; an empty factory restores the plain pop-up.
    static Factory InstallFactory(Factory factory);

    // Shows the editor, or brings it to the front when it is already shown.
    virtual void Show();

    // Raised with the empty text to ask whether a test is possible now, and with the script to test it.
    std::function<bool(RuleScriptEditor *window, const QString &script)> TestScript;

signals:
    void ChangeScript(RuleScriptEditor *window, const QString &text);
    void Closing(RuleScriptEditor *window);

protected:
    // A borderless pop-up in front of parent.
    explicit RuleScriptEditor(QWidget *parent);
};
