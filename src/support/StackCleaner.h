#pragma once
#include <QString>
#include <QStringList>

// Readable lines for the stack of a crash report. A stack entry is a routine's compiled name:
// owner.member, "%", result codes, "%", parameter codes ("App.HandleError%%o<App>o<RuntimeException>s").
namespace StackCleaner {

// The signatures of the entries that can be shown, last entry first, each numbered by its distance
// from the last entry: "(2)  Sub App.HandleError(RuntimeException, string)".
QStringList CleanStack(const QStringList &stack);

// The signature of one entry, or the empty text when it cannot or must not be shown.
QString CleanMangledFunction(const QString &name);

// The readable type names of one section of codes. Throws OutOfRange when a marker refers to a
// type name that never came.
QStringList ParseParams(const QString &codes);

// A position outside a list of type names.
struct OutOfRange {};

} // namespace StackCleaner
