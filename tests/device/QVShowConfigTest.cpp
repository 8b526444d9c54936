/*
 * Checks that QVShowConfig reads a project's show.cfg and answers questions about its universes
 * and playbacks. The fixture tests write the file into a temporary folder, connect the counters
 * with Watch, then call Read, which waits for one loaded or error event; Watch has to come first
 * or the answer is missed. The query tests need neither device nor file and hand their text
 * straight to UpdateConfigData. Throughout, a failed read keeps the tree already held, and a
 * successful one replaces it with a new one.
 */
#include "device/Brevant.h"
#include "device/QVShowConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "WaitUntil.h"

namespace {

// An offline project folder with a show.cfg, and the loader's events as they arrive.
class ShowConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mFolder.isValid());
        // The file name is appended directly to this path, so it needs the slash at its end.
        mShowPath = mFolder.path() + "/";
    }

    // Replaces the whole file, as opening with WriteOnly truncates it. The file is flushed and
    // closed when the function returns, so a Read after it sees the full text.
    void WriteShowConfig(const QByteArray &text)
    {
        QFile file(mShowPath + "show.cfg");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Asks, and waits for the loader's one answer: none comes inside the call.
    void Read(QVShowConfig &loader)
    {
        // Loaded and failed answers are summed, so the wait ends on either; the caller then checks
        // which one came.
        const qsizetype before = mLoaded + mErrors.size();
        loader.ReadConfig();
        EXPECT_EQ(mLoaded + mErrors.size(), before) << "answered inside the call";
        EXPECT_TRUE(waitUntil([&] { return mLoaded + mErrors.size() > before; }));
    }

    // Call once for each loader, as a second call would count every answer twice. The connections
    // refer to the fixture and last as long as the loader, which is a local of the test and so
    // goes first.
    void Watch(QVShowConfig &loader)
    {
        QObject::connect(&loader, &QVShowConfig::ConfigLoaded, [this] { ++mLoaded; });
        QObject::connect(&loader, &QVShowConfig::ConfigError,
                         [this](const RequestOutcome &failure) { mErrors.append(failure); });
    }

    // Removes the folder and the files in it when the fixture is destroyed.
    QTemporaryDir mFolder;
    QString mShowPath;
    Brevant mProject;
    int mLoaded = 0;
    QList<RequestOutcome> mErrors;
};

// Three universes covering the three cases: no channels entry, which counts as 512; 0 channels,
// which leaves the universe out; and a plain 100. The last name holds brackets, which must not be
// taken for the end of the list.
const QByteArray kShow = "dmx = {\n"
                         "    universeCount = 3;\n"
                         "    universes = (\n"
                         "        { name = \"Front\"; },\n"
                         "        { channels = 0; name = \"Unused\"; },\n"
                         "        { channels = 100; name = \"Back (left) :)\"; }\n"
                         "    );\n"
                         "    playbackCount = 2;\n"
                         "    playbacks = ( { name = \"Main\"; }, { name = \"Aux\"; } );\n"
                         "};\n";

} // namespace

TEST_F(ShowConfigTest, LoadsTheProjectsShowConfigAfterReadConfigReturns)
{
    WriteShowConfig(kShow);
    QVShowConfig loader(&mProject, mShowPath);
    EXPECT_EQ(loader.Playbacks(), 0);
    EXPECT_EQ(loader.Universes(), 0);
    Watch(loader);
    Read(loader);
    EXPECT_EQ(mLoaded, 1);
    EXPECT_TRUE(mErrors.isEmpty());
    ASSERT_TRUE(loader.config);
    EXPECT_TRUE(loader.configComplete());
    EXPECT_EQ(loader.configReadError(), "");
    // This is the count as written in the file; the lists below hold only the two universes with
    // channels.
    EXPECT_EQ(loader.Universes(), 3);
    EXPECT_EQ(loader.UniverseChannels(), (QList<qint64>{512, 100}));
    EXPECT_EQ(loader.UniverseNames(), (QStringList{"Front", "Back (left) :)"}));
    EXPECT_EQ(loader.Playbacks(), 2);
    // Playbacks are numbered from 1, and a number past the last one gives an empty name.
    EXPECT_EQ(loader.PlaybackName(1), "Main");
    EXPECT_EQ(loader.PlaybackName(2), "Aux");
    EXPECT_EQ(loader.PlaybackName(3), "");
}

TEST_F(ShowConfigTest, AMissingFileRaisesConfigErrorAndKeepsTheTree)
{
    QVShowConfig loader(&mProject, mShowPath);
    Watch(loader);
    Read(loader);
    EXPECT_EQ(mErrors, QList<RequestOutcome>{RequestOutcome::Refusal(404)});
    EXPECT_EQ(mLoaded, 0);
    EXPECT_FALSE(loader.config);
    EXPECT_FALSE(loader.configComplete());

    WriteShowConfig(kShow);
    Read(loader);
    // Kept to show that the second failure leaves this very tree in place, not an equal copy or
    // none.
    const auto loaded = loader.config;
    QFile::remove(mShowPath + "show.cfg");
    Read(loader);
    EXPECT_EQ(mErrors, (QList<RequestOutcome>{RequestOutcome::Refusal(404), RequestOutcome::Refusal(404)}));
    EXPECT_EQ(loader.config, loaded);
}

TEST_F(ShowConfigTest, AFolderInPlaceOfTheFileGivesAnEmptyTree)
{
    ASSERT_TRUE(QDir(mShowPath).mkdir("show.cfg"));
    QVShowConfig loader(&mProject, mShowPath);
    Watch(loader);
    Read(loader);
    // A folder of that name counts as loaded, unlike a missing file, which is an error.
    EXPECT_EQ(mLoaded, 1);
    ASSERT_TRUE(loader.config);
    EXPECT_EQ(loader.config->StringValue(0), "");
    EXPECT_EQ(loader.Universes(), 0);
    // A tree without a playback count answers -1; 0 is the answer while there is no tree at all.
    EXPECT_EQ(loader.Playbacks(), -1);
}

// A file that stops at an error is loaded as far as it goes, and says so: storing that tree would
// cut the device's file short.
TEST_F(ShowConfigTest, AFileThatStopsAtAnErrorIsLoadedAndMarkedIncomplete)
{
    // The second line lacks its equals sign, so reading stops there: the universe count before it
    // is kept and the audio group after it is lost.
    WriteShowConfig("dmx = { universeCount = 2; };\n"
                    "astro = { latitude 40.5; };\n"
                    "audio = { volume = 80; };\n");
    QVShowConfig loader(&mProject, mShowPath);
    Watch(loader);
    Read(loader);
    EXPECT_EQ(mLoaded, 1);
    ASSERT_TRUE(loader.config);
    EXPECT_FALSE(loader.configComplete());
    EXPECT_TRUE(loader.configReadError().startsWith("Line 2:")) << loader.configReadError().toStdString();
    EXPECT_EQ(loader.config->readError(), loader.configReadError());
    EXPECT_EQ(loader.Universes(), 2);
    // The -1 is the fallback passed in, which shows that the volume on the third line was not
    // read.
    EXPECT_EQ(loader.config->GetIntValue("audio,volume", -1), -1);

    // A good text afterwards makes it whole again.
    loader.UpdateConfigData("audio = { volume = 80; };");
    EXPECT_TRUE(loader.configComplete());
    // Handing over a text directly replaces the tree without raising ConfigLoaded during the call,
    // so the count is still that of the one Read.
    EXPECT_EQ(mLoaded, 1);
}

TEST_F(ShowConfigTest, EveryLoadMakesANewTreeAndLeavesTheOldOneAsItWas)
{
    WriteShowConfig("dmx = { universeCount = 1; };");
    QVShowConfig loader(&mProject, mShowPath);
    Watch(loader);
    Read(loader);
    // Holds on to the first tree across the second load, as a caller might that is still working
    // with it.
    const auto first = loader.config;
    WriteShowConfig("dmx = { universeCount = 4; };");
    Read(loader);
    EXPECT_EQ(mLoaded, 2);
    EXPECT_NE(loader.config, first);
    EXPECT_EQ(first->GetIntValue("dmx,universeCount", 0), 1);
    EXPECT_EQ(loader.Universes(), 4);
}

TEST_F(ShowConfigTest, ARequestThatCannotBeSentRaisesConfigError)
{
    // Created by hand so that it can be destroyed before the loader that refers to it. ReadConfig
    // has to notice this, and still report the failure only after it has returned, which Read
    // checks.
    auto *gone = new Brevant;
    QVShowConfig loader(gone, mShowPath);
    delete gone;
    Watch(loader);
    Read(loader);
    EXPECT_EQ(mErrors, QList<RequestOutcome>{RequestOutcome::NotSent(QVShowConfig::kRequestNotSent)});
    EXPECT_EQ(mLoaded, 0);
}

namespace {

// A text and the two lists expected from it. The lists run in parallel: the name at an index
// belongs to the channels at the same index.
struct UniverseCase {
    const char *text;
    QList<qint64> channels;
    QStringList names;
};

} // namespace

TEST(ShowConfigQueries, ListTheUniversesThatHaveChannels)
{
    // The declared count decides how many universes are looked at: without one the list is
    // ignored, and with 1 the second entry is. Entries missing from the list count as 512 channels
    // with an empty name. A channels value of -1 also means 512, while -5 leaves the universe out.
    // A negative count gives none.
    const UniverseCase cases[] = {
        {"", {}, {}},
        {"dmx = { universes = ( { channels = 10; } ); };", {}, {}},
        {"dmx = { universeCount = 2; };", {512, 512}, {"", ""}},
        {"dmx = { universeCount = 2; universes = ( { channels = -1; name = \"A\"; }, { channels = -5; } ); };",
         {512},
         {"A"}},
        {"dmx = { universeCount = 1; universes = ( { channels = 64; name = \"X\"; }, { channels = 9; } ); };",
         {64},
         {"X"}},
        {"dmx = { universeCount = -3; };", {}, {}},
    };
    for (const UniverseCase &c : cases) {
        // No request is made here, so the loader can do without a device.
        QVShowConfig loader(nullptr, "/");
        loader.UpdateConfigData(c.text);
        EXPECT_EQ(loader.UniverseChannels(), c.channels) << c.text;
        EXPECT_EQ(loader.UniverseNames(), c.names) << c.text;
    }
}

TEST(ShowConfigQueries, ACorruptUniverseCountCostsNoMoreThanTheLimit)
{
    QVShowConfig loader(nullptr, "/");
    // Without L libconfig would read the low 32 bits of it.
    loader.UpdateConfigData("dmx = { universeCount = 9000000000000L; };");
    // The count is reported as written, but the list built from it stops at kMaxUniverses;
    // otherwise a damaged file could demand trillions of entries.
    EXPECT_EQ(loader.Universes(), 9000000000000);
    EXPECT_EQ(loader.UniverseChannels().size(), QVShowConfig::kMaxUniverses);
}

TEST(ShowConfigQueries, AnswerTheirNoneValuesBeforeAnyLoad)
{
    QVShowConfig loader(nullptr, "/");
    EXPECT_EQ(loader.Universes(), 0);
    EXPECT_EQ(loader.Playbacks(), 0);
    EXPECT_EQ(loader.PlaybackName(1), "");
    EXPECT_TRUE(loader.UniverseChannels().isEmpty());
    EXPECT_TRUE(loader.UniverseNames().isEmpty());
    // Even an empty group makes a tree, and from then on the missing playback count reads -1
    // instead of 0.
    loader.UpdateConfigData("dmx = { };");
    EXPECT_EQ(loader.Playbacks(), -1);
}
