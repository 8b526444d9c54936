/*
 * Checks a button that shows a list of states with their colours as a pill and opens a window to
 * edit them. The tests write propertyColors directly, show the window, and call Render before they
 * read the pill's width or click by it. They cover flashing, which states are drawn, where a click
 * leads, and how the colour window and the button end, in either order. Expected positions are
 * built from measured text widths, so they do not depend on the font at hand.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "KeepPicture.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "TestWindow.h"
#include "controls/ColorPropertyButton.h"
#include "controls/ColorPropertyWindow.h"
#include "controls/IndicatorColors.h"
#include "platform/Colors.h"
#include "platform/Graphics.h"
#include "platform/ListBox.h"

namespace {

// Counts paints, so that a test can tell a tick that repaints from one that does not.
class CountedButton : public ColorPropertyButton {
public:
    using ColorPropertyButton::ColorPropertyButton;
    int paints = 0;

protected:
    void Paint(platform::Graphics &g) override
    {
        ++paints;
        ColorPropertyButton::Paint(g);
    }
};

// The width a text takes in the default drawing font of a canvas.
double TextWidth(const QString &text, bool italic = false)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    platform::Graphics g(&image);
    g.SetItalic(italic);
    return g.TextWidth(text);
}

// Sets up eight states, all at the default marker, so a test shows just the states it gives a
// colour.
class ButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        button = new CountedButton(window.get());
        button->setGeometry(10, 10, 220, 20);
        button->propertyNames = {"On", "Off", "Mixed", "Locked", "User 1", "User 2", "User 3", "User 4"};
        // Maps a position in the list to its place in propertyColors. "On" at position 0 has
        // colour 4, and "User 1" at position 4 has colour 0. The tests write by colour place,
        // while ListIndex answers with a position.
        button->propertyIndices = {4, 5, 6, 7, 0, 1, 2, 3};
        button->propertyColors = QList<QColor>(8, IndicatorColors::DefaultMarker());
        button->offColor = platform::ColorFromValue(0x00003F);
        button->allowsDefault = true;
        // Ticks come from the tests, which call IndicatorUpdateAction themselves, so the number of
        // flash steps is exact.
        button->useInternalTimer = false;
    }
    // The count is not reset, so this ensures that the button has painted at least once since it
    // was made.
    void Paints()
    {
        button->update();
        EXPECT_TRUE(waitUntil([&] { return button->paints > 0; }));
    }
    void Click(int x) { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10)); }

    ScriptedUi &ui = ScriptedUi::Instance();
    TestWindow window{400, 200};
    CountedButton *button = nullptr;
};

} // namespace

TEST_F(ButtonTest, PatternThreeFlipsEveryTickAndSteadyValuesNeverRepaint)
{
    button->propertyColors[0] = platform::ColorFromValue(0x00FF0000); // steady
    button->propertyColors[5] = platform::ColorFromValue(0x1400FF00); // a top byte of 20 is no pattern: steady
    window.Show();
    Paints();
    ASSERT_TRUE(PostedCallsDone()); // whatever showing the window still had queued
    const int before = button->paints;
    for (int tick = 0; tick < 8; ++tick)
        button->IndicatorUpdateAction();
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(button->paints, before);
    // With no flashing state among the colours the step does not advance either.
    EXPECT_EQ(button->FlashStep(), 0);

    // The top byte holds the flash pattern and the lower three the colour.
    button->propertyColors[4] = platform::ColorFromValue(0x03FF0000); // "On", pattern 3
    QList<bool> blinks;
    for (int tick = 0; tick < 4; ++tick) {
        // Waits for the paint of one tick before the next one, because Qt may merge several
        // pending updates into a single paint.
        const int painted = button->paints;
        button->IndicatorUpdateAction();
        blinks << button->Blink(4);
        EXPECT_TRUE(waitUntil([&] { return button->paints > painted; }));
    }
    EXPECT_EQ(blinks, (QList<bool>{true, false, true, false}));
    const QImage image = button->Render();
    KeepPicture(image, QStringLiteral("color-button"));
}

TEST_F(ButtonTest, TheOwnTimerRunsFromOpenAndStopsAtClose)
{
    button->useInternalTimer = true;
    // A flashing colour is needed, since the step stays at 0 while all states are steady.
    button->propertyColors[4] = platform::ColorFromValue(0x03FF0000);
    window.Show();
    ASSERT_NE(button->Timer(), nullptr);
    EXPECT_EQ(button->Timer()->interval(), 125);
    EXPECT_TRUE(button->Timer()->isActive());
    EXPECT_TRUE(waitUntil([&] { return button->FlashStep() > 0; }, 2000)); // one real tick
    window->close();
    EXPECT_EQ(button->Timer(), nullptr);
}

TEST_F(ButtonTest, OnlyTheSetStatesAreDrawnAndClicksFindThem)
{
    button->propertyColors[5] = platform::ColorFromValue(0x00FF0000); // "Off", position 1
    button->propertyColors[0] = platform::ColorFromValue(0x0000FF00); // "User 1", position 4
    window.Show();
    const QImage image = button->Render();
    KeepPicture(image, QStringLiteral("color-button-two"));
    const int d = 14;
    // The first dot starts at 5 and is 14 wide; then come a gap of 4, the text and a gap of 12
    // before the next dot. A state thus takes its text plus 30. The width is cut to a whole number
    // after each state, which is why the sum below has nested casts.
    const int second = int(5 + d + 4 + TextWidth(QStringLiteral("Off")) + 12);
    EXPECT_EQ(button->PreferredWidth(), int(int(d + 16 + TextWidth("Off")) + d + 16 + TextWidth("User 1")) + 5);
    EXPECT_EQ(image.pixelColor(5 + 7, 10), QColor(0xFF, 0, 0));
    EXPECT_EQ(image.pixelColor(second + 7, 10), QColor(0, 0xFF, 0));
    EXPECT_EQ(image.pixelColor(button->PreferredWidth() + 2, 10).alpha(), 0); // the rest unpainted
    // Positions 2 and 3 are not drawn but hold the same origin as position 4, so a click there has
    // to answer 4 and not 2. "Off" is drawn first and has -1, like the undrawn "On" before it.
    EXPECT_EQ(button->XOrigins().mid(0, 5), (QList<int>{-1, -1, second, second, second}));

    Click(second + 3);
    ASSERT_NE(button->ColorWindow(), nullptr);
    EXPECT_EQ(button->ColorWindow()->Source()->ListIndex(), 4);
    // Closes the window so that the next click opens a fresh one at its own position.
    button->ColorWindow()->CloseSelf();
    // Three pixels before the second dot is still in the gap of 12 after "Off", which counts as
    // part of that state.
    Click(second - 3);
    ASSERT_NE(button->ColorWindow(), nullptr);
    EXPECT_EQ(button->ColorWindow()->Source()->ListIndex(), 1);
}

TEST_F(ButtonTest, AllDefaultShowsDefaultAndAClickOpensPositionZero)
{
    window.Show();
    const QImage image = button->Render();
    EXPECT_EQ(button->PreferredWidth(), int(TextWidth(QStringLiteral("Default")) + 20));
    EXPECT_EQ(image.pixelColor(button->PreferredWidth() / 2, 2), QColor(0xDD, 0xDD, 0xDD));
    Click(button->PreferredWidth() - 2);
    ASSERT_NE(button->ColorWindow(), nullptr);
    EXPECT_EQ(button->ColorWindow()->Source()->ListIndex(), 0);
}

TEST_F(ButtonTest, PressesRightOfThePillAreNotHandledAndReleasesThereOpenPositionZero)
{
    button->propertyColors[4] = platform::ColorFromValue(0x00FF0000);
    window.Show();
    button->Render();
    Click(button->PreferredWidth() + 5);
    EXPECT_FALSE(button->Highlighted());
    EXPECT_EQ(button->ColorWindow(), nullptr);

    // The press decides whether the button reacts, and the release decides which state opens. This
    // press is on the pill, so the release at 210 counts although no state lies there, and
    // position 0 is taken.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_TRUE(button->Highlighted());
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(210, 10));
    ASSERT_NE(button->ColorWindow(), nullptr);
    EXPECT_EQ(button->ColorWindow()->Source()->ListIndex(), 0);
    EXPECT_TRUE(button->Highlighted()); // stays pressed while the window is open
}

TEST_F(ButtonTest, AClickWhileOpenBringsTheWindowBackAndClosingUnpresses)
{
    button->propertyColors[4] = platform::ColorFromValue(0x00FF0000);
    button->propertyColors[5] = platform::ColorFromValue(0x000000FF);
    window.Show();
    button->Render();
    Click(8);
    QPointer<ColorPropertyWindow> popup = button->ColorWindow();
    ASSERT_FALSE(popup.isNull());
    popup->SelectProperty(3);
    // This click lands on "Off", position 1. The open window is kept along with its selection of
    // 3, so a second click does not throw away where the user was.
    Click(button->PreferredWidth() - 3);
    EXPECT_EQ(button->ColorWindow(), popup.data());
    EXPECT_EQ(popup->Source()->ListIndex(), 3);
    popup->Deactivate();
    EXPECT_FALSE(button->Highlighted());
    EXPECT_EQ(button->ColorWindow(), nullptr);
}

TEST_F(ButtonTest, ChangesComeBackInPlaceAndADefaultStateLeavesThePill)
{
    button->propertyColors[4] = platform::ColorFromValue(0x00FF0000);
    button->propertyColors[5] = platform::ColorFromValue(0x000000FF);
    window.Show();
    button->Render();
    const int before = button->PreferredWidth();
    const QList<QColor> *list = &button->propertyColors;
    QSignalSpy userChanged(button, &ColorPropertyButton::UserChanged);
    Click(8);
    ColorPropertyWindow *popup = button->ColorWindow();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup->Source(), Qt::Key_Delete); // "On" becomes the default marker
    EXPECT_EQ(userChanged.count(), 1);
    EXPECT_EQ(&button->propertyColors, list);
    EXPECT_TRUE(IndicatorColors::IsDefault(button->propertyColors[4]));
    const QImage image = button->Render();
    EXPECT_LT(button->PreferredWidth(), before);
    // The same pixel was red while "On" came first. Now that its colour is the default it is no
    // longer drawn.
    EXPECT_EQ(image.pixelColor(5 + 7, 10), QColor(0, 0, 0xFF)); // "Off" moved to the front
}

TEST_F(ButtonTest, ClosingTheButtonsWindowClosesTheColourWindowFirst)
{
    button->propertyColors[4] = platform::ColorFromValue(0x00FF0000);
    window.Show();
    button->Render();
    Click(8);
    QPointer<ColorPropertyWindow> popup = button->ColorWindow();
    ASSERT_FALSE(popup.isNull());
    QSignalSpy closing(popup.data(), &platform::PopupWindow::Closing);
    window->close();
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(button->ColorWindow(), nullptr);
    // The button lets go of the window at once, while the window object itself is deleted a little
    // later. That is why the test holds it in a QPointer and waits.
    EXPECT_TRUE(waitUntil([&] { return popup.isNull(); }));
}

TEST_F(ButtonTest, DestroyedWithItsWindowOpenNothingTouchesItsLists)
{
    button->propertyColors[4] = platform::ColorFromValue(0x00FF0000);
    window.Show();
    button->Render();
    Click(8);
    QPointer<ColorPropertyWindow> popup = button->ColorWindow();
    ASSERT_FALSE(popup.isNull());
    QSignalSpy closing(popup.data(), &platform::PopupWindow::Closing);
    // Deleting a child also takes it out of its parent, so the fixture's window does not delete it
    // again.
    delete button;
    button = nullptr;
    EXPECT_EQ(closing.count(), 1);
    // Whatever still reaches the window before it goes must not write into the dead lists.
    if (popup) {
        popup->IndicatorUpdate(0, true);
        QTest::keyClick(popup->Source(), 'r');
        popup->Deactivate();
    }
    EXPECT_TRUE(waitUntil([&] { return popup.isNull(); }));
}
