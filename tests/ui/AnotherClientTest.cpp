// Every page with a list of records, on a controller's card and in a project folder, while another
// client writes to the same show: a row chosen shows what the card holds now, edits typed before
// that answer keep what the other client changed in the fields left alone, Revert goes back to what
// the card holds, a record whose file has gone leaves the list (a station's fixed button stays, as
// an empty place), and the pages that follow the device's change counters do all that for the row
// being edited too.
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "RecordPagesOnTheCard.h"
#include "ScriptedUi.h"
#include "WaitUntil.h"
#include "panels/QVResourceListBox.h"

namespace another_client {
namespace {

using namespace record_pages;

using Case = std::tuple<ClientPage, Where>;

class AnotherClientTest : public testing::TestWithParam<Case>, protected RecordPageOnTheCard {
protected:
    const ClientPage &Page() const override { return std::get<0>(GetParam()); }
    bool OnController() const override { return std::get<1>(GetParam()) == Where::Controller; }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenPage()); }
    void TearDown() override { ClosePage(); }
};

TEST_P(AnotherClientTest, AChosenRowIsReadAgainAndShowsWhatTheCardHoldsNow)
{
    ASSERT_TRUE(Choose(Page().firstNumber, "Alpha"));
    ASSERT_EQ(Record(Page().secondNumber)->res->StringValue(), Page().record("Beta", 1));
    const int reads = Reads(Page().second);

    Write(Page().second, Page().record("Changed", 7));
    ASSERT_TRUE(Choose(Page().secondNumber, "Changed"));
    EXPECT_EQ(Record(Page().secondNumber)->res->StringValue(), Page().record("Changed", 7));
    EXPECT_EQ(Record(Page().secondNumber)->resCopy->StringValue(), Page().record("Changed", 7));
    EXPECT_FALSE(page->touched());
    if (OnController()) {
        EXPECT_EQ(Reads(Page().second), reads + 1) << "read once more";
        EXPECT_EQ(Stores(), 0);
    }
    EXPECT_EQ(Read(Page().second), Page().record("Changed", 7));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

TEST_P(AnotherClientTest, EditsTypedBeforeTheReadAnswersKeepTheOtherClientsChangeToTheRest)
{
    ASSERT_TRUE(Choose(Page().firstNumber, "Alpha"));
    Write(Page().second, Page().record("Beta", 7));
    HoldReads();
    ClickRow(Page().secondNumber);
    // Typed before the card's answer can have come.
    ASSERT_EQ(ShownName(), "Beta");
    Retype("Typed");
    ASSERT_TRUE(ReleaseReads());
    ASSERT_TRUE(waitUntil([&] {
        const QVResourceListRowDataPtr record = Record(Page().secondNumber);
        return record && record->resCopy && record->resCopy->StringValue() == Page().record("Beta", 7);
    }, 15000)) << "the read renews the saved copy";
    EXPECT_EQ(ShownName(), "Typed");
    EXPECT_TRUE(page->touched());

    ASSERT_TRUE(Applied(Page().second, Page().record("Typed", 7)));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

TEST_P(AnotherClientTest, RevertGoesBackToWhatTheCardHolds)
{
    ASSERT_TRUE(Choose(Page().secondNumber, "Beta"));
    Retype("Typed");
    ASSERT_TRUE(page->touched());
    Write(Page().second, Page().record("Changed", 7));

    QTest::mouseClick(RevertButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ShownName() == "Changed"; }, 15000));
    ASSERT_TRUE(WaitSettled());
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(ApplyButton()->isEnabled());
    EXPECT_EQ(Record(Page().secondNumber)->resCopy->StringValue(), Page().record("Changed", 7));

    // A small edit on top of what the card holds keeps the rest of it.
    Retype("Final");
    ASSERT_TRUE(Applied(Page().second, Page().record("Final", 7)));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

TEST_P(AnotherClientTest, ARecordWhoseFileHasGoneLeavesTheList)
{
    ASSERT_TRUE(Choose(Page().secondNumber, "Beta"));
    ASSERT_TRUE(Choose(Page().firstNumber, "Alpha"));
    const int rows = list->ListCount();
    Remove(Page().second);

    ClickRow(Page().secondNumber);
    ASSERT_TRUE(waitUntil([&] { return ShownGone(Page().secondNumber); }, 15000));
    ASSERT_TRUE(WaitSettled());
    if (Page().kind == Kind::Buttons) {
        // Button 4 of an eight-button station is a place with or without its file: it stays chosen,
        // empty.
        EXPECT_EQ(list->ListCount(), rows);
        EXPECT_EQ(list->selectedRow(), Row(Page().secondNumber));
        EXPECT_EQ(ShownName(), "") << "nothing of the file is shown";
    } else {
        EXPECT_EQ(list->ListCount(), rows - 1);
        EXPECT_EQ(list->selectedRow(), -1);
        EXPECT_EQ(ShownName(), "") << "nothing is shown of it";
    }
    EXPECT_FALSE(page->touched());
    EXPECT_FALSE(ApplyButton()->isEnabled());
    // The card holds what it holds: nothing to tell, nothing made again.
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
    EXPECT_FALSE(QFile::exists(FullPath(Page().second)));
    if (OnController()) {
        EXPECT_EQ(Stores(), 0);
    }

    // The other record is as it was.
    ASSERT_TRUE(Choose(Page().firstNumber, "Alpha"));
}

// The pages that follow a change counter of the device's status, on a controller (a project has no
// counters).
class AnotherClientCounterTest : public AnotherClientTest {};

// The device raises the page's counter when another client changes its folder: the row being edited
// is read too, its edits laid over what the card holds now, and a record whose file has gone goes.
TEST_P(AnotherClientCounterTest, ACounterThatMovesReadsTheEditedRowUnderTheEdits)
{
    // A status read with the page shown: its counter is the one the page compares with.
    const qsizetype polls = fake.Targets().count("/get.cgi?req=ss");
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().count("/get.cgi?req=ss") > polls + 1; }, 15000));
    ASSERT_TRUE(Choose(Page().secondNumber, "Beta"));
    Retype("Typed");
    const int reads = Reads(Page().second);
    Write(Page().second, Page().record("Beta", 7));
    Remove(Page().first);
    Counters(2);

    ASSERT_TRUE(waitUntil([&] {
        const QVResourceListRowDataPtr record = Record(Page().secondNumber);
        return record && record->resCopy && record->resCopy->StringValue() == Page().record("Beta", 7) &&
               ShownGone(Page().firstNumber);
    }, 15000));
    ASSERT_TRUE(WaitSettled());
    EXPECT_GT(Reads(Page().second), reads);
    EXPECT_EQ(ShownName(), "Typed");
    EXPECT_TRUE(page->touched());
    EXPECT_EQ(Stores(), 0);

    ASSERT_TRUE(Applied(Page().second, Page().record("Typed", 7)));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

// A device that comes back after it stopped answering, perhaps restarted on another card, moves no
// counter: the row shown with edits is read again all the same, its edits laid over what the card
// holds now, which Revert goes back to.
class AnotherClientReturnTest : public AnotherClientTest {};

TEST_P(AnotherClientReturnTest, ADeviceBackReadsTheEditedRowUnderTheEdits)
{
    ASSERT_TRUE(Choose(Page().secondNumber, "Beta"));
    Retype("Typed");
    ASSERT_TRUE(page->touched());
    ASSERT_TRUE(StopAnswering(held));
    Write(Page().second, Page().record("Beta", 7));
    const int reads = Reads(Page().second);
    held->Release();

    // An output holds nothing but its name: only its read tells it was read again.
    ASSERT_TRUE(waitUntil([&] {
        const QVResourceListRowDataPtr record = Record(Page().secondNumber);
        return Reads(Page().second) > reads && record && record->resCopy &&
               record->resCopy->StringValue() == Page().record("Beta", 7);
    }, 15000)) << "the shown row is read again";
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(Reads(Page().second), reads + 1);
    EXPECT_EQ(ShownName(), "Typed");
    EXPECT_TRUE(page->touched());
    EXPECT_EQ(Stores(), 0);

    ASSERT_TRUE(Applied(Page().second, Page().record("Typed", 7)));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

std::string CaseName(const testing::TestParamInfo<Case> &info)
{
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Where::Controller ? "OnAController" : "InAProject");
}

// A file of random bytes holds no record: its row is counted with the rows not read, and is read
// again each time it is chosen, showing the record once the file holds one. Failing again is only
// logged.
// The lists of records read one file at a time; a station's buttons are read with their station.
class UnreadableRowTest : public AnotherClientTest {};

TEST_P(UnreadableRowTest, ARowWhoseFileHeldNoRecordIsReadAgainWhenChosen)
{
    QByteArray garbage("\xFF\xFE");
    for (uint32_t seed = 7; garbage.size() < 300;) {
        seed = seed * 1103515245u + 12345u;
        garbage.append(char(seed >> 24));
    }
    const auto counted = [&] { return Settled() && list->Failures().notRead == 1; };
    Write(Page().second, garbage);
    ClickRow(Page().secondNumber);
    ASSERT_TRUE(waitUntil(counted, 15000));
    ASSERT_TRUE(Choose(Page().firstNumber, "Alpha"));

    int reads = Reads(Page().second);
    ClickRow(Page().secondNumber);
    ASSERT_TRUE(waitUntil(counted, 15000));
    if (OnController())
        EXPECT_EQ(Reads(Page().second), reads + 1) << "read again when chosen";
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();

    Write(Page().second, Page().record("Changed", 7));
    ASSERT_TRUE(Choose(Page().firstNumber, "Alpha"));
    reads = Reads(Page().second);
    ASSERT_TRUE(Choose(Page().secondNumber, "Changed"));
    EXPECT_EQ(Record(Page().secondNumber)->res->StringValue(), Page().record("Changed", 7));
    EXPECT_EQ(list->Failures().notRead, 0);
    if (OnController())
        EXPECT_EQ(Reads(Page().second), reads + 1);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

std::vector<ClientPage> CountedPages()
{
    std::vector<ClientPage> pages;
    for (const ClientPage &page : kPages)
        if (page.counter >= 0)
            pages.push_back(page);
    return pages;
}

INSTANTIATE_TEST_SUITE_P(Pages, AnotherClientTest,
                         testing::Combine(testing::ValuesIn(kPages), testing::Values(Where::Controller, Where::Project)),
                         CaseName);
std::vector<ClientPage> RecordPages()
{
    std::vector<ClientPage> pages;
    for (const ClientPage &page : kPages)
        if (page.kind != Kind::Buttons)
            pages.push_back(page);
    return pages;
}

INSTANTIATE_TEST_SUITE_P(Pages, UnreadableRowTest,
                         testing::Combine(testing::ValuesIn(RecordPages()), testing::Values(Where::Controller, Where::Project)),
                         CaseName);
std::vector<ClientPage> PagesAndStationPlaces()
{
    std::vector<ClientPage> pages(std::begin(kPages), std::end(kPages));
    pages.insert(pages.end(), std::begin(kStationPlaces), std::end(kStationPlaces));
    return pages;
}

INSTANTIATE_TEST_SUITE_P(Pages, AnotherClientReturnTest,
                         testing::Combine(testing::ValuesIn(PagesAndStationPlaces()),
                                          testing::Values(Where::Controller)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Pages, AnotherClientCounterTest,
                         testing::Combine(testing::ValuesIn(CountedPages()), testing::Values(Where::Controller)),
                         CaseName);

} // namespace
} // namespace another_client
