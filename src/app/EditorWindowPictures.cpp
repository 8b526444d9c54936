#include "app/EditorWindowPictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include "platform/Pictures.h"

namespace EditorWindowPictures {

namespace {

// A rounded tile of 16 x 16 in colour with a white letter: plain, and readable at list size.
QImage Tile(const QColor &colour, const QString &letter)
{
    return platform::Pictures::SignTile(colour, letter, {.side = 16, .inset = 0.5, .radius = 3, .fontPixels = 10});
}

QImage Chevron(const QColor &colour)
{
    QImage image = platform::Pictures::Blank(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    QPainterPath arrow;
    arrow.moveTo(5, 3.5);
    arrow.lineTo(9.5, 7);
    arrow.lineTo(5, 10.5);
    p.setPen(QPen(Qt::white, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    return image;
}

QImage Make(const QString &name)
{
    static const platform::Pictures::SignTileRow tiles[] = {
        {"Nav_Live_Stage", QColor(0xD0, 0x60, 0x30), "S"},
        {"Nav_Live_Playback", QColor(0xD0, 0x60, 0x30), "P"},
        {"Nav_Live_Zones", QColor(0xD0, 0x60, 0x30), "Z"},
        {"Nav_Live_Status", QColor(0xD0, 0x60, 0x30), "i"},
        {"Nav_Resource_Cue", QColor(0x3A, 0x78, 0xC8), "C"},
        {"Nav_Resource_Group", QColor(0x3A, 0x78, 0xC8), "G"},
        {"Nav_Resource_Zones", QColor(0x3A, 0x78, 0xC8), "Z"},
        {"Nav_Resource_Preset", QColor(0x3A, 0x78, 0xC8), "P"},
        {"Nav_Resource_Macro", QColor(0x3A, 0x78, 0xC8), "M"},
        {"Nav_Resource_Sound", QColor(0x3A, 0x78, 0xC8), "A"},
        {"Nav_Resource_Web", QColor(0x3A, 0x78, 0xC8), "W"},
        {"Nav_Resource_Variable", QColor(0x3A, 0x78, 0xC8), "V"},
        {"Nav_Resource_Stack", QColor(0x6A, 0x98, 0xD8), "s"},
        {"Nav_Resource_Zone", QColor(0x6A, 0x98, 0xD8), "z"},
        {"Nav_Trigger_Stations", QColor(0x4A, 0x9A, 0x50), "S"},
        {"Nav_Trigger_Timer", QColor(0x4A, 0x9A, 0x50), "T"},
        {"Nav_Trigger_Timecode", QColor(0x4A, 0x9A, 0x50), "C"},
        {"Nav_Trigger_Rules", QColor(0x4A, 0x9A, 0x50), "R"},
        {"Nav_Trigger_DMX", QColor(0x4A, 0x9A, 0x50), "D"},
        {"Nav_Setting_Model", QColor(0x70, 0x70, 0x78), "H"},
        {"Nav_Setting_General", QColor(0x70, 0x70, 0x78), "G"},
        {"Nav_Setting_DMX", QColor(0x70, 0x70, 0x78), "D"},
        {"Nav_Setting_LCD", QColor(0x70, 0x70, 0x78), "L"},
        {"Nav_Setting_Location", QColor(0x70, 0x70, 0x78), "@"},
        {"Nav_Setting_Document", QColor(0x70, 0x70, 0x78), "N"},
    };
    if (name == QLatin1String("Chevron_Gray"))
        return Chevron(QColor(0xA0, 0xA0, 0xA0));
    if (name == QLatin1String("Chevron_Normal"))
        return Chevron(QColor(0x50, 0x50, 0x50));
    for (const platform::Pictures::SignTileRow &tile : tiles) {
        if (name == QLatin1String(tile.name))
            return Tile(tile.colour, QString::fromUtf8(tile.sign));
    }
    // Shared artwork such as the warning bullet.
    return platform::Pictures::Named(name);
}

} // namespace

NQSourceListItem::Picture Picture(const QString &name)
{
    static QHash<QString, NQSourceListItem::Picture> made;
    auto found = made.constFind(name);
    if (found != made.constEnd())
        return *found;
    auto picture = std::make_shared<const QImage>(Make(name));
    made.insert(name, picture);
    return picture;
}

} // namespace EditorWindowPictures
