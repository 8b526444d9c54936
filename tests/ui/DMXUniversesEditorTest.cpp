// The universe patch: editing the entries, the state display and the painted rows.
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "DMXPageTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "controls/HeadingLabel.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/SuperTextField.h"
#include "controls/WarningIconCanvas.h"
#include "editors/dmx/DMXSettingsEditorPanel.h"
#include "editors/dmx/DMXUniverseDetailsWindow.h"
#include "editors/dmx/DMXUniversesEditorPanel.h"
#include "platform/ContextualMenu.h"

namespace {

using DMXPageTesting::DMXPageFixture;

// count entries of 512 channels named U0, U1...
QByteArray DMXPatchOf(int count, const QByteArray &extra = {})
{
    // The allocation of 65536 equals 128 universes of 512 channels, so a patch of up to 128
    // entries built here stays within it and shows no allocation warning.
    QByteArray text = "dmx = { channelCount = 65536; universeCount = " + QByteArray::number(count) + "; universes = (";
    for (int i = 0; i < count; ++i)
        text += QByteArray(i ? ", " : " ") + "{ name = \"U" + QByteArray::number(i) + "\"; channels = 512; }";
    // The extra text lands inside the dmx group, after the universe list, so it must be complete
    // settings each ending in a semicolon. Other top-level groups are appended by the caller after
    // the returned text.
    return text + " ); " + extra + "};\n";
}

// Pending edits are read from page->config, which the panel changes at once; StoredValue is read
// after an Apply or a leave, to see what was really written.
class DMXUniversesTest : public DMXPageFixture {
protected:
    // Goes through the page's own navigation, so the panel works on the page's tree and its edits
    // mark that page as touched. Callers assert the result before using it.
    DMXUniversesEditorPanel *OpenPatch(const QByteArray &text)
    {
        Open(text);
        Pick("  Universe Patch");
        return Shown<DMXUniversesEditorPanel>();
    }
    // Reads as many names as universeCount says, not as many as the list holds, so surplus
    // elements stay unseen. A missing count reads as -1 and gives an empty list; an entry without
    // a name gives "-", which is how a fresh output appears in the expected lists.
    QStringList Names() const
    {
        QStringList names;
        const int64_t count = page->config->GetIntValue("dmx,universeCount", -1);
        for (int64_t i = 0; i < count; ++i)
            names << page->config->GetStringValue(QString("dmx,universes,%1,name").arg(i), "-");
        return names;
    }
};

TEST_F(DMXUniversesTest, NewOnAnEmptyPatchAddsAnUntitledUniverse)
{
    // Neither universeCount nor universes exists here, so the caption has to read them as zero and
    // the New button has to create both.
    auto *patch = OpenPatch("dmx = { channelCount = 512; };\n");
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->ListCaption->Text(), "0 Channels, 0 Universes");
    QTest::mouseClick(patch->NewButton, Qt::LeftButton, {}, QPoint(10, 10));
    // The count, the entry's keys, the selection and the caption must change together: one entry
    // of 512 channels, both protocols written as 0, at row 0 and selected.
    EXPECT_EQ(page->config->GetIntValue("dmx,universeCount", -1), 1);
    EXPECT_EQ(page->config->GetStringValue("dmx,universes,0,name", {}), "Untitled Universe");
    EXPECT_EQ(page->config->GetIntValue("dmx,universes,0,channels", -1), 512);
    EXPECT_EQ(page->config->GetIntValue("dmx,universes,0,rx_protocol", -1), 0);
    EXPECT_EQ(page->config->GetIntValue("dmx,universes,0,tx_protocol", -1), 0);
    EXPECT_EQ(patch->UniverseList->selectedRow(), 0);
    EXPECT_EQ(patch->ListCaption->Text(), "512 Channels, 1 Universe");
    EXPECT_TRUE(patch->DeleteButton->isEnabled());
    EXPECT_TRUE(page->touched());
    page->ApplyButton->click();
    // Stored strings read back as "s:" and the hex of their bytes, integers as "i:" and the
    // decimal number.
    EXPECT_EQ(StoredValue("dmx.universes.[0].name"), "s:" + QByteArray("Untitled Universe").toHex());
    EXPECT_EQ(StoredValue("dmx.universeCount"), "i:1");
}

TEST_F(DMXUniversesTest, AddingInsertingAndOutputsPlaceTheNewEntry)
{
    // Each case starts from U0 to U4 with row 1 selected, and gives the whole list of names
    // afterwards, so an entry put in the right place at the cost of another would still fail.
    struct Case {
        const char *what;
        int64_t tag; // 0: the New button
        QStringList names;
        int64_t selected;
        const char *caption;
    };
    // With row 1 selected, "above" puts the entry at index 1 and "below" at index 2, while New
    // ignores the selection and appends at index 5. A universe brings 512 channels, 6 x 512 =
    // 3072; an output brings none, so its caption stays at 5 x 512 = 2560 and counts it apart.
    const Case cases[] = {
        {"new", 0, {"U0", "U1", "U2", "U3", "U4", "Untitled Universe"}, 5, "3072 Channels, 6 Universes"},
        {"above", DMXUniversesEditorPanel::kInsertAbove, {"U0", "Untitled Universe", "U1", "U2", "U3", "U4"}, 1,
         "3072 Channels, 6 Universes"},
        {"below", DMXUniversesEditorPanel::kInsertBelow, {"U0", "U1", "Untitled Universe", "U2", "U3", "U4"}, 2,
         "3072 Channels, 6 Universes"},
        {"output", DMXUniversesEditorPanel::kAddOutput, {"U0", "U1", "-", "U2", "U3", "U4"}, 2,
         "2560 Channels, 5 Universes, 1 Extra Output"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The page and its editor are torn down so that no selection, edit or touched mark is
        // carried into the next case. The pointers are cleared right away because the objects they
        // named are gone.
        delete page;
        page = nullptr;
        delete editor;
        editor = nullptr;
        auto *patch = OpenPatch(DMXPatchOf(5));
        ASSERT_TRUE(patch);
        patch->UniverseList->setSelectedRow(1);
        if (c.tag == 0)
            QTest::mouseClick(patch->NewButton, Qt::LeftButton, {}, QPoint(10, 10));
        else
            patch->SettingsMenuAction(c.tag);
        EXPECT_EQ(Names(), c.names);
        // The list has a row for every entry, outputs included, so all four cases end with six
        // rows although the last one has only five universes.
        EXPECT_EQ(patch->UniverseList->ListCount(), 6);
        EXPECT_EQ(patch->UniverseList->selectedRow(), c.selected);
        EXPECT_EQ(patch->ListCaption->Text(), c.caption);
        EXPECT_TRUE(page->touched());
        if (c.tag == DMXUniversesEditorPanel::kAddOutput) {
            auto entry = page->config->GetConfigValue("dmx,universes,2");
            ASSERT_TRUE(entry);
            // An output is written without a name key and with zero channels, its two protocols
            // explicitly 0. The exact text also shows that no other key is added.
            EXPECT_EQ(entry->StringValue(0), "channels = 0;\nrx_protocol = 0;\ntx_protocol = 0;\n");
        }
    }
}

TEST_F(DMXUniversesTest, TheMenuNamesTheUniverseAnOutputJoinsAndRefusesPast128)
{
    auto *patch = OpenPatch(DMXPatchOf(3));
    ASSERT_TRUE(patch);
    patch->SettingsMenuAction(DMXUniversesEditorPanel::kAddOutput); // nothing selected: nothing added
    EXPECT_EQ(page->config->GetIntValue("dmx,universeCount", -1), 3);
    // Row 2 is the third universe, and the menu counts from one, hence "Add Output to Universe 3"
    // below.
    patch->UniverseList->setSelectedRow(2);
    platform::ContextualMenu menu;
    patch->SettingsMenuBuild(menu);
    QStringList texts;
    // A disabled item gets a suffix, so one comparison covers the wording, the order and the
    // enabled state of the items.
    for (const auto &item : menu.Items())
        texts << item.text + (item.enabled ? "" : " (off)");
    EXPECT_EQ(texts, QStringList({"Edit…", "-", "Insert Universe Above Selection", "Insert Universe Below Selection",
                                  "-", "Add Output to Universe 3"}));

    delete page;
    page = nullptr;
    delete editor;
    editor = nullptr;
    // 128 entries is the limit itself: the patch opens as it is, and adding one more has to be
    // refused.
    patch = OpenPatch(DMXPatchOf(128));
    ASSERT_TRUE(patch);
    patch->UniverseList->setSelectedRow(0);
    platform::ContextualMenu full;
    patch->SettingsMenuBuild(full);
    // Separators are left out of the check, since their enabled flag offers the user nothing to
    // choose.
    for (const auto &item : full.Items())
        EXPECT_FALSE(item.enabled && !item.IsSeparator()) << item.text.toStdString();
    // The whole tree is kept as text, so the refusal is shown to change nothing at all, not merely
    // to leave the count at 128.
    const QByteArray before = page->config->StringValue(0);
    QTest::mouseClick(patch->NewButton, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(ScriptedUi::Instance().beeps, 1);
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "No more than 128 Universes can be added to a project.");
    EXPECT_EQ(page->config->StringValue(0), before);
    EXPECT_FALSE(page->touched());
}

TEST_F(DMXUniversesTest, DeletingMergesTheOutputBelowWithEveryTransmitKey)
{
    // A has receive keys and a full set of transmit keys; the entry below it has zero channels and
    // no name, which makes it an output belonging to A. C follows, to show where the merge stops.
    auto *patch = OpenPatch(
        "dmx = { channelCount = 2048; universeCount = 3; universes = ("
        " { name = \"A\"; channels = 100; rx_protocol = 1; rx_universe = 7; tx_protocol = 3; tx_offset = 5; "
        "tx_count = 20; tx_port = 2; tx_ip = \"10.0.0.1\"; tx_flags = 3; tx_portout = \"x\"; tx_mode = 1; },"
        " { channels = 0; tx_protocol = 4; tx_universe = 291; tx_ip = \"255.255.255.255\"; },"
        " { name = \"C\"; } ); };\n");
    ASSERT_TRUE(patch);
    patch->UniverseList->setSelectedRow(0);
    // The Delete button's state follows the selection through this refresh. Without an enabled
    // button the click further down would be ignored by Qt.
    patch->UpdateUIState();
    ASSERT_TRUE(patch->DeleteButton->isEnabled());
    QTest::mouseClick(patch->DeleteButton, Qt::LeftButton, {}, QPoint(10, 10));
    // Traced through: tx_protocol goes from 3 to 4, tx_ip takes the output's address and
    // tx_universe 291 is added. The output has no tx_offset, tx_count, tx_port, tx_portout or
    // tx_mode, so A loses them, while tx_flags stays as a key but falls from 3 to 0.
    const auto entry = page->config->GetConfigValue("dmx,universes,0");
    ASSERT_TRUE(entry);
    // The universe keeps its own keys; the output's transmit keys, the range ones included, replace its own.
    EXPECT_EQ(entry->StringValue(0), "name = \"A\";\nchannels = 100;\nrx_protocol = 1;\nrx_universe = 7;\n"
                                     "tx_protocol = 4;\ntx_ip = \"255.255.255.255\";\ntx_flags = 0;\n"
                                     "tx_universe = 291;\n");
    // Row 0 was deleted, yet A survives: the entry that leaves the list is the output, whose
    // settings A has taken over.
    EXPECT_EQ(Names(), QStringList({"A", "C"}));
    // The selection is cleared after a delete, so a second click cannot take the row that moved
    // up.
    EXPECT_EQ(patch->UniverseList->selectedRow(), -1);
    EXPECT_FALSE(patch->DeleteButton->isEnabled());
    EXPECT_TRUE(page->touched());
}

// A universe deleted while another client changed other settings of the file: the universe list
// goes with its count and the ports as the user left them (a port names its universe by its place in
// the list, so the patch is one), the other client's changes elsewhere (the volume) stay.
TEST_F(DMXUniversesTest, ADeletedUniverseGoesOverAnotherClientsChangesElsewhere)
{
    const QByteArray ports = "ports = ( { direction = 2; universe = 3; }, { direction = 1; universe = 1; } ); ";
    auto *patch = OpenPatch(DMXPatchOf(3, ports) + "audio = { volume = 80; };\n");
    ASSERT_TRUE(patch);
    // Written after the page has read the file, so the page still holds the older text. The two
    // differ in two places: the direction of port 0 (2 in the page, 0 on file) and the volume (80
    // in the page, 50 on file).
    WriteShowConfig(DMXPatchOf(3, "ports = ( { direction = 0; universe = 3; }, { direction = 1; universe = 1; } ); ") +
                    "audio = { volume = 50; };\n");
    patch->UniverseList->setSelectedRow(1);
    patch->UpdateUIState();
    QTest::mouseClick(patch->DeleteButton, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(page->touched());
    // The Apply has to combine both texts: the count, universes and ports come from the page, the
    // volume from the file.
    page->ApplyButton->click();
    EXPECT_EQ(StoredValue("dmx.universeCount"), "i:2");
    EXPECT_EQ(StoredValue("dmx.universes.[0].name"), "s:" + QByteArray("U0").toHex());
    EXPECT_EQ(StoredValue("dmx.universes.[1].name"), "s:" + QByteArray("U2").toHex());
    // An absent value reads as empty, so the old third element is gone from the file and not just
    // hidden by the lower count.
    EXPECT_EQ(StoredValue("dmx.universes.[2].name"), "");
    EXPECT_EQ(StoredValue("dmx.ports.[0].universe"), "i:3") << "as the user left the patch";
    EXPECT_EQ(StoredValue("dmx.ports.[0].direction"), "i:2") << "the port goes with the patch the user changed";
    EXPECT_EQ(StoredValue("audio.volume"), "i:50") << "the other client's volume stays";
    EXPECT_FALSE(page->touched());
}

TEST_F(DMXUniversesTest, DeletingTidiesSurplusElementsAndRefusesRowsBeyondTheCount)
{
    // The count of 2 decides what belongs to the patch; the list holds four elements, two of them
    // beyond it.
    auto *patch = OpenPatch("dmx = { channelCount = 2048; universeCount = 2; universes = ( { name = \"A\"; }, "
                            "{ name = \"B\"; channels = 512; }, { name = \"surplus\"; }, { name = \"more\"; } ); };\n");
    ASSERT_TRUE(patch);
    patch->UniverseList->setSelectedRow(1);
    patch->DeleteSelectedUniverse();
    EXPECT_EQ(page->config->GetIntValue("dmx,universeCount", -1), 1);
    // Deleting B also drops the two surplus elements, taking the list from four to one. Otherwise
    // "surplus" would slide into a place that a later, higher count makes visible.
    EXPECT_EQ(page->config->GetConfigValue("dmx,universes")->listCount(), 1);
    EXPECT_EQ(Names(), QStringList({"A"}));

    // The count is lowered behind the panel's back, so row 0 can still be selected in the list
    // although the patch no longer has an entry for it.
    EXPECT_TRUE(page->config->SetIntValue("dmx,universeCount", 0));
    patch->UniverseList->setSelectedRow(0);
    // The first delete left the page touched; clearing the mark lets the last check speak for the
    // refused delete alone.
    page->touched(false);
    patch->DeleteSelectedUniverse();
    EXPECT_EQ(ScriptedUi::Instance().beeps, 1);
    EXPECT_FALSE(page->touched());
}

// A show that stores no channel count, or a negative one, has one universe of 512 channels allocated:
// the patch's warning, the window's warning flags and the Resources page read it alike, and no
// negative number is shown.
TEST_F(DMXUniversesTest, AMissingOrNegativeChannelCountIsOneUniverseOnEveryPage)
{
    // One universe uses 512 channels and just fits the assumed allocation of 512; two use 1024 and
    // do not. The warning therefore depends on the number of universes and not on how the count is
    // missing or wrong.
    const QByteArray one = "universeCount = 1; universes = ( { channels = 512; } );";
    const QByteArray two = "universeCount = 2; universes = ( { channels = 512; }, { channels = 512; } );";
    struct Case {
        const char *what;
        QByteArray text;
        bool warned;
    };
    const Case cases[] = {
        {"no count, no universe", "dmx = { };\n", false},
        {"no count, one universe", "dmx = { " + one + " };\n", false},
        {"no count, two universes", "dmx = { " + two + " };\n", true},
        {"a negative count, one universe", "dmx = { channelCount = -5; " + one + " };\n", false},
        {"a negative count, two universes", "dmx = { channelCount = -1; " + two + " };\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *patch = OpenPatch(c.text);
        ASSERT_TRUE(patch);
        // isVisibleTo asks whether the label would show if the panel did, so the answer does not
        // depend on the window being on screen.
        EXPECT_EQ(patch->WarningLabelYellow->isVisibleTo(patch), c.warned);
        EXPECT_EQ(patch->WarningIconYellow->Show(), c.warned);
        if (c.warned) {
            EXPECT_EQ(patch->WarningLabelYellow->text(),
                      "Only " + QLocale::system().toString(512) + " channels allocated in \"Resources\"");
        }
        // The window's flags have to agree with the label of the panel: 4 when it warns, 0 when it
        // does not.
        EXPECT_EQ(editor->Observers().WarningFlags(), c.warned ? 4u : 0u);
        Pick("  Resources");
        auto *resources = Shown<DMXSettingsEditorPanel>();
        ASSERT_TRUE(resources);
        EXPECT_EQ(resources->UniverseCaption->text(), "1 Universe (512 Channels)");
        // The assumed 512 is applied while reading. Writing it back would mark the show as changed
        // merely because a page was opened.
        EXPECT_FALSE(page->touched()) << "reading writes nothing";
    }
}

TEST_F(DMXUniversesTest, TheWarningTellsTheAllocationAndMovesTheBlockOnce)
{
    auto *patch = OpenPatch("dmx = { channelCount = 512; universeCount = 2; universes = ( { channels = 512; }, "
                            "{ channels = 512; } ); };\n");
    ASSERT_TRUE(patch);
    // Measured from the panel's bottom edge, because the block of controls moves up from there to
    // make room for the warning.
    const int bottomGap = patch->height() - patch->NewButton->y();
    EXPECT_EQ(bottomGap, 370 - 309) << "the block stands above the warning";
    EXPECT_TRUE(patch->WarningLabelYellow->isVisibleTo(patch));
    EXPECT_TRUE(patch->WarningIconYellow->Show());
    EXPECT_EQ(patch->WarningLabelYellow->text(),
              "Only " + QLocale::system().toString(512) + " channels allocated in \"Resources\"");
    const int listHeight = patch->UniverseList->height();
    // A refresh in the same state must not shift the block again; a move applied at each refresh
    // would shrink the list by 40 every time.
    patch->UpdateUIState();
    EXPECT_EQ(patch->height() - patch->NewButton->y(), bottomGap) << "no second move";
    EXPECT_EQ(patch->UniverseList->height(), listHeight);

    patch->UniverseList->setSelectedRow(1);
    // One universe of 512 is left in an allocation of 512, so the warning goes and the move is
    // undone: the gap returns from 61 to 21, and the list gains those 40 pixels.
    patch->DeleteSelectedUniverse();
    EXPECT_FALSE(patch->WarningLabelYellow->isVisibleTo(patch));
    EXPECT_EQ(patch->height() - patch->NewButton->y(), 370 - 349);
    EXPECT_EQ(patch->UniverseList->height(), listHeight + 40);
    EXPECT_EQ(patch->ListCaption->Text(), "512 Channels, 1 Universe");
}

TEST_F(DMXUniversesTest, ChannelTotalCountsMissingAsFullAndOutputsAsNothing)
{
    // The total is worked out from a bare tree, with no page or panel open.
    LibConfig::Config tree;
    ASSERT_TRUE(tree.AddDataToConfig("dmx = { universeCount = 4; universes = ( { channels = 512; }, { }, "
                                     "{ channels = 0; }, { channels = 100; } ); };\n"));
    // 512, then 512 for the entry without a channels key, 0 for the output and 100 make 1124.
    EXPECT_EQ(DMXUniversesEditorPanel::GetTotalChannelsUsed(tree), 1124);
}

TEST_F(DMXUniversesTest, ADoubleClickOpensOneDetailsWindowAndClosingThePanelClosesIt)
{
    auto *patch = OpenPatch(DMXPatchOf(2));
    ASSERT_TRUE(patch);
    UserChoices::DoubleClickListRow(patch->UniverseList, patch->UniverseList->ListCount()); // no row: nothing opens
    EXPECT_FALSE(patch->DetailsWindow());
    UserChoices::DoubleClickListRow(patch->UniverseList, 1);
    // QPointer turns null when the window is destroyed, which lets the end of the test ask about
    // it without touching freed memory.
    QPointer<DMXUniverseDetailsWindow> window = patch->DetailsWindow();
    ASSERT_TRUE(window);
    // The path ends in a comma so that a key can follow it directly: with "name" it becomes
    // dmx,universes,1,name.
    EXPECT_EQ(window->mPath, "dmx,universes,1,");
    EXPECT_TRUE(patch->mDetailsWindowVisible);
    UserChoices::DoubleClickListRow(patch->UniverseList, 1);
    EXPECT_EQ(patch->DetailsWindow(), window.data()) << "no second window";

    // The page goes while the window is open: the window goes with it and calls nobody.
    delete page;
    page = nullptr;
    // Objects released with deleteLater go when their deferred delete event is handled. Sending
    // those events here settles the matter without running the event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(DMXUniversesTest, AnAppliedDetailsWindowRepaintsAndTouchesThePage)
{
    auto *patch = OpenPatch(DMXPatchOf(1));
    ASSERT_TRUE(patch);
    UserChoices::DoubleClickListRow(patch->UniverseList, 0);
    QPointer<DMXUniverseDetailsWindow> window = patch->DetailsWindow();
    ASSERT_TRUE(window);
    // The new name is only in the window's field at this point; neither the window nor the page
    // has been applied.
    window->NameField->SetTextQuietly("Renamed");
    // Leaving the panel applies the open window first, then stores the page.
    Pick("  Resources");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(StoredValue("dmx.universes.[0].name"), "s:" + QByteArray("Renamed").toHex());
}

// Closing the editor window stores the page's pending edits: the open details window's come first.
TEST_F(DMXUniversesTest, StoringPendingEditsAtCloseAppliesTheOpenDetailsWindowFirst)
{
    auto *patch = OpenPatch(DMXPatchOf(1));
    ASSERT_TRUE(patch);
    UserChoices::DoubleClickListRow(patch->UniverseList, 0);
    QPointer<DMXUniverseDetailsWindow> window = patch->DetailsWindow();
    ASSERT_TRUE(window);
    window->NameField->SetTextQuietly("Renamed");
    // Called directly, with no change of page and no click on Apply. If the page were stored
    // before the window was applied, the file would keep the name U0.
    page->StorePendingEdits();
    Settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(StoredValue("dmx.universes.[0].name"), "s:" + QByteArray("Renamed").toHex());
}

// Rows.

class DMXUniverseRowsTest : public DMXPageFixture {
protected:
    // A patch panel of the design's size over the page's tree, nothing selected.
    DMXUniversesEditorPanel *Panel(const QByteArray &text)
    {
        Open(text);
        // The panel is made by hand instead of picked in the navigation, so its size is fixed and
        // the column positions and pixels below can be given as plain numbers.
        patch = new DMXUniversesEditorPanel(page);
        patch->parentPanel = page;
        patch->setGeometry(0, 0, 408, 370);
        patch->show();
        patch->CopyToFields({}, false);
        patch->LayoutColumns();
        return patch;
    }
    // The viewport is grabbed, not the whole list, so coordinates start at the first row's corner
    // and row n begins at n x 48.
    QImage Rows() const { return patch->UniverseList->viewport()->grab().toImage(); }
    static bool Near(QColor a, QColor b)
    {
        // One step of difference per channel is allowed for rounding in the painting.
        return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 && std::abs(a.blue() - b.blue()) <= 1;
    }
    static bool HasColour(const QImage &image, const QRect &area, QColor colour)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (Near(image.pixelColor(x, y), colour))
                    return true;
        return false;
    }
    static bool HasInk(const QImage &image, const QRect &area)
    {
        // Ink means dark pixels: value() is the largest of red, green and blue. Box fills such as
        // #CCFFF0 (255) and the warning colour #CD6A06 (205) stay above 128 and do not count, so
        // only dark text and signs do.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y).value() < 128)
                    return true;
        return false;
    }
    // Set by Panel, which has to run before Rows or any check of the columns.
    DMXUniversesEditorPanel *patch = nullptr;
};

TEST_F(DMXUniverseRowsTest, ColumnsAndHeadingsFollowTheListWidth)
{
    Panel("dmx = { universeCount = 0; };\n");
    // The column numbers below hold for this width alone, so the test stops here if it differs.
    ASSERT_EQ(patch->UniverseList->width(), 384);
    EXPECT_EQ(patch->univColumnWidth, 34);
    // The first two columns are placed by their centre (34 / 2 = 17), the two box columns by their
    // left edge: 125 + 114 = 239, and after a gap of 4 the next box starts at 243.
    EXPECT_EQ(patch->univColumnX, 17);
    EXPECT_EQ(patch->chanColumnWidth, 83);
    EXPECT_EQ(patch->chanColumnX, 79);
    EXPECT_EQ(patch->rxColumnX, 125);
    EXPECT_EQ(patch->rxColumnWidth, 114);
    EXPECT_EQ(patch->txColumnX, 243);
    EXPECT_EQ(patch->txColumnWidth, 113);
    EXPECT_EQ(patch->UnivLabel->x(), 13);
    EXPECT_EQ(patch->ChanLabel->x(), 65);
    EXPECT_EQ(patch->RxLabel->x(), 168);
    EXPECT_EQ(patch->TxLabel->x(), 285);
}

TEST_F(DMXUniverseRowsTest, TheWorkedRowTintsItsBoxesAndStripesByUniverse)
{
    // The channels add up to 512 + 512 + 0 = 1024, exactly the allocation, so no row may warn. The
    // third entry is an output of universe 2.
    Panel("dmx = { channelCount = 1024; universeCount = 3; universes = ( { name = \"Lead\"; channels = 512; }, "
          "{ name = \"Stage\"; channels = 512; rx_protocol = 1; rx_universe = 1; tx_protocol = 4; tx_universe = 0; "
          "tx_ip = \"255.255.255.255\"; }, { channels = 0; tx_protocol = 3; tx_port = 1; } ); };\n");
    const QImage image = Rows();
    const int row = 48; // the second row's top
    // Boxes: fill just inside the right edge, outline on the top edge.
    EXPECT_TRUE(Near(image.pixelColor(patch->rxColumnX + patch->rxColumnWidth - 3, row + 24), QColor("#CCFFF0")));
    EXPECT_TRUE(Near(image.pixelColor(patch->rxColumnX + patch->rxColumnWidth / 2, row + 4), QColor("#80FFD9")));
    EXPECT_TRUE(Near(image.pixelColor(patch->txColumnX + patch->txColumnWidth - 3, row + 24), QColor("#FFF2CC")));
    EXPECT_TRUE(Near(image.pixelColor(patch->txColumnX + patch->txColumnWidth / 2, row + 4), QColor("#FFDF80")));
    // The outline may fall on either of two neighbouring pixel rows, so one match is enough.
    EXPECT_TRUE(Near(image.pixelColor(patch->chanColumnX, row + 5), QColor("#D9D9D9")) ||
                Near(image.pixelColor(patch->chanColumnX, row + 4), QColor("#D9D9D9")));
    // The first row's boxes are grey (Off), the output row's KiNET v2 box pink.
    EXPECT_TRUE(Near(image.pixelColor(patch->rxColumnX + patch->rxColumnWidth - 3, 24), QColor("#F9F9F9")));
    EXPECT_TRUE(Near(image.pixelColor(patch->txColumnX + patch->txColumnWidth - 3, 2 * 48 + 24), QColor("#FFCCEB")));
    // Universe 1 is striped, universe 2 and its output are not.
    EXPECT_TRUE(Near(image.pixelColor(2, 2), QColor("#F0F0F0")));
    EXPECT_FALSE(Near(image.pixelColor(2, row + 2), QColor("#F0F0F0")));
    // The output is row 2, which striping by row would tint like row 0. It stays plain because it
    // shares the stripe of the universe above it.
    EXPECT_FALSE(Near(image.pixelColor(2, 2 * 48 + 2), QColor("#F0F0F0")));
    // The number, three lines in each box, and the "+" of the output row.
    EXPECT_TRUE(HasInk(image, QRect(patch->univColumnX - 6, row + 14, 12, 20)));
    // The centres of the three text lines within a row of 48; each check looks at a band of 8
    // pixels around one of them.
    for (int line : {12, 24, 36}) {
        EXPECT_TRUE(HasInk(image, QRect(patch->rxColumnX + 6, row + line - 4, 60, 8))) << line;
        EXPECT_TRUE(HasInk(image, QRect(patch->txColumnX + 6, row + line - 4, 60, 8))) << line;
        EXPECT_TRUE(HasInk(image, QRect(patch->chanColumnX - 20, row + line - 4, 40, 8))) << line;
    }
    EXPECT_FALSE(HasInk(image, QRect(patch->univColumnX - 6, 2 * 48 + 14, 12, 20))) << "an output has no number";
    EXPECT_TRUE(HasInk(image, QRect(patch->txColumnX - 22, 2 * 48 + 18, 12, 12)));
    // The area ends at 210, short of the "+" that is looked for from 221 on, so that sign cannot
    // be taken for text of an input box.
    EXPECT_FALSE(HasInk(image, QRect(patch->rxColumnX + 2, 2 * 48 + 8, patch->rxColumnWidth - 30, 32)))
        << "nor an input box";
    // Within the allocation nothing is drawn in the warning colour; the line closes the list.
    EXPECT_FALSE(HasColour(image, QRect(0, 0, patch->chanColumnX + 40, 2 * 48), QColor("#CD6A06")));
    // The closing line lies directly under the third row, at 144. One row further down nothing is
    // drawn, so the empty part of the list is not ruled.
    EXPECT_TRUE(Near(image.pixelColor(10, 3 * 48), QColor("#EEEEEE")));
    EXPECT_FALSE(Near(image.pixelColor(10, 4 * 48), QColor("#EEEEEE")));
}

TEST_F(DMXUniverseRowsTest, AUniverseBeyondTheAllocationTurnsItsNumberAndRange)
{
    Panel("dmx = { channelCount = 600; universeCount = 2; universes = ( { name = \"A\"; channels = 512; }, "
          "{ name = \"B\"; channels = 88; } ); };\n");
    QImage image = Rows();
    // Universe 2 ends on channel 512 + 88 = 600, the last one allocated, which still counts as
    // inside.
    EXPECT_FALSE(HasColour(image, QRect(0, 48, patch->chanColumnX + 42, 47), QColor("#CD6A06"))) << "600 exactly";
    // One channel fewer puts the end of universe 2 outside, while universe 1 still ends at 512.
    // The tree is changed directly, so the panel needs the refresh that follows before the rows
    // are grabbed again.
    EXPECT_TRUE(page->config->SetIntValue("dmx,channelCount", 599));
    patch->UpdateUIState();
    image = Rows();
    EXPECT_FALSE(HasColour(image, QRect(0, 0, patch->chanColumnX + 42, 47), QColor("#CD6A06")));
    EXPECT_TRUE(HasColour(image, QRect(0, 48, patch->univColumnWidth, 47), QColor("#CD6A06")));
    // The strip covers the lowest of the row's three lines, centred on the channel column, where
    // the range stands.
    EXPECT_TRUE(HasColour(image, QRect(patch->chanColumnX - 40, 48 + 30, 80, 14), QColor("#CD6A06")));
}

} // namespace
