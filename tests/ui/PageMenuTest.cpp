/*
 * Checks how the page menu turns the folders of a station into rows, first on an offline project
 * in a temporary folder and at the end on a WebDAV server. A listing makes one row for each page
 * number and marks new rows dirty, meaning their record is still to be read. PageOwner asks for
 * the first dirty row when the directory is updated and for the next one after each arrival, so
 * the reads form a chain with one load under way at a time. The files probe logs every request and
 * counts the loads in flight, a count PageOwner has to lower as the answers come. Listings and
 * loads end in the event loop, so the tests wait for a condition before they look at rows.
 */
#include <QApplication>
#include <QDir>
#include <algorithm>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

#include "IdentitySetup.h"
#include "ScriptedUi.h"
#include "ShowFilesProbe.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "device/Brevant.h"
#include "device/OfflineProject.h"
#include "device/RequestOutcome.h"
#include "model/PageResource.h"
#include "panels/DeviceLink.h"
#include "panels/FolderListing.h"
#include "panels/QVPageMenu.h"

namespace page_menu {
namespace {

// The stations editor's part: it names the rows and has the dirty pages read one at a time.
class PageOwner : public QObject {
public:
    explicit PageOwner(QVPageMenu &menu) : mMenu(menu)
    {
        // Gives "3: Exit" for page 3 named Exit, and an empty text for a resource that is no page.
        menu.GetRowText = [](const std::shared_ptr<Resource> &res) {
            auto page = std::dynamic_pointer_cast<PageResource>(res);
            return page ? QString::number(page->resID) + ": " + page->name : QString();
        };
        menu.IsResourceUnsaved = [this](const std::shared_ptr<Resource> &res) { return res && unsaved.contains(res->resID); };
        reads.owner = this;
        // Only notes the failure, as "404 stations/1/p3/0.page", and asks for nothing more. The
        // count goes down here too, or the next load would look like a second one in flight.
        reads.failed = [this](const RequestOutcome &outcome, const QString &path) {
            errors << QString::number(outcome.code()) + " " + path;
            if (files)
                --files->loadsInFlight;
        };
        reads.arrived = [this](const std::shared_ptr<Resource> &res) {
            if (files)
                --files->loadsInFlight;
            // The row can be gone by the time its page arrives; the index is then negative and
            // there is nothing to mark.
            const int64_t row = mMenu.RowWithResource(res);
            if (row >= 0) {
                auto record = mMenu.rowData(row);
                // Cleared before the next request below, which would otherwise find this same row
                // dirty again.
                record->dirty = false;
                record->loading = false;
                mMenu.RefreshRowWithResource(res, false);
            }
            // Asked for even when the row was gone, so that one vanished page does not stop the
            // chain.
            mMenu.RequestNextDirtyRow(&reads);
        };
        // Starts the chain; from then on each arrival carries it forward.
        connect(&menu, &QVPageMenu::DirectoryUpdated, this, [this] { mMenu.RequestNextDirtyRow(&reads); });
    }

    QSet<int64_t> unsaved; // page numbers with edits not yet applied
    // May stay null in tests that do not look at the count of loads in flight.
    ShowFilesProbe *files = nullptr;
    QStringList errors;
    RowReads reads;

private:
    QVPageMenu &mMenu;
};

// The bytes of a page file, written by PageResource itself. The page is built with number 0, yet
// its row shows the number of its folder, as in "2: Main" for p2.
QByteArray PageRecord(const QString &name)
{
    PageResource page(0);
    page.name = name;
    return page.StringValue();
}

class PageMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project.isValid());
        device = Brevant::MakeShared(); // no address: an offline project
        // Paths such as "stations/1/" are appended to this root, hence the slash at its end.
        files = std::make_unique<ShowFilesProbe>(device, project.path() + "/");
        menu = std::make_unique<QVPageMenu>();
        menu->device(DeviceLink(device.get()));
        menu->fileRequests(files.get());
        menu->path = "stations/1/";
        ScriptedUi::Instance().Reset();
    }
    void MakePage(const QString &folder, const QString &name = {})
    {
        ASSERT_TRUE(QDir().mkpath(project.path() + "/stations/1/" + folder));
        // The default name is null, not just empty: it makes a folder without 0.page, whose load
        // then fails with 404.
        if (!name.isNull()) {
            QFile file(project.path() + "/stations/1/" + folder + "/0.page");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(PageRecord(name));
        }
    }
    // Counts page rows only, whereas Texts takes every row of the list. While the unknown-value
    // row and its separator show, the page at index 0 here is at index 2 there.
    QList<int64_t> Ids() const
    {
        QList<int64_t> ids;
        for (int64_t row = 0; row < menu->PageCount(); ++row)
            ids << menu->rowData(row)->resID;
        return ids;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (int row = 0; row < menu->ListCount(); ++row)
            texts << menu->RowText(row);
        return texts;
    }
    // Lists the folder and waits until the listing has ended and the project has answered every
    // load the listing set off.
    bool ListAndWait(int64_t selectID = -1)
    {
        // Set up before the listing starts, so that a signal sent during the call is caught as
        // well.
        QSignalSpy loading(menu.get(), &QVPageMenu::Loading);
        menu->RefreshListing(selectID);
        return waitUntil([&] {
            // A single Loading(false) among the signals is enough, whatever follows it. The
            // pending replies are checked besides, because a load may still be unanswered at that
            // moment. On a timeout the result is false.
            return std::any_of(loading.begin(), loading.end(), [](const QList<QVariant> &on) { return !on.at(0).toBool(); }) &&
                   OfflineProject::PendingRepliesOfAll() == 0;
        });
    }

    // Members are destroyed from the last to the first: the menu goes while its files and device
    // still exist, and the temporary folder is removed at the end.
    QTemporaryDir project;
    std::shared_ptr<Brevant> device;
    std::unique_ptr<ShowFilesProbe> files;
    std::unique_ptr<QVPageMenu> menu;
};

// Each folder (or file) of a station folder and the page it makes, kNone for none.
constexpr int64_t kNone = std::numeric_limits<int64_t>::min();
struct EntryCase {
    const char *entry;
    // When false, a plain file of that name is made instead of a folder.
    bool folder;
    // Page numbers can be negative, as p-4 shows, so no small number such as -1 could stand for
    // "no page".
    int64_t page;
};

class PageEntryTest : public PageMenuTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(PageEntryTest, AnEntryMakesThePageItsNameSays)
{
    const EntryCase c = GetParam();
    if (c.folder) {
        ASSERT_TRUE(QDir().mkpath(project.path() + "/stations/1/" + c.entry));
    } else {
        ASSERT_TRUE(QDir().mkpath(project.path() + "/stations/1"));
        QFile file(project.path() + "/stations/1/" + c.entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(ListAndWait());
    if (c.page == kNone) {
        EXPECT_EQ(menu->PageCount(), 0) << c.entry;
        // An empty menu has no record at row 0, and the checks below would follow a null pointer.
        return;
    }
    ASSERT_EQ(Ids(), QList<int64_t>{c.page}) << c.entry;
    const auto record = menu->rowData(0);
    // The entry's name is kept as written: p07 is page 7, but its files are under "p07/", so the
    // directory cannot be rebuilt from the number.
    EXPECT_EQ(record->category, QString(c.entry));
    // This test has no owner to ask for the page, so the new row stays dirty and is not loading.
    EXPECT_TRUE(record->dirty);
    EXPECT_TRUE(record->visited);
    EXPECT_FALSE(record->loading);
    ASSERT_TRUE(record->res);
    EXPECT_EQ(record->res->directory, "stations/1/" + QString(c.entry) + "/");
    EXPECT_EQ(menu->RowTag(0), c.page);
    EXPECT_EQ(menu->PageNumberByIndex(0), c.page);
}

// The first letter decides, in either case, and the number is read as far as it goes: p2.9 gives
// 2, p07 gives 7, and pages, with no digits, gives 0. The file p5 and the folders q1 and 1 make no
// row.
INSTANTIATE_TEST_SUITE_P(Entries, PageEntryTest,
                         testing::Values(EntryCase{"p3", true, 3}, EntryCase{"P3", true, 3},
                                         EntryCase{"p", true, 0}, EntryCase{"pages", true, 0},
                                         EntryCase{"p2.9", true, 2}, EntryCase{"p-4", true, -4},
                                         EntryCase{"p07", true, 7}, EntryCase{"p5", false, kNone},
                                         EntryCase{"q1", true, kNone}, EntryCase{"1", true, kNone}));

TEST_F(PageMenuTest, PagesAreInNumberOrderAndTwinsMakeOneRow)
{
    // p07 and p7 are both page 7 and share a row. As text p10 would come before p2; as a number it
    // comes last.
    for (const char *folder : {"p10", "p2", "p07", "p7", "p1"})
        MakePage(folder);
    MakePage("p2/p9"); // below a page folder: not listed at this depth, and no page either
    ASSERT_TRUE(ListAndWait());
    EXPECT_EQ(Ids(), (QList<int64_t>{1, 2, 7, 10}));
    EXPECT_EQ(menu->HighestID(), 10);
    EXPECT_EQ(files->log.first(), "list stations/1/");
}

TEST_F(PageMenuTest, ASecondListingKeepsLoadedPagesAndDropsVanishedOnesUnlessUnsaved)
{
    PageOwner owner(*menu);
    owner.files = files.get();
    MakePage("p1", "Intro");
    MakePage("p2", "Main");
    MakePage("p3", "Exit");
    ASSERT_TRUE(ListAndWait());
    ASSERT_TRUE(waitUntil([&] { return Texts() == QStringList({"1: Intro", "2: Main", "3: Exit"}); }))
        << Texts().join(',').toStdString();
    // Held to compare the objects themselves later: a page that was merely read again would be a
    // different object with the same name.
    const auto firstPage = menu->GetResourceByID(1);
    const auto secondPage = menu->GetResourceByID(2);

    files->log.clear();
    // Both p2 and p3 lose their folders, but only page 2 has unsaved edits, so page 3 alone leaves
    // the menu.
    owner.unsaved.insert(2);
    ASSERT_TRUE(QDir(project.path() + "/stations/1/p2").removeRecursively());
    ASSERT_TRUE(QDir(project.path() + "/stations/1/p3").removeRecursively());
    MakePage("p4", "Encore");
    ASSERT_TRUE(ListAndWait());
    ASSERT_TRUE(waitUntil([&] { return Texts() == QStringList({"1: Intro", "2: Main", "4: Encore"}); }))
        << Texts().join(',').toStdString();
    EXPECT_EQ(menu->GetResourceByID(1), firstPage) << "a page once loaded stays";
    EXPECT_EQ(menu->GetResourceByID(2), secondPage) << "unsaved edits keep a vanished page";
    // Pages 1 and 2 are no longer dirty, so the second listing reads only the new p4.
    EXPECT_EQ(files->log, QStringList({"list stations/1/", "load stations/1/p4/0.page"}));
}

TEST_F(PageMenuTest, DirtyPagesAreReadOneAtATime)
{
    PageOwner owner(*menu);
    owner.files = files.get();
    const QStringList names = {"One", "Two", "Three", "Four", "Five"};
    for (int i = 0; i < names.size(); ++i)
        MakePage("p" + QString::number(i + 1), names[i]);
    QSignalSpy loading(menu.get(), &QVPageMenu::Loading);
    menu->RefreshListing(-1);
    // Rows are read from the top, so once the fifth is clean all are. The count is tested first
    // because rowData(4) has no record before that.
    ASSERT_TRUE(waitUntil([&] { return menu->PageCount() == 5 && !menu->rowData(4)->dirty; }));
    EXPECT_EQ(files->mostLoadsInFlight, 1);
    // One listing and five loads.
    EXPECT_EQ(files->log.count(), 6) << files->log.join('\n').toStdString();
    EXPECT_EQ(Texts(), QStringList({"1: One", "2: Two", "3: Three", "4: Four", "5: Five"}));
    ASSERT_TRUE(waitUntil([&] { return !loading.isEmpty() && loading.last().at(0) == false; }));
    EXPECT_TRUE(owner.errors.isEmpty()) << owner.errors.join(',').toStdString();
}

// A page that could not be read is not asked for again in the same listing: its folder is looked for
// first (the stations' folder, then the station's, listed from the top), the owner is told, and the
// loads go on with the pages after it even though the owner did not ask for them.
TEST_F(PageMenuTest, AnUnsavedPageIsSkippedAndAFailedLoadIsNotAskedForAgain)
{
    PageOwner owner(*menu);
    owner.files = files.get();
    owner.unsaved.insert(1);
    MakePage("p1", "Edited");
    MakePage("p2", "Read");
    MakePage("p3"); // no record: the load fails, and the failure goes to the owner
    MakePage("p4", "Later");
    ASSERT_TRUE(ListAndWait());
    // Row 3 is p4, which is read only after the failure on p3 has been dealt with.
    ASSERT_TRUE(waitUntil([&] { return !owner.errors.isEmpty() && !menu->rowData(3)->dirty; }));
    EXPECT_EQ(owner.errors, QStringList{"404 stations/1/p3/0.page"});
    EXPECT_FALSE(menu->rowData(1)->dirty);
    EXPECT_EQ(files->log, QStringList({"list stations/1/", "load stations/1/p2/0.page", "load stations/1/p3/0.page",
                                       "list stations/", "list stations/1/", "load stations/1/p4/0.page"}));
    EXPECT_TRUE(menu->rowData(0)->dirty) << "its edits wait to be stored";
    // A failed row loses its dirty mark although it was never read; this is what keeps it from
    // being asked for again.
    EXPECT_FALSE(menu->rowData(2)->dirty);
    // Only page 1 is still dirty and its edits bar it from being read, so there is nothing to
    // request and the log stays at six entries.
    EXPECT_FALSE(menu->RequestNextDirtyRow(&owner.reads));
    EXPECT_EQ(files->log.size(), 6);
}

TEST_F(PageMenuTest, ThePendingPageIsSelectedWhenTheListingEnds)
{
    MakePage("p3");
    MakePage("p12");
    ASSERT_TRUE(ListAndWait(12));
    EXPECT_EQ(menu->itemIndex(), 12);
    EXPECT_EQ(menu->SelectedRowData()->resID, 12);
    // The pending id is used up by the listing that applies it, so the next one does not select
    // again.
    EXPECT_EQ(menu->selectIDAfterRefresh, -1);

    // -1 leaves a pending id alone; an id without a row clears the selection.
    menu->selectIDAfterRefresh = 40;
    ASSERT_TRUE(ListAndWait(-1));
    EXPECT_EQ(menu->ListIndex(), -1);
    // Used up as well when no row has the id: 40 does not wait for a later listing.
    EXPECT_EQ(menu->selectIDAfterRefresh, -1);
    EXPECT_EQ(menu->SelectedRowData(), nullptr);
}

TEST_F(PageMenuTest, RecordsStayWithTheirRowsWhileTheUnknownValueRowsShow)
{
    PageOwner owner(*menu);
    MakePage("p2", "Two");
    MakePage("p5", "Five");
    ASSERT_TRUE(ListAndWait());
    ASSERT_TRUE(waitUntil([&] { return Texts() == QStringList({"2: Two", "5: Five"}); }));

    // A press on a value that matches no page shows its row and separator.
    menu->resize(160, 24);
    menu->show();
    // Neither page 2 nor page 5, so the press has an unknown value to show.
    menu->itemIndex(7);
    QTest::mousePress(menu.get(), Qt::LeftButton);
    menu->hidePopup();
    // Two rows stand before the pages, the unknown value and its separator, which with two pages
    // makes four in the list.
    ASSERT_EQ(menu->rowOffset(), 2);
    ASSERT_EQ(menu->ListCount(), 4);

    MakePage("p1", "One");
    MakePage("p9", "Nine");
    ASSERT_TRUE(ListAndWait());
    ASSERT_TRUE(waitUntil([&] { return menu->PageCount() == 4 && !menu->rowData(3)->dirty; }));
    EXPECT_EQ(menu->PageCount(), 4);
    for (int64_t row = 0; row < menu->PageCount(); ++row) {
        const auto record = menu->rowData(row);
        // rowData counts from the first page, RowTag and RowText from the first list row. Page 1
        // is at 0 for the one and at 2 for the others.
        EXPECT_EQ(menu->RowTag(int(row + 2)), record->resID) << row;
        EXPECT_EQ(menu->RowText(int(row + 2)), menu->GetRowText(record->res)) << row;
    }
    EXPECT_EQ(Texts().mid(2), QStringList({"1: One", "2: Two", "5: Five", "9: Nine"}));
    EXPECT_EQ(menu->RowTag(0), SuperPopupMenu::UnknownID);

    menu->SelectRowWithID(5);
    EXPECT_EQ(menu->itemIndex(), 5);
    EXPECT_EQ(menu->SelectedRowData()->resID, 5);
    // Takes a page row like rowData does, so 0 removes page 1.
    menu->DeleteRow(0);
    EXPECT_EQ(menu->RowTag(0), SuperPopupMenu::UnknownID) << "the page row goes, not the unknown-value row";
    EXPECT_EQ(Ids(), (QList<int64_t>{2, 5, 9}));
    // Page 5 has moved up one row, and the selection has moved with it.
    EXPECT_EQ(menu->SelectedRowData()->resID, 5);
    menu->RemoveAllRows();
    // The unknown-value row and its separator go as well, not just the pages.
    EXPECT_EQ(menu->ListCount(), 0);
    EXPECT_EQ(menu->PageCount(), 0);
}

TEST_F(PageMenuTest, AnEmptyMenuAnswersNothingAndWithoutADeviceNothingStarts)
{
    QSignalSpy loading(menu.get(), &QVPageMenu::Loading);
    EXPECT_EQ(menu->HighestID(), -1);
    EXPECT_EQ(menu->PageCount(), 0);
    EXPECT_EQ(menu->SelectedRowData(), nullptr);
    EXPECT_EQ(menu->rowData(0), nullptr);
    // An index outside the pages is ignored.
    menu->DeleteRow(-1);
    menu->DeleteRow(0);
    EXPECT_FALSE(menu->RequestNextDirtyRow(nullptr));
    // The calls above send one Loading between them, and it says that nothing is being loaded.
    ASSERT_EQ(loading.size(), 1);
    EXPECT_EQ(loading[0].at(0), false);

    // An empty folder path asks for nothing but still says it loads.
    menu->path.clear();
    menu->RefreshListing(-1);
    EXPECT_EQ(loading.size(), 2);
    EXPECT_TRUE(files->log.isEmpty());

    // Without a device (its window is going): nothing happens, and nobody is asked anything.
    menu->device(DeviceLink());
    menu->path = "stations/1/";
    menu->RefreshListing(3);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
    // Still the two signals from before: without a device not even Loading is sent.
    EXPECT_EQ(loading.size(), 2);
    // The 3 passed in is not kept, so it cannot select a row in a later listing.
    EXPECT_EQ(menu->selectIDAfterRefresh, -1);
    EXPECT_TRUE(files->log.isEmpty());
}

TEST_F(PageMenuTest, ARowAddedWithoutAPageShowsAStarUntilItArrives)
{
    PageOwner owner(*menu);
    // Added in the order 4, 2, yet row 0 is page 2: added rows are put in number order too.
    menu->AddResourceWithID(4, nullptr, "p4");
    menu->AddResourceWithID(2, std::make_shared<PageResource>(2), "p2");
    // The page just made has no name yet, which leaves "2: "; the row without a page shows the
    // star.
    EXPECT_EQ(Texts(), QStringList({"2: ", "*"}));
    EXPECT_TRUE(menu->rowData(1)->loading);
    // Without a text handler a loaded row shows nothing.
    menu->GetRowText = nullptr;
    // The text is stored in the row, so taking the handler away shows only once the row is
    // refreshed.
    menu->RefreshRow(0, false);
    EXPECT_EQ(menu->RowText(0), "");
}

// The same listing and loads against a controller's WebDAV tree.
TEST(PageMenuWebDAVTest, PagesOfADeviceAreListedAndReadOneAtATime)
{
    WebDAVServer server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    for (int i = 1; i <= 3; ++i)
        server.WriteFile(QString("shows/Demo/stations/2/p%1/0.page").arg(i), PageRecord("Page " + QString::number(i)));
    // The name alone would make it page 8, but it is a file, so the count below stays at 3.
    server.WriteFile("shows/Demo/stations/2/p8", "a file, not a page");
    auto device = Brevant::MakeShared(PolledController(server.Address()));
    ShowFilesProbe files(device, "shows/Demo/");
    QVPageMenu menu;
    menu.device(DeviceLink(device.get()));
    menu.fileRequests(&files);
    menu.path = "stations/2/";
    PageOwner owner(menu);
    owner.files = &files;
    menu.RefreshListing(2);
    ASSERT_TRUE(waitUntil([&] { return menu.PageCount() == 3 && !menu.rowData(2)->dirty; }, 5000));
    EXPECT_EQ(files.mostLoadsInFlight, 1);
    EXPECT_EQ(menu.RowText(0), "1: Page 1");
    EXPECT_EQ(menu.RowText(2), "3: Page 3");
    // Page 2, passed to RefreshListing above, is selected at the end of a listing from the server
    // too.
    EXPECT_EQ(menu.itemIndex(), 2);
    EXPECT_TRUE(owner.errors.isEmpty()) << owner.errors.join(',').toStdString();
}

} // namespace
} // namespace page_menu
