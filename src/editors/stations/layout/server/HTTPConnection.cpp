/*
 * Serves one client socket: HTTP requests are answered in order from a local folder or with
 * layouts fetched from a device, until an upgrade turns the stream into WebSocket frames. Bytes
 * gather in mInput, ProcessRequests cuts one request head off at a time, and ProcessHeaders checks
 * it and picks the route through ReadTarget. A static file is answered at once, but a layout
 * request sets mAwaitingLayout, which holds the loop until TakeLayout or LayoutFailed clears it
 * and runs the loop again. mClosing is never reset: once it is set, later input is read and
 * dropped.
 */
#include "editors/stations/layout/server/HTTPConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "base/SocketErrors.h"
#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"

namespace WebServer {

namespace {

// Collects the fields under lower-case names, so lookups must use lower case too. The loop starts
// at 1 to pass over the request line, and trimming takes off the '\r' that splitting at '\n'
// leaves. A line with no colon, or with nothing before it, is skipped. When a name is repeated the
// first value stays.
QHash<QByteArray, QByteArray> HttpHeaderFields(const QByteArray &head)
{
    QHash<QByteArray, QByteArray> fields;
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        if (!fields.contains(name))
            fields.insert(name, line.mid(colon + 1).trimmed());
    }
    return fields;
}

QByteArray HttpContentType(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return "text/html; charset=utf-8";
    if (suffix == QLatin1String("js"))
        return "text/javascript; charset=utf-8";
    if (suffix == QLatin1String("css"))
        return "text/css; charset=utf-8";
    if (suffix == QLatin1String("json") || suffix == QLatin1String("layout"))
        return "application/json";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("svg"))
        return "image/svg+xml";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    return "application/octet-stream";
}

bool HttpIsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

HTTPConnection::HTTPConnection(const QByteArray &rootDir, ShowFileRequests *editorWindow, const QString &editorDir,
                               QObject *parent)
    : QTcpSocket(parent), mRootDir(rootDir), mShowFiles(editorWindow), mEditorDir(editorDir)
{
    connect(this, &QIODevice::readyRead, this, &HTTPConnection::Event_DataAvailable);
    connect(this, &QAbstractSocket::errorOccurred, this, &HTTPConnection::Event_Error);
    // These callbacks run inside mReader.Feed. One read may carry several frames, so the state is
    // checked for each message: a frame handled earlier in the same read may already have begun
    // the close.
    mReader.MessageReceived = [this](const QByteArray &message) {
        if (state() == ConnectedState && !mClosing)
            emit DataReceived(QString::fromUtf8(message));
    };
    mReader.PingReceived = [this](const QByteArray &payload) {
        if (state() != ConnectedState || mClosing)
            return;
        QByteArray pong;
        // 0x8A is the final-fragment bit with the pong opcode 0xA. The payload size fits in the
        // single length byte because the reader refuses control frames above 125 bytes. A server's
        // frames carry no mask.
        pong.append(char(0x8A));
        pong.append(char(payload.size()));
        pong.append(payload);
        write(pong);
    };
    mReader.CloseReceived = [this](quint16 code) {
        qCDebug(lcUi) << "WebSocket closed by the client," << code;
        // 1005 is the reader's mark for a close frame without a status code. The WebSocket
        // standard forbids sending it, so the echo uses 1000 instead; other codes go back as they
        // came.
        CloseWebsocket(code == 1005 ? 1000 : code);
    };
    mReader.ProtocolError = [this](quint16 code, const char *reason) {
        qCWarning(lcUi) << "WebSocket closed:" << reason;
        CloseWebsocket(code);
    };
    mReader.UnknownOpcode = [](int opcode) { qCInfo(lcUi) << "Unknown opcode" << opcode; };
}

HTTPConnection::~HTTPConnection() = default;

// Drains the socket even while closing, so late bytes are counted but go no further. After an
// upgrade the bytes bypass mInput and go straight to the frame reader.
void HTTPConnection::Event_DataAvailable()
{
    const QByteArray bytes = readAll();
    mReceivedBytes += bytes.size();
    if (mClosing)
        return;
    if (isWebsocket) {
        ProcessWebsocket(bytes);
        return;
    }
    mInput.append(bytes);
    ProcessRequests();
}

void HTTPConnection::Event_Error()
{
    const int code = platform::SocketErrors::Code(error());
    if (code != platform::SocketErrors::LostConnection)
        qCInfo(lcUi) << "Socket Error" << code;
}

void HTTPConnection::ProcessWebsocket(const QByteArray &bytes)
{
    if (!bytes.isEmpty() && !mReader.Stopped())
        mReader.Feed(bytes);
}

void HTTPConnection::ProcessRequests()
{
    // Reached again from TakeLayout and LayoutFailed, possibly while the loop below is still
    // inside ServeLayout. Returning here keeps two loops from cutting heads out of mInput at once;
    // the outer loop sees mAwaitingLayout cleared and carries on.
    if (mProcessing)
        return;
    mProcessing = true;
    // One request at a time: a layout request's answer goes out before the next request is read.
    while (!isWebsocket && !mClosing && state() == ConnectedState) {
        // Runs before the layout check, so the body of the waiting request itself is dropped and
        // does not count against kMaximumWaiting. With 10 bytes announced and 4 received, 4 are
        // removed, 6 stay owed and the loop waits for more.
        if (mBodyToSkip > 0) {
            const qsizetype dropped = qsizetype(std::min<qint64>(mBodyToSkip, mInput.size()));
            mInput.remove(0, dropped);
            mBodyToSkip -= dropped;
            if (mBodyToSkip > 0)
                break;
        }
        if (mAwaitingLayout) {
            if (mInput.size() > kMaximumWaiting) {
                qCWarning(lcUi) << "Closed a connection that sent" << mInput.size()
                                << "bytes behind a request still waiting for its layout";
                mInput.clear();
                mClosing = true;
                abort();
            }
            break;
        }
        // The search resumes at mScanned, so a head that trickles in is not searched from its
        // start each time. If 100 bytes hold no end, the next search starts at 97, since up to
        // three bytes of the four-byte mark may already be there. A head that is complete but too
        // long is refused just like one still growing past the limit.
        const qsizetype end = mInput.indexOf("\r\n\r\n", mScanned);
        if (end < 0 || end + 4 > kMaximumHeader) {
            if (end >= 0 || mInput.size() > kMaximumHeader) {
                mInput.clear();
                WriteResponse(431, "Request Header Fields Too Large", "Error 431. Request too large.", true);
            } else {
                // The end may straddle what came so far and what comes next.
                mScanned = std::max<qsizetype>(0, mInput.size() - 3);
            }
            break;
        }
        const QByteArray head = mInput.left(end + 4);
        mInput.remove(0, end + 4);
        // The offset belonged to the head just removed. Left as it was, the search for the next
        // one would start too far in and could miss its end.
        mScanned = 0;
        ProcessHeaders(head);
    }
    mProcessing = false;
    if (mClosing)
        mInput.clear();
    // A client may send its first frames right behind the upgrade request. They were read into
    // mInput as HTTP input, so they are handed to the frame reader here, and the exchange leaves
    // mInput empty for good.
    if (isWebsocket && !mInput.isEmpty())
        ProcessWebsocket(std::exchange(mInput, QByteArray()));
}

// Host must name loopback with the very port this socket was reached on: for port 52741,
// "localhost:52741" passes, while "localhost" alone, another name or a missing field fails.
// Browsers leave Origin out of ordinary page loads, so its absence is accepted, but when present
// it must be this server's own, which also rules out "null".
bool HTTPConnection::HostAndOriginAllowed(const QByteArray &head) const
{
    const auto fields = HttpHeaderFields(head);
    const QByteArray port = QByteArray::number(localPort());
    const QByteArray host = fields.value("host").toLower();
    if (host != "127.0.0.1:" + port && host != "localhost:" + port)
        return false;
    if (!fields.contains("origin"))
        return true;
    const QByteArray origin = fields.value("origin").toLower();
    return origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port;
}

void HTTPConnection::ProcessHeaders(const QByteArray &head)
{
    const qsizetype lineEnd = head.indexOf('\r');
    const QList<QByteArray> words = head.left(lineEnd).trimmed().split(' ');
    const QByteArray method = words.value(0);
    const QByteArray rawTarget = words.value(1);
    // Comes before the other checks, so a request from elsewhere gets the same 403 whatever its
    // method or target. The refusals in this method that pass true close the connection, as the
    // bytes that follow can't be relied on to start a new request.
    if (!HostAndOriginAllowed(head)) {
        qCWarning(lcUi) << "Refused a request from elsewhere for" << rawTarget.left(200);
        WriteResponse(403, "Forbidden", "Error 403. Forbidden.", true);
        return;
    }
    if (words.size() != 3 || !words[2].startsWith("HTTP/1.")) {
        qCWarning(lcUi) << "Refused a malformed request line";
        WriteResponse(400, "Bad Request", "Error 400. Malformed request line.", true);
        return;
    }
    const auto fields = HttpHeaderFields(head);
    if (fields.value("upgrade").toLower().contains("websocket")) {
        const QByteArray key = fields.value("sec-websocket-key");
        if (key.isEmpty()) {
            WriteResponse(400, "Bad Request", "Error 400. No WebSocket key.", true);
            return;
        }
        write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
              WebsocketAcceptValue(key) + "\r\n\r\n");
        // Ends the loop in ProcessRequests and sends later bytes to the frame reader. The flag is
        // set after the 101 answer is written, so SendMessage can't put a frame in front of it.
        isWebsocket = true;
        return;
    }
    if (method.toUpper() != "GET") {
        // A body of unknown framing may follow: the connection cannot be read on safely.
        qCInfo(lcUi) << "Unsupported Command" << method.left(40);
        WriteResponse(405, "Method Not Allowed", "Error 405. Unsupported Command " + method.left(40) + ".", true);
        return;
    }
    // A body is read past, never taken as the next request; one of unknown length cannot be.
    if (fields.contains("transfer-encoding")) {
        WriteResponse(400, "Bad Request", "Error 400. A request body must have a length.", true);
        return;
    }
    if (fields.contains("content-length")) {
        const QByteArray length = fields.value("content-length");
        // Eighteen digits is the most accepted because any such number fits in a qint64, so
        // toLongLong can't overflow. The digit test also refuses signs and inner spaces, such as
        // "+5" or "1 2".
        bool ok = !length.isEmpty() && length.size() <= 18;
        for (const char c : length)
            ok = ok && c >= '0' && c <= '9';
        if (!ok) {
            WriteResponse(400, "Bad Request", "Error 400. Malformed Content-Length.", true);
            return;
        }
        const qint64 bodyLength = length.toLongLong();
        if (bodyLength > kMaximumBody) {
            qCWarning(lcUi) << "Refused a request body of" << bodyLength << "bytes";
            WriteResponse(413, "Payload Too Large", "Error 413. Request body too large.", true);
            return;
        }
        // The body is not removed here, as it may not have arrived yet; the next pass of the loop
        // in ProcessRequests drops it, whatever the answer to this request was.
        mBodyToSkip = bodyLength;
    }

    const Target target = ReadTarget(rawTarget);
    // Only a malformed target is answered here. A 404 refusal goes on to the route it belongs to,
    // whose error text then names the path.
    if (target.refusal == 400) {
        qCWarning(lcUi) << "Refused a malformed request target" << rawTarget.left(200);
        WriteResponse(400, "Bad Request", "Error 400. Malformed request target.", true);
        return;
    }
    if (target.layout)
        ServeLayout(target);
    else
        ServeStatic(target);
}

void HTTPConnection::ServeLayout(const Target &target)
{
    const QByteArray notLoaded = "Error 404. Could not load layout file '" + target.mapped + "'.";
    // Only a checked name goes to the device, whose own server may resolve what this one would refuse.
    if (target.refusal != 0 || !IsLayoutName(target.relative)) {
        qCWarning(lcUi) << "Refused a layout request for" << target.mapped.left(200);
        WriteResponse(404, "Not Found", notLoaded);
        return;
    }
    if (target.hasQuery) {
        qCWarning(lcUi) << "Refused a layout request with a query for" << target.mapped.left(200);
        WriteResponse(400, "Bad Request", "Error 400. A layout file takes no query.", true);
        return;
    }
    if (!mShowFiles) {
        WriteResponse(404, "Not Found", notLoaded);
        return;
    }
    // Set before the request goes out, because TakeLayout and LayoutFailed ignore an answer nobody
    // waits for. Were it set afterwards, an answer arriving inside RequestLoadFile would be lost
    // and the connection would wait forever.
    mAwaitingLayout = true;
    mLayoutPath = target.mapped;
    mLayoutName = target.relative;
    const QString path = QString::fromUtf8(mRootDir) + target.relative;
    auto *reply = RequestReply::ForObject(this, QStringLiteral("the layout ") + path);
    reply->objectArrived = [this](const QVariant &data) { TakeLayout(data); };
    reply->failed = [this](const RequestOutcome &outcome, const QString &) { LayoutFailed(outcome); };
    mShowFiles->RequestLoadFile(path, reply);
}

void HTTPConnection::ServeStatic(const Target &target)
{
    const QByteArray missing = "Error 404. File '" + target.mapped + "' could not be found.";
    if (target.refusal != 0 || mEditorDir.isEmpty()) {
        WriteResponse(404, "Not Found", missing);
        return;
    }
    // Both paths are made canonical, which resolves symbolic links, so a link inside the folder
    // that points out of it is refused. The slash added to the root matters: without it
    // "/data/editor2/a.js" would pass as lying below "/data/editor". A missing file has an empty
    // canonical path and fails too.
    const QString root = QFileInfo(mEditorDir).canonicalFilePath();
    const QFileInfo info(mEditorDir + QLatin1Char('/') + target.relative);
    const QString canonical = info.canonicalFilePath();
    if (root.isEmpty() || !info.isFile() || !canonical.startsWith(root + QLatin1Char('/'))) {
        WriteResponse(404, "Not Found", missing);
        return;
    }
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly)) {
        WriteResponse(404, "Not Found", missing);
        return;
    }
    // Read whole before the header is written, so Content-Length is the number of bytes actually
    // sent. A wrong length on a kept-open connection would make the client misread the next
    // answer.
    const QByteArray content = file.readAll();
    WriteResponseHeader(200, "OK", content.size());
    write("Content-Type: " + HttpContentType(canonical) + "\r\n\r\n");
    write(content);
}

namespace {

// Decodes one path segment or a query; 400 for a broken escape, else 0.
int HttpDecode(const QByteArray &raw, QByteArray &decoded)
{
    // Checked beforehand because fromPercentEncoding reports no error. In "a%2" the '%' is at 1
    // and the size is 3, so i + 2 reaches the end and the result is 400.
    for (qsizetype i = 0; i < raw.size(); ++i)
        if (raw[i] == '%' && (i + 2 >= raw.size() || !HttpIsHexDigit(raw[i + 1]) || !HttpIsHexDigit(raw[i + 2])))
            return 400;
    decoded = QByteArray::fromPercentEncoding(raw);
    return 0;
}

// The decoded segments of a path below a folder; 400 for a broken escape, 404 for a path that
// cannot name a file there.
int HttpFolderPath(const QByteArray &path, QString &relative)
{
    if (path.isEmpty())
        return 404;
    QStringList segments;
    // Splitting comes before decoding, so an encoded slash can't create a segment: "a%2Fb" stays
    // one piece, decodes to "a/b" and is refused below. Likewise "%2e%2e" is compared as "..",
    // after decoding. A leading, trailing or doubled slash yields an empty segment and a 404.
    for (const QByteArray &raw : path.split('/')) {
        if (raw.isEmpty())
            return 404;
        QByteArray decoded;
        if (HttpDecode(raw, decoded) != 0)
            return 400;
        if (decoded == "." || decoded == "..")
            return 404;
        // The cast to uchar keeps UTF-8 bytes from 0x80 up out of the control range, where a
        // signed char would be negative and compare below 0x20.
        for (const char c : decoded)
            if (c == '/' || c == '\\' || uchar(c) < 0x20 || c == 0x7F)
                return 404;
        segments << QString::fromUtf8(decoded);
    }
    relative = segments.join(QLatin1Char('/'));
    return 0;
}

} // namespace

HTTPConnection::Target HTTPConnection::ReadTarget(const QByteArray &raw)
{
    Target target;
    // Only the origin form, in visible ASCII; a fragment never belongs in a request.
    if (!raw.startsWith('/')) {
        target.refusal = 400;
        return target;
    }
    for (const char c : raw) {
        if (uchar(c) <= 0x20 || uchar(c) >= 0x7F || c == '#') {
            target.refusal = 400;
            return target;
        }
    }
    const qsizetype query = raw.indexOf('?');
    QByteArray path = query < 0 ? raw : raw.left(query);
    target.hasQuery = query >= 0;
    if (target.hasQuery) {
        QByteArray decoded;
        // The decoded query is used for this check alone; later code learns just that there was
        // one, from hasQuery.
        if (HttpDecode(raw.mid(query + 1), decoded) != 0 || decoded.contains('\0')) {
            target.refusal = 400;
            return target;
        }
    }
    if (path == "/")
        path = "/index.html";
    // Drops "/station/", nine characters, or else the leading slash: "/station/lib/a.js" becomes
    // "lib/a.js" and "/index.html" becomes "index.html". The result has no leading slash, which
    // HttpFolderPath would refuse as an empty segment.
    target.mapped = path.toLower().contains("/station/lib") ? path.mid(9) : path.mid(1);
    target.refusal = HttpFolderPath(target.mapped, target.relative);
    // The route follows the decoded name, so that an escape cannot move a request from one to the other.
    target.layout = target.refusal == 0 ? target.relative.contains(QLatin1String(".layout"), Qt::CaseInsensitive)
                                        : target.mapped.toLower().contains(".layout");
    return target;
}

bool HTTPConnection::IsLayoutName(const QString &relative)
{
    if (!relative.endsWith(QLatin1String(".layout"), Qt::CaseInsensitive))
        return false;
    // Refusing a leading dot covers ".", ".." and hidden names in one test. The letters are
    // compared as ASCII ranges, so accented ones fail: "main/page 1.layout" passes,
    // "main/.a.layout" does not.
    for (const QStringView segment : QStringView(relative).split(u'/')) {
        if (segment.isEmpty() || segment.front() == u'.')
            return false;
        for (const QChar c : segment) {
            const char16_t u = c.unicode();
            const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                               u == ' ' || u == '-' || u == '_' || u == '.';
            if (!plain)
                return false;
        }
    }
    return true;
}

std::optional<QString> HTTPConnection::FolderRelativePath(const QByteArray &path)
{
    QString relative;
    if (HttpFolderPath(path, relative) != 0)
        return std::nullopt;
    return relative;
}

// Takes the Connection field from mClosing, so a caller that means to close must set the flag
// first, as WriteResponse does.
void HTTPConnection::WriteResponseHeader(int status, const QByteArray &reason, qint64 contentLength)
{
    // The blank line is the caller's, after any further header line.
    write("HTTP/1.1 " + QByteArray::number(status).rightJustified(3, '0') + ' ' + reason + "\r\n" +
          (mClosing ? "Connection: close\r\n" : "Connection: keep-alive\r\n") +
          "Content-Length: " + QByteArray::number(contentLength) + "\r\n");
}

void HTTPConnection::WriteResponse(int status, const QByteArray &reason, const QByteArray &body, bool close)
{
    if (state() != ConnectedState)
        return;
    mClosing = mClosing || close;
    WriteResponseHeader(status, reason, body.size());
    write("Content-Type: text/plain; charset=utf-8\r\n\r\n" + body);
    // disconnectFromHost waits until the written bytes are sent, so the answer still reaches the
    // client; abort would discard it.
    if (close)
        disconnectFromHost();
}

void HTTPConnection::CloseWebsocket(quint16 code)
{
    if (mClosing || state() != ConnectedState)
        return;
    mClosing = true;
    // 0x88 is the final-fragment bit with the close opcode, 2 the payload size, then the code with
    // its high byte first: 1000 goes out as 0x03, 0xE8. The mClosing test above means at most one
    // close frame is sent.
    const char frame[4] = {char(0x88), 2, char(code >> 8), char(code & 0xFF)};
    write(frame, 4);
    disconnectFromHost();
}

void HTTPConnection::SendMessage(const QByteArray &message)
{
    if (!isWebsocket || mClosing || state() != ConnectedState)
        return;
    write(WebsocketTextFrame(message));
}

// The signal is emitted just for a refusal with NotFound; after other failures the page is
// answered 404 but nobody is told that the layout doesn't exist. The connection stays open, and
// requests that queued up meanwhile are taken next.
void HTTPConnection::LayoutFailed(const RequestOutcome &outcome)
{
    if (!mAwaitingLayout)
        return;
    mAwaitingLayout = false;
    // The card has none: the page editor starts from nothing.
    if (outcome.refusedWith(DeviceCodes::NotFound))
        emit LayoutRead(mLayoutName, false, {});
    WriteResponse(404, "File not found", "Error 404. Receive Error");
    ProcessRequests();
}

void HTTPConnection::TakeLayout(const QVariant &data)
{
    if (!mAwaitingLayout)
        return;
    mAwaitingLayout = false;
    // The client may have left while the device was reading. Its answer is then dropped without a
    // signal, and the call at the end returns without reading further requests.
    if (state() == ConnectedState) {
        if (data.isNull() || !data.isValid()) {
            WriteResponse(404, "Not Found", "Object Not Returned");
        } else {
            const QByteArray bytes = data.toByteArray();
            emit LayoutRead(mLayoutName, true, bytes);
            WriteResponseHeader(200, "OK", bytes.size());
            write("Content-Type: application/json\r\n\r\n" + bytes);
        }
    }
    ProcessRequests();
}

} // namespace WebServer
