// The test programs run their tests in a shuffled order and name the seed that made it, at the start
// of each round and again at the very end: given back, that seed runs the same order again.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A few quick tests of this program, from several suites, so that two seeds all but never give one
// order.
const QString kQuickTests = QStringLiteral("ByteReader.*:ByteWriter.*:FormatPattern.*:LeadingInteger.*:NumberText.*");

struct ShuffledRun {
    QList<QStringList> rounds; // the tests in the order they ran, round by round
    QList<int> seeds;          // every seed the run named, in order
    QByteArray output;
};

// This program again, on the quick tests alone, with the seed given (none: one of its own choosing).
ShuffledRun RunShuffled(const QString &seed, const QStringList &arguments = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "BREVANT_TEST_SEED"})
        environment.remove(QString::fromLatin1(name));
    if (!seed.isEmpty())
        environment.insert(QStringLiteral("BREVANT_TEST_SEED"), seed);
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QStringLiteral("--gtest_brief=0"), QStringLiteral("--gtest_filter=") + kQuickTests} + arguments);
    ShuffledRun run;
    if (!child.waitForFinished(120000)) {
        ADD_FAILURE() << "the test program did not end";
        return run;
    }
    run.output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << run.output.constData();
    static const QRegularExpression seedLine(QStringLiteral("^Test order seed: (\\d+) \\(replay with BREVANT_TEST_SEED=(\\d+)\\)$"));
    static const QRegularExpression testLine(QStringLiteral("^\\[ RUN      \\] (\\S+)$"));
    for (const QString &line : QString::fromUtf8(run.output).split(u'\n')) {
        if (const QRegularExpressionMatch named = seedLine.match(line); named.hasMatch()) {
            EXPECT_EQ(named.captured(1), named.captured(2)) << line.toStdString();
            run.seeds << named.captured(1).toInt();
            run.rounds << QStringList();
        } else if (const QRegularExpressionMatch ran = testLine.match(line); ran.hasMatch() && !run.rounds.isEmpty()) {
            run.rounds.last() << ran.captured(1);
        }
    }
    // The line that ends the run names a seed but begins no round.
    if (!run.rounds.isEmpty() && run.rounds.last().isEmpty())
        run.rounds.removeLast();
    return run;
}

TEST(TestOrder, TheSeedNamedAtTheEndReplaysTheOrder)
{
    const ShuffledRun first = RunShuffled({});
    ASSERT_EQ(first.rounds.size(), 1) << first.output.constData();
    ASSERT_EQ(first.seeds.size(), 2) << "named as the run begins and as it ends:\n" << first.output.constData();
    EXPECT_GE(first.rounds.first().size(), 10);
    EXPECT_EQ(first.seeds.last(), first.seeds.first());

    const ShuffledRun replay = RunShuffled(QString::number(first.seeds.last()));
    ASSERT_EQ(replay.rounds.size(), 1) << replay.output.constData();
    EXPECT_EQ(replay.rounds.first(), first.rounds.first());
    EXPECT_EQ(replay.seeds.first(), first.seeds.last());
}

// Repeated, each round has an order of its own; the end names the last round's, whose results are
// the ones the run tells.
TEST(TestOrder, ARepeatedRunEndsNamingItsLastRoundsSeed)
{
    const ShuffledRun repeated = RunShuffled(QStringLiteral("4242"), {QStringLiteral("--gtest_repeat=2")});
    ASSERT_EQ(repeated.rounds.size(), 2) << repeated.output.constData();
    ASSERT_EQ(repeated.seeds.size(), 3) << repeated.output.constData();
    EXPECT_EQ(repeated.seeds.first(), 4242);
    ASSERT_NE(repeated.rounds[0], repeated.rounds[1]) << "the two rounds ran one order: nothing to tell apart";
    EXPECT_EQ(repeated.seeds.last(), repeated.seeds[1]);

    const ShuffledRun replay = RunShuffled(QString::number(repeated.seeds.last()));
    ASSERT_EQ(replay.rounds.size(), 1) << replay.output.constData();
    EXPECT_EQ(replay.rounds.first(), repeated.rounds[1]);
}

} // namespace
