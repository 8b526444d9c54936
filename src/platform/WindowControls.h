#pragma once
#include <QList>
#include <QRect>

class QWidget;

// A window's controls as the program's windows see them: one ordered list per window (or embedded
// container panel), each control with its parent control, its page within a tab or page panel, and
// its bounds in the window's coordinates. Qt's own inner widgets (a combo box's view, a scroll area's
// viewport, a tab widget's pages) are not controls.
namespace platform::WindowControls {

// Marks widget as an embedded container panel: it holds a control list of its own.
void MarkAsContainer(QWidget *widget);
bool IsContainer(const QWidget *widget);

// The window or embedded container that holds control; nullptr for a window itself.
QWidget *WindowOf(const QWidget *control);
// The controls of window in creation order, parents before their children.
QList<QWidget *> ControlsOf(QWidget *window);
// The control that contains control, or nullptr when it lies directly in its window.
QWidget *ParentControl(const QWidget *control);
// The index of the page of a tab or page panel that holds control; -1 when its parent has no pages.
int PageIndex(const QWidget *control);

// Bounds in the coordinates of the control's window.
QRect Bounds(const QWidget *control);
void SetLeft(QWidget *control, int left);
void SetTop(QWidget *control, int top);

// Takes the keyboard focus from every control of the window that holds control (or of control when
// it is a window), so that a field being typed in gives up its text; the window keeps no focus.
void ClearFocus(QWidget *control);

// Runs the open handler of every control of window that has one, in list order.
void OpenControls(QWidget *window);

} // namespace platform::WindowControls
