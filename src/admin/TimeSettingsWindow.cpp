#include "admin/TimeSettingsWindow.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTextCursor>

#include "admin/AdminControls.h"
#include "controls/CollapseGroup.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextArea.h"
#include "core/FileExtensions.h"
#include "core/Logging.h"
#include "core/TimeSettingsText.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestReply.h"
#include "platform/Clock.h"
#include "platform/MenuItem.h"
#include "platform/Pictures.h"
#include "platform/PopupMenu.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"
#include "support/DeferredNotice.h"
#include "support/TypedFields.h"

namespace {
constexpr int kTimeFirstYear = 2015;
constexpr int kTimeServersLimit = 512;
// When the device names no interval, or one the menu has not: 2^17 seconds.
constexpr int kTimeDefaultMaxPoll = 17;

std::optional<QString> &TimeZoneOverride()
{
    static std::optional<QString> list;
    return list;
}

QString ReadTimeResource(const QString &name)
{
    QFile file(FileExtensions::GetResourcesFolder() + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi).noquote() << "resource" << name << "could not be read:" << file.errorString();
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QString NumberedItems(int from, int to, int idOffset, int width)
{
    QStringList lines;
    for (int v = from; v <= to; ++v)
        lines << QString::number(v - idOffset) + u'|' + QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
    return lines.join(QChar(13));
}
} // namespace

const QString &TimeSettingsWindow::TimeZoneList()
{
    if (!TimeZoneOverride())
        TimeZoneOverride() = ReadTimeResource(QStringLiteral("TimeZones"));
    return *TimeZoneOverride();
}

void TimeSettingsWindow::SetTimeZoneListForTesting(const std::optional<QString> &list)
{
    TimeZoneOverride() = list;
}

QList<std::pair<QString, QString>> TimeSettingsWindow::NTPPresets()
{
    // Each line: caption, "|", host, "|", how many numbered servers ("0": the host alone).
    const QString table = ReadTimeResource(QStringLiteral("NTPPresets"));
    QList<std::pair<QString, QString>> presets;
    for (const QString &line : table.split(u'\n')) {
        const QStringList fields = line.trimmed().split(u'|');
        if (fields.size() < 3 || fields[1].isEmpty())
            continue;
        const int count = fields[2].toInt();
        QStringList servers;
        for (int i = 0; i < count; ++i)
            servers << QString::number(i) + u'.' + fields[1];
        if (servers.isEmpty())
            servers << fields[1];
        presets.append({fields[0] + QStringLiteral(" (") + fields[1] + u')', servers.join(u'\n')});
    }
    return presets;
}

TimeSettingsWindow::TimeSettingsWindow(std::shared_ptr<Brevant> device, QWidget *parent,
                                       const DiscoveryEndpoint &endpoint)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint), discovery(endpoint),
      mBrevant(std::move(device))
{
    setWindowTitle(QStringLiteral("Time Settings"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(468, 470);
    CreateControls();
    // A device that cannot be asked has been told to the window by the answer, or is told here.
    if (!mBrevant)
        ShowReadFailure(QStringLiteral("The window has no device."));
    else
        RequestTimeInfo();
    BuildRegionMenu();
    // The groups take their rows as designed, then both fold away until the device has answered.
    platform::WindowControls::OpenControls(this);
    mManualGroup->SetVisibleState(false);
    mNTPGroup->SetVisibleState(false);
    AdjustWindowHeight();
    mTimer.setInterval(1000);
    connect(&mTimer, &QTimer::timeout, this, &TimeSettingsWindow::TimerAction);
    mTimer.start();
    TimerAction();
}

TimeSettingsWindow::~TimeSettingsWindow() = default;

SuperPopupMenu *TimeSettingsWindow::MakeDatePopup(const QString &name, const QString &items, const QRect &bounds)
{
    auto *popup = new SuperPopupMenu(this);
    popup->setObjectName(name);
    popup->setGeometry(bounds);
    popup->itemList = items;
    popup->MouseDown = [this](int, int) {
        mStopAutoDateIncrement = true;
        return false;
    };
    return popup;
}

void TimeSettingsWindow::CreateControls()
{
    using AdminControls::MakeLabel;
    const AdminControls::AdminLabelStyle heading{true};
    mNTPServersField = new SuperTextArea(this);
    mNTPServersField->setObjectName(QStringLiteral("NTPServersField"));
    mNTPServersField->setGeometry(172, 212, 276, 72);
    mNTPServersField->setTabChangesFocus(true);
    mNTPServersField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(mNTPServersField, &SuperTextArea::TextChange, this, [this] {
        const QString text = mNTPServersField->Text();
        if (text.size() > kTimeServersLimit) {
            platform::Ui::Current().Beep();
            mNTPServersField->SetText(text.left(kTimeServersLimit));
            mNTPServersField->moveCursor(QTextCursor::End);
        }
    });
    MakeLabel(this, "TimeZoneLabel", "Time Zone", {20, 20, 428, 20}, heading);
    MakeLabel(this, "RegionLabel", "Region:", {52, 52, 100, 20});
    mRegionPopup = new platform::PopupMenu(this);
    mRegionPopup->setObjectName(QStringLiteral("RegionPopup"));
    mRegionPopup->setGeometry(172, 52, 276, 20);
    MakeLabel(this, "CityLabel", "Location:", {52, 84, 100, 20});
    mCityPopup = new platform::PopupMenu(this);
    mCityPopup->setObjectName(QStringLiteral("CityPopup"));
    mCityPopup->setGeometry(172, 84, 276, 20);
    mOKButton = new SuperPushButton(QStringLiteral("OK"), this);
    mOKButton->setObjectName(QStringLiteral("OKButton"));
    mOKButton->setGeometry(368, 430, 80, 20);
    mOKButton->setDefault(true);
    mCancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("CancelButton"));
    mCancelButton->setGeometry(276, 430, 80, 20);
    mCancelButton->setAutoDefault(false);
    // Beside the buttons, so that it moves with them as the groups fold.
    mStatusLabel = MakeLabel(this, "StatusLabel", "", {20, 424, 244, 36},
                             AdminControls::AdminLabelStyle{false, false, false, 10});
    mStatusLabel->setWordWrap(true);
    MakeLabel(this, "CurrentTimeLabel", "Current Time & Date", {20, 116, 428, 20}, heading);
    MakeLabel(this, "DateAndTimeLabel", "Set Time & Date:", {52, 148, 100, 20});
    mSetTimePopup = new SuperPopupMenu(this);
    mSetTimePopup->setObjectName(QStringLiteral("SetTimePopup"));
    mSetTimePopup->setGeometry(172, 148, 276, 20);
    mSetTimePopup->itemList = QStringLiteral("0|Automatically (using NTP)") + QChar(13) + QStringLiteral("1|Manually");
    MakeLabel(this, "DateLabel", "Date:", {52, 324, 100, 20});
    MakeLabel(this, "TimeLabel", "Time:", {52, 356, 100, 20});
    mSetTimeButton = new SuperPushButton(QStringLiteral("Set Time Now"), this);
    mSetTimeButton->setObjectName(QStringLiteral("SetTimeButton"));
    mSetTimeButton->setGeometry(172, 388, 276, 20);
    mSetTimeButton->setAutoDefault(false);
    MakeLabel(this, "NTPServersLabel", "NTP Server(s):", {52, 212, 100, 20});
    mListCaption = new ListControlFillerBar(this);
    mListCaption->setObjectName(QStringLiteral("ListCaption"));
    mListCaption->setGeometry(197, 283, 251, 21);
    mSettingsButton = new SuperSpriteButton(this);
    mSettingsButton->setObjectName(QStringLiteral("SettingsButton"));
    mSettingsButton->setGeometry(172, 283, 26, 21);
    mSettingsButton->sprite = platform::Pictures::Named(QStringLiteral("List_Settings_Sprite"));
    mSettingsButton->BuildMenu = [this] { return std::optional<platform::MenuItem>(SettingsButton_BuildMenu()); };
    connect(mSettingsButton, &SuperSpriteButton::MenuAction, this, &TimeSettingsWindow::SettingsButton_MenuAction);
    QStringList hours;
    for (int h = 1; h <= 12; ++h)
        hours << QString::number(h - 1) + u'|' + QString::number(h);
    mHourPopup = MakeDatePopup(QStringLiteral("HourPopup"), hours.join(QChar(13)), {172, 356, 60, 20});
    MakeLabel(this, "Colon2Label", ":", {308, 354, 8, 20});
    MakeLabel(this, "Colon1Label", ":", {236, 354, 8, 20});
    mAMPMPopup = MakeDatePopup(QStringLiteral("AMPMPopup"), QStringLiteral("0|AM") + QChar(13) + QStringLiteral("1|PM"),
                               {388, 356, 60, 20});
    mSecondPopup = MakeDatePopup(QStringLiteral("SecondPopup"), NumberedItems(0, 59, 0, 2), {316, 356, 60, 20});
    mMinutePopup = MakeDatePopup(QStringLiteral("MinutePopup"), NumberedItems(0, 59, 0, 2), {244, 356, 60, 20});
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << QString::number(m - 1) + u'|' + QLocale(QLocale::English).standaloneMonthName(m);
    mMonthPopup = MakeDatePopup(QStringLiteral("MonthPopup"), months.join(QChar(13)), {172, 324, 116, 20});
    mYearPopup = MakeDatePopup(QStringLiteral("YearPopup"), NumberedItems(kTimeFirstYear, 2050, kTimeFirstYear, 4),
                               {374, 324, 74, 20});
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QString::number(d - 1) + u'|' + QString::number(d);
    mDayPopup = MakeDatePopup(QStringLiteral("DayPopup"), days.join(QChar(13)), {300, 324, 62, 20});
    mNTPGroup = new CollapseGroup(this);
    mNTPGroup->setObjectName(QStringLiteral("NTPGroup"));
    mNTPGroup->setGeometry(0, 173, 8, 144);
    MakeLabel(this, "NTPIntervalLabel", "Max Interval:", {52, 180, 100, 20});
    mNTPIntervalPopup = new SuperPopupMenu(this);
    mNTPIntervalPopup->setObjectName(QStringLiteral("NTPIntervalPopup"));
    mNTPIntervalPopup->setGeometry(172, 179, 276, 20);
    const char *intervals[] = {"1 minute", "2 minutes", "4 minutes", "9 minutes", "17 minutes", "34 minutes",
                               "1 hour",   "2 hours",   "5 hours",   "9 hours",   "18 hours",   "36 hours"};
    QStringList intervalItems;
    for (int id = 6; id <= 17; ++id)
        intervalItems << QString::number(id) + u'|' + QString::fromLatin1(intervals[id - 6]);
    mNTPIntervalPopup->itemList = intervalItems.join(QChar(13));
    mManualGroup = new CollapseGroup(this);
    mManualGroup->setObjectName(QStringLiteral("ManualGroup"));
    mManualGroup->setGeometry(0, 317, 8, 96);

    connect(mRegionPopup, &platform::PopupMenu::Change, this, &TimeSettingsWindow::RegionPopup_Change);
    connect(mOKButton, &SuperPushButton::Action, this, &TimeSettingsWindow::OKButton_Action);
    connect(mCancelButton, &SuperPushButton::Action, this, &QDialog::reject);
    connect(mSetTimePopup, &SuperPopupMenu::UserChanged, this, &TimeSettingsWindow::SetTimePopup_UserChanged);
    connect(mSetTimeButton, &SuperPushButton::Action, this, &TimeSettingsWindow::SetTimeButton_Action);
    connect(this, &QDialog::finished, this, [this] {
        mClosed = true;
        mTimer.stop();
    });
}

void TimeSettingsWindow::BuildRegionMenu()
{
    const QSignalBlocker quiet(mRegionPopup);
    mRegionPopup->DeleteAllRows();
    for (const QString &region : TimeSettingsText::Regions(TimeZoneList()))
        mRegionPopup->AddRow(region, 0);
    mRegionPopup->SetListIndex(-1);
}

void TimeSettingsWindow::BuildCityMenu(const QString &region)
{
    const QSignalBlocker quiet(mCityPopup);
    mCityPopup->DeleteAllRows();
    for (const QString &city : TimeSettingsText::Cities(TimeZoneList(), region))
        mCityPopup->AddRow(city, 0);
    mCityPopup->SetListIndex(-1);
}

void TimeSettingsWindow::RegionPopup_Change()
{
    BuildCityMenu(mRegionPopup->currentText());
    if (mCityPopup->ListCount() > 0)
        mCityPopup->SetListIndex(0);
}

void TimeSettingsWindow::AdjustWindowHeight()
{
    setFixedSize(468, mOKButton->y() + mOKButton->height() + 12);
}

platform::MenuItem TimeSettingsWindow::SettingsButton_BuildMenu() const
{
    platform::MenuItem root(QString(), QStringLiteral("Extras"));
    platform::MenuItem heading(QString(), QStringLiteral("Set NTP Servers To:"));
    heading.enabled = false;
    root.children << heading << platform::MenuItem(QString(), QStringLiteral("-"));
    const QList<std::pair<QString, QString>> presets = NTPPresets();
    for (qsizetype i = 0; i < presets.size(); ++i) {
        // The last preset stands apart, after a separator.
        if (i == presets.size() - 1 && i > 0)
            root.children << platform::MenuItem(QString(), QStringLiteral("-"));
        root.children << platform::MenuItem(presets[i].second, presets[i].first);
    }
    return root;
}

void TimeSettingsWindow::SettingsButton_MenuAction(const platform::MenuItem &item)
{
    if (!item.name.isEmpty())
        mNTPServersField->SetText(item.name);
}

void TimeSettingsWindow::ChangeNTPMode(bool ntp)
{
    if (ntp) {
        mManualGroup->SetVisibleState(false);
        mNTPGroup->SetVisibleState(true);
    } else {
        mNTPGroup->SetVisibleState(false);
        mManualGroup->SetVisibleState(true);
    }
    AdjustWindowHeight();
    mSetTimePopup->itemIndex(ntp ? 0 : 1);
    if (ntp && mNTPServersField->Text().isEmpty())
        mNTPServersField->SetText(QStringLiteral("0.pool.ntp.org\n1.pool.ntp.org\n2.pool.ntp.org\n3.pool.ntp.org"));
}

void TimeSettingsWindow::SetTimePopup_UserChanged()
{
    ChangeNTPMode(mSetTimePopup->itemIndex() == 0);
}

void TimeSettingsWindow::SetTimezone(const QString &name)
{
    const QStringList parts = TimeSettingsText::SplitZone(name);
    {
        const QSignalBlocker quiet(mRegionPopup);
        for (int row = 0; row < mRegionPopup->ListCount(); ++row) {
            if (mRegionPopup->RowText(row).compare(parts[0], Qt::CaseInsensitive) == 0) {
                mRegionPopup->SetListIndex(row);
                break;
            }
        }
    }
    BuildCityMenu(mRegionPopup->currentText());
    for (int row = 0; row < mCityPopup->ListCount(); ++row) {
        if (mCityPopup->RowText(row).compare(parts[1], Qt::CaseInsensitive) == 0) {
            mCityPopup->SetListIndex(row);
            break;
        }
    }
}

QString TimeSettingsWindow::GetTimezone() const
{
    return TimeSettingsText::ZoneName(mRegionPopup->ListIndex() >= 0 ? mRegionPopup->currentText() : QString(),
                                      mCityPopup->ListIndex() >= 0 ? mCityPopup->currentText() : QString());
}

void TimeSettingsWindow::SetNTPServersFromString(const QString &text)
{
    mNTPServersField->SetText(QString());
    mNTPIntervalPopup->itemIndex(TimeSettingsText::MaxPoll(text));
    mNTPServersField->SetText(TimeSettingsText::ServerHosts(text).join(mNTPServersField->EOL()));
}

QStringList TimeSettingsWindow::ServerLines() const
{
    QStringList lines = mNTPServersField->Text().split(mNTPServersField->EOL());
    // Blanks around a name are no part of it.
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

QString TimeSettingsWindow::GetNTPServerList() const
{
    const int64_t chosen = mNTPIntervalPopup->itemIndex();
    // A menu without a choice would send minpoll -2: such a list keeps the longest interval.
    const int maxPoll = chosen >= 6 && chosen <= 17 ? int(chosen) : kTimeDefaultMaxPoll;
    return TimeSettingsText::ServerList(ServerLines(), maxPoll);
}

bool TimeSettingsWindow::ReadServers()
{
    const QStringList lines = ServerLines();
    QList<TypedField> typed;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            typed << TypedField{TypedValues::Kind::Server, QStringLiteral("NTP server on line %1").arg(i + 1),
                                mNTPServersField, lines[i]};
    return ReadTypedFields(this, QStringLiteral("The time settings were not sent."), typed);
}

int TimeSettingsWindow::GetHour() const
{
    return TimeSettingsText::HourOfDay(int(mHourPopup->itemIndex()), int(mAMPMPopup->itemIndex()));
}

void TimeSettingsWindow::TimerAction()
{
    if (mClosed || mStopAutoDateIncrement)
        return;
    const QDateTime now = platform::Clock::Current().LocalNow();
    const QDate date = now.date();
    const QTime time = now.time();
    mMonthPopup->itemIndex(date.month() - 1);
    mDayPopup->itemIndex(date.day() - 1);
    mYearPopup->itemIndex(date.year() - kTimeFirstYear);
    const int hour = time.hour();
    mAMPMPopup->itemIndex(hour >= 12 ? 1 : 0);
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    mHourPopup->itemIndex(twelve - 1);
    mMinutePopup->itemIndex(time.minute());
    mSecondPopup->itemIndex(time.second());
}

TimeSettingsWindow::Missing TimeSettingsWindow::WhatIsMissing(int year, int month, int day,
                                                              const QString &timezone) const
{
    const QStringList zone = TimeSettingsText::SplitZone(timezone);
    if (zone[0].isEmpty())
        return {zone[1].isEmpty() ? QStringLiteral("Choose the region and the location of the device's time zone.")
                                  : QStringLiteral("Choose the region of the device's time zone."),
                mRegionPopup};
    if (zone[1].isEmpty())
        return {QStringLiteral("Choose the location of the device's time zone."), mCityPopup};
    const std::pair<SuperPopupMenu *, const char *> parts[] = {
        {mMonthPopup, "month"},   {mDayPopup, "day"},       {mYearPopup, "year"},      {mHourPopup, "hour"},
        {mMinutePopup, "minute"}, {mSecondPopup, "second"}, {mAMPMPopup, "AM or PM"},
    };
    for (const auto &[popup, name] : parts) {
        if (popup->itemIndex() < 0)
            return {QStringLiteral("Choose the ") + QLatin1String(name) + QStringLiteral(" to set."), popup};
    }
    if (!QDate::isValid(year, month, day))
        return {QStringLiteral("%1 %2 has no day %3.")
                    .arg(QLocale(QLocale::English).standaloneMonthName(month))
                    .arg(year)
                    .arg(day),
                mDayPopup};
    return {};
}

bool TimeSettingsWindow::SendTIME(int year, int month, int day, int hour, int minute, int second,
                                  const QString &ntpServers, const QString &timezone)
{
    if (!mBrevant) {
        platform::Ui::Current().Beep();
        return false;
    }
    // A day the month does not have, no year, or a zone without its region or location would set
    // the device to something nobody chose: the user is told what to choose, and the choice is
    // where the keys go.
    const Missing missing = WhatIsMissing(year, month, day, timezone);
    if (missing.control) {
        missing.control->setFocus(Qt::OtherFocusReason);
        DeferredNotice::Tell(this, QStringLiteral("The time settings were not sent."), missing.explanation);
        return false;
    }
    if (mBrevant->Identity().isRemote) {
        if (mSending != SendPurpose::None)
            return false;
        // The block shown decides, as the user sees it.
        auto *reply =
            RequestReply::ForAnswer(this, QStringLiteral("the time settings of ") + mBrevant->Identity().deviceName);
        reply->answered = [this](const RequestOutcome &outcome) { ReceiveSetAnswer(outcome); };
        if (mNTPGroup->Visible())
            mBrevant->RequestSetTimeNTP(ntpServers, timezone, reply, 0);
        else
            mBrevant->RequestSetTimeManual(year, month, day, hour, minute, second, timezone, reply, 0);
        // The answer, or why there is none, comes from the event loop and ends the wait.
        SetSending(mNextPurpose == SendPurpose::None ? SendPurpose::SetNow : mNextPurpose);
        return true;
    }
    const QString serial = mBrevant->Identity().serialNumber;
    Brevant::SendKelscriptUDPMulticast(
        TimeSettingsText::TimeLine(serial, year, month, day, hour, minute, second, ntpServers, timezone), discovery);
    return true;
}

bool TimeSettingsWindow::DoApply()
{
    const bool ntp = mSetTimePopup->itemIndex() == 0;
    if (ntp && !ReadServers())
        return false;
    const QString servers = ntp ? GetNTPServerList() : QString();
    return SendTIME(int(mYearPopup->itemIndex()) + kTimeFirstYear, int(mMonthPopup->itemIndex()) + 1,
                    int(mDayPopup->itemIndex()) + 1, GetHour(), int(mMinutePopup->itemIndex()),
                    int(mSecondPopup->itemIndex()), servers, GetTimezone());
}

void TimeSettingsWindow::SetTimeButton_Action()
{
    mNextPurpose = SendPurpose::SetNow;
    // What could not be sent has been told.
    SendTIME(int(mYearPopup->itemIndex()) + kTimeFirstYear, int(mMonthPopup->itemIndex()) + 1,
             int(mDayPopup->itemIndex()) + 1, GetHour(), int(mMinutePopup->itemIndex()),
             int(mSecondPopup->itemIndex()), QString(), GetTimezone());
}

void TimeSettingsWindow::OKButton_Action()
{
    mNextPurpose = SendPurpose::Apply;
    // A device added by address closes the window with its answer.
    if (DoApply() && !mBrevant->Identity().isRemote)
        accept();
}

void TimeSettingsWindow::SetSending(SendPurpose purpose)
{
    mSending = purpose;
    mNextPurpose = SendPurpose::None;
    const bool idle = purpose == SendPurpose::None;
    mOKButton->setEnabled(idle);
    mSetTimeButton->setEnabled(idle);
    if (!idle)
        mStatusLabel->setText(QStringLiteral("Sending the time settings\u2026"));
}

void TimeSettingsWindow::ReceiveSetAnswer(const RequestOutcome &outcome)
{
    const SendPurpose purpose = mSending;
    SetSending(SendPurpose::None);
    mStatusLabel->clear();
    if (outcome.ok()) {
        if (purpose == SendPurpose::Apply && !mClosed)
            accept();
        else if (!mClosed)
            mStatusLabel->setText(QStringLiteral("The device has taken the time settings."));
        return;
    }
    // The window stays as the user left it, so the settings can be sent again.
    const QString name = "\"" + mBrevant->Identity().deviceName + "\"";
    const QString told = ChangeFailureText(outcome, "The time settings could not be set on " + name + ".",
                                           {QStringLiteral("The time settings"), QStringLiteral("set"), name});
    DeferredNotice::TellFailure(mClosed ? nullptr : this, told, outcome);
}

void TimeSettingsWindow::ShowReadFailure(const QString &why)
{
    mStatusLabel->setText(QStringLiteral("The device's time settings could not be read: ") + why
                          + QStringLiteral(" Choose how to set the time above."));
}

void TimeSettingsWindow::RequestTimeInfo()
{
    auto *reply = RequestReply::ForAnswer(this, QStringLiteral("the time information of ") + mBrevant->Identity().deviceName);
    reply->answered = [this](const RequestOutcome &outcome) { TimeInfoAnswered(outcome); };
    mBrevant->RequestTimeInfo(reply);
}

void TimeSettingsWindow::TimeInfoAnswered(const RequestOutcome &outcome)
{
    if (!outcome.ok()) {
        qCWarning(lcUi) << "Received error" << outcome.code() << "in TimeSettingsWindow's request";
        if (!mClosed)
            ShowReadFailure(DeviceErrorText(outcome.code()));
        return;
    }
    const QByteArray &text = outcome.page();
    if (mClosed)
        return;
    const TimeSettingsText::Reply reply = TimeSettingsText::ParseReply(text);
    if (!reply.valid) {
        qCWarning(lcUi) << "the time settings of the device could not be understood:" << text.left(200);
        ShowReadFailure(QStringLiteral("The device's answer could not be understood."));
        return;
    }
    mStatusLabel->clear();
    SetTimezone(reply.zone);
    if (!reply.ntp.isEmpty()) {
        SetNTPServersFromString(reply.ntp);
        ChangeNTPMode(true);
    } else {
        ChangeNTPMode(false);
    }
}
