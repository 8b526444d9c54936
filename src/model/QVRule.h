#pragma once
#include <QList>
#include <QString>

#include "model/QVRulePhrase.h"

// A rule: whenever something happens, if the conditions hold, do the actions. Its text form is the
// only form that is stored: three sections separated by character 29, phrases by character 30.
class QVRule {
public:
    static constexpr QChar kGroupSeparator = QChar(29);
    static constexpr QChar kRecordSeparator = QChar(30);

    // Throws platform::RuntimeException (-1) for a text that is not a rule.
    explicit QVRule(const QString &text);

    QString StringValue() const;
    void setStringValue(const QString &text);

    // The sentence of the rule's trigger.
    QString Text() const;

    QVRulePhrase whenever{QStringLiteral("W:")};
    QList<QVRulePhrase> conditions;
    QList<QVRulePhrase> actions;
};
