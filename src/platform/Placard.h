#pragma once
#include "platform/Canvas.h"

// The framework's placard: a framed box that groups the controls laid over it. It draws its face and
// a one-pixel frame and takes no input.
namespace platform {

class Placard : public Canvas {
    Q_OBJECT
public:
    explicit Placard(QWidget *parent = nullptr);

    QColor face = QColor(0xF7, 0xF7, 0xF7);
    QColor frame = QColor(0xB4, 0xB4, 0xB4);

protected:
    void Paint(Graphics &g) override;
};

} // namespace platform
