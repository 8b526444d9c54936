#include <gtest/gtest.h>

#include "platform/ListRowModel.h"

using platform::ListRowModel;

namespace {

// Rows written as words: a leading '>' per level of indent, then '+' for a folder (or '-' for an
// expanded one), '*' for a selected row, then the text of the first cell. "+a >*b c" is a folder a
// with a selected child b, then a row c.
ListRowModel RowsOf(const QString &words)
{
    ListRowModel rows;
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
        const bool selected = word.startsWith(u'*');
        if (selected)
            word.remove(0, 1);
        const int row = rows.Insert(rows.Count(), {word}, indent, folder);
        if (expanded)
            rows.SetExpanded(row, true);
        rows.SetSelected(row, selected);
    }
    return rows;
}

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
    int at;
    int indent;
    const char *after;
    int placed;
    int anchorAfter;
};

TEST(ListRowModel, InsertingKeepsTheAnchorOnItsRow)
{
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
    int end;
    const char *after;
    bool selectionLost;
    int anchorAfter;
};

TEST(ListRowModel, RemovingReportsALostSelectionAndMovesTheAnchor)
{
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
    rows.Remove(1, 3);
    EXPECT_EQ(rows.LastIndex(), 0);
    rows.Remove(0, 1);
    EXPECT_EQ(rows.LastIndex(), -1);
}

// ---- folders

struct ChildrenCase {
    const char *rows;
    int row;
    int childrenEnd;
    int parent;
};

TEST(ListRowModel, ChildrenAndParentsFollowTheIndents)
{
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
        const ListRowModel::ExpandingScope scope(rows, 2);
        rows.Append({QStringLiteral("b1")}, false);
        rows.Append({QStringLiteral("b2")}, true);
        // A folder expanding inside another's expansion takes the rows until it is done.
        ASSERT_TRUE(rows.SetExpanded(4, true));
        {
            const ListRowModel::ExpandingScope inner(rows, 4);
            rows.Append({QStringLiteral("b21")}, false);
        }
        rows.Append({QStringLiteral("b3")}, false);
    }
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
    rows.Append({QStringLiteral("a1")}, false);
    EXPECT_EQ(WordsOf(rows), "top +a >a1 b");
}

TEST(ListRowModel, OnlyFoldersExpandAndOnlyChangesCount)
{
    ListRowModel rows = RowsOf("+a b");
    EXPECT_TRUE(rows.SetExpanded(0, true));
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
    EXPECT_TRUE(rows.SelectRange(1, 3));
    EXPECT_EQ(WordsOf(rows), "a *b *c *d e");
    EXPECT_FALSE(rows.SelectRange(1, 3));
    EXPECT_TRUE(rows.SelectOnly(-1));
    EXPECT_EQ(rows.SelectedCount(), 0);
    EXPECT_FALSE(rows.SelectOnly(-1));
}

TEST(ListRowModel, AnAnchorOutsideTheRowsIsNone)
{
    ListRowModel rows = RowsOf("a b");
    rows.SetAnchor(1);
    EXPECT_EQ(rows.Anchor(), 1);
    rows.SetAnchor(2);
    EXPECT_EQ(rows.Anchor(), -1);
}

// ---- order

TEST(ListRowModel, SortingKeepsChildrenUnderTheirFoldersAndTheSelectionWithItsRows)
{
    ListRowModel rows = RowsOf("-m >z >*b >-k >>y >>c a");
    rows.SetAnchor(2);
    const quint64 selectedId = rows.IdAt(2);
    rows.Sort([&](int x, int y) { return rows.Cell(x, 0) < rows.Cell(y, 0); });
    EXPECT_EQ(WordsOf(rows), "a -m >*b >-k >>c >>y >z");
    EXPECT_EQ(rows.IndexOf(selectedId), 2);
    EXPECT_EQ(rows.Anchor(), -1);
}

TEST(ListRowModel, SortingIsStable)
{
    ListRowModel rows = RowsOf("b1 a1 b2 a2 b3");
    rows.Sort([&](int x, int y) { return rows.Cell(x, 0).left(1) < rows.Cell(y, 0).left(1); });
    EXPECT_EQ(WordsOf(rows), "a1 a2 b1 b2 b3");
}

struct MoveCase {
    const char *name;
    const char *before;
    int from;
    int to;
    bool moved;
    const char *after;
};

TEST(ListRowModel, AMovedRowLandsWhereTheRowUnderTheDropWas)
{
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
        EXPECT_EQ(rows.Anchor(), c.moved ? -1 : 0) << c.name;
    }
}

// ---- cells and ids

TEST(ListRowModel, CellsTagsAndChecksGrowAsSetAndMoveWithTheirRows)
{
    ListRowModel rows = RowsOf("a b");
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
    EXPECT_EQ(rows.IndexOf(idOfB), 0);
    EXPECT_EQ(rows.CellCheck(0, 1), ListRowModel::CheckStates::Indeterminate);
    EXPECT_EQ(rows.CellHelpTag(0, 2), "help");
    EXPECT_EQ(rows.RowTag(0), QVariant(QStringLiteral("tag")));
    EXPECT_EQ(rows.CellTag(1, 2), QVariant(42));

    // Nothing happens to rows that are not there.
    rows.SetCell(7, 0, QStringLiteral("x"));
    rows.SetRowTag(-1, 1);
    EXPECT_EQ(rows.Count(), 2);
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
    const quint64 first = rows.IdAt(0);
    rows.Remove(0, 1);
    rows.Insert(0, {QStringLiteral("again")}, 0, false);
    EXPECT_NE(rows.IdAt(0), first);
}

} // namespace
