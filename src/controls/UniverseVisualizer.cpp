/*
 * Keeps one block of channel levels and a mode, and draws the strip from those two members alone.
 * The setters store their argument and ask for an update, so several changes in one turn of the
 * event loop can end in a single paint. Paint lays down the frame first, so it shows even for a
 * null block, and then puts bars or colour cells over it.
 */
#include "controls/UniverseVisualizer.h"

#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>

namespace {
constexpr int maxChannels = 512;
} // namespace

UniverseVisualizer::UniverseVisualizer(QWidget *parent) : platform::Canvas(parent) {}

void UniverseVisualizer::SetData(const QByteArray &data)
{
    mData = data;
    update();
}

void UniverseVisualizer::SetMode(int64_t mode)
{
    mMode = mode;
    update();
}

void UniverseVisualizer::Paint(platform::Graphics &g)
{
    g.SetDrawingColor(QColor(0xEE, 0xEE, 0xEE));
    g.FillRect(0, 2, 516, 37);
    g.SetDrawingColor(QColor(0xCC, 0xCC, 0xCC));
    g.DrawRect(0, 2, 516, 37);
    g.SetDrawingColor(QColor(0, 0, 0));
    if (mData.isNull())
        return;
    // Index of the last channel shown: 511 for a full block, -1 for an empty one, which gives
    // neither loop a pass.
    const int last = int(std::min<qsizetype>(mData.size(), maxChannels)) - 1;
    const auto *levels = reinterpret_cast<const uint8_t *>(mData.constData());
    if (mMode == LevelBars) {
        // One pen and one call for the whole universe: this repaints for every packet. The lines are
        // the ones DrawLine would draw (pixel-centred, square caps); a level of 0 is a single point.
        QVarLengthArray<QLineF, maxChannels> lines;
        QPainter *painter = g.Painter();
        for (int i = 0; i <= last; ++i) {
            // Channel 0 stands at x 2.5, inside the frame. A level of 255 reaches from 36.5 up to
            // 4.625, as 255 / 8 is 31.875.
            const double x = i + 2 + 0.5;
            if (levels[i] == 0)
                painter->fillRect(QRectF(i + 2, 36, 1, 1), Qt::black);
            else
                lines.append(QLineF(x, 36 + 0.5, x, 36 - levels[i] / 8.0 + 0.5));
        }
        QPen pen(Qt::black, 1);
        pen.setCapStyle(Qt::SquareCap);
        painter->setPen(pen);
        painter->drawLines(lines.constData(), int(lines.size()));
    } else if (mMode == RGBPixels) {
        for (int o = 0; o < last; o += 3) {
            // A channel past the end counts as 0: with 512 channels the cell at 510 has red and
            // green but no blue.
            const int green = o + 1 <= last ? levels[o + 1] : 0;
            const int blue = o + 2 <= last ? levels[o + 2] : 0;
            g.SetDrawingColor(QColor(levels[o], green, blue));
            // The last cell is 2 wide, so it ends at 514 like the bar of channel 511.
            g.FillRect(o + 2, 4, o >= 510 ? 2 : 3, 33);
        }
    }
}
