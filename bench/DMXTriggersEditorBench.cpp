/*
 * Times two parts of the triggers page on triggers made in memory, so that loading trigger files
 * is no part of either figure. For the list, the page first lists a folder of placeholder files,
 * then a ready trigger is put into each row's record, and only scrolling and painting are timed.
 * For the rules, one properties pane is refilled with the same 50 rules before each timed
 * addition.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "IdentitySetup.h"
#include "ListingOnlyRequests.h"
#include "OfflineReplies.h"
#include "controls/SuperSpriteButton.h"
#include "controls/rules/QVRuleView.h"
#include "device/Brevant.h"
#include "editors/dmx/DMXTriggersEditorPanel.h"
#include "editors/dmx/DMXTriggersPropertiesPanel.h"
#include "model/DMXTrigResource.h"
#include "panels/QVResourceListBox.h"

// The DMX Triggers page: with 2,000 triggers, the list scrolled a step and its rows in view painted
// with their summaries must stay under 2 ms; a rule added to a trigger of 50 rules, its rows made
// anew, placed and painted, under 30 ms.

namespace {

constexpr int kDMXTrigBenchTriggers = 2000;
constexpr int kDMXTrigBenchRowsInView = 30;
constexpr int kDMXTrigBenchRules = 50;

// Both statics are made on the first call and live until the process ends, so the 2,000 files are
// written once. dir must come first, as show's initializer writes into it.
const QString &DMXTrigBenchShow()
{
    static QTemporaryDir dir;
    static const QString show = [] {
        const QString path = dir.path() + "/Show/";
        QDir().mkpath(path + "dmxtriggers");
        for (int i = 1; i <= kDMXTrigBenchTriggers; ++i) {
            QFile file(path + QStringLiteral("dmxtriggers/%1.dmxtrig").arg(i));
            // A file that cannot be opened is passed over here; the list then comes up short and
            // the benchmark stops at its count.
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        return path;
    }();
    return show;
}

// The fields follow from number, so neighbouring rows differ: 1000 gives mode 1 (1000 % 3) and
// channel 488 (1000 % 512).
std::shared_ptr<DMXTrigResource> DMXTrigBenchTrigger(int number)
{
    auto trig = std::make_shared<DMXTrigResource>();
    trig->valid = true;
    trig->resID = number;
    trig->name = QStringLiteral("Fader %1").arg(number);
    trig->mode = number % 3;
    trig->channel = number % 512;
    trig->rules = {DMXTriggersPropertiesPanel::NewRuleText(), DMXTriggersPropertiesPanel::NewRuleText()};
    trig->action = QStringLiteral("GO %1").arg(number);
    trig->delay = 100;
    return trig;
}

void BM_DMXTriggerListScrollsAStepAndPaints(benchmark::State &state)
{
    Brevant project;
    ListingOnlyRequests requests(project, DMXTrigBenchShow());
    SetUpIdentity(project).online = false;
    SetUpIdentity(project).localFile = QDir(DMXTrigBenchShow());
    // Declared after project and requests, so it is destroyed before them: it has been given
    // pointers to both.
    DMXTriggersEditorPanel page;
    page.ObjectList->fileRequests(&requests);
    page.SetDevice(&project);
    page.Visible(true);
    page.NotifyPanelDidBecomeActive();
    AwaitOfflineReplies();
    QVResourceListBox *list = page.ObjectList;
    if (list->ListCount() != kDMXTrigBenchTriggers) {
        state.SkipWithError("the triggers were not listed");
        return;
    }
    // The trigger's number comes from the record, not the row, so the order of the list does not
    // matter.
    for (int row = 0; row < list->ListCount(); ++row) {
        const QVResourceListRowDataPtr record = list->rowData(row);
        record->res = DMXTrigBenchTrigger(int(record->resID));
        record->res->directory = QStringLiteral("dmxtriggers/");
        record->resCopy = record->res->Clone();
        record->loading = false;
        record->dirty = false;
        list->RefreshRow(row, false);
    }
    list->resize(596, list->HeadingHeight() + kDMXTrigBenchRowsInView * list->DefaultRowHeight() + 4);
    QImage view(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int top = 0;
    for (auto _ : state) {
        // The step wraps at 1970 (2000 - 30): top runs from 1 to 1969, then back to 0, so every
        // pass moves the list before painting.
        top = (top + 1) % (kDMXTrigBenchTriggers - kDMXTrigBenchRowsInView);
        list->SetScrollPosition(top);
        list->viewport()->render(&view);
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(BM_DMXTriggerListScrollsAStepAndPaints)->Unit(benchmark::kMillisecond);

void BM_DMXTriggerRuleAddedToFiftyRules(benchmark::State &state)
{
    DMXTriggersPropertiesPanel pane;
    pane.resize(580, 404);
    pane.show();
    auto trig = DMXTrigBenchTrigger(1);
    trig->mode = 0;
    QImage picture;
    for (auto _ : state) {
        // Without this refill each pass would add to the last one's rules: 51, then 52, and so on.
        state.PauseTiming();
        trig->rules.clear();
        for (int i = 0; i < kDMXTrigBenchRules; ++i)
            trig->rules << DMXTriggersPropertiesPanel::NewRuleText();
        pane.CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(trig)), false);
        // No event loop runs here, so widgets awaiting deferred deletion are freed by hand,
        // outside the timed part.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        pane.AddRule(1);
        picture = pane.grab().toImage();
        benchmark::DoNotOptimize(picture.constBits());
        state.PauseTiming();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // Checks the last pass only: the pane must have added to trig itself, making 51 rules, and
    // have a view for the 51st.
    if (trig->rules.size() != kDMXTrigBenchRules + 1 || !pane.RuleViewTemplate(kDMXTrigBenchRules + 1))
        state.SkipWithError("the rule was not added");
}
BENCHMARK(BM_DMXTriggerRuleAddedToFiftyRules)->Unit(benchmark::kMillisecond);

} // namespace
