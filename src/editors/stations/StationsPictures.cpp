#include "editors/stations/StationsPictures.h"

#include <QColor>
#include <QString>

#include "platform/Pictures.h"

namespace StationsPictures {

void Register()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    using platform::Pictures::Existing;
    using platform::Pictures::Register;
    using platform::Pictures::SignTileRow;
    using platform::Pictures::TileShape;
    // Station rows in blue, the station's objects each in a colour of its own.
    const SignTileRow tiles[] = {
        {"Nav_Station_Settings", QColor(0x3A, 0x6E, 0xA5), "S"}, {"Nav_Station_Page", QColor(0x3A, 0x6E, 0xA5), "P"},
        {"Nav_Station_Layout", QColor(0x3A, 0x6E, 0xA5), "L"},   {"Nav_Trigger_Button", QColor(0x2E, 0x8B, 0x57), "B"},
        {"Nav_Trigger_Contact", QColor(0xC0, 0x7A, 0x12), "C"},  {"Nav_Trigger_Output", QColor(0x8E, 0x44, 0xAD), "O"},
        {"Nav_Trigger_Port", QColor(0x7F, 0x8C, 0x8D), "R"},
    };
    Register(tiles, TileShape{}, Existing::Keep);
}

} // namespace StationsPictures
