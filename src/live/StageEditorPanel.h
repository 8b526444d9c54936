#pragma once
#include "live/LiveMonitorPanel.h"
#include "live/StageContainer.h"

// The live DMX levels of the show's channels: a bar of menus above a scrolling level grid.
class StageEditorPanel : public LiveMonitorPanel {
    Q_OBJECT
public:
    explicit StageEditorPanel(QWidget *parent = nullptr);
    StageContainer *Panel() const { return static_cast<StageContainer *>(Container()); }
    StageView *View() const { return Panel() ? Panel()->GetStageView() : nullptr; }

protected:
    LiveContainer *MakeContainer() override;
    void ContainerOpened() override;
};
