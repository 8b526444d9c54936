/*
 * Runs a RecordListController against a real list box on a bare widget, with no editor window and
 * no device. The controller reaches its page through three callbacks, so a test sets touched to
 * say there are edits to store and reads applied to see which rows were stored, in order. Beeps
 * are counted in the one shared ScriptedUi, which is reset before each test so that every count
 * starts at zero.
 */
#include <QDateTime>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "ScriptedUi.h"
#include "model/MacroResource.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordListController.h"

// What the record-list pages share: leaving a row, Duplicate's refusal of a row not read, and a script
// tried without a device.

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
        // No device answers a read here, so the row is marked as read by hand.
        row->loading = false;
        row->dirty = false;
        return row;
    }

    // Declared first: members are built in this order, and the list and the controller both take
    // its address.
    QWidget page;
    QVResourceListBox *list = new QVResourceListBox(&page);
    bool touched = false;
    std::vector<int> applied;
    // The callbacks capture this, so a change to touched in the middle of a test is seen at the
    // next call.
    RecordListController *records = new RecordListController(
        &page, list,
        {.touched = [this] { return touched; },
         .apply = [this](int row) { applied.push_back(row); },
         .device = [] { return nullptr; }});
};

TEST_F(RecordListControllerTest, LeavingARowStoresItOnlyWhenEdited)
{
    // The list is empty: 3 is only a number that has to reach apply unchanged.
    EXPECT_FALSE(records->SelectionWillChange(3));
    EXPECT_TRUE(applied.empty());
    touched = true;
    EXPECT_FALSE(records->SelectionWillChange(3)) << "the move is never refused";
    EXPECT_EQ(applied, std::vector<int>{3});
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
    // With loading off again, valid alone decides the answer.
    row->res->valid = false;
    EXPECT_FALSE(RecordListController::Duplicable(row));
    // Duplicable beeps itself when it refuses: one beep from the dialog above and one from this
    // call. Accepting the row below adds none.
    EXPECT_EQ(ScriptedUi::Instance().beeps, 2);
    row->res->valid = true;
    EXPECT_TRUE(RecordListController::Duplicable(row));
    EXPECT_EQ(ScriptedUi::Instance().beeps, 2);
}

TEST_F(RecordListControllerTest, AScriptWithoutADeviceBeepsAndAnEmptyOneIsOnlyAQuestion)
{
    // Both scripts answer false, so only the beep count tells them apart.
    EXPECT_FALSE(records->TestScript(""));
    EXPECT_EQ(ScriptedUi::Instance().beeps, 0);
    EXPECT_FALSE(records->TestScript("GO 1"));
    EXPECT_EQ(ScriptedUi::Instance().beeps, 1);
}

TEST_F(RecordListControllerTest, TheCaptionCountsTheRows)
{
    // None, one and many: the nouns go in capitalised, and come out in lower case once there is a
    // count.
    const struct {
        int count;
        const char *text;
    } cases[] = {{0, "No Zones (Click \"+\" to add a new Zone)"}, {1, "1 zone"}, {12, "12 zones"}};
    for (const auto &c : cases)
        EXPECT_EQ(RecordListController::CaptionText(c.count, "Zone", "Zones"), c.text) << c.count;
}

} // namespace
