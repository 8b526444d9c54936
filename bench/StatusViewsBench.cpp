#include <QScrollBar>
#include <benchmark/benchmark.h>

#include "controls/SuperTextArea.h"
#include "live/LogViewPanel.h"
#include "live/VariableViewPanel.h"
#include "platform/ListBox.h"

// The variables view taking 2,000 variables (sent in reverse name order) into its sorted list must
// stay under 20 ms; the log view replacing its text by a 1 MB log and scrolling to its end under 40 ms.

namespace {

QByteArray StatusBenchVariables(int count)
{
    QByteArray reply;
    for (int i = count; i > 0; --i)
        reply += "variable" + QByteArray::number(i).rightJustified(5, '0') + '\0' + QByteArray::number(i * 7) + '\0';
    return reply + '\0';
}

QByteArray StatusBenchLog(int bytes, char mark)
{
    QByteArray log;
    int line = 0;
    while (log.size() < bytes)
        log += "12:00:" + QByteArray::number(line++ % 60) + ' ' + mark + " cue 12.5 played on playback 3\n";
    return log.left(bytes);
}

void BM_VariablesFillAndSort2000(benchmark::State &state)
{
    VariableViewPanel view;
    view.resize(620, 430);
    const QByteArray reply = StatusBenchVariables(2000);
    for (auto _ : state)
        view.PopulateVariableTable(reply);
    if (view.VariableTable->ListCount() != 2000 || view.VariableTable->Cell(0, 0) != "variable00001")
        state.SkipWithError("the variables were not listed in name order");
}
BENCHMARK(BM_VariablesFillAndSort2000)->Unit(benchmark::kMillisecond);

void BM_LogReplaceOneMegabyte(benchmark::State &state)
{
    LogViewPanel view;
    view.resize(620, 430);
    const QByteArray logs[2] = {StatusBenchLog(1 << 20, 'a'), StatusBenchLog(1 << 20, 'b')};
    int which = 0;
    for (auto _ : state) {
        view.TakeLog(RequestOutcome::Answer(logs[which]));
        which ^= 1;
    }
    QScrollBar *bar = view.LogField->verticalScrollBar();
    if (view.LogField->Text().size() != (1 << 20) || bar->value() != bar->maximum())
        state.SkipWithError("the log was not shown to its end");
}
BENCHMARK(BM_LogReplaceOneMegabyte)->Unit(benchmark::kMillisecond);

} // namespace
