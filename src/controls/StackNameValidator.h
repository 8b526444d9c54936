#pragma once
#include <QValidator>

// Keeps a cue stack's or zone's name field to what such a name holds: letters from A to Z and digits,
// at most 15. Anything else, typed or pasted, is left out and told in the same words either way,
// naming the first character left out; the rest stays as it came.
class StackNameValidator : public QValidator {
    Q_OBJECT
public:
    static constexpr qsizetype kLongest = 15;

    // cueStack: the cue stack's wording; otherwise the zone's. The field is the validator's parent.
    StackNameValidator(bool cueStack, QObject *field);

    State validate(QString &input, int &pos) const override;

private:
    bool mCueStack;
};
