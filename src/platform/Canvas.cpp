/*
 * Turns Qt's paint, mouse, key, focus and show events into the overridable hooks of a canvas,
 * whose defaults do nothing and claim nothing. A left press sets mPressClaimed from the answer of
 * MouseDown, and that flag decides whether later moves and the release reach MouseDrag and
 * MouseUp. Pointer events report the pointer's side through TrackInside, which keeps mInside and
 * raises MouseEnter and MouseExit in turn. Screen painting and Render share PaintWithBackdrop,
 * with mRepaintAreas filled only while it runs.
 */
#include "platform/Canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/Keys.h"

namespace platform {

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is down, and MouseMove would not follow
    // a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

QImage Canvas::Render(const QList<QRect> &areas)
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    Graphics g(&image);
    mRepaintAreas = areas;
    PaintWithBackdrop(g);
    mRepaintAreas.clear();
    return image;
}

void Canvas::SetBackdrop(const QImage &picture)
{
    mBackdrop = picture;
    update();
}

void Canvas::PaintWithBackdrop(Graphics &g)
{
    if (!mBackdrop.isNull())
        g.DrawPicture(mBackdrop, 0, 0);
    Paint(g);
}

void Canvas::TrackInside(bool inside)
{
    // An enter event and the moves after it all report inside; only the first may raise
    // MouseEnter.
    if (inside == mInside)
        return;
    mInside = inside;
    if (inside)
        MouseEnter();
    else
        MouseExit();
}

void Canvas::Paint(Graphics &) {}
bool Canvas::MouseDown(int, int) { return false; }
void Canvas::MouseDrag(int, int) {}
void Canvas::MouseUp(int, int) {}
void Canvas::MouseMove(int, int) {}
void Canvas::MouseEnter() {}
void Canvas::MouseExit() {}
bool Canvas::KeyDown(const QString &) { return false; }
void Canvas::DoubleClick(int, int) {}
void Canvas::Open() {}
void Canvas::Close() {}
void Canvas::GotFocus() {}
void Canvas::LostFocus() {}

void Canvas::RunOpen()
{
    // The window's close event goes to the window alone, so a child canvas has to watch for it
    // there.
    if (window() != this)
        window()->installEventFilter(this);
    Open();
}

void Canvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    OpenControl();
}

bool Canvas::eventFilter(QObject *watched, QEvent *event)
{
    // A filter runs ahead of the window's own closeEvent. The event is passed on, so Close cannot
    // stop the closing.
    if (watched == window() && event->type() == QEvent::Close)
        Close();
    return QWidget::eventFilter(watched, event);
}

void Canvas::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    GotFocus();
}

void Canvas::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    LostFocus();
}

void Canvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    Graphics g(&painter, width(), height());
    const QRegion &region = event->region();
    mRepaintAreas = QList<QRect>(region.begin(), region.end());
    PaintWithBackdrop(g);
    mRepaintAreas.clear();
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    QPoint p = event->position().toPoint();
    mInside = true; // the pointer is in, whether or not an Enter came first
    mPressClaimed = MouseDown(p.x(), p.y());
    // An ignored press travels on to the parent widget.
    if (!mPressClaimed)
        event->ignore();
}

void Canvas::mouseMoveEvent(QMouseEvent *event)
{
    QPoint p = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        if (mPressClaimed) {
            // The side is settled before the drag: on a canvas 100 wide, a claimed drag from x 99
            // to 100 raises MouseExit, then MouseDrag with 100. An unclaimed left press gets
            // neither MouseDrag nor MouseMove.
            TrackInside(rect().contains(p));
            MouseDrag(p.x(), p.y());
        }
    } else {
        TrackInside(true);
        MouseMove(p.x(), p.y());
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !mPressClaimed)
        return;
    // Cleared ahead of MouseUp, so a handler that runs an event loop finds no press still claimed.
    mPressClaimed = false;
    QPoint p = event->position().toPoint();
    MouseUp(p.x(), p.y());
    // Qt sends its Leave after a release outside only when the pointer moves; say it now.
    if (!rect().contains(p))
        TrackInside(false);
}

void Canvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPoint p = event->position().toPoint();
    // The order is DoubleClick, then MouseDown; the second press is claimed anew, so its release
    // can reach MouseUp.
    DoubleClick(p.x(), p.y());
    // A double click is also a press, as the framework delivers it.
    mousePressEvent(event);
}

void Canvas::enterEvent(QEnterEvent *)
{
    TrackInside(true);
}

void Canvas::leaveEvent(QEvent *)
{
    TrackInside(false);
}

void Canvas::keyPressEvent(QKeyEvent *event)
{
    QString key = Keys::KeyText(*event);
    // A key without text, or one KeyDown refuses, takes Qt's usual way.
    if (key.isEmpty() || !KeyDown(key))
        QWidget::keyPressEvent(event);
}

bool Canvas::focusNextPrevChild(bool next)
{
    // Refusing the move makes Qt hand the Tab key to keyPressEvent. A canvas being hidden always lets
    // the focus go on, or it would keep it while out of sight.
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    return !mAcceptTabs && QWidget::focusNextPrevChild(next);
}

} // namespace platform
