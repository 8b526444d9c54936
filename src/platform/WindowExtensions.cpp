/*
 * Moves a run of controls in a window up or down together, chosen by a number kept as a dynamic
 * property on each control, and adds a few calls on the window itself. Group picks the controls,
 * TabGroupPosition finds their topmost edge and TabGroupMoveTo shifts them by the difference.
 * Nothing is cached: the descendants are walked again on each call, so a changed index or position
 * counts at once.
 */
#include "platform/WindowExtensions.h"

#include <QVariant>
#include <QApplication>
#include <QWidget>

namespace WindowExtensions {

namespace {

const char *const kTabIndex = "TabIndex";
constexpr int kNone = 999999;

QList<QWidget *> Group(const QWidget *window, int firstTabIndex)
{
    QList<QWidget *> group;
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    // A control without an index reads as -1 and stays out even for a negative firstTabIndex.
    // Hidden controls are not left out, so they count towards the group's position and move with
    // it.
    for (QWidget *control : controls)
        if (!control->isWindow() && TabIndex(control) >= 0 && TabIndex(control) >= firstTabIndex)
            group.append(control);
    return group;
}

int TopIn(const QWidget *window, const QWidget *control)
{
    // mapTo needs window to be an ancestor of control, however many containers lie between them.
    return control->mapTo(window, QPoint(0, 0)).y();
}

} // namespace

void AllowRedraw(QWidget *, bool, bool)
{
}

void SetCloseBox(QWidget *window, bool enabled)
{
    if (!window)
        return;
    const bool visible = window->isVisible();
    // CustomizeWindowHint drops the default title bar buttons, so those that should stay are named
    // again here.
    Qt::WindowFlags flags = window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
    flags.setFlag(Qt::WindowCloseButtonHint, enabled);
    window->setWindowFlags(flags);
    if (visible)
        window->show(); // changing the flags hides a window
}

int TabIndex(const QWidget *control)
{
    const QVariant index = control->property(kTabIndex);
    return index.isValid() ? index.toInt() : -1;
}

void SetTabIndex(QWidget *control, int index)
{
    control->setProperty(kTabIndex, index);
}

int TabGroupPosition(const QWidget *window, int firstTabIndex)
{
    int smallest = kNone;
    for (const QWidget *control : Group(window, firstTabIndex))
        smallest = std::min(smallest, TopIn(window, control));
    return smallest < kNone ? smallest : -1;
}

void TabGroupMoveTo(QWidget *window, int firstTabIndex, int top)
{
    const int position = TabGroupPosition(window, firstTabIndex);
    if (position < 0)
        return;
    // With the group at 120 and top 90, each control moves by 90 - 120 = -30, which keeps the
    // spacing inside the group.
    const QList<QWidget *> group = Group(window, firstTabIndex);
    for (QWidget *control : group) {
        // A control inside a container of the group moves with its container.
        bool carried = false;
        for (QWidget *parent = control->parentWidget(); parent && parent != window; parent = parent->parentWidget())
            carried = carried || group.contains(parent);
        if (!carried)
            control->move(control->x(), control->y() + top - position);
    }
}

void TabGroupMoveBelowControl(QWidget *window, int firstTabIndex, const QWidget *control, int gap)
{
    TabGroupMoveTo(window, firstTabIndex, TopIn(window, control) + control->height() + gap);
}

void BringAppFrontmost()
{
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *candidate : windows)
            if (candidate->isVisible() && candidate->isWindow()) {
                window = candidate;
                break;
            }
    }
    if (window) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace WindowExtensions
