#pragma once
#include <QColor>
#include <cstdint>

#include "platform/Canvas.h"

// One level from 0 to 1 as a horizontal bar in a thin frame: green, yellow and red from their
// thresholds up, barColor below the green one.
class BarGraph : public platform::Canvas {
    Q_OBJECT
public:
    explicit BarGraph(QWidget *parent = nullptr);

    float value() const { return mValue; }
    // Not clamped; always repaints.
    void SetValue(float value);
    QColor barColor() const { return mBarColor; }
    void SetBarColor(const QColor &color);

    // Plain fields, shown at the next repaint. A border of 2 draws a double frame.
    int64_t border = 1;
    float levelGreen = 0.0f;
    float levelYellow = 0.6f;
    float levelRed = 0.85f;

    // The colour a value is drawn in.
    QColor ColorFor(float value) const;

protected:
    void Paint(platform::Graphics &g) override;

private:
    float mValue = 0;
    QColor mBarColor = QColor(0, 0, 0);
};
