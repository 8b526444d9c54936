/*
 * Keeps one window of each monitor type behind a guarded pointer. Closing deletes the window and
 * clears the pointer, so Exists turns false and the next Instance call builds another.
 */
#include "app/MonitorStandIns.h"

#include <QPointer>

namespace {
QPointer<MerrowMonitorWindow> gMerrow;
QPointer<SACNMonitorWindow> gSACN;

// An existing window is returned as it is, not shown or raised again. Callers name the type
// because it can't be deduced from a lambda.
template <typename Window> Window *Shown(QPointer<Window> &slot, Window *(*make)())
{
    if (!slot) {
        slot = make();
        slot->show();
    }
    return slot;
}
} // namespace

MerrowMonitorWindow::MerrowMonitorWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Merrow Network Monitor"));
    resize(640, 400);
}

MerrowMonitorWindow *MerrowMonitorWindow::Instance()
{
    return Shown<MerrowMonitorWindow>(gMerrow, [] { return new MerrowMonitorWindow; });
}

bool MerrowMonitorWindow::Exists()
{
    return gMerrow;
}

SACNMonitorWindow::SACNMonitorWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("sACN Network Monitor"));
    resize(640, 400);
}

SACNMonitorWindow *SACNMonitorWindow::Instance()
{
    return Shown<SACNMonitorWindow>(gSACN, [] { return new SACNMonitorWindow; });
}

bool SACNMonitorWindow::Exists()
{
    return gSACN;
}
