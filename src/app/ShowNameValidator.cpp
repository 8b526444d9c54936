/*
 * Filters a show name as it is edited and judges a complete one. validate splits the input with
 * RefusedAt into kept and removed text, and Refuse turns the removed part into a single notice or
 * a beep; typed keys reach Refuse through RefuseKey. IsUsableName is a separate test, which also
 * turns down empty names, dot names and control characters.
 */
#include "app/ShowNameValidator.h"

#include "core/CardNames.h"
#include "panels/UnsendableText.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

ShowNameValidator::ShowNameValidator(QObject *parent) : QValidator(parent) {}

bool ShowNameValidator::IsRefused(QChar c)
{
    return c == u'"' || c == u'/' || c == u'\\';
}

bool ShowNameValidator::IsRefusedKey(const QString &key)
{
    // Key events without text, or with more than one character, are never refused here.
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
    // The first character left out decides the words; one above U+00FF is told alike typed or pasted.
    const QList<uint> codes = removed.left(2).toUcs4();
    // Two code units are enough for one surrogate pair: U+1F600 arrives as two and is compared and
    // named as one code.
    if (!codes.isEmpty() && codes.first() > 0xFF) {
        DeferredNotice::Tell(
            context, CardNames::Named(char32_t(codes.first())) + QStringLiteral(" was not added to the show's name."),
            CardNames::Latin1Only());
        return;
    }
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

bool ShowNameValidator::RefusedAt(const QString &text, qsizetype i, qsizetype &length)
{
    const QChar c = text[i];
    // A surrogate without its partner has length 1 and is still refused, being above 0xFF.
    length = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    return IsRefused(c) || c.unicode() > 0xFF;
}

QValidator::State ShowNameValidator::validate(QString &input, int &pos) const
{
    QString kept;
    QString removed;
    kept.reserve(input.size());
    int caret = 0;
    for (qsizetype i = 0; i < input.size();) {
        qsizetype length = 1;
        if (RefusedAt(input, i, length)) {
            removed += input.mid(i, length);
        } else {
            // Only kept text before the old caret counts: "ab/c" with the caret at 3 becomes "abc"
            // with the caret at 2.
            if (i < pos)
                caret += int(length);
            kept += input.mid(i, length);
        }
        i += length;
    }
    if (kept.size() != input.size()) {
        input = kept;
        pos = caret;
        Refuse(parent(), removed, true);
    }
    // Even an emptied field is Acceptable, so this never blocks editing.
    return Acceptable;
}
