/*
 * Drives a source list with mouse, wheel and key input and checks the events it raises, its
 * selection, its rows and its pixels. The fixture builds one small list of two sections and turns
 * the list's signals into strings such as "Selected:Leaf", kept in one sequence so that order and
 * repeats can be compared. Helpers translate a row number and an x into a viewport point, at 20
 * pixels a row. The drawing tests let posted calls finish, grab the viewport and compare single
 * pixels with exact colours.
 */
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "KeepPicture.h"
#include "Pixels.h"
#include "PostedCalls.h"
#include "SourceListSupport.h"

using Item = NQSourceListItem::Ptr;

namespace {

using Pixels::Rgb;

// A shown list of width W: section S (collapsible) with items; events recorded in order.
class SourceListInput : public testing::Test {
protected:
    // Must match the width of the list, because the tests give the zones at the right-hand end as
    // W minus a distance.
    static constexpr int W = 180;

    void SetUp() override
    {
        // The tests start in Style 2; those about Style 0 switch over themselves.
        list()->Style = 2;
        list()->AppendSection(QStringLiteral("S"), true, true);
        parent = host.Add(QStringLiteral("Parent"), QStringLiteral("S"));
        // Child goes under Parent, which starts closed, so it has no row until Parent is expanded.
        host.Add(QStringLiteral("Child"), QStringLiteral("S"), 0);
        leaf = host.Add(QStringLiteral("Leaf"), QStringLiteral("S"));
        eject = host.Add(QStringLiteral("Eject"), QStringLiteral("S"));
        // This row carries both an eject button and a custom button, so the borders between the
        // two zones can be tested on it.
        eject->EjectButton(true);
        eject->Button = true;
        eject->ButtonImage = SourceListHost::Icon(16, Qt::red);
        list()->AppendSection(QStringLiteral("T"), false, true);
        other = host.Add(QStringLiteral("Other"), QStringLiteral("T"));
        // Rows: 0 S, 1 Parent, 2 Leaf, 3 Eject, 4 T, 5 Other.
        auto record = [this](const char *name) {
            // The name is captured as a pointer, which is fine for the string literals passed
            // below since they last as long as the program. An empty item is recorded as "nil"
            // instead of being dereferenced.
            return [this, name](const Item &item) {
                events << QLatin1String(name) + QLatin1Char(':') + (item ? item->Name : QStringLiteral("nil"));
            };
        };
        connect(&NQSourceList::ExpandedItem, record("Expanded"));
        connect(&NQSourceList::CollapsedItem, record("Collapsed"));
        // SelectedItem is overloaded, so the overload has to be named; the connect template below
        // could not deduce it.
        QObject::connect(list(), qOverload<NQSourceListItem::Ptr>(&NQSourceList::SelectedItem), record("Selected"));
        connect(&NQSourceList::ClickedButton, record("Button"));
        connect(&NQSourceList::ClickedEjectButton, record("Eject"));
        connect(&NQSourceList::ContextualClickedItem, record("Contextual"));
        connect(&NQSourceList::DoubleClickedItem, record("Double"));
        host.window.Show();
        list()->setFocus();
        // Focus arrives through the event loop. The key tests and the focused highlight colours
        // depend on it, so wait here.
        EXPECT_TRUE(waitUntil([this] { return list()->hasFocus(); }, 2000));
    }

    template <typename Signal, typename Slot>
    void connect(Signal signal, Slot slot)
    {
        QObject::connect(list(), signal, slot);
    }

    NQSourceList *list() const { return host.list; }
    // Mouse input goes to the viewport, key input to the list itself.
    QWidget *Surface() const { return host.list->viewport(); }
    // Counts rows from the top of the viewport, so it equals the list's row number only while
    // nothing is scrolled. The default y is the middle of the row.
    static QPoint At(int row, int x, int y = 10) { return QPoint(x, row * 20 + y); }
    void Click(int row, int x, int y = 10, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Surface(), button, {}, At(row, x, y));
    }
    QImage Shown()
    {
        // Work still waiting in the event queue could leave the picture one state behind. EXPECT
        // and not ASSERT, as ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(PostedCallsDone());
        return list()->viewport()->grab().toImage();
    }

    SourceListHost host;
    Item parent, leaf, eject, other;
    QStringList events;
};

} // namespace

TEST_F(SourceListInput, SectionTriangleZoneInStyle2HasExactBounds)
{
    // One pixel too far left, then one too low; (9, 14) below is the nearest point that hits.
    Click(0, 8, 14);
    Click(0, 9, 15);
    EXPECT_EQ(events, QStringList{});
    EXPECT_EQ(host.Rows().size(), 6) << "not toggled";
    Click(0, 9, 14);
    EXPECT_EQ(events, QStringList{QStringLiteral("Collapsed:S")});
    EXPECT_EQ(host.Rows(), (QStringList{QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("Other")}));
    // Toggling a section does not select it.
    EXPECT_EQ(list()->ListIndex(), -1);
    Click(0, 17, 6);
    EXPECT_EQ(events.last(), QStringLiteral("Expanded:S"));
}

TEST_F(SourceListInput, ItemTriangleTogglesAndTheIndentStripIsSwallowed)
{
    // x = 15 lies left of the triangle: the click raises nothing and selects nothing.
    Click(1, 15);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(list()->ListIndex(), -1);
    EXPECT_EQ(list()->LastItemClicked(), parent) << "recorded before any zone";
    // Opposite corners of the triangle's zone: (18, 6) opens and (26, 14) closes. One pixel
    // further right, x = 27 selects the row instead.
    Click(1, 18, 6);
    EXPECT_EQ(events, QStringList{QStringLiteral("Expanded:Parent")});
    EXPECT_EQ(host.Rows().mid(1, 2), (QStringList{QStringLiteral("Parent"), QStringLiteral("Child")}));
    Click(1, 26, 14);
    EXPECT_EQ(events.last(), QStringLiteral("Collapsed:Parent"));
    Click(1, 27, 14);
    EXPECT_EQ(events.last(), QStringLiteral("Selected:Parent"));
    EXPECT_EQ(list()->ListIndex(), 1);
    // A contextual click on the triangle does not toggle.
    Click(1, 20, 10, Qt::RightButton);
    EXPECT_EQ(events.last(), QStringLiteral("Contextual:Parent"));
    // The contextual click also clears the selection made just before.
    EXPECT_EQ(list()->ListIndex(), -1);
    EXPECT_EQ(host.Rows().size(), 6);
}

TEST_F(SourceListInput, EjectAndCustomButtonZonesEndExactly)
{
    // Both edges of each zone, from the inside and the outside. With W = 180 the eject button
    // takes x 160 to 174 and the custom button 139 to 153; the clicks at 154 and 159, in the gap
    // between them, select the row.
    const struct {
        int x;
        const char *event;
        bool selected;
    } clicks[] = {
        {W - 6, "Eject:Eject", false},    {W - 5, "Selected:Eject", true}, {W - 20, "Eject:Eject", false},
        {W - 27, "Button:Eject", false},  {W - 26, "Selected:Eject", true}, {W - 21, "Selected:Eject", true},
        {W - 41, "Button:Eject", false},  {W - 42, "Selected:Eject", true},
    };
    for (const auto &c : clicks) {
        // Starting from no selection shows that a click on either button leaves the row
        // unselected.
        list()->SetListIndex(-1);
        events.clear();
        Click(3, c.x);
        EXPECT_EQ(events, QStringList{QLatin1String(c.event)}) << "x = W - " << W - c.x;
        EXPECT_EQ(list()->ListIndex(), c.selected ? 3 : -1) << "x = W - " << W - c.x;
    }
    // An inactive button gives up its zone: x = 150 is inside it, yet the click now selects the
    // row.
    eject->ButtonActive = false;
    events.clear();
    Click(3, W - 30);
    EXPECT_EQ(events, QStringList{QStringLiteral("Selected:Eject")});
}

TEST_F(SourceListInput, Style0ShowHideCaptionRaisesTwiceAndAContextualClickSelectsNothing)
{
    list()->Style = 0;
    Click(0, W - 10);
    // One click raises the event twice but toggles once, as the next click in the caption expands
    // the section again.
    EXPECT_EQ(events, (QStringList{QStringLiteral("Collapsed:S"), QStringLiteral("Collapsed:S")}));
    events.clear();
    Click(0, W - 32);
    EXPECT_TRUE(events.isEmpty()) << "outside the caption";
    Click(0, W - 31);
    EXPECT_EQ(events, (QStringList{QStringLiteral("Expanded:S"), QStringLiteral("Expanded:S")}));
    events.clear();
    // SetListIndex raises none of the recorded events, so the contextual click alone accounts for
    // the list checked below.
    list()->SetListIndex(2);
    Click(2, 60, 10, Qt::RightButton);
    EXPECT_EQ(events, QStringList{QStringLiteral("Contextual:Leaf")});
    EXPECT_EQ(list()->SelCount(), 0);
    events.clear();
    QTest::mouseDClick(Surface(), Qt::LeftButton, {}, At(2, 60));
    // Only the last event is compared, since the clicks that make up a double click can raise
    // others first.
    EXPECT_EQ(events.last(), QStringLiteral("Double:Leaf"));
    // A double click ends with a release; without it Qt would still hold the button for the next test.
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(2, 60));
}

TEST_F(SourceListInput, APressWithoutAMoveBeforeItFindsItsRowAndEmptySpaceKeepsTheSelection)
{
    // The pointer left the list, so the last recorded position is gone.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list(), &leave);
    // The row has to come from the press itself: y = 2 * 20 + 10 = 50, which is row 2.
    Click(2, 60);
    EXPECT_EQ(events, QStringList{QStringLiteral("Selected:Leaf")});
    EXPECT_EQ(list()->ListIndex(), 2);
    events.clear();
    // y = 15 * 20 + 10 = 310, while the six rows end at 120.
    Click(15, 60);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(list()->ListIndex(), 2);
    // A press on a section that cannot collapse keeps it too.
    Click(4, 60);
    EXPECT_EQ(list()->ListIndex(), 2);
}

TEST_F(SourceListInput, ArrowsStepOverASectionRow)
{
    Click(3, 60);
    events.clear();
    QTest::keyClick(list(), Qt::Key_Down);
    // The first selection by program in the list's life also opens the root.
    EXPECT_EQ(events, (QStringList{QStringLiteral("Expanded:root"), QStringLiteral("Selected:Other")}));
    EXPECT_EQ(list()->ListIndex(), 5);
    QTest::keyClick(list(), Qt::Key_Up);
    // Up from 5 passes over the section in row 4 as well.
    EXPECT_EQ(list()->ListIndex(), 3);
    Click(1, 60);
    events.clear();
    // Above row 1 there is only the section row 0, so the key raises nothing and the selection
    // stays.
    QTest::keyClick(list(), Qt::Key_Up);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(list()->ListIndex(), 1);
}

TEST_F(SourceListInput, ADragReorderMovesAmongSiblingsAndRefusesTheRest)
{
    list()->EnableDragReorder = true;
    // Rows: 0 S, 1 Parent, 2 Leaf, 3 Eject, 4 T, 5 Other.
    auto drag = [&](int from, int to) {
        QTest::mousePress(Surface(), Qt::LeftButton, {}, At(from, 60));
        // The first move stays inside the starting row, 8 pixels down from the press, so the drag
        // is under way before the pointer reaches the target.
        QTest::mouseMove(Surface(), At(from, 60, 18));
        QTest::mouseMove(Surface(), At(to, 60));
        QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(to, 60));
    };
    auto names = [&] {
        QStringList result;
        // Read from the section's children, not from the rows shown; rowsMatchARebuild compares
        // those separately.
        for (const Item &child : list()->GetSection(QStringLiteral("S"))->Children)
            result << child->Name;
        return result;
    };
    auto rowsMatchARebuild = [&] {
        // Takes the rows as the drop left them, then rebuilds them from the items. A difference
        // means that the drop changed the items and the rows in different ways.
        const QStringList rows = host.Rows();
        list()->Rebuild();
        return rows == host.Rows();
    };
    // The dragged item takes the place of the one it is dropped on: going down it lands after the
    // target (1 to 3 puts Parent behind Eject), going up before it (3 to 1 puts Eject ahead of
    // Parent).
    const struct {
        int from, to;
        QStringList order;
    } moves[] = {
        {1, 3, {QStringLiteral("Leaf"), QStringLiteral("Eject"), QStringLiteral("Parent")}},
        {3, 1, {QStringLiteral("Eject"), QStringLiteral("Parent"), QStringLiteral("Leaf")}},
        {2, 1, {QStringLiteral("Leaf"), QStringLiteral("Parent"), QStringLiteral("Eject")}},
    };
    for (const auto &m : moves) {
        drag(m.from, m.to);
        EXPECT_EQ(names(), m.order) << m.from << " to " << m.to;
        EXPECT_EQ(list()->ItemBeingDragged(), nullptr);
        EXPECT_TRUE(rowsMatchARebuild());
        // Restores the starting order so that the row numbers of the next move hold; the rows need
        // a rebuild to follow it.
        list()->GetSection(QStringLiteral("S"))->Children = {parent, leaf, eject};
        list()->Rebuild();
    }
    const QStringList start{QStringLiteral("Parent"), QStringLiteral("Leaf"), QStringLiteral("Eject")};
    list()->ExpandItem(parent); // rows: 0 S, 1 Parent, 2 Child, 3 Leaf, 4 Eject, 5 T, 6 Other
    // The rows have shifted by one since Parent was opened: 3 is now Leaf, 2 is Child and 6 is
    // Other.
    const struct {
        const char *what;
        int from, to;
    } refusals[] = {{"own row", 3, 3}, {"section header", 3, 0}, {"child of a sibling", 3, 2},
                    {"other section", 3, 6}, {"below the last row", 3, 12}, {"a section row", 0, 5}};
    for (const auto &r : refusals) {
        drag(r.from, r.to);
        EXPECT_EQ(names(), start) << r.what;
        EXPECT_TRUE(rowsMatchARebuild()) << r.what;
    }
    EXPECT_NE(list()->ItemBeingDragged(), nullptr) << "a refused drop keeps the dragged node";
    list()->GetSection(QStringLiteral("S"))->AllowChildDragReordering = false;
    drag(3, 1);
    EXPECT_EQ(names(), start) << "the section forbids it";
    list()->GetSection(QStringLiteral("S"))->AllowChildDragReordering = true;
    // Parent is merely the drop target here, not the parent of Leaf, so its flag does not stop the
    // move.
    parent->AllowChildDragReordering = false;
    drag(3, 1);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Leaf"), QStringLiteral("Parent"), QStringLiteral("Eject")}))
        << "only the dragged item's section and parent decide";
}

TEST_F(SourceListInput, TheHiddenBarStillScrollsAndPointerRowsFollowTheScroll)
{
    // A list of its own, 100 pixels high: five rows fit, out of 21 with the section row.
    SourceListHost tall(W, 100);
    tall.list->AppendSection(QStringLiteral("S"), true, true);
    for (int i = 0; i < 20; ++i)
        tall.Add(QStringLiteral("Item %1").arg(i), QStringLiteral("S"));
    tall.window.Show();
    EXPECT_FALSE(tall.list->verticalScrollBar()->isVisible());
    // An angle delta of -120 is one wheel notch downwards.
    QWheelEvent wheel(QPointF(60, 50), tall.list->viewport()->mapToGlobal(QPointF(60, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tall.list->viewport(), &wheel);
    const int top = tall.list->ScrollPosition();
    // Without any scrolling, the checks on shifted rows below would prove nothing.
    ASSERT_GT(top, 0);
    Item seen;
    QObject::connect(tall.list, qOverload<NQSourceListItem::Ptr>(&NQSourceList::SelectedItem),
                     [&](const Item &item) { seen = item; });
    QTest::mouseMove(tall.list->viewport(), QPoint(60, 30));
    QTest::mouseClick(tall.list->viewport(), Qt::LeftButton, {}, QPoint(60, 30));
    ASSERT_TRUE(seen);
    // y = 30 is in the second row shown, so the item is the one at top + 1.
    EXPECT_EQ(seen, tall.list->ItemAtRowNumber(top + 1));
    EXPECT_EQ(tall.list->ListIndex(), top + 1);
    // Selecting by program brings the row into view.
    EXPECT_TRUE(tall.list->SelectRow(20));
    // Together these two say that row 20, the last, lies between the first and the last visible
    // row.
    EXPECT_LE(tall.list->ScrollPosition(), 20);
    EXPECT_GT(tall.list->ScrollPosition() + tall.list->VisibleRowCount(), 20);
    EXPECT_TRUE(tall.list->SelectRow(1));
    // Scrolls up just far enough: row 1 becomes the top row, and the view does not go on to 0.
    EXPECT_EQ(tall.list->ScrollPosition(), 1);
}

// ---------------------------------------------------------------- drawing

TEST_F(SourceListInput, HighlightGradientIsTruncatedLineByLine)
{
    list()->Style = 0;
    list()->SetListIndex(2);
    const QImage image = Shown();
    KeepPicture(image, QStringLiteral("sourcelist-highlight"));
    const int top = 2 * 20;
    // The first line of the highlight has a colour of its own; the gradient starts on the line
    // below.
    EXPECT_EQ(Rgb(image, 5, top), 0x4580C8u);
    EXPECT_EQ(QColor(image.pixel(5, top + 1)), QColor(87, 143, 211));
    EXPECT_EQ(QColor(image.pixel(5, top + 10)), QColor(59, 117, 193));
    EXPECT_EQ(QColor(image.pixel(5, top + 19)), QColor(31, 90, 175));
    EXPECT_EQ(Rgb(image, W - 1, top + 10), 0x9F9F9Fu) << "separator over the highlight";
    EXPECT_EQ(Rgb(image, 5, 390), 0xD1D7DFu) << "rows below the last get the fill";
    list()->SetListIndex(4);
    EXPECT_EQ(Rgb(Shown(), 120, 4 * 20 + 10), 0xD1D7DFu) << "a selected section row is never highlighted";
}

TEST_F(SourceListInput, BackgroundsAndHighlightsFollowActivityAndFocus)
{
    list()->Style = 0;
    list()->SetListIndex(2);
    list()->clearFocus();
    ASSERT_TRUE(waitUntil([&] { return !list()->HasFocus(); }));
    QImage image = Shown();
    EXPECT_EQ(Rgb(image, 5, 390), 0xD1D7DFu);
    EXPECT_EQ(Rgb(image, 5, 40), 0xA2B0CAu) << "not-focused highlight";
    // Showing a second window puts the list's own in the background. It has to stay alive until
    // the picture is taken.
    TestWindow front;
    front.Show();
    image = Shown();
    EXPECT_EQ(Rgb(image, 5, 390), 0xEDEDEDu) << "window in the background";
    EXPECT_EQ(Rgb(image, 5, 40), 0xA2B0CAu);
}

TEST_F(SourceListInput, BadgesTakeTheirColoursAndTheEjectCircleItsHoverBand)
{
    leaf->BadgeCount = 12;
    list()->Rebuild();
    // The width is read after the count is set, and the badge is then placed from the right,
    // ending 5 pixels before the edge.
    const int width = int(leaf->BadgeWidth());
    QImage image = Shown();
    KeepPicture(image, QStringLiteral("sourcelist-badge"));
    const int badgeLeft = W - 5 - width;
    // Three pixels in from the left end, to meet the badge's own colour and not the number.
    EXPECT_EQ(Rgb(image, badgeLeft + 3, 2 * 20 + 10), 0x99AAC5u);
    list()->SetListIndex(2);
    image = Shown();
    EXPECT_EQ(Rgb(image, badgeLeft + 3, 2 * 20 + 10), 0xFFFFFFu);
    // Where the digits fall depends on the font, so the whole badge area is searched for one pixel
    // of the exact colour.
    bool numberColour = false;
    for (int x = badgeLeft; x < W - 5; ++x)
        for (int y = 40; y < 60; ++y)
            numberColour |= Rgb(image, x, y) == 0x8296B6;
    EXPECT_TRUE(numberColour) << "focused Style 2 number";

    // Style 2 eject: a circle only while the pointer is strictly inside the band.
    const struct {
        int x;
        bool circle;
    } hovers[] = {{W - 20, false}, {W - 19, true}, {W - 8, true}, {W - 7, false}};
    // The band is narrower than the click zone: at W - 20 a click already ejects, but no circle is
    // drawn yet.
    for (const auto &h : hovers) {
        QTest::mouseMove(Surface(), At(3, h.x));
        image = Shown();
        // The sampled point lies on the circle's left side and stays the same wherever the pointer
        // is.
        EXPECT_EQ(Rgb(image, W - 20, 3 * 20 + 10) == 0x7F8285, h.circle) << "pointer at W - " << W - h.x;
    }
}

TEST_F(SourceListInput, NamesAreShortenedToTheirRoom)
{
    list()->Style = 0;
    leaf->Name = QStringLiteral("A rather long name for a navigation entry");
    list()->Rebuild();
    const QImage image = Shown();
    KeepPicture(image, QStringLiteral("sourcelist-names"));
    // Finds the last column with a dark pixel from x = 35 on, or -1 if there is none. The
    // separator at the right edge has a grey of 0x9F = 159, above the limit of 100, so it does not
    // count as ink.
    auto rightmostInk = [&](int row) {
        int right = -1;
        for (int x = 35; x < W; ++x)
            for (int y = row * 20; y < row * 20 + 20; ++y)
                if (qGray(image.pixel(x, y)) < 100)
                    right = x;
        return right;
    };
    // No badge count yet, but the room is kept: m = W - 47.
    const int m = W - 47;
    // With m = 133 the ink has to end before 168 but after 148: the name is cut to fit, yet uses
    // nearly all its room.
    EXPECT_LT(rightmostInk(2), 35 + m);
    EXPECT_GT(rightmostInk(2), 35 + m - 20);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    // A short name ends where its own text ends, so nothing is added after it. The measuring font
    // has to match the one the list draws with; the extra pixel allows for rounding.
    EXPECT_LE(rightmostInk(5), 35 + int(QFontMetricsF(font).horizontalAdvance(QStringLiteral("Other"))) + 1);
}
