#pragma once
#include <array>
#include <cstdint>

#include "panels/QVEditorPanel.h"

class BarGraphControl;
class QLabel;

// Resources: how many DMX universes (channels) and playbacks the show allocates, as two coupled bar
// graphs of 32 segments. Values the bars cannot show stay in the file until their bar is moved.
class DMXSettingsEditorPanel : public QVEditorPanel {
    Q_OBJECT
public:
    explicit DMXSettingsEditorPanel(QWidget *parent = nullptr);

    QLabel *TitleLabel = nullptr;
    QLabel *UniverseHeading = nullptr;
    BarGraphControl *UniverseBarGraph = nullptr;
    QLabel *UniverseCaption = nullptr;
    QLabel *PlaybackHeading = nullptr;
    BarGraphControl *PlaybackBarGraph = nullptr;
    QLabel *PlaybackCaption = nullptr;

    // The highest segment one bar allows for each segment of the other. Every entry is 31 until
    // the device's real limits are known.
    std::array<int64_t, 32> PlaybackLimitForUniverses;
    std::array<int64_t, 32> UniverseLimitForPlaybacks;

    int64_t mLoadedUniverseValue = -1;
    int64_t mLoadedPlaybackValue = -1;

    void CopyToFields(const QVariant &data, bool refresh) override;
    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    // False when the tree refused the new counts: it is left as it was, and the user has been told.
    bool UpdateConfigFromControlValues();

protected:
    void Event_PanelWillBecomeInactive() override;

private:
    void UniverseBarGraph_ValueChanged();
    void PlaybackBarGraph_ValueChanged();
    void BarGraph_UserChanged();
    void UpdateCaptions();
};
