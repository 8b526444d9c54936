#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <utility>

#include "CountingHost.h"
#include "device/Brevant.h"
#include "device/RequestReply.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/timers/TimersEditorPanel.h"
#include "model/CueResource.h"
#include "model/TimerResource.h"
#include "panels/QVResourceListBox.h"

// A list of an offline project with 1,000 and 5,000 records (100 in the test build's single run)
// loading while the user moves through it, as a tester did on a device: a click on the first row,
// then Down thirty times, End and Home, each as the next record comes in; and loading with nothing
// selected, as a page first shown does. On the cue page, and on the Timers page for the pages of
// numbered records. Every record must be read once; a selection may have its row read first, but
// never more reads than records and selections together. The time is until the last record is in;
// the page is shown, so it is drawn as the rows come in. The CPU time is the whole process's: what a
// row costs should not grow with the rows, so 5,000 records should cost about five times what 1,000 do.

namespace {

constexpr int kDownPresses = 30;

// The records of the lists timed.
std::shared_ptr<Resource> RowLoadingCue(int number)
{
    auto cue = std::make_shared<CueResource>(int64_t(number) * 100);
    cue->name = QStringLiteral("Cue %1").arg(number);
    cue->directory = QStringLiteral("cues/");
    return cue;
}

std::shared_ptr<Resource> RowLoadingTimer(int number)
{
    auto timer = std::make_shared<TimerResource>();
    timer->resID = number;
    timer->name = QStringLiteral("Timer %1").arg(number);
    timer->time = 8 * 3600 + number;
    timer->activateAction = QStringLiteral("GO 1");
    timer->directory = QStringLiteral("timers/");
    return timer;
}

// A show folder holding that many records made by make, made once for each count and kind.
QString RowLoadingShow(int records, const std::function<std::shared_ptr<Resource>(int)> &make)
{
    static QTemporaryDir dir;
    static QHash<QString, QString> shows;
    const QString kind = make(1)->directory;
    const QString key = kind + QString::number(records);
    if (!shows.contains(key)) {
        const QString path = dir.path() + QStringLiteral("/Show%1/").arg(shows.size());
        QDir().mkpath(path + kind);
        for (int i = 1; i <= records; ++i) {
            const std::shared_ptr<Resource> record = make(i);
            QFile file(path + record->Path());
            if (file.open(QIODevice::WriteOnly))
                file.write(record->StringValue());
        }
        shows.insert(key, path);
    }
    return shows.value(key);
}

// The user's key in the list.
void Press(QVResourceListBox *list, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(list, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(list, &release);
}

// Runs the event loop until the next read has been asked for, or the list is complete.
bool NextRead(CountingHost &host, QVResourceListBox *list, int records, QElapsedTimer &watchdog)
{
    const int before = host.reads;
    // Not every record is in before each has been asked for: the list is looked through only then, so
    // the benchmark's own watching does not grow with the square of the records.
    while (host.reads == before && !(host.reads >= records && AllRowsRead(list, records))) {
        if (watchdog.elapsed() > 600000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Runs one list of records: page is made for the project's show, and list is its list; moving, the
// user moves through the rows as they come in.
void RunRowLoading(benchmark::State &state, const std::function<std::shared_ptr<Resource>(int)> &make,
                   const std::function<std::unique_ptr<QVEditorPanel>()> &makePage,
                   const std::function<QVResourceListBox *(QVEditorPanel &)> &listOf, bool moving)
{
    const int records = int(state.range(0));
    const QString show = RowLoadingShow(records, make);
    DeviceIdentity identity;
    identity.localFile = QDir(show);
    identity.online = false;
    Brevant project(identity);
    int reads = 0;
    int selections = 0;
    int duplicates = 0;
    for (auto _ : state) {
        CountingHost host(project, show);
        const std::unique_ptr<QVEditorPanel> page = makePage();
        page->SetDevice(&project);
        page->SetHost(&host);
        page->resize(1024, 768);
        page->Visible(true);
        QElapsedTimer watchdog;
        watchdog.start();
        page->NotifyPanelDidBecomeActive();
        QVResourceListBox *list = listOf(*page);
        // The listing has ended once the first record is asked for.
        if (!NextRead(host, list, records, watchdog) || list->ListCount() != records) {
            state.SkipWithError("the records were not listed");
            return;
        }
        selections = 0;
        const auto move = [&](Qt::Key key) {
            Press(list, key);
            ++selections;
            return NextRead(host, list, records, watchdog);
        };
        bool moved = true;
        if (moving) {
            moved = move(Qt::Key_Home);
            for (int i = 0; moved && i < kDownPresses; ++i)
                moved = move(Qt::Key_Down);
            moved = moved && move(Qt::Key_End) && move(Qt::Key_Home);
        }
        while (moved && !(host.reads >= records && AllRowsRead(list, records)))
            moved = NextRead(host, list, records, watchdog);
        if (!moved) {
            state.SkipWithError("the records did not all come in within ten minutes");
            return;
        }
        reads = host.reads;
        duplicates = 0;
        for (const int count : std::as_const(host.readsOf))
            duplicates += count - 1;
        page->NotifyPanelWillBecomeInactive();
    }
    state.counters["records"] = records;
    state.counters["selections"] = selections;
    state.counters["reads"] = reads;
    state.counters["read_again"] = duplicates;
    if (reads > records + selections)
        state.SkipWithError("more reads than records and selections together");
}

std::unique_ptr<QVEditorPanel> RowLoadingCuePage()
{
    return std::make_unique<CuesEditorPanel>(true);
}

QVResourceListBox *RowLoadingCueList(QVEditorPanel &page)
{
    return static_cast<CuesEditorPanel &>(page).ObjectList();
}

std::unique_ptr<QVEditorPanel> RowLoadingTimerPage()
{
    return std::make_unique<TimersEditorPanel>();
}

QVResourceListBox *RowLoadingTimerList(QVEditorPanel &page)
{
    return static_cast<TimersEditorPanel &>(page).ObjectList;
}

void BM_CueListLoadsOnceWhileTheSelectionMoves(benchmark::State &state)
{
    RunRowLoading(state, RowLoadingCue, RowLoadingCuePage, RowLoadingCueList, true);
}

void BM_CueListLoadsWithNothingSelected(benchmark::State &state)
{
    RunRowLoading(state, RowLoadingCue, RowLoadingCuePage, RowLoadingCueList, false);
}

void BM_TimerListLoadsOnceWhileTheSelectionMoves(benchmark::State &state)
{
    RunRowLoading(state, RowLoadingTimer, RowLoadingTimerPage, RowLoadingTimerList, true);
}

void BM_TimerListLoadsWithNothingSelected(benchmark::State &state)
{
    RunRowLoading(state, RowLoadingTimer, RowLoadingTimerPage, RowLoadingTimerList, false);
}

// Each list at each size, once: a run of 5,000 records takes long enough to time alone.
void RowLoadingSizes(benchmark::internal::Benchmark *bench)
{
    bench->Arg(100)->Arg(1000)->Arg(5000)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CueListLoadsOnceWhileTheSelectionMoves)->Apply(RowLoadingSizes);
BENCHMARK(BM_CueListLoadsWithNothingSelected)->Apply(RowLoadingSizes);
BENCHMARK(BM_TimerListLoadsOnceWhileTheSelectionMoves)->Apply(RowLoadingSizes);
BENCHMARK(BM_TimerListLoadsWithNothingSelected)->Apply(RowLoadingSizes);

} // namespace
