#pragma once
#include "platform/BevelButton.h"

// One tab of a row of tabs: a click makes it the only selected tab button of its window (or
// container) and raises UserSelected when it was not selected already. Clicks do not flip the value.
class TabBevelButton : public platform::BevelButton {
    Q_OBJECT
public:
    explicit TabBevelButton(const QString &text = {}, QWidget *parent = nullptr);

signals:
    void UserSelected();

protected:
    void Event_Action() override;
};
