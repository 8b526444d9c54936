#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <functional>

// A loopback HTTP server with one scripted reply per path: a body, held until the test lets it
// go, or no answer at all; a long reply is written as the client reads it. Every request line is recorded.
class HttpFixture : public QObject {
    Q_OBJECT
public:
    struct Reply {
        QByteArray body;
        int status = 200;
        bool silent = false;      // never answers
        qint64 fillerBytes = 0;   // this many more bytes of "x" after the body
        bool withLength = true;   // sends Content-Length
        bool held = false;        // waits for ReleaseHeld()

        static Reply Body(const QByteArray &body, int status = 200)
        {
            Reply reply;
            reply.body = body;
            reply.status = status;
            return reply;
        }
        static Reply Silent()
        {
            Reply reply;
            reply.silent = true;
            return reply;
        }
        // Answers only when the test lets it go.
        static Reply Held(const QByteArray &body)
        {
            Reply reply = Body(body);
            reply.held = true;
            return reply;
        }
        static Reply Padded(const QByteArray &body, qint64 fillerBytes, bool withLength = true)
        {
            Reply reply = Body(body);
            reply.fillerBytes = fillerBytes;
            reply.withLength = withLength;
            return reply;
        }
    };

    HttpFixture();
    // The base address, "http://127.0.0.1:port".
    QString Url() const;
    quint16 Port() const { return mServer.serverPort(); }

    void Set(const QString &path, const Reply &reply) { mReplies[path] = reply; }
    QList<QByteArray> requestLines;
    // Held replies whose requests have come, and sending them.
    qsizetype HeldCount() const { return mHeld.size(); }
    void ReleaseHeld();

private:
    void Answer(class QTcpSocket *socket, const QByteArray &requestLine);

    QTcpServer mServer;
    QHash<QString, Reply> mReplies;
    QHash<QObject *, QByteArray> mSeen; // what each connection has sent so far
    QList<std::function<void()>> mHeld;
};
