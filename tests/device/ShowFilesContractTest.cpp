/*
 * Runs one set of requests against two ShowFiles implementations, one speaking WebDAV to a local
 * server and one working on a folder of the disk. A typed fixture holds the backend, a listener
 * that records its calls, and a FilesRequests made on first use. Tests lay files out and check
 * them straight on the disk, and send requests in between, mostly through Run, or through RunWrite
 * when a ShowWrite drives the steps. Run clears the recorded calls, so an outcome has to be copied
 * out before the next request. OldFileKeptTest stands apart, with its own setup for each backend.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <type_traits>
#include <gtest/gtest.h>

#include "FilesRequests.h"
#include "LogCapture.h"
#include "RecordingListener.h"
#include "SlicedListings.h"
#include "TestObject.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "FakeDevice.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/RequestReply.h"
#include "device/TransportCodes.h"
#include "device/OfflineProject.h"
#include "device/ShowFiles.h"
#include "device/ShowWrite.h"
#include "device/WebDAVShowFiles.h"
#include "model/Resource.h"

// The show files of a controller and of an offline project answer every request alike: the same
// outcome, once, never before the request call has returned, and the same bytes where they are kept.
// Each test runs against both.

namespace show_files_contract {
namespace {

// The files of a controller: Apache's WebDAV serving the show "shows/Demo/".
class WebDAVBackend {
public:
    // Ends up in the names of the tests by way of BackendNames.
    static constexpr const char *kName = "WebDAV";
    bool Start(QString &why)
    {
        // The order follows from what each step needs: the device takes the address of the running
        // server, and the files are built on that device. A server that does not start leaves both
        // pointers empty and the reason in why.
        if (!server.Start()) {
            why = server.ErrorText();
            return false;
        }
        server.MakeFolder(QStringLiteral("shows/Demo"));
        device = std::make_unique<Brevant>(DeviceIdentity::AddedByAddress(server.Address()));
        files = std::make_unique<WebDAVShowFiles>(*device);
        return true;
    }
    ShowFiles &Files() { return *files; }
    QString ShowPath() const { return QStringLiteral("shows/Demo/"); }
    // A request names the show as shows/Demo/, while on the disk it lies under the server's card
    // folder. Tests arrange and check by the second way, so that the requests are not judged by
    // their own answers alone.
    QString Local(const QString &path) const { return server.SdCard() + QStringLiteral("/shows/Demo/") + path; }
    // Both counts are needed: a request that still waits for a connection is not under way yet,
    // and would begin after a look at Busy alone had passed.
    bool Idle() const { return files->Busy() == 0 && files->Waiting() == 0; }

    // Declared in the order of use, since members are destroyed in reverse: first the files, then
    // the device they were built on, then the server it talks to.
    WebDAVServer server;
    std::unique_ptr<Brevant> device;
    std::unique_ptr<WebDAVShowFiles> files;
};

// The files of an offline project: a show folder in a temporary folder.
class OfflineBackend {
public:
    // Compared as text in the test of requests asked together, which expects answers in the order
    // asked from this backend alone. With another name here that check would no longer run.
    static constexpr const char *kName = "Offline";
    bool Start(QString &why)
    {
        // mkpath makes the folder Demo itself, so a test starts with a show that exists and is
        // empty.
        if (!dir.isValid() || !QDir().mkpath(ShowPath())) {
            why = QStringLiteral("no temporary folder");
            return false;
        }
        return true;
    }
    ShowFiles &Files() { return project; }
    // Here the show's path is an absolute one on the disk, while that of the WebDAV backend is
    // relative to the card. The shared tests hand it on as it is and do not build on its form.
    QString ShowPath() const { return dir.path() + QStringLiteral("/Demo/"); }
    QString Local(const QString &path) const { return ShowPath() + path; }
    // Answers come after the request call has returned, so the project is idle once none of them
    // is pending any more.
    bool Idle() const { return project.PendingReplies() == 0; }

    // Declared before the project, so that the project goes first and the folder is removed from
    // the disk after it.
    QTemporaryDir dir;
    OfflineProject project;
};

// Bytes nobody would write by chance, NULs and high bytes among them.
QByteArray Pattern(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // 37 is odd, so 256 bytes in a row hold every value once before the run repeats. With seed 3
    // it begins 3, 40, 77. Two of the small seeds used here give files that differ at every
    // position.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 37 + seed) & 0xff);
    return bytes;
}

// A class template on its backend, so a test body has to name members through this->: they belong
// to a dependent base, where plain names are not looked up. gtest makes a new fixture for each
// test and each backend, so the listener and the requests start afresh every time.
template <typename Backend> class ShowFilesContract : public testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        // A failed ASSERT in SetUp keeps the test body from running, where Files() would otherwise
        // use a pointer that Start left empty.
        ASSERT_TRUE(backend.Start(why)) << why.toStdString();
    }

    // Files and folders of the show as the test lays them out, straight on the disk.
    void Put(const QString &path, const QByteArray &bytes)
    {
        // Missing parent folders are made too, so one call lays out cues/a/1.cue. The file closes
        // when the function returns, which puts the bytes on the disk before the request is sent.
        // A failed ASSERT leaves only this function: the test counts as failed but goes on.
        const QString local = backend.Local(path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(local).absolutePath()));
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void Folder(const QString &path) { ASSERT_TRUE(QDir().mkpath(backend.Local(path))); }
    QByteArray OnDisk(const QString &path) const
    {
        QFile file(backend.Local(path));
        // A missing file reads as a text of its own, so that it cannot pass for an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    bool Exists(const QString &path) const { return QFileInfo::exists(backend.Local(path)); }

    // Runs one request to its end: nothing reaches the listener before the call returns; then it has
    // its outcome (a listing its end) and the files have nothing more under way, so a second outcome
    // would be in by now.
    void Run(const std::function<void(ShowFiles &, QVWebDAVListener *)> &request)
    {
        // Drops what the last request left, so the counts below are of this one alone. A reference
        // a test holds to listener.calls stays good and shows the new calls.
        listener.calls.clear();
        request(backend.Files(), &listener);
        ASSERT_TRUE(listener.calls.isEmpty()) << "answered before the call returned";
        ASSERT_TRUE(waitUntil([&] { return FinalAnswers() > 0 && backend.Idle(); }));
        // An answer may still sit in the event queue when the backend has turned idle. One more
        // delivery brings it in before the answers are counted.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(FinalAnswers(), 1) << "exactly one final answer";
    }
    // Runs one write through ShowWrite to its end, as a page's goes, its outcome heard as the
    // listener's calls; the requests it made are those of Requests().
    void RunWrite(const ShowWrite &write, int userData, bool oldFileKept = true)
    {
        // The arguments go unused: the write reaches the same files through Requests(), which
        // already knows the show, and answers through its reply. Going through Run still gives it
        // the checks on timing and on a single final answer.
        Run([&](ShowFiles &, QVWebDAVListener *) {
            write.Send(&Requests(), ReplyTo(write, &listener, userData, oldFileKept));
        });
    }
    FilesRequests &Requests()
    {
        // Made at first use and kept for the rest of the test, so a setting such as unseen holds
        // for the writes that follow. It takes the backend's files, so it cannot be asked for
        // before SetUp has started the backend.
        if (!requests)
            requests = std::make_unique<FilesRequests>(backend.Files(), backend.ShowPath());
        return *requests;
    }
    // Answers that end a request: all but a listing's entries.
    qsizetype FinalAnswers() const
    {
        // An entry is an item with a path, the end of a listing an item with an empty one. A
        // listing of ten files thus counts 1, as a single error, ack or data answer does.
        return std::count_if(listener.calls.begin(), listener.calls.end(),
                             [](const auto &c) { return c.kind != "item" || c.path.isEmpty(); });
    }
    // The one outcome of a request that is no listing.
    RecordingListener::Call Outcome()
    {
        // The check does not stop the test. With no call at all a blank one is returned, so the
        // comparisons after it fail, where first() on an empty list must not be called.
        EXPECT_EQ(listener.calls.size(), 1) << "exactly one outcome";
        return listener.calls.isEmpty() ? RecordingListener::Call() : listener.calls.first();
    }
    // The record a ranged or whole object load delivered, or "<error N>".
    QByteArray LoadObject(const std::shared_ptr<TestObject> &object)
    {
        Run([&](ShowFiles &files, QVWebDAVListener *l) {
            files.LoadResource(backend.ShowPath(), object, l, 11);
        });
        const RecordingListener::Call outcome = Outcome();
        // An error comes back as text, so a test that compares bytes fails with the code in its
        // message and needs no check of its own for it.
        if (outcome.kind == "error")
            return "<error " + QByteArray::number(outcome.code) + ">";
        EXPECT_EQ(outcome.kind, "data");
        EXPECT_EQ(outcome.userData, QVariant(11));
        EXPECT_EQ(outcome.data.value<std::shared_ptr<Resource>>(), object) << "the object asked for comes back";
        return object->record;
    }

    Backend backend;
    RecordingListener listener;
    // The last member, so it is destroyed before the backend whose files it was made with.
    std::unique_ptr<FilesRequests> requests;
};

// gtest asks GetName for the suffix of each typed suite and would number the backends 0 and 1
// without it.
struct BackendNames {
    template <typename T> static std::string GetName(int) { return T::kName; }
};
using Backends = testing::Types<WebDAVBackend, OfflineBackend>;
TYPED_TEST_SUITE(ShowFilesContract, Backends, BackendNames);

TYPED_TEST(ShowFilesContract, RangeReadsGiveTheBytesOfTheRangeThatTheFileHolds)
{
    const QByteArray file = Pattern(100, 3);
    this->Put("macros/4.mac", file);
    struct Case {
        const char *what;
        qint64 start, length;
        QByteArray expected;
    };
    // Range(95, 10) asks for bytes 95 to 104 of a file that ends at 99, so five come back. 100 is
    // the first start with nothing behind it. None of these is an error: LoadObject would return
    // its error text instead of the bytes.
    const Case cases[] = {
        {"the start", 0, 10, file.left(10)},
        {"the middle", 40, 17, file.mid(40, 17)},
        {"the end", 90, 10, file.right(10)},
        {"the whole file", 0, 100, file},
        {"over the end", 95, 10, file.right(5)},
        // A range the file does not reach holds nothing of it: the record reads empty.
        {"past the end", 100, 10, ""},
        {"far past the end", 500, 10, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for every case, since a record left from the case before could pass for
        // this one's bytes.
        auto object = std::make_shared<TestObject>(4, ::Range(c.start, c.length));
        EXPECT_EQ(this->LoadObject(object), c.expected);
    }
}

TYPED_TEST(ShowFilesContract, WholeReadsGiveEveryByte)
{
    // The name needs care in a request path: the space has to be encoded, and the plus sign must
    // arrive as one and not be read as a space.
    const QByteArray bytes = Pattern(70000, 9);
    this->Put("audio/a b+c.bin", bytes);
    this->Put("empty.cfg", QByteArray());
    this->Put("macros/2.mac", "macro two");

    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        files.LoadFile(this->backend.ShowPath(), "audio/a b+c.bin", l, 1);
    });
    RecordingListener::Call outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "data") << "error " << outcome.code;
    EXPECT_EQ(outcome.userData, QVariant(1));
    EXPECT_EQ(outcome.data.toByteArray(), bytes);

    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        files.LoadFile(this->backend.ShowPath(), "empty.cfg", l, 2);
    });
    outcome = this->Outcome();
    // An empty file answers with data of no bytes, not with an error.
    EXPECT_EQ(outcome.kind, "data");
    EXPECT_TRUE(outcome.data.toByteArray().isEmpty());

    // Without a range the object takes the whole file, here the nine bytes of its text.
    EXPECT_EQ(this->LoadObject(std::make_shared<TestObject>(2)), "macro two");

    // An empty ranged record (a cue file with nothing in it yet) loads as an empty record.
    auto emptyCue = std::make_shared<TestObject>(5, ::Range(0, 32));
    // The load has to overwrite this with nothing. One that passed over an empty answer would
    // leave the old text in the record.
    emptyCue->record = "stale";
    this->Put("macros/5.mac", QByteArray());
    EXPECT_EQ(this->LoadObject(emptyCue), QByteArray());
}

TYPED_TEST(ShowFilesContract, StoresWriteExactlyTheBytesGiven)
{
    const QByteArray first = Pattern(5000, 1);
    // The folder has to be there first: a plain StoreFile into a missing one ends in Conflict, as
    // the test of failures shows.
    this->Folder("cues");
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        files.StoreFile(this->backend.ShowPath(), "cues/1.cue", first, OnExisting::Replace, l, 5);
    });
    RecordingListener::Call outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.code, DeviceCodes::Ack::Stored);
    EXPECT_EQ(outcome.path, "cues/1.cue");
    EXPECT_EQ(outcome.userData, QVariant(5));
    EXPECT_EQ(this->OnDisk("cues/1.cue"), first);

    // A shorter file replaces the longer one whole: nothing of the old one is left behind it.
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        // The length is given because the text starts with a NUL, at which a plain literal would
        // end.
        files.StoreFile(this->backend.ShowPath(), "cues/1.cue", QByteArray("\0ab", 3), OnExisting::Replace, l, 6);
    });
    outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.code, DeviceCodes::Ack::Stored);
    EXPECT_EQ(this->OnDisk("cues/1.cue"), QByteArray("\0ab", 3));

    // From a file of this computer: only the first size bytes go.
    const QByteArray source = Pattern(3000, 2);
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(source);
    // The caller opens the source and then gives its ownership away with the move, so nothing here
    // may touch the buffer once the request is sent.
    ASSERT_TRUE(buffer->open(QIODevice::ReadOnly));
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        files.StoreLocalFile(this->backend.ShowPath(), "cues/2.cue", std::move(buffer), 2000, l, 7);
    });
    outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.code, DeviceCodes::Ack::Stored);
    EXPECT_EQ(outcome.path, "cues/2.cue");
    EXPECT_EQ(this->OnDisk("cues/2.cue"), source.left(2000));
}

TYPED_TEST(ShowFilesContract, AShowObjectIsStoredAtItsPathAndARangedOneOnlyOverItsRange)
{
    this->Folder("macros");
    auto whole = std::make_shared<TestObject>(7);
    whole->record = Pattern(300, 4);
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        files.StoreResource(this->backend.ShowPath(), whole, whole->Path(), OnExisting::Replace, l, 8);
    });
    RecordingListener::Call outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.code, DeviceCodes::Ack::Stored);
    EXPECT_EQ(outcome.path, "macros/7.mac");
    EXPECT_EQ(this->OnDisk("macros/7.mac"), whole->record);

    const QByteArray file = Pattern(200, 5);
    this->Put("macros/8.mac", file);
    // Range(50, 20) covers bytes 50 to 69. The file stays 200 bytes long: 50 old ones, 20 new ones
    // and the 130 old ones from offset 70.
    auto ranged = std::make_shared<TestObject>(8, ::Range(50, 20));
    ranged->record = QByteArray(20, 'R');
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        files.StoreResource(this->backend.ShowPath(), ranged, ranged->Path(), OnExisting::Replace, l, 9);
    });
    outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.code, DeviceCodes::Ack::Stored);
    EXPECT_EQ(outcome.path, "macros/8.mac");
    EXPECT_EQ(this->OnDisk("macros/8.mac"), file.left(50) + QByteArray(20, 'R') + file.mid(70));

    // Renumbered through its write: one acknowledgement, at the new path, which holds the record, once
    // the old file is gone.
    for (const bool rangedToo : {false, true}) {
        SCOPED_TRACE(rangedToo ? "ranged" : "whole");
        // The objects take the numbers 7 and 8 of the files stored above. A newResID other than -1
        // makes the write a renumbering, here to 17 and 18.
        auto renumbered = std::make_shared<TestObject>(rangedToo ? 8 : 7, rangedToo ? std::optional(::Range(50, 20))
                                                                                    : std::nullopt);
        renumbered->record = rangedToo ? QByteArray(20, 'N') : QByteArray("renumbered");
        renumbered->newResID = rangedToo ? 18 : 17;
        // Read before the write, because the object is under its new number once that has
        // succeeded, and Path() then gives the new path.
        const QString oldPath = renumbered->Path();
        this->RunWrite(ShowWrite::StoreResource(renumbered), 10);
        outcome = this->Outcome();
        EXPECT_EQ(outcome.kind, "ack");
        EXPECT_EQ(outcome.code, DeviceCodes::Ack::Stored);
        EXPECT_EQ(outcome.path, renumbered->Path());
        EXPECT_EQ(outcome.userData, QVariant(10));
        EXPECT_EQ(renumbered->newResID, -1);
        EXPECT_FALSE(this->Exists(oldPath));
    }
    EXPECT_EQ(this->OnDisk("macros/17.mac"), "renumbered");
    EXPECT_EQ(this->OnDisk("macros/18.mac"), file.left(50) + QByteArray(20, 'N') + file.mid(70))
        << "a renumbered cue keeps the bytes around its range";
    EXPECT_FALSE(this->Exists("macros/7.mac"));
    EXPECT_FALSE(this->Exists("macros/8.mac"));
}

TYPED_TEST(ShowFilesContract, ListingsGiveTheFolderItsFilesWithTheirSizesAndItsFolders)
{
    this->Put("cues/1.cue", Pattern(1234, 6));
    this->Put("cues/empty.cue", QByteArray());
    this->Folder("cues/sub");
    // A listing goes one folder deep, so this file must not add a sixth call.
    this->Put("cues/sub/deeper.cue", "not listed");
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        files.ListDirectory(this->backend.ShowPath(), "cues/", l, 12);
    });
    // A reference, so it shows the second listing as well once Run has cleared the calls and
    // filled them again.
    const auto &calls = this->listener.calls;
    ASSERT_EQ(calls.size(), 5) << "the folder, two files, the sub-folder and the end";
    EXPECT_EQ(calls.first().path, "cues/");
    EXPECT_TRUE(calls.first().isFolder);
    // The order among files and folders is left open. The map sorts the three middle calls by
    // path, so they can be compared as one list, and a path listed twice would leave fewer keys.
    QMap<QString, RecordingListener::Call> byPath;
    for (const auto &c : calls.mid(1, 3))
        byPath[c.path] = c;
    EXPECT_EQ(byPath.keys(), (QStringList{"cues/1.cue", "cues/empty.cue", "cues/sub/"}));
    EXPECT_EQ(byPath["cues/1.cue"].size, 1234);
    EXPECT_FALSE(byPath["cues/1.cue"].isFolder);
    EXPECT_TRUE(byPath["cues/1.cue"].date.isValid());
    EXPECT_EQ(byPath["cues/empty.cue"].size, 0);
    EXPECT_FALSE(byPath["cues/empty.cue"].isFolder);
    EXPECT_TRUE(byPath["cues/sub/"].isFolder);
    for (const auto &c : calls)
        EXPECT_EQ(c.userData, QVariant(12));
    EXPECT_EQ(calls.last().path, QString());
    EXPECT_FALSE(calls.last().isFolder);
    EXPECT_EQ(calls.last().kind, "item");

    this->Folder("audio");
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        files.ListDirectory(this->backend.ShowPath(), "audio/", l, 13);
    });
    ASSERT_EQ(calls.size(), 2) << "an empty folder: itself and the end";
    EXPECT_EQ(calls[0].path, "audio/");
    EXPECT_TRUE(calls[0].isFolder);
    EXPECT_EQ(calls[1].path, QString());
}

TYPED_TEST(ShowFilesContract, TheShowsOwnFolderListsItsEntriesAndEndsOnce)
{
    this->Put("show.cfg", "settings");
    this->Folder("macros");
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        // An empty path asks for the show's own folder.
        files.ListDirectory(this->backend.ShowPath(), QString(), l, 14);
    });
    const auto &calls = this->listener.calls;
    QStringList paths;
    for (const auto &c : calls)
        paths.append(c.path);
    // Its own entry would be an empty path, taken for the end of the listing.
    ASSERT_EQ(calls.size(), 3) << paths.join(u',').toStdString();
    // The first two calls are the entries, in either order, and the third is the end. Sorted,
    // macros/ comes before show.cfg.
    QStringList entries = paths.mid(0, 2);
    entries.sort();
    EXPECT_EQ(entries, (QStringList{"macros/", "show.cfg"}));
    EXPECT_EQ(calls.last().path, QString());
    EXPECT_EQ(calls.last().kind, "item");
}

// A listing of a long folder goes a slice at a time, the event loop running between two slices: the
// same entries in the same order as all at once, then its one end.
TYPED_TEST(ShowFilesContract, AListingHandedOverASliceAtATimeGivesTheSameEntriesAndLetsTheLoopRun)
{
    // The sizes run from 11 to 22 bytes, so an entry paired with the size of another would show in
    // the comparison.
    for (int n = 1; n <= 12; ++n)
        this->Put(QStringLiteral("cues/%1.cue").arg(n), Pattern(10 + n, n));
    const auto listed = [&](qint64 budgetUs) {
        // The budget is in microseconds and holds while this object lives, so the whole Run has to
        // happen within its scope.
        const SlicedListings slices(budgetUs);
        this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
            files.ListDirectory(this->backend.ShowPath(), "cues/", l, 3);
        });
        QStringList paths;
        // One text for each call: kind, path, size and user data. The end has no path, so both
        // spaces around the gap stay, and its size is 0.
        for (const auto &c : this->listener.calls)
            paths << c.kind + u' ' + c.path + u' ' + QString::number(c.size) + u' ' + c.userData.toString();
        return paths;
    };
    const QStringList whole = listed(SlicedListings::kWhole);
    ASSERT_EQ(whole.size(), 14) << "the folder, its twelve files and the end";
    EXPECT_EQ(whole.last(), "item  0 3");

    // A call posted at the first entry runs before the second one comes.
    qsizetype callsWhenLoopRan = -1;
    // The posted call is bound to this object. Were the test to leave early, a call still in the
    // queue would be dropped with it and not write to a local that is gone.
    QObject context;
    this->listener.onCall = [&](const RecordingListener::Call &) {
        // Posted during the first call of the listing. If the loop runs before the second entry,
        // the posted call counts 1; a listing without a break would have brought in all 14 by
        // then.
        if (this->listener.calls.size() == 1)
            QMetaObject::invokeMethod(
                &context, [&] { callsWhenLoopRan = this->listener.calls.size(); }, Qt::QueuedConnection);
    };
    // A budget of 0 is used up at once, so the loop gets its turn after the first entry.
    EXPECT_EQ(listed(0), whole);
    EXPECT_EQ(callsWhenLoopRan, 1) << "the event loop ran between the first entry and the next";
}

// Between two slices a listener that has gone hears nothing more, and a reply whose asker has gone
// (a window since closed) is handed only the end, which ends it: no entry of the rest reaches it.
TYPED_TEST(ShowFilesContract, AListenerGoneBetweenSlicesHearsNothingMore)
{
    for (int n = 1; n <= 12; ++n)
        this->Put(QStringLiteral("cues/%1.cue").arg(n), "cue");
    // Stays to the end of the test, so both listings below go out in slices.
    const SlicedListings slices(0);
    ShowFiles &files = this->backend.Files();

    // On the heap, as it is deleted while the listing still runs. The count is a local of the
    // test, so it can be read once the listener is gone.
    auto *listener = new RecordingListener;
    int heard = 0;
    listener->onCall = [&](const RecordingListener::Call &) {
        // Posted and not done at once: the listener is inside its own call here, and deleting it
        // would destroy the function that is running. The deletion has its turn when the loop runs
        // between the third entry and the fourth.
        if (++heard == 3)
            QMetaObject::invokeMethod(qApp, [listener] { delete listener; }, Qt::QueuedConnection);
    };
    files.ListDirectory(this->backend.ShowPath(), "cues/", listener, {});
    // Waiting for idle as well lets the listing come to its end, so a fourth call would be in by
    // now.
    ASSERT_TRUE(waitUntil([&] { return heard >= 3 && this->backend.Idle(); }));
    EXPECT_EQ(heard, 3);

    LogCapture log;
    // The messages about dropped answers are looked for below at info level, which this rule turns
    // on for their category.
    log.SetRules(QStringLiteral("brevant.ui.info=true"));
    auto owner = std::make_unique<QObject>();
    // The owner is the asker, while the reply itself is what the files get as their listener. The
    // text given here names the request in the log, and the message expected below contains it.
    RequestReply *reply = RequestReply::ForListing(owner.get(), QStringLiteral("the listing of cues/"));
    int entries = 0;
    bool ended = false;
    reply->entryListed = [&](const QString &, const QDateTime &, qint64, bool) {
        // Destroys the asker from the event loop, between two slices, and not in the middle of the
        // reply's own call.
        if (++entries == 3)
            QMetaObject::invokeMethod(qApp, [&owner] { owner.reset(); }, Qt::QueuedConnection);
    };
    reply->WhenEnded([&] { ended = true; });
    files.ListDirectory(this->backend.ShowPath(), "cues/", reply, {});
    ASSERT_TRUE(waitUntil([&] { return ended && this->backend.Idle(); }));
    EXPECT_EQ(entries, 3);
    EXPECT_FALSE(log.Holds(QStringLiteral("dropped a listed entry"))) << "no entry after the asker went";
    EXPECT_TRUE(log.Holds(
        QStringLiteral("dropped the end of the listing of cues/ asked for by a window since closed")));
}

// What a request that cannot be done answers, and that it changed nothing.
TYPED_TEST(ShowFilesContract, FailuresEndInOneErrorWithTheDevicesCode)
{
    this->Put("macros/1.mac", "one");
    // path is what the outcome names, relative to the show: the one path of a request, or source
    // and target joined by a comma for a move or a copy.
    struct Case {
        const char *what;
        std::function<void(ShowFiles &, const QString &, QVWebDAVListener *)> request;
        qint64 code;
        QString path;
    };
    const QList<Case> cases = {
        {"a missing file",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) { f.LoadFile(s, "macros/2.mac", l, 1); },
         DeviceCodes::NotFound, "macros/2.mac"},
        {"a missing show object",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             f.LoadResource(s, std::make_shared<TestObject>(2, ::Range(0, 4)), l, 1);
         },
         DeviceCodes::NotFound, "macros/2.mac"},
        {"a move of a missing folder",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) { f.MoveFile(s, "nothing/", "else/", OnExisting::Refuse, l, 1); },
         DeviceCodes::NotFound, "nothing/,else/"},
        {"a copy into a missing folder",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             f.CopyFile(s, "macros/1.mac", "nothing/1.mac", OnExisting::Refuse, l, 1);
         },
         DeviceCodes::Conflict, "macros/1.mac,nothing/1.mac"},
        {"a store into a missing folder",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             f.StoreFile(s, "nothing/x.cfg", "x", OnExisting::Replace, l, 1);
         },
         DeviceCodes::Conflict, "nothing/x.cfg"},
        {"a show object stored into a missing folder below the show's own",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             // The object would otherwise lie in macros/. With directory set, Path() gives
             // nothing/deeper/7.mac.
             auto object = std::make_shared<TestObject>(7);
             object->directory = QStringLiteral("nothing/deeper/");
             object->record = "seven";
             f.StoreResource(s, object, object->Path(), OnExisting::Replace, l, 1);
         },
         DeviceCodes::Conflict, "nothing/deeper/7.mac"},
        {"a show object stored into a missing folder of its kind",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             auto object = std::make_shared<TestObject>(7);
             object->directory = QStringLiteral("nothing/");
             object->record = "seven";
             f.StoreResource(s, object, object->Path(), OnExisting::Refuse, l, 1);
         },
         DeviceCodes::Conflict, "nothing/7.mac"},
        {"a copy of a missing file",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             f.CopyFile(s, "macros/2.mac", "macros/3.mac", OnExisting::Refuse, l, 1);
         },
         DeviceCodes::NotFound, "macros/2.mac,macros/3.mac"},
        {"a move of a missing file",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             f.MoveFile(s, "macros/2.mac", "macros/3.mac", OnExisting::Refuse, l, 1);
         },
         DeviceCodes::NotFound, "macros/2.mac,macros/3.mac"},
        {"a local file that ends before its size",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             // 100 bytes are there and 5000 are promised. The failure lies on this computer, so
             // the code is a transport one, and the checks below expect another kind of outcome
             // for it.
             auto source = std::make_unique<QBuffer>();
             source->setData(QByteArray(100, 'x'));
             source->open(QIODevice::ReadOnly);
             f.StoreLocalFile(s, "macros/4.mac", std::move(source), 5000, l, 1);
         },
         TransportCodes::LocalFileUnreadable, "macros/4.mac"},
    };
    // The cases share one layout, laid out once: a request that fails changes nothing, so their
    // order does not matter.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        this->Run([&](ShowFiles &files, QVWebDAVListener *l) { c.request(files, this->backend.ShowPath(), l); });
        const RecordingListener::Call outcome = this->Outcome();
        EXPECT_EQ(outcome.kind, "error");
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.path, c.path);
        EXPECT_EQ(outcome.userData, QVariant(1));
        // Both transports hand the failure over as its typed outcome: what the server refused, or
        // what never reached it.
        ASSERT_TRUE(outcome.outcome) << "the failure came as a bare code";
        EXPECT_EQ(outcome.outcome->kind(), c.code == TransportCodes::LocalFileUnreadable
                                               ? RequestOutcome::Kind::TransportFailed
                                               : RequestOutcome::Kind::Refused);
        EXPECT_EQ(outcome.outcome->code(), c.code);
    }
    // Looked at once for all cases: the folder that no store or copy may make, and the targets
    // that must not have appeared, not even in part.
    EXPECT_FALSE(this->Exists("nothing"));
    EXPECT_FALSE(this->Exists("macros/3.mac"));
    EXPECT_FALSE(this->Exists("macros/4.mac"));
    EXPECT_EQ(this->OnDisk("macros/1.mac"), "one");

    // A renumber never makes a folder: its write is refused at the path the object still has.
    auto renumbered = std::make_shared<TestObject>(7);
    renumbered->directory = QStringLiteral("nothing/");
    renumbered->newResID = 8;
    renumbered->record = "eight";
    this->RunWrite(ShowWrite::StoreResource(renumbered), 1);
    const RecordingListener::Call outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "error");
    EXPECT_EQ(outcome.code, DeviceCodes::Conflict);
    EXPECT_EQ(outcome.path, "nothing/7.mac");
    // Both numbers stay as they were, so the object still stands for the same renumbering and can
    // be sent again.
    EXPECT_EQ(renumbered->resID, 7);
    EXPECT_EQ(renumbered->newResID, 8);
    EXPECT_FALSE(this->Exists("nothing")) << "a failed request made a folder";
}

// A show made afresh holds none of the folders of its objects: the first object of a kind stored
// through its write makes its folder, once the card or the project folder refused the store for want
// of it. Only that folder, directly in the show: never a deeper one, nor the show's own folder once it
// is gone.
TYPED_TEST(ShowFilesContract, ANewShowObjectMakesTheFolderOfItsKind)
{
    // Each case names a folder of its own, which is still missing when its turn comes. The ASSERT
    // on it matters, since a folder already there would let the case pass without any being made.
    struct Case {
        const char *what;
        QString folder;
        // In the ranged case Range(0, 5) fits the five bytes of the record. With no file there
        // before, they are all that the new file holds.
        std::optional<::Range> range;
        bool keepsExisting;
        QByteArray stored; // what the file holds afterwards
    };
    const QList<Case> cases = {
        {"whole", "timers/", std::nullopt, false, "seven"},
        {"new to the device", "groups/", std::nullopt, true, "seven"},
        {"ranged", "cues/", ::Range(0, 5), false, "seven"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(this->Exists(c.folder));
        auto object = std::make_shared<TestObject>(7, c.range);
        object->directory = c.folder;
        object->record = "seven";
        // Goes through RunWrite because the folder is made by the steps of ShowWrite. The plain
        // request ends in Conflict, which the test of failures checks.
        this->RunWrite(ShowWrite::StoreResource(object).OnTaken(c.keepsExisting ? ShowWrite::Taken::Refuse
                                                                                 : ShowWrite::Taken::Replace),
                       3);
        const RecordingListener::Call outcome = this->Outcome();
        EXPECT_EQ(outcome.kind, "ack");
        EXPECT_EQ(outcome.code, DeviceCodes::Ack::Stored);
        EXPECT_EQ(outcome.path, c.folder + "7.mac");
        EXPECT_EQ(outcome.userData, QVariant(3));
        EXPECT_EQ(this->OnDisk(c.folder + "7.mac"), c.stored);
    }

    // A store that keeps what is there still keeps it in a folder it did not have to make.
    this->Put("macros/4.mac", "theirs");
    auto kept = std::make_shared<TestObject>(4);
    kept->record = "mine";
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        files.StoreResource(this->backend.ShowPath(), kept, kept->Path(), OnExisting::Refuse, l, 4);
    });
    // The folder is there, so the refusal is about the file and comes as PreconditionFailed, not
    // as the Conflict of a missing folder.
    EXPECT_EQ(this->Outcome().code, DeviceCodes::PreconditionFailed);
    EXPECT_EQ(this->OnDisk("macros/4.mac"), "theirs");

    // With the show's folder gone nothing is made, the show's folder least of all.
    ASSERT_TRUE(QDir(this->backend.Local(QString())).removeRecursively());
    auto orphan = std::make_shared<TestObject>(9);
    orphan->directory = QStringLiteral("rules/");
    orphan->record = "nine";
    this->RunWrite(ShowWrite::StoreResource(orphan), 5);
    const RecordingListener::Call outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "error");
    // A project folder knows that the show's own has gone.
    EXPECT_TRUE(outcome.code == DeviceCodes::Conflict || outcome.code == DeviceCodes::ShowFolderGone) << outcome.code;
    EXPECT_EQ(outcome.path, "rules/9.mac");
    EXPECT_EQ(outcome.userData, QVariant(5));
    EXPECT_FALSE(this->Exists(QString())) << "the show's folder came back";

    // Nor is a folder made in it, which would bring the show's folder back around it. A controller
    // answers as for any missing folder; a project folder knows that the show's own has gone.
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        // Neither the show's folder nor cues/ is there, so a request that made every missing
        // parent would bring three folders into being.
        files.CreateDirectory(this->backend.ShowPath(), "cues/Main/", l, 6);
    });
    const RecordingListener::Call made = this->Outcome();
    EXPECT_EQ(made.kind, "error");
    EXPECT_TRUE(made.code == DeviceCodes::Conflict || made.code == DeviceCodes::ShowFolderGone) << made.code;
    EXPECT_EQ(made.userData, QVariant(6));
    EXPECT_FALSE(this->Exists(QString())) << "a new folder brought the show's folder back";
}

TYPED_TEST(ShowFilesContract, FoldersAreMadeAndFilesCopiedMovedAndDeleted)
{
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        files.CreateDirectory(this->backend.ShowPath(), "stations/", l, 1);
    });
    RecordingListener::Call outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.code, DeviceCodes::Ack::FolderCreated);
    EXPECT_EQ(outcome.path, "stations/");
    EXPECT_TRUE(QFileInfo(this->backend.Local("stations")).isDir());

    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        // Its parent was made by the request before. The space in the name has to survive the
        // request path.
        files.CreateDirectory(this->backend.ShowPath(), "stations/Front Desk/", l, 2);
    });
    outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.code, DeviceCodes::Ack::FolderCreated);
    EXPECT_EQ(outcome.path, "stations/Front Desk/");
    EXPECT_TRUE(QFileInfo(this->backend.Local("stations/Front Desk")).isDir());

    const QByteArray bytes = Pattern(900, 8);
    this->Put("macros/1.mac", bytes);
    // Holds other bytes than the source, so a copy that left the target alone would show.
    this->Put("macros/2.mac", "old two");
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        files.CopyFile(this->backend.ShowPath(), "macros/1.mac", "macros/2.mac", OnExisting::Replace, l, 3);
    });
    outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.code, DeviceCodes::Ack::Copied);
    EXPECT_EQ(outcome.path, "macros/1.mac,macros/2.mac");
    EXPECT_EQ(this->OnDisk("macros/2.mac"), bytes) << "the copy replaces what was there";
    EXPECT_EQ(this->OnDisk("macros/1.mac"), bytes);

    this->Put("macros/3.mac", "old three");
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        // Builds on the copy before it: macros/2.mac now holds the bytes of macros/1.mac, and they
        // have to turn up in macros/3.mac.
        files.MoveFile(this->backend.ShowPath(), "macros/2.mac", "macros/3.mac", OnExisting::Replace, l, 4);
    });
    outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.code, DeviceCodes::Ack::Moved);
    EXPECT_EQ(outcome.path, "macros/2.mac,macros/3.mac");
    EXPECT_FALSE(this->Exists("macros/2.mac"));
    EXPECT_EQ(this->OnDisk("macros/3.mac"), bytes) << "the move replaces what was there";

    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        files.DeletePath(this->backend.ShowPath(), "macros/3.mac", l, 5);
    });
    outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.code, DeviceCodes::Ack::Deleted);
    EXPECT_EQ(outcome.path, "macros/3.mac");
    EXPECT_FALSE(this->Exists("macros/3.mac"));

    this->Put("cues/a/1.cue", "x");
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        // A folder's path ends in a slash. The delete has to take cues/a/1.cue and both folders
        // above it.
        files.DeletePath(this->backend.ShowPath(), "cues/", l, 6);
    });
    outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.code, DeviceCodes::Ack::Deleted);
    EXPECT_FALSE(this->Exists("cues")) << "a folder goes with everything in it";

    // What is not there is as good as deleted.
    this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
        // The file went with an earlier delete, so this is that request a second time. An asker
        // who repeats it gets the same ack and needs no special case.
        files.DeletePath(this->backend.ShowPath(), "macros/3.mac", l, 7);
    });
    outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.code, DeviceCodes::Ack::Deleted);
    EXPECT_EQ(outcome.path, "macros/3.mac");
    EXPECT_EQ(outcome.userData, QVariant(7));
}

// A move, copy or guarded store onto something that is there, and a renumbering onto a number the user
// was not asked about, are refused; both sides keep every byte.
TYPED_TEST(ShowFilesContract, WhatIsNotToBeReplacedIsKeptAndTheRefusalIsTold)
{
    // Equal in length, so a replaced file could not be told by its size; the bytes decide.
    const QByteArray one = Pattern(300, 1);
    const QByteArray two = Pattern(300, 2);
    struct Case {
        const char *what;
        std::function<void(ShowFiles &, const QString &, QVWebDAVListener *)> request;
        QString path;
    };
    const QList<Case> cases = {
        {"a copy onto a file",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             f.CopyFile(s, "macros/1.mac", "macros/2.mac", OnExisting::Refuse, l, 1);
         },
         "macros/1.mac,macros/2.mac"},
        {"a move onto a file",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             f.MoveFile(s, "macros/1.mac", "macros/2.mac", OnExisting::Refuse, l, 1);
         },
         "macros/1.mac,macros/2.mac"},
        {"a move of a folder onto a folder",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             f.MoveFile(s, "stations/1/", "stations/2/", OnExisting::Refuse, l, 1);
         },
         "stations/1/,stations/2/"},
        {"a copy of a folder onto a folder",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             f.CopyFile(s, "stations/1/", "stations/2/", OnExisting::Refuse, l, 1);
         },
         "stations/1/,stations/2/"},
        {"a guarded store of a file onto a file",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             f.StoreFile(s, "macros/2.mac", "NEW!", OnExisting::Refuse, l, 1);
         },
         "macros/2.mac"},
        {"a guarded store of an object's range onto a file",
         [](ShowFiles &f, const QString &s, QVWebDAVListener *l) {
             auto cue = std::make_shared<TestObject>(2, ::Range(0, 4));
             // Four bytes for a range at the start. Without the guard they would go into
             // macros/2.mac and leave its other 296 bytes, so comparing the whole file shows it.
             cue->record = "NEW!";
             f.StoreResource(s, cue, cue->Path(), OnExisting::Refuse, l, 1);
         },
         "macros/2.mac"},
    };
    // Laid out again before each case, so that one case that fails does not spoil those after it.
    const auto arrange = [&] {
        this->Put("macros/1.mac", one);
        this->Put("macros/2.mac", two);
        this->Put("stations/1/station.cfg", one);
        this->Put("stations/2/station.cfg", two);
    };
    // Looks at both sides, as a refused move must leave its source too, and at the files inside
    // the folders, not just at the folders.
    const auto kept = [&] {
        EXPECT_EQ(this->OnDisk("macros/1.mac"), one);
        EXPECT_EQ(this->OnDisk("macros/2.mac"), two);
        EXPECT_EQ(this->OnDisk("stations/1/station.cfg"), one);
        EXPECT_EQ(this->OnDisk("stations/2/station.cfg"), two);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        arrange();
        this->Run([&](ShowFiles &files, QVWebDAVListener *l) { c.request(files, this->backend.ShowPath(), l); });
        const RecordingListener::Call outcome = this->Outcome();
        EXPECT_EQ(outcome.kind, "error");
        EXPECT_EQ(outcome.code, DeviceCodes::PreconditionFailed);
        EXPECT_EQ(outcome.path, c.path);
        kept();
    }

    // A renumbering the look found free, onto a file that came just after it: the guard its first step
    // carries keeps the file, and the refusal is told at the path the object still has.
    this->Requests().unseen = QStringList{"macros/2.mac"};
    std::shared_ptr<TestObject> renumbered;
    for (const bool ranged : {true, false}) {
        SCOPED_TRACE(ranged ? "a cue renumbered onto a number in use" : "a whole record renumbered onto a number in use");
        arrange();
        renumbered = std::make_shared<TestObject>(1, ranged ? std::optional(::Range(0, 4)) : std::nullopt);
        renumbered->record = "NEW!";
        renumbered->newResID = 2;
        this->RunWrite(ShowWrite::StoreResource(renumbered).OnTaken(ShowWrite::Taken::Refuse), 1);
        const RecordingListener::Call outcome = this->Outcome();
        EXPECT_EQ(outcome.kind, "error");
        EXPECT_EQ(outcome.code, DeviceCodes::PreconditionFailed);
        EXPECT_EQ(outcome.path, "macros/1.mac");
        kept();
        // The refused renumbering is still to be done, under the number the file still has.
        EXPECT_EQ(renumbered->resID, 1);
        EXPECT_EQ(renumbered->newResID, 2);
    }

    // Once the user agreed, the same renumbering replaces the file.
    arrange();
    auto cue = std::make_shared<TestObject>(1, ::Range(0, 4));
    cue->record = "NEW!";
    cue->newResID = 2;
    this->RunWrite(ShowWrite::StoreResource(cue).OnTaken(ShowWrite::Taken::Replace), 2);
    const RecordingListener::Call outcome = this->Outcome();
    EXPECT_EQ(outcome.kind, "ack");
    EXPECT_EQ(outcome.path, "macros/2.mac");
    // The first 4 bytes are the new record and the other 296 come from macros/1.mac, where the cue
    // was. None come from the macros/2.mac it replaced.
    EXPECT_EQ(this->OnDisk("macros/2.mac"), "NEW!" + one.mid(4));
    EXPECT_FALSE(this->Exists("macros/1.mac"));
    // The numbers change with the success of the write: the new one becomes resID, and -1 says
    // that no renumbering is pending.
    EXPECT_EQ(cue->resID, 2);
    EXPECT_EQ(cue->newResID, -1);
}

// A store of an object new to the show keeps a file that is there under its number, each time the
// same store is sent (again after a password prompt, say), not only the first.
TYPED_TEST(ShowFilesContract, ANewObjectsStoreKeepsAFileThereEachTimeItIsSent)
{
    const QByteArray theirs = Pattern(300, 5);
    this->Put("macros/2.mac", theirs);
    auto fresh = std::make_shared<TestObject>(2);
    fresh->record = "MINE";
    // The same object goes out both times. Had the first refusal changed it so that the second
    // store replaced the file, the bytes on the disk would tell.
    for (int send = 1; send <= 2; ++send) {
        SCOPED_TRACE(send);
        this->Run([&](ShowFiles &files, QVWebDAVListener *l) {
            files.StoreResource(this->backend.ShowPath(), fresh, fresh->Path(), OnExisting::Refuse, l, send);
        });
        const RecordingListener::Call outcome = this->Outcome();
        EXPECT_EQ(outcome.kind, "error");
        EXPECT_EQ(outcome.code, DeviceCodes::PreconditionFailed);
        EXPECT_EQ(this->OnDisk("macros/2.mac"), theirs);
    }
}

// Requests asked one after another without waiting: none is answered inside any call, each ends
// exactly once, with its own user data, and the files end as asked.
TYPED_TEST(ShowFilesContract, RequestsAskedTogetherEachEndOnceAfterTheirCalls)
{
    // Laid out so that no request needs the result of another: on a controller they may end in
    // another order than they were asked in.
    this->Put("macros/1.mac", "one");
    this->Folder("stations");
    auto object = std::make_shared<TestObject>(1);
    auto stored = std::make_shared<TestObject>(9);
    stored->record = "nine";
    ShowFiles &files = this->backend.Files();
    const QString show = this->backend.ShowPath();
    // The position in this list is the request's number and its user data, and the checks below
    // rely on it: 8 is a load that had to wait for a connection, 11 the load of a missing file. A
    // new request goes at the end, and the list of numbers expected below grows with it.
    const QList<std::function<void(QVWebDAVListener *, int)>> requests = {
        [&](QVWebDAVListener *l, int n) { files.ListDirectory(show, "macros/", l, n); },
        [&](QVWebDAVListener *l, int n) { files.LoadFile(show, "macros/1.mac", l, n); },
        [&](QVWebDAVListener *l, int n) { files.LoadResource(show, object, l, n); },
        [&](QVWebDAVListener *l, int n) { files.StoreFile(show, "macros/2.mac", "two", OnExisting::Replace, l, n); },
        [&](QVWebDAVListener *l, int n) {
            files.StoreResource(show, stored, stored->Path(), OnExisting::Replace, l, n);
        },
        [&](QVWebDAVListener *l, int n) { files.CreateDirectory(show, "stations/3/", l, n); },
        [&](QVWebDAVListener *l, int n) { files.CopyFile(show, "macros/1.mac", "macros/5.mac", OnExisting::Refuse, l, n); },
        [&](QVWebDAVListener *l, int n) { files.DeletePath(show, "macros/none.mac", l, n); },
        // More than a controller has connections: these wait for one.
        [&](QVWebDAVListener *l, int n) { files.LoadFile(show, "macros/1.mac", l, n); },
        [&](QVWebDAVListener *l, int n) { files.ListDirectory(show, "stations/", l, n); },
        [&](QVWebDAVListener *l, int n) { files.StoreFile(show, "macros/6.mac", "six", OnExisting::Replace, l, n); },
        [&](QVWebDAVListener *l, int n) { files.LoadFile(show, "macros/none.mac", l, n); },
    };
    this->listener.calls.clear();
    // No events are processed between the calls, so all twelve requests are outstanding together.
    for (int n = 0; n < requests.size(); ++n) {
        requests[n](&this->listener, n);
        ASSERT_TRUE(this->listener.calls.isEmpty()) << "request " << n << " was answered before its call returned";
    }
    // In a template, if constexpr leaves this branch out for the offline backend, which has no
    // member called files. A plain if would not compile there.
    if constexpr (std::is_same_v<TypeParam, WebDAVBackend>) {
        EXPECT_EQ(this->backend.files->Waiting(), requests.size() - kConnectionPoolSize)
            << "the requests beyond the connections wait for one";
    }
    // The entries of the two listings do not count as final answers, so the number to reach is 12
    // whatever the folders hold at that moment.
    ASSERT_TRUE(waitUntil([&] { return this->FinalAnswers() == requests.size() && this->backend.Idle(); }));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Kept in the order of arrival. The sorted copy shows that each number is there once, and
    // comparing the two tells whether the answers came in the order asked.
    QList<int> ended;
    for (const auto &c : this->listener.calls)
        if (c.kind != "item" || c.path.isEmpty())
            ended << c.userData.toInt();
    QList<int> sorted = ended;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << "each request ends exactly once";
    if (std::string(TypeParam::kName) == "Offline") {
        EXPECT_EQ(ended, sorted) << "an offline project answers in the order asked";
    }
    EXPECT_EQ(object->record, "one");
    EXPECT_EQ(this->OnDisk("macros/2.mac"), "two");
    EXPECT_EQ(this->OnDisk("macros/9.mac"), "nine");
    EXPECT_EQ(this->OnDisk("macros/5.mac"), "one");
    EXPECT_EQ(this->OnDisk("macros/6.mac"), "six");
    EXPECT_TRUE(QFileInfo(this->backend.Local("stations/3")).isDir());
    // Passes over the entries of a listing, which carry the same user data as its end. For a
    // number that never ended a blank call comes back, and the checks on it fail.
    const auto outcomeOf = [&](int n) {
        for (const auto &c : this->listener.calls)
            if (c.userData.toInt() == n && (c.kind != "item" || c.path.isEmpty()))
                return c;
        return RecordingListener::Call();
    };
    EXPECT_EQ(outcomeOf(8).kind, "data") << "a request that waited for a connection is answered as any other";
    EXPECT_EQ(outcomeOf(11).kind, "error");
    EXPECT_EQ(outcomeOf(11).code, DeviceCodes::NotFound);
}

// A renumbered object stored under its new number whose old file stays: one answer that says so,
// with the old path and why, and the new file holds the record.
class OldFileKeptTest : public testing::Test {
protected:
    // The steps both backends share. The caller first arranges a file macros/3.mac holding three,
    // a removal that fails, and the member idle. why is the code that the failed removal has to
    // give: Forbidden offline, 423 from the controller.
    void Check(ShowFiles &files, const QString &show, const std::function<QByteArray(const QString &)> &onDisk,
               qint64 why)
    {
        FilesRequests requests(files, show);
        auto object = std::make_shared<TestObject>(3);
        object->record = "moved on";
        object->newResID = 4;
        RecordingListener listener;
        const ShowWrite write = ShowWrite::StoreResource(object);
        write.Send(&requests, ReplyTo(write, &listener, 21));
        // No event has been processed since Send, so an answer found here would have been given
        // inside the call.
        ASSERT_TRUE(listener.calls.isEmpty());
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && idle(); }));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ASSERT_EQ(listener.calls.size(), 1);
        // The record is stored but the old file is still there, which is neither a plain success
        // nor an error. The answer has a kind of its own, with the new path, the old one and the
        // reason.
        EXPECT_EQ(listener.calls[0].kind, "kept");
        EXPECT_EQ(listener.calls[0].path, "macros/4.mac");
        EXPECT_EQ(listener.calls[0].oldPath, "macros/3.mac");
        EXPECT_EQ(listener.calls[0].code, why);
        EXPECT_EQ(listener.calls[0].userData, QVariant(21));
        EXPECT_EQ(object->resID, 4) << "the object is under its new number";
        EXPECT_EQ(object->newResID, -1);
        EXPECT_EQ(onDisk("macros/4.mac"), "moved on");
        EXPECT_EQ(onDisk("macros/3.mac"), "three");

        // A reply that takes no interest in the old file hears a plain acknowledgement.
        RecordingListener plain;
        // From 4 to 6 this time, so the old file is macros/4.mac, and its removal fails as well.
        // The reply made with false as its last argument gets no word of that.
        object->newResID = 6;
        const ShowWrite again = ShowWrite::StoreResource(object);
        again.Send(&requests, ReplyTo(again, &plain, {}, false));
        ASSERT_TRUE(waitUntil([&] { return !plain.calls.isEmpty() && idle(); }));
        ASSERT_EQ(plain.calls.size(), 1);
        EXPECT_EQ(plain.calls[0].kind, "ack");
        EXPECT_EQ(plain.calls[0].code, DeviceCodes::Ack::Stored);
        EXPECT_EQ(plain.calls[0].path, "macros/6.mac");
    }
    // Set by each test before it calls Check, because every backend tells in its own way that
    // nothing is left to do. Calling an empty std::function would throw.
    std::function<bool()> idle;
};

TEST_F(OldFileKeptTest, InAnOfflineProject)
{
    QTemporaryDir dir;
    const QString show = dir.path() + QStringLiteral("/Demo/");
    ASSERT_TRUE(QDir().mkpath(show + "macros"));
    QFile old(show + "macros/3.mac");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("three");
    // Closed before the project works on the file, so that the bytes have left QFile's buffer.
    old.close();
    OfflineProject project;
    QStringList asked;
    // Stands in for the removal of a file: it notes which one was to go, and its false says that
    // the file stays, which the answer reports as Forbidden.
    project.SetRemoval([&](const QString &file) {
        asked << QFileInfo(file).fileName();
        return false;
    });
    idle = [&] { return project.PendingReplies() == 0; };
    Check(project, show, [&](const QString &path) {
        QFile file(show + path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }, DeviceCodes::Forbidden);
    // One removal is asked for in each renumbering: 3.mac on the way from 3 to 4, and 4.mac on the
    // way from 4 to 6.
    EXPECT_EQ(asked, QStringList({"3.mac", "4.mac"}));
}

TEST_F(OldFileKeptTest, OnAController)
{
    WebDAVServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    server.WriteFile("shows/Demo/macros/3.mac", "three");
    FakeDevice fake;
    ASSERT_TRUE(fake.Start());
    // The fake stands between the device and a real server. Requests for the card are passed on,
    // but a delete below macros/ is answered here with 423, the WebDAV status for a locked
    // resource. The stores thus really happen and the removal alone fails.
    fake.PassSdCardTo(server);
    fake.ScriptDelete("/sdcard/shows/Demo/macros/", FakeDevice::Reply(QByteArray("locked"), 423));
    // The address has to be the fake's. With the server's own the scripted refusal would never be
    // met and the old file would go.
    Brevant device(DeviceIdentity::AddedByAddress(fake.Address()));
    WebDAVShowFiles files(device);
    idle = [&] { return files.Busy() == 0 && files.Waiting() == 0; };
    Check(files, QStringLiteral("shows/Demo/"), [&](const QString &path) {
        // Reads the server's files past the fake, and gives the same text for a missing one as the
        // offline test does.
        const QString local = QStringLiteral("shows/Demo/") + path;
        return server.Exists(local) ? server.ReadFile(local) : QByteArray("<missing>");
    }, 423);
}

} // namespace
} // namespace show_files_contract
