#pragma once
#include <QColor>
#include <QSize>
#include <QString>

#include "platform/Anchors.h"

class QWidget;
namespace platform {
class Graphics;
class ListBox;
} // namespace platform

// What the network monitor windows are built of, so that they look and behave alike.
namespace MonitorParts {

// Places a control and locks its edges to its parent's.
template <typename Control> Control *Place(Control *control, int x, int y, int w, int h, int locks)
{
    control->setGeometry(x, y, w, h);
    platform::Anchors::Lock(control, locks);
    return control;
}

// A tool window that deletes itself on closing and grows as large as the user likes.
void SetUpWindow(QWidget *window, const QString &title, QSize size, QSize minimum);
// Rows of one height under a heading band that neither sorts nor selects.
void SetUpList(platform::ListBox *list);
// File > Close (Ctrl+W) acts on the window while it is in front.
void AddCloseShortcut(QWidget *window);
// A round lamp in a 16-pixel square, outlined in black.
void DrawLamp(platform::Graphics &g, const QColor &colour);

} // namespace MonitorParts
