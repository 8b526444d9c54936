/*
 * Raises Event_Action from Qt's toggled signal, which stays silent when the state is set to what
 * it already was.
 */
#include "platform/CheckBox.h"

#include <QMouseEvent>

namespace platform {

CheckBox::CheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    connect(this, &QAbstractButton::toggled, this, [this] { Event_Action(); });
}

void CheckBox::showEvent(QShowEvent *event)
{
    OpenControl();
    QCheckBox::showEvent(event);
}

void CheckBox::mousePressEvent(QMouseEvent *event)
{
    QPoint p = event->position().toPoint();
    // A handled press never reaches QCheckBox, so its release does not toggle the box.
    if (event->button() == Qt::LeftButton && Event_MouseDown(p.x(), p.y())) {
        event->accept();
        return;
    }
    QCheckBox::mousePressEvent(event);
}

} // namespace platform
