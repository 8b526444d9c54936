/*
 * Carries one view from embedding to disposal. The host stores the device and configuration first,
 * Open hands them to the view, and Close ends both view and container. Width passes down to the
 * view, while the view's height passes back up.
 */
#include "live/LiveContainer.h"

#include "panels/PageHost.h"
#include "panels/QVCanvas.h"

LiveContainer::LiveContainer(QWidget *parent) : QWidget(parent)
{
    resize(600, 300);
    hide();
}

LiveContainer::~LiveContainer() = default;

void LiveContainer::SetView(QVCanvas *view)
{
    mView = view;
    mView->setParent(this);
    mView->setGeometry(0, 0, width(), 300);
}

void LiveContainer::Open()
{
    if (mOpened)
        return;
    mOpened = true;
    Event_Open();
}

void LiveContainer::Event_Open()
{
    // Both are set before the view is shown, because a shown view polls.
    mView->device = mDevice;
    mView->configuration = mConfiguration;
    mView->Visible(true);
}

void LiveContainer::Close()
{
    if (mClosed)
        return;
    mClosed = true;
    Event_Close();
    mView->Visible(false); // stops its polling
    hide();
    // Deletion waits for the event loop, so callers up the stack can still return through this
    // object.
    deleteLater();
}

void LiveContainer::Invalidate(bool)
{
    update();
}

void LiveContainer::Refresh(bool)
{
    repaint();
}

void LiveContainer::ViewSizeChanged()
{
    resize(width(), mView->height());
    emit SizeChanged(this);
}

void LiveContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The view follows the container's width; its height is its own.
    if (mView)
        mView->resize(width(), mView->height());
}
