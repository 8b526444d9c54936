/*
 * Emits MouseDown for a left press, in the label's own coordinates, and leaves other buttons to
 * QLabel, whose handling decides about them.
 */
#include "platform/ClickableLabel.h"

#include <QMouseEvent>

namespace platform {

ClickableLabel::ClickableLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        emit MouseDown(at.x(), at.y());
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

} // namespace platform
