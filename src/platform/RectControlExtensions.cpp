/*
 * Both edges are exclusive and summed in 64 bits: y 10 and height 20 give 30.
 */
#include "platform/RectControlExtensions.h"

#include <QWidget>

namespace RectControlExtensions {

int64_t Bottom(const QWidget &control)
{
    return int64_t(control.y()) + control.height();
}

int64_t Right(const QWidget &control)
{
    return int64_t(control.x()) + control.width();
}

} // namespace RectControlExtensions
