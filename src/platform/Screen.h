#pragma once
#include <QSize>

// The size of the main screen, as windows centre themselves on it; tests can set one.
namespace platform::Screen {

QSize MainSize();
// An invalid size restores the real screen's.
void OverrideMainSize(const QSize &size);

} // namespace platform::Screen
