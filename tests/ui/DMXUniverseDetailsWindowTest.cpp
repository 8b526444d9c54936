// The details window of one universe entry: fields per protocol, reactions, load and apply.
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "DMXPageTesting.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "controls/SuperCheckbox.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "editors/dmx/DMXUniverseDetailsWindow.h"
#include "model/LibConfig.h"

namespace {

// Test fixture that holds a configuration tree and the window editing one entry of it. The tree is
// shared with the window, so its contents can still be checked after the window has gone.
class DMXUniverseDetailsTest : public testing::Test {
protected:
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override
    {
        // The window may already have closed and deleted itself during the test. One that is still
        // open is closed without applying, so the teardown writes nothing into the tree.
        if (window)
            window->CloseWithoutApplying();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Builds a new tree and window for each call. The fixture then forgets the earlier window, so
    // a test that opens several closes each one first. The path ends in a comma so that a key can
    // be appended to it, as in dmx,universes,0,name.
    DMXUniverseDetailsWindow *Open(const QByteArray &text, int index = 0)
    {
        tree = std::make_shared<LibConfig::Config>();
        // EXPECT rather than ASSERT, because a GoogleTest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(tree->AddDataToConfig(text));
        window = new DMXUniverseDetailsWindow(tree, QStringLiteral("dmx,universes,%1,").arg(index), 500, 100);
        window->show();
        return window;
    }
    QByteArray Entry(int index = 0) const
    {
        // Here the path has no comma at its end, as it names the whole entry. A missing entry
        // gives a marker text, so a comparison fails with a readable message instead of following
        // a null pointer.
        auto entry = tree->GetConfigValue(QStringLiteral("dmx,universes,%1").arg(index));
        return entry ? entry->StringValue(0) : QByteArray("<none>");
    }
    static void Choose(SuperPopupMenu *menu, int64_t id) { DMXPageTesting::ChooseRow(menu, id); }
    std::shared_ptr<LibConfig::Config> tree;
    // Becomes null by itself when the window is deleted, which lets the tests ask whether it is
    // gone.
    QPointer<DMXUniverseDetailsWindow> window;
};

// Makes a configuration with a single entry. The keys follow name and channels in the order given,
// and each needs its own semicolon.
QByteArray DMXDetailsEntry(const QByteArray &keys)
{
    return "dmx = { universeCount = 1; universes = ( { name = \"N\"; channels = 512; " + keys + " } ); };\n";
}

// A value the tree refuses keeps the whole entry as it was, keeps the window open with what the
// user entered, and is told once.
TEST_F(DMXUniverseDetailsTest, AValueTheTreeRefusesKeepsTheEntryAndTheWindow)
{
    struct Case {
        const char *what;
        QByteArray text;
        QString name; // typed into the name field; empty: left as shown
        const char *key;
    };
    // In the first case universes is a number, so no entry can be made under it. In the second, a
    // zero character stands in the middle of the name. Both fail at name, which is why both
    // messages have to quote that key.
    const Case cases[] = {
        {"a setting of another kind in the way", "dmx = { universeCount = 1; universes = 7; };\n", QString(),
         "dmx,universes,0,name"},
        {"a name the file cannot hold", DMXDetailsEntry("rx_protocol = 0; tx_protocol = 0;"),
         QStringLiteral("Front") + QChar(0) + QStringLiteral("Left"), "dmx,universes,0,name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUi &ui = ScriptedUi::Instance();
        // Reset for each case as well, so the count of one message at the end belongs to this case
        // alone.
        ui.Reset();
        Open(c.text);
        QSignalSpy changed(window.data(), &DMXUniverseDetailsWindow::Changed);
        if (!c.name.isEmpty())
            window->NameField->SetText(c.name);
        // The whole tree is compared, not just the entry, because in the first case there is no
        // entry to compare.
        const QByteArray before = tree->StringValue(0);
        window->OKButton->click();
        ASSERT_TRUE(waitUntil([&] { return !ui.messages.isEmpty(); }));
        EXPECT_EQ(ui.messages.first().message, "The change could not be made.");
        EXPECT_TRUE(ui.messages.first().explanation.contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.key))))
            << ui.messages.first().explanation.toStdString();
        EXPECT_EQ(tree->StringValue(0), before) << "nothing of the entry was written";
        EXPECT_EQ(changed.count(), 0);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        if (!c.name.isEmpty()) {
            EXPECT_EQ(window->NameField->Text(), c.name);
        }
        // Losing activation to the message applies nothing again; Cancel closes.
        window->Deactivate();
        EXPECT_TRUE(window->isVisible());
        window->CloseWithoutApplying();
        ASSERT_TRUE(waitUntil([&] { return !window || !window->isVisible(); }));
        EXPECT_EQ(ui.messages.size(), 1);
    }
}

TEST_F(DMXUniverseDetailsTest, ApplyWritesRemovesAndLeavesKeysPerInputProtocol)
{
    const QByteArray all = "rx_universe = 5; rx_port = 3; rx_priority_low = 10; rx_priority_high = 90; tx_protocol = 0;";
    struct Case {
        int64_t protocol;
        QByteArray written;
    };
    // Each input protocol keeps the keys it uses and removes the rest: 1 keeps the universe and
    // both priorities, 3 the universe and the port, 2 and 4 the universe alone, and 0 none of
    // them.
    const Case cases[] = {
        {0, "rx_protocol = 0;\n"},
        {1, "rx_protocol = 1;\nrx_universe = 5;\nrx_priority_low = 10;\nrx_priority_high = 90;\n"},
        {2, "rx_protocol = 2;\nrx_universe = 5;\n"},
        {3, "rx_protocol = 3;\nrx_universe = 5;\nrx_port = 3;\n"},
        {4, "rx_protocol = 4;\nrx_universe = 5;\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.protocol);
        Open(DMXDetailsEntry("rx_protocol = " + QByteArray::number(c.protocol) + "; " + all));
        // DoApply writes but leaves the window open, so it is closed separately below.
        window->DoApply();
        // The text is compared as a whole, so the order counts too: keys that stay keep their
        // places.
        EXPECT_EQ(Entry(), "name = \"N\";\nchannels = 512;\n" + c.written + "tx_protocol = 0;\n");
        window->CloseWithoutApplying();
    }
}

TEST_F(DMXUniverseDetailsTest, ApplyWritesRemovesAndLeavesKeysPerOutputProtocol)
{
    const QByteArray all = "rx_protocol = 0; tx_universe = 9; tx_priority = 100; tx_ip = \"10.0.0.9\"; tx_port = 4; "
                           "tx_flags = 1; tx_offset = 2; tx_count = 30; tx_mode = 2; tx_portout = \"old\";";
    struct Case {
        int64_t protocol;
        QByteArray after;
    };
    // The offset and count survive under every output protocol, though the older tx_mode and
    // tx_portout are removed under all five. The address stays for 2, 3 and 4, the port for 3 and
    // 4, the flags for 3 and the priority for 1.
    const Case cases[] = {
        {0, "tx_offset = 2;\ntx_count = 30;\ntx_protocol = 0;\n"},
        {1, "tx_universe = 9;\ntx_priority = 100;\ntx_offset = 2;\ntx_count = 30;\ntx_protocol = 1;\n"},
        {2, "tx_universe = 9;\ntx_ip = \"10.0.0.9\";\ntx_offset = 2;\ntx_count = 30;\ntx_protocol = 2;\n"},
        {3, "tx_universe = 9;\ntx_ip = \"10.0.0.9\";\ntx_port = 4;\ntx_flags = 1;\ntx_offset = 2;\ntx_count = 30;\n"
            "tx_protocol = 3;\n"},
        {4, "tx_universe = 9;\ntx_ip = \"10.0.0.9\";\ntx_port = 4;\ntx_offset = 2;\ntx_count = 30;\ntx_protocol = 4;\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.protocol);
        Open(DMXDetailsEntry(all + " tx_protocol = " + QByteArray::number(c.protocol) + ";"));
        window->DoApply();
        EXPECT_EQ(Entry(), "name = \"N\";\nchannels = 512;\nrx_protocol = 0;\n" + c.after);
        window->CloseWithoutApplying();
    }
}

// OK with nothing chosen on a side whose protocol the menu cannot show keeps the stored value, or its
// absence, and every other key of that side, the older output keys among them.
TEST_F(DMXUniverseDetailsTest, AProtocolTheMenuCannotShowIsKeptWithItsSide)
{
    const QByteArray keys = "rx_universe = 5; rx_port = 2; tx_universe = 3; tx_ip = \"10.0.0.4\"; tx_mode = 1; "
                            "tx_portout = \"p\";";
    const QByteArray rest = "rx_universe = 5;\nrx_port = 2;\ntx_universe = 3;\ntx_ip = \"10.0.0.4\";\ntx_mode = 1;\n"
                            "tx_portout = \"p\";\n";
    struct Case {
        const char *what;
        QByteArray protocols;
        QByteArray after;
    };
    // The two sides are judged separately. In the last case the known input protocol 0 removes
    // rx_universe and rx_port, while the unknown output 9 keeps even tx_mode and tx_portout, which
    // a known protocol would remove.
    const Case cases[] = {
        {"none stored", "", "name = \"N\";\nchannels = 512;\n" + rest},
        {"numbers without a row", "rx_protocol = 7; tx_protocol = 9; ",
         "name = \"N\";\nchannels = 512;\nrx_protocol = 7;\ntx_protocol = 9;\n" + rest},
        {"only the output unknown", "rx_protocol = 0; tx_protocol = 9; ",
         "name = \"N\";\nchannels = 512;\nrx_protocol = 0;\ntx_protocol = 9;\ntx_universe = 3;\n"
         "tx_ip = \"10.0.0.4\";\ntx_mode = 1;\ntx_portout = \"p\";\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Open(DMXDetailsEntry(c.protocols + keys));
        window->OKButton->click();
        // The click applies at once, so the entry can be read before the window has finished
        // closing. The wait below keeps the next case from starting too early.
        EXPECT_EQ(Entry(), c.after);
        ASSERT_TRUE(waitUntil([&] { return !window || !window->isVisible(); }));
    }
}

TEST_F(DMXUniverseDetailsTest, ArtNetDirectedBroadcastReplacesAnOlderModeOverAUnicastAddress)
{
    Open(DMXDetailsEntry("rx_protocol = 0; tx_protocol = 4; tx_mode = 1; tx_ip = \"10.0.0.5\";"));
    // The stored tx_mode of 1 decides the choice even though the address is an ordinary one, and
    // the address field then shows a fixed text that cannot be edited.
    EXPECT_EQ(window->TxModeMenu->itemIndex(), 1);
    EXPECT_EQ(window->TxAddressField->Text(), "(local subnet).255");
    EXPECT_FALSE(window->TxAddressField->isEnabled());
    window->DoApply();
    // After applying, the mode is carried by this special address, and the older tx_mode key is
    // gone.
    EXPECT_EQ(tree->GetStringValue("dmx,universes,0,tx_ip", {}), "255.255.255.254");
    EXPECT_FALSE(tree->GetValue("dmx,universes,0,tx_mode", false).IsText());
}

TEST_F(DMXUniverseDetailsTest, ArtNetNetSubNetAndUniverseMakeThePortAddress)
{
    // The port address is net * 256 + subnet * 16 + universe. The input 4660 splits into 18, 3 and
    // 4, as 4608 + 48 + 4. The output 40000 is above the largest address, 32767, and is shown as
    // that: net 127 and universe 15.
    Open(DMXDetailsEntry("rx_protocol = 4; rx_universe = 4660; tx_protocol = 4; tx_universe = 40000;"));
    EXPECT_EQ(window->RxArtNetMenu->itemIndex(), 18);
    EXPECT_EQ(window->RxArtSubMenu->itemIndex(), 3);
    EXPECT_EQ(window->RxArtUnivMenu->itemIndex(), 4);
    EXPECT_EQ(window->TxArtNetMenu->itemIndex(), 127);
    EXPECT_EQ(window->TxArtUnivMenu->itemIndex(), 15);
    Choose(window->TxArtNetMenu, 2);
    Choose(window->TxArtSubMenu, 10);
    Choose(window->TxArtUnivMenu, 15);
    window->DoApply();
    // 2 * 256 + 10 * 16 + 15 = 687. The input menus were not touched, so 4660 must come back
    // unchanged.
    EXPECT_EQ(tree->GetIntValue("dmx,universes,0,tx_universe", -1), 687);
    EXPECT_EQ(tree->GetIntValue("dmx,universes,0,rx_universe", -1), 4660);
}

TEST_F(DMXUniverseDetailsTest, AKinetV2RangeIsStoredInOrder)
{
    Open(DMXDetailsEntry("rx_protocol = 0; tx_protocol = 3; tx_port = 5; tx_flags = 2;"));
    // With no offset or count stored, the range shown is the full 1 to 512.
    EXPECT_EQ(window->TxChannelsField1->Text(), "1");
    EXPECT_EQ(window->TxChannelsField2->Text(), "512");
    EXPECT_FALSE(window->TxChromasicCheckbox->selected());
    EXPECT_TRUE(window->TxSyncCheckbox->selected());
    window->TxChannelsField1->SetTextQuietly("400");
    window->TxChannelsField2->SetTextQuietly("10");
    window->DoApply();
    // The ends 400 and 10 are swapped into 10 to 400. The offset counts from 0, which gives 9, and
    // the count includes both ends: 400 - 10 + 1 = 391.
    EXPECT_EQ(tree->GetIntValue("dmx,universes,0,tx_offset", -1), 9);
    EXPECT_EQ(tree->GetIntValue("dmx,universes,0,tx_count", -1), 391);
    EXPECT_EQ(tree->GetIntValue("dmx,universes,0,tx_port", -1), 5);
    EXPECT_EQ(tree->GetIntValue("dmx,universes,0,tx_flags", -1), 2);
}

TEST_F(DMXUniverseDetailsTest, AnExtraOutputShowsItsParentAndWritesOnlyItsOwnKeys)
{
    // Entries 1 to 3 have 0 channels, which marks them as extra outputs of the nearest earlier
    // entry that has channels. The window opened on entry 3 therefore shows the name and channels
    // of entry 0.
    Open("dmx = { universeCount = 4; universes = ( { name = \"Parent\"; channels = 100; }, { channels = 0; }, "
         "{ channels = 0; }, { channels = 0; rx_protocol = 3; rx_universe = 4; tx_protocol = 0; } ); };\n",
         3);
    EXPECT_EQ(window->NameField->Text(), "Parent");
    EXPECT_EQ(window->ChannelsField->Text(), "100");
    EXPECT_FALSE(window->NameField->isEnabled());
    EXPECT_FALSE(window->ChannelsField->isEnabled());
    EXPECT_TRUE(window->RxProtocolMenu->isHidden());
    EXPECT_TRUE(window->RxLabel->isHidden());
    window->DoApply();
    // An extra output has no input of its own: the stored input protocol 3 becomes 0 and its
    // universe is removed. The parent's name and its 100 channels are shown but not copied into
    // this entry.
    EXPECT_EQ(Entry(3), "channels = 0;\nrx_protocol = 0;\ntx_protocol = 0;\n");
    EXPECT_EQ(Entry(0), "name = \"Parent\";\nchannels = 100;\n");
}

TEST_F(DMXUniverseDetailsTest, TheProposedAddressComesFromTheEntriesBeforeThenAfter)
{
    Open("dmx = { universeCount = 4; universes = ( { }, { tx_ip = \"10.0.0.7\"; }, { }, { } ); };\n", 0);
    EXPECT_EQ(window->FindPreviousIP(), 0x0A000007u) << "visits 3, 2 and 1";
    window->CloseWithoutApplying();
    Open("dmx = { universeCount = 4; universes = ( { tx_ip = \"1.1.1.1\"; }, { }, { tx_ip = \"2.2.2.2\"; }, { } ); };\n",
         1);
    EXPECT_EQ(window->FindPreviousIP(), 0x01010101u) << "0 before 3 and 2";
    window->CloseWithoutApplying();
    Open("dmx = { universeCount = 1; universes = ( { tx_ip = \"1.1.1.1\"; } ); };\n", 0);
    // No other entry has an address here, so the result is the default, 10.0.3.101.
    EXPECT_EQ(window->FindPreviousIP(), 0x0A000365u) << "never the entry itself";
}

TEST_F(DMXUniverseDetailsTest, TheHeightFitsTheRowsShownAndTheWindowStandsUnderItsOpener)
{
    struct Case {
        const char *keys;
        int height;
    };
    // The heights are 152 plus 25 for each row shown, so 202 has two rows and 302 has six. The
    // taller side decides: output 3 needs 302 whether the input is 2, as here, or 0, as at the end
    // of the test.
    for (const Case &c : {Case{"rx_protocol = 0; tx_protocol = 0;", 152}, Case{"rx_protocol = 1; tx_protocol = 1;", 202},
                          Case{"rx_protocol = 2; tx_protocol = 3;", 302}, Case{"rx_protocol = 0; tx_protocol = 4;", 227},
                          Case{"rx_protocol = 2; tx_protocol = 0;", 177}}) {
        SCOPED_TRACE(c.keys);
        Open(DMXDetailsEntry(c.keys));
        EXPECT_EQ(window->height(), c.height);
        EXPECT_EQ(window->x(), 286);
        EXPECT_EQ(window->y(), 100);
        // The buttons follow the height, 32 above the bottom edge: at 120 in a window 152 high.
        EXPECT_EQ(window->OKButton->y(), c.height - 32);
        EXPECT_EQ(window->CancelButton->y(), c.height - 32);
        window->CloseWithoutApplying();
    }
    // A protocol picked by the user refits the height.
    Open(DMXDetailsEntry("rx_protocol = 0; tx_protocol = 0;"));
    Choose(window->TxProtocolMenu, 3);
    EXPECT_EQ(window->height(), 302);
    EXPECT_FALSE(window->TxModeMenu->isVisibleTo(window));
}

TEST_F(DMXUniverseDetailsTest, ReactionsKeepThePriorityRangeAndTheAnyBoxes)
{
    Open(DMXDetailsEntry("rx_protocol = 1; rx_priority_low = 100; rx_priority_high = 150; tx_protocol = 2; tx_universe = 8;"));
    // Choosing a low end of 180 above the high end of 150 pulls the high end up to 180. Choosing a
    // high end of 50 then pulls the low end down, so the end just chosen wins.
    Choose(window->RxPriorityMenu1, 180);
    EXPECT_EQ(window->RxPriorityMenu2->itemIndex(), 180);
    Choose(window->RxPriorityMenu2, 50);
    EXPECT_EQ(window->RxPriorityMenu1->itemIndex(), 50);
    EXPECT_EQ(window->TxUniverseField->Text(), "8");
    QTest::mouseClick(window->TxUniverseAnyCheckbox, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(window->TxUniverseField->Text(), "");
    EXPECT_FALSE(window->TxUniverseField->isEnabled());
    QTest::mouseClick(window->TxUniverseAnyCheckbox, Qt::LeftButton, {}, QPoint(5, 10));
    // Clearing the box gives the first universe, not the 8 that was there before it was ticked.
    EXPECT_EQ(window->TxUniverseField->Text(), "1");
    EXPECT_TRUE(window->TxUniverseField->isEnabled());
    const int height = window->height();
    Choose(window->TxProtocolMenu, 4);
    Choose(window->TxModeMenu, 2);
    // The entry has no address and there is no other entry to take one from, so the default
    // address is proposed.
    EXPECT_EQ(window->TxAddressField->Text(), "10.0.3.101");
    EXPECT_TRUE(window->TxAddressField->isEnabled());
    Choose(window->TxModeMenu, 1);
    EXPECT_EQ(window->TxAddressField->Text(), "(local subnet).255");
    EXPECT_FALSE(window->TxAddressField->isEnabled());
    EXPECT_NE(window->height(), height);
}

TEST_F(DMXUniverseDetailsTest, OKReturnAndDeactivationApplyOnceCancelAndEscapeNever)
{
    struct Case {
        const char *how;
        bool applies;
    };
    for (const Case &c : {Case{"ok", true}, Case{"return", true}, Case{"deactivate", true}, Case{"cancel", false},
                          Case{"escape", false}}) {
        SCOPED_TRACE(c.how);
        Open(DMXDetailsEntry("rx_protocol = 0; tx_protocol = 0;"));
        QStringList events;
        // The handler captures a list that lives for one pass of the loop, so the window has to be
        // gone before the pass ends. The null check below confirms it.
        QObject::connect(window, &DMXUniverseDetailsWindow::Changed, [&] { events << "Changed"; });
        QObject::connect(window, &DMXUniverseDetailsWindow::Closing, [&] { events << "Closing"; });
        window->NameField->SetTextQuietly("Edited");
        const QString how = c.how;
        if (how == "ok")
            window->OKButton->click();
        else if (how == "return")
            QTest::keyClick(window, Qt::Key_Return);
        else if (how == "deactivate")
            window->Deactivate();
        else if (how == "cancel")
            window->CancelButton->click();
        else
            QTest::keyClick(window, Qt::Key_Escape);
        // Whatever follows the close (a late deactivation included) applies nothing more.
        if (window)
            window->Deactivate();
        // The posted calls run first, since the close may still be among them, and the deferred
        // deletion is carried out after that.
        ASSERT_TRUE(PostedCallsDone());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        // The order matters as well as the count: a listener hears of the change before it hears
        // that the window is closing.
        EXPECT_EQ(events, c.applies ? QStringList({"Changed", "Closing"}) : QStringList({"Closing"}));
        EXPECT_EQ(tree->GetStringValue("dmx,universes,0,name", {}), c.applies ? "Edited" : "N");
    }
}

// Runs what the event loop holds now, its zero timers included, by waiting for a marker queued behind them.
void Settle()
{
    // Zero timers of the same thread run in the order they were started, so once the marker is
    // set, those started earlier have had their turn.
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    // A failed ASSERT in a helper leaves the helper alone and does not stop the test that called
    // it.
    ASSERT_TRUE(waitUntil([&] { return reached; }));
    QApplication::processEvents();
}

// A menu's list that opens and closes is the window's own: choosing a protocol keeps the window open
// for the fields that the choice shows, and nothing is applied before OK.
TEST_F(DMXUniverseDetailsTest, ChoosingFromItsMenusKeepsTheWindowOpenForTheFieldsShown)
{
    Open(DMXDetailsEntry("rx_protocol = 0; tx_protocol = 0;"));
    // The window must be active first. A window that has no activation cannot lose it to a menu,
    // and the test would then pass without proving anything.
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    QSignalSpy changed(window.data(), &DMXUniverseDetailsWindow::Changed);
    QSignalSpy closing(window.data(), &DMXUniverseDetailsWindow::Closing);

    Choose(window->TxProtocolMenu, 1);
    Settle();
    // The pointer is tested before it is used, because a window that had closed on losing
    // activation might already be deleted.
    ASSERT_TRUE(window && window->isVisible()) << "still open after the choice";
    EXPECT_TRUE(window->TxUniverseField->isVisible());
    Choose(window->TxPriorityMenu, 120);
    Choose(window->RxProtocolMenu, 3);
    Settle();
    ASSERT_TRUE(window && window->isVisible());
    Choose(window->RxPortMenu, 4);
    Settle();
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(closing.count(), 0);
    EXPECT_EQ(Entry(), "name = \"N\";\nchannels = 512;\nrx_protocol = 0;\ntx_protocol = 0;\n") << "nothing applied yet";

    window->TxUniverseField->SetTextQuietly("12");
    window->OKButton->click();
    // The protocols change in place and the new keys are added after them. Port row 4 is stored as
    // 5, since rows count from 0 and ports from 1, while the priority is stored as chosen. The
    // input universe was left alone and is stored as -1.
    EXPECT_EQ(Entry(), "name = \"N\";\nchannels = 512;\nrx_protocol = 3;\ntx_protocol = 1;\nrx_universe = -1;\n"
                       "rx_port = 5;\ntx_universe = 12;\ntx_priority = 120;\n");
    EXPECT_EQ(changed.count(), 1);
}

// Activation that goes to another window of the program applies and closes, as OK does.
TEST_F(DMXUniverseDetailsTest, AnotherWindowTakingActivationAppliesAndCloses)
{
    Open(DMXDetailsEntry("rx_protocol = 0; tx_protocol = 0;"));
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    QStringList events;
    QObject::connect(window, &DMXUniverseDetailsWindow::Changed, [&] { events << "Changed"; });
    QObject::connect(window, &DMXUniverseDetailsWindow::Closing, [&] { events << "Closing"; });
    window->NameField->SetTextQuietly("Edited");

    // A real second window takes the activation here, so the path from the system's event to the
    // apply is tested, not just a direct call to Deactivate.
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    // The activation change arrives through the event loop, so the result has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return !window || !window->isVisible(); }));
    EXPECT_EQ(events, QStringList({"Changed", "Closing"}));
    EXPECT_EQ(tree->GetStringValue("dmx,universes,0,name", {}), "Edited");
}

TEST_F(DMXUniverseDetailsTest, TheWindowIsTitledAfterWhatItEdits)
{
    Open(DMXDetailsEntry("rx_protocol = 0; tx_protocol = 0;"));
    // The title is a fixed text and does not contain the entry's name, N.
    EXPECT_EQ(window->windowTitle(), "Universe details window");
}

TEST_F(DMXUniverseDetailsTest, ChannelsAreClampedWhenShownAndStoredAsTyped)
{
    Open("dmx = { universeCount = 1; universes = ( { channels = 600; } ); };\n");
    EXPECT_EQ(window->ChannelsField->Text(), "512");
    window->ChannelsField->setFocus();
    window->ChannelsField->selectAll();
    // The first key replaces the selected text. 9 and 99 are in range, and the third 9 makes 999,
    // which the field cuts to 512 with a beep.
    QTest::keyClicks(window->ChannelsField, "999");
    EXPECT_EQ(window->ChannelsField->Text(), "512");
    EXPECT_GE(ScriptedUi::Instance().beeps, 1);
    window->ChannelsField->SetTextQuietly("");
    window->DoApply();
    // An empty field is stored as 1, the lowest count, and not as 0, which would mark the entry as
    // an extra output.
    EXPECT_EQ(tree->GetIntValue("dmx,universes,0,channels", -1), 1);
}

} // namespace
