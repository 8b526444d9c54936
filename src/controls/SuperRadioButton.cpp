#include "controls/SuperRadioButton.h"

#include <QKeyEvent>

SuperRadioButton::SuperRadioButton(const QString &text, QWidget *parent) : platform::RadioButton(text, parent) {}

void SuperRadioButton::selected(bool value)
{
    ++mDisableActionEvents;
    SetValue(value);
    --mDisableActionEvents;
}

void SuperRadioButton::Event_Action()
{
    if (mDisableActionEvents <= 0 && !mPreviousValue && Value())
        emit UserSelected();
}

bool SuperRadioButton::Event_MouseDown(int, int)
{
    mPreviousValue = Value();
    return false;
}

void SuperRadioButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        mPreviousValue = Value();
    platform::RadioButton::keyPressEvent(event);
}

void SuperRadioButton::focusInEvent(QFocusEvent *event)
{
    // The arrow keys move the focus to a sibling and turn it on: that is the user's choice too.
    mPreviousValue = Value();
    platform::RadioButton::focusInEvent(event);
}
