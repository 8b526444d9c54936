// What a live view tells the user while the device answers its polls with an error page: the last
// record it had, still drawn and dimmed, with the device's error in words; before any good answer,
// that there is no data and why. Read from what the views draw, against the fake device.
#include <QLabel>
#include <QTest>
#include <functional>

#include "IdentitySetup.h"
#include "LiveTesting.h"
#include "RecordingPaintDevice.h"
#include "WaitUntil.h"
#include "app/MonitorWindows.h"
#include "controls/LCDView.h"
#include "controls/SuperTextArea.h"
#include "controls/SuperListBox.h"
#include "editors/settings/LCDDisplayEditorPanel.h"
#include "live/CPUInfoViewPanel.h"
#include "live/FrontPanelWindow.h"
#include "live/LogViewPanel.h"
#include "live/StageEditorPanel.h"
#include "live/StageWindow.h"
#include "live/StatusEditorPanel.h"
#include "live/StatusViewPanel.h"
#include "live/VariableViewPanel.h"
#include "live/ZonesEditorPanel.h"
#include "panels/EditorPanelView.h"
#include "platform/ListBox.h"

namespace {

using LiveReplies::CpuRecord;
using LiveReplies::StatusRecord;
using LiveReplies::Zone;
using LiveReplies::Zones;

// Output levels of four channels, then the source of each.
const QByteArray kLevels("\x80\xff\x00\x10\x01\x02\x01\x01", 8);
const char *const kInternalError = "An internal Brevant error has occurred.";

// What a device's web server sends for a request it does not know, and for one that failed.
const struct Failure {
    const char *what;
    FakeDevice::Reply reply;
    QString words;
} kFailures[] = {
    {"not found", FakeDevice::Reply("Unknown request", 404), "It was not found (error 404)."},
    {"server error", FakeDevice::Reply("<html><body><h1>500 Internal Server Error</h1></body></html>", 500),
     "An internal error occurred on the device."},
};

class LiveStaleMarkTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        previousFactory = MonitorWindows::Install([this](Brevant *) { return &show; });
        for (LivePollPeriods *p : PanelPeriods()) {
            saved.append(*p);
            *p = periods;
        }
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        const QList<LivePollPeriods *> panels = PanelPeriods();
        for (qsizetype i = 0; i < panels.size(); ++i)
            *panels[i] = saved[i];
        LiveTest::TearDown();
        Brevant::InstallMonitorWindowFactory(previousFactory);
    }
    static QList<LivePollPeriods *> PanelPeriods()
    {
        return {&VariableViewPanel::PollPeriods(), &CPUInfoViewPanel::PollPeriods(), &LogViewPanel::PollPeriods()};
    }
    // The device's own polls of its status, as for a controller the program found.
    void PollStatus()
    {
        fake.Script("/get.cgi?req=ecc", QByteArray(40, '\0'));
        SetUpIdentity(device).model = 100;
        device->RefreshContextAfterDelay(100);
    }
    // A page shown in the window as the editor window shows it.
    template <typename Page> Page *ShowPage(Page *page)
    {
        page->setParent(window.get());
        page->resize(window->size());
        page->SetDevice(device.get());
        page->SetHost(&show);
        page->Visible(true);
        page->NotifyPanelDidBecomeActive();
        return page;
    }
    // LIVE > Status, and a click on the row of the view named.
    template <typename View> View *StatusView(const QString &name)
    {
        auto *page = ShowPage(new StatusEditorPanel);
        SuperListBox *list = page->SourceListBox;
        const int row = list->FindRowByName(name);
        const QPoint at(20, list->HeadingHeight() + row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        return qobject_cast<View *>(page->EditorPanel->CurrentPanel());
    }
    QWidget *MonitorWindow(Brevant::MonitorWindow kind) const
    {
        return qobject_cast<QWidget *>(device->MonitorWindowOf(kind));
    }

    FakeEditorWindow show{"dmx = { universeCount = 1; universes = ( { channels = 4; } ); };"};
    std::unique_ptr<QWidget> window;
    Brevant::MonitorWindowFactory previousFactory;
    QList<LivePollPeriods> saved;
};

// One view that keeps its last record while the polls fail.
struct KeptRecordView {
    const char *name;
    QByteArray target;
    QByteArray good;
    // Opens the view as the user does; answers the widget whose drawing the user reads.
    std::function<QWidget *()> open;
    // Whether the good record is what the view holds.
    std::function<bool()> showsRecord;
    // Fed by the device's own status poll, which waits longer after a failure.
    bool statusPoll = false;
};

TEST_F(LiveStaleMarkTest, AViewKeepsItsLastRecordDimmedAndSaysTheDevicesErrorInWords)
{
    StageView *stage = nullptr;
    StatusViewPanel *front = nullptr;
    LCDDisplayEditorPanel *lcd = nullptr;
    VariableViewPanel *variables = nullptr;
    LogViewPanel *log = nullptr;
    CPUInfoViewPanel *cpu = nullptr;
    const KeptRecordView views[] = {
        {"LIVE > Stage", "/get.cgi?req=po", kLevels,
         [&]() -> QWidget * {
             auto *page = ShowPage(new StageEditorPanel);
             stage = page->View();
             return page;
         },
         [&] { return stage && stage->mData == kLevels; }},
        {"the Stage window", "/get.cgi?req=po", kLevels,
         [&] {
             device->ShowStageWindow();
             auto *w = qobject_cast<StageWindow *>(MonitorWindow(Brevant::MonitorWindow::Stage));
             stage = w->StagePanel()->View();
             return w;
         },
         [&] { return stage && stage->mData == kLevels; }},
        {"LIVE > Status > Front Panel", "/get.cgi?req=ss", StatusRecord("Ready"),
         [&]() -> QWidget * {
             front = StatusView<StatusViewPanel>("Front Panel");
             return window.get();
         },
         [&] { return front && front->LCDDisplay->text() == "Ready"; }, true},
        {"the Front Panel window", "/get.cgi?req=ss", StatusRecord("Ready"),
         [&] {
             device->ShowFrontPanelWindow();
             auto *w = qobject_cast<FrontPanelWindow *>(MonitorWindow(Brevant::MonitorWindow::FrontPanel));
             front = w->StatusPanel();
             return w;
         },
         [&] { return front && front->LCDDisplay->text() == "Ready"; }, true},
        {"SETTINGS > LCD Display, its live display", "/get.cgi?req=ss", StatusRecord("Ready"),
         [&] {
             lcd = ShowPage(new LCDDisplayEditorPanel);
             return lcd;
         },
         [&] { return lcd && lcd->LCDSample->text().startsWith("Ready"); }, true},
        {"LIVE > Status > Variables", "/get.cgi?req=var", QByteArray("lamp\0on\0\0", 9),
         [&] {
             variables = StatusView<VariableViewPanel>("Variables");
             return window.get();
         },
         [&] { return variables && variables->VariableTable->ListCount() == 1; }},
        {"LIVE > Status > System Log", "/get.cgi?req=log", "Power on\n",
         [&] {
             log = StatusView<LogViewPanel>("System Log");
             return window.get();
         },
         [&] { return log && log->LogField->Text() == "Power on\n"; }},
        {"LIVE > Status > CPU Info", "/get.cgi?req=cpu", CpuRecord(),
         [&] {
             cpu = StatusView<CPUInfoViewPanel>("CPU Info");
             return window.get();
         },
         [&] { return cpu && cpu->UptimeLabel->text() == "1 hours, 0 minutes"; }},
    };
    for (const KeptRecordView &view : views) {
        SCOPED_TRACE(view.name);
        if (view.statusPoll)
            PollStatus();
        fake.Script(view.target, view.good);
        QWidget *shown = view.open();
        ASSERT_TRUE(shown);
        // Each view is tried to its end, or to its first failed step, and left before the next.
        [&] {
            ASSERT_TRUE(waitUntil([&] { return view.showsRecord(); }, 8000));
            const QStringList live = TextsDrawnBy(shown);
            // The device waits longer after a failed status poll: it is asked again sooner here.
            const auto answerWith = [&](const FakeDevice::Reply &reply) {
                fake.Script(view.target, reply);
                if (view.statusPoll)
                    device->RefreshContextAfterDelay(100);
            };
            // One failure after the other: the label follows the device's error as it changes.
            QString before;
            for (const Failure &failure : kFailures) {
                SCOPED_TRACE(failure.what);
                answerWith(failure.reply);
                ASSERT_TRUE(waitUntil([&] { return TextsDrawnBy(shown).contains(failure.words); }, 8000))
                    << TextsDrawnBy(shown).join(" | ").toStdString();
                EXPECT_TRUE(view.showsRecord()) << "the last record stays";
                const QStringList stale = TextsDrawnBy(shown);
                for (const QString &text : live)
                    EXPECT_TRUE(stale.contains(text)) << "still drawn: " << text.toStdString();
                EXPECT_FALSE(stale.contains(kInternalError));
                if (!before.isEmpty()) {
                    EXPECT_FALSE(stale.contains(before)) << "the earlier error is no longer told";
                }
                before = failure.words;
            }
            answerWith(view.good);
            ASSERT_TRUE(waitUntil([&] { return !TextsDrawnBy(shown).contains(before); }, 8000))
                << "the mark goes once the device answers again";
            EXPECT_TRUE(view.showsRecord());
        }();
        // Pages leave as the editor window has them leave; monitor windows are closed.
        if (shown->parentWidget() != window.get() && shown != window.get())
            shown->close();
        for (QVEditorPanel *page : window->findChildren<QVEditorPanel *>(Qt::FindDirectChildrenOnly)) {
            page->NotifyPanelWillBecomeInactive();
            delete page;
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Before any good answer a view has nothing of the device's to show: it says so and why, never that
// the show has nothing (no zones), nor that the program failed.
TEST_F(LiveStaleMarkTest, BeforeAFirstGoodAnswerAViewSaysThereIsNoDataAndWhy)
{
    QVZonesView *zones = nullptr;
    StageView *stage = nullptr;
    const struct {
        const char *name;
        QByteArray target;
        QByteArray good;
        std::function<QWidget *()> open;
        std::function<bool()> showsGood;
        QString afterGood; // drawn once the good answer is in
    } views[] = {
        {"LIVE > Zones", "/get.cgi?req=zones", Zones({}),
         [&]() -> QWidget * {
             auto *page = ShowPage(new ZonesEditorPanel);
             zones = page->Panel()->ZonesView();
             return page;
         },
         [&] { return zones && zones->Poller().LastGoodReply().isValid(); }, "No Zones are Defined"},
        {"LIVE > Stage", "/get.cgi?req=po", kLevels,
         [&]() -> QWidget * {
             auto *page = ShowPage(new StageEditorPanel);
             stage = page->View();
             return page;
         },
         [&] { return stage && stage->mData == kLevels; }, "Universe 1"},
    };
    for (const auto &view : views) {
        SCOPED_TRACE(view.name);
        fake.Script(view.target, kFailures[0].reply);
        QWidget *page = view.open();
        ASSERT_TRUE(waitUntil([&] { return TextsDrawnBy(page).contains(kFailures[0].words); }))
            << TextsDrawnBy(page).join(" | ").toStdString();
        const QStringList drawn = TextsDrawnBy(page);
        EXPECT_TRUE(drawn.contains("No data from the device"));
        EXPECT_FALSE(drawn.contains("No Zones are Defined"));
        EXPECT_FALSE(drawn.contains(kInternalError));

        fake.Script(view.target, view.good);
        ASSERT_TRUE(waitUntil([&] { return view.showsGood(); }));
        ASSERT_TRUE(waitUntil([&] { return TextsDrawnBy(page).contains(view.afterGood); }));
        EXPECT_FALSE(TextsDrawnBy(page).contains("No data from the device"));
        qobject_cast<QVEditorPanel *>(page)->NotifyPanelWillBecomeInactive();
        delete page;
    }
}

// Where the sentence has no room, the label's short form says the status in words.
TEST_F(LiveStaleMarkTest, ANarrowViewSaysTheStatusInAFewWords)
{
    auto *page = ShowPage(new ZonesEditorPanel);
    page->resize(220, 400);
    QVZonesView *view = page->Panel()->ZonesView();
    fake.Script("/get.cgi?req=zones", Zones({Zone{"Stage"}}));
    ASSERT_TRUE(waitUntil([&] { return view->mZoneCount == 1; }));
    const struct {
        int status;
        QString says;
        QString sentence;
    } cases[] = {
        {404, "Not found (404)", "It was not found (error 404)."},
        {500, "Server error (500)", "An internal error occurred on the device."},
        {503, "Busy (503)", "The device is busy or still starting up. Try again in a moment."},
        {418, "Error 418", "The device refused the request (error 418)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        fake.Script("/get.cgi?req=zones", FakeDevice::Reply("no", c.status));
        ASSERT_TRUE(waitUntil([&] { return TextsDrawnBy(page).contains(c.says); }))
            << TextsDrawnBy(page).join(" | ").toStdString();
        EXPECT_FALSE(TextsDrawnBy(page).contains(c.sentence)) << "too long for the view";
        EXPECT_FALSE(TextsDrawnBy(page).filter("Device error").size());
        EXPECT_TRUE(TextsDrawnBy(page).contains("Stage")) << "the zone stays";
        // Wide enough, the label says the whole sentence.
        page->resize(900, 400);
        EXPECT_TRUE(TextsDrawnBy(page).contains(c.sentence));
        page->resize(220, 400);
        fake.Script("/get.cgi?req=zones", Zones({Zone{"Stage"}}));
        ASSERT_TRUE(waitUntil([&] { return !view->Poller().IsStale(); }));
    }
    page->NotifyPanelWillBecomeInactive();
    delete page;
}

} // namespace
