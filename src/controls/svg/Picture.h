#pragma once
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

namespace DrawSVG {

// A picture of one logical size made of one or more bitmaps, smallest first. A rendered SVG picture
// holds two: the 1x bitmap (Width x Height pixels) and the 2x bitmap (twice as many pixels each way,
// device pixel ratio 2, resolution doubled). A decoded raster picture holds one.
// Widgets and the layout editor take Icon() (both bitmaps, Qt picks by the screen's ratio) or
// Pixmap(ratio); code that needs pixels takes Bitmap(index).
class Picture {
public:
    Picture() = default;
    Picture(int width, int height, QList<QImage> bitmaps);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int BitmapCount() const { return int(mBitmaps.size()); }
    const QImage &Bitmap(int index) const { return mBitmaps.at(index); }

    // The bitmap for a screen of that device pixel ratio: the first whose ratio reaches it, else the last.
    QImage BestBitmap(qreal devicePixelRatio = 1) const;
    QPixmap Pixmap(qreal devicePixelRatio = 1) const;
    QIcon Icon() const;

private:
    int mWidth = 0;
    int mHeight = 0;
    QList<QImage> mBitmaps;
};

} // namespace DrawSVG
