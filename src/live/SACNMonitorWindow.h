#pragma once
#include <QHostAddress>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "device/SACNSource.h"

class BorderBox;
class UniverseVisualizer;
namespace platform {
class Graphics;
class ListBox;
class MulticastReceiver;
class PopupMenu;
class ProgressWheel;
struct ReceivedDatagram;
} // namespace platform

// The sACN monitor: finds which of universes 1 to 32 carry E1.31 data by joining their groups a
// few at a time, lists the sources of the universe chosen and shows the chosen source's levels,
// START codes and update rate. It listens by itself and sends nothing.
class SACNMonitorWindow : public QWidget {
    Q_OBJECT
public:
    using SACNSource = SACNMonitorWindowTypes::SACNSource;
    static constexpr int kUniverses = 32;
    static constexpr int kProbesAtOnce = 8;
    static constexpr int kProbeTicks = 3;

    // Where the monitor listens and how often discovery ticks; tests point it at a free port and
    // the loopback interface, and tick by hand.
    struct Endpoint {
        quint16 port = 5568;
        QHostAddress interfaceAddress; // null: the system's choice
        int tickMs = 1000;             // 0: no timer, ticks come from DiscoveryTimerAction
    };
    static Endpoint sEndpoint;
    static QHostAddress UniverseGroup(int universe);

    // The open window, or a new one (shown at once).
    static SACNMonitorWindow *Instance();
    static bool Exists();
    ~SACNMonitorWindow() override;

    platform::ListBox *UniverseList() const { return mUniverseList; }
    QLabel *Label1() const { return mLabel1; }
    platform::ProgressWheel *ProgressIndicator() const { return mProgressIndicator; }
    BorderBox *Placard1() const { return mPlacard1; }
    QLabel *Label2() const { return mLabel2; }
    UniverseVisualizer *Visualizer() const { return mVisualizer; }
    QLabel *Label3() const { return mLabel3; }
    QLabel *Label4() const { return mLabel4; }
    QLabel *Label5() const { return mLabel5; }
    platform::PopupMenu *PopupMenu1() const { return mPopupMenu1; }
    QLabel *Label6() const { return mLabel6; }
    QLabel *ChannelsField() const { return mChannelsField; }
    QLabel *StartCodesField() const { return mStartCodesField; }
    QLabel *UpdateRateField() const { return mUpdateRateField; }
    platform::ListBox *SourceList() const { return mSourceList; }
    QLabel *SourceLabel() const { return mSourceLabel; }

    // What the window holds, for tests.
    int64_t DisplayedUniverse() const { return mDisplayedUniverse; }
    int64_t DisplayedSource() const { return mDisplayedSource; }
    int64_t DiscoveryCountdown(int universe) const;
    const SACNSource &SourceRecord(int row) const { return mSources.at(size_t(row)); }
    platform::MulticastReceiver *DiscoverySocket() const { return mDiscoverySocket; }
    platform::MulticastReceiver *UniverseSocket() const { return mUniverseSocket; }
    bool IsDiscoveryTimerRunning() const { return mDiscoveryTimer && mDiscoveryTimer->isActive(); }

    void DiscoveryTimerAction();
    void DisplayUniverse(int64_t universe);
    void DisplaySource(int64_t row);

    // The decoding and matching of one datagram of the displayed universe, without the socket.
    void UniverseDatagram(const platform::ReceivedDatagram &datagram);
    void DiscoveryDatagram(const QByteArray &bytes);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    SACNMonitorWindow();
    void Event_Open();
    void Event_Close();
    void DiscoveryAddNextUniverse();
    void DiscoveryTimeoutUniverse(int universe);
    void DiscoveryFoundUniverse(int universe);
    void DiscoveryAddToList(int universe);
    void DiscoveryPacketReceived();
    void UniversePacketReceived();
    void ShowSourceData(SACNSource &record, double arrivalMicros);
    int UniverseRow(int universe) const;
    bool UniverseList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y);
    void UniverseList_Change();
    void SourceList_Change();
    void PopupMenu1_Change();

    platform::MulticastReceiver *mDiscoverySocket = nullptr;
    QTimer *mDiscoveryTimer = nullptr;
    std::array<int64_t, kUniverses + 1> mDiscoveryTimers{};
    int64_t mDiscoveryUniverse = 0;
    int64_t mDisplayedSource = 0;
    int64_t mDisplayedUniverse = 0;
    platform::MulticastReceiver *mUniverseSocket = nullptr;
    // One record per source row, in row order (the source list is never sorted).
    std::vector<SACNSource> mSources;
    bool mClosing = false;

    platform::ListBox *mUniverseList;
    QLabel *mLabel1;
    platform::ProgressWheel *mProgressIndicator;
    BorderBox *mPlacard1;
    QLabel *mLabel2;
    UniverseVisualizer *mVisualizer;
    QLabel *mLabel3;
    QLabel *mLabel4;
    QLabel *mLabel5;
    platform::PopupMenu *mPopupMenu1;
    QLabel *mLabel6;
    QLabel *mChannelsField;
    QLabel *mStartCodesField;
    QLabel *mUpdateRateField;
    platform::ListBox *mSourceList;
    QLabel *mSourceLabel;
};
