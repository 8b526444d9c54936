/*
 * Splits a rule's text into trigger, conditions and actions, and joins them back with the same
 * separators. Each piece is parsed by QVRulePhrase, whose exceptions pass through to the caller.
 */
#include "model/QVRule.h"

#include "base/RuntimeException.h"

namespace {

QList<QVRulePhrase> PhrasesOf(const QString &section)
{
    QList<QVRulePhrase> phrases;
    // Splitting an empty text would give one empty piece, which QVRulePhrase rejects; an empty
    // section means no phrases.
    if (section.isEmpty())
        return phrases;
    for (const QString &piece : section.split(QVRule::kRecordSeparator, Qt::KeepEmptyParts))
        phrases.append(QVRulePhrase(piece));
    return phrases;
}

QString Join(const QList<QVRulePhrase> &phrases)
{
    QStringList texts;
    for (const QVRulePhrase &phrase : phrases)
        texts.append(phrase.StringValue());
    return texts.join(QVRule::kRecordSeparator);
}

} // namespace

QVRule::QVRule(const QString &text)
{
    setStringValue(text);
}

void QVRule::setStringValue(const QString &text)
{
    QStringList sections = text.isEmpty() ? QStringList() : text.split(kGroupSeparator, Qt::KeepEmptyParts);
    // Empty sections count: W:101 followed by two group separators has three and is a rule, with
    // no conditions or actions. An empty text has none and throws.
    if (sections.size() != 3)
        throw platform::RuntimeException(-1, QStringLiteral("QVRule Strings Must Have Exactly 3 Sections"));
    // Parse everything before changing anything, so a bad text leaves the rule as it was.
    QVRulePhrase first(sections.at(0));
    QList<QVRulePhrase> newConditions = PhrasesOf(sections.at(1));
    QList<QVRulePhrase> newActions = PhrasesOf(sections.at(2));
    whenever = first;
    conditions = std::move(newConditions);
    actions = std::move(newActions);
}

QString QVRule::StringValue() const
{
    return whenever.StringValue() + kGroupSeparator + Join(conditions) + kGroupSeparator + Join(actions);
}

QString QVRule::Text() const
{
    return whenever.Text();
}
