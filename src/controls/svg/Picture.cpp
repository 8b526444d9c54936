/*
 * Hands out the stored bitmaps as an image, pixmap or icon; pixmaps are converted anew on each
 * call.
 */
#include "controls/svg/Picture.h"

namespace DrawSVG {

Picture::Picture(int width, int height, QList<QImage> bitmaps)
    : mWidth(width), mHeight(height), mBitmaps(std::move(bitmaps))
{
}

QImage Picture::BestBitmap(qreal devicePixelRatio) const
{
    // The last() below needs a non-empty list.
    if (mBitmaps.isEmpty())
        return QImage();
    // Relies on ascending ratios: with 1 and 2 stored, a request for 1.5 passes the first and
    // returns the second.
    for (const QImage &bitmap : mBitmaps) {
        if (bitmap.devicePixelRatio() >= devicePixelRatio)
            return bitmap;
    }
    return mBitmaps.last();
}

QPixmap Picture::Pixmap(qreal devicePixelRatio) const
{
    return QPixmap::fromImage(BestBitmap(devicePixelRatio));
}

QIcon Picture::Icon() const
{
    QIcon icon;
    // With no bitmaps the icon stays null.
    for (const QImage &bitmap : mBitmaps)
        icon.addPixmap(QPixmap::fromImage(bitmap));
    return icon;
}

} // namespace DrawSVG
