#pragma once
#include <QColor>

namespace ColorExtensions {

// a x (1 - x) + b x for red, green and blue, cut to whole values; always opaque.
QColor Mix(const QColor &a, const QColor &b, double x);

} // namespace ColorExtensions
