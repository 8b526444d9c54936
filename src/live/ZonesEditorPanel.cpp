#include "live/ZonesEditorPanel.h"

ZonesEditorPanel::ZonesEditorPanel(QWidget *parent) : LiveMonitorPanel(parent) {}

LiveContainer *ZonesEditorPanel::MakeContainer()
{
    auto *container = new ZonesContainer;
    // Room for a page of zones before the first reply says how many there are.
    container->resize(container->width(), 1600);
    return container;
}
