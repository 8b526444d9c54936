// The start-up internet check against a stand-in ping: what counts as an answer, the order of the
// hosts, hung pings, and an event loop that keeps turning while a ping runs.
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <memory>

#include "PostedCalls.h"
#include "StandInPing.h"
#include "WaitUntil.h"
#include "core/InternetCheck.h"

namespace {

using Answer = StandInPing::Answer;

// Far beyond what a stand-in takes on a loaded machine: only the test of the deadline meets one.
constexpr int kGenerousDeadlineMs = 60000;

QString Call(const QString &host)
{
    return "-c 1 -W 1 " + host;
}

bool ProcessGone(qint64 pid)
{
    // Signal 0 sends nothing and only asks whether the process exists. The errno test matters
    // because kill also fails with EPERM for a living process. One that has ended but is not yet
    // reaped still counts as there.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// hosts lists what the check is given, in order, with the scripted answers; pinged lists those
// that must really reach ping. The difference is what was passed over or came after the first
// reply.
struct HostsCase {
    const char *name;
    QList<std::pair<QString, Answer>> hosts;
    bool reachable;
    QStringList pinged;
};

TEST(InternetCheck, OnlyAnEchoReplyCountsAndTheFirstEndsTheCheck)
{
    const HostsCase cases[] = {
        {"a reply", {{"127.0.0.1", Answer::Reply}}, true, {"127.0.0.1"}},
        {"the first reply ends it",
         {{"127.0.0.2", Answer::Lost}, {"127.0.0.3", Answer::Reply}, {"127.0.0.4", Answer::Reply}},
         true,
         {"127.0.0.2", "127.0.0.3"}},
        {"an error report, or a reply line with a failed exit, is no reply",
         {{"127.0.0.2", Answer::ErrorReport}, {"127.0.0.3", Answer::ReplyButFails}, {"127.0.0.4", Answer::Lost}},
         false,
         {"127.0.0.2", "127.0.0.3", "127.0.0.4"}},
        {"no hosts", {}, false, {}},
        // Never given to ping: an option, nothing, a space that a shell would split at.
        {"texts that are no host are passed over",
         {{"-c3", Answer::Reply}, {"", Answer::Reply}, {"127.0.0.1 -c3", Answer::Reply}, {"127.0.0.5", Answer::Reply}},
         true,
         {"127.0.0.5"}},
        // No shell sees a host, and a reply line inside one is no reply.
        {"a host that would smuggle a reply line in is passed over",
         {{"nothing.invalid; echo 64 bytes from x: icmp_seq=1", Answer::Reply},
          {"nothing.invalid\n64 bytes from 127.0.0.1: icmp_seq=1", Answer::Reply},
          {"nothing.invalid", Answer::Lost}},
         false,
         {"nothing.invalid"}},
    };
    for (const HostsCase &c : cases) {
        SCOPED_TRACE(c.name);
        StandInPing ping;
        ASSERT_TRUE(ping.IsValid());
        QStringList hosts;
        for (const auto &[host, answer] : c.hosts) {
            hosts << host;
            // Only hosts fit for ping get an answer. The others still go into the check's list, so
            // the check has to pass them over itself.
            if (NetworkUtilities::IsPingableHost(host))
                ping.Tell(host, answer);
        }
        InternetCheck check(hosts, nullptr, kGenerousDeadlineMs);
        QSignalSpy answered(&check, &InternetCheck::Answered);
        EXPECT_FALSE(check.Running());
        check.Start();
        EXPECT_TRUE(check.Running());
        EXPECT_TRUE(answered.isEmpty()) << "never inside Start";
        // The wait is far shorter than the 60-second deadline, so an answer seen here cannot come
        // from a ping killed for lateness.
        ASSERT_TRUE(waitUntil([&] { return !answered.isEmpty(); }, 15000));
        EXPECT_EQ(answered.takeFirst().at(0).toBool(), c.reachable);
        EXPECT_FALSE(check.Running());
        QStringList calls;
        for (const QString &host : c.pinged)
            calls << Call(host);
        EXPECT_EQ(ping.Calls(), calls);
        check.Start();
        EXPECT_FALSE(check.Running()) << "a check answers once: nothing more is under way";
        // Lets calls that are already posted run first; otherwise a late second answer would go
        // unseen.
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_TRUE(answered.isEmpty()) << "one answer only";
        EXPECT_EQ(ping.Calls(), calls);
    }
}

TEST(InternetCheck, TheSystemsPingOfLoopbackAnswers)
{
    InternetCheck check({"127.0.0.1"}, nullptr, kGenerousDeadlineMs);
    QSignalSpy answered(&check, &InternetCheck::Answered);
    check.Start();
    ASSERT_TRUE(waitUntil([&] { return !answered.isEmpty(); }, 15000));
    EXPECT_TRUE(answered.takeFirst().at(0).toBool());
}

TEST(InternetCheck, TheEventLoopKeepsTurningWhilePingRuns)
{
    StandInPing ping;
    ASSERT_TRUE(ping.IsValid());
    // The stand-in answers only once the test has seen its own timer fire a few times.
    ping.Tell("127.0.0.1", Answer::Reply, true);
    InternetCheck check({"127.0.0.1"}, nullptr, kGenerousDeadlineMs);
    QList<bool> answers;
    bool gateOpen = false;
    bool answeredBeforeGate = false;
    QObject::connect(&check, &InternetCheck::Answered, [&](bool reachable) {
        answers << reachable;
        answeredBeforeGate = !gateOpen;
    });
    int ticksWhilePinging = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Ticks before ping was called prove nothing and are not counted; once the gate is open,
        // counting stops, so the total is exactly 5.
        if (gateOpen || ping.Calls().isEmpty())
            return;
        // If the check blocked the event loop, the timer could not fire, the gate would stay shut
        // and no reply would come.
        if (++ticksWhilePinging == 5) {
            gateOpen = true;
            ping.OpenGate();
        }
    });
    ticker.start();
    check.Start();
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }, 15000));
    EXPECT_EQ(answers, QList<bool>({true}));
    EXPECT_FALSE(answeredBeforeGate);
    EXPECT_EQ(ticksWhilePinging, 5);
}

TEST(InternetCheck, AHungPingIsKilledAtItsDeadlineAndTheNextHostAsked)
{
    StandInPing ping;
    ASSERT_TRUE(ping.IsValid());
    ping.Tell("127.0.0.2", Answer::Hang);
    ping.Tell("127.0.0.3", Answer::Reply);
    // A short deadline, since the first ping never ends by itself, yet long enough for the second
    // host to reply.
    InternetCheck check({"127.0.0.2", "127.0.0.3"}, nullptr, 1000);
    QSignalSpy answered(&check, &InternetCheck::Answered);
    check.Start();
    ASSERT_TRUE(waitUntil([&] { return !answered.isEmpty(); }, 15000));
    EXPECT_TRUE(answered.takeFirst().at(0).toBool());
    EXPECT_EQ(ping.Calls(), QStringList({Call("127.0.0.2"), Call("127.0.0.3")}));
    const qint64 hung = ping.HungPid();
    // Fatal, because kill with process number 0 addresses the caller's own process group and not
    // the hung ping.
    ASSERT_NE(hung, 0) << "its call was recorded, so its process is known";
    // Polled, as the process may vanish a little after the answer.
    EXPECT_TRUE(waitUntil([&] { return ProcessGone(hung); })) << "the hung ping was left running";
}

TEST(InternetCheck, ACheckClosedWhilePingHangsLeavesNoProcess)
{
    StandInPing ping;
    ASSERT_TRUE(ping.IsValid());
    ping.Tell("127.0.0.2", Answer::Hang);
    // Held by pointer so that the test can destroy it in the middle of a ping. The long deadline
    // makes sure that the destruction, not a timeout, ends the process.
    auto check = std::make_unique<InternetCheck>(QStringList{"127.0.0.2"}, nullptr, kGenerousDeadlineMs);
    bool answered = false;
    QObject::connect(check.get(), &InternetCheck::Answered, [&] { answered = true; });
    check->Start();
    // The process must be running first, or its absence afterwards would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return ping.HungPid() != 0; }, 15000));
    const qint64 hung = ping.HungPid();
    check.reset();
    EXPECT_TRUE(waitUntil([&] { return ProcessGone(hung); }));
    // A destroyed check must not report an answer for the ping it broke off.
    EXPECT_FALSE(answered);
}

TEST(InternetCheck, APingThatCannotStartCountsAsNoReply)
{
    StandInPing ping;
    ASSERT_TRUE(ping.IsValid());
    ping.RemoveFromPath();
    // Two hosts, so a failed start has to lead on to the next one and at last to an answer of
    // false, not to a check that never ends.
    InternetCheck check({"127.0.0.1", "127.0.0.2"});
    QSignalSpy answered(&check, &InternetCheck::Answered);
    check.Start();
    ASSERT_TRUE(waitUntil([&] { return !answered.isEmpty(); }, 15000));
    EXPECT_FALSE(answered.takeFirst().at(0).toBool());
    EXPECT_TRUE(ping.Calls().isEmpty());
}

} // namespace
