/*
 * Renders a real SuperListBox to images and checks single pixels, to prove where section shading,
 * buttons, badges and the hover highlight are drawn, then sends mouse events to prove which
 * signals they raise. DecorationsTest owns the list, and a test there must call Show before using
 * it; HoverColumnTest does so in SetUp and adds rows and a painter that follows the list's hover
 * state. Two coordinate systems meet here: the mouse helpers and RowY work from the control's
 * corner, while rendered images start at the viewport's corner.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "ScriptedUi.h"
#include "TestOutput.h"
#include "controls/SuperListBox.h"

namespace {

// Opaque, clearly different colours let the pixel checks demand an exact match. Shade is the grey
// expected behind section rows, and White is the bare list background.
const QColor Red(255, 0, 0);
const QColor Yellow(255, 255, 0);
const QColor Green(0, 160, 0);
const QColor Blue(0, 0, 255);
const QColor White(255, 255, 255);
const QColor Shade(0xEE, 0xEE, 0xEE);
const QColor RunButton(128, 128, 255);
const QColor RunButtonPressed(0, 0, 128);

// Returns a new shared picture on each call, so two calls with the same arguments look alike but
// are different objects. The badge identity test depends on that.
SuperListBox::Picture Solid(int width, int height, const QColor &colour)
{
    auto picture = std::make_shared<QImage>(width, height, QImage::Format_ARGB32_Premultiplied);
    picture->fill(colour);
    return picture;
}

// Draws the list's rows as they show on screen and keeps the picture beside the build.
QImage Render(SuperListBox &list, const QString &name)
{
    // Grabbing the viewport paints it at once, so painter callbacks have run by the time this
    // returns. Pixel (0, 0) is the top left of row 0 when the list is unscrolled and has no
    // heading.
    const QImage image = list.viewport()->grab().toImage();
    const QString folder = TestOutputFolder(QStringLiteral("test-renders"));
    // The checks read the grabbed image, not the saved one, so a failed save is reported without
    // spoiling the pixel results. Two renders with the same name would overwrite each other's
    // picture.
    EXPECT_TRUE(image.save(folder + "/" + name + ".png"));
    return image;
}

bool IsColour(const QImage &image, int x, int y, const QColor &colour)
{
    // rgb() gives an opaque value on both sides, so alpha never affects the comparison.
    return image.pixelColor(x, y).rgb() == colour.rgb();
}

bool IsInk(const QColor &c)
{
    // Lightness runs from 0 to 255 and is the mean of the strongest and weakest channel. The
    // section shade, at 238, is therefore not ink, but pure red or blue, at 127, would be, so ink
    // is counted in rows without coloured pictures.
    return c.lightness() < 160;
}

// Dark pixels of a row band, and the first column that has one.
int InkIn(const QImage &image, int top, int height, int left, int right)
{
    // The bottom and right limits are exclusive, so neighbouring bands such as 0 to 20 and 20 to
    // 40 share no pixel.
    int ink = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < right; ++x)
            ink += IsInk(image.pixelColor(x, y)) ? 1 : 0;
    return ink;
}

int FirstInkColumn(const QImage &image, int top, int height, int right)
{
    // Columns form the outer loop, so the first hit is the leftmost dark pixel whatever its height
    // in the band. The result is -1 when the band has none.
    for (int x = 0; x < right; ++x)
        for (int y = top; y < top + height; ++y)
            if (IsInk(image.pixelColor(x, y)))
                return x;
    return -1;
}

class DecorationsTest : public testing::Test {
protected:
    void Show(int width, int height)
    {
        list = std::make_unique<SuperListBox>();
        list->resize(width, height);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }

    // Mouse events in control coordinates, as the list's handlers see them.
    QPoint V(int x, int y) const { return QPoint(x, y) - list->viewport()->geometry().topLeft(); }
    // Events go to the viewport, so V first takes off the viewport's offset within the control.
    // Passing viewport coordinates here would shift the point by that offset.
    void Move(int x, int y) { QTest::mouseMove(list->viewport(), V(x, y)); }
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(list->viewport(), b, {}, V(x, y)); }
    void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(list->viewport(), b, {}, V(x, y));
    }
    void Leave()
    {
        // sendEvent delivers at once and does not take ownership, so an event on the stack will
        // do. It goes to the list itself, unlike the mouse events, which go to the viewport.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(list.get(), &leave);
    }
    // The control's y of the middle of a row.
    int RowY(int row) const
    {
        // Holds for a list scrolled to the top. With rows 20 high, row 1 gives the viewport's top
        // plus 20 plus 10.
        return list->viewport()->geometry().top() + row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2;
    }

    // Null until Show has run.
    std::unique_ptr<SuperListBox> list;
};

// Covers three kinds of row: a titled section, a bare "-" used as a spacer, and an item. Both
// section kinds still get the icon callback but skip the text callback.
TEST_F(DecorationsTest, SectionRowsAreShadedBoldAndSkipTheUsersTextPaint)
{
    Show(300, 120);
    list->SetColumnCount(2);
    list->SetColumnWidths("150,*");
    list->SetDefaultRowHeight(20);
    list->AddRow(QStringList{"-Status", "Live"});
    list->AddRow(QStringList{"-", "Live"});
    list->AddRow(QStringList{"Status", "Live"});
    QList<QPoint> iconCells, textCells;
    // Points hold (row, column), so x is the row here and not a screen position.
    list->CellIconPaint = [&](platform::Graphics &, int row, int column, int &, int) { iconCells.append({row, column}); };
    list->CellTextPaint = [&](platform::Graphics &, int row, int column, int, int, bool drag) {
        EXPECT_FALSE(drag);
        textCells.append({row, column});
        return false;
    };
    const QImage image = Render(*list, "superlistbox-sections");

    // The samples at y 1 and y 18 sit near the top and bottom of the 20-pixel band, and x 140 is
    // inside column 0 but clear of its text.
    EXPECT_TRUE(IsColour(image, 140, 1, Shade));
    EXPECT_TRUE(IsColour(image, 290, 18, Shade)); // every column of the row
    EXPECT_TRUE(IsColour(image, 140, 21, White)); // a bare "-" is not shaded
    EXPECT_TRUE(IsColour(image, 140, 41, White));
    for (int column : {0, 1})
        for (int row : {0, 1, 2})
            EXPECT_TRUE(iconCells.contains(QPoint(row, column)));
    // This comparison is ordered and exact, so it also proves that a single paint pass took place;
    // a second one would append the same cells again.
    EXPECT_EQ(textCells, (QList<QPoint>{{2, 0}, {2, 1}}));
    // "Status" without its dash in bold carries more ink than the plain "Status" of row 2.
    EXPECT_GT(InkIn(image, 0, 20, 0, 150), InkIn(image, 40, 20, 0, 150));
    // Bold applies to the whole section row, so the same "Live" is heavier in column 1 as well.
    EXPECT_GT(InkIn(image, 0, 20, 150, 300), InkIn(image, 40, 20, 150, 300));
    EXPECT_EQ(InkIn(image, 20, 20, 0, 150), 0); // the spacer draws an empty text

    // A click on either kind of section row is consumed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(60, 10));
    // These points are already in viewport coordinates: with 20-pixel rows, y 10 is the middle of
    // row 0 and y 30 the middle of row 1.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(list->selectedRow(), -1);
}

TEST_F(DecorationsTest, OwnersBackgroundPaintWins)
{
    Show(300, 120);
    list->AddRow("-Status");
    list->CellBackgroundPaint = [](platform::Graphics &g, int row, int) {
        // False leaves the cell to the list's own background; true for row 0 keeps the section
        // shade from being painted over the blue.
        if (row != 0)
            return false;
        g.SetDrawingColor(Blue);
        g.FillRect(0, 0, g.Width(), g.Height());
        return true;
    };
    const QImage image = Render(*list, "superlistbox-owner-background");
    EXPECT_TRUE(IsColour(image, 250, 2, Blue));
}

// Checks the layout from the right edge. In a 200-wide column the button starts at 200 - 2 - 16 =
// 182, the first badge at 182 - 2 - 10 = 170 and the second at 170 - 2 - 10 = 158. Pictures are
// centred in the 20-pixel row, giving y 2 for height 16 and y 5 for height 10.
TEST_F(DecorationsTest, ButtonAndBadgesStandAgainstEachCellsRightEdge)
{
    Show(300, 100);
    list->SetColumnCount(2);
    list->SetColumnWidths("200,*");
    list->SetDefaultRowHeight(20);
    list->AddRow(QStringList{"", ""});
    list->AddRow(QStringList{"", ""});
    const auto a = Solid(10, 10, Green);
    const auto b = Solid(10, 10, Blue);
    list->ButtonAdd(0, Solid(16, 16, Red), Solid(16, 16, Yellow));
    list->BadgeAdd(0, a, false);
    list->BadgeAdd(0, b, false);
    list->ButtonAdd(1, Solid(16, 16, Red), Solid(16, 16, Yellow));
    list->BadgeAdd(1, a, false);
    // The flag puts the new badge at the front of the row's badges, where false appends it, so row
    // 1 shows the two in the opposite order from row 0.
    list->BadgeAdd(1, b, true);
    const QImage image = Render(*list, "superlistbox-badges");

    // The button at (182, 2), a at (170, 5), b at (158, 5): each picture's corner is exactly there.
    struct Spot {
        int x, y;
        QColor colour;
    };
    // A matching pixel whose left and upper neighbours do not match must be the picture's top left
    // corner, so a shift of one pixel in either direction fails.
    for (const Spot &s : QList<Spot>{{182, 2, Red}, {170, 5, Green}, {158, 5, Blue}}) {
        EXPECT_TRUE(IsColour(image, s.x, s.y, s.colour)) << s.x << "," << s.y;
        EXPECT_FALSE(IsColour(image, s.x - 1, s.y, s.colour)) << s.x - 1 << "," << s.y;
        EXPECT_FALSE(IsColour(image, s.x, s.y - 1, s.colour)) << s.x << "," << s.y - 1;
    }
    // Their far corners: 16 and 10 pixels on, with the 2-pixel gaps between.
    EXPECT_TRUE(IsColour(image, 197, 17, Red));
    EXPECT_TRUE(IsColour(image, 198, 17, White));
    EXPECT_TRUE(IsColour(image, 179, 14, Green));
    EXPECT_TRUE(IsColour(image, 180, 14, White));
    EXPECT_TRUE(IsColour(image, 167, 14, Blue));
    EXPECT_TRUE(IsColour(image, 168, 14, White));
    // Added first, b is nearest the button.
    EXPECT_TRUE(IsColour(image, 170, 25, Blue));
    EXPECT_TRUE(IsColour(image, 158, 25, Green));
    // Column 1 draws them too, against its own right edge.
    const int right = list->ColumnLeft(1) + list->ColumnWidth(1);
    // Column 1 takes the remaining width, so its edge is read from the list. The offsets are 2 +
    // 16 = 18 for the button and another 2 + 10 for the first badge, 30 in all.
    EXPECT_TRUE(IsColour(image, right - 18, 2, Red));
    EXPECT_TRUE(IsColour(image, right - 30, 5, Green));
}

// A badge is recognised by its shared pointer and not by its pixels, so the equal-looking twin
// counts as a second badge, while adding the same pointer again does not.
TEST_F(DecorationsTest, BadgesAreKeptByIdentity)
{
    Show(300, 100);
    list->AddRow("Cue 1");
    const auto a = Solid(10, 10, Green);
    const auto twin = Solid(10, 10, Green);
    list->BadgeAdd(0, a, false);
    list->BadgeAdd(0, a, true);
    EXPECT_EQ(list->BadgeList(0).size(), 1);
    list->BadgeAdd(0, twin, false);
    EXPECT_EQ(list->BadgeList(0).size(), 2);
    list->BadgeRemove(0, a);
    // Fatal on purpose, because first() must not be called on an empty list.
    ASSERT_EQ(list->BadgeList(0).size(), 1);
    EXPECT_EQ(list->BadgeList(0).first(), twin);
    list->BadgeRemove(0, a); // not there: nothing changes
    EXPECT_EQ(list->BadgeList(0).size(), 1);

    // A row tag of another kind means no badges, and no button for another cell tag.
    list->SetRowTag(0, QStringLiteral("record"));
    EXPECT_TRUE(list->BadgeList(0).isEmpty());
    list->SetCellTag(0, 0, 5);
    EXPECT_EQ(list->ButtonObject(0), nullptr);
    // Rows outside the list, below or above its range, answer with null or an empty list.
    EXPECT_EQ(list->ButtonObject(-1), nullptr);
    EXPECT_TRUE(list->BadgeList(9).isEmpty());
}

TEST_F(DecorationsTest, IndentAndIconPaintMoveTheTextOfItemRowsOnly)
{
    Show(300, 100);
    list->SetDefaultRowHeight(20);
    list->AddRow("Wash");
    list->AddRow("-Wash");
    // Item and section are measured separately because the section text is drawn bold and its
    // first dark column may differ from the plain one.
    const int plainItem = FirstInkColumn(Render(*list, "superlistbox-plain"), 0, 20, 150);
    const int plainSection = FirstInkColumn(list->viewport()->grab().toImage(), 20, 20, 150);
    ASSERT_GE(plainItem, 0);

    list->Indent = true;
    // x is passed by reference: moving it on makes room for an icon and shifts where the text
    // begins.
    list->CellIconPaint = [](platform::Graphics &, int, int, int &x, int) { x += 20; };
    const QImage image = Render(*list, "superlistbox-indent");
    // The item moves by 20 from the icon callback plus 12 from Indent. The section row takes the
    // callback's 20 but not the indent.
    EXPECT_EQ(FirstInkColumn(image, 0, 20, 150), plainItem + 32);
    EXPECT_EQ(FirstInkColumn(image, 20, 20, 150), plainSection + 20);
}

// Follows one pointer through the button band: entering, pressing, crossing to the next row,
// leaving the control and pressing outside the band. The button acts on the press and never starts
// a selection.
TEST_F(DecorationsTest, RowButtonHoversInItsBandAndActsOnThePress)
{
    Show(200, 120);
    list->SetDefaultRowHeight(20);
    list->AddRow("  Front Panel");
    list->AddRow("  System Clock");
    list->ButtonAdd(0, Solid(16, 16, Red), Solid(16, 16, Yellow));
    list->ButtonAdd(1, Solid(16, 16, Red), Solid(16, 16, Yellow));
    const int buttonX = list->ColumnWidth(0) - 10; // inside the drawn picture, in the viewport
    QSignalSpy actions(list.get(), &SuperListBox::ButtonAction);
    int asked = 0;
    // Counts the question and then answers false, which lets the selection go ahead.
    list->SelectionWillChange = [&](int, int) { return ++asked, false; };

    // x 180 is the last position outside the band and 181 the first inside, so these two moves pin
    // its left edge for a 200-wide list.
    Move(180, RowY(0));
    EXPECT_TRUE(IsColour(Render(*list, "superlistbox-button-normal"), buttonX, 8, Red));
    Move(181, RowY(0));
    QImage image = Render(*list, "superlistbox-button-hover");
    EXPECT_TRUE(IsColour(image, buttonX, 8, Yellow));
    // y 28 is 8 pixels into row 1, the same height within the row as y 8 in row 0; the other
    // button must keep its normal picture.
    EXPECT_TRUE(IsColour(image, buttonX, 28, Red));

    Press(181, RowY(0));
    ASSERT_EQ(actions.size(), 1); // on the press, before any release
    EXPECT_EQ(actions.first().first().toInt(), 0);
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_EQ(asked, 0);
    Release(181, RowY(0));
    EXPECT_EQ(actions.size(), 1);

    // Into the next row's band: that button hovers and the first goes back.
    Move(185, RowY(1));
    image = Render(*list, "superlistbox-button-next");
    EXPECT_TRUE(IsColour(image, buttonX, 8, Red));
    EXPECT_TRUE(IsColour(image, buttonX, 28, Yellow));
    // Leaving the control ends the hover.
    Leave();
    EXPECT_TRUE(IsColour(Render(*list, "superlistbox-button-left"), buttonX, 28, Red));
    // Out of the band the press is an ordinary one.
    Move(60, RowY(1));
    Press(60, RowY(1));
    Release(60, RowY(1));
    EXPECT_EQ(actions.size(), 1);
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_EQ(asked, 1);
}

// The hover is set up before the removal, so a stale hover would show as a ButtonAction. Instead
// the press falls through to an ordinary selection of row 0.
TEST_F(DecorationsTest, RemovedButtonIsForgottenEvenWhileHovered)
{
    Show(200, 120);
    list->AddRow("One");
    list->ButtonAdd(0, Solid(16, 16, Red), Solid(16, 16, Yellow));
    Move(190, RowY(0));
    list->ButtonRemove(0);
    EXPECT_EQ(list->ButtonObject(0), nullptr);
    QSignalSpy actions(list.get(), &SuperListBox::ButtonAction);
    Move(191, RowY(0));
    Press(191, RowY(0));
    Release(191, RowY(0));
    EXPECT_EQ(actions.size(), 0);
    EXPECT_EQ(list->selectedRow(), 0);
}

// The hover column as the list editors use it: a run button drawn in the hovered row.
class HoverColumnTest : public DecorationsTest {
protected:
    void SetUp() override
    {
        Show(300, 200);
        for (const char *name : {"Cue 1", "Cue 2", "Cue 3", "Cue 4"})
            list->AddRow(QString::fromLatin1(name));
        // A column number of 0 or more turns the hover behaviour on for that column; -1 turns it
        // off.
        list->hoverColumn = 0;
        list->CellBackgroundPaint = [this](platform::Graphics &g, int row, int column) {
            // The painter reads the hover state at paint time, so a render after a mouse event
            // shows exactly what the list holds in hoverRow and hoverInButton.
            if (row != list->hoverRow || column != list->hoverColumn)
                return false;
            g.SetDrawingColor(list->hoverInButton ? RunButtonPressed : RunButton);
            g.FillRect(0, 0, g.Width(), g.Height());
            return true;
        };
        actions = std::make_unique<QSignalSpy>(list.get(), &SuperListBox::HoverAction);
    }

    QColor RowColour(const QImage &image, int row) const
    {
        // x 250 lies right of the short row texts and y is 2 pixels into the row, so the sample
        // hits background and not a letter.
        return image.pixelColor(250, row * list->DefaultRowHeight() + 2);
    }

    // Belongs to the derived fixture, so it is destroyed before the list it watches.
    std::unique_ptr<QSignalSpy> actions;
};

// The press sets hoverInButton and changes the colour, and the release in the same cell raises
// HoverAction with the row. The release also records its point, in control coordinates, as the
// dead zone.
TEST_F(HoverColumnTest, PressAndReleaseInTheHoveredCellRunsIt)
{
    Move(100, RowY(2));
    EXPECT_EQ(list->hoverRow, 2);
    QImage image = Render(*list, "superlistbox-hover");
    EXPECT_EQ(RowColour(image, 2), RunButton);
    EXPECT_EQ(RowColour(image, 1), White);

    Press(100, RowY(2));
    EXPECT_EQ(RowColour(Render(*list, "superlistbox-hover-pressed"), 2), RunButtonPressed);
    EXPECT_EQ(list->selectedRow(), -1); // the press belongs to the hover column
    Release(100, RowY(2));
    ASSERT_EQ(actions->size(), 1);
    EXPECT_EQ(actions->first().first().toInt(), 2);
    EXPECT_EQ(RowColour(Render(*list, "superlistbox-hover-released"), 2), RunButton);
    ASSERT_TRUE(list->hoverDeadZone.has_value());
    EXPECT_EQ(*list->hoverDeadZone, QPoint(100, RowY(2)));
}

// Between press and release the pressed row stays the hovered one even with the mouse over another
// row; only hoverInButton follows the pointer. The release acts on that flag.
TEST_F(HoverColumnTest, DraggingOutCancelsAndComingBackRestores)
{
    Move(100, RowY(1));
    Press(100, RowY(1));
    QTest::mouseMove(list->viewport(), V(100, RowY(3)));
    EXPECT_FALSE(list->hoverInButton);
    EXPECT_EQ(RowColour(Render(*list, "superlistbox-hover-dragged-out"), 1), RunButton);
    Release(100, RowY(3));
    EXPECT_EQ(actions->size(), 0);

    Move(100, RowY(1));
    Press(100, RowY(1));
    QTest::mouseMove(list->viewport(), V(100, RowY(3)));
    QTest::mouseMove(list->viewport(), V(110, RowY(1)));
    EXPECT_TRUE(list->hoverInButton);
    Release(110, RowY(1));
    EXPECT_EQ(actions->size(), 1);
}

TEST_F(HoverColumnTest, ContextualPressRaisesItsOwnActionOnly)
{
    QSignalSpy contextual(list.get(), &SuperListBox::HoverContextualAction);
    Move(100, RowY(1));
    Press(100, RowY(1), Qt::RightButton);
    ASSERT_EQ(contextual.size(), 1);
    // The arguments are the row followed by x and y in control coordinates, not viewport ones.
    EXPECT_EQ(contextual.first().at(0).toInt(), 1);
    EXPECT_EQ(contextual.first().at(1).toInt(), 100);
    EXPECT_EQ(contextual.first().at(2).toInt(), RowY(1));
    EXPECT_FALSE(list->hoverInButton);
    Release(100, RowY(1), Qt::RightButton);
    EXPECT_EQ(actions->size(), 0);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("popup"), 0);
}

TEST_F(HoverColumnTest, DeadZoneHoldsTheRowUntilTheMouseMovesAway)
{
    // One pixel inside row 2, so a small upward move crosses into row 1 while still close to the
    // release point.
    const int release = list->viewport()->geometry().top() + 2 * list->DefaultRowHeight() + 1; // top of row 2
    Move(100, release);
    Press(100, release);
    Release(100, release);
    ASSERT_EQ(actions->size(), 1);
    // Three pixels off on both axes still counts as inside the zone; four on the x axis, in the
    // next move, is outside.
    Move(103, release - 3); // row 1 now lies under the mouse, inside the dead zone
    EXPECT_EQ(list->hoverRow, 2);
    Move(104, release - 3); // out of it: the zone goes and this move is tracked
    EXPECT_EQ(list->hoverRow, 1);
    // Leaving the zone resets its point to zero; the optional keeps a value.
    EXPECT_EQ(list->hoverDeadZone->x(), 0);
}

// Without a button down, leaving clears the hovered row. With one down the row is kept, because
// the press is still pending, but hoverInButton drops so that the later release runs nothing.
TEST_F(HoverColumnTest, LeavingTheControl)
{
    Move(100, RowY(1));
    Leave();
    EXPECT_EQ(list->hoverRow, -1);
    EXPECT_EQ(RowColour(Render(*list, "superlistbox-hover-left"), 1), White);

    Move(101, RowY(1));
    Press(101, RowY(1));
    Leave();
    EXPECT_EQ(list->hoverRow, 1);
    EXPECT_FALSE(list->hoverInButton);
    // 200 pixels below the row is past the bottom of the 200-high control.
    Release(100, RowY(1) + 200);
    EXPECT_EQ(actions->size(), 0);
}

TEST_F(HoverColumnTest, OwnersMouseDownStopsEverything)
{
    int asked = 0;
    list->SelectionWillChange = [&](int, int) { return ++asked, false; };
    // Returning true claims the press before the hover column or the selection sees it.
    list->MouseDown = [](int, int) { return true; };
    Move(100, RowY(1));
    Press(100, RowY(1));
    EXPECT_FALSE(list->hoverInButton);
    Release(100, RowY(1));
    EXPECT_EQ(actions->size(), 0);

    // With the hover column off, this press would normally select row 2, so the second half proves
    // that the handler blocks ordinary selection too, before SelectionWillChange is asked.
    list->hoverColumn = -1;
    Press(100, RowY(2));
    Release(100, RowY(2));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(list->selectedRow(), -1);
}

} // namespace
