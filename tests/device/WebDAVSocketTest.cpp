/*
 * Sends file requests from a device to two kinds of server and checks what its listener is told
 * and what lands on the card. The Apache-backed tests compare outcomes with real files, while the
 * scripted ones use a RawServer that plays back given reply pieces and keeps the request bytes. A
 * request returns before its outcome is known, so a test starts it, runs waitUntil until the
 * listener has its calls, and then reads them. Many waits also require that no socket is still
 * busy, which shows that the slot was given back. The listener gathers calls until a test clears
 * it, so tests that send several requests clear it in between.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PostedCalls.h"
#include "RawServer.h"
#include "RecordingListener.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "base/SocketErrors.h"
#include "device/Brevant.h"
#include "device/QVWebDAVSocket.h"
#include "device/TransportCodes.h"

namespace {

using namespace TransportCodes;

std::unique_ptr<Brevant> DeviceAt(const QString &address)
{
    auto device = std::make_unique<Brevant>(DeviceIdentity::AddedByAddress(address));
    return device;
}

// Gives each test a freshly started Apache, a device pointed at it and an empty listener, so no
// file or recorded call carries over from one test to the next.
class WebDAVAgainstApache : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so a machine where
        // Apache cannot start gives one clear message instead of a row of time-outs.
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        device = DeviceAt(server.Address());
        // The tests address paths inside this folder, and it starts out empty; the test of Latin-1
        // names relies on that when it compares the folder's whole list of names.
        server.MakeFolder(QStringLiteral("shows/Demo"));
    }
    // Runs one request and waits until its outcome and the freed slot are in.
    void Finish(std::function<bool()> done = {})
    {
        // Without a condition of its own a request counts as done at the first call. That suits
        // requests with a single outcome; a listing makes one call for each entry, so listings
        // pass ListingEnded instead.
        if (!done)
            done = [&] { return !listener.calls.isEmpty(); };
        // Waiting for the busy count to reach 0 as well makes sure that the next request starts
        // from a free slot. A failed ASSERT leaves this helper only, not the test that called it,
        // which is why the callers then assert the number of calls before they index into them.
        ASSERT_TRUE(waitUntil([&] { return done() && device->BusyWebDAVSockets() == 0; }, 5000));
    }

    // Members are destroyed from the last to the first: the listener goes before the device, and
    // the device before the server it talks to.
    WebDAVServer server;
    std::unique_ptr<Brevant> device;
    RecordingListener listener;
    // The base folder of the requests, with its closing slash. Paths handed to the listener leave
    // it out: a file stored as shows/Demo/cues/1.cue is reported as "cues/1.cue".
    const QString show = QStringLiteral("shows/Demo/");
};

// Walks one folder through create, store, load and list, each step using what the one before left
// on the card. An acknowledgement carries a code for the kind of change: 1 for a folder made and 4
// for a file stored.
TEST_F(WebDAVAgainstApache, StoresLoadsAndListsFilesWithTheirSizesAndDates)
{
    device->RequestCreateDirectory(show, QStringLiteral("cues/"), &listener, 7);
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].code, 1);
    EXPECT_EQ(listener.calls[0].path, "cues/");
    EXPECT_EQ(listener.calls[0].userData, QVariant(7));
    // The acknowledgement alone would not prove the change, so the card's folder is looked at
    // directly on disk.
    EXPECT_TRUE(QFileInfo(server.SdCard() + "/shows/Demo/cues").isDir());

    listener.calls.clear();
    // The length is given because the record holds a zero byte: 4 bytes up to \x01 and 12 of text
    // make 16. Without it the array would end at the zero byte and hold just "C1", and a store
    // that cut data there would go unnoticed.
    const QByteArray record("C1\x00\x01record bytes", 16);
    device->RequestStoreFile(show, QStringLiteral("cues/1.cue"), record, OnExisting::Replace, &listener, QStringLiteral("u"));
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].code, 4);
    EXPECT_EQ(listener.calls[0].path, "cues/1.cue");
    EXPECT_EQ(server.ReadFile("shows/Demo/cues/1.cue"), record);

    listener.calls.clear();
    device->RequestLoadFile(show, QStringLiteral("cues/1.cue"), &listener, {});
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "data");
    EXPECT_EQ(listener.calls[0].data.toByteArray(), record);

    server.MakeFolder(QStringLiteral("shows/Demo/cues/old"));
    listener.calls.clear();
    // HTTP dates have whole seconds, so a file written at 10:00:00.7 may be listed as 10:00:00.
    // Two minutes of slack on both sides absorb that rounding and still catch a date read in the
    // wrong time zone, which would be off by far more.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-120);
    device->GetDirectoryListingFromPath(show, QStringLiteral("cues/"), &listener, 3);
    Finish([&] { return listener.ListingEnded(); });
    // The count is 4 for three real entries because the end of a listing is itself an item.
    ASSERT_EQ(listener.Count("item"), 4) << "the folder, its file and sub-folder, and the end";
    EXPECT_EQ(listener.calls[0].path, "cues/");
    EXPECT_TRUE(listener.calls[0].isFolder);
    // The folder comes first and the end item last, but the order of the members between them is
    // the server's affair, so they are looked up by path.
    QMap<QString, RecordingListener::Call> byPath;
    for (const auto &c : listener.calls)
        byPath[c.path] = c;
    // Asserted before the lookups because operator[] on a QMap adds a default entry for a missing
    // key, and the checks after it would then look at an invented call.
    ASSERT_TRUE(byPath.contains("cues/1.cue"));
    EXPECT_EQ(byPath["cues/1.cue"].size, record.size());
    EXPECT_FALSE(byPath["cues/1.cue"].isFolder);
    // The kind of time is checked apart from its value: two QDateTime objects for the same instant
    // compare equal even when one is in local time.
    EXPECT_EQ(byPath["cues/1.cue"].date.timeSpec(), Qt::UTC);
    EXPECT_GE(byPath["cues/1.cue"].date, before);
    EXPECT_LE(byPath["cues/1.cue"].date, QDateTime::currentDateTimeUtc().addSecs(120));
    ASSERT_TRUE(byPath.contains("cues/old/"));
    EXPECT_TRUE(byPath["cues/old/"].isFolder);
    // The end item is told apart by its empty path and invalid date, and carries the user data of
    // the request, so a caller can tell which listing has ended.
    EXPECT_EQ(listener.calls.last().path, QString());
    EXPECT_FALSE(listener.calls.last().date.isValid());
    EXPECT_EQ(listener.calls.last().userData, QVariant(3));
}

// A plus sign means a space in form data but stands for itself in a URL path. A step that mixed
// the two up would store "a b c.cue", so the name is checked on disk and again after the way back
// through a listing.
TEST_F(WebDAVAgainstApache, PathsWithPlusAndSpaceKeepTheirCharacters)
{
    const QString name = QStringLiteral("a+b c.cue");
    device->RequestStoreFile(show, name, "x", OnExisting::Replace, &listener, {});
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].path, name);
    EXPECT_EQ(server.ReadFile("shows/Demo/" + name), "x");

    listener.calls.clear();
    device->GetDirectoryListingFromPath(show, QString(), &listener, {});
    Finish([&] { return listener.ListingEnded(); });
    QStringList paths;
    for (const auto &c : listener.calls)
        paths << c.path;
    EXPECT_TRUE(paths.contains(name)) << paths.join('|').toStdString();
}

// Runs one file through copy, move and delete, acknowledged with the codes 5, 3 and 2. The steps
// depend on each other: the move takes the b.mac that the copy made, and the delete takes the
// c.mac that the move made.
TEST_F(WebDAVAgainstApache, DeletesMovesAndCopies)
{
    server.WriteFile("shows/Demo/a.mac", "alpha");
    device->RequestCopyFile(show, "a.mac", "b.mac", OnExisting::Refuse, &listener, 1);
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].code, 5);
    // A request with two paths reports them as one string, source first, joined by a comma and
    // without the base folder.
    EXPECT_EQ(listener.calls[0].path, "a.mac,b.mac");
    EXPECT_EQ(server.ReadFile("shows/Demo/b.mac"), "alpha");

    listener.calls.clear();
    device->RequestMoveFile(show, "b.mac", "c.mac", OnExisting::Refuse, &listener, 2);
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].code, 3);
    EXPECT_EQ(listener.calls[0].path, "b.mac,c.mac");
    // A move has to take the source away as well as make the target; this line and the next tell
    // it from a copy.
    EXPECT_FALSE(server.Exists("shows/Demo/b.mac"));
    EXPECT_EQ(server.ReadFile("shows/Demo/c.mac"), "alpha");

    listener.calls.clear();
    device->RequestDeletePath(show, "c.mac", &listener, 3);
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].code, 2);
    EXPECT_EQ(listener.calls[0].path, "c.mac");
    EXPECT_FALSE(server.Exists("shows/Demo/c.mac"));

    listener.calls.clear();
    // The source does not exist, so Apache itself answers 404. The code reaches the listener
    // unchanged, and the path is again the pair, in the same form as on success.
    device->RequestMoveFile(show, "missing.mac", "d.mac", OnExisting::Refuse, &listener, 4);
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, 404);
    EXPECT_EQ(listener.calls[0].path, "missing.mac,d.mac");
}

// A name of characters up to U+00FF reaches the card in one encoding, one byte a character, and comes
// back the same from a listing and after a move.
TEST_F(WebDAVAgainstApache, ANameOfLatin1LettersIsOneByteACharacterOnTheCard)
{
    // The name includes U+00FF, the last character that fits in one byte. Apache must see é as the
    // single byte E9; in UTF-8 it would be the two bytes C3 A9, and the card would hold a
    // different name.
    const QString stored = QString::fromUtf8("Caf\u00e9 \u00f6\u00ff.cue");
    const QString moved = QString::fromUtf8("Cr\u00e8me \u00c0.cue");
    device->RequestStoreFile(show, stored, "latin", OnExisting::Replace, &listener, {});
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].path, stored);
    // Compares the names as raw bytes, since decoding them first could hide a wrong encoding. The
    // whole list is compared, so a second file under another spelling would fail the test too.
    EXPECT_EQ(server.RawNames("shows/Demo"), QList<QByteArray>({"Caf\xE9 \xF6\xFF.cue"}));

    listener.calls.clear();
    device->GetDirectoryListingFromPath(show, QString(), &listener, {});
    Finish([&] { return listener.ListingEnded(); });
    QStringList listed;
    for (const auto &c : listener.calls)
        listed << c.path;
    EXPECT_TRUE(listed.contains(stored)) << listed.join('|').toStdString();

    listener.calls.clear();
    device->RequestMoveFile(show, stored, moved, OnExisting::Refuse, &listener, {});
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].path, stored + u',' + moved);
    // One name is expected after the move, so this shows both that the new name is encoded like
    // the old one and that the old one is gone.
    EXPECT_EQ(server.RawNames("shows/Demo"), QList<QByteArray>({"Cr\xE8me \xC0.cue"}));
}

// A failed load has no data to show where it came from, so the error itself must carry the path
// and the user data of the request.
TEST_F(WebDAVAgainstApache, LoadOfAMissingFileIsA404WithItsPath)
{
    device->RequestLoadFile(show, "nothing.cfg", &listener, 9);
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, 404);
    EXPECT_EQ(listener.calls[0].path, "nothing.cfg");
    EXPECT_EQ(listener.calls[0].userData, QVariant(9));
}

// A Range is an offset and a number of bytes, not a start and an end. Range{2, 4} replaces the
// bytes at 2, 3, 4 and 5, and Range{0, 8} reads the bytes from 0 to 7.
TEST_F(WebDAVAgainstApache, ByteRangesReadAndWriteOnlyTheirBytes)
{
    server.WriteFile("shows/Demo/cues/5.cue", QByteArray(40, 'A'));
    // The socket is made directly because the range is an argument of its own calls. Each of the
    // two requests gets a new socket, built with the same device and base folder.
    auto *put = new QVWebDAVSocket(device.get(), show);
    put->PutDataAtPath("cues/5.cue", "BBBB", &listener, {}, Range{2, 4});
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
    EXPECT_EQ(listener.calls[0].kind, "ack");
    // The file keeps its 40 bytes: 2 old, 4 new and 34 old. A server or client that ignored the
    // range would leave a file of just "BBBB".
    EXPECT_EQ(server.ReadFile("shows/Demo/cues/5.cue"), QByteArray("AABBBB") + QByteArray(34, 'A'));

    listener.calls.clear();
    auto *get = new QVWebDAVSocket(device.get(), show);
    get->GetDataForObjectAtPath("cues/5.cue", QVariant(), &listener, {}, Range{0, 8});
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
    // Eight bytes from the start cover two old bytes, the four written before and two old ones
    // again, so a read shifted by a single byte gives a different text.
    EXPECT_EQ(listener.calls[0].data.toByteArray(), QByteArray("AABBBBAA"));
}

// Apache changes what it can and names, in a multi-status answer, the members it had to leave.
struct LeftMemberCase {
    // Becomes the last part of the test's name, so it has to be unique among the rows and made of
    // letters, digits and underscores.
    const char *name;
    // Selects the device call in the test body: "DELETE" and "MOVE" are compared by name, and
    // other text takes the copy branch.
    const char *method;
    qint64 ackType; // what a clean run would have acknowledged
};

// Adds a row of parameters to the Apache fixture, whose SetUp runs unchanged before each row.
class WebDAVLeftMembers : public WebDAVAgainstApache, public testing::WithParamInterface<LeftMemberCase> {
protected:
    // Gives the folder its write permission back, since its contents could not be removed without
    // it. TearDown also runs after an ASSERT has ended the test body early, which a line at the
    // end of the test would not.
    void TearDown() override { QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    QString kept;
};

// Asks twice for the same change, first with a member that cannot be removed and then with the
// obstacle gone, so that the error is known to come from that member and not from the request
// itself.
TEST_P(WebDAVLeftMembers, ReportTheFirstFailingMemberAsAnError)
{
    // The folder that is replaced or deleted holds a file Apache cannot remove: its own folder is read-only.
    server.WriteFile("shows/Demo/dir/sub/kept.bin", "kept");
    // The source of the move and the copy. The second round uses it again, so a refused move must
    // have left it in place.
    server.WriteFile("shows/Demo/src.txt", "source");
    kept = server.SdCard() + "/shows/Demo/dir/sub";
    // Removing a file changes the folder that holds it, so it is the folder's write permission
    // that counts, not the file's. Read and execute stay on, so that Apache can still enter the
    // folder and find the file.
    ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::ExeOwner));
    const QString method = GetParam().method;
    if (method == "DELETE")
        device->RequestDeletePath(show, "dir/", &listener, 6);
    else if (method == "MOVE")
        device->RequestMoveFile(show, "src.txt", "dir/", OnExisting::Replace, &listener, 6);
    else
        device->RequestCopyFile(show, "src.txt", "dir/", OnExisting::Replace, &listener, 6);
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "error") << "acknowledged although sub/kept.bin is still there";
    // The code is the status of the member that failed, not the 207 of the answer around it. A
    // client that looked at the outer status alone would take 207, which is in the 2xx range, for
    // success.
    EXPECT_EQ(listener.calls[0].code, 403);
    // The path stays that of the request, with both names for a move or copy; the failing member's
    // own path is not what the listener gets.
    EXPECT_EQ(listener.calls[0].path, method == "DELETE" ? QString("dir/") : QString("src.txt,dir/"));
    EXPECT_EQ(listener.calls[0].userData, QVariant(6));
    EXPECT_EQ(server.ReadFile("shows/Demo/dir/sub/kept.bin"), "kept");

    // Without the obstacle the same request is acknowledged.
    ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Clears the first outcome, and the new request uses 7 instead of 6 as its user data, so the
    // single call counted below can come only from the second round.
    listener.calls.clear();
    if (method == "DELETE")
        device->RequestDeletePath(show, "dir/", &listener, 7);
    else if (method == "MOVE")
        device->RequestMoveFile(show, "src.txt", "dir/", OnExisting::Replace, &listener, 7);
    else
        device->RequestCopyFile(show, "src.txt", "dir/", OnExisting::Replace, &listener, 7);
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].code, GetParam().ackType);
    // The old folder must be gone with all it held, also where src.txt has taken its place.
    EXPECT_FALSE(server.Exists("shows/Demo/dir/sub/kept.bin"));
}

// The row's name ends the test's name, as in
// Apache/WebDAVLeftMembers.ReportTheFirstFailingMemberAsAnError/Delete, so one row can be run by
// itself with a filter.
INSTANTIATE_TEST_SUITE_P(Apache, WebDAVLeftMembers,
                         testing::Values(LeftMemberCase{"Delete", "DELETE", 2},
                                         LeftMemberCase{"MoveOver", "MOVE", 3},
                                         LeftMemberCase{"CopyOver", "COPY", 5}),
                         [](const testing::TestParamInfo<LeftMemberCase> &info) { return std::string(info.param.name); });

// Loads the same file twice: with the standard limit, under which it must arrive whole, and with a
// limit one byte below its size, under which it must be refused.
TEST_F(WebDAVAgainstApache, LargeFilesArriveWholeAndABodyOverTheLimitIsRefused)
{
    // Many reads' worth, in a pattern whose period is no power of two, so a misplaced read shows.
    QByteArray pattern(4093, Qt::Uninitialized);
    // The values step by 7 and are cut to a byte: i = 37 gives 259, stored as 3. Repeated 2048
    // times the pattern makes 8,382,464 bytes. Data misplaced by 4096 bytes lands 3 places further
    // on in the pattern, so its bytes differ by 21 instead of matching by chance.
    for (qsizetype i = 0; i < pattern.size(); ++i)
        pattern[i] = char((i * 7) & 0xff);
    const QByteArray big = pattern.repeated(2048);
    server.WriteFile("shows/Demo/big.bin", big);
    device->RequestLoadFile(show, "big.bin", &listener, {});
    // Waits by itself and not through Finish, whose 5 seconds may be too short for a file of this
    // size on a slow machine.
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && device->BusyWebDAVSockets() == 0; }, 30000));
    ASSERT_EQ(listener.calls.size(), 1);
    ASSERT_EQ(listener.calls[0].kind, "data");
    // Compared with == inside EXPECT_TRUE because EXPECT_EQ would print both arrays of 8 MB when
    // they differ.
    EXPECT_TRUE(listener.calls[0].data.toByteArray() == big) << "the bytes differ";

    listener.calls.clear();
    auto *socket = new QVWebDAVSocket(device.get(), show);
    // Must be set before the request starts. The limit of 8,382,463 bytes is one short of the
    // file, the closest case that still has to fail.
    socket->SetMaxBodyBytes(big.size() - 1);
    socket->GetDataForObjectAtPath("big.bin", QVariant(), &listener, 4);
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, BodyTooLarge);
    EXPECT_EQ(listener.calls[0].path, "big.bin");
    EXPECT_EQ(listener.calls[0].userData, QVariant(4));
}

// A local file goes to the card as its bytes, read a piece at a time; a source that ends before the
// size it was given stops the request with one error, and the slot comes back.
TEST_F(WebDAVAgainstApache, ALocalFileIsStoredByteForByteAndOneCutShortFailsOnce)
{
    QByteArray pattern(4093, Qt::Uninitialized);
    // Another step and start than in the loading test: the bytes begin with 5, 18, 31. As there,
    // the period of 4093 matches no usual buffer size, so a piece sent twice or left out changes
    // the result.
    for (qsizetype i = 0; i < pattern.size(); ++i)
        pattern[i] = char((i * 13 + 5) & 0xff);
    const QByteArray big = pattern.repeated(1500); // about 6 MB: many pieces
    QTemporaryDir local;
    QFile written(local.filePath("big.bin"));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    ASSERT_EQ(written.write(big), big.size());
    // Closing writes out what QFile still holds in its buffer. The file is opened again by name
    // below, and without this step that reader might find fewer bytes than were written.
    written.close();

    auto file = std::make_unique<QFile>(local.filePath("big.bin"));
    ASSERT_TRUE(file->open(QIODevice::ReadOnly));
    // The open file is handed over with std::move, so the test no longer owns it and cannot touch
    // it after the call. The size goes along as a separate argument, which is what the short
    // source further down makes use of.
    device->RequestStoreLocalFile(show, "big.bin", std::move(file), big.size(), &listener, 5);
    Finish();
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].code, AckStored);
    EXPECT_EQ(listener.calls[0].path, "big.bin");
    EXPECT_EQ(listener.calls[0].userData, QVariant(5));
    EXPECT_TRUE(server.ReadFile("shows/Demo/big.bin") == big) << "the bytes on the card differ";

    listener.calls.clear();
    auto shortSource = std::make_unique<QBuffer>();
    // Holds 716,800 bytes while the request below promises 6,139,500. Several pieces can be read
    // before the source runs dry, so the failure comes in the middle of the body and not at its
    // start.
    shortSource->setData(big.left(700 * 1024));
    ASSERT_TRUE(shortSource->open(QIODevice::ReadOnly));
    device->RequestStoreLocalFile(show, "short.bin", std::move(shortSource), big.size(), &listener, 6);
    Finish();
    // One call exactly: neither a second error from the broken-off connection nor an
    // acknowledgement may follow the read failure.
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, LocalFileUnreadable);
    EXPECT_EQ(listener.calls[0].path, "short.bin");
    EXPECT_EQ(listener.calls[0].userData, QVariant(6));
}

// Uses a server that demands a password. Two loads without the right one must fail and be counted,
// and a load after the credential is given must succeed and set the count back.
TEST(WebDAVAuthentication, CountsRefusalsUntilTheRightPasswordIsSent)
{
    WebDAVServer server;
    ASSERT_TRUE(server.Start(QStringLiteral("admin"), QStringLiteral("secret"))) << server.ErrorText().toStdString();
    // Written straight to the card's folder, so the file is there although no request of the
    // device has been let in yet.
    server.WriteFile("shows/.activeshow", "Demo");
    auto device = DeviceAt(server.Address());
    RecordingListener listener;

    for (int attempt = 1; attempt <= 2; ++attempt) {
        listener.calls.clear();
        device->RequestLoadFile(QStringLiteral("shows/"), ".activeshow", &listener, {});
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && device->BusyWebDAVSockets() == 0; }));
        EXPECT_EQ(listener.calls[0].kind, "error");
        EXPECT_EQ(listener.calls[0].code, 401);
        // The count is kept on the device and not per request: it is 1 after the first refusal and
        // 2 after the second.
        EXPECT_EQ(device->Identity().authFailCount, attempt);
    }
    // The empty cache was seeded with the default user and an empty password.
    EXPECT_EQ(device->Identity().httpAuthCache, QString::fromLatin1(QByteArray("admin:").toBase64()));

    // The credential is the Base64 form of "user:password", ready to be sent in a Basic header.
    // The request that follows picks it up without a new device.
    device->CredentialGiven(QString::fromLatin1(QByteArray("admin:secret").toBase64()));
    listener.calls.clear();
    device->RequestLoadFile(QStringLiteral("shows/"), ".activeshow", &listener, {});
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && device->BusyWebDAVSockets() == 0; }));
    EXPECT_EQ(listener.calls[0].kind, "data");
    EXPECT_EQ(listener.calls[0].data.toByteArray(), "Demo");
    // A success clears the count, so that later refusals are counted from 1 again.
    EXPECT_EQ(device->Identity().authFailCount, 0);
}

// ---- Request bytes and replies no real server sends

QList<QByteArray> HeaderLines(const QByteArray &request)
{
    // The split at '\n' leaves a '\r' at the end of each line but the last, whose line end was
    // part of the cut-off blank line. That is why the request line is compared with its '\r' and
    // the headers are trimmed first.
    return request.left(request.indexOf("\r\n\r\n")).split('\n');
}

// Checks a whole request as bytes, so an added, missing or changed header fails the test and not
// just a wrong value in a known one.
TEST(WebDAVRequest, WritesTheRequestLineHeadersAndCredentials)
{
    RawServer raw;
    raw.pieces = {"HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n"};
    auto device = DeviceAt(raw.Address());
    // The text is not taken apart: it appears in the Authorization header just as it was given,
    // behind "Basic ".
    device->CredentialGiven(QStringLiteral("c2VjcmV0"));
    RecordingListener listener;
    device->RequestCreateDirectory("shows/My Demo/", "cues", &listener, {});
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
    // value(0) gives an empty array if no request was recorded, where an index would be out of
    // range.
    const QList<QByteArray> lines = HeaderLines(raw.requests.value(0));
    ASSERT_FALSE(lines.isEmpty());
    // The path is made of the card's root /sdcard/, the base folder and the name, and the space in
    // "My Demo" is sent as %20.
    EXPECT_EQ(lines[0], "MKCOL /sdcard/shows/My%20Demo/cues HTTP/1.1\r");
    QStringList headers;
    for (qsizetype i = 1; i < lines.size(); ++i)
        headers << QString::fromLatin1(lines[i]).trimmed();
    // The order of different headers has no meaning in HTTP, so both lists are sorted before they
    // are compared. Comparing the full lists also finds a header sent twice.
    headers.sort();
    QStringList expected{"Accept: */*", "Authorization: Basic c2VjcmV0", "Content-Length: 0",
                         "Content-Type: text/plain", "Host: " + raw.Address(),
                         QStringLiteral("User-Agent: Brevant Studio/") + QCoreApplication::applicationVersion()};
    expected.sort();
    EXPECT_EQ(headers, expected);
    // The blank line must be the end of the request, which fits its Content-Length of 0.
    EXPECT_TRUE(raw.requests[0].endsWith("\r\n\r\n"));
}

// The default port is a special case for the Host header alone. The names also show that é and ü
// are escaped as single bytes, %E9 and %FC.
TEST(WebDAVRequest, OnPort80TheHostIsTheBareAddressAndPathsKeepTheirEscapes)
{
    RawServer raw(80);
    // Binding port 80 can fail because another program has it or because the user lacks the right
    // to it. That says nothing about the client, so the test is skipped and not failed.
    if (!raw.IsListening())
        GTEST_SKIP() << "port 80 is taken";
    raw.pieces = {"HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n"};
    auto device = DeviceAt("127.0.0.1:80");
    RecordingListener listener;
    device->RequestMoveFile("shows/Caf\u00e9/", "\u00fc.cue", "b.cue", OnExisting::Refuse, &listener, {});
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
    const QByteArray request = raw.requests.value(0);
    EXPECT_TRUE(request.startsWith("MOVE /sdcard/shows/Caf%E9/%FC.cue HTTP/1.1\r\n")) << request.constData();
    // Host leaves out the port when it is 80, while the Destination header checked next keeps
    // ":80" as part of the address the device was made with.
    EXPECT_TRUE(request.contains("\r\nHost: 127.0.0.1\r\n")) << request.constData();
    EXPECT_TRUE(request.contains("\r\nDestination: http://127.0.0.1:80/sdcard/shows/Caf%E9/b.cue\r\n"))
        << request.constData();
}

// Sends a listing and a move together and checks what sets each apart: the depth and XML body of
// the one, the target address of the other.
TEST(WebDAVRequest, ListingAndMoveCarryTheirOwnHeaders)
{
    RawServer raw;
    // The same reply serves both connections. An error status is enough here, since the request
    // bytes are what this test is about.
    raw.pieces = {"HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n"};
    auto device = DeviceAt(raw.Address());
    RecordingListener listener;
    device->GetDirectoryListingFromPath("", "cues/", &listener, {});
    device->RequestMoveFile("shows/A/", "1.cue", "2.cue", OnExisting::Refuse, &listener, {});
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 2; }));
    // The two requests travel on separate connections and may be recorded in either order, so they
    // are sorted by their method and not by position.
    QByteArray propfind, move;
    for (const QByteArray &r : raw.requests)
        (r.startsWith("PROPFIND") ? propfind : move) = r;
    EXPECT_TRUE(propfind.startsWith("PROPFIND /sdcard/cues/ HTTP/1.1\r\n"));
    // Depth 1 asks for the folder and its direct members; without it a server may walk the entire
    // tree below.
    EXPECT_TRUE(propfind.contains("\r\nDepth: 1\r\n"));
    EXPECT_TRUE(propfind.contains("\r\nContent-Length: 179\r\n"));
    EXPECT_TRUE(propfind.endsWith("</D:propfind>\n"));
    // Counts the body's real bytes, past the 4 of the blank line, so that the stated
    // Content-Length is checked against what was sent. A number too small would cut off the XML,
    // and one too large would leave the server waiting.
    EXPECT_EQ(propfind.size() - propfind.indexOf("\r\n\r\n") - 4, 179);
    EXPECT_TRUE(move.startsWith("MOVE /sdcard/shows/A/1.cue HTTP/1.1\r\n"));
    EXPECT_TRUE(move.contains(QStringLiteral("\r\nDestination: http://%1/sdcard/shows/A/2.cue\r\n")
                                  .arg(raw.Address())
                                  .toLatin1()));
    // A server error is reported, not swallowed.
    for (const auto &c : listener.calls) {
        EXPECT_EQ(c.kind, "error");
        EXPECT_EQ(c.code, 500);
    }
}

// WebDAV servers replace an existing target unless told otherwise, so refusing needs the header
// "Overwrite: F" on both methods. Leaving it out would silently destroy the target.
TEST(WebDAVRequest, AMoveOrCopyThatIsNotToReplaceSaysSo)
{
    const struct {
        const char *method;
        OnExisting onExisting;
        bool refuses;
    } cases[] = {
        {"MOVE", OnExisting::Refuse, true},
        {"COPY", OnExisting::Refuse, true},
        {"MOVE", OnExisting::Replace, false},
        {"COPY", OnExisting::Replace, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.refuses ? " refusing" : " replacing"));
        RawServer raw;
        raw.pieces = {"HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n"};
        auto device = DeviceAt(raw.Address());
        RecordingListener listener;
        if (QByteArray(c.method) == "MOVE")
            device->RequestMoveFile("shows/", "A/", "B/", c.onExisting, &listener, {});
        else
            device->RequestCopyFile("shows/", "A/", "B/", c.onExisting, &listener, {});
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
        const QByteArray request = raw.requests.value(0);
        EXPECT_TRUE(request.startsWith(QByteArray(c.method) + " /sdcard/shows/A/ HTTP/1.1\r\n")) << request.constData();
        EXPECT_EQ(request.contains("\r\nOverwrite: F\r\n"), c.refuses) << request.constData();
        // Counts the bare word as well, so a replacing request must send no Overwrite header at
        // all, not even one that says T.
        EXPECT_EQ(request.count("Overwrite"), c.refuses ? 1 : 0) << request.constData();
    }
}

// One scripted reply and the outcome it must lead to. The code is compared for rows of kind
// "error" and the data for rows of kind "data"; in other rows these fields are not looked at.
struct FaultCase {
    const char *name;
    // Written to the connection one after another, so the places where the row cuts its reply are
    // where the client's reads may be cut. An empty list means that the server says nothing.
    QList<QByteArray> pieces;
    bool closeAfter;
    const char *method; // "GET", "PROPFIND", "DELETE", "MOVE", "COPY"
    const char *kind;   // the one outcome
    qint64 code;
    QByteArray data;
};

// The test framework finds this by the argument's type and uses it in failure messages; otherwise
// it would print the raw bytes of the struct.
void PrintTo(const FaultCase &fault, std::ostream *os)
{
    *os << fault.name;
}

// Holds no state: the test body makes a new server, device and listener for each row, so one
// broken reply cannot affect the next.
class WebDAVReplies : public testing::TestWithParam<FaultCase> {};

// Plays one row's reply to the method it names, then checks that the slot is free and that the
// listener heard a single outcome, whatever the reply was.
TEST_P(WebDAVReplies, EndInOneOutcomeAndFreeTheSlot)
{
    const FaultCase &fault = GetParam();
    RawServer raw;
    raw.pieces = fault.pieces;
    raw.closeAfter = fault.closeAfter;
    auto device = DeviceAt(raw.Address());
    // Set before the request is made. The row whose server never answers has to wait out these 3
    // seconds, and the 6 seconds allowed further down leave room for it.
    device->SetWebDAVTimeoutOfNewRequests(3000);
    RecordingListener listener;
    const QString method = fault.method;
    if (method == "GET")
        device->RequestLoadFile("", "f.cfg", &listener, {});
    else if (method == "PROPFIND")
        device->GetDirectoryListingFromPath("", "cues/", &listener, {});
    else if (method == "MOVE")
        device->RequestMoveFile("", "f.cfg", "g.cfg", OnExisting::Refuse, &listener, {});
    else if (method == "COPY")
        device->RequestCopyFile("", "f.cfg", "g.cfg", OnExisting::Refuse, &listener, {});
    else
        device->RequestDeletePath("", "f.cfg", &listener, {});
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }, 6000));
    // The slot and the outcome are waited for separately, so the test does not depend on which of
    // the two comes first.
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }, 500));
    // A successful listing makes several calls and is judged by its last, the end item. A failed
    // listing makes one call, which is then the first.
    const auto &outcome = method == "PROPFIND" && listener.calls.size() > 1 ? listener.calls.last()
                                                                            : listener.calls.first();
    EXPECT_EQ(outcome.kind, fault.kind);
    if (QString(fault.kind) == "error") {
        EXPECT_EQ(outcome.code, fault.code);
    }
    if (QString(fault.kind) == "data") {
        EXPECT_EQ(outcome.data.toByteArray(), fault.data);
    }
    // Whatever is no listing must have told the listener exactly once; a second call would mean
    // that an error was reported on top of a result, or twice.
    if (QString(fault.kind) != "item") {
        EXPECT_EQ(listener.calls.size(), 1);
    }
}

// A listing of one empty folder. The prefixes D, ns0 and lp1 all stand for the namespace DAV:, so
// a reader has to go by namespace and not by prefix to find the properties.
const QByteArray kListing = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<D:multistatus xmlns:D=\"DAV:\" xmlns:ns0=\"DAV:\">\n"
                            "<D:response xmlns:lp1=\"DAV:\">\n<D:href>/sdcard/cues/</D:href>\n"
                            "<D:propstat><D:prop><lp1:resourcetype><D:collection/></lp1:resourcetype>\n"
                            "<lp1:getlastmodified>Tue, 03 Dec 2019 10:15:07 GMT</lp1:getlastmodified>\n"
                            "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>\n"
                            "</D:multistatus>\n";

// A multi-status answer to DELETE, MOVE or COPY whose members have these statuses.
QByteArray MemberStatuses(const QList<QByteArray> &statuses)
{
    // Members are numbered from 0, so {"200 OK", "423 Locked"} describes m0 as done and m1 as
    // left. The length in the header is taken from the finished body and needs no change when a
    // row does.
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\">\n";
    for (qsizetype i = 0; i < statuses.size(); ++i)
        body += "<D:response><D:href>/sdcard/dir/m" + QByteArray::number(i) + "</D:href><D:status>HTTP/1.1 "
            + statuses[i] + "</D:status></D:response>\n";
    body += "</D:multistatus>\n";
    return "HTTP/1.1 207 Multi-Status\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\n\r\n" + body;
}

// The head of a chunked reply, to which rows add their chunks. Chunk sizes are hexadecimal: "1a"
// announces the 26 letters of the alphabet. "10000000000000003" is 2^64 + 3, which would wrap to a
// harmless-looking 3 in 64 bits and must be refused, while "00000000000000000003" really is 3 and
// must be accepted, so counting digits is not enough.
const QByteArray kChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// Expected code 102 stands for a connection closed too early, and is unrelated to the interim HTTP
// status 102 that two pieces send and the client must skip. A body without a stated length is
// complete when the server closes, yet the same close is an error once a length or chunks have
// promised more. With several failed members the first one counts: 200, 423, 403 gives 423. Two
// lengths that agree are accepted, and two that differ are refused.
INSTANTIATE_TEST_SUITE_P(
    Faults, WebDAVReplies,
    testing::Values(
        FaultCase{"MalformedStatusLine", {"GARBAGE REPLY\r\n\r\n"}, true, "GET", "error", MalformedReply, {}},
        FaultCase{"StatusWithoutNumber", {"HTTP/1.1 OK fine\r\n\r\n"}, true, "GET", "error", MalformedReply, {}},
        FaultCase{"ClosedMidBody", {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789"}, true, "GET",
                  "error", 102, {}},
        FaultCase{"ClosedInsideHeaders", {"HTTP/1.1 200 OK\r\nContent-Le"}, true, "GET", "error", 102, {}},
        FaultCase{"BodyWithoutLengthEndsByClosing", {"HTTP/1.1 200 OK\r\n\r\nabc"}, true, "GET", "data", 0, "abc"},
        FaultCase{"Http10BodyEndsByClosing", {"HTTP/1.0 200 OK\r\n\r\n", "ab", "c"}, true, "GET", "data", 0, "abc"},
        FaultCase{"ConnectionCloseBodyEndsByClosing",
                  {"HTTP/1.1 200 OK\r\nConnection: keep-alive, Close\r\n\r\n", "hello"}, true, "GET", "data", 0,
                  "hello"},
        FaultCase{"NoLengthNoBodyIsAnEmptyBody", {"HTTP/1.1 200 OK\r\n\r\n"}, false, "GET", "data", 0, ""},
        FaultCase{"ContinueBeforeTheReply",
                  {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}, false, "GET",
                  "data", 0, "ok"},
        FaultCase{"ProcessingTwiceBeforeTheReply",
                  {"HTTP/1.1 102 Processing\r\n\r\n", "HTTP/1.1 102 Processing\r\nX-Note: still\r\n\r\n",
                   "HTTP/1.1 204 No Content\r\n\r\n"},
                  false, "DELETE", "ack", 2, {}},
        FaultCase{"UnaskedSwitchOfProtocols", {"HTTP/1.1 101 Switching Protocols\r\n\r\n"}, false, "GET", "error",
                  MalformedReply, {}},
        FaultCase{"TwoDifferentLengths",
                  {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 5\r\n\r\nabcde"}, false, "GET",
                  "error", MalformedReply, {}},
        FaultCase{"TwoLengthsInOneLine", {"HTTP/1.1 200 OK\r\nContent-Length: 5, 3\r\n\r\nabcde"}, false, "GET",
                  "error", MalformedReply, {}},
        FaultCase{"TheSameLengthTwice",
                  {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\ncontent-length: 3, 3\r\n\r\nabc"}, false, "GET",
                  "data", 0, "abc"},
        FaultCase{"LengthBeyondTheLimit", {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nabc"}, false,
                  "GET", "error", BodyTooLarge, {}},
        FaultCase{"HeadersSplitAcrossReads",
                  {"HTTP/1.1 200 OK\r\nCont", "ent-Length: 5\r\n", "\r\n", "he", "llo"}, false, "GET", "data", 0,
                  "hello"},
        FaultCase{"BodyLongerThanAnnounced", {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef"}, false, "GET",
                  "data", 0, "abc"},
        FaultCase{"NegativeLength", {"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nabc"}, false, "GET", "error",
                  MalformedReply, {}},
        FaultCase{"ChunkedWithExtension",
                  {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a;x=y\r\nabcdefghijklm",
                   "nopqrstuvwxyz\r\n0\r\n\r\n"},
                  false, "GET", "data", 0, "abcdefghijklmnopqrstuvwxyz"},
        FaultCase{"ChunkedEmptyBody", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"}, false, "GET",
                  "data", 0, ""},
        FaultCase{"ChunkSizeNotHex", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n"}, false,
                  "GET", "error", MalformedReply, {}},
        FaultCase{"ChunkSizeWithTrailingGarbage", {kChunked + "3x\r\nabc\r\n0\r\n\r\n"}, false, "GET", "error",
                  MalformedReply, {}},
        FaultCase{"HugeChunkIsOverTheLimit", {kChunked + "FFFFFFFFFFFF\r\nab"}, true, "GET", "error", BodyTooLarge, {}},
        FaultCase{"ChunkSizeOfInt64Max", {kChunked + "7fffffffffffffff\r\nab"}, false, "GET", "error", MalformedReply,
                  {}},
        FaultCase{"ChunkSizeThatWouldWrap", {kChunked + "10000000000000003\r\nabc\r\n0\r\n\r\n"}, false, "GET",
                  "error", MalformedReply, {}},
        FaultCase{"ChunkSizeWithLeadingZeros", {kChunked + "00000000000000000003\r\nabc\r\n0\r\n\r\n"}, false, "GET",
                  "data", 0, "abc"},
        FaultCase{"ChunkDataNotFollowedByCrLf", {kChunked + "3\r\nabcXY\r\n3\r\ndef\r\n0\r\n\r\n"}, false, "GET",
                  "error", MalformedReply, {}},
        FaultCase{"ChunkEndSplitAcrossReads", {kChunked + "3\r\nabc\r", "\n2\r", "\nde\r\n0\r\n\r\n"}, false, "GET",
                  "data", 0, "abcde"},
        FaultCase{"ChunkedClosedBeforeTheLastChunk", {kChunked + "3\r\nabc\r\n"}, true, "GET", "error",
                  102, {}},
        FaultCase{"DeleteLeavesAMember", {MemberStatuses({"200 OK", "423 Locked", "403 Forbidden"})}, false, "DELETE",
                  "error", 423, {}},
        FaultCase{"MoveLeavesAMember", {MemberStatuses({"507 Insufficient Storage"})}, false, "MOVE", "error", 507, {}},
        FaultCase{"CopyLeavesAMember", {MemberStatuses({"204 No Content", "409 Conflict"})}, true, "COPY", "error", 409,
                  {}},
        FaultCase{"MultiStatusAllDone", {MemberStatuses({"200 OK", "204 No Content"})}, false, "DELETE", "ack",
                  2, {}},
        FaultCase{"MultiStatusMemberWithoutStatus",
                  {"HTTP/1.1 207 Multi-Status\r\nContent-Length: 91\r\n\r\n<D:multistatus xmlns:D=\"DAV:\">"
                   "<D:response><D:href>/x</D:href></D:response></D:multistatus>\n"},
                  false, "DELETE", "error", MalformedReply, {}},
        FaultCase{"MultiStatusThatIsNoXml", {"HTTP/1.1 207 Multi-Status\r\nContent-Length: 5\r\n\r\nhello"}, false,
                  "MOVE", "error", MalformedReply, {}},
        FaultCase{"NoContentDelete", {"HTTP/1.1 204 No Content\r\n\r\n"}, false, "DELETE", "ack", 2, {}},
        FaultCase{"Forbidden", {"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"}, false, "DELETE", "error", 403,
                  {}},
        FaultCase{"Redirect", {"HTTP/1.1 301 Moved\r\nContent-Length: 0\r\n\r\n"}, false, "DELETE", "error", 301, {}},
        FaultCase{"MalformedXml", {"HTTP/1.1 207 Multi\r\nContent-Length: 11\r\n\r\n<D:multista"}, false, "PROPFIND",
                  "error", MalformedReply, {}},
        FaultCase{"NotAMultistatus", {"HTTP/1.1 207 Multi\r\nContent-Length: 7\r\n\r\n<a></a>"}, false, "PROPFIND",
                  "error", MalformedReply, {}},
        FaultCase{"ListingInThreeReads",
                  {"HTTP/1.1 207 Multi-Status\r\nContent-Length: " + QByteArray::number(kListing.size()) + "\r\n\r\n"
                       + kListing.left(50),
                   kListing.mid(50, 100), kListing.mid(150)},
                  false, "PROPFIND", "item", 0, {}},
        FaultCase{"HeaderBlockWithoutEnd", {"HTTP/1.1 200 OK\r\n" + QByteArray(70 * 1024, 'x')}, false, "GET", "error",
                  MalformedReply, {}},
        FaultCase{"NeverAnswers", {}, false, "GET", "error", 110, {}}),
    [](const testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

// A store (PUT) ends in one outcome its caller sees: the acknowledgement, or the error with its code.
struct StoreCase {
    // Names the row in the test's name and, through PrintTo, in failure messages.
    const char *name;
    QList<QByteArray> pieces;
    qsizetype cutAtRequestBytes; // -1: the whole request is read
    const char *kind;
    qint64 code;
};

// Same purpose as the overload for FaultCase: failure messages show the row's name and not its
// bytes.
void PrintTo(const StoreCase &c, std::ostream *os)
{
    *os << c.name;
}

class WebDAVStores : public testing::TestWithParam<StoreCase> {};

// Runs each row twice, since a body from memory and one read from a device take different ways
// into the request but must look the same to the server and to the listener.
TEST_P(WebDAVStores, EndInOneOutcomeAndFreeTheSlot)
{
    const StoreCase &c = GetParam();
    // The same outcomes whether the body is bytes in memory or a local file read as it goes.
    for (const bool fromFile : {false, true}) {
        // Names the round in failure messages, which would otherwise point to the same line for
        // both.
        SCOPED_TRACE(fromFile ? "body from a local file" : "body from bytes");
        RawServer raw;
        raw.pieces = c.pieces;
        // The server leaves the connection open after its reply, so the outcome has to come from
        // the reply itself and not from a close.
        raw.closeAfter = false;
        raw.cutAtRequestBytes = c.cutAtRequestBytes;
        auto device = DeviceAt(raw.Address());
        // No row meets the time-out before the server has the whole request, however slow the machine.
        device->SetWebDAVTimeoutOfNewRequests(60000);
        RecordingListener listener;
        // A connection cut early must find the client still sending.
        const QByteArray data(c.cutAtRequestBytes >= 0 ? 4 * 1024 * 1024 : 6, 'd');
        // Rows that cut the connection send 4,194,304 bytes while the server stops after 65,536,
        // so most of the body is still unsent when the cut comes. The other rows send 6 bytes.
        if (fromFile) {
            auto source = std::make_unique<QBuffer>();
            source->setData(data);
            ASSERT_TRUE(source->open(QIODevice::ReadOnly));
            device->RequestStoreLocalFile("", "f.cfg", std::move(source), data.size(), &listener, 9);
        } else {
            device->RequestStoreFile("", "f.cfg", data, OnExisting::Replace, &listener, 9);
        }
        // Starting with a long time-out and shortening it later fixes the order of events: the
        // request is known to have arrived whole before the time runs out, so the error can only
        // mean a missing answer.
        if (c.code == TimedOut) {
            // The whole request is in and left unanswered: only now is the silence cut short.
            ASSERT_TRUE(waitUntil([&] { return raw.requests.value(0).endsWith("\r\n\r\ndddddd"); }));
            EXPECT_TRUE(listener.calls.isEmpty());
            // Acts on the request already under way, unlike SetWebDAVTimeoutOfNewRequests above,
            // which was called before there was one.
            device->SetWebDAVTimeout(1);
        }
        ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0 && !listener.calls.isEmpty(); }, 60000));
        ASSERT_EQ(listener.calls.size(), 1);
        EXPECT_EQ(listener.calls[0].kind, c.kind);
        EXPECT_EQ(listener.calls[0].code, c.code);
        EXPECT_EQ(listener.calls[0].userData, QVariant(9));
        if (QString(c.kind) == "error") {
            EXPECT_EQ(listener.calls[0].path, "f.cfg");
        }
        // Left out for the row that is cut, whose recorded request stops somewhere in the body and
        // so cannot end with it.
        if (c.cutAtRequestBytes < 0) {
            // What went is the same request either way: its stated length, then its bytes.
            ASSERT_EQ(raw.requests.size(), 1);
            EXPECT_TRUE(raw.requests[0].contains("\r\nContent-Length: 6\r\n")) << raw.requests[0].toStdString();
            EXPECT_TRUE(raw.requests[0].endsWith("\r\n\r\ndddddd")) << raw.requests[0].toStdString();
        }
    }
}

// The refusals with a body, "read-only" and "full", check that the text does not turn an error
// status into something else. The cut row takes its expected code from the socket error for a
// close by the other side, using the same conversion for platform codes instead of a written
// number.
INSTANTIATE_TEST_SUITE_P(
    Puts, WebDAVStores,
    testing::Values(
        StoreCase{"Created", {"HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n"}, -1, "ack", AckStored},
        StoreCase{"Forbidden", {"HTTP/1.1 403 Forbidden\r\nContent-Length: 9\r\n\r\nread-only"}, -1, "error", 403},
        StoreCase{"Conflict", {"HTTP/1.1 409 Conflict\r\nContent-Length: 0\r\n\r\n"}, -1, "error", 409},
        StoreCase{"ServerError", {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\nfull"}, -1, "error",
                  500},
        StoreCase{"ConnectionCutInTheBody", {}, 64 * 1024, "error",
                  platform::SocketErrors::Code(QAbstractSocket::RemoteHostClosedError)},
        StoreCase{"NoAnswerUntilTheTimeOut", {}, -1, "error", TimedOut}),
    [](const testing::TestParamInfo<StoreCase> &info) { return std::string(info.param.name); });

TEST(WebDAVReplies, AChunkedBodyIsDecodedAsItArrivesWhateverTheSplits)
{
    // Chunks of many sizes, cut into reads at places that fall inside sizes, data and line ends.
    QByteArray body, wire = kChunked;
    // Adds chunks until the body has at least 3 MiB. Body and wire grow together, so the expected
    // bytes and their encoded form cannot drift apart.
    for (int i = 0; body.size() < 3 * 1024 * 1024; ++i) {
        // Sizes run from 1 to 90,000 without a simple rhythm: the first three are 1, 7920 and
        // 15,839. The contents depend on the chunk's number too, so chunks put in the wrong order
        // would show.
        QByteArray chunk(1 + (i * 7919) % 90000, Qt::Uninitialized);
        for (qsizetype k = 0; k < chunk.size(); ++k)
            chunk[k] = char((i + k * 13) & 0xff);
        body += chunk;
        // Every third chunk, beginning with the first, has an extension behind its size, which the
        // client must step over without taking it for data.
        wire += QByteArray::number(chunk.size(), 16) + (i % 3 == 0 ? ";ext=1" : "") + "\r\n" + chunk + "\r\n";
    }
    wire += "0\r\n\r\n";
    RawServer raw;
    for (qsizetype at = 0, i = 0; at < wire.size(); ++i) {
        // Large and tiny pieces alternate: 50,000 bytes, then 2, then 259,458, then 4. The tiny
        // ones make it likely that a size or a line end is torn apart between two reads.
        const qsizetype piece = i % 2 ? 1 + i % 5 : 50000 + (i * 104729) % 400000;
        raw.pieces << wire.mid(at, piece);
        at += piece;
    }
    raw.pieceGapMs = 1;
    // With the connection left open, the closing chunk of size 0 is the one sign that the body is
    // complete.
    raw.closeAfter = false;
    auto device = DeviceAt(raw.Address());
    RecordingListener listener;
    device->RequestLoadFile("", "big.bin", &listener, {});
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }, 20000));
    ASSERT_EQ(listener.calls[0].kind, "data");
    EXPECT_EQ(listener.calls[0].data.toByteArray().size(), body.size());
    EXPECT_TRUE(listener.calls[0].data.toByteArray() == body) << "the decoded bytes differ";
}

// Sends a body of known length in three ways. It must arrive whole when many reads or a single
// write bring it, and must be an error when the server closes halfway.
TEST(WebDAVReplies, AStatedLengthBodyIsWholeWhateverTheSplitsAndNoMore)
{
    // Large enough to be read past Qt's buffer into place; the reply is followed by bytes of no reply.
    QByteArray body(6 * 1024 * 1024 + 12345, Qt::Uninitialized);
    // The first term repeats after 256 bytes, so by itself it would miss a shift by 4096. The
    // second grows by 1 every 4093 bytes: offset 0 holds 0 and offset 4096 holds 1, which makes
    // such a shift visible.
    for (qsizetype k = 0; k < body.size(); ++k)
        body[k] = char((k * 31 + k / 4093) & 0xff);
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    struct Case {
        const char *name;
        bool closesEarly; // the server closes after half the body
        bool atOnce;      // the whole reply is sent in one write and the connection closed behind it
    };
    // The last case has the whole reply and the close arrive close together. Bytes already
    // received must still be read then, and the close must not turn a complete body into an error.
    for (const Case c : {Case{"Whole", false, false}, Case{"ClosedHalfway", true, false},
                         Case{"AtOnceThenClosed", false, true}}) {
        SCOPED_TRACE(c.name);
        // Whole replies are followed by 17 bytes that look like the start of another one; the
        // stated length must keep them out of the body. The early close sends 3,151,900 of the
        // 6,303,801 bytes.
        const QByteArray wire = head + (c.closesEarly ? body.left(body.size() / 2) : body + "HTTP/1.1 200 OK\r\n");
        RawServer raw;
        for (qsizetype at = 0, i = 0; at < wire.size(); ++i) {
            // One piece for the whole reply if it goes at once. Otherwise odd turns give 1 to 7
            // bytes and even turns 30,000 or more, so the reads meet both crumbs and large blocks.
            const qsizetype piece = c.atOnce ? wire.size() : i % 2 ? 1 + i % 7 : 30000 + (i * 104729) % 700000;
            raw.pieces << wire.mid(at, piece);
            at += piece;
        }
        raw.pieceGapMs = 1;
        raw.closeAfter = c.closesEarly || c.atOnce;
        auto device = DeviceAt(raw.Address());
        RecordingListener listener;
        device->RequestLoadFile("", "big.bin", &listener, {});
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && device->BusyWebDAVSockets() == 0; }, 20000));
        ASSERT_EQ(listener.calls.size(), 1);
        // Half a body must end as one error. The count of calls above makes sure that the received
        // half is not handed over as data beforehand.
        if (c.closesEarly) {
            EXPECT_EQ(listener.calls[0].kind, "error");
            EXPECT_EQ(listener.calls[0].code, 102);
        } else {
            ASSERT_EQ(listener.calls[0].kind, "data");
            EXPECT_EQ(listener.calls[0].data.toByteArray().size(), body.size());
            EXPECT_TRUE(listener.calls[0].data.toByteArray() == body) << "the bytes differ";
        }
    }
}

// The limit must hold for each way in which a body's end can be marked: a stated length, chunks,
// or the closing of the connection. Each is tried with 10 bytes, which is allowed, and with 11,
// which is not.
TEST(WebDAVReplies, ABodyUpToTheLimitIsDeliveredAndOneByteMoreIsRefused)
{
    struct Case {
        const char *name;
        QList<QByteArray> pieces;
        const char *kind;
    };
    // A stated length shows the excess before any body is read. Chunks and closing give no total
    // beforehand, so the client has to add up as it goes: 6 + 4 and 5 + 5 fit, 6 + 5 and 5 + 6 do
    // not.
    const QList<Case> cases{
        {"LengthAtTheLimit", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789"}, "data"},
        {"LengthOverTheLimit", {"HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n0123456789a"}, "error"},
        {"ChunksAtTheLimit", {kChunked + "6\r\n012345\r\n4\r\n6789\r\n0\r\n\r\n"}, "data"},
        {"ChunksOverTheLimit", {kChunked + "6\r\n012345\r\n", "5\r\n6789a\r\n0\r\n\r\n"}, "error"},
        {"ClosingAtTheLimit", {"HTTP/1.0 200 OK\r\n\r\n01234", "56789"}, "data"},
        {"ClosingOverTheLimit", {"HTTP/1.0 200 OK\r\n\r\n01234", "56789a"}, "error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RawServer raw;
        raw.pieces = c.pieces;
        auto device = DeviceAt(raw.Address());
        RecordingListener listener;
        auto *socket = new QVWebDAVSocket(device.get(), QString());
        // The limit belongs to this socket and must be set before its request starts, which is why
        // the test makes the socket itself instead of asking the device to load the file.
        socket->SetMaxBodyBytes(10);
        socket->GetDataForObjectAtPath("f.bin", QVariant(), &listener, 1);
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
        ASSERT_EQ(listener.calls.size(), 1);
        EXPECT_EQ(listener.calls[0].kind, c.kind);
        if (QString(c.kind) == "data")
            EXPECT_EQ(listener.calls[0].data.toByteArray(), "0123456789");
        else
            EXPECT_EQ(listener.calls[0].code, BodyTooLarge);
    }
}

// The document is cut after 60 bytes, inside the opening multistatus tag, and the rest follows
// later. The reader has to keep the half tag and go on with it.
TEST(WebDAVReplies, AListingDeliversEntriesAfterTheWholeBodyWithUTCDates)
{
    RawServer raw;
    raw.pieces = {"HTTP/1.1 207 Multi-Status\r\nContent-Length: " + QByteArray::number(kListing.size())
                      + "\r\n\r\n" + kListing.left(60),
                  kListing.mid(60)};
    raw.pieceGapMs = 200;
    auto device = DeviceAt(raw.Address());
    RecordingListener listener;
    device->GetDirectoryListingFromPath("", "cues/", &listener, 5);
    ASSERT_TRUE(waitUntil([&] { return raw.requests.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return listener.ListingEnded(); }));
    ASSERT_EQ(listener.calls.size(), 2);
    EXPECT_EQ(listener.calls[0].path, "cues/");
    EXPECT_TRUE(listener.calls[0].isFolder);
    // The listing states no length for the folder; the listener is given 0 for it.
    EXPECT_EQ(listener.calls[0].size, 0);
    // The server's text is "Tue, 03 Dec 2019 10:15:07 GMT". The expected date is built in UTC, so
    // a reader that took the hour for local time would fail wherever the two differ.
    EXPECT_EQ(listener.calls[0].date, QDateTime(QDate(2019, 12, 3), QTime(10, 15, 7), Qt::UTC));
    EXPECT_EQ(listener.calls[1].path, "");
    EXPECT_EQ(listener.calls[1].userData, QVariant(5));
}

// A listing of many members, its body cut into pieces that come apart, is read as it comes: it
// hands over what the whole body gives, once that has come, and one whose bytes turn out to be no
// listing further on hands over nothing of what came before.
TEST(WebDAVReplies, AListingReadAsItComesHandsOverOnlyAWholeDocument)
{
    QByteArray listing = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\">\n";
    constexpr int kMembers = 300;
    // Member n is called n.cue and has n bytes, so a lost, repeated or swapped member shows in
    // both the path and the size.
    for (int n = 1; n <= kMembers; ++n)
        listing += "<D:response xmlns:lp1=\"DAV:\"><D:href>/sdcard/cues/" + QByteArray::number(n)
            + ".cue</D:href><D:propstat><D:prop><lp1:getcontentlength>" + QByteArray::number(n)
            + "</lp1:getcontentlength><lp1:resourcetype/></D:prop><D:status>HTTP/1.1 200 OK</D:status>"
              "</D:propstat></D:response>\n";
    const QByteArray whole = listing + "</D:multistatus>\n";
    // Differs from the good document only in its last line, which opens a response and does not
    // close it. The 300 members before it are faultless, so a reader that passed them on at once
    // would be caught.
    const QByteArray broken = listing + "<D:response></D:multistatus>\n";
    for (const bool faulty : {false, true}) {
        SCOPED_TRACE(faulty ? "no listing at its end" : "a listing");
        const QByteArray body = faulty ? broken : whole;
        RawServer raw;
        raw.pieces << "HTTP/1.1 207 Multi-Status\r\nTransfer-Encoding: chunked\r\n\r\n";
        for (qsizetype at = 0, i = 0; at < body.size(); ++i) {
            // Piece sizes vary from 1 to 4000 bytes, beginning with 1, 3920 and 3839, so cuts fall
            // inside tags and numbers. mid() may return less at the end, hence the step by the
            // piece's real size.
            const QByteArray piece = body.mid(at, 1 + (i * 7919) % 4000);
            raw.pieces << QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
            at += piece.size();
        }
        raw.pieces << "0\r\n\r\n";
        raw.pieceGapMs = 1;
        auto device = DeviceAt(raw.Address());
        RecordingListener listener;
        device->GetDirectoryListingFromPath("", "cues/", &listener, 5);
        // ListingEnded has to be true after an error as well as after an end item, or the faulty
        // round would wait here until it failed.
        ASSERT_TRUE(waitUntil([&] { return listener.ListingEnded() && device->BusyWebDAVSockets() == 0; }, 20000));
        if (faulty) {
            ASSERT_EQ(listener.calls.size(), 1) << "nothing of the members that came before";
            EXPECT_EQ(listener.calls[0].kind, "error");
            EXPECT_EQ(listener.calls[0].code, MalformedReply);
            continue;
        }
        // One call for each of the 300 members and one for the end. The members come in document
        // order, so member n is found at index n - 1.
        ASSERT_EQ(listener.calls.size(), kMembers + 1);
        for (int n = 1; n <= kMembers; ++n) {
            EXPECT_EQ(listener.calls[n - 1].path, QStringLiteral("cues/%1.cue").arg(n));
            EXPECT_EQ(listener.calls[n - 1].size, n);
        }
        EXPECT_EQ(listener.calls.last().path, QString());
        EXPECT_EQ(listener.calls.last().userData, QVariant(5));
    }
}

// A connection the system refuses at once (a device on no network of this computer: nothing is sent)
// is told to the listener from the event loop, after the call that asked.
TEST(WebDAVFailures, AConnectionThatFailsAtOnceIsToldAfterTheCall)
{
    // The address lies in a block reserved for documentation, so no real device should answer at
    // it.
    auto device = DeviceAt(QStringLiteral("192.0.2.77"));
    RecordingListener listener;
    device->GetDirectoryListingFromPath("", "cues/", &listener, 1);
    device->RequestLoadFile("", "f.cfg", &listener, 2);
    // No event loop has run since the requests were made, so a call recorded here could only have
    // come from inside them. Callers may depend on that, for instance by finishing their own
    // set-up after asking.
    EXPECT_TRUE(listener.calls.isEmpty()) << "nothing is heard inside the request call";
    // Both requests must fail and give back their slots. Their order is not fixed by this test, so
    // the checks below look at the kind of each call and not at its user data.
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 2 && device->BusyWebDAVSockets() == 0; }));
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[1].kind, "error");
}

// A finished connection closes: once the next request has gone, or shortly when none follows, also
// with a server that would keep it open.
TEST(WebDAVFailures, AFinishedConnectionIsClosedByTheProgram)
{
    RawServer raw;
    raw.pieces = {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"};
    // The server will not close by itself, so a connection that ends was ended by the device.
    raw.closeAfter = false;
    auto device = DeviceAt(raw.Address());
    RecordingListener listener;
    // Accepted sockets are children of the QTcpServer, which is how they are found here. One that
    // has closed may remain a child for a while, so the state is what counts, not the number of
    // objects.
    const auto open = [&] {
        int count = 0;
        for (const QTcpSocket *socket : raw.server.findChildren<QTcpSocket *>())
            count += socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return count;
    };
    device->RequestLoadFile("", "one", &listener, 1);
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 1; }));
    // Sent after the first outcome, when the first connection is finished but may still be open.
    // Both ways of closing are met: the first connection has a request after it, the second has
    // none.
    device->RequestLoadFile("", "two", &listener, 2);
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 2 && raw.requests.size() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return open() == 0; })) << open() << " connections left open";
    EXPECT_EQ(listener.calls[0].data.toByteArray(), "ok");
    EXPECT_EQ(listener.calls[1].data.toByteArray(), "ok");
}

TEST(WebDAVFailures, ARefusedConnectionIsReportedAndFreesTheSlot)
{
    // Port 0 lets the system pick a free port. The probe closes at the end of the inner block,
    // which leaves a port number where nothing listens, so the connection is refused quickly.
    // Without the block the probe would still accept it.
    quint16 port;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    auto device = DeviceAt(QStringLiteral("127.0.0.1:%1").arg(port));
    RecordingListener listener;
    device->RequestCopyFile("", "a", "b", OnExisting::Refuse, &listener, {});
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && device->BusyWebDAVSockets() == 0; }));
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, 102);
    EXPECT_EQ(listener.calls[0].path, "a,b") << "a failed copy is reported with both paths";
}

// Fills every slot of the pool and adds one request more, to show that a time-out gives its slot
// to the request that waits.
TEST(WebDAVFailures, AServerThatNeverAnswersTimesOutAndTheSlotComesBack)
{
    RawServer raw;
    raw.answer = false;
    auto device = DeviceAt(raw.Address());
    // Short, because the test has to sit through it twice: once for the requests that fill the
    // pool and once for the one that waits behind them.
    device->SetWebDAVTimeoutOfNewRequests(150);
    RecordingListener listener;
    // Each request carries its number as user data, from 0 up, which is how the last outcome can
    // be recognised further down as that of the waiting request.
    for (int i = 0; i < Brevant::kPoolSize; ++i)
        device->RequestLoadFile("", QString::number(i), &listener, i);
    // Every connection is busy: the ninth waits for one, then times out as the others did.
    device->RequestLoadFile("", "ninth", &listener, 8);
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 9 && device->BusyWebDAVSockets() == 0; }));
    for (const auto &c : listener.calls) {
        EXPECT_EQ(c.kind, "error");
        EXPECT_EQ(c.code, 110);
    }
    EXPECT_EQ(listener.calls.last().userData, QVariant(8)) << "the request that waited ended last";
    // Shows that the waiting request was really sent and did not merely expire in the queue. The
    // server may read it a little after the client has given up, so this is waited for.
    EXPECT_TRUE(waitUntil([&] { return raw.requests.size() == 9; })) << "the waiting request went";
}

// The listener goes right after the request, before an event loop has run. The request still goes
// out and its slot comes back; an outcome delivered through the old pointer would touch freed
// memory.
TEST(WebDAVFailures, AListenerDestroyedBeforeTheReplyHearsNothing)
{
    RawServer raw;
    raw.pieces = {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n", "ok"};
    auto device = DeviceAt(raw.Address());
    auto listener = std::make_unique<RecordingListener>();
    device->RequestLoadFile("", "x", listener.get(), {});
    listener.reset();
    ASSERT_TRUE(waitUntil([&] { return raw.requests.size() == 1 && device->BusyWebDAVSockets() == 0; }));
}

// Destroys the device while a request is known to be with a server that will not answer, so that
// the request is still open at that moment.
TEST(WebDAVFailures, ADeviceDestroyedWithRequestsInFlightLeavesNothingBehind)
{
    RawServer raw;
    raw.answer = false;
    auto device = DeviceAt(raw.Address());
    RecordingListener listener;
    device->RequestLoadFile("", "x", &listener, {});
    ASSERT_TRUE(waitUntil([&] { return raw.requests.size() == 1; }));
    device.reset();
    // Objects given to deleteLater wait for the event loop; this deletes them now. Together with
    // the wait for posted calls it lets late work surface while the listener is still there to
    // record it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(PostedCallsDone());
    // Not even an error may arrive: destroying the device ends its requests in silence.
    EXPECT_TRUE(listener.calls.isEmpty());
}

} // namespace
