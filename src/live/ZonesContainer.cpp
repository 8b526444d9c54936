/*
 * Shows one zones view and hands its size changes to the container.
 */
#include "live/ZonesContainer.h"

ZonesContainer::ZonesContainer(QWidget *parent) : LiveContainer(parent), mZonesView(new QVZonesView)
{
    SetView(mZonesView);
    connect(mZonesView, &QVZonesView::SizeChanged, this, &ZonesContainer::ViewSizeChanged);
}
