#include "core/BrevantUIHelpers.h"

#include "platform/Graphics.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QWidget>

#include <cmath>

namespace BrevantUIHelpers {

void BringAppFrontmost()
{
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *candidate : windows)
            if (candidate->isVisible() && candidate->isWindow()) {
                window = candidate;
                break;
            }
    }
    if (window) {
        window->raise();
        window->activateWindow();
    }
}

int64_t DrawRoundButton(platform::Graphics &g, const QString &caption, int64_t x, int64_t y, int64_t width,
                        int64_t height, const QColor &fill, const QColor &border, const QColor &text, bool arrow,
                        bool fit)
{
    int64_t face = width;
    if (fit)
        face = std::min(width, int64_t(std::trunc(g.TextWidth(caption) + double(height) + 4)));

    const QColor saved = g.DrawingColor();
    g.SetDrawingColor(fill);
    g.FillRoundRect(double(x), double(y), double(face), double(height), double(height), double(height));
    g.SetDrawingColor(border);
    g.DrawRoundRect(double(x), double(y), double(face), double(height), double(height), double(height));

    g.SetDrawingColor(text);
    const double room = double(std::max<int64_t>(face - height, 0));
    const QString shown = QFontMetricsF(g.Font()).elidedText(caption, Qt::ElideRight, room);
    const double baseline = double(y) + std::trunc(g.TextAscent() + (double(height) - g.TextHeight()) / 2);
    g.DrawText(shown, double(x + height / 2), baseline);

    if (arrow) {
        const QRect box(int(x + width - 12), int(std::trunc(double(y) + double(height) / 2 - 3)), 6, 6);
        g.FillPolygon(QPolygonF(PolygonDownArrow(box)));
    }
    g.SetDrawingColor(saved);
    return face;
}

void ForeColorSwap(platform::Graphics &g, QColor &color)
{
    const QColor previous = g.DrawingColor();
    g.SetDrawingColor(color);
    color = previous;
}

QPolygon PolygonDownArrow(const QRect &rect)
{
    // Framework rectangles: right is left + width, bottom is top + height.
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    return QPolygon({QPoint(rect.left(), rect.top()), QPoint(right, rect.top()),
                     QPoint(int(std::trunc(rect.left() + rect.width() / 2.0)), bottom)});
}

} // namespace BrevantUIHelpers
