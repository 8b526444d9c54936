#include "controls/UniverseVisualizer.h"
#include "platform/Graphics.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

// The sACN monitor repaints its universe view for every packet of the source it shows: a full
// universe of changing levels, in each mode, into the view's own 516 x 39 surface. Well under a
// millisecond each.

namespace {

void RepaintUniverse(benchmark::State &state)
{
    UniverseVisualizer view;
    view.resize(516, 39);
    view.SetMode(state.range(0));
    QByteArray levels(512, '\0');
    for (int i = 0; i < levels.size(); ++i)
        levels[i] = char((i * 37) & 0xFF);
    QImage surface(516, 39, QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        levels[frame % 512] = char(frame); // a packet's worth of change
        view.SetData(levels);
        QPainter painter(&surface);
        platform::Graphics g(&painter, surface.width(), surface.height());
        view.Paint(g);
        benchmark::DoNotOptimize(surface.constBits());
        ++frame;
    }
}
BENCHMARK(RepaintUniverse)->Arg(UniverseVisualizer::LevelBars)->Arg(UniverseVisualizer::RGBPixels)->Unit(benchmark::kMicrosecond);

} // namespace
