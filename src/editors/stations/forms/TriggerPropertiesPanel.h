#pragma once
#include <QColor>
#include <QList>
#include <QLabel>
#include <QPointer>
#include <functional>
#include <memory>

#include "controls/SuperSpriteButton.h"
#include "controls/rules/QVRuleView.h"
#include "device/SystemStatusObserver.h"
#include "editors/stations/forms/StationObjectPanel.h"
#include "model/TriggerResource.h"
#include "panels/FaceLink.h"
#include "panels/RuleRows.h"
#include "platform/ControlSet.h"

class CollapseGroup;
class RequestOutcome;
class ColorPropertyButton;
class SuperPushButton;
namespace platform {
class BevelButton;
}

// One button or contact of a station: number, name, indicator colours, its quick action and, for a
// rule-list trigger, its rules, a rule editor a rule. Colours are previewed on the device as they are
// chosen, and the Test button presses and releases the trigger on the device while the window edits
// the running show. A press sent is always released, also when the button goes away while held; its
// release follows the press's outcome, and none follows a press that was never sent.
class TriggerPropertiesPanel : public StationObjectPanel, public SystemStatusObserver {
    Q_OBJECT
public:
    explicit TriggerPropertiesPanel(StationFormHost *host = nullptr, QWidget *parent = nullptr);
    ~TriggerPropertiesPanel() override;

    static constexpr int kDesignWidth = 364;
    static constexpr int kDesignHeight = 317;

    void CopyToFields(const QVariant &data, bool refresh) override;
    void DoApply() override;
    void DoRevert() override;

    // SystemStatusObserver: the Test button shows only while the window edits the running show.
    void SystemStatusChanged(SystemStatus status, bool isActive) override;

    static QString GetColorNameForIndex(int64_t index);
    static bool IsValueNeededForFunction(uint8_t fn);
    // The rules a new row starts from, for a button (111) or a contact (112).
    static QString NewRuleText(int64_t code);
    static QString NewStateText(int64_t code);

    std::shared_ptr<TriggerResource> mTrigger;
    QList<QColor> mOriginalColors;
    bool mRulesVisible = false;
    // Set from the page before each showing.
    bool allowButtonRenumber = false;
    int64_t pageID = 0;
    int64_t resID = 0;
    int64_t stationID = 0;
    // A rule view's wish to test a command; without an answer the device is asked directly.
    std::function<bool(const QString &script)> TestScript;

    QLabel *TitleLabel = nullptr;
    QLabel *NameLabel = nullptr;
    QLabel *NoRulesLabel = nullptr;
    SuperPushButton *RuleAddFirstButton = nullptr;
    QLabel *IndicatorLabel = nullptr;
    ColorPropertyButton *IndicatorColors = nullptr;
    platform::BevelButton *TestButton = nullptr;
    QLabel *ActionLabel = nullptr;
    QVRuleView *ActionView = nullptr;
    QLabel *NumberLabel = nullptr;
    SuperTextField *NumberField = nullptr;
    CollapseGroup *NumberGroup = nullptr;
    RuleRows mRuleRows{this};
    platform::ControlSet<QVRuleView> &RuleViewTemplate = mRuleRows.Views;
    platform::ControlSet<SuperSpriteButton> &RuleAddButtonTemplate = mRuleRows.AddButtons;
    platform::ControlSet<SuperSpriteButton> &RuleDeleteButtonTemplate = mRuleRows.DeleteButtons;
    platform::ControlSet<QLabel> &UnreadableRule = mRuleRows.Unreadable;

    void AddRule(int64_t position);
    void AddState(int64_t position);
    void DeleteRule(int64_t row);
    // The press the Test button sent and has not released yet; empty when none.
    QString PendingRelease() const { return mPress ? mPress->command : QString(); }

signals:
    void SizeChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void CreateControls();
    void PopulateUIWithData();
    int LayoutControlsAndReturnHeight();
    void TakeHostState();
    QString TestCommand() const;
    void SendRelease();
    // A press the Test button sent, shared with its command so that the release outlives the panel.
    struct TestPress {
        FaceLink<DeviceCommands> device;
        QString command; // without " PRESS"
        QPointer<QObject> window;
        bool ended = false;
        bool sent = true; // false once it ended without going
        bool releaseOwed = false;
    };
    static void PressEnded(const std::shared_ptr<TestPress> &press, const RequestOutcome &outcome);
    static void Release(const TestPress &press);
    bool AnswerTestScript(const QString &script);
    void InsertRule(int64_t position, const QString &text);

    void NameField_TextChange();
    void NumberField_TextChange();
    void IndicatorColors_UserChanged();
    bool TestButton_MouseDown(int x, int y);
    bool TestButton_MouseUp(int x, int y);
    void ActionView_UserChanged(bool relayout);
    void RuleViewTemplate_UserChanged(int index, bool relayout);
    void RuleAddButtonTemplate_Action(int index);

    // Registered with this device as a status observer.
    FaceLink<DeviceStatus> mObserved;
    // The press sent, until its release is sent or owed.
    std::shared_ptr<TestPress> mPress;
};
