#include "app/ShowNameValidator.h"

#include "platform/Ui.h"

ShowNameValidator::ShowNameValidator(QObject *parent) : QValidator(parent) {}

bool ShowNameValidator::IsRefused(QChar c)
{
    return c == u'"' || c == u'/' || c == u'\\';
}

bool ShowNameValidator::IsRefusedKey(const QString &key)
{
    return key.size() == 1 && IsRefused(key[0]);
}

QValidator::State ShowNameValidator::validate(QString &input, int &pos) const
{
    QString kept;
    kept.reserve(input.size());
    int caret = 0;
    for (int i = 0; i < input.size(); ++i) {
        if (IsRefused(input[i]))
            continue;
        if (i < pos)
            ++caret;
        kept += input[i];
    }
    if (kept.size() != input.size()) {
        input = kept;
        pos = caret;
        platform::Ui::Current().Beep();
    }
    return Acceptable;
}
