#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <utility>

#include "device/Brevant.h"
#include "device/RequestReply.h"
#include "editors/cues/CuesEditorPanel.h"
#include "model/CueResource.h"
#include "PageHostStub.h"
#include "panels/QVResourceListBox.h"

// The cue list of an offline project with 1,000 and 5,000 cues (100 in the test build's single run)
// loading while the user moves through it, as a tester did on a device: a click on the first row,
// then Down thirty times, End and Home, each as the next cue comes in. Every cue must be read once; a
// selection may have its row read first, but never more reads than cues and selections together.
// The time is until the last cue is in; the page is shown, so it is drawn as the rows come in. The
// CPU time is the whole process's: what a row costs should not grow with the rows, so 5,000 cues
// should cost about five times what 1,000 do.

namespace {

constexpr int kDownPresses = 30;

// A show folder whose default cue list holds that many cue records, made once for each count.
QString RowLoadingShow(int cues)
{
    static QTemporaryDir dir;
    static QHash<int, QString> shows;
    if (!shows.contains(cues)) {
        const QString path = dir.path() + QStringLiteral("/Show%1/").arg(cues);
        QDir().mkpath(path + "cues");
        for (int i = 1; i <= cues; ++i) {
            CueResource cue(int64_t(i) * 100);
            cue.name = QStringLiteral("Cue %1").arg(i);
            cue.directory = QStringLiteral("cues/");
            QFile file(path + cue.Path());
            if (file.open(QIODevice::WriteOnly))
                file.write(cue.StringValue());
        }
        shows.insert(cues, path);
    }
    return shows.value(cues);
}

// The page's window, as far as its files go: listings and reads go to the project, every read
// counted by its file.
class CountingHost : public QObject, public PageHostStub {
public:
    CountingHost(Brevant &project, QString show) : mProject(project), mShow(std::move(show)) {}
    QString showPath() const override { return mShow; }
    void GetDirectoryListingFromPath(const QString &p, RequestReply *l) override
    {
        mProject.GetDirectoryListingFromPath(mShow, p, l, {});
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &r, RequestReply *l) override
    {
        ++reads;
        ++readsOf[r->Path()];
        mProject.RequestLoadResource(mShow, r, l, {});
    }
    int reads = 0;
    QHash<QString, int> readsOf;

private:
    Brevant &mProject;
    QString mShow;
};

bool AllRead(QVResourceListBox *list, int cues)
{
    for (int row = 0; row < list->ListCount(); ++row)
        if (list->rowData(row)->dirty || list->rowData(row)->loading)
            return false;
    return list->ListCount() == cues;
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
bool NextRead(CountingHost &host, QVResourceListBox *list, int cues, QElapsedTimer &watchdog)
{
    const int before = host.reads;
    // Not every cue is in before each has been asked for: the list is looked through only then, so
    // the benchmark's own watching does not grow with the square of the cues.
    while (host.reads == before && !(host.reads >= cues && AllRead(list, cues))) {
        if (watchdog.elapsed() > 600000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

void BM_CueListLoadsOnceWhileTheSelectionMoves(benchmark::State &state)
{
    const int cues = int(state.range(0));
    const QString show = RowLoadingShow(cues);
    DeviceIdentity identity;
    identity.localFile = QDir(show);
    identity.online = false;
    Brevant project(identity);
    int reads = 0;
    int selections = 0;
    int duplicates = 0;
    for (auto _ : state) {
        CountingHost host(project, show);
        CuesEditorPanel page(true);
        page.SetDevice(&project);
        page.SetHost(&host);
        page.resize(1024, 768);
        page.Visible(true);
        QElapsedTimer watchdog;
        watchdog.start();
        page.NotifyPanelDidBecomeActive();
        QVResourceListBox *list = page.ObjectList();
        // The listing has ended once the first cue is asked for.
        if (!NextRead(host, list, cues, watchdog) || list->ListCount() != cues) {
            state.SkipWithError("the cues were not listed");
            return;
        }
        selections = 0;
        const auto move = [&](Qt::Key key) {
            Press(list, key);
            ++selections;
            return NextRead(host, list, cues, watchdog);
        };
        bool moved = move(Qt::Key_Home);
        for (int i = 0; moved && i < kDownPresses; ++i)
            moved = move(Qt::Key_Down);
        moved = moved && move(Qt::Key_End) && move(Qt::Key_Home);
        while (moved && !(host.reads >= cues && AllRead(list, cues)))
            moved = NextRead(host, list, cues, watchdog);
        if (!moved) {
            state.SkipWithError("the cues did not all come in within ten minutes");
            return;
        }
        reads = host.reads;
        duplicates = 0;
        for (const int count : std::as_const(host.readsOf))
            duplicates += count - 1;
        page.NotifyPanelWillBecomeInactive();
    }
    state.counters["cues"] = cues;
    state.counters["selections"] = selections;
    state.counters["reads"] = reads;
    state.counters["read_again"] = duplicates;
    if (reads > cues + selections)
        state.SkipWithError("more reads than cues and selections together");
}
BENCHMARK(BM_CueListLoadsOnceWhileTheSelectionMoves)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
