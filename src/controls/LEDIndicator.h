#pragma once
#include <QColor>
#include <QTimer>
#include <cstdint>

#include "platform/Canvas.h"

// One front-panel lamp, steady or flashing in one of four patterns stepped by its own 125 ms timer;
// it can decode one of the device's indicator bytes into a colour and a pattern.
class LEDIndicator : public platform::Canvas {
    Q_OBJECT
public:
    explicit LEDIndicator(QWidget *parent = nullptr);

    // The flag has no effect; the status view passes it for the power lamp.
    void SetFromPCBIndicatorValue(uint8_t value, bool power);
    // One flash step; timer is the timer that fired, nullptr when called directly.
    void TimerAction(QTimer *timer);

    // Plain fields: a change shows at the next step.
    QColor onColor = Qt::black;
    QColor offColor = Qt::black;
    uint8_t flashType = 0;

    QColor DrawnColor() const { return mColor; }
    int FlashStep() const { return mFlashStep; }
    QTimer *Timer() const { return mTimer; }
    // Whether flashType lights the lamp at step (0 to 7).
    static bool LitAt(uint8_t flashType, int step);

protected:
    void Open() override;
    void Close() override;
    void Paint(platform::Graphics &g) override;

private:
    QColor mColor = Qt::black;
    int mFlashStep = 0;
    QTimer *mTimer = nullptr;
};
