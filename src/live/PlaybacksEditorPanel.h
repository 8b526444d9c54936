#pragma once
#include "live/LiveMonitorPanel.h"
#include "live/PlaybackContainer.h"

// The device's signal path: inputs, every playback and outputs, live.
class PlaybacksEditorPanel : public LiveMonitorPanel {
    Q_OBJECT
public:
    explicit PlaybacksEditorPanel(QWidget *parent = nullptr);
    PlaybackContainer *Panel() const { return static_cast<PlaybackContainer *>(Container()); }

protected:
    LiveContainer *MakeContainer() override;
};
