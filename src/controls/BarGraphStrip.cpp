/*
 * Keeps a BarGraphControl sized to its segments and scrolled to its value. A new segment count or
 * a resize runs FitBar, which sizes the bar and then calls ShowValue; a change of value calls
 * ShowValue alone.
 */
#include "controls/BarGraphStrip.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

#include "controls/BarGraphControl.h"

namespace {
constexpr int barHeight = 48;
} // namespace

BarGraphStrip::BarGraphStrip(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mBar = new BarGraphControl;
    setWidget(mBar);
    connect(mBar, &BarGraphControl::ValueChanged, this, &BarGraphStrip::ShowValue);
    FitBar();
}

void BarGraphStrip::SetSegments(int64_t count)
{
    // segments is a plain field that triggers nothing by itself, so FitBar has to follow.
    mBar->segments = count;
    FitBar();
}

int BarGraphStrip::StripHeight() const
{
    return barHeight + horizontalScrollBar()->sizeHint().height();
}

void BarGraphStrip::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    FitBar();
}

void BarGraphStrip::FitBar()
{
    // The box's whole width, not the viewport's: the scroll bar lies below the bar, never beside it.
    const int width = std::max(this->width(), mBar->NeededWidth());
    if (mBar->size() != QSize(width, barHeight)) {
        mBar->resize(width, barHeight);
        mBar->update();
    }
    ShowValue();
}

void BarGraphStrip::ShowValue()
{
    if (mBar->segments < 1 || mBar->value() < 0)
        return;
    // The value can lie past the last segment after the count has dropped, so the last one is
    // shown then.
    const QRect segment = mBar->SegmentRect(std::min(mBar->value(), mBar->segments - 1));
    // Half the segment plus 12 keeps all of it in view with a little of its neighbour: a width of
    // 26 asks for 25 pixels each side of the centre.
    ensureVisible(segment.center().x(), barHeight / 2, segment.width() / 2 + 12, 0);
}
