/*
 * Feeds folder names to a QVStationMenu and checks the rows, tags and records that come of them.
 * Most tests play the device by calling ListedEntry and ListingEnded themselves, so everything
 * happens at once; the offline project test goes through real requests and has to wait for them.
 * The fixture logs the menu's signals, which lets a test check their order and that listing or
 * renumbering is not reported as a user's choice.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ResourceListProbe.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "device/RequestOutcome.h"
#include "model/StationResource.h"
#include "panels/DeviceLink.h"
#include "panels/FolderListing.h"
#include "panels/QVStationMenu.h"

// The stations editor's menu: which folders are stations, their order and records, and renumbering.

namespace {

// The menu with its mouse-down handling reachable, as a press that opens it would run it.
class PressableStationMenu : public QVStationMenu {
public:
    bool Press() { return Event_MouseDown(1, 1); }
};

class StationMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The scripted UI is one shared instance, so beeps left by an earlier test would upset the
        // exact counts checked below.
        ScriptedUi::Instance().Reset();
        menu.path = "stations/";
        menu.resize(200, 24);
        QObject::connect(&menu, &SuperPopupMenu::UserChanged, [this] { ++userChanges; });
        QObject::connect(&menu, &QVStationMenu::DirectoryUpdated, [this] { events.append("updated"); });
        QObject::connect(&menu, &QVStationMenu::Loading, [this](bool on) { events.append(on ? "loading" : "idle"); });
    }
    void Folder(const QString &path) { menu.ListedEntry(path, true); }
    void End() { menu.ListingEnded(); }
    // One whole listing: entries first, then the end, at which stations that were not named can
    // go.
    void List(const QStringList &folders)
    {
        for (const QString &f : folders)
            Folder(f);
        End();
    }
    // Takes every row, so undefined rows show up here as UnknownID.
    QList<int64_t> Tags() const
    {
        QList<int64_t> tags;
        for (int row = 0; row < menu.ListCount(); ++row)
            tags.append(menu.RowTag(row));
        return tags;
    }
    // Rows without a record are skipped, so this equals Tags() only while every row has one.
    QList<int64_t> RecordNumbers() const
    {
        QList<int64_t> numbers;
        for (int row = 0; row < menu.ListCount(); ++row)
            if (auto record = menu.rowData(row))
                numbers.append(record->resID);
        return numbers;
    }
    PressableStationMenu menu;
    int userChanges = 0;
    QStringList events;
};

TEST_F(StationMenuTest, NumberedFoldersBecomeStationsInNumberOrder)
{
    // Leading digits are enough: "12abc" gives 12. "00" beside "0" and "3.0" beside "3" add no
    // second row, while "x", the stations folder itself and the nested "1/inner" add none at all.
    List({"stations/", "stations/2/", "stations/10/", "stations/1/", "stations/x/", "stations/00/", "stations/12abc/",
          "stations/3/", "stations/3.0/", "stations/0/", "stations/1/inner/"});
    menu.ListedEntry("stations/7", false); // a file
    EXPECT_EQ(Tags(), (QList<int64_t>{0, 1, 2, 3, 10, 12}));
    EXPECT_EQ(RecordNumbers(), Tags());
    auto twelve = menu.rowData(5);
    // The folder's own spelling is kept, since a path rebuilt from the number 12 would name
    // another folder.
    EXPECT_EQ(twelve->category, "12abc");
    EXPECT_EQ(twelve->res->directory, "stations/12abc/");
    EXPECT_TRUE(twelve->dirty && twelve->visited);
    EXPECT_FALSE(twelve->loading);
    EXPECT_EQ(menu.RowText(5), "") << "a page without GetRowText shows nothing";
    EXPECT_EQ(events, QStringList({"updated", "idle"}));
    EXPECT_EQ(userChanges, 0);
}

TEST_F(StationMenuTest, RowTextsComeFromThePageAndAStationWithoutObjectShowsAStar)
{
    // The callback dereferences its argument, so the star for a row without an object must come
    // from the menu itself.
    menu.GetRowText = [](const std::shared_ptr<Resource> &res) {
        return QString::number(res->resID) + ": " + static_cast<StationResource *>(res.get())->name();
    };
    List({"stations/4/"});
    EXPECT_EQ(menu.RowText(0), "4: ");
    menu.AddResourceWithID(6, nullptr, "", 0, QDateTime());
    EXPECT_EQ(menu.RowText(1), "*");
    EXPECT_TRUE(menu.rowData(1)->loading);
}

TEST_F(StationMenuTest, ARelistingKeepsKnownStationsAndDropsGoneOnes)
{
    List({"stations/1/", "stations/2/", "stations/3/"});
    // New records start dirty. Clearing the flag lets the check after the second listing tell a
    // kept record from one made anew.
    for (int row = 0; row < 3; ++row)
        menu.rowData(row)->dirty = false;
    const auto two = menu.rowData(1);
    menu.IsResourceUnsaved = [](const std::shared_ptr<Resource> &res) { return res && res->resID == 3; };
    // The first listing leaves visited set, so it is cleared before the second one marks what it
    // finds.
    for (int row = 0; row < 3; ++row)
        menu.rowData(row)->visited = false;
    // Serves one listing only: once station 2 is selected the value is back at -1.
    menu.selectIDAfterRefresh = 2;
    List({"stations/2/"});
    EXPECT_EQ(Tags(), (QList<int64_t>{2, 3})) << "station 1 goes; 3 stays while unsaved";
    EXPECT_EQ(menu.rowData(0), two);
    EXPECT_FALSE(two->dirty) << "a known station is not loaded again";
    EXPECT_EQ(menu.SelectedRowData(), two);
    EXPECT_EQ(menu.selectIDAfterRefresh, -1);
}

TEST_F(StationMenuTest, ListsAndLoadsAnOfflineProjectsStations)
{
    QTemporaryDir dir;
    const QString show = dir.path() + "/Demo/";
    // Both folders exist but only station 2 gets a station.cfg, so reading station 1 must fail.
    QDir().mkpath(show + "stations/2");
    QDir().mkpath(show + "stations/1");
    QFile file(show + "stations/2/station.cfg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("name = \"Lobby\";\n");
    file.close();
    Brevant project;
    ProbeOwner owner(project, show);
    menu.device(DeviceLink(&project));
    menu.fileRequests(&owner);
    // The argument is the station to select once the listing is in, which happens later, hence the
    // wait.
    menu.RefreshListing(2);
    ASSERT_TRUE(waitUntil([&] { return Tags().size() == 2; }));
    EXPECT_EQ(Tags(), (QList<int64_t>{1, 2}));
    ASSERT_TRUE(menu.SelectedRowData());
    EXPECT_EQ(menu.SelectedRowData()->resID, 2);

    // A page that files the stations itself, asking for the next after each.
    QObject page;
    QStringList names;
    RowReads reads;
    // The callbacks hold references to these locals and pass on the address of reads, so the test
    // waits for "idle" before they go out of scope.
    reads.owner = &page;
    reads.failed = [&](const RequestOutcome &, const QString &path) {
        names.append("error " + path);
        // The flag is cleared before asking for the next row; a station still dirty would be asked
        // for again.
        menu.rowData(menu.RowWithID(1, "", 0))->dirty = false;
        menu.RequestNextDirtyRow(&reads);
    };
    reads.arrived = [&](const std::shared_ptr<Resource> &res) {
        auto record = menu.rowData(menu.RowWithResource(res));
        record->dirty = false;
        names.append(static_cast<StationResource *>(res.get())->name());
        menu.RequestNextDirtyRow(&reads);
    };
    // Drops the "idle" of the listing, which would otherwise end the wait below at once.
    events.clear();
    EXPECT_TRUE(menu.RequestNextDirtyRow(&reads));
    ASSERT_TRUE(waitUntil([&] { return events.endsWith("idle"); }));
    EXPECT_EQ(names, QStringList({"error stations/1/station.cfg", "Lobby"}));
    // The station whose record is missing is looked for in the stations' folder first: still listed,
    // its failure goes to the page.
    EXPECT_EQ(owner.requests, QStringList({"list stations/", "load stations/1/station.cfg", "list stations/",
                                           "load stations/2/station.cfg"}));
}

TEST_F(StationMenuTest, LookupsOfAnEmptyMenu)
{
    EXPECT_EQ(menu.HighestID(), -1);
    EXPECT_EQ(menu.RowWithID(0, "", 0), -1);
    EXPECT_EQ(menu.SelectedRowData(), nullptr);
    EXPECT_EQ(menu.GetResourceByID(1), nullptr);
    EXPECT_EQ(menu.rowData(0), nullptr);
    // Deleting a row that does not exist does nothing, whether the menu is empty, the row is
    // negative or, as below, one past the end.
    menu.DeleteRow(0);
    menu.DeleteRow(-1);
    List({"stations/0/", "stations/4/"});
    EXPECT_EQ(menu.HighestID(), 4);
    menu.DeleteRow(2);
    EXPECT_EQ(menu.ListCount(), 2);
    EXPECT_EQ(menu.GetResourceByID(4), menu.rowData(1)->res);
}

TEST_F(StationMenuTest, RenumberingThenSortingKeepsEachRecordWithItsTagAndTheSelectionQuietly)
{
    menu.GetRowText = [](const std::shared_ptr<Resource> &res) { return QString::number(res->resID); };
    List({"stations/1/", "stations/2/", "stations/3/"});
    // Gives each record a second object, to show that renumbering reaches the copy as well.
    for (int row = 0; row < 3; ++row)
        menu.rowData(row)->resCopy = menu.rowData(row)->res->Clone();
    menu.SelectRowWithID(1);
    // Starts the count after the selection made by the test, so that only renumbering and sorting
    // are measured.
    userChanges = 0;

    // A number already in use is refused with a beep, even when it is the station's own.
    EXPECT_FALSE(menu.RenumberStation(3, 3));
    EXPECT_EQ(ScriptedUi::Instance().beeps, 1);
    EXPECT_FALSE(menu.RenumberStation(9, 4));
    EXPECT_EQ(ScriptedUi::Instance().beeps, 1) << "a missing station is refused without a sound";

    const auto one = menu.rowData(0);
    ASSERT_TRUE(menu.RenumberStation(1, 20));
    EXPECT_EQ(menu.RowTag(0), 20);
    EXPECT_EQ(one->resID, 20);
    EXPECT_EQ(one->res->resID, 20);
    EXPECT_EQ(one->resCopy->resID, 20);
    EXPECT_EQ(menu.RowText(0), "1") << "text and place stay until the sort";

    // Tags 20, 2, 3 become 2, 3, 20: the record moves from row 0 to row 2 and its text is made
    // again.
    menu.SortByRowTag();
    EXPECT_EQ(Tags(), (QList<int64_t>{2, 3, 20}));
    EXPECT_EQ(RecordNumbers(), Tags());
    EXPECT_EQ(menu.rowData(2), one);
    EXPECT_EQ(menu.RowText(2), "20");
    EXPECT_EQ(menu.SelectedRowData(), one) << "the selection follows the station";
    EXPECT_EQ(userChanges, 0);
}

TEST_F(StationMenuTest, RecordsStayWithTheirStationsWhileTheUndefinedRowsAreShown)
{
    List({"stations/1/", "stations/2/", "stations/5/"});
    menu.itemIndex(7); // a value no row has: the menu shows it as undefined when pressed
    menu.Press();
    // Two rows now stand above the three stations, so station 2 moves from row 1 to row 3.
    ASSERT_EQ(menu.rowOffset(), 2);
    ASSERT_EQ(menu.ListCount(), 5);

    EXPECT_EQ(menu.rowData(0), nullptr) << "the undefined row has no record";
    EXPECT_EQ(menu.rowData(1), nullptr);
    EXPECT_EQ(RecordNumbers(), (QList<int64_t>{1, 2, 5}));
    EXPECT_EQ(menu.RowWithID(2, "", 0), 3);
    EXPECT_EQ(menu.rowData(3)->resID, 2);
    EXPECT_EQ(menu.HighestID(), 5);

    // Selecting, inserting and deleting while the rows are there keep every record on its row.
    menu.SelectRowWithID(5);
    EXPECT_EQ(menu.SelectedRowData()->resID, 5);
    // Station 3 goes in between 2 and 5, pushing the selected station 5 down from row 4 to row 5.
    menu.AddResourceWithID(3, std::make_shared<StationResource>(3), "3", 0, QDateTime());
    EXPECT_EQ(Tags(), (QList<int64_t>{SuperPopupMenu::UnknownID, SuperPopupMenu::UnknownID, 1, 2, 3, 5}));
    EXPECT_EQ(RecordNumbers(), (QList<int64_t>{1, 2, 3, 5}));
    menu.DeleteRow(menu.RowWithID(2, "", 0));
    EXPECT_EQ(RecordNumbers(), (QList<int64_t>{1, 3, 5}));
    ASSERT_TRUE(menu.RenumberStation(1, 9));
    menu.SortByRowTag();
    EXPECT_EQ(RecordNumbers(), (QList<int64_t>{3, 5, 9}));
    // Starts at 2, below the undefined rows, whose null records could not be dereferenced.
    for (int row = 2; row < menu.ListCount(); ++row)
        EXPECT_EQ(menu.RowTag(row), menu.rowData(row)->resID) << row;
    // The selection has followed station 5 through the insertion, the deletion and the sort,
    // ending on row 3.
    EXPECT_EQ(menu.SelectedRowData()->resID, 5);
}

} // namespace
