#pragma once
#include <QImage>
#include <functional>

#include "platform/Graphics.h"

// A picture on white drawn in black without smoothing, so that every pixel a drawing touches has
// exactly the drawing colour: cells painted by a page can then be compared with text drawn plainly.
inline QImage PlainPicture(int width, int height, const std::function<void(platform::Graphics &)> &draw)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    platform::Graphics g(&image);
    g.SetAntiAlias(false);
    g.SetDrawingColor(Qt::black);
    draw(g);
    return image;
}
