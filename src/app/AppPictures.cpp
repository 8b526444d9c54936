#include "app/AppPictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "platform/Pictures.h"

namespace AppPictures {

namespace {
bool gRegistered = false;

using platform::Pictures::Blank;

// A round bullet of 14 x 14 in colour, with an optional white sign in it.
QImage Bullet(const QColor &colour, QChar sign = {})
{
    QImage image = Blank(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(140));
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 1, 12, 12));
    if (!sign.isNull()) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(1, 1, 12, 12), Qt::AlignCenter, QString(sign));
    }
    return image;
}

QImage Lock()
{
    QImage image = Blank(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.5));
    p.drawArc(QRectF(4, 1, 6, 8), 0, 180 * 16);
    p.fillRect(QRectF(2.5, 6, 9, 7), QColor(0xC8, 0x9B, 0x2E));
    return image;
}

QImage Warning()
{
    QImage image = Blank(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(7, 1);
    triangle.lineTo(13, 13);
    triangle.lineTo(1, 13);
    triangle.closeSubpath();
    p.fillPath(triangle, QColor(0xF2, 0xB1, 0x1D));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(7, 5), QPointF(7, 9));
    p.drawPoint(QPointF(7, 11));
    return image;
}

// A sheet of paper of 16 x 16 with a coloured band.
QImage Sheet(const QColor &band)
{
    QImage image = Blank(16, 16);
    QPainter p(&image);
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.setBrush(Qt::white);
    p.drawRect(QRect(2, 1, 11, 13));
    p.fillRect(QRect(3, 2, 10, 4), band);
    return image;
}

// A letter of 12 x 12 on a flat rounded tile.
QImage Letter(const QColor &colour, const QString &letter)
{
    return platform::Pictures::SignTile(colour, letter,
                                        {.side = 12, .inset = 0, .radius = 3, .fontPixels = 9, .outlined = false});
}

// A toolbar icon of 32 x 32: a rounded tile with a sign, all in one colour.
QImage Tool(const QString &sign)
{
    return platform::Pictures::SignTile(QColor(0x4A, 0x6F, 0x9C), sign,
                                        {.side = 32, .inset = 2, .radius = 6, .fontPixels = 15});
}
} // namespace

void Register()
{
    if (gRegistered)
        return;
    gRegistered = true;
    const platform::Pictures::Listed pictures[] = {
        {"Bullet_Red", [] { return Bullet(QColor(0xD9, 0x30, 0x25)); }},
        {"Bullet_Green", [] { return Bullet(QColor(0x2E, 0xB8, 0x3C)); }},
        {"Bullet_Question", [] { return Bullet(QColor(0x8A, 0x8A, 0x8A), '?'); }},
        {"Bullet_Exclamation", [] { return Bullet(QColor(0xE0, 0x6A, 0x10), '!'); }},
        {"Bullet_Lock", Lock},
        {"Bullet_Warning", Warning},
        {"File_Remote", [] { return Letter(QColor(0x3A, 0x6E, 0xC8), QStringLiteral("R")); }},
        {"File_Show", [] { return Sheet(QColor(0x9C, 0xB8, 0xDE)); }},
        {"File_Show_Active", [] { return Sheet(QColor(0x2E, 0xB8, 0x3C)); }},
        {"Interface_A", [] { return Letter(QColor(0x55, 0x55, 0x55), QStringLiteral("A")); }},
        {"Interface_B", [] { return Letter(QColor(0x55, 0x55, 0x55), QStringLiteral("B")); }},
        {"Tool_Edit", [] { return Tool(QStringLiteral("E")); }},
        {"Tool_Web", [] { return Tool(QStringLiteral("W")); }},
        {"Tool_Remote", [] { return Tool(QStringLiteral("+")); }},
        {"Tool_Show_New", [] { return Tool(QStringLiteral("N")); }},
        {"Tool_Show_Delete", [] { return Tool(QStringLiteral("−")); }},
        {"Tool_Show_Active", [] { return Tool(QStringLiteral("✓")); }},
        {"Tool_Identify", [] { return Tool(QStringLiteral("!")); }},
        {"Tool_Network", [] { return Tool(QStringLiteral("@")); }},
        {"Tool_Clock", [] { return Tool(QStringLiteral("◷")); }},
        {"Prefs_Update", [] { return Tool(QStringLiteral("↻")); }},
    };
    platform::Pictures::Register(pictures);
}

QIcon Icon(const QString &name)
{
    Register();
    return QIcon(QPixmap::fromImage(platform::Pictures::Named(name)));
}

} // namespace AppPictures
