#include "controls/GraphicsExtensions.h"
#include "platform/Graphics.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

// A target list of thousands of items is one piece of tens of thousands of characters, printed into
// the command line's header at every repaint: the part that fits is found by halving, never by
// shortening the piece a character at a time. The argument is the room in pixels.

namespace {

void PrintLongPiece(benchmark::State &state)
{
    QString items;
    for (int i = 1; i <= 16384; i += 2)
        items += (items.isEmpty() ? "" : ", ") + QString::number(i);
    QImage surface(400, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&surface);
    platform::Graphics g(&painter, surface.width(), surface.height());
    g.SetTextSize(12);
    for (auto _ : state) {
        GraphicsExtensions::PrintOrigin(g, 8, 14, 99999);
        GraphicsExtensions::PrintBold(g, items, state.range(0));
        benchmark::DoNotOptimize(surface.constBits());
    }
    state.counters["characters"] = double(items.size());
}
BENCHMARK(PrintLongPiece)->Arg(37)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
