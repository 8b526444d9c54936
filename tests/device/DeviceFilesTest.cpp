#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "RecordingListener.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "device/Brevant.h"
#include "device/BrevantExceptions.h"
#include "model/Resource.h"

namespace {

// A show object whose record is whatever the test puts in it; with a range it is written and read
// by that range, as cues are.
class TestObject : public Resource {
public:
    explicit TestObject(int64_t id, std::optional<::Range> range = std::nullopt) : Resource(id), mRange(range)
    {
        directory = QStringLiteral("macros/");
    }
    QString FileExtension() const override { return QStringLiteral(".mac"); }
    std::optional<::Range> Range() const override { return mRange; }
    QByteArray StringValue() const override { return record; }
    void StringValue(const QByteArray &bytes) override { record = bytes; }
    QByteArray record;

private:
    std::optional<::Range> mRange;
};

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class OfflineProject : public testing::Test {
protected:
    void SetUp() override
    {
        show = dir.path() + "/Demo/";
        QDir().mkpath(show);
    }
    QTemporaryDir dir;
    QString show;
    Brevant project; // no address: an offline project
    RecordingListener listener;
};

TEST_F(OfflineProject, ListsAFolderInsideTheCallEndingWithAnEmptyPath)
{
    EXPECT_TRUE(project.GetDirectoryListingFromPath(show, "cues/", &listener, 1));
    ASSERT_EQ(listener.calls.size(), 2) << "a missing folder gives its own entry and the end";
    QDir().mkpath(show + "cues/sub");
    Write(show + "cues/1.cue", "abc");
    listener.calls.clear();
    EXPECT_TRUE(project.GetDirectoryListingFromPath(show, "cues/", &listener, 1));
    ASSERT_EQ(listener.calls.size(), 4);
    EXPECT_EQ(listener.calls[0].path, "cues/");
    EXPECT_TRUE(listener.calls[0].isFolder);
    EXPECT_FALSE(listener.calls[0].date.isValid());
    QMap<QString, RecordingListener::Call> byPath;
    for (const auto &c : listener.calls)
        byPath[c.path] = c;
    EXPECT_EQ(byPath["cues/1.cue"].size, 3);
    EXPECT_FALSE(byPath["cues/1.cue"].isFolder);
    EXPECT_TRUE(byPath["cues/1.cue"].date.isValid());
    EXPECT_TRUE(byPath["cues/sub/"].isFolder);
    EXPECT_EQ(listener.calls.last().path, "");
    EXPECT_FALSE(listener.calls.last().isFolder);
}

TEST_F(OfflineProject, AListingOfAShowFolderThatIsGoneClosesTheWindow)
{
    QDir(show).removeRecursively();
    EXPECT_THROW(project.GetDirectoryListingFromPath(show, "cues/", &listener, {}),
                 BrevantExceptions::CloseEditorWindow);
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
              "This window must close because the show file is no longer available.");
}

TEST_F(OfflineProject, LoadsAndStoresInsideTheCall)
{
    EXPECT_TRUE(project.RequestLoadFile(show, "show.cfg", &listener, 2));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, 404);
    EXPECT_EQ(listener.calls[0].path, "show.cfg");

    Write(show + "show.cfg", "a much longer old configuration");
    listener.calls.clear();
    EXPECT_TRUE(project.RequestStoreFile(show, "show.cfg", "short", &listener, 3));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].code, 4);
    EXPECT_EQ(Read(show + "show.cfg"), "short") << "the whole file is replaced";

    listener.calls.clear();
    EXPECT_TRUE(project.RequestLoadFile(show, "show.cfg", &listener, 4));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].data.toByteArray(), "short");

    listener.calls.clear();
    EXPECT_TRUE(project.RequestStoreFile(show, "missing/x.cfg", "x", &listener, 5));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "error") << "a store into a missing folder is reported";
    EXPECT_EQ(listener.calls[0].code, 409);
}

TEST_F(OfflineProject, CreatesCopiesAndMovesInsideTheCall)
{
    EXPECT_TRUE(project.RequestCreateDirectory(show, "stations/1/", &listener, {}));
    EXPECT_TRUE(QFileInfo(show + "stations/1").isDir());
    Write(show + "a.mac", "A");
    EXPECT_TRUE(project.RequestCopyFile(show, "a.mac", "b.mac", &listener, {}));
    EXPECT_TRUE(project.RequestMoveFile(show, "b.mac", "c.mac", &listener, {}));
    EXPECT_FALSE(project.RequestMoveFile(show, "none.mac", "d.mac", &listener, {}));
    EXPECT_FALSE(project.RequestCopyFile(show, "none.mac", "d.mac", &listener, {}));
    ASSERT_EQ(listener.calls.size(), 3);
    EXPECT_EQ(listener.calls[0].code, 1);
    EXPECT_EQ(listener.calls[1].code, 5);
    EXPECT_EQ(listener.calls[1].path, "a.mac,b.mac");
    EXPECT_EQ(listener.calls[2].code, 3);
    EXPECT_EQ(listener.calls[2].path, "b.mac,c.mac");
    EXPECT_EQ(Read(show + "c.mac"), "A");
    EXPECT_FALSE(QFile::exists(show + "b.mac"));
}

TEST_F(OfflineProject, DeletesAreAcknowledgedLaterInTheOrderOfTheRequests)
{
    Write(show + "1.mac", "1");
    QDir().mkpath(show + "folder/deep");
    Write(show + "folder/deep/x", "x");
    EXPECT_TRUE(project.RequestDeletePath(show, "1.mac", &listener, 1));
    EXPECT_TRUE(listener.calls.isEmpty()) << "a delete is acknowledged after the call";
    EXPECT_FALSE(QFile::exists(show + "1.mac"));
    EXPECT_TRUE(project.RequestDeletePath(show, "folder/", &listener, 2));
    ASSERT_EQ(listener.calls.size(), 1) << "the pending one goes first";
    EXPECT_EQ(listener.calls[0].userData, QVariant(1));
    EXPECT_TRUE(project.RequestStoreFile(show, "s.cfg", "s", &listener, 3));
    ASSERT_EQ(listener.calls.size(), 2);
    EXPECT_EQ(listener.calls[1].userData, QVariant(3)) << "a store is acknowledged at once, before the pending delete";
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 3; }));
    EXPECT_EQ(listener.calls[2].code, 2);
    EXPECT_EQ(listener.calls[2].path, "folder/");
    EXPECT_FALSE(QFileInfo::exists(show + "folder"));
}

TEST_F(OfflineProject, ADeleteThatFailsIsReportedNotAcknowledged)
{
    // Nothing, not even root, can delete a file of the kernel's own.
    EXPECT_TRUE(project.RequestDeletePath("/proc/self/", "status", &listener, 7));
    ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, 403);
    EXPECT_EQ(listener.calls[0].path, "status");
}

TEST_F(OfflineProject, StoresShowObjectsWholeRenumberedOrByRange)
{
    Write(show + "macros/3.mac", "an old and longer record");
    auto macro = std::make_shared<TestObject>(3);
    macro->record = "new";
    EXPECT_TRUE(project.RequestStoreResource(show, macro, &listener, 1));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].path, "macros/3.mac");
    EXPECT_EQ(Read(show + "macros/3.mac"), "new");

    macro->newResID = 4;
    listener.calls.clear();
    EXPECT_TRUE(project.RequestStoreResource(show, macro, &listener, 2));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].code, 4);
    EXPECT_EQ(listener.calls[0].path, "macros/3.mac,macros/4.mac");
    EXPECT_EQ(macro->resID, 4);
    EXPECT_EQ(macro->newResID, -1);
    EXPECT_FALSE(QFile::exists(show + "macros/3.mac"));
    EXPECT_EQ(Read(show + "macros/4.mac"), "new");

    // Renumbering to its own number keeps its only file.
    macro->newResID = 4;
    listener.calls.clear();
    EXPECT_TRUE(project.RequestStoreResource(show, macro, &listener, 3));
    EXPECT_EQ(Read(show + "macros/4.mac"), "new");
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].path, "macros/4.mac");

    // A ranged object writes its range only: the bytes after it stay, also when it is renumbered.
    Write(show + "macros/8.mac", "0123456789tail");
    auto cue = std::make_shared<TestObject>(8, ::Range(0, 10));
    cue->record = "ABCDEFGHIJ";
    EXPECT_TRUE(project.RequestStoreResource(show, cue, &listener, 4));
    EXPECT_EQ(Read(show + "macros/8.mac"), "ABCDEFGHIJtail");
    cue->newResID = 9;
    cue->record = "abcdefghij";
    EXPECT_TRUE(project.RequestStoreResource(show, cue, &listener, 5));
    EXPECT_EQ(Read(show + "macros/9.mac"), "abcdefghijtail");
    EXPECT_FALSE(QFile::exists(show + "macros/8.mac"));
}

TEST_F(OfflineProject, LoadsAShowObjectAfterTheCallReturns)
{
    auto missing = std::make_shared<TestObject>(1);
    EXPECT_FALSE(project.RequestLoadResource(show, missing, &listener, 1));
    Write(show + "macros/2.mac", "0123456789tail");
    auto cue = std::make_shared<TestObject>(2, ::Range(0, 10));
    EXPECT_TRUE(project.RequestLoadResource(show, cue, &listener, 2));
    EXPECT_TRUE(listener.calls.isEmpty());
    EXPECT_EQ(cue->record, "0123456789tail") << "offline a ranged object is read whole";
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 1; }));
    EXPECT_EQ(listener.calls[0].data.value<std::shared_ptr<Resource>>(), cue);
    EXPECT_EQ(listener.calls[0].userData, QVariant(2));
}

class ShowObjectsOnAController : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        device.ipAddress = server.Address();
        device.isRemote = true;
        device.model = -1;
        server.MakeFolder("shows/Demo/macros");
    }
    bool Settled(qsizetype calls)
    {
        return waitUntil([&] { return listener.calls.size() >= calls && device.BusyWebDAVSockets() == 0; });
    }
    WebDAVServer server;
    Brevant device;
    RecordingListener listener;
    const QString show = "shows/Demo/";
};

TEST_F(ShowObjectsOnAController, ARenumberedObjectIsStoredBeforeItsOldFileGoes)
{
    server.WriteFile("shows/Demo/macros/3.mac", "old");
    auto macro = std::make_shared<TestObject>(3);
    macro->record = "new";
    macro->newResID = 5;
    ASSERT_TRUE(device.RequestStoreResource(show, macro, &listener, 1));
    ASSERT_TRUE(Settled(2));
    ASSERT_EQ(listener.calls.size(), 2);
    EXPECT_EQ(listener.calls[0].code, 4);
    EXPECT_EQ(listener.calls[0].path, "macros/5.mac");
    EXPECT_EQ(listener.calls[0].userData, QVariant(1));
    EXPECT_EQ(listener.calls[1].code, 2);
    EXPECT_EQ(listener.calls[1].path, "macros/3.mac");
    EXPECT_FALSE(listener.calls[1].userData.isValid());
    EXPECT_FALSE(server.Exists("shows/Demo/macros/3.mac"));
    EXPECT_EQ(server.ReadFile("shows/Demo/macros/5.mac"), "new");
}

TEST_F(ShowObjectsOnAController, ARenumberedRangedObjectMovesThenWritesItsRange)
{
    server.WriteFile("shows/Demo/macros/3.mac", "0123456789tail");
    auto cue = std::make_shared<TestObject>(3, ::Range(0, 10));
    cue->record = "ABCDEFGHIJ";
    cue->newResID = 6;
    ASSERT_TRUE(device.RequestStoreResource(show, cue, &listener, 1));
    ASSERT_TRUE(Settled(1));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].code, 4);
    EXPECT_EQ(listener.calls[0].path, "macros/6.mac");
    EXPECT_EQ(server.ReadFile("shows/Demo/macros/6.mac"), "ABCDEFGHIJtail");
    EXPECT_FALSE(server.Exists("shows/Demo/macros/3.mac"));

    listener.calls.clear();
    auto loaded = std::make_shared<TestObject>(6, ::Range(0, 10));
    ASSERT_TRUE(device.RequestLoadResource(show, loaded, &listener, 2));
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(listener.calls[0].data.value<std::shared_ptr<Resource>>(), loaded);
    EXPECT_EQ(loaded->record, "ABCDEFGHIJ") << "a controller sends the range only";
}

TEST_F(ShowObjectsOnAController, AFailedMoveIsReportedAndTheObjectKeepsItsNumber)
{
    auto cue = std::make_shared<TestObject>(3, ::Range(0, 10));
    cue->record = "ABCDEFGHIJ";
    cue->newResID = 6;
    ASSERT_TRUE(device.RequestStoreResource(show, cue, &listener, 1));
    ASSERT_TRUE(Settled(1));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, 404);
    EXPECT_EQ(listener.calls[0].userData, QVariant(1));
    EXPECT_EQ(cue->resID, 3);
    EXPECT_EQ(cue->newResID, 6) << "the new number is still pending";
}

TEST_F(ShowObjectsOnAController, RenumberingToItsOwnNumberKeepsTheFile)
{
    server.WriteFile("shows/Demo/macros/3.mac", "old");
    auto macro = std::make_shared<TestObject>(3);
    macro->record = "new";
    macro->newResID = 3;
    ASSERT_TRUE(device.RequestStoreResource(show, macro, &listener, 1));
    ASSERT_TRUE(Settled(1));
    ASSERT_EQ(listener.calls.size(), 1);
    EXPECT_EQ(listener.calls[0].path, "macros/3.mac");
    EXPECT_EQ(server.ReadFile("shows/Demo/macros/3.mac"), "new");
}

} // namespace
