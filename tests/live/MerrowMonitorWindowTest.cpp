#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "MonitorWindowTesting.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "live/MerrowMonitorWindow.h"
#include "live/MonitorDeviceNames.h"
#include "platform/CheckBox.h"
#include "platform/MulticastReceiver.h"
#include "platform/ProgressWheel.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"

namespace {
const QHostAddress kMerrowTestGroup(QStringLiteral("239.255.204.3"));

class MerrowMonitorWindowTest : public MonitorWindowTest<MerrowMonitorWindow> {
protected:
    // A double-click on row of list, which is in view.
    static void DoubleClickRow(platform::ListBox *list, int row)
    {
        ASSERT_GE(row, list->ScrollPosition());
        ASSERT_LT(row, list->ScrollPosition() + list->VisibleRowCount());
        const int y = (row - list->ScrollPosition()) * list->DefaultRowHeight() + list->DefaultRowHeight() / 2 +
                      list->HeadingHeight();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
    }

    void Send(const QByteArray &datagram)
    {
        ASSERT_EQ(sender.writeDatagram(datagram, kMerrowTestGroup, port), datagram.size());
    }

    // Sends the datagrams, then a press that marks their end, and waits until it is listed.
    void SendAndSettle(const QList<QByteArray> &datagrams)
    {
        const qsizetype before = window->Lines().size();
        for (const QByteArray &d : datagrams)
            Send(d);
        Send("xBDFEFEFE");
        ASSERT_TRUE(waitUntil([&] {
            return window->Lines().size() > before && window->Lines().last().contains(QLatin1String("|254|254|254|"));
        }));
    }

};

QStringList MerrowRowFields(const platform::ListBox *list, int row)
{
    QStringList cells;
    for (int column = 1; column < 6; ++column)
        cells.append(list->Cell(row, column));
    return cells;
}
} // namespace

TEST_F(MerrowMonitorWindowTest, OpensAsOneWindowWithItsControlsAtRest)
{
    EXPECT_EQ(MerrowMonitorWindow::Instance(), window.data());
    EXPECT_EQ(window->windowTitle(), "Merrow Network Monitor");
    EXPECT_EQ(window->size(), QSize(540, 400));
    EXPECT_EQ(window->minimumSize(), QSize(540, 200));
    EXPECT_EQ(window->EventLabel()->text(), "No Events Captured");
    EXPECT_EQ(window->StartButton()->text(), "Stop");
    EXPECT_FALSE(window->ShowAllButton()->isEnabled());
    EXPECT_TRUE(window->LimitLabel()->isHidden());
    EXPECT_FALSE(window->ProgressIndicator()->isHidden());
    EXPECT_TRUE(window->FilterPress()->Value() && window->FilterHold()->Value() && window->FilterRelease()->Value()
                && window->FilterIndicator()->Value());
    EXPECT_FALSE(window->FilterSource()->Value() || window->FilterHubID()->Value() || window->FilterStation()->Value()
                 || window->FilterButton()->Value());
    EXPECT_EQ(window->SourceField()->placeholderText(), "IP Address");
    EXPECT_EQ(window->HubIDField()->placeholderText(), QString::fromUtf8("1\u2026255"));
    EXPECT_EQ(window->StationField()->placeholderText(), QString::fromUtf8("1\u202664"));
    EXPECT_EQ(window->ButtonField()->placeholderText(), QString::fromUtf8("1\u20261024"));
    ASSERT_TRUE(window->Socket() && window->Socket()->IsBound());
    EXPECT_TRUE(window->Socket()->HasJoined(kMerrowTestGroup));
    EXPECT_EQ(window->EventList()->ColumnCount(), 6);
    EXPECT_EQ(window->EventList()->Heading(5), "Source");
}

TEST_F(MerrowMonitorWindowTest, TrafficBesideADeviceResponderIsListedAndNamed)
{
    // A device simulator holds the same port, as a device on this computer would.
    FakeDevice device;
    ASSERT_TRUE(device.StartDiscoveryResponder(kMerrowTestGroup, port, "#PONG#"));
    deviceName = "Lobby";
    SendAndSettle({"xBD0A0310FF", "xIS8F0A0310", "xbm0a0310", "xBU05", "xBX0A0310FF", "x"});
    const platform::ListBox *list = window->EventList();
    ASSERT_EQ(list->ListCount(), 5);
    EXPECT_EQ(MerrowRowFields(list, 0), QStringList({"P~Press", "10", "3", "16", "Lobby [127.0.0.1]"}));
    EXPECT_EQ(MerrowRowFields(list, 1), QStringList({"143~Indicator", "10", "3", "16", "Lobby [127.0.0.1]"}));
    EXPECT_EQ(MerrowRowFields(list, 2), QStringList({"H~Hold", "10", "3", "16", "Lobby [127.0.0.1]"}));
    EXPECT_EQ(MerrowRowFields(list, 3), QStringList({"R~Release", "5", "0", "0", "Lobby [127.0.0.1]"}));
    EXPECT_TRUE(QTime::fromString(list->Cell(0, 0).left(8), "HH:mm:ss").isValid()) << list->Cell(0, 0).toStdString();
    EXPECT_TRUE(list->Cell(0, 0).endsWith(": "));
    EXPECT_EQ(window->EventLabel()->text(), "Showing All 5 Events");
    EXPECT_TRUE(waitUntil([&] { return !device.datagrams.isEmpty(); }));

    deviceName.clear();
    SendAndSettle({"xBD010101"});
    EXPECT_EQ(list->Cell(list->ListCount() - 2, 5), "127.0.0.1");
}

TEST_F(MerrowMonitorWindowTest, StoppedCaptureReadsAndDropsAndResumesWithNewTraffic)
{
    window->StartButton()->click();
    EXPECT_TRUE(window->IsStopped());
    EXPECT_EQ(window->StartButton()->text(), "Start");
    EXPECT_TRUE(window->ProgressIndicator()->isHidden());
    // Loopback delivers as it sends: the datagram waits now. A handler connected after the window's
    // own hears the announcement once the window has had it, and read it.
    bool announced = false;
    const QMetaObject::Connection heard = QObject::connect(
        window->Socket(), &platform::MulticastReceiver::DatagramsPending, window->Socket(), [&] { announced = true; });
    Send("xBD010203");
    ASSERT_TRUE(waitUntil([&] { return announced; }));
    QObject::disconnect(heard);
    window->MarkButton()->click(); // marks work while stopped
    EXPECT_EQ(window->Lines().size(), 1);
    window->StartButton()->click();
    EXPECT_FALSE(window->ProgressIndicator()->isHidden());
    SendAndSettle({"xBU040506"});
    ASSERT_EQ(window->Lines().size(), 3);
    EXPECT_TRUE(window->Lines()[0].endsWith("|||||"));
    EXPECT_TRUE(window->Lines()[1].contains("|R~Release|4|5|6|"));
}

TEST_F(MerrowMonitorWindowTest, FiltersNarrowTheListAndShowAllWidensIt)
{
    SendAndSettle({"xBD0A0310", "xBM0A0310", "xBU0A0310", "xIS890A0310", "xBD0B0311"});
    window->MarkButton()->click();
    const platform::ListBox *list = window->EventList();
    ASSERT_EQ(list->ListCount(), 7);

    window->FilterPress()->click();
    EXPECT_EQ(list->ListCount(), 4);
    EXPECT_TRUE(window->ShowAllButton()->isEnabled());
    EXPECT_EQ(window->EventLabel()->text(), "Showing 4 of 7 Events");

    QTest::keyClicks(window->StationField(), "10");
    EXPECT_TRUE(window->FilterStation()->Value());
    EXPECT_EQ(list->ListCount(), 4); // hold, release, indicator of station 10, and the mark
    window->StationField()->clear();
    EXPECT_FALSE(window->FilterStation()->Value());

    QTest::keyClicks(window->HubIDField(), "16.5");
    EXPECT_EQ(list->ListCount(), 1); // the mark alone
    EXPECT_EQ(list->Cell(0, 1), "");

    window->ShowAllButton()->click();
    EXPECT_EQ(list->ListCount(), 7);
    EXPECT_EQ(window->HubIDField()->Text(), "16.5");
    EXPECT_FALSE(window->ShowAllButton()->isEnabled());
    window->FilterHubID()->click();
    EXPECT_EQ(list->ListCount(), 1);
}

TEST_F(MerrowMonitorWindowTest, DoubleClickNarrowsToTheRowWithOneRebuild)
{
    deviceName = "Lobby";
    SendAndSettle({"xBM0A0310", "xBM0A0311", "xBD0A0310"});
    window->MarkButton()->click();
    platform::ListBox *list = window->EventList();
    const int refreshes = window->RefreshCount();
    DoubleClickRow(list, 0);
    EXPECT_EQ(window->RefreshCount(), refreshes + 1);
    EXPECT_FALSE(window->FilterPress()->Value());
    EXPECT_TRUE(window->FilterHold()->Value());
    EXPECT_FALSE(window->FilterRelease()->Value() || window->FilterIndicator()->Value());
    EXPECT_EQ(window->SourceField()->Text(), "127.0.0.1");
    EXPECT_EQ(window->HubIDField()->Text(), "16");
    EXPECT_EQ(window->StationField()->Text(), "10");
    EXPECT_EQ(window->ButtonField()->Text(), "3");
    EXPECT_TRUE(window->FilterSource()->Value() && window->FilterHubID()->Value() && window->FilterStation()->Value()
                && window->FilterButton()->Value());
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->Cell(0, 1), "H~Hold");
    EXPECT_EQ(list->Cell(1, 1), "");

    // On a mark row, nothing changes.
    DoubleClickRow(list, 1);
    EXPECT_EQ(window->RefreshCount(), refreshes + 1);
}

TEST_F(MerrowMonitorWindowTest, TheLimitStopsCaptureUntilCleared)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    const int beeps = ui.beeps;
    for (int i = 0; i < MerrowTraffic::kLineLimit - 1; ++i)
        window->AddLine("P~Press", 1, 2, 3, "10.0.0.9");
    EXPECT_TRUE(window->LimitLabel()->isHidden());
    SendAndSettle({}); // the 9,999th line arrives over the network and is kept
    EXPECT_EQ(window->EventsCaptured(), 9999);
    EXPECT_FALSE(window->IsStopped());
    EXPECT_TRUE(window->LimitLabel()->isHidden());
    Send("xBU010101"); // the next is dropped and stops capture
    ASSERT_TRUE(waitUntil([&] { return window->IsStopped(); }));
    EXPECT_EQ(window->EventsCaptured(), 9999);
    EXPECT_FALSE(window->Lines().last().contains("R~Release"));
    EXPECT_FALSE(window->LimitLabel()->isHidden());
    EXPECT_EQ(window->LimitLabel()->text(), "Reached Limit of 9999 Events");
    EXPECT_EQ(window->StartButton()->text(), "Start");
    EXPECT_TRUE(window->ProgressIndicator()->isHidden());
    window->MarkButton()->click();
    EXPECT_EQ(window->EventsCaptured(), 9999);

    window->StartButton()->click();
    EXPECT_EQ(ui.beeps, beeps + 1);
    EXPECT_TRUE(window->IsStopped());

    window->ClearButton()->click();
    EXPECT_TRUE(window->LimitLabel()->isHidden());
    EXPECT_EQ(window->EventList()->ListCount(), 0);
    EXPECT_EQ(window->EventLabel()->text(), "No Events Captured");
    EXPECT_TRUE(window->IsStopped());
    window->StartButton()->click();
    EXPECT_FALSE(window->IsStopped());
    SendAndSettle({"xBD010101"});
    EXPECT_EQ(window->EventsCaptured(), 2);
}

TEST_F(MerrowMonitorWindowTest, IndicatorDotsAreDrawnInTheirColours)
{
    SendAndSettle({"xIS890A0310", "xIS480A0310"});
    window->EventList()->SetListIndex(-1);
    const QImage picture = window->EventList()->grab().toImage();
    auto count = [&](const QColor &colour) {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += picture.pixelColor(x, y) == colour;
        return n;
    };
    EXPECT_GT(count(QColor(204, 0, 0)), 40); // 137: red at 0.8
    EXPECT_GT(count(QColor(153, 0, 0)), 40); // 72: red at 0.6
    EXPECT_EQ(count(QColor(255, 0, 0)), 0);
}

TEST_F(MerrowMonitorWindowTest, PressesOnTheHeadingNeitherSelectNorSort)
{
    SendAndSettle({"xBD0A0310"});
    platform::ListBox *list = window->EventList();
    window->show();
    const int rowY = list->HeadingHeight() + 9;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(list->SortedColumn(), -1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, rowY));
    EXPECT_EQ(list->ListIndex(), 0);
}

TEST_F(MerrowMonitorWindowTest, ClosingDuringTrafficAndReopeningGivesAFreshWindow)
{
    SendAndSettle({"xBD0A0310"});
    for (int i = 0; i < 200; ++i)
        Send("xBD0A0310");
    window->close();
    ASSERT_TRUE(waitUntil([] { return !MerrowMonitorWindow::Exists(); }));
    for (int i = 0; i < 20; ++i)
        Send("xBD0A0310");
    window = MerrowMonitorWindow::Instance();
    EXPECT_EQ(window->EventsCaptured(), 0);
    EXPECT_EQ(window->EventList()->ListCount(), 0);
    SendAndSettle({"xBU0A0310"});
    EXPECT_EQ(window->Lines().size(), 2);
}

TEST_F(MerrowMonitorWindowTest, ResizingMovesTheRightColumnAndStretchesTheList)
{
    window->show();
    window->resize(740, 500);
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(window->StartButton()->geometry().left(), 635);
    EXPECT_EQ(window->EventList()->geometry().size(), QSize(716, 344));
    EXPECT_EQ(window->EventLabel()->geometry().top(), 474);
    EXPECT_EQ(window->FilterSource()->geometry().topLeft(), QPoint(159, 35));
    EXPECT_EQ(window->LimitLabel()->geometry().width(), 425);
}
