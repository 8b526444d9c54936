/*
 * Draws the status page's small signs with QPainter and offers them to the picture registry under
 * fixed names. Register hands over one drawing function per name, and users then ask for the
 * picture by that name alone. The sign numbers passed in Register's table select the cases in the
 * drawing functions, so the two have to be changed together.
 */
#include "live/StatusPictures.h"

#include <QPainter>
#include <QPainterPath>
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
    // An open line, symmetrical about y = 8. The round caps reach 1.25 beyond the end points,
    // which still lies inside the 16 x 16 cell.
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
        // The bar ends at x = 10 and the triangle's tip starts at x = 12; both span y = 8 to 24,
        // so they read as one sign.
        p.drawRect(QRectF(7, 8, 3, 16));
        p.drawPolygon(QPolygonF({QPointF(25, 8), QPointF(12, 16), QPointF(25, 24)}));
        break;
    }
    return image;
}

// A 48 x 48 sky sign: a sun over the horizon rising or setting, the sun, the moon, or the globe.
QImage StatusAstroPicture(int sign)
{
    QImage image = platform::Pictures::Blank(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor sun(0xF2, 0xB1, 0x1B), sky(0x3A, 0x6E, 0xA5);
    switch (sign) {
    case 0: // sunrise
    case 1: // sunset
        p.setPen(Qt::NoPen);
        p.setBrush(sun);
        // Qt counts pie angles in sixteenths of a degree, counterclockwise from three o'clock, so
        // 180 * 16 is the upper half. The disc's centre is at y = 32, and the horizon line, 3 wide
        // at y = 33, covers the flat edge.
        p.drawPie(QRectF(10, 18, 28, 28), 0, 180 * 16);
        p.setPen(QPen(sky, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 33), QPointF(44, 33));
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The y axis grows downward: the tip at y = 5 points up for sunrise, the tip at y = 12
        // points down for sunset.
        if (sign == 0)
            p.drawPolyline(QPolygonF({QPointF(18, 12), QPointF(24, 5), QPointF(30, 12)}));
        else
            p.drawPolyline(QPolygonF({QPointF(18, 5), QPointF(24, 12), QPointF(30, 5)}));
        break;
    case 2: // sun
        p.setPen(QPen(sun, 3, Qt::SolidLine, Qt::RoundCap));
        // Eight rays at 45 degrees make the full circle. Saving and restoring matters because
        // translate and rotate add to what is already set, and would shift each ray further.
        for (int ray = 0; ray < 8; ++ray) {
            p.save();
            p.translate(24, 24);
            p.rotate(ray * 45);
            p.drawLine(QPointF(0, 15), QPointF(0, 21));
            p.restore();
        }
        // Without this the disc would get the rays' pen as an outline and narrow the gap to them.
        p.setPen(Qt::NoPen);
        p.setBrush(sun);
        p.drawEllipse(QRectF(13, 13, 22, 22));
        break;
    case 3: { // moon
        // The crescent is one circle with a second one, set higher and to the right, cut out of
        // it. The open side therefore faces the upper right.
        QPainterPath moon;
        moon.addEllipse(QRectF(8, 8, 32, 32));
        QPainterPath bite;
        bite.addEllipse(QRectF(18, 4, 30, 30));
        p.fillPath(moon.subtracted(bite), QColor(0x8A, 0x93, 0xA8));
        break;
    }
    default: // globe
        p.setPen(QPen(sky, 2.5));
        p.setBrush(QColor(0xD6, 0xE6, 0xF5));
        p.drawEllipse(QRectF(5, 5, 38, 38));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(16, 5, 16, 38));
        p.drawLine(QPointF(5, 24), QPointF(43, 24));
        break;
    }
    return image;
}

} // namespace

void Register()
{
    // More than one panel constructor calls this function, so calls after the first return at
    // once.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each entry holds a function, not an image, so building the table draws nothing.
    const platform::Pictures::Listed pictures[] = {
        {"Nav_Live_Status",
         [] { return platform::Pictures::SignTile(QColor(0x2E, 0x8B, 0x57), QStringLiteral("S"), {}); }},
        {"Chevron_Gray", [] { return StatusChevronPicture(QColor(0xA0, 0xA0, 0xA0)); }},
        {"Chevron_Normal", [] { return StatusChevronPicture(QColor(0x30, 0x30, 0x30)); }},
        {"SMPTE_Play", [] { return StatusTransportPicture(0); }},
        {"SMPTE_Stop", [] { return StatusTransportPicture(1); }},
        {"SMPTE_Clear", [] { return StatusTransportPicture(2); }},
        {"Astro_Sunrise", [] { return StatusAstroPicture(0); }},
        {"Astro_Sunset", [] { return StatusAstroPicture(1); }},
        {"Astro_Sun", [] { return StatusAstroPicture(2); }},
        {"Astro_Moon", [] { return StatusAstroPicture(3); }},
        {"Astro_Globe", [] { return StatusAstroPicture(4); }},
    };
    platform::Pictures::Register(pictures);
}

} // namespace StatusPictures
