/*
 * Presents the radio buttons it parents as one value, searching the window afresh for each read or
 * write. Event_Open connects the buttons it finds at that moment, and a user's choice then travels
 * through HandleUserSelected to UserChanged.
 */
#include "controls/SuperRadioGroup.h"

#include "controls/SuperRadioButton.h"
#include "platform/WindowControls.h"

SuperRadioGroup::SuperRadioGroup(QWidget *parent) : platform::Canvas(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QList<SuperRadioButton *> SuperRadioGroup::Buttons() const
{
    QList<SuperRadioButton *> buttons;
    QWidget *window = platform::WindowControls::WindowOf(this);
    for (QWidget *control : platform::WindowControls::ControlsOf(window)) {
        auto *button = qobject_cast<SuperRadioButton *>(control);
        if (button && platform::WindowControls::ParentControl(button) == this)
            buttons.append(button);
    }
    return buttons;
}

int64_t SuperRadioGroup::value() const
{
    for (SuperRadioButton *button : Buttons())
        if (button->selected())
            return button->selectedValue;
    return -1;
}

// Stops at the first match, so of two buttons with the same selectedValue only the earlier is
// turned on. A value no button carries switches them off one by one. UserChanged stays silent,
// because selected() mutes the button's action.
void SuperRadioGroup::value(int64_t v)
{
    for (SuperRadioButton *button : Buttons()) {
        if (button->selectedValue != v) {
            button->selected(false);
            continue;
        }
        button->selected(true);
        return;
    }
}

void SuperRadioGroup::HandleUserSelected(SuperRadioButton *)
{
    emit UserChanged();
}

void SuperRadioGroup::Event_Open()
{
    for (SuperRadioButton *button : Buttons())
        connect(button, &SuperRadioButton::UserSelected, this, [this, button] { HandleUserSelected(button); });
}

