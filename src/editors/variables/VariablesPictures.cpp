/*
 * Hands two coloured one-letter tiles, "V" and "N", to the shared picture registry under
 * navigation names, drawn alike except for their colour, letter and name.
 */
#include "editors/variables/VariablesPictures.h"

#include <QColor>

#include "platform/Pictures.h"

namespace VariablesPictures {

void Register()
{
    using platform::Pictures::Existing;
    using platform::Pictures::Register;
    using platform::Pictures::SignTileRow;
    const SignTileRow tiles[] = {{"Nav_Resource_Variable", QColor(0x3A, 0x78, 0xC8), "V"},
                                 {"Nav_Setting_Document", QColor(0x70, 0x70, 0x78), "N"}};
    Register(tiles, {.side = 16, .inset = 0.5, .radius = 3, .fontPixels = 10}, Existing::Keep);
}

} // namespace VariablesPictures
