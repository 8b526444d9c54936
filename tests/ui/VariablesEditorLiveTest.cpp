// The Variables page's live values: the device's reply matched to the rows, the column shown only for
// the show the device runs, the poll's timing, and the mark of values the device stopped confirming.
#include <optional>

#include "EditorWindowTesting.h"
#include "LiveColumnPixels.h"
#include "VariablesEditorTesting.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"

using namespace VariablesEditorTesting;

namespace {

// Wraps a literal that holds NUL bytes, which a QByteArray built from a plain char pointer would
// cut at the first one. N counts the NUL the language appends, so N - 1 drops that one and keeps
// those written out: "lamp\0" "off\0" has N = 10 and gives 9 bytes. Callers split literals after
// each \0 because a digit right behind it would be read as part of an octal escape, so "\0" "12"
// must not be joined.
template <size_t N> QByteArray LiveReply(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

// counter 12, mode day, the separator, scene 3: 32 bytes.
const QByteArray kWorkedReply = LiveReply("counter\0" "12\0" "mode\0" "day\0" "*\0" "*\0" "scene\0" "3\0");

// "Counter" differs in case from the worked reply's "counter", and "lamp" is absent from that
// reply. Applied to these two rows the reply adds "mode" and "scene", hence the count of 4 that
// many tests wait for.
const QByteArray kTwoVariables = "variables = ( { name = \"Counter\"; value = \"12\"; },"
                                 " { name = \"lamp\"; value = \"on\"; non-volatile = true; } );\n";

// Deliver hands an outcome straight to the page, past the sockets and the fake device, so a test
// can check the rows on the next line without waiting.
class VariablesLive : public PageTest {
protected:
    // The poll's answer, or with a transport error code its failure.
    void Deliver(VariablesEditorPanel *page, const QByteArray &reply, qint64 error = 0)
    {
        // With an error code the reply bytes are not passed on at all; the page gets the failure
        // alone.
        page->TakeVariables(error == 0 ? RequestOutcome::Answer(reply) : RequestOutcome::TransportFailure(error));
    }
};

// The poll's answer is held before the page opens, because opening starts the poll and the rows
// must be read once while no reply has arrived.
TEST_F(VariablesLive, TheWorkedReplyFillsRowsByNameWhateverTheCaseAndAddsTheOthers)
{
    // Guards the literal itself: 8 + 3 for the counter, 5 + 4 for the mode, 2 + 2 for the
    // separator, 6 + 2 for the scene. A lost or swallowed NUL would change the sum.
    ASSERT_EQ(kWorkedReply.size(), 32);
    fake.Script("/get.cgi?req=var", kWorkedReply);
    std::optional<FakeDevice::Held> held = fake.Hold("/get.cgi?req=var");
    auto *page = Open<VariablesEditorPanel>(kTwoVariables);
    ASSERT_TRUE(waitUntil([&] { return held->Waiting() == 1; }));
    EXPECT_EQ(Rows(page), QStringList({"Counter|12||-", "lamp|on||x"})) << "empty until the first reply";
    held->Release();
    // Two rows of the file plus "mode" and "scene"; the separator pair of two stars makes no row.
    ASSERT_TRUE(waitUntil([&] { return page->List->ListCount() == 4; }));
    EXPECT_EQ(Rows(page), QStringList({"Counter|12|12|-", "lamp|on|(none)|x", "mode|(none)|day|-",
                                       "scene|(none)|3|-"}));
    EXPECT_EQ(page->List->CellTag(0, 0).toString(), "counter") << "the name the device reported";
    // Row tag 1 marks a row that exists only because the device reported it, 0 a row of the file.
    EXPECT_EQ(page->List->RowTag(2).toInt(), 1);
    EXPECT_EQ(page->List->RowTag(0).toInt(), 0);
    EXPECT_FALSE(page->touched()) << "rows of the device alone are not the file's";

    // A later reply updates the same rows; what it leaves out shows "(none)" and keeps its text.
    Deliver(page, LiveReply("MODE\0" "night\0" "lamp\0" "off\0"));
    // "MODE" finds the row "mode" and leaves its shown name as it was. Rows that the reply omits
    // stay in the list, even those that only the device had reported.
    EXPECT_EQ(Rows(page), QStringList({"Counter|12|(none)|-", "lamp|on|off|x", "mode|(none)|night|-",
                                       "scene|(none)|(none)|-"}));
    // Rows() gives "(none)" for this cell, yet its text is still the 12 of the first reply: that a
    // value is missing is kept apart from the cell's text.
    EXPECT_EQ(page->List->Cell(0, 2), "12");
}

TEST_F(VariablesLive, OddRepliesChangeOnlyWhatTheyShouldAndTheFirstOfTwoRowsTakesTheValue)
{
    auto *page = Open<VariablesEditorPanel>("variables = ( { name = \"dup\"; value = \"1\"; },"
                                            " { name = \"DUP\"; value = \"2\"; non-volatile = true; } );\n");
    ASSERT_TRUE(PollAnswered());
    struct Case {
        const char *name;
        QByteArray reply;
        QStringList rows;
    };
    // The cases run in order on one page, and each starts from the rows the last one left. The 9
    // of the first case must turn to "(none)" in the second, and the "*" row added by the third is
    // still there in the fourth. A star is a variable when its value is not a star too. In the
    // last case "dup" has an empty value, which differs from "(none)", and "tail", which no NUL
    // ends, makes no row.
    const Case cases[] = {
        {"FirstOfTwo", LiveReply("Dup\0" "9\0"), {"dup|1|9|-", "DUP|2|(none)|x"}},
        {"NoNulReadsAsNothing", "dup", {"dup|1|(none)|-", "DUP|2|(none)|x"}},
        {"StarNameIsAVariable", LiveReply("*\0" "x\0"), {"*|(none)|x|-", "dup|1|(none)|-", "DUP|2|(none)|x"}},
        {"EmptyValueAndCutShort", LiveReply("dup\0" "\0" "tail"), {"*|(none)|(none)|-", "dup|1||-", "DUP|2|(none)|x"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Deliver(page, c.reply);
        EXPECT_EQ(Rows(page), c.rows);
    }
}

TEST_F(VariablesLive, RepliesAreDroppedWhileACellIsEditedAndWhenTheyCarryAnError)
{
    auto *page = Open<VariablesEditorPanel>(kTwoVariables);
    ASSERT_TRUE(PollAnswered());
    // The worked reply would add rows if it were applied, so an unchanged list shows that it was
    // dropped whole and not just kept out of the edited cell.
    const QStringList before = Rows(page);
    Deliver(page, kWorkedReply, 110);
    EXPECT_EQ(Rows(page), before);
    page->ListboxEditCell(0, 1, true);
    Deliver(page, kWorkedReply);
    EXPECT_EQ(Rows(page), before);
    EXPECT_EQ(page->List->ActiveCell()->text(), "12") << "nothing typed is disturbed";
}

TEST_F(VariablesLive, ThePollAsksAtOnceThenEveryTwoSecondsOrASecondAfterAGoodReply)
{
    // Puts the page's own periods in place before the page is activated, so that the 1, 2000 and
    // 1000 milliseconds below are the real ones.
    VariablesEditorPanel::Periods() = VariablesEditorPanel::kPollPeriods;
    fake.Script("/get.cgi?req=var", kWorkedReply);
    std::optional<FakeDevice::Held> held = fake.Hold("/get.cgi?req=var");
    auto *page = Make<VariablesEditorPanel>(kTwoVariables);
    EXPECT_FALSE(page->Poller().IsRunning());
    page->NotifyPanelDidBecomeActive();
    EXPECT_TRUE(page->Poller().IsRunning());
    EXPECT_EQ(page->Poller().PendingPeriod(), 1);
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    ASSERT_TRUE(waitUntil([&] { return held->Waiting() == 1; }));
    // With the request sent and no answer yet, the next tick is two seconds off; the good reply
    // then brings it forward to one second.
    EXPECT_EQ(page->Poller().PendingPeriod(), 2000);
    held->Release();
    ASSERT_TRUE(waitUntil([&] { return page->List->ListCount() == 4; }));
    EXPECT_EQ(page->Poller().PendingPeriod(), 1000);
    EXPECT_TRUE(page->Poller().IsRunning());
    Deliver(page, {}, 110);
    EXPECT_EQ(page->Poller().PendingPeriod(), 1000) << "an error leaves the next request where it was";

    // Leaving the page stops the poll and drops what is under way.
    fake.Script("/get.cgi?req=var", LiveReply("late\0" "1\0"));
    // Held so that the request is still open when the page is left; the busy socket count must
    // fall from 1 to 0 by the leaving alone.
    held = fake.Hold("/get.cgi?req=var");
    page->Poller().Tick();
    EXPECT_EQ(live->BusyHTTPSockets(), 1);
    page->NotifyPanelWillBecomeInactive();
    EXPECT_FALSE(page->Poller().IsRunning());
    EXPECT_EQ(live->BusyHTTPSockets(), 0);
    const int requests = int(fake.Targets().count("/get.cgi?req=var&id=*"));
    // Coming back asks at once.
    page->NotifyPanelDidBecomeActive();
    EXPECT_EQ(page->Poller().PendingPeriod(), 1);
    EXPECT_TRUE(EditorWindowTesting::OfflineSettled());
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().count("/get.cgi?req=var&id=*") > requests; }));
}

TEST_F(VariablesLive, OnlyOneRequestIsEverUnderWay)
{
    fake.Script("/get.cgi?req=var", FakeDevice::Reply::Silent());
    auto *page = Open<VariablesEditorPanel>(kTwoVariables);
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().count("/get.cgi?req=var&id=*") == 1; }));
    // A tick with a request outstanding sends nothing, but it does let the poller find that the
    // answer is overdue.
    page->Poller().Tick();
    page->Poller().Tick();
    EXPECT_EQ(live->BusyHTTPSockets(), 1);
    EXPECT_EQ(fake.Targets().count("/get.cgi?req=var&id=*"), 1) << "the unanswered request is waited for";
    EXPECT_TRUE(page->Poller().IsStale());
    // Hiding and showing the column starts the poll over at its first period, even though the
    // device never answered.
    page->ShowLiveColumn(false);
    page->ShowLiveColumn(true);
    EXPECT_EQ(page->Poller().PendingPeriod(), 1);
}

TEST_F(VariablesLive, AHeldReplyMarksTheColumnStaleUntilItArrives)
{
    using namespace LiveColumnPixels;
    const QByteArray poll = "/get.cgi?req=var&id=*";
    fake.Script("/get.cgi?req=var", kWorkedReply);
    auto *page = Open<VariablesEditorPanel>(kTwoVariables);
    ASSERT_TRUE(waitUntil([&] { return page->List->ListCount() == 4; }));
    ASSERT_TRUE(HasEmptyLine(page->List));
    EXPECT_EQ(Read(page->List, VariablesEditorPanel::kCurrentColumn).middle, kWhite);

    // The reply is made as the request comes, and kept.
    fake.Script("/get.cgi?req=var", LiveReply("counter\0" "13\0"));
    std::optional<FakeDevice::Held> held = fake.Hold("/get.cgi?req=var");
    page->Poller().Tick();
    ASSERT_TRUE(waitUntil([&] { return held->Waiting() == 1; }));
    const qsizetype asked = fake.Targets().count(poll);
    page->Poller().Tick();
    page->Poller().Tick();
    EXPECT_EQ(fake.Targets().count(poll), asked) << "nothing is sent while the reply is held";
    EXPECT_TRUE(page->Poller().IsStale());
    const Sample stale = Read(page->List, VariablesEditorPanel::kCurrentColumn);
    EXPECT_NEAR(qRed(stale.middle), kDimmedWhiteGrey, 2) << "the live column is dimmed";
    EXPECT_EQ(stale.leftEdge, kMarkRed);
    EXPECT_EQ(Read(page->List, VariablesEditorPanel::kDefaultColumn).middle, kWhite) << "the file's columns are not";

    // The old value stays readable while it is marked; only the arriving reply replaces it and
    // clears the mark.
    EXPECT_EQ(page->List->Cell(page->RowForVariable("counter"), 2), "12");
    held->Release();
    ASSERT_TRUE(waitUntil([&] { return page->List->Cell(page->RowForVariable("counter"), 2) == "13"; }));
    EXPECT_FALSE(page->Poller().IsStale());
    EXPECT_EQ(Read(page->List, VariablesEditorPanel::kCurrentColumn).middle, kWhite);

    // Held again and the page left: the poll stops and the reply is dropped, not shown.
    held = fake.Hold("/get.cgi?req=var");
    page->Poller().Tick();
    ASSERT_TRUE(waitUntil([&] { return held->Waiting() == 1; }));
    page->NotifyPanelWillBecomeInactive();
    EXPECT_FALSE(page->Poller().IsRunning());
    EXPECT_EQ(live->BusyHTTPSockets(), 0);
    held->Release();
}

// An offline project's device answers every poll that there is no device: nothing it shows is old,
// so the column is never marked.
TEST_F(VariablesLive, AnOfflineProjectsColumnIsNeverMarkedStale)
{
    using namespace LiveColumnPixels;
    auto *page = Open<VariablesEditorPanel>(kTwoVariables);
    // The first poll, of the device the page opened with, has had its answer.
    ASSERT_TRUE(waitUntil([&] { return !page->Poller().Outstanding(); }));
    page->SetDevice(project->device.get());
    // In the test of the held reply, two ticks without an answer were enough for the mark. Here
    // each of the three ticks gets its answer before the next, so none counts as overdue.
    for (int i = 0; i < 3; ++i) {
        page->Poller().Tick();
        ASSERT_TRUE(waitUntil([&] { return !page->Poller().Outstanding(); }));
    }
    EXPECT_FALSE(page->Poller().IsStale());
    EXPECT_FALSE(page->Poller().Outstanding());
    EXPECT_EQ(Read(page->List, VariablesEditorPanel::kCurrentColumn).middle, kWhite);
}

TEST_F(VariablesLive, TheColumnFollowsWhetherTheDeviceRunsThisShowAndTakesItsRowsAlongWhenHidden)
{
    fake.Script("/get.cgi?req=var", kWorkedReply);
    auto *page = Open<VariablesEditorPanel>(kTwoVariables);
    ASSERT_TRUE(waitUntil([&] { return page->List->ListCount() == 4; }));
    // The third column is the live one; hiding it sets its width to 0 and leaves the others alone.
    EXPECT_EQ(page->List->ColumnWidths(), "*,*,*,80");
    // A user's edit makes a live-only row the user's own.
    page->ListboxEditCell(page->RowForVariable("scene"), 1, true);
    page->List->ActiveCell()->setText("5");
    QTest::keyClick(page->List->ActiveCell(), Qt::Key_Enter);
    EXPECT_TRUE(page->touched());

    page->SystemStatusChanged(EditorWindowTesting::Status(), false);
    EXPECT_EQ(page->List->ColumnWidths(), "*, *, 0, 80");
    EXPECT_FALSE(page->LiveColumnVisible());
    // "mode" goes with the column because only the device knew it, while "scene" stays since the
    // typed 5 made it the user's. Values already received remain in the hidden cells.
    EXPECT_EQ(Rows(page), QStringList({"Counter|12|12|-", "lamp|on|(none)|x", "scene|5|3|-"}));
    // Hidden, replies are not applied.
    Deliver(page, LiveReply("lamp\0" "dim\0"));
    // The first reply had no "lamp", so its cell never got a text; "dim" would show here if the
    // reply had been applied.
    EXPECT_EQ(page->List->Cell(page->RowForVariable("lamp"), 2), "");
    // Stopped by hand so that a restart would be noticed: a repeated false must leave the poll
    // stopped, and only the change to true starts it.
    page->Poller().Stop();
    page->SystemStatusChanged(EditorWindowTesting::Status(), false);
    EXPECT_FALSE(page->Poller().IsRunning()) << "a report that changes nothing restarts nothing";
    page->SystemStatusChanged(EditorWindowTesting::Status(), true);
    EXPECT_EQ(page->List->ColumnWidths(), "*, *, *, 80");
    EXPECT_TRUE(page->Poller().IsRunning());
    EXPECT_EQ(page->Poller().PendingPeriod(), 1);
}

TEST_F(VariablesLive, AStatusHeldByTheDeviceHidesTheColumnBeforeAnyReply)
{
    // As the device's own poll hears it: the record is kept, and no editor window is its active one.
    MakeDevice();
    // The status goes in before the page is opened, so the page must take it from the device's
    // cache; no status report is sent to the page itself.
    live->HTTP_ReceiveResponse(EditorWindowTesting::Status().StringValue(), DeviceCodes::Request::SystemStatus, {}, 0);
    ASSERT_EQ(live->SystemStatusCache().signature(), Brevant::SystemStatus::kQV);
    auto *page = Open<VariablesEditorPanel>(kTwoVariables);
    EXPECT_FALSE(page->LiveColumnVisible());
}

TEST_F(VariablesLive, AnErrorPageLeavesTheValuesAnEmptyPageReportsNoneAndThePollGoesOn)
{
    // The retry as long as the device's time-out: a request is given up only once it has timed out.
    VariablesEditorPanel::Periods() = {1, 5, 2000};
    const QByteArray poll = "/get.cgi?req=var&id=*";
    fake.Script("/get.cgi?req=var", kWorkedReply);
    auto *page = Open<VariablesEditorPanel>(kTwoVariables);
    ASSERT_TRUE(waitUntil([&] { return page->List->ListCount() == 4; }));
    const QStringList shown = Rows(page);
    // Scripts reply and waits until one answer to it was handled and the next request went out.
    auto answer = [&](const FakeDevice::Reply &reply) {
        fake.Script("/get.cgi?req=var", reply);
        const qsizetype before = fake.Targets().count(poll);
        // Two further requests are needed: the first is sure to meet the new reply, and the second
        // goes out only after that one was dealt with, as requests never overlap. Waiting for one
        // alone could return before the reply reached the rows.
        return waitUntil([&] { return fake.Targets().count(poll) >= before + 2; }, 15000);
    };
    ASSERT_TRUE(answer(FakeDevice::Reply("Unknown request var", 404)));
    EXPECT_EQ(Rows(page), shown) << "the page of an error is no list of variables";
    ASSERT_TRUE(answer(FakeDevice::Reply(QByteArray())));
    EXPECT_EQ(Rows(page), QStringList({"Counter|12|(none)|-", "lamp|on|(none)|x", "mode|(none)|(none)|-",
                                       "scene|(none)|(none)|-"}))
        << "an empty page reports no variable";
    // The rows were emptied but not removed, so one good reply brings back exactly the list shown
    // at the start.
    fake.Script("/get.cgi?req=var", kWorkedReply);
    EXPECT_TRUE(waitUntil([&] { return Rows(page) == shown; }));
}

} // namespace
