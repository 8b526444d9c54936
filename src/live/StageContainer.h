#pragma once
#include <QPointer>

#include "live/LiveContainer.h"
#include "live/StageView.h"

// The container of the Stage page: one level grid, registered for configuration changes with the
// editor window of the device's active show.
class StageContainer : public LiveContainer {
    Q_OBJECT
public:
    explicit StageContainer(QWidget *parent = nullptr);
    ~StageContainer() override;
    StageView *GetStageView() const { return mStageView; }
    // The window the view was registered with, if any.
    QObject *ObservedWindow() const { return mObservedWindow; }

protected:
    void Event_Open() override;
    void Event_Close() override;

private:
    StageView *mStageView;
    // Remembered so the view leaves the window it joined, even when another window has become the
    // device's active editor window since.
    QPointer<QObject> mObservedWindow;
};
