#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

#include "editors/cues/CueContentsView.h"
#include "platform/Graphics.h"
#include "model/CueResource.h"

// The Contents tab of a 2,048-channel cue that records every other channel (2,048 cells with the
// blanks between them): the layout, a full 454 x 800 repaint and a repaint of one cell's area.
// Targets: layout under 0.5 ms, the full repaint under 4 ms, one cell under 0.3 ms.

namespace {

std::shared_ptr<CueResource> EveryOtherChannelCue()
{
    auto cue = std::make_shared<CueResource>(100);
    cue->channels = 2048;
    cue->mask = QByteArray(256, char(0xAA)); // channels 1, 3, 5, ...
    cue->levels = QByteArray(2048, '\0');
    for (int i = 0; i < 2048; ++i)
        cue->levels[i] = char(i % 256);
    cue->valid = true;
    return cue;
}

std::unique_ptr<CueContentsView> ContentsView()
{
    auto view = std::make_unique<CueContentsView>();
    view->resize(454, 800);
    view->cue(EveryOtherChannelCue());
    return view;
}

void ContentsLayout(benchmark::State &state)
{
    auto view = ContentsView();
    for (auto _ : state) {
        view->CalcLayout();
        benchmark::DoNotOptimize(view->mRows);
    }
    if (view->mCells != 2048)
        state.SkipWithError("the layout did not count every cell");
}
BENCHMARK(ContentsLayout)->Unit(benchmark::kMicrosecond);

// Paints into a 454 x 800 picture, the visible part of the tab, as a repaint of that area would.
void PaintAreas(benchmark::State &state, const QList<QRect> &areas)
{
    auto view = ContentsView();
    QImage image(454, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        image.fill(Qt::transparent);
        state.ResumeTiming();
        platform::Graphics g(&image);
        view->Event_Paint(g, areas);
        benchmark::DoNotOptimize(image);
    }
}

void ContentsFullRepaint(benchmark::State &state)
{
    PaintAreas(state, {QRect(0, 0, 454, 800)});
}
BENCHMARK(ContentsFullRepaint)->Unit(benchmark::kMicrosecond);

void ContentsOneCellRepaint(benchmark::State &state)
{
    // A cell in the middle of the grid, as a level change would ask for.
    PaintAreas(state, {QRect(8 + 32 * 6, 30 + 32 * 12, 30, 30)});
}
BENCHMARK(ContentsOneCellRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
