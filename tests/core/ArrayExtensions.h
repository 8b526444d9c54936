#pragma once
#include <QList>

namespace ArrayExtensions {

// Summed in double precision in list order; NaN for an empty list.
double Average(const QList<float> &values);

} // namespace ArrayExtensions
