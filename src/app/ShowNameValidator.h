#pragma once
#include <QValidator>

// Keeps what a show name may not hold out of a name field: the three characters that would reach the
// device's command line or a file path, and any character above U+00FF, which no name on a device
// holds. The three are refused by the sheets' key handlers before the field sees them when typed;
// this catches what arrives any other way (pasted, dropped). A character above U+00FF is left out
// here however it came, and told in the same words.
class ShowNameValidator : public QValidator {
    Q_OBJECT
public:
    explicit ShowNameValidator(QObject *parent = nullptr);

    // A double quotation mark, a slash or a backslash.
    static bool IsRefused(QChar c);
    // True for a typed key that must be refused.
    static bool IsRefusedKey(const QString &key);
    // Refuses a typed key that IsRefusedKey names: a character that would end the device's command
    // early is told in words over context, the slash only beeps.
    static void RefuseKey(QObject *context, const QString &key);
    // Whether name can be a show's folder on a device and travel in its commands: not empty, not
    // "." or "..", none of the refused characters and no control character.
    static bool IsUsableName(const QString &name);

    // Removes the refused characters, keeping the caret after the same accepted text, and tells of
    // the first of them once.
    State validate(QString &input, int &pos) const override;

private:
    static void Refuse(QObject *context, const QString &removed, bool pasted);
    // Whether the character at i of text (a pair of surrogates counted as one) is refused; its length.
    static bool RefusedAt(const QString &text, qsizetype i, qsizetype &length);
};
