// The zone settings tab against a window that answers its requests by hand: the playback rows from
// the show's playback count, the channel text read and written, Apply and Revert, the store on
// leaving, and a store that is refused or fails, which leaves the edits pending.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

#include "controls/SuperPopupMenu.h"
#include "controls/SuperTextField.h"
#include "core/StringConversions.h"
#include "CueTabTesting.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestReply.h"
#include "panels/CueZonePanel.h"
#include "RefusingFileRequests.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"

namespace {

// A window whose loads and stores the test answers; a store is taken unless told otherwise.
class ZoneTabHost : public CueTabTesting::HostWindow {
public:
    using HostWindow::HostWindow;

    // Only notes the request, so a test can look at the tab while it waits. The resource is shared
    // with the caller: a test fills that object through StringValue and then calls the listener.
    void RequestLoadResource(const std::shared_ptr<Resource> &resource, RequestReply *listener) override
    {
        loads.append({resource, listener});
    }
    // The read that begins a store, answered at once with what the card holds (none: no file there).
    void RequestLoadFile(const QString &path, RequestReply *listener) override
    {
        // The answer arrives before this call returns, so the store that follows is already
        // recorded when DoApply comes back to the test.
        reads.append(path);
        if (card)
            listener->FILE_ReceiveObjectData(QVariant(*card), QVariant());
        else
            listener->FILE_ReceiveError(DeviceCodes::NotFound, path, QVariant());
    }
    // The attempt is recorded before it is decided, so refused stores count in stores too. A store
    // that is taken changes card at once but is not acknowledged; the test sends the
    // acknowledgement or the error itself.
    void RequestStoreResource(const std::shared_ptr<Resource> &resource, const QString &path, OnExisting,
                              RequestReply *listener) override
    {
        stores.append({path, resource->StringValue(), listener});
        if (!takeStores)
            RefuseFileRequest(listener, path);
        else
            card = resource->StringValue();
    }
    void MarkZoneDirty(const QString &zoneName) override { dirtyZones.append(zoneName); }

    // The listener is a plain pointer that this host does not own, so it may be called only while
    // its receiver exists.
    struct Load {
        std::shared_ptr<Resource> resource;
        QVWebDAVListener *listener;
    };
    struct Store {
        QString path;
        QByteArray bytes;
        QVWebDAVListener *listener;
    };
    QList<Load> loads;
    QStringList reads;
    QList<Store> stores;
    // The zone's file as the card holds it.
    std::optional<QByteArray> card;
    QStringList dirtyZones;
    bool takeStores = true;
};

class CueZonePanelTest : public testing::Test {
protected:
    // The scripted UI is one instance shared by all tests, so messages left by an earlier test
    // have to go first.
    void SetUp() override { ScriptedUi::Instance().Reset(); }
    void TearDown() override
    {
        // The pointer is null if the test has already deleted the tab, and deleting null does
        // nothing.
        delete tab.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the tab of zone "Stage" and answers its load with that record (none: not answered).
    void Open(ZoneTabHost &host, const std::shared_ptr<ZoneResource> &stored = nullptr)
    {
        tab = new CueZonePanel(&host, &host, &host, QStringLiteral("Stage"));
        // A test may open several tabs in turn, so signals of the previous one must not count for
        // the next.
        overrides.clear();
        updates.clear();
        // Connected before PanelDidOpen, so signals raised while opening are recorded as well. The
        // tab is its own context, so the connection ends with it.
        QObject::connect(tab.data(), &CueZonePanel::OverrideTouched, tab.data(),
                         [this](CueZonePanel *, bool pending, bool closing) { overrides.append({pending, closing}); });
        QObject::connect(tab.data(), &CueZonePanel::ZoneUpdated, tab.data(),
                         [this](CueZonePanel *, const std::shared_ptr<ZoneResource> &, bool stored) {
                             updates.append(stored);
                         });
        tab->PanelDidOpen();
        tab->show();
        // Exactly one load is expected, so every Open needs a fresh host; one that has served a
        // tab already holds an earlier load.
        ASSERT_EQ(host.loads.size(), 1);
        EXPECT_EQ(host.loads[0].resource->Path(), "presets/Stage/0.zone");
        // The card gets the same bytes as the answer, so the read that begins a later store finds
        // what the tab loaded. Without a record the load stays open and the test answers it.
        if (stored) {
            host.card = stored->StringValue();
            host.loads[0].resource->StringValue(stored->StringValue());
            host.loads[0].listener->FILE_ReceiveObjectData(QVariant::fromValue(host.loads[0].resource), QVariant());
        }
    }
    static std::shared_ptr<ZoneResource> Record(const QByteArray &mask, uint8_t playback)
    {
        auto zone = std::make_shared<ZoneResource>(0);
        zone->mask = mask;
        zone->playbackIndex = playback;
        return zone;
    }
    // Replaces the whole text. Empty text needs Backspace, since keyClicks with an empty string
    // sends no key and would leave the old text standing.
    void Type(const QString &text)
    {
        tab->ChannelsField()->setFocus();
        tab->ChannelsField()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(tab->ChannelsField(), Qt::Key_Backspace);
        else
            QTest::keyClicks(tab->ChannelsField(), text);
    }
    // The last OverrideTouched: pending edits, closing.
    std::pair<bool, bool> LastOverride() const { return overrides.isEmpty() ? std::make_pair(false, false) : overrides.last(); }
    // Turns stored bytes back into channel text, so a test compares "1-3" instead of 2084 raw
    // bytes.
    static QString Channels(const QByteArray &record)
    {
        ZoneResource zone;
        zone.StringValue(record);
        return StringConversions::GroupString(zone.mask, 1);
    }

    QPointer<CueZonePanel> tab;
    // OverrideTouched (pending, closing) and ZoneUpdated (stored), as raised.
    QList<std::pair<bool, bool>> overrides;
    QList<bool> updates;
};

TEST_F(CueZonePanelTest, PlaybackRowsComeFromTheShowsPlaybackCount)
{
    struct Case {
        const char *config;
        int rows;
    };
    // A missing count and a count of 0 both give no rows.
    const Case cases[] = {
        {"dmx = { channelCount = 512; };\n", 0},
        {"dmx = { playbackCount = 0; };\n", 0},
        {"dmx = { playbackCount = 32; };\n", 32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.config);
        ZoneTabHost host(c.config);
        Open(host, Record(CueTabTesting::Mask({1}), 2));
        SuperPopupMenu *menu = tab->PlaybackMenu();
        EXPECT_EQ(menu->ListCount(), c.rows);
        EXPECT_TRUE(menu->isEnabled());
        if (c.rows == 32) {
            // Rows and the stored index count from 0, the playbacks shown to the user from 1:
            // index 2 is playback 3, and row 31 is playback 32.
            EXPECT_EQ(menu->itemIndex(), 2) << "playback 3 shown";
            menu->SetListIndex(31);
            EXPECT_EQ(tab->zone()->playbackIndex, 31) << "the row of playback 32 stores 31";
            EXPECT_TRUE(tab->touched());
        } else {
            EXPECT_EQ(menu->itemIndex(), -1) << "no row to show the stored playback on";
            EXPECT_FALSE(tab->touched());
            // A menu that cannot show the stored playback must not change it, or merely opening
            // the tab would alter the zone.
            EXPECT_EQ(tab->zone()->playbackIndex, 2) << "kept until the user picks a row";
        }
        // The tab holds pointers to this pass's host, so it has to go before the host leaves
        // scope.
        delete tab.data();
    }
}

TEST_F(CueZonePanelTest, TypedChannelsAreStoredAsAMaskAndTheFieldKeepsTheText)
{
    ZoneTabHost host;
    Open(host, Record(QByteArray(), 0));
    EXPECT_TRUE(tab->ChannelsField()->isEnabled());
    EXPECT_EQ(tab->ChannelsField()->Text(), "");
    EXPECT_EQ(LastOverride(), std::make_pair(false, false));

    Type("3,1,2");
    EXPECT_TRUE(tab->touched());
    EXPECT_EQ(LastOverride(), std::make_pair(true, false));
    EXPECT_TRUE(host.dirtyZones.contains("Stage")) << "the zone list hears of the change";

    tab->DoApply();
    // Applying reads the file on the card first and then stores; the read is answered at once, so
    // both have happened when DoApply returns.
    EXPECT_EQ(host.reads, QStringList{"presets/Stage/0.zone"}) << "read once, in one step with the store";
    ASSERT_EQ(host.stores.size(), 1);
    EXPECT_EQ(host.stores[0].path, "presets/Stage/0.zone");
    // 32 bytes of header, 2048 of mask and 4 at the end make 2084.
    EXPECT_EQ(host.stores[0].bytes.size(), 2084);
    EXPECT_EQ(Channels(host.stores[0].bytes), "1-3");
    EXPECT_EQ(tab->ChannelsField()->Text(), "3,1,2") << "shown as typed until the next opening";
    // The edits stop counting as pending once the store is handed over, before the device has
    // acknowledged it.
    EXPECT_FALSE(tab->touched());
    EXPECT_EQ(LastOverride(), std::make_pair(false, false));
    ASSERT_EQ(updates.size(), 1);
    EXPECT_FALSE(updates.last()) << "stored, not yet acknowledged";

    // ZoneUpdated comes twice for one store: with false when it is sent and with true when it is
    // acknowledged.
    host.stores[0].listener->FILE_ReceiveACK("presets/Stage/0.zone", DeviceCodes::Ack::Stored, QVariant());
    ASSERT_EQ(updates.size(), 2);
    EXPECT_TRUE(updates.last()) << "acknowledged";
}

TEST_F(CueZonePanelTest, ATextTypedBackToTheStoredOneIsNoChange)
{
    ZoneTabHost host;
    Open(host, Record(QByteArray(), 0));
    Type("1-10");
    EXPECT_TRUE(tab->touched());
    // The stored mask was empty, so clearing the field brings back the stored state; touched
    // follows the content and not whether a key was pressed.
    Type("");
    EXPECT_FALSE(tab->touched());
    EXPECT_EQ(LastOverride(), std::make_pair(false, false));
}

TEST_F(CueZonePanelTest, RevertShowsTheLoadedZoneAndStoresNothing)
{
    ZoneTabHost host("dmx = { playbackCount = 4; };\n");
    Open(host, Record(CueTabTesting::Mask({1, 2, 3, 5}), 1));
    EXPECT_EQ(tab->ChannelsField()->Text(), "1-3, 5");
    Type("7");
    tab->PlaybackMenu()->SetListIndex(3);
    ASSERT_TRUE(tab->touched());
    // The load is not answered a second time here, so what appears comes from the record the tab
    // already had. Both edits, channel 7 and row 3, are dropped.
    tab->DoRevert();
    EXPECT_EQ(tab->ChannelsField()->Text(), "1-3, 5");
    EXPECT_EQ(tab->PlaybackMenu()->itemIndex(), 1);
    EXPECT_FALSE(tab->touched());
    EXPECT_EQ(LastOverride(), std::make_pair(false, false));
    EXPECT_TRUE(host.stores.isEmpty());
    EXPECT_EQ(updates.size(), 0);
}

// The zone's record as the card holds it, spelt out: letter, version, the playback counted from 0,
// reserved to 32, the mask of 2048 bytes, the first byte given, and four bytes after it.
QByteArray ZoneBytes(char firstMaskByte, uint8_t playback)
{
    // 2 + 1 + 29 bytes fill the header of 32, 1 + 2047 the mask and 4 the end. Building it by hand
    // keeps the expected bytes independent of what ZoneResource writes.
    QByteArray record = QByteArray("Z1", 2) + char(playback) + QByteArray(29, '\0') + firstMaskByte +
                        QByteArray(2047 + 4, '\0');
    return record;
}

// Revert goes back to what the card holds: the zone is read again, and another client's change shows.
// What the user types before that answer stays, over what the other client left of the rest.
TEST_F(CueZonePanelTest, RevertReadsTheZoneAgainAndShowsWhatTheCardHolds)
{
    ZoneTabHost host("dmx = { playbackCount = 4; };\n");
    Open(host, Record(CueTabTesting::Mask({1, 2, 3, 4}), 1));
    Type("7");
    ASSERT_TRUE(tab->touched());

    // Another client gave the zone channels 5-8 and playback 3.
    tab->DoRevert();
    ASSERT_EQ(host.loads.size(), 2) << "read again";
    EXPECT_EQ(host.loads[1].resource->Path(), "presets/Stage/0.zone");
    // The highest bit is channel 1, so channels 5 to 8 are 0x08, 0x04, 0x02 and 0x01, together
    // 0x0F. The card changes along with the answer, so that a later read agrees with it.
    host.card = ZoneBytes(char(0x0F), 2);
    host.loads[1].resource->StringValue(*host.card);
    host.loads[1].listener->FILE_ReceiveObjectData(QVariant::fromValue(host.loads[1].resource), QVariant());
    EXPECT_EQ(tab->ChannelsField()->Text(), "5-8");
    EXPECT_EQ(tab->PlaybackMenu()->itemIndex(), 2);
    EXPECT_FALSE(tab->touched());
    EXPECT_EQ(LastOverride(), std::make_pair(false, false));

    // Then the other client moves the zone to playback 4 while the user types channels 1-2 after a
    // second Revert: the channels typed and the playback on the card are stored.
    tab->DoRevert();
    ASSERT_EQ(host.loads.size(), 3);
    // Typed while the second reload is still unanswered, so the answer below meets a pending edit.
    Type("1-2");
    host.card = ZoneBytes(char(0x0F), 3);
    host.loads[2].resource->StringValue(*host.card);
    // The answer is merged field by field: the channels typed stay, and the playback, which the
    // user did not touch, is taken from the card.
    host.loads[2].listener->FILE_ReceiveObjectData(QVariant::fromValue(host.loads[2].resource), QVariant());
    EXPECT_EQ(tab->ChannelsField()->Text(), "1-2");
    EXPECT_EQ(tab->PlaybackMenu()->itemIndex(), 3);
    ASSERT_TRUE(tab->touched());
    tab->DoApply();
    ASSERT_EQ(host.stores.size(), 1);
    // Channels 1 and 2 are 0x80 + 0x40 = 0xC0. Comparing the whole record shows that the mask of
    // the other client, 0x0F, is gone while its playback index 3 is kept.
    EXPECT_EQ(host.stores[0].bytes, ZoneBytes(char(0xC0), 3));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_F(CueZonePanelTest, LeavingWithChangesStoresAndHandsTheButtonsBack)
{
    ZoneTabHost host;
    Open(host, Record(QByteArray(), 0));
    Type("4-6");
    // Closing stores pending edits without DoApply. The last OverrideTouched then says nothing is
    // pending and the tab is closing.
    tab->PanelWillClose();
    ASSERT_EQ(host.stores.size(), 1);
    EXPECT_EQ(Channels(host.stores[0].bytes), "4-6");
    ASSERT_EQ(updates.size(), 1);
    EXPECT_FALSE(updates.last());
    EXPECT_EQ(LastOverride(), std::make_pair(false, true));

    // Without changes, leaving stores nothing.
    ZoneTabHost quiet;
    // Deleted before Open puts a new tab into the same pointer; otherwise TearDown could no longer
    // reach the first one.
    delete tab.data();
    Open(quiet, Record(QByteArray(), 0));
    tab->PanelWillClose();
    EXPECT_TRUE(quiet.stores.isEmpty());
    EXPECT_EQ(LastOverride(), std::make_pair(false, true));
}

TEST_F(CueZonePanelTest, ARefusedOrFailedStoreKeepsTheEditsPendingAndIsTold)
{
    ZoneTabHost host;
    Open(host, Record(QByteArray(), 0));
    Type("9");
    host.takeStores = false;
    tab->DoApply();
    // The message is waited for, as it need not be there yet when DoApply returns.
    ASSERT_TRUE(waitUntil([] { return !ScriptedUi::Instance().messages.isEmpty(); }));
    EXPECT_TRUE(tab->touched()) << "nothing reached the device";
    EXPECT_EQ(LastOverride(), std::make_pair(true, false));
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "The settings of the zone \"Stage\" could not be stored.");
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation, DeviceErrorText(DeviceCodes::DeviceGone));

    host.takeStores = true;
    tab->DoApply();
    // Two, because the refused attempt was recorded as well; the one that was taken is at index 1.
    ASSERT_EQ(host.stores.size(), 2);
    EXPECT_FALSE(tab->touched());
    // The store was accepted for sending and fails only now, so edits that no longer counted as
    // pending have to become pending again.
    host.stores[1].listener->FILE_ReceiveError(500, "presets/Stage/0.zone", QVariant());
    EXPECT_TRUE(tab->touched()) << "the device did not take it";
    EXPECT_EQ(LastOverride(), std::make_pair(true, false));
    tab->DoRevert();
    EXPECT_EQ(tab->ChannelsField()->Text(), "") << "back to what the device holds";
}

TEST_F(CueZonePanelTest, AZoneWithoutItsRecordIsOfferedBlankAndApplyWritesIt)
{
    ZoneTabHost host;
    Open(host);
    // Until the load is answered the field stays disabled, so nothing can be typed over a zone
    // that is not known yet.
    EXPECT_FALSE(tab->ChannelsField()->isEnabled());
    // NotFound means an empty zone and not a failure: the field opens for typing, and since
    // nothing has been edited the tab is untouched.
    host.loads[0].listener->FILE_ReceiveError(DeviceCodes::NotFound, "presets/Stage/0.zone", QVariant());
    EXPECT_TRUE(tab->ChannelsField()->isEnabled());
    EXPECT_FALSE(tab->touched());
    Type("2");
    tab->DoApply();
    ASSERT_EQ(host.stores.size(), 1);
    // The record begins with the usual letter and version although no file was there to copy them
    // from.
    EXPECT_EQ(host.stores[0].bytes.left(2), "Z1");
    EXPECT_EQ(Channels(host.stores[0].bytes), "2");
}

TEST_F(CueZonePanelTest, ARecordOfAnotherKindIsLeftAloneAndSaid)
{
    ZoneTabHost host;
    Open(host);
    // 2 + 2082 bytes give the normal length of 2084, so only the first two bytes tell that this is
    // not a zone record.
    host.loads[0].resource->StringValue(QByteArray("Q9") + QByteArray(2082, '\0'));
    host.loads[0].listener->FILE_ReceiveObjectData(QVariant::fromValue(host.loads[0].resource), QVariant());
    EXPECT_FALSE(tab->ChannelsField()->isEnabled());
    EXPECT_FALSE(tab->PlaybackMenu()->isEnabled());
    tab->PanelWillClose();
    // Closing must not write here, because a store would replace a record the tab could not read.
    EXPECT_TRUE(host.stores.isEmpty());
    ASSERT_TRUE(waitUntil([] { return !ScriptedUi::Instance().messages.isEmpty(); }));
}

} // namespace
