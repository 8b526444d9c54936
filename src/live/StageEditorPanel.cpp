#include "live/StageEditorPanel.h"

#include "live/LiveScrollContainer.h"

StageEditorPanel::StageEditorPanel(QWidget *parent) : LiveMonitorPanel(parent)
{
    PlaceScrollView(12, 40, 596, 348);
    ScrollView()->setAutoFillBackground(true);
    QPalette palette = ScrollView()->palette();
    palette.setColor(QPalette::Window, Qt::black);
    ScrollView()->setPalette(palette);
}

LiveContainer *StageEditorPanel::MakeContainer()
{
    auto *container = new StageContainer;
    container->resize(600, 1600);
    return container;
}

void StageEditorPanel::ContainerOpened()
{
    StageView *view = View();
    view->universe = 0;
    view->viewSource = 255;
}
