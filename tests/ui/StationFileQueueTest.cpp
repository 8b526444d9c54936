// The Stations page's file queue: one operation at a time, moved on only by the replies the
// operation in flight owes, its failures kept, and its progress window.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "RefusingFileRequests.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "TestShow.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "device/DeviceCodes.h"
#include "device/FileQueueItem.h"
#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "device/TransportCodes.h"
#include "editors/stations/writes/FileQueueProgressWindow.h"
#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/writes/StationRecord.h"
#include "editors/stations/StationsEditorPanel.h"
#include "model/CueResource.h"
#include "model/OutputResource.h"
#include "model/PortResource.h"
#include "model/TriggerResource.h"

namespace {

using namespace EditorWindowTesting;
using UiTesting::TheApp;

// A window whose requests wait until the test answers them.
class HeldRequests : public RefusingFileRequests<ShowFileRequests> {
public:
    // One request as it was asked for. The listener is a guarded pointer: an entry does not keep
    // the reply object alive, and reads null once that object is deleted.
    struct Sent {
        QString what;
        QString path;
        QPointer<RequestReply> listener;
    };
    // Answering a request does not remove it. The index given to Ack and Fail is therefore the
    // order of sending, counted from 0, and the size tells how many requests have gone out so far.
    QList<Sent> sent;
    // While true, a request that comes through Take is turned down through Refuse and leaves no
    // entry in sent.
    bool refuse = false;

    void GetDirectoryListingFromPath(const QString &p, RequestReply *l) override
    {
        Take("list", p, l);
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &r, RequestReply *l) override
    {
        Take("load", r->Path(), l);
    }
    void RequestCreateDirectory(const QString &p, RequestReply *l) override
    {
        Take("mkdir", p, l);
    }
    void RequestDeletePath(const QString &p, RequestReply *l) override
    {
        Take("delete", p, l);
    }
    void RequestMoveFile(const QString &f, const QString &t, OnExisting, RequestReply *l) override
    {
        // Both paths are kept as one text, such as "cues/0.02.cue>cues/0.03.cue". An Ack that is
        // given no path of its own answers a move with that joined text.
        Take("move", f + u'>' + t, l);
    }
    void RequestStoreFile(const QString &p, const QByteArray &, OnExisting, RequestReply *l) override
    {
        // The bytes and the OnExisting choice are dropped: tests that use this class check which
        // requests go out and in what order, not what they carry.
        Take("store", p, l);
    }
    QString showPath() const override { return {}; }
    void RequestLoadFile(const QString &p, RequestReply *l) override { Take("read", p, l); }
    void RequestStoreLocalFile(const QString &p, std::unique_ptr<QIODevice> s, qint64 n, RequestReply *l) override
    {
        StoreLocalFileWhole(*this, p, std::move(s), n, l);
    }
    void RequestStoreResource(const std::shared_ptr<Resource> &, const QString &p, OnExisting,
                              RequestReply *l) override
    {
        Take("store", p, l);
    }

    QStringList What() const
    {
        QStringList list;
        for (const Sent &s : sent)
            list << s.what + u' ' + s.path;
        return list;
    }
    void Ack(int index, qint64 type, const QString &path = {})
    {
        // The entry is copied, not referenced, because the answer can make the queue send its next
        // request from inside this call. That appends to sent and may move its storage. The
        // listener is used without a null check, so the reply object must still exist when a test
        // answers.
        const Sent s = sent.at(index);
        s.listener->FILE_ReceiveACK(path.isEmpty() ? s.path : path, type, {});
    }
    void Fail(int index, qint64 code, const QString &path = {})
    {
        // Copied for the same reason as in Ack: a failure moves the queue on too, and the next
        // request may be appended before the call returns.
        const Sent s = sent.at(index);
        s.listener->FILE_ReceiveError(code, path.isEmpty() ? s.path : path, {});
    }

private:
    void Take(const char *what, const QString &path, RequestReply *l)
    {
        if (refuse)
            Refuse(l, path);
        else
            sent.append({QString::fromLatin1(what), path, l});
    }
};

class StationFileQueueTest : public testing::Test, protected ShowOnFakeDevice {
protected:
    void TearDown() override
    {
        PutBackApp();
        ScriptedUi::Instance().CloseWindows([] {
            CloseEditorWindows();
            UiTesting::CloseAllWindows();
        });
    }

    std::shared_ptr<FileQueueItem> Store(const QString &path)
    {
        // The bytes stored are the path itself, so a test that looks at the file afterwards can
        // tell from its content which item wrote it.
        return FileQueueItem::StoreFile(path, std::make_shared<QByteArray>(path.toUtf8()), nullptr);
    }
    std::shared_ptr<FileQueueItem> Delete(const QString &path) { return FileQueueItem::DeleteItem(path, nullptr); }
    std::shared_ptr<FileQueueItem> Step(const QString &name)
    {
        // Sends no request; it only notes its name when the queue reaches it. A name in steps thus
        // proves that the items queued before it have ended.
        return FileQueueItem::Callback([this, name](const QVariant &) { steps << name; }, {});
    }

    // The Stations page of the shared show, on a fake device or as an offline project.
    StationsEditorPanel *OpenPage(bool onDevice)
    {
        QString error;
        if (onDevice) {
            StartCard();
            StartDevice();
            window = OpenWindow(device, "shows/Demo/");
        } else {
            EXPECT_TRUE(TestShow::Write(project.dir.path(), &error)) << error.toStdString();
            window = OpenWindow(project.device, project.ShowPath());
        }
        window->activateWindow();
        window->SelectItemByName("Stations", "TRIGGERS");
        auto *page = qobject_cast<StationsEditorPanel *>(CurrentPage(window));
        // The page is handed out only once station 0 is current and the row checks are over, so
        // that the page's own loading does not mix with what a test queues. A null result means
        // that the page did not open or did not settle within 15 seconds; callers assert on it.
        if (!page || !waitUntil([&] { return page->CurrentStationID() == 0 && !page->checkingRows(); }, 15000))
            return nullptr;
        return page;
    }

    HeldRequests held;
    QStringList steps;

    Project project;
    // Filled in by OpenPage. A test that closes the editor windows itself sets this back to null,
    // so that it does not go on pointing at a closed window.
    EditorWindow *window = nullptr;
};

TEST_F(StationFileQueueTest, TheBarCountsFiveItemsTakenAndTheWindowClosesAfterTheLast)
{
    QWidget editor;
    editor.setGeometry(100, 100, 800, 400);
    editor.show();
    StationFileQueue queue([this] { return &held; });
    for (int n = 1; n <= 5; ++n)
        queue.Append(Store(QStringLiteral("stations/3/%1.button").arg(n)));
    queue.OpenProgress(QStringLiteral("Updating Station\u2026"), &editor);
    QPointer<FileQueueProgressWindow> progress = queue.ProgressWindow();
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->TitleLabel->text(), QStringLiteral("Updating Station\u2026"));
    EXPECT_EQ(progress->windowTitle(), "File Progress");
    EXPECT_EQ(QApplication::activeModalWidget(), progress.data());
    // The expected place is 150 to the right of the editor's corner and 100 below it, so it
    // depends on the geometry set at the top of this test.
    EXPECT_EQ(progress->pos(), QPoint(250, 200));
    // The maximum is one less than the number of items, because the bar shows how many were
    // finished before the one in flight. With five items it runs from 0 to 4, and it is already
    // full while the fifth is still unanswered.
    EXPECT_EQ(progress->Progress->maximum(), 4);

    queue.Start();
    for (int n = 1; n <= 5; ++n) {
        // One request at a time: the next goes only once the one before it is answered.
        ASSERT_EQ(held.sent.size(), n);
        EXPECT_EQ(held.sent.last().path, QStringLiteral("stations/3/%1.button").arg(n));
        ASSERT_TRUE(progress);
        EXPECT_EQ(progress->Progress->value(), n - 1);
        EXPECT_TRUE(progress->isVisible());
        held.Ack(n - 1, DeviceCodes::Ack::Stored);
    }
    // No event loop runs in this test, so a window that was handed to deleteLater goes only when
    // its deferred delete is delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(progress);
    EXPECT_FALSE(queue.Busy());
    EXPECT_TRUE(queue.Failures().isEmpty());
    EXPECT_EQ(held.sent.size(), 5);
}

TEST_F(StationFileQueueTest, AnErrorMidRunIsKeptAndTheRestRunsInOrder)
{
    StationFileQueue queue([this] { return &held; });
    const StationRecord contact{.kind = StationRecord::Kind::Contact, .number = 2, .station = 2, .stationName = "Booth"};
    // With gives the same station another kind and number: the title checked at the end still
    // names "Booth", now as Output 3.
    const StationRecord output = contact.With(StationRecord::Kind::Output, 3);
    queue.Append(Store("stations/2/1.contact"), contact.With(StationRecord::Kind::Contact, 1));
    queue.Append(Store("stations/2/2.contact"), contact);
    // This item is queued without a record of its own. Records are optional, and this one
    // succeeds, so none is looked for.
    queue.Append(Delete("stations/2/htpasswd"));
    queue.Append(Delete("stations/2/3.output"), output);
    queue.Append(Step("last"));
    queue.Start();
    // The answers alternate between success and failure. Each one, whichever it is, sends the next
    // request before the call returns, so index 1 exists as soon as index 0 is answered. The last
    // failure reaches the callback in the same way, and steps can be checked without waiting.
    held.Ack(0, DeviceCodes::Ack::Stored);
    held.Fail(1, DeviceCodes::Forbidden);
    held.Ack(2, DeviceCodes::Ack::Deleted);
    held.Fail(3, DeviceCodes::Conflict);
    EXPECT_EQ(held.What(), QStringList({"store stations/2/1.contact", "store stations/2/2.contact",
                                        "delete stations/2/htpasswd", "delete stations/2/3.output"}));
    EXPECT_EQ(steps, QStringList({"last"}));
    // Failures stay readable after the run has ended and keep the order in which they happened.
    // The two items that succeeded leave nothing here.
    ASSERT_EQ(queue.Failures().size(), 2);
    EXPECT_EQ(queue.Failures()[0].outcome, RequestOutcome::Refusal(DeviceCodes::Forbidden));
    EXPECT_EQ(queue.Failures()[0].path, "stations/2/2.contact");
    EXPECT_EQ(queue.Failures()[1].outcome, RequestOutcome::Refusal(DeviceCodes::Conflict));
    EXPECT_EQ(queue.Failures()[1].path, "stations/2/3.output");
    // Each failure keeps what its item wrote, in the words the user is told.
    EXPECT_EQ(StationRecordTitle(queue.Failures()[0].record), "Contact 2 of \"Booth\"");
    EXPECT_EQ(StationRecordTitle(queue.Failures()[1].record), "Output 3 of \"Booth\"");

    // A new run starts with no failures of its own.
    queue.Append(Step("again"));
    // The list is emptied by the new Start. Append alone is not shown to do so, since it is only
    // looked at afterwards.
    queue.Start();
    EXPECT_TRUE(queue.Failures().isEmpty());
}

// Which replies move the queue on: only those the item in flight still owes.
TEST_F(StationFileQueueTest, OnlyRepliesOwedByTheItemInFlightMoveItOn)
{
    // One row: act runs while the first store is unanswered, and sentAfter lists the requests
    // expected by then, the first store included.
    struct Case {
        const char *name;
        std::function<void(StationFileQueue &)> act;
        QStringList sentAfter; // requests sent after the act
    };
    // Builds a new resource for each row, since storing under a new number can change the
    // resource. Number 1 with newResID 4 gives a store of 4.contact and a delete of 1.contact.
    auto renumbered = [] {
        auto contact = std::make_shared<TriggerResource>(1);
        contact->resType = 1;
        contact->directory = "stations/2/";
        contact->newResID = 4;
        return contact;
    };
    // A renumber's steps: its new file stored, then its old one deleted; the item ends with the last.
    const QStringList firstOnly = {"store stations/2/4.contact"};
    const QStringList renumber = {"store stations/2/4.contact", "delete stations/2/1.contact",
                                  "store stations/2/html/0.layout"};
    // The queue holds the renumbered contact and then 0.layout, so the appearance of 0.layout
    // marks the end of the first item. When the store succeeds, the delete must be answered first,
    // with success or failure. When the store fails, the delete is not sent at all, so the old
    // file stays as the only copy.
    const std::vector<Case> cases = {
        {"a renumbered store is one answer",
         [&](StationFileQueue &) {
             held.Ack(0, DeviceCodes::Ack::Stored);
             ASSERT_EQ(held.What(), QStringList({"store stations/2/4.contact", "delete stations/2/1.contact"}))
                 << "the next item waits for the old file's delete";
             held.Ack(1, DeviceCodes::Ack::Deleted);
         },
         renumber},
        {"and so is one that kept its old file",
         [&](StationFileQueue &) {
             held.Ack(0, DeviceCodes::Ack::Stored);
             held.Fail(1, DeviceCodes::Forbidden);
         },
         renumber},
        {"a failed store owes nothing more", [&](StationFileQueue &) { held.Fail(0, DeviceCodes::Forbidden); },
         {"store stations/2/4.contact", "store stations/2/html/0.layout"}},
        {"a reply to a request of the page's own does not count",
         [&](StationFileQueue &) {
             QObject page;
             // This reply belongs to the page object and not to the queue. Its request goes
             // through the same window and takes index 1, so only the listener tells the two
             // apart.
             auto *own = RequestReply::ForObject(&page, "a read of the page's own");
             own->failed = [](const RequestOutcome &, const QString &) {};
             held.RequestLoadFile("stations/2/station.cfg", own);
             held.Fail(1, DeviceCodes::NotFound);
             // The page's own read is taken out again, so that the comparison below sees only what
             // the queue sent.
             held.sent.removeAt(1);
         },
         firstOnly},
        {"a start during the run only appends",
         [&](StationFileQueue &queue) {
             queue.Append(Store("stations/2/html/1.layout"));
             // With a store still in flight, a second Start must not send anything. Otherwise two
             // requests would be open at once, and the list would have a second entry.
             queue.Start();
         },
         firstOnly},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row so that index 0 is again the first request of the new queue. Some
        // rows leave their queue in mid-run, and it is destroyed that way at the end of the row.
        held.sent.clear();
        StationFileQueue queue([this] { return &held; });
        queue.Append(FileQueueItem::StoreResource(renumbered(), nullptr));
        queue.Append(Store("stations/2/html/0.layout"));
        queue.Start();
        c.act(queue);
        EXPECT_EQ(held.What(), c.sentAfter);
    }
}

// The old file that stayed is what failed, with how its removal ended; the record itself is stored.
TEST_F(StationFileQueueTest, AnOldFileThatStayedIsTheFailureOfItsRemoval)
{
    auto contact = std::make_shared<TriggerResource>(1);
    contact->resType = 1;
    contact->directory = "stations/2/";
    contact->newResID = 4;
    StationFileQueue queue([this] { return &held; });
    // The record is described with number 4, the number it is being stored under, although the
    // resource itself still has number 1 at this point.
    queue.Append(FileQueueItem::StoreResource(contact, nullptr), StationRecord::Of(*contact, 4, 2, "Booth"));
    queue.Start();
    ASSERT_EQ(held.sent.size(), 1);
    held.Ack(0, DeviceCodes::Ack::Stored);
    ASSERT_EQ(held.What(), QStringList({"store stations/2/4.contact", "delete stations/2/1.contact"}));
    // FILE_Failed is called directly because Fail passes only a code. A timeout needs the whole
    // outcome, which keeps a transport failure apart from a refusal by the device.
    held.sent[1].listener->FILE_Failed(RequestOutcome::TransportFailure(TransportCodes::TimedOut),
                                       "stations/2/1.contact", {});
    ASSERT_EQ(queue.Failures().size(), 1);
    EXPECT_EQ(queue.Failures()[0].outcome, RequestOutcome::TransportFailure(TransportCodes::TimedOut));
    EXPECT_EQ(queue.Failures()[0].path, "stations/2/1.contact");
    // The failure names two files: path is the old one that could not be removed, and storedAs is
    // the new one that was written. AllStored below is therefore true even though Failures is not
    // empty.
    EXPECT_EQ(queue.Failures()[0].storedAs, "stations/2/4.contact");
    EXPECT_EQ(StationRecordTitle(queue.Failures()[0].record), "Contact 4 of \"Booth\"") << "named as it was stored";
    EXPECT_TRUE(queue.AllStored());
    EXPECT_FALSE(queue.Busy());
}

// A record stored in a range of its file moves whole on a controller, then its range is stored: the
// queue goes on once both are answered.
TEST_F(StationFileQueueTest, ARenumberedRecordThatMovesWholeOwesOneAnswer)
{
    auto cue = std::make_shared<CueResource>(2);
    cue->directory = "cues/";
    cue->newResID = 3;
    // The rest of the test depends on this. It is having a range that makes the renumbering a move
    // followed by a store, where the contacts above are stored first and then have their old file
    // deleted.
    ASSERT_TRUE(cue->Range());
    StationFileQueue queue([this] { return &held; });
    queue.Append(FileQueueItem::StoreResource(cue, nullptr));
    queue.Append(Store("stations/1/1.output"));
    queue.Start();
    // Cue number 2 is the file 0.02.cue, and its new number 3 is 0.03.cue. The range must not go
    // out yet: until the move is done there is no file of that name to put it into.
    ASSERT_EQ(held.What(), QStringList({"move cues/0.02.cue>cues/0.03.cue"}));
    held.Ack(0, DeviceCodes::Ack::Moved);
    ASSERT_EQ(held.What(), QStringList({"move cues/0.02.cue>cues/0.03.cue", "store cues/0.03.cue"}))
        << "its range goes once the move is answered";
    // This second answer ends the item, and only then may the output of station 1 be sent. Had the
    // answer to the move ended it, that output would have gone out one step earlier.
    held.Ack(1, DeviceCodes::Ack::Stored);
    EXPECT_EQ(held.What(), QStringList({"move cues/0.02.cue>cues/0.03.cue", "store cues/0.03.cue", "store stations/1/1.output"}));
}

// The page may go while it handles what a reply moved on: the queue goes with it, mid-run and
// window open.
TEST_F(StationFileQueueTest, AQueueDeletedWhileItsPageHandlesAReplyStopsThere)
{
    QWidget editor;
    editor.show();
    // Allocated on the heap because the callback deletes it. The callback takes the pointer by
    // reference, so the test can see afterwards that the deletion took place.
    auto *queue = new StationFileQueue([this] { return &held; });
    queue->Append(Store("stations/1/1.output"));
    queue->Append(FileQueueItem::Callback(
        [&queue](const QVariant &) {
            // This runs inside the Ack below, with the queue's own code still on the call stack,
            // so that code must not touch the queue after a callback returns. The next line uses
            // the capture after the delete, so the item that holds the callback must live until
            // the call is over.
            delete queue;
            queue = nullptr;
        },
        {}));
    queue->Append(Store("stations/1/2.output"));
    queue->OpenProgress(QStringLiteral("Updating Station\u2026"), &editor);
    QPointer<FileQueueProgressWindow> progress = queue->ProgressWindow();
    queue->Start();
    held.Ack(0, DeviceCodes::Ack::Stored);
    EXPECT_EQ(queue, nullptr);
    // Still 1: the second output was waiting when the queue was deleted, and it must not be sent.
    EXPECT_EQ(held.sent.size(), 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(progress);
}

TEST_F(StationFileQueueTest, ALateSecondAnswerOfAFinishedItemDoesNotTakeAnother)
{
    StationFileQueue queue([this] { return &held; });
    queue.Append(Store("stations/1/1.output"));
    queue.Append(Store("stations/1/2.output"));
    queue.Append(Store("stations/1/3.output"));
    queue.Start();
    held.Ack(0, DeviceCodes::Ack::Stored);
    // Item 0 has already ended, and the second output is in flight. If this answer counted, it
    // would end that item, send 3.output and leave a failure behind, all for a request that is
    // still open.
    held.Fail(0, DeviceCodes::Forbidden);
    EXPECT_EQ(held.What(), QStringList({"store stations/1/1.output", "store stations/1/2.output"}));
    EXPECT_TRUE(queue.Failures().isEmpty());
}

TEST_F(StationFileQueueTest, ARequestThatCannotStartIsAFailureAndTheRunGoesOn)
{
    StationFileQueue queue([this] { return &held; });
    held.refuse = true;
    queue.Append(Store("stations/1/1.port"));
    queue.Append(Step("after"));
    queue.Start();
    // The refusal must not move the queue on before Start has returned. The caller can then finish
    // its own work before any later item runs, and the rest follows from the event loop.
    EXPECT_TRUE(steps.isEmpty()) << "the run went on inside the call";
    ASSERT_TRUE(waitUntil([&] { return !queue.Busy(); }));
    EXPECT_EQ(steps, QStringList({"after"}));
    ASSERT_EQ(queue.Failures().size(), 1);
    // NotSent keeps this apart from Refusal, where the device did receive the request and turned
    // it down. The path is known here, because a request was attempted.
    EXPECT_EQ(queue.Failures()[0].outcome, RequestOutcome::NotSent(DeviceCodes::DeviceGone));
    EXPECT_EQ(queue.Failures()[0].path, "stations/1/1.port");
    EXPECT_FALSE(queue.Busy());
}

// An item of the page's own that reads: what ends it is the listing's end or the object.
class ReadItem : public FileQueueItem {
public:
    ReadItem(QString path, bool listing) : mPath(std::move(path)), mListing(listing) {}
    QString Description() const override { return QStringLiteral("Read ") + mPath; }
    RequestReply *MakeReply(QObject *owner) const override
    {
        // The kind of reply decides what ends the item: a listing goes on through its entries
        // until its end is told, while an object is complete with its data.
        return mListing ? RequestReply::ForListing(owner, Description()) : RequestReply::ForObject(owner, Description());
    }
    void Execute(ShowFileRequests *window) override
    {
        // Either request must be given Reply(), since it is through that object that the queue
        // learns that the item has ended.
        if (mListing)
            window->GetDirectoryListingFromPath(mPath, Reply());
        else
            window->RequestLoadFile(mPath, Reply());
    }

private:
    QString mPath;
    bool mListing;
};

TEST_F(StationFileQueueTest, AListingOrAReadEndsItsItemAndTheRunGoesOn)
{
    StationFileQueue queue([this] { return &held; });
    queue.Append(std::make_shared<ReadItem>("stations/1/", true));
    queue.Append(std::make_shared<ReadItem>("stations/1/station.cfg", false));
    queue.Append(Step("after"));
    queue.Start();
    ASSERT_EQ(held.What(), QStringList({"list stations/1/"}));
    held.sent[0].listener->FILE_ReceiveDirectoryItem("stations/1/1.button", {}, 3, false, {});
    EXPECT_EQ(held.What(), QStringList({"list stations/1/"})) << "an entry is no end";
    // An empty path marks the end of a listing. The entry before it had a path, so it left the
    // item in flight.
    held.sent[0].listener->FILE_ReceiveDirectoryItem({}, {}, 0, false, {});
    ASSERT_TRUE(waitUntil([&] { return held.sent.size() == 2; })) << "the listing's end did not end its item";
    EXPECT_EQ(held.What().last(), "read stations/1/station.cfg");
    held.sent[1].listener->FILE_ReceiveObjectData(QVariant(QByteArray("cfg")), {});
    ASSERT_TRUE(waitUntil([&] { return !queue.Busy(); })) << "the object did not end its item";
    EXPECT_EQ(steps, QStringList({"after"}));
    EXPECT_TRUE(queue.Failures().isEmpty());
}

TEST_F(StationFileQueueTest, AnItemWithNoWindowToSendItIsToldAfterTheStartAndTheRunGoesOn)
{
    // The queue asks this function for the window to send through. Here it gives null, as it would
    // when there is no window left.
    StationFileQueue queue([] { return static_cast<ShowFileRequests *>(nullptr); });
    queue.Append(Store("stations/1/1.port"));
    queue.Append(Step("after"));
    queue.Start();
    EXPECT_TRUE(queue.Failures().isEmpty()) << "told inside the start";
    EXPECT_TRUE(steps.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !queue.Busy(); }));
    EXPECT_EQ(steps, QStringList({"after"}));
    ASSERT_EQ(queue.Failures().size(), 1);
    EXPECT_EQ(queue.Failures()[0].outcome, RequestOutcome::NotSent(DeviceCodes::DeviceGone));
    // With no window no request was ever made, so there is no path to report. The refused request
    // in the earlier test does carry one.
    EXPECT_TRUE(queue.Failures()[0].path.isEmpty());
}

TEST_F(StationFileQueueTest, TheWindowClosedByItsBoxMidRunLeavesTheRunGoing)
{
    QWidget editor;
    editor.resize(600, 400);
    editor.show();
    StationFileQueue queue([this] { return &held; });
    for (int n = 1; n <= 3; ++n)
        queue.Append(Store(QStringLiteral("stations/1/%1.contact").arg(n)));
    queue.OpenProgress(QStringLiteral("Creating new Station\u2026"), &editor);
    queue.Start();
    bool closed = false;
    UiTesting::WhenModalUp<FileQueueProgressWindow>([&](FileQueueProgressWindow *progress) {
        // The window is closed as a user would close it, not by the queue, and with the first
        // store still unanswered.
        progress->close();
        closed = true;
        return false;
    });
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The queue must notice that its window has gone and not hold on to a deleted one, since it
    // goes on counting items after this.
    EXPECT_EQ(queue.ProgressWindow(), nullptr);
    // The first pass finds exactly one request, so closing the window neither sent nor dropped
    // anything. Each answer then brings the next, as it would with the window open.
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(held.sent.size(), n + 1);
        held.Ack(n, DeviceCodes::Ack::Stored);
    }
    EXPECT_FALSE(queue.Busy());

    // Opened again in a later run, a fresh window shows.
    queue.Append(Store("stations/1/4.contact"));
    // The window can be opened before Start, and here the run is never started: only the fresh
    // window is of interest.
    queue.OpenProgress(QStringLiteral("Updating Station\u2026"), &editor);
    ASSERT_NE(queue.ProgressWindow(), nullptr);
    EXPECT_TRUE(queue.ProgressWindow()->isVisible());
}

// An offline project's run goes item by item as its replies come from the event loop: the bar counts
// each, the window closes after the last, and the files are there.
TEST_F(StationFileQueueTest, AnOfflineRunMovesOnWithEachReplyAndClosesItsWindow)
{
    StationsEditorPanel *page = OpenPage(false);
    ASSERT_TRUE(page);
    QList<int> bar;
    auto readBar = FileQueueItem::Callback(
        [&](const QVariant &) {
            // Gives -1 when there is no window, which no position of the bar can be, so a window
            // that closed too early shows up in the comparison.
            bar << (page->fileQueue().ProgressWindow() ? page->fileQueue().ProgressWindow()->Progress->value() : -1);
        },
        {});
    page->writes().AddQueue(FileQueueItem::CreateDirectory("stations/7/", nullptr));
    page->writes().AddQueue(FileQueueItem::CreateDirectory("stations/7/html/", nullptr));
    page->writes().AddQueue(Store("stations/7/htpasswd"));
    page->writes().AddQueue(readBar);
    page->writes().AddQueue(Store("stations/7/html/.htaccess"));
    page->writes().AddQueue(readBar);
    page->writes().OpenFileProgressModal(QStringLiteral("Adding new Page\u2026"));
    QPointer<FileQueueProgressWindow> progress = page->fileQueue().ProgressWindow();
    ASSERT_TRUE(progress);
    page->writes().ProcessFileQueue();
    // Even offline the first answer comes from the event loop, so right after the start the queue
    // is busy and no callback has run.
    EXPECT_TRUE(bar.isEmpty() && page->fileQueue().Busy()) << "answered inside the start";
    EXPECT_FALSE(QFileInfo::exists(project.dir.filePath("stations/7/html")));
    ASSERT_TRUE(waitUntil([&] { return !page->fileQueue().Busy(); }));
    // The same callback item is queued twice, in the fourth and the sixth place. Three items have
    // ended before the first reading and five before the second, and callbacks count like any
    // other item.
    EXPECT_EQ(bar, QList<int>({3, 5}));
    EXPECT_EQ(page->fileQueue().ProgressWindow(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(progress);
    QFile file(project.dir.filePath("stations/7/html/.htaccess"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Store writes each path as its own content, so this shows that the right bytes went to the
    // right file.
    EXPECT_EQ(file.readAll(), "stations/7/html/.htaccess");
    EXPECT_TRUE(QFileInfo::exists(project.dir.filePath("stations/7/htpasswd")));
    EXPECT_TRUE(QFileInfo(project.dir.filePath("stations/7/html")).isDir());
    EXPECT_TRUE(page->fileQueue().Failures().isEmpty());
}

// Each kind of station record renumbered, then changed again, through the page's queue in an offline
// project and on a controller: every file is where it belongs with the bytes it should have, the
// old one gone, the queue empty, nothing failed, and the progress window closed.
TEST_F(StationFileQueueTest, RenumberedRecordsAndASecondChangeAreAllStored)
{
    struct Kind {
        const char *what;
        std::function<std::shared_ptr<Resource>(int64_t number)> make;
        // The bytes up to this offset are the fixed part of the record. The second change inserts
        // the name there: 64 for a button or a contact, 32 for an output or a port.
        qsizetype header; // where the name begins
        QString extension;
    };
    const QList<Kind> kinds = {
        {"a button",
         [](int64_t n) {
             auto r = std::make_shared<TriggerResource>(n);
             r->resType = 0;
             return r;
         },
         64, ".button"},
        {"a contact",
         [](int64_t n) {
             auto r = std::make_shared<TriggerResource>(n);
             r->resType = 1;
             return r;
         },
         64, ".contact"},
        {"an output", [](int64_t n) { return std::make_shared<OutputResource>(n); }, 32, ".output"},
        {"a port",
         [](int64_t n) {
             auto r = std::make_shared<PortResource>();
             r->resID = n;
             return r;
         },
         32, ".port"},
    };
    ScriptedUi::Instance().Reset();
    for (const bool onDevice : {false, true}) {
        SCOPED_TRACE(onDevice ? "on a controller" : "offline");
        StationsEditorPanel *page = OpenPage(onDevice);
        ASSERT_TRUE(page);
        // Files are written and read directly on the disk or the card, without going through the
        // queue, so the checks do not depend on the code under test.
        const auto write = [&](const QString &path, const QByteArray &bytes) {
            if (onDevice)
                server.WriteFile("shows/Demo/" + path, bytes);
            else
                project.Write(path, bytes);
        };
        const auto read = [&](const QString &path) -> QByteArray {
            // The text "<missing>" stands for a file that is not there, so that it cannot be
            // confused with one that is empty.
            if (onDevice)
                return server.Exists("shows/Demo/" + path) ? server.ReadFile("shows/Demo/" + path) : "<missing>";
            QFile file(project.dir.filePath(path));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        };
        for (const Kind &kind : kinds) {
            SCOPED_TRACE(kind.what);
            const QString folder = QStringLiteral("stations/9/");
            auto record = kind.make(2);
            record->directory = folder;
            // Taken while the record still has number 2. The same bytes are expected in file 5
            // later on, so renumbering must change the file's name and nothing in its content.
            const QByteArray before = record->StringValue();
            write(folder + "2" + kind.extension, before);
            record->newResID = 5;
            page->writes().AddQueue(FileQueueItem::StoreResource(record, nullptr));
            page->writes().OpenFileProgressModal(QStringLiteral("Updating Station\u2026"));
            page->writes().ProcessFileQueue();
            ASSERT_TRUE(waitUntil([&] { return !page->fileQueue().Busy(); }, 15000)) << "the first run never ended";
            EXPECT_EQ(read(folder + "5" + kind.extension), before);
            EXPECT_EQ(read(folder + "2" + kind.extension), "<missing>");

            // The second change of the same record, under its new number.
            if (auto trigger = std::dynamic_pointer_cast<TriggerResource>(record))
                trigger->name = "Go";
            else if (auto output = std::dynamic_pointer_cast<OutputResource>(record))
                output->name = "Go";
            else if (auto port = std::dynamic_pointer_cast<PortResource>(record))
                port->name = "Go";
            // The new number is not given again. For this store to reach file 5, the first run
            // must have left the record with 5 as its number.
            page->writes().AddQueue(FileQueueItem::StoreResource(record, nullptr));
            page->writes().OpenFileProgressModal(QStringLiteral("Updating Station\u2026"));
            page->writes().ProcessFileQueue();
            ASSERT_TRUE(waitUntil([&] { return !page->fileQueue().Busy(); }, 15000)) << "the second run never ended";
            // The record had no name at first, so the expected bytes are the old ones with "Go"
            // put in at the header's end. For a port, that is 32 bytes, then "Go", then the rest
            // unchanged.
            EXPECT_EQ(read(folder + "5" + kind.extension), before.left(kind.header) + "Go" + before.mid(kind.header));
            EXPECT_TRUE(page->fileQueue().Failures().isEmpty());
            EXPECT_EQ(page->fileQueue().ProgressWindow(), nullptr);
            EXPECT_EQ(page->fileQueue().Waiting(), 0);
        }
        // Gives a message that was posted but not yet shown the chance to appear before the count
        // is taken.
        QCoreApplication::processEvents();
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
        // The offline editor is closed before the next round opens one on the controller.
        CloseEditorWindows();
        window = nullptr;
    }
}

// On a controller a renumbered record's old file is deleted after the new one is stored; the next
// operation waits for that delete.
TEST_F(StationFileQueueTest, OnADeviceTheNextItemWaitsForARenumberedRecordsOldFile)
{
    StationsEditorPanel *page = OpenPage(true);
    ASSERT_TRUE(page);
    server.WriteFile("shows/Demo/stations/0/1.contact", TriggerResource(1).StringValue());
    auto contact = std::make_shared<TriggerResource>(1);
    contact->resType = 1;
    contact->directory = "stations/0/";
    // A number no contact of the show has: one that had would be kept, and the store refused.
    contact->newResID = 60;
    // Opening the page made requests of its own; they are dropped so that the list begins with the
    // queue's work.
    fake.requests.clear();
    page->writes().AddQueue(FileQueueItem::StoreResource(contact, nullptr));
    page->writes().AddQueue(Store("stations/0/7.output"));
    page->writes().AddQueue(Step("done"));
    page->writes().ProcessFileQueue();
    ASSERT_TRUE(waitUntil([&] { return steps.contains("done"); }, 15000));
    QStringList writes;
    // Only requests that change the card are compared. Reads may come between them without
    // affecting the order that matters here.
    for (const FakeDevice::Request &r : fake.requests)
        if (r.method == "PUT" || r.method == "DELETE")
            writes << QString::fromLatin1(r.method + ' ' + r.target);
    EXPECT_EQ(writes, QStringList({"PUT /sdcard/shows/Demo/stations/0/60.contact",
                                   "DELETE /sdcard/shows/Demo/stations/0/1.contact",
                                   "PUT /sdcard/shows/Demo/stations/0/7.output"}));
    // The old file was put on the card at the start, so its absence shows that the delete took
    // effect and was not merely sent.
    EXPECT_FALSE(server.Exists("shows/Demo/stations/0/1.contact"));
    EXPECT_TRUE(server.Exists("shows/Demo/stations/0/60.contact"));
    for (const auto &failure : page->fileQueue().Failures())
        ADD_FAILURE() << DescribeOutcome(failure.outcome).toStdString() << " " << failure.path.toStdString();
}

// Local files copied to a controller: a large one reaches the card byte for byte, and each one that
// cannot go (missing, a folder, refused by the device) is one failure with its reason, heard once.
TEST_F(StationFileQueueTest, LocalFilesReachTheCardWholeAndEachFailureIsKeptOnce)
{
    StationsEditorPanel *page = OpenPage(true);
    ASSERT_TRUE(page);
    QTemporaryDir local;
    // The size is 5,242,883 bytes, three more than a whole number of megabytes, so a copy made in
    // even blocks has a short remainder to deal with. The array starts uninitialised, and the loop
    // below fills every byte.
    QByteArray bytes(5 * 1024 * 1024 + 3, Qt::Uninitialized);
    // The factor 7 alone would repeat every 256 bytes, and a block that was lost or sent twice
    // could go unnoticed. The division shifts the pattern as it goes: byte 0 is 0, but byte 65536
    // is 1.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + i / 65521) & 0xff);
    QFile big(local.filePath("big.jpg"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_EQ(big.write(bytes), bytes.size());
    big.close();
    // A folder with the name of an image exists but cannot be read as a file, so it fails in a
    // different way from a path that is missing.
    ASSERT_TRUE(QDir(local.path()).mkdir("folder.png"));
    fake.ScriptPut("/sdcard/shows/Demo/stations/0/refused.png", FakeDevice::Reply(QByteArray("read-only"), 403));

    page->writes().AddQueue(FileQueueItem::CopyLocalFile(big.fileName(), "stations/0/big.jpg", nullptr));
    page->writes().AddQueue(FileQueueItem::CopyLocalFile(local.filePath("none.png"), "stations/0/none.png", nullptr));
    page->writes().AddQueue(
        FileQueueItem::CopyLocalFile(local.filePath("folder.png"), "stations/0/folder.png", nullptr));
    // The local file is the one that was just copied without trouble, so the scripted 403 is what
    // makes this item fail.
    page->writes().AddQueue(FileQueueItem::CopyLocalFile(big.fileName(), "stations/0/refused.png", nullptr));
    page->writes().AddQueue(Step("done"));
    page->writes().ProcessFileQueue();
    ASSERT_TRUE(waitUntil([&] { return steps.contains("done"); }, 30000));

    // Compared inside EXPECT_TRUE and not with EXPECT_EQ, which would print both arrays, some five
    // megabytes each, on a mismatch.
    EXPECT_TRUE(server.ReadFile("shows/Demo/stations/0/big.jpg") == bytes) << "the bytes on the card differ";
    EXPECT_FALSE(server.Exists("shows/Demo/stations/0/none.png"));
    EXPECT_FALSE(server.Exists("shows/Demo/stations/0/folder.png"));
    EXPECT_FALSE(server.Exists("shows/Demo/stations/0/refused.png"));
    const QList<StationFileQueue::Failure> failures = page->fileQueue().Failures();
    // Four files were queued and one arrived, so three failures mean that each was kept once. They
    // show three kinds of outcome: not sent at all, broken off because the local file could not be
    // read, and refused by the device.
    ASSERT_EQ(failures.size(), 3);
    EXPECT_EQ(failures[0].outcome, RequestOutcome::NotSent(DeviceCodes::LocalFileMissing));
    EXPECT_EQ(failures[0].path, "stations/0/none.png");
    EXPECT_EQ(failures[1].outcome, RequestOutcome::TransportFailure(TransportCodes::LocalFileUnreadable));
    EXPECT_EQ(failures[1].path, "stations/0/folder.png");
    EXPECT_EQ(failures[2].outcome, RequestOutcome::Refusal(403));
    EXPECT_EQ(failures[2].path, "stations/0/refused.png");
}

TEST_F(StationFileQueueTest, TheProgressWindowGoesWithThePage)
{
    StationsEditorPanel *page = OpenPage(false);
    ASSERT_TRUE(page);
    page->writes().AddQueue(FileQueueItem::Callback([](const QVariant &) {}, {}));
    page->writes().OpenFileProgressModal(QStringLiteral("Updating Station\u2026"));
    QPointer<FileQueueProgressWindow> progress = page->fileQueue().ProgressWindow();
    ASSERT_TRUE(progress);
    // With a single item the maximum is 1 - 1 = 0.
    EXPECT_EQ(progress->Progress->maximum(), 0);
    // The run was never started, so the item is still waiting and nothing but the closing of the
    // page can take the progress window away.
    CloseEditorWindows();
    window = nullptr;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(progress);
}

} // namespace
