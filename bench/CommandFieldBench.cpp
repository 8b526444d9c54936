#include <QApplication>
#include <QClipboard>
#include <benchmark/benchmark.h>

#include "IdentitySetup.h"
#include "app/QVCommandField.h"
#include "device/Brevant.h"

// The command line repaints four times a second; its header lists the target selection, which can
// hold thousands of separate items.

namespace {

void CommandFieldRepaint(benchmark::State &state)
{
    auto device = Brevant::MakeShared();
    SetUpContext(*device).targetType = 1;
    // Every other channel of 16,384: 8,192 items, none of them in a run.
    SetUpContext(*device).selectBuf = QByteArray(Brevant::CmdContext::kSelectSize, char(0xAA));
    SetUpContext(*device).stationBuf[0] = char(0x80);
    SetUpContext(*device).upTime = 3;
    QVCommandField field;
    field.resize(1000, 200);
    field.device = device.get();
    // A line being typed, so the footer parses and draws too.
    QGuiApplication::clipboard()->setText(QStringLiteral("Channel 1 > 5 At 50"));
    field.EditPaste_Action();
    QImage image(field.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        image = field.Render();
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["items"] = 8192;
}
BENCHMARK(CommandFieldRepaint)->Unit(benchmark::kMillisecond);

} // namespace
