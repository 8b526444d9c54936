/*
 * Stores how far each control sits left of the design centre and applies that to the window's
 * current centre, so repeated resizes add up no rounding drift.
 */
#include "controls/CenteredControlHelper.h"

#include <cmath>

void CenteredControlHelper::Add(QWidget *control)
{
    if (!control)
        return;
    // With initialCenter 100, a control at x 40 stores 60; in a window 300 wide it moves to 150 -
    // 60 = 90.
    const int64_t offset = initialCenter - control->x();
    for (Entry &entry : mControlList) {
        if (entry.control == control) {
            entry.offset = offset;
            return;
        }
    }
    mControlList.append({control, offset});
}

void CenteredControlHelper::MoveAll(QWidget *window)
{
    if (!window)
        return;
    const int64_t center = int64_t(std::trunc(window->width() / 2.0));
    for (QObject *child : window->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control)
            continue;
        for (const Entry &entry : mControlList) {
            if (entry.control == control) {
                control->move(int(center - entry.offset), control->y());
                break;
            }
        }
    }
}
