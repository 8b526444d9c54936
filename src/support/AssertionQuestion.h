#pragma once
#include <QString>

// The user's say on a failed assertion: a caution box "Should I continue?" whose default answer, No,
// raises the assertion's error.
namespace AssertionQuestion {

// Asks about the logged text of a failed assertion; true when the user chose to go on.
bool Ask(const QString &text);
// Makes Ask the question every failed assertion puts.
void Install();

} // namespace AssertionQuestion
