#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "editors/timers/TimerPane.h"

class CollapseGroup;
class QLabel;
class QVHourlyScheduleButton;
class QVScriptButton;
class SuperPopupMenu;
class SuperRadioButton;
class SuperRadioGroup;
class SuperSeparator;
class SuperTextField;

// The middle pane of the Timers page: when a timer fires and what it runs. Rows a timer's type does
// not use fold away in bands, so the pane's height follows the timer shown. The hints remember, per
// kind of time, the last value shown or typed, so switching a menu away and back brings it again.
class TimerPanelTime : public TimerPane {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 580;
    static constexpr int kDesignHeight = 277;
    // One folding row.
    static constexpr int kBandHeight = 32;

    // TypeMenu ids.
    static constexpr int64_t kTypeSingle = 0;
    static constexpr int64_t kTypeOnOff = 1;
    static constexpr int64_t kTypeRepeating = 2;
    static constexpr int64_t kTypeHourly = 3;

    explicit TimerPanelTime(QWidget *parent = nullptr);
    ~TimerPanelTime() override;

    // ResourceViewDelegate.
    void ClearFields() override;
    // The time pane takes no focus of its own.
    void FocusPanel() override {}

    void PopulateUIWithData(const std::shared_ptr<TimerResource> &timer) override;

    // Raised by either action button's test request: runs script on the device, answers whether it
    // went. Without a handler: false.
    std::function<bool(QWidget *pane, const QString &script)> TestScript;

    int64_t mOnTimeHint = 0;
    int64_t mOnOffsetHint = 0;
    int64_t mOffTimeHint = 0;
    int64_t mOffDurationHint = 0;
    int64_t mOffOffsetHint = 0;
    int64_t mOffTypeHint = 0;

    QLabel *HeaderLabel = nullptr;
    QLabel *TypeLabel = nullptr;
    SuperPopupMenu *TypeMenu = nullptr;

    QLabel *Time1Label = nullptr;
    SuperPopupMenu *Time1Menu = nullptr;
    SuperTextField *Time1HourField = nullptr;
    SuperTextField *Time1MinuteField = nullptr;
    QLabel *Time1ColonLabel2 = nullptr;
    SuperTextField *Time1SecondField = nullptr;
    SuperTextField *Time1OffsetField = nullptr;
    QLabel *Time1ColonLabel1 = nullptr;
    QLabel *Time1OffsetLabel = nullptr;
    SuperRadioGroup *Time1RadioGroup = nullptr;
    SuperRadioButton *Time1RadioAM = nullptr;
    SuperRadioButton *Time1RadioPM = nullptr;

    CollapseGroup *Time1ActionGroup = nullptr;
    QLabel *Time1ActionLabel = nullptr;
    QVScriptButton *Time1Action = nullptr;

    CollapseGroup *Time2Group = nullptr;
    QLabel *Time2Label = nullptr;
    SuperPopupMenu *Time2Menu = nullptr;
    SuperTextField *Time2HourField = nullptr;
    SuperTextField *Time2OffsetField = nullptr;
    SuperTextField *Time2MinuteField = nullptr;
    QLabel *Time2ColonLabel2 = nullptr;
    SuperTextField *Time2SecondField = nullptr;
    QLabel *Time2ColonLabel1 = nullptr;
    QLabel *Time2OffsetLabel = nullptr;
    QLabel *Time2HMSLabel = nullptr;
    SuperRadioGroup *Time2RadioGroup = nullptr;
    SuperRadioButton *Time2RadioAM = nullptr;
    SuperRadioButton *Time2RadioPM = nullptr;

    CollapseGroup *RepeatSecondsGroup = nullptr;
    QLabel *RepeatSecondsLabel = nullptr;
    QLabel *RepeatSecondsCaption1 = nullptr;
    SuperTextField *RepeatSecondsField = nullptr;
    QLabel *RepeatSecondsCaption = nullptr;

    CollapseGroup *HourlyScheduleGroup = nullptr;
    QLabel *ScheduleLabel = nullptr;
    QVHourlyScheduleButton *HourlyScheduleButton = nullptr;

    CollapseGroup *Time2ActionGroup = nullptr;
    QLabel *Time2ActionLabel = nullptr;
    QVScriptButton *Time2Action = nullptr;

    SuperSeparator *FooterSeparator = nullptr;

protected:
    void HintsFromTimer() override;

private:
    void CreateControls();

    void Time1RadioGroup_UserChanged();
    void Time1OffsetField_TextChange();
    void Time2OffsetField_TextChange();
    void Time2Menu_UserChanged();
    void Time2HourField_TextChange();
    void Time2MinuteField_TextChange();
    void Time2SecondField_TextChange();
    void Time1Menu_UserChanged();
    void Time1HourField_TextChange();
    void Time1MinuteField_TextChange();
    void Time1SecondField_TextChange();
    void TypeMenu_UserChanged();
    void Time2RadioGroup_UserChanged();
    void Time1Action_UserChanged();
    bool Time1Action_TestScript(const QString &script);
    void Time2Action_UserChanged();
    bool Time2Action_TestScript(const QString &script);
    void RepeatSecondsField_TextChange();
    void HourlyScheduleButton_UserChanged();
};
