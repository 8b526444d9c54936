#pragma once
#include "platform/PushButton.h"

// The program's push button: passes its open notification on as Open.
class SuperPushButton : public platform::PushButton {
    Q_OBJECT
public:
    explicit SuperPushButton(const QString &text = {}, QWidget *parent = nullptr);

protected:
    void Event_Open() override;
};
