#pragma once
#include <QLabel>
#include <QPointer>
#include <functional>

#include "controls/SuperSpriteButton.h"
#include "controls/rules/QVRuleView.h"
#include "editors/stations/forms/StationObjectPanel.h"
#include "model/PageResource.h"
#include "panels/RuleRows.h"
#include "platform/ControlSet.h"

class QVPageMenu;
class SuperCheckbox;
class SuperPushButton;

// One page of a touch-screen station: its number, name, PIN and rules, a rule editor a rule. Every
// edit lands in the page at once. A rule text the rule model cannot read keeps its row as that text,
// so it can still be deleted and is stored again unchanged.
class PagePropertiesPanel : public StationObjectPanel {
    Q_OBJECT
public:
    explicit PagePropertiesPanel(StationFormHost *host = nullptr, QWidget *parent = nullptr);
    ~PagePropertiesPanel() override;

    void CopyToFields(const QVariant &data, bool refresh) override;

    // The rule every new row starts from: whenever this page is opened, one action to choose.
    static QString NewRuleText();

    std::shared_ptr<PageResource> mPage;
    // While on, the PIN row stays ticked and open although the page has no PIN yet.
    bool mPINEnableOverride = false;
    // The station's pages, asked whether a number is taken; the stations page's own menu unless set.
    QPointer<QVPageMenu> pageMenu;
    // A rule view's wish to test a command; unanswered tests are refused.
    std::function<bool(const QString &script)> TestScript;

    QLabel *TitleLabel = nullptr;
    QLabel *NameLabel = nullptr;
    QLabel *RulesLabel = nullptr;
    QLabel *NoRulesLabel = nullptr;
    SuperPushButton *RuleAddFirstButton = nullptr;
    SuperTextField *NumberField = nullptr;
    QLabel *NumberLabel = nullptr;
    QLabel *SecurityLabel = nullptr;
    SuperCheckbox *PINCheckBox = nullptr;
    SuperTextField *PINField = nullptr;
    RuleRows mRuleRows{this};
    platform::ControlSet<QVRuleView> &RuleViewTemplate = mRuleRows.Views;
    platform::ControlSet<SuperSpriteButton> &RuleAddButtonTemplate = mRuleRows.AddButtons;
    platform::ControlSet<SuperSpriteButton> &RuleDeleteButtonTemplate = mRuleRows.DeleteButtons;
    // In place of the rule view of a row whose text could not be read.
    platform::ControlSet<QLabel> &UnreadableRule = mRuleRows.Unreadable;

    void AddRule(int64_t position);
    void DeleteRule(int64_t row);

signals:
    void SizeChanged();

private:
    void CreateControls();
    void PopulateUIWithData();
    int LayoutControlsAndReturnHeight();
    QVPageMenu *PageMenu() const;

    void NameField_TextChange();
    void NumberField_TextChange();
    void PINCheckBox_UserChanged();
    void PINField_TextChange();
    void RuleViewTemplate_UserChanged(int index, bool relayout);

    // The rule texts the rows were made from: a showing with the same texts keeps its rows, so a
    // keystroke in the name does not make every rule editor anew.
    QStringList mShownRules;
    bool mRowsMade = false;
};
