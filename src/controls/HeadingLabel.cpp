#include "controls/HeadingLabel.h"

#include <QImage>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "controls/GraphicsExtensions.h"

namespace {
// The part of control that its ancestors leave on screen, in its own coordinates: a line drawn past
// it is cut as surely as one past the control's own edge.
QRect ShownPart(const QWidget *control)
{
    QRect shown = control->rect();
    // The control's origin in the coordinates of the ancestor reached so far.
    QPoint offset;
    for (const QWidget *widget = control; !widget->isWindow() && widget->parentWidget(); widget = widget->parentWidget()) {
        offset += widget->pos();
        shown &= widget->parentWidget()->rect().translated(-offset);
    }
    return shown;
}
} // namespace

HeadingLabel::HeadingLabel(QWidget *parent) : platform::Canvas(parent) {}

void HeadingLabel::label(const QString &text)
{
    mLabel = text;
    update();
}

void HeadingLabel::SetFont(platform::Graphics &g)
{
    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetTextSize(0);
}

QStringList HeadingLabel::Lines() const
{
    return mLabel.split(QStringLiteral("\\n"));
}

QList<platform::DrawnText> HeadingLabel::TextsDrawn() const
{
    QList<platform::DrawnText> texts;
    if (mLabel.isEmpty())
        return texts;
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    platform::Graphics g(&scratch);
    SetFont(g);
    // Each line is centred: it has twice the room on the nearer side of the centre that is shown.
    const QRect shown = ShownPart(this);
    const int centre = width() / 2;
    const int room = shown.isEmpty() ? 0 : 2 * std::min(centre - shown.left(), shown.right() + 1 - centre);
    for (const QString &line : Lines())
        texts.append({line, int(std::ceil(g.TextWidth(line))), room});
    return texts;
}

int HeadingLabel::NeededWidth() const
{
    int widest = 0;
    for (const platform::DrawnText &text : TextsDrawn())
        widest = std::max(widest, text.needed);
    return widest;
}

void HeadingLabel::Paint(platform::Graphics &g)
{
    g.SetDrawingColor(Qt::black);
    SetFont(g);
    g.SetUnderline(true);
    const QStringList lines = Lines();
    double y = g.Height() - 3;
    const int centre = g.Width() / 2;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        GraphicsExtensions::DrawCenteredString(g, lines.at(i), centre, y);
        g.SetUnderline(false);
        y = std::trunc(y - (g.TextHeight() - 2));
    }
}
