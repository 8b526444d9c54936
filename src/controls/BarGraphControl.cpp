/*
 * Draws the numbered row and turns presses and drags into a picked index. SegmentRect holds the
 * geometry that hit testing, painting and TextsDrawn share, so a change there moves them together.
 * A press on a segment starts a drag, MouseDrag follows the pointer while it lasts, and MouseUp
 * ends it. Press and drag hand a new index to SetValue, which caps it at mlimitIndex and emits
 * ValueChanged before UserChanged goes out.
 */
#include "controls/BarGraphControl.h"

#include <QImage>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "platform/Colors.h"

namespace {
constexpr int segmentTop = 12;
constexpr int segmentHeight = 24;
// Below this segment width the numbers take the smaller face.
constexpr int smallLabelBelow = 18;
} // namespace

BarGraphControl::BarGraphControl(QWidget *parent) : platform::Canvas(parent) {}

void BarGraphControl::SetValue(int64_t value)
{
    // The cap comes before the comparison, so asking for 7 when value and limit are both 3 counts
    // as no change and emits nothing. Only the upper end is capped.
    if (mlimitIndex < value)
        value = mlimitIndex;
    if (value == mValue)
        return;
    mValue = value;
    // A slot on ValueChanged may delete this control; the guarded pointer then turns null and
    // update() is skipped.
    QPointer<BarGraphControl> self(this);
    emit ValueChanged();
    if (self)
        update();
}

void BarGraphControl::SetLimitIndex(int64_t limit)
{
    mlimitIndex = limit;
    if (limit < mValue)
        mValue = limit;
    update();
}

QRect BarGraphControl::SegmentRect(int64_t index) const
{
    if (segments < 1)
        return {};
    const float w = float(width() / double(segments));
    const int left = int(std::trunc(double(w) * double(index)));
    const int right = int(std::trunc(double(w) * double(index + 1)));
    // Every segment but the last reaches one pixel into its neighbour, so that their outlines
    // share a column. At width 100 with 4 segments, segment 0 is 0 to 26 and segment 1 starts at
    // 25; the last is 75 to 100.
    const int extra = index == segments - 1 ? 0 : 1;
    return QRect(left, segmentTop, right - left + extra, segmentHeight);
}

int64_t BarGraphControl::FindSegmentForXY(int x, int y) const
{
    if (y < 0 || y > height())
        return -1;
    for (int64_t i = 0; i < segments; ++i) {
        // Neighbours overlap, so the search order decides: at width 100 with 4 segments, x 25 and
        // 26 still go to segment 0.
        const QRect r = SegmentRect(i);
        if (r.left() <= x && x <= r.left() + r.width())
            return i;
    }
    return -1;
}

void BarGraphControl::SetLabelFont(platform::Graphics &g, int segmentWidth)
{
    if (segmentWidth < smallLabelBelow) {
        g.SetTextFont(QStringLiteral("Helvetica Neue"));
        g.SetTextSize(9);
    } else {
        g.SetTextFont(QStringLiteral("SmallSystem"));
        g.SetTextSize(10);
    }
    g.SetBold(true);
}

int BarGraphControl::NeededWidth() const
{
    if (segments < 1)
        return 0;
    // A one-pixel image gives Graphics something to measure text on outside a paint.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Digits share one width, so the highest number is the widest. A segment's pitch p leaves at
    // least p - 1 pixels inside its outline: the number, and a clear pixel on either side.
    const QString widest = QString::number(segments);
    const auto pitchIn = [&](int segmentWidth) {
        platform::Graphics g(&scratch);
        SetLabelFont(g, segmentWidth);
        return int(std::ceil(g.TextWidth(widest))) + 3;
    };
    // Measured in the smaller face first. A number 14 pixels wide gives pitch 17, so the first
    // segment would be 18 wide and get the larger face, which then has to be measured as well.
    int pitch = pitchIn(0);
    // The first segment is one pixel wider than the pitch; at 18 the larger face is drawn.
    if (pitch + 1 >= smallLabelBelow)
        pitch = std::max(pitch, pitchIn(smallLabelBelow));
    // The product is 64-bit and is capped at Qt's largest widget size before it is narrowed to
    // int.
    return int(std::min<int64_t>(segments * pitch, QWIDGETSIZE_MAX));
}

QList<platform::DrawnText> BarGraphControl::TextsDrawn() const
{
    QList<platform::DrawnText> texts;
    if (segments < 1)
        return texts;
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    platform::Graphics g(&scratch);
    // The first segment's width picks the face for the whole row, as in Paint, so the measured
    // widths match the drawn ones.
    SetLabelFont(g, SegmentRect(0).width());
    for (int64_t i = 0; i < segments; ++i) {
        const QString label = QString::number(i + 1);
        texts.append({label, int(std::ceil(g.TextWidth(label))), SegmentRect(i).width() - 2});
    }
    return texts;
}

QPolygon BarGraphControl::PolygonDownArrow(const QRect &r)
{
    // The arrow is 10 pixels wide whatever the segment's width, centred on it: for left 0 and
    // width 26 it runs from 8 to 18 with its tip at 13.
    const double c = r.left() + r.width() / 2.0;
    return QPolygon({QPoint(int(c - 5), r.top()), QPoint(int(c + 5), r.top()), QPoint(int(c), r.top() + r.height())});
}

QPolygon BarGraphControl::PolygonUpArrow(const QRect &r)
{
    const double c = r.left() + r.width() / 2.0;
    return QPolygon({QPoint(int(c - 5), r.top() + r.height()), QPoint(int(c + 5), r.top() + r.height()),
                     QPoint(int(c), r.top())});
}

bool BarGraphControl::MouseDown(int x, int y)
{
    const int64_t seg = FindSegmentForXY(x, y);
    if (seg >= 0) {
        mDragging = true;
        mHighlighted = true;
        const int64_t old = mValue;
        QPointer<BarGraphControl> self(this);
        // Pressing the segment already picked still starts a drag and highlights it, but emits
        // neither signal.
        if (seg != old) {
            SetValue(seg);
            if (self)
                emit UserChanged();
        }
        if (self)
            update();
    }
    return true;
}

void BarGraphControl::MouseDrag(int x, int y)
{
    if (!mDragging)
        return;
    const int64_t old = mValue;
    int64_t seg = FindSegmentForXY(x, y);
    // Off the segments, a drag keeps the last value, and it picks up again when the pointer
    // returns.
    if (seg == -1)
        seg = old;
    if (seg != old) {
        QPointer<BarGraphControl> self(this);
        SetValue(seg);
        if (self)
            emit UserChanged();
    }
}

void BarGraphControl::MouseUp(int, int)
{
    if (!mDragging)
        return;
    mDragging = false;
    mHighlighted = false;
    update();
}

void BarGraphControl::Paint(platform::Graphics &g)
{
    if (segments < 1)
        return;
    SetLabelFont(g, SegmentRect(0).width());
    g.SetDrawingColor(QColor(0xF2, 0xF2, 0xF2));
    g.FillRect(0, 0, g.Width(), g.Height());
    // Painted from right to left, so on a shared column the lower-numbered segment lies on top, in
    // line with FindSegmentForXY.
    for (int64_t i = segments - 1; i >= 0; --i) {
        const QRect r = SegmentRect(i);
        const double brightness = mHighlighted && i == mValue ? 0.75 : 1.0;
        const bool selectable = i <= mlimitIndex;
        g.SetDrawingColor(selectable ? platform::ColorFromHSV(0.3333, i == mValue ? 1.0 : 0.25, brightness)
                                     : platform::ColorFromHSV(0, 0, 0.9 * brightness));
        g.FillRect(r.left(), r.top(), r.width(), r.height());
        g.SetDrawingColor(selectable ? QColor(0, 0, 0) : platform::ColorFromRGBT(0, 0, 0, 192));
        g.DrawRect(r.left(), r.top(), r.width(), r.height());
        const QString label = QString::number(i + 1);
        const double c = r.left() + r.width() / 2.0;
        g.DrawText(label, std::round(c - g.TextWidth(label) / 2), r.top() + (r.height() - g.TextHeight()) / 2 + g.TextAscent());
    }
    // No colour is set for the arrows: they take the last one set in the loop, the outline of
    // segment 0, which is black while mlimitIndex is 0 or more.
    QRect r = SegmentRect(mValue);
    r.setHeight(12);
    r.translate(0, -12);
    g.FillPolygon(QPolygonF(PolygonDownArrow(r)));
    // The first arrow fills the 12 pixels above the segments; 36 is segmentTop plus segmentHeight,
    // so the second starts right below them and ends at 48.
    r.translate(0, 36);
    g.FillPolygon(QPolygonF(PolygonUpArrow(r)));
}
