/*
 * Draws the model pictures in code and registers them, together with the section icons, under the
 * names by which pages ask platform::Pictures for them. Register does its work on the first call
 * only, so a page can call it each time it is built. The model pictures are handed over as
 * functions that draw them, not as finished images.
 */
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
    // The half-pixel offsets put the one-pixel outline squarely on whole pixels, which keeps
    // straight edges sharp despite antialiasing.
    p.drawRoundedRect(QRectF(1.5, 1.5, 117, 44), 4, 4);
    p.setBrush(QColor(0x6C, 0xB8, 0xE8));
    p.drawRect(QRectF(8.5, 8.5, 40, 12));
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    // Buttons are 14 apart, so the fourth spans 98.5 to 107.5 and still fits the box, which ends
    // at 118.5; a fifth would reach 121.5 and cross its edge.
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
    using platform::Pictures::Existing;
    using platform::Pictures::Listed;
    using platform::Pictures::Register;
    using platform::Pictures::SignTileRow;
    using platform::Pictures::TileShape;
    const QColor grey(0x70, 0x70, 0x78);
    const SignTileRow tiles[] = {
        {"Nav_Setting_Audio", grey, "A"},    {"Nav_Setting_Kelscript", grey, "K"}, {"Nav_Setting_Indicator", grey, "I"},
        {"Nav_Setting_Timecode", grey, "T"}, {"Nav_Setting_Web", grey, "W"},       {"Nav_Setting_General", grey, "G"},
        {"Nav_Setting_Model", grey, "H"},    {"Nav_Setting_LCD", grey, "L"},       {"Nav_Setting_Location", grey, "@"},
    };
    Register(tiles, TileShape{}, Existing::Keep);
    // These names have to match the picture column of the Hardware page's model table.
    const Listed models[] = {
        {"QV_410_Tiny", [] { return SettingsModelPicture(QStringLiteral("QV-410"), 2); }},
        {"QV_420_Tiny", [] { return SettingsModelPicture(QStringLiteral("QV-420"), 3); }},
        {"QV_440_Tiny", [] { return SettingsModelPicture(QStringLiteral("QV-440"), 4); }},
        {"QV_450_Tiny", [] { return SettingsModelPicture(QStringLiteral("QV-450"), 4); }},
        {"Unknown_Tiny", [] { return SettingsModelPicture(QStringLiteral("?"), 0); }},
    };
    Register(models, Existing::Keep);
}

} // namespace SettingsPictures
