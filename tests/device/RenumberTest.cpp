// A record renumbered through its write, on a controller (the fake device in front of a real WebDAV
// card, which logs what reached it) and in a project folder: a whole record and a cue, onto a free
// number looked at first and onto one the user agreed to replace, every step answered and the second
// one refused. What went, with the guard each request carried, what the files hold afterwards and the
// number the record ends under, each against what is written out here by hand.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "FakeDevice.h"
#include "FilesRequests.h"
#include "RecordingListener.h"
#include "TestObject.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/OfflineProject.h"
#include "device/ShowWrite.h"
#include "device/WebDAVShowFiles.h"

namespace renumber {
namespace {

enum class Transport { Controller, ProjectFolder };

// Bytes nobody would write by chance: a cue's file longer than one a project folder rewrites whole,
// so that its range is written in place and a write that fails can be staged.
QByteArray Pattern(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) & 0xff);
    return bytes;
}

const QByteArray kRecord = "ABCDEFGHIJ";
const QByteArray kTheirs = "the record the user agreed to replace";
const QByteArray kOld = Pattern(OfflineProject::kWholeRewriteLimit + 4096, 7);

struct Case {
    const char *name;
    bool cue;
    ShowWrite::Taken taken;
    bool secondRefused;
    // The requests in order, with the guards they carried: on the card, and as a project folder is asked.
    QStringList wire;
    QStringList folder;
    // What the old and the new number's files hold afterwards; empty: no file.
    QByteArray oldFile;
    QByteArray newFile;
    // The one outcome ("ack", "kept" or "error" with its code, and the path) and the record's numbers.
    QString outcome;
    int64_t resID;
    int64_t newResID;
};

const QByteArray kCueStored = kRecord + kOld.mid(kRecord.size());

std::vector<Case> Cases(Transport transport)
{
    using T = ShowWrite::Taken;
    const bool card = transport == Transport::Controller;
    // A project folder stages a removal that leaves the file (403); the card is told to refuse it (423).
    const QString kept = card ? "kept 423 macros/5.mac" : "kept 403 macros/5.mac";
    return {
        {"whole record, looked at first, every step answered", false, T::Refuse, false,
         {"GET macros/5.mac", "PUT macros/5.mac If-None-Match: *", "DELETE macros/3.mac"},
         {"read macros/5.mac", "store macros/5.mac keeping", "delete macros/3.mac"},
         {}, kRecord, "ack 4 macros/5.mac", 5, -1},
        {"whole record, looked at first, the delete refused", false, T::Refuse, true,
         {"GET macros/5.mac", "PUT macros/5.mac If-None-Match: *", "DELETE macros/3.mac"},
         {"read macros/5.mac", "store macros/5.mac keeping", "delete macros/3.mac"},
         kOld, kRecord, kept, 5, -1},
        {"whole record, agreed to replace, every step answered", false, T::Replace, false,
         {"PUT macros/5.mac", "DELETE macros/3.mac"},
         {"store macros/5.mac", "delete macros/3.mac"},
         {}, kRecord, "ack 4 macros/5.mac", 5, -1},
        {"whole record, agreed to replace, the delete refused", false, T::Replace, true,
         {"PUT macros/5.mac", "DELETE macros/3.mac"},
         {"store macros/5.mac", "delete macros/3.mac"},
         kOld, kRecord, kept, 5, -1},
        // A controller moves a cue's file, then stores its range; a project folder does both as one,
        // and a failure of its range puts both files back.
        {"cue, looked at first, every step answered", true, T::Refuse, false,
         {"GET macros/5.mac", "MOVE macros/3.mac to macros/5.mac Overwrite: F",
          "PUT macros/5.mac Content-Range: bytes 0-9/*"},
         {"read macros/5.mac", "move with range macros/3.mac macros/5.mac keeping"},
         {}, kCueStored, "ack 4 macros/5.mac", 5, -1},
        {"cue, looked at first, the range refused", true, T::Refuse, true,
         {"GET macros/5.mac", "MOVE macros/3.mac to macros/5.mac Overwrite: F",
          "PUT macros/5.mac Content-Range: bytes 0-9/*"},
         {"read macros/5.mac", "move with range macros/3.mac macros/5.mac keeping"},
         card ? QByteArray() : kOld, card ? kOld : QByteArray(), card ? "error 500 macros/5.mac" : "error 403 macros/3.mac",
         card ? 5 : 3, card ? -1 : 5},
        {"cue, agreed to replace, every step answered", true, T::Replace, false,
         {"MOVE macros/3.mac to macros/5.mac", "PUT macros/5.mac Content-Range: bytes 0-9/*"},
         {"move with range macros/3.mac macros/5.mac"},
         {}, kCueStored, "ack 4 macros/5.mac", 5, -1},
        {"cue, agreed to replace, the range refused", true, T::Replace, true,
         {"MOVE macros/3.mac to macros/5.mac", "PUT macros/5.mac Content-Range: bytes 0-9/*"},
         {"move with range macros/3.mac macros/5.mac"},
         card ? QByteArray() : kOld, card ? kOld : kTheirs, card ? "error 500 macros/5.mac" : "error 403 macros/3.mac",
         card ? 5 : 3, card ? -1 : 5},
    };
}

class RenumberTest : public testing::TestWithParam<Transport> {
protected:
    void SetUp() override
    {
        if (GetParam() == Transport::ProjectFolder) {
            ASSERT_TRUE(dir.isValid());
            show = dir.path() + "/Demo/";
            ASSERT_TRUE(QDir().mkpath(show + "macros"));
            project = std::make_unique<OfflineProject>();
            requests = std::make_unique<FilesRequests>(*project, show);
            return;
        }
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        ASSERT_TRUE(fake.Start());
        fake.PassSdCardTo(server);
        server.MakeFolder("shows/Demo/macros");
        show = "shows/Demo/";
        device = std::make_unique<Brevant>(DeviceIdentity::AddedByAddress(fake.Address()));
        webdav = std::make_unique<WebDAVShowFiles>(*device);
        requests = std::make_unique<FilesRequests>(*webdav, show);
    }
    bool Card() const { return GetParam() == Transport::Controller; }

    QString Local(const QString &path) const { return Card() ? server.SdCard() + "/shows/Demo/" + path : show + path; }
    void Put(const QString &path, const QByteArray &bytes) const
    {
        QFile file(Local(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray OnDisk(const QString &path) const
    {
        QFile file(Local(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool Idle() const { return Card() ? webdav->Busy() == 0 && webdav->Waiting() == 0 : project->PendingReplies() == 0; }

    // The file requests that reached the card since mark, with the guards they carried.
    QStringList Wire(qsizetype mark) const
    {
        const QByteArray prefix = "/sdcard/shows/Demo/";
        QStringList wire;
        for (qsizetype i = mark; i < fake.requests.size(); ++i) {
            const FakeDevice::Request &request = fake.requests[i];
            if (!request.target.startsWith(prefix))
                continue;
            QString line = QString::fromLatin1(request.method + ' ' + request.target.mid(prefix.size()));
            if (const QByteArray to = request.headers.value("destination"); !to.isEmpty())
                line += " to " + QString::fromLatin1(to.mid(to.indexOf(prefix) + prefix.size()));
            for (const QByteArray name : {"if-none-match", "overwrite", "content-range"})
                if (request.headers.contains(name))
                    line += ' ' + HeaderName(name) + ": " + QString::fromLatin1(request.headers.value(name));
            wire << line;
        }
        return wire;
    }
    static QString HeaderName(const QByteArray &name)
    {
        if (name == "if-none-match")
            return QStringLiteral("If-None-Match");
        if (name == "overwrite")
            return QStringLiteral("Overwrite");
        return QStringLiteral("Content-Range");
    }

    QTemporaryDir dir;
    QString show;
    std::unique_ptr<OfflineProject> project;
    WebDAVServer server;
    FakeDevice fake;
    std::unique_ptr<Brevant> device;
    std::unique_ptr<WebDAVShowFiles> webdav;
    std::unique_ptr<FilesRequests> requests;
};

TEST_P(RenumberTest, EachStepGoesOnceTheOneBeforeIsAnsweredWithItsGuardAndTheRecordTakesTheNumberItsFileHas)
{
    for (const Case &c : Cases(GetParam())) {
        SCOPED_TRACE(c.name);
        QFile::remove(Local("macros/3.mac"));
        QFile::remove(Local("macros/5.mac"));
        ASSERT_NO_FATAL_FAILURE(Put("macros/3.mac", kOld));
        if (c.taken == ShowWrite::Taken::Replace)
            ASSERT_NO_FATAL_FAILURE(Put("macros/5.mac", kTheirs));
        if (Card()) {
            fake.UnscriptPuts();
            if (c.secondRefused && c.cue)
                fake.ScriptPut("/sdcard/shows/Demo/macros/5.mac", FakeDevice::Reply("refused", 500));
            else if (c.secondRefused)
                fake.ScriptDelete("/sdcard/shows/Demo/macros/3.mac", FakeDevice::Reply("locked", 423));
        } else {
            project->SetRemoval(c.secondRefused && !c.cue ? std::function<bool(const QString &)>(
                                                                [](const QString &) { return false; })
                                                          : nullptr);
            OfflineProject::RangeIO io;
            if (c.secondRefused && c.cue)
                io.write = [](int, const char *, qint64, qint64) -> qint64 { return -1; };
            project->SetRangeIO(io);
        }
        auto record = std::make_shared<TestObject>(3, c.cue ? std::optional(::Range(0, kRecord.size())) : std::nullopt);
        record->record = kRecord;
        record->newResID = 5;
        const qsizetype mark = fake.requests.size();
        requests->sent.clear();
        RecordingListener listener;
        const ShowWrite write = ShowWrite::StoreResource(record).OnTaken(c.taken);
        write.Send(requests.get(), ReplyTo(write, &listener, 1));
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && Idle(); }, 15000));
        QCoreApplication::processEvents();
        ASSERT_EQ(listener.calls.size(), 1) << "one outcome";
        const RecordingListener::Call &heard = listener.calls.first();
        EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(heard.kind).arg(heard.code).arg(heard.path), c.outcome);
        if (Card())
            EXPECT_EQ(Wire(mark), c.wire);
        else
            EXPECT_EQ(requests->sent, c.folder);
        EXPECT_EQ(OnDisk("macros/3.mac"), c.oldFile);
        EXPECT_EQ(OnDisk("macros/5.mac"), c.newFile);
        EXPECT_EQ(record->resID, c.resID);
        EXPECT_EQ(record->newResID, c.newResID);
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, RenumberTest, testing::Values(Transport::Controller, Transport::ProjectFolder),
                         [](const testing::TestParamInfo<Transport> &info) {
                             return std::string(info.param == Transport::Controller ? "Controller" : "ProjectFolder");
                         });

} // namespace
} // namespace renumber
