/*
 * Wraps a QPainter, either one passed in or one it makes for an image, and keeps colour, pen size
 * and font beside it. Shapes set pen and brush afresh from those fields before drawing, so no call
 * depends on what the previous one left there. The font is different: setters change mFont and put
 * it on the painter, and for an image this waits until Font() is first called. Clip hands out a
 * second context on the same painter, which makes the lifetimes of the two depend on each other.
 */
#include "platform/Graphics.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTextLayout>

#include "platform/Fonts.h"

namespace platform {

Graphics::Graphics(QPainter *painter, int width, int height) : mPainter(painter), mWidth(width), mHeight(height)
{
    // Read back from the painter, so a context on one already at opacity 0.75 reports 25 percent.
    mTransparency = (1 - painter->opacity()) * 100;
    mFont = painter->font();
    // A font set in points reports a pixel size of -1; such a font gets 12 pixels here.
    if (mFont.pixelSize() <= 0)
        mFont.setPixelSize(12);
    ApplyFont();
}

Graphics::Graphics(QImage *image)
    : mOwnedPainter(std::make_unique<QPainter>(image)), mPainter(mOwnedPainter.get()), mWidth(image->width()),
      mHeight(image->height()), mFontPending(true)
{
}

Graphics::~Graphics() = default;

bool Graphics::AntiAlias() const
{
    return mPainter->testRenderHint(QPainter::Antialiasing);
}

void Graphics::SetAntiAlias(bool on)
{
    mPainter->setRenderHint(QPainter::Antialiasing, on);
    mPainter->setRenderHint(QPainter::TextAntialiasing, on);
}

void Graphics::SetTransparency(double percent)
{
    mTransparency = std::clamp(percent, 0.0, 100.0);
    mPainter->setOpacity(1 - mTransparency / 100);
}

void Graphics::SetTextFont(const QString &name)
{
    // Makes a pending default font first; without this, the next Font() call would replace mFont
    // and lose the family set below. The other font setters start with it for the same reason.
    Font();
    const Fonts::Face face = Fonts::Lookup(name);
    mFont.setFamily(face.family);
    // Only remembered: the current size stays until SetTextSize(0) asks for it, which after
    // "SmallSystem" gives 11.
    mOwnPixelSize = face.pixelSize;
    if (face.bold)
        mFont.setBold(true);
    ApplyFont();
}

void Graphics::SetTextSize(double pixels)
{
    // 0 means the system's size, as in the framework.
    Font();
    // Sizes are rounded to whole pixels, so 12.5 becomes 13.
    mFont.setPixelSize(pixels > 0 ? int(std::lround(pixels)) : mOwnPixelSize);
    ApplyFont();
}

void Graphics::SetBold(bool on)
{
    Font();
    mFont.setBold(on);
    ApplyFont();
}

void Graphics::SetItalic(bool on)
{
    Font();
    mFont.setItalic(on);
    ApplyFont();
}

void Graphics::SetUnderline(bool on)
{
    Font();
    mFont.setUnderline(on);
    ApplyFont();
}

void Graphics::SetFont(const QFont &font)
{
    // Cleared because the given font replaces the default; left set, the next Font() call would
    // overwrite it.
    mFontPending = false;
    mFont = font;
    ApplyFont();
}

void Graphics::ApplyFont()
{
    mPainter->setFont(mFont);
}

// Const, with the font fields mutable, because the const getters reach it through Font().
void Graphics::ApplyNewFont() const
{
    mFontPending = false;
    mFont = QFont();
    mFont.setPixelSize(12);
    mPainter->setFont(mFont);
}

QPen Graphics::OutlinePen() const
{
    QPen pen(mColor, mPenSize);
    pen.setJoinStyle(Qt::MiterJoin);
    // The square cap carries the stroke half a pen past both ends. With a pen of 1, DrawLine from
    // x 2 to x 6 runs from 2.5 to 6.5 and covers 2 to 7, which is five pixels.
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2)
{
    // Pixel-centred so a 1-pixel line covers the pixels from (x1, y1) to (x2, y2) inclusive.
    double half = mPenSize / 2;
    if (x1 == x2 && y1 == y2) {
        // Qt draws nothing for a line without length; the framework covers its one point.
        mPainter->fillRect(QRectF(x1, y1, mPenSize, mPenSize), mColor);
        return;
    }
    mPainter->setPen(OutlinePen());
    mPainter->setBrush(Qt::NoBrush);
    mPainter->drawLine(QPointF(x1 + half, y1 + half), QPointF(x2 + half, y2 + half));
}

void Graphics::DrawRect(double x, double y, double w, double h)
{
    if (w <= 0 || h <= 0)
        return;
    // The outline lies inside the rectangle: the stroke is centred half a pen inside each edge.
    double half = mPenSize / 2;
    QPen pen = OutlinePen();
    mPainter->setPen(pen);
    mPainter->setBrush(Qt::NoBrush);
    // With a pen of 1, a width of 10 at x 0 gives a path from 0.5 to 9.5, whose stroke fills 0 to
    // 10. The lower bound of 0 keeps a pen wider than the rectangle from turning the size
    // negative.
    mPainter->drawRect(QRectF(x + half, y + half, std::max(0.0, w - mPenSize), std::max(0.0, h - mPenSize)));
}

void Graphics::FillRect(double x, double y, double w, double h)
{
    if (w <= 0 || h <= 0)
        return;
    mPainter->fillRect(QRectF(x, y, w, h), mColor);
}

void Graphics::ClearRect(double x, double y, double w, double h)
{
    // Clear mode wipes pixels to transparent instead of blending over them, and it belongs to the
    // painter, so the earlier mode has to be put back or later drawing would erase too.
    QPainter::CompositionMode mode = mPainter->compositionMode();
    mPainter->setCompositionMode(QPainter::CompositionMode_Clear);
    mPainter->fillRect(QRectF(x, y, w, h), Qt::transparent);
    mPainter->setCompositionMode(mode);
}

void Graphics::DrawRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    if (w <= 0 || h <= 0)
        return;
    double half = mPenSize / 2;
    mPainter->setPen(OutlinePen());
    mPainter->setBrush(Qt::NoBrush);
    // Qt takes corner radii, so the arc sizes are halved: an arc width of 8 is a radius of 4.
    mPainter->drawRoundedRect(QRectF(x + half, y + half, w - mPenSize, h - mPenSize), arcWidth / 2, arcHeight / 2);
}

void Graphics::FillRoundRect(double x, double y, double w, double h, double arcWidth, double arcHeight)
{
    if (w <= 0 || h <= 0)
        return;
    mPainter->setPen(Qt::NoPen);
    mPainter->setBrush(mColor);
    mPainter->drawRoundedRect(QRectF(x, y, w, h), arcWidth / 2, arcHeight / 2);
}

void Graphics::DrawOval(double x, double y, double w, double h)
{
    double half = mPenSize / 2;
    mPainter->setPen(OutlinePen());
    mPainter->setBrush(Qt::NoBrush);
    mPainter->drawEllipse(QRectF(x + half, y + half, w - mPenSize, h - mPenSize));
}

void Graphics::FillOval(double x, double y, double w, double h)
{
    mPainter->setPen(Qt::NoPen);
    mPainter->setBrush(mColor);
    mPainter->drawEllipse(QRectF(x, y, w, h));
}

void Graphics::DrawPolygon(const QPolygonF &points)
{
    // No half-pen shift here: the stroke is centred on the points as given and reaches half a pen
    // outside them. DrawPath does the same.
    mPainter->setPen(OutlinePen());
    mPainter->setBrush(Qt::NoBrush);
    mPainter->drawPolygon(points);
}

void Graphics::FillPolygon(const QPolygonF &points)
{
    mPainter->setPen(Qt::NoPen);
    mPainter->setBrush(mColor);
    // By the odd-even rule, an area that the outline encloses twice stays empty.
    mPainter->drawPolygon(points, Qt::OddEvenFill);
}

void Graphics::DrawPath(const QPainterPath &path)
{
    mPainter->setPen(OutlinePen());
    mPainter->setBrush(Qt::NoBrush);
    mPainter->drawPath(path);
}

void Graphics::FillPath(const QPainterPath &path)
{
    mPainter->setPen(Qt::NoPen);
    mPainter->setBrush(mColor);
    mPainter->drawPath(path);
}

void Graphics::DrawText(const QString &text, double x, double y, double wrapWidth, bool condense)
{
    mPainter->setPen(mColor);
    // Calling Font() also puts a pending default font on the painter, so this has to come before
    // the first drawText.
    QFontMetricsF metrics(Font());
    if (wrapWidth <= 0) {
        mPainter->drawText(QPointF(x, y), text);
        return;
    }
    // Condensing takes precedence over wrapping: the text stays on one line and ends in an
    // ellipsis where it would pass wrapWidth.
    if (condense) {
        mPainter->drawText(QPointF(x, y), metrics.elidedText(text, Qt::ElideRight, wrapWidth));
        return;
    }
    QTextLayout layout(text, Font());
    layout.beginLayout();
    double lineY = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(wrapWidth);
        line.setPosition(QPointF(0, lineY));
        lineY += metrics.height();
    }
    layout.endLayout();
    // The layout is placed by its top, while y is the first baseline. With y 20 and an ascent of
    // 11 it starts at 9.
    layout.draw(mPainter, QPointF(x, y - metrics.ascent()));
}

double Graphics::TextWidth(const QString &text) const
{
    return QFontMetricsF(Font()).horizontalAdvance(text);
}

double Graphics::TextAscent() const
{
    return QFontMetricsF(Font()).ascent();
}

double Graphics::TextDescent() const
{
    return QFontMetricsF(Font()).descent();
}

double Graphics::TextHeight() const
{
    return QFontMetricsF(Font()).height();
}

void Graphics::DrawPicture(const QImage &picture, double x, double y)
{
    mPainter->drawImage(QPointF(x, y), picture);
}

void Graphics::DrawPicture(const QImage &picture, double x, double y, double w, double h, double sx, double sy,
                           double sw, double sh)
{
    // The source rectangle is in the picture's own pixels and is scaled to fill the target,
    // without keeping proportions.
    mPainter->drawImage(QRectF(x, y, w, h), picture, QRectF(sx, sy, sw, sh));
}

std::unique_ptr<Graphics> Graphics::Clip(double x, double y, double w, double h)
{
    // The clipped context shares the painter; it saves the state and restores it when it goes away.
    struct ClippedGraphics : Graphics {
        ClippedGraphics(QPainter *p, int w, int h) : Graphics(p, w, h) {}
        // Undoes the translation, clip and opacity along with the rest of the painter's state.
        // Restores pair with saves in reverse order, so nested clips must be destroyed innermost
        // first, and the painter must still exist.
        ~ClippedGraphics() { Painter()->restore(); }
    };
    mPainter->save();
    // Moved before clipping, so that the clip rectangle can start at 0, 0 in the new coordinates.
    mPainter->translate(x, y);
    // Intersecting means that a clip inside a clip can only narrow the area, never widen it.
    mPainter->setClipRect(QRectF(0, 0, w, h), Qt::IntersectClip);
    auto clipped = std::make_unique<ClippedGraphics>(mPainter, int(w), int(h));
    // The font's own size is not part of the QFont, so it is passed on separately; size 0 then
    // means the same in both contexts.
    static_cast<Graphics &>(*clipped).mOwnPixelSize = mOwnPixelSize;
    clipped->SetFont(Font());
    clipped->SetDrawingColor(mColor);
    clipped->SetPenSize(mPenSize);
    return clipped;
}

} // namespace platform
