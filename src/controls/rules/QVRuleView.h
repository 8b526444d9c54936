#pragma once
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "controls/rules/QVRulePart.h"
#include "controls/rules/RuleScriptEditor.h"
#include "model/QVRule.h"
#include "platform/Canvas.h"
#include "platform/ContextualMenu.h"

class StackAndZoneLists;
class TriggerResource;

// Edits one rule, or the quick trigger of a station button or contact, as lines of parts that read
// as a sentence. The view edits the rule in place (it does not own it) and reports every change the
// user makes through UserChanged; the embedding panel then reads rule or trigger.
class QVRuleView : public platform::Canvas {
    Q_OBJECT
public:
    explicit QVRuleView(QWidget *parent = nullptr);
    ~QVRuleView() override;

    // True for a cue's rules, false for a preset's or anything else's.
    bool cueIdiom = false;
    // Where the cue-stack and zone names come from; set before a rule is handed in.
    StackAndZoneLists *editorWindow = nullptr;
    // The part that took the pointer until the press ends.
    std::shared_ptr<QVRulePart> trackPart;

    QVRule *rule() const { return mRule; }
    void setRule(QVRule *rule);
    // Brings the stored trigger up to date with the user's edits and answers that same object.
    std::shared_ptr<TriggerResource> trigger();
    void setTrigger(std::shared_ptr<TriggerResource> trigger);

    QVRulePart *focusPart() const { return mFocusPart.get(); }
    void setFocusPart(std::shared_ptr<QVRulePart> part);

    // The fixed name of the object owning the rule ("This Button"...), empty for other ids.
    QString StaticObjectName(int64_t id) const;

    virtual void ChangeData(QVRulePhrase *phrase, int64_t index, const QString &text, bool relayout);
    virtual void OpenScriptEditor(std::shared_ptr<QVRulePart> part);
    virtual void PressRowButton(const QString &value, int64_t buttonType, int64_t index);
    virtual bool TestScriptHandler(QObject *sender, const QString &script);
    void ChangeScript(RuleScriptEditor *window, const QString &text);
    void ScriptEditorClosing(RuleScriptEditor *window);

    void LayoutParts();
    void SetDefaultParameters(QStringList &params);
    void AddPartsForPhrase(QVRulePhrase *phrase, int64_t index, QVRule *rule);
    void AddPartsForTrigger();

    // The More menu of an action row: entries tagged with their index (0 and 1 the optional
    // parameters, -2 test, -1 convert); the header, "(none)" and the separator have no tag.
    platform::ContextualMenu BuildMoreMenuForAction(const QString &name, const QVRulePhrase &phrase);
    void HandleMoreMenuForAction(const platform::ContextualMenu::Item &item, const QString &name,
                                 QVRulePhrase &phrase);
    // The command-language text of an action; nothing for an id without one.
    static std::optional<QString> ActionCommandText(const QVRulePhrase &phrase);

    QString BuildStacksMenu(const QString &current, bool &added) const;
    QString BuildZonesMenu(const QString &current, bool &added) const;

    std::shared_ptr<platform::ContextualMenu> BuildTargetMenuForTrigger(const TriggerResource &trigger) const;
    platform::ContextualMenu BuildMoreMenuForTrigger(const TriggerResource &trigger) const;
    void HandleMoreMenuForTrigger(const platform::ContextualMenu::Item &item, TriggerResource &trigger);
    static QVRulePhrase ConvertTriggerToPhrase(const TriggerResource &trigger);
    std::shared_ptr<TriggerResource> ConvertPhraseToTrigger(const QVRulePhrase &phrase);

    void Invalidate();

    const QList<std::shared_ptr<QVRulePart>> &Parts() const { return mParts; }
    QVRulePhrase *TriggerPhrase() const { return mTriggerPhrase.get(); }
    QVRulePart *EditorPart() const { return mEditorPart.get(); }
    RuleScriptEditor *ScriptWindow() const { return mScriptWindow; }

    // Raised with a script to have the device run it; with the empty text it asks whether a test
    // is possible now. Without a handler the answer is false.
    std::function<bool(const QString &script)> TestScript;

signals:
    void SizeChanged();
    void UserChanged(bool relayout);

protected:
    virtual bool Event_KeyDown(const QString &key);
    virtual void Event_LostFocus();
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseDrag(int x, int y);
    virtual void Event_MouseExit();
    virtual void Event_MouseMove(int x, int y);
    virtual void Event_MouseUp(int x, int y);
    virtual void Event_Paint(platform::Graphics &g);

    void Paint(platform::Graphics &g) override { Event_Paint(g); }
    bool MouseDown(int x, int y) override { return Event_MouseDown(x, y); }
    void MouseDrag(int x, int y) override { Event_MouseDrag(x, y); }
    void MouseUp(int x, int y) override { Event_MouseUp(x, y); }
    void MouseMove(int x, int y) override { Event_MouseMove(x, y); }
    void MouseExit() override { Event_MouseExit(); }
    bool KeyDown(const QString &key) override { return Event_KeyDown(key); }
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void AddPart(std::shared_ptr<QVRulePart> part) { mParts.append(std::move(part)); }
    void AddPhraseParts(QVRulePhrase &phrase, int64_t id, int64_t index, QVRule *rule);
    void AddTimeParameter(QVRulePhrase &phrase, qsizetype state, const QString &byDefault);
    QString BuildNamesMenu(const QStringList &names, const QString &current, bool &added) const;
    // Input that outlives the content it was made for must not reach the next rule or trigger.
    void ForgetContentInput();
    // Inserts inserted at position, or removes the phrase there, keeping held parts on their phrases.
    void ChangeRuleList(bool actions, qsizetype position, const QVRulePhrase *inserted);
    void DetachScriptWindow();
    bool ShiftIsDown() const;

    QVRule *mRule = nullptr;
    std::shared_ptr<TriggerResource> mTrigger;
    std::shared_ptr<QVRulePhrase> mTriggerPhrase;
    QList<std::shared_ptr<QVRulePart>> mParts;
    std::shared_ptr<QVRulePart> mFocusPart;
    std::shared_ptr<QVRulePart> mEditorPart;
    QPointer<RuleScriptEditor> mScriptWindow;
    std::optional<bool> mKeyShift;
};
