#include "live/StageContainer.h"

#include "panels/HostInterfaces.h"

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
    if (!device())
        return;
    if (ShowConfiguration *window = configuration()) {
        mObservedWindow = window;
        mObservedObject = dynamic_cast<QObject *>(window);
        mObservedTracked = mObservedObject != nullptr;
        window->ConfigChangedObserverAdd(mStageView);
    }
}

ShowConfiguration *StageContainer::ObservedWindow() const
{
    // A window that is an object is asked through it: while it is being destroyed (its controls and
    // this container go before the object does) it is no longer a window, and its lists are gone.
    if (mObservedTracked)
        return dynamic_cast<ShowConfiguration *>(mObservedObject.data());
    return mObservedWindow;
}

void StageContainer::Event_Close()
{
    if (ShowConfiguration *window = ObservedWindow())
        window->ConfigChangedObserverRemove(mStageView);
    mObservedWindow = nullptr;
    mObservedObject = nullptr;
    mObservedTracked = false;
}
