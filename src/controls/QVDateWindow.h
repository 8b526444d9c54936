#pragma once
#include <QList>
#include <cstdint>

#include "platform/PopupWindow.h"

class QLabel;
class SuperPushButton;
namespace platform {
class BevelButton;
class CheckBox;
class PopupMenu;
}

// The popup in which one date-pattern mask of a timer is edited: one check box per item, a Select
// menu of ready-made sets and, for days of the week, the week-of-the-month ordinal. It reports the
// whole mask once (OK, or a click elsewhere while OK is enabled), then raises Closing and closes.
class QVDateWindow : public platform::PopupWindow {
    Q_OBJECT
public:
    // kind: 0 days of the week, 1 months, 2 days of the month, 3 years. Opens below anchor.
    QVDateWindow(QWidget *anchor, int64_t kind, uint32_t mask);
    ~QVDateWindow() override;

    // Pattern bit n is 0x80000000 >> n; bits of 32 and more are never set.
    static bool BitTest(uint32_t value, int64_t n);
    static void BitSet(uint32_t &value, int64_t n, bool on);

    uint32_t mDate = 0;
    int64_t mDateType = 0;
    uint8_t Date_Byte1() const { return uint8_t((mDate >> 8) & 0xFF); }
    void Date_Byte1(uint8_t value) { mDate = (mDate & ~0xFF00u) | (uint32_t(value) << 8); }

    SuperPushButton *OKButton() const { return mOKButton; }
    SuperPushButton *CancelButton() const { return mCancelButton; }
    // The item boxes in item order; index 0 is the first item (the template is not among them).
    platform::CheckBox *CheckboxTemplate(int index) const { return mBoxes.value(index); }
    int BoxCount() const { return int(mBoxes.size()); }
    platform::BevelButton *SelectButton() const { return mSelectButton; }
    platform::PopupMenu *FrequencyPopupMenu() const { return mFrequencyPopupMenu; }
    QLabel *FrequencyLabel() const { return mFrequencyLabel; }

signals:
    void ChangeDate(quint32 mask);

protected:
    void Event_Deactivate() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void OKButton_Action();
    void CancelButton_Action();
    void CheckboxTemplate_Action(int index);
    void SelectButton_Action();
    void FrequencyPopupMenu_Change();

    void BuildUI(int64_t kind, uint32_t mask);
    void EnableOKButton();
    void PopulateMenu(const QString &rows);
    void SetControlValues();
    void SetPopupValue();
    int64_t FirstBit() const;

    int64_t mDisablePopupChanges = 0;
    SuperPushButton *mOKButton = nullptr;
    SuperPushButton *mCancelButton = nullptr;
    platform::CheckBox *mTemplate = nullptr;
    QList<platform::CheckBox *> mBoxes;
    platform::BevelButton *mSelectButton = nullptr;
    platform::PopupMenu *mFrequencyPopupMenu = nullptr;
    QLabel *mFrequencyLabel = nullptr;
};
