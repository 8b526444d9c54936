/*
 * Checks how SuperListBox selects, numbers, finds, sorts, scrolls and drags rows when some of them
 * are section rows, marked by a leading dash. The fixture shows a list and spies on two signals:
 * Change for a new selection from any source, and UserChanged for one that came from the user or
 * was forced. Tests that count signals clear the spies after setting up their starting selection,
 * because setting it from code raises Change as well. Later tests build their own lists to record
 * drags, painting, opening and edit commands.
 */
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "ScriptedUi.h"
#include "controls/SuperListBox.h"

namespace {

// The expected numbers below depend on this order: row 0 is an item above any section, rows 2 and
// 3 belong to the first section, rows 4 and 5 are a spacer and a title that together open the
// second, and row 6 is its one item.
const QStringList StatusRows = {"An item", "-Status", "  Front Panel", "  System Clock", "-", "-Diagnostics",
                                "  CPU Info"};

// A list shown offscreen and filled with the status page's kind of rows.
class SuperListBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        list = std::make_unique<SuperListBox>();
        list->resize(300, 200);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        // The spies are attached after the list is on screen, so signals raised while it opens are
        // not counted.
        changes = std::make_unique<QSignalSpy>(list.get(), &SuperListBox::Change);
        userChanges = std::make_unique<QSignalSpy>(list.get(), &SuperListBox::UserChanged);
    }

    void Fill(const QStringList &rows)
    {
        for (const QString &row : rows)
            list->AddRow(row);
    }

    QPoint RowPoint(int row, int x = 60) const
    {
        // Gives a viewport point 5 pixels into the row. Taking off the scroll position turns the
        // row number into its place on screen, so the row must be scrolled into view for a click
        // to reach it.
        return QPoint(x, list->HeadingHeight() + (row - list->ScrollPosition()) * list->DefaultRowHeight() + 5);
    }

    void Click(int row) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(row)); }

    void Key(Qt::Key key)
    {
        // The key goes to the list itself, not the viewport that gets the mouse clicks, and the
        // list is given focus first.
        list->setFocus();
        QTest::keyClick(list.get(), key);
    }

    void ResetSpies()
    {
        // Clearing drops the recorded signals but keeps the connection, so counting starts again
        // from zero.
        changes->clear();
        userChanges->clear();
    }

    // Declared before the spies, so it outlives them at teardown.
    std::unique_ptr<SuperListBox> list;
    std::unique_ptr<QSignalSpy> changes;
    std::unique_ptr<QSignalSpy> userChanges;
};

// Rows that do not exist are reported as -1 throughout, and neither an arrow key nor a selection
// from code may raise Change while there is nothing to select.
TEST_F(SuperListBoxTest, EmptyListAnswersNothingFound)
{
    int section = 0, item = 0;
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_EQ(list->FindRowByName("x"), -1);
    EXPECT_EQ(list->FindRowByNameStartsWith(""), -1);
    EXPECT_EQ(list->GetFirstRowOfSection(-1), -1);
    EXPECT_EQ(list->RowSection(0), -1);
    list->GetSectionAndItemFromRow(0, section, item);
    // A QPoint carries the pair so that one comparison checks, and prints, section and item
    // together.
    EXPECT_EQ(QPoint(section, item), QPoint(-1, -1));
    list->GetSectionedSelection(section, item);
    EXPECT_EQ(QPoint(section, item), QPoint(-1, -1));
    EXPECT_TRUE(list->SelectedRows().isEmpty());
    EXPECT_EQ(list->GetSelectedItemName(), "");
    // The windows give a new, empty list the selection 0; it selects nothing.
    list->setSelectedRow(0);
    EXPECT_EQ(list->selectedRow(), -1);
    Key(Qt::Key_Up);
    Key(Qt::Key_Down);
    EXPECT_EQ(changes->size(), 0);
}

// The list counts sections in two ways. GetFirstRowOfSection and GetSectionAndItemFromRow call the
// items above the first title section -1 and the first titled section 0. RowSection and
// GetSectionedSelection call them 0 and 1. Row 3 is therefore (0, 1) in the first numbering and
// (1, 1) in the second.
TEST_F(SuperListBoxTest, TwoNumberingsOfSectionsAndItems)
{
    Fill(StatusRows);
    EXPECT_EQ(list->GetFirstRowOfSection(-1), 0);
    EXPECT_EQ(list->GetFirstRowOfSection(0), 2);
    EXPECT_EQ(list->GetFirstRowOfSection(1), 6);
    EXPECT_EQ(list->GetFirstRowOfSection(2), -1);

    QList<int> sections;
    for (int r = 0; r < 7; ++r)
        sections.append(list->RowSection(r));
    // The spacer in row 4 already belongs to section 2, and the title in row 5 does not start
    // another one.
    EXPECT_EQ(sections, (QList<int>{0, 1, 1, 1, 2, 2, 2}));
    // A row past the end is answered as the last row would be.
    EXPECT_EQ(list->RowSection(40), 2);

    struct Case {
        int row;
        QPoint expected;
    };
    // An item of -1 means that the row is itself a section row. Row 9 does not exist and gets the
    // answer of row 6, the last.
    for (const Case &c : QList<Case>{{0, {-1, 0}}, {1, {0, -1}}, {3, {0, 1}}, {5, {1, -1}}, {6, {1, 0}}, {9, {1, 0}}}) {
        int section = 0, item = 0;
        list->GetSectionAndItemFromRow(c.row, section, item);
        EXPECT_EQ(QPoint(section, item), c.expected) << "row " << c.row;
    }

    int section = 0, item = 0;
    list->setSelectedRow(3);
    list->GetSectionedSelection(section, item);
    EXPECT_EQ(QPoint(section, item), QPoint(1, 1));
    list->setSelectedRow(2);
    list->GetSectionedSelection(section, item);
    EXPECT_EQ(QPoint(section, item), QPoint(1, 0));
}

// SetSectionedSelection uses the numbering in which items above the first title are section 0, so
// (0, 0) is row 0 and (2, 0) is row 6. A section that does not exist clears the selection.
TEST_F(SuperListBoxTest, SectionedSelectionNeverRestsOnASectionRow)
{
    Fill(StatusRows);
    struct Case {
        int section, item, selected;
    };
    for (const Case &c : QList<Case>{{1, 0, 2}, {2, 0, 6}, {1, 1, 3}, {5, 0, -1}, {0, 0, 0}}) {
        list->SetSectionedSelection(c.section, c.item);
        EXPECT_EQ(list->selectedRow(), c.selected) << c.section << "," << c.item;
        EXPECT_LE(list->SelectedRows().size(), 1);
    }
    // These selections come from code, so none of them counts as the user's.
    EXPECT_EQ(userChanges->size(), 0);
}

TEST_F(SuperListBoxTest, FindingRowsIgnoresCaseAndTrimsOnlyTheCell)
{
    Fill(StatusRows);
    list->AddRow("-Buttons and more");
    EXPECT_EQ(list->FindRowByName("front panel"), 2);
    // Spaces around the cell's text are dropped before comparing, but those in the search text are
    // kept, so the row's own spelling with its indent finds nothing.
    EXPECT_EQ(list->FindRowByName("  Front Panel"), -1);
    EXPECT_EQ(list->FindRowByName("-status"), 1);
    EXPECT_EQ(list->FindRowByNameStartsWith("-BUTTONS"), 7);
    // An empty prefix matches any row, so the first one is returned; the empty list above gave -1
    // for the same call.
    EXPECT_EQ(list->FindRowByNameStartsWith(""), 0);
    // The prefix must fit inside the cell's text, so a search longer than the cell does not match.
    EXPECT_EQ(list->FindRowByNameStartsWith("  System Clock and more"), -1);
    list->setSelectedRow(3);
    EXPECT_EQ(list->GetSelectedItemName(), "System Clock");
}

TEST_F(SuperListBoxTest, ArrowKeysStepOverSectionRowsAndCountAsTheUsers)
{
    Fill(StatusRows);
    Key(Qt::Key_Down);
    EXPECT_EQ(list->selectedRow(), 0);
    list->setSelectedRow(3);
    // Setting the selection from code has just raised Change, which would otherwise be counted
    // with the key's.
    ResetSpies();
    Key(Qt::Key_Down);
    // From row 3 the arrow passes over rows 4 and 5, yet raises a single Change, since the skipped
    // rows are never selected on the way.
    EXPECT_EQ(list->selectedRow(), 6);
    EXPECT_EQ(changes->size(), 1);
    EXPECT_EQ(userChanges->size(), 1);
    Key(Qt::Key_Down); // the last row: nothing below, no wrap
    EXPECT_EQ(list->selectedRow(), 6);
    Key(Qt::Key_Up);
    EXPECT_EQ(list->selectedRow(), 3);

    list->setSelectedRow(-1);
    Key(Qt::Key_Up);
    // With nothing selected, Up starts from the bottom, as Down started from the top earlier in
    // this test.
    EXPECT_EQ(list->selectedRow(), 6);
}

// Home, End and the page keys are the user's moves too: the panel must hear of them and be
// asked first, or it would go on showing (and later save into) the row it left.
TEST_F(SuperListBoxTest, HomeEndAndPageKeysAreTheUsersAndLandOnItemRows)
{
    Fill(StatusRows.mid(1)); // begins with a section row
    list->AddRow(QStringLiteral("-Trailing"));
    QList<QPoint> asked;
    // Returning false permits the move, and the recorded pair shows what the list asked.
    list->SelectionWillChange = [&](int current, int next) {
        asked.append(QPoint(current, next));
        return false;
    };
    struct Case {
        Qt::Key key;
        int from;
        int expected;
    };
    // Without its first entry the list has rows 0 to 5, and the trailing section becomes row 6.
    // ListCount is then 7 and the last item is row 5.
    const int last = list->ListCount() - 2; // "  CPU Info", above the trailing section row
    for (const Case &c : {Case{Qt::Key_End, 1, last}, Case{Qt::Key_Home, last, 1},
                          Case{Qt::Key_PageDown, 1, last}, Case{Qt::Key_PageUp, last, 1}}) {
        SCOPED_TRACE(int(c.key));
        // The start is set from code and the records are cleared afterwards, so what remains
        // belongs to the key alone.
        list->setSelectedRow(c.from);
        ResetSpies();
        asked.clear();
        Key(c.key);
        EXPECT_EQ(list->selectedRow(), c.expected);
        // The owner is asked once and is given the item row where the move ends, not the section
        // row at the very edge of the list.
        EXPECT_EQ(asked, (QList<QPoint>{{c.from, c.expected}}));
        EXPECT_EQ(changes->size(), 1);
        EXPECT_EQ(userChanges->size(), 1);
    }

    // Returning true refuses the move, so neither signal may follow.
    list->SelectionWillChange = [](int, int) { return true; };
    list->setSelectedRow(1);
    ResetSpies();
    Key(Qt::Key_End);
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_EQ(changes->size(), 0);
    EXPECT_EQ(userChanges->size(), 0);
}

// Row 0 is a section row, so there is no item above row 1 to move to. The owner's KeyDown is still
// called before the list finds that out.
TEST_F(SuperListBoxTest, UpArrowOnTheFirstItemBelowALeadingSectionChangesNothing)
{
    Fill(StatusRows.mid(1));
    list->setSelectedRow(1);
    ASSERT_EQ(list->selectedRow(), 1);
    ResetSpies();
    bool seenByOwner = false;
    // The comma expression sets the flag and then returns false, leaving the key to the list.
    list->KeyDown = [&](const QString &) { return seenByOwner = true, false; };
    Key(Qt::Key_Up);
    EXPECT_TRUE(seenByOwner);
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_EQ(changes->size(), 0);
}

TEST_F(SuperListBoxTest, SelectionWillChangeAndKeyDownCanStopTheArrows)
{
    Fill(StatusRows);
    list->setSelectedRow(2);
    QList<QPoint> asked;
    list->SelectionWillChange = [&](int current, int next) {
        asked.append(QPoint(current, next));
        return true;
    };
    ResetSpies();
    Key(Qt::Key_Down);
    EXPECT_EQ(asked, (QList<QPoint>{{2, 3}}));
    EXPECT_EQ(list->selectedRow(), 2);
    EXPECT_EQ(changes->size(), 0);

    // Removing the first handler makes sure that the second half is stopped by KeyDown alone.
    list->SelectionWillChange = nullptr;
    // The Down arrow reaches the handler as a one-character string with code 31; returning true
    // consumes it.
    list->KeyDown = [](const QString &key) { return key == QString(QChar(31)); };
    Key(Qt::Key_Down);
    EXPECT_EQ(list->selectedRow(), 2);
}

TEST_F(SuperListBoxTest, CodeSelectionsRaiseChangeButUserChangedOnlyWhenForced)
{
    Fill(StatusRows);
    list->setSelectedRow(4); // the spacer: the selection moves on to the first item below
    EXPECT_EQ(list->selectedRow(), 6);
    // Moving on from the spacer may raise Change more than once, so this asks only for at least
    // one.
    EXPECT_GE(changes->size(), 1);
    EXPECT_EQ(userChanges->size(), 0);

    list->forceUserChanged = true;
    list->setSelectedRow(2);
    EXPECT_EQ(userChanges->size(), 1);
    // The flag is used up by the next selection change, so the following one from code is silent
    // to UserChanged again.
    EXPECT_FALSE(list->forceUserChanged);
    list->setSelectedRow(3);
    EXPECT_EQ(userChanges->size(), 1);

    list->setSelectedRow(-1);
    EXPECT_TRUE(list->SelectedRows().isEmpty());
}

TEST_F(SuperListBoxTest, ClicksCountAsTheUsersAndSectionRowsConsumeThem)
{
    Fill(StatusRows);
    int cellClicks = 0;
    // Counts the clicks that get as far as the cell; false lets the list go on handling them.
    list->CellClick = [&](int, int, int, int) { return ++cellClicks, false; };
    Click(3);
    EXPECT_EQ(list->selectedRow(), 3);
    EXPECT_EQ(userChanges->size(), 1);
    EXPECT_EQ(cellClicks, 1);

    QList<QPoint> asked;
    list->SelectionWillChange = [&](int current, int next) { return asked.append(QPoint(current, next)), false; };
    Click(1); // a section row: asked about, but the click is consumed
    EXPECT_EQ(asked, (QList<QPoint>{{3, 1}}));
    EXPECT_EQ(list->selectedRow(), 3);
    EXPECT_EQ(cellClicks, 1);
    Click(3); // the row last selected: nobody is asked
    EXPECT_EQ(asked.size(), 1);

    list->SelectionWillChange = [](int, int) { return true; };
    Click(6);
    // A refused click leaves both the selection and the UserChanged count as they were.
    EXPECT_EQ(list->selectedRow(), 3);
    EXPECT_EQ(userChanges->size(), 1);
}

// A click that changes nothing must not leave a mark that would make the next change from code
// look like the user's.
TEST_F(SuperListBoxTest, ACodeChangeAfterAClickThatChangedNothingIsNotTheUsers)
{
    Fill(StatusRows);
    Click(2);
    Click(2); // same row: no change
    ResetSpies();
    list->setSelectedRow(6);
    EXPECT_EQ(changes->size(), 1);
    EXPECT_EQ(userChanges->size(), 0);
}

TEST_F(SuperListBoxTest, SortWithNoUpdatesIsNotAUserChange)
{
    Fill({"c", "a", "b"});
    list->SetSortedColumn(0);
    Click(0);
    ResetSpies();
    list->SortWithNoUpdates();
    // Ascending order is a, b, c, so the selected "c" moves from row 0 to row 2. The selection
    // follows its row, which raises Change but not UserChanged.
    EXPECT_EQ(list->selectedRow(), 2);
    EXPECT_EQ(changes->size(), 1);
    EXPECT_EQ(userChanges->size(), 0);

    list->forceUserChanged = true;
    // Descending order brings "c" back to row 0, another selection change, this time reported
    // because it was forced.
    list->SetColumnSortDirection(0, platform::ListBox::SortDescending);
    list->SortWithNoUpdates();
    EXPECT_EQ(userChanges->size(), 1);
    // The counter is back at 0: the arrows report again.
    Key(Qt::Key_Down);
    // One comes from the forced sort and one from the arrow key, which moved the selection from
    // row 0 to row 1.
    EXPECT_EQ(userChanges->size(), 2);
}

// A selected section row passes the selection on to the next item below. At the end there is none,
// and the list does not turn back to "Two".
TEST_F(SuperListBoxTest, ASectionRowAtTheEndLeavesNothingSelected)
{
    Fill({"One", "Two", "-Tail"});
    list->setSelectedRow(2);
    EXPECT_EQ(list->selectedRow(), -1);
}

// With several rows selectable, the title above must not stay selected beside its item.
TEST_F(SuperListBoxTest, MultipleSelectionListsDropTheirSectionRows)
{
    list->SelectionType = platform::ListBox::SelectionTypes::Multiple;
    Fill(StatusRows);
    list->SetSectionedSelection(1, 0);
    EXPECT_EQ(list->SelectedRows(), (QList<int>{2}));
}

TEST_F(SuperListBoxTest, SelectionIsBroughtToTheMiddleOfTheView)
{
    list->resize(300, 172);
    list->SetDefaultRowHeight(18);
    for (int i = 0; i < 40; ++i)
        list->AddRow(QString::number(i));
    list->setSelectedRow(8);
    list->MakeSureSelectionIsVisible();
    EXPECT_EQ(list->ScrollPosition(), 0); // rows 0 to 8 count as visible
    list->setSelectedRow(20);
    list->MakeSureSelectionIsVisible();
    // About nine rows of 18 pixels fit in the view, so half a view is 4.5 rows: 20 - 4.5 = 15.5,
    // which gives scroll position 15.
    EXPECT_EQ(list->ScrollPosition(), 15);
    list->setSelectedRow(2);
    list->MakeSureSelectionIsVisible();
    EXPECT_EQ(list->ScrollPosition(), 0); // 2 - 4.5 shows the first row
    list->setSelectedRow(-1);
    // Without a selection there is nothing to centre, so the scroll position set here must survive
    // the call.
    list->SetScrollPosition(7);
    list->MakeSureSelectionIsVisible();
    EXPECT_EQ(list->ScrollPosition(), 7);
}

// Keeps the picture of a drag that would leave the list.
class DragRecordingList : public SuperListBox {
public:
    int drags = 0;
    QImage picture;

protected:
    // Does not call the base class, so the drag ends here and is counted. The picture is copied
    // because the drag item is only lent for the call.
    void BeginDrag(platform::DragItem &drag) override
    {
        ++drags;
        picture = drag.DragPicture;
    }
};

// One layout to try: the list's width, its columns and the x expected for each column's text in
// the drag picture.
struct DragCase {
    int width;
    int columns;
    QString widths;
    QList<int> starts;
};

class SuperListBoxDragTest : public testing::TestWithParam<DragCase> {};

TEST_P(SuperListBoxDragTest, DragPictureSetsOutTheColumnTexts)
{
    const DragCase c = GetParam();
    DragRecordingList list;
    list.resize(c.width, 172);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.SetColumnCount(c.columns);
    list.SetColumnWidths(c.widths);
    // mid cuts the six texts to the number of columns under test.
    list.AddRow(QStringList{"a", "b", "c", "d", "e", "f"}.mid(0, c.columns));
    list.EnableDrag = true;
    list.dragRealImage = true;
    list.DragRow = [](platform::DragItem &, int) { return true; };
    QList<int> starts;
    list.CellTextPaint = [&](platform::Graphics &g, int, int, int x, int y, bool dragImage) {
        // Any call that came from ordinary painting would fail here, so the recorded starts belong
        // to the drag picture alone.
        EXPECT_TRUE(dragImage);
        EXPECT_EQ(y, 14);
        EXPECT_EQ(g.Width(), c.width);
        starts.append(x);
        return true;
    };
    // The press on row 0 followed by a 32-pixel move is what starts the drag.
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    QTest::mouseMove(list.viewport(), QPoint(20, 40));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(20, 40));
    ASSERT_EQ(list.drags, 1);
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(list.picture.size(), QSize(c.width, list.DefaultRowHeight()));
}

// Each start is 4 plus the widths before it, with fractions dropped. For 674 pixels, 8% is 53 and
// 23% is 155, giving 4, 57 and 212. In the second case 40% of 600 is 240, so the last column
// starts at 106 + 240 = 346. Star widths add nothing, so in the third case all four start at 4.
INSTANTIATE_TEST_SUITE_P(Widths, SuperListBoxDragTest,
                         testing::Values(DragCase{674, 6, "8%,23%,25%,15%,15%,14%", {4, 57, 212, 380, 481, 582}},
                                         DragCase{600, 4, "30,72,40%", {4, 34, 106, 346}},
                                         DragCase{400, 4, "*,*,*,80", {4, 4, 4, 4}}));

TEST(SuperListBoxDrag, PictureOnlyWhenAskedAndDragOnlyWhenAllowed)
{
    DragRecordingList list;
    list.resize(300, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.AddRow("Demo");
    list.EnableDrag = true;
    // Repeats the same gesture while the settings change between calls, so any difference in the
    // result comes from those settings.
    auto drag = [&] {
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, QPoint(20, 8));
        QTest::mouseMove(list.viewport(), QPoint(20, 40));
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(20, 40));
    };
    drag();
    EXPECT_EQ(list.drags, 0); // no DragRow handler

    list.DragRow = [](platform::DragItem &, int) { return true; };
    drag();
    ASSERT_EQ(list.drags, 1);
    EXPECT_TRUE(list.picture.isNull()); // the toolkit's own look

    list.dragRealImage = true;
    drag();
    ASSERT_EQ(list.drags, 2);
    // Without a CellTextPaint handler the list writes the text itself onto a clear picture.
    bool inked = false;
    // The text starts near the left edge, so 40 columns are enough; one pixel that is not fully
    // transparent proves that something was written.
    for (int x = 0; x < 40 && !inked; ++x)
        for (int y = 0; y < list.picture.height() && !inked; ++y)
            inked = list.picture.pixelColor(x, y).alpha() > 0;
    EXPECT_TRUE(inked);
    // Far to the right of the short text the picture must stay fully transparent.
    EXPECT_EQ(list.picture.pixelColor(250, 2).alpha(), 0);
}

// The list has one CellTextPaint, the framework list's: a handler set through either type is the one
// raised, for every row but section rows, with dragImage false while the list paints itself.
TEST(SuperListBoxPaint, OneCellTextPaintWhicheverTypeSetsIt)
{
    SuperListBox list;
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.AddRow("Cue 1");
    list.AddRow("-Section");
    list.AddRow("Cue 2");
    QSet<int> rows;
    int dragImages = 0;
    // The handler is set through a base class reference. If the derived class had a member of the
    // same name, this would fill a different one from the one the list uses.
    platform::ListBox &framework = list;
    framework.CellTextPaint = [&](platform::Graphics &, int row, int, int, int, bool dragImage) {
        rows.insert(row);
        dragImages += dragImage ? 1 : 0;
        return true;
    };
    // The grab is made for the painting it forces; the image itself is not needed.
    list.viewport()->grab();
    // A set ignores how often a row is painted; what matters is that row 1, the section, never
    // appears.
    EXPECT_EQ(rows, QSet<int>({0, 2}));
    EXPECT_EQ(dragImages, 0);
}

TEST(SuperListBoxOpen, OpenComesBeforeTheDeadZoneExists)
{
    SuperListBox list;
    // Starts true so that the check also fails if Open is never raised.
    bool zoneAtOpen = true;
    QObject::connect(&list, &SuperListBox::Open, [&] { zoneAtOpen = list.hoverDeadZone.has_value(); });
    list.show();
    EXPECT_FALSE(zoneAtOpen);
    ASSERT_TRUE(list.hoverDeadZone.has_value());
    // Until a release sets it, the dead zone rests at the origin.
    EXPECT_EQ(*list.hoverDeadZone, QPoint(0, 0));
}

// Without a handler a command reports false, meaning it was not handled. With one, the handler's
// own answer is passed back, as the false from cut shows. The list need not be shown for this.
TEST(SuperListBoxEdit, EditCommandsGoToTheOwnerOrAreLeft)
{
    SuperListBox list;
    EXPECT_FALSE(list.EditCopy_Action());
    EXPECT_FALSE(list.EditCut_Action());
    EXPECT_FALSE(list.EditPaste_Action());
    QStringList asked;
    list.HandleEditCopy = [&] { return asked.append("copy"), true; };
    list.HandleEditCut = [&] { return asked.append("cut"), false; };
    list.HandleEditPaste = [&] { return asked.append("paste"), true; };
    EXPECT_TRUE(list.EditCopy_Action());
    EXPECT_FALSE(list.EditCut_Action());
    EXPECT_TRUE(list.EditPaste_Action());
    EXPECT_EQ(asked, (QStringList{"copy", "cut", "paste"}));
}

} // namespace
