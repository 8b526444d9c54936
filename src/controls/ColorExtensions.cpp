/*
 * Blends two colours channel by channel: from 0 to 255 with x 0.25 gives 63.75, cut to 63, and an
 * x outside 0 to 1 is clamped.
 */
#include "controls/ColorExtensions.h"

#include "platform/Colors.h"

#include <cmath>

namespace ColorExtensions {

QColor Mix(const QColor &a, const QColor &b, double x)
{
    auto mix = [x](int from, int to) {
        return std::clamp(int(std::trunc(double(from) * (1 - x) + double(to) * x)), 0, 255);
    };
    return platform::ColorFromRGBT(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

} // namespace ColorExtensions
