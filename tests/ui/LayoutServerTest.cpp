/*
 * Runs a real HTTPServer on loopback and checks its replies down to single bytes, for static
 * files, layout files, refusals, pipelining and websocket frames. Requests leave through a raw
 * client that sends bytes as given and cuts replies out of one buffer. Layout requests end in a
 * fake editor window that records each path asked for, so a test can show that a bad request was
 * stopped before it got there. The fixture builds a served folder with files beside it that must
 * stay unreachable, and shares folder, window and server with the tests. Waiting goes through
 * waitUntil, and the server is closed and deleted while the window still exists.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "device/Brevant.h"
#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/layout/server/HTTPConnection.h"
#include "editors/stations/layout/server/HTTPServer.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "RefusingFileRequests.h"
#include "SystemPython.h"
#include "WaitUntil.h"

using WebServer::HTTPConnection;
using WebServer::HTTPServer;

namespace {

// The station's layout files as the editor window would fetch them: answered inside the call, or
// held until the test answers.
class LayoutFilesWindow : public QObject, public RefusingFileRequests<ShowFileRequests> {
public:
    // Keyed by the path the server asks for, station prefix included: GET /1.layout looks up
    // "stations/3/html/1.layout".
    QMap<QString, QByteArray> files;
    // Paths in the order they were asked, including those then held or refused.
    QStringList asked;
    // Looked at after refuse, so with both set the request is refused and nothing is held.
    bool hold = false;
    bool refuse = false;
    // Holds one request: a later one replaces it. The client may leave while the answer is held,
    // so AnswerHeld checks this for null before use.
    ListenerPointer<QVWebDAVListener> held;
    QString heldPath;

    void RequestLoadFile(const QString &path, RequestReply *listener) override
    {
        // Recorded before the branches, so an empty list proves that no request came through at
        // all.
        asked << path;
        if (refuse) {
            RefuseFileRequest(listener, path);
        } else if (hold) {
            held = listener;
            heldPath = path;
        } else {
            Answer(listener, path);
        }
    }
    // A path in files gives its bytes, another one a 404 error. Either way the listener is called
    // before this returns, with userData passed on as given.
    void Answer(QVWebDAVListener *listener, const QString &path, const QVariant &userData = {})
    {
        if (files.contains(path))
            listener->FILE_ReceiveObjectData(files.value(path), userData);
        else
            listener->FILE_ReceiveError(404, path, userData);
    }
    void AnswerHeld()
    {
        if (QVWebDAVListener *listener = held.get())
            Answer(listener, heldPath);
        // Emptied so that a second call does nothing and a test can wait for the next held
        // request. heldPath keeps its old value, so waiting on it works only for the first one.
        held.reset();
    }
};

struct ServerReply {
    // Stays 0 when no whole reply came in time, which no expected status matches.
    int status = 0;
    // Includes the status line and the blank line that ends the headers.
    QByteArray head;
    QByteArray body;
};

// A raw client: what it sends is sent as given; replies are taken apart by their length.
class RawClient {
public:
    // Waits for the connection but does not fail without one; a test that depends on it checks
    // connected.
    explicit RawClient(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        connected = waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    void Send(const QByteArray &bytes)
    {
        socket.write(bytes);
        // Hands the system what it takes at once, so small sends go out as separate writes. The
        // rest of a large send leaves during later waits.
        socket.flush();
    }
    // Each line in extra must end in its own line break, because the blank line that closes the
    // head is added directly behind it.
    static QByteArray Get(const QByteArray &path, quint16 port, const QByteArray &extra = {})
    {
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n" + extra + "\r\n";
    }
    // The next whole reply, or status 0 when none came.
    ServerReply Next(int timeoutMs = 5000)
    {
        ServerReply reply;
        const bool whole = waitUntil(
            [&] {
                // Bytes past the first reply stay in the buffer, so repeated calls to Next take
                // pipelined replies apart in the order they came.
                buffer += socket.readAll();
                const qsizetype end = buffer.indexOf("\r\n\r\n");
                if (end < 0)
                    return false;
                const QByteArray head = buffer.left(end + 4);
                // Searched in a lower-case copy, so the server's spelling of the header name does
                // not matter. The copy has the same length, so the position fits the original.
                const qsizetype at = head.toLower().indexOf("content-length:");
                // The name with its colon is 15 characters, so for "Content-Length: 18" the part
                // up to the line end is " 18", trimmed to 18. Without the header the body counts
                // as empty, which lets a 101 reply end at its head and leaves websocket frames
                // behind it in the buffer.
                const qsizetype length =
                    at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
                // The body is still on its way: nothing is taken from the buffer, and the next
                // check starts again from the head.
                if (buffer.size() < end + 4 + length)
                    return false;
                reply.head = head;
                reply.body = buffer.mid(end + 4, length);
                // "HTTP/1.1 " is 9 characters, so the three digits of the status start at index 9.
                reply.status = head.mid(9, 3).toInt();
                buffer.remove(0, end + 4 + length);
                return true;
            },
            timeoutMs);
        if (!whole)
            reply.status = 0;
        return reply;
    }
    // Keeps reading while it waits, so what the server sent before closing is in buffer afterwards
    // for the test to inspect.
    bool WaitClosed()
    {
        return waitUntil([&] {
            buffer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
    }

    QTcpSocket socket;
    // Received bytes that Next has not yet taken as a reply.
    QByteArray buffer;
    bool connected = false;
};

// Builds one websocket frame: opcode and final bit, length, mask key, payload. A final text frame
// (opcode 1) starts with 0x81, and "hello" then has the length byte 0x85 masked or 0x05 unmasked.
// A client has to mask its frames; masked = false is there to break that rule.
QByteArray MaskedFrame(int opcode, bool fin, const QByteArray &payload, bool masked = true)
{
    QByteArray frame;
    frame.append(char((fin ? 0x80 : 0) | opcode));
    const quint64 n = quint64(payload.size());
    const char mask = masked ? char(0x80) : char(0);
    // Lengths up to 125 fit the length byte itself; 126 and 127 in that place announce a longer
    // field.
    if (n < 126) {
        frame.append(char(mask | char(n)));
    } else if (n <= 0xFFFF) {
        // Two length bytes follow, high byte first: a payload of 126 bytes gives FE 00 7E.
        frame.append(char(mask | 126));
        frame.append(char(n >> 8));
        frame.append(char(n & 0xFF));
    } else {
        // Eight length bytes follow, high byte first: 16 MiB gives FF 00 00 00 00 01 00 00 00.
        frame.append(char(mask | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((n >> shift) & 0xFF));
    }
    if (!masked)
        return frame + payload;
    // A fixed key makes the frames the same in each run. 0xFA needs the cast because it does not
    // fit a signed char and braces refuse a narrowing conversion.
    const char key[4] = {0x37, char(0xFA), 0x21, 0x3D};
    frame.append(key, 4);
    QByteArray body = payload;
    // The key repeats every four bytes, counted from the start of the payload. The same XOR on the
    // server's side restores the text.
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char(body[i] ^ key[i % 4]);
    return frame + body;
}

// Starts a fresh server for each test on a small folder tree. The served root is a subfolder of
// the temporary one, so a single ".." would be enough to reach the files beside it.
class LayoutServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + "/layouteditor";
        ASSERT_TRUE(QDir().mkpath(root + "/lib/plugins/grid"));
        Write(root + "/index.html", "<html>index</html>");
        Write(root + "/merrow.html", "<html>editor</html>");
        Write(root + "/lib/plugins/grid/main.js", "// grid");
        // Both files outside the root contain the word SECRET, which the tests search for in
        // replies.
        Write(dir.path() + "/secret.txt", "SECRET");
        Write(dir.path() + "/show.cfg", "SECRET show");
        // A link inside the root to a file outside it. Its name has no ".." to object to, so only
        // a check of where it leads can refuse it.
        ASSERT_TRUE(QFile::link(dir.path() + "/secret.txt", root + "/linked.txt"));
        window.files["stations/3/html/1.layout"] = R"({"objects":[{"type":"button","x":40}]})";
        // Port 0 leaves the choice of a free port to the system, so the number is read after
        // Listen has succeeded.
        server = std::make_unique<HTTPServer>(0, "stations/3/html/", &window, nullptr, root);
        ASSERT_TRUE(server->Listen());
        port = server->ActualPort();
    }
    // The server's one connection with a client; none when it has none or more than one.
    HTTPConnection *OnlyConnection() const
    {
        QList<HTTPConnection *> connected;
        // A socket that has closed but is still in the list must not count, or a test that
        // reconnects would see two connections.
        for (QTcpSocket *socket : server->ActiveConnections())
            if (socket->state() == QAbstractSocket::ConnectedState)
                connected << qobject_cast<HTTPConnection *>(socket);
        return connected.size() == 1 ? connected.first() : nullptr;
    }
    void TearDown() override
    {
        // TearDown also runs when an ASSERT in SetUp failed, possibly before the server was made.
        if (server)
            server->CloseServer();
        server.reset();
        // Objects released with deleteLater are deleted here, while the window and the folder
        // still exist, and do not linger into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A failed ASSERT leaves only this function, not SetUp. The file is flushed and closed when
    // the QFile goes out of scope.
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Opens a new connection for each call, so a reply that ends its connection does not disturb
    // the next fetch.
    ServerReply Fetch(const QByteArray &path)
    {
        RawClient client(port);
        client.Send(RawClient::Get(path, port));
        return client.Next();
    }

    QTemporaryDir dir;
    QString root;
    LayoutFilesWindow window;
    // Declared after window, to which it holds a pointer, so it would be destroyed first even
    // without TearDown.
    std::unique_ptr<HTTPServer> server;
    quint16 port = 0;
};

TEST_F(LayoutServerTest, ServesTheEditorsFilesWithTheirLengthOnAKeptConnection)
{
    struct Case {
        QByteArray path;
        QByteArray body;
    };
    // A query does not change which file is served, a leading "/station" is dropped before "/lib",
    // and %69 is read as "i".
    const Case cases[] = {
        {"/", "<html>index</html>"},
        {"/merrow.html?station=3&ip=0", "<html>editor</html>"},
        {"/station/lib/plugins/grid/main.js", "// grid"},
        {"/lib/plugins/grid/main.js", "// grid"},
        {"/index.html?x=1", "<html>index</html>"},
        {"/%69ndex.html", "<html>index</html>"},
    };
    // One client for all cases: each reply after the first also shows that the connection was kept
    // open.
    RawClient client(port);
    ASSERT_TRUE(client.connected);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        client.Send(RawClient::Get(c.path, port));
        const ServerReply reply = client.Next();
        EXPECT_EQ(reply.status, 200);
        EXPECT_TRUE(reply.head.startsWith("HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: " +
                                          QByteArray::number(c.body.size()) + "\r\n"))
            << reply.head.toStdString();
        EXPECT_EQ(reply.body, c.body);
    }
    // A method word in lower case is still GET.
    client.Send("get /index.html HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) + "\r\n\r\n");
    EXPECT_EQ(client.Next().body, "<html>index</html>");
    EXPECT_EQ(client.socket.state(), QAbstractSocket::ConnectedState);
}

// Next cuts the body by its Content-Length, so comparing the whole text also checks that length.
// The second request on the same socket would get no answer if the 404 had closed it.
TEST_F(LayoutServerTest, AMissingFileIsA404WithItsLengthAndTheConnectionServesOn)
{
    RawClient client(port);
    client.Send(RawClient::Get("/x.js", port));
    const ServerReply missing = client.Next();
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "Error 404. File 'x.js' could not be found.");
    client.Send(RawClient::Get("/index.html", port));
    EXPECT_EQ(client.Next().status, 200);
}

// Each hostile target is answered here, 400 for a malformed one and 404 for one that leaves its
// folder or names no file in it; none reaches the editor window.
const struct HostileTarget {
    // Goes into the request line as written, with no encoding added on the way.
    QByteArray target;
    int status;
} kHostileTargets[] = {
    {"/../secret.txt", 404},
    {"/%2e%2e/secret.txt", 404},
    {"/%2E%2E/show.cfg", 404},
    {"/lib/..%2f..%2fsecret.txt", 404},
    {"/lib%2f..%2f..%2fsecret.txt", 404},
    {"/..%5csecret.txt", 404},
    {"/lib\\..\\..\\secret.txt", 404},
    {"//etc/passwd", 404},
    {"/%2fetc/passwd", 404},
    {"/index.html%00.js", 404},
    {"/index.html%0d%0aX:1", 404},
    {"/station/lib/../../secret.txt", 404},
    {"/./index.html/../../secret.txt", 404},
    {"/linked.txt", 404},
    {"/lib", 404},
    {"/%zz", 400},
    {"/index.html?%", 400},
    {"/index.html?a=%00", 400},
    {"/index.html#top", 400},
    {"http://127.0.0.1/index.html", 400},
    {"*", 400},
    {"/\xC3\xA9.html", 400},
    {"/index\x01.html", 400},
    // Layout files, which the device would be asked for.
    {"/1.layout?/../../../../show.cfg", 400},
    {"/1.layout?v=2", 400},
    {"/1.layout?", 400},
    {"/1.layout#x", 400},
    {"/1.layout%zz", 400},
    {"/1.layout%3F/../../../../show.cfg", 404},
    {"/1.layout%3f%2f..%2f..%2fshow.cfg", 404},
    {"/1%3F.layout", 404},
    {"/1.layout%00", 404},
    {"/1.layout%2500", 404},
    {"/%2e%2e%2f1.layout", 404},
    {"/../show.layout", 404},
    {"/%2e%2e/%2e%2e/show.cfg?.layout", 404},
    {"/sub/..%2f..%2f1.layout", 404},
    {"//etc/1.layout", 404},
    {"/..\\1.layout", 404},
    {"/a\\1.layout", 404},
    {"/.1.layout", 404},
    {"/%C3%A9.layout", 404},
    {"/1.layout.cfg", 404},
    {"/1.LAYOUT/../../show.cfg", 404},
    {"/station/lib/../1.layout", 404},
    {"/show.cfg?.layout", 404},
};

TEST_F(LayoutServerTest, NoTargetReachesAnythingOutsideItsFolder)
{
    for (const HostileTarget &c : kHostileTargets) {
        SCOPED_TRACE(c.target.toStdString());
        const ServerReply reply = Fetch(c.target);
        EXPECT_EQ(reply.status, c.status);
        // Checked besides the status, because an error reply could still carry the file's bytes.
        EXPECT_FALSE(reply.body.contains("SECRET"));
    }
    EXPECT_TRUE(window.asked.isEmpty()) << window.asked.join(", ").toStdString();
    // The table's targets are what a client can send: a plain one still gets its file.
    EXPECT_EQ(Fetch("/1.layout").status, 200);
    // One entry in the whole list: the plain name was asked for once and the table's targets added
    // nothing.
    EXPECT_EQ(window.asked, QStringList{"stations/3/html/1.layout"});
}

// Sends the same table through a real Brevant to a fake device, so what counts is the request that
// would leave for the device and not just the path given to the window.
TEST_F(LayoutServerTest, TheDeviceIsAskedOnlyForTheCheckedName)
{
    // The editor window of a show on a device, which builds the device's request itself.
    struct DeviceFiles : RefusingFileRequests<ShowFileRequests> {
        std::shared_ptr<Brevant> device;
        void RequestLoadFile(const QString &path, RequestReply *listener) override
        {
            // The show folder is put before the path, so "stations/3/html/1.layout" is requested
            // as "/sdcard/shows/Demo/stations/3/html/1.layout".
            device->RequestLoadFile("shows/Demo/", path, listener, {});
        }
    };
    FakeDevice fake;
    ASSERT_TRUE(fake.Start());
    fake.Script("/sdcard/shows/Demo/stations/3/html/1.layout", QByteArray(R"({"objects":[]})"));
    DeviceFiles files;
    files.device = EditorWindowTesting::DemoDevice(fake.Address());
    // Declared after files, to which it points, so it is destroyed before them.
    HTTPServer onDevice(0, "stations/3/html/", &files, nullptr, root);
    ASSERT_TRUE(onDevice.Listen());
    const quint16 devicePort = onDevice.ActualPort();
    for (const HostileTarget &c : kHostileTargets) {
        SCOPED_TRACE(c.target.toStdString());
        // A new client for each target, since some of the refusals close the connection.
        RawClient client(devicePort);
        client.Send(RawClient::Get(c.target, devicePort));
        EXPECT_EQ(client.Next().status, c.status);
    }
    // Keeps only targets under /sdcard/, so other traffic with the device does not count as a file
    // request.
    const auto fileRequests = [&fake] {
        QList<QByteArray> files;
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/sdcard/"))
                files << target;
        return files;
    };
    EXPECT_TRUE(fileRequests().isEmpty()) << fake.Targets().join(", ").toStdString();
    // The one plain name that follows them is the first and only thing the device hears.
    RawClient client(devicePort);
    client.Send(RawClient::Get("/1.layout", devicePort));
    const ServerReply reply = client.Next();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"objects":[]})");
    EXPECT_EQ(fileRequests(), QList<QByteArray>{"/sdcard/shows/Demo/stations/3/html/1.layout"});
    onDevice.CloseServer();
}

// The Host header has to name loopback with this server's port, and an Origin, where sent, has to
// be the server's own. A foreign name that resolves to loopback still shows itself in Host.
// Browsers do not hold websockets to the same-origin rule, so the handshake is checked as well.
TEST_F(LayoutServerTest, RequestsFromElsewhereAreRefused)
{
    const QByteArray p = QByteArray::number(port);
    const QByteArray wsHeaders = "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    // In order: foreign host, right host with another port, no host, foreign origin on a layout
    // file, then upgrades with a foreign origin, a "null" origin and a foreign host.
    const QByteArray refused[] = {
        "GET /index.html HTTP/1.1\r\nHost: evil.example\r\n\r\n",
        "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n",
        "GET /index.html HTTP/1.1\r\n\r\n",
        "GET /1.layout HTTP/1.1\r\nHost: 127.0.0.1:" + p + "\r\nOrigin: http://evil.example\r\n\r\n",
        "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + p + "\r\nOrigin: http://evil.example\r\n" + wsHeaders + "\r\n",
        "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + p + "\r\nOrigin: null\r\n" + wsHeaders + "\r\n",
        "GET / HTTP/1.1\r\nHost: attacker.example:" + p + "\r\n" + wsHeaders + "\r\n",
    };
    for (const QByteArray &request : refused) {
        SCOPED_TRACE(request.toStdString());
        RawClient client(port);
        client.Send(request);
        const ServerReply reply = client.Next();
        EXPECT_EQ(reply.status, 403);
        EXPECT_TRUE(client.WaitClosed());
    }
    // One of the refused requests named a layout file, so this shows that the refusal comes before
    // the window is asked.
    EXPECT_TRUE(window.asked.isEmpty());
    // Its own origin is welcome.
    RawClient own(port);
    own.Send(RawClient::Get("/index.html", port, "Origin: http://127.0.0.1:" + p + "\r\n"));
    EXPECT_EQ(own.Next().status, 200);
}

TEST_F(LayoutServerTest, LayoutFilesComeThroughTheEditorWindow)
{
    RawClient client(port);
    client.Send(RawClient::Get("/1.layout", port));
    ServerReply reply = client.Next();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, window.files["stations/3/html/1.layout"]);
    EXPECT_EQ(window.asked, QStringList{"stations/3/html/1.layout"});

    client.Send(RawClient::Get("/2.layout", port));
    reply = client.Next();
    EXPECT_EQ(reply.status, 404);
    // The status line is 27 characters and its line break two more; the "C" shows that another
    // header follows directly.
    EXPECT_EQ(reply.head.left(30), "HTTP/1.1 404 File not found\r\nC");
    EXPECT_EQ(reply.body, "Error 404. Receive Error");
    EXPECT_EQ(window.asked.last(), "stations/3/html/2.layout");

    // A layout file takes no query: it would reach the device beside the checked name.
    client.Send(RawClient::Get("/2.layout?v=2", port));
    reply = client.Next();
    EXPECT_EQ(reply.status, 400);
    // Still the two earlier requests: the one with a query was turned down without asking the
    // window.
    EXPECT_EQ(window.asked.size(), 2);
    EXPECT_TRUE(client.WaitClosed());
    // The 400 ended the first connection, so the rest needs a new client.
    RawClient next(port);

    // A read nothing carries fails as a failed read does.
    window.refuse = true;
    // The error now arrives inside the RequestLoadFile call, before the server gets control back.
    // The reply has to be the same as for a missing file, with the connection left open.
    next.Send(RawClient::Get("/1.layout", port));
    reply = next.Next();
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, "Error 404. Receive Error");
    EXPECT_EQ(next.socket.state(), QAbstractSocket::ConnectedState);
}

// Replies must come in the order of the requests, even when later ones could be answered at once.
// A held layout answer blocks the queue, and releasing it lets the four waiting replies out.
TEST_F(LayoutServerTest, SplitAndPipelinedRequestsAreAnsweredInOrder)
{
    // Affects layout files only; static files do not go through the window.
    window.hold = true;
    RawClient client(port);
    const QByteArray pipelined =
        RawClient::Get("/1.layout", port) + RawClient::Get("/index.html", port) + RawClient::Get("/nothere", port);
    // Byte by byte, then all at once behind a held layout answer.
    for (char byte : RawClient::Get("/merrow.html", port))
        client.Send(QByteArray(1, byte));
    EXPECT_EQ(client.Next().body, "<html>editor</html>");
    client.Send(pipelined);
    ASSERT_TRUE(waitUntil([&] { return !window.heldPath.isEmpty(); }));
    // Nothing overtakes the held answer: another client's round trip shows the server has read on.
    client.Send(RawClient::Get("/merrow.html", port));
    RawClient other(port);
    other.Send(RawClient::Get("/index.html", port));
    EXPECT_EQ(other.Next().status, 200);
    // Nothing has reached the client's socket, although two static files and a 404 could have been
    // answered by now.
    EXPECT_EQ(client.socket.bytesAvailable(), 0);
    EXPECT_EQ(window.asked.size(), 1);
    window.AnswerHeld();
    EXPECT_EQ(client.Next().body, window.files["stations/3/html/1.layout"]);
    EXPECT_EQ(client.Next().body, "<html>index</html>");
    EXPECT_EQ(client.Next().status, 404);
    EXPECT_EQ(client.Next().body, "<html>editor</html>");
}

TEST_F(LayoutServerTest, AnAnswerAfterTheClientLeftIsDropped)
{
    window.hold = true;
    // Becomes null when the connection object is deleted, which is how the test sees that it went.
    QPointer<HTTPConnection> first;
    {
        RawClient client(port);
        client.Send(RawClient::Get("/1.layout", port));
        ASSERT_TRUE(waitUntil([&] { return !window.heldPath.isEmpty(); }));
        first = OnlyConnection();
        ASSERT_TRUE(first);
        // Drops the connection at once, without waiting for pending data or an orderly close.
        client.socket.abort();
    }
    // The connection object goes with its client.
    ASSERT_TRUE(waitUntil([&] {
        // Carries out pending deleteLater calls at each check, without relying on waitUntil to do
        // so.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return first.isNull();
    }));
    // The connection that asked no longer exists, so the answer has to end without touching it.
    window.AnswerHeld();
    // And a connection still there but without its client takes the answer quietly.
    RawClient second(port);
    second.Send(RawClient::Get("/1.layout", port));
    // Waits on held, since heldPath still has the value from the first client.
    ASSERT_TRUE(waitUntil([&] { return bool(window.held); }));
    HTTPConnection *connection = OnlyConnection();
    ASSERT_NE(connection, nullptr);
    // Closes the server's side. The answer follows directly, with no events handled between, so it
    // meets a connection object that exists but is no longer connected.
    connection->abort();
    window.AnswerHeld();
    EXPECT_TRUE(second.WaitClosed());
    EXPECT_TRUE(second.buffer.isEmpty());
}

TEST_F(LayoutServerTest, ListensOnLoopbackOnlyAndASecondServerTakesAnotherPort)
{
    EXPECT_EQ(server->ListeningAddress(), QHostAddress(QHostAddress::LocalHost));
    // The preferred port may be in use on the machine running the test, so only a port other than
    // 0 is required.
    HTTPServer first(HTTPServer::kPreferredPort, "stations/1/html/", &window, nullptr, root);
    ASSERT_TRUE(first.Listen());
    ASSERT_NE(first.ActualPort(), 0);
    // A second panel asking for a port already taken gets another.
    HTTPServer second(first.ActualPort(), "stations/2/html/", &window, nullptr, root);
    ASSERT_TRUE(second.Listen());
    EXPECT_NE(second.ActualPort(), first.ActualPort());
    EXPECT_NE(second.ActualPort(), 0);
    EXPECT_EQ(first.ListeningAddress(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(second.ListeningAddress(), QHostAddress(QHostAddress::LocalHost));
    // Each serves its own station's layouts.
    window.files["stations/2/html/1.layout"] = "{\"two\":1}";
    RawClient client(second.ActualPort());
    client.Send(RawClient::Get("/1.layout", second.ActualPort()));
    EXPECT_EQ(client.Next().body, "{\"two\":1}");
    // TearDown closes only the fixture's server, so these two are closed here.
    first.CloseServer();
    second.CloseServer();
}

TEST_F(LayoutServerTest, AFailedListenTriesAgainLater)
{
    HTTPServer later(0, "stations/4/html/", &window, nullptr, root);
    // An address of no interface here: binding fails, and nothing is sent anywhere.
    later.networkAddress = QHostAddress(QStringLiteral("192.0.2.1"));
    EXPECT_FALSE(later.Listen());
    EXPECT_FALSE(later.IsListening());
    // Listen is not called again: the server has to try by itself, and its next attempt uses the
    // new address. The wait is longer than usual to leave room for the delay before that attempt.
    later.networkAddress = QHostAddress(QHostAddress::LocalHost);
    ASSERT_TRUE(waitUntil([&] { return later.IsListening(); }, 10000));
    RawClient client(later.ActualPort());
    client.Send(RawClient::Get("/index.html", later.ActualPort()));
    EXPECT_EQ(client.Next().status, 200);
    later.CloseServer();
}

TEST_F(LayoutServerTest, OversizedHeadsAndOtherMethodsEndTheConnectionWithAnAnswer)
{
    RawClient big(port);
    // One byte over the cap, and no more: the server has read all there is when it answers.
    QByteArray head = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nX: ";
    // Fills the head to exactly kMaximumHeader + 1 bytes, with no blank line. Closing a socket
    // with unread input can make the system reset the connection, and the 431 could then be lost
    // before the client reads it.
    head += QByteArray(HTTPConnection::kMaximumHeader + 1 - head.size(), 'a');
    big.Send(head);
    EXPECT_EQ(big.Next().status, 431);
    EXPECT_TRUE(big.WaitClosed());

    RawClient post(port);
    // The request is well formed and its body is small, so the method is the only reason to refuse
    // it.
    post.Send("POST /index.html HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
              "\r\nContent-Length: 3\r\n\r\nabc");
    EXPECT_EQ(post.Next().status, 405);
    EXPECT_TRUE(post.WaitClosed());
}

TEST_F(LayoutServerTest, AHeadThatNeverEndsIsRefusedAtTheBound)
{
    // Header lines keep coming in pieces, with no blank line: refused once the bound is passed. The
    // last piece crosses it, so the server has read all there is when it answers.
    RawClient client(port);
    const QByteArray start = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    client.Send(start);
    const QByteArray line = "X-Filler: " + QByteArray(1000, 'f') + "\r\n";
    // sent is the total before each piece, so the loop stops with the first piece that takes the
    // total over the bound. A piece is 10 + 1000 + 2 = 1012 bytes, so it ends at most that far
    // above.
    for (qsizetype sent = start.size(); sent <= HTTPConnection::kMaximumHeader; sent += line.size())
        client.Send(line);
    const ServerReply reply = client.Next();
    EXPECT_EQ(reply.status, 431);
    EXPECT_TRUE(client.WaitClosed());
}

TEST_F(LayoutServerTest, RequestBodiesAreReadPastOrRefused)
{
    const QByteArray p = QByteArray::number(port);
    const QByteArray host = "Host: 127.0.0.1:" + p + "\r\n";
    // A body within the bound is dropped, never read as the request after it.
    RawClient within(port);
    // The body is itself a complete request. If it were parsed as one, its reply would come
    // between the two pages expected below.
    const QByteArray body = "GET /../secret.txt HTTP/1.1\r\n" + host + "\r\n";
    within.Send("GET /index.html HTTP/1.1\r\n" + host + "Content-Length: " + QByteArray::number(body.size()) +
                "\r\n\r\n" + body + RawClient::Get("/merrow.html", port));
    EXPECT_EQ(within.Next().body, "<html>index</html>");
    EXPECT_EQ(within.Next().body, "<html>editor</html>");

    struct Case {
        const char *name;
        QByteArray headers;
        int status;
    };
    // Only the head is sent in each case, so the server must refuse from the declared length or
    // encoding and not wait for a body.
    const Case refused[] = {
        {"over the bound", "Content-Length: " + QByteArray::number(HTTPConnection::kMaximumBody + 1) + "\r\n", 413},
        {"far over the bound", "Content-Length: 99999999999999999\r\n", 413},
        {"no number", "Content-Length: 12a\r\n", 400},
        {"negative", "Content-Length: -1\r\n", 400},
        {"chunked", "Transfer-Encoding: chunked\r\n", 400},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        RawClient client(port);
        client.Send("GET /index.html HTTP/1.1\r\n" + host + c.headers + "\r\n");
        EXPECT_EQ(client.Next().status, c.status);
        EXPECT_TRUE(client.WaitClosed());
    }
}

TEST_F(LayoutServerTest, BytesBehindAnAwaitedLayoutAreBounded)
{
    window.hold = true;
    RawClient client(port);
    client.Send(RawClient::Get("/1.layout", port));
    ASSERT_TRUE(waitUntil([&] { return bool(window.held); }));
    HTTPConnection *connection = OnlyConnection();
    ASSERT_NE(connection, nullptr);
    // Stays -1 if the disconnected signal never came, which the ASSERT_GE below catches.
    qint64 takenWhenClosed = -1;
    // The count is read while the signal is handled, because the connection object may be deleted
    // soon after.
    QObject::connect(connection, &QAbstractSocket::disconnected, connection,
                     [&] { takenWhenClosed = connection->receivedBytes(); });
    // A pipelined request within the bound waits; far more than the bound ends the connection.
    client.Send(RawClient::Get("/index.html", port));
    const qsizetype flood = 64 * 1024 * 1024;
    client.Send(QByteArray(flood, 'x'));
    EXPECT_TRUE(client.WaitClosed());
    EXPECT_TRUE(client.buffer.isEmpty()) << "no answer overtakes the awaited one";
    ASSERT_GE(takenWhenClosed, 0);
    // A quarter of the 64 MiB flood is 16 MiB. The limit is generous because bytes already on
    // their way may still be taken in.
    EXPECT_LT(takenWhenClosed, flood / 4) << "the server stopped reading at the bound";
    // The awaited answer, when it comes, goes nowhere.
    window.AnswerHeld();
    // The server itself must go on after ending one connection, so a new client gets its file.
    RawClient after(port);
    after.Send(RawClient::Get("/index.html", port));
    EXPECT_EQ(after.Next().status, 200);
}

// Sixteen answered clients keep their connections and fill the pool. The seventeenth can connect
// and send, but gets no reply until one of them leaves; its request then needs no second sending.
TEST_F(LayoutServerTest, AFullPoolServesTheNextClientOnceOneHasGone)
{
    // Held by pointer because a RawClient contains a QTcpSocket, which can be neither copied nor
    // moved.
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 16; ++i) {
        clients.push_back(std::make_unique<RawClient>(port));
        clients.back()->Send(RawClient::Get("/index.html", port));
        ASSERT_EQ(clients.back()->Next().status, 200) << i;
    }
    RawClient seventeenth(port);
    seventeenth.Send(RawClient::Get("/index.html", port));
    // A full round trip by an admitted client gives the server time to answer the waiting one, if
    // it were going to.
    clients[0]->Send(RawClient::Get("/index.html", port));
    EXPECT_EQ(clients[0]->Next().status, 200);
    EXPECT_TRUE(seventeenth.buffer.isEmpty() && seventeenth.socket.bytesAvailable() == 0);
    clients[5]->socket.disconnectFromHost();
    EXPECT_EQ(seventeenth.Next().status, 200);
}

// Adds to the plain fixture a list of the text messages the server reports, in their order of
// arrival.
class LayoutWebsocketTest : public LayoutServerTest {
protected:
    void SetUp() override
    {
        LayoutServerTest::SetUp();
        // The connection lasts as long as the server, which TearDown deletes before received is
        // destroyed.
        QObject::connect(server.get(), &HTTPServer::WebsocketDataReceived, server.get(),
                         [this](const QString &data) { received << data; });
    }
    // Only sends the upgrade. The 101 reply is still to come, and a test that looks at raw frames
    // has to take it off with Next first.
    std::unique_ptr<RawClient> Upgraded()
    {
        auto client = std::make_unique<RawClient>(port);
        client->Send("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                     "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: http://127.0.0.1:" +
                     QByteArray::number(port) + "\r\n\r\n");
        return client;
    }
    QStringList received;
};

TEST_F(LayoutWebsocketTest, TheHandshakeAnswersWithTheAcceptValue)
{
    // The calculation is checked by itself first, so a mismatch only in the reply below points to
    // the handshake.
    EXPECT_EQ(WebServer::WebsocketAcceptValue("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    auto client = Upgraded();
    const ServerReply reply = client->Next();
    EXPECT_EQ(reply.head, "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n");
}

TEST_F(LayoutWebsocketTest, FramesBehindTheHandshakeAndInRandomChunksArrive)
{
    auto client = Upgraded();
    // A frame in the same write as the upgrade.
    client->Send(MaskedFrame(1, true, "first"));
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0], "first");
    // At 16 MiB the frame uses the eight-byte length and cannot arrive in one read.
    QByteArray big(16 * 1024 * 1024, Qt::Uninitialized);
    // Plain letters survive the way through QString and back to UTF-8 unchanged, and neighbouring
    // bytes differ, so a lost byte shows.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 26);
    const QByteArray frame = MaskedFrame(1, true, big);
    // The fixed seed gives the same chunk sizes in each run.
    QRandomGenerator random(7);
    for (qsizetype at = 0; at < frame.size();) {
        // Between 1 and 200000 bytes, cut to what is left for the last chunk. It is never 0, so
        // the loop ends.
        const qsizetype n = std::min<qsizetype>(frame.size() - at, 1 + random.bounded(200000));
        client->Send(frame.mid(at, n));
        at += n;
    }
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }, 30000));
    EXPECT_EQ(received[1].toUtf8(), big);
}

// Each case is one write: a good message, a ping, the bad frame, another good message. The server
// must deliver the first, answer the ping, send one close frame with the expected code and ignore
// the rest.
TEST_F(LayoutWebsocketTest, ForbiddenFramesCloseTheConnectionAfterTheFramesBeforeThem)
{
    struct Case {
        const char *name;
        QByteArray frame;
        quint16 code;
    };
    // A masked text frame with an eight-byte length whose highest bit is set, which the protocol
    // forbids. The size 14 (2 + 8 + 4 for the key) is given because the literal contains zero
    // bytes. "abcd" is a separate literal, or its letters would be read as part of the escape
    // \x01.
    QByteArray topBit("\x81\xFF\x80\x00\x00\x00\x00\x00\x00\x01" "abcd", 14);
    // The declared length is 0x04000001 = 67108865, one byte more than 64 MiB. The payload is not
    // sent, so the server has to decide from the header.
    QByteArray overCap("\x81\xFF\x00\x00\x00\x00\x04\x00\x00\x01" "abcd", 14);
    // Sets reserved bits in the first byte of a good frame: 0x81 with 0x40 becomes 0xC1. They need
    // an agreed extension, and the handshake agrees on none.
    const auto reserved = [](int bits) {
        QByteArray frame = MaskedFrame(1, true, "r");
        frame[0] = char(uchar(frame[0]) | bits);
        return frame;
    };
    // 1002 is a protocol error, 1009 a message too big. Control frames carry at most 125 bytes and
    // may not be split, hence the ping of 126. The close bytes 03 E8, 03 EE and 03 E9 are the
    // codes 1000, 1006 and 1001, of which 1006 may not be sent.
    const Case cases[] = {
        {"unmasked", MaskedFrame(1, true, "hello", false), 1002},
        {"top bit", topBit, 1002},
        {"over the cap", overCap, 1009},
        {"reserved bit 1", reserved(0x40), 1002},
        {"reserved bit 3", reserved(0x10), 1002},
        {"long ping", MaskedFrame(9, true, QByteArray(126, 'p')), 1002},
        {"fragmented ping", MaskedFrame(9, false, "p"), 1002},
        {"fragmented close", MaskedFrame(8, false, QByteArray("\x03\xE8", 2)), 1002},
        {"continuation with no message", MaskedFrame(0, true, "c"), 1002},
        {"text inside a fragmented message", MaskedFrame(1, false, "a") + MaskedFrame(1, true, "b"), 1002},
        {"close with a reserved code", MaskedFrame(8, true, QByteArray("\x03\xEE", 2)), 1002},
        // The client's own close is answered with its code.
        {"close", MaskedFrame(8, true, QByteArray("\x03\xE9", 2)), 1001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        auto client = Upgraded();
        ASSERT_EQ(client->Next().status, 101);
        // One write: a whole message, a ping, the frame, and a message that must not arrive.
        client->Send(MaskedFrame(1, true, "before") + MaskedFrame(9, true, "hi") + c.frame +
                     MaskedFrame(1, true, "after"));
        EXPECT_TRUE(client->WaitClosed());
        // Neither "after" nor any part of the unfinished fragmented message was delivered.
        EXPECT_EQ(received, QStringList{"before"});
        // 0x8A is a final pong and 2 the length of the ping's "hi", returned unmasked as server
        // frames are. It must come before the close.
        const QByteArray pong("\x8A\x02hi", 4);
        ASSERT_TRUE(client->buffer.startsWith(pong)) << client->buffer.toHex().toStdString();
        const QByteArray close = client->buffer.mid(pong.size());
        ASSERT_EQ(close.size(), 4) << close.toHex().toStdString();
        EXPECT_EQ(quint8(close[0]), 0x88);
        EXPECT_EQ(quint8(close[1]), 2);
        // The code is sent high byte first: 03 EA is 3 * 256 + 234 = 1002.
        EXPECT_EQ((quint8(close[2]) << 8) | quint8(close[3]), c.code);
    }
}

TEST_F(LayoutWebsocketTest, BroadcastReachesEveryWebsocketAndNoPlainConnection)
{
    auto a = Upgraded();
    auto b = Upgraded();
    RawClient plain(port);
    plain.Send(RawClient::Get("/index.html", port));
    ASSERT_EQ(a->Next().status, 101);
    ASSERT_EQ(b->Next().status, 101);
    ASSERT_EQ(plain.Next().status, 200);
    server->SendMessageToWebsocketClients("{\"command\":\"run\"}");
    // 0x11 is 17, the length of the JSON text, with the mask bit clear.
    const QByteArray frame = "\x81\x11{\"command\":\"run\"}";
    // Collects into the buffer until it equals the frame, so extra bytes before or behind it would
    // fail the wait.
    EXPECT_TRUE(waitUntil([&] { return (a->buffer += a->socket.readAll()) == frame; }));
    EXPECT_TRUE(waitUntil([&] { return (b->buffer += b->socket.readAll()) == frame; }));
    EXPECT_TRUE(plain.socket.readAll().isEmpty());
    // Closing the server has to end websockets and plain connections alike.
    server->CloseServer();
    EXPECT_TRUE(a->WaitClosed());
    EXPECT_TRUE(plain.WaitClosed());
}

// The server's half of a small protocol run against a Python client: "send N" is answered with N
// letters, another message with its size and SHA-1. A digest lets the client check a large message
// without having it sent back whole.
TEST_F(LayoutWebsocketTest, AStandardClientTalksWithTheServer)
{
    QObject::connect(server.get(), &HTTPServer::WebsocketDataReceived, server.get(), [this](const QString &data) {
        // Size and digest are taken from the UTF-8 bytes, as they travelled, and not from the
        // QString's units.
        const QByteArray bytes = data.toUtf8();
        if (bytes.startsWith("send ")) {
            // "send " is 5 characters, so "send 300" gives a message of 300 letters.
            server->SendMessageToWebsocketClients(QByteArray(bytes.mid(5).toInt(), 'z'));
            return;
        }
        server->SendMessageToWebsocketClients(
            "got " + QByteArray::number(bytes.size()) + ' ' +
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    });
    // Needs BREVANT_SOURCE_DIR in the environment; without it the path does not lead to the script
    // and the next check stops the test.
    const QString script = qEnvironmentVariable("BREVANT_SOURCE_DIR") + "/tests/ui/layout_websocket_client.py";
    ASSERT_TRUE(QFile::exists(script)) << script.toStdString();
    QProcess python;
    // Error output is merged in, so a Python traceback appears in the failure message.
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(SystemPython(), {script, QStringLiteral("ws://127.0.0.1:%1/").arg(port)});
    // The server runs in this process, so the wait must let it work. QProcess::waitForFinished
    // would block it and leave the client without answers.
    ASSERT_TRUE(waitUntil([&] { return python.state() == QProcess::NotRunning; }, 90000));
    const QByteArray output = python.readAll();
    EXPECT_EQ(python.exitCode(), 0) << output.toStdString();
    // A program that could not be started is not running either, so the "OK" is what shows that
    // the script ran to its end.
    EXPECT_TRUE(output.contains("OK")) << output.toStdString();
}

} // namespace
