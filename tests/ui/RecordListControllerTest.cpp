#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include "RefusingFileRequests.h"
#include "ScriptedUi.h"
#include "device/QVWebDAVListener.h"
#include "model/MacroResource.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordListController.h"

// What the record-list pages share: leaving a row, the selected row's read into a copy, Duplicate's
// refusal of a row not read, and a script tried without a device.

namespace {

std::shared_ptr<MacroResource> ListedMacro(int64_t number, const QString &name)
{
    auto macro = std::make_shared<MacroResource>(number);
    macro->resID = number;
    macro->name = name;
    macro->action = QStringLiteral("GO 1");
    macro->valid = true;
    return macro;
}

MacroResource &AsMacro(const std::shared_ptr<Resource> &res)
{
    return *std::dynamic_pointer_cast<MacroResource>(res);
}

class RecordListControllerTest : public testing::Test {
protected:
    void SetUp() override { ScriptedUi::Instance().Reset(); }

    // A row of the list, read and stored: its record and its saved copy.
    QVResourceListRowDataPtr AddRow(int64_t number, const QString &name)
    {
        const std::shared_ptr<MacroResource> macro = ListedMacro(number, name);
        list->AddResourceWithID(number, macro, {}, 0, QDateTime());
        const QVResourceListRowDataPtr row = list->rowData(list->RowWithID(number, {}, 0));
        row->resCopy = macro->Clone();
        row->loading = false;
        row->dirty = false;
        return row;
    }

    // Asks for the row's read; the answer waits in asked until Answer.
    void Read(const QVResourceListRowDataPtr &row)
    {
        ASSERT_TRUE(records->ReadSelected(
            row, [this](const std::shared_ptr<Resource> &fresh) { taken = records->TakeSelectedRead(fresh, shownEdited, &old); },
            [this](const RequestOutcome &outcome, const QString &) { failures.push_back(outcome.code()); }));
    }
    // The device's answer: the file, named so, read into the object that was asked for.
    void Answer(QVWebDAVListener *listener, const std::shared_ptr<Resource> &into, const QString &name)
    {
        AsMacro(into).name = name;
        listener->FILE_ReceiveObjectData(QVariant::fromValue(into), QVariant());
    }

    QWidget page;
    QVResourceListBox *list = new QVResourceListBox(&page);
    bool touched = false;
    std::vector<int> applied;
    QVWebDAVListener *asked = nullptr;
    std::shared_ptr<Resource> askedFor;
    // Reads that wait for the test's answer.
    struct HeldReads : RefusingFileRequests<ShowFileRequests> {
        explicit HeldReads(RecordListControllerTest *owner) : test(owner) {}
        RecordListControllerTest *test;
        void RequestLoadResource(const std::shared_ptr<Resource> &res, QVWebDAVListener *listener,
                                 const QVariant &) override
        {
            test->askedFor = res;
            test->asked = listener;
        }
    } reads{this};
    RecordListController *records = new RecordListController(
        &page, list,
        {.touched = [this] { return touched; },
         .apply = [this](int row) { applied.push_back(row); },
         .files = [this]() -> ShowFileRequests * { return &reads; },
         .device = [] { return nullptr; }});
    std::function<bool(const QVResourceListRowDataPtr &)> shownEdited;
    std::optional<RecordListController::ReadTaken> taken;
    std::shared_ptr<Resource> old;
    std::vector<qint64> failures;
};

TEST_F(RecordListControllerTest, LeavingARowStoresItOnlyWhenEdited)
{
    EXPECT_FALSE(records->SelectionWillChange(3));
    EXPECT_TRUE(applied.empty());
    touched = true;
    EXPECT_FALSE(records->SelectionWillChange(3)) << "the move is never refused";
    EXPECT_EQ(applied, std::vector<int>{3});
}

TEST_F(RecordListControllerTest, AReadIsAskedIntoACopyOfTheRowsRecord)
{
    const QVResourceListRowDataPtr row = AddRow(5, "Five");
    Read(row);
    ASSERT_TRUE(askedFor);
    EXPECT_NE(askedFor, row->res) << "edits typed meanwhile go into the row's record, not into the read";
    EXPECT_EQ(askedFor->StringValue(), row->res->StringValue());
    EXPECT_EQ(records->SelectedReadPath(), row->res->Path());
}

struct ReadCase {
    const char *label;
    std::function<void(QVResourceListRowData &row, RecordListController &records)> meanwhile;
    bool shownEdited;
    RecordListController::ReadTaken outcome;
    // The names of the row's record and of its saved copy afterwards.
    const char *record;
    const char *savedCopy;
};

TEST_F(RecordListControllerTest, AReadReplacesAnUneditedRowAndRenewsOnlyTheSavedCopyOfAnEditedOne)
{
    using Taken = RecordListController::ReadTaken;
    const ReadCase cases[] = {
        {"nothing happened", [](QVResourceListRowData &, RecordListController &) {}, false, Taken::Replaced, "Card",
         "Card"},
        // Revert then goes back to the file as it is now.
        {"edited", [](QVResourceListRowData &row, RecordListController &) { AsMacro(row.res).name = "Typed"; }, false,
         Taken::EditsKept, "Typed", "Card"},
        {"never read, and edited in the pane",
         [](QVResourceListRowData &row, RecordListController &) { row.resCopy = nullptr; }, true, Taken::EditsKept,
         "Five", "Card"},
        {"a store under way", [](QVResourceListRowData &row, RecordListController &) { row.unstored = true; }, false,
         Taken::Dropped, "Five", "Five"},
        {"stored since",
         [](QVResourceListRowData &row, RecordListController &records) {
             AsMacro(row.res).name = "Stored";
             row.resCopy = row.res->Clone();
             records.ForgetSelectedRead(records.SelectedReadRow());
         },
         false, Taken::Dropped, "Stored", "Stored"},
    };
    int64_t number = 1;
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.label);
        const QVResourceListRowDataPtr row = AddRow(number++, "Five");
        shownEdited = [&c](const QVResourceListRowDataPtr &) { return c.shownEdited; };
        taken.reset();
        old.reset();
        const std::shared_ptr<Resource> before = row->res;
        Read(row);
        row->loading = true;
        c.meanwhile(*row, *records);
        Answer(asked, askedFor, "Card");
        ASSERT_TRUE(taken);
        EXPECT_EQ(*taken, c.outcome);
        EXPECT_EQ(AsMacro(row->res).name, c.record);
        ASSERT_TRUE(row->resCopy);
        EXPECT_EQ(AsMacro(row->resCopy).name, c.savedCopy);
        if (c.outcome == Taken::Replaced) {
            EXPECT_EQ(row->res, askedFor);
            EXPECT_EQ(old, before);
            EXPECT_NE(row->resCopy, row->res);
        }
        if (c.outcome != Taken::Dropped) {
            EXPECT_FALSE(row->loading);
            EXPECT_EQ(row->resCopy->resID, row->res->resID);
        }
    }
}

TEST_F(RecordListControllerTest, OnlyTheLastReadAskedForIsTaken)
{
    const QVResourceListRowDataPtr first = AddRow(1, "One");
    const QVResourceListRowDataPtr second = AddRow(2, "Two");
    Read(first);
    QVWebDAVListener *firstListener = asked;
    const std::shared_ptr<Resource> firstCopy = askedFor;
    Read(second);
    Answer(firstListener, firstCopy, "Card");
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, RecordListController::ReadTaken::Dropped);
    EXPECT_EQ(AsMacro(first->res).name, "One");
    EXPECT_EQ(AsMacro(first->resCopy).name, "One");
    EXPECT_TRUE(records->ReadingSelected()) << "the second read is still awaited";
}

TEST_F(RecordListControllerTest, DuplicateRefusesARowNotReadAfterStoringTheEdits)
{
    const QVResourceListRowDataPtr row = AddRow(4, "Four");
    row->loading = true;
    list->setSelectedRow(list->RowWithID(4, {}, 0));
    touched = true;
    int copies = 0;
    EXPECT_FALSE(records->ShowDuplicateDialog("Macro", 1, true, [&](int64_t, int64_t) { ++copies; }));
    EXPECT_EQ(applied, std::vector<int>{list->selectedRow()}) << "the edits are stored first";
    EXPECT_EQ(ScriptedUi::Instance().beeps, 1);
    EXPECT_EQ(copies, 0);

    // One that could not be read holds nothing to copy either.
    row->loading = false;
    row->res->valid = false;
    EXPECT_FALSE(RecordListController::Duplicable(row));
    EXPECT_EQ(ScriptedUi::Instance().beeps, 2);
    row->res->valid = true;
    EXPECT_TRUE(RecordListController::Duplicable(row));
    EXPECT_EQ(ScriptedUi::Instance().beeps, 2);
}

TEST_F(RecordListControllerTest, AScriptWithoutADeviceBeepsAndAnEmptyOneIsOnlyAQuestion)
{
    EXPECT_FALSE(records->TestScript(""));
    EXPECT_EQ(ScriptedUi::Instance().beeps, 0);
    EXPECT_FALSE(records->TestScript("GO 1"));
    EXPECT_EQ(ScriptedUi::Instance().beeps, 1);
}

TEST_F(RecordListControllerTest, TheCaptionCountsTheRows)
{
    const struct {
        int count;
        const char *text;
    } cases[] = {{0, "No Zones (Click \"+\" to add a new Zone)"}, {1, "1 zone"}, {12, "12 zones"}};
    for (const auto &c : cases)
        EXPECT_EQ(RecordListController::CaptionText(c.count, "Zone", "Zones"), c.text) << c.count;
}

} // namespace
