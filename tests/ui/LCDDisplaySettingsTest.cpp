/*
 * Drives the LCD settings page through its own controls and checks what the preview shows, which
 * requests reach the fake device and what Apply stores in the configuration text. Each test opens
 * the page on a short libconfig text, online unless it asks for offline, then types, chooses or
 * clicks. The page and its editor belong to the fixture, so a test that opens the page repeatedly
 * deletes both before the next opening. Online steps let the requests settle before the recorded
 * list is cleared, because a late one would otherwise be counted for the step that follows.
 */
#include <QLabel>
#include <QTest>

#include "SettingsPagesTesting.h"
#include "controls/LCDView.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "editors/settings/LCDDisplayEditorPanel.h"
#include "libconfig/LibconfigOracle.h"
#include "platform/Slider.h"

namespace {

class LCDDisplaySettingsTest : public SettingsPagesTesting::SettingsPageTest {
protected:
    // Online is the default, so sends can be observed; a test passes true when it is only about
    // conversion, storing or the absence of traffic.
    LCDDisplayEditorPanel *OpenLCD(const QByteArray &cfg, bool offline = false)
    {
        return Open<LCDDisplayEditorPanel>(cfg, offline);
    }
    // The view holds both rows in one string without a separator, so row 1 is the 40 characters
    // from index 40. Counting on that, a row must be padded to its full width or the next one
    // shifts.
    static QString Row(LCDView *view, int row) { return view->text().mid(row * 40, 40); }
};

TEST_F(LCDDisplaySettingsTest, PreviewRowsFollowTheStoredCornersAndShowingThePageSendsNothing)
{
    // The two texts differ only in the backlight key: a missing level must look exactly like a
    // stored 255, which is 100 percent.
    for (const QByteArray &lcdKeys : {QByteArray("top-left = 1; top-right = 2; bottom-left = 2; bottom-right = 2; "
                                                 "backlight = 255;"),
                                      QByteArray("top-left = 1; top-right = 2; bottom-left = 2; bottom-right = 2;")}) {
        SCOPED_TRACE(lcdKeys.toStdString());
        LCDDisplayEditorPanel *lcd = OpenLCD("lcd = { " + lcdKeys + " };\n");
        // The left item gets 16 columns and the right one 24, together 40. The short name is
        // padded to 16 so that the date starts in column 16.
        EXPECT_EQ(Row(lcd->LCDSample, 0), QString("Brevant 2").leftJustified(16) + "MMM DD, YYYY HH:MM:SS PM");
        // The same date is 24 characters long, so on the left it is cut to its first 16, "MMM DD,
        // YYYY HH:", while the right corner still shows it whole.
        EXPECT_EQ(Row(lcd->LCDSample, 1), QString("MMM DD, YYYY HH:MM:SS PM").left(16) + "MMM DD, YYYY HH:MM:SS PM");
        EXPECT_EQ(lcd->BrightnessSlider->Value(), 100);
        EXPECT_EQ(lcd->BrightnessField->text(), "100");
        EXPECT_FALSE(lcd->touched());
        EXPECT_FALSE(lcd->ApplyButton->isEnabled());
        // Shown again, as when the user comes back to the page.
        lcd->NotifyPanelDidBecomeActive();
        EXPECT_EQ(SettledTargets(), QList<QByteArray>()) << "showing the page changes nothing on the device";
        // Both go before the next pass opens the page on the other text, the page first and then
        // its editor.
        delete page.data();
        delete editor.data();
    }
}

// Percent and level convert to the nearest; the level goes to the device only when the user moves the
// brightness, and an unmoved brightness keeps the stored level, or its absence, on Apply.
TEST_F(LCDDisplaySettingsTest, BrightnessConvertsToTheNearestAndIsSentOnlyWhenMoved)
{
    struct Case {
        QByteArray cfg;
        const char *typed; // nullptr: only the load
        const char *shown;
        QByteArray sent;   // empty: nothing sent
        bool touched;
        QByteArray stored; // after Apply
    };
    // Worked through: 127 x 100 / 255 is 49.8 and shows 50, while 124 gives 48.6 and shows 49.
    // Back again, 50 percent is 127.5 and becomes 128, and 1 percent is 2.55 and becomes 3. Typing
    // 250 is held at 100. Typing "abc" reads as 0, which is still sent but equals the stored
    // level, so the page stays untouched. Without a stored level the page shows 100 and Apply adds
    // no key.
    const Case cases[] = {
        {"lcd = { backlight = 127; };\n", nullptr, "50", {}, false, "i:127"},
        {"lcd = { backlight = 124; };\n", nullptr, "49", {}, false, "i:124"},
        {"lcd = { backlight = 124; };\n", "50", "50", "/set.cgi?dst=lcd&backlight=128", true, "i:128"},
        {"lcd = { backlight = 255; };\n", "1", "1", "/set.cgi?dst=lcd&backlight=3", true, "i:3"},
        {"lcd = { backlight = 255; };\n", "49", "49", "/set.cgi?dst=lcd&backlight=125", true, "i:125"},
        {"lcd = { backlight = 200; };\n", "250", "100", "/set.cgi?dst=lcd&backlight=255", true, "i:255"},
        {"lcd = { backlight = 0; };\n", "abc", "0", "/set.cgi?dst=lcd&backlight=0", false, "i:0"},
        {"lcd = { top-left = 1; };\n", nullptr, "100", {}, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cfg.toStdString() + " typed " + (c.typed ? c.typed : "nothing"));
        LCDDisplayEditorPanel *lcd = OpenLCD(c.cfg);
        if (c.typed)
            Type(lcd->BrightnessField, c.typed);
        EXPECT_EQ(lcd->BrightnessField->text(), c.shown);
        EXPECT_EQ(QString::number(lcd->BrightnessSlider->Value()), c.shown);
        // Typing may send more than one request on the way to the final text, so only the last
        // target is compared. For an empty list value(-1) yields an empty array, which fails the
        // comparison instead of reading out of bounds.
        const QList<QByteArray> targets = SettledTargets();
        if (c.sent.isEmpty())
            EXPECT_EQ(targets, QList<QByteArray>());
        else
            EXPECT_EQ(targets.value(targets.size() - 1), c.sent);
        EXPECT_EQ(lcd->touched(), c.touched);
        // Apply with something else changed, so that the page stores.
        Choose(lcd->PopupMenuBR, "CPU Load");
        QTest::mouseClick(lcd->ApplyButton, Qt::LeftButton);
        EXPECT_EQ(LibconfigOracle::LibconfigValueAt(StoredConfig(), "lcd.backlight"), c.stored);
        EXPECT_FALSE(lcd->touched());
        delete page.data();
        delete editor.data();
        // The corner choice above sends a request too. It must be answered before the list is
        // cleared, or it could turn up among the targets of the next case.
        ASSERT_TRUE(Settled());
        fake.requests.clear();
    }
}

TEST_F(LCDDisplaySettingsTest, EveryPercentReadsBackAsTyped)
{
    // Offline, so a hundred and one rounds of typing and applying need no device.
    LCDDisplayEditorPanel *lcd = OpenLCD("lcd = { backlight = 255; };\n", true);
    for (int percent = 0; percent <= 100; ++percent) {
        SCOPED_TRACE(percent);
        // The page shows the percent before (100 at first), so each one typed is a change.
        Type(lcd->BrightnessField, QByteArray::number(percent).constData());
        QTest::mouseClick(lcd->ApplyButton, Qt::LeftButton);
        // The nearest level, worked out by hand: percent x 2.55 rounded, halves up.
        const int level = (percent * 255 + 50) / 100;
        // Integer arithmetic does the rounding: 50 gives (12750 + 50) / 100 = 128 and 1 gives 305
        // / 100 = 3. Neighbouring percents lie 2.55 levels apart, so no two share a level and each
        // can be read back exactly.
        ASSERT_EQ(LibconfigOracle::LibconfigValueAt(StoredConfig(), "lcd.backlight"), "i:" + QByteArray::number(level));
        // Opened again on what is stored.
        const QByteArray cfg = StoredConfig();
        delete page.data();
        delete editor.data();
        lcd = OpenLCD(cfg, true);
        EXPECT_EQ(lcd->BrightnessField->text(), QString::number(percent));
        EXPECT_EQ(lcd->BrightnessSlider->Value(), percent);
        EXPECT_FALSE(lcd->touched());
    }
}

TEST_F(LCDDisplaySettingsTest, MissingAndUnknownCornersShowNoSelectionStayUntouchedAndAreWrittenBackAsStored)
{
    // Covers both ways a corner can lack a menu row: the top right and bottom left hold codes that
    // no row carries, and the other two have no key.
    LCDDisplayEditorPanel *lcd = OpenLCD("lcd = { top-right = 10; bottom-left = -7; backlight = 255; };\n", true);
    for (SuperPopupMenu *menu : {lcd->PopupMenuTL, lcd->PopupMenuTR, lcd->PopupMenuBL, lcd->PopupMenuBR})
        EXPECT_EQ(menu->ListIndex(), -1) << menu->objectName().toStdString();
    // A corner without a known item previews as a single question mark at its outer edge: 1 + 38 +
    // 1 fills the 40 columns.
    EXPECT_EQ(Row(lcd->LCDSample, 0), "?" + QString(38, ' ') + "?");
    EXPECT_FALSE(lcd->touched()) << "nothing the user changed";
    EXPECT_FALSE(lcd->ApplyButton->isEnabled());

    // Changing one corner is what makes the page store, and with it the other three pass through
    // Apply and must come out as they went in.
    Choose(lcd->PopupMenuBR, "CPU Load");
    EXPECT_TRUE(lcd->touched());
    QTest::mouseClick(lcd->ApplyButton, Qt::LeftButton);
    const QByteArray stored = StoredConfig();
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(stored, "lcd.bottom-right"), "i:14");
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(stored, "lcd.top-right"), "i:10");
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(stored, "lcd.bottom-left"), "i:-7");
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(stored, "lcd.top-left"), "") << "missing stays missing";
}

TEST_F(LCDDisplaySettingsTest, ACornerChoiceIsSentAndPreviewedAndRevertSendsOnlyTheChangedCorners)
{
    LCDDisplayEditorPanel *lcd =
        OpenLCD("lcd = { top-left = 1; top-right = 16; bottom-left = 12; bottom-right = 0; backlight = 204; };\n");
    // The field number names the corner, 2 for the top right, and the id is the code that is also
    // stored in the configuration.
    Choose(lcd->PopupMenuTR, "IP Address");
    EXPECT_TRUE(Arrived("/set.cgi?dst=lcd&field=2&id=11"));
    EXPECT_TRUE(Row(lcd->LCDSample, 0).endsWith("IP: xx.xx.xx.xx"));
    EXPECT_TRUE(lcd->ApplyButton->isEnabled());
    Choose(lcd->PopupMenuTR, "Show Name");
    // Touched compares the present values with the stored ones and keeps no history: the top right
    // held 16, which is "Show Name", so choosing it again cancels the edit.
    EXPECT_FALSE(lcd->touched()) << "back at the stored item";
    Choose(lcd->PopupMenuTL, "Timecode");
    Choose(lcd->PopupMenuBL, "None");
    // Each request holds one of the device's few connections until it is answered.
    ASSERT_TRUE(Settled());
    Type(lcd->BrightnessField, "20");
    EXPECT_TRUE(Arrived("/set.cgi?dst=lcd&backlight=51"));
    ASSERT_TRUE(Settled());
    // From here on the list holds only what Revert sends.
    fake.requests.clear();
    QTest::mouseClick(lcd->RevertButton, Qt::LeftButton);
    const QList<QByteArray> targets = SettledTargets();
    // Top left, bottom left and backlight differ from the stored values. The top right is already
    // back at 16 and the bottom right was never changed, so neither is sent.
    EXPECT_EQ(targets.size(), 3);
    EXPECT_TRUE(targets.contains("/set.cgi?dst=lcd&field=1&id=1"));
    EXPECT_TRUE(targets.contains("/set.cgi?dst=lcd&field=3&id=12"));
    EXPECT_TRUE(targets.contains("/set.cgi?dst=lcd&backlight=204"));
    EXPECT_EQ(lcd->PopupMenuTL->itemIndex(), 1);
    EXPECT_FALSE(lcd->touched());
    EXPECT_FALSE(lcd->RevertButton->isEnabled());
}

TEST_F(LCDDisplaySettingsTest, AppliedValuesBecomeTheReference)
{
    LCDDisplayEditorPanel *lcd = OpenLCD("lcd = { top-left = 1; backlight = 255; };\n");
    Choose(lcd->PopupMenuTL, "CPU Load");
    QTest::mouseClick(lcd->ApplyButton, Qt::LeftButton);
    // Apply moves the reference that touched and Revert compare with, here from 1 to 14.
    EXPECT_EQ(lcd->mOriginalTL, 14);
    Choose(lcd->PopupMenuTL, "Device Name");
    EXPECT_TRUE(lcd->touched()) << "the value of the first load is now an edit";
    // The request for the edit has to arrive and settle before the list is cleared, so that the id
    // found afterwards can only come from Revert.
    ASSERT_TRUE(Arrived("/set.cgi?dst=lcd&field=1&id=1"));
    ASSERT_TRUE(Settled());
    fake.requests.clear();
    QTest::mouseClick(lcd->RevertButton, Qt::LeftButton);
    EXPECT_TRUE(SettledTargets().contains("/set.cgi?dst=lcd&field=1&id=14")) << "the device gets what the file holds";
    EXPECT_EQ(lcd->PopupMenuTL->itemIndex(), 14);
}

TEST_F(LCDDisplaySettingsTest, AStatusSwitchesToTheLiveDisplay)
{
    LCDDisplayEditorPanel *lcd = OpenLCD("lcd = { top-left = 1; };\n");
    EXPECT_EQ(lcd->LCDSampleLabel->text(), "Sample Display:");
    // Two rows padded to 40 characters each, the same 80-character form that the preview uses.
    const QByteArray screen = QByteArray("Rack").leftJustified(40, ' ') + QByteArray("Show: Demo").leftJustified(40, ' ');
    Brevant::SystemStatus status = EditorWindowTesting::Status();
    status.setLcdData(screen);
    lcd->SystemStatusChanged(status, true);
    EXPECT_EQ(lcd->LCDSampleLabel->text(), "Live Display:");
    EXPECT_EQ(lcd->LCDSample->text(), QString::fromLatin1(screen));
    EXPECT_EQ(lcd->LCDSample->text().size(), 80);
    // The choice still goes to the device, but once a status has arrived the preview no longer
    // composes its text from the menus.
    Choose(lcd->PopupMenuTL, "Show Name");
    EXPECT_EQ(lcd->LCDSample->text(), QString::fromLatin1(screen)) << "the live text stays until the next status";
    EXPECT_TRUE(Arrived("/set.cgi?dst=lcd&field=1&id=16"));
}

TEST_F(LCDDisplaySettingsTest, OfflineSendsNothingAndStoresInTheProject)
{
    LCDDisplayEditorPanel *lcd = OpenLCD("lcd = { top-left = 1; backlight = 255; };\n", true);
    Choose(lcd->PopupMenuTL, "Show Directory");
    QTest::mouseClick(lcd->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(StoredConfig(), "lcd.top-left"), "i:15");
    // Checked after Apply, so it covers both the corner choice and the storing.
    EXPECT_TRUE(SettledTargets().isEmpty());
    EXPECT_EQ(lcd->LCDSampleLabel->text(), "Sample Display:");
}

} // namespace
