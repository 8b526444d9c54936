#pragma once
#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <QVariant>
#include <optional>

#include "device/QVWebDAVListener.h"
#include "editors/stations/layout/server/WebsocketFrameReader.h"

class EditorWindowRequests;

namespace WebServer {

// One client of the layout editor's server: HTTP requests one at a time, in order, until an upgrade
// makes it a WebSocket for good. Layout files come through the editor window; their answers come
// back here as a file listener.
class HTTPConnection : public QTcpSocket, public QVWebDAVListener {
    Q_OBJECT
public:
    // Largest request head taken; a longer one is refused and the connection closed.
    static constexpr qsizetype kMaximumHeader = 64 * 1024;

    HTTPConnection(const QByteArray &rootDir, EditorWindowRequests *editorWindow, const QString &editorDir,
                   QObject *parent = nullptr);
    ~HTTPConnection() override;

    // One text frame; nothing when the connection is no WebSocket or has no client.
    void SendMessage(const QByteArray &message);

    bool isWebsocket = false;
    const QByteArray mRootDir;
    EditorWindowRequests *const mEditorWindow;
    const QString mEditorDir;

    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override;
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override;
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override;
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override;

    // The path relative to a folder that a request's path names, percent-decoded; none when it
    // would leave the folder or cannot name a file there (dot segments, encoded or back slashes,
    // NUL, empty segments, an absolute path).
    static std::optional<QString> FolderRelativePath(const QByteArray &path);

signals:
    // One complete WebSocket message.
    void DataReceived(const QString &data);

protected:
    void Event_DataAvailable();
    void Event_Error();

private:
    void ProcessRequests();
    void ProcessHeaders(const QByteArray &head);
    void ProcessWebsocket(const QByteArray &bytes);
    bool HostAndOriginAllowed(const QByteArray &head) const;
    void WriteResponse(int status, const QByteArray &reason, const QByteArray &body, bool close = false);
    void WriteResponseHeader(int status, const QByteArray &reason, qint64 contentLength);
    void CloseWebsocket(quint16 code);

    QByteArray mInput;
    // A layout request is waiting for its answer: later requests wait behind it.
    bool mAwaitingLayout = false;
    // The layout request's mapped path, for its error text.
    QByteArray mLayoutPath;
    bool mClosing = false;
    // ProcessRequests is running: an answer that comes inside it leaves the next request to it.
    bool mProcessing = false;
    WebsocketFrameReader mReader;
};

} // namespace WebServer
