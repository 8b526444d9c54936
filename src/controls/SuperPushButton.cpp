/*
 * Passes the platform's open event on to listeners as the Open signal.
 */
#include "controls/SuperPushButton.h"

SuperPushButton::SuperPushButton(const QString &text, QWidget *parent) : platform::PushButton(text, parent) {}

void SuperPushButton::Event_Open()
{
    emit Open();
}
