#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

class QSocketNotifier;

// A UDP socket that only listens: it binds its port shared with other sockets (so a second monitor
// or a device simulator can hold the same port), joins multicast groups on one chosen interface and
// hears only the groups it joined itself. Every datagram carries the time the system received it,
// so two datagrams read in one go still tell how far apart they arrived.
namespace platform {

struct ReceivedDatagram {
    QByteArray data;
    QHostAddress sender;
    quint16 senderPort = 0;
    // Microseconds of the system's real-time clock when the datagram arrived.
    qint64 arrivalMicros = 0;
};

class MulticastReceiver : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultReceiveBufferBytes = 256 * 1024;
    // Datagrams a reader thread keeps for its owner at most; beyond, the oldest go.
    static constexpr size_t kMaxQueuedDatagrams = 1 << 16;

    // Where datagrams are taken from the system. A monitor that must not lose a packet while its
    // window is busy reads on a thread of its own, which hands them over in order with their times.
    enum class Reading { OnOwnerThread, OnOwnThread };

    // interfaceAddress is the IPv4 address of the interface groups are joined on; a null address
    // lets the system choose.
    explicit MulticastReceiver(const QHostAddress &interfaceAddress = QHostAddress(), QObject *parent = nullptr,
                               Reading reading = Reading::OnOwnerThread);
    ~MulticastReceiver() override;

    // Binds port on every local address. False, with ErrorText() set, when the system refuses.
    bool Bind(quint16 port, int receiveBufferBytes = DefaultReceiveBufferBytes);
    bool IsBound() const { return mSocket >= 0; }
    quint16 Port() const { return mPort; }
    QHostAddress InterfaceAddress() const { return mInterface; }
    // The receive buffer the system granted (it may double what was asked).
    int ReceiveBufferBytes() const;

    // Joining a group already joined, or leaving one not joined, is no error.
    bool JoinGroup(const QHostAddress &group);
    bool LeaveGroup(const QHostAddress &group);
    bool HasJoined(const QHostAddress &group) const { return mGroups.contains(group); }
    QList<QHostAddress> JoinedGroups() const { return mGroups; }

    // Every datagram waiting now, oldest first (at most limit of them; the rest stay for the next
    // call). Never waits. Called on the owner's thread.
    QList<ReceivedDatagram> ReadPending(int limit = 4096);
    // Throws away every datagram waiting now.
    int Drain();

    QString ErrorText() const { return mError; }

    // Datagrams a reader thread dropped because its owner did not take them in time.
    quint64 OverflowCount() const { return mOverflow.load(); }
    // Datagrams a reader thread holds for its owner now; any thread may ask.
    qsizetype QueuedCount() const;

signals:
    // Datagrams are waiting; raised again while any remain unread.
    void DatagramsPending();

private:
    bool Membership(const QHostAddress &group, bool join);
    void Close();
    void StartReader();
    void ReaderLoop();
    // Signals pending datagrams on the owner's thread, once until they are taken.
    void AnnounceQueued();

    QHostAddress mInterface;
    int mSocket = -1;
    quint16 mPort = 0;
    QSocketNotifier *mNotifier = nullptr;
    QList<QHostAddress> mGroups;
    QString mError;

    Reading mReading;
    std::thread mReader;
    int mWakeFd = -1; // tells the reader thread to stop
    mutable std::mutex mQueueMutex;
    std::deque<ReceivedDatagram> mQueue;
    bool mAnnounced = false; // under mQueueMutex
    std::atomic<quint64> mOverflow{0};
};

} // namespace platform
