#include "app/ShowNameValidator.h"

#include "panels/UnsendableText.h"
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

void ShowNameValidator::Refuse(QObject *context, const QString &removed, bool pasted)
{
    constexpr auto rule = UnsendableText::Rule::QuotesEscapesAndControls;
    if (const std::optional<QChar> c = UnsendableText::FirstRefused(removed, rule))
        UnsendableText::TellLeftOut(context, QStringLiteral("the show's name"), *c,
                                    pasted ? UnsendableText::Entry::Pasted : UnsendableText::Entry::Typed, rule);
    else
        platform::Ui::Current().Beep();
}

void ShowNameValidator::RefuseKey(QObject *context, const QString &key)
{
    Refuse(context, key, false);
}

QValidator::State ShowNameValidator::validate(QString &input, int &pos) const
{
    QString kept;
    QString removed;
    kept.reserve(input.size());
    int caret = 0;
    for (int i = 0; i < input.size(); ++i) {
        if (IsRefused(input[i])) {
            removed += input[i];
            continue;
        }
        if (i < pos)
            ++caret;
        kept += input[i];
    }
    if (kept.size() != input.size()) {
        input = kept;
        pos = caret;
        Refuse(parent(), removed, true);
    }
    return Acceptable;
}
