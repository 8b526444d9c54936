// The rule view lays out and repaints a whole rule after every menu choice and row button, and
// repaints after every keystroke; both must keep up with the user.
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>

#include "controls/rules/QVRuleView.h"
#include "controls/rules/StackAndZoneLists.h"

#include <benchmark/benchmark.h>

namespace {

// Lets the phrases below be written with bars for the unprintable field separator: "T:902|3"
// becomes T:902, character 31, 3. Every bar is replaced, so a field's own text cannot contain one.
QString Phrase(QString text)
{
    return text.replace(QLatin1Char('|'), QChar(31));
}

// Fixed names for the view to look up through editorWindow. The long rule's Main and Stage are
// among them, while Lost is in neither list.
class Lists : public StackAndZoneLists {
public:
    QStringList stackList() const override { return {"Main", "Second", "Third"}; }
    QStringList zoneList() const override { return {"Stage", "House"}; }
};

// A rule of 30 phrases touching every kind of row: 10 conditions and 19 actions.
QString LongRule()
{
    const QStringList conditions = {"A:501|2|9|5|0|1", "O:507|0|12|0", "A:503|4|2|3|2025", "A:504|0|5",
                                    "A:502|5",         "A:521|3|0",    "O:522|2|2",        "A:523|4|1",
                                    "A:541|v|4|9",     "A:524|1|0"};
    const QStringList actions = {"T:901|Cue 1 Go\nCue 2 Go", "T:902|3", "T:910|12|2", "T:911|1", "T:912|*",
                                 "T:913|2", "T:914|50|2|3", "T:915|1", "T:916|4|Main", "T:916|4|Lost",
                                 "T:920|5|80|2|3", "T:921|5|*", "T:922|1|100|*|*", "T:923|2|1", "T:930|1|Stage",
                                 "T:933|3|*", "T:940|3|ON|*", "T:941|2|OFF|5", "T:942|hi|10.0.1.99"};
    QStringList c, a;
    for (const QString &phrase : conditions)
        c << Phrase(phrase);
    for (const QString &phrase : actions)
        a << Phrase(phrase);
    // Both separators 29 must stand even around an empty part, since the order head, conditions,
    // actions is what tells the parts from each other.
    return Phrase("W:121|5|2|3") + QChar(29) + c.join(QChar(30)) + QChar(29) + a.join(QChar(30));
}

void BM_RuleViewLayoutAndPaint(benchmark::State &state)
{
    // The view is given plain pointers to the lists and the rule, so both are declared before it
    // and outlive it.
    Lists lists;
    QVRule rule(LongRule());
    QVRuleView view;
    view.editorWindow = &lists;
    view.resize(900, 100);
    view.setRule(&rule);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Each round lays out explicitly before it paints, so the figure holds both costs even
        // though the rule does not change.
        view.LayoutParts();
        image = view.Render();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["parts"] = double(view.Parts().size());
}
BENCHMARK(BM_RuleViewLayoutAndPaint)->Unit(benchmark::kMillisecond);

void BM_RuleViewKeystroke(benchmark::State &state)
{
    QVRule rule(Phrase("W:121|5|1") + QChar(29) + Phrase("A:541|v|0|9") + QChar(29) + Phrase("T:920|5|80|*|*")
                + QChar(30) + Phrase("T:943|name|value"));
    QVRuleView view;
    view.resize(700, 100);
    view.setRule(&rule);
    // One picture is drawn ahead of the loop, so that the first keystroke measured does not carry
    // the cost of a first paint.
    view.Render();
    std::shared_ptr<QVRulePart> field;
    // The phrase is matched by its address inside rule.actions, so this must be the very rule the
    // view was given, with its actions not reallocated since. Index 1 is the T:943 phrase, the one
    // after separator 30.
    for (const auto &part : view.Parts())
        if (part->type == QVRulePart::TextField && part->phrase == &rule.actions[1] && part->phraseIndex == 2)
            field = part;
    view.setFocusPart(field);
    field->selectAllText = false;
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent erased(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    bool add = true;
    for (auto _ : state) {
        // Typing and erasing take turns, so the text is at most one character longer than at the
        // start, however many rounds run. sendEvent delivers at once and takes no ownership, which
        // lets the same two events on the stack be sent again and again.
        QCoreApplication::sendEvent(&view, add ? &typed : &erased);
        add = !add;
        QImage image = view.Render();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RuleViewKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
