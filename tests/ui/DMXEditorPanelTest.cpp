// The DMX page, its resources, ports and playback panels over an offline show.
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"

#include "DMXPageTesting.h"
#include "FakeDevice.h"
#include "UiTesting.h"
#include "controls/BarGraphControl.h"
#include "controls/BarGraphStrip.h"
#include "controls/HeadingLabel.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "controls/WarningIconCanvas.h"
#include "editors/dmx/DMXPlaybackEditorPanel.h"
#include "editors/dmx/DMXPortsEditorPanel.h"
#include "editors/dmx/DMXSettingsEditorPanel.h"
#include "editors/dmx/DMXUniversesEditorPanel.h"
#include "platform/TextFit.h"

namespace {

using DMXPageTesting::DMXPageFixture;

class DMXEditorPanelTest : public DMXPageFixture {};

TEST_F(DMXEditorPanelTest, TheListNamesTheSubPanelsAndOneRowPerPlayback)
{
    // The count asks for three playbacks but the tree holds two records. The first has no name and
    // the third has no record, so both rows show just their number.
    Open("dmx = { playbackCount = 3; playbacks = ( { mode = 0; }, { name = \"Front\"; } ); };\n");
    // Six fixed rows come first, so playback n stands at row 5 + n; later tests cut the list at 6
    // for this reason.
    EXPECT_EQ(ListRows(), QStringList({"-Setup", "  Resources", "  Universe Patch", "  DMX Ports", "-", "-Playbacks",
                                       "  1", "  2 - Front", "  3"}));
    // Opening the page picks nothing, so no sub panel exists until the first pick.
    EXPECT_EQ(page->UniverseListBox->selectedRow(), -1);
    EXPECT_EQ(page->ScrollView->CurrentPanel(), nullptr);

    Pick("  1");
    auto *playback = Shown<DMXPlaybackEditorPanel>();
    ASSERT_TRUE(playback);
    // The panel's data is the index into the playbacks list, counted from 0, while the title
    // counts from 1.
    EXPECT_EQ(playback->data.toLongLong(), 0);
    EXPECT_EQ(playback->TitleLabel->text(), "Playback 1");
}

TEST_F(DMXEditorPanelTest, AMissingPlaybackCountGivesNoPlaybackRows)
{
    Open("dmx = { universeCount = 0; };\n");
    // The six fixed rows remain. The Resources panel treats a missing count differently and shows
    // it as one playback.
    EXPECT_EQ(ListRows().size(), 6);
}

TEST_F(DMXEditorPanelTest, EachPickMakesItsOwnSubPanel)
{
    Open("dmx = { playbackCount = 1; };\n");
    struct Case {
        const char *row;
        const char *className;
    };
    // The order matters: each case checks that its pick closed the panel of the case before it.
    // The first case starts with no panel.
    for (const Case &c : {Case{"  Resources", "DMXSettingsEditorPanel"}, Case{"  Universe Patch", "DMXUniversesEditorPanel"},
                          Case{"  DMX Ports", "DMXPortsEditorPanel"}, Case{"  1", "DMXPlaybackEditorPanel"}}) {
        SCOPED_TRACE(c.row);
        // A QPointer turns null when its object is destroyed, which lets the check below see that
        // the old panel is really gone.
        QPointer<QVEditorPanel> before = page->ScrollView->CurrentPanel();
        Pick(c.row);
        QVEditorPanel *shown = page->ScrollView->CurrentPanel();
        ASSERT_TRUE(shown);
        EXPECT_EQ(QString(shown->metaObject()->className()), c.className);
        EXPECT_EQ(shown->parentPanel.data(), page);
        EXPECT_EQ(page->mPanel.data(), shown);
        // The flag is set for the one panel whose height follows the view.
        EXPECT_EQ(page->mResizePanel, QString(c.className) == "DMXUniversesEditorPanel");
        // Objects released with deleteLater go when their deferred delete event is handled. The
        // test does not return to the event loop here, so it sends those events itself.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(before.isNull()) << "the panel shown before is closed, never kept";
    }
}

TEST_F(DMXEditorPanelTest, APickWhileTouchedStoresBeforeTheNextPanelAndTheListFollows)
{
    // Playback 2 has no record yet, so the store below must also create one at index 1.
    Open("dmx = { playbackCount = 2; playbacks = ( { name = \"A\"; mode = 1; } ); };\n");
    Pick("  2");
    auto *playback = Shown<DMXPlaybackEditorPanel>();
    ASSERT_TRUE(playback);
    playback->NameField->setFocus();
    QTest::keyClicks(playback->NameField, "Rear");
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(page->ApplyButton->isEnabled());
    // Typing changes the page's own tree; the stored file stays as it was until something applies
    // it.
    EXPECT_FALSE(Stored().contains("Rear"));

    // The pick itself does the store. It has to come before the panel is replaced, or the typed
    // name would be lost with it.
    Pick("  1 - A");
    EXPECT_FALSE(page->touched());
    // StoredValue gives a setting as its type and value: i: before an integer, s: before the hex
    // of a text, and nothing for a missing setting. Its paths use dots and bracketed indexes,
    // while the page's tree takes commas.
    EXPECT_EQ(StoredValue("dmx.playbacks.[1].name"), "s:" + QByteArray("Rear").toHex());
    EXPECT_EQ(StoredValue("dmx.playbacks.[0].mode"), "i:1") << "nothing else changed";
    EXPECT_EQ(ListRows().mid(6), QStringList({"  1 - A", "  2 - Rear"}));
    // The rebuild ran inside the list's own event: the row picked stays picked.
    EXPECT_EQ(page->UniverseListBox->Cell(page->UniverseListBox->selectedRow(), 0), "  1 - A");
    // Asked for again because the pick replaced the panel that the earlier pointer named. The name
    // A shows that the new panel was filled from playback 1.
    ASSERT_TRUE(Shown<DMXPlaybackEditorPanel>());
    EXPECT_EQ(Shown<DMXPlaybackEditorPanel>()->NameField->Text(), "A");
}

TEST_F(DMXEditorPanelTest, MaskStoresFiveAndAnUnlistedModeIsKept)
{
    // No row of the popup stands for mode 4, so the first playback tests a value that the panel
    // can hold but not show.
    Open("dmx = { playbackCount = 2; playbacks = ( { mode = 4; }, { mode = 1; } ); };\n");
    Pick("  1");
    auto *playback = Shown<DMXPlaybackEditorPanel>();
    ASSERT_TRUE(playback);
    EXPECT_EQ(playback->ModePopup->itemIndex(), -1) << "mode 4 has no row";
    // Showing an unlisted mode must not count as an edit, or leaving the panel would store a mode
    // the user did not choose.
    EXPECT_FALSE(page->touched());
    Pick("  2");
    playback = Shown<DMXPlaybackEditorPanel>();
    ASSERT_TRUE(playback);
    // ChooseRow takes the value a row stands for, here mode 5, and not its position in the menu.
    DMXPageTesting::ChooseRow(playback->ModePopup, 5);
    EXPECT_TRUE(page->touched());
    page->ApplyButton->click();
    EXPECT_EQ(StoredValue("dmx.playbacks.[1].mode"), "i:5");
    // Playback 1 was shown and left without an edit, and the apply for playback 2 writes the whole
    // tree, so its mode must still be 4.
    EXPECT_EQ(StoredValue("dmx.playbacks.[0].mode"), "i:4");
}

TEST_F(DMXEditorPanelTest, RevertShowsTheStoredTreeAgain)
{
    Open("dmx = { playbackCount = 1; playbacks = ( { name = \"A\"; } ); };\n");
    Pick("  1 - A");
    auto *playback = Shown<DMXPlaybackEditorPanel>();
    ASSERT_TRUE(playback);
    QTest::keyClicks(playback->NameField, "B");
    ASSERT_TRUE(page->RevertButton->isEnabled());
    page->RevertButton->click();
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(page->ApplyButton->isEnabled());
    // The same panel is read again: Revert refills the panel on show and does not make a new one.
    EXPECT_EQ(playback->NameField->Text(), "A");
}

TEST_F(DMXEditorPanelTest, MarksFollowTheStoredFlagsAndRepaintOnlyOnAChange)
{
    // Port A on universe 3 of 1: the window raises flag 1.
    Open("dmx = { universeCount = 1; channelCount = 512; ports = ( { universe = 3; direction = 1; } ); };\n");
    // The port's universe 3 is above the configured count of 1, which sets bit 1 of the flags.
    EXPECT_EQ(page->mWarningFlags, 1u);
    QWidget *rows = page->UniverseListBox->viewport();
    const QImage marked = rows->grab().toImage();
    // Clearing the flags gives a picture without marks, the base that the other two pictures are
    // compared with.
    page->WarningsChanged(0);
    const QImage plain = rows->grab().toImage();
    EXPECT_NE(marked, plain);
    // 5 is 1 + 4, so both marks are due: bit 1 marks DMX Ports and bit 4 marks Resources.
    page->WarningsChanged(5);
    const QImage both = rows->grab().toImage();
    // Rows 1 (Resources) and 3 (DMX Ports) carry the mark 20 pixels from the right edge.
    auto markedRow = [&](const QImage &image, int row) {
        // Rows are 20 pixels high and the mark is a 16 pixel square set 2 pixels down, so row 3 is
        // checked from y = 62. Comparing just this square keeps other differences in the picture
        // out of the result.
        const QRect mark(image.width() - 20, row * 20 + 2, 16, 16);
        const QImage a = image.copy(mark);
        const QImage b = plain.copy(mark);
        return a != b;
    };
    EXPECT_TRUE(markedRow(both, 1));
    EXPECT_TRUE(markedRow(both, 3));
    // Universe Patch lies between the two marked rows, so this also shows that a mark stays inside
    // its own row.
    EXPECT_FALSE(markedRow(both, 2));
    EXPECT_TRUE(markedRow(marked, 3));
    EXPECT_FALSE(markedRow(marked, 1));

    // Unapplied edits do not count: only what the window was told.
    editor->UpdateShowConfig("dmx = { universeCount = 1; channelCount = 100; };\n");
    // The new text has no ports, so bit 1 goes, and its 100 channels for one universe raise bit 4
    // instead.
    EXPECT_EQ(page->mWarningFlags, 4u);
}

TEST_F(DMXEditorPanelTest, TheUniversePatchPanelFillsTheViewButNeverBelow200)
{
    Open("dmx = { universeCount = 0; };\n");
    Pick("  Universe Patch");
    auto *patch = Shown<DMXUniversesEditorPanel>();
    ASSERT_TRUE(patch);
    // The panel is 16 pixels lower than the view that holds it.
    EXPECT_EQ(patch->height(), page->ScrollView->height() - 16);
    // 82 pixels of the page's height lie outside the view, so a page of 232 leaves the view 150.
    // Filling it would give the panel 134 pixels, which is below the minimum of 200.
    page->resize(620, 403 - 321 + 150);
    ASSERT_EQ(page->ScrollView->height(), 150);
    EXPECT_EQ(patch->height(), 200);
    // The content is now higher than the view, so the rest of the panel is reached by scrolling.
    EXPECT_EQ(page->ScrollView->contentHeight(), 200);
}

TEST_F(DMXEditorPanelTest, LeavingThePageStoresItsEditsAndUnregisters)
{
    Open("dmx = { playbackCount = 1; };\n");
    Pick("  1");
    QTest::keyClicks(Shown<DMXPlaybackEditorPanel>()->NameField, "X");
    // Going inactive does two things that the lines below check in turn: it applies the pending
    // edit, and it stops the page from hearing about warnings.
    page->NotifyPanelWillBecomeInactive();
    EXPECT_EQ(StoredValue("dmx.playbacks.[0].name"), "s:" + QByteArray("X").toHex());
    // Calls the page directly to bring its flags to a known 0. The config that follows raises flag
    // 4 on a page that still listens, as the marks test shows, so a 0 afterwards proves that the
    // page was not told.
    page->WarningsChanged(0);
    editor->UpdateShowConfig("dmx = { universeCount = 1; channelCount = 100; };\n");
    EXPECT_EQ(page->mWarningFlags, 0u) << "no longer an observer";
}

// Resources.

class DMXResourcesTest : public DMXPageFixture {
protected:
    // Gives null if the pick did not show the Resources panel, so each test asserts the result
    // before using it.
    DMXSettingsEditorPanel *OpenResources(const QByteArray &text)
    {
        Open(text);
        Pick("  Resources");
        return Shown<DMXSettingsEditorPanel>();
    }
    // A press on segment index of bar.
    static void PressSegment(BarGraphControl *bar, int64_t index)
    {
        // Segments count from 0, so index 99 is the one numbered 100. The rectangle is in the
        // bar's own coordinates, which is what the mouse events expect.
        const QPoint centre = bar->SegmentRect(index).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, centre);
    }
};

TEST_F(DMXResourcesTest, CountsShowAsSegmentsAndCaptions)
{
    // The universes and playbacks fields are segment indexes, one less than the numbers in the
    // captions beside them.
    struct Case {
        const char *text;
        int64_t universes;
        const char *universeCaption;
        int64_t playbacks;
        const char *playbackCaption;
    };
    // Universes are channels divided by 512, rounded up: 1000 channels give 2 universes, captioned
    // with their full 1024 channels, and 99999 give 196. A missing or zero count shows as one.
    // Counts above the usual 128 and 32 are shown as they are, not cut down.
    const Case cases[] = {
        {"dmx = { channelCount = 2048; playbackCount = 3; };", 3, "4 Universes (2048 Channels)", 2, "3 Playbacks"},
        {"dmx = { channelCount = 1000; playbackCount = 0; };", 1, "2 Universes (1024 Channels)", 0, "1 Playback"},
        {"dmx = { };", 0, "1 Universe (512 Channels)", 0, "1 Playback"},
        {"dmx = { channelCount = 65536; playbackCount = 32; };", 127, "128 Universes (65536 Channels)", 31, "32 Playbacks"},
        {"dmx = { channelCount = 99999; playbackCount = 77; };", 195, "196 Universes (100352 Channels)", 76, "77 Playbacks"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto *resources = OpenResources(QByteArray(c.text) + "\n");
        ASSERT_TRUE(resources);
        EXPECT_EQ(resources->UniverseBarGraph->value(), c.universes);
        EXPECT_EQ(resources->UniverseCaption->text(), c.universeCaption);
        EXPECT_EQ(resources->PlaybackBarGraph->value(), c.playbacks);
        EXPECT_EQ(resources->PlaybackCaption->text(), c.playbackCaption);
        EXPECT_FALSE(page->touched()) << "filling writes nothing";
        // The caption may round 1000 channels up to 1024, but the tree keeps 1000. Both trees must
        // give the same text after the panel is filled.
        EXPECT_EQ(page->config->StringValue(0), page->configBackup->StringValue(0));
    }
}

TEST_F(DMXResourcesTest, TheStripsHoldEveryUniverseAndPlaybackEachNumberWholeAndThePickInView)
{
    struct Case {
        const char *text;
        int64_t universeSegments;
        int64_t playbackSegments;
    };
    // A show may patch 128 universes and name 32 playbacks; one that holds more shows them all.
    const Case cases[] = {
        {"dmx = { channelCount = 512; playbackCount = 1; };", 128, 32},
        {"dmx = { channelCount = 32768; playbackCount = 32; };", 128, 32},
        {"dmx = { channelCount = 65536; playbackCount = 20; };", 128, 32},
        {"dmx = { channelCount = 102400; playbackCount = 64; };", 200, 64},
    };
    // In the last case 102400 channels are 200 universes, so both bars grow past 128 and 32
    // segments. The first three cases stay at those sizes however small the stored counts are.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto *resources = OpenResources(QByteArray(c.text) + "\n");
        ASSERT_TRUE(resources);
        // Lets pending layout and scrolling events run before any geometry is read.
        QApplication::processEvents();
        for (BarGraphStrip *strip : {resources->UniverseStrip, resources->PlaybackStrip}) {
            BarGraphControl *bar = strip->Bar();
            SCOPED_TRACE(strip->objectName().toStdString());
            EXPECT_EQ(bar->segments, strip == resources->UniverseStrip ? c.universeSegments : c.playbackSegments);
            // The strip spans the panel between its 12-pixel margins, whatever width its page gives it.
            EXPECT_EQ(strip->x(), 12);
            // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the edge
            // that the margin is measured from.
            EXPECT_EQ(strip->geometry().right() + 1, resources->width() - 12);
            // Each number in the face it is drawn in, against the inside of its segment's outline.
            const bool small = bar->SegmentRect(0).width() < 18;
            QFont font(QStringLiteral("DejaVu Sans"));
            // Segments narrower than 18 pixels use the smaller face. The measuring font has to
            // make the same choice, or the widths below would belong to text that is not drawn.
            font.setPixelSize(small ? 9 : 10);
            font.setBold(true);
            const QFontMetrics metrics(font);
            const QList<platform::DrawnText> drawn = bar->TextsDrawn();
            // Stops the test here on a wrong number of texts, since the loop below reads one entry
            // for each segment.
            ASSERT_EQ(drawn.size(), bar->segments);
            for (int64_t i = 0; i < bar->segments; ++i) {
                const QString number = QString::number(i + 1);
                EXPECT_EQ(drawn.at(i).text, number);
                // The 2 pixels are the outline, one on either side of the number.
                EXPECT_LE(metrics.horizontalAdvance(number), bar->SegmentRect(i).width() - 2) << "segment " << number.toStdString();
                // The first check uses the test's own font metrics; this one uses the widths that
                // the bar itself reports for its drawing.
                EXPECT_LE(drawn.at(i).needed, drawn.at(i).available) << "segment " << number.toStdString();
            }
            // The picked segment is where the user can see it.
            const QRect picked = bar->SegmentRect(bar->value());
            // The visible part of the strip in the bar's coordinates: with the bar scrolled 300
            // pixels to the left, the viewport's corner maps to x = 300.
            const QRect shown(bar->mapFrom(strip->viewport(), QPoint(0, 0)), strip->viewport()->size());
            // Both side edges of the segment must be visible, tested at half its height, so a
            // segment cut off at the edge of the view fails.
            EXPECT_TRUE(shown.contains(picked.left(), picked.center().y()) && shown.contains(picked.right(), picked.center().y()))
                << "segment " << bar->value() + 1 << " at " << picked.left() << ".." << picked.right() << ", shown "
                << shown.left() << ".." << shown.right();
        }
    }
}

TEST_F(DMXResourcesTest, APickBeyondTheStandardCountsWritesItsCount)
{
    auto *resources = OpenResources("dmx = { channelCount = 512; playbackCount = 1; };\n");
    ASSERT_TRUE(resources);
    // The user scrolls to segment 100 and presses it.
    resources->UniverseStrip->horizontalScrollBar()->setValue(resources->UniverseBarGraph->SegmentRect(99).left());
    PressSegment(resources->UniverseBarGraph, 99);
    // Index 99 means 100 universes, stored as 51200 channels. The default of -1 makes a missing
    // setting fail here and not pass for a count.
    EXPECT_EQ(page->config->GetIntValue("dmx,channelCount", -1), 100 * 512);
    EXPECT_EQ(resources->UniverseCaption->text(), "100 Universes (51200 Channels)");
}

TEST_F(DMXResourcesTest, ABarWritesOnlyItsOwnCountAndAddedPlaybacksGetModeZero)
{
    auto *resources = OpenResources("dmx = { channelCount = 1000; playbackCount = 2; playbacks = ( { name = \"A\"; "
                                    "mode = 1; }, { name = \"B\"; }, { mode = 3; } ); };\n");
    ASSERT_TRUE(resources);
    // Index 1 stands for 2 playbacks, which is the count already stored.
    PressSegment(resources->PlaybackBarGraph, 1);
    EXPECT_FALSE(page->touched()) << "a press on the segment already picked writes nothing";
    // Raising the count from 2 to 5 needs records up to index 4. The record at index 2 already
    // exists and keeps its mode 3; those at 3 and 4 are added with mode 0.
    PressSegment(resources->PlaybackBarGraph, 4);
    EXPECT_TRUE(page->touched());
    EXPECT_EQ(page->config->GetIntValue("dmx,playbackCount", -1), 5);
    // 1000 channels show as 2 universes. Writing that back from the other bar's press would turn
    // the value into 1024.
    EXPECT_EQ(page->config->GetIntValue("dmx,channelCount", -1), 1000) << "kept until its own bar moves";
    EXPECT_EQ(page->config->GetIntValue("dmx,playbacks,2,mode", -1), 3);
    EXPECT_EQ(page->config->GetIntValue("dmx,playbacks,3,mode", -1), 0);
    EXPECT_EQ(page->config->GetIntValue("dmx,playbacks,4,mode", -1), 0);
    // An added record gets a mode but no name, so its list row would show just the number.
    EXPECT_FALSE(page->config->GetValue("dmx,playbacks,4,name", false).IsText());
    // Goes down to 1 playback and back up to 3. The records beyond the count stay in the tree, so
    // playback 2 still has its name when the count takes it in again.
    PressSegment(resources->PlaybackBarGraph, 0);
    PressSegment(resources->PlaybackBarGraph, 2);
    EXPECT_EQ(page->config->GetStringValue("dmx,playbacks,1,name", {}), "B") << "lowering removes nothing";
    // Index 2 is 3 universes, and 3 * 512 = 1536 replaces the uneven 1000.
    PressSegment(resources->UniverseBarGraph, 2);
    EXPECT_EQ(page->config->GetIntValue("dmx,channelCount", -1), 1536);

    // Leaving the panel stores the page.
    Pick("  Universe Patch");
    EXPECT_EQ(StoredValue("dmx.channelCount"), "i:1536");
    EXPECT_EQ(StoredValue("dmx.playbackCount"), "i:3");
    // The stored count is 3, yet the record at index 4, made while the count was 5, goes into the
    // file too.
    EXPECT_EQ(StoredValue("dmx.playbacks.[4].mode"), "i:0");
}

TEST_F(DMXResourcesTest, TheLimitTableCouplesTheBarsWithoutChangingTheTree)
{
    // 4096 channels are 8 universes, so the bars start at segments 7 and 19.
    auto *resources = OpenResources("dmx = { channelCount = 4096; playbackCount = 20; };\n");
    ASSERT_TRUE(resources);
    // A restrictive table: the more universes, the fewer playbacks.
    for (size_t i = 0; i < 32; ++i) {
        // Both tables are indexed by the segment picked on one bar and give the highest segment
        // allowed on the other.
        resources->PlaybackLimitForUniverses[i] = int64_t(31 - i);
        resources->UniverseLimitForPlaybacks[i] = int64_t(31 - i);
    }
    // The tables are changed behind the panel's back, so it has to be filled again to take them
    // in.
    resources->CopyToFields({}, false);
    EXPECT_EQ(resources->UniverseBarGraph->value(), 7);
    // Universe segment 7 allows playbacks up to 31 - 7 = 24, and playback segment 19 allows
    // universes up to 31 - 19 = 12. Both bars are within their limits, so neither moves.
    EXPECT_EQ(resources->PlaybackBarGraph->limitIndex(), 24);
    EXPECT_EQ(resources->PlaybackBarGraph->value(), 19);
    EXPECT_EQ(resources->UniverseBarGraph->limitIndex(), 12);
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(page->config->GetIntValue("dmx,playbackCount", -1), 20);

    // 30 playbacks would be segment 29, above the limit of 24 that the 8 universes leave. It is
    // written straight to the tree, as if the show had come with it.
    EXPECT_TRUE(page->config->SetIntValue("dmx,playbackCount", 30));
    resources->CopyToFields({}, false);
    EXPECT_EQ(resources->PlaybackBarGraph->value(), 24) << "shown clamped";
    // Clamping is for display alone. Writing 25 back would change a show just because it was
    // looked at.
    EXPECT_EQ(page->config->GetIntValue("dmx,playbackCount", -1), 30) << "the tree is unchanged";
}

// Playbacks.

TEST_F(DMXEditorPanelTest, APlaybackNameIsWrittenAtEveryKeystrokeAndAnEmptyNameStays)
{
    Open("dmx = { playbackCount = 1; };\n");
    Pick("  1");
    auto *playback = Shown<DMXPlaybackEditorPanel>();
    ASSERT_TRUE(playback);
    QTest::keyClicks(playback->NameField, "Q");
    // Read from the page's tree without an apply. The default text tells a missing name from an
    // empty one.
    EXPECT_EQ(page->config->GetStringValue("dmx,playbacks,0,name", "<none>"), "Q");
    QTest::keyClick(playback->NameField, Qt::Key_Backspace);
    // Clearing the field leaves a text setting of length zero in the record and does not remove
    // the setting.
    EXPECT_TRUE(page->config->GetValue("dmx,playbacks,0,name", false).IsText());
    EXPECT_EQ(page->config->GetStringValue("dmx,playbacks,0,name", "<none>"), "");
}

// Ports.

class DMXPortsTest : public DMXPageFixture {
protected:
    DMXPortsEditorPanel *OpenPorts(const QByteArray &text)
    {
        Open(text);
        Pick("  DMX Ports");
        return Shown<DMXPortsEditorPanel>();
    }
    static QStringList Captions(DMXPortsEditorPanel *p)
    {
        QStringList out;
        for (QLabel *label : p->PortLabel)
            out << label->text();
        return out;
    }
    // The value each row stands for, in menu order. A row's position differs from its value when a
    // menu leaves values out, such as Off and Output with the values 0 and 2.
    static QList<int> MenuIds(SuperPopupMenu *menu)
    {
        QList<int> ids;
        for (int row = 0; row < menu->ListCount(); ++row)
            ids << int(menu->RowTag(row));
        return ids;
    }
    // One character for each port from A to D and a fifth for the master icon, ! when shown and .
    // when hidden: "!...!" is a warning on port A and on the master.
    static QString Icons(DMXPortsEditorPanel *p)
    {
        QString out;
        for (WarningIconCanvas *icon : p->WarningIcon)
            out += icon->Show() ? u'!' : u'.';
        return out + (p->WarningIconMaster->Show() ? u'!' : u'.');
    }
};

TEST_F(DMXPortsTest, EachColumnTakesTheWidthItsHeadingAndMenusNeedAndEndsInsideThePanel)
{
    // Port A has the highest universe that the menus offer, so its three digits need room. The
    // other ports bring in each of the directions Output, Input and Off.
    auto *ports = OpenPorts("dmx = { ports = ( { direction = 2; universe = 128; }, { direction = 2; }, "
                            "{ direction = 1; }, { direction = 0; } ); };\n");
    ASSERT_TRUE(ports);
    QApplication::processEvents();
    // The headings' lines in the face they are drawn in: the small system face.
    QFont font(QStringLiteral("DejaVu Sans"));
    // The test has to measure with the size that the headings are drawn in, or the widths would
    // prove nothing about the text on screen.
    font.setPixelSize(11);
    const QFontMetrics metrics(font);
    // The menus by column, four ports each, in the order of the headings, so one loop can check a
    // heading together with the menus below it.
    const std::array<std::array<SuperPopupMenu *, 4>, 3> menus = {ports->PortDirection, ports->PortUniverse, ports->PortSpeed};
    const QStringList lines[] = {{"Port", "Direction"}, {"DMX", "Universe"}, {"Output", "Speed"}};
    for (size_t column = 0; column < 3; ++column) {
        HeadingLabel *heading = ports->ColumnHeading[column];
        SCOPED_TRACE(lines[column].join(' ').toStdString());
        // Each line of a heading is measured on its own, because the heading breaks between its
        // two words and the longer one decides the width.
        for (const QString &line : lines[column])
            EXPECT_LE(metrics.horizontalAdvance(line), heading->width()) << line.toStdString();
        for (const platform::DrawnText &text : heading->TextsDrawn())
            EXPECT_LE(text.needed, text.available) << text.text.toStdString();
        for (SuperPopupMenu *menu : menus[column]) {
            EXPECT_EQ(menu->x(), heading->x()) << "a menu stands under its heading";
            EXPECT_EQ(menu->width(), heading->width());
            EXPECT_LE(platform::TextFit::NeededWidth(menu), menu->width()) << menu->currentText().toStdString();
        }
        if (column > 0) {
            // A column starts 8 pixels after the end of the one before it, so widening one column
            // pushes the later ones to the right.
            EXPECT_EQ(heading->x(), ports->ColumnHeading[column - 1]->geometry().right() + 1 + 8) << "the next column moves";
        }
    }
    // The panel keeps its right margin at the width its page gives it.
    EXPECT_LE(ports->ColumnHeading[2]->geometry().right() + 1, ports->width() - 12)
        << "panel " << ports->width() << " wide";
}

TEST_F(DMXPortsTest, CaptionsMenusIconsAndTextsFollowTheModel)
{
    // Ports A to D: Output on 1, Input on 1, Output on 2, Input on 2; two universes.
    const QByteArray ports = "dmx = { universeCount = 2; ports = ( { direction = 2; universe = 1; }, { direction = 1; "
                             "universe = 1; }, { direction = 2; universe = 2; }, { direction = 1; universe = 2; } ); };\n";
    const QString solo = DMXPortsEditorPanel::kSoloText;
    const QString rail = DMXPortsEditorPanel::kRailText;
    // For one model: the port captions, the values in the direction menus of ports A and B, the
    // direction each port shows, the icons in the order of Icons, and the warning text.
    struct Case {
        int model;
        QStringList captions;
        QList<int> directionsA;
        QList<int> directionsB;
        QList<int64_t> selected;
        QString icons;
        QString text;
    };
    // The model decides which directions a port offers. Model 224 offers ports A and C only Off
    // and Input, and B and D only Off and Output. The stored directions are the other way round,
    // so all four ports show 0. The other three models offer A and B every direction and show the
    // stored ones.
    const Case cases[] = {
        {0, {"Port A:", "Port B:", "Port C:", "Port D:"}, {0, 1, 2}, {0, 1, 2}, {2, 1, 2, 1}, "!!!!!",
         solo + "\n\n" + rail + "\n\n"},
        {176, {"Port A:", "Port B:", "Port C:", "Port D:"}, {0, 1, 2}, {0, 1, 2}, {2, 1, 2, 1}, "..!!.", solo + "\n\n"},
        {224, {"In 1:", "Out 1:", "In 2:", "Out 2:"}, {0, 1}, {0, 2}, {0, 0, 0, 0}, ".....", ""},
        {64, {"Port A:", "Port B:", "Port C:", "Port D:"}, {0, 1, 2}, {0, 1, 2}, {2, 1, 2, 1}, ".....", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        // The model is a setting at the top level of the file, outside the dmx group.
        auto *p = OpenPorts("preferredModel = " + QByteArray::number(c.model) + ";\n" + ports);
        ASSERT_TRUE(p);
        EXPECT_EQ(Captions(p), c.captions);
        EXPECT_EQ(MenuIds(p->PortDirection[0]), c.directionsA);
        EXPECT_EQ(MenuIds(p->PortDirection[1]), c.directionsB);
        for (int port = 0; port < 4; ++port) {
            EXPECT_EQ(p->PortDirection[port]->itemIndex(), c.selected[port]) << port;
            // A port that is off has no universe to choose, and the speed belongs to outputs
            // alone, so the menus shown follow from the direction.
            EXPECT_EQ(p->PortUniverse[port]->isVisibleTo(p), c.selected[port] != 0) << port;
            EXPECT_EQ(p->PortSpeed[port]->isVisibleTo(p), c.selected[port] > 1) << port;
        }
        EXPECT_EQ(Icons(p), c.icons);
        EXPECT_EQ(p->WarningLabel->text(), c.text);
        // For model 224 the menus show Off while the tree still holds Input and Output. Counting
        // that as an edit would lose the stored directions on the next pick.
        EXPECT_FALSE(page->touched()) << "a clamped direction reaches the file only at the next apply";
    }
}

TEST_F(DMXPortsTest, AUniverseBeyondTheStoredCountWarnsAndMenusOfferAllUniverses)
{
    // Both ports are above the configured count of 1, but port B is off, so just port A and the
    // master icon warn.
    auto *p = OpenPorts("preferredModel = 64;\ndmx = { universeCount = 1; ports = ( { direction = 1; universe = 2; }, "
                        "{ direction = 0; universe = 9; } ); };\n");
    ASSERT_TRUE(p);
    // The menu does not stop at the configured count; a higher universe can be chosen and is then
    // warned about.
    EXPECT_EQ(p->PortUniverse[0]->ListCount(), 128);
    EXPECT_EQ(Icons(p), "!...!");
    EXPECT_EQ(p->WarningLabel->text(), "A universe is chosen that is above the number of configured universes (1).");
    // The page's unapplied count does not count.
    EXPECT_TRUE(page->config->SetIntValue("dmx,universeCount", 5));
    // Universe 1 is within the stored count of 1, so the icons clear at once, before any apply.
    DMXPageTesting::ChooseRow(p->PortUniverse[0], 1);
    EXPECT_TRUE(page->touched());
    EXPECT_EQ(Icons(p), ".....");
    // Universe 3 would be within the 5 in the page's tree. The warning returns because the check
    // uses the stored count, which is still 1.
    DMXPageTesting::ChooseRow(p->PortUniverse[0], 3);
    EXPECT_EQ(Icons(p), "!...!");
}

TEST_F(DMXPortsTest, ApplyKeepsWhatTheMenusCannotShow)
{
    // Port A has a universe above the 128 that the menu offers and a stored speed, and port B has
    // no direction at all. An apply that wrote back what the menus show would damage each of
    // these.
    auto *p = OpenPorts("preferredModel = 64;\ndmx = { universeCount = 2; ports = ( { direction = 2; universe = 200; "
                        "speed = 7; }, { universe = 1; } ); };\n");
    ASSERT_TRUE(p);
    // Changes another port, so that there is something to apply and the values of ports A and B
    // are merely carried along.
    DMXPageTesting::ChooseRow(p->PortDirection[2], 1);
    page->ApplyButton->click();
    EXPECT_EQ(StoredValue("dmx.ports.[0].universe"), "i:200");
    EXPECT_EQ(StoredValue("dmx.ports.[0].speed"), "i:7");
    EXPECT_EQ(StoredValue("dmx.ports.[0].direction"), "i:2");
    EXPECT_EQ(StoredValue("dmx.ports.[1].direction"), "") << "a missing direction stays missing";
    EXPECT_EQ(StoredValue("dmx.ports.[2].direction"), "i:1");
}

// A menu offers an "* Undefined *" row only for a value really stored that no row offers: one for a
// key never stored shows no row, and an Apply writes only what the user chose.
TEST_F(DMXPortsTest, OnlyAStoredValueIsOfferedAsUndefinedAndApplyWritesOnlyTheChoice)
{
    // Written as the page writes a file, so that what an Apply adds stands out.
    const QByteArray head = "preferredModel = 64;\n"
                            "dmx = {\n"
                            "    universeCount = 8;\n"
                            "    playbackCount = 2;\n"
                            "    playbacks = (\n"
                            "        {\n"
                            "            mode = 9;\n"
                            "        },\n"
                            "        {\n"
                            "            name = \"B\";\n"
                            "        }\n"
                            "    );\n"
                            "    ports = (\n"
                            "        {\n"
                            "            universe = 1;\n";
    // The text is cut inside port A's record, just after its last setting. That is where an added
    // setting is written, so head, new line and tail together give the file expected at the end.
    const QByteArray tail = "        },\n"
                            "        {\n"
                            "            direction = -1;\n"
                            "            universe = 7;\n"
                            "        },\n"
                            "        {\n"
                            "            direction = 5;\n"
                            "            universe = 1;\n"
                            "        },\n"
                            "        {\n"
                            "            direction = 1;\n"
                            "        }\n"
                            "    );\n"
                            "};\n";
    const QByteArray cfg = head + tail;
    Open(cfg);
    // Gives back a function and not the menu itself, since the ports panel does not exist until
    // the loop has picked its row.
    const auto port = [this](int index, bool universe) {
        return [this, index, universe]() -> SuperPopupMenu * {
            auto *ports = Shown<DMXPortsEditorPanel>();
            return !ports ? nullptr : universe ? ports->PortUniverse[index] : ports->PortDirection[index];
        };
    };
    const auto mode = [this]() -> SuperPopupMenu * {
        auto *playback = Shown<DMXPlaybackEditorPanel>();
        return playback ? playback->ModePopup : nullptr;
    };
    // Stored values without a matching row, -1 among them, are expected as an undefined first row.
    // For settings that are not in the file, the first row is the menu's ordinary first choice.
    const struct {
        const char *what;
        const char *panel;
        std::function<SuperPopupMenu *()> menu;
        QString first; // the first row when pressed
    } cases[] = {
        {"a playback's mode no row offers", "  1", mode, "* Undefined * (9)"},
        {"a playback's mode never stored", "  2 - B", mode, "Merge"},
        {"a port's direction never stored", "  DMX Ports", port(0, false), "Off"},
        {"a port's direction stored as -1", "  DMX Ports", port(1, false), "* Undefined * (-1)"},
        {"a port's direction no row offers", "  DMX Ports", port(2, false), "* Undefined * (5)"},
        {"a port's universe never stored", "  DMX Ports", port(3, true), "Universe 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Pick(c.panel);
        SuperPopupMenu *menu = c.menu();
        ASSERT_TRUE(menu);
        // A menu has no row chosen both for a value it cannot show and for a missing one. The
        // difference appears in the rows offered when it is pressed.
        EXPECT_EQ(menu->itemIndex(), -1) << "no row chosen";
        const QStringList rows = UiTesting::RowsWhenPressed(menu);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first(), c.first) << rows.join(u'|').toStdString();
        // The filter matches plain text, so the asterisks are taken literally. It finds exactly
        // one undefined row where one is expected first, and none elsewhere.
        EXPECT_EQ(rows.filter(QStringLiteral("* Undefined *")).size(), c.first.startsWith(QStringLiteral("* Undefined *")) ? 1 : 0);
        EXPECT_EQ(menu->itemIndex(), -1) << "pressing chose nothing";
        // An edit counted here would also be stored by the next case's pick and would spoil the
        // comparison of the whole file at the end.
        EXPECT_FALSE(page->touched());
    }
    // The one choice the user makes: port A receives.
    DMXPortsEditorPanel *ports = Shown<DMXPortsEditorPanel>();
    ASSERT_TRUE(ports);
    DMXPageTesting::ChooseRow(ports->PortDirection[0], 1);
    page->ApplyButton->click();
    Settle();
    // The whole file is compared: the one added line is port A's direction, and mode 9 and the
    // directions -1 and 5 are still there as written.
    EXPECT_EQ(Stored(), head + "            direction = 1;\n" + tail);
}

// The output speeds the device offers are not known: the menu is disabled and shows the stored speed,
// or nothing, and never an "* Undefined *" row; an Apply keeps the stored speed, or its absence.
TEST_F(DMXPortsTest, OutputSpeedShowsTheStoredValueDisabledAndKeepsIt)
{
    struct Case {
        const char *what;
        QByteArray port;
        QString shown;
        QList<int> ids;
        QByteArray stored;
    };
    // The first case expects a single row made from the stored 3, the second an empty menu.
    const Case cases[] = {
        {"a stored speed", "{ direction = 2; universe = 1; speed = 3; }", "3", {3}, "i:3"},
        {"none stored", "{ direction = 2; universe = 1; }", "", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *p = OpenPorts("dmx = { universeCount = 1; ports = ( " + c.port + ", { universe = 1; } ); };\n");
        ASSERT_TRUE(p);
        SuperPopupMenu *speed = p->PortSpeed[0];
        EXPECT_TRUE(speed->isVisibleTo(p)) << "an output shows its speed";
        EXPECT_FALSE(speed->isEnabled());
        EXPECT_EQ(speed->currentText(), c.shown);
        EXPECT_EQ(MenuIds(speed), c.ids);
        // The edit is made on port B, so the apply writes the file while port A's speed is left
        // alone.
        DMXPageTesting::ChooseRow(p->PortDirection[1], 2);
        page->ApplyButton->click();
        EXPECT_EQ(StoredValue("dmx.ports.[1].direction"), "i:2");
        EXPECT_EQ(StoredValue("dmx.ports.[0].speed"), c.stored);
        // Port B has just become an output and now shows a speed menu, but an empty menu must not
        // put a speed into the file.
        EXPECT_EQ(StoredValue("dmx.ports.[1].speed"), "") << "nothing stored for a speed not chosen";
    }
}

TEST_F(DMXPortsTest, LeavingTheRailRestoresTheDirectionsItClamped)
{
    auto *p = OpenPorts("preferredModel = 224;\ndmx = { universeCount = 2; ports = ( { direction = 2; universe = 1; }, "
                        "{ direction = 1; universe = 1; } ); };\n");
    ASSERT_TRUE(p);
    // With this model port A offers the values 0 and 1, so the stored Output, 2, is shown as Off.
    EXPECT_EQ(p->PortDirection[0]->itemIndex(), 0);
    // The panel remembers the direction it replaced, which is how it can show it again under
    // another model.
    EXPECT_EQ(p->mSaveDirectionA, 2);
    // The clamped directions are the page's own doing, not the user's: Apply stores nothing of them.
    p->parentPanel->touched(true);
    page->ApplyButton->click();
    EXPECT_EQ(StoredValue("dmx.ports.[0].direction"), "i:2");
    // The model is changed directly in the page's tree, and the panel takes it in when the page is
    // filled again.
    EXPECT_TRUE(page->config->SetIntValue("preferredModel", 0));
    page->CopyToFields({}, false);
    EXPECT_EQ(Captions(p), QStringList({"Port A:", "Port B:", "Port C:", "Port D:"}));
    EXPECT_EQ(p->PortDirection[0]->itemIndex(), 2);
    // Port B was clamped as well: its Input is not among the values 0 and 2 that it offered, and
    // it too comes back.
    EXPECT_EQ(p->PortDirection[1]->itemIndex(), 1);
    // -1 means that no direction is being held; it is cleared once the direction has been put
    // back.
    EXPECT_EQ(p->mSaveDirectionA, -1);
    EXPECT_FALSE(page->touched());
}

// On a device: a pick while the page holds edits sends the file before the next panel is shown.
TEST(DMXEditorPanelOnADevice, APickWhileTouchedPutsTheFileBeforeTheNextPanel)
{
    ScriptedUi::Instance().Reset();
    FakeDevice fake;
    ASSERT_TRUE(fake.Start());
    fake.Script("/exe.cgi", QByteArray("OK"));
    // The reply has to be in place before the page becomes active, since the config is read from
    // the device.
    fake.Script("/sdcard/shows/Demo/show.cfg", QByteArray("dmx = { playbackCount = 2; };\n"));
    auto device = Brevant::MakeShared(DeviceIdentity::AddedByAddress(fake.Address()));
    auto *editor = new EditorWindow(device, "shows/Demo", std::make_shared<QVShowConfig>(device.get(), "shows/Demo"));
    auto *page = new DMXEditorPanel;
    // The page is built by hand here, so it gets its host and device before it is activated.
    page->SetHost(editor);
    page->SetDevice(device.get());
    page->resize(620, 403);
    page->show();
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    // Six fixed rows and two playbacks; reaching 8 shows that the config came from the device.
    ASSERT_TRUE(waitUntil([&] { return page->UniverseListBox->ListCount() == 8; }));
    // The bodies of the files sent so far, in the order they arrived, so the size also tells how
    // many times the show was stored.
    const auto puts = [&] {
        QList<QByteArray> bodies;
        for (const FakeDevice::Request &r : fake.requests)
            if (r.method == "PUT")
                bodies << r.body;
        return bodies;
    };
    SuperListBox *list = page->UniverseListBox;
    const auto click = [&](int row) {
        // Presses 10 pixels below the top of the row. A real click is used so that the store runs
        // inside the list's own mouse event.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(40, row * list->DefaultRowHeight() + 10));
    };
    click(6);
    auto *playback = qobject_cast<DMXPlaybackEditorPanel *>(page->ScrollView->CurrentPanel());
    ASSERT_TRUE(playback);
    QTest::keyClicks(playback->NameField, "Wash");
    // Row 7 is playback 2. Picking it sends the edited file and then replaces the panel.
    click(7);
    // The store was handed to the device inside the pick: the page holds no edits any more.
    const bool sentBeforeShown = !page->touched();
    auto *next = qobject_cast<DMXPlaybackEditorPanel *>(page->ScrollView->CurrentPanel());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->data.toLongLong(), 1);
    EXPECT_TRUE(sentBeforeShown);
    // The request is recorded by the fake before the device is done with it, so the sockets have
    // to be idle as well.
    ASSERT_TRUE(waitUntil([&] { return puts().size() == 1 && device->BusyWebDAVSockets() == 0; }));
    const QByteArray body = puts().first();
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(body, "dmx.playbacks.[0].name"), "s:" + QByteArray("Wash").toHex());
    EXPECT_EQ(LibconfigOracle::LibconfigValueAt(body, "dmx.playbackCount"), "i:2");
    // After the file is stored, the device is told to load the config again. The command follows
    // the upload, so it is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/exe.cgi?usr=-1&cmd=LOAD+CONFIG"); }));
    // The page goes before the editor that is its host, and the device is released last because
    // both were given it.
    delete page;
    delete editor;
    device.reset();
    // Objects released with deleteLater are destroyed here, so none are left over for the next
    // test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
