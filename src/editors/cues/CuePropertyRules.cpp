#include <QLabel>
#include <limits>

#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/rules/QVRuleView.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "model/CueResource.h"

namespace {

constexpr int kCueRulesRowGap = 12;
constexpr int kCueRulesDeleteOffset = 24;

// The starting rule: whenever the owner runs (trigger 113, "0"), no conditions, one action to choose.
QString CueRulesStartingRule()
{
    return QStringLiteral("W:113") + QChar(31) + QStringLiteral("0") + QChar(29) + QChar(29) + QStringLiteral("T:");
}

// A row index as the sets count them; none past what they can hold.
int CueRulesRow(int64_t index)
{
    return index >= 0 && index <= std::numeric_limits<int>::max() ? int(index) : -1;
}

} // namespace

// ---- The panel's rule rows ----

QVRuleView *CuePropertiesPanel::RuleViewTemplate(int64_t index) const
{
    return mRuleRows.Views(CueRulesRow(index));
}

SuperSpriteButton *CuePropertiesPanel::RuleAddButtonTemplate(int64_t index) const
{
    return mRuleRows.AddButtons(CueRulesRow(index));
}

SuperSpriteButton *CuePropertiesPanel::RuleDeleteButtonTemplate(int64_t index) const
{
    return mRuleRows.DeleteButtons(CueRulesRow(index));
}

QLabel *CuePropertiesPanel::UnreadableRuleLabel(int64_t index) const
{
    return index >= 1 ? mRuleRows.Unreadable(CueRulesRow(index)) : nullptr;
}

void CuePropertiesPanel::WireRuleRows()
{
    mRuleRows.ownerName = mCueIdiom ? QStringLiteral("cue") : QStringLiteral("preset");
    mRuleRows.maxRules = kMaxRules;
    // A row's own height change moves nothing: the rows are placed again by the next fill.
    mRuleRows.RuleEdited = [this](int index, bool relayout) { RuleViewTemplate_UserChanged(index, relayout); };
    mRuleRows.TestScript = [this](const QString &script) { return TestScriptHandler(script); };
    mRuleRows.AddPressed = [this](int row) { RuleAddButtonTemplate_Action(row); };
    mRuleRows.DeletePressed = [this](int row) { RuleDeleteButtonTemplate_Action(row); };
}

void CuePropertiesPanel::LayoutRules(const QStringList *rules)
{
    if (!rules) {
        mRuleRows.Close();
        NoRulesLabel->hide();
        RuleAddFirstButton->hide();
        return;
    }
    // The record keeps a text the rule model refuses as it is: shown, stored again unchanged, or
    // deleted by hand.
    mRuleRows.Build(*rules, mLists.data());
    const bool empty = rules->isEmpty();
    NoRulesLabel->setVisible(empty);
    RuleAddFirstButton->setVisible(empty);
    if (empty)
        resize(width(), RuleAddFirstButton->y() + RuleAddFirstButton->height() + 24);
    else
        resize(width(), int(LayoutControlsAndReturnHeight() + 24));
}

int64_t CuePropertiesPanel::LayoutControlsAndReturnHeight()
{
    return mRuleRows.Place(RulesLabel->y() + RulesLabel->height() + kCueRulesRowGap, kCueRulesRowGap,
                           kCueRulesDeleteOffset);
}

void CuePropertiesPanel::RuleViewTemplate_UserChanged(int index, bool relayout)
{
    if (!mCue)
        return;
    // An edit that found no rule to go to changed nothing, and nothing is reported.
    if (mRuleRows.TakeEdit(mCue->rules, index))
        RaiseDataChanged(relayout);
}

void CuePropertiesPanel::RuleAddButtonTemplate_Action(int index)
{
    if (index > 0)
        AddRule(index);
}

void CuePropertiesPanel::RuleDeleteButtonTemplate_Action(int index)
{
    if (index > 0)
        DeleteRule(index);
}

void CuePropertiesPanel::RuleAddFirstButton_Action()
{
    AddRule(0);
}

void CuePropertiesPanel::AddRule(int64_t index)
{
    if (!mCue)
        return;
    // A record stores no more than kMaxRules: one more would be lost on the way to the device.
    if (!mRuleRows.Insert(mCue->rules, qsizetype(index), CueRulesStartingRule()))
        return;
    PopulateUIWithData(mCue);
    RaiseDataChanged(true);
}

void CuePropertiesPanel::DeleteRule(int64_t index)
{
    if (!mCue)
        return;
    // The record may have gone while the question was up.
    if (!RuleRows::ConfirmDelete(index, window()) || !mCue)
        return;
    RuleRows::RemoveRow(mCue->rules, index);
    PopulateUIWithData(mCue);
    RaiseDataChanged(true);
}
