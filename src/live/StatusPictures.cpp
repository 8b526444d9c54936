#include "live/StatusPictures.h"

#include <QPainter>
#include <QPolygonF>

#include "platform/Pictures.h"

namespace StatusPictures {

namespace {

// A right-pointing chevron in a 16 x 16 cell.
QImage StatusChevronPicture(const QColor &colour)
{
    QImage image = platform::Pictures::Blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(6, 3.5), QPointF(10.5, 8), QPointF(6, 12.5)}));
    return image;
}

// A 32 x 32 transport sign drawn in dark grey.
QImage StatusTransportPicture(int sign)
{
    QImage image = platform::Pictures::Blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    switch (sign) {
    case 0: // play
        p.drawPolygon(QPolygonF({QPointF(10, 7), QPointF(25, 16), QPointF(10, 25)}));
        break;
    case 1: // stop
        p.drawRect(QRectF(9, 9, 14, 14));
        break;
    default: // clear: back to zero
        p.drawRect(QRectF(7, 8, 3, 16));
        p.drawPolygon(QPolygonF({QPointF(25, 8), QPointF(12, 16), QPointF(25, 24)}));
        break;
    }
    return image;
}

} // namespace

void Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using platform::Pictures::Register;
    Register(QStringLiteral("Nav_Live_Status"), [] {
        return platform::Pictures::SignTile(QColor(0x2E, 0x8B, 0x57), QStringLiteral("S"), {});
    });
    Register(QStringLiteral("Chevron_Gray"), [] { return StatusChevronPicture(QColor(0xA0, 0xA0, 0xA0)); });
    Register(QStringLiteral("Chevron_Normal"), [] { return StatusChevronPicture(QColor(0x30, 0x30, 0x30)); });
    Register(QStringLiteral("SMPTE_Play"), [] { return StatusTransportPicture(0); });
    Register(QStringLiteral("SMPTE_Stop"), [] { return StatusTransportPicture(1); });
    Register(QStringLiteral("SMPTE_Clear"), [] { return StatusTransportPicture(2); });
}

} // namespace StatusPictures
