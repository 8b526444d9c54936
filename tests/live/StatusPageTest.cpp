#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "LiveTesting.h"
#include "Pixels.h"
#include "WaitUntil.h"
#include "app/MonitorWindows.h"
#include "controls/SuperListBox.h"
#include "live/ClockViewPanel.h"
#include "live/LeastSize.h"
#include "live/StatusEditorPanel.h"
#include "live/StatusViewPanel.h"
#include "live/TimecodeViewPanel.h"
#include "live/VariableViewPanel.h"
#include "live/VariablesWindow.h"
#include "controls/LCDView.h"
#include "controls/LEDIndicator.h"
#include "platform/DisclosureTriangle.h"
#include "platform/ListBox.h"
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
        page->SetDevice(device.get());
        page->SetHost(&host);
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
    // The list as it shows on screen, and the band of one of its rows there.
    static QImage Drawn(SuperListBox *list) { return list->viewport()->grab().toImage(); }
    static QRect Band(SuperListBox *list, int row)
    {
        return QRect(0, list->HeadingHeight() + row * list->DefaultRowHeight(), list->viewport()->width(),
                     list->DefaultRowHeight());
    }
    // The warning badge's fill and the chevron's grey, as the pictures draw them.
    static constexpr QRgb kBadge = 0xFFD020;
    static constexpr QRgb kChevron = 0xA0A0A0;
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

    // On screen: the headings shaded, a chevron on each view's row, the badge on "CPU Info" only.
    const QImage drawn = Drawn(list);
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        const QRect band = Band(list, row);
        const bool heading = texts[row].size() > 1 && texts[row].startsWith('-');
        EXPECT_EQ(Pixels::Rgb(drawn, 2, band.top() + 2), heading ? 0xEEEEEEu : 0xFFFFFFu);
        EXPECT_EQ(Pixels::Count(drawn, band, kChevron) > 0, !texts[row].startsWith('-'));
        EXPECT_EQ(Pixels::Count(drawn, band, kBadge) > 0, row == 7);
    }
    ClosePage(page);
    EXPECT_TRUE(device->SystemStatusObservers().isEmpty());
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
        const QImage drawn = Drawn(page->SourceListBox);
        EXPECT_EQ(Pixels::Count(drawn, Band(page->SourceListBox, 7), kBadge) > 0, c.cpuBadges == 1);
        EXPECT_EQ(Pixels::Count(drawn, Band(page->SourceListBox, 8), kBadge) > 0, c.logBadges == 1);
    }
    ClosePage(page);
}

TEST_F(StatusPageTest, ChoosingARowShowsANewViewAndTheOldOneStopsFirst)
{
    // Time 01:02:03:04 as the device writes it: "QV", version 1, frames to hours, then the rest zero.
    fake.Script("/get.cgi?req=smpte", QByteArray("QV\x01\x00\x04\x03\x02\x01\0\0\0\0\0\0\0\0", 16));
    fake.Script("/get.cgi?req=cpu", QByteArray());
    StatusEditorPanel *page = OpenPage();
    SuperListBox *list = page->SourceListBox;
    ClickRow(list, 1);
    auto *front = qobject_cast<StatusViewPanel *>(page->EditorPanel->CurrentPanel());
    ASSERT_TRUE(front);
    EXPECT_TRUE(front->IsActive());
    EXPECT_TRUE(front->isVisible());
    EXPECT_EQ(host.last, "Front Panel");
    EXPECT_EQ(device->SystemStatusObservers().size(), 2);
    QImage drawn = Drawn(list);
    EXPECT_NE(Pixels::Rgb(drawn, 2, Band(list, 1).center().y()), 0xFFFFFFu) << "the chosen row is marked";
    EXPECT_EQ(Pixels::Rgb(drawn, 2, Band(list, 3).center().y()), 0xFFFFFFu);
    QPointer<StatusViewPanel> old = front;

    ClickRow(list, 3);
    auto *timecode = qobject_cast<TimecodeViewPanel *>(page->EditorPanel->CurrentPanel());
    ASSERT_TRUE(timecode);
    EXPECT_TRUE(timecode->IsActive());
    EXPECT_EQ(device->SystemStatusObservers().size(), 1) << "the front panel left the observers";
    EXPECT_EQ(timecode->geometry(), page->EditorPanel->rect().adjusted(1, 1, -1, -1));
    ASSERT_TRUE(waitUntil([&] { return old.isNull(); }));
    ASSERT_TRUE(waitUntil([&] { return timecode->TimecodeDisplay->text() == "01:02:03:04"; }));
    // The front panel reads the status record the device already polls: the one request of the page
    // so far is the timecode's.
    EXPECT_EQ(fake.Targets(), QList<QByteArray>({"/get.cgi?req=smpte"}));
    drawn = Drawn(list);
    EXPECT_EQ(Pixels::Rgb(drawn, 2, Band(list, 1).center().y()), 0xFFFFFFu);
    EXPECT_NE(Pixels::Rgb(drawn, 2, Band(list, 3).center().y()), 0xFFFFFFu);
    // The page shows the time on the display's backlight.
    const QImage shown = page->grab().toImage();
    const QRect display(timecode->TimecodeDisplay->mapTo(page, QPoint(0, 0)), timecode->TimecodeDisplay->rect().size());
    EXPECT_GT(Pixels::Count(shown, display, 0xF2FAFF), display.width() * display.height() / 4);

    // A heading moves the choice to the first view below it.
    ClickRow(list, 6);
    EXPECT_EQ(list->selectedRow(), 7);
    EXPECT_EQ(host.last, "CPU Info");
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=cpu") >= 1; }));
    const QList<QByteArray> targets = fake.Targets();
    EXPECT_EQ(targets.first(), "/get.cgi?req=smpte");
    EXPECT_EQ(targets.count("/get.cgi?req=cpu"), targets.size() - 1) << "the timecode asked nothing more";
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
    ASSERT_TRUE(waitUntil([&] { return !fake.Targets().isEmpty(); }));
    EXPECT_EQ(fake.Targets().first(), "/get.cgi?req=var&id=*") << "the window asks for the variables";
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_EQ(page->EditorPanel->CurrentPanel(), shown);
    ClickRow(list, 4, list->viewport()->width() - 8);
    EXPECT_EQ(device->MonitorWindowOf(Brevant::MonitorWindow::Variables), variables) << "brought to the front";
    ClosePage(page);
    EXPECT_TRUE(variables->VariablesPanel()->IsActive()) << "the window outlives the page";
    variables->close();
    EXPECT_FALSE(variables->VariablesPanel()->IsActive());
}

// Where each of the view's own controls lies outside the view: cut off by the view's edge.
QStringList OutsideTheView(QWidget *view)
{
    QStringList outside;
    for (QWidget *control : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisibleTo(view) && !view->rect().contains(control->geometry()))
            outside << QStringLiteral("%1 '%2' at %3,%4 %5x%6")
                           .arg(QString::fromLatin1(control->metaObject()->className()),
                                control->objectName().isEmpty() ? control->property("text").toString()
                                                                : control->objectName())
                           .arg(control->x())
                           .arg(control->y())
                           .arg(control->width())
                           .arg(control->height());
    }
    return outside;
}

// At the page's designed size and enlarged, each view lies whole in its area: either the area shows
// it all, or it scrolls exactly as far as the view reaches beyond it.
TEST_F(StatusPageTest, EveryViewShowsWholeOrScrollsToWhatItHides)
{
    StatusEditorPanel *page = OpenPage();
    for (const QSize pageSize : {QSize(620, 430), QSize(1000, 700)}) {
        page->resize(pageSize);
        for (const QString &name : StatusEditorPanel::ViewNames()) {
            SCOPED_TRACE((name + QStringLiteral(" at %1x%2").arg(pageSize.width()).arg(pageSize.height())).toStdString());
            page->ShowPanelByName(name);
            QVEditorPanel *view = page->EditorPanel->CurrentPanel();
            ASSERT_TRUE(view);
            QApplication::processEvents();
            EXPECT_EQ(OutsideTheView(view), QStringList());
            EXPECT_EQ(view->geometry(), page->EditorPanel->rect().adjusted(1, 1, -1, -1));
            const QWidget *visible = page->ViewArea->viewport();
            const QSize beyond = (page->EditorPanel->size() - visible->size()).expandedTo(QSize(0, 0));
            EXPECT_EQ(page->ViewArea->horizontalScrollBar()->maximum(), beyond.width());
            EXPECT_EQ(page->ViewArea->verticalScrollBar()->maximum(), beyond.height());
            EXPECT_EQ(page->EditorPanel->size(), visible->size().expandedTo(LeastSize::Of(view) + QSize(2, 2)))
                << "no bigger than it needs";
            if (pageSize.width() >= 1000) {
                EXPECT_EQ(beyond, QSize(0, 0)) << "enlarged, everything shows without scrolling";
            }
        }
    }
    ClosePage(page);
}

// The front panel's display shows its whole picture: two lines of forty 10 x 16 glyphs, 2 pixels apart
// and 4 between the lines, 12 pixels of backlight around them; the lamps stand below it.
TEST_F(StatusPageTest, TheFrontPanelsDisplayShowsItsWholePictureAboveTheLamps)
{
    StatusEditorPanel *page = OpenPage();
    page->ShowPanelByName("Front Panel");
    auto *front = qobject_cast<StatusViewPanel *>(page->EditorPanel->CurrentPanel());
    ASSERT_TRUE(front);
    EXPECT_EQ(front->LCDDisplay->geometry().size(), QSize(12 + 40 * 10 + 39 * 2 + 12, 12 + 16 + 4 + 16 + 12));
    EXPECT_GT(front->IndicatorLabel->y(), front->LCDDisplay->geometry().bottom());
    for (QWidget *lamp : front->LEDs)
        EXPECT_GT(lamp->y(), front->IndicatorLabel->geometry().bottom());
    ClosePage(page);
}

// Opening the clock's server list makes the view taller; the area scrolls to it, and no further once
// it closes again.
TEST_F(StatusPageTest, TheClocksServerListScrollsIntoReach)
{
    StatusEditorPanel *page = OpenPage();
    page->ShowPanelByName("System Clock");
    auto *clock = qobject_cast<ClockViewPanel *>(page->EditorPanel->CurrentPanel());
    ASSERT_TRUE(clock);
    QScrollBar *bar = page->ViewArea->verticalScrollBar();
    const auto reaches = [&](const QWidget *lowest) {
        const QSize fitted = page->ViewArea->viewport()->size().expandedTo(LeastSize::Of(clock) + QSize(2, 2));
        return page->EditorPanel->size() == fitted &&
               bar->maximum() == page->EditorPanel->height() - page->ViewArea->viewport()->height() &&
               lowest->height() > 0 && lowest->geometry().bottom() < clock->height() && OutsideTheView(clock).isEmpty();
    };
    for (const bool open : {!clock->NTPServerTriangle->Value(), clock->NTPServerTriangle->Value()}) {
        SCOPED_TRACE(open ? "open" : "closed");
        clock->NTPServerTriangle->SetValue(open);
        ASSERT_EQ(clock->NTPServerList->isVisibleTo(clock), open);
        ASSERT_TRUE(waitUntil([&] { return reaches(open ? static_cast<QWidget *>(clock->NTPServerList)
                                                        : clock->NTPServerLabel); }));
        if (open) {
            EXPECT_GE(clock->NTPServerList->height(), 100) << "the list keeps its height";
        }
        EXPECT_GT(bar->maximum(), 0) << "the page's area is lower than the clock";
    }
    ClosePage(page);
}

} // namespace
