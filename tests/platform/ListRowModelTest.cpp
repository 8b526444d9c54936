/*
 * Checks a list model that keeps a tree as flat rows, where a row's indent alone says which folder
 * it lies under. Most tests build rows from a short string with RowsOf, make a few calls, and
 * compare the string WordsOf gives back, along with the anchor, the last index or the ids. The
 * selection and the sorting are also put through seeded random changes, and each result is
 * compared with one worked out the plain way from the same rows. Re-sorting after an edit runs
 * through SetCell, MarkOutOfPlace, PlacedOrder, which only answers with an order of row numbers,
 * and Reorder, which applies it.
 */
#include <gtest/gtest.h>
#include <random>

#include "platform/ListRowModel.h"

using platform::ListRowModel;

namespace {

// Rows written as words: a leading '>' per level of indent, then '+' for a folder (or '-' for an
// expanded one), '*' for a selected row, then the text of the first cell. "+a >*b c" is a folder a
// with a selected child b, then a row c.
ListRowModel RowsOf(const QString &words)
{
    ListRowModel rows;
    // Spaces separate rows, so a cell's text cannot hold one, and an empty string gives a list
    // without rows.
    for (QString word : words.split(u' ', Qt::SkipEmptyParts)) {
        int indent = 0;
        while (word.startsWith(u'>')) {
            ++indent;
            word.remove(0, 1);
        }
        const bool folder = word.startsWith(u'+') || word.startsWith(u'-');
        const bool expanded = word.startsWith(u'-');
        if (folder)
            word.remove(0, 1);
        // The signs are read in a fixed order, the folder's before the star. "+*a" is a selected
        // folder a, while "*+a" would be a selected plain row whose text is "+a".
        const bool selected = word.startsWith(u'*');
        if (selected)
            word.remove(0, 1);
        const int row = rows.Insert(rows.Count(), {word}, indent, folder);
        // Insert takes whether the row is a folder but not whether it is open, so an expanded
        // folder is opened once it has a row number.
        if (expanded)
            rows.SetExpanded(row, true);
        rows.SetSelected(row, selected);
    }
    return rows;
}

// Writes the signs in the order RowsOf reads them, so the two undo each other. Only the first cell
// is written; tags, checks and further cells need their own expectations.
QString WordsOf(const ListRowModel &rows)
{
    QStringList words;
    for (int r = 0; r < rows.Count(); ++r) {
        QString word(rows.Indent(r), u'>');
        if (rows.IsFolder(r))
            word += rows.IsExpanded(r) ? u'-' : u'+';
        if (rows.Selected(r))
            word += u'*';
        words << word + rows.Cell(r, 0);
    }
    return words.join(u' ');
}

TEST(ListRowModel, WordsDescribeRowsBothWays)
{
    const QString words = QStringLiteral("-a >*b >>c +d *e");
    const ListRowModel rows = RowsOf(words);
    EXPECT_EQ(WordsOf(rows), words);
    EXPECT_EQ(rows.Indent(2), 2);
    EXPECT_TRUE(rows.IsFolder(3));
    EXPECT_FALSE(rows.IsExpanded(3));
    EXPECT_EQ(rows.SelectedRows(), (QList<int>{1, 4}));
}

// ---- inserting and removing, with the anchor and the last index following the rows

struct InsertCase {
    const char *name;
    const char *before;
    int anchor;
    // The row number asked for, which may lie outside the list; placed is the number the row
    // really gets.
    int at;
    int indent;
    const char *after;
    // Expected both as Insert's return value and as the last index afterwards.
    int placed;
    int anchorAfter;
};

TEST(ListRowModel, InsertingKeepsTheAnchorOnItsRow)
{
    // A row inserted at the anchor's own number goes above it, so the anchor moves from 1 to 2 to
    // stay on b. Numbers outside the list are clamped: 9 in a list of two becomes 2, and -4
    // becomes 0. An anchor of -1 means none and is not shifted by an insertion.
    const InsertCase cases[] = {
        {"above the anchor", "a b c", 1, 0, 0, "x a b c", 0, 2},
        {"at the anchor", "a b c", 1, 1, 0, "a x b c", 1, 2},
        {"below the anchor", "a b c", 1, 2, 0, "a b x c", 2, 1},
        {"past the end goes last", "a b", 0, 9, 0, "a b x", 2, 0},
        {"before the start goes first", "a b", -1, -4, 0, "x a b", 0, -1},
        {"a negative indent is none", "a", -1, 1, -3, "a x", 1, -1},
        {"indented", "+a", -1, 1, 1, "+a >x", 1, -1},
    };
    for (const InsertCase &c : cases) {
        ListRowModel rows = RowsOf(c.before);
        rows.SetAnchor(c.anchor);
        EXPECT_EQ(rows.Insert(c.at, {QStringLiteral("x")}, c.indent, false), c.placed) << c.name;
        EXPECT_EQ(WordsOf(rows), c.after) << c.name;
        EXPECT_EQ(rows.LastIndex(), c.placed) << c.name;
        EXPECT_EQ(rows.Anchor(), c.anchorAfter) << c.name;
    }
}

struct RemoveCase {
    const char *name;
    const char *before;
    int anchor;
    int first;
    // One past the last row removed, so first 2 and end 4 take rows 2 and 3.
    int end;
    const char *after;
    bool selectionLost;
    int anchorAfter;
};

TEST(ListRowModel, RemovingReportsALostSelectionAndMovesTheAnchor)
{
    // With the anchor on row 3, removing rows 0 and 1 leaves it at 3 - 2 = 1. If the anchor's own
    // row goes, the anchor becomes -1 and does not pass to the row that takes its number. An empty
    // or backwards range changes nothing and reports no lost selection.
    const RemoveCase cases[] = {
        {"below the anchor", "a b c d", 0, 2, 4, "a b", false, 0},
        {"above the anchor", "a b c *d", 3, 0, 2, "c *d", false, 1},
        {"the anchor itself", "a b c", 1, 1, 2, "a c", false, -1},
        {"a selected row", "a *b c", -1, 0, 2, "c", true, -1},
        {"clamped to the rows", "a *b", 1, -5, 50, "", true, -1},
        {"nothing", "a *b", 1, 1, 1, "a *b", false, 1},
        {"backwards is nothing", "a *b", 1, 2, 0, "a *b", false, 1},
    };
    for (const RemoveCase &c : cases) {
        ListRowModel rows = RowsOf(c.before);
        rows.SetAnchor(c.anchor);
        EXPECT_EQ(rows.Remove(c.first, c.end), c.selectionLost) << c.name;
        EXPECT_EQ(WordsOf(rows), c.after) << c.name;
        EXPECT_EQ(rows.Anchor(), c.anchorAfter) << c.name;
    }
}

TEST(ListRowModel, TheLastIndexStaysWithinTheRows)
{
    ListRowModel rows = RowsOf("a b c");
    EXPECT_EQ(rows.LastIndex(), 2);
    rows.Insert(1, {QStringLiteral("x")}, 0, false);
    EXPECT_EQ(rows.LastIndex(), 1);
    rows.Remove(0, 1);
    EXPECT_EQ(rows.LastIndex(), 1) << "it is a position, not a row: rows above it going change nothing";
    // Only one row is left, so the index of 1 is pulled back to 0, the last row there is. Once the
    // list is empty it becomes -1.
    rows.Remove(1, 3);
    EXPECT_EQ(rows.LastIndex(), 0);
    rows.Remove(0, 1);
    EXPECT_EQ(rows.LastIndex(), -1);
}

// ---- folders

struct ChildrenCase {
    const char *rows;
    int row;
    // One past the folder's last descendant, at whatever depth; for a row without children it is
    // the row's number plus one.
    int childrenEnd;
    int parent;
};

TEST(ListRowModel, ChildrenAndParentsFollowTheIndents)
{
    // For c in row 2, at indent 1, d is deeper and belongs to it, but e is back at indent 1 and
    // ends the run at 4. Looking up from e passes d, c and b, none of them shallower, and stops at
    // a, row 0. A row number outside the list comes back unchanged as its own end, with -1 as the
    // parent.
    const ChildrenCase cases[] = {
        {"+a >b >+c >>d >e f", 0, 5, -1}, {"+a >b >+c >>d >e f", 2, 4, 0}, {"+a >b >+c >>d >e f", 3, 4, 2},
        {"+a >b >+c >>d >e f", 4, 5, 0},  {"+a >b >+c >>d >e f", 5, 6, -1}, {"+a b", 0, 1, -1},
        {"a", 7, 7, -1},                  {"a", -1, -1, -1},
    };
    for (const ChildrenCase &c : cases) {
        const ListRowModel rows = RowsOf(c.rows);
        EXPECT_EQ(rows.ChildrenEnd(c.row), c.childrenEnd) << c.rows << " row " << c.row;
        EXPECT_EQ(rows.ParentRow(c.row), c.parent) << c.rows << " row " << c.row;
    }
}

TEST(ListRowModel, RowsAppendedWhileAFolderExpandsBecomeItsLastChildren)
{
    ListRowModel rows = RowsOf("+a >x +b c");
    ASSERT_TRUE(rows.SetExpanded(2, true));
    {
        // While the scope lives, Append puts rows after the folder's last descendant and one level
        // deeper, not at the end of the list. Here b1 becomes row 3, above c, and b2 becomes row
        // 4.
        const ListRowModel::ExpandingScope scope(rows, 2);
        rows.Append({QStringLiteral("b1")}, false);
        rows.Append({QStringLiteral("b2")}, true);
        // A folder expanding inside another's expansion takes the rows until it is done.
        ASSERT_TRUE(rows.SetExpanded(4, true));
        {
            const ListRowModel::ExpandingScope inner(rows, 4);
            rows.Append({QStringLiteral("b21")}, false);
        }
        // The inner scope has ended, so rows go to b again: b3 lands after b21, at b2's level.
        rows.Append({QStringLiteral("b3")}, false);
    }
    // With no scope left, Append adds at the end of the list, at the top level.
    rows.Append({QStringLiteral("d")}, false);
    EXPECT_EQ(WordsOf(rows), "+a >x -b >b1 >-b2 >>b21 >b3 c d");
    EXPECT_EQ(rows.LastIndex(), 8);
}

TEST(ListRowModel, AFolderFoundByItsRowNotItsNumberWhileItExpands)
{
    ListRowModel rows = RowsOf("+a b");
    const ListRowModel::ExpandingScope scope(rows, 0);
    // The owner puts a row above the folder first.
    rows.Insert(0, {QStringLiteral("top")}, 0, false);
    // The scope was opened on row 0, but that number now belongs to "top". The child still lands
    // under a, now row 1, so the scope has to follow the folder itself.
    rows.Append({QStringLiteral("a1")}, false);
    EXPECT_EQ(WordsOf(rows), "top +a >a1 b");
}

TEST(ListRowModel, OnlyFoldersExpandAndOnlyChangesCount)
{
    ListRowModel rows = RowsOf("+a b");
    EXPECT_TRUE(rows.SetExpanded(0, true));
    // The answer is whether the state changed. It is false for a folder already open, for a row
    // that is no folder and for a row number outside the list.
    EXPECT_FALSE(rows.SetExpanded(0, true));
    EXPECT_FALSE(rows.SetExpanded(1, true));
    EXPECT_FALSE(rows.IsExpanded(1));
    EXPECT_FALSE(rows.SetExpanded(5, true));
    EXPECT_TRUE(rows.SetExpanded(0, false));
    EXPECT_EQ(WordsOf(rows), "+a b");
}

TEST(ListRowModel, CollapsingRemovesEveryLevelBelowAndTellsOfTheSelection)
{
    ListRowModel rows = RowsOf("-a >-b >>*c >d e");
    rows.SetAnchor(4);
    ASSERT_TRUE(rows.SetExpanded(0, false));
    // Collapsing only changes the folder's state; its rows stay until the caller removes them.
    // ChildrenEnd(0) is 4, so b, c and d go, the selected c makes Remove answer true, and the
    // anchor on e moves from 4 to 1.
    EXPECT_TRUE(rows.Remove(1, rows.ChildrenEnd(0)));
    EXPECT_EQ(WordsOf(rows), "+a e");
    EXPECT_EQ(rows.Anchor(), 1);
}

// ---- selection

TEST(ListRowModel, SelectionChangesAnswerWhetherAnythingChanged)
{
    ListRowModel rows = RowsOf("a b c d e");
    EXPECT_EQ(rows.FirstSelected(), -1);
    EXPECT_TRUE(rows.SelectOnly(2));
    EXPECT_FALSE(rows.SelectOnly(2));
    EXPECT_TRUE(rows.SetSelected(4, true));
    EXPECT_FALSE(rows.SetSelected(4, true));
    EXPECT_FALSE(rows.SetSelected(9, true));
    EXPECT_EQ(WordsOf(rows), "a b *c d *e");
    EXPECT_EQ(rows.FirstSelected(), 2);
    EXPECT_EQ(rows.SelectedCount(), 2);
    // Both ends of the range are included, unlike in Remove, and the range replaces the old
    // selection: row 4 is no longer selected.
    EXPECT_TRUE(rows.SelectRange(1, 3));
    EXPECT_EQ(WordsOf(rows), "a *b *c *d e");
    EXPECT_FALSE(rows.SelectRange(1, 3));
    // A row of -1 clears the selection, and counts as a change only if something was selected.
    EXPECT_TRUE(rows.SelectOnly(-1));
    EXPECT_EQ(rows.SelectedCount(), 0);
    EXPECT_FALSE(rows.SelectOnly(-1));
}

// The first selected row and the count are kept as the rows change, not looked for: after every kind
// of change, with one row or several selected, they are what the rows themselves say.
TEST(ListRowModel, TheSelectionKeptMatchesTheRowsThroughEveryChange)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        // Gives a number from 0 to n - 1. n must be above zero, as the remainder is taken by it,
        // which is why callers add one to the row count or check that there are rows first.
        const auto below = [&](int n) { return int(random() % unsigned(n)); };
        ListRowModel rows;
        int name = 0;
        const auto insert = [&](int at) {
            // A new row is at most one level deeper than the row above it. At the top, above is
            // -1, so below(1) leaves 0 as the only indent.
            const int above = at > 0 ? rows.Indent(at - 1) : -1;
            rows.Insert(at, {QString(QChar(u'a' + below(26))) + QString::number(name++)}, below(above + 2), below(4) == 0);
        };
        for (int i = 0, count = 3 + below(30); i < count; ++i)
            insert(rows.Count());
        for (int round = 0; round < 120; ++round) {
            std::string step;
            switch (below(9)) {
            case 0: step = "insert"; insert(below(rows.Count() + 1)); break;
            case 1: {
                step = "remove";
                // May equal the row count, and the end may lie beyond it, so ranges that reach
                // past the rows are tried too.
                const int first = below(rows.Count() + 1);
                rows.Remove(first, first + 1 + below(4));
                break;
            }
            case 2: step = "select one"; rows.SelectOnly(below(rows.Count() + 1) - 1); break;
            case 3: step = "select"; rows.SetSelected(below(rows.Count() + 1), true); break;
            case 4: step = "deselect"; rows.SetSelected(below(rows.Count() + 1), false); break;
            case 5: {
                step = "select a range";
                const int first = below(rows.Count() + 1);
                rows.SelectRange(first, first + below(5));
                break;
            }
            // The comparison is given row numbers, not texts, and reads the cells through the
            // model being sorted.
            case 6: step = "sort"; rows.Sort([&](int x, int y) { return rows.Cell(x, 0) < rows.Cell(y, 0); }); break;
            case 7: {
                // The new text is a single letter without a number, so renamed rows can tie.
                step = "sort the other way after a rename";
                if (rows.Count() > 0)
                    rows.SetCell(below(rows.Count()), 0, QString(QChar(u'a' + below(26))));
                rows.Sort([&](int x, int y) { return rows.Cell(x, 0) > rows.Cell(y, 0); });
                break;
            }
            default:
                step = "move";
                if (rows.Count() > 1)
                    rows.MoveBlock(below(rows.Count()), below(rows.Count()));
                break;
            }
            // The expected selection is gathered by asking each row in turn, independently of the
            // first row and the count the model keeps.
            QList<int> selected;
            for (int r = 0; r < rows.Count(); ++r)
                if (rows.Selected(r))
                    selected << r;
            SCOPED_TRACE(testing::Message() << "round " << round << " after " << step << ": "
                                            << WordsOf(rows).toStdString());
            // value(0, -1) gives -1 for an empty list, the same answer FirstSelected gives when
            // nothing is selected.
            ASSERT_EQ(rows.FirstSelected(), selected.value(0, -1));
            ASSERT_EQ(rows.SelectedCount(), selected.size());
            ASSERT_EQ(rows.SelectedRows(), selected);
        }
    }
}

TEST(ListRowModel, AnAnchorOutsideTheRowsIsNone)
{
    ListRowModel rows = RowsOf("a b");
    rows.SetAnchor(1);
    EXPECT_EQ(rows.Anchor(), 1);
    // With two rows, 2 is already outside. The anchor is cleared; it neither keeps its old row 1
    // nor is clamped to the last row.
    rows.SetAnchor(2);
    EXPECT_EQ(rows.Anchor(), -1);
}

// ---- order

TEST(ListRowModel, SortingKeepsChildrenUnderTheirFoldersAndTheSelectionWithItsRows)
{
    ListRowModel rows = RowsOf("-m >z >*b >-k >>y >>c a");
    rows.SetAnchor(6); // a
    const quint64 selectedId = rows.IdAt(2);
    // Rows are ordered among their siblings only, level by level, and a folder takes its
    // descendants along. The selected b ends in row 2 again, since a has come in above it while z
    // has gone below.
    rows.Sort([&](int x, int y) { return rows.Cell(x, 0) < rows.Cell(y, 0); });
    EXPECT_EQ(WordsOf(rows), "a -m >*b >-k >>c >>y >z");
    EXPECT_EQ(rows.IndexOf(selectedId), 2);
    EXPECT_EQ(rows.Anchor(), 0) << "the anchor stays on its row";
}

TEST(ListRowModel, SortingIsStable)
{
    ListRowModel rows = RowsOf("b1 a1 b2 a2 b3");
    // Only the first letters are compared, so b1, b2 and b3 tie and must keep the order they had.
    rows.Sort([&](int x, int y) { return rows.Cell(x, 0).left(1) < rows.Cell(y, 0).left(1); });
    EXPECT_EQ(WordsOf(rows), "a1 a2 b1 b2 b3");
}

// Compares the first cell's first letter, ignoring case, and counts the comparisons.
struct ByLetter {
    // A reference, so the comparison sees the cells as they are now. The tests pass the object
    // through std::ref when the count matters, because a copy would count on its own.
    const ListRowModel &rows;
    int compared = 0;
    bool operator()(int x, int y)
    {
        ++compared;
        return rows.Cell(x, 0).left(1).compare(rows.Cell(y, 0).left(1), Qt::CaseInsensitive) < 0;
    }
};

// A random list and random changes to it: keys of a few letters in both cases, so that many rows
// tie; folders nested at random, now and then a row more than a level deeper than the row above it;
// rows inserted anywhere, also between a folder and its children; rows and runs of rows removed,
// also a folder without its children; now and then a row dragged elsewhere. After each round the
// rows placed must stand as a whole sort of the same rows puts them.
TEST(ListRowModel, PlacingTheRowsOutOfPlaceGivesTheOrderOfAWholeSort)
{
    const QString letters = QStringLiteral("abcAB");
    int placed = 0;
    int rounds = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        const auto below = [&](int n) { return int(random() % unsigned(n)); };
        const bool nested = seed % 3 != 0;
        const auto key = [&] { return QString(letters[below(int(letters.size()))]); };
        ListRowModel rows;
        int name = 0;
        const auto insert = [&](int at, bool deeper) {
            const int above = at > 0 ? rows.Indent(at - 1) : -1;
            // Normally the indent is at most one more than that of the row above; deeper makes it
            // two more and so skips a level. With one seed in three the list is flat.
            const int indent = !nested ? 0 : deeper ? above + 2 : below(above + 2);
            rows.Insert(at, {key() + QString::number(name++)}, indent, below(3) == 0);
        };
        for (int i = 0, count = 5 + below(40); i < count; ++i)
            insert(rows.Count(), false);
        ByLetter less{rows};
        // The rounds start from a sorted list, so that afterwards only the changes made in them
        // can put rows out of order.
        rows.Sort(std::ref(less));

        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round << ": " << WordsOf(rows).toStdString());
            for (int changes = below(4); changes > 0 && rows.Count() > 0; --changes) {
                const int row = below(rows.Count());
                // Often the same letter again, or one other rows have.
                rows.SetCell(row, 0, key() + rows.Cell(row, 0).mid(1));
                // The mark comes after the new key and names the row by its present number, before
                // the insertions and removals below shift the rows.
                rows.MarkOutOfPlace(row);
            }
            if (below(3) == 0)
                insert(below(rows.Count() + 1), below(30) == 0);
            if (below(4) == 0 && rows.Count() > 0) {
                const int first = below(rows.Count());
                rows.Remove(first, first + 1 + below(3));
            }
            if (below(15) == 0 && rows.Count() > 1)
                rows.MoveBlock(below(rows.Count()), below(rows.Count()));

            // Asked before Reorder below, while the list is still as this round's changes left it.
            const bool inOrder = rows.InOrder();
            const std::vector<int> sorted = rows.SortedOrder(std::ref(less));
            // The orders are compared row number by row number, so rows with equal keys must also
            // come out in the same order.
            ASSERT_EQ(rows.PlacedOrder(std::ref(less)), sorted);
            placed += inOrder ? 1 : 0;
            // 60 seeds of 40 rounds make 2,400, so InOrder must have been true in more than 1,200
            // of them.
            ++rounds;
            // Puts the rows in order again, ready for the next round's changes.
            rows.Reorder(sorted);
        }
    }
    // The rounds must mostly have placed rows, not sorted them all again.
    EXPECT_GT(placed, rounds / 2);
}

TEST(ListRowModel, ARowPlacedTakesAFewComparisonsAndMovesOnlyTheRowsBetweenItsPlaces)
{
    struct Case {
        const char *name;
        int row;
        QString key;
        int to; // where the row lands; the rows between move by one
    };
    // 1,024 rows, a run of 64 rows of each letter from "A" to "P".
    const auto make = [] {
        ListRowModel rows;
        for (int i = 0; i < 1024; ++i)
            rows.Insert(i, {QString(QChar(u'A' + i / 64)) + QString::number(i)}, 0, false);
        return rows;
    };
    // Row 10 given a "C" leaves the rows above the Cs, so their run starts at 127 instead of 128;
    // as 10 is smaller than the Cs' numbers it goes first, at 127. Row 900 given a "B" comes from
    // below the Bs, which fill 64 to 127, and so lands after them at 128.
    const Case cases[] = {
        {"down", 10, "C", 127},   // the first C: ties go by the rows' numbers
        {"up", 700, "b", 128},    // after the Bs, the letter's case ignored
        {"to the end", 0, "z", 1023},
        {"key unchanged", 500, "h", 500},
        {"tie, from above", 3, "B", 63},    // before the Bs, which were below it
        {"tie, from below", 900, "B", 128}, // after them, having been below them all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListRowModel rows = make();
        ByLetter less{rows};
        // The rows are built in order, so this moves none of them and the row numbers in the cases
        // still hold. Its comparisons are then cleared from the count.
        rows.Sort(std::ref(less));
        less.compared = 0;
        // Reorder answers with the span of rows that changed place, its end excluded; 0, 0 stands
        // for none.
        EXPECT_EQ(rows.Reorder(rows.PlacedOrder(std::ref(less))), std::make_pair(0, 0));
        EXPECT_EQ(less.compared, 0) << "nothing out of place, nothing compared";

        const quint64 id = rows.IdAt(c.row);
        const QString text = rows.Cell(c.row, 0);
        rows.SetCell(c.row, 0, c.key + text.mid(1));
        rows.MarkOutOfPlace(c.row);
        const std::vector<int> order = rows.PlacedOrder(std::ref(less));
        // Uses comparers of its own, so that the whole sort does not add to the count checked
        // next.
        EXPECT_EQ(order, rows.SortedOrder([&](int x, int y) { return ByLetter{rows}(x, y); }));
        // Halving the 1,023 other rows takes 10 comparisons, which leaves one to spare.
        EXPECT_LE(less.compared, 11) << "a binary search, not a sort";
        const auto span = rows.Reorder(order);
        EXPECT_EQ(rows.IndexOf(id), c.to);
        // Moving row 10 to 127 changes rows 10 to 127, a span of 10, 128. Moving row 700 up to 128
        // gives 128, 701.
        EXPECT_EQ(span, c.row == c.to ? std::make_pair(0, 0)
                                      : std::make_pair(std::min(c.row, c.to), std::max(c.row, c.to) + 1));
    }
}

struct MoveCase {
    const char *name;
    const char *before;
    int from;
    // The row under the drop, numbered as before the move; the row count itself means the end.
    int to;
    bool moved;
    const char *after;
};

TEST(ListRowModel, AMovedRowLandsWhereTheRowUnderTheDropWas)
{
    // Dropped downwards, a row lands after the row at to; dropped upwards, before it. A folder
    // moves with its children and cannot be dropped among them. The indent is kept as it was, so a
    // child dragged to the top stays at indent 1 with no folder above it.
    const MoveCase cases[] = {
        {"down, after the row", "a b c d", 0, 2, true, "b c a d"},
        {"up, before the row", "a b c d", 3, 1, true, "a d b c"},
        {"to the end", "a b c", 0, 3, true, "b c a"},
        {"onto itself", "a b c", 1, 1, false, "a b c"},
        {"a folder with its children", "+a >b >c d e", 0, 4, true, "d e +a >b >c"},
        {"into its own children", "+a >b >c d", 0, 2, false, "+a >b >c d"},
        {"a child up out of its folder", "x +a >b", 2, 0, true, ">b x +a"},
        {"no such row", "a b", 5, 0, false, "a b"},
    };
    for (const MoveCase &c : cases) {
        ListRowModel rows = RowsOf(c.before);
        rows.SetAnchor(0);
        EXPECT_EQ(rows.MoveBlock(c.from, c.to), c.moved) << c.name;
        EXPECT_EQ(WordsOf(rows), c.after) << c.name;
        // A move clears the anchor even when its row keeps its place, as in "up, before the row";
        // a refused move leaves it alone.
        EXPECT_EQ(rows.Anchor(), c.moved ? -1 : 0) << c.name;
    }
}

// ---- cells and ids

TEST(ListRowModel, CellsTagsAndChecksGrowAsSetAndMoveWithTheirRows)
{
    ListRowModel rows = RowsOf("a b");
    // The rows have one cell each, so setting cell 3 also brings in the cells between, which read
    // as empty.
    rows.SetCell(0, 3, QStringLiteral("d"));
    rows.SetCellTag(0, 2, QVariant(42));
    rows.SetCellCheck(1, 1, ListRowModel::CheckStates::Indeterminate);
    rows.SetCellHelpTag(1, 2, QStringLiteral("help"));
    rows.SetRowTag(1, QStringLiteral("tag"));
    EXPECT_EQ(rows.Cell(0, 3), "d");
    EXPECT_EQ(rows.Cell(0, 1), "");
    EXPECT_EQ(rows.Cell(0, 9), "");
    EXPECT_EQ(rows.Cell(0, -1), "");
    EXPECT_FALSE(rows.CellTag(0, 1).isValid());
    EXPECT_EQ(rows.CellCheck(1, 0), ListRowModel::CheckStates::Unchecked);
    EXPECT_EQ(rows.CellCheck(1, 5), ListRowModel::CheckStates::Unchecked);

    const quint64 idOfB = rows.IdAt(1);
    rows.MoveBlock(1, 0);
    // The id still finds b after its row number has changed from 1 to 0, and the checks and tags
    // set on it are now read from row 0.
    EXPECT_EQ(rows.IndexOf(idOfB), 0);
    EXPECT_EQ(rows.CellCheck(0, 1), ListRowModel::CheckStates::Indeterminate);
    EXPECT_EQ(rows.CellHelpTag(0, 2), "help");
    EXPECT_EQ(rows.RowTag(0), QVariant(QStringLiteral("tag")));
    EXPECT_EQ(rows.CellTag(1, 2), QVariant(42));

    // Nothing happens to rows that are not there.
    rows.SetCell(7, 0, QStringLiteral("x"));
    rows.SetRowTag(-1, 1);
    EXPECT_EQ(rows.Count(), 2);
    // An id of 0 stands for no row, so looking it up gives -1.
    EXPECT_EQ(rows.IdAt(7), 0u);
    EXPECT_EQ(rows.IndexOf(0), -1);
    rows.Remove(0, 1);
    EXPECT_EQ(rows.IndexOf(idOfB), -1);
}

TEST(ListRowModel, AnEmptyCellListIsOneEmptyCellAndIdsAreNeverReused)
{
    ListRowModel rows;
    rows.Insert(0, {}, 0, false);
    EXPECT_EQ(rows.Cell(0, 0), "");
    // The list is emptied before the next insertion, so the new row gets the same number, 0, but
    // must not get the same id.
    const quint64 first = rows.IdAt(0);
    rows.Remove(0, 1);
    rows.Insert(0, {QStringLiteral("again")}, 0, false);
    EXPECT_NE(rows.IdAt(0), first);
}

} // namespace
