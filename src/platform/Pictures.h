#pragma once
#include <QImage>
#include <QString>
#include <functional>

// Pictures by name, as the program's bundle provides them: each is made the first time it is asked
// for and then kept for the program's life, so painting never builds or loads one.
namespace platform::Pictures {

// The picture of that name; a null image for a name nobody registered.
const QImage &Named(const QString &name);
bool Exists(const QString &name);
// Adds a name (or replaces one that has not been made yet); maker runs at the first Named.
void Register(const QString &name, std::function<QImage()> maker);

// colour with the opacity of a grey-level mask of the same size: white is clear, black opaque and a
// grey g gives (255 - g) / 255. With whiteIsClear, pure white pixels of colour are clear as well.
QImage WithGreyMask(const QImage &colour, const QImage &mask, bool whiteIsClear = false);

} // namespace platform::Pictures
