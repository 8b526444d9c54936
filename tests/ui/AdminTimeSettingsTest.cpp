// The time settings window: the device's answer, the two layouts, and what goes to the device.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "AdminTesting.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "core/TimeSettingsText.h"
#include "admin/TimeSettingsWindow.h"
#include "controls/CollapseGroup.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "core/FileExtensions.h"
#include "device/Brevant.h"
#include "platform/Clock.h"
#include "platform/MenuItem.h"
#include "platform/PopupMenu.h"

namespace {

using AdminTesting::AdminChoose;

// The tests check the text functions behind the time settings, then run a real TimeSettingsWindow
// against a fake device with a fixed clock and a short zone list. Opening the window reads
// /get.cgi?req=ti, and the answer picks a layout that the tests recognise by height: 222 with
// neither block, 318 for manual, 366 for automatic. Settings leave as a #TIME datagram to the
// test's own UDP group, or as a /set.cgi request when the identity is marked remote. Answers
// arrive through the event loop, so the tests wait for a visible effect before checking.
class FixedTimeClock : public platform::Clock {
public:
    QDateTime now;
    QDateTime LocalNow() const override { return now; }
};

// One zone per line, with two locations each for Europe and America and one for Asia, so the tests
// do not depend on the real list.
const QString kTimeTestZones = QStringLiteral("Asia/Tokyo\nEurope/Paris\nEurope/Berlin\nAmerica/New_York\nAmerica/Sao_Paulo\n");

class TimeSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        // Zone list and clock are process-wide, so both are in place before a window is built and
        // both are put back in TearDown.
        TimeSettingsWindow::SetTimeZoneListForTesting(kTimeTestZones);
        // Single-digit parts on purpose: the datagram must pad them to 01, 05, 07, 08 and 09.
        clock.now = QDateTime(QDate(2031, 1, 5), QTime(7, 8, 9));
        saved = platform::Clock::Install(&clock);
        ASSERT_TRUE(fake.Start());
        ASSERT_TRUE(group.Start());
        // isRemote is not set here, so settings go out as datagrams unless a test marks the device
        // remote. The serial number is what addresses the datagram.
        DeviceIdentity identity;
        identity.ipAddress = fake.Address();
        identity.model = -1;
        identity.serialNumber = "777";
        device = Brevant::MakeShared(identity);
    }
    void TearDown() override
    {
        // The order matters: the window reads the clock, so it goes first, and the old clock
        // returns before the fixture's own clock is destroyed.
        delete window.data();
        platform::Clock::Install(saved);
        TimeSettingsWindow::SetTimeZoneListForTesting(std::nullopt);
    }
    TimeSettingsWindow *Open(const QByteArray &reply) { return Open(FakeDevice::Reply(reply)); }
    // Scripts the answer before the window exists, because the window asks for the settings by
    // itself. It does not wait for that answer; callers wait for the height, the status text or
    // idle sockets.
    TimeSettingsWindow *Open(const FakeDevice::Reply &reply)
    {
        fake.Script("/get.cgi?req=ti", reply);
        // The endpoint carries the test's own port, so the datagrams reach the group's listener
        // and no other program's.
        window = new TimeSettingsWindow(device, nullptr, group.endpoint);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    QList<QByteArray> SetRequests() const
    {
        QList<QByteArray> found;
        for (const QByteArray &t : fake.Targets())
            if (t.startsWith("/set.cgi"))
                found << t;
        return found;
    }

    FixedTimeClock clock;
    // The clock that was installed before, kept only to be put back.
    const platform::Clock *saved = nullptr;
    FakeDevice fake;
    AdminTesting::DeviceGroup group;
    std::shared_ptr<Brevant> device;
    QPointer<TimeSettingsWindow> window;
};

TEST(TimeSettingsTextTest, RepliesListsAndLines)
{
    using namespace TimeSettingsText;
    // Without a maxpoll the value is 17. A pool line counts like a server line, several blanks
    // before the number are accepted, and a line of one word names no host.
    const struct {
        const char *ntp;
        int maxPoll;
        QStringList hosts;
    } replies[] = {
        {"server 10.0.0.5 iburst minpoll 6 maxpoll 10\nserver timeserver iburst minpoll 6 maxpoll 10\n", 10,
         {"10.0.0.5", "timeserver"}},
        {"server a.b iburst\n", 17, {"a.b"}},
        {"server a.b iburst minpoll 6 maxpoll 18\n", 18, {"a.b"}},
        {"pool x maxpoll   12", 12, {"x"}},
        {"single", 17, {}},
    };
    for (const auto &r : replies) {
        EXPECT_EQ(MaxPoll(r.ntp), r.maxPoll) << r.ntp;
        EXPECT_EQ(ServerHosts(r.ntp), r.hosts) << r.ntp;
    }
    EXPECT_FALSE(ParseReply("no bar").valid);
    // The zone is the text between the first bar and the next one; what follows is ignored.
    EXPECT_EQ(ParseReply("|America/New_York|x").zone, "America/New_York");
    EXPECT_EQ(SplitZone("America/New_York"), QStringList({"America", "New York"}));
    EXPECT_EQ(ZoneName("America", "New York"), "America/New_York");
    // The minimum is six below the maximum, but not under 6, and still below the maximum: 17 gives
    // 11, 12 gives 6, 7 gives 6, 6 gives 5.
    const std::pair<int, int> polls[] = {{6, 5}, {7, 6}, {12, 6}, {13, 7}, {17, 11}};
    for (const auto &[max, min] : polls)
        EXPECT_EQ(MinPoll(max), min) << max;
    // Entries that are empty or hold a blank or a tab are dropped whole, not trimmed: "
    // timeserver" is left out. An underscore is allowed.
    EXPECT_EQ(ServerList({"10.0.0.5", "", " timeserver", "time_server.2", "a\tb"}, 11),
              "server 10.0.0.5 iburst minpoll 6 maxpoll 11\nserver time_server.2 iburst minpoll 6 maxpoll 11\n");
    // The hour id is a menu row, so id 0 is one o'clock and id 11 is twelve. Twelve AM is hour 0
    // and twelve PM hour 12; id 10 with PM is 11 + 12 = 23.
    const struct {
        int hourId, ampm, hour;
    } hours[] = {{11, 0, 0}, {11, 1, 12}, {10, 1, 23}, {0, 0, 1}};
    for (const auto &h : hours)
        EXPECT_EQ(HourOfDay(h.hourId, h.ampm), h.hour);
    EXPECT_EQ(TimeLine("777", 2031, 1, 5, 7, 8, 9, "", "Asia/Tokyo"), "#TIME|777|2031|01|05|07|08|09||Asia/Tokyo");
    // The regions in the order of their runs; the locations of every run of a region.
    const QString list = "R1/A\nR1/B\nR2/C\nR1/D\nR3\n\nR4/S/T\nR4/S/U\nR5/C_D\r\n";
    // R1 appears twice because R2 lies between its two runs; the empty line gives no region.
    EXPECT_EQ(Regions(list), QStringList({"R1", "R2", "R1", "R3", "R4", "R5"}));
    // The region is matched without regard to case, and both runs of R1 contribute.
    EXPECT_EQ(Cities(list, "r1"), QStringList({"A", "B", "D"}));
    EXPECT_EQ(Cities(list, "R3"), QStringList());
    // A location is the part between the first and second slash, and duplicates stay: S/T and S/U
    // give S twice.
    EXPECT_EQ(Cities(list, "R4"), QStringList({"S", "S"}));
    // The underscore becomes a blank, but a carriage return at the line's end stays part of the
    // name.
    EXPECT_EQ(Cities(list, "R5"), QStringList({"C D\r"}));
}

TEST_F(TimeSettingsTest, TheAnswerPicksTheModeZoneServersAndInterval)
{
    // A server list selects automatic, a zone alone selects manual, and an answer without a bar
    // selects neither, leaving the zone as a bare "/". A maxpoll of 18 has no row in the interval
    // menu, hence -1, while a missing one shows as 17.
    const struct {
        QByteArray reply;
        int height;
        const char *zone;
        const char *servers;
        int64_t interval;
    } cases[] = {
        {"server 10.0.0.5 iburst minpoll 6 maxpoll 10\nserver timeserver iburst minpoll 6 maxpoll 10\n|Europe/Paris",
         366, "Europe/Paris", "10.0.0.5\ntimeserver", 10},
        {"|America/New_York", 318, "America/New_York", "", -1},
        {"server a iburst\n|Asia/Tokyo", 366, "Asia/Tokyo", "a", 17},
        {"server a iburst minpoll 6 maxpoll 18\n|Asia/Tokyo", 366, "Asia/Tokyo", "a", -1},
        {"no fields", 222, "/", "", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        // Forgets the previous row's requests, so that the wait below sees this window's read.
        fake.requests.clear();
        TimeSettingsWindow *w = Open(c.reply);
        EXPECT_EQ(w->height(), 222);
        ASSERT_TRUE(waitUntil([&] { return !fake.requests.isEmpty(); }));
        // 222 is also the height before the answer, so waiting for it would prove nothing; that
        // row waits until the sockets are idle.
        if (c.height != 222) {
            ASSERT_TRUE(waitUntil([&] { return w->height() == c.height; }));
        } else {
            ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
        }
        EXPECT_EQ(w->height(), c.height);
        // The button keeps 32 above the bottom edge: 366 gives 334, 318 gives 286.
        EXPECT_EQ(w->OKButton()->y(), c.height - 32);
        EXPECT_EQ(w->GetTimezone(), c.zone);
        EXPECT_EQ(w->NTPServersField()->Text(), c.servers);
        if (c.height == 366) {
            EXPECT_EQ(w->NTPIntervalPopup()->itemIndex(), c.interval);
        }
        delete window.data();
    }
}

TEST_F(TimeSettingsTest, TheLayoutsHoldHoweverOftenTheModeChanges)
{
    TimeSettingsWindow *w = Open("none");
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
    EXPECT_EQ(w->height(), 222);
    EXPECT_EQ(w->OKButton()->y(), 190);
    // Repeating the switch shows that positions are not shifted a little further each time: the
    // same numbers must hold in all three rounds.
    for (int round = 0; round < 3; ++round) {
        AdminChoose(w->SetTimePopup(), 1);
        ASSERT_EQ(w->SetTimePopup()->itemIndex(), 1);
        EXPECT_EQ(w->height(), 318);
        EXPECT_EQ(w->OKButton()->y(), 286);
        EXPECT_EQ(w->MonthPopup()->y(), 180);
        EXPECT_EQ(w->HourPopup()->y(), 212);
        EXPECT_EQ(w->SetTimeButton()->y(), 244);
        EXPECT_TRUE(w->DayPopup()->isVisible());
        EXPECT_FALSE(w->NTPServersField()->isVisible());
        AdminChoose(w->SetTimePopup(), 0);
        EXPECT_EQ(w->height(), 366);
        EXPECT_EQ(w->OKButton()->y(), 334);
        // The same y as the hour pop-up in the manual layout: the two blocks share one area, so
        // one must be hidden while the other shows.
        EXPECT_EQ(w->NTPServersField()->y(), 212);
        EXPECT_FALSE(w->DayPopup()->isVisible());
    }
    EXPECT_EQ(w->NTPServersField()->Text().split('\n').size(), 4) << "the default pool servers";
}

TEST_F(TimeSettingsTest, TheClockIsFollowedUntilTheUserTouchesADatePopup)
{
    // Half past midnight is 12 AM, so the hour row is 11 and not 0.
    clock.now = QDateTime(QDate(2031, 1, 5), QTime(0, 30, 0));
    TimeSettingsWindow *w = Open("|Asia/Tokyo");
    EXPECT_EQ(w->HourPopup()->itemIndex(), 11);
    EXPECT_EQ(w->AMPMPopup()->itemIndex(), 0);
    // Noon must turn to PM while the hour row stays 11; 13:15 then drops to row 0, one o'clock,
    // and 23:59 is row 10.
    const struct {
        QTime time;
        int64_t hourId, ampm;
    } ticks[] = {{QTime(12, 0), 11, 1}, {QTime(13, 15), 0, 1}, {QTime(23, 59), 10, 1}};
    for (const auto &t : ticks) {
        clock.now.setTime(t.time);
        // Calls the tick directly, so the test need not wait for a real timer.
        w->TimerAction();
        EXPECT_EQ(w->HourPopup()->itemIndex(), t.hourId);
        EXPECT_EQ(w->AMPMPopup()->itemIndex(), t.ampm);
        EXPECT_EQ(w->MinutePopup()->itemIndex(), t.time.minute());
    }
    // The date pop-ups are shown in the manual block, which needs the device's answer; before that
    // there is nothing to press.
    ASSERT_TRUE(waitUntil([&] { return w->height() == 318; }));
    // A press on a pop-up, even one dismissed without a choice, stops the following.
    QTest::mouseClick(w->DayPopup(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return w->DayPopup()->view()->isVisible(); }));
    w->DayPopup()->hidePopup();
    EXPECT_TRUE(w->StopAutoDateIncrement());
    // Year, hour and minute all differ from the last tick, so a window that still followed the
    // clock would show it.
    clock.now = QDateTime(QDate(2032, 3, 9), QTime(1, 2, 3));
    w->TimerAction();
    // The year menu starts at 2015, so 2031 is row 16. The minute stays at the 59 of the last
    // tick.
    EXPECT_EQ(w->YearPopup()->itemIndex(), 2031 - 2015);
    EXPECT_EQ(w->MinutePopup()->itemIndex(), 59);
}

TEST_F(TimeSettingsTest, WhatGoesToADiscoveredDevice)
{
    TimeSettingsWindow *w = Open("|Asia/Tokyo");
    ASSERT_TRUE(waitUntil([&] { return w->height() == 318; }));
    w->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !group.Starting("#TIME").isEmpty(); }));
    // The empty field between the two bars is the server list, which manual mode leaves blank.
    EXPECT_EQ(group.Starting("#TIME").first(), "#TIME|777|2031|01|05|07|08|09||Asia/Tokyo");
    EXPECT_FALSE(w->isVisible()) << "OK closes at once";
    EXPECT_TRUE(SetRequests().isEmpty());

    // Automatic: the server list with its line ends, the date of the manual pop-ups.
    delete window.data();
    // Without this, first() would return the datagram of the first window.
    group.listener.datagrams.clear();
    w = Open("server 10.0.0.5 iburst minpoll 6 maxpoll 10\n|Europe/Paris");
    ASSERT_TRUE(waitUntil([&] { return w->height() == 366; }));
    w->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !group.Starting("#TIME").isEmpty(); }));
    EXPECT_EQ(group.Starting("#TIME").first(),
              "#TIME|777|2031|01|05|07|08|09|server 10.0.0.5 iburst minpoll 6 maxpoll 10\n|Europe/Paris");
}

TEST_F(TimeSettingsTest, ImpossibleDatesAndHalfZonesAreNotSentAndTheUserIsShownWhatToChoose)
{
    // A remote device is set over HTTP, so an unsent setting shows as an empty SetRequests.
    SetUpIdentity(device).isRemote = true;
    fake.Script("/set.cgi", QByteArray("OK"));
    TimeSettingsWindow *w = Open("|Asia/Tokyo");
    ASSERT_TRUE(waitUntil([&] { return w->height() == 318; }));
    ScriptedUi &ui = ScriptedUi::Instance();
    // The rows build on each other in one window. Row 1 leaves February chosen, row 2 puts the day
    // back to the 1st and spoils the year, row 3 repairs the year and clears the location, row 4
    // clears the region as well. Reordering them changes what each one tests.
    const struct {
        const char *what;
        std::function<void()> arrange;
        SuperPushButton *button;
        QString explanation;
        QWidget *focused;
    } cases[] = {
        {"31 February", [&] { w->MonthPopup()->itemIndex(1); w->DayPopup()->itemIndex(30); }, w->SetTimeButton(),
         "February 2031 has no day 31.", w->DayPopup()},
        {"a year the menu does not have", [&] { w->DayPopup()->itemIndex(0); w->YearPopup()->itemIndex(-1); },
         w->OKButton(), "Choose the year to set.", w->YearPopup()},
        {"a zone without its location",
         [&] { w->YearPopup()->itemIndex(2016 - 2015); w->CityPopup()->SetListIndex(-1); }, w->OKButton(),
         "Choose the location of the device's time zone.", w->CityPopup()},
        {"no zone at all", [&] { w->RegionPopup()->SetListIndex(-1); }, w->SetTimeButton(),
         "Choose the region and the location of the device's time zone.", w->RegionPopup()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui.Reset();
        // Puts the focus elsewhere first, so that finding it on the expected control proves the
        // window moved it.
        w->OKButton()->setFocus();
        c.arrange();
        c.button->click();
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
        EXPECT_EQ(ui.LastMessage(), "The time settings were not sent.");
        EXPECT_EQ(ui.messages.last().explanation, c.explanation);
        EXPECT_EQ(w->focusWidget(), c.focused) << "the choice to make has the focus";
        EXPECT_TRUE(w->isVisible()) << "nothing sent, nothing closed";
        EXPECT_EQ(ui.beeps, 0);
    }
    EXPECT_TRUE(SetRequests().isEmpty());
    // Whole again: the manual form, the hour from 0 to 23.
    w->SetTimezone("America/New_York");
    w->HourPopup()->itemIndex(11);
    w->AMPMPopup()->itemIndex(0);
    w->SetTimeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return SetRequests().size() == 1; }));
    // Year, month and day are what the rows above left behind; minute and second come from the
    // fixed clock. Unlike the datagram, this form does not pad numbers.
    EXPECT_TRUE(SetRequests().first().startsWith("/set.cgi?dst=time&year=2016&month=2&day=1&hour=0&minute=8"
                                                 "&second=9&timezone=America"))
        << SetRequests().first().toStdString();
    EXPECT_TRUE(SetRequests().first().endsWith("New_York"));
    ASSERT_TRUE(waitUntil([&] { return !w->Sending(); })) << "the device's answer";
    EXPECT_TRUE(w->isVisible()) << "Set Time Now leaves the window open";
    // Automatic with no interval chosen: the longest, never minpoll -2.
    AdminChoose(w->SetTimePopup(), 0);
    // With no row chosen the interval counts as 17, which gives minpoll 11 by the rule checked in
    // RepliesListsAndLines.
    w->NTPIntervalPopup()->itemIndex(-1);
    w->NTPServersField()->SetText("ntp.example");
    EXPECT_EQ(w->GetNTPServerList(), "server ntp.example iburst minpoll 11 maxpoll 17\n");
    w->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return SetRequests().size() == 2; }));
    EXPECT_TRUE(SetRequests().last().startsWith("/set.cgi?dst=time&ntpList=server+ntp.example+iburst+minpoll+11"));
}

TEST_F(TimeSettingsTest, PresetsReplaceTheServers)
{
    // The resources folder is a global setting, so it is put back as soon as the menu is built.
    const QString savedResources = FileExtensions::GetResourcesFolder();
    FileExtensions::SetResourcesFolder(qEnvironmentVariable("BREVANT_SOURCE_DIR") + "/resources");
    // A temporary window is enough: the menu is returned by value and outlives it.
    const platform::MenuItem menu = TimeSettingsWindow(device).SettingsButton_BuildMenu();
    FileExtensions::SetResourcesFolder(savedResources);
    TimeSettingsWindow *w = Open("server x iburst\n|Asia/Tokyo");
    ASSERT_TRUE(waitUntil([&] { return w->height() == 366; }));
    ASSERT_GE(menu.children.size(), 4);
    EXPECT_EQ(menu.children[0].text, "Set NTP Servers To:");
    EXPECT_FALSE(menu.children[0].enabled);
    // A user could not pick the disabled heading, so the action is called directly to show that it
    // leaves the servers alone.
    w->SettingsButton_MenuAction(menu.children[0]);
    EXPECT_EQ(w->NTPServersField()->Text(), "x") << "the heading changes nothing";
    for (const platform::MenuItem &item : menu.children) {
        if (!item.text.startsWith("NTP Europe Pool"))
            continue;
        w->SettingsButton_MenuAction(item);
        EXPECT_EQ(w->NTPServersField()->Text(),
                  "0.europe.pool.ntp.org\n1.europe.pool.ntp.org\n2.europe.pool.ntp.org\n3.europe.pool.ntp.org");
        // Finding the preset ends the test; the failure below is reached when no item matched.
        return;
    }
    ADD_FAILURE() << "no Europe preset";
}

TEST_F(TimeSettingsTest, SettingsThatCannotBeReadSayWhyNeitherBlockIsShown)
{
    const struct {
        const char *what;
        FakeDevice::Reply reply;
        const char *why; // nullptr: the transport's own words
    } cases[] = {
        {"an answer that is no HTTP", FakeDevice::Reply::Malformed(), nullptr},
        {"an answer without fields", FakeDevice::Reply(QByteArray("no fields")),
         "The device's answer could not be understood."},
    };
    const QString prefix = "The device's time settings could not be read: ";
    const QString suffix = " Choose how to set the time above.";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUi::Instance().Reset();
        fake.Script("/get.cgi?req=ti", c.reply);
        window = new TimeSettingsWindow(device, nullptr, group.endpoint);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        TimeSettingsWindow *w = window;
        // The label stays empty until the read has failed, so its text marks the end of the read.
        ASSERT_TRUE(waitUntil([&] { return !w->StatusLabel()->text().isEmpty(); }));
        const QString text = w->StatusLabel()->text();
        EXPECT_TRUE(text.startsWith(prefix)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(suffix)) << text.toStdString();
        if (c.why) {
            EXPECT_EQ(text, prefix + c.why + suffix);
        }
        EXPECT_TRUE(w->StatusLabel()->isVisible());
        EXPECT_EQ(w->height(), 222) << "neither block";
        // The explanation must fit between the mode pop-up and the window's lower edge, since the
        // window does not grow for it.
        EXPECT_GE(w->StatusLabel()->y(), w->SetTimePopup()->y() + w->SetTimePopup()->height());
        EXPECT_LE(w->StatusLabel()->y() + w->StatusLabel()->height(), w->height());
        EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << "said in the window, not in a message";
        // Choosing a mode still works, and a good answer later would clear the words.
        AdminChoose(w->SetTimePopup(), 1);
        // A failed read must not lock the user out: the manual block opens as it does after a good
        // answer.
        EXPECT_EQ(w->height(), 318);
        delete window.data();
    }
}

TEST_F(TimeSettingsTest, OKWithSettingsThatCouldNotBeReadAndNoZoneSaysWhatIsMissing)
{
    SetUpIdentity(device).isRemote = true;
    fake.Script("/set.cgi", QByteArray("OK"));
    TimeSettingsWindow *w = Open(FakeDevice::Reply::Malformed());
    ASSERT_TRUE(waitUntil([&] { return !w->StatusLabel()->text().isEmpty(); }));
    // No answer means no zone, and that is what OK has to complain about next.
    ASSERT_EQ(w->RegionPopup()->ListIndex(), -1);
    ASSERT_EQ(w->CityPopup()->ListIndex(), -1);
    w->OKButton()->click();
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
    EXPECT_EQ(ui.LastMessage(), "The time settings were not sent.");
    EXPECT_EQ(ui.messages.last().explanation, "Choose the region and the location of the device's time zone.");
    EXPECT_EQ(ui.messageWindows.last(), w);
    EXPECT_EQ(w->focusWidget(), w->RegionPopup());
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_TRUE(w->isVisible());
    // With the zone chosen the same OK goes through.
    w->SetTimezone("Europe/Paris");
    // The count of one message at the end shows that this second try was accepted without another
    // complaint.
    w->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return SetRequests().size() == 1; }));
    EXPECT_TRUE(SetRequests().first().contains("&timezone=Europe")) << SetRequests().first().toStdString();
    EXPECT_TRUE(SetRequests().first().endsWith("Paris")) << SetRequests().first().toStdString();
    EXPECT_EQ(ui.CountOf("message"), 1);
}

TEST_F(TimeSettingsTest, ASetThatFailsIsToldOnceAndTheWindowKeepsWhatWasChosen)
{
    SetUpIdentity(device).isRemote = true;
    SetUpIdentity(device).deviceName = "Stage";
    // The request arrives but its answer cannot be read, so the outcome is unknown and the message
    // has to say so. A device that was never reached gets the firmer wording, as the last test
    // shows.
    fake.Script("/set.cgi", FakeDevice::Reply::Malformed());
    TimeSettingsWindow *w = Open("|Asia/Tokyo");
    ASSERT_TRUE(waitUntil([&] { return w->height() == 318; }));
    EXPECT_TRUE(w->StatusLabel()->text().isEmpty());
    // Differs from the zone the device reported, so the later check can tell the user's choice
    // from a reset.
    w->SetTimezone("Europe/Paris");
    ScriptedUi &ui = ScriptedUi::Instance();
    w->OKButton()->click();
    // Checked straight after the click, before the event loop can deliver an answer.
    EXPECT_TRUE(w->Sending());
    EXPECT_FALSE(w->OKButton()->isEnabled()) << "one request at a time";
    EXPECT_FALSE(w->SetTimeButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !ui.messages.isEmpty(); }));
    // The device had the settings: no answer that could be read says whether it took them.
    EXPECT_EQ(ui.messages.first().message,
              "The time settings may or may not have been set: no answer came from \"Stage\".");
    EXPECT_FALSE(ui.messages.first().explanation.isEmpty());
    EXPECT_TRUE(w->isVisible()) << "nothing was known to be taken, so nothing closes";
    EXPECT_FALSE(w->Sending());
    EXPECT_TRUE(w->OKButton()->isEnabled());
    EXPECT_EQ(w->GetTimezone(), "Europe/Paris");
    EXPECT_EQ(w->SetTimePopup()->itemIndex(), 1);

    // Taken: Set Time Now says so and leaves the window open; OK closes it.
    fake.Script("/set.cgi", QByteArray("OK"));
    w->SetTimeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !w->Sending(); }));
    EXPECT_EQ(w->StatusLabel()->text(), "The device has taken the time settings.");
    EXPECT_TRUE(w->isVisible());
    w->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !w->isVisible(); }));
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
    EXPECT_EQ(ui.messages.size(), 1) << "the failure was told once";
    // The network layer may send a request again on a broken connection: every one is the same zone.
    ASSERT_GE(SetRequests().size(), 3);
    for (const QByteArray &target : SetRequests())
        EXPECT_TRUE(target.endsWith("timezone=Europe%2FParis")) << target.toStdString();
}

TEST_F(TimeSettingsTest, TheReadAndASetUnderWayTogetherEachReachTheirOwnHandler)
{
    SetUpIdentity(device).isRemote = true;
    SetUpIdentity(device).deviceName = "Stage";
    fake.Script("/set.cgi", QByteArray("OK"));
    // Held before the window opens, so that the set can be answered while the read is still
    // waiting.
    FakeDevice::Held read = fake.Hold("/get.cgi?req=ti");
    TimeSettingsWindow *w = Open("|Asia/Tokyo");
    ASSERT_TRUE(waitUntil([&] { return read.Waiting() == 1; }));
    // The set goes while the read is under way, and is answered first.
    w->SetTimezone("Europe/Paris");
    // The zone was chosen by hand just before, since without the read's answer there would be none
    // and the set would be refused.
    w->SetTimeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !w->Sending(); }));
    EXPECT_EQ(SetRequests().size(), 1);
    EXPECT_EQ(w->StatusLabel()->text(), "The device has taken the time settings.");
    EXPECT_EQ(w->height(), 222) << "no answer to the read yet";
    read.Release();
    ASSERT_TRUE(waitUntil([&] { return w->height() == 318; }));
    // The late answer still fills the window and replaces the zone chosen by hand, and it clears
    // the status line the set had left.
    EXPECT_EQ(w->GetTimezone(), "Asia/Tokyo");
    EXPECT_TRUE(w->StatusLabel()->text().isEmpty());
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty());
}

TEST_F(TimeSettingsTest, TheReadAnsweredAfterTheWindowClosedReachesNobody)
{
    // Both outcomes are tried, because success and failure could reach a deleted window by
    // different handlers.
    for (const FakeDevice::Reply &reply : {FakeDevice::Reply("|Asia/Tokyo"), FakeDevice::Reply("gone", 500)}) {
        SCOPED_TRACE(reply.status);
        fake.Script("/get.cgi?req=ti", reply);
        FakeDevice::Held read = fake.Hold("/get.cgi?req=ti");
        // The window is never shown: the read starts without that, as the wait for the held
        // request confirms.
        window = new TimeSettingsWindow(device, nullptr, group.endpoint);
        ASSERT_TRUE(waitUntil([&] { return read.Waiting() == 1; }));
        delete window.data();
        read.Release();
        // Idle sockets mean the device object has finished with the answer, so a wrongly delivered
        // message would have appeared by the check below.
        ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty());
    }
}

TEST_F(TimeSettingsTest, ADeviceThatIsGoneIsToldOnceAndTheWindowStays)
{
    SetUpIdentity(device).isRemote = true;
    SetUpIdentity(device).deviceName = "Stage";
    TimeSettingsWindow *w = Open("|Asia/Tokyo");
    ASSERT_TRUE(waitUntil([&] { return w->height() == 318; }));
    // The read must be over before the address changes, so that the set is the one request that
    // meets the dead port.
    ASSERT_TRUE(waitUntil([&] { return device->BusyHTTPSockets() == 0; }));
    // A port where nothing listens any more.
    {
        // Starting a fake gives a real port number, and its destruction at the end of the block
        // frees that port, so connecting to it fails.
        FakeDevice gone;
        ASSERT_TRUE(gone.Start());
        SetUpIdentity(device).ipAddress = gone.Address();
    }
    ScriptedUi &ui = ScriptedUi::Instance();
    w->OKButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !ui.messages.isEmpty() && !w->Sending(); }));
    EXPECT_EQ(ui.messages.size(), 1);
    // Nothing reached the device, so the message can say plainly that the settings were not set.
    EXPECT_EQ(ui.messages.first().message, "The time settings could not be set on \"Stage\".");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->OKButton()->isEnabled());
}

} // namespace
