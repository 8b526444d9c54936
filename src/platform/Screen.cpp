/*
 * Answers the override while it is valid, otherwise the primary screen's size, or 1024 by 768
 * without one.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::Screen {

namespace {
// Starts invalid, so no override applies.
QSize gOverride;
} // namespace

QSize MainSize()
{
    if (gOverride.isValid())
        return gOverride;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

void OverrideMainSize(const QSize &size)
{
    gOverride = size;
}

} // namespace platform::Screen
