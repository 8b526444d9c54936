#pragma once
#include "platform/Canvas.h"

// A light blue frame 3 pixels wide along the control's edges, laid behind a list that has the focus.
class FocusRing : public platform::Canvas {
    Q_OBJECT
public:
    explicit FocusRing(QWidget *parent = nullptr);

protected:
    void Paint(platform::Graphics &g) override;
};
