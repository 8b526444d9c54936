#pragma once
#include <QString>
#include <QStringList>

// The program's ordinary text equality ignores letter case; byte-for-byte comparisons say so at the call.
namespace platform {

bool SameText(const QString &a, const QString &b);
// <0, 0, >0 as a sorts before, with or after b, ignoring case.
int CompareText(const QString &a, const QString &b);
bool StartsWithText(const QString &text, const QString &prefix);
bool EndsWithText(const QString &text, const QString &suffix);
// Index of needle in text ignoring case, counting from 0; -1 when absent.
qsizetype IndexOfText(const QString &text, const QString &needle, qsizetype from = 0);
bool ListContainsText(const QStringList &list, const QString &text);

} // namespace platform
