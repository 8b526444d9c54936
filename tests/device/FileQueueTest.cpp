#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQueue>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/FileQueueItem.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "device/TransportCodes.h"
#include "FileBytes.h"
#include "model/Resource.h"
#include "WaitUntil.h"

namespace {

// The forwarders of an editor window over one show of one device.
class ShowWindow : public ShowFileRequests {
public:
    ShowWindow(Brevant &device, QString showPath) : mDevice(device), mShow(std::move(showPath)) {}
    void GetDirectoryListingFromPath(const QString &p, RequestReply *l) override
    {
        mDevice.GetDirectoryListingFromPath(mShow, p, l, {});
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &r, RequestReply *l) override
    {
        mDevice.RequestLoadResource(mShow, r, l, {});
    }
    void RequestCreateDirectory(const QString &p, RequestReply *l) override
    {
        mDevice.RequestCreateDirectory(mShow, p, l, {});
    }
    void RequestDeletePath(const QString &p, RequestReply *l) override
    {
        mDevice.RequestDeletePath(mShow, p, l, {});
    }
    void RequestMoveFile(const QString &f, const QString &t, OnExisting e, RequestReply *l) override
    {
        mDevice.RequestMoveFile(mShow, f, t, e, l, {});
    }
    void RequestStoreFile(const QString &p, const QByteArray &d, OnExisting e, RequestReply *l) override
    {
        mDevice.RequestStoreFile(mShow, p, d, e, l, {});
    }
    void RequestStoreLocalFile(const QString &p, std::unique_ptr<QIODevice> s, qint64 n, RequestReply *l) override
    {
        mDevice.RequestStoreLocalFile(mShow, p, std::move(s), n, l, {});
    }
    QString showPath() const override { return {}; }
    void RequestLoadFile(const QString &p, RequestReply *l) override
    {
        mDevice.RequestLoadFile(mShow, p, l, {});
    }
    void RequestStoreResource(const std::shared_ptr<Resource> &r, const QString &p, OnExisting e,
                              RequestReply *l) override
    {
        mDevice.RequestStoreResource(mShow, r, p, e, l, {});
    }
    bool MovesWithRange() const override { return mDevice.MovesWithRange(); }
    void RequestMoveResource(const QString &f, const std::shared_ptr<Resource> &r, const QString &p, OnExisting e,
                             RequestReply *l) override
    {
        mDevice.RequestMoveResource(mShow, f, r, p, e, l, {});
    }

private:
    Brevant &mDevice;
    QString mShow;
};

// What the replies handed out here heard, in order: "ack" with the acknowledgement asked for and its
// path, or "error" with the failure's code and path.
class Recorder : public QObject {
public:
    struct Call {
        QString kind;
        QString path;
        qint64 code = 0;
    };
    QList<Call> calls;
    std::function<void(const Call &)> onCall;

    RequestReply *Change(qint64 ack)
    {
        auto *reply = RequestReply::ForChange(this, QStringLiteral("a queued item"), ack);
        reply->acknowledged = [this, ack](const QString &path) { Add({"ack", path, ack}); };
        reply->failed = [this](const RequestOutcome &outcome, const QString &path) {
            Add({"error", path, outcome.code()});
        };
        return reply;
    }

private:
    void Add(const Call &call)
    {
        calls << call;
        if (onCall)
            onCall(call);
    }
};

// A runner of the usual form: every reply, good or bad, starts the next item.
class Runner : public Recorder {
public:
    QQueue<std::shared_ptr<FileQueueItem>> items;
    ShowFileRequests *window = nullptr;
    int depth = 0;
    int maxDepth = 0;
    Runner() { onCall = [this](const Call &) { Next(); }; }
    void Next()
    {
        if (items.isEmpty())
            return;
        auto item = items.dequeue();
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        item->Execute(window);
        --depth;
    }
};

class Macro : public Resource {
public:
    explicit Macro(int64_t id) : Resource(id) { directory = "macros/"; }
    QString FileExtension() const override { return ".mac"; }
    QByteArray StringValue() const override { return record; }
    void StringValue(const QByteArray &r) override { record = r; }
    QByteArray record;
};

TEST(FileQueue, ItemsDescribeThemselves)
{
    auto macro = std::make_shared<Macro>(12);
    EXPECT_EQ(FileQueueItem::CreateDirectory("stations/2/", nullptr)->Description(), "Create directoty stations/2/");
    EXPECT_EQ(FileQueueItem::MoveItem("a", "b", ShowWrite::Taken::Refuse, nullptr)->Description(), "Move a to b");
    EXPECT_EQ(FileQueueItem::DeleteItem("x/", nullptr)->Description(), "Delete x/");
    EXPECT_EQ(FileQueueItem::StoreFile("s.cfg", nullptr, nullptr)->Description(), "Store s.cfg");
    EXPECT_EQ(FileQueueItem::StoreResource(macro, nullptr)->Description(), "Store resource 12.mac");
    EXPECT_EQ(FileQueueItem::CopyLocalFile("/pictures/dir/pic.png", "web/pic.png", nullptr)->Description(),
              "Copy pic.png to web/pic.png");
    EXPECT_EQ(FileQueueItem::Callback({}, {})->Description(), "Callback");
}

TEST(FileQueue, AnOfflineQueueRunsToItsEndOneReplyAfterAnother)
{
    QTemporaryDir dir;
    const QString show = dir.path() + "/";
    QDir(show).mkpath("macros");
    Brevant project;
    ShowWindow window(project, show);
    Runner runner;
    runner.window = &window;
    auto data = std::make_shared<QByteArray>("first");
    auto macro = std::make_shared<Macro>(1);
    QVariant called;
    runner.items << FileQueueItem::CreateDirectory("stations/1/", runner.Change(DeviceCodes::Ack::FolderCreated))
                 << FileQueueItem::StoreFile("stations/1/station.cfg", data, runner.Change(DeviceCodes::Ack::Stored))
                 << FileQueueItem::MoveItem("stations/1/station.cfg", "stations/1/moved.cfg", ShowWrite::Taken::Refuse,
                                            runner.Change(DeviceCodes::Ack::Moved))
                 << FileQueueItem::StoreResource(macro, runner.Change(DeviceCodes::Ack::Stored))
                 << FileQueueItem::Callback([&](const QVariant &u) { called = u; runner.Next(); }, 42)
                 << FileQueueItem::MoveItem("gone", "nowhere", ShowWrite::Taken::Refuse, runner.Change(DeviceCodes::Ack::Moved))
                 << FileQueueItem::CreateDirectory("last/", runner.Change(DeviceCodes::Ack::FolderCreated));
    *data = "changed after queuing";
    macro->record = "record as it runs";
    runner.Next();
    EXPECT_TRUE(runner.calls.isEmpty()) << "nothing is answered inside the first step";
    ASSERT_TRUE(waitUntil([&] { return runner.items.isEmpty() && runner.calls.size() == 6; }));
    EXPECT_EQ(FileBytes(show + "stations/1/moved.cfg"), "changed after queuing");
    EXPECT_EQ(FileBytes(show + "macros/1.mac"), "record as it runs");
    EXPECT_EQ(called, QVariant(42));
    ASSERT_EQ(runner.calls.size(), 6);
    for (int i : {0, 1, 2, 3, 5})
        EXPECT_EQ(runner.calls[i].kind, "ack") << i;
    EXPECT_EQ(runner.calls[0].path, "stations/1/");
    EXPECT_EQ(runner.calls[1].path, "stations/1/station.cfg");
    EXPECT_EQ(runner.calls[3].path, "macros/1.mac");
    // A step that failed is reported with a controller's code, so the queue goes on to its last item.
    EXPECT_EQ(runner.calls[4].kind, "error");
    EXPECT_EQ(runner.calls[4].code, 404);
    EXPECT_EQ(runner.calls[5].path, "last/");
    EXPECT_TRUE(QFileInfo(show + "last").isDir());
}

TEST(FileQueue, CopyingALocalFileStoresItsBytesAndAMissingOneIsReported)
{
    QTemporaryDir dir;
    const QString show = dir.path() + "/show/";
    QDir().mkpath(show + "web");
    QFile empty(dir.path() + "/empty.png");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    Brevant project;
    ShowWindow window(project, show);
    Recorder listener;
    FileQueueItem::CopyLocalFile(empty.fileName(), "web/empty.png", listener.Change(DeviceCodes::Ack::Stored))
        ->Execute(&window);
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 1; }));
    EXPECT_EQ(FileBytes(show + "web/empty.png"), "");
    FileQueueItem::CopyLocalFile(dir.path() + "/none.png", "web/none.png", listener.Change(DeviceCodes::Ack::Stored))
        ->Execute(&window);
    EXPECT_EQ(listener.calls.size(), 1) << "a failure was told inside the call";
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 2; }));
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[1].kind, "error");
    EXPECT_EQ(listener.calls[1].path, "web/none.png");
}

// A file of this computer that cannot be sent fails its step with a code that says why, once, and
// nothing reaches the show; one that can goes byte for byte, and a source cut short leaves the file
// that was there whole.
TEST(FileQueue, ALocalFileThatCannotBeSentFailsItsStepOnceWithItsReason)
{
    QTemporaryDir dir;
    const QString show = dir.path() + "/show/";
    QDir().mkpath(show + "web");
    QDir().mkpath(dir.path() + "/folder.png");
    QFile huge(dir.path() + "/huge.png");
    // Sparse: as large as the limit and one byte more, at no cost of disk.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(DeviceCodes::kLocalFileMaxBytes + 1));
    huge.close();
    struct Case {
        const char *name;
        QString source;
        qint64 code;
    };
    const Case cases[] = {
        {"missing", dir.path() + "/none.png", DeviceCodes::LocalFileMissing},
        {"a folder given as the file", dir.path() + "/folder.png", TransportCodes::LocalFileUnreadable},
        {"over the limit", huge.fileName(), DeviceCodes::LocalFileTooLarge},
    };
    Brevant project;
    ShowWindow window(project, show);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Recorder listener;
        FileQueueItem::CopyLocalFile(c.source, "web/pic.png", listener.Change(DeviceCodes::Ack::Stored))->Execute(&window);
        EXPECT_TRUE(listener.calls.isEmpty()) << "a failure was told inside the call";
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty(); }));
        ASSERT_EQ(listener.calls.size(), 1);
        EXPECT_EQ(listener.calls[0].kind, "error");
        EXPECT_EQ(listener.calls[0].code, c.code);
        EXPECT_EQ(listener.calls[0].path, "web/pic.png");
        EXPECT_FALSE(QFileInfo::exists(show + "web/pic.png"));
        // Each says why in words of its own.
        EXPECT_FALSE(DeviceErrorText(c.code).contains(QString::number(c.code))) << DeviceErrorText(c.code).toStdString();
    }
    EXPECT_NE(DeviceErrorText(DeviceCodes::LocalFileMissing), DeviceErrorText(TransportCodes::LocalFileUnreadable));
    EXPECT_TRUE(DeviceErrorText(DeviceCodes::LocalFileTooLarge).contains("256 MB"));
}

TEST(FileQueue, ALargeLocalFileIsCopiedByteForByteAndACutShortSourceLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString show = dir.path() + "/show/";
    QDir().mkpath(show + "web");
    QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31 + i / 4099) & 0xff);
    QFile local(dir.path() + "/big.jpg");
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    ASSERT_EQ(local.write(bytes), bytes.size());
    local.close();
    Brevant project;
    ShowWindow window(project, show);
    Recorder listener;
    FileQueueItem::CopyLocalFile(local.fileName(), "web/big.jpg", listener.Change(DeviceCodes::Ack::Stored))
        ->Execute(&window);
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 1; }));
    EXPECT_EQ(listener.calls[0].kind, "ack");
    EXPECT_EQ(listener.calls[0].code, DeviceCodes::Ack::Stored);
    EXPECT_TRUE(FileBytes(show + "web/big.jpg") == bytes) << "the copied bytes differ";

    listener.calls.clear();
    auto cut = std::make_unique<QBuffer>();
    cut->setData(bytes.left(1500 * 1024));
    ASSERT_TRUE(cut->open(QIODevice::ReadOnly));
    project.RequestStoreLocalFile(show, "web/big.jpg", std::move(cut), 2 * bytes.size(),
                                  listener.Change(DeviceCodes::Ack::Stored), {});
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() == 1; }));
    EXPECT_EQ(listener.calls[0].kind, "error");
    EXPECT_EQ(listener.calls[0].code, TransportCodes::LocalFileUnreadable);
    EXPECT_TRUE(FileBytes(show + "web/big.jpg") == bytes) << "the file that was there was spoilt";
    EXPECT_EQ(QDir(show + "web").entryList(QDir::Files | QDir::Hidden), QStringList({"big.jpg"}));
}

// A record a page stores by its first eight bytes, as a cue is: what lies past them is not its own.
class RangedMacro : public Macro {
public:
    using Macro::Macro;
    std::optional<::Range> Range() const override { return ::Range(0, 8); }
};

// A record stored over its file as the card holds it, through the queue: the file is read first (under
// the old number, for a renumber; by its range, for a ranged record), the lay decides what goes, and
// the record goes there, laid; a refusal writes nothing.
TEST(FileQueue, AStoreOverTheCardReadsTheFileAsItIsAndStoresWhatTheLayMakesOfIt)
{
    QTemporaryDir dir;
    const QString show = dir.path() + "/";
    QDir(show).mkpath("macros");
    Brevant project;
    ShowWindow window(project, show);
    const auto put = [&](const QString &file, const QByteArray &bytes) {
        QFile out(show + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    // What the lay of one store heard, and how the store ended.
    struct Run {
        bool found = false;
        QByteArray held;
        int lays = 0;
        Recorder::Call ended;
    };
    // The store of macro over its file, whose lay makes the record what the card held, marked laid,
    // and then goes as then says.
    const auto store = [&](const std::shared_ptr<Macro> &macro, ShowWrite::Laid::Then then) {
        auto run = std::make_shared<Run>();
        Recorder listener;
        FileQueueItem::StoreResourceOver(
            macro,
            [macro, run, then](bool found, const QByteArray &held) {
                run->found = found;
                run->held = held;
                ++run->lays;
                macro->record = held.left(4) + "LAID";
                ShowWrite::Laid laid;
                laid.then = then;
                laid.refusal = RequestOutcome::NotSent(DeviceCodes::FileNotWhole);
                return laid;
            },
            listener.Change(DeviceCodes::Ack::Stored))
            ->Execute(&window);
        EXPECT_TRUE(waitUntil([&] { return listener.calls.size() == 1; }));
        if (!listener.calls.isEmpty())
            run->ended = listener.calls.first();
        EXPECT_EQ(run->lays, 1);
        return *run;
    };

    // Renumbered: the old number's file is read, whole, and the laid record goes to the new one.
    put("macros/1.mac", "theirs and more");
    auto renumbered = std::make_shared<Macro>(1);
    renumbered->newResID = 5;
    Run run = store(renumbered, ShowWrite::Laid::Then::Write);
    EXPECT_EQ(run.ended.kind, "ack");
    EXPECT_TRUE(run.found);
    EXPECT_EQ(run.held, "theirs and more");
    EXPECT_EQ(FileBytes(show + "macros/5.mac"), "theiLAID");
    EXPECT_FALSE(QFileInfo::exists(show + "macros/1.mac"));
    EXPECT_EQ(renumbered->resID, 5);

    // By range: only the range is read, and what lies past it stays.
    put("macros/2.mac", "0123456789ABCDEF");
    run = store(std::make_shared<RangedMacro>(2), ShowWrite::Laid::Then::Write);
    EXPECT_EQ(run.ended.kind, "ack");
    EXPECT_EQ(run.held, "01234567");
    EXPECT_EQ(FileBytes(show + "macros/2.mac"), "0123LAID89ABCDEF");

    // Refused: nothing written, nothing moved.
    put("macros/3.mac", "cut");
    auto refused = std::make_shared<Macro>(3);
    refused->newResID = 6;
    run = store(refused, ShowWrite::Laid::Then::Refuse);
    EXPECT_EQ(run.ended.kind, "error");
    EXPECT_EQ(run.ended.code, DeviceCodes::FileNotWhole);
    EXPECT_EQ(FileBytes(show + "macros/3.mac"), "cut");
    EXPECT_FALSE(QFileInfo::exists(show + "macros/6.mac"));
    EXPECT_EQ(refused->resID, 3);

    // Gone: the lay hears no file, and the record is stored.
    run = store(std::make_shared<Macro>(4), ShowWrite::Laid::Then::Write);
    EXPECT_EQ(run.ended.kind, "ack");
    EXPECT_FALSE(run.found);
    EXPECT_EQ(FileBytes(show + "macros/4.mac"), "LAID");
}

} // namespace
