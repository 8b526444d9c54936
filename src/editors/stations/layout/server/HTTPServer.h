#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/ListeningSocket.h"

class ShowFileRequests;
class QTimer;

namespace WebServer {

class HTTPConnection;

// The layout editor's own small web server: the page editor's files, the station's layout files
// (fetched through the editor window) and the WebSocket the page editor talks over. It listens on
// loopback only and answers only requests addressed to itself, so no other web page can reach it.
class HTTPServer : public platform::ListeningSocket {
    Q_OBJECT
public:
    static constexpr quint16 kPreferredPort = 52741;
    // How long a failed listen waits before trying again.
    static constexpr int kListenRetryMs = 1000;

    // rootDir: the station's layout folder on the device, ending with "/" ("stations/3/html/").
    // The page editor's files come from the resources folder's "layouteditor", unless editorDir names
    // another folder. Nothing listens until Listen.
    HTTPServer(int64_t port, const QByteArray &rootDir, ShowFileRequests *editorWindow,
               QObject *parent = nullptr, const QString &editorDir = QString());
    ~HTTPServer() override;

    // Listens on the given port, or on any free one when that is taken (a second window's panel);
    // a failure tries again after kListenRetryMs. The port in use: ActualPort().
    bool Listen();
    // Stops listening and closes every connection.
    void CloseServer();
    // One text frame to every WebSocket connection open now; dropped when there is none.
    void SendMessageToWebsocketClients(const QByteArray &message);

    QByteArray rootDir;
    // The static folder, empty when there is none.
    QString mEditorDir;
    ShowFileRequests *mShowFiles = nullptr;

signals:
    // One complete message from the page editor, from any connection.
    void WebsocketDataReceived(const QString &data);
    // A layout file a connection was given, as LayoutServerLink::LayoutRead has it.
    void LayoutRead(const QString &name, bool found, const QByteArray &bytes);

public slots:
    void ConnectionDataReceivedHandler(const QString &data);

protected:
    QTcpSocket *Event_AddSocket() override;
    void Event_Error(int code) override;

private:
    quint16 mRequestedPort = kPreferredPort;
    QTimer *mRetryTimer = nullptr;
};

} // namespace WebServer
