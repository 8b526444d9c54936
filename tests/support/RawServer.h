#pragma once
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A loopback server that answers each connection with scripted raw bytes, for replies no real
// server would send. The pieces go out one by one, pieceGapMs apart, so the client reads them
// separately; then the server closes, or with answer false it never says anything.
class RawServer : public QObject {
    Q_OBJECT
public:
    QList<QByteArray> pieces;
    int pieceGapMs = 30;
    bool closeAfter = true;
    bool answer = true;
    // When 0 or more: a connection is cut once this many bytes of its request have arrived, unanswered.
    qsizetype cutAtRequestBytes = -1;
    QList<QByteArray> requests; // every request as it arrived

    explicit RawServer(quint16 port = 0)
    {
        server.listen(QHostAddress::LocalHost, port);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                const qsizetype index = requests.size();
                requests.append(QByteArray());
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] {
                    requests[index] += socket->readAll();
                    if (cutAtRequestBytes >= 0 && requests[index].size() >= cutAtRequestBytes) {
                        socket->abort();
                        return;
                    }
                    if (socket->property("answered").toBool() || !RequestComplete(requests[index]))
                        return;
                    socket->setProperty("answered", true);
                    if (answer)
                        WritePiece(socket, 0);
                });
            }
        });
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
    bool IsListening() const { return server.isListening(); }

    QTcpServer server;

private:
    static bool RequestComplete(const QByteArray &request)
    {
        const qsizetype headerEnd = request.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return false;
        const qsizetype lengthAt = request.indexOf("Content-Length: ");
        if (lengthAt < 0 || lengthAt > headerEnd)
            return true;
        const qsizetype lineEnd = request.indexOf("\r\n", lengthAt);
        const qint64 length = request.mid(lengthAt + 16, lineEnd - lengthAt - 16).toLongLong();
        return request.size() - (headerEnd + 4) >= length;
    }

    void WritePiece(QTcpSocket *socket, qsizetype i)
    {
        QPointer<QTcpSocket> guard(socket);
        if (!guard)
            return;
        if (i >= pieces.size()) {
            if (closeAfter)
                socket->disconnectFromHost();
            return;
        }
        socket->write(pieces[i]);
        socket->flush();
        QTimer::singleShot(pieceGapMs, this, [this, guard, i] {
            if (guard)
                WritePiece(guard, i + 1);
        });
    }
};
