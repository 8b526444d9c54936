#include <QApplication>
#include <QTest>

#include "LiveTesting.h"
#include "WaitUntil.h"
#include "controls/SuperListBox.h"
#include "live/ClockViewPanel.h"
#include "live/MonitorWindows.h"
#include "live/StatusEditorPanel.h"
#include "live/StatusViewPanel.h"
#include "live/TimecodeViewPanel.h"
#include "live/VariableViewPanel.h"
#include "live/VariablesWindow.h"
#include "panels/EditorPanelView.h"

namespace {

// A window as far as the status page sees one: it remembers the view chosen last.
class StatusPageHost : public QObject, public PageHostStub {
public:
    QString LastStatusPanelName() const override { return last; }
    void SetLastStatusPanelName(const QString &name) override { last = name; }
    QString last;
};

class StatusPageTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        previousFactory = MonitorWindows::Install();
        savedTimecode = TimecodeViewPanel::PollPeriods();
        TimecodeViewPanel::PollPeriods() = {1, 100000, 100000};
        window = std::make_unique<QWidget>();
        window->resize(640, 460);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        TimecodeViewPanel::PollPeriods() = savedTimecode;
        LiveTest::TearDown();
        Brevant::InstallMonitorWindowFactory(previousFactory);
    }
    // A new page, as the editor window makes one each time "Status" is chosen.
    StatusEditorPanel *OpenPage()
    {
        auto *page = new StatusEditorPanel(window.get());
        page->brevant(device.get());
        page->editorWindow(&host);
        page->Visible(true);
        page->NotifyPanelDidBecomeActive();
        return page;
    }
    void ClosePage(StatusEditorPanel *page)
    {
        page->NotifyPanelWillBecomeInactive();
        delete page;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void DeliverStatus(uint32_t running, uint32_t expected, uint16_t logAlerts)
    {
        Brevant::SystemStatus status;
        status.PutAt(0, "QV\x02");
        platform::ByteWriter w;
        w.UInt16(logAlerts);
        w.UInt32(running);
        status.PutAt(Brevant::SystemStatus::kLogEntryCount, w.Take());
        platform::ByteWriter e;
        e.UInt32(expected);
        status.PutAt(Brevant::SystemStatus::kServicesExpected, e.Take());
        device->HTTP_ReceiveResponse(status.StringValue(), 7, QVariant(), 0);
    }
    static int Badges(StatusEditorPanel *page, const QString &row)
    {
        return int(page->SourceListBox->BadgeList(page->SourceListBox->FindRowByName(row)).size());
    }
    static QPoint RowPoint(SuperListBox *list, int row, int x)
    {
        return QPoint(x, list->HeadingHeight() + row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2);
    }
    static void ClickRow(SuperListBox *list, int row, int x = 20)
    {
        const QPoint at = RowPoint(list, row, x);
        QTest::mouseMove(list->viewport(), at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    StatusPageHost host;
    std::unique_ptr<QWidget> window;
    Brevant::MonitorWindowFactory previousFactory;
    LivePollPeriods savedTimecode;
};

TEST_F(StatusPageTest, AFirstPageListsNineRowsSixChevronsAndNoView)
{
    DeliverStatus(0xFFE, 0, 0); // held by the device before the page opens
    StatusEditorPanel *page = OpenPage();
    SuperListBox *list = page->SourceListBox;
    ASSERT_EQ(list->ListCount(), 9);
    const QStringList texts = {"-Status", "  Front Panel", "  System Clock", "  Timecode", "  Variables",
                               "-",       "-Diagnostics",  "  CPU Info",     "  System Log"};
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(list->Cell(row, 0), texts[row]);
        EXPECT_EQ(list->ButtonObject(row) != nullptr, !texts[row].startsWith('-')) << row;
    }
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_EQ(page->EditorPanel->CurrentPanel(), nullptr);
    EXPECT_EQ(Badges(page, "CPU Info"), 1) << "the held record sets the badge at once";
    EXPECT_EQ(Badges(page, "System Log"), 0);
    ClosePage(page);
    EXPECT_TRUE(device->systemStatusObservers.isEmpty());
}

TEST_F(StatusPageTest, BadgesFollowTheStatusRecord)
{
    StatusEditorPanel *page = OpenPage();
    struct Case {
        uint32_t running, expected;
        uint16_t log;
        int cpuBadges, logBadges;
    };
    const Case cases[] = {
        {0xFFF, 0, 0, 0, 0}, {0xFFE, 0, 0, 1, 0}, {0x3, 0x3, 0, 0, 0}, {0x2, 0x3, 2, 1, 1},
        {0x3, 0x3, 5, 0, 1}, {0x3, 0x3, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.running << " of " << c.expected << ", log " << c.log);
        DeliverStatus(c.running, c.expected, c.log);
        EXPECT_EQ(Badges(page, "CPU Info"), c.cpuBadges);
        EXPECT_EQ(Badges(page, "System Log"), c.logBadges);
    }
    ClosePage(page);
}

TEST_F(StatusPageTest, ChoosingARowShowsANewViewAndTheOldOneStopsFirst)
{
    fake.Script("/get.cgi?req=smpte", QByteArray(16, '\0'));
    StatusEditorPanel *page = OpenPage();
    SuperListBox *list = page->SourceListBox;
    ClickRow(list, 1);
    auto *front = qobject_cast<StatusViewPanel *>(page->EditorPanel->CurrentPanel());
    ASSERT_TRUE(front);
    EXPECT_TRUE(front->IsActive());
    EXPECT_EQ(host.last, "Front Panel");
    EXPECT_EQ(device->systemStatusObservers.size(), 2);
    QPointer<StatusViewPanel> old = front;

    ClickRow(list, 3);
    auto *timecode = qobject_cast<TimecodeViewPanel *>(page->EditorPanel->CurrentPanel());
    ASSERT_TRUE(timecode);
    EXPECT_TRUE(timecode->IsActive());
    EXPECT_EQ(device->systemStatusObservers.size(), 1) << "the front panel left the observers";
    EXPECT_EQ(timecode->geometry(), page->EditorPanel->rect().adjusted(1, 1, -1, -1));
    ASSERT_TRUE(waitUntil([&] { return old.isNull(); }));
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=smpte") == 1; }));

    // A heading moves the choice to the first view below it.
    ClickRow(list, 6);
    EXPECT_EQ(list->selectedRow(), 7);
    EXPECT_EQ(host.last, "CPU Info");
    ClosePage(page);
}

TEST_F(StatusPageTest, TheLastViewComesBackOnTheNextPage)
{
    StatusEditorPanel *page = OpenPage();
    page->ShowPanelByName("System Clock");
    QPointer<QVEditorPanel> first = page->EditorPanel->CurrentPanel();
    ClosePage(page);
    page = OpenPage();
    EXPECT_EQ(page->SourceListBox->selectedRow(), 2);
    auto *clock = qobject_cast<ClockViewPanel *>(page->EditorPanel->CurrentPanel());
    ASSERT_TRUE(clock);
    EXPECT_NE(clock, first.data());
    EXPECT_TRUE(clock->IsActive());

    // A name of no view empties the area but keeps the row and the name.
    page->ShowPanelByName("");
    EXPECT_EQ(page->EditorPanel->CurrentPanel(), nullptr);
    EXPECT_EQ(page->SourceListBox->selectedRow(), 2);
    EXPECT_EQ(host.last, "");
    ClosePage(page);
}

TEST_F(StatusPageTest, AChevronOpensTheDevicesWindowAndLeavesThePage)
{
    fake.Script("/get.cgi?req=var", QByteArray(1, '\0'));
    StatusEditorPanel *page = OpenPage();
    SuperListBox *list = page->SourceListBox;
    page->ShowPanelByName("Front Panel");
    QVEditorPanel *shown = page->EditorPanel->CurrentPanel();
    ClickRow(list, 4, list->viewport()->width() - 8);
    auto *variables = qobject_cast<VariablesWindow *>(device->MonitorWindowOf(Brevant::MonitorWindow::Variables));
    ASSERT_TRUE(variables);
    EXPECT_EQ(variables->windowTitle(), "Variables (Stage Left)");
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_EQ(page->EditorPanel->CurrentPanel(), shown);
    ClickRow(list, 4, list->viewport()->width() - 8);
    EXPECT_EQ(device->MonitorWindowOf(Brevant::MonitorWindow::Variables), variables) << "brought to the front";
    ClosePage(page);
    EXPECT_TRUE(variables->VariablesPanel()->IsActive()) << "the window outlives the page";
    variables->close();
    EXPECT_FALSE(variables->VariablesPanel()->IsActive());
}

} // namespace
