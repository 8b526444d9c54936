#include <QAction>
#include <QTest>
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>

#include "StandInPing.h"
#include "SupportTesting.h"
#include "WaitUntil.h"
#include "controls/LEDIndicator.h"
#include "core/InternetCheck.h"
#include "platform/ProgressWheel.h"
#include "platform/TextArea.h"
#include "support/NetworkWindow.h"

namespace {

bool ProcessGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Interfaces and internet hosts as a test sets them; put back afterwards.
struct NetworkScene {
    NetworkScene(QList<NetworkWindow::Interface> interfaces, QStringList hosts)
    {
        NetworkWindow::InterfaceSource = [interfaces] { return interfaces; };
        NetworkWindow::CheckerHosts = hosts;
        NetworkWindow::CheckerDelayMs = 100;
    }
    ~NetworkScene()
    {
        if (NetworkWindow::Exists())
            delete NetworkWindow::Instance();
        // Every check reports and goes before the next test.
        EXPECT_TRUE(waitUntil([] { return NetworkWindow::ChecksRunning() == 0; }, 15000));
        NetworkWindow::InterfaceSource = &NetworkWindow::SystemInterfaces;
        NetworkWindow::CheckerHosts.reset();
        NetworkWindow::CheckerDelayMs = 2500;
    }
};

} // namespace

TEST(NetworkWindow, ListsTheInterfacesAsGiven)
{
    struct Case {
        const char *name;
        QList<NetworkWindow::Interface> interfaces;
        QString text;
    };
    const Case cases[] = {
        {"two",
         {{"192.168.1.20", "255.255.255.0", "00:1A:2B:3C:4D:5E"}, {"127.0.0.1", "255.0.0.0", "00:00:00:00:00:00"}},
         "Interface 1:\n    IP Address: 192.168.1.20\n    Subnet Mask: 255.255.255.0\n    MAC Address: "
         "00:1A:2B:3C:4D:5E\n\nInterface 2:\n    IP Address: 127.0.0.1\n    Subnet Mask: 255.0.0.0\n    MAC "
         "Address: 00:00:00:00:00:00\n\n"},
        {"empty texts", {{"", "", ""}},
         "Interface 1:\n    IP Address: \n    Subnet Mask: \n    MAC Address: \n\n"},
        {"none", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NetworkScene scene(c.interfaces, {"127.0.0.1"});
        NetworkWindow *window = NetworkWindow::Instance();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), "Network Interfaces");
        EXPECT_EQ(window->NetworkTextArea()->Text(), c.text);
        EXPECT_EQ(NetworkWindow::Instance(), window); // one window
    }
}

TEST(NetworkWindow, ReportsWhetherTheInternetAnswers)
{
    struct Case {
        QStringList hosts;
        QString label;
        QColor color;
    };
    // 127.0.0.1 answers pings inside the test's namespace; 192.0.2.1 (a documentation address) is
    // unreachable there, so no packet leaves.
    for (const Case &c : {Case{{"127.0.0.1"}, "Connected to Internet", QColor(0, 255, 0)},
                          Case{{"192.0.2.1"}, "No Internet Connection", QColor(255, 0, 0)}}) {
        SCOPED_TRACE(c.label.toStdString());
        NetworkScene scene({}, c.hosts);
        NetworkWindow *window = NetworkWindow::Instance();
        EXPECT_EQ(window->StatusLabel()->text(), "Checking Internet Status");
        EXPECT_EQ(window->StatusLED()->onColor, QColor(Qt::black));
        EXPECT_TRUE(window->ProgressIndicator()->isVisible());
        ASSERT_TRUE(waitUntil([&] { return window->StatusLabel()->text() == c.label; }, 10000));
        EXPECT_EQ(window->StatusLED()->onColor, c.color);
        EXPECT_EQ(window->StatusLED()->flashType, 0);
        EXPECT_TRUE(window->ProgressIndicator()->isHidden());
        // The lamp takes the colour at its next step.
        ASSERT_TRUE(waitUntil([&] { return window->StatusLED()->DrawnColor() == c.color; }));
    }
}

TEST(NetworkWindow, ClosedWhileItsPingRunsTheCheckGoesWithItAndNothingReports)
{
    StandInPing ping;
    ASSERT_TRUE(ping.IsValid());
    ping.Tell("127.0.0.2", StandInPing::Answer::Hang);
    NetworkScene scene({}, {"127.0.0.2"});
    QPointer<NetworkWindow> first = NetworkWindow::Instance();
    QPointer<InternetCheck> firstCheck = first->findChild<InternetCheck *>();
    ASSERT_TRUE(firstCheck);
    // The hanging ping is known by its process before it records its call: both are in before the close.
    ASSERT_TRUE(waitUntil([&] { return ping.HungPid() != 0 && ping.Calls().size() == 1; }, 15000));
    const qint64 hung = ping.HungPid();
    EXPECT_EQ(NetworkWindow::ChecksRunning(), 1);
    first->close();
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));
    EXPECT_TRUE(firstCheck.isNull());
    EXPECT_EQ(NetworkWindow::ChecksRunning(), 0);
    EXPECT_TRUE(waitUntil([&] { return ProcessGone(hung); })) << "the window's ping was left running";
    // A new window runs its own check.
    ping.Tell("127.0.0.2", StandInPing::Answer::Reply);
    NetworkWindow *second = NetworkWindow::Instance();
    EXPECT_EQ(second->StatusLabel()->text(), "Checking Internet Status");
    ASSERT_TRUE(waitUntil([&] { return second->StatusLabel()->text() == "Connected to Internet"; }, 15000));
    EXPECT_TRUE(waitUntil([] { return NetworkWindow::ChecksRunning() == 0; })) << "an answered check goes";
    EXPECT_EQ(ping.Calls(), QStringList({"-c 1 -W 1 127.0.0.2", "-c 1 -W 1 127.0.0.2"}));
}

TEST(NetworkWindow, ClosedBeforeTheFirstPingPingsNothing)
{
    StandInPing ping;
    ASSERT_TRUE(ping.IsValid());
    ping.Tell("127.0.0.1", StandInPing::Answer::Reply);
    NetworkScene scene({}, {"127.0.0.1"});
    // A day before the first ping: only the close ends the check.
    NetworkWindow::CheckerDelayMs = 24 * 3600 * 1000;
    QPointer<NetworkWindow> window = NetworkWindow::Instance();
    EXPECT_EQ(NetworkWindow::ChecksRunning(), 1);
    window->close();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(NetworkWindow::ChecksRunning(), 0);
    EXPECT_TRUE(ping.Calls().isEmpty());
}

TEST(NetworkWindow, CommandWClosesIt)
{
    NetworkScene scene({}, {"127.0.0.1"});
    QPointer<NetworkWindow> window = NetworkWindow::Instance();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
    QTest::keyClick(window.data(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_FALSE(NetworkWindow::Exists());
}
