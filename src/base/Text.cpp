/*
 * Gathers the case-insensitive text operations in one place, each a thin call into Qt that ignores
 * the user's locale.
 */
#include "base/Text.h"

namespace platform {

bool SameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Negative, zero or positive, as a sort needs; zero exactly where SameText holds.
int CompareText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

bool StartsWithText(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

bool EndsWithText(const QString &text, const QString &suffix)
{
    return text.endsWith(suffix, Qt::CaseInsensitive);
}

// Answers -1 when nothing matches.
qsizetype IndexOfText(const QString &text, const QString &needle, qsizetype from)
{
    return text.indexOf(needle, from, Qt::CaseInsensitive);
}

bool ListContainsText(const QStringList &list, const QString &text)
{
    return list.contains(text, Qt::CaseInsensitive);
}

} // namespace platform
