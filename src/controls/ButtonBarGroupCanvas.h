#pragma once
#include <QPointer>

#include "platform/Canvas.h"

class ButtonBarGroup;

// Draws a button bar group as one rounded box cut into equal segments and applies the group's Mode
// to presses; all state lives in the group and its actions. Does nothing until the group links it.
class ButtonBarGroupCanvas : public platform::Canvas {
    Q_OBJECT
public:
    explicit ButtonBarGroupCanvas(QWidget *parent = nullptr);

    QPointer<ButtonBarGroup> ParentGroup;

    // The segment under x; -1 for none (also for an ItemWidth of 0 or less).
    int HitTest(int x) const;

protected:
    bool MouseDown(int x, int y) override;
    void MouseExit() override;
    void MouseMove(int x, int y) override;
    void MouseUp(int x, int y) override;
    void Paint(platform::Graphics &g) override;
};
