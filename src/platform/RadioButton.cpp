#include "platform/RadioButton.h"

#include <QMouseEvent>

namespace platform {

RadioButton::RadioButton(const QString &text, QWidget *parent) : QRadioButton(text, parent)
{
    connect(this, &QAbstractButton::toggled, this, [this] { Event_Action(); });
}

void RadioButton::SetValue(bool value)
{
    if (value || !isChecked()) {
        setChecked(value);
        return;
    }
    // Qt keeps the checked button of an exclusive set checked; step out of the set to clear it.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

void RadioButton::showEvent(QShowEvent *event)
{
    OpenControl();
    QRadioButton::showEvent(event);
}

void RadioButton::mousePressEvent(QMouseEvent *event)
{
    QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && Event_MouseDown(p.x(), p.y())) {
        event->accept();
        return;
    }
    QRadioButton::mousePressEvent(event);
}

} // namespace platform
