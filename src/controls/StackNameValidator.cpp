/*
 * Strips a typed name down to ASCII letters and digits, at most kLongest of them, instead of
 * rejecting it. validate rewrites text and caret in place, answers Acceptable whatever came in,
 * and hands RefusedKey a sentence on what was dropped.
 */
#include "controls/StackNameValidator.h"

#include <optional>

#include "controls/RefusedKey.h"
#include "core/CardNames.h"

namespace {

bool InStackName(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

} // namespace

StackNameValidator::StackNameValidator(bool cueStack, QObject *field) : QValidator(field), mCueStack(cueStack) {}

QValidator::State StackNameValidator::validate(QString &input, int &pos) const
{
    QString kept;
    kept.reserve(input.size());
    int caret = 0;
    std::optional<char32_t> refused;
    bool tooLong = false;
    for (qsizetype i = 0; i < input.size();) {
        const QChar c = input[i];
        // A surrogate pair is taken whole, so a refused emoji is reported as one character.
        const qsizetype length = c.isHighSurrogate() && i + 1 < input.size() && input[i + 1].isLowSurrogate() ? 2 : 1;
        if (!InStackName(c)) {
            if (!refused)
                refused = length == 2 ? QChar::surrogateToUcs4(c, input[i + 1]) : char32_t(c.unicode());
        } else if (kept.size() == kLongest) {
            tooLong = true;
        } else {
            // Counts the kept characters before the old caret: "ab-c" with pos 3 becomes "abc"
            // with caret 2.
            if (i < pos)
                ++caret;
            kept += c;
        }
        i += length;
    }
    if (kept.size() == input.size())
        return Acceptable;
    input = kept;
    pos = caret;
    const QString name = mCueStack ? QStringLiteral("cue stack") : QStringLiteral("zone");
    const QString why = QStringLiteral("A %1's name holds at most %2 characters, each a letter from A to Z or a digit.")
                            .arg(name)
                            .arg(kLongest);
    // A refused character outranks the length message. arg works on the literal alone, so a
    // percent sign in the character's name is left as it is.
    if (refused)
        RefusedKey::RefuseInWords(
            parent(), CardNames::Named(*refused) + QStringLiteral(" was not added to the %1's name.").arg(name), why);
    else if (tooLong)
        RefusedKey::RefuseInWords(
            parent(), QStringLiteral("The %1's name was cut at %2 characters.").arg(name).arg(kLongest), why);
    return Acceptable;
}
