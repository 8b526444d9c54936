#pragma once
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;
class WebDAVServer;

// A device on loopback for the tests: an HTTP server answering get.cgi, set.cgi, exe.cgi and the
// firmware upload with scripted replies and recording every request, and a UDP responder that
// answers discovery on the multicast group. Given a WebDAV server, it passes every request under
// "/sdcard/" on to it, so one address serves both, as on a device.
class FakeDevice : public QObject {
    Q_OBJECT
public:
    // A body the test sends piece by piece, whenever it chooses, and ends by closing.
    class PacedBody {
    public:
        // Sends piece now, or as soon as the reply has begun.
        void Send(const QByteArray &piece);
        // Closes the connection once what was sent has gone.
        void End();
        // Whether a request has been answered with this body yet.
        bool Begun() const { return mBegun; }

    private:
        friend class FakeDevice;
        void Begin(QTcpSocket *socket);
        void Flush();
        QPointer<QTcpSocket> mSocket;
        QList<QByteArray> mQueued;
        bool mBegun = false;
        bool mEnded = false;
    };

    struct Reply {
        enum class Mode {
            Page,         // status line, headers and body
            Never,        // reads the request and says nothing
            CloseMidBody, // announces the body, sends half of it and closes
            // states the whole body's length, sends half of it as a chunk and closes before the chunked
            // body ends
            ChunkedCut,
            // the same, but the chunked body ends: a whole reply to the network layer, so only the
            // client's own check of the stated length sees that half is missing
            ChunkedShort,
            Malformed,    // a status line that is no HTTP
            CutRequest,   // closes once the request's head is in, before its body is read to the end
            CutInBody,    // closes once part of the request's body is in
        };
        QByteArray body;
        int status = 200;
        Mode mode = Mode::Page;
        QList<QByteArray> pieces;  // when set: the body goes out in these pieces, 30 ms apart, ended by closing
        bool stallAfterPieces = false; // the pieces go out, then nothing more, the connection left open
        std::shared_ptr<PacedBody> paced; // when set: the body is what the test sends through it

        Reply() = default;
        Reply(QByteArray b, int s = 200) : body(std::move(b)), status(s) {}
        static Reply Silent() { return Make(Mode::Never); }
        static Reply Malformed() { return Make(Mode::Malformed); }
        static Reply CutRequest() { return Make(Mode::CutRequest); }
        // For a PUT whose body is larger than the device reads at a time (kReadPiece): the request
        // keeps what of the body had come.
        static Reply CutInTheBody() { return Make(Mode::CutInBody); }
        static Reply HalfBody(const QByteArray &b) { Reply r = Make(Mode::CloseMidBody); r.body = b; return r; }
        static Reply ChunkedCut(const QByteArray &b) { Reply r = Make(Mode::ChunkedCut); r.body = b; return r; }
        static Reply ChunkedShort(const QByteArray &b) { Reply r = Make(Mode::ChunkedShort); r.body = b; return r; }
        static Reply InPieces(const QList<QByteArray> &p) { Reply r; r.pieces = p; return r; }
        // A device that starts its answer and then goes silent without closing.
        static Reply Stalls(const QList<QByteArray> &p) { Reply r = InPieces(p); r.stallAfterPieces = true; return r; }
        static Reply Paced(std::shared_ptr<PacedBody> body) { Reply r; r.paced = std::move(body); return r; }

    private:
        static Reply Make(Mode m) { Reply r; r.mode = m; return r; }
    };
    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    // The most the device reads of a connection at a time: a longer body arrives in pieces.
    static constexpr qint64 kReadPiece = 16 * 1024;

    FakeDevice();
    ~FakeDevice() override;

    // Listens on loopback, on a free port unless one is given.
    bool Start(quint16 port = 0);
    quint16 Port() const;
    // "127.0.0.1:port", the address of a device added by address.
    QString Address() const;

    // The reply to requests whose path and query begin with prefix; the longest prefix wins.
    // Unscripted requests get a 404 page.
    void Script(const QByteArray &prefix, const Reply &reply);
    // When set, asked first for the reply to a request that no card serves, for a device whose answer
    // depends on what it was asked before; none leaves the request to the script.
    std::function<std::optional<Reply>(const Request &request)> respond;
    void Script(const QByteArray &prefix, const QByteArray &body) { Script(prefix, Reply{body}); }

    // From now on requests under "/sdcard/" go to server (which must be running) and its replies
    // come back unchanged; they are still recorded. A connection that carried one stays with the
    // server for the rest of its life.
    void PassSdCardTo(const WebDAVServer &server);

    // When set, the card's server is handed requests without their If-None-Match and Overwrite
    // headers, as a device that ignores them stores or copies over a file that is there; the request
    // is still recorded as sent.
    bool ignoresKeepGuards = false;

    // When set, requests under "/sdcard/" that do not carry "Authorization: Basic " and this are
    // answered 401 here, as a device with a password answers them; the card's server never sees them.
    QByteArray requiredCredential;

    // PUTs whose path begins with prefix get reply here, before any card sees them; the longest
    // prefix wins. Other requests go on as before.
    void ScriptPut(const QByteArray &prefix, const Reply &reply) { ScriptFile("PUT", prefix, reply); }
    // The same for requests of another method (MKCOL, DELETE, MOVE).
    void ScriptFile(const QByteArray &method, const QByteArray &prefix, const Reply &reply);
    void ScriptDelete(const QByteArray &prefix, const Reply &reply) { ScriptFile("DELETE", prefix, reply); }
    // Forgets every reply ScriptPut and ScriptFile set.
    void UnscriptPuts() { mFileScript.clear(); }

    // When set, a firmware upload must carry exactly this file in the device's multipart form, byte
    // for byte; any other request to the upload path is answered 400 with the first difference, which
    // is also kept in uploadMismatch.
    struct ExpectedUpload {
        QByteArray fileName; // as it must appear in the form, percent-encoded
        QByteArray content;
    };
    std::optional<ExpectedUpload> expectedUpload;
    QString uploadMismatch;

    // Replies the test lets go of. From Hold(prefix) on, requests whose path and query begin with
    // prefix (and of that method, when one is given) are received and recorded as usual, but their
    // replies wait until Release(), which sends them in the order they came and lets later requests
    // through. A request passed on to the card's server goes there at once; what the server answers
    // is kept until Release() just the same.
    class Held {
    public:
        // Requests held so far and not yet let go (nor dropped by the client).
        int Waiting() const;
        // Of those, the ones whose reply is all here: the device's own at once, one the server
        // answers once it has closed its connection (as it does after every reply unless kept alive).
        int Ready() const;
        void Release();

    private:
        friend class FakeDevice;
        struct State;
        std::shared_ptr<State> mState;
    };
    // count: only that many requests are held, and later ones go as they come (-1: every one).
    [[nodiscard]] Held Hold(const QByteArray &prefix, const QByteArray &method = {}, int count = -1);

    QList<Request> requests;
    // Requests received and not yet answered (or dropped by the client), by target, and the most
    // there ever were at once.
    QHash<QByteArray, int> inFlight;
    QHash<QByteArray, int> peakInFlight;
    // The targets of the requests so far (of those that begin with prefix), in order.
    QList<QByteArray> Targets(const QByteArray &prefix = {}) const;

    // Discovery: joins group on port and answers "#PING#" with reply; every datagram is recorded.
    bool StartDiscoveryResponder(const QHostAddress &group, quint16 port, const QByteArray &reply);
    QList<QByteArray> datagrams;

signals:
    void RequestReceived();
    void DatagramReceived(const QByteArray &datagram);

private:
    void Serve(QTcpSocket *socket);
    // Empty when request is the expected upload, else what differs.
    QString CheckUpload(const Request &request) const;
    void Answer(QTcpSocket *socket, const Reply &reply);
    // Keeps the reply for a Release() when a hold covers the request; with no reply, the server's
    // answer to the request passed on is kept instead.
    bool HoldReply(QTcpSocket *socket, const Request &request, const std::optional<Reply> &reply);
    // What the server has sent back to a client whose request is held, and whether it has closed.
    struct HeldPassOn {
        QByteArray bytes;
        bool closed = false;
    };
    // Writes what the server sent while the request was held, and closes as the server did.
    void ReleasePassOn(QTcpSocket *client);
    // The client's line to the server has ended: the client sees the server's end.
    void UpstreamClosed(QTcpSocket *client);
    void WritePieces(QTcpSocket *socket, QList<QByteArray> rest, bool close);
    // The oldest unanswered request on socket is done (all of them with all).
    void Finished(QTcpSocket *socket, bool all = false);
    // Sends a request to the WebDAV server on the connection's own line to it.
    void PassOn(QTcpSocket *socket, QByteArray raw);

    std::unique_ptr<QTcpServer> mServer;
    std::unique_ptr<QUdpSocket> mUdp;
    // The reply scripted for request, if any, the longest prefix winning.
    static std::optional<Reply> Scripted(const QMap<QByteArray, Reply> &script, const QByteArray &target);

    QMap<QByteArray, Reply> mScript;
    QMap<QByteArray, QMap<QByteArray, Reply>> mFileScript; // by method, then prefix
    QByteArray mDiscoveryReply;
    QHash<QTcpSocket *, QByteArray> mPending;
    QHash<QTcpSocket *, QList<QByteArray>> mOpen;
    quint16 mSdCardPort = 0;
    QHash<QTcpSocket *, QTcpSocket *> mUpstream;
    QList<std::shared_ptr<Held::State>> mHolds;
    QHash<QTcpSocket *, HeldPassOn> mHeldPassOn;
};
