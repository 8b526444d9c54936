#pragma once
#include <cstdint>

#include "editors/settings/SettingsSectionPanel.h"

class QLabel;
class SuperCheckbox;
class SuperTextField;

// The "Timecode" section: whether playback skips events when the time jumps forward, and by how many
// seconds. Every edit and every Revert tells the device at once; loading tells it nothing.
class TimecodeSettingsPanel : public SettingsSectionPanel {
    Q_OBJECT
public:
    explicit TimecodeSettingsPanel(QWidget *parent = nullptr);

    SuperCheckbox *PlaybackSkipCheckbox = nullptr;
    SuperTextField *PlaybackSkipField = nullptr;

    void SetPlaybackSkip(int64_t skip, int64_t seconds, bool send);
    void UpdateTouched();

    void CopyToFields(const QVariant &data, bool refresh) override;
    void CopyFromFields(const QVariant &data) override;
    void DoApply() override;
    void DoRevert() override;

private:
    void UserEdited();

    QLabel *PlaybackSectionLabel = nullptr;
    QLabel *PlaybackSkipLabel = nullptr;
    // As read (before clamping) or as last applied.
    int64_t mOriginalSkipEnable = 0;
    int64_t mOriginalSkipSeconds = 0;
};
