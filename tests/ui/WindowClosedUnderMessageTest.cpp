// An editor window closed while a message is up over it waits hidden until the message is answered,
// and then goes. Meanwhile it starts nothing new: its cue stack's live poll and every other request it
// would make stop, and nothing more is told over it. What it had already sent runs to its end outside
// it: a store acknowledged after the window has gone is still followed by its reload command.
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include "CuesOnDevice.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "app/EditorWindow.h"
#include "panels/ObjectStore.h"
#include "platform/BlockingCalls.h"
#include "platform/Ui.h"

namespace {

const QByteArray kMainPoll = "/get.cgi?req=csi&name=Main";
const QByteArray kStatusPoll = "/get.cgi?req=ss";
const QByteArray kReload = "/exe.cgi?usr=-1&cmd=LOAD+CONFIG";

class WindowClosedUnderMessageTest : public CuesOnDevice {
protected:
    int CountOf(const QByteArray &prefix) const
    {
        int count = 0;
        for (const QByteArray &target : fake.Targets())
            count += target.startsWith(prefix) ? 1 : 0;
        return count;
    }
};

TEST_F(WindowClosedUnderMessageTest, ItPollsNoMoreWhileItsStoreStillGetsItsReload)
{
    CuesEditorPanel *page = Show("Main", "Cues", 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return CountOf(kMainPoll) >= 3; }, 15000)) << "the live column never polled";

    // A store the window sent, which the device answers only once the window has gone.
    FakeDevice::Held put = fake.Hold("/sdcard/shows/Demo/notes.txt", "PUT");
    auto *store = new ObjectStore(window, QStringLiteral("The notes"), page);
    store->ReloadWith(device.get(), QStringLiteral("LOAD CONFIG"));
    store->StoreFile(QStringLiteral("notes.txt"), "Front of house");
    ASSERT_TRUE(waitUntil([&] { return put.Waiting() == 1; }, 15000));

    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<EditorWindow> closing = window;
    int pollsAfterClose = -1;
    int messagesUnder = -1;
    bool heldUnder = false;
    ui.whileMessageOpen = [&] {
        ui.whileMessageOpen = nullptr;
        // Closed while no poll is on its way: one sent before would still reach the device.
        EXPECT_TRUE(waitUntil([&] { return !page->Live().Poller().Outstanding(); }, 15000));
        closing->CloseWindow();
        heldUnder = platform::BlockingCalls::Holds(closing);
        const int polls = CountOf(kMainPoll);
        const int told = int(ui.messages.size());
        // The device's own status poll, which goes on for the Navigator, marks the time: two of them
        // span many of the live column's periods.
        const int status = CountOf(kStatusPoll);
        EXPECT_TRUE(waitUntil([&] { return CountOf(kStatusPoll) >= status + 2; }, 15000));
        pollsAfterClose = CountOf(kMainPoll) - polls;
        messagesUnder = int(ui.messages.size()) - told;
    };
    QTimer::singleShot(0, window, [&] {
        platform::MessageDialog dialog;
        dialog.message = QStringLiteral("Macro 1 could not be stored.");
        platform::Ui::Current().ShowMessage(dialog, closing);
    });
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }, 15000)) << "the window never went";
    window = nullptr;
    EXPECT_TRUE(heldUnder) << "the window went under the message";
    EXPECT_EQ(pollsAfterClose, 0) << "the closed window's live column went on polling";
    EXPECT_EQ(messagesUnder, 0) << "something was told over the closed window";

    // The device stores the file now: the reload follows it, though the window has gone.
    const int reloads = CountOf(kReload);
    put.Release();
    EXPECT_TRUE(waitUntil([&] { return CountOf(kReload) == reloads + 1; }, 15000)) << "the store lost its reload";
    EXPECT_EQ(server.ReadFile("shows/Demo/notes.txt"), QByteArray("Front of house"));
}

} // namespace
