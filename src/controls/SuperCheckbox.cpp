#include "controls/SuperCheckbox.h"

#include <QKeyEvent>

SuperCheckbox::SuperCheckbox(const QString &text, QWidget *parent) : platform::CheckBox(text, parent) {}

void SuperCheckbox::selected(bool value)
{
    ++mDisableActionEvents;
    SetValue(value);
    --mDisableActionEvents;
}

void SuperCheckbox::Event_Action()
{
    if (mDisableActionEvents <= 0 && Value() != mPreviousValue)
        emit UserChanged();
}

bool SuperCheckbox::Event_MouseDown(int, int)
{
    mPreviousValue = Value();
    return false;
}

void SuperCheckbox::keyPressEvent(QKeyEvent *event)
{
    // A toggle by the space bar is the user's too; without this only the first would be reported.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        mPreviousValue = Value();
    platform::CheckBox::keyPressEvent(event);
}
