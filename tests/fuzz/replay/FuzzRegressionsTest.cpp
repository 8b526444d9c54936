// Every input that once made a fuzz target fail is fed again to the same entry function, in the
// ordinary (gcc, sanitized) test build; so are the targets' built-in seeds.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "FuzzEntries.h"

namespace {

QDir RegressionsOf(const char *target)
{
    return QDir(qEnvironmentVariable("BREVANT_SOURCE_DIR") + QStringLiteral("/tests/fuzz/regressions/")
                + QLatin1String(target));
}

class FuzzRegressions : public testing::TestWithParam<FuzzEntries::Entry> {};

TEST_P(FuzzRegressions, EveryFoundInputKeepsTheReadersProperties)
{
    const FuzzEntries::Entry &entry = GetParam();
    ASSERT_FALSE(qEnvironmentVariable("BREVANT_SOURCE_DIR").isEmpty());
    const QDir dir = RegressionsOf(entry.name);
    // Every target keeps inputs here: those that once failed, else its seeds, so none replays nothing.
    const QFileInfoList inputs = dir.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(inputs.isEmpty()) << dir.path().toStdString() << " holds no input";
    for (const QFileInfo &info : inputs) {
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << info.filePath().toStdString();
        const QByteArray input = file.readAll();
        EXPECT_TRUE(entry.run(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size())))
            << info.filePath().toStdString();
    }
}

TEST_P(FuzzRegressions, TheSeedsKeepTheReadersProperties)
{
    const FuzzEntries::Entry &entry = GetParam();
    const QList<QByteArray> seeds = entry.seeds();
    ASSERT_FALSE(seeds.isEmpty());
    for (const QByteArray &seed : seeds) {
        EXPECT_TRUE(entry.run(reinterpret_cast<const uint8_t *>(seed.constData()), size_t(seed.size())))
            << seed.toHex().left(200).toStdString();
    }
}

// A folder under a name no target has would never be replayed.
TEST(FuzzRegressionFolders, EachNamesATarget)
{
    ASSERT_FALSE(qEnvironmentVariable("BREVANT_SOURCE_DIR").isEmpty());
    const QDir regressions(qEnvironmentVariable("BREVANT_SOURCE_DIR") + QStringLiteral("/tests/fuzz/regressions"));
    const QStringList folders = regressions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(folders.size(), FuzzEntries::All().size());
    for (const QString &folder : folders)
        EXPECT_NE(FuzzEntries::Find(folder.toUtf8().constData()), nullptr) << folder.toStdString() << " names no target";
    EXPECT_TRUE(regressions.entryList(QDir::Files).isEmpty()) << "inputs lie in their target's folder";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, testing::ValuesIn(FuzzEntries::All()),
                         [](const testing::TestParamInfo<FuzzEntries::Entry> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
