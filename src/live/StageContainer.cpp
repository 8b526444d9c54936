#include "live/StageContainer.h"

#include "device/Brevant.h"
#include "panels/PageHost.h"

StageContainer::StageContainer(QWidget *parent) : LiveContainer(parent), mStageView(new StageView)
{
    SetView(mStageView);
    mStageView->setCurPlayback(0);
    connect(mStageView, &StageView::SizeChanged, this, &StageContainer::ViewSizeChanged);
}

StageContainer::~StageContainer()
{
    Event_Close();
}

void StageContainer::Event_Open()
{
    LiveContainer::Event_Open();
    if (!brevant())
        return;
    if (PageHost *window = editorWindow()) {
        mObservedWindow = window;
        window->ConfigChangedObserverAdd(mStageView);
    }
}

void StageContainer::Event_Close()
{
    if (ShowConfiguration *window = mObservedWindow.get())
        window->ConfigChangedObserverRemove(mStageView);
    mObservedWindow = nullptr;
}
