#pragma once
#include <QList>
#include <functional>
#include <memory>

#include "controls/rules/QVRulePart.h"
#include "model/QVRule.h"
#include "platform/Canvas.h"

// Shows one rule as lines of parts and edits its phrases in place. This is the view's core: its
// parts, painting, pointer, keys and the services the parts call. The phrase rows it lays out here
// are generic (a caption, a field per parameter and the row buttons); the rows of each phrase id
// are built on top of it.
class QVRuleView : public platform::Canvas {
    Q_OBJECT
public:
    explicit QVRuleView(QWidget *parent = nullptr);

    // The rule shown; the view edits it in place and does not own it.
    void SetRule(QVRule *rule);
    QVRule *Rule() const { return mRule; }

    void ChangeData(QVRulePhrase *phrase, int64_t index, const QString &value, bool relayout);
    void OpenScriptEditor(QVRulePart *part);
    // The script editor's text for the part being edited.
    void ScriptEdited(const QString &text);
    void PressRowButton(const QString &value, int64_t buttonType, int64_t index);
    bool TestScriptHandler(QObject *sender, const QString &script);

    QVRulePart *focusPart() const { return mFocusPart; }
    void setFocusPart(QVRulePart *part);
    QVRulePart *trackPart = nullptr;
    QVRulePart *EditedScriptPart() const { return mScriptPart; }

    void SetDefaultParameters(QStringList &params);
    void LayoutParts();
    void Invalidate();

    const QList<std::shared_ptr<QVRulePart>> &Parts() const { return mParts; }
    // Adds a part at the end of the list (the layout of a phrase row, and tests).
    void AddPart(std::shared_ptr<QVRulePart> part);

    // Raised with the script when a script button is released after an Option-press.
    std::function<bool(const QString &script)> TestScript;

signals:
    void UserChanged(bool relayout);
    void ScriptEditorRequested(const QString &script, const QRect &place);

protected:
    void Paint(platform::Graphics &g) override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    void MouseMove(int x, int y) override;
    void MouseExit() override;
    bool KeyDown(const QString &key) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void LayoutRow(QVRulePhrase &phrase, int64_t rowIndex, const QString &heading);
    QList<QVRulePart *> TextFields() const;

    QVRule *mRule = nullptr;
    QList<std::shared_ptr<QVRulePart>> mParts;
    QVRulePart *mFocusPart = nullptr;
    QVRulePart *mScriptPart = nullptr;
    QPoint mPointer{-1, -1};
};
