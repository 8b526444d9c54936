#pragma once
#include "platform/Canvas.h"

// The framework's disclosure triangle: pointing right while closed, down while open. A click flips
// its value; every change of the value, by the user or by code, raises Action.
namespace platform {

class DisclosureTriangle : public Canvas {
    Q_OBJECT
public:
    explicit DisclosureTriangle(QWidget *parent = nullptr);

    bool Value() const { return mValue; }
    // Raises Action when the value changes.
    void SetValue(bool open);

signals:
    void Action();

protected:
    void Paint(Graphics &g) override;
    bool MouseDown(int x, int y) override;

private:
    bool mValue = false;
};

} // namespace platform
