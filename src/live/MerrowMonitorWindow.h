#pragma once
#include <QHostAddress>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <cstdint>

#include "device/MerrowTraffic.h"
#include "platform/ListBox.h"

namespace platform {
class CheckBox;
class MulticastReceiver;
class ProgressWheel;
class PushButton;
class TextField;
struct ReceivedDatagram;
} // namespace platform

// The event list of the station-hub monitor; rows added in one go update the list once.
class MerrowEventList : public platform::ListBox {
    Q_OBJECT
public:
    using ListBox::ListBox;
    void AddRows(const QList<QStringList> &rows);
};

// The station-hub traffic monitor: listens by itself to the button and indicator datagrams on
// their multicast group, lists them with filters, and sends nothing.
class MerrowMonitorWindow : public QWidget {
    Q_OBJECT
public:
    // Where the monitor listens; tests point it at a free port and the loopback interface.
    struct Endpoint {
        QHostAddress group{QStringLiteral("239.255.204.3")};
        quint16 port = 52737;
        QHostAddress interfaceAddress; // null: the system's choice
    };
    static Endpoint sEndpoint;

    // The open window, or a new one (shown at once).
    static MerrowMonitorWindow *Instance();
    static bool Exists();
    ~MerrowMonitorWindow() override;

    QLabel *Label2() const { return mLabel2; }
    platform::PushButton *ClearButton() const { return mClearButton; }
    MerrowEventList *EventList() const { return mEventList; }
    QLabel *Label1() const { return mLabel1; }
    platform::CheckBox *FilterPress() const { return mFilterPress; }
    platform::CheckBox *FilterHold() const { return mFilterHold; }
    platform::CheckBox *FilterRelease() const { return mFilterRelease; }
    platform::CheckBox *FilterIndicator() const { return mFilterIndicator; }
    platform::CheckBox *FilterHubID() const { return mFilterHubID; }
    platform::CheckBox *FilterStation() const { return mFilterStation; }
    platform::TextField *HubIDField() const { return mHubIDField; }
    platform::TextField *StationField() const { return mStationField; }
    platform::PushButton *StartButton() const { return mStartButton; }
    platform::PushButton *MarkButton() const { return mMarkButton; }
    platform::CheckBox *FilterSource() const { return mFilterSource; }
    platform::TextField *SourceField() const { return mSourceField; }
    platform::CheckBox *FilterButton() const { return mFilterButton; }
    platform::TextField *ButtonField() const { return mButtonField; }
    platform::PushButton *ShowAllButton() const { return mShowAllButton; }
    QLabel *EventLabel() const { return mEventLabel; }
    QLabel *LimitLabel() const { return mLimitLabel; }
    platform::ProgressWheel *ProgressIndicator() const { return mProgressIndicator; }

    // What the window holds, for tests and the status of the socket.
    const QStringList &Lines() const { return mLines; }
    int64_t EventsCaptured() const { return mEventsCaptured; }
    int64_t EventsShown() const { return mEventsShown; }
    bool IsStopped() const { return mStopped; }
    platform::MulticastReceiver *Socket() const { return mSocket; }
    // How often the list was rebuilt since the window opened.
    int RefreshCount() const { return mRefreshCount; }

    void AddLine(const QString &event, int64_t station, int64_t button, int64_t hub, const QString &source);
    void RefreshLines();
    bool IsLineVisible(const QString &line) const;

    void ClearButton_Action();
    void EventList_DoubleClick();
    void FilterBox_Action() { RefreshLines(); }
    void HubIDField_TextChange();
    void StationField_TextChange();
    void SourceField_TextChange();
    void ButtonField_TextChange();
    void StartButton_Action();
    void MarkButton_Action();
    void ShowAllButton_Action();
    void UDPPacketReceived();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MerrowMonitorWindow();
    void Event_Open();
    void Event_Close();
    void OpenMerrowSocket();
    void HandleDatagram(const platform::ReceivedDatagram &datagram);
    void HandleReachedLimit();
    void UpdateEventCaption();
    void FieldChanged(platform::TextField *field, platform::CheckBox *box);
    MerrowTraffic::Filters CurrentFilters() const;
    bool EventList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y);
    bool EventList_CellBackgroundPaint(platform::Graphics &g, int row, int column);

    bool mBlockRefreshing = false;
    int64_t mEventsCaptured = 0;
    int64_t mEventsShown = 0;
    QStringList mLines;
    platform::MulticastReceiver *mSocket = nullptr;
    bool mStopped = false;
    int mRefreshCount = 0;

    QLabel *mLabel2;
    platform::PushButton *mClearButton;
    MerrowEventList *mEventList;
    QLabel *mLabel1;
    platform::CheckBox *mFilterPress;
    platform::CheckBox *mFilterHold;
    platform::CheckBox *mFilterRelease;
    platform::CheckBox *mFilterIndicator;
    platform::CheckBox *mFilterHubID;
    platform::CheckBox *mFilterStation;
    platform::TextField *mHubIDField;
    platform::TextField *mStationField;
    platform::PushButton *mStartButton;
    platform::PushButton *mMarkButton;
    platform::CheckBox *mFilterSource;
    platform::TextField *mSourceField;
    platform::CheckBox *mFilterButton;
    platform::TextField *mButtonField;
    platform::PushButton *mShowAllButton;
    QLabel *mEventLabel;
    QLabel *mLimitLabel;
    platform::ProgressWheel *mProgressIndicator;
};
