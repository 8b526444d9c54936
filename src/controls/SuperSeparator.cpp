/*
 * Draws a two-pixel line of any width from one cached strip whose ends fade to transparent.
 */
#include "controls/SuperSeparator.h"

#include <cmath>

namespace {
// A grey groove with a white highlight below it, fading out over the outer 100 pixels of each end.
QImage MakeSeparatorSprite()
{
    QImage strip(300, 2, QImage::Format_ARGB32);
    for (int x = 0; x < 300; ++x) {
        int fromEnd = x < 150 ? x : 299 - x;
        // Opacity rises with the distance from the nearer end: column 50 gets 127.5, rounded to
        // 128, and column 100 is the first opaque one.
        int alpha = fromEnd >= 100 ? 255 : int(std::lround(255.0 * fromEnd / 100.0));
        strip.setPixelColor(x, 0, QColor(0xB4, 0xB4, 0xB4, alpha));
        strip.setPixelColor(x, 1, QColor(0xFF, 0xFF, 0xFF, alpha));
    }
    return strip;
}
} // namespace

SuperSeparator::SuperSeparator(QWidget *parent) : platform::Canvas(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

const QImage &SuperSeparator::Separator_Sprite()
{
    static const QImage sprite = MakeSeparatorSprite();
    return sprite;
}

void SuperSeparator::Event_Paint(platform::Graphics &g)
{
    const QImage &sprite = Separator_Sprite();
    int w = width();
    // At width 400 the ends take 150 pixels each and the middle 100. At width 101 there is no
    // middle: the left part is 50 wide and the right 51, so an odd pixel is not lost.
    int left = w > 300 ? 150 : w / 2;
    g.DrawPicture(sprite, 0, 0, left, 2, 0, 0, left, 2);
    int middle = 0;
    if (w > 300) {
        middle = w - 300;
        g.DrawPicture(sprite, left, 0, middle, 2, 150, 0, 1, 2);
    }
    int end = left + middle;
    int right = w - end;
    g.DrawPicture(sprite, end, 0, right, 2, 300 - right, 0, right, 2);
}
