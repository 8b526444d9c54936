#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

#include "SupportTesting.h"
#include "WaitUntil.h"
#include "controls/LEDIndicator.h"
#include "core/NetworkUtilities.h"
#include "platform/ProgressWheel.h"
#include "platform/TextArea.h"
#include "support/NetworkWindow.h"

namespace {

using Checker = NetworkUtilities::InternetReachabilityChecker;

// The internet checks under way: the application owns them.
QList<Checker *> Checkers()
{
    return QCoreApplication::instance()->findChildren<Checker *>(Qt::FindDirectChildrenOnly);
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

TEST(NetworkWindow, ClosedBeforeTheReportTouchesNothingAndTheCheckerGoes)
{
    // Checks that wait far longer than the test: each reports when the test ends its wait (a check
    // stopped early reports the internet unreachable), so the order of the reports is the test's.
    NetworkScene scene({}, {"127.0.0.1"});
    NetworkWindow::CheckerDelayMs = 600000;
    QPointer<NetworkWindow> first = NetworkWindow::Instance();
    const QList<Checker *> firstChecks = Checkers();
    ASSERT_EQ(firstChecks.size(), 1);
    first->close();
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));
    // A new window runs its own check; the old report changes nothing in it.
    NetworkWindow *second = NetworkWindow::Instance();
    ASSERT_EQ(Checkers().size(), 2);
    ASSERT_EQ(NetworkWindow::ChecksRunning(), 2);
    firstChecks.first()->requestInterruption();
    ASSERT_TRUE(waitUntil([] { return NetworkWindow::ChecksRunning() == 1; })); // reported and gone
    EXPECT_EQ(second->StatusLabel()->text(), "Checking Internet Status");
    EXPECT_FALSE(second->ProgressIndicator()->isHidden());
    Checkers().first()->requestInterruption();
    ASSERT_TRUE(waitUntil([&] { return second->StatusLabel()->text() == "No Internet Connection"; }));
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
