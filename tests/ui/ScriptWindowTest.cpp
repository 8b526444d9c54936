/*
 * Drives the script editor window and the button that opens it with simulated keys, clicks and
 * window events, and checks which text comes back and when. The window tests hang an editor under
 * a nested anchor and log what it reports in a Host; the button tests let the button open its own
 * editor and count UserChanged. A closed editor is deleted later, from the event loop, so tests
 * watch it through a QPointer and wait for null. The button's clickable width comes from its last
 * painting, so tests draw it before they click.
 */
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "TestOutput.h"
#include "WaitUntil.h"
#include "controls/KelscriptDisplay.h"
#include "controls/QVScriptButton.h"
#include "controls/QVScriptWindow.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextArea.h"
#include "platform/Graphics.h"

namespace {

// What a host of the editor sees.
struct Host {
    QStringList events; // "change:<text>", "closing", "test:<text>"
    // The answer TestScript gives; the editor asks for it on activation too, with an empty text.
    bool canTest = false;

    // The lambdas capture this Host and no receiver object ends the connections early, so the Host
    // must outlive the window. TearDown sees to that by deleting the tracked window before the
    // fixture's members go.
    void Attach(RuleScriptEditor *window)
    {
        QObject::connect(window, &RuleScriptEditor::Closing, [this](RuleScriptEditor *) { events.append("closing"); });
        QObject::connect(window, &RuleScriptEditor::ChangeScript,
                         [this](RuleScriptEditor *, const QString &text) { events.append("change:" + text); });
        window->TestScript = [this](RuleScriptEditor *, const QString &text) {
            events.append("test:" + text);
            return canTest;
        };
    }
};

class ScriptWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        top.setGeometry(100, 100, 600, 400);
        // The anchor inside two nested containers.
        outer = new QWidget(&top);
        outer->setGeometry(30, 40, 400, 300);
        inner = new QWidget(outer);
        inner->setGeometry(10, 20, 300, 200);
        anchor = new QWidget(inner);
        anchor->setGeometry(5, 6, 120, 22);
        top.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    }
    void TearDown() override
    {
        // Null when the window has already deleted itself, as it does after closing.
        if (window)
            delete window.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Passes a width of 999 that the editor is expected to ignore. A negative height stands for
    // the anchor's own height, while 0 is taken literally.
    QVScriptWindow *Open(const QString &script, bool showTest = true, int dx = 0, int dy = 0, int height = -1)
    {
        window = new QVScriptWindow(anchor, script, showTest, dx, dy, 999, height);
        host.Attach(window);
        return window;
    }
    // Sends the event straight to the window, so the test does not depend on the desktop giving it
    // the focus.
    void Activate()
    {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window, &activate);
    }

    QWidget top;
    QWidget *outer = nullptr;
    QWidget *inner = nullptr;
    QWidget *anchor = nullptr;
    QPointer<QVScriptWindow> window;
    Host host;
};

TEST_F(ScriptWindowTest, ItHangsUnderTheAnchorThroughNestedContainers)
{
    const QPoint origin = top.mapToGlobal(QPoint(0, 0));
    struct Case {
        int dx, dy, height;
        QPoint expected; // relative to the top window's content
    };
    // The anchor's corner lies 30 + 10 + 5 = 45 across and 40 + 20 + 6 = 66 down. A height of -1
    // or -7 uses the anchor's 22, so the top is 66 + 22 - 1 = 87, overlapping the anchor by one
    // pixel; height 0 gives 65. The last case adds its offsets: 45 + 4 = 49 and 66 + 10 + 30 - 1 =
    // 105.
    for (const Case &c : {Case{0, 0, -1, {45, 66 + 22 - 1}}, Case{0, 0, -7, {45, 66 + 22 - 1}},
                          Case{0, 0, 0, {45, 66 - 1}}, Case{4, 10, 30, {49, 66 + 10 + 30 - 1}}}) {
        QVScriptWindow *w = Open("Go", true, c.dx, c.dy, c.height);
        EXPECT_EQ(w->pos(), origin + c.expected) << c.dx << " " << c.dy << " " << c.height;
        EXPECT_EQ(w->size(), QSize(400, 174)) << "the width argument changes nothing";
        delete w;
    }
    QVScriptWindow *w = Open("Go");
    w->show();
    w->resize(100, 50);
    EXPECT_EQ(w->size(), QSize(400, 174)) << "never smaller";
    w->resize(600, 300);
    // The layout is read once posted calls have run. At 600 wide a margin of 12 on both sides
    // leaves 576 for the text, and OK ends at 508 + 80 = 588. The text area ends at 12 + 223 = 235
    // and the display starts at 234, so they share one row of pixels.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(w->ScriptTextArea()->geometry(), QRect(12, 12, 576, 223));
    EXPECT_EQ(w->OKButton()->geometry(), QRect(508, 267, 80, 20));
    EXPECT_EQ(w->TestButton()->geometry(), QRect(12, 267, 80, 20));
    EXPECT_EQ(w->ScriptDisplay()->geometry(), QRect(12, 234, 576, 22));
}

TEST_F(ScriptWindowTest, TabReturnAndKeypadEnter)
{
    QVScriptWindow *w = Open("Go");
    w->Show();
    SuperTextArea *area = w->ScriptTextArea();
    area->setFocus();
    // Tab goes into the text instead of moving the focus. The caret starts before "Go", so the tab
    // lands in front of it.
    QTest::keyClick(area, Qt::Key_Tab);
    EXPECT_EQ(area->Text(), "\tGo");
    EXPECT_TRUE(window);
    QTest::keyClick(area, Qt::Key_Return);
    EXPECT_EQ(area->Text(), "\t\nGo") << "Return starts a new line";
    EXPECT_EQ(w->ScriptDisplay()->lineNumber(), 2);
    EXPECT_EQ(w->ScriptDisplay()->codeString(), "Go");
    EXPECT_FALSE(host.events.contains("closing"));
    // The keypad's Enter confirms where Return does not: the text is handed over first, then the
    // closing is reported.
    QTest::keyClick(area, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(host.events.filter("change:").size(), 1);
    EXPECT_EQ(host.events.filter("change:").value(0), "change:\t\nGo");
    EXPECT_EQ(host.events.last(), "closing");
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); })) << "the window goes";
}

TEST_F(ScriptWindowTest, EscapeAndCancelOnlyClose)
{
    QVScriptWindow *w = Open("Go");
    w->Show();
    QTest::keyClicks(w->ScriptTextArea(), "X");
    // The typed X is dropped: no change event comes before the closing.
    QTest::keyClick(w->ScriptTextArea(), Qt::Key_Escape);
    EXPECT_EQ(host.events, QStringList{"closing"});
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));

    host.events.clear();
    w = Open("Go");
    w->Show();
    w->CancelButton()->click();
    // Deactivation would normally confirm the text, but an editor that is already closing must
    // stay quiet. The pointer can still be used because the deletion waits for the event loop.
    w->Deactivate();
    EXPECT_EQ(host.events, QStringList{"closing"}) << "nothing after Cancel";
}

TEST_F(ScriptWindowTest, DeactivationConfirmsOnceAndNothingFollowsOK)
{
    QVScriptWindow *w = Open("Go");
    w->Show();
    // Losing activation counts as OK. The second call stands for a repeated event and must not
    // hand the text back again.
    w->Deactivate();
    w->Deactivate();
    EXPECT_EQ(host.events, (QStringList{"change:Go", "closing"})) << "an unchanged text is handed back too";

    host.events.clear();
    w = Open("Go");
    w->Show();
    w->OKButton()->click();
    w->Deactivate();
    w->CancelButton()->click();
    EXPECT_EQ(host.events, (QStringList{"change:Go", "closing"}));
}

TEST_F(ScriptWindowTest, TestFollowsTheTextAndTheHostsAnswer)
{
    QVScriptWindow *w = Open("");
    EXPECT_FALSE(w->TestButton()->isEnabled()) << "an empty script";
    host.canTest = true;
    // Activation asks the host with an empty text, and the answer alone sets the Test button, even
    // over an empty script.
    Activate();
    EXPECT_TRUE(w->TestButton()->isEnabled()) << "the host can test";
    EXPECT_EQ(host.events, QStringList{"test:"});
    w->TestButton()->click();
    EXPECT_EQ(host.events.last(), "test:") << "pressed with the empty text";

    host.canTest = false;
    Activate();
    EXPECT_FALSE(w->TestButton()->isEnabled());
    // The host still answers false here, yet the button comes on: its answer counts at activation,
    // and an edit afterwards overrides it with whether there is text.
    w->ScriptTextArea()->SetText("Go");
    EXPECT_TRUE(w->TestButton()->isEnabled()) << "a text change looks at the text only";
    w->TestButton()->click();
    EXPECT_EQ(host.events.last(), "test:Go");
    EXPECT_TRUE(window) << "Test leaves the window open";

    // showTest false hides the button but keeps its state.
    QVScriptWindow *hidden = Open("Go", false);
    hidden->show();
    EXPECT_FALSE(hidden->TestButton()->isVisible());
    EXPECT_TRUE(hidden->TestButton()->isEnabled());
    delete hidden;
}

TEST_F(ScriptWindowTest, TheProgramsScriptEditorIsThisWindow)
{
    RuleScriptEditor::Placement placement;
    placement.anchor = anchor;
    placement.script = "Go";
    RuleScriptEditor *made = RuleScriptEditor::Make(placement);
    // Make returns the base type, so the cast shows which class the program really gets. The
    // caller deletes the result.
    EXPECT_NE(qobject_cast<QVScriptWindow *>(made), nullptr);
    delete made;
}

// The script button.
class ScriptButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        top.setGeometry(100, 100, 500, 300);
        button = new QVScriptButton(&top);
        button->setGeometry(20, 30, 300, 22);
        top.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
        QObject::connect(button, &QVScriptButton::UserChanged, [this] { ++changes; });
    }
    void TearDown() override
    {
        // The scripted modifiers live in a shared instance and would otherwise carry the Option
        // key into the next test.
        ScriptedUi::Instance().modifiers = Qt::NoModifier;
        // Deleting null does nothing, which covers the test that destroys the button itself.
        delete button.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Renders the button, saves the picture and returns it as read back from the file. RGB32 drops
    // the alpha channel, so checks for transparent pixels call Render directly.
    QImage Draw(const char *name)
    {
        const QString folder = TestOutputFolder(QStringLiteral("script-button"));
        const QString file = folder + "/" + name + ".png";
        EXPECT_TRUE(button->Render().save(file));
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }
    void Click(int x) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(x, 10)); }

    QWidget top;
    QPointer<QVScriptButton> button;
    int changes = 0;
};

TEST(ScriptButtonColours, TheTable)
{
    struct Case {
        bool enabled, pressed, empty;
        QRgb fill, frame, text;
    };
    // Disabled ignores the other two flags. Pressing an empty box gives it the fill and frame of
    // an idle filled one, but its text stays pale. An enabled frame is the fill at 70 percent: 217
    // becomes 152 and 255 becomes 179.
    const Case cases[] = {
        {true, false, false, qRgb(217, 255, 217), qRgb(152, 179, 152), qRgb(0, 51, 0)},
        {true, true, false, qRgb(102, 255, 102), qRgb(71, 179, 71), qRgb(0, 51, 0)},
        {true, false, true, qRgb(245, 255, 245), qRgb(172, 179, 172), qRgb(152, 179, 152)},
        {true, true, true, qRgb(217, 255, 217), qRgb(152, 179, 152), qRgb(152, 179, 152)},
        {false, false, false, qRgb(230, 230, 230), qRgb(204, 204, 204), qRgb(179, 179, 179)},
        {false, true, true, qRgb(230, 230, 230), qRgb(204, 204, 204), qRgb(179, 179, 179)},
    };
    for (const Case &c : cases) {
        const auto colours = QVScriptButton::ColoursFor(c.enabled, c.pressed, c.empty);
        EXPECT_EQ(colours.fill.rgb(), c.fill) << c.enabled << c.pressed << c.empty;
        EXPECT_EQ(colours.frame.rgb(), c.frame) << c.enabled << c.pressed << c.empty;
        EXPECT_EQ(colours.text.rgb(), c.text) << c.enabled << c.pressed << c.empty;
    }
}

TEST(ScriptButtonTruncate, ShortensWithAnEllipsis)
{
    QImage image(10, 10, QImage::Format_RGB32);
    platform::Graphics g(&image);
    g.SetTextFont("Geneva");
    g.SetTextSize(12);
    const QString text = "Channel 1 At 50";
    const int64_t full = int64_t(g.TextWidth(text));
    // The cast drops any fraction of the width, so the limits used are one above, which surely
    // holds the text, and one below, which surely does not.
    EXPECT_EQ(QVScriptButton::Truncate(g, text, full + 1), text);
    const QString cut = QVScriptButton::Truncate(g, text, full - 1);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
    EXPECT_LE(g.TextWidth(cut), full - 1);
    // The longest beginning that fits, and never all but the last character.
    const QString kept = cut.chopped(1);
    EXPECT_TRUE(text.startsWith(kept));
    // The ellipsis replaces at least two characters: of these 15, at most 13 are kept. The next
    // check adds one character more and must overflow, which shows that no longer beginning was
    // passed over.
    EXPECT_LE(kept.size(), text.size() - 2);
    EXPECT_GT(g.TextWidth(text.left(kept.size() + 1) + QChar(0x2026)), full - 1);
    EXPECT_EQ(QVScriptButton::Truncate(g, text, 1), QString(QChar(0x2026))) << "too small even for the ellipsis";
    EXPECT_EQ(QVScriptButton::Truncate(g, "W", 1), QString(QChar(0x2026)));
}

TEST_F(ScriptButtonTest, TheBoxAndItsText)
{
    QImage image = Draw("empty");
    // A point near the left edge at half height, where the fill shows without text over it. The
    // mask leaves only the colour to compare.
    EXPECT_EQ(image.pixel(2, 11) & 0xFFFFFF, qRgb(245, 255, 245) & 0xFFFFFFu) << "a pale box for None";
    const int64_t noneWidth = button->PreferredWidth();
    EXPECT_LT(noneWidth, 300);

    button->script("  Go  \n\n  Cue 5\n");
    image = Draw("two-lines");
    EXPECT_EQ(image.pixel(2, 11) & 0xFFFFFF, qRgb(217, 255, 217) & 0xFFFFFFu);
    EXPECT_GT(button->PreferredWidth(), noneWidth);
    EXPECT_EQ(qAlpha(button->Render().pixel(int(button->PreferredWidth()) + 2, 11)), 0) << "right of the box is left alone";
    EXPECT_EQ(qAlpha(button->Render().pixel(0, 0)), 0) << "and so are the rounded corners";

    button->script("\n \n");
    Draw("blank-lines");
    EXPECT_EQ(button->PreferredWidth(), 20) << "blank lines are not empty: an empty box";

    // Far wider than the control, so the box stops at the button's own 300.
    button->script(QString("Channel 1 > 512 At 50 ").repeated(10));
    Draw("too-wide");
    EXPECT_EQ(button->PreferredWidth(), 300);
    button->setEnabled(false);
    image = Draw("disabled");
    EXPECT_EQ(image.pixel(2, 11) & 0xFFFFFF, qRgb(230, 230, 230) & 0xFFFFFFu);
}

TEST_F(ScriptButtonTest, AClickOpensTheEditorAndTheConfirmedTextBecomesTheScript)
{
    button->script("Go");
    Draw("before-click");
    Click(5);
    QVScriptWindow *editor = button->ScriptWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(button->Highlighted()) << "drawn pressed while the editor is open";
    // The button is the editor's anchor with no offset, so the same overlap applies: 22 - 1 = 21
    // below its top.
    EXPECT_EQ(editor->pos(), button->mapToGlobal(QPoint(0, 21)));
    Click(5);
    EXPECT_EQ(button->ScriptWindow(), editor) << "no second editor";
    editor->ScriptTextArea()->SetText("Cue 5");
    // Script, count, highlight and editor pointer are all settled before click() returns, so the
    // checks need no wait.
    editor->OKButton()->click();
    EXPECT_EQ(button->script(), "Cue 5");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(button->Highlighted());
    EXPECT_EQ(button->ScriptWindow(), nullptr);

    // Unchanged still tells; Cancel tells nothing.
    Click(5);
    button->ScriptWindow()->OKButton()->click();
    EXPECT_EQ(changes, 2);
    Click(5);
    button->ScriptWindow()->CancelButton()->click();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(button->script(), "Cue 5");
    button->script("Go");
    EXPECT_EQ(changes, 2) << "setting the script raises nothing";
}

TEST_F(ScriptButtonTest, ClicksRightOfTheBoxAreNotTheButtons)
{
    {
        QVScriptButton unpainted;
        unpainted.resize(200, 22);
        unpainted.script("Go");
        QTest::mousePress(&unpainted, Qt::LeftButton, {}, QPoint(5, 10));
        EXPECT_FALSE(unpainted.Highlighted()) << "before the first paint only x 0 is the button's";
        QTest::mouseRelease(&unpainted, Qt::LeftButton, {}, QPoint(5, 10));
        QTest::mousePress(&unpainted, Qt::LeftButton, {}, QPoint(0, 10));
        EXPECT_TRUE(unpainted.Highlighted());
        // Leaving ends the press without a click, so no editor is opened for a button about to go
        // out of scope.
        QTest::mouseMove(&unpainted, QPoint(100, 40));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&unpainted, &leave);
    }
    button->script("Go");
    Draw("measured");
    const int right = int(button->PreferredWidth());
    // The right edge is inclusive: x equal to the preferred width opens the editor, one pixel
    // further does not.
    Click(right + 1);
    EXPECT_EQ(button->ScriptWindow(), nullptr);
    Click(right);
    EXPECT_NE(button->ScriptWindow(), nullptr);
}

TEST_F(ScriptButtonTest, OptionClickTestsTheScript)
{
    QStringList tested;
    button->script("Go");
    button->showTestScript = true;
    Draw("option");
    // Click sends no modifiers with its event, so the Option key has to be set here.
    ScriptedUi::Instance().modifiers = Qt::AltModifier;
    // With no TestScript handler yet, an Option click does nothing: it neither opens the editor
    // nor leaves the button pressed.
    Click(5);
    EXPECT_EQ(button->ScriptWindow(), nullptr);
    EXPECT_FALSE(button->Highlighted());
    button->TestScript = [&](const QString &s) {
        tested.append(s);
        return true;
    };
    Click(5);
    EXPECT_EQ(tested, QStringList{"Go"});

    // The editor's Test and activation reach the same handler.
    ScriptedUi::Instance().modifiers = Qt::NoModifier;
    Click(5);
    ASSERT_NE(button->ScriptWindow(), nullptr);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(button->ScriptWindow(), &activate);
    // The empty text is the question asked on activation, passed through the button to its
    // handler; the true it returns enables Test. Pressing Test then sends the editor's text.
    EXPECT_EQ(tested.last(), "");
    EXPECT_TRUE(button->ScriptWindow()->TestButton()->isEnabled());
    button->ScriptWindow()->TestButton()->click();
    EXPECT_EQ(tested.last(), "Go");
}

TEST_F(ScriptButtonTest, AReleaseAfterTheMouseLeftDoesNothing)
{
    button->script("Go");
    Draw("leave");
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(button->Highlighted());
    QTest::mouseMove(&top, QPoint(450, 250));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->Highlighted());
    // The release falls inside the box, so only the earlier leave keeps it from counting as a
    // click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(button->ScriptWindow(), nullptr);
}

TEST_F(ScriptButtonTest, AButtonDestroyedWithItsEditorOpenClosesItSilently)
{
    button->script("Go");
    Draw("destroyed");
    Click(5);
    QPointer<QVScriptWindow> editor = button->ScriptWindow();
    ASSERT_TRUE(editor);
    // Unlike a deactivation, this must not confirm the text: UserChanged stays unraised while the
    // editor goes.
    delete button.data();
    ASSERT_TRUE(waitUntil([&] { return editor.isNull(); })) << "the editor goes with its button";
    EXPECT_EQ(changes, 0);
}

} // namespace
