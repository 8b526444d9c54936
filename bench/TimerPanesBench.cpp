// One edit in a timer pane is a whole round trip: the pane writes the timer and tells the page, the
// page compares the timer with its saved copy, shows it again in all three panes and closes the
// stack up. Every keystroke pays for it, so it must stay under 1 ms.
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

#include "controls/SuperPopupMenu.h"
#include "controls/SuperTextField.h"
#include "editors/timers/TimerPanelDate.h"
#include "editors/timers/TimerPanelHeader.h"
#include "editors/timers/TimerPanelTime.h"
#include "model/TimerResource.h"

namespace {

// The three panes stacked and answered as the Timers page answers them.
struct TimerBenchPage {
    TimerBenchPage()
    {
        window.resize(600, 700);
        header = new TimerPanelHeader(&window);
        time = new TimerPanelTime(&window);
        date = new TimerPanelDate(&window);
        timer = std::make_shared<TimerResource>();
        timer->resID = 5;
        timer->valid = true;
        timer->time = 18 * 3600;
        timer->offType = 1;
        timer->offTime = 21 * 3600;
        timer->activateAction = QStringLiteral("Cue 1 Go");
        timer->deactivateAction = QStringLiteral("Cue 1 Release");
        timer->dayType = 2;
        timer->day1_dotw = 124;
        timer->day1_months = 0xFFF0;
        timer->day1_days = 0xFFFFFFFE;
        timer->day1_year = 0xFFFFFFFF;
        saved = std::static_pointer_cast<TimerResource>(timer->Clone());
        const auto handler = [this](QWidget *, const std::shared_ptr<Resource> &data) {
            touched = !data->IsEqualTo(saved.get());
            const QVariant again = QVariant::fromValue(data);
            header->CopyToFields(again, true);
            time->CopyToFields(again, true);
            date->CopyToFields(again, true);
            time->move(0, header->y() + header->height());
            date->move(0, time->y() + time->height());
        };
        QObject::connect(header, &TimerPanelHeader::DataChanged, &window, handler);
        QObject::connect(time, &TimerPanelTime::DataChanged, &window, handler);
        QObject::connect(date, &TimerPanelDate::DataChanged, &window, handler);
        const QVariant data = QVariant::fromValue(std::shared_ptr<Resource>(timer));
        header->CopyToFields(data, false);
        time->CopyToFields(data, false);
        date->CopyToFields(data, false);
        window.show();
        QApplication::processEvents();
    }

    QWidget window;
    TimerPanelHeader *header = nullptr;
    TimerPanelTime *time = nullptr;
    TimerPanelDate *date = nullptr;
    std::shared_ptr<TimerResource> timer;
    std::shared_ptr<TimerResource> saved;
    bool touched = false;
};

// A minute typed over the field's selected text, as a user retypes it.
void BM_TimerPaneMinuteKeystroke(benchmark::State &state)
{
    TimerBenchPage page;
    SuperTextField *field = page.time->Time1MinuteField;
    field->setFocus();
    QApplication::processEvents();
    QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QKeyEvent two(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    bool first = true;
    for (auto _ : state) {
        field->selectAll();
        QCoreApplication::sendEvent(field, first ? &one : &two);
        first = !first;
    }
    if (page.timer->time != 18 * 3600 + (first ? 2 : 1) * 60 || !page.touched)
        state.SkipWithError("the typed minute did not reach the timer");
}
BENCHMARK(BM_TimerPaneMinuteKeystroke)->Unit(benchmark::kMicrosecond);

// The type changed, which folds and unfolds rows and moves the date pane.
void BM_TimerPaneTypeChoice(benchmark::State &state)
{
    TimerBenchPage page;
    SuperPopupMenu *menu = page.time->TypeMenu;
    // Rows 1 and 3: Repeating Action and On/Off Timer. A row set by position counts as chosen.
    int row = 1;
    for (auto _ : state) {
        menu->SetListIndex(row);
        row = row == 1 ? 3 : 1;
    }
    const int height = page.time->height();
    if (height != 213 || page.date->y() != page.time->y() + height)
        state.SkipWithError("the panes did not follow the type");
}
BENCHMARK(BM_TimerPaneTypeChoice)->Unit(benchmark::kMicrosecond);

} // namespace
