#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "IdentitySetup.h"
#include "ListingOnlyRequests.h"
#include "OfflineReplies.h"
#include "device/Brevant.h"
#include "editors/timers/TimerPanelHeader.h"
#include "editors/timers/TimersEditorPanel.h"
#include "model/TimerResource.h"
#include "panels/QVResourceListBox.h"

// The Timers page with a long list: a repaint of the rows in view builds every summary afresh, so
// it must stay well under a frame (8 ms for 40 rows of 1,000 timers) even when the timers carry an
// hourly schedule of an entry a second and a 10 KB action; and one pane edit, from the pane's
// report to the panes shown again and the row refilled, under 1 ms.

namespace {

constexpr int kTimersEditorBenchTimers = 1000;
constexpr int kTimersEditorBenchRowsInView = 40;

const QString &TimersEditorBenchShow()
{
    static QTemporaryDir dir;
    static const QString show = [] {
        const QString path = dir.path() + "/Show/";
        QDir().mkpath(path + "timers");
        for (int i = 1; i <= kTimersEditorBenchTimers; ++i) {
            QFile file(path + QStringLiteral("timers/%1.timer").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        return path;
    }();
    return show;
}

// Timer n as the bench fills it in: an hourly schedule of every second of the hour and a long action
// when heavy, otherwise an on/off timer between two dates.
std::shared_ptr<TimerResource> TimersEditorBenchTimer(int number, bool heavy)
{
    auto timer = std::make_shared<TimerResource>();
    timer->valid = true;
    timer->resID = number;
    timer->name = QStringLiteral("Timer %1").arg(number);
    timer->time = 8 * 3600;
    timer->offType = 1;
    timer->offTime = 22 * 3600;
    timer->dayType = 1;
    timer->day1_year = 2026;
    timer->day1_months = 0x8000;
    timer->day1_days = 0x40000000;
    timer->day2_year = 2026;
    timer->day2_months = 0x0010;
    timer->day2_days = 0x00000004;
    timer->day1_dotw = 124;
    if (heavy) {
        timer->repeatSeconds = -1;
        for (int second = 0; second < 3600; ++second)
            timer->hourlySchedule.append(int16_t(second));
        timer->activateAction = QString(10240, u'G');
    } else {
        timer->activateAction = QStringLiteral("GO 1");
        timer->deactivateAction = QStringLiteral("RELEASE 1");
    }
    return timer;
}

struct TimersEditorBenchPage {
    explicit TimersEditorBenchPage(bool heavy) : requests(project, TimersEditorBenchShow())
    {
        SetUpIdentity(project).online = false;
        SetUpIdentity(project).localFile = QDir(TimersEditorBenchShow());
        page.ObjectList->fileRequests(&requests);
        page.SetDevice(&project);
        page.Visible(true);
        page.NotifyPanelDidBecomeActive();
        AwaitOfflineReplies();
        QVResourceListBox *list = page.ObjectList;
        // Every row read, as the reads would leave it.
        for (int row = 0; row < list->ListCount(); ++row) {
            const QVResourceListRowDataPtr record = list->rowData(row);
            record->res = TimersEditorBenchTimer(int(record->resID), heavy);
            record->res->directory = QStringLiteral("timers/");
            record->resCopy = record->res->Clone();
            record->loading = false;
            record->dirty = false;
            list->RefreshRow(row, false);
        }
        list->resize(596, list->HeadingHeight() + kTimersEditorBenchRowsInView * list->DefaultRowHeight() + 4);
    }
    Brevant project;
    ListingOnlyRequests requests;
    TimersEditorPanel page;
};

void BM_TimerListRepaintsItsRowsInView(benchmark::State &state)
{
    TimersEditorBenchPage bench(state.range(0) != 0);
    QVResourceListBox *list = bench.page.ObjectList;
    if (list->ListCount() != kTimersEditorBenchTimers) {
        state.SkipWithError("the timers were not listed");
        return;
    }
    QImage view(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        list->viewport()->render(&view);
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(BM_TimerListRepaintsItsRowsInView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TimerPaneEditRoundTrip(benchmark::State &state)
{
    TimersEditorBenchPage bench(false);
    QVResourceListBox *list = bench.page.ObjectList;
    if (list->ListCount() != kTimersEditorBenchTimers) {
        state.SkipWithError("the timers were not listed");
        return;
    }
    list->setSelectedRow(500);
    const auto timer = std::dynamic_pointer_cast<TimerResource>(list->rowData(500)->res);
    bench.page.PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(timer)), false);
    int round = 0;
    for (auto _ : state) {
        timer->name = QStringLiteral("Edited %1").arg(round++ % 7);
        bench.page.DataChangedHandler(bench.page.panelHeader, timer);
    }
    if (!bench.page.touched())
        state.SkipWithError("the edit never reached the page");
}
BENCHMARK(BM_TimerPaneEditRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
