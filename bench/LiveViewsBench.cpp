// The live views repaint after every reply, twenty times a second while a device answers: a reply
// must cost a few milliseconds at most, or the page falls behind the device.
#include <QRandomGenerator>

#include "../tests/live/LiveTesting.h"
#include "IdentitySetup.h"
#include "live/QVPlaybackView.h"
#include "live/StageView.h"

#include <benchmark/benchmark.h>

namespace {

const QByteArray kEightUniverses = [] {
    QByteArray text = "dmx = { universeCount = 8; universes = (";
    for (int u = 0; u < 8; ++u)
        text += QByteArray(u ? "," : "") + " { channels = 512; name = \"U" + QByteArray::number(u + 1) + "\"; }";
    return text + " ); };";
}();

// Output levels of 8 x 512 channels, each from one of the playbacks.
QByteArray OutputLevels(quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray data(2 * 4096, '\0');
    for (int p = 0; p < 4096; ++p) {
        data[p] = char(random.bounded(256));
        data[4096 + p] = char(1 + random.bounded(32));
    }
    return data;
}

// The same levels with every tenth changed.
QByteArray TenthChanged(QByteArray data, int round)
{
    for (int p = round % 10; p < 4096; p += 10)
        data[p] = char(uint8_t(data[p]) ^ 0x55);
    return data;
}

struct StageFixture {
    StageFixture()
    {
        SetUpContext(device).maskBuf.fill('\xff');
        view.device = &device;
        view.configuration = &window;
        view.resize(1280, 960);
        view.TakeLevels(RequestOutcome::Answer(base), 255);
        // What a scroll area shows of the grid.
        view.resize(1280, 960);
        (void)view.Render();
    }
    Brevant device;
    FakeEditorWindow window{kEightUniverses};
    StageView view;
    QByteArray base = OutputLevels(7);
};

void BM_StageReplyRepaintsTheChange(benchmark::State &state)
{
    StageFixture f;
    int round = 0;
    qsizetype boxes = 0;
    for (auto _ : state) {
        f.view.TakeLevels(RequestOutcome::Answer(TenthChanged(f.base, round++)), 255);
        boxes = f.view.LastInvalidated().size();
        QImage image = f.view.Render(f.view.LastInvalidated());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["boxes"] = double(boxes);
}
BENCHMARK(BM_StageReplyRepaintsTheChange)->Unit(benchmark::kMillisecond);

void BM_StageWholeVisibleGrid(benchmark::State &state)
{
    StageFixture f;
    for (auto _ : state) {
        QImage image = f.view.Render();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StageWholeVisibleGrid)->Unit(benchmark::kMillisecond);

void BM_PlaybacksDecodeAndRepaint(benchmark::State &state)
{
    QList<LiveReplies::Playback> playbacks(32);
    for (int n = 0; n < 32; ++n) {
        LiveReplies::Playback &p = playbacks[n];
        p.curCueID = 100 * n;
        p.curCueName = "Cue " + QByteArray::number(n);
        p.nextCueID = 100 * n + 50;
        p.nextUpTime = 3;
        p.fadeElapsed = 10;
        p.fadeTotal = 40;
        p.submaster = 200;
        p.stackName = "Main";
        p.flags = n % 3 ? 0 : 0x21;
    }
    QList<LiveReplies::Universe> universes(8, LiveReplies::Universe{512, 1, 0, 1, 0, 1, 1, 1});
    QList<LiveReplies::Port> ports{{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    const QByteArray reply = LiveReplies::FadeEngine(playbacks, universes, ports);
    Brevant device;
    QVPlaybackView view;
    view.device = &device;
    view.TakeFadeEngine(RequestOutcome::Answer(reply));
    const int height = view.height();
    // What a scroll area shows of the page; later replies of the same height leave it so.
    view.resize(1280, 960);
    for (auto _ : state) {
        view.TakeFadeEngine(RequestOutcome::Answer(reply));
        QImage image = view.Render({QRect(0, 0, 1280, 960)});
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["height"] = height;
}
BENCHMARK(BM_PlaybacksDecodeAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace
