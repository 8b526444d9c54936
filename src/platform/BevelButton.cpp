#include "platform/BevelButton.h"

#include <QMouseEvent>
#include <QPointer>

namespace platform {

BevelButton::BevelButton(const QString &text, QWidget *parent) : QToolButton(parent)
{
    setText(text);
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Always checkable, so code can set the value of a plain push button too (Qt ignores setChecked
    // on a button that is not).
    setCheckable(true);
    connect(this, &QAbstractButton::clicked, this, [this] { Event_Action(); });
}

void BevelButton::showEvent(QShowEvent *event)
{
    OpenControl();
    QToolButton::showEvent(event);
}

void BevelButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        const QPoint p = event->position().toPoint();
        QPointer<BevelButton> self(this); // the handler may close the window that holds the button
        if (Event_MouseDown(p.x(), p.y()) || !self) {
            event->accept();
            return;
        }
    }
    QToolButton::mousePressEvent(event);
}

void BevelButton::nextCheckState()
{
    if (mSticky)
        QToolButton::nextCheckState();
}

} // namespace platform
