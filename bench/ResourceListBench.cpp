#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "ListingOnlyRequests.h"
#include "device/Brevant.h"
#include "device/EditorWindowRequests.h"
#include "panels/QVResourceListBox.h"
#include "panels/ResourceListPanel.h"

// The cue list of an offline project with 5,000 cues: the first listing, which adds every row, and
// a listing of the unchanged folder, which only finds them again.

namespace {

constexpr int kCues = 5000;

// A project folder with kCues cue files, made once.
const QString &CueProject()
{
    static QTemporaryDir dir;
    static const QString show = [] {
        const QString path = dir.path() + "/Show/";
        QDir().mkpath(path + "cues");
        const QByteArray record(64, '\0');
        for (int i = 1; i <= kCues; ++i) {
            QFile file(path + QStringLiteral("cues/%1.00.cue").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(record);
        }
        return path;
    }();
    return show;
}

std::unique_ptr<ResourceListPanel> CuePanel(Brevant &project, ListingOnlyRequests &requests)
{
    auto panel = std::make_unique<ResourceListPanel>(*ResourceListPanel::KindOfClass("CueResource"));
    panel->resize(600, 400);
    panel->brevant(&project);
    panel->ObjectList->fileRequests(&requests);
    return panel;
}

void ListCuesOffline(benchmark::State &state)
{
    Brevant project;
    ListingOnlyRequests requests(project, CueProject());
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = CuePanel(project, requests);
        state.ResumeTiming();
        // Offline the whole listing, its end included, runs inside this call.
        panel->NotifyPanelDidBecomeActive();
        state.PauseTiming();
        if (panel->ObjectList->ListCount() != kCues)
            state.SkipWithError("not every cue was listed");
        panel.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = kCues;
}
BENCHMARK(ListCuesOffline)->Unit(benchmark::kMillisecond);

void RelistUnchangedCuesOffline(benchmark::State &state)
{
    Brevant project;
    ListingOnlyRequests requests(project, CueProject());
    auto panel = CuePanel(project, requests);
    panel->NotifyPanelDidBecomeActive();
    QVResourceListBox *list = panel->ObjectList;
    // Every object as if loaded.
    for (int row = 0; row < list->ListCount(); ++row) {
        list->rowData(row)->dirty = false;
        list->rowData(row)->loading = false;
    }
    for (auto _ : state)
        panel->NotifyPanelDidBecomeActive();
    int dirty = 0;
    for (int row = 0; row < list->ListCount(); ++row)
        dirty += list->rowData(row)->dirty ? 1 : 0;
    if (list->ListCount() != kCues || dirty != 0)
        state.SkipWithError("the relisting changed rows");
    state.counters["rows"] = kCues;
}
BENCHMARK(RelistUnchangedCuesOffline)->Unit(benchmark::kMillisecond);

} // namespace
