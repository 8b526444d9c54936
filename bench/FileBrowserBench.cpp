#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchRuns.h"
#include "ListingOnlyRequests.h"
#include "OfflineReplies.h"
#include "device/Brevant.h"
#include "device/ShowFileRequests.h"
#include "panels/DeviceLink.h"
#include "panels/QVFileBrowserListBox.h"

// The device file browser filled from an offline project's folder of 2,000 files: the whole
// refresh, from the request to the sorted rows, as the sounds page does when it becomes active.

namespace {

void FileBrowserFill2000(benchmark::State &state)
{
    QTemporaryDir project;
    QDir().mkpath(project.path() + "/audio");
    // Names in no particular order, some differing only in letter case.
    for (int i = 0; i < 2000; ++i) {
        const int n = (i * 7919) % 2000;
        QFile file(project.path() + QStringLiteral("/audio/%1Track %2.wav").arg(n % 3 ? "" : "a").arg(n));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    auto device = Brevant::MakeShared(); // no address: an offline project
    ListingOnlyRequests files(*device, project.path() + "/");
    QVFileBrowserListBox list;
    list.path = QStringLiteral("audio/");
    list.device(DeviceLink(device.get()));
    list.fileRequests(&files);
    list.resize(600, 400);
    list.show();
    QApplication::processEvents();
    for (auto _ : state) {
        list.DeleteAllRows();
        list.RefreshListing(list.path, -1);
        AwaitOfflineReplies();
        // The rows are painted once.
        QApplication::processEvents();
    }
    state.counters["rows"] = list.ListCount();
}
BENCHMARK(FileBrowserFill2000)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(10));

} // namespace
