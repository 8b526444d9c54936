#include "platform/BevelButton.h"

namespace platform {

BevelButton::BevelButton(const QString &text, QWidget *parent) : QToolButton(parent)
{
    setText(text);
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(this, &QAbstractButton::clicked, this, [this] { Event_Action(); });
}

void BevelButton::showEvent(QShowEvent *event)
{
    OpenControl();
    QToolButton::showEvent(event);
}

} // namespace platform
