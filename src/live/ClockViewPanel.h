#pragma once
#include <QByteArray>
#include <QPointer>
#include <cstdint>

#include "device/RequestOutcome.h"
#include "live/LivePollReply.h"
#include "live/LivePolledRecord.h"
#include "panels/QVEditorPanel.h"

class ModifierKeyDetector;
class QLabel;
class SuperPushButton;
namespace platform {
class Canvas;
class DisclosureTriangle;
class Graphics;
class ListBox;
class Placard;
} // namespace platform

// The device's clock: time, date, time zone, offset and daylight saving, sun times and daylight,
// its location with a map link, and its time servers. While active it asks for the time status at
// once and each second, one request at a time.
class ClockViewPanel : public QVEditorPanel {
    Q_OBJECT
public:
    // The 76-byte time status record that opens the reply to "/get.cgi?req=ts", little-endian.
    struct TimeStatusData : LiveRecordHead {
        static constexpr qsizetype kSize = 76;
        uint32_t localTime = 0;
        uint8_t day = 0, month = 0, year = 0, weekday = 0, dstActive = 0, lightState = 0;
        float utcOffset = 0, latitude = 0, longitude = 0;
        uint32_t sunrise = 0, sunset = 0;
        QByteArray tzAbbreviation, tzName;

        // A reply shorter than the record reads as unreadable.
        static TimeStatusData FromReply(const QByteArray &content);
    };

    // The periods new views take: at activation, then each second; tests shorten them.
    static LivePollPeriods &PollPeriods();
    // A coordinate as the location and the map link write it.
    static QString CoordinateText(float degrees);

    explicit ClockViewPanel(QWidget *parent = nullptr);
    ~ClockViewPanel() override;

    void ActivatePanel();
    void DeactivatePanel();
    bool IsActive() const { return mPoller.IsRunning(); }
    LivePoller &Poller() { return mPoller; }

    // The answer to a poll: the record and its time servers shown, or the failure.
    void TakeTimeStatus(const RequestOutcome &outcome);
    void PopulateUI(const TimeStatusData &data, const QString &ntpText);
    void PopulateNTPServerList(const QString &text);
    // Moves and sizes the row of three placards for the panel's width.
    void LayoutControls();

    platform::Placard *SunrisePlacard = nullptr, *SunsetPlacard = nullptr, *LightPlacard = nullptr,
                      *LocationPlacard = nullptr, *TimePlacard = nullptr;
    platform::Canvas *SunriseIcon = nullptr, *SunsetIcon = nullptr, *LightIcon = nullptr, *LocationIcon = nullptr;
    QLabel *SunriseField = nullptr, *SunriseField1 = nullptr, *SunsetField = nullptr, *SunsetField1 = nullptr,
           *LightField = nullptr, *LightField1 = nullptr, *LocationField = nullptr;
    SuperPushButton *ShowOnMapButton = nullptr;
    QLabel *OffsetField = nullptr, *TimeZoneField = nullptr, *DateField = nullptr, *TimeField = nullptr,
           *DSTField = nullptr, *NTPStatusField = nullptr, *NTPServerLabel = nullptr;
    ModifierKeyDetector *KeyDetector = nullptr;
    platform::ListBox *NTPServerList = nullptr;
    platform::DisclosureTriangle *NTPServerTriangle = nullptr;
    int64_t mPlacardSpacing = 0;

protected:
    void Event_Open() override;
    void Event_PanelDidBecomeActive() override { ActivatePanel(); }
    void Event_PanelWillBecomeInactive() override { DeactivatePanel(); }
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool RequestTimeStatus();
    void ShowOnMapButton_Action();
    void NTPServerTriangle_Action();
    bool NTPServerList_CellTextPaint(platform::Graphics &g, int row);
    // The view's least size, which grows while the server list is shown.
    void FollowNTPServerListMinimum();

    LivePoller mPoller;
    LivePollReply mPoll;
    float mLatitude = 0;
    float mLongitude = 0;
};
