#pragma once
#include <cstdint>

#include "platform/RadioButton.h"

// The program's radio button: UserSelected only when the user turned it on.
class SuperRadioButton : public platform::RadioButton {
    Q_OBJECT
public:
    explicit SuperRadioButton(const QString &text = {}, QWidget *parent = nullptr);

    bool selected() const { return Value(); }
    void selected(bool value);
    // What a SuperRadioGroup reports while this button is on.
    int64_t selectedValue = 0;

signals:
    void UserSelected();

protected:
    void Event_Action() override;
    bool Event_MouseDown(int x, int y) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int64_t mDisableActionEvents = 0;
    bool mPreviousValue = false;
};
