// The console and the script editors read the whole text again on every keystroke: tokenise it, cut
// it into commands, check every parameter and take the canonical text of every token to draw.
#include "model/Kelscript.h"
#include "model/KelscriptCommand.h"
#include "model/KelscriptToken.h"

#include <QStringList>

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// A script of the kinds of lines shows use, with some lines cut short and some doubtful values.
QString MixedScript(int lines)
{
    const QStringList kinds = {
        QStringLiteral("Channel %1 > %2 At 50"),
        QStringLiteral("Channel %1 + %2 + 7 At FL"),
        QStringLiteral("Cue %1.5 Go"),
        QStringLiteral("Playback %2 Cue %1 Fade 2-3/1-4"),
        QStringLiteral("Button %2.1 Press"),
        QStringLiteral("Output %2.1.2 On"),
        QStringLiteral("If (Channel %1 == 255) Then Macro %2 Else Stop Endif"),
        QStringLiteral("Set level%1 %2"),
        QStringLiteral("Write COM1 \"show %1 started\""),
        QStringLiteral("Load Timers"),
        QStringLiteral("Record Merge Playback %2 Cue %1"),
        QStringLiteral("Update Channel %1 Preset %2"),
        QStringLiteral("SMPTE Input \"Internal\""),
        QStringLiteral("Wait 2.5 Group %1 At {10, 20}"),
        QStringLiteral("Log \"value \" + 'count'"),
        QStringLiteral("Random {1, %2} = 'pick'"),
        QStringLiteral("Zone \"stage left\" Station %2 Universe 3"),
        QStringLiteral("Time 5 Follow 2 Link %1"),
        QStringLiteral("Preset 1000 Page"),
        QStringLiteral("At"),
    };
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QString(kinds[i % kinds.size()])
                    .replace(QLatin1String("%1"), QString::number(i % 997 + 1))
                    .replace(QLatin1String("%2"), QString::number(i % 40))
            + QLatin1Char('\n');
    return text;
}

size_t DrawCommands(const Kelscript &script)
{
    size_t characters = 0;
    for (const auto &command : script.GetCommands())
        for (const auto &token : command->params)
            characters += token->IsNestedScript() ? DrawCommands(*token->nestedScript) : token->ToStr().size();
    return characters;
}

// Each loop keeps the reading it replaces alive until the new one is made, as the editors do with
// what they show; freeing everything at once would measure the allocator returning pages instead.
void BM_TokeniseScript(benchmark::State &state)
{
    const QString text = MixedScript(int(state.range(0)));
    std::unique_ptr<Kelscript> shown;
    for (auto _ : state) {
        auto script = std::make_unique<Kelscript>(text);
        benchmark::DoNotOptimize(script->tokens.data());
        shown = std::move(script);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * text.size());
    state.SetLabel("lines");
}

void BM_TokeniseAndCheckScript(benchmark::State &state)
{
    const QString text = MixedScript(int(state.range(0)));
    std::unique_ptr<Kelscript> shown;
    std::vector<std::shared_ptr<KelscriptCommand>> shownCommands;
    for (auto _ : state) {
        auto script = std::make_unique<Kelscript>(text);
        auto commands = script->GetCommands();
        benchmark::DoNotOptimize(commands.data());
        shownCommands = std::move(commands);
        shown = std::move(script);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * text.size());
    state.SetLabel("lines");
}

// What one keystroke in a script editor costs: read, check and draw the whole text.
void BM_KeystrokeInScriptEditor(benchmark::State &state)
{
    const QString text = MixedScript(int(state.range(0)));
    std::unique_ptr<Kelscript> shown;
    for (auto _ : state) {
        auto script = std::make_unique<Kelscript>(text);
        benchmark::DoNotOptimize(DrawCommands(*script));
        shown = std::move(script);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * text.size());
    state.SetLabel("lines");
}

void BM_KeystrokeInConsole(benchmark::State &state)
{
    const QString line = QStringLiteral("Record Merge Playback 2 Channel 12 > 24 Cue 3.5 Fade 2-3/1-4");
    for (auto _ : state) {
        Kelscript script(line);
        benchmark::DoNotOptimize(DrawCommands(script));
    }
}

} // namespace

BENCHMARK(BM_TokeniseScript)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokeniseAndCheckScript)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeInScriptEditor)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeInConsole)->Unit(benchmark::kMicrosecond);
