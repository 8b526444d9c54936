/*
 * Receives UDP multicast through a non-blocking socket and hands datagrams to the owner with their
 * arrival times. The owner's thread either reads the socket itself when a notifier fires, or takes
 * datagrams from a queue that a reader thread fills. That queue and its announced flag are shared
 * under mQueueMutex, and an eventfd wakes the reader when it has to stop. Bind comes before any
 * JoinGroup, since it starts by closing the old socket and forgetting its groups.
 */
#include "platform/MulticastReceiver.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef IP_MULTICAST_ALL
#define IP_MULTICAST_ALL 49
#endif

namespace platform {

namespace {
// Reads errno, so it has to run before any other system call can change it.
QString ReceiverErrno(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

qint64 ReceiverNowMicros()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Reads what waits on fd, at most limit datagrams, without waiting.
template <typename Take> void ReceiveWaiting(int fd, qsizetype limit, Take take)
{
    // Larger than any datagram either monitor reads, so none is cut.
    static constexpr int kReceiverMaxDatagram = 2048;
    char buffer[kReceiverMaxDatagram];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec)) + 64];
    // The count rises only when a datagram was taken; a read interrupted by a signal is simply
    // tried again.
    for (qsizetype count = 0; count < limit;) {
        sockaddr_in from{};
        iovec vector{buffer, sizeof buffer};
        // Built anew for each datagram, because recvmsg overwrites the name and control lengths
        // with what it actually stored.
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = ::recvmsg(fd, &message, 0);
        if (size < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN: nothing more waiting
        }
        ReceivedDatagram datagram;
        datagram.data = QByteArray(buffer, int(size));
        datagram.sender = QHostAddress(ntohl(from.sin_addr.s_addr));
        datagram.senderPort = ntohs(from.sin_port);
        for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_TIMESTAMPNS) {
                timespec stamp{};
                // Copied out because control data need not be aligned for a timespec. A stamp of
                // 12 s and 3456789 ns becomes 12003456 microseconds.
                std::memcpy(&stamp, CMSG_DATA(header), sizeof stamp);
                datagram.arrivalMicros = qint64(stamp.tv_sec) * 1000000 + stamp.tv_nsec / 1000;
            }
        }
        // Zero means that no time stamp came with the datagram; the present real-time clock then
        // stands in, on the same scale.
        if (datagram.arrivalMicros == 0)
            datagram.arrivalMicros = ReceiverNowMicros();
        take(std::move(datagram));
        ++count;
    }
}
} // namespace

MulticastReceiver::MulticastReceiver(const QHostAddress &interfaceAddress, QObject *parent, Reading reading)
    : QObject(parent), mInterface(interfaceAddress), mReading(reading)
{
}

MulticastReceiver::~MulticastReceiver()
{
    // The reader has to be joined before the members go: destroying a std::thread that is still
    // joinable ends the program.
    Close();
}

void MulticastReceiver::Close()
{
    // The reader stops first, because it uses both descriptors and the queue. Once it is joined,
    // nothing can be queued after the clear below or touch a descriptor number the system has
    // given out again.
    if (mReader.joinable()) {
        const uint64_t one = 1;
        while (::write(mWakeFd, &one, sizeof one) < 0 && errno == EINTR) {
        }
        mReader.join();
    }
    if (mWakeFd >= 0)
        ::close(mWakeFd);
    mWakeFd = -1;
    {
        const std::lock_guard lock(mQueueMutex);
        mQueue.clear();
        mAnnounced = false;
    }
    // The notifier goes before the descriptor it watches is closed.
    delete mNotifier;
    mNotifier = nullptr;
    if (mSocket >= 0)
        ::close(mSocket); // the system leaves the groups with the socket
    mSocket = -1;
    mGroups.clear();
}

bool MulticastReceiver::Bind(quint16 port, int receiveBufferBytes)
{
    Close();
    mError.clear();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        mError = ReceiverErrno("socket");
        return false;
    }
    const int on = 1;
    const int off = 0;
    // Address sharing as the other listeners of these ports set it, so all of them can bind.
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
    // Linux otherwise hands a socket bound to the port the groups every other socket joined.
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof off);
    ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        mError = ReceiverErrno("bind");
        ::close(fd);
        return false;
    }
    // With port 0 the system picks a free port; asking for the bound address lets Port() report
    // the real one.
    if (port == 0) {
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    }
    mSocket = fd;
    mPort = ntohs(address.sin_port);
    if (mReading == Reading::OnOwnThread) {
        StartReader();
        // StartReader closes the socket and resets mSocket when it fails, so this also reports
        // that failure.
        return mSocket >= 0;
    }
    mNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &MulticastReceiver::DatagramsPending);
    return true;
}

void MulticastReceiver::StartReader()
{
    mWakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (mWakeFd < 0) {
        mError = ReceiverErrno("eventfd");
        ::close(mSocket);
        mSocket = -1;
        return;
    }
    mReader = std::thread([this] { ReaderLoop(); });
}

void MulticastReceiver::ReaderLoop()
{
    for (;;) {
        // Waits without a timeout for a datagram or for the write in Close, which makes the
        // eventfd readable.
        pollfd waits[2] = {{mSocket, POLLIN, 0}, {mWakeFd, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the socket, so that steady traffic cannot hold up Close.
        if (waits[1].revents != 0)
            return;
        if (waits[0].revents & (POLLERR | POLLNVAL))
            return;
        std::vector<ReceivedDatagram> batch;
        // Collected without the lock, so the owner is not kept waiting during system calls.
        // Whatever exceeds the batch stays in the socket, and the next poll returns at once for
        // it.
        ReceiveWaiting(mSocket, 4096, [&](ReceivedDatagram &&datagram) { batch.push_back(std::move(datagram)); });
        if (batch.empty())
            continue;
        bool announce = false;
        {
            const std::lock_guard lock(mQueueMutex);
            for (ReceivedDatagram &datagram : batch)
                mQueue.push_back(std::move(datagram));
            // Room is made at the old end. With 65530 queued and a batch of 10, the queue reaches
            // 65540 and the 4 oldest are dropped and counted.
            while (mQueue.size() > kMaxQueuedDatagrams) {
                mQueue.pop_front();
                ++mOverflow;
            }
            // Only the batch that finds the flag clear posts a signal; later ones rely on the
            // signal already under way, so a busy owner does not collect a pile of events.
            announce = !std::exchange(mAnnounced, true);
        }
        if (announce)
            AnnounceQueued();
    }
}

// Called from the reader thread and from ReadPending, in both cases after the lock is released.
void MulticastReceiver::AnnounceQueued()
{
    // Posted to this object: a receiver deleted before the event runs gets none.
    QMetaObject::invokeMethod(this, &MulticastReceiver::DatagramsPending, Qt::QueuedConnection);
}

int MulticastReceiver::ReceiveBufferBytes() const
{
    int bytes = 0;
    socklen_t length = sizeof bytes;
    if (mSocket < 0 || ::getsockopt(mSocket, SOL_SOCKET, SO_RCVBUF, &bytes, &length) != 0)
        return 0;
    return bytes;
}

bool MulticastReceiver::Membership(const QHostAddress &group, bool join)
{
    if (mSocket < 0 || group.protocol() != QAbstractSocket::IPv4Protocol) {
        mError = QStringLiteral("not an IPv4 group or no socket: ") + group.toString();
        return false;
    }
    ip_mreq request{};
    request.imr_multiaddr.s_addr = htonl(group.toIPv4Address());
    // Without an IPv4 interface address, INADDR_ANY leaves the choice of interface to the system.
    request.imr_interface.s_addr =
        mInterface.protocol() == QAbstractSocket::IPv4Protocol ? htonl(mInterface.toIPv4Address()) : htonl(INADDR_ANY);
    if (::setsockopt(mSocket, IPPROTO_IP, join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &request, sizeof request) != 0) {
        mError = ReceiverErrno(join ? "join " : "leave ") + QLatin1Char(' ') + group.toString();
        return false;
    }
    // The list changes only after the system has agreed, so it mirrors the socket's real
    // memberships.
    if (join)
        mGroups.append(group);
    else
        mGroups.removeAll(group);
    return true;
}

bool MulticastReceiver::JoinGroup(const QHostAddress &group)
{
    return mGroups.contains(group) || Membership(group, true);
}

bool MulticastReceiver::LeaveGroup(const QHostAddress &group)
{
    return !mGroups.contains(group) || Membership(group, false);
}

QList<ReceivedDatagram> MulticastReceiver::ReadPending(int limit)
{
    QList<ReceivedDatagram> read;
    if (mSocket < 0)
        return read;
    // No further signal is needed on this path: the notifier fires again while datagrams remain in
    // the socket.
    if (mReading == Reading::OnOwnerThread) {
        ReceiveWaiting(mSocket, limit, [&](ReceivedDatagram &&datagram) { read.append(std::move(datagram)); });
        return read;
    }
    bool more = false;
    {
        const std::lock_guard lock(mQueueMutex);
        while (read.size() < limit && !mQueue.empty()) {
            read.append(std::move(mQueue.front()));
            mQueue.pop_front();
        }
        more = !mQueue.empty();
        // The flag stays set while a rest remains, and this call posts the next signal itself.
        // With 5000 queued and a limit of 4096, the first call leaves 904 and announces them; the
        // second takes them and clears the flag, so the next batch announces itself.
        mAnnounced = more;
    }
    if (more)
        AnnounceQueued();
    return read;
}

qsizetype MulticastReceiver::QueuedCount() const
{
    const std::lock_guard lock(mQueueMutex);
    return qsizetype(mQueue.size());
}

// Returns how many datagrams were thrown away, from the reader's queue and the socket together.
int MulticastReceiver::Drain()
{
    int count = 0;
    if (mSocket < 0)
        return 0;
    if (mReading == Reading::OnOwnThread) {
        const std::lock_guard lock(mQueueMutex);
        count = int(mQueue.size());
        mQueue.clear();
        // Cleared along with the queue, so that the next batch is announced.
        mAnnounced = false;
    }
    char buffer[1];
    for (;;) {
        // One byte of buffer is enough, since a receive removes the whole datagram whatever its
        // size. An empty datagram gives 0 and counts too.
        if (::recv(mSocket, buffer, sizeof buffer, MSG_TRUNC) >= 0)
            ++count;
        else if (errno != EINTR)
            return count;
    }
}

} // namespace platform
