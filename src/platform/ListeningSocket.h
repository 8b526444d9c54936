#pragma once
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

class QTcpServer;
class QTimer;

namespace platform {

// A listening TCP socket with a pool of connection objects. The owner makes each object (Event_AddSocket)
// before a client arrives, so at least minimumSocketsAvailable wait; once maximumSocketsConnected exist,
// further clients stay in the system's queue until one goes. An object goes from the pool when its
// client disconnects or it is closed, and is deleted later.
class ListeningSocket : public QObject {
    Q_OBJECT
public:
    explicit ListeningSocket(QObject *parent = nullptr);
    ~ListeningSocket() override;

    // Where to listen; loopback unless the owner says otherwise.
    QHostAddress networkAddress = QHostAddress(QHostAddress::LocalHost);
    // 0 asks the system for a free port.
    quint16 port = 0;
    int minimumSocketsAvailable = 2;
    int maximumSocketsConnected = 10;

    // False (with the error code given to Event_Error) when the port cannot be had.
    bool Listen();
    void StopListening();
    bool IsListening() const;
    // The port actually listened on, 0 while not listening.
    quint16 ActualPort() const;
    QHostAddress ListeningAddress() const;
    // The pool in the order its objects were made, waiting ones included.
    QList<QTcpSocket *> ActiveConnections() const;
    // Closes every object of the pool; each then leaves it.
    void CloseAllConnections();
    // Takes clients again after an accepting error paused it, unless the pool is full.
    void ResumeAccepting() { Refill(); }

protected:
    // A new, unconnected connection object; the pool takes ownership.
    virtual QTcpSocket *Event_AddSocket() = 0;
    // A listening or accepting error, as a framework socket code.
    virtual void Event_Error(int code) { Q_UNUSED(code) }

private:
    class Server;
    void Accept(qintptr descriptor);
    void Refill();
    void Remove(QTcpSocket *socket);
    int ConnectedCount() const;

    Server *mServer = nullptr;
    QList<QPointer<QTcpSocket>> mPool;
};

} // namespace platform
