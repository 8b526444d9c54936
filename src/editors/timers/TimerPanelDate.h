#pragma once
#include <cstdint>
#include <memory>

#include "editors/timers/TimerPane.h"

class QLabel;
class QVDateButton;
class SuperPopupMenu;

// The bottom pane of the Timers page: on which days a timer is active (every day, between two dates,
// or on day patterns). Every edit goes straight into the timer the page handed over and DataChanged
// tells the page. The hints keep the values of the kinds not chosen, so switching the type away and
// back during one showing brings them again.
class TimerPanelDate : public TimerPane {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 580;
    static constexpr int kDesignHeight = 196;
    // The id of the blank row of the month, day and year menus.
    static constexpr int64_t kBlankRow = 9999;

    explicit TimerPanelDate(QWidget *parent = nullptr);
    ~TimerPanelDate() override;

    // ResourceViewDelegate.
    void ClearFields() override;
    // The date pane takes no focus of its own.
    void FocusPanel() override {}

    void PopulateUIWithData(const std::shared_ptr<TimerResource> &timer) override;

    int64_t mDOTWHint = 254;
    int64_t mMonthsHint = 0xFFF0;
    int64_t mDaysHint = 0xFFFFFFFE;
    int64_t mYearsHint = 0xFFFFFFFF;
    int64_t mDay1MonthHint = 0;
    int64_t mDay1DayHint = 0;
    int64_t mDay1YearHint = 0xFFFFFFFF;
    int64_t mDay2MonthHint = 11;
    int64_t mDay2DayHint = 30;
    int64_t mDay2YearHint = 0xFFFFFFFF;

    QLabel *Label1 = nullptr;
    QLabel *DaysLabel = nullptr;
    SuperPopupMenu *DaysMenu = nullptr;
    QLabel *Day1Label = nullptr;
    SuperPopupMenu *Day1MonthMenu = nullptr;
    SuperPopupMenu *Day1DayMenu = nullptr;
    SuperPopupMenu *Day1YearMenu = nullptr;
    QLabel *Day2Label = nullptr;
    SuperPopupMenu *Day2MonthMenu = nullptr;
    SuperPopupMenu *Day2DayMenu = nullptr;
    SuperPopupMenu *Day2YearMenu = nullptr;
    QLabel *DOTW_Label = nullptr;
    QVDateButton *DOTW_Picker = nullptr;
    QLabel *Month_Label = nullptr;
    QVDateButton *Month_Picker = nullptr;
    QLabel *Day_Label = nullptr;
    QVDateButton *Day_Picker = nullptr;
    QLabel *Year_Label = nullptr;
    QVDateButton *Year_Picker = nullptr;

protected:
    void HintsFromTimer() override;

private:
    void CreateControls();

    void DaysMenu_UserChanged();
    void Day1MonthMenu_UserChanged();
    void Day1DayMenu_UserChanged();
    void Day1YearMenu_UserChanged();
    void Day2MonthMenu_UserChanged();
    void Day2DayMenu_UserChanged();
    void Day2YearMenu_UserChanged();
    void DOTW_Picker_UserChanged();
    void Month_Picker_UserChanged();
    void Day_Picker_UserChanged();
    void Year_Picker_UserChanged();

    void ResetHints();
};
