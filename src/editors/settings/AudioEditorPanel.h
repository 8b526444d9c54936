#pragma once
#include <cstdint>

#include "editors/settings/SettingsSectionPanel.h"

class QLabel;
class SettingPreview;
class SuperTextField;
namespace platform {
class Slider;
}

// The "Audio" section: the device's output volume, 0 to 100, with a slider or typed; every change
// is heard on the device at once (a preview, whose failure the section tells below the slider), the
// file is written when the page applies.
class AudioEditorPanel : public SettingsSectionPanel {
    Q_OBJECT
public:
    explicit AudioEditorPanel(QWidget *parent = nullptr);

    platform::Slider *VolumeSlider = nullptr;
    SuperTextField *VolumeField = nullptr;

    // The volume that edits are judged against and Revert returns to, as stored (not clamped).
    int64_t mOriginalVolume = 0;

    // Shows the volume, pinned to 0 to 100, sending nothing; answers what it shows.
    int64_t ShowVolume(int64_t volume);
    // The user moved the volume: shown, and sent to the device, which plays at it at once.
    void VolumeMoved(int64_t volume);
    void CopyToFields(const QVariant &data, bool refresh) override;
    void CopyFromFields(const QVariant &data) override;
    void DoApply() override;
    void DoRevert() override;
    // The volumes sent to the device, and what the section tells of them.
    const SettingPreview &Preview() const { return *mPreview; }

protected:
    void Event_PanelDidBecomeActive() override;

private:
    SettingPreview *mPreview = nullptr;

    QLabel *SectionLabel = nullptr;
};
