#include <QStringList>
#include <gtest/gtest.h>

#include "core/RepeatingFailureLog.h"

namespace {

// Each step is a poll's outcome: a failure of some kind, or 0 for a good reply.
struct Case {
    const char *name;
    QList<qint64> polls;
    QStringList lines;
};

class RepeatingFailureLogCases : public testing::TestWithParam<Case> {};

TEST_P(RepeatingFailureLogCases, WritesALineWhenFailuresStartChangeOrEnd)
{
    QStringList written;
    RepeatingFailureLog log(QStringLiteral("Cue poll"), [&](const QString &line) { written.append(line); });
    for (qint64 poll : GetParam().polls) {
        if (poll == 0)
            log.Succeeded();
        else
            log.Failed(poll, QStringLiteral("Received error %1").arg(poll));
    }
    EXPECT_EQ(written, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Polls, RepeatingFailureLogCases,
    testing::Values(
        Case{"GoodRepliesWriteNothing", {0, 0, 0}, {}},
        Case{"AThousandFailuresThenAGoodReply",
             [] {
                 QList<qint64> polls(1000, 110);
                 polls.append(0);
                 return polls;
             }(),
             {"Received error 110", "Cue poll answered again after 1000 failed attempts"}},
        Case{"OneFailure", {0, 404, 0, 0}, {"Received error 404", "Cue poll answered again after 1 failed attempt"}},
        Case{"AnotherKindIsLoggedAsItBegins",
             {110, 110, 404, 404, 110, 0},
             {"Received error 110", "Received error 404", "Received error 110",
              "Cue poll answered again after 5 failed attempts"}},
        Case{"AFailureAfterTheEndStartsAgain",
             {500, 0, 500, 500},
             {"Received error 500", "Cue poll answered again after 1 failed attempt", "Received error 500"}},
        Case{"StillFailingWritesOnlyTheStart", {22, 22, 22}, {"Received error 22"}}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(RepeatingFailureLog, CountsTheFailuresSinceTheLastGoodReply)
{
    RepeatingFailureLog log(QStringLiteral("Poll"), nullptr);
    EXPECT_FALSE(log.IsFailing());
    log.Failed(1, QStringLiteral("bad"));
    log.Failed(2, QStringLiteral("worse"));
    EXPECT_TRUE(log.IsFailing());
    EXPECT_EQ(log.FailedCount(), 2);
    log.Succeeded();
    EXPECT_FALSE(log.IsFailing());
    EXPECT_EQ(log.FailedCount(), 0);
}

} // namespace
