/*
 * Routes Qt's clicked signal to Event_Action and calls OpenControl before the base class handles a
 * show.
 */
#include "platform/PushButton.h"

namespace platform {

PushButton::PushButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    connect(this, &QAbstractButton::clicked, this, [this] { Event_Action(); });
}

void PushButton::showEvent(QShowEvent *event)
{
    OpenControl();
    QPushButton::showEvent(event);
}

} // namespace platform
