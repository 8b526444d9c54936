/*
 * Keeps its own shown and closed flags, so subclass hooks run only on a real change.
 */
#include "live/LiveCanvas.h"

LiveCanvas::LiveCanvas(QWidget *parent) : platform::Canvas(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt skips erasing the background, so a subclass must paint its whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void LiveCanvas::SetVisible(bool visible)
{
    if (visible == mShown)
        return;
    mShown = visible;
    // The hook runs before the widget changes, with mShown already updated.
    Event_VisibilityChanged(visible);
    setVisible(visible);
}

void LiveCanvas::Invalidate(bool)
{
    update();
}

void LiveCanvas::Refresh(bool)
{
    repaint();
}

void LiveCanvas::CloseView()
{
    Close();
}

void LiveCanvas::Close()
{
    if (mClosed)
        return;
    mClosed = true;
    Event_Close();
}
