#include "FakeDevice.h"
#include "WebDAVServer.h"

#include <algorithm>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <utility>

FakeDevice::FakeDevice() = default;

FakeDevice::~FakeDevice() = default;

bool FakeDevice::Start(quint16 port)
{
    mServer = std::make_unique<QTcpServer>();
    if (!mServer->listen(QHostAddress::LocalHost, port))
        return false;
    connect(mServer.get(), &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = mServer->nextPendingConnection()) {
            socket->setParent(this);
            socket->setReadBufferSize(kReadPiece);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                Finished(socket, true);
                mHeldPassOn.remove(socket);
                if (QTcpSocket *upstream = mUpstream.take(socket))
                    upstream->abort();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

quint16 FakeDevice::Port() const
{
    return mServer ? mServer->serverPort() : 0;
}

QString FakeDevice::Address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(Port());
}

void FakeDevice::Script(const QByteArray &prefix, const Reply &reply)
{
    mScript[prefix] = reply;
}

void FakeDevice::ScriptFile(const QByteArray &method, const QByteArray &prefix, const Reply &reply)
{
    mFileScript[method][prefix] = reply;
}

std::optional<FakeDevice::Reply> FakeDevice::Scripted(const QMap<QByteArray, Reply> &script,
                                                      const QByteArray &target)
{
    std::optional<Reply> reply;
    qsizetype best = -1;
    for (auto it = script.constBegin(); it != script.constEnd(); ++it) {
        if (target.startsWith(it.key()) && it.key().size() > best) {
            best = it.key().size();
            reply = it.value();
        }
    }
    return reply;
}

QList<QByteArray> FakeDevice::Targets(const QByteArray &prefix) const
{
    QList<QByteArray> targets;
    for (const Request &r : requests)
        if (r.target.startsWith(prefix))
            targets << r.target;
    return targets;
}

void FakeDevice::Serve(QTcpSocket *socket)
{
    QByteArray &buffer = mPending[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const qsizetype length = request.headers.value("content-length").toLongLong();
        std::optional<Reply> fileReply = Scripted(mFileScript.value(request.method), request.target);
        if (!requiredCredential.isEmpty() && request.target.startsWith("/sdcard/")
            && request.headers.value("authorization") != "Basic " + requiredCredential)
            fileReply = Reply("Unauthorized", 401);
        if (fileReply && fileReply->mode == Reply::Mode::CutRequest) {
            // What has come of the body is all there will be.
            request.body = buffer.mid(headerEnd + 4, std::min<qsizetype>(length / 2, buffer.size() - headerEnd - 4));
            mPending.remove(socket);
            requests.append(request);
            emit RequestReceived();
            socket->abort();
            return;
        }
        if (fileReply && fileReply->mode == Reply::Mode::CutInBody) {
            const qsizetype arrived = std::min(buffer.size() - headerEnd - 4, length);
            if (arrived == 0 && length > 0)
                return;
            request.body = buffer.mid(headerEnd + 4, arrived);
            mPending.remove(socket);
            requests.append(request);
            emit RequestReceived();
            socket->abort();
            return;
        }
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        const QByteArray raw = buffer.left(headerEnd + 4 + length);
        buffer.remove(0, headerEnd + 4 + length);
        requests.append(request);
        mOpen[socket].append(request.target);
        int &now = ++inFlight[request.target];
        peakInFlight[request.target] = std::max(peakInFlight.value(request.target), now);

        if (!fileReply &&
            (mUpstream.contains(socket) || (mSdCardPort != 0 && request.target.startsWith("/sdcard/")))) {
            // Held before it goes, so that none of the server's answer slips through.
            HoldReply(socket, request, std::nullopt);
            emit RequestReceived();
            PassOn(socket, raw);
            continue;
        }

        std::optional<Reply> responded = !fileReply && respond ? respond(request) : std::nullopt;
        Reply reply = fileReply ? *fileReply
            : responded         ? *responded
                                : Scripted(mScript, request.target).value_or(Reply("Not found", 404));
        if (expectedUpload && request.target.startsWith("/cgi-bin/qvupload.cgi")) {
            const QString mismatch = CheckUpload(request);
            if (!mismatch.isEmpty()) {
                uploadMismatch = mismatch;
                reply = Reply(mismatch.toUtf8(), 400);
            }
        }
        emit RequestReceived();
        if (HoldReply(socket, request, reply))
            continue;
        Answer(socket, reply);
    }
}

void FakeDevice::Answer(QTcpSocket *socket, const Reply &reply)
{
    using Mode = Reply::Mode;
    switch (reply.mode) {
    case Mode::Never:
    case Mode::CutRequest:
    case Mode::CutInBody:
        return;
    case Mode::Malformed:
        Finished(socket);
        socket->write("NOT HTTP AT ALL\r\n\r\n");
        socket->disconnectFromHost();
        return;
    case Mode::CloseMidBody:
        Finished(socket);
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n"
                      + reply.body.left(reply.body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    case Mode::ChunkedCut:
    case Mode::ChunkedShort: {
        Finished(socket);
        const QByteArray half = reply.body.left(std::max<qsizetype>(1, reply.body.size() / 2));
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(reply.body.size())
                      + "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                      + QByteArray::number(half.size(), 16) + "\r\n" + half + "\r\n"
                      + (reply.mode == Mode::ChunkedShort ? "0\r\n\r\n" : ""));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    case Mode::Page:
        break;
    }
    const QByteArray status = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    if (reply.paced) {
        socket->write(status + "Content-Type: text/plain\r\nConnection: close\r\n\r\n");
        socket->flush();
        reply.paced->Begin(socket);
        return;
    }
    if (reply.pieces.isEmpty()) {
        Finished(socket);
        socket->write(status + "Content-Type: application/octet-stream\r\nContent-Length: "
                      + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body);
        return;
    }
    // A body ended by closing, written in pieces so the client sees each arrive.
    socket->write(status + "Content-Type: text/plain\r\nConnection: close\r\n\r\n");
    socket->flush();
    WritePieces(socket, reply.pieces, !reply.stallAfterPieces);
}

void FakeDevice::PacedBody::Send(const QByteArray &piece)
{
    mQueued.append(piece);
    Flush();
}

void FakeDevice::PacedBody::End()
{
    mEnded = true;
    Flush();
}

void FakeDevice::PacedBody::Begin(QTcpSocket *socket)
{
    mSocket = socket;
    mBegun = true;
    Flush();
}

void FakeDevice::PacedBody::Flush()
{
    if (!mSocket)
        return;
    for (const QByteArray &piece : std::exchange(mQueued, {}))
        mSocket->write(piece);
    mSocket->flush();
    if (mEnded)
        mSocket->disconnectFromHost();
}

struct FakeDevice::Held::State {
    QPointer<FakeDevice> device;
    QByteArray prefix;
    QByteArray method;
    // How many requests are held still; -1: every one.
    int left = -1;
    bool released = false;
    // The device's own reply, or none for a request passed on to the server.
    QList<std::pair<QPointer<QTcpSocket>, std::optional<Reply>>> waiting;
};

FakeDevice::Held FakeDevice::Hold(const QByteArray &prefix, const QByteArray &method, int count)
{
    Held held;
    held.mState = std::make_shared<Held::State>();
    held.mState->device = this;
    held.mState->prefix = prefix;
    held.mState->method = method;
    held.mState->left = count;
    mHolds.append(held.mState);
    return held;
}

bool FakeDevice::HoldReply(QTcpSocket *socket, const Request &request, const std::optional<Reply> &reply)
{
    for (const std::shared_ptr<Held::State> &hold : std::as_const(mHolds)) {
        if (!hold->released && hold->left != 0 && request.target.startsWith(hold->prefix) &&
            (hold->method.isEmpty() || hold->method == request.method)) {
            if (hold->left > 0)
                --hold->left;
            hold->waiting.append({QPointer<QTcpSocket>(socket), reply});
            if (!reply)
                mHeldPassOn.insert(socket, {});
            return true;
        }
    }
    return false;
}

int FakeDevice::Held::Waiting() const
{
    int waiting = 0;
    for (const auto &[socket, reply] : mState->waiting)
        waiting += socket && socket->state() == QAbstractSocket::ConnectedState;
    return waiting;
}

int FakeDevice::Held::Ready() const
{
    int ready = 0;
    for (const auto &[socket, reply] : mState->waiting) {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        ready += reply || (mState->device && mState->device->mHeldPassOn.value(socket.data()).closed);
    }
    return ready;
}

void FakeDevice::Held::Release()
{
    mState->released = true;
    const auto waiting = std::exchange(mState->waiting, {});
    if (!mState->device)
        return;
    mState->device->mHolds.removeAll(mState);
    for (const auto &[socket, reply] : waiting) {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        if (reply)
            mState->device->Answer(socket, *reply);
        else
            mState->device->ReleasePassOn(socket);
    }
}

void FakeDevice::ReleasePassOn(QTcpSocket *client)
{
    const auto held = mHeldPassOn.find(client);
    if (held == mHeldPassOn.end())
        return;
    const HeldPassOn kept = *held;
    mHeldPassOn.erase(held);
    client->write(kept.bytes);
    if (kept.closed)
        UpstreamClosed(client);
}

void FakeDevice::UpstreamClosed(QTcpSocket *client)
{
    Finished(client, true);
    client->disconnectFromHost();
}

void FakeDevice::PassSdCardTo(const WebDAVServer &server)
{
    mSdCardPort = server.Port();
}

void FakeDevice::PassOn(QTcpSocket *socket, QByteArray raw)
{
    // The server sees itself addressed, as behind a proxy: the Host header and a move's or copy's
    // destination, which named this device, now name the server.
    const qsizetype headerEnd = raw.indexOf("\r\n\r\n");
    QList<QByteArray> lines = raw.left(headerEnd).split('\n');
    QByteArray host;
    for (const QByteArray &line : lines)
        if (line.toLower().startsWith("host:"))
            host = line.mid(5).trimmed();
    const QByteArray server = "127.0.0.1:" + QByteArray::number(mSdCardPort);
    // A card that honours neither If-None-Match nor Overwrite never hears them, and so replaces.
    if (ignoresKeepGuards)
        lines.removeIf([](const QByteArray &line) {
            const QByteArray lower = line.toLower();
            return lower.startsWith("if-none-match:") || lower.startsWith("overwrite:");
        });
    for (QByteArray &line : lines) {
        const QByteArray lower = line.toLower();
        if (lower.startsWith("host:"))
            line = "Host: " + server + (line.endsWith('\r') ? "\r" : "");
        else if (lower.startsWith("destination:") && !host.isEmpty())
            line.replace("http://" + host + "/", "http://" + server + "/");
    }
    raw = lines.join('\n') + raw.mid(headerEnd);

    QTcpSocket *upstream = mUpstream.value(socket);
    if (!upstream) {
        upstream = new QTcpSocket(socket);
        mUpstream.insert(socket, upstream);
        QPointer<QTcpSocket> client(socket);
        connect(upstream, &QTcpSocket::readyRead, this, [this, client, upstream] {
            if (!client)
                return;
            if (const auto held = mHeldPassOn.find(client.data()); held != mHeldPassOn.end())
                held->bytes += upstream->readAll();
            else
                client->write(upstream->readAll());
        });
        // The server ends its replies by closing, as a device does; the client then sees the same.
        connect(upstream, &QTcpSocket::disconnected, this, [this, client, upstream] {
            upstream->deleteLater();
            if (!client || client->state() != QAbstractSocket::ConnectedState)
                return;
            mUpstream.remove(client);
            if (const auto held = mHeldPassOn.find(client.data()); held != mHeldPassOn.end()) {
                held->bytes += upstream->readAll();
                held->closed = true;
                return;
            }
            client->write(upstream->readAll());
            UpstreamClosed(client);
        });
        // A server that is not there leaves the client with a closed connection, as a dead device would.
        connect(upstream, &QTcpSocket::errorOccurred, this, [client](QAbstractSocket::SocketError error) {
            if (client && error != QAbstractSocket::RemoteHostClosedError)
                client->disconnectFromHost();
        });
        upstream->connectToHost(QHostAddress::LocalHost, mSdCardPort);
    }
    // Written while still connecting, the request goes out once the connection stands.
    upstream->write(raw);
}

void FakeDevice::WritePieces(QTcpSocket *socket, QList<QByteArray> rest, bool close)
{
    if (rest.isEmpty()) {
        if (close)
            socket->disconnectFromHost();
        return;
    }
    socket->write(rest.takeFirst());
    socket->flush();
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(30, this, [this, guard, rest, close] {
        if (guard)
            WritePieces(guard, rest, close);
    });
}

void FakeDevice::Finished(QTcpSocket *socket, bool all)
{
    auto it = mOpen.find(socket);
    while (it != mOpen.end() && !it->isEmpty()) {
        --inFlight[it->takeFirst()];
        if (!all)
            return;
    }
    if (it != mOpen.end())
        mOpen.erase(it);
}

bool FakeDevice::StartDiscoveryResponder(const QHostAddress &group, quint16 port, const QByteArray &reply)
{
    mDiscoveryReply = reply;
    mUdp = std::make_unique<QUdpSocket>();
    if (!mUdp->bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return false;
    if (!mUdp->joinMulticastGroup(group))
        return false;
    connect(mUdp.get(), &QUdpSocket::readyRead, this, [this] {
        while (mUdp->hasPendingDatagrams()) {
            QByteArray datagram(int(mUdp->pendingDatagramSize()), '\0');
            QHostAddress sender;
            quint16 senderPort = 0;
            mUdp->readDatagram(datagram.data(), datagram.size(), &sender, &senderPort);
            datagrams.append(datagram);
            emit DatagramReceived(datagram);
            if (datagram.startsWith("#PING#") && !mDiscoveryReply.isEmpty())
                mUdp->writeDatagram(mDiscoveryReply, sender, senderPort);
        }
    });
    return true;
}

QString FakeDevice::CheckUpload(const Request &request) const
{
    if (request.method != "POST")
        return QStringLiteral("method %1").arg(QString::fromLatin1(request.method));
    const QByteArray type = "multipart/form-data; boundary=--0xZvIsVwAgGtHcQ";
    if (request.headers.value("content-type") != type)
        return QStringLiteral("content type %1").arg(QString::fromLatin1(request.headers.value("content-type")));
    if (request.headers.value("user-agent") != "Brevant Studio")
        return QStringLiteral("user agent %1").arg(QString::fromLatin1(request.headers.value("user-agent")));
    // Written out in full here rather than built like the program builds it.
    const QByteArray expected = "----0xZvIsVwAgGtHcQ\r\n"
                                "Content-Disposition: form-data; name=\"qvfile\"; filename=\""
        + expectedUpload->fileName
        + "\"\r\n"
          "Content-Type: application/octet-stream\r\n"
          "\r\n"
        + expectedUpload->content
        + "\r\n"
          "----0xZvIsVwAgGtHcQ--\r\n"
          "\r\n";
    const QByteArray &body = request.body;
    const qsizetype common = std::min(body.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (body[i] != expected[i])
            return QStringLiteral("byte %1: 0x%2 where 0x%3 belongs")
                .arg(i)
                .arg(uchar(body[i]), 2, 16, QLatin1Char('0'))
                .arg(uchar(expected[i]), 2, 16, QLatin1Char('0'));
    }
    if (body.size() != expected.size())
        return QStringLiteral("%1 bytes where %2 belong").arg(body.size()).arg(expected.size());
    return QString();
}
