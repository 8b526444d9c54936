#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

#include "controls/SuperListBox.h"
#include "device/RequestOutcome.h"
#include "editors/variables/VariablesEditorPanel.h"
#include "model/LibConfig.h"

// The Variables page with 2,000 variables: one reply of the device naming all 2,000 (in another case
// and order than the rows, with new values each time) applied and the list repainted must stay under
// 5 ms.

namespace {

constexpr int kVariableBenchCount = 2000;

QByteArray VariableBenchReply(int round)
{
    QByteArray reply;
    for (int i = kVariableBenchCount - 1; i >= 0; --i) {
        reply += "VAR" + QByteArray::number(i) + '\0';
        reply += QByteArray::number(i + round) + '\0';
        if (i == kVariableBenchCount / 2)
            reply += QByteArray("*\0*\0", 4);
    }
    return reply;
}

void BM_VariablesReplyOfTwoThousandAppliedAndRepainted(benchmark::State &state)
{
    VariablesEditorPanel page;
    auto config = std::make_shared<LibConfig::Config>();
    for (int i = 0; i < kVariableBenchCount; ++i) {
        const QString prefix = QStringLiteral("variables,%1,").arg(i);
        (void)config->SetStringValue(prefix + QStringLiteral("name"), QStringLiteral("var%1").arg(i));
        (void)config->SetStringValue(prefix + QStringLiteral("value"), QString::number(i));
    }
    page.Visible(true);
    // The rows come from the file as its load delivers it: the page lists nothing before that.
    page.FileArrived(config->StringValue(0));
    SuperListBox *list = page.List;
    if (list->ListCount() != kVariableBenchCount) {
        state.SkipWithError("the variables were not listed");
        return;
    }
    const QByteArray replies[2] = {VariableBenchReply(1), VariableBenchReply(2)};
    QImage view(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        page.TakeVariables(RequestOutcome::Answer(replies[round]));
        list->viewport()->render(&view);
        benchmark::DoNotOptimize(view.constBits());
        round ^= 1;
    }
    if (list->ListCount() != kVariableBenchCount || list->CellTag(0, 2).toInt() != 0)
        state.SkipWithError("the reply did not reach the rows");
}
BENCHMARK(BM_VariablesReplyOfTwoThousandAppliedAndRepainted)->Unit(benchmark::kMillisecond);

} // namespace
