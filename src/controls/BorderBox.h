#pragma once
#include "platform/Canvas.h"

// A thin light-grey frame along its own edges, drawn behind a group of controls.
class BorderBox : public platform::Canvas {
    Q_OBJECT
public:
    explicit BorderBox(QWidget *parent = nullptr);

protected:
    void Paint(platform::Graphics &g) override;
};
