/*
 * Places, shows and closes a tool window that goes away when it loses activation. CloseSelf, a
 * close from outside and deactivation all meet at mClosing, which is set once and lets Closing be
 * emitted a single time.
 */
#include "platform/PopupWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QScreen>
#include <algorithm>

namespace platform {

PopupWindow::PopupWindow(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void PopupWindow::PlaceBelow(QWidget *anchor, int dx, int dy, int below, bool keepOnScreen)
{
    const QPoint anchorTop = anchor->mapToGlobal(QPoint(0, 0));
    const int h = below >= 0 ? below : anchor->height();
    QPoint position = anchorTop + QPoint(dx, dy + h);
    QScreen *screen = anchor->screen();
    if (keepOnScreen && screen) {
        const QRect area = screen->availableGeometry();
        // QRect's bottom is the last row inside, so the edge is one more. With an edge at 1080, an
        // anchor at 1000 of height 20 and a pop-up of height 100, 1120 is too low and y becomes
        // 900.
        if (position.y() + height() > area.bottom() + 1)
            position.setY(anchorTop.y() + dy - height());
        position.setY(std::max(position.y(), area.top()));
        if (position.x() + width() > area.right() + 1)
            position.setX(area.right() + 1 - width());
        position.setX(std::max(position.x(), area.left()));
    }
    move(position);
}

void PopupWindow::Popup()
{
    show();
    raise();
    activateWindow();
}

bool PopupWindow::CloseSelf()
{
    if (mClosing)
        return false;
    // Set before the signal, so a slot that calls CloseSelf again is refused and closeEvent does
    // not emit a second time.
    mClosing = true;
    emit Closing();
    close();
    return true;
}

void PopupWindow::closeEvent(QCloseEvent *event)
{
    // Closed from outside (its window closing): still say so once.
    if (!mClosing) {
        mClosing = true;
        emit Closing();
    }
    QWidget::closeEvent(event);
}

void PopupWindow::SetBackgroundColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
    setAutoFillBackground(true);
}

bool PopupWindow::OwnsActiveWindow() const
{
    // A message or chooser of its own takes the focus from it and goes with it: it does not close it.
    for (const QWidget *window : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
        // Climbs the parents of the modal and the active window; reaching this one means that the
        // dialog belongs to it.
        for (const QObject *at = window ? window->parent() : nullptr; at; at = at->parent()) {
            if (at == this)
                return true;
        }
    }
    return false;
}

void PopupWindow::Deactivate()
{
    if (!mClosing)
        Event_Deactivate();
}

void PopupWindow::Event_Deactivate()
{
    CloseSelf();
}

bool PopupWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isVisible() && !OwnsActiveWindow())
        Deactivate();
    return QWidget::event(event);
}

} // namespace platform
