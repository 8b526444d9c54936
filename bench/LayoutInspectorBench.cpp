#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

#include "core/JsonDictionary.h"
#include "editors/stations/layout/inspector/LayoutInspector.h"

// The layout editor's property sheet: an "inspect" message of 200 properties read and its rows
// rebuilt must stay under 30 ms; one wheel step over those rows under 3 ms.

namespace {

constexpr int kLayoutInspectorBenchGroups = 20;

// 200 properties in the mix the page editor sends for a selection: per object a heading, the grouped
// coordinates and colour lines, a font row and, in turn, a menu or a single text row (ten each).
QByteArray LayoutInspectorBenchMessage()
{
    QByteArray json = R"({"command":"inspect","properties":[)";
    for (int g = 0; g < kLayoutInspectorBenchGroups; ++g) {
        if (g)
            json += ',';
        json += QStringLiteral(
                    R"({"type":"section","key":"s%1","name":"Object %1"},)"
                    R"({"type":"number","key":"x","name":"X","value":%1},{"type":"number","key":"y","name":"Y","value":"20"},)"
                    R"({"type":"number","key":"width","name":"W","value":120},{"type":"number","key":"height","name":"H","value":40},)"
                    R"({"type":"color","key":"color","name":"Fill","value":"#336699"},)"
                    R"({"type":"color","key":"borderColor","name":"Border","value":"#000"},)"
                    R"({"type":"number","key":"borderWidth","name":"Width","value":1},)"
                    R"({"type":"fonts","key":"fontFamily","name":"Font","value":"Roboto"},)")
                    .arg(g)
                    .toUtf8();
        json += g % 2 == 0
                    ? QByteArray(R"({"type":"menu","key":"align","name":"Align","menu_values":["0|Left","1|Centre","2|Right"],"value":1})")
                    : QStringLiteral(R"({"type":"text","key":"label","name":"Label","value":"Button %1"})").arg(g).toUtf8();
    }
    return json + "]}";
}

void BM_LayoutInspectorRebuild200(benchmark::State &state)
{
    QWidget window;
    window.resize(300, 600);
    auto *sheet = new LayoutInspector::LayoutInspector(&window);
    sheet->setGeometry(0, 0, 300, 600);
    window.show();
    const QByteArray message = LayoutInspectorBenchMessage();
    int64_t rows = 0;
    for (auto _ : state) {
        const core::Json::ReadResult read = core::Json::Read(message);
        const QVariantList items = core::Json::Dictionary(read.value)->value(QStringLiteral("properties")).toList();
        sheet->BuildInspector(items);
        rows = items.size();
        // What the event loop does next: the old rows go and the new ones are polished. Leaving the
        // polish requests queued would make every deletion search a queue growing with each round.
        QApplication::sendPostedEvents();
    }
    if (rows != 200 || !sheet->TextFieldTemplate(1))
        state.SkipWithError("the sheet was not built");
}
BENCHMARK(BM_LayoutInspectorRebuild200)->Unit(benchmark::kMillisecond);

void BM_LayoutInspectorWheelStep(benchmark::State &state)
{
    QWidget window;
    window.resize(300, 600);
    auto *sheet = new LayoutInspector::LayoutInspector(&window);
    sheet->setGeometry(0, 0, 300, 600);
    window.show();
    const core::Json::ReadResult read = core::Json::Read(LayoutInspectorBenchMessage());
    sheet->BuildInspector(core::Json::Dictionary(read.value)->value(QStringLiteral("properties")).toList());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sheet->ScrollBarV()->setValue(100);
    int step = 3;
    for (auto _ : state) {
        sheet->Event_MouseWheel(10, 10, 0, step);
        step = -step;
    }
    if (sheet->currentScrollValue() != 100 && sheet->currentScrollValue() != 103)
        state.SkipWithError("the rows did not follow the wheel");
}
BENCHMARK(BM_LayoutInspectorWheelStep)->Unit(benchmark::kMicrosecond);

} // namespace
