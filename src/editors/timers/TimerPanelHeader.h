#pragma once
#include <memory>

#include "editors/timers/TimerPane.h"

class QLabel;
class SuperCheckbox;
class SuperSeparator;
class SuperTextField;

// The top pane of the Timers page: a timer's number, name and enabled state. A pending new number is
// shown in place of the stored one.
class TimerPanelHeader : public TimerPane {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 580;
    static constexpr int kDesignHeight = 113;

    explicit TimerPanelHeader(QWidget *parent = nullptr);
    ~TimerPanelHeader() override;

    // ResourceViewDelegate.
    void ClearFields() override;
    void FocusPanel() override;

    void PopulateUIWithData(const std::shared_ptr<TimerResource> &timer) override;

    QLabel *Label1 = nullptr;
    SuperTextField *NameField = nullptr;
    SuperCheckbox *EnabledCheckbox = nullptr;
    QLabel *Label2 = nullptr;
    SuperSeparator *SuperSeparator1 = nullptr;
    QLabel *Label3 = nullptr;
    SuperTextField *NumberField = nullptr;

private:
    void CreateControls();
    void NameField_TextChange();
    void EnabledCheckbox_UserChanged();
    void NumberField_TextChange();
};
