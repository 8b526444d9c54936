#pragma once
#include <QPointer>

#include "live/LiveContainer.h"
#include "live/StageView.h"

// The container of the Stage page: one level grid, registered for configuration changes with its
// host as the container opens.
class StageContainer : public LiveContainer {
    Q_OBJECT
public:
    explicit StageContainer(QWidget *parent = nullptr);
    ~StageContainer() override;
    StageView *GetStageView() const { return mStageView; }
    // The window the view was registered with, if any.
    ShowConfiguration *ObservedWindow() const;

protected:
    void Event_Open() override;
    void Event_Close() override;

private:
    StageView *mStageView;
    // Remembered so the view leaves the window it joined, even when a host that follows the running
    // show has moved to another window since.
    ShowConfiguration *mObservedWindow = nullptr;
    QPointer<QObject> mObservedObject;
    bool mObservedTracked = false;
};
