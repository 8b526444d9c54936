/*
 * Shows probe panels in the two panel hosts, the plain view and the scroll container, and checks
 * the events, links, geometry and lifetime that follow. Probes write their events to a log the
 * fixture owns; a test sets up panels, empties the log with Take, calls ShowPanel and compares
 * what was written since. When the view leaves a panel that declines suspension, the panel goes by
 * deferred deletion, so a test has to flush DeferredDelete events before asking whether it is
 * gone.
 */
#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "IdentitySetup.h"
#include "PageHostStub.h"
#include "PanelProbe.h"
#include "WaitUntil.h"
#include "device/BrevantExceptions.h"
#include "panels/EditorPanelScrollContainer.h"
#include "panels/EditorPanelView.h"
#include "platform/Anchors.h"
#include "platform/Pictures.h"

namespace {

class PanelHostsTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(700, 500);
        view = new EditorPanelView(&window);
        view->setGeometry(100, 50, 400, 300);
        window.show();
    }
    void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // As the editor window hands a panel over: hidden, locked, embedded where the view lies.
    ProbePanel *Panel(const QString &name)
    {
        auto *panel = new ProbePanel(name, &log);
        // With this set the probe's reply is answerSuspend alone, which starts false: a panel from
        // here declines unless the test says otherwise.
        panel->answersSuspend = true;
        panel->setParent(&window);
        panel->move(view->pos());
        // Open is dropped here so that the expected lists begin with what ShowPanel causes.
        log.removeAll(name + ": Open");
        return panel;
    }
    QStringList Take()
    {
        QStringList taken = log;
        log.clear();
        return taken;
    }
    // Declared ahead of the window, so it is destroyed after the window and the probes that are
    // its children, which hold a pointer to it.
    QStringList log;
    QWidget window;
    EditorPanelView *view = nullptr;
};

// Each row starts from P1 shown with data "one" (suspension answered as the row says) and then
// asks the view to show a panel with data.
struct SwitchCase {
    const char *name;
    bool p1Suspends;
    int show; // 0 none, 1 P1 again, 2 P2
    const char *data;
    QStringList expected;
    // Whether P1 is gone once deferred deletions have run; only leaving it while it declines does
    // that.
    bool p1Closed;
    int current; // 0 none, 1 P1, 2 P2
};

// Declining and suspending differ in the log: a decliner gets Inactive and no Visibility(false), a
// suspender gets Visibility(false) and no Inactive. In the second row P1 declines, is told
// Inactive and is deleted; P2 is then made visible, activated and filled with "two".
TEST_F(PanelHostsTest, SwitchingPanelsRunsTheProtocolInOrder)
{
    const SwitchCase cases[] = {
        {"same panel, equal data", false, 1, "one", {}, false, 1},
        {"new panel, old one declines",
         false,
         2,
         "two",
         {"P1: WillSuspend", "P1: Inactive", "P2: Visibility(true) hidden=yes", "P2: Active", "P2: CopyToFields(two,false)"},
         true,
         2},
        {"new panel, old one suspends",
         true,
         2,
         "two",
         {"P1: WillSuspend", "P1: Visibility(false) hidden=no", "P2: Visibility(true) hidden=yes", "P2: Active",
          "P2: CopyToFields(two,false)"},
         false,
         2},
        {"no panel, old one suspends", true, 0, "", {"P1: WillSuspend", "P1: Visibility(false) hidden=no"}, false, 0},
        {"no panel, old one declines", false, 0, "", {"P1: WillSuspend", "P1: Inactive"}, true, 0},
        {"same panel, new data, it suspends",
         true,
         1,
         "new",
         {"P1: WillSuspend", "P1: Visibility(false) hidden=no", "P1: Visibility(true) hidden=yes", "P1: Resume"},
         false,
         1},
        // Declining, it is kept: told it becomes inactive, then active again with the new data.
        {"same panel, new data, it declines",
         false,
         1,
         "new",
         {"P1: WillSuspend", "P1: Inactive", "P1: Active", "P1: CopyToFields(new,false)"},
         false,
         1},
    };
    for (const SwitchCase &c : cases) {
        SCOPED_TRACE(c.name);
        view->ShowPanel(nullptr, {});
        // QPointer turns null when the panel is deleted, which is how closing is detected below
        // and what lets the deletes at the end of the loop pass over a panel already gone.
        QPointer<ProbePanel> p1 = Panel("P1");
        QPointer<ProbePanel> p2 = Panel("P2");
        p1->answerSuspend = c.p1Suspends;
        view->ShowPanel(p1, QString("one"));
        Take();
        QVEditorPanel *target = c.show == 1 ? p1.data() : c.show == 2 ? p2.data() : nullptr;
        view->ShowPanel(target, c.show ? QVariant(QString(c.data)) : QVariant());
        EXPECT_EQ(Take(), c.expected);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(p1.isNull(), c.p1Closed);
        QVEditorPanel *current = c.current == 1 ? p1.data() : c.current == 2 ? p2.data() : nullptr;
        EXPECT_EQ(view->CurrentPanel(), current);
        // Suspended and not shown again: P1 must survive with its flag set, ready for a later
        // resume.
        if (p1 && c.p1Suspends && c.show != 1) {
            EXPECT_TRUE(p1->suspended);
        }
        if (p1 && c.show == 1 && c.p1Suspends) {
            EXPECT_EQ(p1->data, QVariant(QString("one"))) << "a resumed panel keeps its data";
        }
        view->ShowPanel(nullptr, {});
        delete p1;
        delete p2;
        log.clear();
    }
}

TEST_F(PanelHostsTest, ASuspendedPanelIsResumedWithoutNewData)
{
    ProbePanel *p1 = Panel("P1");
    ProbePanel *p2 = Panel("P2");
    p1->answerSuspend = true;
    view->ShowPanel(p1, 1);
    view->ShowPanel(p2, 2);
    Take();
    // P1 kept 1 from its first showing. Coming back it gets Resume in place of Active and
    // CopyToFields, so the 7 is not taken over; P2, which declines by default, is told Inactive.
    view->ShowPanel(p1, 7);
    EXPECT_EQ(Take(), QStringList({"P2: WillSuspend", "P2: Inactive", "P1: Visibility(true) hidden=yes", "P1: Resume"}));
    EXPECT_EQ(p1->data, QVariant(1));
    EXPECT_FALSE(p1->suspended);
}

TEST_F(PanelHostsTest, NothingHappensWithoutAPanelOrForTheCurrentOneWithEqualData)
{
    view->ShowPanel(nullptr, 5);
    ProbePanel *p1 = Panel("P1");
    view->ShowPanel(p1, {});
    Take();
    view->ShowPanel(p1, {});
    EXPECT_TRUE(log.isEmpty()) << "empty data equals the panel's empty data";
}

TEST_F(PanelHostsTest, PanelsLieOverTheViewAndOnlyMissingLinksAreFilled)
{
    std::shared_ptr<Brevant> shared = Brevant::MakeShared();
    SetUpIdentity(shared).ipAddress = "127.0.0.1:9"; // a device nothing answers for, never polled
    SetUpIdentity(shared).model = -1;
    Brevant &device = *shared;
    Brevant other;
    EditorWindow editor(shared, "shows/Demo/", nullptr);
    ProbePanel owner("owner", nullptr);
    view->device = &device;
    view->editorWindow = &editor;
    view->parentPanel = &owner;

    ProbePanel *p1 = Panel("P1");
    // Linked before it is shown, so the view's own device must not replace this one, while the
    // empty window and parent links are filled.
    p1->SetDevice(&other);
    view->ShowPanel(p1, {});
    EXPECT_EQ(p1->geometry(), QRect(100, 50, 400, 300));
    EXPECT_EQ(p1->deviceLink().deviceStatus(), &other) << "a link the panel has stays";
    EXPECT_EQ(p1->windowObject(), &editor);
    EXPECT_EQ(p1->parentPanel.data(), &owner);

    // The border takes one pixel from each side: 100,50 with 400x300 becomes 101,51 with 398x298.
    view->showBorder = true;
    ProbePanel *p2 = Panel("P2");
    view->parentPanel = nullptr;
    view->ShowPanel(p2, {});
    EXPECT_EQ(p2->geometry(), QRect(101, 51, 398, 298));
    EXPECT_EQ(p2->deviceLink().deviceStatus(), &device);
    EXPECT_EQ(p2->parentPanel.data(), nullptr) << "an empty view link passes nothing";
}

// A panel a page shows inside itself (DMX's ports, General's sections) is handed the page's link to its
// window, not a window: it follows the window the page follows, in either kind of host.
TEST_F(PanelHostsTest, APanelShownInsideAPageFollowsThePagesWindow)
{
    PageHostStub first;
    PageHostStub second;
    PageHost *current = &first;
    ProbePanel owner("owner", nullptr);
    // The lambda reads current by reference when asked, so reassigning current moves the page to
    // another window without touching the panels.
    owner.SetHost(PageHostPointer::Following([&current] { return current; }));
    auto *scroll = new EditorPanelScrollContainer(&window);
    scroll->setGeometry(0, 0, 300, 300);
    const std::vector<std::pair<const char *, std::function<void(QVEditorPanel *)>>> hosts = {
        {"view", [this, &owner](QVEditorPanel *panel) {
             view->parentPanel = &owner;
             view->ShowPanel(panel, {});
         }},
        {"scroll container", [scroll, &owner](QVEditorPanel *panel) {
             scroll->parentPanel = &owner;
             scroll->ShowPanel(panel, {}, 0, 0);
         }},
    };
    for (const auto &[name, show] : hosts) {
        SCOPED_TRACE(name);
        current = &first;
        ProbePanel *inside = Panel(name);
        show(inside);
        EXPECT_EQ(inside->showFiles(), static_cast<ShowFileRequests *>(&first));
        EXPECT_EQ(inside->parentPanel.data(), &owner);
        current = &second;
        EXPECT_EQ(inside->showFiles(), static_cast<ShowFileRequests *>(&second)) << "it follows, as the page does";
        EXPECT_EQ(inside->cueStacks(), static_cast<CueStackList *>(&second));
    }
}

TEST_F(PanelHostsTest, AnActivationThatClosesTheWindowReachesTheCallerWithNoClosedPanelCurrent)
{
    ProbePanel *p1 = Panel("P1");
    view->ShowPanel(p1, {});
    QPointer<ProbePanel> p2 = Panel("P2");
    // Thrown from inside P2's activation, after P1 has declined and been closed: the view must
    // neither swallow the exception nor go on naming either panel.
    p2->onActive = [] { throw BrevantExceptions::ShowNoLongerAvailable(); };
    EXPECT_THROW(view->ShowPanel(p2, {}), BrevantExceptions::ShowNoLongerAvailable);
    EXPECT_EQ(view->CurrentPanel(), nullptr) << "the closed panel is no longer named";
    // P1 is destroyed here, so a stale pointer in the view would be called in the switch to P3.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The next switch must not call the closed panel.
    log.clear();
    ProbePanel *p3 = Panel("P3");
    view->ShowPanel(p3, {});
    EXPECT_FALSE(log.join('\n').contains("P1"));
}

TEST_F(PanelHostsTest, ThePlaceholderLiesCentredInFloatingPointAndGoesWithAPanel)
{
    // The odd width forces a half pixel: (401 - 128) / 2 is 136.5, while (300 - 64) / 2 is 118.
    view->setGeometry(0, 0, 401, 300);
    const QImage &picture = platform::Pictures::Named("No_Editor");
    ASSERT_EQ(picture.size(), QSize(128, 64));
    const QImage shown = view->Render();

    QImage expected(401, 300, shown.format());
    {
        platform::Graphics g(&expected);
        g.SetDrawingColor(QColor(240, 240, 240));
        g.FillRect(0, 0, 401, 300);
        g.DrawPicture(picture, 136.5, 118);
    }
    // Through a PNG, as the picture would be looked at.
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(shown.save(&buffer, "PNG"));
    const QImage read = QImage::fromData(png, "PNG").convertToFormat(expected.format());
    EXPECT_EQ(read, expected);
    // Samples on both sides of the left and top edges: column 135 and row 117 are background,
    // column 138 and row 119 lie inside the picture. They would catch a picture that came out
    // blank in both images.
    EXPECT_EQ(read.pixelColor(135, 150), QColor(240, 240, 240));
    EXPECT_NE(read.pixelColor(138, 150), QColor(240, 240, 240));
    EXPECT_EQ(read.pixelColor(200, 117), QColor(240, 240, 240));
    EXPECT_NE(read.pixelColor(200, 119), QColor(240, 240, 240));

    ProbePanel *panel = Panel("P1");
    view->ShowPanel(panel, {});
    const QImage withPanel = view->Render();
    EXPECT_EQ(withPanel.pixelColor(200, 150), QColor(240, 240, 240)) << "no placeholder under a panel";
}

TEST_F(PanelHostsTest, TheScrollHostEmbedsAnchorsAndKeepsItsContentWhenEmptied)
{
    auto *host = new EditorPanelScrollContainer(&window);
    host->setGeometry(0, 0, 300, 300);
    // Made without a parent and not through Panel, so Open is still to come and suspension is
    // declined.
    auto *panel = new ProbePanel("S", &log);
    panel->resize(100, 500);
    host->ShowPanel(panel, QString("d"), 0, 40);
    EXPECT_EQ(Take(), QStringList({"S: Open", "S: Active", "S: CopyToFields(d,false)"}))
        << "embedding shows it already, so the base's Visible sees no change";
    EXPECT_EQ(panel->parentWidget(), host->ScrollCanvas());
    // The height of 500 stays, while the width is stretched from 100 to 283, the host's 300 less
    // 17.
    EXPECT_EQ(panel->geometry(), QRect(0, 40, 283, 500));
    EXPECT_EQ(platform::Anchors::Locks(panel),
              platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right);
    // The offset of 40 plus the panel's height of 500.
    EXPECT_EQ(host->contentHeight(), 540);

    host->NotifyPanelWillBecomeInactive();
    EXPECT_EQ(Take(), QStringList({"S: Inactive"}));
    EXPECT_EQ(host->CurrentPanel(), panel) << "a forwarded deactivation leaves it current";
    host->ShowPanel(nullptr, {}, 0, 0);
    EXPECT_EQ(host->contentHeight(), 540);
    EXPECT_TRUE(host->scrollBarVisible());
    host->NotifyCopyToFields(1, true);
    // Both lines come from emptying the host; the copy forwarded afterwards finds no panel, or a
    // CopyToFields line would follow.
    EXPECT_TRUE(Take() == QStringList({"S: WillSuspend", "S: Inactive"}));
}

} // namespace
