#include "platform/DrawnTexts.h"

#include <QWidget>

namespace platform {

QRect ShownPart(const QWidget *control)
{
    QRect shown = control->rect();
    // The control's origin in the coordinates of the ancestor reached so far.
    QPoint offset;
    for (const QWidget *widget = control; !widget->isWindow() && widget->parentWidget(); widget = widget->parentWidget()) {
        offset += widget->pos();
        shown &= widget->parentWidget()->rect().translated(-offset);
    }
    return shown;
}

} // namespace platform
