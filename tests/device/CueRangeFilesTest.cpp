/*
 * Loads and stores cue files in a temporary show through OfflineProject and checks the bytes on
 * disk, the replies and how much was read or written. The fixture hooks CountingIO into the
 * project, so a test can see the offsets and sizes of its range writes or make them fail partway.
 * Replies come later through the listener, so the helpers clear it, start the request and wait
 * before anything is checked. One test loads the same file from a local WebDAV server as well and
 * expects both ways to give the same record.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>
#include <unistd.h>

#include "FileBytes.h"
#include "FilesRequests.h"
#include "RecordingListener.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/OfflineProject.h"
#include "device/ShowWrite.h"
#include "model/CueResource.h"

// A cue's file is loaded and stored by its range: an offline project must read and write the same
// bytes a controller does, without reading or rewriting the recording behind them.

namespace cue_range_files {
namespace {

void Write(const QString &path, const QByteArray &data)
{
    // Any earlier contents are replaced, so a loop can give each case a fresh file. A failed
    // ASSERT leaves only this function; the calling test goes on.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

void PutLE(QByteArray &bytes, qsizetype at, quint64 value, int size)
{
    // The low byte comes first: 400 in four bytes becomes 90 01 00 00. The range written must lie
    // within the array.
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// The bytes this process has read from files and sockets so far, as the system counts them; -1 when
// the system does not say.
qint64 BytesReadByProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // rchar counts what read calls returned, even when it came from the cache, so reading a whole
    // file shows up here without any disk access.
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// Bytes nobody would write by chance.
QByteArray Pattern(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // i * 7 alone repeats every 256 bytes; i / 251 shifts it from block to block, so data written
    // at a wrong offset does not pass for the right data. Different seeds keep the old contents
    // apart from the new record.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251 + seed) & 0xff);
    return bytes;
}

// A "C1" record of 16 channels, written byte by byte: a stream cue ("Walk in", one rule, 400/40 s)
// with its recording from byte 4096, or a cue with levels.
QByteArray CueFile(bool stream, qsizetype streamBytes)
{
    QByteArray header(64, '\0');
    header[0] = 'C';
    header[1] = '1';
    header[2] = char(stream ? 1 : 0);
    // The value is the bit pattern of a 32-bit float: exponent 128 gives a factor of 2 and the
    // fraction is 1.25, which makes 2.5.
    PutLE(header, 4, 0x40200000, 4); // fade up 2.5 s
    PutLE(header, 24, 0xffffffff, 4); // no link
    PutLE(header, 32, 400, 4);
    header[44] = 1; // loop
    header[61] = 1;
    PutLE(header, 62, 16, 2);
    QByteArray file = header + QByteArray("\xff\x0f", 2);
    if (!stream)
        file += QByteArray("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0\x00\x00\x00\x00", 16);
    // The length is given because the text holds zero bytes; without it the array would end after
    // the name and lose the rule.
    file += QByteArray("Walk in\0\0T:GO 2\0", 16);
    if (stream) {
        // The 82 bytes so far are filled up with zeros so that the recording starts at byte 4096
        // exactly.
        file += QByteArray(4096 - file.size(), '\0');
        file += Pattern(streamBytes, 3);
    }
    return file;
}

std::shared_ptr<CueResource> EmptyCue(int64_t id)
{
    auto cue = std::make_shared<CueResource>(id);
    // The directory is relative to the show folder. With ID 150 the cue's file is cues/1.50.cue.
    cue->directory = QStringLiteral("cues/");
    return cue;
}

// A ranged show object whose record is whatever the test puts in it.
class RangedObject : public Resource {
public:
    // Inside this class Range means the member function below, so the type has to be written as
    // ::Range.
    RangedObject(int64_t id, ::Range range) : Resource(id), mRange(range) { directory = QStringLiteral("cues/"); }
    QString FileExtension() const override { return QStringLiteral(".cue"); }
    std::optional<::Range> Range() const override { return mRange; }
    QByteArray StringValue() const override { return record; }
    void StringValue(const QByteArray &bytes) override { record = bytes; }
    QByteArray record;

private:
    ::Range mRange;
};

// Counts what passes through the project's range reads and writes; a write may be made to fail
// after a given number of its bytes reached the file.
struct CountingIO {
    qint64 bytesRead = 0;
    QList<std::pair<qint64, qint64>> writes; // offset, bytes written
    qint64 failAfter = -1;                   // bytes that still go through before writes fail

    // The functions keep a pointer to this object, so it must stay in place and outlive the
    // project that uses them.
    OfflineProject::RangeIO Make()
    {
        OfflineProject::RangeIO io;
        io.read = [this](int fd, char *to, qint64 count, qint64 offset) {
            const qint64 n = ::pread(fd, to, size_t(count), off_t(offset));
            if (n > 0)
                bytesRead += n;
            return n;
        };
        io.write = [this](int fd, const char *from, qint64 count, qint64 offset) -> qint64 {
            if (failAfter == 0)
                return -1;
            // The write that reaches the limit is cut short and returns the smaller count, as a
            // real write may. With 12288 left, a write of 24576 bytes stores 12288, and the next
            // one returns -1.
            if (failAfter > 0)
                count = qMin(count, failAfter);
            const qint64 n = ::pwrite(fd, from, size_t(count), off_t(offset));
            if (n > 0) {
                writes.append({offset, n});
                if (failAfter > 0)
                    failAfter -= n;
            }
            return n;
        };
        return io;
    }
};

class CueRangeFiles : public testing::Test {
protected:
    void SetUp() override
    {
        show = dir.path() + "/Demo/";
        QDir().mkpath(show + "cues");
        project.SetRangeIO(io.Make());
    }
    // The object as the project loads it.
    bool LoadOffline(const std::shared_ptr<Resource> &object)
    {
        listener.calls.clear();
        project.LoadResource(show, object, &listener, 1);
        // The order matters: calls[0] exists only once the wait has succeeded. A timeout and an
        // error reply both give false.
        return waitUntil([&] { return !listener.calls.isEmpty(); }) && listener.calls[0].kind == "data";
    }
    // Stores the object and waits for the project's one reply.
    void Store(const std::shared_ptr<Resource> &object, int userData)
    {
        listener.calls.clear();
        project.StoreResource(show, object, object->Path(), OnExisting::Replace, &listener, userData);
        ASSERT_TRUE(listener.calls.isEmpty()) << "answered inside the call";
        // Waiting for PendingReplies to reach 0 as well lets a second, unwanted reply arrive
        // before the caller checks that there was just one.
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && project.PendingReplies() == 0; }));
    }
    // The same through the object's write, the way a page stores it: a renumbered one moves.
    void StoreThrough(const ShowWrite &write, int userData)
    {
        listener.calls.clear();
        // This local object must live until the wait below is over, as the write is sent through
        // it.
        FilesRequests requests(project, show);
        write.Send(&requests, ReplyTo(write, &listener, userData));
        ASSERT_TRUE(listener.calls.isEmpty()) << "answered inside the call";
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && project.PendingReplies() == 0; }));
    }
    QTemporaryDir dir;
    QString show;
    // Members are destroyed in reverse order, so io, declared before project, is still there while
    // the project shuts down.
    CountingIO io;
    OfflineProject project;
    RecordingListener listener;
};

TEST_F(CueRangeFiles, OfflineACueIsReadByItsRangeAndMatchesTheControllersRecord)
{
    WebDAVServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    Brevant device(DeviceIdentity::AddedByAddress(server.Address()));

    struct Case {
        const char *what;
        QByteArray file;
        bool partial; // the record holds only part of the file: such a cue may not be copied
    };
    // A cue counts as partly loaded only if its file goes on past the range. With 1000 bytes
    // recorded the file has 5096 bytes and with levels 98, so both are held whole.
    const Case cases[] = {
        {"a stream cue with 8 MiB recorded", CueFile(true, 8 * 1024 * 1024), true},
        {"a stream cue shorter than its range", CueFile(true, 1000), false},
        {"a cue with levels", CueFile(false, 0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Write(show + "cues/1.50.cue", c.file);
        server.WriteFile("shows/Demo/cues/1.50.cue", c.file);
        io.bytesRead = 0;

        auto offline = EmptyCue(150);
        // The two readings enclose just the offline load; the traffic of the online load comes
        // later and would otherwise be counted too.
        const qint64 before = BytesReadByProcess();
        ASSERT_TRUE(LoadOffline(offline));
        const qint64 after = BytesReadByProcess();
        // Proves that the load went through the hook; without this, the upper limit would also
        // pass with nothing counted.
        EXPECT_GT(io.bytesRead, 0);
        EXPECT_LE(io.bytesRead, CueResource::kRangeLength);
        // If the system gives no count, both readings are -1 and their difference of 0 would pass
        // the next check, so the test stops here.
        ASSERT_GE(before, 0);
        // The limit leaves room for other reads in the process yet lies far below the 8 MiB of the
        // first case.
        EXPECT_LT(after - before, 1024 * 1024) << "the file is not read whole";

        auto online = EmptyCue(150);
        RecordingListener heard;
        device.RequestLoadResource("shows/Demo/", online, &heard, 2);
        ASSERT_TRUE(waitUntil([&] { return !heard.calls.isEmpty() && device.BusyWebDAVSockets() == 0; }));
        ASSERT_EQ(heard.calls[0].kind, "data");

        const QByteArray expected = c.file.left(CueResource::kRangeLength);
        EXPECT_EQ(online->StringValue(), expected);
        EXPECT_EQ(offline->StringValue(), expected);
        EXPECT_EQ(offline->name, "Walk in");
        EXPECT_EQ(offline->rules, QStringList{"T:GO 2"});
        EXPECT_EQ(offline->streamData, online->streamData);
        EXPECT_EQ(offline->PartiallyLoaded(), c.partial);
        EXPECT_EQ(online->PartiallyLoaded(), c.partial);
    }
}

TEST_F(CueRangeFiles, ARangeOverTheEndOfTheFileReadsWhatIsThereAndOneAfterItReadsEmpty)
{
    Write(show + "cues/2.cue", "0123456789");
    // A range is a start and a length: from byte 4 of 10, six bytes are left of the 100 asked for.
    auto inside = std::make_shared<RangedObject>(2, ::Range(4, 100));
    ASSERT_TRUE(LoadOffline(inside));
    EXPECT_EQ(inside->record, "456789");
    auto beyond = std::make_shared<RangedObject>(2, ::Range(50, 100));
    // The old text shows that an empty result is really handed to the object and not skipped.
    beyond->record = "stale";
    ASSERT_TRUE(LoadOffline(beyond)) << "a file shorter than the range holds none of it: no failure";
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(beyond->record, "");
}

TEST_F(CueRangeFiles, AStoreWritesTheRecordAtItsOffsetInPlaceAndLeavesTheRestOfTheFile)
{
    const QByteArray old = Pattern(2 * 1024 * 1024, 11);
    struct Case {
        const char *what;
        ::Range range;
        QByteArray record;
    };
    // The short record has 15 bytes. From byte 15 on, the old contents must stay, neither cut off
    // nor filled with zeros.
    const Case cases[] = {
        {"a whole range at the start", ::Range(0, 24576), Pattern(24576, 99)},
        {"a record shorter than its range", ::Range(0, 24576), QByteArray("C1 short record")},
        {"a range inside the file", ::Range(4096, 300), Pattern(300, 42)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Write(show + "cues/3.cue", old);
        io.writes.clear();
        auto object = std::make_shared<RangedObject>(3, c.range);
        object->record = c.record;
        Store(object, 7);
        ASSERT_EQ(listener.calls.size(), 1);
        EXPECT_EQ(listener.calls[0].kind, "ack");
        EXPECT_EQ(listener.calls[0].path, "cues/3.cue");

        QByteArray expected = old;
        std::memcpy(expected.data() + c.range.StartPos, c.record.constData(), size_t(c.record.size()));
        const QByteArray stored = FileBytes(show + "cues/3.cue");
        EXPECT_EQ(stored.size(), old.size());
        // Compared inside EXPECT_TRUE so that a failure does not print 2 MiB of data.
        EXPECT_TRUE(stored == expected);
        qint64 written = 0;
        // Each write must lie within the record's place, and together they must add up to its
        // size, so rewriting a part twice fails as well.
        for (const auto &[offset, count] : io.writes) {
            EXPECT_GE(offset, c.range.StartPos);
            EXPECT_LE(offset + count, c.range.StartPos + c.record.size());
            written += count;
        }
        EXPECT_EQ(written, c.record.size()) << "only the record's bytes are written";
    }
}

TEST_F(CueRangeFiles, ARecordPastTheEndOfALongFileLengthensIt)
{
    const QByteArray old = Pattern(300 * 1024, 5);
    Write(show + "cues/4.cue", old);
    // The first 10 bytes overwrite the end of the file and the other 20 lengthen it, from 307200
    // to 307220 bytes.
    auto object = std::make_shared<RangedObject>(4, ::Range(old.size() - 10, 30));
    object->record = Pattern(30, 77);
    Store(object, 1);
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_TRUE(FileBytes(show + "cues/4.cue") == old.left(old.size() - 10) + object->record);
}

TEST_F(CueRangeFiles, AWriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    const QByteArray old = Pattern(2 * 1024 * 1024, 21);
    struct Case {
        const char *what;
        ::Range range;
        qsizetype recordSize;
    };
    // In the second case the record would lengthen the file by 24476 bytes, so undoing it means
    // restoring the length as well as the last 100 bytes.
    const Case cases[] = {
        {"inside the file", ::Range(0, 24576), 24576},
        {"past the end of the file", ::Range(old.size() - 100, 24576), 24576},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Write(show + "cues/5.cue", old);
        // Half the record goes through. After that failAfter stays at 0 and this hook refuses
        // everything, so the old contents cannot be brought back through the same write function.
        io.failAfter = c.recordSize / 2;
        io.writes.clear();
        auto object = std::make_shared<RangedObject>(5, c.range);
        object->record = Pattern(c.recordSize, 1);
        Store(object, 3);
        ASSERT_EQ(listener.calls.size(), 1);
        EXPECT_EQ(listener.calls[0].kind, "error");
        EXPECT_EQ(listener.calls[0].code, DeviceCodes::Forbidden);
        EXPECT_FALSE(io.writes.isEmpty()) << "the failure came after part of the record reached the file";
        const QByteArray after = FileBytes(show + "cues/5.cue");
        EXPECT_EQ(after.size(), old.size());
        EXPECT_TRUE(after == old);
    }
}

TEST_F(CueRangeFiles, ARenumberedCueWhoseStoreFailsPutsBothFilesBack)
{
    const QByteArray old = Pattern(2 * 1024 * 1024, 8);
    const QByteArray taken = "the file already under the new number";
    Write(show + "cues/6.cue", old);
    Write(show + "cues/7.cue", taken);
    auto object = std::make_shared<RangedObject>(6, ::Range(0, 24576));
    object->record = Pattern(24576, 2);
    object->newResID = 7;
    // The user agreed to replace cue 7.
    const ShowWrite agreed = ShowWrite::StoreResource(object).OnTaken(ShowWrite::Taken::Replace);
    // The failure comes after 1000 of 24576 bytes, while both cue 6 and the file it is to replace
    // are at stake.
    io.failAfter = 1000;
    StoreThrough(agreed, 4);
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "error");
    // The object keeps its old number and its wish for the new one, so the same write can be sent
    // again below.
    EXPECT_EQ(object->resID, 6);
    EXPECT_EQ(object->newResID, 7);
    EXPECT_TRUE(FileBytes(show + "cues/6.cue") == old);
    EXPECT_EQ(FileBytes(show + "cues/7.cue"), taken);
    // Hidden files are listed too, since a leftover working copy might have a name that starts
    // with a dot.
    EXPECT_EQ(QDir(show + "cues").entryList(QDir::Files | QDir::Hidden).size(), 2) << "nothing is left beside them";

    // Once writes work again the cue moves, keeps its recording and replaces the other file.
    io.failAfter = -1;
    StoreThrough(agreed, 5);
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].path, "cues/7.cue") << "acknowledged at its new path, as on a controller";
    EXPECT_FALSE(QFile::exists(show + "cues/6.cue"));
    // The first 24576 bytes are the new record and the rest is cue 6's old recording; nothing of
    // the replaced file remains.
    EXPECT_TRUE(FileBytes(show + "cues/7.cue") == object->record + old.mid(24576));
    EXPECT_EQ(QDir(show + "cues").entryList(QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace
} // namespace cue_range_files
