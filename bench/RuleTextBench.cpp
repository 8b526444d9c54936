// Panels turn every rule text of a show object into a rule when they show it, and back into text
// after every edit; a large show holds thousands of them.
#include "model/QVRule.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Character 29 parts the head, the conditions and the actions, 30 parts phrases, and 31 parts the
// fields of a phrase. Odd i fills the conditions; even i leaves them empty, so two 29s follow each
// other. With i = 1 the head is W:121, 1, 1, the conditions are A:541, level, 3 and O:507, 1, and
// the actions end in T:920, 2, 255.
QStringList RuleTexts(int count)
{
    const QChar gs(29), rs(30), us(31);
    QStringList texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString text = QStringLiteral("W:121") + us + QString::number(i % 48) + us + QString::number(i % 3) + gs;
        if (i % 2)
            text += QStringLiteral("A:541") + us + QStringLiteral("level") + us + QStringLiteral("3") + rs
                + QStringLiteral("O:507") + us + QString::number(i % 24);
        text += gs + QStringLiteral("T:901") + us + QStringLiteral("Playback 1 Cue %1 Go").arg(i) + rs
            + QStringLiteral("T:920") + us + QString::number(i % 512 + 1) + us + QStringLiteral("255");
        texts.append(text);
    }
    return texts;
}

void BM_ReadRuleTexts(benchmark::State &state)
{
    const QStringList texts = RuleTexts(10000);
    for (auto _ : state) {
        qsizetype phrases = 0;
        for (const QString &text : texts) {
            // A new rule is read from the text each time; summing the phrase counts gives the loop
            // a result that DoNotOptimize can hold on to.
            QVRule rule(text);
            phrases += rule.conditions.size() + rule.actions.size();
        }
        benchmark::DoNotOptimize(phrases);
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_ReadRuleTexts)->Unit(benchmark::kMillisecond);

void BM_WriteRuleTexts(benchmark::State &state)
{
    // The rules are read ahead of the loop, so that only StringValue is timed.
    std::vector<QVRule> rules;
    for (const QString &text : RuleTexts(10000))
        rules.emplace_back(text);
    for (auto _ : state) {
        qsizetype bytes = 0;
        for (const QVRule &rule : rules)
            bytes += rule.StringValue().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * qsizetype(rules.size()));
}
BENCHMARK(BM_WriteRuleTexts)->Unit(benchmark::kMillisecond);

} // namespace
