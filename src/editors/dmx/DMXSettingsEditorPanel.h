#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "panels/QVEditorPanel.h"

class BarGraphControl;
class BarGraphStrip;
class QLabel;

// Resources: how many DMX universes (channels) and playbacks the show allocates, as two coupled bar
// graphs: one segment for each universe a show can patch and for each playback a command can name,
// and more when the show already holds more. Each strip scrolls when its numbered segments need more
// room than the panel has. Values the bars cannot show stay in the file until their bar is moved.
class DMXSettingsEditorPanel : public QVEditorPanel {
    Q_OBJECT
public:
    explicit DMXSettingsEditorPanel(QWidget *parent = nullptr);

    QLabel *TitleLabel = nullptr;
    // A show holds up to this many playbacks, numbered from 1.
    static constexpr int64_t kPlaybacks = 32;
    // The most segments a strip grows to for a show that holds more than it can hold.
    static constexpr int64_t kMostSegments = 1024;
    // A limit table's entry that leaves the other bar free.
    static constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

    BarGraphStrip *UniverseStrip = nullptr;
    BarGraphControl *UniverseBarGraph = nullptr;
    QLabel *UniverseCaption = nullptr;
    BarGraphStrip *PlaybackStrip = nullptr;
    BarGraphControl *PlaybackBarGraph = nullptr;
    QLabel *PlaybackCaption = nullptr;

    // The highest segment one bar allows for each segment of the other; a segment past the end of
    // a table is not limited. Every entry is kNoLimit until the device's real limits are known.
    std::vector<int64_t> PlaybackLimitForUniverses;
    std::vector<int64_t> UniverseLimitForPlaybacks;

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

    QLabel *UniverseHeading = nullptr;
    QLabel *PlaybackHeading = nullptr;
    int64_t mLoadedUniverseValue = -1;
    int64_t mLoadedPlaybackValue = -1;
};
