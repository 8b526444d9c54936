#pragma once
#include <QByteArray>
#include <QList>
#include <optional>

#include "device/SystemStatusObserver.h"
#include "live/LivePolledView.h"

// The live signal path of a device: its DMX inputs, one band per playback with its current and next
// cue, running fade, follow and stream and its status, and its outputs, from one fade-engine reply
// per poll.
class QVPlaybackView : public LivePolledView, public SystemStatusObserver {
    Q_OBJECT
public:
    // The head of the fade-engine reply.
    struct FadeEngineData {
        static constexpr qsizetype kSize = 16;
        static constexpr uint16_t kSignature = 0x5651; // "QV"
        uint16_t signature = 0;
        int16_t version = 0;
        uint8_t playbackCount = 0;
        uint8_t universeCount = 0;
        uint8_t portCount = 0;
        static FadeEngineData FromBytes(const QByteArray &bytes);
    };
    // One playback.
    struct EPIData {
        static constexpr qsizetype kSize = 160;
        static constexpr qsizetype kVersion = 0, kFlags = 2, kMode = 3, kCurCueID = 8, kNextCueID = 12,
                                   kLinkCueID = 16, kNextUpTime = 20, kNextUpDelay = 24, kNextDownTime = 28,
                                   kNextDownDelay = 32, kNextFollowTime = 36, kSubmaster = 40, kFadeElapsed = 44,
                                   kFadeTotal = 48, kFollowRemaining = 52, kFollowTotal = 56,
                                   kStreamPosition = 60, kStreamLength = 64, kStackName = 80, kCurCueName = 96,
                                   kNextCueName = 128;
        uint8_t version = 0;
        uint8_t flags = 0;
        uint8_t mode = 0;
        int32_t curCueID = 0;
        int32_t nextCueID = 0;
        int32_t linkCueID = 0;
        float nextUpTime = 0, nextUpDelay = 0, nextDownTime = 0, nextDownDelay = 0, nextFollowTime = 0;
        uint8_t submaster = 0;
        uint32_t fadeElapsed = 0, fadeTotal = 0;
        float followRemaining = 0, followTotal = 0;
        uint32_t streamPosition = 0, streamLength = 0;
        QString stackName, curCueName, nextCueName;
        // The record from its 160 bytes (little-endian); a float that is no number reads as 0.
        static EPIData FromBytes(const QByteArray &bytes);
    };
    // One universe.
    struct UniverseData {
        static constexpr qsizetype kSize = 24;
        uint16_t channels = 0; // 0: an extra output of the universe before it
        uint8_t rxProtocol = 0;
        int16_t rxStatus = 0;
        uint16_t rxUniverse = 0;
        uint32_t rxPort = 0;
        uint8_t txProtocol = 0;
        uint8_t txStatus = 0;
        uint16_t txUniverse = 0;
        uint32_t txPort = 0;
        static UniverseData FromBytes(const QByteArray &bytes);
    };
    // One DMX port.
    struct PortData {
        static constexpr qsizetype kSize = 8;
        uint8_t universe = 0;  // display universe, from 1
        uint8_t direction = 0; // 1 input, 2 output
        int16_t status = 0;
        static PortData FromBytes(const QByteArray &bytes);
    };
    // A whole reply, decoded.
    struct Reply {
        QList<EPIData> playbacks;
        QList<UniverseData> universes;
        QList<PortData> ports;
    };
    // The reply in body; none when it is short, not ours, or holds fewer bytes than its header counts.
    static std::optional<Reply> DecodeReply(const QByteArray &body);

    explicit QVPlaybackView(QWidget *parent = nullptr);

    // The answer to a poll: the fade engine shown, or the failure.
    void TakeFadeEngine(const RequestOutcome &outcome);
    void SystemStatusChanged(SystemStatus status, bool isActive) override;

    int GetInputHeight() const;
    int GetOutputHeight() const;
    // Height of the band of playback n (from 1).
    int GetPlaybackHeight(int n) const;
    static bool IsActive(const EPIData &record);
    static bool IsVisible(const EPIData &record);
    QString GetUniverseString(int n, int width) const;
    QString GetPortName(int port) const;

    // The view's state, for its drawing (and for tests).
    int mPlaybackCount = 0;
    QList<EPIData> mPlaybackData; // playback n at n - 1
    int mUniverseCount = 0;
    QList<UniverseData> mUniverseData; // record n at n - 1
    int mUniverseNumber = 0;
    QList<int> mUniverseIndex; // record number (from 1) of the shown universe n at n - 1
    int mPortCount = 0;
    QList<PortData> mPortData; // port n at n - 1
    bool mHasBidirectionalPorts = false;
    bool mDMXInputEnabled = false;
    int mLastHeight = 0;

signals:
    void SizeChanged();

protected:
    void Paint(platform::Graphics &g) override;

private:
    bool TimerSend() override;
    void RecalculateContentHeight();
    const EPIData &Playback(int n) const { return mPlaybackData[n - 1]; }
    const UniverseData &Universe(int record) const { return mUniverseData[record - 1]; }
    // Lines of a shown universe's input or output panel.
    int InputLines(int n) const;
    int OutputLines(int n) const;
    bool PortOn(int p, int direction, int universe) const;

    void DrawBar(platform::Graphics &g, int x, int y, int w, int h, float fraction, const QColor &fill);
    void DrawIndicator(platform::Graphics &g, int x, int y, int w, int h, const QColor &c);
    void DrawInputs(platform::Graphics &g);
    void DrawOutputs(platform::Graphics &g);
    void DrawSection(platform::Graphics &g, bool output);
    void DrawInputPanel(platform::Graphics &g, int index, int nominal);
    void DrawOutputPanel(platform::Graphics &g, int index, int nominal);
    void DrawPanelString(platform::Graphics &g, const QString &text, int x, int &y);
    void DrawPlayback(platform::Graphics &g, int n);
    void DrawPlaybackCurrent(platform::Graphics &g, EPIData record);
    void DrawPlaybackNext(platform::Graphics &g, EPIData record);
    void DrawPlaybackStatus(platform::Graphics &g, EPIData record);
    void DrawSourceLine(platform::Graphics &g, int x, int &y, const QString &text, const QColor &c);
    QString ProtocolText(uint8_t protocol, uint16_t universe, uint32_t port, int nominal) const;
};
