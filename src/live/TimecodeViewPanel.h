#pragma once
#include <QByteArray>
#include <QPointer>
#include <array>
#include <cstdint>

#include "device/RequestOutcome.h"
#include "live/LivePollReply.h"
#include "live/LivePolledRecord.h"
#include "panels/QVEditorPanel.h"

class LCDView;
class LEDIndicator;
class QLabel;
class SegmentedBarGraph;
namespace platform {
class BevelButton;
class RadioButton;
} // namespace platform

// The device's SMPTE timecode: its time on an LCD, transport and source commands, and the level at
// the audio input. While active it asks for the timecode record again as soon as a good one came,
// and every 2 s while none does; one request at a time is on its way.
class TimecodeViewPanel : public QVEditorPanel {
    Q_OBJECT
public:
    // The 16-byte record of "/get.cgi?req=smpte", little-endian.
    struct SMPTEInfo : LiveRecordHead {
        static constexpr qsizetype kSize = 16;
        uint32_t ltcTime = 0;
        uint8_t source = 0;
        uint8_t running = 0;
        uint8_t audioMax = 0;
        uint8_t audioMin = 0;
        uint8_t flags = 0;

        // A reply shorter than the record reads as unreadable; bytes past it are not read.
        static SMPTEInfo FromReply(const QByteArray &content);
    };

    explicit TimecodeViewPanel(QWidget *parent = nullptr);
    ~TimecodeViewPanel() override;

    // The periods new views take: at activation, at once after a good record, else every 2 s.
    static LivePollPeriods &PollPeriods();
    // The level in dBFS of samples between low and high; minus infinity without a range.
    static double GetVolumeFromRange(uint8_t low, uint8_t high);
    // What the level text shows of an average level.
    static QString LevelText(double average);

    void ActivatePanel();
    void DeactivatePanel();
    bool IsActive() const { return mPoller.IsRunning(); }
    LivePoller &Poller() { return mPoller; }

    // The answer to a poll: the record shown, or the failure.
    void TakeSMPTEInfo(const RequestOutcome &outcome);
    void PopulateUI(const SMPTEInfo &info);

    qint64 SourceMenuLockout() const { return mSourceMenuLockout; }
    const std::array<float, 6> &Volumes() const { return mVolumes; }

    LCDView *TimecodeDisplay = nullptr;
    QLabel *TimecodeLabel = nullptr;
    QLabel *AudioLabel = nullptr;
    SegmentedBarGraph *AudioMeter = nullptr;
    QLabel *SourceLabel = nullptr;
    LEDIndicator *SourceLED = nullptr;
    platform::BevelButton *ClearButton = nullptr;
    platform::BevelButton *StopButton = nullptr;
    platform::BevelButton *StartButton = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    platform::RadioButton *SourceInternal = nullptr;
    platform::RadioButton *SourceAudio = nullptr;

protected:
    void Event_PanelDidBecomeActive() override { ActivatePanel(); }
    void Event_PanelWillBecomeInactive() override { DeactivatePanel(); }

private:
    bool RequestSMPTEInfo();
    void SendCommand(const QString &text);
    void SourceChosen(const QString &text);
    void PopulateError(const SMPTEInfo &info);
    void TakeLevel(const SMPTEInfo &info);

    LivePoller mPoller;
    LivePollReply mPoll;
    qint64 mSourceMenuLockout = 0;
    std::array<float, 6> mVolumes{};
    qint64 mVolumesIndex = 0;
};
