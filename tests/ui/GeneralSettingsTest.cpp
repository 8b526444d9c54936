/*
 * Drives the general settings page with clicks and keys, then checks what its sections show, what
 * ends up in the stored show.cfg and which requests reach the fake device. A test opens the page
 * on a literal config text, picks a row of SettingListBox and works on the section that mPanel
 * then holds. Edits in a section raise the touched flag of the page, which goes along with Apply
 * and Revert. Waiting for the device to settle before fake.requests is cleared keeps late requests
 * out of the next step's count. ScriptedUi is a single instance, so some tests reset it or compare
 * with an earlier count.
 */
#include <QHash>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "Pixels.h"
#include "SettingsPagesTesting.h"
#include "UserChoices.h"
#include "controls/ColorPropertyButton.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperRadioButton.h"
#include "controls/SuperTextField.h"
#include "editors/settings/AudioEditorPanel.h"
#include "editors/settings/GeneralEditorPanel.h"
#include "editors/settings/IndicatorsSettingsPanel.h"
#include "editors/settings/KelscriptSettingsPanel.h"
#include "editors/settings/TimecodeSettingsPanel.h"
#include "editors/settings/WebSettingsPanel.h"
#include "libconfig/LibconfigOracle.h"
#include "panels/EditorPanelScrollContainer.h"
#include "platform/Colors.h"
#include "platform/Pictures.h"
#include "platform/Slider.h"

namespace {

// The order is that of the rows in the list: Choose turns a name into a row number by its position
// here, and the icon test lists its pictures in the same order. A new section has to go in at the
// same place in each.
const QStringList kGeneralRows = {"Audio", "Kelscript", "Indicators", "Timecode", "Web"};

// Fixture that adds to the shared page fixture the two steps these tests start with: opening the
// general page and choosing one of its sections.
class GeneralSettingsTest : public SettingsPagesTesting::SettingsPageTest {
protected:
    // Pass offline = true for tests that look only at the page and the file; the default is for
    // those that watch requests arrive at the fake device.
    GeneralEditorPanel *OpenGeneral(const QByteArray &cfg, bool offline = false)
    {
        return Open<GeneralEditorPanel>(cfg, offline);
    }
    // The caller names the section class it expects. The result is null when the click left no
    // section or one of another class, so callers assert it before use.
    template <class Section> Section *Choose(GeneralEditorPanel *general, const QString &row)
    {
        // A name that is not in kGeneralRows gives -1 here, which is no row; the spelling and case
        // must match the list exactly.
        ClickRow(general->SettingListBox, int(kGeneralRows.indexOf(row)));
        return qobject_cast<Section *>(general->mPanel.data());
    }
};

TEST_F(GeneralSettingsTest, LoadedPageListsFiveSectionsNoneChosen)
{
    GeneralEditorPanel *general = OpenGeneral("name = \"Demo\";\n");
    ASSERT_EQ(general->SettingListBox->ListCount(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(general->SettingListBox->Cell(row, 0), kGeneralRows[row]);
    // -1 means no selection, so the page opens without building a section: mPanel is still null
    // and there is nothing to apply or revert.
    EXPECT_EQ(general->SettingListBox->ListIndex(), -1);
    EXPECT_FALSE(general->mPanel);
    EXPECT_FALSE(general->ApplyButton->isEnabled());
    EXPECT_FALSE(general->RevertButton->isEnabled());
    for (const QString &name : kGeneralRows) {
        // GetPanelForRow hands back a new panel that the caller owns, hence the unique_ptr. The
        // upper-case name shows that the lookup ignores case.
        std::unique_ptr<QVEditorPanel> section(GeneralEditorPanel::GetPanelForRow(name.toUpper()));
        EXPECT_TRUE(section) << name.toStdString();
    }
    // An unknown name gives null, not a default section.
    EXPECT_EQ(GeneralEditorPanel::GetPanelForRow("Other"), nullptr);
}

TEST_F(GeneralSettingsTest, AnotherRowWhileTouchedStoresTheLeftSectionOnceBeforeTheNextShows)
{
    GeneralEditorPanel *general = OpenGeneral("audio = { volume = 40; };\nname = \"Demo\";\n", true);
    // Held by QPointer because choosing another row may delete this section; the pointer then
    // turns null and can still be tested further down.
    QPointer<AudioEditorPanel> audio = Choose<AudioEditorPanel>(general, "Audio");
    ASSERT_TRUE(audio);
    EXPECT_FALSE(general->touched());
    audio->VolumeField->setFocus();
    // Selecting the old text first makes the typed digits replace it. Without this, 65 would be
    // added to the loaded 40.
    audio->VolumeField->selectAll();
    QTest::keyClicks(audio->VolumeField, "65");
    EXPECT_TRUE(general->touched());
    EXPECT_TRUE(general->ApplyButton->isEnabled());

    // What the next section sees is the file as just stored.
    int stores = 0;
    QByteArray storedWhenShown;
    // The touched flag falling to false stands for one store here. Connected only after the
    // typing, so the count covers just the change of section.
    QObject::connect(general, &QVEditorPanel::TouchedChanged, general, [&](bool value) {
        if (!value)
            ++stores;
    });
    // The click on the other row is itself what stores the pending volume; Apply is never pressed
    // in this test.
    auto *kelscript = Choose<KelscriptSettingsPanel>(general, "Kelscript");
    ASSERT_TRUE(kelscript);
    EXPECT_EQ(stores, 1);
    EXPECT_FALSE(general->touched());
    // Either outcome is accepted for the section that was left: already deleted, or still alive
    // but hidden.
    EXPECT_TRUE(!audio || !audio->isVisible());
    // The letter before the colon gives the kind of the value, so this also fails if the volume
    // were stored as a string instead of an integer.
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(StoredConfig(), "audio.volume"), "i:65");
    // The expected value comes from the same function run on a fresh text, so the encoding of
    // strings need not be spelled out. It shows that storing one section keeps the settings
    // outside it.
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(StoredConfig(), "name"),
              LibconfigOracle::LibconfigValueAt("name = \"Demo\";", "name"));

    // Untouched: choosing stores nothing.
    const QByteArray before = StoredConfig();
    Choose<WebSettingsPanel>(general, "Web");
    EXPECT_EQ(stores, 1);
    // Compares the whole file byte for byte, so a rewrite with the same values but another layout
    // would be caught too.
    EXPECT_EQ(StoredConfig(), before);

    // Choosing Audio again gives a new section with what was applied.
    auto *again = Choose<AudioEditorPanel>(general, "Audio");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->VolumeSlider->Value(), 65);
}

TEST_F(GeneralSettingsTest, RevertRunsTheSectionsRevertFirstThenShowsTheStoredValues)
{
    GeneralEditorPanel *general = OpenGeneral("smpte = { skipEnable = 1; skipSeconds = 300; };\n");
    auto *timecode = Choose<TimecodeSettingsPanel>(general, "Timecode");
    ASSERT_TRUE(timecode);
    timecode->PlaybackSkipField->setFocus();
    timecode->PlaybackSkipField->selectAll();
    QTest::keyClicks(timecode->PlaybackSkipField, "45");
    EXPECT_TRUE(general->touched());
    // The keys may cause more than one command, so this waits for the one with the complete
    // number, not for the first to arrive.
    ASSERT_TRUE(ArrivedCommand("\"smpte.skipSeconds\" = 45"));
    // Must come before the clear: a command still on its way would otherwise land among those
    // counted for Revert.
    ASSERT_TRUE(Settled());
    fake.requests.clear();
    QTest::mouseClick(general->RevertButton, Qt::LeftButton);
    EXPECT_FALSE(general->touched());
    EXPECT_FALSE(general->ApplyButton->isEnabled());
    EXPECT_FALSE(general->RevertButton->isEnabled());
    // The same section object is read after Revert, which is valid because Revert refills it in
    // place and does not replace it.
    EXPECT_EQ(timecode->PlaybackSkipField->text(), "300");
    EXPECT_EQ(general->SettingListBox->ListIndex(), -1) << "the list is rebuilt without a selection";
    EXPECT_EQ(general->mPanel.data(), static_cast<QVEditorPanel *>(timecode)) << "the section stays";
    // The section's own revert told the device the stored value.
    const QList<QByteArray> targets = SettledTargets();
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(Command(targets[0]), "\"smpte.skipSeconds\" = 300");
}

TEST_F(GeneralSettingsTest, SelectedRowIsGreyAndEachRowShowsItsIconAtFourTwo)
{
    GeneralEditorPanel *general = OpenGeneral("name = \"Demo\";\n", true);
    ASSERT_TRUE(Choose<KelscriptSettingsPanel>(general, "Kelscript"));
    // Grabs the viewport, not the whole widget, so the coordinates below start at the top left of
    // the first row, without any frame. Rows are 20 pixels high: row 1 covers y 20 to 39 and is
    // probed at 30.
    const QImage list = general->SettingListBox->viewport()->grab().toImage();
    // Row 1 selected: its right part is the selection grey; row 0's is not.
    EXPECT_EQ(Pixels::Rgb(list, 110, 20 + 10), 0xAAAAAAu);
    EXPECT_NE(Pixels::Rgb(list, 110, 10), 0xAAAAAAu);
    // Each row's icon lies at 4,2 of its cell.
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        // The names follow the row order of kGeneralRows, so the row number picks both the cell
        // and its picture.
        const QImage icon = platform::Pictures::Named(
            QStringList{"Nav_Setting_Audio", "Nav_Setting_Kelscript", "Nav_Setting_Indicator", "Nav_Setting_Timecode",
                        "Nav_Setting_Web"}[row]);
        ASSERT_FALSE(icon.isNull());
        // The tile's own colour: the colour most of its opaque pixels have.
        QHash<QRgb, int> colours;
        // Only fully opaque pixels count, since partly transparent ones take on some of the
        // background when drawn and would not be found again in the grab. The mask drops the alpha
        // byte so that the colour can be compared as plain RGB.
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (qAlpha(icon.pixel(x, y)) == 255)
                    ++colours[icon.pixel(x, y) & 0xFFFFFF];
        // Starting at 0 is harmless: if black does not occur, value(0) is 0 and the first colour
        // met takes its place.
        QRgb body = 0;
        for (auto it = colours.begin(); it != colours.end(); ++it)
            if (it.value() > colours.value(body))
                body = it.key();
        // Without a lower bound, a picture with no opaque pixels would give 0 on both sides and
        // the comparisons below would prove nothing.
        ASSERT_GT(colours.value(body), 20);
        // For row 3 the cell starts at y 60 and the icon at x 4, y 62. The cell is only 30 pixels
        // wide, enough for the icon without the rest of the row.
        const QRect cell(0, row * 20, 30, 20);
        const QRect placed(4, row * 20 + 2, icon.width(), icon.height());
        // This finds all pixels of that colour at the expected place. The same count over the
        // whole cell then shows that no further ones lie beside it.
        EXPECT_EQ(Pixels::Count(list, placed, body), colours.value(body));
        EXPECT_EQ(Pixels::Count(list, cell, body), colours.value(body)) << "nothing of it outside 4,2";
    }
}

// One table of show.cfg texts: what each section shows, and whether the page is touched. A value the
// section shows otherwise than the file holds it (pinned, completed, a default) is the section's own
// doing, not the user's: Apply stores nothing of it.
TEST_F(GeneralSettingsTest, SectionsReadTheirKeysAndStoreNothingTheUserDidNotChange)
{
    // For Timecode, shown holds two parts: the checkbox as 1 or 0, then the seconds, as in "1
    // 300". For the others it is the text of the one value.
    struct Case {
        const char *row;
        QByteArray cfg;
        const char *shown;     // the section's value as shown
        bool touched;          // right after the load
    };
    // The cases cover a missing key, a value within range and values the section has to alter.
    // Volume 150 is limited to 100 and -5 to 0; "10.0.5" gets a last part of 0; 300 in an address
    // becomes 300 - 256 = 44. Not every difference touches the page: "ANY" shown as "any" and
    // "abc" shown as 0 leave it untouched.
    const Case cases[] = {
        {"Audio", "name = \"x\";\n", "90", false},
        {"Audio", "audio = { volume = 150; };\n", "100", true},
        {"Audio", "audio = { volume = -5; };\n", "0", true},
        {"Kelscript", "name = \"x\";\n", "any", false},
        {"Kelscript", "kelscript = { udpReceive = \"ANY\"; };\n", "any", false},
        {"Kelscript", "kelscript = { udpReceive = \"\"; };\n", "", false},
        {"Kelscript", "kelscript = { udpReceive = \"10.0.0.5\"; };\n", "10.0.0.5", false},
        {"Kelscript", "kelscript = { udpReceive = \"10.0.5\"; };\n", "10.0.5.0", true},
        {"Kelscript", "kelscript = { udpReceive = \"192.168.1.300\"; };\n", "192.168.1.44", true},
        {"Timecode", "name = \"x\";\n", "1 300", false},
        {"Timecode", "smpte = { skipEnable = 1; skipSeconds = \"abc\"; };\n", "1 0", false},
        {"Timecode", "smpte = { skipEnable = 1; skipSeconds = 100000; };\n", "1 86400", true},
        {"Timecode", "smpte = { skipEnable = 2; skipSeconds = 120; };\n", "1 120", true},
        {"Timecode", "smpte = { skipEnable = 0; skipSeconds = -5; };\n", "0 0", true},
        {"Web", "name = \"x\";\n", "", false},
        {"Web", "web = { corsOrigin = \"*\"; };\n", "*", false},
        {"Web", "web = { corsOrigin = \" http://a.example \"; };\n", " http://a.example ", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.row) + ": " + c.cfg.toStdString());
        // Opened offline, as only the display, the flag and the file matter here.
        GeneralEditorPanel *general = OpenGeneral(c.cfg, true);
        QVEditorPanel *section = nullptr;
        QString shown;
        if (QLatin1String(c.row) == "Audio") {
            auto *audio = Choose<AudioEditorPanel>(general, c.row);
            ASSERT_TRUE(audio);
            section = audio;
            shown = audio->VolumeField->text();
            // Slider and field show the same volume and must agree after limiting as well: for 150
            // both give 100.
            EXPECT_EQ(QString::number(audio->VolumeSlider->Value()), shown);
        } else if (QLatin1String(c.row) == "Kelscript") {
            auto *kelscript = Choose<KelscriptSettingsPanel>(general, c.row);
            ASSERT_TRUE(kelscript);
            section = kelscript;
            shown = kelscript->ViewUDP();
            // The address field is enabled exactly when the address choice is selected, whichever
            // value was loaded.
            EXPECT_EQ(kelscript->UDPIPField->isEnabled(), kelscript->UDPIPRadio->selected());
        } else if (QLatin1String(c.row) == "Timecode") {
            auto *timecode = Choose<TimecodeSettingsPanel>(general, c.row);
            ASSERT_TRUE(timecode);
            section = timecode;
            shown = QString("%1 %2").arg(timecode->PlaybackSkipCheckbox->selected() ? 1 : 0)
                        .arg(timecode->PlaybackSkipField->text());
            EXPECT_EQ(timecode->PlaybackSkipField->isEnabled(), timecode->PlaybackSkipCheckbox->selected());
        } else {
            auto *web = Choose<WebSettingsPanel>(general, c.row);
            ASSERT_TRUE(web);
            section = web;
            shown = web->ViewCORS();
        }
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(general->touched(), c.touched);
        EXPECT_FALSE(section->touched()) << "a section sets the page's flag, never its own";
        const QByteArray before = StoredConfig();
        // The touched cases matter most here: with volume 150 the page shows 100, and Apply clears
        // the flag while the file still says 150.
        QTest::mouseClick(general->ApplyButton, Qt::LeftButton);
        EXPECT_EQ(StoredConfig(), before);
        EXPECT_FALSE(general->touched());
        // Each round opens a new page and editor within the same test, so those of this round are
        // removed by hand. Pointers into them must not be used past this point.
        delete page.data();
        delete editor.data();
    }
}

// A show.cfg whose section key holds a setting of another kind cannot take the section's value:
// Apply stores nothing, keeps the page changed, and says so once.
TEST_F(GeneralSettingsTest, AValueTheFileRefusesStoresNothingAndIsToldOnce)
{
    // The key is written with a comma between section and setting, the form in which the message
    // quotes it, unlike the dotted paths used to read the stored file.
    struct Case {
        const char *row;
        QByteArray cfg;
        const char *key;
    };
    // Each section name holds something other than a group: an integer, a string, a list and an
    // array. None of them can have a named member, so there is nowhere to put the new value.
    const Case cases[] = {
        {"Audio", "audio = 5;\n", "audio,volume"},
        {"Kelscript", "kelscript = \"any\";\n", "kelscript,udpReceive"},
        {"Timecode", "smpte = ( 1, 2 );\n", "smpte,skipEnable"},
        {"Web", "web = [ 1, 2 ];\n", "web,corsOrigin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.row) + ": " + c.cfg.toStdString());
        ScriptedUi &ui = ScriptedUi::Instance();
        // The instance outlives a round, so messages from the round before would satisfy the waits
        // below and shift first() to an old one.
        ui.Reset();
        GeneralEditorPanel *general = OpenGeneral(c.cfg, true);
        if (QLatin1String(c.row) == "Audio") {
            auto *audio = Choose<AudioEditorPanel>(general, c.row);
            ASSERT_TRUE(audio);
            audio->VolumeField->setFocus();
            audio->VolumeField->selectAll();
            QTest::keyClicks(audio->VolumeField, "75");
        } else if (QLatin1String(c.row) == "Kelscript") {
            auto *kelscript = Choose<KelscriptSettingsPanel>(general, c.row);
            ASSERT_TRUE(kelscript);
            // The value shown from the unusable setting does not matter; the click only has to
            // make a change. The assertion on touched further down confirms that it did.
            QTest::mouseClick(kelscript->UDPLocalRadio, Qt::LeftButton);
        } else if (QLatin1String(c.row) == "Timecode") {
            auto *timecode = Choose<TimecodeSettingsPanel>(general, c.row);
            ASSERT_TRUE(timecode);
            QTest::mouseClick(timecode->PlaybackSkipCheckbox, Qt::LeftButton);
        } else {
            auto *web = Choose<WebSettingsPanel>(general, c.row);
            ASSERT_TRUE(web);
            QTest::mouseClick(web->CORSAllRadio, Qt::LeftButton);
        }
        // Without a pending edit there would be nothing for Apply to refuse, and an unchanged file
        // would prove nothing.
        ASSERT_TRUE(general->touched());
        const QByteArray before = StoredConfig();
        // Taken in addition to the file because Apply could fail after it had already changed the
        // config held in memory. Such a half-made change would not show in the stored bytes.
        const QByteArray tree = general->config->StringValue(0);
        QTest::mouseClick(general->ApplyButton, Qt::LeftButton);
        // Waits instead of reading at once, so the message need not be there yet when the click
        // returns.
        ASSERT_TRUE(waitUntil([&] { return !ui.messages.isEmpty(); }));
        EXPECT_EQ(ui.messages.first().message, "The change could not be made.");
        EXPECT_TRUE(ui.messages.first().explanation.contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.key))))
            << ui.messages.first().explanation.toStdString();
        EXPECT_EQ(StoredConfig(), before) << "nothing stored";
        EXPECT_TRUE(general->touched()) << "the edit is still pending";
        EXPECT_EQ(general->config->StringValue(0), tree) << "the tree as it was before Apply";
        // A second Apply is refused the same way: told again, once.
        QTest::mouseClick(general->ApplyButton, Qt::LeftButton);
        // Two messages after two clicks: the refusal is reported for each Apply, and the pending
        // edit is still there to be tried again.
        ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 2; }));
        EXPECT_EQ(StoredConfig(), before);
        delete page.data();
        delete editor.data();
    }
}

// Each key moves the volume; one typed while the last volume sent is unanswered waits for it, and only
// the latest waits, so the device ends at what was typed last.
TEST_F(GeneralSettingsTest, AudioTypedDigitsLeaveTheDeviceAtTheLastAndApplyTakesTheAppliedVolumeAsReference)
{
    GeneralEditorPanel *general = OpenGeneral("audio = { volume = 40; };\n");
    auto *audio = Choose<AudioEditorPanel>(general, "Audio");
    ASSERT_TRUE(audio);
    EXPECT_EQ(SettledTargets(), QList<QByteArray>()) << "showing the section sends nothing";
    audio->VolumeField->setFocus();
    audio->VolumeField->selectAll();
    // Deleting the selected text leaves an empty entry, which the field turns into 0 and the
    // section sends as a volume of its own.
    QTest::keyClick(audio->VolumeField, Qt::Key_Backspace);
    EXPECT_EQ(audio->VolumeField->text(), "0");
    audio->VolumeField->selectAll();
    QTest::keyClicks(audio->VolumeField, "75");
    EXPECT_EQ(audio->VolumeSlider->Value(), 75);
    // Waits for the final volume before anything is listed, as it may have been held back behind
    // an earlier request.
    EXPECT_TRUE(Arrived("/set.cgi?dst=audio&volume=75"));
    ASSERT_TRUE(Settled());
    const QList<QByteArray> typed = fake.Targets();
    ASSERT_FALSE(typed.isEmpty());
    // Only the first and last requests are fixed. If volume 0 is still unanswered when 7 is typed,
    // 7 waits and is replaced by 75, so it is never sent; if the answer is quick, 7 goes out as
    // well.
    EXPECT_EQ(typed.first(), "/set.cgi?dst=audio&volume=0");
    EXPECT_EQ(typed.last(), "/set.cgi?dst=audio&volume=75");
    fake.requests.clear();
    QTest::mouseClick(general->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(StoredConfig(), "audio.volume"), "i:75");
    // This is the volume that edits are compared with. Apply has to move it from 40 to 75, or the
    // next steps would judge changes against the value of the first load.
    EXPECT_EQ(audio->mOriginalVolume, 75);
    // Back to the value of the first load is now an edit, and Revert returns to what was applied.
    audio->VolumeField->selectAll();
    // If the reference were still 40, this entry would count as unchanged and the page would stay
    // untouched.
    QTest::keyClicks(audio->VolumeField, "40");
    EXPECT_TRUE(general->touched());
    QTest::mouseClick(general->RevertButton, Qt::LeftButton);
    EXPECT_EQ(audio->VolumeSlider->Value(), 75);
    const QList<QByteArray> targets = SettledTargets();
    EXPECT_TRUE(targets.contains("/exe.cgi?usr=-1&cmd=LOAD+CONFIG")) << "Apply made the device reload";
    EXPECT_EQ(targets.count("/set.cgi?dst=audio&volume=75"), 1)
        << "Apply sends no volume, nor does the reload that follows Revert; Revert sends it";
}

// A key that takes the volume past 100 leaves 100 in the field, with a beep, and sends that volume
// once, as any other key sends the volume it leaves. Each key's sends end before the next key.
TEST_F(GeneralSettingsTest, AudioTypedPastTheTopSendsTheTopOncePerKey)
{
    GeneralEditorPanel *general = OpenGeneral("audio = { volume = 40; };\n");
    auto *audio = Choose<AudioEditorPanel>(general, "Audio");
    ASSERT_TRUE(audio);
    audio->VolumeField->setFocus();
    audio->VolumeField->selectAll();
    // Remembers the count so far, so that beeps from before the typing do not enter the result.
    const int beeps = ScriptedUi::Instance().beeps;
    QList<QByteArray> sent;
    for (const char *key : {"1", "5", "0", "7"}) {
        // Clearing here and waiting for SettledTargets below gives each key its own list. Without
        // the wait, a volume could be held back or replaced by the next one, and the count per key
        // would depend on timing.
        fake.requests.clear();
        QTest::keyClicks(audio->VolumeField, key);
        const QList<QByteArray> targets = SettledTargets();
        for (const QByteArray &target : targets)
            sent << key + QByteArray(" ") + target;
    }
    EXPECT_EQ(audio->VolumeField->text(), "100");
    EXPECT_EQ(audio->VolumeSlider->Value(), 100);
    // Going by the keys: 1 gives 1, 5 gives 15, 0 would give 150 and is cut to 100, and 7 would
    // give 1007 and is cut again. Only the last two beep.
    EXPECT_EQ(ScriptedUi::Instance().beeps - beeps, 2);
    // The 7 leaves the volume at 100 as before, yet it is still sent: sending follows the key, not
    // a change in value.
    EXPECT_EQ(sent, (QList<QByteArray>{"1 /set.cgi?dst=audio&volume=1", "5 /set.cgi?dst=audio&volume=15",
                                       "0 /set.cgi?dst=audio&volume=100", "7 /set.cgi?dst=audio&volume=100"}));
}

TEST_F(GeneralSettingsTest, SliderReportsOnlyTheUsersChangeOnce)
{
    GeneralEditorPanel *general = OpenGeneral("audio = { volume = 50; };\n");
    auto *audio = Choose<AudioEditorPanel>(general, "Audio");
    ASSERT_TRUE(audio);
    int reports = 0;
    QObject::connect(audio->VolumeSlider, &platform::Slider::ValueChanged, audio, [&] { ++reports; });
    // Moves the slider off the loaded 50 without the user, so that the key press below has a way
    // back to 50.
    audio->VolumeSlider->SetValue(30);
    EXPECT_EQ(reports, 0) << "a value set in code raises nothing";
    audio->VolumeSlider->setFocus();
    QTest::keyClick(audio->VolumeSlider, Qt::Key_PageUp);
    EXPECT_EQ(reports, 1);
    // One page step is 20, from 30 to 50. The field follows the slider, and as 50 is the loaded
    // volume no edit is pending.
    EXPECT_EQ(audio->VolumeField->text(), "50");
    EXPECT_FALSE(general->touched()) << "back at the loaded volume";
    const QList<QByteArray> targets = SettledTargets();
    EXPECT_EQ(targets.count("/set.cgi?dst=audio&volume=50"), 1) << "the one key; the load sends none";
    // The value set in code must not reach the device either, just as it raises no signal.
    EXPECT_FALSE(targets.contains("/set.cgi?dst=audio&volume=30"));
}

TEST_F(GeneralSettingsTest, KelscriptAddressIsNormalisedWhenTheFieldIsLeftAndPicksEmptyIt)
{
    GeneralEditorPanel *general = OpenGeneral("kelscript = { udpReceive = \"local\"; };\n");
    auto *kelscript = Choose<KelscriptSettingsPanel>(general, "Kelscript");
    ASSERT_TRUE(kelscript);
    EXPECT_TRUE(kelscript->UDPLocalRadio->selected());
    // Choosing the address option is already an edit before any digit is typed, because the loaded
    // value was "local".
    QTest::mouseClick(kelscript->UDPIPRadio, Qt::LeftButton);
    EXPECT_TRUE(kelscript->UDPIPField->isEnabled());
    EXPECT_TRUE(general->touched());
    QTest::keyClicks(kelscript->UDPIPField, "192.168.1.020");
    EXPECT_EQ(kelscript->UDPIPField->text(), "192.168.1.020") << "kept as typed while it has the focus";
    // Moving the focus away is what triggers the clean-up. The part 020 is read as decimal and
    // becomes 20; read as octal it would be 16.
    kelscript->UDPAnyRadio->setFocus();
    EXPECT_EQ(kelscript->UDPIPField->text(), "192.168.1.20");
    // Returning to the loaded choice clears the flag even though an address was typed in between,
    // because the page compares values and does not remember that an edit took place.
    QTest::mouseClick(kelscript->UDPLocalRadio, Qt::LeftButton);
    EXPECT_FALSE(general->touched());
    EXPECT_TRUE(kelscript->UDPIPField->text().isEmpty());
    EXPECT_FALSE(kelscript->UDPIPField->isEnabled());
    QTest::mouseClick(kelscript->UDPDisabledRadio, Qt::LeftButton);
    QTest::mouseClick(general->ApplyButton, Qt::LeftButton);
    // Disabled is stored as an empty string, so nothing follows the prefix. The key has to be
    // there: a file without it is shown as "any", not as disabled.
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(StoredConfig(), "kelscript.udpReceive"), "s:");
}

TEST_F(GeneralSettingsTest, TimecodeEditsSendTheSkipCommandAndLoadingSendsNone)
{
    // The seconds are kept in the file although skipping is off, so the field shows 120 while
    // disabled and has a value ready when skipping is turned on.
    GeneralEditorPanel *general = OpenGeneral("smpte = { skipEnable = 0; skipSeconds = 120; };\n");
    auto *timecode = Choose<TimecodeSettingsPanel>(general, "Timecode");
    ASSERT_TRUE(timecode);
    EXPECT_FALSE(timecode->PlaybackSkipCheckbox->selected());
    EXPECT_FALSE(timecode->PlaybackSkipField->isEnabled());
    EXPECT_EQ(timecode->PlaybackSkipField->text(), "120");
    EXPECT_TRUE(SettledTargets().isEmpty()) << "showing the section sends nothing";
    ASSERT_TRUE(Settled());
    fake.requests.clear();

    // Turning skipping on sends the seconds that the field already holds, without any typing.
    QTest::mouseClick(timecode->PlaybackSkipCheckbox, Qt::LeftButton);
    EXPECT_TRUE(general->touched());
    QList<QByteArray> targets = SettledTargets();
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(Command(targets[0]), "\"smpte.skipSeconds\" = 120");
    ASSERT_TRUE(Settled());
    fake.requests.clear();

    // Back at the loaded state, so the flag falls, but the device still has to be told because the
    // click before had set it to 120.
    QTest::mouseClick(timecode->PlaybackSkipCheckbox, Qt::LeftButton);
    EXPECT_FALSE(general->touched());
    targets = SettledTargets();
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(Command(targets[0]), "\"smpte.skipSeconds\" = 0") << "skipping off sends 0";
    ASSERT_TRUE(Settled());
    // Each click gets an empty list to start from, so that a size of 1 means one command for that
    // click alone.
    fake.requests.clear();

    QTest::mouseClick(timecode->PlaybackSkipCheckbox, Qt::LeftButton);
    timecode->PlaybackSkipField->setFocus();
    timecode->PlaybackSkipField->selectAll();
    QTest::keyClicks(timecode->PlaybackSkipField, "abc");
    // Letters give no number, so the field ends at 0 instead of keeping the text or the old 120.
    EXPECT_EQ(timecode->PlaybackSkipField->text(), "0");
    // One command a key: let the device answer them before the next keys.
    ASSERT_TRUE(Settled());
    timecode->PlaybackSkipField->selectAll();
    QTest::keyClicks(timecode->PlaybackSkipField, "100000");
    // The first five digits make 10000, which fits; the sixth makes 100000, which is cut to the
    // upper limit of 86400.
    EXPECT_EQ(timecode->PlaybackSkipField->text(), "86400");
    EXPECT_TRUE(ArrivedCommand("\"smpte.skipSeconds\" = 86400"));
}

TEST_F(GeneralSettingsTest, WebOriginRefusesControlCharactersWithABeepAndKeepsSpaces)
{
    GeneralEditorPanel *general = OpenGeneral("name = \"x\";\n");
    auto *web = Choose<WebSettingsPanel>(general, "Web");
    ASSERT_TRUE(web);
    // With no web setting in the file the section shows the disabled choice, the same state as for
    // an empty origin.
    EXPECT_TRUE(web->CORSDisabledRadio->selected());
    EXPECT_FALSE(web->CORSOriginField->isEnabled());
    QTest::mouseClick(web->CORSOriginRadio, Qt::LeftButton);
    EXPECT_TRUE(web->CORSOriginField->hasFocus());
    QTest::keyClicks(web->CORSOriginField, " http://a.example");
    // A pasted line break would end the header the device puts the origin in.
    web->CORSOriginField->insert("\r\nX-Evil: 1");
    // Only the two control characters are dropped; the rest of the inserted text stays, as does
    // the leading space typed before.
    EXPECT_EQ(web->CORSOriginField->text(), " http://a.exampleX-Evil: 1");
    // One beep for the whole insertion, not one for each of the two characters refused.
    EXPECT_EQ(ScriptedUi::Instance().beeps, 1);
    QTest::mouseClick(general->ApplyButton, Qt::LeftButton);
    const QByteArray stored = LibconfigOracle::LibconfigValueAt(StoredConfig(), "web.corsOrigin");
    // Strings come back as "s:" followed by hex digits, so the first two characters are skipped
    // before decoding. Comparing the decoded text shows that the leading space was stored too.
    EXPECT_EQ(QByteArray::fromHex(stored.mid(2)), " http://a.exampleX-Evil: 1");
    // An origin field holding only "*" is "Allow All" once it is left.
    web->CORSOriginField->setFocus();
    web->CORSOriginField->selectAll();
    QTest::keyClicks(web->CORSOriginField, "*");
    // The entry is judged only when the focus leaves the field; until then "*" is ordinary text
    // that could be the start of something longer.
    web->CORSDisabledRadio->setFocus();
    EXPECT_TRUE(web->CORSAllRadio->selected());
    EXPECT_FALSE(web->CORSOriginField->isEnabled());
}

TEST_F(GeneralSettingsTest, IndicatorsLoadDefaultsWriteThemAllAndKeepTheFlashByte)
{
    // Only two of the eight colours are in the file, so the other six have to come from the
    // defaults.
    GeneralEditorPanel *general = OpenGeneral("station = { onColor = \"FFFFFF\"; user2 = \"123456FF\"; };\n");
    auto *indicators = Choose<IndicatorsSettingsPanel>(general, "Indicators");
    ASSERT_TRUE(indicators);
    // In memory the flash byte comes first, in the file it comes last: 0x0100FFFF is stored as
    // 00FFFF01, and 123456FF is loaded as 0xFF123456.
    EXPECT_EQ(platform::ColorValue(indicators->Indicator(2)->propertyColors[0]), 0x0100FFFFu);
    EXPECT_EQ(platform::ColorValue(indicators->Indicator(1)->propertyColors[0]), 0xFF123456u);
    EXPECT_FALSE(general->touched());
    EXPECT_TRUE(SettledTargets().isEmpty()) << "loading sends no colour";
    // Any change makes Apply write all eight, defaults included.
    UserChoices::KeyColour(indicators->Indicator(4), 0, {Qt::Key_O}); // "On" orange
    EXPECT_TRUE(general->touched());
    QTest::mouseClick(general->ApplyButton, Qt::LeftButton);
    const QByteArray stored = StoredConfig();
    // Turns a stored string back into readable text: drops the "s:" prefix and decodes the hex
    // digits after it.
    auto text = [&](const char *key) {
        return QByteArray::fromHex(LibconfigOracle::LibconfigValueAt(stored, key).mid(2));
    };
    // A colour with flash byte 0 is written with six digits, without a trailing 00; user3 and
    // user4 below have a pattern and so get eight.
    EXPECT_EQ(text("station.user1"), "00FF00");
    EXPECT_EQ(text("station.user2"), "123456FF") << "the Default marker's byte is kept";
    EXPECT_EQ(text("station.user3"), "00FFFF01");
    EXPECT_EQ(text("station.user4"), "FF00FF03");
    EXPECT_EQ(text("station.onColor"), "FF7F00");
    EXPECT_EQ(text("station.offColor"), "00003F");
    EXPECT_EQ(text("station.mixedColor"), "FFFF00");
    EXPECT_EQ(text("station.lockedColor"), "3F0000");
}

TEST_F(GeneralSettingsTest, IndicatorPicksAreSentOnceAndRevertSendsOnlyChangedMembersInOrder)
{
    GeneralEditorPanel *general = OpenGeneral("name = \"x\";\n");
    auto *indicators = Choose<IndicatorsSettingsPanel>(general, "Indicators");
    ASSERT_TRUE(indicators);
    // Each button's window reports every pick, also one that leaves the value as it was: choosing
    // the pattern a colour already has.
    using UserChoices::KeyColour;
    // Counts the picks the button reports, apart from what the section makes of them: one signal
    // is expected even where neither a request nor an edit follows.
    QSignalSpy onPicks(indicators->Indicator(4), &ColorPropertyButton::UserChanged);
    KeyColour(indicators->Indicator(4), 0, {}, 0); // the loaded On value: nothing to send
    EXPECT_EQ(onPicks.count(), 1);
    EXPECT_FALSE(general->touched());
    // The pattern becomes two more digits on the colour that is sent, so Mixed goes out as
    // FFFF0003 with its FFFF00 unchanged.
    KeyColour(indicators->Indicator(6), 0, {}, 3); // Mixed: only the flash pattern changes
    KeyColour(indicators->Indicator(0), 0, {Qt::Key_B});
    KeyColour(indicators->Indicator(0), 0, {Qt::Key_B}, 0); // again: nothing new
    KeyColour(indicators->Indicator(7), 0, {Qt::Key_Up}); // Locked: the next lighter red
    KeyColour(indicators->Indicator(7), 0, {Qt::Key_Down}); // back to its loaded value
    EXPECT_TRUE(general->touched());
    QList<QByteArray> targets = SettledTargets();
    EXPECT_EQ(targets.count("/set.cgi?dst=stcol&mixed=FFFF0003"), 1);
    // Blue was picked twice for this button but sent once, because the second pick changed
    // nothing.
    EXPECT_EQ(targets.count("/set.cgi?dst=stcol&user1=0000FF"), 1);
    EXPECT_EQ(targets.count("/set.cgi?dst=stcol&locked=7F0000"), 1);
    // Locked goes from 3F0000 to 7F0000 and back. Both steps are sent, as each differs from the
    // value before it, although the colour ends where it began.
    EXPECT_EQ(targets.count("/set.cgi?dst=stcol&locked=3F0000"), 1);
    EXPECT_FALSE(targets.contains("/set.cgi?dst=stcol&on=FFFFFF"));
    // The total rules out any request not named above: one for Mixed, one for User 1 and two for
    // Locked.
    EXPECT_EQ(targets.size(), 4);

    ASSERT_TRUE(Settled());
    fake.requests.clear();
    QTest::mouseClick(general->RevertButton, Qt::LeftButton);
    EXPECT_FALSE(general->touched());
    targets = SettledTargets();
    // Only User 1 and Mixed differ from their loaded values now. Locked was already put back by
    // hand and On never changed, so Revert sends nothing for them.
    ASSERT_EQ(targets.size(), 2);
    EXPECT_TRUE(targets.contains("/set.cgi?dst=stcol&user1=00FF00"));
    EXPECT_TRUE(targets.contains("/set.cgi?dst=stcol&mixed=FFFF00"));
    EXPECT_EQ(platform::ColorValue(indicators->Indicator(0)->propertyColors[0]), 0x0000FF00u);
}

// A colour the device does not take is told once in the window, not at every pick after it, and told
// again only once one has gone through since.
TEST_F(GeneralSettingsTest, AFailedColourPreviewIsToldOnceUntilOneGoesThrough)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    GeneralEditorPanel *general = OpenGeneral("name = \"x\";\n");
    auto *indicators = Choose<IndicatorsSettingsPanel>(general, "Indicators");
    ASSERT_TRUE(indicators);
    using UserChoices::KeyColour;
    // The count is taken as a base, since the shared instance may already hold messages from
    // before.
    const qsizetype before = ui.messages.size();
    // The scripted target names no colour, and the reply applies to each colour request below,
    // whichever indicator it is for.
    fake.Script("/set.cgi?dst=stcol", FakeDevice::Reply("Busy", 500));
    KeyColour(indicators->Indicator(0), 0, {Qt::Key_B});
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == before + 1; }, 10000)) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.last().message, "The new colour could not be shown on the stations.");
    KeyColour(indicators->Indicator(7), 0, {Qt::Key_Up});
    KeyColour(indicators->Indicator(6), 0, {}, 3);
    const QList<QByteArray> sent = SettledTargets();
    // A failure does not stop later colours from being sent; only the repeated message is held
    // back.
    EXPECT_TRUE(sent.contains("/set.cgi?dst=stcol&mixed=FFFF0003"));

    fake.Script("/set.cgi?dst=stcol", QByteArray("OK"));
    KeyColour(indicators->Indicator(7), 0, {Qt::Key_Down});
    // The accepted request must be answered before the script goes back to failing. Otherwise it
    // could still meet the 500, and no success would lie between the two failures.
    ASSERT_TRUE(Settled());
    fake.Script("/set.cgi?dst=stcol", FakeDevice::Reply("Busy", 500));
    KeyColour(indicators->Indicator(0), 0, {Qt::Key_R});
    ASSERT_TRUE(Settled());
    // Told in order: by the time this one is told, any told for the picks between would have been.
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() >= before + 2; }, 10000)) << ui.LastMessage().toStdString();
    // The wait above also ends on a higher count, so that a surplus message fails here with its
    // text instead of running into the time limit.
    EXPECT_EQ(ui.messages.size(), before + 2) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages.last().message, "The new colour could not be shown on the stations.");
}

TEST_F(GeneralSettingsTest, OfflineIndicatorsAndAudioSendNothingYetFollowTouched)
{
    GeneralEditorPanel *general = OpenGeneral("name = \"x\";\n", true);
    auto *indicators = Choose<IndicatorsSettingsPanel>(general, "Indicators");
    ASSERT_TRUE(indicators);
    UserChoices::KeyColour(indicators->Indicator(1), 0, {Qt::Key_B});
    EXPECT_TRUE(general->touched());
    // Clears the pending colour first, so that the flag seen further down can come only from the
    // volume.
    QTest::mouseClick(general->RevertButton, Qt::LeftButton);
    auto *audio = Choose<AudioEditorPanel>(general, "Audio");
    ASSERT_TRUE(audio);
    audio->VolumeField->setFocus();
    audio->VolumeField->selectAll();
    QTest::keyClicks(audio->VolumeField, "12");
    EXPECT_TRUE(general->touched());
    // The list is never cleared in this test, so it covers both sections and the Revert between
    // them.
    EXPECT_TRUE(SettledTargets().isEmpty());
}

TEST_F(GeneralSettingsTest, OffColourIsEveryButtonsDarkStepAndTheTimerRunsOnlyWhileActive)
{
    // An uncommon off colour, so that dark pixels can be told from anything else drawn on the
    // buttons.
    GeneralEditorPanel *general = OpenGeneral("station = { offColor = \"102030\"; };\n", true);
    auto *indicators = Choose<IndicatorsSettingsPanel>(general, "Indicators");
    ASSERT_TRUE(indicators);
    ASSERT_TRUE(indicators->mTimer);
    EXPECT_TRUE(indicators->mTimer->isActive());
    EXPECT_EQ(indicators->mTimer->interval(), 125);
    // The off colour belongs to each button, not just the one that edits it, because a flashing
    // swatch shows it in its dark steps.
    for (int i = 0; i < IndicatorsSettingsPanel::kIndicatorCount; ++i)
        EXPECT_EQ(platform::ColorValue(indicators->Indicator(i)->offColor), 0x00102030u) << i;

    // Slow (pattern 1) on User 3: step by hand and watch its swatch go dark and light.
    indicators->mTimer->stop();
    // User 3 is not in the file and so has its default, 00FFFF with pattern 1. With the timer
    // stopped, only the calls below move the pattern on, and the result does not depend on real
    // time.
    ColorPropertyButton *user3 = indicators->Indicator(2);
    QList<bool> dark;
    for (int step = 0; step < 8; ++step) {
        indicators->TimerAction();
        const QImage image = user3->grab().toImage();
        // A step counts as dark as soon as one pixel has the off colour. Which steps are dark is
        // left open; over the eight there must be at least one of each.
        dark.append(Pixels::Count(image, image.rect(), 0x102030) > 0);
    }
    EXPECT_TRUE(dark.contains(true));
    EXPECT_TRUE(dark.contains(false));

    // Leaving the page stops the timer; choosing another section closes this one.
    general->NotifyPanelWillBecomeInactive();
    // The timer is gone, not merely stopped, so code that uses mTimer has to allow for null while
    // the page is inactive.
    EXPECT_FALSE(indicators->mTimer);
    general->NotifyPanelDidBecomeActive();
    ASSERT_TRUE(indicators->mTimer);
    // The section may be deleted when another one is chosen, so it is watched through a QPointer.
    // The test accepts either a deleted section or one without a timer.
    QPointer<IndicatorsSettingsPanel> left = indicators;
    Choose<WebSettingsPanel>(general, "Web");
    EXPECT_TRUE(!left || !left->mTimer);
}

} // namespace
