#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include "panels/EditorPanelView.h"
#include "panels/QVEditorPanel.h"
#include "panels/ScrollContainer.h"
#include "platform/Canvas.h"

// The editor's scrolling view on a long property page, and a panel switch between two kept list
// editors.

namespace {

// A page 3,000 pixels high with 80 controls: labels and fields in rows.
QWidget *LongPage()
{
    auto *page = new QWidget;
    page->resize(280, 3000);
    for (int i = 0; i < 40; ++i) {
        auto *label = new QLabel(QStringLiteral("Setting %1").arg(i), page);
        label->setGeometry(8, 10 + i * 74, 120, 20);
        auto *field = new QLineEdit(QStringLiteral("%1").arg(i * 17), page);
        field->setGeometry(132, 8 + i * 74, 120, 22);
    }
    return page;
}

void LiveScrollStep(benchmark::State &state)
{
    QWidget window;
    window.resize(320, 420);
    auto *view = new ScrollContainer(&window);
    view->setGeometry(0, 0, 300, 400);
    QWidget *page = LongPage();
    view->EmbedPanel(page, 0, 0, true);
    window.show();
    QApplication::processEvents();
    QScrollBar *bar = view->ScrollBarV();
    bar->setSliderDown(true);
    int value = 0;
    int step = 7;
    for (auto _ : state) {
        value += step;
        if (value <= 0 || value >= bar->maximum())
            step = -step;
        bar->setSliderPosition(value);
        // The exposed strip is painted.
        QApplication::processEvents();
    }
    bar->setSliderDown(false);
    state.counters["controls"] = double(page->findChildren<QWidget *>().size());
}
BENCHMARK(LiveScrollStep)->Unit(benchmark::kMillisecond);

// A list editor that asks to be kept when another panel is shown.
class KeptPanel : public QVEditorPanel {
public:
    explicit KeptPanel(QWidget *parent) : QVEditorPanel(parent)
    {
        for (int i = 0; i < 30; ++i) {
            auto *field = new QLineEdit(QStringLiteral("%1").arg(i), this);
            field->setGeometry(10, 10 + i * 26, 200, 22);
        }
    }

protected:
    bool Event_PanelWillBeSuspended() override { return true; }
};

void ShowPanelSwapsKeptPanels(benchmark::State &state)
{
    QWidget window;
    window.resize(800, 600);
    auto *view = new EditorPanelView(&window);
    view->setGeometry(0, 0, 800, 600);
    KeptPanel *panels[2] = {new KeptPanel(&window), new KeptPanel(&window)};
    window.show();
    QApplication::processEvents();
    int next = 0;
    for (auto _ : state) {
        view->ShowPanel(panels[next], {});
        next = 1 - next;
        QApplication::processEvents();
    }
}
BENCHMARK(ShowPanelSwapsKeptPanels)->Unit(benchmark::kMillisecond);

} // namespace
