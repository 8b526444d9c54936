/*
 * Drives the location settings page through its own controls and checks the config text it stores.
 * The position appears in two linked forms, decimal fields and degree, minute, second, remainder
 * and direction controls, and an edit to either one must reach the latitude and longitude numbers
 * and the other form. Most tests open a page on a small config, act on a control, then read the
 * page or the stored config. Loading a position must leave the page untouched, since an untouched
 * page stores nothing on Apply. The conversion from decimal degrees is also tested alone, without
 * a page.
 */
#include <QTest>

#include "SettingsPagesTesting.h"
#include "base/Numbers.h"
#include "controls/ModifierKeyDetector.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "editors/settings/LocationEditorPanel.h"
#include "libconfig/LibconfigOracle.h"

namespace {

using DMS = LocationEditorPanel::DMS;

class LocationSettingsTest : public SettingsPagesTesting::SettingsPageTest {
protected:
    LocationEditorPanel *OpenLocation(const QByteArray &cfg) { return Open<LocationEditorPanel>(cfg, true); }
    // Reads one coordinate's controls in the order of the DMS fields, so a result compares
    // directly with a converted value. Row n of the degree, minute and second menus stands for n,
    // and a menu with no selection gives -1. The remainder goes through a number, so leading zeros
    // are lost and an empty field reads as 0; tests that care about its digits must look at the
    // text.
    static QList<int64_t> Shown(SuperPopupMenu *d, SuperPopupMenu *m, SuperPopupMenu *s, SuperTextField *r,
                                SuperPopupMenu *dir)
    {
        return {d->itemIndex(), m->itemIndex(), s->itemIndex(), r->text().toLongLong(), dir->itemIndex()};
    }
};

TEST(LocationDMS, DecimalDegreesBecomeDegreesMinutesSecondsAndTenThousandths)
{
    struct Case {
        double value;
        DMS expected;
    };
    // The remainder is rounded, not cut: 0.5000344305555555 is 30 minutes and 0.12395 seconds,
    // giving 1240. Rounding carries upwards, so a third of a degree is 20 minutes and not
    // 19:59.9999, and 180.99999999 becomes 181 degrees exactly before the limit brings it to 180.
    // The limit holds the degrees alone, which is why 181.5 keeps its 30 minutes. The sign goes
    // only into the direction, 1 for negative, and the other parts stay positive.
    const Case cases[] = {
        {33.7489289, {33, 44, 56, 1440, 0}},
        {-84.3879929, {84, 23, 16, 7744, 1}},
        {0.25, {0, 15, 0, 0, 0}},
        {-33.5, {33, 30, 0, 0, 1}},
        {1.0 / 3.0, {0, 20, 0, 0, 0}},
        {0.5000344305555555, {0, 30, 0, 1240, 0}},
        {180.99999999, {180, 0, 0, 0, 0}},
        {181.5, {180, 30, 0, 0, 0}},
        {-1.0, {1, 0, 0, 0, 1}},
        {1e300, {180, 0, 0, 0, 0}},
        {-1e300, {180, 0, 0, 0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const DMS dms = LocationEditorPanel::DecimalToDMS(c.value);
        EXPECT_EQ(dms.degrees, c.expected.degrees);
        EXPECT_EQ(dms.minutes, c.expected.minutes);
        EXPECT_EQ(dms.seconds, c.expected.seconds);
        EXPECT_EQ(dms.remainder, c.expected.remainder);
        EXPECT_EQ(dms.direction, c.expected.direction);
    }
}

TEST_F(LocationSettingsTest, LoadedPositionShowsInBothForms)
{
    LocationEditorPanel *location =
        OpenLocation("astro = { latitude = 33.7489289; longitude = -84.3879929; offset = 5; };\n");
    EXPECT_EQ(Shown(location->LatDegreesMenu, location->LatMinutesMenu, location->LatSecondsMenu,
                    location->LatRemainderField, location->LatDirectionMenu),
              QList<int64_t>({33, 44, 56, 1440, 0}));
    EXPECT_EQ(location->LatRemainderField->text(), "1440");
    EXPECT_EQ(Shown(location->LonDegreesMenu, location->LonMinutesMenu, location->LonSecondsMenu,
                    location->LonRemainderField, location->LonDirectionMenu),
              QList<int64_t>({84, 23, 16, 7744, 1}));
    EXPECT_EQ(location->DecLatField->text(), "33.7489289");
    EXPECT_EQ(location->DecLonField->text(), "-84.3879929");
    EXPECT_FALSE(location->touched());
    // Compares the whole stored text, so even a rewrite with equal values would show up.
    const QByteArray before = StoredConfig();
    QTest::mouseClick(location->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(StoredConfig(), before) << "no edit, nothing stored";
}

TEST_F(LocationSettingsTest, MissingAndNonFiniteValuesShowAsMinusOne)
{
    // The first text has no position at all; in the second, 1e999 is too large for a double and
    // reads as infinite. Both must fall back to -1, shown as 1 degree with direction 1.
    for (const QByteArray &cfg : {QByteArray("name = \"x\";\n"), QByteArray("astro = { latitude = 1e999; longitude = -1e999; };\n")}) {
        SCOPED_TRACE(cfg.toStdString());
        LocationEditorPanel *location = OpenLocation(cfg);
        EXPECT_EQ(location->latitude, -1.0);
        EXPECT_EQ(location->longitude, -1.0);
        EXPECT_EQ(location->DecLatField->text(), "-1");
        EXPECT_EQ(Shown(location->LatDegreesMenu, location->LatMinutesMenu, location->LatSecondsMenu,
                        location->LatRemainderField, location->LatDirectionMenu),
                  QList<int64_t>({1, 0, 0, 0, 1}));
        EXPECT_FALSE(location->touched());
        // The page and editor belong to the fixture, so each pass removes its own before the next
        // one opens.
        delete page.data();
        delete editor.data();
    }
}

// The typed digits are read as what follows the decimal point of the seconds, not as a count of
// ten-thousandths: "5" is 56.5 seconds, while "0005" is 56.0005. An empty field adds nothing.
TEST_F(LocationSettingsTest, RemainderDigitsAreTheSecondsFraction)
{
    struct Case {
        const char *remainder;
        double latitude;
    };
    const Case cases[] = {
        {"5", 33 + 44.0 / 60 + 56.5 / 3600},
        {"0005", 33 + 44.0 / 60 + 56.0005 / 3600},
        {"", 33 + 44.0 / 60 + 56.0 / 3600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remainder);
        LocationEditorPanel *location =
            OpenLocation("astro = { latitude = 33.7489289; longitude = -84.3879929; };\n");
        Type(location->LatRemainderField, c.remainder);
        EXPECT_NEAR(location->latitude, c.latitude, 1e-12);
        EXPECT_EQ(location->DecLatField->text(), platform::NumberText(location->latitude));
        // The longitude is rebuilt from its controls, which hold only four decimals of a second.
        // 16.77444 seconds comes back as 16.7744, about 1e-8 degrees off, so the tolerance is
        // wider than for the latitude.
        EXPECT_NEAR(location->longitude, -84.3879929, 1e-7) << "both coordinates are worked out again";
        EXPECT_TRUE(location->touched());
        EXPECT_TRUE(location->ApplyButton->isEnabled());
        delete page.data();
        delete editor.data();
    }
}

TEST_F(LocationSettingsTest, DirectionAndDecimalEntryAndApplyWriteBothKeysAndDropTheOffset)
{
    // 10.5 and 20.25 are whole minutes, 30 and 15, so the rebuilt values can be compared exactly.
    LocationEditorPanel *location =
        OpenLocation("astro = { latitude = 10.5; longitude = 20.25; offset = 3; };\nname = \"x\";\n");
    Choose(location->LatDirectionMenu, 1);
    EXPECT_EQ(location->latitude, -10.5);
    EXPECT_EQ(location->DecLatField->text(), "-10.5");
    Type(location->DecLonField, "-0.1");
    EXPECT_EQ(location->DecLonField->text(), "-0.1") << "the field being typed in is left alone";
    // With 0 degrees the sign survives only in the direction menu: -0.1 is 6 minutes with
    // direction 1.
    EXPECT_EQ(Shown(location->LonDegreesMenu, location->LonMinutesMenu, location->LonSecondsMenu,
                    location->LonRemainderField, location->LonDirectionMenu),
              QList<int64_t>({0, 6, 0, 0, 1}));
    QTest::mouseClick(location->ApplyButton, Qt::LeftButton);
    const QByteArray stored = StoredConfig();
    LibConfig::Config read;
    ASSERT_TRUE(read.AddDataToConfig(stored));
    // The two readers separate path parts differently, this one with a comma and the libconfig one
    // with a dot.
    EXPECT_EQ(read.GetDoubleValue("astro,latitude", 0), -10.5);
    EXPECT_EQ(read.GetDoubleValue("astro,longitude", 0), -0.1) << "written in a form that reads back the same";
    EXPECT_TRUE(LibconfigOracle::LibconfigValueAt(stored, "astro.offset").isEmpty());
    EXPECT_FALSE(LibconfigOracle::LibconfigValueAt(stored, "astro.latitude").isEmpty()) << "libconfig reads it";
    // The expected value is read by the same reader from a one-line config, so the test doesn't
    // depend on how that reader writes out a string.
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(stored, "name"), LibconfigOracle::LibconfigValueAt("name = \"x\";", "name"));
}

// A key the field refuses marks the page changed, but the page would write what it wrote from the
// file: leaving it, or Apply, stores nothing, and the file keeps its offset and its own layout.
TEST_F(LocationSettingsTest, ARefusedKeyAloneStoresNothing)
{
    const QByteArray file = "astro = { latitude = 10.5; longitude = 20.25; offset = 3; };\nname = \"x\";\n";
    LocationEditorPanel *location = OpenLocation(file);
    const int beeps = ScriptedUi::Instance().beeps;
    location->DecLatField->setFocus();
    QTest::keyClick(location->DecLatField, Qt::Key_End);
    QTest::keyClick(location->DecLatField, Qt::Key_X);
    EXPECT_EQ(ScriptedUi::Instance().beeps, beeps + 1);
    EXPECT_EQ(location->DecLatField->text(), "10.5");
    // Must hold first: an untouched page stores nothing anyway, and the checks below would prove
    // nothing.
    ASSERT_TRUE(location->touched());
    location->NotifyPanelWillBecomeInactive();
    EXPECT_EQ(StoredConfig(), file);
    EXPECT_FALSE(location->touched());
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
}

TEST_F(LocationSettingsTest, AMenuWithoutASelectionKeepsThatPartOfTheCoordinate)
{
    LocationEditorPanel *location = OpenLocation("astro = { latitude = 10.5; longitude = 20.25; };\n");
    // A latitude over 90 degrees has no row in its degrees menu.
    Type(location->DecLatField, "95.5");
    EXPECT_EQ(location->LatDegreesMenu->itemIndex(), -1);
    // The missing degrees row must not be taken as -1. The 95 comes from the coordinate already
    // held, and 45 minutes make it 95.75.
    Choose(location->LatMinutesMenu, 45);
    EXPECT_DOUBLE_EQ(location->latitude, 95.75);
}

TEST_F(LocationSettingsTest, MapButtonOpensTheMapAtThePositionAndOptionSwitchesSite)
{
    LocationEditorPanel *location = OpenLocation("astro = { latitude = 33.5; longitude = -84.25; };\n");
    EXPECT_EQ(location->KeyDetector->interval(), 100);
    EXPECT_TRUE(location->KeyDetector->isActive());
    EXPECT_EQ(location->MapButton->text(), "Show in Apple Maps");
    QTest::mouseClick(location->MapButton, Qt::LeftButton);
    ScriptedUi::Instance().modifiers = Qt::AltModifier;
    // The detector looks at the modifier keys on a 100 ms timer, so the label follows a change
    // only after a tick. Waiting for it makes sure the page has seen the key before the click.
    ASSERT_TRUE(waitUntil([&] { return location->MapButton->text() == "Show in Google Maps"; }));
    QTest::mouseClick(location->MapButton, Qt::LeftButton);
    ScriptedUi::Instance().modifiers = Qt::NoModifier;
    ASSERT_TRUE(waitUntil([&] { return location->MapButton->text() == "Show in Apple Maps"; }));
    QTest::mouseClick(location->TimeAndDateSearchButton, Qt::LeftButton);
    QStringList urls;
    // Other kinds of calls are recorded in the same list, so only the opened addresses are kept,
    // in click order.
    for (const ScriptedUi::Call &call : ScriptedUi::Instance().calls)
        if (call.kind == "url")
            urls << call.text;
    // The same addresses as the system clock's map link opens.
    EXPECT_EQ(urls, QStringList({
                        "https://maps.apple.com/?ll=33.5,-84.25&q=33.5,-84.25",
                        "https://maps.google.com/maps?q=33.5,-84.25",
                        "https://www.timeanddate.com/worldclock/search.html",
                    }));
    EXPECT_EQ(location->TimeAndDateSearchButton->text(), "Search timeanddate.com");
}

} // namespace
