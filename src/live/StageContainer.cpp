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
    if (!brevant() || !brevant()->activeHost)
        return;
    if (PageHost *window = PageHost::From(brevant()->activeHost)) {
        mObservedWindow = brevant()->activeHost;
        window->ConfigChangedObserverAdd(mStageView);
    }
}

void StageContainer::Event_Close()
{
    if (PageHost *window = PageHost::From(mObservedWindow))
        window->ConfigChangedObserverRemove(mStageView);
    mObservedWindow = nullptr;
}
