#pragma once
#include "controls/rules/RuleScriptEditor.h"

class KelscriptDisplay;
class SuperPushButton;
class SuperTextArea;

// The pop-up in which one command script is edited, placed under the control that opened it: the
// script in a monospaced text area, its caret's line parsed and coloured below it, OK, Cancel and an
// optional Test. OK, keypad Enter and losing activation hand the text back (ChangeScript, then
// Closing); Cancel and Escape only close (Closing). Test asks the host to run the text.
class QVScriptWindow : public RuleScriptEditor {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 174;

    // The window's left is the anchor's left + leftOffset, its top the anchor's top + topOffset +
    // height - 1 (a negative height stands for the anchor's own); width is not used.
    QVScriptWindow(QWidget *anchor, const QString &script, bool showTest, int leftOffset, int topOffset, int width,
                   int height);

    // Makes the program's script editors from now on.
    static void InstallAsScriptEditor();

    SuperTextArea *ScriptTextArea() const { return mScriptTextArea; }
    SuperPushButton *OKButton() const { return mOKButton; }
    SuperPushButton *CancelButton() const { return mCancelButton; }
    SuperPushButton *TestButton() const { return mTestButton; }
    KelscriptDisplay *ScriptDisplay() const { return mScriptDisplay; }

protected:
    virtual void Layout();
    virtual void CreateControls();
    virtual bool ScriptTextArea_KeyDown(const QString &key);
    virtual void ScriptTextArea_TextChange();
    virtual void ScriptTextArea_SelChange();
    virtual void OKButton_Action();
    virtual void CancelButton_Action();
    virtual void TestButton_Action();
    virtual void Event_Activate();
    void Event_Deactivate() override;
    virtual void Event_Open();

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Confirm();
    void Cancel();

    SuperTextArea *mScriptTextArea = nullptr;
    SuperPushButton *mOKButton = nullptr;
    SuperPushButton *mCancelButton = nullptr;
    SuperPushButton *mTestButton = nullptr;
    KelscriptDisplay *mScriptDisplay = nullptr;
    bool mOpened = false;
};
