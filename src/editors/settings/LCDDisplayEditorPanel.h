#pragma once
#include <array>
#include <cstdint>

#include "device/SystemStatusObserver.h"
#include "panels/LivePoller.h"
#include "panels/QVConfigEditorPanel.h"

class LCDView;
class QLabel;
class SettingPreview;
class SuperPopupMenu;
class SuperPushButton;
class SuperTextField;
namespace platform {
class Canvas;
class Slider;
}

// The LCD Display page: what the front panel shows in each of its four corners and how bright its
// backlight is. Every change is shown on the device at once (a preview, whose failure the page tells
// below the brightness); the emulated display previews sample texts until the device's first status,
// and shows the device's own text from then on.
class LCDDisplayEditorPanel : public QVConfigEditorPanel, public SystemStatusObserver {
    Q_OBJECT
public:
    explicit LCDDisplayEditorPanel(QWidget *parent = nullptr);
    ~LCDDisplayEditorPanel() override;

    SuperPushButton *ApplyButton = nullptr;
    SuperPopupMenu *PopupMenuTL = nullptr;
    SuperPopupMenu *PopupMenuTR = nullptr;
    SuperPopupMenu *PopupMenuBL = nullptr;
    SuperPopupMenu *PopupMenuBR = nullptr;
    QLabel *TitleLabel = nullptr;
    LCDView *LCDSample = nullptr;
    QLabel *LCDSampleLabel = nullptr;
    SuperPushButton *RevertButton = nullptr;
    platform::Slider *BrightnessSlider = nullptr;
    SuperTextField *BrightnessField = nullptr;

    // Item ids of corners 1 to 4 as stored (-1 for a missing key) or last applied.
    int64_t mOriginalTL = 0;
    int64_t mOriginalTR = 0;
    int64_t mOriginalBL = 0;
    int64_t mOriginalBR = 0;

    // The preview's text of an item id: "?" for an id the pop-ups do not offer.
    static QString SampleText(int64_t id);
    // Whether a pop-up offers the id.
    static bool HasItem(int64_t id);

    void CheckTouched();
    void DoRevert();
    // The level stored in tree (full when it holds none), and the percent it shows as: what an edit
    // of the brightness is told against.
    void ReadStoredBrightness(const LibConfig::Config *tree);
    // Shows percent on the slider, its field and the sample, sending nothing; answers the level it
    // stands for: the stored one while it reads as stored.
    int64_t ShowBrightness(int64_t percent);
    // The user moved the brightness: shown, and the level sent to the device.
    void BrightnessMoved(int64_t percent);
    void UpdateLCDField(int64_t corner, int64_t id);

    void CopyToFields(const QVariant &data, bool refresh) override;
    void CopyFromFields(const QVariant &data) override;
    void SystemStatusChanged(SystemStatus status, bool isActive) override;
    void SystemStatusFailed(const RequestOutcome &failure, const QDateTime &lastGoodStatus) override;
    // Whether the live display still shows the device's text: the device's own polls fill it.
    const LivePoller &Staleness() const { return mStaleness; }
    // The settings sent to the device, and what the page tells of them.
    const SettingPreview &Preview() const { return *mPreview; }

protected:
    void Event_PanelWillBecomeInactive() override;
    void Event_TouchedChanged(bool value) override;
    void ReferTo(const LibConfig::Config &held) override;

private:
    void Event_PanelDidBecomeActive_LCD();
    void CornerChanged(int64_t corner);
    SuperPopupMenu *Corner(int64_t corner) const;
    int64_t &OriginalCorner(int64_t corner);
    // A corner whose stored id has no row shows no selection; that counts as unchanged.
    bool CornerChangedFromStored(int64_t corner);
    void ShowCorner(int64_t corner, int64_t id);
    void SendBacklight(int64_t level);
    void SendCorner(int64_t corner, int64_t id);

    bool mRegistered = false;
    // Sends nothing: it only follows the device's status polls, for the live display's stale mark.
    LivePoller mStaleness{nullptr, this};
    SettingPreview *mPreview = nullptr;

    QLabel *PopupMenuTLLabel = nullptr;
    QLabel *PopupMenuTRLabel = nullptr;
    QLabel *PopupMenuBLLabel = nullptr;
    QLabel *PopupMenuBRMenu = nullptr;
    platform::Canvas *IconCanvas = nullptr;
    QLabel *BrightnessLabel = nullptr;
    bool mLive = false;
    int64_t mOriginalBrightness = 0;
    // The stored level, 255 when none is stored.
    int64_t mOriginalLevel = 255;
};
