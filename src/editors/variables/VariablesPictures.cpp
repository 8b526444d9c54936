#include "editors/variables/VariablesPictures.h"

#include <QColor>

#include "platform/Pictures.h"

namespace VariablesPictures {

void Register()
{
    struct Tile {
        const char *name;
        QColor colour;
        const char *sign;
    };
    const Tile tiles[] = {{"Nav_Resource_Variable", QColor(0x3A, 0x78, 0xC8), "V"},
                          {"Nav_Setting_Document", QColor(0x70, 0x70, 0x78), "N"}};
    for (const Tile &tile : tiles) {
        const QString name = QString::fromLatin1(tile.name);
        if (platform::Pictures::Exists(name))
            continue;
        const QColor colour = tile.colour;
        const QString sign = QString::fromLatin1(tile.sign);
        platform::Pictures::Register(name, [colour, sign] {
            return platform::Pictures::SignTile(colour, sign,
                                                {.side = 16, .inset = 0.5, .radius = 3, .fontPixels = 10});
        });
    }
}

} // namespace VariablesPictures
