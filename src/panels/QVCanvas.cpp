/*
 * Reports showing and hiding by the canvas's own hidden flag, whatever its parents' state.
 */
#include "panels/QVCanvas.h"

QVCanvas::QVCanvas(QWidget *parent) : platform::Canvas(parent) {}

QVCanvas::~QVCanvas() = default;

void QVCanvas::Visible(bool visible)
{
    if (!isHidden() == visible)
        return;
    Event_VisibilityChanged(visible);
    setVisible(visible);
}

void QVCanvas::Open()
{
    Event_Open();
    // Visible(true) returns early for a canvas already shown, so its first notice comes from here.
    if (!isHidden())
        Event_VisibilityChanged(true);
}
