#include "controls/HeadingLabel.h"

#include <QStringList>
#include <cmath>

#include "core/GraphicsExtensions.h"

HeadingLabel::HeadingLabel(QWidget *parent) : platform::Canvas(parent) {}

void HeadingLabel::label(const QString &text)
{
    mLabel = text;
    update();
}

void HeadingLabel::Paint(platform::Graphics &g)
{
    g.SetDrawingColor(Qt::black);
    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetTextSize(0);
    g.SetUnderline(true);
    const QStringList lines = mLabel.split(QStringLiteral("\\n"));
    double y = g.Height() - 3;
    const int centre = g.Width() / 2;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        GraphicsExtensions::DrawCenteredString(g, lines.at(i), centre, y);
        g.SetUnderline(false);
        y = std::trunc(y - (g.TextHeight() - 2));
    }
}
