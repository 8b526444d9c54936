/*
 * Averages a list by summing into a double and dividing once, with an empty list answered before
 * the division.
 */
#include "ArrayExtensions.h"

#include <limits>

namespace ArrayExtensions {

double Average(const QList<float> &values)
{
    if (values.isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    for (float v : values)
        sum += double(v);
    return sum / double(values.size());
}

} // namespace ArrayExtensions
