#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <memory>

#include "ListingOnlyRequests.h"
#include "OfflineReplies.h"
#include "device/Brevant.h"
#include "device/RequestOutcome.h"
#include "editors/cues/CuesEditorPanel.h"
#include "panels/QVResourceListBox.h"

// The cue list page while the device plays: every live reply rewrites the live column of every row
// and the list repaints what shows of it. A reply comes about every 50 ms while the device answers,
// so one must cost well under the 2 ms the page may spend on it with 2,000 cues and 20 rows in view.

namespace {

constexpr int kLiveBenchCues = 2000;
constexpr int kLiveBenchRowsInView = 20;

// A show folder whose default cue list holds kLiveBenchCues cues (1.00 to 2000.00), made once.
const QString &LiveBenchShow()
{
    static QTemporaryDir dir;
    static const QString show = [] {
        const QString path = dir.path() + "/Show/";
        QDir().mkpath(path + "cues");
        const QByteArray record(64, '\0');
        for (int i = 1; i <= kLiveBenchCues; ++i) {
            QFile file(path + QStringLiteral("cues/%1.00.cue").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(record);
        }
        return path;
    }();
    return show;
}

// A cue stack record (280 bytes) with 32 live cues spread over the list, moved on by round so that
// every reply changes rows; every fourth entry marked.
QByteArray LiveBenchReply(int round)
{
    QByteArray record(280, '\0');
    record[0] = 'Q';
    record[1] = 'V';
    record[20] = 0; // a cue stack record
    qToLittleEndian<quint16>(32, record.data() + 22);
    for (int pair = 0; pair < 32; ++pair) {
        const quint32 cue = quint32(((pair * 61 + round * 7) % kLiveBenchCues + 1) * 100);
        const quint32 id = pair % 4 == 0 ? cue | 0x40000000u : cue;
        qToLittleEndian<quint32>(id, record.data() + 24 + 8 * pair);
        qToLittleEndian<quint32>(quint32(1 + pair % 8), record.data() + 28 + 8 * pair);
    }
    return record;
}

void BM_CueListLiveReplyRewritesAndRepaints(benchmark::State &state)
{
    DeviceIdentity projectIdentity;
    projectIdentity.localFile = QDir(LiveBenchShow());
    projectIdentity.online = false;
    Brevant project(projectIdentity);
    ListingOnlyRequests requests(project, LiveBenchShow());
    CuesEditorPanel page(true);
    page.ObjectList()->fileRequests(&requests);
    page.SetDevice(&project);
    page.Visible(true);
    page.NotifyPanelDidBecomeActive();
    AwaitOfflineReplies();
    page.Live().Stop(); // the benchmark hands the replies in itself
    QVResourceListBox *list = page.ObjectList();
    if (list->ListCount() != kLiveBenchCues) {
        state.SkipWithError("the cues were not listed");
        return;
    }
    list->resize(596, list->HeadingHeight() + kLiveBenchRowsInView * list->DefaultRowHeight() + 4);
    QImage view(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        page.Live().TakeInfo(RequestOutcome::Answer(LiveBenchReply(round++)));
        list->viewport()->render(&view);
        benchmark::DoNotOptimize(view.constBits());
    }
    int lit = 0;
    for (int row = 0; row < list->ListCount(); ++row)
        lit += list->Cell(row, 0).isEmpty() ? 0 : 1;
    if (lit == 0)
        state.SkipWithError("no row shows a live cue");
    state.counters["live rows"] = lit;
}
BENCHMARK(BM_CueListLiveReplyRewritesAndRepaints)->Unit(benchmark::kMillisecond);

} // namespace
