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

bool ShowNameValidator::IsUsableName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (IsRefused(c) || c.unicode() < 0x20)
            return false;
    }
    return true;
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
