#pragma once
#include <QString>
#include <QVariant>

// The page editor writes a number as a JSON number or as a numeric string; reading both through this
// text treats them alike.
namespace Helpers {

// A string as it is, integers of any width and doubles in locale-independent decimal text (a double
// reads back to the same value); booleans, objects, arrays and every other kind give empty text.
// A null or empty variant is a missing value: it throws platform::RuntimeException, never gives "".
QString TextValue(const QVariant &value);

} // namespace Helpers
