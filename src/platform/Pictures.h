#pragma once
#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <span>

// Pictures by name, as the program's bundle provides them: each is made the first time it is asked
// for and then kept for the program's life, so painting never builds or loads one.
namespace platform::Pictures {

// The flash pattern pictures "Flash_0" to "Flash_15" show the pattern's eight steps from left to
// right, each flashStepWidth wide starting at x 1: an on step is a dark bar from y 1 to the height
// less 2, an off step a grey line along the bottom.
inline constexpr int flashPictureWidth = 34;
inline constexpr int flashPictureHeight = 12;
inline constexpr int flashStepWidth = 4;

// The picture of that name; a null image for a name nobody registered.
const QImage &Named(const QString &name);
bool Exists(const QString &name);
// Adds a name (or replaces one that has not been made yet); maker runs at the first Named.
void Register(const QString &name, std::function<QImage()> maker);

// One row of a table of pictures: a name and what makes its picture.
struct Listed {
    const char *name;
    std::function<QImage()> maker;
};
// What a row does to a name registered before it: takes its place (as Register does), or gives way.
enum class Existing { Replace, Keep };
// Registers each row of table, in order.
void Register(std::span<const Listed> table, Existing existing = Existing::Replace);

// A clear picture of w x h to draw artwork on.
QImage Blank(int w, int h);

// The shape of a lettered tile: a rounded square of side x side whose body is inset from the edge,
// with a bold sign of fontPixels in the DejaVu face, outlined a shade darker unless flat.
struct TileShape {
    int side = 16;
    qreal inset = 0;
    qreal radius = 3;
    int fontPixels = 10;
    bool outlined = true;
};
// A tile of that shape in colour with a white sign at its centre.
QImage SignTile(const QColor &colour, const QString &sign, const TileShape &shape);
// One row of a table of lettered tiles; the sign is UTF-8.
struct SignTileRow {
    const char *name;
    QColor colour;
    const char *sign;
};
// Registers each row of table, in order, as a tile of shape.
void Register(std::span<const SignTileRow> table, const TileShape &shape, Existing existing = Existing::Replace);

// colour with the opacity of a grey-level mask of the same size: white is clear, black opaque and a
// grey g gives (255 - g) / 255. With whiteIsClear, pure white pixels of colour are clear as well.
QImage WithGreyMask(const QImage &colour, const QImage &mask, bool whiteIsClear = false);

} // namespace platform::Pictures
