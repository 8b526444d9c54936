// A client of the layout editor's server on a real loopback connection: its bytes cut at chosen
// points, the station's layout files answered early, late, refused or twice. Whatever the client
// sends, only a checked layout name below the station's folder may reach the device, and a client
// cannot make the server hold more than its bound behind an unanswered request.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QPointer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/layout/server/HTTPConnection.h"
#include "editors/stations/layout/server/HTTPServer.h"
#include "FuzzEntries.h"
#include "RefusingFileRequests.h"

namespace FuzzEntries {

namespace {

using WebServer::HTTPConnection;
using WebServer::HTTPServer;

const QByteArray kLayoutRootDir = "stations/3/html/";

// How the editor window answers a layout request.
enum class LayoutAnswer { Inside, InsideError, Refuse, NextPiece, NextPieceTwice, AfterClose, InsideTwice, InsideNull };

// A name the device may be asked for: plain segments below the station's folder, ending ".layout".
bool PlainLayoutPath(const QString &path)
{
    if (!path.startsWith(QString::fromLatin1(kLayoutRootDir)) || !path.endsWith(QLatin1String(".layout"), Qt::CaseInsensitive))
        return false;
    const QStringList segments = path.mid(kLayoutRootDir.size()).split(QLatin1Char('/'));
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment.startsWith(QLatin1Char('.')))
            return false;
        for (const QChar c : segment)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char(' ') && c != QLatin1Char('-') &&
                c != QLatin1Char('_') && c != QLatin1Char('.'))
                return false;
    }
    return true;
}

class FuzzWindow : public RefusingFileRequests<ShowFileRequests> {
public:
    LayoutAnswer answer = LayoutAnswer::Inside;
    QStringList asked;
    ListenerPointer<QVWebDAVListener> held;
    // The connection whose requests come here, and the bytes it had taken when the held request came.
    QPointer<HTTPConnection> connection;
    qint64 takenAtRequest = 0;

    void RequestLoadFile(const QString &path, RequestReply *listener) override
    {
        asked << path;
        switch (answer) {
        case LayoutAnswer::Inside: listener->FILE_ReceiveObjectData(QByteArray("{\"controls\":[]}"), {}); return;
        case LayoutAnswer::InsideError: listener->FILE_ReceiveError(404, path, {}); return;
        case LayoutAnswer::Refuse: Refuse(listener, path); return;
        case LayoutAnswer::InsideTwice:
            listener->FILE_ReceiveObjectData(QByteArray("{}"), {});
            listener->FILE_ReceiveError(500, path, {});
            return;
        case LayoutAnswer::InsideNull: listener->FILE_ReceiveObjectData(QVariant(), {}); return;
        default:
            held = listener;
            if (connection)
                takenAtRequest = connection->receivedBytes();
            return;
        }
    }
    void AnswerHeld(bool twice)
    {
        if (QVWebDAVListener *listener = held.get()) {
            held.reset();
            listener->FILE_ReceiveObjectData(QByteArray("{\"late\":1}"), {});
            if (twice)
                listener->FILE_ReceiveError(500, {}, {});
        }
    }
};

// The page editor's files, made once.
const QString &EditorFolder()
{
    static QTemporaryDir *dir = [] {
        auto *made = new QTemporaryDir;
        QDir().mkpath(made->path() + QStringLiteral("/layouteditor/lib"));
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile file(made->path() + name);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        };
        write(QStringLiteral("/layouteditor/index.html"), "<html>index</html>");
        write(QStringLiteral("/layouteditor/lib/a.js"), "// a");
        write(QStringLiteral("/show.cfg"), "SECRET");
        return made;
    }();
    static const QString folder = dir->path() + QStringLiteral("/layouteditor");
    return folder;
}

// Runs the event loop until done says so, or the connection is gone; false past the deadline.
template <typename Done> bool SettleLayoutConnection(const QPointer<HTTPConnection> &connection, Done done)
{
    QDeadlineTimer deadline(10000);
    while (connection && connection->state() == QAbstractSocket::ConnectedState && !done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

// The first byte picks how layout requests are answered, the next two how the stream is cut (pieces of
// up to 64 KiB); the rest is what the client sends, where "$PORT" stands for the server's port.
bool LayoutServerRequests(const uint8_t *data, size_t size)
{
    EnsureApplication();
    Reader reader(data, size);
    const uint8_t choice = reader.Take<uint8_t>();
    const uint16_t cut = reader.Take<uint16_t>();
    QByteArray stream = reader.Rest();

    FuzzWindow window;
    window.answer = LayoutAnswer(choice & 7);
    HTTPServer server(0, kLayoutRootDir, &window, nullptr, EditorFolder());
    if (!server.Listen())
        return false;
    stream.replace("$PORT", QByteArray::number(server.ActualPort()));

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.ActualPort());
    QPointer<HTTPConnection> connection;
    QDeadlineTimer deadline(10000);
    while (!connection && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (QTcpSocket *socket : server.ActiveConnections())
            if (socket->state() == QAbstractSocket::ConnectedState && client.state() == QAbstractSocket::ConnectedState &&
                socket->peerPort() == client.localPort())
                connection = qobject_cast<HTTPConnection *>(socket);
    }
    if (!connection)
        return false;
    window.connection = connection;

    bool kept = true;
    const qsizetype piece = 1 + qsizetype(cut);
    qint64 sent = 0;
    for (qsizetype at = 0; at < stream.size() && connection && connection->state() == QAbstractSocket::ConnectedState;
         at += piece) {
        const QByteArray bytes = stream.mid(at, piece);
        client.write(bytes);
        client.flush();
        sent += bytes.size();
        if (!SettleLayoutConnection(connection, [&] { return connection->receivedBytes() >= sent; }))
            return false;
        // Behind an unanswered request no more than the bound waits, give or take the piece that crossed it.
        if (connection && connection->state() == QAbstractSocket::ConnectedState && window.held &&
            connection->receivedBytes() - window.takenAtRequest >
                HTTPConnection::kMaximumWaiting + HTTPConnection::kMaximumBody + piece)
            kept = false;
        if (window.answer == LayoutAnswer::NextPiece || window.answer == LayoutAnswer::NextPieceTwice)
            window.AnswerHeld(window.answer == LayoutAnswer::NextPieceTwice);
    }
    client.disconnectFromHost();
    SettleLayoutConnection(connection, [] { return false; });
    window.AnswerHeld(true);
    server.CloseServer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    for (const QString &path : window.asked)
        kept = kept && PlainLayoutPath(path);
    return kept;
}

QList<QByteArray> LayoutServerRequestsSeeds()
{
    const QByteArray host = "Host: 127.0.0.1:$PORT\r\n";
    const auto get = [&host](const QByteArray &target, const QByteArray &extra = {}) {
        return "GET " + target + " HTTP/1.1\r\n" + host + extra + "\r\n";
    };
    const QByteArray whole("\x00\xff\xff", 3);
    const QByteArray bytewise("\x03\x00\x00", 3);
    const QByteArray late("\x03\x10\x00", 3);
    return {
        whole + get("/") + get("/lib/a.js") + get("/1.layout") + get("/station/lib/a.js?x=1"),
        bytewise + get("/1.layout") + get("/index.html"),
        late + get("/2.layout") + get("/1.layout") + get("/missing.js"),
        QByteArray("\x04\x07\x00", 3) + get("/1.layout") + get("/1.layout"),
        QByteArray("\x05\x20\x00", 3) + get("/1.layout") + QByteArray(3000, 'x'),
        QByteArray("\x02\x01\x00", 3) + get("/1.layout") + get("/sub/2.layout"),
        QByteArray("\x06\xff\x00", 3) + get("/index.html", "Content-Length: 5\r\n") + "abcde" + get("/1.layout"),
        QByteArray("\x07\x05\x00", 3) + get("/1.layout") + "POST / HTTP/1.1\r\n" + host + "\r\n",
        whole + get("/", "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n") +
            QByteArray("\x81\x82\x01\x02\x03\x04\x60\x60", 8),
        whole + get("/1.layout?v=2") + get("/%2e%2e/show.cfg") + get("/..%2f1.layout"),
    };
}

} // namespace FuzzEntries
