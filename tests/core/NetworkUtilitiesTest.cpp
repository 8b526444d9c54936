/*
 * Checks whether a host counts as reachable through the subnets of given interfaces, first with
 * lists made by hand and then with those of the running system. The output of ping is judged from
 * fixed texts, so no test here sends a packet itself.
 */
#include <gtest/gtest.h>

#include "core/NetworkUtilities.h"

using namespace NetworkUtilities;

TEST(Reachability, HostOnTheSubnetOfAnInterface)
{
    const QList<NetworkInterface> home = {{"192.168.1.10", "255.255.255.0"}};
    EXPECT_TRUE(IsHostReachable("192.168.1.50", home));
    EXPECT_FALSE(IsHostReachable("192.168.2.50", home));
    EXPECT_FALSE(IsHostReachable("192.168.1.50", {{"10.0.0.5", "255.0.0.0"}}));
    // One matching interface is enough, wherever it stands in the list: the first misses, the
    // second matches on the leading 10.
    EXPECT_TRUE(IsHostReachable("10.200.3.4", {{"192.168.1.10", "255.255.255.0"}, {"10.0.0.5", "255.0.0.0"}}));
    EXPECT_TRUE(IsHostReachable("127.45.6.7", {{"127.0.0.1", "255.0.0.0"}}));
}

TEST(Reachability, EmptyOrZeroMaskMatchesEveryHost)
{
    // A zero mask clears every bit on both sides, so any two addresses agree; an empty mask has to
    // act the same.
    EXPECT_TRUE(IsHostReachable("203.0.113.9", {{"10.0.0.5", ""}}));
    EXPECT_TRUE(IsHostReachable("203.0.113.9", {{"10.0.0.5", "0.0.0.0"}}));
}

TEST(Reachability, NoInterfacesNoSubnet)
{
    EXPECT_FALSE(IsHostReachable("127.0.0.1", {}));
}

TEST(Reachability, LoopbackIsAmongTheSystemInterfaces)
{
    const QList<NetworkInterface> interfaces = SystemInterfaces();
    bool loopback = false;
    for (const NetworkInterface &interface : interfaces) {
        // A colon occurs in IPv6 addresses and not in dotted IPv4 ones, so the list may hold IPv4
        // addresses alone.
        EXPECT_FALSE(interface.address.contains(':')) << interface.address.toStdString();
        loopback = loopback || interface.address == "127.0.0.1";
    }
    EXPECT_TRUE(loopback);
    EXPECT_TRUE(IsHostReachable("127.0.0.9"));
}

TEST(Reachability, OnlyEchoRepliesCount)
{
    // Containing "64 bytes from" is not enough: ping repeats the host name in its error line, and
    // a name may hold that very phrase, as in the last case but one.
    const std::pair<QByteArray, bool> outputs[] = {
        {"PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.034 ms\n",
         true},
        {"64 bytes from 10.0.0.1: icmp_seq=1 ttl=64 time=1 ms", true},
        {"PING 10.9.9.9 (10.9.9.9) 56(84) bytes of data.\nFrom 10.0.0.1 icmp_seq=1 Destination Host Unreachable\n",
         false},
        {"From 10.0.0.1 icmp_seq=1 Time to live exceeded\n", false},
        {"PING 10.9.9.9 (10.9.9.9) 56(84) bytes of data.\n\n--- 10.9.9.9 ping statistics ---\n"
         "1 packets transmitted, 0 received, 100% packet loss, time 0ms\n",
         false},
        {"ping: nothing.invalid: Temporary failure in name resolution\n", false},
        {"ping: x; echo 64 bytes from y: icmp_seq=1: Name or service not known\n", false},
        {"", false},
    };
    for (const auto &[output, reply] : outputs)
        EXPECT_EQ(IsEchoReply(output), reply) << output.constData();
}

TEST(Reachability, TheInternetCheckAsksThreePublicHostsInOrder)
{
    // A DNS resolver first, then two more.
    EXPECT_EQ(DefaultInternetHosts(), QStringList({"1.1.1.1", "8.8.8.8", "9.9.9.9"}));
}
