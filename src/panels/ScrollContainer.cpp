#include "panels/ScrollContainer.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/WindowControls.h"

namespace {
// The scrolling canvas; its container paints it.
class ScrollCanvasWidget : public platform::Canvas {
public:
    ScrollCanvasWidget(QWidget *parent, std::function<void(platform::Graphics &)> paint)
        : platform::Canvas(parent), mPaint(std::move(paint))
    {
    }

protected:
    void Paint(platform::Graphics &g) override { mPaint(g); }

private:
    std::function<void(platform::Graphics &)> mPaint;
};
} // namespace

ScrollContainer::ScrollContainer(QWidget *parent) : QWidget(parent)
{
    platform::WindowControls::MarkAsContainer(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    resize(300, 300);

    mScrollBarV = new QScrollBar(Qt::Vertical, this);
    mScrollBarV->setGeometry(284, 1, 15, 298);
    mScrollBarV->setRange(0, 0);
    mScrollBarV->setSingleStep(1);
    mScrollBarV->setPageStep(20);
    mScrollBarV->setTracking(true);
    platform::Anchors::Lock(mScrollBarV, platform::Anchors::Top | platform::Anchors::Right | platform::Anchors::Bottom);

    mScrollCanvas = new ScrollCanvasWidget(this, [this](platform::Graphics &g) { ScrollCanvas_Paint(g); });
    mScrollCanvas->setGeometry(1, 1, 283, 298);
    mScrollCanvas->setFocusPolicy(Qt::NoFocus);
    mScrollCanvas->setAttribute(Qt::WA_OpaquePaintEvent);
    platform::Anchors::Lock(mScrollCanvas, platform::Anchors::Left | platform::Anchors::Top |
                                               platform::Anchors::Right | platform::Anchors::Bottom);

    connect(mScrollBarV, &QScrollBar::valueChanged, this, [this] { ScrollBarV_ValueChanged(); });
}

ScrollContainer::~ScrollContainer() = default;

void ScrollContainer::contentHeight(int64_t height)
{
    mContentHeight = height;
    UpdateScrollBars();
    update();
}

bool ScrollContainer::scrollBarVisible() const
{
    return mScrollBarShown;
}

void ScrollContainer::scrollBarVisible(bool visible)
{
    if (scrollBarVisible() == visible)
        return;
    mScrollBarShown = visible;
    mScrollBarV->setVisible(visible);
    if (visible) {
        mScrollCanvas->resize(mScrollCanvas->width() - mScrollBarV->width(), mScrollCanvas->height());
    } else {
        contentHeight(0);
        mScrollCanvas->resize(mScrollCanvas->width() + mScrollBarV->width(), mScrollCanvas->height());
    }
}

void ScrollContainer::UpdateScrollBars()
{
    const int canvasHeight = mScrollCanvas->height();
    mScrollBarV->setMaximum(int(std::max<int64_t>(0, mContentHeight - canvasHeight)));
    mScrollBarV->setMinimum(0);
    const int page = int(std::ceil(canvasHeight * 0.9));
    mScrollBarV->setPageStep(page);
    mScrollBarV->setSingleStep(int(std::ceil(page * 0.1)));
}

void ScrollContainer::ScrollTo(int64_t value)
{
    // Only the difference moves: the picture and the embedded panels shift together.
    const int64_t delta = currentValue - value;
    currentValue = value;
    if (delta == 0)
        return;
    // The toolkit scrolls nothing of a canvas not shown yet, as when a hidden page is resized and
    // then shown: its panels are moved here instead, and the canvas is drawn whole when it shows.
    if (mScrollCanvas->isVisible()) {
        mScrollCanvas->scroll(0, int(delta));
        return;
    }
    for (QWidget *panel : mScrollCanvas->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        panel->move(panel->x(), panel->y() + int(delta));
}

void ScrollContainer::ScrollBarV_ValueChanged()
{
    ScrollTo(std::max(0, mScrollBarV->value()));
}

bool ScrollContainer::Event_MouseWheel(int, int, int, int deltaY)
{
    mScrollBarV->setValue(int(std::clamp<int64_t>(int64_t(mScrollBarV->value()) + deltaY, INT_MIN, INT_MAX)));
    ScrollTo(mScrollBarV->value());
    return true;
}

void ScrollContainer::wheelEvent(QWheelEvent *event)
{
    // Qt's delta is positive when the wheel turns away from the user; here positive moves towards
    // the end of the content.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() : event->pixelDelta();
    const QPointF at = event->position();
    if (Event_MouseWheel(int(at.x()), int(at.y()), -delta.x(), -delta.y()))
        event->accept();
    else
        event->ignore();
}

void ScrollContainer::EmbedPanel(QWidget *panel, int64_t left, int64_t top, bool grow)
{
    // Placed for the canvas's size of now: the canvas's controls follow a resize still pending first.
    platform::Anchors::FollowPendingResize(mScrollCanvas);
    scrollBarVisible(grow);
    panel->setParent(mScrollCanvas);
    panel->move(int(left), int(top - currentValue));
    panel->resize(mScrollCanvas->width(), panel->height());
    if (grow) {
        if (mContentHeight < top + panel->height())
            mContentHeight = top + panel->height();
        UpdateScrollBars();
    } else {
        panel->resize(panel->width(), mScrollCanvas->height());
    }
    // It follows the canvas as the window is resized: as its own locks say, else as placed here.
    using platform::Anchors;
    const int locks = Anchors::HasLocks(panel) ? Anchors::Locks(panel)
                                                : Anchors::Left | Anchors::Top | Anchors::Right | (grow ? 0 : Anchors::Bottom);
    Anchors::Lock(panel, locks);
    // The toolkit's own visibility: a panel class's Visible is not run here.
    panel->QWidget::setVisible(true);
}

void ScrollContainer::Event_Paint(platform::Graphics &g)
{
    g.SetDrawingColor(QColor(187, 187, 187));
    g.DrawRect(0, 0, width(), height());
}

void ScrollContainer::ScrollCanvas_Paint(platform::Graphics &g)
{
    g.SetDrawingColor(hasBackColor ? backColor : QColor(240, 240, 240));
    g.FillRect(0, 0, width(), height());
}

void ScrollContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    platform::Graphics g(&painter, width(), height());
    Event_Paint(g);
}

void ScrollContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Event_Resized();
}
