#pragma once
#include <cstdint>

class QWidget;

// Edges of a control in its parent's coordinates.
namespace RectControlExtensions {

int64_t Bottom(const QWidget &control);
int64_t Right(const QWidget &control);

} // namespace RectControlExtensions
