#include "support/SupportPictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "platform/Pictures.h"

namespace SupportPictures {

namespace {

QImage Check24()
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0xA8, 0x3A));
    p.drawEllipse(QRectF(1, 1, 22, 22));
    QPen pen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(6.5, 12.5), QPointF(10.5, 16.5), QPointF(17.5, 8)}));
    return image;
}

QImage AppIcon64()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, 64);
    body.setColorAt(0, QColor(0x3A, 0x4B, 0x66));
    body.setColorAt(1, QColor(0x14, 0x1C, 0x2A));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // A lamp throwing a beam of light.
    QPainterPath beam;
    beam.moveTo(26, 18);
    beam.lineTo(38, 18);
    beam.lineTo(54, 58);
    beam.lineTo(10, 58);
    beam.closeSubpath();
    QLinearGradient light(0, 18, 0, 58);
    light.setColorAt(0, QColor(255, 230, 140, 230));
    light.setColorAt(1, QColor(255, 230, 140, 40));
    p.setBrush(light);
    p.drawPath(beam);
    p.setBrush(QColor(0xDD, 0xDD, 0xDD));
    p.drawRoundedRect(QRectF(22, 8, 20, 12), 3, 3);
    return image;
}

QImage PreRelease()
{
    // A diagonal ribbon across the top-right corner of a 107 x 107 square.
    QImage image(107, 107, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath ribbon;
    ribbon.moveTo(20, 0);
    ribbon.lineTo(60, 0);
    ribbon.lineTo(107, 47);
    ribbon.lineTo(107, 87);
    ribbon.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0x8A, 0x00));
    p.drawPath(ribbon);
    p.translate(63, 44);
    p.rotate(45);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(-50, -8, 100, 16), Qt::AlignCenter, QStringLiteral("PRE-RELEASE"));
    return image;
}

// A stage under coloured beams; each backdrop has its own palette and beam pattern.
QImage Splash(int number)
{
    QImage image(600, 400, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int hue = (number * 47) % 360;
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, QColor::fromHsv(hue, 160, 60));
    sky.setColorAt(1, QColor::fromHsv((hue + 30) % 360, 200, 12));
    p.fillRect(image.rect(), sky);
    const int beams = 3 + number % 5;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < beams; ++i) {
        const double x = 600.0 * (i + 0.5) / beams;
        const double spread = 40 + (number * 13 + i * 29) % 60;
        const double lean = std::sin(number + i) * 120;
        QPainterPath beam;
        beam.moveTo(x - 6, 0);
        beam.lineTo(x + 6, 0);
        beam.lineTo(x + lean + spread, 330);
        beam.lineTo(x + lean - spread, 330);
        beam.closeSubpath();
        QLinearGradient light(0, 0, 0, 330);
        const QColor colour = QColor::fromHsv((hue + 60 * i) % 360, 120, 255);
        light.setColorAt(0, QColor(colour.red(), colour.green(), colour.blue(), 170));
        light.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 10));
        p.setBrush(light);
        p.drawPath(beam);
    }
    // The stage floor, darker under the labels.
    p.setBrush(QColor(10, 10, 14));
    p.drawRect(0, 330, 600, 70);
    return image;
}

} // namespace

void Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    using platform::Pictures::Existing;
    using platform::Pictures::Exists;
    using platform::Pictures::Listed;
    using platform::Pictures::Register;
    // A picture some other part of the program already provides is left as it is.
    const Listed pictures[] = {
        {"Check_24", Check24},
        {"App_Icon_64", AppIcon64},
        {"PreRelease", PreRelease},
    };
    Register(pictures, Existing::Keep);
    for (int n = 1; n <= 23; ++n) {
        const QString name = QStringLiteral("Splash_%1").arg(n);
        if (!Exists(name))
            Register(name, [n] { return Splash(n); });
    }
}

} // namespace SupportPictures
