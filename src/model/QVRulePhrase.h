#pragma once
#include <QString>
#include <QStringList>

// One line of a rule: its role and its parameters, the first of which is the id of the trigger,
// condition, action or state. Text form: the role's letter, ':' and the parameters joined by
// character 31.
class QVRulePhrase {
public:
    enum PhraseType : int64_t { Whenever = 0, And = 1, Or = 2, Then = 3, Set = 4, To = 5, QuickTrigger = 6 };

    static constexpr QChar kUnitSeparator = QChar(31);

    // Throws platform::RuntimeException (-1) for a text that is not a phrase.
    explicit QVRulePhrase(const QString &text);

    QString StringValue() const;
    void setStringValue(const QString &text);

    // The phrase read as a trigger, as an English sentence for lists.
    QString Text() const;

    PhraseType type = Whenever;
    QStringList param;
};
