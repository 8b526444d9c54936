#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <memory>

#include "controls/SuperTextField.h"
#include "editors/stations/forms/PagePropertiesPanel.h"
#include "model/PageResource.h"

// A touch-screen page of 50 rules: a key typed into its name, with the page showing the panel again as
// the stations page does after every edit, must stay under 16 ms.

namespace {

constexpr int kStationPageBenchRules = 50;

void BM_StationPageNameKeystrokeWithFiftyRules(benchmark::State &state)
{
    auto page = std::make_shared<PageResource>(1);
    for (int i = 0; i < kStationPageBenchRules; ++i)
        page->rules << PagePropertiesPanel::NewRuleText();
    PagePropertiesPanel panel;
    QObject::connect(&panel, &StationObjectPanel::DataChanged, &panel,
                     [&panel](const std::shared_ptr<Resource> &res, bool redraw) {
                         if (redraw)
                             panel.CopyToFields(QVariant::fromValue(res), true);
                     });
    panel.show();
    panel.CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(page)), false);
    SuperTextField *name = panel.NameField;
    if (!panel.RuleViewTemplate(kStationPageBenchRules)) {
        state.SkipWithError("the rules were not shown");
        return;
    }
    name->setFocus();
    bool type = true;
    for (auto _ : state) {
        // A letter, then a backspace: the name never grows.
        QKeyEvent key(QEvent::KeyPress, type ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                      type ? QStringLiteral("a") : QString());
        QApplication::sendEvent(name, &key);
        type = !type;
        // The rows a showing closed go once control is back in the event loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (page->name != name->text())
        state.SkipWithError("the page did not follow the name");
}
BENCHMARK(BM_StationPageNameKeystrokeWithFiftyRules)->Unit(benchmark::kMillisecond);

} // namespace
