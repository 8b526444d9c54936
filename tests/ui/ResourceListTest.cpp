/*
 * Drives QVResourceListBox without a device, by calling the operations that a host page or an
 * arriving listing would call. ResourceListRows puts rows and records in by hand to check lookups,
 * selection and cell refresh. ResourceListEntries adds the host's handlers and feeds entries
 * through ListedEntry, closing each listing with ListingEnded, which drops rows not marked
 * visited. As no refresh is started here, the tests clear the visited and dirty marks themselves
 * before they feed a second listing.
 */
#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#include "ScriptedUi.h"
#include "model/CueResource.h"
#include "model/MacroResource.h"
#include "model/OutputResource.h"
#include "model/TimerResource.h"
#include "model/TriggerResource.h"
#include "panels/QVResourceListBox.h"

// The object list's rows and lookups, and how listing entries become rows, fed straight to the
// list as a device would deliver them.

namespace {

// Makes a new object on each call, so two timers of number 7 are alike but not the same object.
// The lookups by identity depend on that difference.
std::shared_ptr<Resource> Timer(int64_t id, int64_t kind = 0)
{
    auto timer = std::make_shared<TimerResource>();
    timer->resID = id;
    timer->resType = kind;
    return timer;
}

class ResourceListRows : public testing::Test {
protected:
    void SetUp() override
    {
        list.SetColumnCount(4);
        list.path = "timers/";
        list.columnToSort = 1;
        list.SetSortedColumn(1);
    }
    // A row with a record of that number and object, as a host that adds its own rows makes it.
    int Add(int64_t id, const std::shared_ptr<Resource> &res, const QString &category = {}, bool folder = false)
    {
        if (folder)
            list.AddFolder();
        else
            list.AddRow();
        // Add does not sort, so rows keep the order they were added in: 3, 7, 5 lie in rows 0, 1
        // and 2. The tests count on these positions.
        const int row = list.LastIndex();
        // The row gets its record at this first read; the fields are then set directly, without
        // the marks that AddResourceWithID would set.
        auto record = list.rowData(row);
        record->resID = id;
        record->res = res;
        record->category = category;
        record->folder = folder;
        return row;
    }
    QVResourceListBox list;
};

// "Not found" is -1 for numbers and rows and null for records. rowData(0) on an empty list is null
// as well, so a caller has to check before using the record.
TEST_F(ResourceListRows, AnEmptyListFindsNothingAndSelectsNothing)
{
    EXPECT_EQ(list.HighestID(""), -1);
    EXPECT_EQ(list.RowWithID(1, "", 0), -1);
    list.SelectRowWithID(1);
    EXPECT_EQ(list.selectedRow(), -1);
    EXPECT_EQ(list.ListCountFolders(), 0);
    EXPECT_EQ(list.rowData(-1), nullptr);
    EXPECT_EQ(list.rowData(0), nullptr);
}

TEST_F(ResourceListRows, ARecordIsMadeOnFirstReadAndStaysWithItsRowThroughASort)
{
    list.AddRow(QStringList{"", "b"});
    auto blank = list.rowData(0);
    ASSERT_NE(blank, nullptr);
    // A record nobody has filled in has number 0, not -1, so 0 alone does not show that a row was
    // given a number.
    EXPECT_EQ(blank->resID, 0);
    EXPECT_EQ(blank->res, nullptr);
    EXPECT_TRUE(blank->category.isEmpty());
    EXPECT_FALSE(blank->dirty || blank->folder || blank->loading || blank->visited);
    EXPECT_EQ(list.rowData(0), blank) << "the same record on the next read";

    list.AddRow(QStringList{"", "a"});
    list.rowData(1)->resID = 7;
    list.SetSortedColumn(1);
    list.Sort();
    // "a" sorts before "b", so the second row moves to the top and takes its record, number 7,
    // along. The blank record moves down with "b".
    EXPECT_EQ(list.rowData(0)->resID, 7);
    EXPECT_EQ(list.rowData(1), blank);
}

TEST_F(ResourceListRows, LookupsByNumberKindAndObject)
{
    auto three = Timer(3), seven = Timer(7), five = Timer(5);
    Add(3, three);
    Add(7, seven);
    Add(5, five);
    EXPECT_EQ(list.HighestID(""), 7);
    EXPECT_EQ(list.RowWithID(5, "", 0), 2);
    EXPECT_EQ(list.RowWithResource(seven), 1);
    EXPECT_EQ(list.RowWithResource(Timer(7)), -1) << "identity, not an equal object";

    // A negative number is never found, even where a row has it.
    Add(-1, Timer(-1));
    // -1 is also the answer for "not found", so a row that carries it cannot be asked for by
    // number.
    EXPECT_EQ(list.RowWithID(-1, "", 0), -1);

    // Two rows of number 4 that differ in kind.
    Add(4, Timer(4, 1));
    Add(4, Timer(4, 0));
    EXPECT_EQ(list.RowWithID(4, "", 0), 5);
    EXPECT_EQ(list.RowWithID(4, "", 1), 4);
}

TEST_F(ResourceListRows, ARowWithoutObjectIsSelectedAndCountedButNotFoundByNumber)
{
    Add(2, Timer(2));
    Add(9, nullptr);
    // RowWithID needs an object in the row, while HighestID and SelectRowWithID go by the number
    // in the record. Row 1 is therefore missed by the first and found by the other two.
    EXPECT_EQ(list.RowWithID(9, "", 0), -1);
    // Asking for a null object gives the row that has none, so a result of 0 or more does not
    // prove that an object was passed.
    EXPECT_EQ(list.RowWithResource(nullptr), 1);
    EXPECT_EQ(list.HighestID(""), 9);
    list.SelectRowWithID(9);
    EXPECT_EQ(list.selectedRow(), 1);
    // An unknown number clears the selection instead of leaving the old one.
    list.SelectRowWithID(12);
    EXPECT_EQ(list.selectedRow(), -1);
}

// Compares class, number and category, not identity: the trigger and the output are both number 2
// and only the class parts them, while another OutputResource of number 2 is found. Letter case in
// the category does not count.
TEST_F(ResourceListRows, RowWithResourceItemTellsClassesApart)
{
    auto trigger = std::make_shared<TriggerResource>(2);
    auto output = std::make_shared<OutputResource>(2);
    Add(2, output, "A");
    EXPECT_EQ(list.RowWithResourceItem(trigger, "A"), -1);
    EXPECT_EQ(list.RowWithResourceItem(std::make_shared<OutputResource>(2), "a"), 0);
    EXPECT_EQ(list.RowWithResourceItem(nullptr, "A"), -1);
}

TEST_F(ResourceListRows, HierarchicalLookupsUseCategoryRows)
{
    list.showHierarchical = true;
    // The rows end up as 0: category "1", 1: category "Main" with number 2, 2: timer 1 in Main, 3:
    // timer 3 in Main. Numbers 1 and 2 do not identify a row alone, so the lookups have to use the
    // category and the folder mark.
    Add(1, Timer(1), "1", true);
    const int two = Add(2, Timer(2), "Main", true);
    list.rowData(two)->resID = 2;
    Add(1, Timer(1), "Main");
    const int three = Add(3, Timer(3), "Main");

    // Timer 3 is higher but lies inside Main, so it does not count at the top level.
    EXPECT_EQ(list.HighestID(""), 2) << "only category rows count";
    EXPECT_EQ(list.HighestID("main"), 3) << "the category row and its objects";
    EXPECT_EQ(list.ListCountFolders(), 2);
    EXPECT_EQ(list.RowWithCategory("main"), two) << "category names ignore letter case";
    EXPECT_EQ(list.RowWithCategory(""), -1);
    EXPECT_EQ(list.RowWithID(2, "", 0), two) << "an empty category looks for category rows";
    EXPECT_EQ(list.RowWithID(3, "Main", 0), three);

    // Number 0 with a category means the category's own row; that row's number is 2, so it is not
    // found by number here.
    list.SelectRowWithIDAndCategory(0, "Main");
    EXPECT_EQ(list.selectedRow(), two);
    list.SelectRowWithIDAndCategory(3, "Main");
    EXPECT_EQ(list.selectedRow(), three);
    list.SelectRowWithIDAndCategory(3, "Other");
    EXPECT_EQ(list.selectedRow(), -1);

    list.SelectionType = platform::ListBox::SelectionTypes::Multiple;
    list.SelectCategoryWithID(1);
    // Number 1 belongs to category row 0 and also to a timer inside Main; the category row is the
    // one selected.
    EXPECT_TRUE(list.Selected(0));
    EXPECT_FALSE(list.Selected(two));
}

TEST_F(ResourceListRows, RefreshRowFillsFromTheHostAndSurvivesAFailingCell)
{
    auto timer = Timer(4);
    const int row = Add(4, timer);
    // Some text has to be there first, or a cell that was kept could not be told from one that was
    // cleared.
    list.SetCell(row, 2, "old");
    QList<int64_t> asked;
    list.GetCellText = [&](const std::shared_ptr<Resource> &res, int64_t column) -> QString {
        asked.append(column);
        if (column == 2)
            throw std::runtime_error("no name");
        return QStringLiteral("%1:%2").arg(res->resID).arg(column);
    };
    list.RefreshRow(row, false);
    // Column 3 is still asked for after column 2 has thrown: a failure costs one cell, not the
    // rest of the row.
    EXPECT_EQ(asked, (QList<int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(list.Cell(row, 0), "4:0");
    EXPECT_EQ(list.Cell(row, 1), "4:1");
    EXPECT_EQ(list.Cell(row, 2), "old") << "the failing cell keeps its text";
    EXPECT_EQ(list.Cell(row, 3), "4:3");
    // RefreshRow catches what the host's handler throws, cell by cell; a direct caller of CellText
    // has to deal with it.
    EXPECT_THROW(list.CellText(timer, 2), std::runtime_error) << "the plain operation passes the failure on";

    asked.clear();
    list.RefreshRow(row, true);
    // Column 1 is columnToSort. A loading row still needs its place in the order, so that cell is
    // filled and the others are emptied, including the "old" text that survived the failure above.
    EXPECT_EQ(asked, (QList<int64_t>{1})) << "a loading row shows only its sort key";
    EXPECT_EQ(list.Cell(row, 0), "");
    EXPECT_EQ(list.Cell(row, 2), "");
    EXPECT_EQ(list.Cell(row, 3), "");

    asked.clear();
    // A second timer with number 4, not the one in the row: the row is looked up by identity.
    list.RefreshRowWithResource(Timer(4), false);
    EXPECT_TRUE(asked.isEmpty()) << "an object no row holds changes nothing";
}

// ---------------------------------------------------------------- listing entries

class ResourceListEntries : public ResourceListRows {
protected:
    void SetUp() override
    {
        // Has to come first: it sets the path and the sort column that the entries are judged and
        // placed by.
        ResourceListRows::SetUp();
        // Notes each path offered, relative to the list's folder, before deciding. An empty accept
        // takes all of them; otherwise the ending has to match, in either letter case.
        list.ValidateFilePath = [this](const QString &relative) {
            validated.append(relative);
            return accept.isEmpty() || relative.endsWith("." + accept, Qt::CaseInsensitive);
        };
        list.MakeNewResource = [](int64_t id, int64_t kind) { return Timer(id, kind); };
        // Checks res because a row can be without an object when MakeNewResource is not set. The
        // eight digits keep 7 ahead of 12 in a sort by text.
        list.GetCellText = [](const std::shared_ptr<Resource> &res, int64_t column) {
            return column == 1 && res ? QStringLiteral("%1").arg(res->resID, 8, 10, QLatin1Char('0')) : QString();
        };
        QObject::connect(&list, &QVResourceListBox::DirectoryUpdated, [this] { events.append("updated"); });
        QObject::connect(&list, &QVResourceListBox::Loading, [this](bool on) { events.append(on ? "loading" : "idle"); });
    }
    void Entry(const QString &path, const QDateTime &date = {}, bool folder = false)
    {
        list.ListedEntry(path, date, folder);
    }
    // The empty name closes the listing of the list's own folder; a category's listing is closed
    // with the category's name.
    void End() { list.ListingEnded(QString()); }
    QList<int64_t> Numbers()
    {
        QList<int64_t> numbers;
        for (int row = 0; row < list.ListCount(); ++row)
            numbers.append(list.rowData(row)->resID);
        return numbers;
    }
    // One change of the list while record is selected: the numbers of the rows after it, and the row
    // record is then in (-1: gone).
    struct SelectionStep {
        const char *step;
        std::function<void()> change;
        QList<int64_t> numbers;
        int row;
    };
    // After each step, the selected row the list answers is the one its rows mark.
    void FollowSelection(const std::vector<SelectionStep> &steps, const QVResourceListRowDataPtr &record)
    {
        for (const auto &step : steps) {
            SCOPED_TRACE(step.step);
            // Each change starts from the rows the previous one left, so the steps depend on their
            // order, and the ASSERT that follows stops the run at the first wrong set of rows.
            step.change();
            ASSERT_EQ(Numbers(), step.numbers);
            // Going from the bottom up leaves the topmost marked row in marked. It comes from the
            // rows alone, so it checks the row that the list remembers by itself.
            int marked = -1;
            for (int row = list.ListCount() - 1; row >= 0; --row)
                if (list.Selected(row))
                    marked = row;
            EXPECT_EQ(marked, step.row);
            EXPECT_EQ(list.selectedRow(), step.row);
            EXPECT_EQ(list.ListIndex(), step.row);
            EXPECT_EQ(list.SelCount(), step.row < 0 ? 0 : 1);
            EXPECT_EQ(list.SelectedRows(), step.row < 0 ? QList<int>() : QList<int>{step.row});
            // The caller's pointer keeps the record alive after its row is gone, so the list can
            // still be asked about it and has to answer "not selected" and -1.
            EXPECT_EQ(list.IsSelectedRecord(record), step.row >= 0);
            EXPECT_EQ(list.RowOfRecord(record), step.row);
        }
    }
    QString accept;
    QStringList validated;
    QStringList events;
};

TEST_F(ResourceListEntries, FileNamesGiveTheirNumbers)
{
    // The extension falls away and the remaining dots do not count: "1.05.cue" gives 105,
    // "12.50.cue" gives 1250 and "1.5.cue" gives 15. Leading zeros vanish, a name without digits
    // gives 0, and a name without an extension is still read.
    const struct {
        const char *file;
        int64_t number;
    } cases[] = {{"1.05.cue", 105}, {"12.50.cue", 1250}, {"1.5.cue", 15},  {"00000012.tcevent", 12},
                 {"abc.timer", 0},  {"7.preset", 7},     {"3.timer", 3},   {"2", 2}};
    for (const auto &c : cases) {
        // Rows of the case before would otherwise have to be dropped by the listing, and row 0
        // might not be the new one.
        list.DeleteAllRows();
        Entry(QString("timers/") + c.file, QDateTime::currentDateTimeUtc());
        End();
        ASSERT_EQ(list.ListCount(), 1) << c.file;
        EXPECT_EQ(list.rowData(0)->resID, c.number) << c.file;
    }
}

TEST_F(ResourceListEntries, OnlyTheHostsFilesDirectlyInTheFolderBecomeRows)
{
    accept = "timer";
    // The folder's own entry comes with its listing and must not become a row.
    Entry("timers/", {}, true);
    Entry("timers/3.timer", QDateTime::currentDateTimeUtc());
    Entry("timers/notes.txt", QDateTime::currentDateTimeUtc());
    Entry("timers/sub/4.timer", QDateTime::currentDateTimeUtc());
    Entry("timers/sub/", {}, true);
    End();
    // Three entries fail for different reasons: notes.txt is refused by the handler, 4.timer lies
    // deeper, and sub/ is a folder in a list that does not show folders.
    EXPECT_EQ(Numbers(), (QList<int64_t>{3}));
    EXPECT_EQ(validated, QStringList({"3.timer", "notes.txt"})) << "a file in a subfolder is not even offered";

    // Without a handler every file is skipped.
    list.ValidateFilePath = nullptr;
    list.DeleteAllRows();
    Entry("timers/3.timer", QDateTime::currentDateTimeUtc());
    End();
    EXPECT_EQ(list.ListCount(), 0);
}

TEST_F(ResourceListEntries, ANewRowIsDirtyLoadingAndShowsOnlyItsSortKey)
{
    list.GetCellText = [](const std::shared_ptr<Resource> &res, int64_t column) {
        return QStringLiteral("%1/%2").arg(res->resID).arg(column);
    };
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1000000, QTimeZone::utc());
    // Fed in the wrong order on purpose: the rows are put in order by the time the listing has
    // ended.
    Entry("timers/8.timer", when);
    Entry("timers/2.timer", when);
    End();
    ASSERT_EQ(Numbers(), (QList<int64_t>{2, 8})) << "sorted by the sort column";
    auto record = list.rowData(0);
    EXPECT_TRUE(record->dirty && record->loading && record->visited);
    EXPECT_EQ(record->lastModified, when);
    EXPECT_EQ(record->res->directory, "timers/");
    EXPECT_EQ(record->res->resID, 2);
    EXPECT_EQ(list.Cell(0, 1), "2/1");
    EXPECT_EQ(list.Cell(0, 2), "");
    // DirectoryUpdated comes before Loading(false), so a host can ask for the first load from its
    // handler before the page is told that the listing is over. No "loading" appears because the
    // entries were fed in without a request.
    EXPECT_EQ(events, QStringList({"updated", "idle"}));
}

TEST_F(ResourceListEntries, ARelistingMarksOnlyChangedFilesAndRemovesVanishedOnes)
{
    const QDateTime t1 = QDateTime::fromSecsSinceEpoch(2000000, QTimeZone::utc());
    Entry("timers/1.timer", t1);
    Entry("timers/2.timer", t1);
    Entry("timers/3.timer", t1);
    End();
    // Plays the part of a finished load, since no device is here to bring the objects.
    for (int row = 0; row < 3; ++row) {
        list.rowData(row)->dirty = false;
        list.rowData(row)->loading = false;
    }
    auto one = list.rowData(0);

    // Stands in for the start of a new listing. ListedEntry sets the mark again, and what is still
    // unmarked at the end goes, here row 3.
    for (int row = 0; row < 3; ++row)
        list.rowData(row)->visited = false;
    Entry("timers/1.timer", t1);
    Entry("timers/2.timer", t1.addSecs(-60)); // backwards counts as changed too
    End();
    EXPECT_EQ(Numbers(), (QList<int64_t>{1, 2}));
    EXPECT_EQ(list.rowData(0), one) << "a listed file keeps its row and record";
    EXPECT_FALSE(list.rowData(0)->dirty);
    EXPECT_TRUE(list.rowData(1)->dirty);
    EXPECT_FALSE(list.rowData(1)->loading) << "its object stays as it is until the new one arrives";
    // The new time is stored as soon as the entry arrives, before the object is read, so from then
    // on the dirty mark alone says that a load is due.
    EXPECT_EQ(list.rowData(1)->lastModified, t1.addSecs(-60));
}

TEST_F(ResourceListEntries, ThePendingSelectionIsUsedOnceAtTheEnd)
{
    const QDateTime t = QDateTime::currentDateTimeUtc();
    // Set while there are no rows at all; it has to wait for the end of the listing, when row 5
    // can be found.
    list.selectIDAfterRefresh = 5;
    Entry("timers/5.timer", t);
    Entry("timers/6.timer", t);
    End();
    EXPECT_EQ(list.rowData(list.selectedRow())->resID, 5);
    EXPECT_EQ(list.selectIDAfterRefresh, -1);

    list.selectIDAfterRefresh = 9;
    for (int row = 0; row < list.ListCount(); ++row)
        list.rowData(row)->visited = false;
    Entry("timers/5.timer", t);
    End();
    // Row 5 was selected and is still listed, but the pending number 9 decides and finds no row.
    // The number is used up even so, and cannot act on a later listing.
    EXPECT_EQ(list.selectedRow(), -1) << "no row 9: nothing selected";
    EXPECT_EQ(list.selectIDAfterRefresh, -1);
}

TEST_F(ResourceListEntries, HostsNewObjectIsDirtyButNotLoadingAndSortedAtOnce)
{
    list.AddResourceWithID(9, Timer(9), "", 0, QDateTime());
    list.AddResourceWithID(4, Timer(4), "", 0, QDateTime());
    // No listing has ended here: the row takes its sorted place as it is added.
    EXPECT_EQ(Numbers(), (QList<int64_t>{4, 9}));
    auto record = list.rowData(0);
    // Being marked visited, the new row is not dropped by a listing that ends before the marks are
    // next cleared. It is not loading because its object is already here, with nothing on its way.
    EXPECT_TRUE(record->dirty && record->visited);
    EXPECT_FALSE(record->loading);
    EXPECT_EQ(record->res->directory, "timers/");
}

TEST_F(ResourceListEntries, RemoveNilRowsTakesOutRowsWithoutObject)
{
    // Without this handler a listed file still gets its row and number, but no object.
    list.MakeNewResource = nullptr;
    Entry("timers/1.timer", QDateTime::currentDateTimeUtc());
    End();
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.rowData(0)->res, nullptr);
    list.AddResourceWithID(2, Timer(2), "", 0, QDateTime());
    list.RemoveNilRows();
    EXPECT_EQ(Numbers(), (QList<int64_t>{2}));
}

// The list keeps its selected row instead of looking for it: the row found must be the one the
// rows themselves mark, through listings that add rows above it and take rows away, sorts that move
// it, a renumbering, and the loss of its file.
TEST_F(ResourceListEntries, TheSelectedRowIsFollowedThroughInsertionsRemovalsSortsAndRenumbering)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(3000000, QTimeZone::utc());
    // Clears the marks, feeds the numbers as files and ends the listing, as one refresh would. The
    // time is the same throughout, so no row counts as changed and nothing but position is tested.
    const auto relist = [&](const QList<int> &numbers) {
        for (int row = 0; row < list.ListCount(); ++row)
            list.rowData(row)->visited = false;
        for (const int number : numbers)
            Entry(QStringLiteral("timers/%1.timer").arg(number), t);
        End();
    };
    relist({2, 4, 6, 8});
    list.setSelectedRow(2);
    const QVResourceListRowDataPtr six = list.rowData(2);
    // Makes sure that the record followed from here on is the right one, as the row was chosen by
    // position.
    ASSERT_EQ(six->resID, 6);

    const std::vector<SelectionStep> steps = {
        {"rows listed above it", [&] { relist({1, 2, 3, 4, 6, 8}); }, {1, 2, 3, 4, 6, 8}, 4},
        {"rows above it gone", [&] { relist({3, 6, 8}); }, {3, 6, 8}, 1},
        {"rows below it and above it at once", [&] { relist({0, 6, 7, 8, 9}); }, {0, 6, 7, 8, 9}, 1},
        {"renumbered past the others and sorted",
         [&] {
             QVResourceListRowDataPtr renumbered;
             // The record keeps its identity when its number changes from 6 to 12, so
             // RowOfRecord(six) still finds it. ShowReadRow then puts it in its new place, behind
             // 0, 7, 8 and 9 in row 4.
             list.RenumberRecord(six, 12, &renumbered);
             list.ShowReadRow(list.RowOfRecord(six));
         },
         {0, 7, 8, 9, 12}, 4},
        {"sorted the other way",
         [&] {
             // Turning the order round takes 12 from the last row to row 0, and the 15 added in
             // the next step goes in above it.
             list.SetColumnSortDirection(1, platform::ListBox::SortDescending);
             list.Sort();
         },
         {12, 9, 8, 7, 0}, 0},
        {"a row put in above it by the host", [&] { list.AddResourceWithID(15, Timer(15), "", 0, t); },
         {15, 12, 9, 8, 7, 0}, 1},
        {"its file gone", [&] { relist({7, 8, 9, 15}); }, {15, 9, 8, 7}, -1},
    };
    FollowSelection(steps, six);
}

// In a list of folders, a folder's files come in under it: rows are put in and taken out above the
// selected row without the list being sorted again.
TEST_F(ResourceListEntries, TheSelectedRowIsFollowedAsAFolderAboveItFillsAndCloses)
{
    list.showHierarchical = true;
    // The folder name is the category's number, so "2" sorts before "4".
    list.MakeNewCategoryResource = [](const QString &name) { return Timer(name.toLongLong()); };
    const QDateTime t = QDateTime::fromSecsSinceEpoch(3000000, QTimeZone::utc());
    Entry("timers/", {}, true);
    Entry("timers/2/", {}, true);
    Entry("timers/4/", {}, true);
    End();
    list.ListedEntry("timers/4/5.timer", t, false);
    // Ending the listing of "4" opens that row, which puts timer 5 below it in row 2.
    list.ListingEnded("4");
    ASSERT_EQ(Numbers(), (QList<int64_t>{2, 4, 5}));
    list.setSelectedRow(2);
    const QVResourceListRowDataPtr five = list.rowData(2);

    const std::vector<SelectionStep> steps = {
        {"a file comes in under the folder above",
         [&] {
             // Folder 2 opens for its file, timer 7 goes in as row 1, and timer 5 moves from row 2
             // to row 3. Closing the folder afterwards takes timer 7 out and brings timer 5 back
             // to row 2.
             list.ListedEntry("timers/2/7.timer", t, false);
             list.ListingEnded("2");
         },
         {2, 7, 4, 5}, 3},
        {"the folder above closed", [&] { list.SetExpanded(0, false); }, {2, 4, 5}, 2},
    };
    FollowSelection(steps, five);
}

TEST_F(ResourceListEntries, AHierarchicalListShowsSubfoldersAsCategories)
{
    list.showHierarchical = true;
    list.MakeNewCategoryResource = [](const QString &name) { return Timer(name.toLongLong()); };
    const QDateTime t = QDateTime::currentDateTimeUtc();
    Entry("timers/", {}, true);
    Entry("timers/2/", {}, true);
    Entry("timers/2/deeper/", {}, true);
    End();
    // The folder inside 2 gets no row: an entry has to lie directly in the list's folder to become
    // a category here.
    ASSERT_EQ(list.ListCount(), 1);
    auto category = list.rowData(0);
    EXPECT_TRUE(category->folder);
    EXPECT_EQ(category->category, "2");
    // The number comes from the object that MakeNewCategoryResource makes out of the folder name.
    EXPECT_EQ(category->resID, 2);
    EXPECT_EQ(category->res->directory, "timers/2/");

    // Its files arrive by the category's own listing; the list opens the row for them without
    // listing again.
    list.ListedEntry("timers/2/5.timer", t, false);
    list.ListingEnded("2");
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_TRUE(list.Expanded(0));
    EXPECT_EQ(list.RowIndent(1), 1);
    EXPECT_EQ(list.rowData(1)->category, "2");
    // An object's directory is the category's folder, not the list's own path.
    EXPECT_EQ(list.rowData(1)->res->directory, "timers/2/");
}

} // namespace
