#pragma once
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

#include "panels/ResourceViewDelegate.h"
#include "panels/RuleRows.h"

class DMXTrigResource;
class StackAndZoneLists;
class QLabel;
class QVScriptButton;
class Resource;
class SuperCheckbox;
class SuperPopupMenu;
class SuperPushButton;
class SuperSeparator;
class SuperTextField;

// The properties of one DMX trigger: number, name, the channel it watches and its type, with the
// type's own fields: a level range and its rules, a submaster and its invert flag, or a script and
// its delay. Every edit goes straight into the trigger it was given (the page's own object) and is
// reported with DataChanged. The rule rows are made from the trigger's rule texts; a rule that cannot
// be read keeps its row and its text.
class DMXTriggersPropertiesPanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    explicit DMXTriggersPropertiesPanel(QWidget *parent = nullptr);
    ~DMXTriggersPropertiesPanel() override;

    // The record keeps its rule count in one byte.
    static constexpr int kMaxRules = 255;

    // ResourceViewDelegate.
    void ClearFields() override;
    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override;

    // The rule a new row starts from: whenever this DMX trigger fires, one action to choose.
    static QString NewRuleText();

    void PopulateUIWithData(const std::shared_ptr<DMXTrigResource> &trig);
    void ShowMode(const std::shared_ptr<DMXTrigResource> &trig);
    void AddRule(int64_t index);
    void DeleteRule(int64_t index);
    int LayoutControlsAndReturnHeight();

    std::shared_ptr<DMXTrigResource> mDMXTrig;
    // The window's lists, for the rule editors' menus.
    StackAndZoneLists *editorWindow = nullptr;
    // A rule editor's wish to test a command; refused while unanswered.
    std::function<bool(const QString &script)> TestScript;

    QLabel *HeadingLabel1 = nullptr;
    QLabel *NumberLabel = nullptr;
    SuperTextField *NumberField = nullptr;
    QLabel *NameLabel = nullptr;
    SuperTextField *NameField = nullptr;
    SuperSeparator *Separator1 = nullptr;
    QLabel *HeadingLabel2 = nullptr;
    QLabel *ChannelLabel = nullptr;
    SuperTextField *ChannelField = nullptr;
    QLabel *ModeLabel = nullptr;
    SuperPopupMenu *ModeMenu = nullptr;
    QLabel *RangeLabel = nullptr;
    SuperTextField *RangeLowField = nullptr;
    QLabel *RangeThruLabel = nullptr;
    SuperTextField *RangeHighField = nullptr;
    QLabel *RulesLabel = nullptr;
    QLabel *NoRulesLabel = nullptr;
    SuperPushButton *RuleAddFirstButton = nullptr;
    QLabel *SubmasterLabel = nullptr;
    SuperTextField *SubmasterField = nullptr;
    SuperCheckbox *SubmasterInvertCheckbox = nullptr;
    QLabel *ActionLabel = nullptr;
    QVScriptButton *ActionButton = nullptr;
    QLabel *DelayLabel = nullptr;
    SuperTextField *DelayField = nullptr;
    QLabel *DelayLabel2 = nullptr;

    RuleRows mRuleRows{this};
    platform::ControlSet<QVRuleView> &RuleViewTemplate = mRuleRows.Views;
    platform::ControlSet<SuperSpriteButton> &RuleAddButtonTemplate = mRuleRows.AddButtons;
    platform::ControlSet<SuperSpriteButton> &RuleDeleteButtonTemplate = mRuleRows.DeleteButtons;
    platform::ControlSet<QLabel> &UnreadableRule = mRuleRows.Unreadable;

signals:
    // The trigger changed; refresh asks the page to show it again.
    void DataChanged(const std::shared_ptr<Resource> &trig, bool refresh);
    void SizeChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void CreateControls();
    // Writes the fields; unless forced, only those that read another value, so that a field being
    // typed into keeps what the user typed.
    void Fill(const std::shared_ptr<DMXTrigResource> &trig, bool force);
    void ShowRules(const DMXTrigResource &trig);
    void PlaceRows();
    void RaiseDataChanged(bool refresh);

    void NameField_TextChange();
    void NumberField_TextChange();
    void ModeMenu_UserChanged();
    void ChannelField_TextChange();
    void RangeLowField_TextChange();
    void RangeHighField_TextChange();
    void SubmasterField_TextChange();
    void SubmasterInvertCheckbox_UserChanged();
    void DelayField_TextChange();
    void ActionButton_UserChanged();
    void RuleViewTemplate_UserChanged(int index, bool flag);

    // The rule texts the rows were made from: a showing with the same texts keeps its rows, so an
    // edit elsewhere does not make every rule editor anew.
    QStringList mShownRules;
    bool mRowsMade = false;
    bool mBuilding = false;
};
