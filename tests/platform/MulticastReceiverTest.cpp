/*
 * Sends real UDP datagrams to multicast groups over the loopback interface and checks what the
 * receiver hands out: payload, sender, order and arrival time. Most tests take a port the system
 * reports as free, bind, join the groups and only then send, because a datagram sent before the
 * join reaches no member. Reading follows the DatagramsPending signal or polls ReadPending and
 * Drain. The last test lets the receiver read on its own thread while the test thread keeps
 * sending without an event loop.
 */
#include <QDateTime>
#include <QDeadlineTimer>
#include <QNetworkInterface>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <ctime>
#include <memory>

#include "PostedCalls.h"
#include "WaitUntil.h"
#include "platform/MulticastReceiver.h"

using platform::MulticastReceiver;
using platform::ReceivedDatagram;

namespace {
// The senders go out through the lo interface, so the receivers are given the loopback address to
// match.
const QHostAddress kReceiverLoopback(QHostAddress::LocalHost);

// Binding to port 0 lets the system choose the port. The probe closes on return, which frees the
// number for the receiver under test; 0 reports that the bind failed.
quint16 FreeReceiverPort()
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::AnyIPv4, 0))
        return 0;
    return probe.localPort();
}

// Returns void because the fatal ASSERT macros can only be used in functions without a result. A
// new socket is made for each call, so nothing carries over between sends.
void ReceiverSendToGroup(const QHostAddress &group, quint16 port, const QByteArray &payload)
{
    QUdpSocket sender;
    ASSERT_TRUE(sender.bind(QHostAddress::AnyIPv4, 0));
    sender.setMulticastInterface(QNetworkInterface::interfaceFromName(QStringLiteral("lo")));
    // Sender and receivers sit on one host, and the system hands multicast back to its own host
    // only with this option on.
    sender.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
    ASSERT_EQ(sender.writeDatagram(payload, group, port), payload.size());
}

// The wall clock the system stamps datagrams by, in microseconds.
qint64 RealtimeMicros()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The seconds are widened to 64 bits before the multiplication, so it cannot overflow a
    // narrower type. The nanoseconds are cut, not rounded: 5 s and 1999 ns give 5000001.
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Collects what a receiver hears until want datagrams came (or the wait ends).
QList<ReceivedDatagram> ReceiverHear(MulticastReceiver &receiver, int want)
{
    QList<ReceivedDatagram> heard;
    QObject::connect(&receiver, &MulticastReceiver::DatagramsPending, &receiver,
                     [&] { heard.append(receiver.ReadPending()); });
    (void)waitUntil([&] { return heard.size() >= want; }, 3000);
    // The lambda refers to heard, a local of this call, so the connection must not outlive it.
    QObject::disconnect(&receiver, &MulticastReceiver::DatagramsPending, &receiver, nullptr);
    // Picks up what arrived without having been announced yet. The list can therefore be longer
    // than want, and callers that compare the size exactly notice a datagram too many.
    heard.append(receiver.ReadPending());
    return heard;
}
} // namespace

// On Linux a socket bound to the wildcard address by default also hears groups that other sockets
// of the host joined. This test holds each receiver to its own memberships.
TEST(MulticastReceiverTest, TwoReceiversOnOnePortHearOnlyTheirOwnGroups)
{
    const quint16 port = FreeReceiverPort();
    ASSERT_NE(port, 0);
    MulticastReceiver first(kReceiverLoopback);
    MulticastReceiver second(kReceiverLoopback);
    ASSERT_TRUE(first.Bind(port)) << first.ErrorText().toStdString();
    ASSERT_TRUE(second.Bind(port)) << second.ErrorText().toStdString();
    const QHostAddress groupA(QStringLiteral("239.255.0.1"));
    const QHostAddress groupB(QStringLiteral("239.255.0.2"));
    ASSERT_TRUE(first.JoinGroup(groupA));
    ASSERT_TRUE(second.JoinGroup(groupB));

    ReceiverSendToGroup(groupA, port, "to A");
    ReceiverSendToGroup(groupB, port, "to B");
    ReceiverSendToGroup(QHostAddress(QStringLiteral("239.255.0.3")), port, "to nobody");
    // The closing datagrams go out last in both groups. Had the first receiver wrongly heard "to
    // B" or "to nobody", it would stand before "end" and make three entries instead of two.
    ReceiverSendToGroup(groupA, port, "end");
    ReceiverSendToGroup(groupB, port, "end");

    const QList<ReceivedDatagram> heardFirst = ReceiverHear(first, 2);
    const QList<ReceivedDatagram> heardSecond = ReceiverHear(second, 2);
    ASSERT_EQ(heardFirst.size(), 2);
    ASSERT_EQ(heardSecond.size(), 2);
    EXPECT_EQ(heardFirst[0].data, "to A");
    EXPECT_EQ(heardSecond[0].data, "to B");
    EXPECT_EQ(heardFirst[0].sender.toString(), "127.0.0.1");
    EXPECT_NE(heardFirst[0].senderPort, 0);
}

TEST(MulticastReceiverTest, SharesItsPortWithAQtSocketThatReusesTheAddress)
{
    const quint16 port = FreeReceiverPort();
    const QHostAddress group(QStringLiteral("239.255.204.3"));
    QUdpSocket other;
    // Two sockets can hold one UDP port only if both allow it, hence the sharing flags on the Qt
    // side.
    ASSERT_TRUE(other.bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
    ASSERT_TRUE(other.joinMulticastGroup(group, QNetworkInterface::interfaceFromName(QStringLiteral("lo"))));
    MulticastReceiver receiver(kReceiverLoopback);
    ASSERT_TRUE(receiver.Bind(port)) << receiver.ErrorText().toStdString();
    ASSERT_TRUE(receiver.JoinGroup(group));
    ReceiverSendToGroup(group, port, "shared");
    const QList<ReceivedDatagram> heard = ReceiverHear(receiver, 1);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].data, "shared");
    // Multicast is copied to each member socket, so the datagram read by the receiver must still
    // be waiting here.
    EXPECT_TRUE(waitUntil([&] { return other.hasPendingDatagrams(); }));
}

TEST(MulticastReceiverTest, ALeftGroupIsHeardNoMore)
{
    const quint16 port = FreeReceiverPort();
    const QHostAddress group(QStringLiteral("239.255.0.7"));
    const QHostAddress still(QStringLiteral("239.255.0.8"));
    MulticastReceiver receiver(kReceiverLoopback);
    ASSERT_TRUE(receiver.Bind(port));
    ASSERT_TRUE(receiver.JoinGroup(group));
    ASSERT_TRUE(receiver.JoinGroup(group)); // again: no error, one membership
    ASSERT_TRUE(receiver.JoinGroup(still));
    // The repeated join adds no entry: group and still make two. One leave is then enough to end
    // the membership.
    EXPECT_EQ(receiver.JoinedGroups().size(), 2);
    ASSERT_TRUE(receiver.LeaveGroup(group));
    EXPECT_TRUE(receiver.LeaveGroup(group)); // not joined: no error
    EXPECT_FALSE(receiver.HasJoined(group));
    // "left" goes out before "kept", so a membership that lingered would show as an extra first
    // entry. This proves the absence without waiting for a timeout.
    ReceiverSendToGroup(group, port, "left");
    ReceiverSendToGroup(still, port, "kept");
    const QList<ReceivedDatagram> heard = ReceiverHear(receiver, 1);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].data, "kept");
}

TEST(MulticastReceiverTest, DatagramsReadTogetherKeepTheirOwnArrivalTimes)
{
    const quint16 port = FreeReceiverPort();
    const QHostAddress group(QStringLiteral("239.255.0.9"));
    MulticastReceiver receiver(kReceiverLoopback);
    ASSERT_TRUE(receiver.Bind(port));
    ASSERT_TRUE(receiver.JoinGroup(group));
    EXPECT_GE(receiver.ReceiveBufferBytes(), MulticastReceiver::DefaultReceiveBufferBytes);
    // The system turns its receive time stamps on a moment after the first socket asks; until then a
    // datagram is stamped when it is read. Loopback delivers inside the send, so a datagram stamped
    // as it came bears a time no later than the moment the send returned, and one stamped when read
    // a later one: the read waits until the clock has moved on. Send until one keeps the time it came.
    bool stamped = false;
    QDeadlineTimer hangGuard(30000);
    while (!stamped && !hangGuard.hasExpired()) {
        ReceiverSendToGroup(group, port, "early");
        const qint64 sent = RealtimeMicros();
        // Spins until the clock is past sent. Without it a stamp taken at reading could fall into
        // the same microsecond and pass for an arrival stamp.
        while (RealtimeMicros() <= sent) {
        }
        const QList<ReceivedDatagram> early = ReceiverHear(receiver, 1);
        ASSERT_EQ(early.size(), 1);
        stamped = early[0].arrivalMicros <= sent;
    }
    ASSERT_TRUE(stamped) << "the system never stamped a datagram as it came";
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    for (int i = 0; i < 50; ++i)
        ReceiverSendToGroup(group, port, QByteArray::number(i));
    // Loopback delivers as it sends: all 50 wait and come out of one read, as after a stall of the UI.
    QList<ReceivedDatagram> heard;
    ASSERT_TRUE(waitUntil([&] {
        heard.append(receiver.ReadPending());
        return heard.size() >= 50;
    }));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(heard[i].data, QByteArray::number(i));
        // A coarse bound with one second of slack. It catches a time in the wrong unit or from a
        // clock that does not count from the epoch, not a small offset.
        EXPECT_GE(heard[i].arrivalMicros, before - 1000000);
        if (i > 0) {
            EXPECT_GE(heard[i].arrivalMicros, heard[i - 1].arrivalMicros);
        }
    }
    // Neighbours may share a microsecond, so they are only compared with "not earlier". First and
    // last must differ, because a single time given to the whole batch at reading would make them
    // equal.
    EXPECT_GT(heard[49].arrivalMicros, heard[0].arrivalMicros);
}

TEST(MulticastReceiverTest, DrainThrowsAwayWhatWaits)
{
    const quint16 port = FreeReceiverPort();
    const QHostAddress group(QStringLiteral("239.255.0.10"));
    MulticastReceiver receiver(kReceiverLoopback);
    ASSERT_TRUE(receiver.Bind(port));
    ASSERT_TRUE(receiver.JoinGroup(group));
    ReceiverSendToGroup(group, port, "old");
    ReceiverSendToGroup(group, port, "old");
    int drained = 0;
    // Drain returns how many datagrams it dropped, and the two may fall into separate calls, so
    // the counts are summed. Both must be gone before "new" is sent, or a late "old" would turn up
    // in heard.
    ASSERT_TRUE(waitUntil([&] {
        drained += receiver.Drain();
        return drained == 2;
    }));
    ReceiverSendToGroup(group, port, "new");
    const QList<ReceivedDatagram> heard = ReceiverHear(receiver, 1);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].data, "new");
}

TEST(MulticastReceiverTest, ABindTheSystemRefusesIsReported)
{
    MulticastReceiver holder(kReceiverLoopback);
    ASSERT_TRUE(holder.Bind(0));
    // A plain socket that does not share holds the port alone.
    QUdpSocket exclusive;
    ASSERT_TRUE(exclusive.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
    MulticastReceiver refused(kReceiverLoopback);
    // A refused bind leaves the receiver unbound but still callable: it has an error text, joining
    // returns false and reading gives an empty list.
    EXPECT_FALSE(refused.Bind(exclusive.localPort()));
    EXPECT_FALSE(refused.IsBound());
    EXPECT_FALSE(refused.ErrorText().isEmpty());
    EXPECT_FALSE(refused.JoinGroup(QHostAddress(QStringLiteral("239.255.0.1"))));
    EXPECT_TRUE(refused.ReadPending().isEmpty());
}

TEST(MulticastReceiverTest, ItsOwnThreadReadsWhileTheOwnerIsBusyAndLosesNothing)
{
    const quint16 port = FreeReceiverPort();
    const QHostAddress group(QStringLiteral("239.255.0.11"));
    // Held by pointer so that the test can destroy the receiver at a chosen moment, while a
    // datagram is still queued.
    auto receiver = std::make_unique<MulticastReceiver>(kReceiverLoopback, nullptr,
                                                        MulticastReceiver::Reading::OnOwnThread);
    // The smallest buffer the system grants: far fewer datagrams than are sent fit in it at once.
    ASSERT_TRUE(receiver->Bind(port, 1)) << receiver->ErrorText().toStdString();
    ASSERT_TRUE(receiver->JoinGroup(group));
    const int capacity = receiver->ReceiveBufferBytes();
    QUdpSocket sender;
    ASSERT_TRUE(sender.bind(QHostAddress::AnyIPv4, 0));
    sender.setMulticastInterface(QNetworkInterface::interfaceFromName(QStringLiteral("lo")));
    sender.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
    const QByteArray padding(600, 'x');
    // About four times what the buffer holds by payload alone. With a capacity of 2304 bytes, 2304
    // / 600 is cut to 3 and count becomes 12, so the sends succeed only if the thread keeps
    // emptying the buffer.
    const int count = capacity / padding.size() * 4;
    // The owner runs no event loop while it sends: each datagram must be taken by the thread before
    // the next goes out.
    for (int i = 0; i < count; ++i) {
        // The space ends the number, so the later prefix check for "1 " cannot match datagram 10.
        const QByteArray datagram = QByteArray::number(i) + ' ' + padding;
        ASSERT_EQ(sender.writeDatagram(datagram, group, port), datagram.size());
        QDeadlineTimer deadline(10000);
        while (receiver->QueuedCount() < i + 1 && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        // Nothing has been read yet, so the queue must hold exactly the datagrams sent so far.
        ASSERT_EQ(receiver->QueuedCount(), i + 1) << "datagram " << i << " never reached the thread";
    }
    QList<ReceivedDatagram> heard;
    // Takes at most seven at a time, so the receiver has to announce again while some are left: of
    // 12 queued, the first read takes 7 and the second 5.
    QObject::connect(receiver.get(), &MulticastReceiver::DatagramsPending, receiver.get(),
                     [&] { heard.append(receiver->ReadPending(7)); });
    ASSERT_TRUE(waitUntil([&] { return heard.size() == count; })) << "announced until every one is taken";
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(heard[i].data.startsWith(QByteArray::number(i) + ' ')) << i;
    for (int i = 1; i < count; ++i)
        EXPECT_GE(heard[i].arrivalMicros, heard[i - 1].arrivalMicros);
    EXPECT_EQ(receiver->OverflowCount(), 0u);
    // The lambda would otherwise take the late datagram, which has to be still queued when the
    // receiver is destroyed.
    QObject::disconnect(receiver.get(), &MulticastReceiver::DatagramsPending, receiver.get(), nullptr);

    // Gone with datagrams held and announced: the announcement reaches nobody.
    ASSERT_EQ(sender.writeDatagram("late", group, port), 4);
    ASSERT_TRUE(waitUntil([&] { return receiver->QueuedCount() == 1; }));
    // Destroyed while holding that datagram. Posted calls then get their chance to run, and the
    // unchanged count shows that none of them delivered it.
    receiver.reset();
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(heard.size(), count);
}
