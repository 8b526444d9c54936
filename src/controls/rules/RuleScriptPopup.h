#pragma once
#include "controls/rules/RuleScriptEditor.h"

class QPlainTextEdit;
class QPushButton;

// The plain script editor: a borderless pop-up with a text area and OK, Cancel and Test buttons.
// Clicking elsewhere acts as OK.
class RuleScriptPopup : public RuleScriptEditor {
    Q_OBJECT
public:
    explicit RuleScriptPopup(const Placement &placement);

    QString Text() const;
    void SetText(const QString &text);
    QPushButton *OKButton() const { return mOK; }
    QPushButton *CancelButton() const { return mCancel; }
    QPushButton *TestButton() const { return mTest; }

    void Commit();
    void Cancel();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Finish(bool commit);
    void UpdateTestButton();

    QPlainTextEdit *mText = nullptr;
    QPushButton *mOK = nullptr;
    QPushButton *mCancel = nullptr;
    QPushButton *mTest = nullptr;
    bool mTestPossible = false;
    bool mDone = false;
};
