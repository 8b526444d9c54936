#include <QLineEdit>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>

#include "WaitUntil.h"
#include "base/Text.h"
#include "platform/ListBox.h"

using platform::ListBox;

// A sort after one by the same column moves only the rows whose text in it changed, and redraws only
// the rows that changed place; the order is always the one a whole sort gives.

namespace {

// A list that counts the comparisons of its own text order.
class CountingList : public ListBox {
public:
    int compared = 0;

protected:
    bool Event_CompareRows(int row1, int row2, int column, int &result) override
    {
        ++compared;
        return ListBox::Event_CompareRows(row1, row2, column, result);
    }
};

// Every row carries a number of its own in its tag.
QList<int> Tags(const ListBox &list)
{
    QList<int> tags;
    for (int row = 0; row < list.ListCount(); ++row)
        tags.append(list.RowTag(row).toInt());
    return tags;
}

int RowOfTag(const ListBox &list, int tag)
{
    return int(Tags(list).indexOf(tag));
}

// Row i of count (up to 1,000) has the key 1000 + 2i ("1000", "1002", ...) in column 0, tag i and
// "row i" in column 1: sorted as added.
void FillSorted(ListBox &list, int count)
{
    list.SetColumnCount(2);
    for (int i = 0; i < count; ++i) {
        list.AddRow(QStringList{QString::number(1000 + 2 * i), QStringLiteral("row %1").arg(i)});
        list.SetRowTag(list.LastIndex(), i);
    }
    list.SetSortedColumn(0);
    list.Sort();
}

// Two lists given the same rows and the same changes: one sorted by its own text order, which places
// the rows out of place, and one whose owner answers every comparison with that same text order,
// which makes every sort a whole one.
TEST(ListBoxSorting, EveryChangeOfTheRowsEndsInTheOrderOfAWholeSort)
{
    const QString keys[] = {"a", "B", "b", "c", "A", "", "ab"};
    int compared = 0;
    int comparedWhole = 0;
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        const auto below = [&](int n) { return int(random() % unsigned(n)); };
        const bool nested = seed % 2 == 0;
        CountingList placing;
        ListBox whole;
        whole.CompareRows = [&](int a, int b, int column, int &result) {
            ++comparedWhole;
            result = platform::CompareText(whole.Cell(a, column), whole.Cell(b, column));
            return true;
        };
        int next = 0;
        const auto both = [&](const std::function<void(ListBox &)> &change) {
            change(placing);
            change(whole);
        };
        both([](ListBox &list) {
            list.SetColumnCount(2);
            list.SetSortedColumn(0);
        });
        const auto insert = [&] {
            const int at = below(placing.ListCount() + 1);
            // One level deeper than the row above at most, as a list's folders fill.
            const int indent = nested ? below((at > 0 ? placing.RowIndent(at - 1) : -1) + 2) : 0;
            const bool folder = below(4) == 0;
            const QString key = keys[below(int(std::size(keys)))];
            const int tag = next++;
            both([&](ListBox &list) {
                if (folder)
                    list.InsertFolder(at, key, indent);
                else
                    list.InsertRow(at, key, indent);
                list.SetRowTag(list.LastIndex(), tag);
                list.SetCell(list.LastIndex(), 1, QString(keys[tag % std::size(keys)]));
            });
        };
        for (int i = 0; i < 30; ++i)
            insert();

        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            for (int changes = below(4); changes > 0 && placing.ListCount() > 0; --changes) {
                const int row = below(placing.ListCount());
                const int column = below(3) == 0 ? 1 : 0;
                const QString key = keys[below(int(std::size(keys)))];
                both([&](ListBox &list) { list.SetCell(row, column, key); });
            }
            if (below(3) == 0)
                insert();
            if (below(5) == 0 && placing.ListCount() > 0) {
                const int row = below(placing.ListCount());
                both([&](ListBox &list) { list.RemoveRow(row); });
            }
            if (below(20) == 0) {
                // Another column, or the other direction.
                const int column = below(2);
                const int direction = below(2) == 0 ? ListBox::SortAscending : ListBox::SortDescending;
                both([&](ListBox &list) {
                    list.SetSortedColumn(column);
                    list.SetColumnSortDirection(column, direction);
                });
            }
            const int before = placing.compared;
            both([](ListBox &list) { list.Sort(); });
            ASSERT_EQ(Tags(placing), Tags(whole));
            compared += placing.compared - before;
        }
    }
    // The rounds placed rows, not sorted them all again.
    EXPECT_LT(compared, comparedWhole / 2);
}

TEST(ListBoxSorting, ASortComparesOnlyTheRowsWhoseTextInTheColumnChanged)
{
    CountingList list;
    FillSorted(list, 1000);
    // Each sort asks once whether the owner decides the order; the rest are the list's comparisons.
    const auto sort = [&] {
        list.compared = 0;
        list.Sort();
        return list.compared - 1;
    };

    EXPECT_EQ(sort(), 0) << "nothing changed";
    list.SetCell(500, 1, QStringLiteral("another text"));
    EXPECT_EQ(sort(), 0) << "a column the list is not sorted by";
    list.SetCell(500, 0, QStringLiteral("1000"));
    list.SetCell(500, 0, QStringLiteral("2000"));
    EXPECT_LE(sort(), 11) << "back to the text it had";
    EXPECT_EQ(RowOfTag(list, 500), 500);

    list.SetCell(500, 0, QStringLiteral("3500"));
    EXPECT_LE(sort(), 11) << "a binary search, not a sort";
    EXPECT_EQ(RowOfTag(list, 500), 999);

    // A row added and one changed: each placed on its own.
    list.SetCell(0, 0, QStringLiteral("1999"));
    list.AddRow(QStringList{QStringLiteral("0999"), QString()});
    list.SetRowTag(list.LastIndex(), 1000);
    EXPECT_LE(sort(), 1 + 2 * 11);
    EXPECT_EQ(RowOfTag(list, 1000), 0);
    EXPECT_EQ(RowOfTag(list, 0), 500);

    // Another column sorts whole once; then its rows are known in order too.
    list.SetSortedColumn(1);
    EXPECT_GT(sort(), 1000);
    EXPECT_EQ(sort(), 0);
}

// The owner's order may follow anything (here the rows' tags), not only the cells: every sort by it
// is a whole one.
TEST(ListBoxSorting, AnOrderTheOwnerDecidesIsFoundAgainWholeEachTime)
{
    ListBox list;
    FillSorted(list, 20);
    list.CompareRows = [&](int a, int b, int, int &result) {
        result = list.RowTag(a).toInt() - list.RowTag(b).toInt();
        return true;
    };
    list.Sort();
    list.SetRowTag(3, 100);
    list.Sort();
    EXPECT_EQ(list.RowTag(19).toInt(), 100);
    EXPECT_EQ(list.Cell(19, 0), "1006");

    // The owner stops answering: the list's own order is found whole again.
    list.CompareRows = nullptr;
    list.Sort();
    EXPECT_EQ(list.Cell(3, 0), "1006");
}

// ---------------------------------------------------------------- what stays as it was

// A list shown offscreen, with a heading and room for exactly ten rows.
class ShownList : public testing::Test {
protected:
    void SetUp() override
    {
        list.SetHasHeading(true);
        list.resize(300, 200);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        const int frame = list.height() - list.viewport()->height();
        list.resize(300, frame + list.HeadingHeight() + 10 * list.DefaultRowHeight());
        ASSERT_EQ(list.VisibleRowCount(), 10);
    }

    // The rows the list paints once what is pending has been painted. The heading is redrawn as a
    // marker: its paint ends the wait.
    [[nodiscard]] bool RowsPainted(std::set<int> &rows)
    {
        rows.clear();
        list.CellBackgroundPaint = [&](platform::Graphics &, int row, int) {
            rows.insert(row);
            return false;
        };
        bool marker = false;
        MarkerProbe probe(list.viewport(), QRect(0, 0, list.viewport()->width(), list.HeadingHeight()), marker);
        list.viewport()->update(0, 0, list.viewport()->width(), list.HeadingHeight());
        const bool painted = waitUntil([&] { return marker; });
        list.CellBackgroundPaint = nullptr;
        return painted;
    }

    class MarkerProbe : public QObject {
    public:
        MarkerProbe(QWidget *surface, QRect area, bool &seen) : mSurface(surface), mArea(area), mSeen(seen)
        {
            surface->installEventFilter(this);
        }
        ~MarkerProbe() override { mSurface->removeEventFilter(this); }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && static_cast<QPaintEvent *>(event)->region().intersects(mArea))
                mSeen = true;
            return false;
        }

    private:
        QWidget *mSurface;
        QRect mArea;
        bool &mSeen;
    };

    ListBox list;
};

TEST_F(ShownList, ASortRedrawsOnlyTheRowsThatChangedPlace)
{
    struct Case {
        const char *name;
        int row;
        int column;
        QString text;
        std::set<int> painted;
    };
    // Rows 0 to 9 are in view; row i's key is 1000 + 2i.
    const Case cases[] = {
        {"another column", 4, 1, "changed", {4}},
        {"down within the view", 2, 0, "1013", {2, 3, 4, 5, 6}},
        {"up within the view", 7, 0, "1001", {1, 2, 3, 4, 5, 6, 7}},
        {"a tie, after the row it ties with", 8, 0, "1004", {3, 4, 5, 6, 7, 8}},
        {"from below the view into it", 20, 0, "1007", {4, 5, 6, 7, 8, 9}},
        {"out of the view at both places", 20, 0, "1049", {}},
        {"out of the view", 3, 0, "1041", {3, 4, 5, 6, 7, 8, 9}},
        {"the same text again", 5, 0, "1010", {5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list.DeleteAllRows();
        FillSorted(list, 30);
        std::set<int> painted;
        ASSERT_TRUE(RowsPainted(painted));

        const int tag = list.RowTag(c.row).toInt();
        list.SetCell(c.row, c.column, c.text);
        list.Sort();
        ASSERT_TRUE(RowsPainted(painted));
        EXPECT_EQ(painted, c.painted);
        EXPECT_EQ(list.Cell(RowOfTag(list, tag), c.column), c.text);
    }
    // Nothing changed: nothing painted.
    list.Sort();
    std::set<int> painted;
    ASSERT_TRUE(RowsPainted(painted));
    EXPECT_TRUE(painted.empty());
}

TEST_F(ShownList, MovedRowsKeepTheSelectionAndTheScrollPosition)
{
    list.SelectionType = ListBox::SelectionTypes::Multiple;
    FillSorted(list, 100);
    list.SetSelected(30, true);
    list.SetSelected(60, true);
    list.SetScrollPosition(25);
    QSignalSpy changes(&list, &ListBox::Change);

    list.SetCell(30, 0, QStringLiteral("1161")); // selected, to row 80
    list.SetCell(10, 0, QStringLiteral("1101")); // from above the view to below it
    list.Sort();
    EXPECT_EQ(list.SelCount(), 2);
    EXPECT_TRUE(list.Selected(RowOfTag(list, 30)));
    EXPECT_TRUE(list.Selected(RowOfTag(list, 60)));
    EXPECT_EQ(RowOfTag(list, 30), 80);
    EXPECT_EQ(list.ScrollPosition(), 25);
    EXPECT_EQ(changes.size(), 1) << "the selected rows' numbers changed";

    // Rows that move without moving a selected one change no selection.
    list.SetCell(90, 0, QStringLiteral("1195"));
    list.Sort();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(list.ScrollPosition(), 25);
}

TEST_F(ShownList, TheRowBeingEditedKeepsItsEditWhereverItMoves)
{
    FillSorted(list, 20);
    QList<QPair<int, int>> actions;
    QObject::connect(&list, &ListBox::CellAction, [&](int row, int column) { actions.append({row, column}); });
    list.EditCell(5, 1);
    ASSERT_TRUE(list.IsEditing());
    QTest::keyClicks(list.ActiveCell(), "typed");

    // Another row moves from above it to below it, then the edited row itself moves.
    list.SetCell(1, 0, QStringLiteral("1031"));
    list.Sort();
    ASSERT_EQ(RowOfTag(list, 5), 4);
    list.SetCell(4, 0, QStringLiteral("1015"));
    list.Sort();
    const int row = RowOfTag(list, 5);
    ASSERT_EQ(row, 6);
    ASSERT_TRUE(list.IsEditing());
    EXPECT_EQ(list.ActiveCell()->text(), "typed");
    const int rowTop = list.HeadingHeight() + row * list.DefaultRowHeight();
    EXPECT_EQ(list.ActiveCell()->geometry().top(), rowTop) << "the editor over its row";

    QTest::keyClick(list.ActiveCell(), Qt::Key_Return);
    EXPECT_EQ(list.Cell(row, 1), "typed");
    EXPECT_EQ(actions, (QList<QPair<int, int>>{{row, 1}}));
}

TEST_F(ShownList, AMovedFolderKeepsItsChildrenAndStaysOpen)
{
    list.Hierarchical = true;
    QObject::connect(&list, &ListBox::ExpandRow, [&](int) {
        for (const char *child : {"x", "y", "z"})
            list.AddRow(QString::fromLatin1(child));
    });
    for (const char *text : {"A", "B", "C", "D", "E"}) {
        if (text[0] == 'B' || text[0] == 'D')
            list.AddFolder(QString::fromLatin1(text));
        else
            list.AddRow(QString::fromLatin1(text));
    }
    list.SetSortedColumn(0);
    list.Sort();
    list.SetExpanded(1, true); // B
    list.SetExpanded(6, true); // D, below B's children
    const auto texts = [&] {
        QStringList texts;
        for (int row = 0; row < list.ListCount(); ++row)
            texts.append(QString(list.RowIndent(row), u'>') + list.Cell(row, 0));
        return texts.join(u' ');
    };
    ASSERT_EQ(texts(), "A B >x >y >z C D >x >y >z E");

    list.SetCell(6, 0, QStringLiteral("0")); // D to the top
    list.SetCell(3, 0, QStringLiteral("w")); // B's y, among B's children
    list.Sort();
    EXPECT_EQ(texts(), "0 >x >y >z A B >w >x >z C E");
    EXPECT_TRUE(list.Expanded(0));
    EXPECT_TRUE(list.Expanded(5));

    // Closing the moved folder takes exactly its children.
    list.SetExpanded(0, false);
    EXPECT_EQ(texts(), "0 A B >w >x >z C E");
}

} // namespace
