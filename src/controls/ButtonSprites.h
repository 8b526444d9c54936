#pragma once
#include <QImage>

// The program's own sprites for SuperSpriteButton: three frames stacked from the top (normal,
// pressed, disabled), each the button's size, with one glyph in a light bezel.
namespace ButtonSprites {

enum class Glyph { New, Delete, Settings };

QImage Make(Glyph glyph, int width, int height);

} // namespace ButtonSprites
