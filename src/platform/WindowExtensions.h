#pragma once

class QWidget;

// Window helpers, and tab groups: the controls of a window or panel whose tab index is at least a
// given one, moved up or down as one block to close the gap left by hidden rows.
namespace WindowExtensions {

// Kept for the panel host's calls around swapping a panel in; Qt already batches the redraw.
void AllowRedraw(QWidget *control, bool allow, bool refresh);
// Brings the application in front of the others.
void BringAppFrontmost();
// Enables or disables the window's close button.
void SetCloseBox(QWidget *window, bool enabled);

// A control's tab index, kept with the control; -1 for a control that has none.
int TabIndex(const QWidget *control);
void SetTabIndex(QWidget *control, int index);

// The smallest top, in window's coordinates, among its controls with a tab index of at least
// firstTabIndex; -1 when there are none.
int TabGroupPosition(const QWidget *window, int firstTabIndex);
// Moves the group vertically so that its topmost control's top becomes top. A group at a negative
// position stays where it is.
void TabGroupMoveTo(QWidget *window, int firstTabIndex, int top);
// Moves the group so that its top is gap pixels below control's bottom edge.
void TabGroupMoveBelowControl(QWidget *window, int firstTabIndex, const QWidget *control, int gap);

} // namespace WindowExtensions
