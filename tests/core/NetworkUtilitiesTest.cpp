#include <gtest/gtest.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "StandInPing.h"
#include "WaitUntil.h"
#include "core/NetworkUtilities.h"

using namespace NetworkUtilities;

namespace {

// A hang guard, never what decides a test: unless the scope is left within a minute, far beyond any
// plausible time on a loaded machine, it fails the test and runs unstick so the test can end.
class HangGuard {
public:
    explicit HangGuard(std::function<void()> unstick)
        : mThread([this, unstick = std::move(unstick)] {
              std::unique_lock lock(mMutex);
              if (!mLeft.wait_for(lock, std::chrono::minutes(1), [this] { return mDone; })) {
                  ADD_FAILURE() << "hung";
                  unstick();
              }
          })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard lock(mMutex);
            mDone = true;
        }
        mLeft.notify_one();
        mThread.join();
    }

private:
    std::mutex mMutex;
    std::condition_variable mLeft;
    bool mDone = false;
    std::thread mThread;
};

} // namespace

TEST(Reachability, HostOnTheSubnetOfAnInterface)
{
    const QList<NetworkInterface> home = {{"192.168.1.10", "255.255.255.0"}};
    EXPECT_TRUE(IsHostReachable("192.168.1.50", home));
    EXPECT_FALSE(IsHostReachable("192.168.2.50", home));
    EXPECT_FALSE(IsHostReachable("192.168.1.50", {{"10.0.0.5", "255.0.0.0"}}));
    EXPECT_TRUE(IsHostReachable("10.200.3.4", {{"192.168.1.10", "255.255.255.0"}, {"10.0.0.5", "255.0.0.0"}}));
    EXPECT_TRUE(IsHostReachable("127.45.6.7", {{"127.0.0.1", "255.0.0.0"}}));
}

TEST(Reachability, EmptyOrZeroMaskMatchesEveryHost)
{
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
        EXPECT_FALSE(interface.address.contains(':')) << interface.address.toStdString();
        loopback = loopback || interface.address == "127.0.0.1";
    }
    EXPECT_TRUE(loopback);
    EXPECT_TRUE(IsHostReachable("127.0.0.9"));
}

TEST(Reachability, OnlyEchoRepliesCount)
{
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

TEST(Reachability, PingOfLoopbackAnswers)
{
    EXPECT_TRUE(PingHost("127.0.0.1"));
}

TEST(Reachability, PingOfAnUnknownHostOrAnOptionFails)
{
    StandInPing ping;
    ASSERT_TRUE(ping.IsValid());
    EXPECT_FALSE(PingHost("nothing.invalid"));
    EXPECT_FALSE(PingHost(""));
    // Passed to ping as an argument, this would be an option, not a host.
    EXPECT_FALSE(PingHost("-c3"));
    // No shell sees the text, so nothing in it runs.
    EXPECT_FALSE(PingHost("nothing.invalid; echo 64 bytes from x: icmp_seq=1"));
    EXPECT_FALSE(PingHost("nothing.invalid\n64 bytes from 127.0.0.1: icmp_seq=1"));
    EXPECT_EQ(ping.Calls(), QStringList{"-c 1 -W 1 nothing.invalid"}) << "only the host went to ping";
}

TEST(Reachability, APingThatHangsIsKilledAtItsDeadline)
{
    StandInPing ping;
    ASSERT_TRUE(ping.IsValid());
    ping.Tell("127.0.0.2", StandInPing::Answer::Hang);
    {
        const HangGuard guard([&] {
            if (ping.HungPid() != 0)
                ::kill(pid_t(ping.HungPid()), SIGKILL);
        });
        EXPECT_FALSE(PingHost("127.0.0.2"));
    }
    const qint64 hung = ping.HungPid();
    ASSERT_NE(hung, 0) << "the stand-in ran and hung";
    // It would sleep ten minutes: gone on return, it was killed and reaped.
    EXPECT_TRUE(::kill(pid_t(hung), 0) != 0 && errno == ESRCH) << "the hung ping was left running";
}

TEST(Reachability, InternetTestStopsAtTheFirstReply)
{
    QStringList pinged;
    auto ping = [&](const QString &host) {
        pinged.append(host);
        return host == "second";
    };
    EXPECT_TRUE(IsInternetReachable({"first", "second", "third"}, ping));
    EXPECT_EQ(pinged, QStringList({"first", "second"}));
    pinged.clear();
    EXPECT_FALSE(IsInternetReachable({"first", "third"}, ping));
    EXPECT_EQ(pinged, QStringList({"first", "third"}));
    EXPECT_TRUE(IsInternetReachable({"nothing.invalid", "127.0.0.1"}));
    // Three public hosts in a fixed order: a DNS resolver first, then two more.
    EXPECT_EQ(DefaultInternetHosts(), QStringList({"1.1.1.1", "8.8.8.8", "9.9.9.9"}));
}

TEST(Reachability, CheckerReportsOnceOnTheOwnersThread)
{
    InternetReachabilityChecker checker(nullptr, {"nothing.invalid", "127.0.0.1"}, 0);
    QList<bool> answers;
    bool onOwnerThread = true;
    QObject::connect(&checker, &InternetReachabilityChecker::InternetReachable,
                     [&](InternetReachabilityChecker *from, bool reachable) {
                         EXPECT_EQ(from, &checker);
                         onOwnerThread = onOwnerThread && QThread::currentThread() == qApp->thread();
                         answers.append(reachable);
                     });
    EXPECT_EQ(checker.Result(), -1);
    checker.StartChecking();
    EXPECT_TRUE(checker.TimerRunning());
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }, 10000));
    EXPECT_EQ(answers, QList<bool>({true}));
    EXPECT_TRUE(onOwnerThread);
    EXPECT_EQ(checker.Result(), 1);
    EXPECT_FALSE(checker.TimerRunning()); // no further ticks, so no second report
    checker.StartChecking();
    EXPECT_FALSE(checker.TimerRunning());
}

TEST(Reachability, CheckerWithoutAnswerReportsFalse)
{
    InternetReachabilityChecker checker(nullptr, {"nothing.invalid"}, 0);
    QList<bool> answers;
    QObject::connect(&checker, &InternetReachabilityChecker::InternetReachable,
                     [&](InternetReachabilityChecker *, bool reachable) { answers.append(reachable); });
    checker.StartChecking();
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }, 10000));
    EXPECT_EQ(answers, QList<bool>({false}));
    EXPECT_EQ(checker.Result(), 0);
}

TEST(Reachability, CheckerWithoutHandlerStillStopsItsTimer)
{
    InternetReachabilityChecker checker(nullptr, {"127.0.0.1"}, 0);
    checker.StartChecking();
    ASSERT_TRUE(waitUntil([&] { return !checker.TimerRunning(); }, 10000));
    EXPECT_EQ(checker.Result(), 1);
}

TEST(Reachability, CheckerClosedWhileWaitingEndsPromptly)
{
    // A day's wait before the first ping: only the close can end the checker's thread.
    constexpr int kDayMs = 24 * 3600 * 1000;
    auto checker = std::make_unique<InternetReachabilityChecker>(nullptr, QStringList{"127.0.0.1"}, kDayMs);
    checker->StartChecking();
    EXPECT_EQ(checker->Result(), -1);
    QThread *thread = checker.get();
    const HangGuard guard([thread] { thread->requestInterruption(); });
    checker.reset();
}
