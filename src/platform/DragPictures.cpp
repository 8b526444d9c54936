#include "platform/DragItem.h"

namespace platform {

QPixmap DragItem::DragPixmap(qreal devicePixelRatio) const
{
    if (DragPicture2x.isNull() || devicePixelRatio <= 1.0)
        return QPixmap::fromImage(DragPicture);
    QPixmap sharp = QPixmap::fromImage(DragPicture2x);
    // Shown at the points of the 1x picture, whatever the 2x one's own size.
    if (!DragPicture.isNull() && DragPicture.width() > 0)
        sharp.setDevicePixelRatio(qreal(DragPicture2x.width()) / DragPicture.width());
    else
        sharp.setDevicePixelRatio(2.0);
    return sharp;
}

} // namespace platform
