#pragma once
#include <QPolygon>

// The small triangle marker of the editors' list rows, placed at (x, y).
namespace Polygons {

// Pointing right.
QPolygon PlaybackTriangle(int x, int y);
// The larger triangle drawn behind it as its border.
QPolygon PlaybackTriangleBorder(int x, int y);

} // namespace Polygons
