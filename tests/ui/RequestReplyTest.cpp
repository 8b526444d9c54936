/*
 * Checks a request's reply in two ways: through a fake device that can hold an answer until the
 * test releases it, and by calling the reply's receiving methods directly, as a transport would.
 * The handlers write one line of text per call into a shared record, so comparing whole lists
 * shows a handler called twice, wrongly or not at all. Where the moment of an answer matters, the
 * order is to script it, take hold of it, send the request, wait until it is held, then release
 * it. A reply goes by deferred deletion after its request ends, so the tests watch it through a
 * QPointer that turns null.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "LogCapture.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/OfflineProject.h"
#include "device/TransportCodes.h"
#include "device/RequestReply.h"

// Each request's own listener: its answer reaches the handlers of that request and no other, whatever
// order the answers come in, and nobody once the object that asked has gone.

namespace {

// What reached which handler, in order, and what each failure would tell the user.
struct Heard {
    // One line per handler call, beginning with the name given to the reply, so several replies
    // can share one record and still be told apart.
    QStringList events;
    // Kept apart from the events, because only a failure adds one: a test can compare kind, code
    // and path without the wording shown to the user.
    QStringList messages;
};

// Turns the kind into the word used in the expected lines. A refusal and a transport failure can
// carry the same number, so the kind has to be in the text: "refused 404" and "transport 404" are
// different results.
QString KindName(RequestOutcome::Kind kind)
{
    switch (kind) {
    case RequestOutcome::Kind::Answered: return "answered";
    case RequestOutcome::Kind::Refused: return "refused";
    case RequestOutcome::Kind::TransportFailed: return "transport";
    case RequestOutcome::Kind::NotSent: return "not-sent";
    }
    return "?";
}

// What a reply is made to wait for.
struct Asked {
    // Chooses the factory in Made, and so which final answer the reply accepts as the right one.
    RequestReply::Awaits awaits;
    // Read only when an acknowledgement is awaited; it stays 0 for an object, a listing or an
    // answer.
    qint64 ack = 0;
};
const Asked kObject{RequestReply::Awaits::Object};
const Asked kListing{RequestReply::Awaits::Listing};
const Asked kAnswer{RequestReply::Awaits::Answer};
// A change has to name the one acknowledgement it expects, since an acknowledgement of another
// kind counts as a failure.
Asked Change(qint64 ack)
{
    return {RequestReply::Awaits::Acknowledgement, ack};
}

// Makes a reply with no handlers set, which a test can use as it is to see what happens when
// nobody listens. The acknowledgement case breaks out of the switch to the last return, the only
// one that passes the code on.
RequestReply *Made(QObject *owner, const QString &name, const Asked &asked)
{
    switch (asked.awaits) {
    case RequestReply::Awaits::Answer: return RequestReply::ForAnswer(owner, name);
    case RequestReply::Awaits::Object: return RequestReply::ForObject(owner, name);
    case RequestReply::Awaits::Listing: return RequestReply::ForListing(owner, name);
    case RequestReply::Awaits::Acknowledgement: break;
    }
    return RequestReply::ForChange(owner, name, asked.ack);
}

// The handlers hold the record by reference and the name by value: the record must outlive every
// call the reply can still make, while the name may be a temporary. Every handler is set, not just
// the one expected, so an answer sent to the wrong one leaves a line too.
RequestReply *Observed(QObject *owner, const QString &name, Heard &heard, const Asked &asked)
{
    auto *reply = Made(owner, name, asked);
    // Page and code both go into the line: a page "record" with code 0 for the reply "next" reads
    // "next answered record 0".
    reply->answered = [&heard, name](const RequestOutcome &outcome) {
        heard.events << name + " answered " + QString::fromUtf8(outcome.page()) + " " + QString::number(outcome.code());
    };
    reply->acknowledged = [&heard, name](const QString &path) { heard.events << name + " acknowledged " + path; };
    // Only the path is recorded; date, size and the last flag are dropped, so these tests say
    // nothing about them.
    reply->entryListed = [&heard, name](const QString &path, const QDateTime &, qint64, bool) {
        heard.events << name + " listed " + path;
    };
    reply->listingEnded = [&heard, name] { heard.events << name + " ended"; };
    reply->objectArrived = [&heard, name](const QVariant &data) {
        heard.events << name + " object " + QString::fromUtf8(data.toByteArray());
    };
    // The path comes last and may be empty, in which case the line ends in a space. Expected
    // strings have to keep that space.
    reply->failed = [&heard, name](const RequestOutcome &outcome, const QString &path) {
        heard.events << name + " failed " + KindName(outcome.kind()) + " " + QString::number(outcome.code()) + " " + path;
        heard.messages << outcome.message();
    };
    return reply;
}

// Delivers the pending deferred deletions of all objects at once. Without it, a QPointer checked
// straight after the end of a request could still point at a reply that is only waiting to be
// deleted.
void DeleteLaterNow()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class RequestReplyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The scripted user interface is one instance shared by all tests, so messages counted
        // earlier would otherwise add to the counts here.
        ScriptedUi::Instance().Reset();
        ASSERT_TRUE(fake.Start());
        // Taken by reference, so the assignments below change the identity itself. The address can
        // only be set after the fake device has started.
        DeviceIdentity &identity = SetUpIdentity(controller);
        identity.ipAddress = fake.Address();
        identity.isRemote = true;
        identity.model = -1;
    }
    // Runs while the fixture's members still exist, so replies that have ended are deleted before
    // the record their handlers refer to.
    void TearDown() override { DeleteLaterNow(); }

    // A handler's line does not show that the connection behind it is free again, so the waits ask
    // for both before a test goes on or ends.
    bool Idle() const { return controller.BusyWebDAVSockets() == 0 && controller.BusyHTTPSockets() == 0; }

    // Members are destroyed in reverse order, so the controller goes before the fake device it
    // talks to.
    FakeDevice fake;
    Brevant controller;
    QObject page;
    Heard heard;
};

TEST_F(RequestReplyTest, TwoRequestsOfOnePageAnsweredInTheOppositeOrderEachReachTheirOwnHandler)
{
    fake.Script("/sdcard/shows/Demo/a.macro", QByteArray("alpha"));
    fake.Script("/sdcard/shows/Demo/b.macro", FakeDevice::Reply("", 204));
    // Both holds are taken before anything is sent; otherwise an answer could come back before the
    // test had any say in the order.
    FakeDevice::Held read = fake.Hold("/sdcard/shows/Demo/a.macro");
    FakeDevice::Held deletion = fake.Hold("/sdcard/shows/Demo/b.macro");
    QPointer<RequestReply> load = Observed(&page, "load", heard, kObject);
    QPointer<RequestReply> remove = Observed(&page, "delete", heard, Change(DeviceCodes::Ack::Deleted));
    controller.RequestLoadFile("shows/Demo/", "a.macro", load, QVariant());
    controller.RequestDeletePath("shows/Demo/", "b.macro", remove, QVariant());
    // With both requests waiting at the device, the order of the answers is set by the two
    // releases alone.
    ASSERT_TRUE(waitUntil([&] { return read.Waiting() == 1 && deletion.Waiting() == 1; }));

    // The request sent second is answered first. If answers were matched by order of sending, this
    // one would reach "load".
    deletion.Release();
    ASSERT_TRUE(waitUntil([&] { return heard.events.size() == 1; }));
    // The path heard is the file name as it was asked for, without the folder passed beside it.
    EXPECT_EQ(heard.events.first(), "delete acknowledged b.macro");
    read.Release();
    ASSERT_TRUE(waitUntil([&] { return heard.events.size() == 2 && Idle(); }));
    EXPECT_EQ(heard.events.last(), "load object alpha");
    DeleteLaterNow();
    EXPECT_TRUE(load.isNull() && remove.isNull()) << "each goes once its request has ended";
}

TEST_F(RequestReplyTest, AListingReachesItsHandlersToItsEndAndAFailureOnlyItsOwn)
{
    fake.Script("/sdcard/shows/Demo/gone.macro", FakeDevice::Reply("Forbidden", 403));
    QPointer<RequestReply> load = Observed(&page, "load", heard, kObject);
    controller.RequestLoadFile("shows/Demo/", "gone.macro", load, QVariant());
    // Waiting for idle as well as for the first line gives a second, unwanted line time to show
    // before the count is checked.
    ASSERT_TRUE(waitUntil([&] { return !heard.events.isEmpty() && Idle(); }));
    ASSERT_EQ(heard.events.size(), 1);
    EXPECT_TRUE(heard.events.first().startsWith("load failed refused 403")) << heard.events.first().toStdString();

    // Entries, then the end: the request ends with the end, and what comes after reaches nobody.
    heard.events.clear();
    QPointer<RequestReply> listing = Observed(&page, "listing", heard, kListing);
    // From here no device takes part: the test hands the entries to the reply itself. An entry
    // with a null path marks the end of the listing, so the third call ends the request and the
    // error after it must leave no line.
    listing->FILE_ReceiveDirectoryItem("macros/1.macro", QDateTime(), 10, false, QVariant());
    listing->FILE_ReceiveDirectoryItem("macros/2.macro", QDateTime(), 10, false, QVariant());
    listing->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, QVariant());
    listing->FILE_ReceiveError(500, "macros/", QVariant());
    EXPECT_EQ(heard.events, QStringList({"listing listed macros/1.macro", "listing listed macros/2.macro",
                                         "listing ended"}));
    DeleteLaterNow();
    EXPECT_TRUE(listing.isNull());
}

TEST_F(RequestReplyTest, AnAnswerAfterThePageClosedReachesNobodyAndAFailureIsLogged)
{
    // The two rows differ in what is left behind: a successful answer nobody waits for is dropped
    // silently, while a failure still leaves a warning in the log.
    const struct {
        const char *name;
        FakeDevice::Reply reply;
        bool logged;
    } cases[] = {
        {"taken", FakeDevice::Reply("OK"), false},
        {"refused", FakeDevice::Reply("Server error", 500), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        heard.events.clear();
        fake.Script("/exe.cgi", c.reply);
        FakeDevice::Held held = fake.Hold("/exe.cgi");
        // The page has to go in the middle of the test, so it is made on the heap rather than
        // taken from the fixture.
        auto *closing = new QObject;
        QPointer<RequestReply> command = Observed(closing, "command", heard, kAnswer);
        controller.SendKelscript("LOAD ZONES", command, QVariant(), -1);
        // The request must have reached the device before the page goes; otherwise this would test
        // a request that was never sent.
        ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
        delete closing;
        // Capture starts after the page is deleted and before the release, so the lines seen
        // belong to the answer and not to the closing.
        LogCapture log;
        held.Release();
        // The reply outlives its owner: it stays to take the answer and only then goes, which is
        // why its pointer is waited for here.
        ASSERT_TRUE(waitUntil([&] { return Idle() && command.isNull(); }));
        EXPECT_TRUE(heard.events.isEmpty()) << heard.events.join(", ").toStdString();
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
        bool failureLogged = false;
        for (const LogCapture::Line &line : log.lines)
            failureLogged = failureLogged || (line.type == QtWarningMsg && line.text.contains("command failed"));
        EXPECT_EQ(failureLogged, c.logged);
    }
}

// A poll its view stopped: the device lets the request go, and its answer, late or not, reaches
// nobody and leaves nothing behind.
TEST_F(RequestReplyTest, AWithdrawnRequestIsDroppedByTheDeviceAndEndsWithoutAHandler)
{
    fake.Script("/get.cgi?req=cpu", QByteArray("record"));
    FakeDevice::Held held = fake.Hold("/get.cgi?req=cpu");
    QPointer<RequestReply> poll = Observed(&page, "poll", heard, kAnswer);
    controller.RequestCPUInfo(poll, 0);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    poll->Withdraw(&controller);
    // Checked with no event loop run since the withdrawal, so the connection must have been freed
    // inside that call.
    EXPECT_EQ(controller.BusyHTTPSockets(), 0) << "the device let the request go at once";
    // The device's own count is awaited too, since it learns of the dropped connection only
    // through events.
    ASSERT_TRUE(waitUntil([&] { return fake.inFlight.value("/get.cgi?req=cpu") == 0; }));
    held.Release();
    DeleteLaterNow();
    EXPECT_TRUE(poll.isNull());
    // A second request behind it is answered, so the first's answer would have come by now.
    QPointer<RequestReply> next = Observed(&page, "next", heard, kAnswer);
    // Asks for the same address as the withdrawn request. If the old answer were still under way,
    // it would show as a "poll" line beside the one expected.
    controller.RequestCPUInfo(next, 0);
    ASSERT_TRUE(waitUntil([&] { return !heard.events.isEmpty() && Idle(); }));
    EXPECT_EQ(heard.events, QStringList({"next answered record 0"}));
}

TEST_F(RequestReplyTest, ARequestNothingCarriesEndsOnceAfterTheCall)
{
    // A file request with no window to carry it: its failure handler hears it from the event loop,
    // with the path asked for.
    QPointer<RequestReply> load = Observed(&page, "load", heard, kObject);
    load->NotSent("a.macro");
    // A caller may still be setting itself up when it learns that nothing was sent, so the failure
    // must not run its handler before the call returns.
    EXPECT_TRUE(heard.events.isEmpty()) << "told inside the call";
    ASSERT_TRUE(waitUntil([&] { return !heard.events.isEmpty(); }));
    EXPECT_EQ(heard.events, QStringList({"load failed not-sent " + QString::number(DeviceCodes::DeviceGone) + " a.macro"}));
    DeleteLaterNow();
    EXPECT_TRUE(load.isNull());
}

// Every way a file request can end, as its transport tells it, against a reply with its handlers
// set, one with none, and one whose owner has gone: the set handler hears it once, the rest nobody,
// and a failure nobody hears is logged.
TEST_F(RequestReplyTest, EachFinalReplyEndsTheRequestOnceThroughItsOwnHandler)
{
    const QString notUnderstood = "The device's answer could not be understood.";
    // The middle part of the expected line for every answer of the wrong sort. Such an answer
    // counts as a transport failure even when it reported success, because the request did not get
    // what it asked for.
    const QString malformed = "transport " + QString::number(TransportCodes::MalformedReply);
    using Deliver = std::function<void(RequestReply *)>;
    // Each row states what was asked, what arrives, and the one line expected. In the row where
    // the old file was kept, the 403 concerns only the removal of the old file: the store itself
    // succeeded, so it is heard as acknowledged, with no message.
    const struct {
        const char *name;
        Asked asked; // as stated when the reply was made
        // Stands in for the transport: it calls the reply directly, so odd pairings can be tried
        // that are hard to get from a device.
        Deliver deliver;
        QString heard;
        QString message; // what a failure tells the user; empty for no failure
    } cases[] = {
        {"the acknowledgement asked for", Change(DeviceCodes::Ack::Deleted),
         [](RequestReply *r) { r->FILE_ReceiveACK("a.macro", DeviceCodes::Ack::Deleted, QVariant()); },
         "r acknowledged a.macro", ""},
        {"a store whose old file was kept", Change(DeviceCodes::Ack::Stored),
         [](RequestReply *r) { r->FILE_ReceiveStoredOldFileKept("7.cue", "3.cue", RequestOutcome::Refusal(403), QVariant()); },
         "r acknowledged 7.cue", ""},
        {"an acknowledgement of another kind", Change(DeviceCodes::Ack::Deleted),
         [](RequestReply *r) { r->FILE_ReceiveACK("a.macro", DeviceCodes::Ack::Moved, QVariant()); },
         "r failed " + malformed + " a.macro", notUnderstood},
        {"a store acknowledged as a new folder", Change(DeviceCodes::Ack::Stored),
         [](RequestReply *r) { r->FILE_ReceiveACK("a.macro", DeviceCodes::Ack::FolderCreated, QVariant()); },
         "r failed " + malformed + " a.macro", notUnderstood},
        {"an acknowledgement of a request that asked for none", kObject,
         [](RequestReply *r) { r->FILE_ReceiveACK("a.macro", DeviceCodes::Ack::Stored, QVariant()); },
         "r failed " + malformed + " a.macro", notUnderstood},
        {"an object where an acknowledgement was asked for", Change(DeviceCodes::Ack::Stored),
         [](RequestReply *r) { r->FILE_ReceiveObjectData(QByteArray("alpha"), QVariant()); },
         "r failed " + malformed + " ", notUnderstood},
        {"a listing where an acknowledgement was asked for", Change(DeviceCodes::Ack::FolderCreated),
         [](RequestReply *r) {
             // This first entry already ends the request with a failure naming its path. The end
             // mark that follows must then add nothing, or the handler would hear two lines.
             r->FILE_ReceiveDirectoryItem("x/1.macro", QDateTime(), 1, false, QVariant());
             r->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, QVariant());
         },
         "r failed " + malformed + " x/1.macro", notUnderstood},
        {"an object where a listing was asked for", kListing,
         [](RequestReply *r) { r->FILE_ReceiveObjectData(QByteArray("alpha"), QVariant()); },
         "r failed " + malformed + " ", notUnderstood},
        {"a listing where an object was asked for", kObject,
         [](RequestReply *r) { r->FILE_ReceiveDirectoryItem("x/1.macro", QDateTime(), 1, false, QVariant()); },
         "r failed " + malformed + " x/1.macro", notUnderstood},
        {"an HTTP answer where a file was asked for", kObject,
         [](RequestReply *r) { r->HTTP_Complete(RequestOutcome::Answer("OK"), 0, QVariant()); },
         "r failed " + malformed + " ", notUnderstood},
        {"an object", kObject, [](RequestReply *r) { r->FILE_ReceiveObjectData(QByteArray("alpha"), QVariant()); },
         "r object alpha", ""},
        {"a listing's end", kListing,
         [](RequestReply *r) { r->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, QVariant()); },
         "r ended", ""},
        {"a refusal", Change(DeviceCodes::Ack::Deleted),
         [](RequestReply *r) { r->FILE_Failed(RequestOutcome::Refusal(403), "a.macro", QVariant()); },
         "r failed refused 403 a.macro",
         "It was refused (error 403): the card or folder may be read-only or full."},
        // A read refused says that it could not be read, not why a write would fail.
        {"a refusal of a read", kObject,
         [](RequestReply *r) { r->FILE_Failed(RequestOutcome::Refusal(403), "a.macro", QVariant()); },
         "r failed refused 403 a.macro",
         "It was refused (error 403): the card or folder does not allow it to be read."},
        {"a refusal of a listing", kListing,
         [](RequestReply *r) { r->FILE_ReceiveError(403, "macros/", QVariant()); },
         "r failed refused 403 macros/",
         "It was refused (error 403): the card or folder does not allow it to be read."},
        {"a transport failure", Change(DeviceCodes::Ack::Deleted),
         [](RequestReply *r) {
             r->FILE_Failed(RequestOutcome::TransportFailure(TransportCodes::LostConnection), "a.macro", QVariant());
         },
         "r failed transport " + QString::number(TransportCodes::LostConnection) + " a.macro",
         "The connection to the device was lost."},
        // A code a transport would read as a refusal, handed over as a transport failure: the kind
        // given is the kind heard.
        {"a transport failure with a status's number", kObject,
         [](RequestReply *r) { r->FILE_Failed(RequestOutcome::TransportFailure(404), "a.macro", QVariant()); },
         "r failed transport 404 a.macro", "It was not found (error 404)."},
        {"a request not sent", Change(DeviceCodes::Ack::Moved),
         [](RequestReply *r) {
             r->FILE_Failed(RequestOutcome::NotSent(DeviceCodes::DeviceGone), "a.macro", QVariant());
         },
         "r failed not-sent " + QString::number(DeviceCodes::DeviceGone) + " a.macro",
         "The device has been removed, so the request was not sent."},
        {"an error code", kObject, [](RequestReply *r) { r->FILE_ReceiveError(404, "a.macro", QVariant()); },
         "r failed refused 404 a.macro", "It was not found (error 404)."},
    };
    // Each row runs once per value, and the trace prints the value as a number: "a refusal / 2" is
    // the refusal whose owner has gone.
    enum class Listener { Handlers, NoHandlers, OwnerGone };
    for (const auto &c : cases) {
        for (const Listener listener : {Listener::Handlers, Listener::NoHandlers, Listener::OwnerGone}) {
            SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(int(listener)));
            // A new record for each round, hiding the fixture's, so lines of an earlier round
            // cannot make a later one pass or fail.
            Heard heard;
            auto owner = std::make_unique<QObject>();
            // Without handlers the record is not connected to the reply at all, so in that round
            // only the log can show what happened.
            QPointer<RequestReply> reply = listener == Listener::NoHandlers ? Made(owner.get(), "r", c.asked)
                                                                            : Observed(owner.get(), "r", heard, c.asked);
            if (listener == Listener::OwnerGone)
                owner.reset();
            LogCapture log;
            // The reply is used here even after its owner was destroyed, which works only because
            // it is not deleted along with its owner.
            c.deliver(reply);
            // Whatever comes after the end reaches nobody.
            reply->FILE_ReceiveError(500, "a.macro", QVariant());
            // Carries the very code a change asked for, so it would be accepted if the request
            // were still open; only its having ended keeps it from being heard. The reply still
            // exists for these late calls, as its deletion waits for the flush below.
            reply->FILE_ReceiveACK("a.macro", c.asked.ack, QVariant());
            reply->FILE_ReceiveObjectData(QByteArray("late"), QVariant());
            // The message column doubles as the mark of a failure, so a new failure row must state
            // its message or it is checked as a success.
            const bool failure = !c.message.isEmpty();
            if (listener == Listener::Handlers) {
                EXPECT_EQ(heard.events, QStringList({c.heard}));
                EXPECT_EQ(heard.messages, failure ? QStringList({c.message}) : QStringList());
            } else {
                EXPECT_TRUE(heard.events.isEmpty()) << heard.events.join(", ").toStdString();
            }
            bool failureLogged = false;
            for (const LogCapture::Line &line : log.lines)
                failureLogged = failureLogged || (line.type == QtWarningMsg && line.text.startsWith("r failed for"));
            // A failure is either told to its handler or logged, not both. For "a refusal" the
            // warning is expected in the two rounds where nobody listens and must be missing in
            // the first; a success logs no such line in any round.
            EXPECT_EQ(failureLogged, failure && listener != Listener::Handlers);
            DeleteLaterNow();
            EXPECT_TRUE(reply.isNull()) << "it goes once the request has ended";
        }
    }
}

// The same requests on both transports: an acknowledgement of the kind each asks for reaches its
// handler, and a failure keeps the kind its transport gave.
// A poll its owner takes back while it is under way is heard of no more, and its reply goes.
TEST_F(RequestReplyTest, AWithdrawnRequestIsHeardOfNoMore)
{
    fake.Script("/exe.cgi", FakeDevice::Reply("OK"));
    FakeDevice::Held held = fake.Hold("/exe.cgi");
    QPointer<RequestReply> command = Observed(&page, "command", heard, kAnswer);
    controller.SendKelscript("LOAD ZONES", command, QVariant(), -1);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    command->Withdraw(&controller);
    held.Release();
    // The answer is let go only after the withdrawal, and both the hold and the sockets are waited
    // for, so an answer still on its way would have had its chance to be heard.
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 0 && Idle(); }));
    DeleteLaterNow();
    EXPECT_TRUE(command.isNull());
    EXPECT_TRUE(heard.events.isEmpty()) << heard.events.join(", ").toStdString();
}

TEST_F(RequestReplyTest, BothTransportsEndTheirRequestsInTheKindTheyGave)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The trailing slash is needed, because file names are appended to this path as they are.
    const QString showPath = folder.path() + "/Demo/";
    ASSERT_TRUE(QDir().mkpath(showPath));
    // Only the file to be deleted is created. "gone.macro" is left out on purpose, so that loading
    // it offline fails.
    QFile file(showPath + "b.macro");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    // Closed before the deletion is asked for, as some platforms refuse to delete a file that is
    // open.
    file.close();
    OfflineProject project;

    fake.Script("/sdcard/shows/Demo/b.macro", FakeDevice::Reply("", 204));
    fake.Script("/sdcard/shows/Demo/gone.macro", FakeDevice::Reply("Not Found", 404));
    fake.Script("/sdcard/shows/Demo/bad.macro", FakeDevice::Reply::Malformed());

    // The first three replies go to the controller and the last three to the project on disk, in
    // the order of the calls below. Each was made for one kind of answer, so swapping two indexes
    // would turn a success into a failure.
    QPointer<RequestReply> replies[] = {
        Observed(&page, "controller delete", heard, Change(DeviceCodes::Ack::Deleted)),
        Observed(&page, "controller load", heard, kObject),
        Observed(&page, "controller garbled", heard, kObject),
        Observed(&page, "offline delete", heard, Change(DeviceCodes::Ack::Deleted)),
        Observed(&page, "offline load", heard, kObject),
        Observed(&page, "offline folder", heard, Change(DeviceCodes::Ack::FolderCreated)),
    };
    controller.RequestDeletePath("shows/Demo/", "b.macro", replies[0], QVariant());
    controller.RequestLoadFile("shows/Demo/", "gone.macro", replies[1], QVariant());
    controller.RequestLoadFile("shows/Demo/", "bad.macro", replies[2], QVariant());
    project.DeletePath(showPath, "b.macro", replies[3], QVariant());
    project.LoadFile(showPath, "gone.macro", replies[4], QVariant());
    project.CreateDirectory(showPath, "new/", replies[5], QVariant());
    // Holds for the project on disk as well, though it has no network to wait for: callers can
    // rely on the same order with either transport.
    EXPECT_TRUE(heard.events.isEmpty()) << "told inside the call";
    ASSERT_TRUE(waitUntil([&] { return heard.events.size() == 6 && Idle(); }));
    // The two transports finish independently, so the order of the six lines is not fixed. Sorting
    // makes them comparable, and the expected list has to be written in sorted order too.
    heard.events.sort();
    // A file missing on disk is heard as "refused 404", just like the device's own 404, while the
    // garbled reply is a transport failure, since no usable status came with it.
    EXPECT_EQ(heard.events,
              QStringList({"controller delete acknowledged b.macro",
                           "controller garbled failed transport " + QString::number(TransportCodes::MalformedReply)
                               + " bad.macro",
                           "controller load failed refused 404 gone.macro", "offline delete acknowledged b.macro",
                           "offline folder acknowledged new/", "offline load failed refused 404 gone.macro"}));
    // The acknowledgement alone would not prove the deletion, so the disk is checked as well.
    EXPECT_FALSE(QFile::exists(showPath + "b.macro"));
}

} // namespace
