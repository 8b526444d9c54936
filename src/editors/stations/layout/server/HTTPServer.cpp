/*
 * Listens on loopback, makes an HTTPConnection for each accepted client and passes messages
 * between the WebSocket clients and its own signals. One single-shot timer serves two failures: a
 * listen that found no port, and an accept error on a socket that still listens.
 */
#include "editors/stations/layout/server/HTTPServer.h"

#include <QTimer>

#include "core/FileExtensions.h"
#include "core/Logging.h"
#include "editors/stations/layout/server/HTTPConnection.h"

namespace WebServer {

HTTPServer::HTTPServer(int64_t port, const QByteArray &rootDir, ShowFileRequests *editorWindow, QObject *parent,
                       const QString &editorDir)
    : platform::ListeningSocket(parent), rootDir(rootDir), mShowFiles(editorWindow),
      mRequestedPort(quint16(port)), mRetryTimer(new QTimer(this))
{
    this->port = mRequestedPort;
    networkAddress = QHostAddress(QHostAddress::LocalHost);
    minimumSocketsAvailable = 1;
    maximumSocketsConnected = 16;
    if (!editorDir.isEmpty()) {
        mEditorDir = editorDir;
    } else {
        const QString resources = FileExtensions::GetResourcesFolder();
        if (!resources.isEmpty())
            mEditorDir = resources + QStringLiteral("/layouteditor");
    }
    if (mEditorDir.isEmpty())
        qCInfo(lcUi) << "No HTTP Directory";
    mRetryTimer->setSingleShot(true);
    mRetryTimer->setInterval(kListenRetryMs);
    connect(mRetryTimer, &QTimer::timeout, this, [this] {
        // The state at timeout tells which failure started the timer: a socket still listening was
        // paused by an accept error, otherwise listening itself must be tried again.
        if (IsListening())
            ResumeAccepting();
        else
            Listen();
    });
}

HTTPServer::~HTTPServer() = default;

bool HTTPServer::Listen()
{
    if (IsListening())
        return true;
    // An earlier attempt may have left port at 0, so each call starts over with the requested one
    // and falls back to a free port only if that fails.
    port = mRequestedPort;
    if (ListeningSocket::Listen())
        return true;
    // The port is another panel's (or another program's): any free one serves as well, since the
    // panel's own view is told which one.
    if (mRequestedPort != 0) {
        port = 0;
        if (ListeningSocket::Listen())
            return true;
    }
    mRetryTimer->start();
    return false;
}

void HTTPServer::CloseServer()
{
    // Stopped first: a retry left pending would call Listen within a second and open the server
    // again after it was closed.
    mRetryTimer->stop();
    StopListening();
    CloseAllConnections();
}

void HTTPServer::SendMessageToWebsocketClients(const QByteArray &message)
{
    const auto sockets = ActiveConnections();
    // Connections still speaking plain HTTP are passed over, since a frame would corrupt their
    // answers.
    for (QTcpSocket *socket : sockets)
        if (auto *connection = qobject_cast<HTTPConnection *>(socket); connection && connection->isWebsocket)
            connection->SendMessage(message);
}

void HTTPServer::ConnectionDataReceivedHandler(const QString &data)
{
    emit WebsocketDataReceived(data);
}

QTcpSocket *HTTPServer::Event_AddSocket()
{
    // The connection gets the folders as they are now, so changing rootDir or mEditorDir later
    // affects new clients only.
    auto *connection = new HTTPConnection(rootDir, mShowFiles, mEditorDir, this);
    connect(connection, &HTTPConnection::DataReceived, this, &HTTPServer::ConnectionDataReceivedHandler);
    connect(connection, &HTTPConnection::LayoutRead, this, &HTTPServer::LayoutRead);
    return connection;
}

void HTTPServer::Event_Error(int code)
{
    qCWarning(lcUi) << "HTTPServer Error:" << code;
    // An accepting error pauses the socket; a failed listen has nothing yet. Either way, later.
    if (IsListening())
        mRetryTimer->start();
}

} // namespace WebServer
