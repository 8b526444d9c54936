/*
 * Sends mouse, focus and window events to canvases, buttons and popups, then compares the hooks,
 * signals and pixels that result. Events sent directly are handled before the call returns, so
 * their traces can be compared exactly. What depends on the window system or on deferred deletion
 * is waited for instead. The drawing tests paint into small images and read pixels on both sides
 * of an edge. The scripted menu test uses a shared recorder, which answers from a queue and keeps
 * what it was asked.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Pictures.h"
#include "platform/PopupWindow.h"

using namespace platform;

namespace {

// Records the hooks in order, as "down", "drag", "up", "enter", "exit".
class TraceCanvas : public Canvas {
public:
    using Canvas::Canvas;
    QStringList trace;
    // What MouseDown answers. Set it before the press: a canvas that answers false hears no more
    // of that press.
    bool claim = true;

protected:
    bool MouseDown(int, int) override
    {
        trace << QStringLiteral("down");
        return claim;
    }
    // Keeps the position too, so the trace shows that drags outside the canvas arrive with their
    // real coordinates.
    void MouseDrag(int x, int y) override { trace << QStringLiteral("drag %1,%2").arg(x).arg(y); }
    void MouseUp(int, int) override { trace << QStringLiteral("up"); }
    void MouseEnter() override { trace << QStringLiteral("enter"); }
    void MouseExit() override { trace << QStringLiteral("exit"); }
    // Fills columns 10 to 19 of the top ten rows and leaves the rest alone, so whatever lies
    // beneath shows at the left.
    void Paint(Graphics &g) override
    {
        g.SetDrawingColor(Qt::red);
        g.FillRect(10, 0, 10, 10);
    }
};

// Delivers the event straight to the widget, even for a point outside it, and returns once it is
// handled. The buttons are those held after the event: the left one for a press or a move, none
// for a release. A move names no changed button of its own.
void SendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST(CanvasPress, LeavingAndReturningDuringAClaimedPressRaisesExitAndEnterOnce)
{
    QWidget window;
    window.resize(200, 100);
    auto *canvas = new TraceCanvas(&window);
    // Event points are relative to the canvas, so its place in the window does not matter: x from
    // 50 or y from 40 on is outside.
    canvas->setGeometry(10, 10, 50, 40);
    window.show();

    SendMouse(canvas, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    SendMouse(canvas, QEvent::MouseMove, {70, 5}, Qt::LeftButton);  // out
    SendMouse(canvas, QEvent::MouseMove, {80, 5}, Qt::LeftButton);  // still out
    SendMouse(canvas, QEvent::MouseMove, {20, 5}, Qt::LeftButton);  // back in
    SendMouse(canvas, QEvent::MouseMove, {20, 45}, Qt::LeftButton); // out below
    SendMouse(canvas, QEvent::MouseButtonRelease, {20, 45}, Qt::NoButton);
    // Qt's own Leave after the release adds nothing: the exit was already told.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas, &leave);
    // Crossing the edge is told before the drag of the same move: the move to 70,5 gives "exit"
    // and then "drag 70,5", while the one to 80,5 gives a drag alone.
    EXPECT_EQ(canvas->trace, (QStringList{"down", "exit", "drag 70,5", "drag 80,5", "enter", "drag 20,5", "exit",
                                          "drag 20,45", "up"}));
}

TEST(CanvasPress, AnUnclaimedPressGetsNoDragAndNoExit)
{
    QWidget window;
    auto *canvas = new TraceCanvas(&window);
    canvas->claim = false;
    canvas->setGeometry(0, 0, 50, 40);
    window.show();
    SendMouse(canvas, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    SendMouse(canvas, QEvent::MouseMove, {70, 5}, Qt::LeftButton);
    SendMouse(canvas, QEvent::MouseButtonRelease, {70, 5}, Qt::NoButton);
    // Not even the release is reported: an unclaimed press ends with its "down".
    EXPECT_EQ(canvas->trace, QStringList{"down"});
}

TEST(CanvasBackdrop, TheBackdropIsDrawnUnderThePaint)
{
    TraceCanvas canvas;
    canvas.resize(30, 20);
    // Smaller than the canvas of 30 by 20, so one point can lie on the backdrop alone, one where
    // Paint covers it and one below its 15 rows.
    QImage backdrop(15, 15, QImage::Format_ARGB32);
    backdrop.fill(Qt::blue);
    canvas.SetBackdrop(backdrop);
    const QImage image = canvas.Render();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(12, 2), QColor(Qt::red)); // Paint covers the backdrop
    EXPECT_EQ(image.pixelColor(2, 17).alpha(), 0);       // outside the picture: nothing
    // An empty image takes the backdrop away again.
    canvas.SetBackdrop({});
    EXPECT_EQ(canvas.Render().pixelColor(2, 2).alpha(), 0);
}

TEST(GraphicsTransparency, AppliesToEverythingDrawnAndToClippedViews)
{
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        Graphics g(&image);
        // Transparency is in percent, with 0 as opaque: 80 leaves a fifth of the colour.
        g.SetTransparency(80);
        g.SetDrawingColor(Qt::black);
        g.FillRect(0, 0, 5, 5);
        {
            // The view takes on the transparency set before it was made. Its fill of 20 by 20 is
            // cut to the 5 by 5 clip, so column 16 stays white.
            auto clipped = g.Clip(10, 0, 5, 5);
            EXPECT_DOUBLE_EQ(clipped->Transparency(), 80);
            clipped->FillRect(0, 0, 20, 20);
        }
        // Drawn after the clipped view is gone and outside its area, so it also shows that the
        // clip no longer applies.
        g.SetTransparency(0);
        g.FillRect(0, 6, 2, 2);
    }
    // 20 % black over white: 255 * 0.8 = 204, give or take Qt's rounding of the opacity.
    EXPECT_NEAR(image.pixelColor(2, 2).red(), 204, 1);
    EXPECT_NEAR(image.pixelColor(12, 2).red(), 204, 1);
    EXPECT_EQ(image.pixelColor(16, 2), QColor(Qt::white)); // outside the clip
    EXPECT_EQ(image.pixelColor(0, 6), QColor(Qt::black));
}

TEST(BevelButtonValue, CodeSetsTheValueOfAPushButtonAndClicksLeaveIt)
{
    BevelButton button(QStringLiteral("Tab"));
    button.resize(60, 20);
    button.show();
    QSignalSpy actions(&button, &BevelButton::Action);
    button.SetValue(true);
    EXPECT_TRUE(button.Value());
    // A button that is not sticky raises Action for a click but keeps its value, whether that is
    // true or false; hence two actions and no change.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(button.Value());
    button.SetValue(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(button.Value());
    EXPECT_EQ(actions.count(), 2);

    // Once sticky, a click turns the value over: on with the first, off with the second.
    button.SetSticky(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(button.Value());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(button.Value());
}

TEST(BevelButtonValue, APressHandlerCanSwallowThePress)
{
    BevelButton button;
    button.resize(60, 20);
    button.show();
    QSignalSpy actions(&button, &BevelButton::Action);
    QPoint pressedAt;
    // Returning true takes the press away from the button. The release that mouseClick sends next
    // then finds no press to complete, so no Action follows and the button is not left down.
    button.MouseDown = [&](int x, int y) {
        pressedAt = {x, y};
        return true;
    };
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    EXPECT_EQ(pressedAt, QPoint(7, 9));
    EXPECT_EQ(actions.count(), 0);
    EXPECT_FALSE(button.isDown());

    // A handler that returns false lets the press go on as if there were none.
    button.MouseDown = [](int, int) { return false; };
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(actions.count(), 1);
}

TEST(PopupWindowPlacement, CornerAtTheAnchorsBottomLeftThroughNestedContainers)
{
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    auto *outer = new QWidget(&window);
    outer->setGeometry(30, 40, 300, 200);
    auto *inner = new QWidget(outer);
    inner->setGeometry(7, 11, 200, 100);
    auto *anchor = new QWidget(inner);
    anchor->setGeometry(5, 6, 80, 20);
    window.show();
    // The comparisons are in screen coordinates, so the window should have reached its place
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto *popup = new PopupWindow(&window);
    popup->resize(100, 50);
    popup->PlaceBelow(anchor);
    // The anchor's height as y is the first row below it, so the popup touches the anchor without
    // covering it.
    const QPoint corner = anchor->mapToGlobal(QPoint(0, anchor->height()));
    EXPECT_EQ(popup->pos(), corner);
    // The same corner added up by hand through the containers: 42 across and 77 down from the
    // window's own corner.
    EXPECT_EQ(corner, window.mapToGlobal(QPoint(30 + 7 + 5, 40 + 11 + 6 + 20)));
    // The last argument replaces the anchor's height of 20: 19 moves the popup up by one, so with
    // the offsets it ends 3 right and 3 down.
    popup->PlaceBelow(anchor, 3, 4, 19); // one point above the bottom edge, plus offsets
    EXPECT_EQ(popup->pos(), corner + QPoint(3, 4 - 1));
    delete popup;
}

TEST(PopupWindowPlacement, KeptOnTheScreenAboveTheAnchorWhenNoRoomBelow)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget anchor;
    // The anchor ends about 20 rows above the bottom of the screen and starts 30 columns from its
    // right edge, so a popup of 100 by 80 fits neither below nor to the right.
    anchor.setGeometry(area.right() - 30, area.bottom() - 40, 60, 20);
    anchor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anchor));
    PopupWindow popup;
    popup.resize(100, 80);
    popup.PlaceBelow(&anchor);
    const QPoint anchorTop = anchor.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(popup.y(), anchorTop.y() - 80);
    // QRect's right() is the last column inside, so the popup's end, one past its own last column,
    // equals right() + 1.
    EXPECT_EQ(popup.x() + popup.width(), area.right() + 1);

    // -1 takes the anchor's own height, and false turns off the moving that keeps the popup on the
    // screen.
    popup.PlaceBelow(&anchor, 0, 0, -1, false); // as asked, wherever that is
    EXPECT_EQ(popup.pos(), anchor.mapToGlobal(QPoint(0, 20)));
}

namespace {
// Takes over the decision whether a deactivation closes the popup, and counts how often it was
// asked.
class StubbornPopup : public PopupWindow {
public:
    using PopupWindow::PopupWindow;
    bool stay = false;
    int deactivations = 0;

protected:
    void Event_Deactivate() override
    {
        ++deactivations;
        if (!stay)
            CloseSelf();
    }
};
} // namespace

TEST(PopupWindowClosing, DeactivationClosesOnceAndRaisesClosingFirst)
{
    // The popup deletes itself some time after closing. QPointer turns null then, which is how the
    // end of the test notices it.
    QPointer<StubbornPopup> popup = new StubbornPopup;
    QSignalSpy closing(popup.data(), &PopupWindow::Closing);
    bool visibleAtClosing = false;
    // Reads the popup while the signal is being delivered, which shows that Closing comes before
    // the popup is hidden.
    QObject::connect(popup.data(), &PopupWindow::Closing, [&] { visibleAtClosing = popup->isVisible(); });
    popup->Popup();
    popup->stay = true;
    popup->Deactivate();
    EXPECT_EQ(closing.count(), 0);
    EXPECT_TRUE(popup->isVisible());

    popup->stay = false;
    popup->Deactivate();
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(visibleAtClosing);
    EXPECT_TRUE(popup->IsClosing());
    // Closing it again, or the deactivation that follows a close, does nothing more.
    EXPECT_FALSE(popup->CloseSelf());
    popup->Deactivate();
    // Two and not three: once the popup is closing, Deactivate no longer reaches the hook.
    EXPECT_EQ(popup->deactivations, 2);
    EXPECT_EQ(closing.count(), 1);
    // Deletion waits for the event loop, which is why the popup could still be asked about its
    // state above.
    EXPECT_TRUE(waitUntil([&] { return popup.isNull(); }));
}

TEST(PopupWindowClosing, AWindowDeactivateEventClosesAVisiblePopup)
{
    QPointer<PopupWindow> popup = new PopupWindow;
    QSignalSpy closing(popup.data(), &PopupWindow::Closing);
    QEvent hiddenDeactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(popup.data(), &hiddenDeactivate); // not shown yet: ignored
    EXPECT_EQ(closing.count(), 0);
    popup->Popup();
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(popup.data(), &deactivate);
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(waitUntil([&] { return popup.isNull(); }));
}

TEST(PopupWindowClosing, ClosedWithItsParentItStillRaisesClosingOnce)
{
    auto *window = new QWidget;
    auto *popup = new PopupWindow(window);
    QSignalSpy closing(popup, &PopupWindow::Closing);
    window->show();
    popup->Popup();
    // Closed through QWidget's own close instead of CloseSelf, while the parent is still open;
    // Closing is raised once this way too.
    popup->close();
    EXPECT_EQ(closing.count(), 1);
    // The parent owns the popup, so this also removes it if its own deletion has not happened yet.
    delete window;
}

TEST(PicturesShipped, WarningDefaultAndFlashPicturesExist)
{
    EXPECT_EQ(Pictures::Named(QStringLiteral("Bullet_Warning")).size(), QSize(16, 16));
    EXPECT_EQ(Pictures::Named(QStringLiteral("Default")).size(), QSize(14, 14));
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(Pictures::Named(QStringLiteral("Flash_%1").arg(n)).size(),
                  QSize(Pictures::flashPictureWidth, Pictures::flashPictureHeight))
            << n;
    EXPECT_FALSE(Pictures::Exists(QStringLiteral("Flash_16")));
}

TEST(PicturesShipped, FlashPicturesShowTheirStepsFromTheMask)
{
    // Each row: pattern, mask.
    const std::pair<int, int> cases[] = {{0, 0xFF}, {1, 0xF0}, {6, 0x80}, {9, 0x7F}, {15, 0x0A}};
    for (auto [pattern, mask] : cases) {
        const QImage picture = Pictures::Named(QStringLiteral("Flash_%1").arg(pattern));
        for (int step = 0; step < 8; ++step) {
            // The highest bit is the first step: 0xF0 lights steps 0 to 3, and 0x0A lights steps 4
            // and 6.
            const bool on = (mask << step) & 0x80;
            const int x = 1 + step * Pictures::flashStepWidth;
            EXPECT_EQ(picture.pixelColor(x, 2).alpha() == 255, on) << pattern << " step " << step;
            // Near the bottom the picture is opaque at a step whether it is on or off; the mask
            // shows just in the upper part.
            EXPECT_EQ(picture.pixelColor(x, Pictures::flashPictureHeight - 2).alpha(), 255) << pattern << " step " << step;
        }
    }
}

TEST(ScriptedUiPopups, RecordsPositionsEntriesAndIcons)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    // One answer for two menus: the first takes it and returns 1, the second finds the queue empty
    // and returns -1.
    ui.popupAnswers.enqueue(1);
    const int chosen = Ui::Current().PopupMenuEntries({{"A", true, false, {}}, {"B", false, true, icon}}, {12, 34});
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(Ui::Current().PopupMenu({"x", "-", "y"}, {5, 6}), -1);
    // An exact count, so the recorder must hold no popups from before. Asserted, as the lines
    // below index into the list.
    ASSERT_EQ(ui.popups.size(), 2);
    EXPECT_EQ(ui.popups[0].position, QPoint(12, 34));
    ASSERT_EQ(ui.popups[0].entries.size(), 2);
    EXPECT_FALSE(ui.popups[0].entries[1].enabled);
    EXPECT_TRUE(ui.popups[0].entries[1].checked);
    EXPECT_EQ(ui.popups[0].entries[1].icon.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(ui.popups[1].position, QPoint(5, 6));
    // A separator is kept as an entry of its own with the text "-", so it counts in the positions.
    EXPECT_EQ(ui.popups[1].entries[1].text, QStringLiteral("-"));
    EXPECT_EQ(ui.CountOf(QStringLiteral("popup")), 2);
}

TEST(GraphicsLines, ALineFromAPointToItselfCoversThatPixel)
{
    QImage image(6, 6, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        Graphics g(&image);
        g.SetDrawingColor(Qt::black);
        // Start and end are the same point. The neighbours to the right and below must stay white,
        // so the line is no more than that pixel there.
        g.DrawLine(2, 3, 2, 3);
    }
    EXPECT_EQ(image.pixelColor(2, 3), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(2, 4), QColor(Qt::white));
}

TEST(CanvasFocus, AHiddenCanvasThatTakesTabsLetsTheFocusGo)
{
    QWidget window;
    auto *canvas = new TraceCanvas(&window);
    canvas->setFocusPolicy(Qt::StrongFocus);
    // A canvas that keeps the Tab key for itself must still give up the focus when it is hidden.
    canvas->SetAcceptTabs(true);
    auto *other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->move(0, 50);
    window.show();
    window.activateWindow();
    // hasFocus is true just in the active window, so both focus checks below depend on this wait.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }, 2000));
    canvas->setFocus();
    ASSERT_TRUE(canvas->hasFocus());
    canvas->hide();
    EXPECT_TRUE(other->hasFocus());
}
