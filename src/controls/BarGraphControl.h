#pragma once
#include <QPolygon>
#include <QRect>
#include <cstdint>

#include "platform/Canvas.h"
#include "platform/DrawnTexts.h"

// A row of numbered segments of which the user picks one (value, bright green with two arrows);
// segments past limitIndex are grey and value never passes it. ValueChanged follows every change
// of value made through SetValue (user or owner), UserChanged every press or drag onto another
// segment. A lowered limit that pulls the value down raises nothing.
class BarGraphControl : public platform::Canvas, public platform::DrawnTexts {
    Q_OBJECT
public:
    explicit BarGraphControl(QWidget *parent = nullptr);

    // A plain field; fewer than 1 draws nothing and hits nothing.
    int64_t segments = 0;

    int64_t value() const { return mValue; }
    void SetValue(int64_t value);
    int64_t limitIndex() const { return mlimitIndex; }
    void SetLimitIndex(int64_t limit);

    QRect SegmentRect(int64_t index) const;
    // The first segment whose column (both edges included, the control's whole height) holds the
    // point; -1 for none.
    int64_t FindSegmentForXY(int x, int y) const;
    bool Highlighted() const { return mHighlighted; }

    // The least width at which every segment shows its number whole, with a clear pixel each side.
    int NeededWidth() const;
    // Each segment's number against the inside of its outline.
    QList<platform::DrawnText> TextsDrawn() const override;

signals:
    void ValueChanged();
    void UserChanged();

protected:
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    void Paint(platform::Graphics &g) override;

private:
    // The numbers' font for segments of segmentWidth: a smaller face below 18 pixels.
    static void SetLabelFont(platform::Graphics &g, int segmentWidth);
    static QPolygon PolygonDownArrow(const QRect &r);
    static QPolygon PolygonUpArrow(const QRect &r);

    int64_t mValue = 0;
    int64_t mlimitIndex = 0;
    bool mDragging = false;
    bool mHighlighted = false;
};
