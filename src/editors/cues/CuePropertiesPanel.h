#pragma once
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/FadeTimes.h"
#include "panels/PageHost.h"
#include "panels/RuleRows.h"
#include "model/Resource.h"
#include "panels/ResourceViewDelegate.h"

class CueResource;
class QLabel;
class QVFadeWindow;
class QVRuleView;
class SuperPopupMenu;
class SuperPushButton;
class SuperSpriteButton;
class SuperTextField;

// The "General" tab of the cue list: number, name, fades (or a stream cue's end action), follow,
// link and the rules of one cue or preset. Every edit goes straight into the record shown and is
// reported through DataChanged; the page decides what is touched and stores it on Apply.
//
// Split by concern: CuePropertiesPanel.cpp (controls, hand-over, filling), CuePropertyFields.cpp
// (what each field accepts) and CuePropertyRules.cpp (the rule rows).
class CuePropertiesPanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 580;
    static constexpr int kDesignHeight = 311;
    // Controls from this tab index on form the rules group, moved as one block in a preset panel.
    static constexpr int kRulesTabIndex = 100;

    // cueIdiom: the cues of a stack (true) or the presets of a zone (false), for the panel's life.
    // lists: the window's cue stacks and zones, which the rules offer.
    CuePropertiesPanel(bool cueIdiom, HostFace<StackAndZoneLists> lists, QWidget *parent = nullptr);
    ~CuePropertiesPanel() override;

    // The panel's own height, which the rule rows set; the page gives it to its scroll view.
    int64_t contentHeight() const { return height(); }

    void ClearFields() override;
    // Nothing to do: every edit is already in the record.
    void CopyFromFields(const QVariant &data) override;
    // data: a std::shared_ptr<Resource> holding a CueResource, or nothing.
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override;
    // Repaints without erasing the background, whatever is asked.
    void Invalidate(bool eraseBackground);

    // Raised when a rule row asks to try a script on the device; without a handler the answer is false.
    std::function<bool(const QString &script)> TestScript;
    bool TestScriptHandler(const QString &script);

    // The record shown, for the page and the tests; none while nothing is shown.
    const std::shared_ptr<CueResource> &cue() const { return mCue; }
    bool cueIdiom() const { return mCueIdiom; }

    // Members of the three rule-row sets; index 0 is the hidden template, none for a missing index
    // (and no rule view for a row whose stored text could not be read).
    QVRuleView *RuleViewTemplate(int64_t index) const;
    SuperSpriteButton *RuleAddButtonTemplate(int64_t index) const;
    SuperSpriteButton *RuleDeleteButtonTemplate(int64_t index) const;
    // The row's text for a stored rule the rule model refused, shown in place of its rule view.
    QLabel *UnreadableRuleLabel(int64_t index) const;
    int64_t RuleRowCount() const { return mRuleRows.RowCount(); }
    // A record holds at most this many rules: one more is refused with a beep.
    static constexpr int kMaxRules = 255;

    // The controls, in their creation order.
    QLabel *RulesLabel = nullptr;
    QLabel *NoRulesLabel = nullptr;
    SuperPushButton *RuleAddFirstButton = nullptr;
    QLabel *NameLabel = nullptr;
    QLabel *PropertiesLabel = nullptr;
    SuperTextField *NameField = nullptr;
    QLabel *FadeLabel = nullptr;
    QLabel *FollowLabel = nullptr;
    SuperTextField *FollowField = nullptr;
    QLabel *LinkLabel = nullptr;
    SuperTextField *LinkField = nullptr;
    QLabel *NumberLabel = nullptr;
    SuperTextField *NumberField = nullptr;
    SuperPopupMenu *ModePopupMenu = nullptr;
    SuperTextField *FadeField = nullptr;
    SuperSpriteButton *FadeMoreButton = nullptr;

    // Places the rule rows below RulesLabel, 12 apart; answers where a further row would start.
    int64_t LayoutControlsAndReturnHeight();

    // The rule-row handlers, by row (1 for the first rule).
    void RuleViewTemplate_UserChanged(int index, bool relayout);
    void RuleDeleteButtonTemplate_Action(int index);
    void RuleAddButtonTemplate_Action(int index);
    void RuleAddFirstButton_Action();
    // The field handlers.
    void NameField_TextChange();
    void FollowField_TextChange();
    void LinkField_TextChange();
    void NumberField_TextChange();
    void ModePopupMenu_UserChanged();
    void FadeField_TextChange();
    bool FadeField_KeyDown(const QString &key);
    void FadeMoreButton_Action();
    void ChangeFadeTimesHandler(const ResourceExtensions::FadeTimes &fades);

signals:
    // An edit went into record (always the record shown); refresh asks the page to show it again.
    void DataChanged(CuePropertiesPanel *sender, const std::shared_ptr<Resource> &record, bool refresh);
    // The rule rows and the panel's height were laid out again; read contentHeight.
    void SizeChanged(CuePropertiesPanel *sender);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void MakeControls();
    void WireRuleRows();
    void PopulateUIWithData(const std::shared_ptr<CueResource> &cue);
    // rules: none clears the rows only; an empty list shows the no-rules text and "Add Rule".
    void LayoutRules(const QStringList *rules);
    void AddRule(int64_t index);
    void DeleteRule(int64_t index);
    void RaiseDataChanged(bool refresh);

    std::shared_ptr<CueResource> mCue;
    bool mCueIdiom = false;
    QString mEditedFadeTimes;
    HostFace<StackAndZoneLists> mLists;
    RuleRows mRuleRows{this};
};
