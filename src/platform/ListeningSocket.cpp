/*
 * Takes TCP clients into a pool of socket objects that the owner supplies through Event_AddSocket.
 * The server passes each client's descriptor to Accept, which gives it to an unconnected socket of
 * the pool or asks for a new one; when that client disconnects, Remove drops the socket and calls
 * Refill. Refill keeps spare sockets ready and pauses accepting while the pool is full. The pool
 * holds QPointers, so a socket deleted elsewhere leaves a null entry until the next Refill.
 */
#include "platform/ListeningSocket.h"

#include <QTcpServer>

#include "base/Logging.h"
#include "base/SocketErrors.h"

namespace platform {

class ListeningSocket::Server : public QTcpServer {
public:
    explicit Server(ListeningSocket *owner) : QTcpServer(owner), mOwner(owner) {}

protected:
    // Replaces the QTcpServer version, which would create a socket of its own and queue it as
    // pending.
    void incomingConnection(qintptr descriptor) override { mOwner->Accept(descriptor); }

private:
    ListeningSocket *mOwner;
};

ListeningSocket::ListeningSocket(QObject *parent) : QObject(parent), mServer(new Server(this))
{
    connect(mServer, &QTcpServer::acceptError, this,
            [this](QAbstractSocket::SocketError error) { Event_Error(SocketErrors::Code(error)); });
}

ListeningSocket::~ListeningSocket()
{
    mServer->close();
    // The connections are children: they go with this object, and must not call back into it.
    for (const auto &socket : std::as_const(mPool))
        if (socket)
            socket->disconnect(this);
}

bool ListeningSocket::Listen()
{
    // While listening, a changed address or port has no effect until StopListening and another
    // Listen.
    if (mServer->isListening())
        return true;
    mServer->setMaxPendingConnections(30);
    if (!mServer->listen(networkAddress, port)) {
        qCWarning(lcPlatform) << "Cannot listen on" << networkAddress << port << mServer->errorString();
        Event_Error(SocketErrors::Code(mServer->serverError()));
        return false;
    }
    Refill();
    return true;
}

void ListeningSocket::StopListening()
{
    mServer->close();
}

bool ListeningSocket::IsListening() const
{
    return mServer->isListening();
}

quint16 ListeningSocket::ActualPort() const
{
    return mServer->isListening() ? mServer->serverPort() : 0;
}

QHostAddress ListeningSocket::ListeningAddress() const
{
    return mServer->serverAddress();
}

// Includes the sockets still waiting for a client, not just the connected ones.
QList<QTcpSocket *> ListeningSocket::ActiveConnections() const
{
    QList<QTcpSocket *> sockets;
    for (const auto &socket : mPool)
        if (socket)
            sockets << socket.data();
    return sockets;
}

void ListeningSocket::CloseAllConnections()
{
    // A separate list, because Remove changes the pool. abort() can emit disconnected and so run
    // Remove already; the second call then finds nothing and returns.
    const auto sockets = ActiveConnections();
    for (QTcpSocket *socket : sockets) {
        socket->abort();
        Remove(socket);
    }
}

int ListeningSocket::ConnectedCount() const
{
    int count = 0;
    for (const auto &socket : mPool)
        if (socket && socket->state() != QAbstractSocket::UnconnectedState)
            ++count;
    return count;
}

void ListeningSocket::Refill()
{
    // Must come first: a null entry counts in the pool's size but not as connected, and would pass
    // for a waiting socket.
    mPool.removeAll(QPointer<QTcpSocket>());
    int waiting = int(mPool.size()) - ConnectedCount();
    // With 5 sockets, 3 of them connected, 2 are waiting; a minimum of 4 adds two more if the
    // maximum allows it.
    while (mServer->isListening() && waiting < minimumSocketsAvailable && mPool.size() < maximumSocketsConnected) {
        QTcpSocket *socket = Event_AddSocket();
        if (!socket)
            break;
        socket->setParent(this);
        mPool << socket;
        ++waiting;
    }
    // A full pool leaves further clients in the system's queue until one of its objects has gone.
    if (mServer->isListening()) {
        if (ConnectedCount() >= maximumSocketsConnected)
            mServer->pauseAccepting();
        else
            mServer->resumeAccepting();
    }
}

void ListeningSocket::Accept(qintptr descriptor)
{
    QTcpSocket *socket = nullptr;
    for (const auto &candidate : std::as_const(mPool))
        if (candidate && candidate->state() == QAbstractSocket::UnconnectedState) {
            socket = candidate;
            break;
        }
    if (!socket && mPool.size() < maximumSocketsConnected) {
        socket = Event_AddSocket();
        if (socket) {
            socket->setParent(this);
            mPool << socket;
        }
    }
    if (!socket || !socket->setSocketDescriptor(descriptor)) {
        qCWarning(lcPlatform) << "A client could not be taken";
        // A temporary socket takes over the descriptor to close it, so that the client is not left
        // hanging.
        QTcpSocket refused;
        if (refused.setSocketDescriptor(descriptor))
            refused.abort();
        Refill();
        return;
    }
    QPointer<QTcpSocket> watched(socket);
    connect(socket, &QTcpSocket::disconnected, this, [this, watched] {
        if (watched)
            Remove(watched);
    });
    Refill();
}

void ListeningSocket::Remove(QTcpSocket *socket)
{
    // Only the first call for a socket gets past here.
    if (!mPool.removeOne(socket))
        return;
    socket->disconnect(this);
    // Deferred because this may run inside the socket's own disconnected signal.
    socket->deleteLater();
    Refill();
}

} // namespace platform
