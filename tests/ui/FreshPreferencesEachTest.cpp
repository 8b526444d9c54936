#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include "UiTesting.h"

// Every test starts with the preferences of a first start: a zoom, a splitter or a remembered device
// one test chose never reaches the next, whatever order they run in.
namespace {

class FreshPreferencesEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { UiTesting::FreshPreferences(); }
};

[[maybe_unused]] const testing::TestEventListener *const kFreshPreferences = [] {
    auto *listener = new FreshPreferencesEachTest;
    testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
}();

// Run only by the test below, twice in one program: the second round must not find the first's zoom.
TEST(DISABLED_PreferencesOfAnEarlierTest, AreNotFound)
{
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue(QStringLiteral("LayoutScale"), 100), 100);
    PreferencesModule::Preferences->SetIntegerValue(QStringLiteral("LayoutScale"), 33);
}

TEST(TestIsolation, APreferenceOneTestSetIsGoneInTheNext)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_repeat=2"),
                 QStringLiteral("--gtest_filter=DISABLED_PreferencesOfAnEarlierTest.*")});
    ASSERT_TRUE(child.waitForFinished(120000)) << "the test program did not end";
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_EQ(output.count("[       OK ] DISABLED_PreferencesOfAnEarlierTest.AreNotFound"), 2) << output.constData();
}

} // namespace
