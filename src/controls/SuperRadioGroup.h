#pragma once
#include <cstdint>

#include "platform/Canvas.h"

class SuperRadioButton;

// Holds the SuperRadioButtons whose parent it is and offers their choice as one value: the
// selectedValue of the button that is on, -1 when none is. It keeps no list: the buttons are found
// again, in window order, on every call.
class SuperRadioGroup : public platform::Canvas {
    Q_OBJECT
public:
    explicit SuperRadioGroup(QWidget *parent = nullptr);

    int64_t value() const;
    void value(int64_t v);

public slots:
    virtual void HandleUserSelected(SuperRadioButton *button);

signals:
    void UserChanged();

protected:
    virtual void Event_Open();
    void Open() override { Event_Open(); }

private:
    QList<SuperRadioButton *> Buttons() const;
};
