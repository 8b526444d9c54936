#pragma once
#include <QColor>

#include "platform/Canvas.h"

// A horizontal level meter: equal segments lit from the left while the value passes their upper edge.
class SegmentedBarGraph : public platform::Canvas {
    Q_OBJECT
public:
    explicit SegmentedBarGraph(QWidget *parent = nullptr);

    double minimum() const { return mMinimum; }
    void minimum(double value);
    double maximum() const { return mMaximum; }
    void maximum(double value);
    int segments() const { return mSegments; }
    // Recomputes the segment width from the present width.
    void segments(int count);
    float value() const { return mValue; }
    void value(float level);

    // Plain fields; set border before the control opens, since it does not recompute the width.
    bool border = false;
    QColor onColor = QColor(0x00, 0xDD, 0x22);
    QColor offColor = QColor(0x18, 0x18, 0x18);

    int SegmentWidth() const { return mSegmentWidth; }

protected:
    void Open() override;
    void Paint(platform::Graphics &g) override;

private:
    void CalcSegmentWidth();

    double mMinimum = 0.0;
    double mMaximum = 1.0;
    int mSegments = 32;
    float mValue = 0.0f;
    int mSegmentWidth = 0;
};
