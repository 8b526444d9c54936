/*
 * Builds two triangles from fixed offsets around one point, the border's corners lying slightly
 * further out.
 */
#include "controls/Polygons.h"

namespace Polygons {

QPolygon PlaybackTriangle(int x, int y)
{
    return QPolygon({QPoint(x - 4, y - 5), QPoint(x + 6, y), QPoint(x - 4, y + 5)});
}

QPolygon PlaybackTriangleBorder(int x, int y)
{
    return QPolygon({QPoint(x - 5, y - 7), QPoint(x + 8, y), QPoint(x - 5, y + 7)});
}

} // namespace Polygons
