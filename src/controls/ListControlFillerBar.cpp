#include "controls/ListControlFillerBar.h"

#include <cmath>

#include "platform/Pictures.h"

ListControlFillerBar::ListControlFillerBar(QWidget *parent) : platform::Canvas(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ListControlFillerBar::Text(const QString &text)
{
    mText = text;
    Invalidate(false);
}

void ListControlFillerBar::altText(const QString &text)
{
    mAltText = text;
    Invalidate(false);
}

void ListControlFillerBar::Invalidate(bool)
{
    update();
}

void ListControlFillerBar::Paint(platform::Graphics &g)
{
    const QImage &sprite = platform::Pictures::Named(QStringLiteral("List_Control_Sprite"));
    if (!sprite.isNull())
        g.DrawPicture(sprite, 0, 0, g.Width(), g.Height(), 0, 0, sprite.width(), sprite.height());
    g.SetDrawingColor(QColor(153, 153, 153));
    g.DrawRect(0, 0, g.Width(), g.Height());
    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetTextSize(10);
    const double baseline = g.TextAscent() + (g.Height() - g.TextHeight()) / 2;
    g.SetDrawingColor(QColor(128, 128, 128));
    if (!mText.isEmpty())
        g.DrawText(mText, 12, baseline);
    if (!mAltText.isEmpty())
        g.DrawText(mAltText, g.Width() - 12 - std::trunc(g.TextWidth(mAltText)), baseline);
}
