#pragma once
#include <QString>

// The font names the drawing code uses, mapped onto the one family the set-up installs, each with
// the pixel size it has when a size of 0 (the font's own size) is asked for.
namespace platform::Fonts {

struct Face {
    QString family;
    int pixelSize = 12;
    bool bold = false;
};

// The installed face for name; a name outside the table keeps its family at the default size.
Face Lookup(const QString &name);

} // namespace platform::Fonts
