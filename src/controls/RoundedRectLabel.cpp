/*
 * Paints the notice back to front: white ground, green box, then the lines centred as one block.
 */
#include "controls/RoundedRectLabel.h"

#include <QStringList>
#include <cmath>

RoundedRectLabel::RoundedRectLabel(QWidget *parent) : platform::Canvas(parent) {}

void RoundedRectLabel::Paint(platform::Graphics &g)
{
    g.SetDrawingColor(Qt::white);
    g.FillRect(0, 0, g.Width(), g.Height());
    g.SetDrawingColor(QColor(204, 255, 204));
    g.FillRoundRect(0, 0, g.Width(), g.Height(), 32, 32);
    g.SetDrawingColor(Qt::black);
    g.SetBold(true);
    g.SetItalic(true);
    const QStringList lines = label.split(QChar(13));
    const double textHeight = g.TextHeight();
    // The first baseline: at height 100, with two lines of height 15 and ascent 12, the block
    // starts at (100 - 30) / 2 = 35 and the baselines lie at 47 and 62.
    double y = std::trunc(g.TextAscent() + (g.Height() - std::trunc(textHeight * double(lines.size()))) / 2);
    for (const QString &line : lines) {
        const double w = std::trunc(g.TextWidth(line));
        g.DrawText(line, std::trunc((g.Width() - w) / 2), y);
        y = std::trunc(y + textHeight);
    }
}
