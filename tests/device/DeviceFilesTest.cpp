/*
 * Runs the file requests of Brevant against two kinds of target: a plain folder on disk when the
 * device has no address, and a test WebDAV server when it has one. A request carries a listener
 * and a user value, and its reply comes later from the event loop, so a test sends, waits through
 * a fixture helper and then reads the recorded calls in order of arrival. Recorded calls pile up
 * in the listener, so tests with several steps clear it before the next wait. Whole show objects
 * go through ShowWrite, which sends its requests by way of DeviceRequests, whose log of them some
 * tests compare. The last fixture keeps its server silent to see what a device destroyed in the
 * middle of a store leaves behind.
 */
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "FilesRequests.h"
#include "IdentitySetup.h"
#include "PostedCalls.h"
#include "RawServer.h"
#include "RecordingListener.h"
#include "ScriptedUi.h"
#include "TestObject.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/ShowWrite.h"
#include "device/WebDAVShowFiles.h"
#include "model/Resource.h"

namespace {

// Replaces whatever the file held, since WriteOnly truncates. The ASSERT returns from this helper
// alone: a failed open marks the test as failed, but the caller runs on.
void Write(const QString &path, const QByteArray &data)
{
    // Missing parents are made first, so a test can name a deep path such as folder/deep/x in one
    // step.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The QFile closes and flushes when it goes out of scope, so the bytes are on disk before the
    // caller sends its request.
    f.write(data);
}

// Gives each test a fresh temporary folder with an empty show in it. Requests name files relative
// to that show.
class OfflineProjectFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The trailing slash matters: tests build file names by plain appending, as in show +
        // "a.mac".
        show = dir.path() + "/Demo/";
        QDir().mkpath(show);
    }
    // Every reply the project owes has come: count calls in all, none of them inside a call.
    bool Answered(qsizetype count)
    {
        // The count is a lower bound, so a surplus reply does not end in a timeout; tests that
        // care compare the exact size afterwards. Waiting for no pending replies as well lets such
        // a surplus arrive before that comparison.
        return waitUntil([&] { return listener.calls.size() >= count && project.PendingOfflineReplies() == 0; });
    }
    // Members are destroyed in reverse order, so the project is gone before its folder is removed
    // from disk.
    QTemporaryDir dir;
    QString show;
    Brevant project; // no address: an offline project
    RecordingListener listener;
};

TEST_F(OfflineProjectFiles, ListsAFolderAfterTheCallEndingWithAnEmptyPath)
{
    // SetUp makes the show folder but not cues/, so this first listing is of a folder that is
    // missing inside a show that exists.
    project.GetDirectoryListingFromPath(show, "cues/", &listener, 1);
    EXPECT_TRUE(listener.calls.isEmpty()) << "nothing is listed inside the call";
    ASSERT_TRUE(Answered(2));
    ASSERT_EQ(listener.calls.size(), 2) << "a missing folder gives its own entry and the end";
    QDir().mkpath(show + "cues/sub");
    Write(show + "cues/1.cue", "abc");
    listener.calls.clear();
    project.GetDirectoryListingFromPath(show, "cues/", &listener, 1);
    // Four calls: the folder itself, 1.cue, sub/ and the closing entry with the empty path.
    ASSERT_TRUE(Answered(4));
    ASSERT_EQ(listener.calls.size(), 4);
    EXPECT_EQ(listener.calls[0].path, "cues/");
    EXPECT_TRUE(listener.calls[0].isFolder);
    EXPECT_FALSE(listener.calls[0].date.isValid());
    // Only the first and last calls have a fixed place. The entries between them may come in
    // either order, so they are looked up by path.
    QMap<QString, RecordingListener::Call> byPath;
    for (const auto &c : listener.calls)
        byPath[c.path] = c;
    EXPECT_EQ(byPath["cues/1.cue"].size, 3);
    EXPECT_FALSE(byPath["cues/1.cue"].isFolder);
    EXPECT_TRUE(byPath["cues/1.cue"].date.isValid());
    // A folder is reported with a trailing slash, which is part of the key here; a file is
    // reported without one.
    EXPECT_TRUE(byPath["cues/sub/"].isFolder);
    EXPECT_EQ(listener.calls.last().path, "");
    EXPECT_FALSE(listener.calls.last().isFolder);
}

TEST_F(OfflineProjectFiles, AListingOfAFileReportsThatFileNotAFolder)
{
    QDir().mkpath(show + "audio");
    // A space, a # and an accented letter would all be escaped in a URL, so this name shows that
    // the path comes back exactly as it was asked for.
    Write(show + "audio/a b#é.wav", "12345");
    project.GetDirectoryListingFromPath(show, "audio/a b#é.wav", &listener, 2);
    // Two calls: the file's own entry and the end of the listing. The end comes for a single file
    // too.
    ASSERT_TRUE(Answered(2));
    ASSERT_EQ(listener.calls.size(), 2);
    EXPECT_EQ(listener.calls[0].path, "audio/a b#é.wav");
    EXPECT_FALSE(listener.calls[0].isFolder);
    EXPECT_EQ(listener.calls[0].size, 5);
    EXPECT_TRUE(listener.calls[0].date.isValid());
    EXPECT_EQ(listener.calls[1].path, "");
}

TEST_F(OfflineProjectFiles, AListingOfAShowFolderThatIsGoneIsReportedUpwardWithoutAsking)
{
    // The show folder itself goes, not just cues/. That changes the answer: a missing subfolder
    // still gives an entry and the end, while a missing show gives a single error and no closing
    // entry.
    QDir(show).removeRecursively();
    QStringList gone;
    QObject::connect(&project, &Brevant::ShowFolderGone, [&](const QString &path) { gone << path; });
    // The scripted UI is a shared instance that may hold calls from earlier tests, so the count is
    // taken before the request and compared afterwards.
    const qsizetype messages = ScriptedUi::Instance().calls.size();
    project.GetDirectoryListingFromPath(show, "cues/", &listener, 9);
    EXPECT_TRUE(gone.isEmpty()) << "the window hears of it from the event loop, not inside the call";
    ASSERT_TRUE(Answered(1));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, DeviceCodes::ShowFolderGone);
    EXPECT_EQ(listener.calls[0].userData, QVariant(9));
    // Comparing the whole list also proves that the signal came once, and with the show's path
    // rather than the path that was listed.
    EXPECT_EQ(gone, QStringList{show});
    EXPECT_EQ(ScriptedUi::Instance().calls.size(), messages) << "the device layer never asks the user";
}

TEST_F(OfflineProjectFiles, LoadsAndStoresAfterTheCall)
{
    project.RequestLoadFile(show, "show.cfg", &listener, 2);
    EXPECT_TRUE(listener.calls.isEmpty());
    ASSERT_TRUE(Answered(1));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, 404);
    EXPECT_EQ(listener.calls[0].path, "show.cfg");

    Write(show + "show.cfg", "a much longer old configuration");
    listener.calls.clear();
    // The old text is 31 bytes and the new one 5, so a store that did not truncate would leave 26
    // old bytes behind "short".
    project.RequestStoreFile(show, "show.cfg", "short", OnExisting::Replace, &listener, 3);
    EXPECT_TRUE(listener.calls.isEmpty());
    ASSERT_TRUE(Answered(1));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].code, 4);
    EXPECT_EQ(FileBytes(show + "show.cfg"), "short") << "the whole file is replaced";

    listener.calls.clear();
    project.RequestLoadFile(show, "show.cfg", &listener, 4);
    ASSERT_TRUE(Answered(1));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].data.toByteArray(), "short");

    listener.calls.clear();
    // A store does not make the missing parent folder but answers 409. Creating a directory
    // differs: stations/1/ is made along with its parent in the test below.
    project.RequestStoreFile(show, "missing/x.cfg", "x", OnExisting::Replace, &listener, 5);
    ASSERT_TRUE(Answered(1));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "error") << "a store into a missing folder is reported";
    EXPECT_EQ(listener.calls[0].code, 409);
}

TEST_F(OfflineProjectFiles, CreatesCopiesAndMovesAnsweringInTheOrderAsked)
{
    project.RequestCreateDirectory(show, "stations/1/", &listener, {});
    // The folder is there before the event loop has run: the work on disk is done inside the call
    // and only the reply is deferred. Its parent stations/ did not exist either.
    EXPECT_TRUE(QFileInfo(show + "stations/1").isDir());
    Write(show + "a.mac", "A");
    project.RequestCopyFile(show, "a.mac", "b.mac", OnExisting::Refuse, &listener, {});
    // Moves the file that the copy just before it made, so it succeeds only if the requests take
    // effect in the order they are sent.
    project.RequestMoveFile(show, "b.mac", "c.mac", OnExisting::Refuse, &listener, {});
    EXPECT_TRUE(listener.calls.isEmpty());
    ASSERT_TRUE(Answered(3));
    ASSERT_EQ(listener.calls.size(), 3);
    // The code of an acknowledgement tells which kind of request it answers: 1 for a created
    // folder, 3 for a move and 5 for a copy here, with 2 for a delete and 4 for a store in other
    // tests.
    EXPECT_EQ(listener.calls[0].code, 1);
    EXPECT_EQ(listener.calls[1].code, 5);
    // A request with two paths reports both in one string, source first, joined by a comma.
    EXPECT_EQ(listener.calls[1].path, "a.mac,b.mac");
    EXPECT_EQ(listener.calls[2].code, 3);
    EXPECT_EQ(listener.calls[2].path, "b.mac,c.mac");
    EXPECT_EQ(FileBytes(show + "c.mac"), "A");
    EXPECT_FALSE(QFile::exists(show + "b.mac"));
}

TEST_F(OfflineProjectFiles, AMissingSourceIsNotFoundForEveryRequestThatReadsIt)
{
    struct Case {
        const char *name;
        // Takes the device and listener as arguments so that one loop can run four different
        // requests through the same checks.
        std::function<void(Brevant &, RecordingListener *)> request;
        QString path;
    };
    const QList<Case> cases{
        {"copy", [&](Brevant &d, RecordingListener *l) { d.RequestCopyFile(show, "none.mac", "d.mac", OnExisting::Refuse, l, 7); },
         "none.mac,d.mac"},
        {"move", [&](Brevant &d, RecordingListener *l) { d.RequestMoveFile(show, "none.mac", "d.mac", OnExisting::Refuse, l, 7); },
         "none.mac,d.mac"},
        {"load file", [&](Brevant &d, RecordingListener *l) { d.RequestLoadFile(show, "none.mac", l, 7); },
         "none.mac"},
        {"load object",
         [&](Brevant &d, RecordingListener *l) {
             // The test keeps no pointer to this object, and the reply is expected all the same.
             // Number 1 maps to macros/1.mac, the path in the error.
             d.RequestLoadResource(show, std::make_shared<TestObject>(1), l, 7);
         },
         "macros/1.mac"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        listener.calls.clear();
        c.request(project, &listener);
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
        ASSERT_EQ(listener.calls.size(), 1);
        EXPECT_EQ(listener.calls[0].kind, "error");
        EXPECT_EQ(listener.calls[0].code, 404);
        EXPECT_EQ(listener.calls[0].path, c.path);
        EXPECT_EQ(listener.calls[0].userData, QVariant(7));
        // A copy or move that fails must not leave a destination behind, not even an empty one.
        EXPECT_FALSE(QFileInfo::exists(show + "d.mac"));
    }
}

TEST_F(OfflineProjectFiles, ACopyNeverFollowsLinks)
{
    QTemporaryDir outside;
    Write(outside.path() + "/secret.txt", "not part of the show");
    Write(show + "src/own.txt", "own");
    // Following this link would pull secret.txt from outside the show into the copy.
    ASSERT_TRUE(QFile::link(outside.path(), show + "src/outside"));
    // Following this one would descend into src again and again without end.
    ASSERT_TRUE(QFile::link(show + "src", show + "src/loop")) << "a link back to its own folder";
    Write(show + "dst/stale.txt", "replaced by the copy");

    project.RequestCopyFile(show, "src/", "dst/", OnExisting::Replace, &listener, 1);
    ASSERT_TRUE(Answered(1));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].code, 5);
    EXPECT_EQ(FileBytes(show + "dst/own.txt"), "own");
    EXPECT_FALSE(QFile::exists(show + "dst/stale.txt")) << "the destination is replaced, as a controller replaces it";
    for (const char *link : {"dst/outside", "dst/loop"}) {
        const QFileInfo copied(show + link);
        EXPECT_TRUE(copied.isSymLink()) << link << ": copied as a link, nothing behind it";
    }
    // Hidden names are listed too, so a temporary or backup under a dot name would show up. The
    // default order is by name, which puts dst before src.
    EXPECT_EQ(QDir(show).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"dst", "src"}))
        << "nothing is left beside the copy";

    // A link itself as the source is copied as a link too.
    listener.calls.clear();
    // No trailing slash here: the request names the link itself, not the folder it points to.
    project.RequestCopyFile(show, "src/outside", "linked", OnExisting::Replace, &listener, 2);
    ASSERT_TRUE(Answered(1));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].code, 5);
    EXPECT_TRUE(QFileInfo(show + "linked").isSymLink());
}

TEST_F(OfflineProjectFiles, AListenerThatDeletesFromItsReplyLosesNoAcknowledgement)
{
    for (const char *name : {"a", "b", "c"})
        Write(show + name, name);
    // As a file queue does: the reply to one request starts the next.
    listener.onCall = [&](const RecordingListener::Call &c) {
        // Sends a new request from inside a reply, while the reply for b is still owed. The new
        // reply has to join the queue without disturbing it, giving a, b, c. The check on the path
        // keeps the later replies from sending more.
        if (c.path == "a") {
            project.RequestDeletePath(show, "c", &listener, 3);
        }
    };
    project.RequestDeletePath(show, "a", &listener, 1);
    project.RequestDeletePath(show, "b", &listener, 2);
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 3; }));
    QStringList paths;
    for (const auto &c : listener.calls) {
        EXPECT_EQ(c.kind, "ack");
        EXPECT_EQ(c.code, 2);
        paths << c.path;
    }
    EXPECT_EQ(paths, (QStringList{"a", "b", "c"}));
    for (const char *name : {"a", "b", "c"})
        EXPECT_FALSE(QFile::exists(show + name)) << name;
    EXPECT_EQ(project.PendingOfflineReplies(), 0);
}

TEST_F(OfflineProjectFiles, AReplyWhoseListenerIsGoneIsDroppedAndTheOthersStillHear)
{
    Write(show + "a", "a");
    Write(show + "b", "b");
    auto gone = std::make_unique<RecordingListener>();
    project.RequestDeletePath(show, "a", gone.get(), 1);
    project.RequestDeletePath(show, "b", &listener, 2);
    // The listener is destroyed while its reply is still queued. Delivering that reply through the
    // old pointer would touch freed memory.
    gone.reset();
    // Replies keep the order of the requests, so once b is answered the turn of a has already
    // passed, and one call in all means that its reply was dropped.
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 1; }));
    EXPECT_EQ(listener.calls[0].path, "b");
}

TEST_F(OfflineProjectFiles, DeletesAreAcknowledgedLaterInTheOrderOfTheRequests)
{
    Write(show + "1.mac", "1");
    QDir().mkpath(show + "folder/deep");
    Write(show + "folder/deep/x", "x");
    project.RequestDeletePath(show, "1.mac", &listener, 1);
    EXPECT_TRUE(listener.calls.isEmpty()) << "a delete is acknowledged after the call";
    EXPECT_FALSE(QFile::exists(show + "1.mac"));
    project.RequestDeletePath(show, "folder/", &listener, 2);
    // A store between the deletes shows that different kinds of request share one order, not one
    // order per kind.
    project.RequestStoreFile(show, "s.cfg", "s", OnExisting::Replace, &listener, 3);
    project.RequestDeletePath(show, "never/there", &listener, 4);
    EXPECT_TRUE(listener.calls.isEmpty());
    ASSERT_TRUE(Answered(4));
    ASSERT_EQ(listener.calls.size(), 4);
    QList<int> order;
    for (const auto &c : listener.calls)
        order << c.userData.toInt();
    // The user values 1 to 4 were given in the order of sending, so this list shows the order of
    // the replies directly.
    EXPECT_EQ(order, QList<int>({1, 2, 3, 4})) << "in the order asked";
    EXPECT_EQ(listener.calls[0].code, 2);
    EXPECT_EQ(listener.calls[0].path, "1.mac");
    EXPECT_EQ(listener.calls[1].code, 2);
    EXPECT_EQ(listener.calls[1].path, "folder/");
    EXPECT_EQ(listener.calls[3].kind, "ack") << "what is not there is as good as deleted";
    EXPECT_EQ(listener.calls[3].code, 2);
    EXPECT_FALSE(QFileInfo::exists(show + "folder"));
}

TEST_F(OfflineProjectFiles, ADeleteThatFailsIsReportedNotAcknowledged)
{
    // Nothing, not even root, can delete a file of the kernel's own.
    project.RequestDeletePath("/proc/self/", "status", &listener, 7);
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
    EXPECT_EQ(listener.calls[0].kind, "error");
    // Compare a path that does not exist, which is acknowledged with code 2: only a file that is
    // there and cannot be removed gives an error.
    EXPECT_EQ(listener.calls[0].code, 403);
    EXPECT_EQ(listener.calls[0].path, "status");
}

TEST_F(OfflineProjectFiles, StoresShowObjectsWholeRenumberedOrByRange)
{
    DeviceRequests requests(&project, show);
    // Returns true only if exactly one reply came, however many steps the write took on disk.
    const auto store = [&](const std::shared_ptr<TestObject> &object, int userData) {
        listener.calls.clear();
        const ShowWrite write = ShowWrite::StoreResource(object);
        write.Send(&requests, ReplyTo(write, &listener, userData));
        return Answered(1) && listener.calls.size() == 1;
    };
    Write(show + "macros/3.mac", "an old and longer record");
    auto macro = std::make_shared<TestObject>(3);
    macro->record = "new";
    ASSERT_TRUE(store(macro, 1));
    EXPECT_EQ(listener.calls[0].path, "macros/3.mac");
    EXPECT_EQ(FileBytes(show + "macros/3.mac"), "new");

    // newResID holds a number still to be taken. A successful store moves it into resID and sets
    // it back to -1, meaning that nothing is pending; the reply names the new path.
    macro->newResID = 4;
    ASSERT_TRUE(store(macro, 2));
    EXPECT_EQ(listener.calls[0].code, 4);
    EXPECT_EQ(listener.calls[0].path, "macros/4.mac");
    EXPECT_EQ(macro->resID, 4);
    EXPECT_EQ(macro->newResID, -1);
    EXPECT_FALSE(QFile::exists(show + "macros/3.mac"));
    EXPECT_EQ(FileBytes(show + "macros/4.mac"), "new");

    // Renumbering to its own number keeps its only file.
    macro->newResID = 4;
    // Old and new path are the same here, so removing the "old" file after the store would delete
    // what was just written.
    ASSERT_TRUE(store(macro, 3));
    EXPECT_EQ(FileBytes(show + "macros/4.mac"), "new");
    EXPECT_EQ(listener.calls[0].path, "macros/4.mac");

    // A ranged object writes its range only: the bytes after it stay, also when it is renumbered.
    Write(show + "macros/8.mac", "0123456789tail");
    // The range covers bytes 0 to 9. Of the 14 bytes on disk the first ten are replaced, and the
    // four of "tail" must survive.
    auto cue = std::make_shared<TestObject>(8, ::Range(0, 10));
    cue->record = "ABCDEFGHIJ";
    ASSERT_TRUE(store(cue, 4));
    EXPECT_EQ(FileBytes(show + "macros/8.mac"), "ABCDEFGHIJtail");
    // The object holds just its ten bytes, so a new 9.mac written from it would lack the tail. The
    // existing file has to be carried over to the new number.
    cue->newResID = 9;
    cue->record = "abcdefghij";
    ASSERT_TRUE(store(cue, 5));
    EXPECT_EQ(FileBytes(show + "macros/9.mac"), "abcdefghijtail");
    EXPECT_FALSE(QFile::exists(show + "macros/8.mac"));
    EXPECT_EQ(requests.sent.last(), "move with range macros/8.mac macros/9.mac")
        << "a project folder moves a cue and stores its range as one request";
}

TEST_F(OfflineProjectFiles, LoadsAShowObjectAfterTheCallReturns)
{
    Write(show + "macros/2.mac", "0123456789tail");
    auto cue = std::make_shared<TestObject>(2, ::Range(0, 10));
    project.RequestLoadResource(show, cue, &listener, 2);
    EXPECT_TRUE(listener.calls.isEmpty());
    EXPECT_TRUE(cue->record.isEmpty()) << "the object takes its bytes with its answer";
    ASSERT_TRUE(Answered(1));
    EXPECT_EQ(cue->record, "0123456789") << "offline too a ranged object reads its range only";
    // Compares pointers: the reply hands back the very object that was passed in, now filled, not
    // a copy of it.
    EXPECT_EQ(listener.calls[0].data.value<std::shared_ptr<Resource>>(), cue);
    EXPECT_EQ(listener.calls[0].userData, QVariant(2));
}

// Sends show objects to a WebDAV server instead of a folder. Here a renumbering takes two
// requests, and their order and the single reply are what these tests check.
class ShowObjectsOnAController : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        DeviceIdentity &identity = SetUpIdentity(device);
        identity.ipAddress = server.Address();
        identity.isRemote = true;
        identity.model = -1;
        // The server answers 409 to a store into a missing folder, so macros must exist before a
        // test stores an object.
        server.MakeFolder("shows/Demo/macros");
    }
    bool Settled(qsizetype calls)
    {
        // Also waits until no socket is busy, so a follow-up request, such as the delete of an old
        // file, is not still on its way when the server's files are checked.
        return waitUntil([&] { return listener.calls.size() >= calls && device.BusyWebDAVSockets() == 0; });
    }
    // The object's write, the way a page stores it, to its one outcome.
    bool Store(const std::shared_ptr<TestObject> &object, int userData)
    {
        listener.calls.clear();
        const ShowWrite write = ShowWrite::StoreResource(object);
        write.Send(&requests, ReplyTo(write, &listener, userData));
        return Settled(1) && listener.calls.size() == 1;
    }
    WebDAVServer server;
    Brevant device;
    RecordingListener listener;
    const QString show = "shows/Demo/";
    // Must stay below device and show: members are initialised in the order of declaration, and
    // this one uses both.
    DeviceRequests requests{&device, show};
};

TEST_F(ShowObjectsOnAController, ARenumberedObjectIsStoredBeforeItsOldFileGoes)
{
    server.WriteFile("shows/Demo/macros/3.mac", "old");
    auto macro = std::make_shared<TestObject>(3);
    macro->record = "new";
    macro->newResID = 5;
    ASSERT_TRUE(Store(macro, 1)) << "the old file's delete is part of the one answer";
    EXPECT_EQ(listener.calls[0].code, 4);
    EXPECT_EQ(listener.calls[0].path, "macros/5.mac");
    EXPECT_EQ(listener.calls[0].userData, QVariant(1));
    // The store comes first so that a failure in between leaves the old file in place; deleting
    // first could lose the object altogether.
    EXPECT_EQ(requests.sent, QStringList({"store macros/5.mac", "delete macros/3.mac"}));
    EXPECT_FALSE(server.Exists("shows/Demo/macros/3.mac"));
    EXPECT_EQ(server.ReadFile("shows/Demo/macros/5.mac"), "new");
}

TEST_F(ShowObjectsOnAController, ARenumberedRangedObjectMovesThenWritesItsRange)
{
    server.WriteFile("shows/Demo/macros/3.mac", "0123456789tail");
    auto cue = std::make_shared<TestObject>(3, ::Range(0, 10));
    cue->record = "ABCDEFGHIJ";
    cue->newResID = 6;
    ASSERT_TRUE(Store(cue, 1));
    EXPECT_EQ(listener.calls[0].code, 4);
    EXPECT_EQ(listener.calls[0].path, "macros/6.mac");
    // The reverse of the unranged case: the file moves first because only the server has the bytes
    // after the range. Writing ten bytes over the moved file then gives ABCDEFGHIJ followed by
    // tail.
    EXPECT_EQ(requests.sent, QStringList({"move macros/3.mac macros/6.mac", "store macros/6.mac"}));
    EXPECT_EQ(server.ReadFile("shows/Demo/macros/6.mac"), "ABCDEFGHIJtail");
    EXPECT_FALSE(server.Exists("shows/Demo/macros/3.mac"));

    listener.calls.clear();
    // A fresh object with number 6 and an empty record, so what it holds afterwards can only have
    // come from the server.
    auto loaded = std::make_shared<TestObject>(6, ::Range(0, 10));
    device.RequestLoadResource(show, loaded, &listener, 2);
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(listener.calls[0].data.value<std::shared_ptr<Resource>>(), loaded);
    EXPECT_EQ(loaded->record, "ABCDEFGHIJ") << "a controller sends the range only";
}

// A renumbered cue whose old file has gone (another client deleted it) is stored under its new number
// as a new one would be, as a project folder stores it; where that store is refused too, the object
// keeps its number.
TEST_F(ShowObjectsOnAController, ARenumberedCueWhoseOldFileHasGoneIsStoredUnderItsNewNumber)
{
    // No 3.mac was written on the server, so the move finds no source.
    auto cue = std::make_shared<TestObject>(3, ::Range(0, 10));
    cue->record = "ABCDEFGHIJ";
    cue->newResID = 6;
    ASSERT_TRUE(Store(cue, 1));
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].path, "macros/6.mac");
    EXPECT_EQ(requests.sent, QStringList({"move macros/3.mac macros/6.mac", "store macros/6.mac"}));
    // Ten bytes and no tail: with the old file gone there was nothing to carry over, so the store
    // made a new file from the range alone.
    EXPECT_EQ(server.ReadFile("shows/Demo/macros/6.mac"), "ABCDEFGHIJ");
    EXPECT_EQ(cue->resID, 6);
    EXPECT_EQ(cue->newResID, -1);

    auto gone = std::make_shared<TestObject>(3, ::Range(0, 10));
    // This folder does not exist on the server, so the store that follows the failed move is
    // refused as well.
    gone->directory = "gone/";
    gone->record = "ABCDEFGHIJ";
    gone->newResID = 6;
    ASSERT_TRUE(Store(gone, 2));
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, 409);
    EXPECT_EQ(listener.calls[0].path, "gone/3.mac") << "told at the path the object still has";
    EXPECT_EQ(listener.calls[0].userData, QVariant(2));
    EXPECT_EQ(gone->resID, 3);
    EXPECT_EQ(gone->newResID, 6) << "the new number is still pending";
    EXPECT_FALSE(server.Exists("shows/Demo/gone"));
}

TEST_F(ShowObjectsOnAController, RenumberingToItsOwnNumberKeepsTheFile)
{
    server.WriteFile("shows/Demo/macros/3.mac", "old");
    auto macro = std::make_shared<TestObject>(3);
    macro->record = "new";
    macro->newResID = 3;
    ASSERT_TRUE(Store(macro, 1));
    EXPECT_EQ(listener.calls[0].path, "macros/3.mac");
    // One request and no delete: the old path is the new path, and a delete would remove the file
    // just stored.
    EXPECT_EQ(requests.sent, QStringList({"store macros/3.mac"}));
    EXPECT_EQ(server.ReadFile("shows/Demo/macros/3.mac"), "new");
}

// A device on a server that takes every request and never answers: each store stays under way.
class StoresUnderWay : public testing::Test {
protected:
    // Builds object 3 on its way to number 5. The record is ten bytes long, matching the range 0
    // to 10 that the ranged case passes in.
    std::shared_ptr<TestObject> Renumbered(std::optional<::Range> range = std::nullopt)
    {
        auto object = std::make_shared<TestObject>(3, range);
        object->record = "0123456789";
        object->newResID = 5;
        return object;
    }
    bool Arrived(int requests)
    {
        // Counts the requests since the server was set up, so a caller that has sent some before
        // must add them to its number.
        return waitUntil([&] { return silent.requests.size() >= requests; });
    }
    RawServer silent;
    RecordingListener listener;
    const QString show = "shows/Demo/";

    void SetUp() override { silent.answer = false; }
};

TEST_F(StoresUnderWay, ADeviceDestroyedMidStoreCallsNothingAfterwardAndTheObjectKeepsItsNumber)
{
    // The two kinds of object are interrupted at different steps: the unranged one during its
    // store, the ranged one during the move that precedes its store.
    for (const bool ranged : {false, true}) {
        SCOPED_TRACE(ranged ? "moved first" : "stored first");
        auto device = Brevant::MakeShared(DeviceIdentity::AddedByAddress(silent.Address()));
        DeviceRequests requests(device.get(), show);
        auto object = ranged ? Renumbered(::Range(0, 10)) : Renumbered();
        const qsizetype before = silent.requests.size();
        const ShowWrite write = ShowWrite::StoreResource(object);
        write.Send(&requests, ReplyTo(write, &listener, 1));
        // Destroying the device before the server has the request would test an unsent store
        // instead of one under way.
        ASSERT_TRUE(Arrived(int(before) + 1));
        EXPECT_EQ(object->resID, 3) << "the object takes a number only once its file has it";
        // A QPointer turns null when its object is destroyed, which lets the test tell a deferred
        // deletion from an immediate one.
        QPointer<Brevant> watched(device.get());
        device.reset();
        EXPECT_FALSE(watched.isNull()) << "the last owner's release never deletes it inside the caller";
        ASSERT_TRUE(waitUntil([&] { return watched.isNull(); }));
        EXPECT_EQ(object->resID, 3) << "the file on the device still has the old number";
        EXPECT_EQ(object->newResID, 5);
        // The server never answers and the device is gone: only the device's own ending could call.
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_TRUE(listener.calls.isEmpty());
    }
}

} // namespace
