#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "LogCapture.h"
#include "PostedCalls.h"
#include "RequestEndingsTesting.h"
#include "WaitUntil.h"
#include "base/SocketErrors.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/OnExisting.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/TransportCodes.h"

// Every kind of request, on a controller and on an offline project folder, ended every way its
// transport can end it, each given a reply of its own: it ends exactly once, after the call has
// returned, through the handler its ending calls for; an answer of another kind than the reply
// expects ends it as not understood; and once the one who asked has gone, nothing runs but a
// failure reaches the log.

namespace {

enum class Ending { Done, Refused, Lost, NotSent, OwnerGone, WrongKind };
enum class EndingsSide { Controller, Offline };

const char *EndingLabel(Ending ending)
{
    switch (ending) {
    case Ending::Done: return "done";
    case Ending::Refused: return "refused";
    case Ending::Lost: return "lost";
    case Ending::NotSent: return "not sent";
    case Ending::OwnerGone: return "owner gone";
    case Ending::WrongKind: return "wrong kind";
    }
    return "?";
}

// The show's files, on each side: r.macro to read, b.macro to delete, m.macro to move, c.macro to
// copy, the folder d/ with one file to list, f.macro where a folder cannot be made.
QByteArray ListingOfD()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\">\n"
           "<D:response><D:href>/sdcard/shows/Demo/d/</D:href><D:propstat><D:prop><D:resourcetype><D:collection/>"
           "</D:resourcetype></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>\n"
           "<D:response><D:href>/sdcard/shows/Demo/d/1.macro</D:href><D:propstat><D:prop><D:resourcetype/>"
           "<D:getcontentlength>5</D:getcontentlength></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
           "</D:response>\n</D:multistatus>\n";
}

class RequestEndingsTest : public testing::TestWithParam<EndingsSide> {
protected:
    void SetUp() override
    {
        if (GetParam() == EndingsSide::Controller) {
            ASSERT_TRUE(fake.Start());
            device = std::make_unique<Brevant>(DeviceIdentity::AddedByAddress(fake.Address()));
            show = "shows/Demo/";
        } else {
            ASSERT_TRUE(dir.isValid());
            device = std::make_unique<Brevant>();
            show = dir.path() + "/Demo/";
        }
    }
    bool Controller() const { return GetParam() == EndingsSide::Controller; }

    // A fresh show folder for one case, and the controller's answers to its requests.
    void Arrange(EndingsKind kind, Ending ending)
    {
        if (Controller()) {
            FakeDevice::Reply done;
            switch (kind) {
            case EndingsKind::MakeFolder: done = FakeDevice::Reply("", 201); break;
            case EndingsKind::Delete: done = FakeDevice::Reply("", 204); break;
            case EndingsKind::Move:
            case EndingsKind::Store:
            case EndingsKind::Copy: done = FakeDevice::Reply("", 201); break;
            case EndingsKind::Read: done = FakeDevice::Reply("alpha"); break;
            case EndingsKind::Listing: done = FakeDevice::Reply(ListingOfD(), 207); break;
            case EndingsKind::Http: done = FakeDevice::Reply("OK"); break;
            }
            if (ending == Ending::Refused || ending == Ending::OwnerGone)
                done = FakeDevice::Reply("no", 403);
            else if (ending == Ending::Lost)
                done = FakeDevice::Reply::Malformed();
            fake.Script(Target(kind), done);
            SetUpIdentity(*device).ipAddress = ending == Ending::NotSent ? ClosedAddress() : fake.Address();
            return;
        }
        QDir(show).removeRecursively();
        if (ending == Ending::NotSent)
            return; // the show folder has gone
        ASSERT_TRUE(QDir().mkpath(show + "d"));
        for (const char *name : {"r.macro", "b.macro", "m.macro", "c.macro", "f.macro", "d/1.macro"}) {
            QFile file(show + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("alpha") == 5);
        }
    }

    // Where the controller's answer is scripted.
    static QByteArray Target(EndingsKind kind)
    {
        switch (kind) {
        case EndingsKind::MakeFolder: return "/sdcard/shows/Demo/new/";
        case EndingsKind::Delete: return "/sdcard/shows/Demo/b.macro";
        case EndingsKind::Move: return "/sdcard/shows/Demo/m.macro";
        case EndingsKind::Store: return "/sdcard/shows/Demo/s.macro";
        case EndingsKind::Copy: return "/sdcard/shows/Demo/c.macro";
        case EndingsKind::Read: return "/sdcard/shows/Demo/r.macro";
        case EndingsKind::Listing: return "/sdcard/shows/Demo/d/";
        case EndingsKind::Http: return "/exe.cgi";
        }
        return {};
    }

    // A loopback port nobody listens on: the connection is refused.
    static QString ClosedAddress()
    {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost))
            return {};
        const quint16 port = server.serverPort();
        server.close();
        return QStringLiteral("127.0.0.1:%1").arg(port);
    }

    // The request of kind. refusable: on an offline folder, the paths its file system refuses (a
    // folder under a file, a move or copy of what is not there, a store into a missing folder, a
    // read of a missing file).
    void Issue(EndingsKind kind, RequestReply *reply, bool refusable)
    {
        const bool offlineRefusal = refusable && !Controller();
        switch (kind) {
        case EndingsKind::MakeFolder:
            device->RequestCreateDirectory(show, offlineRefusal ? "f.macro/new/" : "new/", reply, {});
            return;
        case EndingsKind::Delete: device->RequestDeletePath(show, "b.macro", reply, {}); return;
        case EndingsKind::Move:
            device->RequestMoveFile(show, offlineRefusal ? "missing.macro" : "m.macro", "m2.macro", OnExisting::Refuse,
                                    reply, {});
            return;
        case EndingsKind::Store:
            device->RequestStoreFile(show, offlineRefusal ? "missing/s.macro" : "s.macro", "stored", OnExisting::Replace, reply, {});
            return;
        case EndingsKind::Copy:
            device->RequestCopyFile(show, offlineRefusal ? "missing.macro" : "c.macro", "c2.macro", OnExisting::Refuse,
                                    reply, {});
            return;
        case EndingsKind::Read:
            device->RequestLoadFile(show, offlineRefusal ? "missing.macro" : "r.macro", reply, {});
            return;
        case EndingsKind::Listing: device->GetDirectoryListingFromPath(show, "d/", reply, {}); return;
        case EndingsKind::Http: device->SendKelscript("GO 1", reply, {}, -1); return;
        }
    }

    bool Idle() const { return device->BusyWebDAVSockets() == 0 && device->BusyHTTPSockets() == 0; }

    FakeDevice fake;
    QTemporaryDir dir;
    std::unique_ptr<Brevant> device;
    QString show;
};

struct EndingsCase {
    EndingsKind kind;
    Ending ending;
    // What the reply hears, in order; empty for a reply whose owner has gone.
    QStringList heard;
};

const QString kRefused = "failed refused 403";
const QString kNotUnderstood = "failed transport " + QString::number(TransportCodes::MalformedReply);

TEST_P(RequestEndingsTest, EveryRequestEndsOnceThroughTheHandlerItsEndingCallsFor)
{
    using K = EndingsKind;
    using E = Ending;
    const QString refusedConnection = QString::number(platform::SocketErrors::Code(QAbstractSocket::ConnectionRefusedError));
    const QString closed = "failed not-sent " + refusedConnection;
    const QString malformed = "failed transport " + QString::number(TransportCodes::MalformedReply);
    const QString object = "object alpha";
    const QList<EndingsCase> controller = {
        {K::MakeFolder, E::Done, {"acknowledged"}},
        {K::Delete, E::Done, {"acknowledged"}},
        {K::Move, E::Done, {"acknowledged"}},
        {K::Store, E::Done, {"acknowledged"}},
        {K::Copy, E::Done, {"acknowledged"}},
        {K::Read, E::Done, {object}},
        {K::Listing, E::Done, {"listed d/", "listed d/1.macro", "ended"}},
        {K::Http, E::Done, {"answered"}},
        {K::MakeFolder, E::Refused, {kRefused}},
        {K::Delete, E::Refused, {kRefused}},
        {K::Move, E::Refused, {kRefused}},
        {K::Store, E::Refused, {kRefused}},
        {K::Copy, E::Refused, {kRefused}},
        {K::Read, E::Refused, {kRefused}},
        {K::Listing, E::Refused, {kRefused}},
        {K::Http, E::Refused, {"answered refused 403"}},
        {K::MakeFolder, E::Lost, {malformed}},
        {K::Delete, E::Lost, {malformed}},
        {K::Move, E::Lost, {malformed}},
        {K::Store, E::Lost, {malformed}},
        {K::Copy, E::Lost, {malformed}},
        {K::Read, E::Lost, {malformed}},
        {K::Listing, E::Lost, {malformed}},
        {K::Http, E::Lost, {"answered transport " + QString::number(TransportCodes::LostConnection)}},
        {K::MakeFolder, E::NotSent, {closed}},
        {K::Delete, E::NotSent, {closed}},
        {K::Move, E::NotSent, {closed}},
        {K::Store, E::NotSent, {closed}},
        {K::Copy, E::NotSent, {closed}},
        {K::Read, E::NotSent, {closed}},
        {K::Listing, E::NotSent, {closed}},
        {K::Http, E::NotSent, {"answered not-sent " + refusedConnection}},
        {K::MakeFolder, E::OwnerGone, {}},
        {K::Delete, E::OwnerGone, {}},
        {K::Move, E::OwnerGone, {}},
        {K::Store, E::OwnerGone, {}},
        {K::Copy, E::OwnerGone, {}},
        {K::Read, E::OwnerGone, {}},
        {K::Listing, E::OwnerGone, {}},
        {K::Http, E::OwnerGone, {}},
        {K::MakeFolder, E::WrongKind, {kNotUnderstood}},
        {K::Delete, E::WrongKind, {kNotUnderstood}},
        {K::Move, E::WrongKind, {kNotUnderstood}},
        {K::Store, E::WrongKind, {kNotUnderstood}},
        {K::Copy, E::WrongKind, {kNotUnderstood}},
        {K::Read, E::WrongKind, {kNotUnderstood}},
        {K::Listing, E::WrongKind, {kNotUnderstood}},
        // An HTTP request has one kind of end, its answer: nothing else can come for it.
    };
    const QString noDevice = "answered not-sent " + QString::number(DeviceCodes::NoDevice);
    const QString folderGone = "failed not-sent " + QString::number(DeviceCodes::ShowFolderGone);
    const QList<EndingsCase> offline = {
        {K::MakeFolder, E::Done, {"acknowledged"}},
        {K::Delete, E::Done, {"acknowledged"}},
        {K::Move, E::Done, {"acknowledged"}},
        {K::Store, E::Done, {"acknowledged"}},
        {K::Copy, E::Done, {"acknowledged"}},
        {K::Read, E::Done, {object}},
        {K::Listing, E::Done, {"listed d/", "listed d/1.macro", "ended"}},
        // A project folder refuses a folder under a file, a move or copy or read of what is not
        // there and a store into a missing folder. It cannot refuse a delete to a user with the
        // rights to the folder, as the tests run, and lists a missing folder as an empty one.
        {K::MakeFolder, E::Refused, {"failed refused 403"}},
        {K::Move, E::Refused, {"failed refused 404"}},
        {K::Store, E::Refused, {"failed refused 409"}},
        {K::Copy, E::Refused, {"failed refused 404"}},
        {K::Read, E::Refused, {"failed refused 404"}},
        // No connection to lose: an offline folder has no "lost" ending for any kind. What it
        // cannot send is a listing of a show folder that has gone, and any HTTP request: there is
        // no device to ask. The other file requests act on the folder as it stands.
        {K::Listing, E::NotSent, {folderGone}},
        {K::Http, E::NotSent, {noDevice}},
        {K::MakeFolder, E::OwnerGone, {}},
        {K::Move, E::OwnerGone, {}},
        {K::Store, E::OwnerGone, {}},
        {K::Copy, E::OwnerGone, {}},
        {K::Read, E::OwnerGone, {}},
        {K::Listing, E::OwnerGone, {}},
        {K::Http, E::OwnerGone, {}},
        {K::MakeFolder, E::WrongKind, {kNotUnderstood}},
        {K::Delete, E::WrongKind, {kNotUnderstood}},
        {K::Move, E::WrongKind, {kNotUnderstood}},
        {K::Store, E::WrongKind, {kNotUnderstood}},
        {K::Copy, E::WrongKind, {kNotUnderstood}},
        {K::Read, E::WrongKind, {kNotUnderstood}},
        {K::Listing, E::WrongKind, {kNotUnderstood}},
    };
    for (const EndingsCase &c : Controller() ? controller : offline) {
        SCOPED_TRACE(std::string(KindLabel(c.kind)) + " / " + EndingLabel(c.ending));
        ASSERT_NO_FATAL_FAILURE(Arrange(c.kind, c.ending));
        EndingsHeard heard;
        auto owner = std::make_unique<QObject>();
        QPointer<RequestReply> reply = EndingsReply(owner.get(), c.kind, c.ending == Ending::WrongKind, heard);
        // An owner that has gone: a failure on a controller, and where an offline folder cannot
        // refuse, the failure it can give.
        const bool offlineGone = c.ending == Ending::OwnerGone && !Controller();
        if (offlineGone && c.kind == EndingsKind::Listing)
            QDir(show).removeRecursively();
        LogCapture log;
        Issue(c.kind, reply, c.ending == Ending::Refused || offlineGone);
        if (c.ending == Ending::OwnerGone)
            owner.reset();
        EXPECT_TRUE(heard.events.isEmpty()) << "heard inside the call";
        ASSERT_TRUE(waitUntil([&] { return reply.isNull() && Idle(); })) << "never ended";
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(heard.events, c.heard);
        EXPECT_EQ(heard.ends, c.heard.isEmpty() ? 0 : 1);
        if (c.ending == Ending::OwnerGone) {
            bool logged = false;
            for (const LogCapture::Line &line : log.lines)
                logged = logged || (line.type == QtWarningMsg && line.text.startsWith(KindLabel(c.kind)) &&
                                    line.text.contains(" failed"));
            EXPECT_TRUE(logged) << "the failure nobody heard is logged";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, RequestEndingsTest,
                         testing::Values(EndingsSide::Controller, EndingsSide::Offline),
                         [](const testing::TestParamInfo<EndingsSide> &info) {
                             return info.param == EndingsSide::Controller ? "Controller" : "OfflineFolder";
                         });

} // namespace
