#include "editors/settings/SettingsPictures.h"

#include <QColor>
#include <QPainter>
#include <QString>

#include "platform/Pictures.h"

namespace {

// A model's front: a dark box with its display and a row of buttons, its name below.
QImage SettingsModelPicture(const QString &label, int buttons)
{
    QImage image = platform::Pictures::Blank(120, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setBrush(QColor(0x50, 0x52, 0x58));
    p.drawRoundedRect(QRectF(1.5, 1.5, 117, 44), 4, 4);
    p.setBrush(QColor(0x6C, 0xB8, 0xE8));
    p.drawRect(QRectF(8.5, 8.5, 40, 12));
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    for (int i = 0; i < buttons; ++i)
        p.drawEllipse(QRectF(56.5 + i * 14, 10.5, 9, 9));
    p.setPen(QColor(0x20, 0x20, 0x20));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 47, 120, 16), Qt::AlignCenter, label);
    return image;
}

} // namespace

namespace SettingsPictures {

void Register()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    struct Tile {
        const char *name;
        const char *sign;
    };
    const Tile tiles[] = {
        {"Nav_Setting_Audio", "A"},     {"Nav_Setting_Kelscript", "K"}, {"Nav_Setting_Indicator", "I"},
        {"Nav_Setting_Timecode", "T"},  {"Nav_Setting_Web", "W"},       {"Nav_Setting_General", "G"},
        {"Nav_Setting_Model", "H"},     {"Nav_Setting_LCD", "L"},       {"Nav_Setting_Location", "@"},
    };
    for (const Tile &tile : tiles) {
        const QString name = QString::fromLatin1(tile.name);
        if (platform::Pictures::Exists(name))
            continue;
        const QString sign = QString::fromLatin1(tile.sign);
        platform::Pictures::Register(name, [sign] {
            return platform::Pictures::SignTile(QColor(0x70, 0x70, 0x78), sign, platform::Pictures::TileShape{});
        });
    }
    struct Model {
        const char *name;
        const char *label;
        int buttons;
    };
    const Model models[] = {
        {"QV_410_Tiny", "QV-410", 2}, {"QV_420_Tiny", "QV-420", 3}, {"QV_440_Tiny", "QV-440", 4}, {"Unknown_Tiny", "?", 0}};
    for (const Model &model : models) {
        const QString name = QString::fromLatin1(model.name);
        if (platform::Pictures::Exists(name))
            continue;
        const QString label = QString::fromLatin1(model.label);
        const int buttons = model.buttons;
        platform::Pictures::Register(name, [label, buttons] { return SettingsModelPicture(label, buttons); });
    }
}

} // namespace SettingsPictures
