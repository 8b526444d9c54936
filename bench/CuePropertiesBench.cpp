// Every keystroke in a cue's Name refills the General tab, and the refill closes and rebuilds all
// of the cue's rule rows; with 20 rules that must still fit in one frame (16 ms).
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "controls/SuperTextField.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "model/CueResource.h"

namespace {

QString CueBenchPhrase(QString text)
{
    return text.replace(QLatin1Char('|'), QChar(31));
}

// Twenty rules of one to four lines, as a busy cue has them.
QStringList CueBenchRules()
{
    const QString whenever = CueBenchPhrase(QStringLiteral("W:113|0"));
    const QStringList conditions = {CueBenchPhrase(QStringLiteral("A:504|0|5")),
                                    CueBenchPhrase(QStringLiteral("O:522|2|2"))};
    const QStringList actions = {CueBenchPhrase(QStringLiteral("T:902|3")),
                                 CueBenchPhrase(QStringLiteral("T:943|name|value")),
                                 CueBenchPhrase(QStringLiteral("T:920|5|80|*|*"))};
    QStringList rules;
    for (int i = 0; i < 20; ++i) {
        const QStringList c = conditions.mid(0, i % 3);
        const QStringList a = actions.mid(0, 1 + i % 3);
        rules << whenever + QChar(29) + c.join(QChar(30)) + QChar(29) + a.join(QChar(30));
    }
    return rules;
}

void BM_CuePropertiesNameKeystroke(benchmark::State &state)
{
    QWidget window;
    window.resize(640, 900);
    auto *panel = new CuePropertiesPanel(true, nullptr, &window);
    // Hosted as the cue list page hosts it: a change that asks for it refills the tab.
    QObject::connect(panel, &CuePropertiesPanel::DataChanged, panel,
                     [panel](CuePropertiesPanel *, const std::shared_ptr<Resource> &record, bool refresh) {
                         if (refresh)
                             panel->CopyToFields(QVariant::fromValue(record), true);
                     });
    auto cue = std::make_shared<CueResource>(100);
    cue->valid = true;
    cue->rules = CueBenchRules();
    panel->CopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(cue)), false);
    window.show();
    QApplication::processEvents();
    panel->NameField->setFocus();
    QApplication::processEvents();

    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent erased(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    bool add = true;
    for (auto _ : state) {
        QCoreApplication::sendEvent(panel->NameField, add ? &typed : &erased);
        add = !add;
        // The closed rows go and the new ones are painted before the next key.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.repaint();
    }
    state.counters["rows"] = double(panel->RuleRowCount());
    state.counters["height"] = double(panel->contentHeight());
}
BENCHMARK(BM_CuePropertiesNameKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
