#pragma once
#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <QVariant>
#include <optional>

#include "editors/stations/layout/server/WebsocketFrameReader.h"

class RequestOutcome;

class ShowFileRequests;

namespace WebServer {

// One client of the layout editor's server: HTTP requests one at a time, in order, until an upgrade
// makes it a WebSocket for good. Layout files come through the editor window, each read with its
// own reply.
class HTTPConnection : public QTcpSocket {
    Q_OBJECT
public:
    // Largest request head taken; a longer one is answered 431 and the connection closed.
    static constexpr qsizetype kMaximumHeader = 64 * 1024;
    // Largest body a request may announce (a GET has no use for one); a larger one is answered 413
    // and the connection closed. A body within it is read and dropped.
    static constexpr qint64 kMaximumBody = 64 * 1024;
    // Most bytes a client may send behind a request whose layout answer is still on its way; past
    // it the connection is closed (an answer now would overtake the one awaited).
    static constexpr qsizetype kMaximumWaiting = 64 * 1024;

    // What a request target names, taken apart once: the path percent-decoded and checked segment by
    // segment, the query apart. A refusal is 400 for a target that is malformed, 404 for one that
    // leaves its folder or cannot name a file there.
    struct Target {
        int refusal = 0;
        // The path below the folder, its segments joined by "/".
        QString relative;
        // The raw path as the server maps it, for the texts of the answers.
        QByteArray mapped;
        bool hasQuery = false;
        // A layout file of the station, to be fetched from the device.
        bool layout = false;
    };
    static Target ReadTarget(const QByteArray &target);
    // A layout file's name below the station's folder that is safe to hand to a device: plain
    // segments of letters, digits, space, '-', '_' and '.', none starting with '.', ending ".layout".
    static bool IsLayoutName(const QString &relative);

    HTTPConnection(const QByteArray &rootDir, ShowFileRequests *editorWindow, const QString &editorDir,
                   QObject *parent = nullptr);
    ~HTTPConnection() override;

    // One text frame; nothing when the connection is no WebSocket or has no client.
    void SendMessage(const QByteArray &message);

    bool isWebsocket = false;
    const QByteArray mRootDir;
    ShowFileRequests *const mShowFiles;
    const QString mEditorDir;

    // The path relative to a folder that a request's path names, percent-decoded; none when it
    // would leave the folder or cannot name a file there (dot segments, encoded or back slashes,
    // NUL and other control characters, empty segments, an absolute path, a broken escape).
    static std::optional<QString> FolderRelativePath(const QByteArray &path);

    // Bytes taken from the client so far.
    qint64 receivedBytes() const { return mReceivedBytes; }

signals:
    // One complete WebSocket message.
    void DataReceived(const QString &data);
    // The layout file a request was answered with, as LayoutServerLink::LayoutRead has it.
    void LayoutRead(const QString &name, bool found, const QByteArray &bytes);

protected:
    void Event_DataAvailable();
    void Event_Error();

private:
    void ProcessRequests();
    void ProcessHeaders(const QByteArray &head);
    void ServeLayout(const Target &target);
    void ServeStatic(const Target &target);
    // The layout file read from the device, or its failure: the answer to the request waiting.
    void TakeLayout(const QVariant &data);
    void LayoutFailed(const RequestOutcome &outcome);
    void ProcessWebsocket(const QByteArray &bytes);
    bool HostAndOriginAllowed(const QByteArray &head) const;
    void WriteResponse(int status, const QByteArray &reason, const QByteArray &body, bool close = false);
    void WriteResponseHeader(int status, const QByteArray &reason, qint64 contentLength);
    void CloseWebsocket(quint16 code);

    QByteArray mInput;
    // How far mInput was searched for the end of a head without finding it.
    qsizetype mScanned = 0;
    // Bytes of the last request's body still to be dropped.
    qint64 mBodyToSkip = 0;
    qint64 mReceivedBytes = 0;
    // A layout request is waiting for its answer: later requests wait behind it.
    bool mAwaitingLayout = false;
    // The layout request's mapped path, for its error text, and its name in the folder.
    QByteArray mLayoutPath;
    QString mLayoutName;
    bool mClosing = false;
    // ProcessRequests is running: an answer that comes inside it leaves the next request to it.
    bool mProcessing = false;
    WebsocketFrameReader mReader;
};

} // namespace WebServer
