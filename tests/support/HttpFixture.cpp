/*
 * Listens on loopback and answers the first request on each connection with the reply set for its
 * path. The constructor's handlers gather bytes until the request's head is complete, record its
 * first line and hand it to Answer, which builds a closure that writes the reply. That closure
 * runs from the event loop, at once or after ReleaseHeld.
 */
#include "HttpFixture.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

HttpFixture::HttpFixture()
{
    mServer.listen(QHostAddress::LocalHost, 0);
    connect(&mServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = mServer.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                QByteArray &seen = mSeen[socket];
                seen += socket->readAll();
                // A head may arrive over several reads, so nothing happens before its blank line;
                // once answered, further bytes are only gathered.
                if (socket->property("answered").toBool() || !seen.contains("\r\n\r\n"))
                    return;
                socket->setProperty("answered", true);
                const QByteArray line = seen.left(seen.indexOf("\r\n"));
                requestLines.append(line);
                Answer(socket, line);
            });
            connect(socket, &QObject::destroyed, this, [this, socket] { mSeen.remove(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString HttpFixture::Url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(mServer.serverPort());
}

void HttpFixture::Answer(QTcpSocket *socket, const QByteArray &requestLine)
{
    const QString target = QString::fromLatin1(requestLine.split(' ').value(1));
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    const Reply reply = mReplies.value(path, Reply::Body("not here", 404));
    if (reply.silent)
        return;
    // The send runs later, when the client may have gone and the socket been deleted.
    QPointer<QTcpSocket> guard(socket);
    std::function<void()> send = [guard, reply] {
        if (!guard)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\nContent-Type: text/plain\r\n";
        // A 10-byte body with 90 filler bytes announces 100; without the header, closing marks the
        // end.
        if (reply.withLength)
            head += "Content-Length: " + QByteArray::number(reply.body.size() + reply.fillerBytes) + "\r\n";
        head += "Connection: close\r\n\r\n";
        guard->write(head + reply.body);
        if (reply.fillerBytes <= 0) {
            guard->disconnectFromHost();
            return;
        }
        // The filler goes out as the client takes it, a megabyte at a time.
        auto left = std::make_shared<qint64>(reply.fillerBytes);
        auto more = [guard, left] {
            // Each bytesWritten calls this again, so waiting here until at most 1 MiB is unsent
            // bounds the buffer.
            if (!guard || guard->bytesToWrite() > (1 << 20))
                return;
            if (*left <= 0) {
                guard->disconnectFromHost();
                return;
            }
            const qint64 n = std::min<qint64>(*left, 1 << 20);
            *left -= n;
            guard->write(QByteArray(n, 'x'));
        };
        QObject::connect(guard, &QTcpSocket::bytesWritten, guard, more);
        more();
    };
    if (reply.held)
        mHeld.append(send);
    else
        QTimer::singleShot(0, this, send);
}

void HttpFixture::ReleaseHeld()
{
    // Emptying the list first makes HeldCount zero at once and keeps a second call from sending
    // twice.
    const QList<std::function<void()>> held = std::exchange(mHeld, {});
    for (const std::function<void()> &send : held)
        QTimer::singleShot(0, this, send);
}
