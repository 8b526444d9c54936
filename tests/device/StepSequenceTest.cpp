// The sequencer of multi-step transfers, driven by holding each step's handle and releasing it.
#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>

#include "LogCapture.h"
#include "device/StepSequence.h"

namespace {

// Counts how each run ended; every test checks that exactly one outcome arrived.
struct Ends {
    // Each handler of the fixture adds to one of these, so a run that reported two endings would
    // show as a Total of 2.
    int done = 0;
    int cancelled = 0;
    QList<StepSequence::Failure> failures;
    int Total() const { return done + cancelled + int(failures.size()); }
};

// The sequence belongs to owner and is watched through a QPointer, so tests can destroy it from
// outside or from within a step and see it become null. Handles are copies kept by the test and
// may outlive the sequence.
class StepSequenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = std::make_unique<QObject>();
        sequence = new StepSequence(owner.get());
        sequence->done = [this] { ++ends.done; };
        sequence->cancelled = [this] { ++ends.cancelled; };
        sequence->failed = [this](const StepSequence::Failure &failure) { ends.failures.append(failure); };
    }
    // A step that records its start and keeps its handle until the test releases it.
    void AppendHeld(const QString &name)
    {
        sequence->Append(name, [this, name](const StepSequence::Step &step) {
            started << name;
            // Only the handle of the held step started last is kept: once c has started, held
            // speaks for c and no longer for a.
            held.emplace(step);
        });
    }
    // A step that ends within its own body, as an offline project's answer does.
    void AppendAtOnce(const QString &name)
    {
        sequence->Append(name, [this, name](const StepSequence::Step &step) {
            started << name;
            step.Done();
        });
    }

    LogCapture log;
    std::unique_ptr<QObject> owner;
    QPointer<StepSequence> sequence;
    QStringList started;
    std::optional<StepSequence::Step> held;
    Ends ends;
};

TEST_F(StepSequenceTest, RunsTheStepsOneAtATimeInOrder)
{
    AppendHeld("a");
    AppendAtOnce("b");
    AppendHeld("c");
    sequence->Start();
    EXPECT_EQ(started, QStringList({"a"})) << "b waits for a's outcome";
    // This one call runs b, which ends in its own body, and then starts c, all before it returns.
    held->Done();
    EXPECT_EQ(started, QStringList({"a", "b", "c"}));
    EXPECT_EQ(ends.Total(), 0) << "c is under way";
    sequence->Start();
    EXPECT_EQ(started.size(), 3) << "a start during a run starts nothing";
    held->Done();
    EXPECT_EQ(ends.done, 1);
    EXPECT_EQ(ends.Total(), 1);
    EXPECT_FALSE(sequence->Running());
}

TEST_F(StepSequenceTest, AStepAddedDuringTheRunRunsInIt)
{
    AppendHeld("a");
    sequence->Start();
    // Added while a is under way, b joins the same run and needs no second Start.
    AppendHeld("b");
    held->Done();
    EXPECT_EQ(started, QStringList({"a", "b"}));
    // PutNext sets c ahead of whatever waits and Append sets d behind it. With b still held
    // neither starts yet; b's Done then runs both, and the run ends once.
    sequence->PutNext({{"c", [this](const StepSequence::Step &step) {
                            started << "c";
                            step.Done();
                        }}});
    AppendAtOnce("d");
    held->Done();
    EXPECT_EQ(started, QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(ends.done, 1);
}

TEST_F(StepSequenceTest, AFailureInTheMiddleStopsTheRestAndIsReportedOnce)
{
    AppendAtOnce("a");
    AppendHeld("b");
    AppendAtOnce("c");
    sequence->Start();
    // Copied out so that the later outcomes go through the very handle that has already failed.
    const StepSequence::Step b = *held;
    b.Fail(404, "shows/Demo/x.txt", "Not there");
    EXPECT_EQ(started, QStringList({"a", "b"})) << "nothing after the failed step";
    ASSERT_EQ(ends.failures.size(), 1);
    ASSERT_TRUE(ends.failures[0].outcome.has_value());
    EXPECT_EQ(ends.failures[0].outcome->kind(), RequestOutcome::Kind::Refused);
    EXPECT_EQ(ends.failures[0].code(), 404);
    EXPECT_EQ(ends.failures[0].path, "shows/Demo/x.txt");
    EXPECT_EQ(ends.failures[0].text, "Not there");
    // The failure empties the queue, so c cannot turn up in a later run.
    EXPECT_EQ(sequence->Waiting(), 0);
    // A second outcome of the same step, or a late one, changes nothing.
    b.Fail(500, "again");
    b.Done();
    EXPECT_EQ(ends.Total(), 1);
    EXPECT_EQ(started.size(), 2);
}

TEST_F(StepSequenceTest, AFailureInsideTheStepsOwnBodyStopsTheLoop)
{
    AppendAtOnce("a");
    sequence->Append("b", [this](const StepSequence::Step &step) {
        started << "b";
        // With code 0 the failure carries just the path and the text, whereas the 404 in the test
        // before also gave an outcome of kind Refused.
        step.Fail(0, "local/file", "could not be read");
    });
    AppendAtOnce("c");
    sequence->Start();
    EXPECT_EQ(started, QStringList({"a", "b"}));
    ASSERT_EQ(ends.failures.size(), 1);
    EXPECT_FALSE(ends.failures[0].outcome.has_value()) << "a reason of the caller's own has no request outcome";
    EXPECT_EQ(ends.failures[0].text, "could not be read");
    EXPECT_EQ(ends.Total(), 1);
}

TEST_F(StepSequenceTest, AFailedRequestsOutcomeReachesTheRunsFailure)
{
    AppendHeld("a");
    sequence->Start();
    // This form takes a finished request outcome, which must arrive in the failure unchanged.
    held->Fail(RequestOutcome::TransportFailure(110), "shows/Demo/cue.cfg");
    ASSERT_EQ(ends.failures.size(), 1);
    EXPECT_EQ(ends.failures[0].outcome, RequestOutcome::TransportFailure(110));
    EXPECT_EQ(ends.failures[0].path, "shows/Demo/cue.cfg");
}

TEST_F(StepSequenceTest, AStepThatThrowsEndsTheRunAsAFailure)
{
    AppendAtOnce("a");
    sequence->Append("b", [this](const StepSequence::Step &step) {
        started << "b";
        // The handle is stored before the throw so that the test can send an outcome through it
        // after the run has ended.
        held.emplace(step);
        // The sequence catches this itself: Start returns normally and the exception's message
        // becomes part of the failure text.
        throw std::runtime_error("the record could not be written");
    });
    AppendAtOnce("c");
    sequence->Start();
    EXPECT_EQ(started, QStringList({"a", "b"}));
    ASSERT_EQ(ends.failures.size(), 1);
    EXPECT_TRUE(ends.failures[0].text.contains("the record could not be written")) << ends.failures[0].text.toStdString();
    EXPECT_FALSE(sequence->Running());
    EXPECT_FALSE(held->Current());
    // A reply the thrown step had asked for comes too late to count.
    held->Done();
    EXPECT_EQ(ends.Total(), 1);
    EXPECT_EQ(started.size(), 2);
    // The sequence is not stuck: a new run goes.
    AppendAtOnce("d");
    sequence->Start();
    EXPECT_EQ(started.last(), "d");
    EXPECT_EQ(ends.done, 1);
}

TEST_F(StepSequenceTest, AStepThatThrowsAfterItsOutcomeStopsTheRunBeforeTheNext)
{
    sequence->Append("a", [this](const StepSequence::Step &step) {
        started << "a";
        step.Done();
        // An int has no message to read, so the sequence must catch more than std::exception. That
        // b never starts shows that Done, called inside a body, does not run the next step itself;
        // the sequence goes on only after the body has returned, and here the throw overrides the
        // success.
        throw 7;
    });
    AppendAtOnce("b");
    sequence->Start();
    EXPECT_EQ(started, QStringList({"a"}));
    ASSERT_EQ(ends.failures.size(), 1);
    EXPECT_EQ(ends.Total(), 1);
}

TEST_F(StepSequenceTest, AStepStartedFromAReplyThatThrowsEndsTheRun)
{
    AppendHeld("a");
    sequence->Append("b", [this](const StepSequence::Step &) {
        started << "b";
        throw std::runtime_error("bad");
    });
    sequence->Start();
    // Here b is started from a's Done and not from Start, so the exception has to be caught on
    // this path too, or it would come out in whoever delivered the reply.
    held->Done();
    EXPECT_EQ(started, QStringList({"a", "b"}));
    ASSERT_EQ(ends.failures.size(), 1);
    EXPECT_FALSE(sequence->Running());
}

TEST_F(StepSequenceTest, ACancelWhileAStepIsHeldWaitsForItAndRunsNothingMore)
{
    AppendHeld("a");
    AppendAtOnce("b");
    sequence->Start();
    sequence->Cancel();
    EXPECT_EQ(ends.Total(), 0) << "the step under way had no way to be cancelled: its outcome is awaited";
    // A step without a canceller can ask this to learn that its run is to end.
    EXPECT_TRUE(held->CancelAsked());
    // The step succeeded, yet the run counts as cancelled and not as done, because the cancel came
    // first.
    held->Done();
    EXPECT_EQ(started, QStringList({"a"}));
    EXPECT_EQ(ends.cancelled, 1);
    EXPECT_EQ(ends.Total(), 1);
}

TEST_F(StepSequenceTest, AHeldStepThatFailsAfterACancelEndsTheRunAsCancelled)
{
    AppendHeld("a");
    sequence->Start();
    sequence->Cancel();
    // The cancel outranks the failure: the run ends as cancelled with no entry in failures, so the
    // log is the one place where the 503 can still be seen.
    held->Fail(503, "shows/Demo/");
    EXPECT_EQ(ends.cancelled, 1);
    EXPECT_EQ(ends.Total(), 1);
    bool logged = false;
    for (const LogCapture::Line &line : log.In("brevant.device"))
        logged = logged || line.text.contains("503");
    EXPECT_TRUE(logged) << "the failure nobody waits for still reaches the log";
}

TEST_F(StepSequenceTest, ACancellableStepIsCancelledAtOnce)
{
    int cancels = 0;
    sequence->Append("a", [&](const StepSequence::Step &step) {
        held.emplace(step);
        // The canceller holds its own copy of the handle and reports Cancelled through it, which
        // ends the run inside the Cancel call.
        step.SetCanceller([&cancels, step] {
            ++cancels;
            step.Cancelled();
        });
    });
    AppendAtOnce("b");
    sequence->Start();
    sequence->Cancel();
    // The run is already over, so the canceller must not be called a second time.
    sequence->Cancel();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(ends.cancelled, 1);
    EXPECT_EQ(ends.Total(), 1);
    held->Done();
    EXPECT_TRUE(started.isEmpty()) << "b never ran";
    EXPECT_EQ(ends.Total(), 1);
}

TEST_F(StepSequenceTest, ACancellerTakenBackLeavesTheCancelToTheStepsOutcome)
{
    int cancels = 0;
    sequence->Append("a", [&](const StepSequence::Step &step) {
        held.emplace(step);
        step.SetCanceller([&cancels] { ++cancels; });
        // A null canceller withdraws the earlier one, and Cancel then waits for the step's outcome
        // as if none had ever been given.
        step.SetCanceller(nullptr);
    });
    sequence->Start();
    sequence->Cancel();
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(ends.Total(), 0);
    held->Done();
    EXPECT_EQ(ends.cancelled, 1);
}

TEST_F(StepSequenceTest, AWayToCancelGivenAfterTheCancelIsTakenAtOnce)
{
    // As a request that failed and now waits to be tried again.
    int cancels = 0;
    AppendHeld("a");
    AppendAtOnce("b");
    sequence->Start();
    sequence->Cancel();
    EXPECT_EQ(ends.Total(), 0);
    const StepSequence::Step a = *held;
    // The pending cancel makes SetCanceller call this before it returns, so the counts below are
    // already final without another Cancel.
    a.SetCanceller([&cancels, a] {
        ++cancels;
        a.Cancelled();
    });
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(ends.cancelled, 1);
    EXPECT_EQ(ends.Total(), 1);
    EXPECT_EQ(started, QStringList({"a"}));
}

TEST_F(StepSequenceTest, TheOwnerGoneWhileAStepIsHeldRunsNothing)
{
    AppendHeld("a");
    AppendAtOnce("b");
    sequence->Start();
    owner.reset();
    EXPECT_TRUE(sequence.isNull()) << "the sequence goes with its owner";
    // The handle must notice that its sequence is gone; the Done and Fail that follow then do
    // nothing.
    EXPECT_FALSE(held->Current());
    held->Done();
    held->Fail(500, "late");
    EXPECT_EQ(started, QStringList({"a"}));
    EXPECT_EQ(ends.Total(), 0) << "no outcome is told once the owner has gone";
}

TEST_F(StepSequenceTest, TheSequenceDeletedByItsOwnStepEndsTheLoopQuietly)
{
    sequence->Append("a", [this](const StepSequence::Step &step) {
        started << "a";
        // Deletes the sequence while its own loop is running this body. The handle must still
        // accept the Done on the next line, and the loop must not touch the sequence once the body
        // returns; b is never started and no ending is told.
        delete sequence.data();
        step.Done();
    });
    AppendAtOnce("b");
    sequence->Start();
    EXPECT_EQ(started, QStringList({"a"}));
    EXPECT_EQ(ends.Total(), 0);
}

TEST_F(StepSequenceTest, AnEmptySequenceIsDoneAtOnce)
{
    sequence->Start();
    // Done is called from within Start, as there is no step to wait for.
    EXPECT_EQ(ends.done, 1);
    EXPECT_EQ(ends.Total(), 1);
    EXPECT_FALSE(sequence->Running());
    sequence->Cancel();
    EXPECT_EQ(ends.Total(), 1) << "a cancel after the end changes nothing";
}

TEST_F(StepSequenceTest, DroppingTheWaitingStepsLetsTheOneUnderWayFinishTheRun)
{
    AppendHeld("a");
    AppendAtOnce("b");
    sequence->Start();
    // Takes b out of the queue but leaves a alone, so the run ends as done and not as cancelled.
    sequence->DropWaiting();
    held->Done();
    EXPECT_EQ(started, QStringList({"a"}));
    EXPECT_EQ(ends.done, 1);
}

TEST_F(StepSequenceTest, ARunStartedAgainFromItsEndRunsTheNewSteps)
{
    AppendAtOnce("a");
    sequence->done = [this] {
        // A Start during a run does nothing, so the run must already count as ended when this
        // handler is called. The test for 1 keeps the second ending from adding yet another step.
        if (++ends.done == 1) {
            AppendAtOnce("b");
            sequence->Start();
        }
    };
    sequence->Start();
    EXPECT_EQ(started, QStringList({"a", "b"}));
    EXPECT_EQ(ends.done, 2);
}

TEST_F(StepSequenceTest, ALongRunOfStepsEndingAtOnceDoesNotNest)
{
    // Counts how many step bodies are on the stack at once. If Done called the next step directly,
    // this would climb towards 10000 and could exhaust the stack; a loop that waits for each body
    // to return keeps it at 1.
    int depth = 0;
    int deepest = 0;
    for (int i = 0; i < 10000; ++i)
        sequence->Append("step", [&](const StepSequence::Step &step) {
            deepest = std::max(deepest, ++depth);
            step.Done();
            --depth;
        });
    sequence->Start();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(ends.done, 1);
}

} // namespace
