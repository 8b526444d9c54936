/*
 * Checks the clock view with records handed to TakeTimeStatus, peer tables handed to
 * PopulateNTPServerList, and polls answered by the fake device. TsReply starts as a good record,
 * so a test can change one field and compare one label. The panel opens some time after it gets
 * its parent, which is why the tests of the layout and of the list first wait for mPlacardSpacing
 * to become 12. Poll periods and preferences are shared state: the fixture sets both before the
 * view exists and undoes them after it is gone.
 */
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <functional>
#include <cmath>
#include <limits>

#include "LiveTesting.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "base/Bytes.h"
#include "controls/SuperPushButton.h"
#include "core/PreferencesModule.h"
#include "live/ClockViewPanel.h"
#include "platform/DisclosureTriangle.h"
#include "platform/ListBox.h"
#include "platform/Pictures.h"
#include "platform/Placard.h"

namespace {

// The time status record as a device writes it, then its peer table.
struct TsReply {
    QByteArray signature = "QV";
    uint16_t version = 1;
    uint32_t localTime = 15 * 3600 + 7 * 60 + 9;
    // year counts from 1900 and weekday from Sunday as 0, so these fields read as Friday, November
    // 8, 2019.
    uint8_t day = 8, month = 11, year = 119, weekday = 5, dst = 0, light = 5;
    float offset = -5, latitude = 40.7128f, longitude = -74.006f;
    uint32_t sunrise = 6 * 3600 + 30 * 60, sunset = 17 * 3600;
    QByteArray abbreviation = "EST", name = "America/New_York";
    QByteArray peers;

    QByteArray Bytes() const
    {
        // The record is 76 bytes: signature at 0, version at 2, localTime at 4, six single bytes
        // from 8, two of padding, three floats from 16, sunrise at 28, sunset at 32, abbreviation
        // at 36 and name at 44. The peer table follows with no length or separator, so it is
        // whatever lies past those 76 bytes.
        platform::ByteWriter w;
        w.Bytes(signature.left(2));
        w.UInt16(version);
        w.UInt32(localTime);
        w.UInt8(day);
        w.UInt8(month);
        w.UInt8(year);
        w.UInt8(weekday);
        w.UInt8(dst);
        w.UInt8(light);
        w.Zeros(2);
        w.Float(offset);
        w.Float(latitude);
        w.Float(longitude);
        w.UInt32(sunrise);
        w.UInt32(sunset);
        w.FixedBytes(abbreviation, 8);
        w.FixedBytes(name, 32);
        return w.Take() + peers;
    }
};

TsReply TsVersion(uint16_t version)
{
    TsReply r;
    r.version = version;
    return r;
}

// The line feed after the rule matters: with it, a table without peers reads as a service still
// starting; without it, the same heading reads as NTP disabled.
const QByteArray kPeerHeading = "     remote           refid      st t when poll reach   delay   offset  jitter\n"
                                "==============================================================================\n";

class ClockViewTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        saved = ClockViewPanel::PollPeriods();
        ClockViewPanel::PollPeriods() = {1, 60, 60};
        // The view reads and writes ShowNTPServerStatus here, so the preferences have to exist
        // before it does.
        PreferencesModule::Preferences = std::make_unique<PreferencesModule::Prefs>(QStringLiteral("Clock Test"));
        host = std::make_unique<QWidget>();
        host->resize(740, 540);
        // Embedded as the hosts embed it: the panel opens, hidden, as it joins its parent.
        view = new ClockViewPanel;
        view->setParent(host.get());
        view->SetDevice(device.get());
        view->Visible(true);
        // isVisible() is true only for widgets whose parents are shown, so the checks on the list
        // depend on this.
        host->show();
    }
    void TearDown() override
    {
        host.reset();
        PreferencesModule::Preferences.reset();
        ClockViewPanel::PollPeriods() = saved;
        LiveTest::TearDown();
    }
    void Reply(const TsReply &r) { view->TakeTimeStatus(RequestOutcome::Answer(r.Bytes())); }
    QStringList Row(int row) const
    {
        QStringList cells;
        // The first cell is the tally character, the other ten are the pieces of a peer line.
        for (int c = 0; c < 11; ++c)
            cells << view->NTPServerList->Cell(row, c);
        return cells;
    }

    std::unique_ptr<QWidget> host;
    ClockViewPanel *view = nullptr;
    LivePollPeriods saved;
};

TEST_F(ClockViewTest, PlacardsShareTheRowAt730And422)
{
    ASSERT_TRUE(waitUntil([&] { return view->mPlacardSpacing == 12; })) << "set when the panel opens";
    struct Case {
        int width;
        int lefts[3], widths[3], icons[3], labels[3];
    };
    // The three placards share the width less four gaps of 12, and the last takes what the
    // division leaves over. At 730 that is 682: 227, 227 and 228, with lefts at 12, 12 + 227 + 12
    // = 251 and 490. At 422 it is 374: 124, 124 and 126. Icons and labels keep to the middle of
    // their placards, so the icons lie 89, 89 and 90 from the left edges at 730.
    const Case cases[] = {
        {730, {12, 251, 490}, {227, 227, 228}, {101, 340, 580}, {77, 316, 556}},
        {422, {12, 148, 284}, {124, 124, 126}, {50, 186, 323}, {26, 162, 299}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        view->resize(c.width, 532);
        ASSERT_TRUE(PostedCallsDone());
        platform::Placard *placards[3] = {view->SunrisePlacard, view->SunsetPlacard, view->LightPlacard};
        QWidget *icons[3] = {view->SunriseIcon, view->SunsetIcon, view->LightIcon};
        QLabel *labels[3] = {view->SunriseField, view->SunsetField, view->LightField};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(placards[i]->x(), c.lefts[i]) << i;
            EXPECT_EQ(placards[i]->width(), c.widths[i]) << i;
            EXPECT_EQ(icons[i]->x(), c.icons[i]) << i;
            EXPECT_EQ(labels[i]->x(), c.labels[i]) << i;
            EXPECT_EQ(placards[i]->y(), 156) << "the layout moves nothing up or down";
        }
        // QRect::right() is x + width - 1, hence the added 1.
        EXPECT_EQ(view->TimePlacard->geometry().right() + 1, c.width - 12) << "stretched to 12 from the edge";
    }
}

TEST_F(ClockViewTest, AsksEachPeriodWithOneRequestOut)
{
    fake.Script("/get.cgi?req=ts", TsReply{}.Bytes());
    // Held before the panel is activated, so that the first poll is caught.
    FakeDevice::Held held = fake.Hold("/get.cgi?req=ts");
    view->ActivatePanel();
    EXPECT_EQ(view->ShowOnMapButton->text(), "Show in Apple Maps");
    // A tick that finds the first request still out marks the view stale and sends nothing more.
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1 && view->Poller().IsStale(); }))
        << "ticks pass while the first waits";
    EXPECT_EQ(device->BusyHTTPSockets(), 1);
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=ts") >= 3; }));
    // At least 3 requests with a peak of 1 show that the polls went on one after another and did
    // not overlap.
    EXPECT_EQ(fake.peakInFlight.value("/get.cgi?req=ts"), 1);
    view->DeactivatePanel();
    EXPECT_FALSE(view->IsActive());
}

TEST_F(ClockViewTest, AGoodRecordFillsEveryField)
{
    TsReply r;
    Reply(r);
    EXPECT_EQ(view->TimeField->text(), "3:07:09 PM");
    EXPECT_EQ(view->DateField->text(), "Friday, November 8, 2019");
    EXPECT_EQ(view->TimeZoneField->text(), "America/New York (EST)");
    EXPECT_EQ(view->OffsetField->text(), "-5.0 Hours");
    EXPECT_EQ(view->DSTField->text(), "No");
    EXPECT_EQ(view->LocationField->text(), "Lat: 40.7128, Lon: -74.006");
    EXPECT_TRUE(view->ShowOnMapButton->isEnabled());
    EXPECT_EQ(view->SunriseField->text(), "6:30:00 AM");
    EXPECT_EQ(view->SunsetField->text(), "5:00:00 PM");
    EXPECT_EQ(view->LightField->text(), "Daylight");
    // cacheKey() is equal for copies that share one picture's data, so this tells which picture is
    // set without comparing pixels.
    EXPECT_EQ(view->LightIcon->Backdrop().cacheKey(), platform::Pictures::Named("Astro_Sun").cacheKey());
    EXPECT_EQ(view->NTPStatusField->text(), "Disabled") << "no peer table";

    struct Case {
        const char *what;
        std::function<void(TsReply &)> change;
        QLabel *field;
        QString shown;
    };
    // The edges of the fields: 86399 is the last second of a day, weekday 7 drops the day's name,
    // month 13 becomes a question mark, and a DST of 2 counts as yes. Hour is singular for 1 and
    // -1 alike, and an offset of 0 is expected without a digit before the point. NaN and infinity
    // show a dash.
    const Case cases[] = {
        {"midnight", [](TsReply &t) { t.localTime = 0; }, view->TimeField, "12:00:00 AM"},
        {"noon", [](TsReply &t) { t.localTime = 12 * 3600; }, view->TimeField, "12:00:00 PM"},
        {"last second", [](TsReply &t) { t.localTime = 24 * 3600 - 1; }, view->TimeField, "11:59:59 PM"},
        {"no weekday", [](TsReply &t) { t.weekday = 7; }, view->DateField, "November 8, 2019"},
        {"month 13", [](TsReply &t) { t.month = 13; }, view->DateField, "Friday, ? 8, 2019"},
        {"one hour", [](TsReply &t) { t.offset = 1; }, view->OffsetField, "1.0 Hour"},
        {"minus one hour", [](TsReply &t) { t.offset = -1; }, view->OffsetField, "-1.0 Hour"},
        {"an hour and a half", [](TsReply &t) { t.offset = 1.5f; }, view->OffsetField, "1.5 Hours"},
        {"no offset", [](TsReply &t) { t.offset = 0; }, view->OffsetField, ".0 Hours"},
        {"NaN offset", [](TsReply &t) { t.offset = std::numeric_limits<float>::quiet_NaN(); }, view->OffsetField, "-"},
        {"infinite offset", [](TsReply &t) { t.offset = std::numeric_limits<float>::infinity(); }, view->OffsetField, "-"},
        {"DST 2", [](TsReply &t) { t.dst = 2; }, view->DSTField, "Yes"},
        {"civil twilight", [](TsReply &t) { t.light = 4; }, view->LightField, "Civil Twilight"},
        {"light 6", [](TsReply &t) { t.light = 6; }, view->LightField, "Unknown"},
        {"dark", [](TsReply &t) { t.light = 1; }, view->LightField, "Dark"},
        {"a full zone name", [](TsReply &t) { t.name = QByteArray(32, 'Z'); }, view->TimeZoneField, QString(32, 'Z') + " (EST)"},
        {"at 0, 0", [](TsReply &t) { t.latitude = 0; t.longitude = 0; }, view->LocationField, "Lat: 0, Lon: 0"},
        {"NaN latitude", [](TsReply &t) { t.latitude = std::numeric_limits<float>::quiet_NaN(); }, view->LocationField, "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TsReply t;
        c.change(t);
        Reply(t);
        EXPECT_EQ(c.field->text(), c.shown);
    }
    TsReply dark;
    dark.light = 1;
    Reply(dark);
    EXPECT_EQ(view->LightIcon->Backdrop().cacheKey(), platform::Pictures::Named("Astro_Moon").cacheKey())
        << "dark shows the moon";
}

TEST_F(ClockViewTest, FailuresShowInRedAndBlankTheRest)
{
    TsReply peers;
    peers.peers = kPeerHeading + "*192.0.2.10     .GPS.            1 u   34   64  377    1.234    0.123   0.045\n";
    struct Case {
        const char *what;
        QByteArray reply;
        qint64 error;
        QString shown;
    };
    // An error code wins even over a whole record, and its low 16 bits are what is shown: 65543
    // becomes 7. With code 0 the bytes decide. The web page is padded to 120, longer than a
    // record, so it is refused for its content and not for its length; the last case is one byte
    // short of the 76.
    const Case cases[] = {
        {"time-out", {}, 110, "An HTTP Error 110 Has Occurred"},
        {"a code above 16 bits", {}, 65536 + 7, "An HTTP Error 7 Has Occurred"},
        {"an error beside a whole reply", peers.Bytes(), 503, "An HTTP Error 503 Has Occurred"},
        {"version 2", TsVersion(2).Bytes(), 0, "Data Format 2 Not Understood"},
        {"a web page", QByteArray("<html><body>Not found</body></html>").leftJustified(120, ' '), 0,
         "An Unknown Error Occurred"},
        {"short", TsReply{}.Bytes().left(75), 0, "An Unknown Error Occurred"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A good reply first gives the failure something to blank, here including a list with one
        // peer.
        Reply(peers);
        ASSERT_EQ(view->NTPServerList->ListCount(), 1);
        const qint64 moonKey = view->LightIcon->Backdrop().cacheKey();
        view->TakeTimeStatus(LiveOutcome(c.reply, c.error));
        EXPECT_EQ(view->TimeField->text(), c.shown);
        EXPECT_EQ(view->TimeField->palette().color(QPalette::WindowText), QColor(0xE0, 0x00, 0x00));
        for (QLabel *blank : {view->DateField, view->TimeZoneField, view->OffsetField, view->DSTField,
                              view->LocationField, view->SunriseField, view->SunsetField, view->LightField,
                              view->NTPStatusField})
            EXPECT_TRUE(blank->text().isEmpty()) << blank->objectName().toStdString();
        EXPECT_FALSE(view->ShowOnMapButton->isEnabled());
        EXPECT_EQ(view->NTPServerList->ListCount(), 0);
        EXPECT_EQ(view->LightIcon->Backdrop().cacheKey(), moonKey) << "the picture stays";
    }
    // The red must not outlast the failure: the next good record turns the text black.
    Reply(TsReply{});
    EXPECT_EQ(view->TimeField->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(ClockViewTest, PeerTablesAndTheirStatus)
{
    struct Case {
        const char *what;
        QByteArray peers;
        QString status;
        QList<QStringList> rows;
    };
    const QByteArray sync = "*192.0.2.10     .GPS.            1 u   34   64  377    1.234    0.123   0.045\n";
    const QByteArray blank = " 192.0.2.20     .INIT.          16 u    -   64    0    0.000    0.000   0.000\n";
    // The first character is the tally even with no space after it, so abc splits into a and bc. A
    // star gives Synchronized, another mark gives Establishing, and blanks alone give
    // Initializing. What follows the tally must split into ten pieces; the line with nine is
    // dropped, and its star does not count. The types u, l and - are spelled out, while p is shown
    // as it is.
    const Case cases[] = {
        {"empty", "", "Disabled", {{" ", "NTP Disabled", "", "", "", "", "", "", "", "", ""}}},
        {"heading without a final line feed", kPeerHeading.chopped(1), "Disabled",
         {{" ", "NTP Disabled", "", "", "", "", "", "", "", "", ""}}},
        {"heading only", kPeerHeading, "Initializing\u2026", {}},
        {"a system peer", kPeerHeading + sync, "Synchronized",
         {{"*", "192.0.2.10", ".GPS.", "1", "Unicast", "34", "64", "377", "1.234", "0.123", "0.045"}}},
        {"a blank peer", kPeerHeading + blank, "Initializing\u2026",
         {{" ", "192.0.2.20", ".INIT.", "16", "Unicast", "-", "64", "0", "0.000", "0.000", "0.000"}}},
        {"candidates", kPeerHeading + "+192.0.2.1 a 2 p 1 64 1 1 1 1\n-192.0.2.2 b 2 - 1 64 1 1 1 1\n",
         "Establishing\u2026",
         {{"+", "192.0.2.1", "a", "2", "p", "1", "64", "1", "1", "1", "1"},
          {"-", "192.0.2.2", "b", "2", "Netaddr", "1", "64", "1", "1", "1", "1"}}},
        {"nine pieces", kPeerHeading + "*192.0.2.1 a 2 u 1 64 1 1 1\n", "Initializing\u2026", {}},
        {"a letter as tally", kPeerHeading + "abc r 2 l 1 64 1 1 1 1\n", "Establishing\u2026",
         {{"a", "bc", "r", "2", "Local", "1", "64", "1", "1", "1", "1"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        view->PopulateNTPServerList(QString::fromUtf8(c.peers));
        EXPECT_EQ(view->NTPStatusField->text(), c.status);
        // A wrong count stops the test here, before Row reads cells that may not exist.
        ASSERT_EQ(view->NTPServerList->ListCount(), c.rows.size());
        for (int row = 0; row < c.rows.size(); ++row)
            EXPECT_EQ(Row(row), c.rows[row]);
    }
}

TEST_F(ClockViewTest, TheMapLinkOpensAppleOrWithOptionGoogle)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    TsReply r;
    // 12.5 and -3.25 are exact in binary, so the floats appear in the links without stray digits.
    r.latitude = 12.5f;
    r.longitude = -3.25f;
    // The polls that go on meanwhile find the same place.
    fake.Script("/get.cgi?req=ts", r.Bytes());
    view->ActivatePanel();
    Reply(r);
    QTest::mouseClick(view->ShowOnMapButton, Qt::LeftButton);
    ASSERT_EQ(ui.CountOf("url"), 1);
    EXPECT_EQ(ui.calls.last().text, "https://maps.apple.com/?ll=12.5,-3.25&q=12.5,-3.25");
    // Qt reports the Option key as Alt. The label follows the key some time later, so the click
    // waits until the label has changed.
    ui.modifiers = Qt::AltModifier;
    ASSERT_TRUE(waitUntil([&] { return view->ShowOnMapButton->text() == "Show in Google Maps"; }));
    QTest::mouseClick(view->ShowOnMapButton, Qt::LeftButton);
    ASSERT_EQ(ui.CountOf("url"), 2);
    EXPECT_EQ(ui.calls.last().text, "https://maps.google.com/maps?q=12.5,-3.25");
    // ScriptedUi::Instance() is shared, so the key is let go again at the end.
    ui.modifiers = Qt::NoModifier;
    ASSERT_TRUE(waitUntil([&] { return view->ShowOnMapButton->text() == "Show in Apple Maps"; }));
}

TEST_F(ClockViewTest, TheTriangleAndItsLabelOpenTheListAndRememberIt)
{
    ASSERT_TRUE(waitUntil([&] { return view->mPlacardSpacing == 12; }));
    EXPECT_FALSE(view->NTPServerTriangle->Value());
    EXPECT_FALSE(view->NTPServerList->isVisible());
    QTest::mouseClick(view->NTPServerLabel, Qt::LeftButton);
    EXPECT_TRUE(view->NTPServerTriangle->Value());
    EXPECT_TRUE(view->NTPServerList->isVisible());
    // With -1 as the default, a value that was not stored cannot pass for 0 or 1.
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("ShowNTPServerStatus", -1), 1);
    // A view opened afterwards starts open.
    auto *second = new ClockViewPanel;
    // No device is set here: a parent and Visible are enough for the panel to open, and the stored
    // 1 opens its list.
    second->setParent(host.get());
    second->Visible(true);
    ASSERT_TRUE(waitUntil([&] { return second->mPlacardSpacing == 12; }));
    EXPECT_TRUE(second->NTPServerTriangle->Value());
    EXPECT_TRUE(second->NTPServerList->isVisible());
    // Set by code, the triangle's value runs its action too.
    second->NTPServerTriangle->SetValue(false);
    EXPECT_FALSE(second->NTPServerList->isVisible());
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("ShowNTPServerStatus", -1), 0);
}

} // namespace
