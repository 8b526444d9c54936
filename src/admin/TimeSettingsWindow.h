#pragma once
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

#include "device/DiscoveryEndpoint.h"
#include "device/RequestOutcome.h"

class Brevant;
class CollapseGroup;
class ListControlFillerBar;
class QLabel;
class SuperPopupMenu;
class SuperPushButton;
class SuperSpriteButton;
class SuperTextArea;
namespace platform {
class PopupMenu;
struct MenuItem;
}

// A device's clock: its time zone as a region and a location, and either NTP servers with their
// longest poll interval or a date and time set by hand. Asks the device for its settings when made
// and shows them; the manual date and time follow the computer's clock until the user touches them.
// OK sends (an HTTP request for a device added by address, the "#TIME|" line by multicast for one
// found by discovery); an impossible date, an incomplete zone or a server line that is neither a
// host name nor a whole address sends nothing, says what to mend and puts the focus there. The window closes once the device has taken the settings (at once for
// the multicast line, which has no answer); a device that refuses them or cannot be reached is told,
// and the window stays open with what the user chose. When the device's settings cannot be read,
// the window says why.
class TimeSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit TimeSettingsWindow(std::shared_ptr<Brevant> device, QWidget *parent = nullptr,
                                const DiscoveryEndpoint &discovery = DiscoveryEndpoint());
    ~TimeSettingsWindow() override;

    DiscoveryEndpoint discovery;

    // The time-zone list of the program's resources, read on first use and kept for the run.
    static const QString &TimeZoneList();
    // Replaces the kept list (tests); the next use reads the resources again when given nothing.
    static void SetTimeZoneListForTesting(const std::optional<QString> &list);
    // The NTP presets of the program's resources: (caption, servers) pairs.
    static QList<std::pair<QString, QString>> NTPPresets();

    Brevant *brevant() const { return mBrevant.get(); }
    SuperTextArea *NTPServersField() const { return mNTPServersField; }
    platform::PopupMenu *RegionPopup() const { return mRegionPopup; }
    platform::PopupMenu *CityPopup() const { return mCityPopup; }
    SuperPushButton *OKButton() const { return mOKButton; }
    // Why the device's settings are not shown, or what became of Set Time Now; empty otherwise.
    QLabel *StatusLabel() const { return mStatusLabel; }
    // A set request is under way: OK and Set Time Now wait for its answer.
    bool Sending() const { return mSending != SendPurpose::None; }
    SuperPushButton *CancelButton() const { return mCancelButton; }
    SuperPopupMenu *SetTimePopup() const { return mSetTimePopup; }
    SuperPushButton *SetTimeButton() const { return mSetTimeButton; }
    SuperSpriteButton *SettingsButton() const { return mSettingsButton; }
    SuperPopupMenu *HourPopup() const { return mHourPopup; }
    SuperPopupMenu *AMPMPopup() const { return mAMPMPopup; }
    SuperPopupMenu *SecondPopup() const { return mSecondPopup; }
    SuperPopupMenu *MinutePopup() const { return mMinutePopup; }
    SuperPopupMenu *MonthPopup() const { return mMonthPopup; }
    SuperPopupMenu *YearPopup() const { return mYearPopup; }
    SuperPopupMenu *DayPopup() const { return mDayPopup; }
    CollapseGroup *NTPGroup() const { return mNTPGroup; }
    SuperPopupMenu *NTPIntervalPopup() const { return mNTPIntervalPopup; }
    CollapseGroup *ManualGroup() const { return mManualGroup; }
    QTimer *Timer() { return &mTimer; }
    bool StopAutoDateIncrement() const { return mStopAutoDateIncrement; }

    void ChangeNTPMode(bool ntp);
    // False when nothing was sent: the date or the zone is not whole.
    bool DoApply();
    int GetHour() const;
    QString GetNTPServerList() const;
    QString GetTimezone() const;
    bool SendTIME(int year, int month, int day, int hour, int minute, int second, const QString &ntpServers,
                  const QString &timezone);
    void SetNTPServersFromString(const QString &text);
    void SetTimezone(const QString &name);
    void TimerAction();
    void BuildRegionMenu();
    void BuildCityMenu(const QString &region);
    void AdjustWindowHeight();
    platform::MenuItem SettingsButton_BuildMenu() const;
    void SettingsButton_MenuAction(const platform::MenuItem &item);
    void SetTimeButton_Action();

private:
    void CreateControls();
    SuperPopupMenu *MakeDatePopup(const QString &name, const QString &items, const QRect &bounds);
    void RegionPopup_Change();
    void SetTimePopup_UserChanged();
    void OKButton_Action();
    // What the user has still to choose before the settings can be sent, and the control to choose
    // it in; no control when nothing is missing.
    struct Missing {
        QString explanation;
        QWidget *control = nullptr;
    };
    Missing WhatIsMissing(int year, int month, int day, const QString &timezone) const;
    // The server field's lines, each without the blanks around it.
    QStringList ServerLines() const;
    // False, and told, when a server line is neither a host name nor a whole address.
    bool ReadServers();
    enum class SendPurpose { None, Apply, SetNow };
    void SetSending(SendPurpose purpose);
    void ReceiveSetAnswer(const RequestOutcome &outcome);
    // Asks for the device's time settings; their answer goes to TimeInfoAnswered.
    void RequestTimeInfo();
    void TimeInfoAnswered(const RequestOutcome &outcome);
    void ShowReadFailure(const QString &why);

    std::shared_ptr<Brevant> mBrevant;
    bool mStopAutoDateIncrement = false;
    bool mClosed = false;
    // What the set request under way was sent for; the next OK or Set Time Now says what to send for.
    SendPurpose mSending = SendPurpose::None;
    SendPurpose mNextPurpose = SendPurpose::None;
    QTimer mTimer{this};

    SuperTextArea *mNTPServersField = nullptr;
    platform::PopupMenu *mRegionPopup = nullptr;
    platform::PopupMenu *mCityPopup = nullptr;
    SuperPushButton *mOKButton = nullptr;
    SuperPushButton *mCancelButton = nullptr;
    SuperPopupMenu *mSetTimePopup = nullptr;
    SuperPushButton *mSetTimeButton = nullptr;
    ListControlFillerBar *mListCaption = nullptr;
    QLabel *mStatusLabel = nullptr;
    SuperSpriteButton *mSettingsButton = nullptr;
    SuperPopupMenu *mHourPopup = nullptr;
    SuperPopupMenu *mAMPMPopup = nullptr;
    SuperPopupMenu *mSecondPopup = nullptr;
    SuperPopupMenu *mMinutePopup = nullptr;
    SuperPopupMenu *mMonthPopup = nullptr;
    SuperPopupMenu *mYearPopup = nullptr;
    SuperPopupMenu *mDayPopup = nullptr;
    CollapseGroup *mNTPGroup = nullptr;
    SuperPopupMenu *mNTPIntervalPopup = nullptr;
    CollapseGroup *mManualGroup = nullptr;
};
