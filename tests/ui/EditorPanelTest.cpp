/*
 * Checks how an editor panel passes on its opening, visibility, edits, suspension, device and
 * host. The probe classes write the events they receive to one shared log, so comparing the whole
 * log catches a missing, extra or misplaced call. Most tests embed the panel by making it a child
 * of window, which opens it; the log is cleared between steps where only the next events matter.
 */
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"

#include "IdentitySetup.h"
#include "PanelProbe.h"
#include "ScriptedUi.h"
#include "panels/QVResourceListBox.h"
#include "platform/WindowControls.h"

namespace {

class EditorPanelTest : public testing::Test {
protected:
    // Declared before window so that it is destroyed after it: the panels that window owns hold a
    // pointer to this log.
    QStringList log;
    QWidget window;
};

TEST_F(EditorPanelTest, VisibleTellsThePanelThenItsChildrenThenChanges)
{
    auto *panel = new ProbePanel("panel", &log);
    auto *canvas = new ProbeCanvas("canvas", &log, panel);
    auto *list = new QVResourceListBox(panel);
    // Qt leaves an explicitly hidden child hidden when its parent is shown, so the list can appear
    // below only if the panel shows it itself.
    list->hide();
    // Embedding opens the panel and its controls while hidden.
    panel->setParent(&window);
    window.show();
    EXPECT_EQ(log, QStringList({"panel: Open"}));
    log.clear();

    panel->Visible(true);
    // Both are told before anything changes on screen: still hidden when the value becomes true,
    // and not yet hidden when it becomes false.
    EXPECT_EQ(log, QStringList({"panel: Visibility(true) hidden=yes", "canvas: Visibility(true) hidden=yes"}));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(list->isHidden()) << "a hidden resource list comes with its panel";

    log.clear();
    panel->Visible(true);
    EXPECT_TRUE(log.isEmpty()) << "an unchanged value tells nobody";

    panel->Visible(false);
    EXPECT_EQ(log, QStringList({"panel: Visibility(false) hidden=no", "canvas: Visibility(false) hidden=no"}));
    EXPECT_TRUE(panel->isHidden());
    // isHidden is not true merely because a parent is hidden, so the canvas was hidden in its own
    // right.
    EXPECT_TRUE(canvas->isHidden());
}

TEST_F(EditorPanelTest, APanelStartsHiddenAndOpensOnceWhenEmbedded)
{
    // ScriptedUi is shared by all tests, so counts left by an earlier one would spoil the check
    // for no message.
    ScriptedUi::Instance().Reset();
    auto *panel = new ProbePanel("panel", &log);
    EXPECT_TRUE(panel->isHidden());
    panel->setParent(&window);
    panel->setParent(nullptr);
    panel->setParent(&window);
    EXPECT_EQ(log, QStringList({"panel: Open"}));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_F(EditorPanelTest, AVisiblePanelAtItsOpenIsReportedAndContinuesOnYes)
{
    ScriptedUi::Instance().Reset();
    // Queued first, because the message comes up, and takes its answer, inside OpenControls.
    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
    // A panel its design left visible, opened with its window's controls.
    auto *panel = new ProbePanel("panel", &log, &window);
    // The window is never shown, so the panel is not on screen; no longer being hidden is enough
    // to bring up the message.
    panel->show();
    platform::WindowControls::OpenControls(&window);
    ASSERT_EQ(ScriptedUi::Instance().CountOf("message"), 1);
    EXPECT_TRUE(ScriptedUi::Instance().LastMessage().contains("A subclass of QVEditorPanel was visible when instantiated.  You"));
    EXPECT_EQ(log, QStringList({"panel: Visibility(true) hidden=no", "panel: Open"}));
}

TEST_F(EditorPanelTest, TouchedChangesAreTheOnlyEvents)
{
    ProbePanel panel("panel", &log);
    // A panel starts untouched, so this call changes nothing; of the four calls only the second
    // and the fourth do.
    panel.touched(false);
    panel.touched(true);
    panel.touched(true);
    panel.touched(false);
    EXPECT_EQ(log, QStringList({"panel: Touched(true)", "panel: Touched(false)"}));
}

TEST_F(EditorPanelTest, LinksReachCanvasesThenControllersButNotInsideEmbeddedContainers)
{
    std::shared_ptr<Brevant> shared = Brevant::MakeShared();
    SetUpIdentity(shared).ipAddress = "127.0.0.1:9"; // a device nothing answers for, never polled
    SetUpIdentity(shared).model = -1;
    Brevant &device = *shared;
    EditorWindow editor(shared, "shows/Demo/", nullptr);
    auto *panel = new ProbePanel("panel", &log, &window);
    auto *canvas = new ProbeCanvas("canvas", &log, panel);
    // Canvas and controller in one: it is reached in both passes, and its log line tells whether
    // the canvas field was already set when the controller call came.
    auto *both = new ProbeCanvasController("both", &log, panel);
    auto *list = new QVResourceListBox(panel);
    // A canvas inside a plain group of the panel is still one of its own controls.
    auto *group = new QWidget(panel);
    auto *grouped = new ProbeCanvas("grouped", &log, group);
    // Inside an embedded container and inside a nested panel nothing is touched.
    auto *container = new QWidget(panel);
    // The mark alone sets this widget apart from group, which is just as plain a QWidget but is
    // searched for controls.
    platform::WindowControls::MarkAsContainer(container);
    auto *contained = new ProbeCanvas("contained", &log, container);
    auto *containedList = new QVResourceListBox(container);
    auto *nested = new ProbePanel("nested", &log, panel);
    auto *nestedCanvas = new ProbeCanvas("nestedCanvas", &log, nested);

    panel->SetDevice(&device);
    EXPECT_EQ(log, QStringList({"both: controller device, field was set"}));
    EXPECT_EQ(canvas->device.deviceStatus(), &device);
    EXPECT_EQ(grouped->device.deviceStatus(), &device);
    EXPECT_EQ(list->deviceStatus(), &device);
    EXPECT_EQ(contained->device.deviceStatus(), nullptr);
    EXPECT_EQ(containedList->deviceStatus(), nullptr);
    EXPECT_EQ(nested->deviceLink().deviceStatus(), nullptr);
    EXPECT_EQ(nestedCanvas->device.deviceStatus(), nullptr);

    panel->SetHost(&editor);
    // The same editor is handed out through two of its base classes: canvases hold it as
    // ShowConfiguration, controllers and resource lists as ShowFileRequests.
    EXPECT_EQ(canvas->configuration.data(), static_cast<ShowConfiguration *>(&editor));
    EXPECT_EQ(both->fileRequests(), static_cast<ShowFileRequests *>(&editor));
    EXPECT_EQ(list->fileRequests(), static_cast<ShowFileRequests *>(&editor));
    EXPECT_EQ(containedList->fileRequests(), nullptr);
    EXPECT_EQ(contained->configuration.data(), nullptr);

    log.clear();
    // Unlike Visible and touched, SetDevice does not skip a value it already has.
    panel->SetDevice(&device);
    EXPECT_EQ(log, QStringList({"both: controller device, field was set"})) << "the same value runs both passes again";
    panel->SetDevice(nullptr);
    EXPECT_EQ(canvas->device.deviceStatus(), nullptr);
    EXPECT_EQ(list->deviceStatus(), nullptr);
    EXPECT_EQ(both->deviceStatus(), nullptr);
}

TEST_F(EditorPanelTest, UnansweredSuspensionIsFalseAndNotifyOperationsRaiseTheirEvents)
{
    ProbePanel panel("panel", &log);
    EXPECT_FALSE(panel.NotifyPanelWillBeSuspended());
    // answersSuspend decides whether the probe replies, answerSuspend what it replies. The event
    // is raised either way, so the log below holds WillSuspend twice.
    panel.answersSuspend = true;
    panel.answerSuspend = true;
    EXPECT_TRUE(panel.NotifyPanelWillBeSuspended());
    panel.NotifyPanelDidBecomeActive();
    panel.NotifyPanelDidResume();
    panel.NotifyPanelWillBecomeInactive();
    EXPECT_EQ(log, QStringList({"panel: WillSuspend", "panel: WillSuspend", "panel: Active", "panel: Resume",
                                "panel: Inactive"}));
}

// A page that draws nothing of its own still covers what the page before it drew.
TEST_F(EditorPanelTest, APanelPaintsItsBackgroundOverWhatWasThere)
{
    auto *panel = new ProbePanel("panel", &log);
    QPalette palette = panel->palette();
    // A colour set here makes the expected pixels independent of the platform's theme.
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    panel->setPalette(palette);
    panel->resize(60, 40);
    panel->setParent(&window);
    window.show();
    panel->Visible(true);
    QPixmap picture(60, 40);
    // Black differs from the palette colour, so a pixel left unpainted would show. The second one
    // checked, 59,39, is the last of a 60 by 40 picture.
    picture.fill(Qt::black);
    panel->render(&picture);
    const QImage image = picture.toImage();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(240, 240, 240));
    EXPECT_EQ(image.pixelColor(59, 39), QColor(240, 240, 240));
}

} // namespace
