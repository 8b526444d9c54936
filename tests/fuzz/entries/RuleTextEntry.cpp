#include "FuzzEntries.h"
#include "base/RuntimeException.h"
#include "model/QVRule.h"

namespace FuzzEntries {

// A rule's stored text, as it comes in a show object's record.
bool RuleText(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(Bytes(data, size));
    try {
        QVRulePhrase phrase(text);
        phrase.Text();
        // A phrase's text reads back to the same phrase.
        if (QVRulePhrase(phrase.StringValue()).StringValue() != phrase.StringValue())
            return false;
    } catch (const platform::RuntimeException &) {
    }
    try {
        QVRule rule(text);
        rule.Text();
        for (const QVRulePhrase &phrase : rule.conditions + rule.actions)
            phrase.Text();
        const QString written = rule.StringValue();
        // Reading the written text, afresh or over the rule itself, gives the same rule.
        if (QVRule(written).StringValue() != written)
            return false;
        rule.setStringValue(written);
        if (rule.StringValue() != written)
            return false;
    } catch (const platform::RuntimeException &) {
    }
    return true;
}

QList<QByteArray> RuleTextSeeds()
{
    return {
        "W:\x1d\x1dT:",
        "W:121\x1f" "5\x1f" "2\x1d\x1dT:",
        "W:101\x1f" "1\x1d" "A:501\x1f" "1\x1eo:502\x1dT:901\x1fGO 1\x1eT:902\x1et:913",
        "W:101\x1dT:5\x1d",
        "A:1\x1f\x1f",
        "*:255",
        "s:111",
        "W:162\x1f" "3\x1f" "1",
    };
}

} // namespace FuzzEntries
