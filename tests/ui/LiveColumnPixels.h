#pragma once
#include <QImage>
#include <QWidget>

#include "Pixels.h"
#include "platform/ListBox.h"

// How a list draws one of its columns, what lies over the list included: read in the first empty
// line below the rows, where the list itself draws plain white.
namespace LiveColumnPixels {

struct Sample {
    QRgb middle = 0;
    QRgb leftEdge = 0;
};

// The line read lies inside the viewport when this is true.
inline bool HasEmptyLine(platform::ListBox *list)
{
    return list->ScrollPosition() == 0 &&
           list->HeadingHeight() + (list->ListCount() + 1) * list->DefaultRowHeight() < list->viewport()->height();
}

inline Sample Read(platform::ListBox *list, int column)
{
    const QImage image = list->viewport()->grab().toImage();
    const int y = list->HeadingHeight() + list->ListCount() * list->DefaultRowHeight() + list->DefaultRowHeight() / 2;
    const int left = list->ColumnLeft(column);
    return {Pixels::Rgb(image, left + list->ColumnWidth(column) / 2, y), Pixels::Rgb(image, left, y)};
}

constexpr QRgb kWhite = 0xFFFFFF;
// White under black of alpha 160: 255 * (255 - 160) / 255.
constexpr int kDimmedWhiteGrey = 95;
// The outline of the stale mark.
constexpr QRgb kMarkRed = 0xFF4040;

} // namespace LiveColumnPixels
