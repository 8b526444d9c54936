/*
 * Runs ObjectStore and SendReload against a scripted FakeDevice and a temporary project folder,
 * then checks what each attempt leaves in the list row, in the callback counters and among the
 * messages ScriptedUi recorded. The fixture owns the folder, the device, an offline and a
 * networked Brevant, and one row holding macro 3; MakeObservedStore ties a store's callbacks to an
 * ObjectStoreOutcome. A typical test scripts the reply, calls StoreResource and waits until its
 * QPointer to the store turns null before reading the results. Fixture state outlives a pass of a
 * test's loop, so a loop has to clear what an earlier case left behind. The reload tests build on
 * the same fixture.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestReply.h"
#include "device/TransportCodes.h"
#include "DeviceMarker.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "model/MacroResource.h"
#include "panels/ObjectStore.h"
#include "PostedCalls.h"
#include "RecordBytes.h"
#include "RefusingFileRequests.h"
#include "ResourceListProbe.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"

// The one store path of an edited object: what a store that is not applied leaves (the row marked
// unstored, one message), what one that is applied clears, and what reaches a panel that has closed.

namespace {

// Number 3 and directory "macros/" give the "macros/3.macro" the tests look for under the show's
// path. Each fixture gets an object of its own, because a test may change its numbers.
std::shared_ptr<MacroResource> ObjectStoreTestMacro()
{
    auto macro = std::make_shared<MacroResource>(3);
    macro->name = "Edited";
    macro->directory = "macros/";
    return macro;
}

// What one store made happen, by whom.
struct ObjectStoreOutcome {
    // stored and followUps count the callbacks of an applied store, failuresAfter those of a
    // failed one. failed keeps every code in order, so comparing it with a list of one checks both
    // the code and that it was reported once.
    int stored = 0, followUps = 0, failuresAfter = 0;
    QList<qint64> failed;
};

// The callbacks keep a reference to out, so out must outlive the store. No test deletes the
// returned store: it goes by itself once its work has ended. stored and failed belong to the panel
// and are dropped when the panel is destroyed; followUp and followUpOnFailure run all the same.
ObjectStore *MakeObservedStore(ProbeOwner &owner, QObject *panel, const QVResourceListRowDataPtr &record,
                               ObjectStoreOutcome &out)
{
    auto *store = new ObjectStore(&owner, "Macro 3", panel);
    store->row(record);
    store->stored = [&out] { ++out.stored; };
    store->failed = [&out](const RequestOutcome &outcome) { out.failed.append(outcome.code()); };
    store->followUp = [&out] { ++out.followUps; };
    store->followUpOnFailure = [&out](const RequestOutcome &) { ++out.failuresAfter; };
    return store;
}

// Members are destroyed in reverse order of declaration, so controller goes before the fake device
// it talks to, and the temporary folder is removed last.
class ObjectStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The instance is shared by all tests of the process; without this, messages of an earlier
        // test would enter the counts.
        ScriptedUi::Instance().Reset();
        // A failed ASSERT here ends the set-up, and the test body is then not run.
        ASSERT_TRUE(dir.isValid());
        show = dir.path() + "/Demo/";
        QDir().mkpath(show + "macros");
        ASSERT_TRUE(fake.Start());
        DeviceIdentity &identity = SetUpIdentity(controller);
        identity.ipAddress = fake.Address();
        identity.isRemote = true;
        identity.model = -1;
        // Row and tests share one macro object, while resCopy stays null: nothing counts as saved
        // until a store is applied.
        record->res = res;
    }
    QTemporaryDir dir;
    QString show;
    Brevant project; // an offline project
    FakeDevice fake;
    Brevant controller;
    QObject panel;
    std::shared_ptr<MacroResource> res = ObjectStoreTestMacro();
    QVResourceListRowDataPtr record = std::make_shared<QVResourceListRowData>();
    ObjectStoreOutcome out;
};

// The four failures arise in different places: a request that is never carried, two error statuses
// from the device, and a folder that cannot be written. All must leave the same traces and differ
// only in the code; a 403, for example, gives failed = {403} and the explanation
// DeviceErrorText(403).
TEST_F(ObjectStoreTest, AStoreThatIsNotAppliedLeavesItsRowUnstoredAndIsToldOnce)
{
    // The reply matters only where a request reaches the device: with refuse set ProbeOwner turns
    // the store down first, and with offline set the project writes to disk.
    const struct {
        const char *label;
        bool offline;
        FakeDevice::Reply reply;
        bool refuse;
        qint64 code;
    } cases[] = {
        {"nothing carries it", false, FakeDevice::Reply("OK"), true, DeviceCodes::DeviceGone},
        {"the device refuses it", false, FakeDevice::Reply("no", 403), false, 403},
        {"the device fails", false, FakeDevice::Reply("boom", 500), false, 500},
        {"the project folder cannot take it", true, FakeDevice::Reply(), false, DeviceCodes::Forbidden},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedUi::Instance().Reset();
        out = ObjectStoreOutcome();
        record->unstored = false;
        record->resCopy = nullptr;
        // A folder where the file should go: an offline store fails inside the call.
        QDir(show).rmdir("macros/3.macro");
        // A file cannot be written where a folder of the same name stands. For the other cases the
        // path stays free, since the rmdir has removed any such folder.
        if (c.offline) {
            ASSERT_TRUE(QDir().mkpath(show + "macros/3.macro"));
        }
        // The script is keyed by the start of the target, so it also answers for macros/3.macro.
        fake.Script("/sdcard/shows/Demo/macros/", c.reply);
        ProbeOwner owner(c.offline ? project : controller, c.offline ? show : QString("shows/Demo/"));
        if (c.refuse)
            owner.refuse = {"store"};
        // The QPointer turns null when the store is deleted, which makes its end something to wait
        // for without touching a dead object.
        QPointer<ObjectStore> store = MakeObservedStore(owner, &panel, record, out);
        store->StoreResource(res);
        // Checked before the event loop has run again: even a failure known at once is reported
        // only after StoreResource has returned, so a caller is never called back in the middle of
        // its own call.
        EXPECT_TRUE(out.failed.isEmpty()) << "failed inside the call";
        // Waiting for the sockets too keeps a late request of this case from meeting the script of
        // the next.
        ASSERT_TRUE(waitUntil([&] { return store.isNull() && controller.BusyWebDAVSockets() == 0; }));
        ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
        EXPECT_TRUE(record->unstored);
        EXPECT_FALSE(record->resCopy) << "nothing counts as written to the device";
        EXPECT_EQ(out.failed, QList<qint64>{c.code});
        EXPECT_EQ(out.failuresAfter, 1);
        // Neither count can be negative, so a sum of 0 means that neither callback ran.
        EXPECT_EQ(out.stored + out.followUps, 0);
        EXPECT_EQ(ScriptedUi::Instance().messages[0].message, "Macro 3 could not be stored.");
        EXPECT_EQ(ScriptedUi::Instance().messages[0].explanation, DeviceErrorText(c.code));
        // Told once: by the store, not again by anyone else.
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
    }
}

// Takes the same store down both routes, to disk and to the device, and expects the same result.
// The row starts out marked and without a saved copy, so both changes must come from the store.
TEST_F(ObjectStoreTest, AnAppliedStoreClearsTheMarkAndRunsItsFollowUp)
{
    for (const bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "controller");
        out = ObjectStoreOutcome();
        record->unstored = true;
        record->resCopy = nullptr;
        fake.Script("/sdcard/shows/Demo/macros/", FakeDevice::Reply("", 201));
        ProbeOwner owner(offline ? project : controller, offline ? show : QString("shows/Demo/"));
        QPointer<ObjectStore> store = MakeObservedStore(owner, &panel, record, out);
        store->StoreResource(res);
        // Only the device route is tested here: the offline store may finish inside the call, so
        // its mark may already be gone.
        EXPECT_TRUE(record->unstored || offline) << "unstored until the device says so";
        ASSERT_TRUE(waitUntil([&] { return store.isNull(); }));
        EXPECT_FALSE(record->unstored);
        ASSERT_TRUE(record->resCopy);
        // The saved copy must be a separate object with equal content. Were it res itself, later
        // edits would change the copy as well and there would be nothing to revert to.
        EXPECT_NE(record->resCopy, record->res);
        EXPECT_EQ(record->resCopy->StringValue(), res->StringValue());
        EXPECT_EQ(out.stored, 1);
        EXPECT_EQ(out.followUps, 1);
        EXPECT_TRUE(out.failed.isEmpty());
        EXPECT_EQ(out.failuresAfter, 0);
    }
    // This is the file of the offline pass; the other pass sent its bytes to the fake device.
    QFile file(show + "macros/3.macro");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // "M", "1", not in the menu, then the name and an empty action.
    EXPECT_EQ(file.readAll(), Bytes({'M', '1'}) + Zeros(14) + QByteArray("Edited\0", 8));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// Requests whose store is answered as no store is: an acknowledgement of another kind, a listing's
// entry or an object.
class OddlyAnsweringRequests : public QObject, public RefusingFileRequests<ShowFileRequests> {
public:
    // Called with the store's own listener in place of a real acknowledgement; set it before a
    // store is requested.
    std::function<void(QVWebDAVListener &)> answer;
    void RequestStoreResource(const std::shared_ptr<Resource> &, const QString &, OnExisting, RequestReply *l) override
    {
        // The listener's QObject side is found by a cast so that its life can be followed. The raw
        // pointer l may be used only while this one is not null.
        QPointer<QObject> listener(dynamic_cast<QObject *>(l));
        // Queued, so the answer comes after the request has returned, as one from a device would.
        // With this object as context, the call is dropped if the requests object is destroyed
        // first.
        QMetaObject::invokeMethod(this, [this, listener, l] {
            if (listener)
                answer(*l);
        }, Qt::QueuedConnection);
    }
};

// A store has to end on any answer, not just on those it expects. Otherwise it would linger for
// good, and the user would never learn that the edit was not saved.
TEST_F(ObjectStoreTest, AStoreAnsweredAsNoStoreIsEndsAsAFailureThatIsTold)
{
    const struct {
        const char *what;
        std::function<void(QVWebDAVListener &)> answer;
    } cases[] = {
        {"a move's acknowledgement", [](QVWebDAVListener &l) { l.FILE_ReceiveACK("macros/3.macro", DeviceCodes::Ack::Moved, {}); }},
        {"a listing's end", [](QVWebDAVListener &l) { l.FILE_ReceiveDirectoryItem({}, {}, 0, false, {}); }},
        {"an object", [](QVWebDAVListener &l) { l.FILE_ReceiveObjectData(QVariant(), {}); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUi::Instance().Reset();
        out = ObjectStoreOutcome();
        record->unstored = false;
        OddlyAnsweringRequests requests;
        requests.answer = c.answer;
        QPointer<ObjectStore> store = new ObjectStore(&requests, "Macro 3", &panel);
        store->row(record);
        store->failed = [this](const RequestOutcome &outcome) { out.failed.append(outcome.code()); };
        store->StoreResource(res);
        ASSERT_TRUE(waitUntil([&] { return store.isNull(); })) << "the store never ended";
        EXPECT_EQ(out.failed, QList<qint64>({TransportCodes::MalformedReply}));
        EXPECT_TRUE(record->unstored) << "the edit is still to be stored";
        // Gives a second message the chance to appear before the messages are counted.
        ASSERT_TRUE(PostedCallsDone());
        ASSERT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
        EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "Macro 3 could not be stored.");
        EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation, DeviceErrorText(TransportCodes::MalformedReply));
    }
}

// Renumbering takes two requests, storing the new file and then deleting the old one. Only the
// first decides whether the object counts as stored; a failed deletion brings a message but leaves
// the row unmarked.
TEST_F(ObjectStoreTest, ARenumberedObjectWhoseOldFileStaysIsToldOnce)
{
    const struct {
        const char *label;
        FakeDevice::Reply deletion;
        bool told;
    } cases[] = {
        {"the old file goes", FakeDevice::Reply("", 204), false},
        {"the device refuses to delete it", FakeDevice::Reply("no", 403), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedUi::Instance().Reset();
        out = ObjectStoreOutcome();
        // Set afresh for each case, as both run on the same res: 3 is the number it has, 5 the one
        // it is to get.
        res->resID = 3;
        res->newResID = 5;
        fake.Script("/sdcard/shows/Demo/macros/5", FakeDevice::Reply("", 201));
        fake.Script("/sdcard/shows/Demo/macros/3", c.deletion);
        ProbeOwner owner(controller, QString("shows/Demo/"));
        QPointer<ObjectStore> store = MakeObservedStore(owner, &panel, record, out);
        // The device's list of targets grows over the cases, so mid(sent) picks out the requests
        // of this one.
        const int sent = int(fake.Targets().size());
        store->StoreResource(res);
        // The store lasts until the old file's answer is in.
        ASSERT_TRUE(waitUntil([&] { return store.isNull() && controller.BusyWebDAVSockets() == 0; }));
        // The order counts as well: with the new file written before the old one is deleted, the
        // record is in at least one file at every moment.
        EXPECT_EQ(fake.Targets().mid(sent),
                  (QList<QByteArray>{"/sdcard/shows/Demo/macros/5.macro", "/sdcard/shows/Demo/macros/3.macro"}));
        EXPECT_EQ(out.stored, 1);
        EXPECT_FALSE(record->unstored) << "the new file is stored";
        if (c.told) {
            ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
        }
        // The store has ended: a notice it left for the event loop has been shown by now.
        ASSERT_TRUE(PostedCallsDone());
        ASSERT_EQ(ScriptedUi::Instance().CountOf("message"), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
                      "Macro 3 was stored under its new number, but its old file \"macros/3.macro\" could not be "
                      "deleted: it is listed under both numbers.");
            EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation, DeviceErrorText(403));
        }
    }
}

// Destroys the panel while the store's answer is outstanding, once for a refusal and once for a
// success. The row, the follow-ups and the failure message must not depend on the panel still
// being there.
TEST_F(ObjectStoreTest, APanelThatClosedLosesOnlyItsOwnUpdates)
{
    for (const int status : {403, 201}) {
        SCOPED_TRACE(status);
        ScriptedUi::Instance().Reset();
        out = ObjectStoreOutcome();
        // The answer comes after the panel has gone.
        fake.Script("/sdcard/shows/Demo/macros/", FakeDevice::Reply("", status));
        // Holding the answer back until Release makes sure that the panel is gone first, however
        // fast the machine.
        FakeDevice::Held held = fake.Hold("/sdcard/shows/Demo/macros/");
        ProbeOwner owner(controller, "shows/Demo/");
        auto *closing = new QObject;
        QPointer<ObjectStore> store = MakeObservedStore(owner, closing, record, out);
        store->StoreResource(res);
        // The store must survive this: were it destroyed along with the panel, the row would never
        // be settled and no follow-up would run.
        delete closing;
        held.Release();
        ASSERT_TRUE(waitUntil([&] { return store.isNull() && controller.BusyWebDAVSockets() == 0; }));
        EXPECT_EQ(out.stored, 0);
        EXPECT_TRUE(out.failed.isEmpty());
        if (status == 403) {
            EXPECT_EQ(out.failuresAfter, 1);
            EXPECT_EQ(out.followUps, 0);
            ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }))
                << "a failed store is told after its panel has closed";
            EXPECT_TRUE(record->unstored);
        } else {
            EXPECT_EQ(out.followUps, 1) << "what follows a store on the device is not the panel's to lose";
            EXPECT_EQ(out.failuresAfter, 0);
            // The 403 case before left the mark set, so the store must have cleared it with no
            // panel present.
            EXPECT_FALSE(record->unstored);
            EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
        }
    }
}

// ---------------------------------------------------------------- reloads

class SendReloadTest : public ObjectStoreTest {
protected:
    // Commands travel over the HTTP sockets and stores over the WebDAV ones, so this waits for
    // reloads and says nothing about a store.
    bool AllAnswered() { return waitUntil([&] { return controller.BusyHTTPSockets() == 0; }); }
    // The wording for a command the device answered with an error status, where it is certain that
    // the change was not taken up.
    static QString Told() { return "The device could not be told to take up the change (\"LOAD TIMERS\")."; }
    // The device had the command and its answer never came whole: it may have taken the change up.
    static QString ToldUnsure()
    {
        return "The change may or may not have been taken up (\"LOAD TIMERS\"): no answer came from the device.";
    }
};

// Any whole answer counts as taken, even an empty page. An answer that breaks off, falls short of
// its stated length or is no HTTP leaves the outcome open, which is told once in the unsure
// wording.
TEST_F(SendReloadTest, AReloadThatDoesNotGoThroughIsToldOnceAndOneThatDoesIsNot)
{
    const struct {
        const char *label;
        FakeDevice::Reply reply;
        bool poolFull;
        bool told;
    } cases[] = {
        {"taken", FakeDevice::Reply("OK"), false, false},
        {"an empty page", FakeDevice::Reply(""), false, false},
        {"the connection closes in the answer", FakeDevice::Reply::HalfBody("OK, reloading timers"), false, true},
        {"an answer shorter than the length it states", FakeDevice::Reply::ChunkedShort("OK, reloading timers"), false,
         true},
        {"an answer that is no HTTP", FakeDevice::Reply::Malformed(), false, true},
        {"no connection is free: it waits for one", FakeDevice::Reply("OK"), true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedUi::Instance().Reset();
        // Emptied so that the reloads counted at the end are those of this case.
        fake.requests.clear();
        fake.Script("/exe.cgi?usr=-1&cmd=LOAD+TIMERS", c.reply);
        if (c.poolFull) {
            // Every connection held by a command the device never answers.
            fake.Script("/exe.cgi?usr=-1&cmd=HOLD", FakeDevice::Reply::Silent());
            // Short, so that the commands holding the connections give up after 300 ms and the
            // waiting reload gets its turn soon.
            controller.SetHTTPTimeout(300);
            // As many commands as the pool has connections, so none is left for the reload. They
            // are given no listener, so their timeouts add no message to the count below.
            for (int i = 0; i < Brevant::kPoolSize; ++i)
                controller.SendKelscript("HOLD", static_cast<QVHTTPListener *>(nullptr));
            // The reload's own time runs from when it is made, and outlasts the commands holding the
            // connections: it goes once one frees.
            controller.SetHTTPTimeout(60000);
        }
        SendReload(&controller, "LOAD TIMERS", &panel);
        ASSERT_TRUE(AllAnswered());
        // Keeps the 60000 ms of the full pool from carrying over into later cases.
        controller.SetHTTPTimeout(2000);
        if (c.told) {
            ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
            EXPECT_EQ(ScriptedUi::Instance().messages[0].message, ToldUnsure());
        }
        // Every request has ended: a notice left for the event loop has been shown by now.
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), c.told ? 1 : 0) << ScriptedUi::Instance().LastMessage().toStdString();
        const qsizetype sent = fake.Targets().count("/exe.cgi?usr=-1&cmd=LOAD+TIMERS");
        // The network layer may try a request again that met no HTTP; it goes, also after a wait.
        EXPECT_GE(sent, 1);
    }
}

// Needs a transport that hands an error status on as the reply's code.
TEST_F(SendReloadTest, AReloadRefusedWithAnErrorStatusIsToldWithThatStatus)
{
    // Unlike a broken answer, a status is definite, so the expected text is Told() and not
    // ToldUnsure(), with the status giving the explanation.
    for (const int status : {403, 500}) {
        SCOPED_TRACE(status);
        ScriptedUi::Instance().Reset();
        fake.Script("/exe.cgi?usr=-1&cmd=LOAD+TIMERS", FakeDevice::Reply("<html>refused</html>", status));
        SendReload(&controller, "LOAD TIMERS", &panel);
        ASSERT_TRUE(AllAnswered());
        ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
        EXPECT_EQ(ScriptedUi::Instance().messages[0].message, Told());
        EXPECT_EQ(ScriptedUi::Instance().messages[0].explanation, DeviceErrorText(status));
    }
}

TEST_F(SendReloadTest, AnOfflineProjectIsSentNothingAndNothingIsTold)
{
    // The device would answer a reload if one came, so an empty record of commands shows that none
    // was sent.
    fake.Script("/exe.cgi", FakeDevice::Reply("OK"));
    SendReload(&project, "LOAD TIMERS", &panel);
    // A null device is allowed and is treated like an offline project: nothing is sent and nothing
    // told.
    SendReload(nullptr, "LOAD TIMERS", &panel);
    ASSERT_TRUE(waitUntil([&] { return project.PendingOfflineReplies() == 0; }));
    // A request through the device answered: anything the reloads had left for the event loop came first.
    ASSERT_TRUE(DeviceMarkerAnswered(controller, fake));
    EXPECT_EQ(fake.Targets(), QList<QByteArray>{"/set.cgi?dst=keep-alive&time=1"}) << "only the marker";
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

// A reload rides on the store: sent once it is stored, after its follow-up, and never after a failure.
TEST_F(SendReloadTest, AStoreSendsItsReloadOnlyOnceStored)
{
    fake.Script("/exe.cgi", FakeDevice::Reply("OK"));
    for (const int status : {201, 403}) {
        SCOPED_TRACE(status);
        ScriptedUi::Instance().Reset();
        fake.requests.clear();
        fake.Script("/sdcard/shows/Demo/macros/", FakeDevice::Reply("", status));
        ProbeOwner owner(controller, "shows/Demo/");
        QPointer<ObjectStore> store = new ObjectStore(&owner, "Macro 3", &panel);
        // Starts at -1 so that a follow-up that never ran can be told from one that ran before any
        // request. The 1 expected after a success is the store's own request.
        qsizetype requestsAtFollowUp = -1;
        store->followUp = [&] { requestsAtFollowUp = fake.requests.size(); };
        // Given before StoreResource, so the reload is already attached when the answer arrives.
        store->ReloadWith(&controller, "LOAD TIMERS");
        store->StoreResource(res);
        ASSERT_TRUE(waitUntil([&] { return store.isNull(); }));
        ASSERT_TRUE(AllAnswered());
        const QList<QByteArray> targets = fake.Targets();
        if (status == 201) {
            // An ASSERT, because the two entries are read by index next.
            ASSERT_EQ(targets.size(), 2);
            EXPECT_TRUE(targets[0].startsWith("/sdcard/shows/Demo/macros/3.macro"));
            EXPECT_EQ(targets[1], "/exe.cgi?usr=-1&cmd=LOAD+TIMERS");
            EXPECT_EQ(requestsAtFollowUp, 1) << "the follow-up runs before the reload is sent";
            EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
        } else {
            EXPECT_EQ(targets.size(), 1) << "nothing after a failed store";
            ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
        }
    }
}

} // namespace
