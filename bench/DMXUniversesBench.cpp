/*
 * Builds a patch of 128 universes as a configuration tree in memory and times two views of it. The
 * repaint benchmark fills the list once and then only renders its viewport, while the window
 * benchmark makes and destroys a details window in every pass over one shared tree.
 */
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

#include "controls/SuperListBox.h"
#include "editors/dmx/DMXEditorPanel.h"
#include "editors/dmx/DMXUniverseDetailsWindow.h"
#include "editors/dmx/DMXUniversesEditorPanel.h"
#include "model/LibConfig.h"

// The universe patch at its largest: 128 entries of every protocol. A repaint of a 600-pixel list
// must stay under 3 ms, and making, filling and fitting a details window under 30 ms.

namespace {

std::shared_ptr<LibConfig::Config> DMXBenchPatch()
{
    auto tree = std::make_shared<LibConfig::Config>();
    // 65536 is 128 universes of 512 channels, though every fourth entry below is given 0.
    LibConfig::SetCertain(tree->SetIntValue(QStringLiteral("dmx,channelCount"), 65536), QStringLiteral("bench"));
    LibConfig::SetCertain(tree->SetIntValue(QStringLiteral("dmx,universeCount"), 128), QStringLiteral("bench"));
    for (int i = 0; i < 128; ++i) {
        const QString entry = QStringLiteral("dmx,universes,%1,").arg(i);
        LibConfig::SetCertain(tree->SetStringValue(entry + "name", QStringLiteral("Universe with a long name %1").arg(i)), QStringLiteral("bench"));
        LibConfig::SetCertain(tree->SetIntValue(entry + "channels", i % 4 == 3 ? 0 : 512), QStringLiteral("bench"));
        // The offset of 2 keeps the two protocols of an entry different: entry 4 receives with 4
        // and sends with 1.
        LibConfig::SetCertain(tree->SetIntValue(entry + "rx_protocol", i % 5), QStringLiteral("bench"));
        LibConfig::SetCertain(tree->SetIntValue(entry + "rx_universe", i + 1), QStringLiteral("bench"));
        LibConfig::SetCertain(tree->SetIntValue(entry + "tx_protocol", (i + 2) % 5), QStringLiteral("bench"));
        LibConfig::SetCertain(tree->SetIntValue(entry + "tx_universe", i + 1), QStringLiteral("bench"));
        LibConfig::SetCertain(tree->SetStringValue(entry + "tx_ip", QStringLiteral("10.0.%1.1").arg(i)), QStringLiteral("bench"));
        LibConfig::SetCertain(tree->SetIntValue(entry + "tx_port", 1 + i % 16), QStringLiteral("bench"));
        LibConfig::SetCertain(tree->SetIntValue(entry + "tx_flags", 3), QStringLiteral("bench"));
    }
    return tree;
}

void BM_DMXPatchRepaintsA600PixelList(benchmark::State &state)
{
    DMXEditorPanel page;
    page.config = DMXBenchPatch();
    // Declared after page, which it points to, so it is destroyed first.
    DMXUniversesEditorPanel patch(&page);
    patch.parentPanel = &page;
    patch.resize(408, 600 + 85);
    // The value passed is empty; the rows come from the tree in page.config.
    patch.CopyToFields({}, false);
    patch.LayoutColumns();
    if (patch.UniverseList->ListCount() != 128) {
        state.SkipWithError("the patch was not listed");
        return;
    }
    QWidget *view = patch.UniverseList->viewport();
    // Sets the painted height to exactly 600 whatever the layout gave; the image takes its size
    // from the view, so it is made afterwards.
    view->resize(view->width(), 600);
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DMXPatchRepaintsA600PixelList)->Unit(benchmark::kMillisecond);

void BM_DMXDetailsWindowMadeFilledAndFitted(benchmark::State &state)
{
    const auto tree = DMXBenchPatch();
    for (auto _ : state) {
        // The last entry, 127, has 0 channels (127 % 4 is 3), protocols 2 and 4, and port 16. The
        // window is destroyed at the end of each pass, so its destruction is timed too.
        auto window = std::make_unique<DMXUniverseDetailsWindow>(tree, QStringLiteral("dmx,universes,127,"), 500, 100);
        benchmark::DoNotOptimize(window->height());
    }
}
BENCHMARK(BM_DMXDetailsWindowMadeFilledAndFitted)->Unit(benchmark::kMillisecond);

} // namespace
