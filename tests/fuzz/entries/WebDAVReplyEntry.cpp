/*
 * Runs one file request of a Brevant device against a local TCP server that answers with the input
 * bytes. The first byte gives the request in its low three bits and the cut in its high four;
 * ReplyServer sends the rest in two pieces and Outcomes counts the calls that come back. The entry
 * pumps the event loop until the request has ended and no WebDAV socket is busy. It passes when
 * one ending call came, nothing followed it, and items came only for a listing.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "FuzzEntries.h"
#include "device/Brevant.h"
#include "device/QVWebDAVListener.h"
#include "model/CueResource.h"

namespace FuzzEntries {

namespace {

// Answers every connection on 127.0.0.1 with the reply bytes, in two pieces, once the request's
// header block is in; then closes.
class ReplyServer : public QObject {
public:
    ReplyServer()
    {
        // Port 0 lets the system pick a free port, so several processes can run side by side;
        // Address() reads the chosen one back.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // The second piece goes out at once, not after the client's delayed acknowledgement.
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                // Deletion goes through the event loop, as the signal may arrive while Answer is
                // still working with this socket.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            }
        });
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }

    // Set before each request and read when the answer is sent, since one server object serves all
    // runs.
    QByteArray first;
    QByteArray second;

private:
    void Answer(QTcpSocket *socket)
    {
        // A request may arrive in several reads, so its bytes are gathered in a property of the
        // socket; that keeps each connection's state apart.
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (socket->property("answered").toBool() || !request.contains("\r\n\r\n"))
            return;
        // Must be set before the events are processed below: more request bytes can call Answer
        // again from there, and the reply would go out twice.
        socket->setProperty("answered", true);
        // Processing events may close and delete the socket; the guard turns null then, and the
        // socket is not touched again.
        QPointer<QTcpSocket> guard(socket);
        socket->write(first);
        socket->flush();
        // Gives the client a chance to read the first piece alone; written back to back, the two
        // could arrive as one read and the cut would test nothing.
        for (int i = 0; i < 3 && guard; ++i)
            QCoreApplication::processEvents();
        if (!guard)
            return;
        socket->write(second);
        socket->flush();
        // Closes only after the pending bytes are written, so the client sees the whole second
        // piece and then the end of the stream, which is what ends a reply without a length.
        socket->disconnectFromHost();
    }

    QTcpServer server;
};

// Sorts the listener calls into four kinds that end a request, and items, which may come any
// number of times before the end.
class Outcomes : public QObject, public QVWebDAVListener {
public:
    int acks = 0, errors = 0, data = 0, items = 0, listingEnds = 0;
    bool afterEnd = false; // a call came after the outcome that ends the request

    void FILE_ReceiveACK(const QString &, qint64, const QVariant &) override { Ended(acks); }
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &, qint64, bool, const QVariant &) override
    {
        // An empty path marks the end of a listing; any other path is one entry, which is out of
        // place once the request has ended.
        if (path.isEmpty()) {
            Ended(listingEnds);
        } else {
            afterEnd = afterEnd || Finished();
            ++items;
        }
    }
    void FILE_ReceiveError(qint64, const QString &, const QVariant &) override { Ended(errors); }
    void FILE_ReceiveObjectData(const QVariant &, const QVariant &) override { Ended(data); }

    int Ends() const { return acks + errors + data + listingEnds; }
    bool Finished() const { return Ends() > 0; }

private:
    // Looks before it counts: the first ending finds Ends() at 0 and leaves afterEnd alone, a
    // second finds 1 and sets it.
    void Ended(int &count)
    {
        afterEnd = afterEnd || Finished();
        ++count;
    }
};

} // namespace

// A WebDAV reply from a device, to one of the file requests: the first byte picks the request and
// where the reply is cut in two, the rest is the reply.
bool WebDAVReply(const uint8_t *data, size_t size)
{
    EnsureApplication();
    // Made once and never deleted, so all runs share one listening port. It has to follow
    // EnsureApplication, as its sockets work through the event loop.
    static ReplyServer *server = new ReplyServer;
    Reader reader(data, size);
    const uint8_t choice = reader.Take<uint8_t>();
    const QByteArray reply = reader.Rest();
    // Cuts at 0 to 15 sixteenths. For 0x31 and a reply of 100 bytes the cut is 100 * 3 / 16 = 18,
    // and the low bits, 1, ask for a listing. A high half of 0 leaves the first piece empty.
    const qsizetype cut = reply.size() * (choice >> 4) / 16;
    server->first = reply.left(cut);
    server->second = reply.mid(cut);

    auto device = std::make_unique<Brevant>(DeviceIdentity::AddedByAddress(server->Address()));
    // Set before the request is made, and short against the deadline below, so that a stalled
    // reply ends by its own time-out.
    device->SetWebDAVTimeoutOfNewRequests(1000);
    Outcomes outcomes;
    const QString show = QStringLiteral("shows/Demo/");
    bool listing = false;
    switch (choice % 8) {
    case 0: device->RequestLoadFile(show, QStringLiteral("cues/1.cue"), &outcomes, {}); break;
    case 1:
        listing = true;
        device->GetDirectoryListingFromPath(show, QStringLiteral("cues/"), &outcomes, {});
        break;
    case 2: device->RequestDeletePath(show, QStringLiteral("cues/1.cue"), &outcomes, {}); break;
    case 3: device->RequestStoreFile(show, QStringLiteral("f.cfg"), "a = 1;\n", OnExisting::Replace, &outcomes, {}); break;
    case 4: device->RequestCreateDirectory(show, QStringLiteral("cues/"), &outcomes, {}); break;
    case 5: device->RequestMoveFile(show, QStringLiteral("a.cue"), QStringLiteral("b.cue"), OnExisting::Refuse, &outcomes, {});
        break;
    case 6:
        device->RequestCopyFile(show, QStringLiteral("a.cue"), QStringLiteral("b.cue"), OnExisting::Refuse, &outcomes, {});
        break;
    default: {
        auto cue = std::make_shared<CueResource>(1);
        device->RequestLoadResource(show, cue, &outcomes, {});
        break;
    }
    }

    // Every request ends in its outcome and gives its slot back, within the time-out of silence.
    QDeadlineTimer deadline(8000);
    // Waits for both, because the outcome may be reported before the socket's slot is given back.
    while (!(outcomes.Finished() && device->BusyWebDAVSockets() == 0) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (deadline.hasExpired())
        return false;
    // A few more rounds let a late second outcome or a stray item arrive and be counted.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // One outcome per request; items only in a listing.
    return outcomes.Ends() == 1 && !outcomes.afterEnd && (listing || outcomes.items == 0);
}

QList<QByteArray> WebDAVReplySeeds()
{
    // The folder itself and one file in it, held in a variable so that the 207 seed can state its
    // true length.
    const QByteArray listing = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<D:multistatus xmlns:D=\"DAV:\" xmlns:ns0=\"DAV:\">\n"
                               "<D:response xmlns:lp1=\"DAV:\">\n<D:href>/sdcard/shows/Demo/cues/</D:href>\n"
                               "<D:propstat><D:prop><lp1:resourcetype><D:collection/></lp1:resourcetype>\n"
                               "<lp1:getlastmodified>Tue, 03 Dec 2019 10:15:07 GMT</lp1:getlastmodified>\n"
                               "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>\n"
                               "<D:response><D:href>/sdcard/shows/Demo/cues/1.cue</D:href><D:propstat><D:prop>"
                               "<lp1:getcontentlength>64</lp1:getcontentlength><lp1:resourcetype/></D:prop>"
                               "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>\n"
                               "</D:multistatus>\n";
    // The leading byte is the choice: 0x80 loads a file with the reply cut in half, 0x40 with a
    // cut after a quarter, and 0x01 lists a folder with the reply in one piece.
    return {
        QByteArray(1, '\x80') + "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
        QByteArray(1, '\x40') + "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a;x=y\r\nabcdefghijklm"
                                "nopqrstuvwxyz\r\n0\r\n\r\n",
        QByteArray(1, '\x31') + "HTTP/1.1 207 Multi-Status\r\nContent-Length: " + QByteArray::number(listing.size())
            + "\r\n\r\n" + listing,
        QByteArray(1, '\x02') + "HTTP/1.1 204 No Content\r\n\r\n",
        QByteArray(1, '\x03') + "HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n",
        QByteArray(1, '\x04') + "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n",
        QByteArray(1, '\x05') + "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n",
        QByteArray(1, '\x06') + "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\n\r\n",
        QByteArray(1, '\x07') + "HTTP/1.1 206 Partial Content\r\nContent-Length: 4\r\n\r\nC\x01\x00\x00",
        // The faulty replies of the socket's own tests.
        QByteArray(1, '\x00') + "GARBAGE REPLY\r\n\r\n",
        QByteArray(1, '\x00') + "HTTP/1.1 OK fine\r\n\r\n",
        QByteArray(1, '\x00') + "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789",
        QByteArray(1, '\x00') + "HTTP/1.1 200 OK\r\nContent-Le",
        QByteArray(1, '\x00') + "HTTP/1.1 200 OK\r\n\r\nabc",
        QByteArray(1, '\x00') + "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef",
        QByteArray(1, '\x00') + "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nabc",
        QByteArray(1, '\x00') + "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
        QByteArray(1, '\x00') + "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n",
        QByteArray(1, '\x00') + "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\nab",
        QByteArray(1, '\x01') + "HTTP/1.1 207 Multi\r\nContent-Length: 11\r\n\r\n<D:multista",
        QByteArray(1, '\x01') + "HTTP/1.1 207 Multi\r\nContent-Length: 7\r\n\r\n<a></a>",
    };
}

} // namespace FuzzEntries
