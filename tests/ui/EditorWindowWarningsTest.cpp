// The show's warning flags from /show.cfg, their observers and the DMX badge.
#include <QApplication>
#include <QEvent>
#include <limits>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "PostedCalls.h"
#include "app/EditorWindowPictures.h"
#include "model/LibConfig.h"

namespace {

using namespace EditorWindowTesting;

// Keeps each told value in order, repeats included, so a test can check how often the observer was
// told as well as what. onTold runs after the value is recorded, which lets a test change the list
// of observers from inside a call.
class Recorder : public QObject, public WarningsChangedObserver {
public:
    QList<uint32_t> told;
    std::function<void()> onTold;
    void WarningsChanged(uint32_t flags) override
    {
        told << flags;
        if (onTold)
            onTold();
    }
};

class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returns false so that the watched widget still gets the event; a filter that returned true
    // would swallow the paint it counts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class EditorWindowWarningsTest : public testing::Test {
protected:
    void SetUp() override { window = OpenWindow(project.device, project.ShowPath()); }
    // The window is deleted here, while project still holds the folder and the device it was
    // opened on; the fixture's members go later.
    void TearDown() override { CloseEditorWindows(); }
    bool DMXBadge() const
    {
        const auto badge = EditorWindowPictures::Picture("Bullet_Warning");
        // The row is used without a null check, so the navigation list must have DMX under
        // SETTINGS.
        return Item(window, "DMX", "SETTINGS")->BadgeList.contains(badge);
    }
    Project project;
    EditorWindow *window = nullptr;
};

// Writes the ports setting as show.cfg text from pairs of universe and direction, where 0 is off,
// 1 input and 2 output. {{1, 2}, {4, 1}} gives "ports = ( { universe = 1; direction = 2; }, {
// universe = 4; direction = 1; } );". The position in the list chooses the port, the first being
// A.
QByteArray Ports(const QList<std::pair<int, int>> &ports)
{
    QByteArray text = "ports = (";
    for (qsizetype i = 0; i < ports.size(); ++i)
        text += (i ? ", " : " ") + QByteArray("{ universe = ") + QByteArray::number(ports[i].first)
                + "; direction = " + QByteArray::number(ports[i].second) + "; }";
    return text + " );";
}

TEST_F(EditorWindowWarningsTest, FlagsFollowTheShowConfiguration)
{
    const QByteArray fourFull = "universes = ( { channels = 512; }, { channels = 512; }, { channels = 512; }, "
                                "{ channels = 512; } );";
    struct Case {
        const char *name;
        QByteArray text;
        uint32_t flags;
    };
    // The flags are bits: 1 when a port in use lies past the universe count or has a direction its
    // model does not take there, 4 when more channels are used than allocated. In the last case
    // the single universe has no entry and so uses 512 channels where 1 is allocated, which gives
    // 4, and the port on universe 2 of 1 adds 1, which makes 5.
    const Case cases[] = {
        {"nothing at all: one universe allocated, none patched", "", 0},
        {"no channel count: one universe allocated, two patched",
         "preferredModel = 160; dmx = { universeCount = 2; universes = ( { channels = 512; }, { channels = 1; } ); };", 4},
        {"no channel count: one universe allocated and patched",
         "preferredModel = 160; dmx = { universeCount = 1; universes = ( { channels = 512; } ); };", 0},
        {"a negative channel count reads as one universe",
         "preferredModel = 160; dmx = { universeCount = 1; channelCount = -3; universes = ( { channels = 512; } ); };", 0},
        {"no universe count: a patched port", "dmx = { channelCount = 0; " + Ports({{1, 2}, {1, 2}}) + " };", 1},
        {"no universe count: ports off", "dmx = { channelCount = 0; " + Ports({{9, 0}, {9, 0}}) + " };", 0},
        {"four full universes in 2048", "preferredModel = 160; dmx = { universeCount = 4; channelCount = 2048; " + fourFull + " };", 0},
        {"four full universes in 2047", "preferredModel = 160; dmx = { universeCount = 4; channelCount = 2047; " + fourFull + " };", 4},
        {"missing and negative channels count 512, zero counts 0",
         "preferredModel = 160; dmx = { universeCount = 3; channelCount = 1024; universes = ( { channels = 0; }, { channels = -5; } ); };",
         0},
        {"the same with one channel less",
         "preferredModel = 160; dmx = { universeCount = 3; channelCount = 1023; universes = ( { channels = 0; }, { channels = -5; } ); };",
         4},
        {"input on the last universe", "preferredModel = 160; dmx = { universeCount = 4; channelCount = 2048; " + Ports({{4, 1}}) + " };", 0},
        {"input past the last universe", "preferredModel = 160; dmx = { universeCount = 4; channelCount = 2048; " + Ports({{5, 1}}) + " };", 1},
        {"224: inputs on A and C, outputs on B and D",
         "preferredModel = 224; dmx = { universeCount = 1; channelCount = 512; " + Ports({{1, 1}, {1, 2}, {1, 1}, {1, 2}}) + " };", 0},
        {"224: output on A", "preferredModel = 224; dmx = { universeCount = 1; channelCount = 512; " + Ports({{1, 2}}) + " };", 1},
        {"no model: input on D",
         "dmx = { universeCount = 1; channelCount = 512; " + Ports({{1, 0}, {1, 0}, {1, 0}, {1, 1}}) + " };", 1},
        {"160: output on A and input on D",
         "preferredModel = 160; dmx = { universeCount = 1; channelCount = 512; " + Ports({{1, 2}, {1, 0}, {1, 0}, {1, 1}}) + " };", 0},
        {"both", "dmx = { universeCount = 1; channelCount = 1; " + Ports({{2, 1}}) + " };", 5},
    };
    // One window takes the configurations in turn, so a case that expects 0 after one with flags
    // also shows that the flags and the badge are cleared again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->UpdateShowConfig(c.text);
        EXPECT_EQ(window->Observers().WarningFlags(), c.flags);
        EXPECT_EQ(DMXBadge(), c.flags != 0);
    }
}

TEST_F(EditorWindowWarningsTest, AHugeUniverseCountEndsAtOnceAndSaturates)
{
    // A count of that size is never walked universe by universe: the test would never end.
    window->UpdateShowConfig("dmx = { universeCount = 9223372036854775807L; channelCount = 2048; "
                             "universes = ( { channels = 1; } ); };");
    EXPECT_EQ(window->Observers().WarningFlags(), 4u);
    LibConfig::Config config;
    ASSERT_TRUE(config.AddDataToConfig("dmx = { universeCount = 9223372036854775807L; universes = ( { channels = 1; } ); };"));
    // The listed universe uses 1 channel and each of the others counts 512, a sum far beyond
    // int64_t, so the total stops at the maximum instead of wrapping round. With a count of 3 the
    // same rule gives 1025.
    EXPECT_EQ(ShowConfigObservers::TotalChannelsUsed(config), std::numeric_limits<int64_t>::max());
    LibConfig::Config small;
    ASSERT_TRUE(small.AddDataToConfig("dmx = { universeCount = 3; universes = ( { channels = 1; } ); };"));
    EXPECT_EQ(ShowConfigObservers::TotalChannelsUsed(small), 1 + 512 + 512);
}

TEST_F(EditorWindowWarningsTest, ObserversAreToldAtOnceTwiceWhenAddedTwiceAndNotAfterTheyHaveGone)
{
    // One universe without an entry uses 512 channels and 1 is allocated, so the flags are 4 for
    // the rest of the test.
    window->UpdateShowConfig("dmx = { universeCount = 1; channelCount = 1; };");
    Recorder twice;
    window->WarningsChangedObserverAdd(&twice);
    EXPECT_EQ(twice.told, QList<uint32_t>({4}));
    // Adding tells just the observer being added: one value from the first add, one from the
    // second, then two from NotifyWarnings because it is registered twice, four in all. A removal
    // takes away a single registration, so the next notification brings the fifth value.
    window->WarningsChangedObserverAdd(&twice);
    window->Observers().NotifyWarnings();
    EXPECT_EQ(twice.told, QList<uint32_t>({4, 4, 4, 4}));
    window->WarningsChangedObserverRemove(&twice);
    window->Observers().NotifyWarnings();
    EXPECT_EQ(twice.told.size(), 5);
    window->WarningsChangedObserverRemove(&twice);

    // One that joins during a notification is told in it; a destroyed one is skipped.
    auto *gone = new Recorder;
    Recorder late;
    Recorder joiner;
    // Adding joiner below tells it at once, which runs this and registers late, told its first 4
    // on the spot. NotifyWarnings then brings the second 4. The isEmpty check keeps late from
    // being registered again when joiner is told a second time.
    joiner.onTold = [&] {
        if (late.told.isEmpty())
            window->WarningsChangedObserverAdd(&late);
    };
    window->WarningsChangedObserverAdd(gone);
    window->WarningsChangedObserverAdd(&joiner);
    delete gone;
    window->Observers().NotifyWarnings();
    EXPECT_EQ(late.told, QList<uint32_t>({4, 4}));
    window->WarningsChangedObserverRemove(&late);
    window->WarningsChangedObserverRemove(&joiner);
    window->WarningsChangedObserverAdd(nullptr); // ignored
    window->Observers().NotifyWarnings();
}

TEST_F(EditorWindowWarningsTest, TheBadgeRowIsRepaintedOnlyWhenTheBadgeChanges)
{
    PaintCounter counter;
    // A scrolling view paints its rows on the viewport, so the filter goes there and not on the
    // list. Qt drops a filter object that is destroyed, so counter may go before the window does.
    window->SourceList()->viewport()->installEventFilter(&counter);
    // Brings the badge to a known state and lets paints left from opening the window run out, so
    // that the count can start at 0.
    window->WarningsChanged(0);
    ASSERT_TRUE(PostedCallsDone());
    // Again, for what those events posted in turn.
    ASSERT_TRUE(PostedCallsDone());
    counter.paints = 0;
    for (uint32_t flags : {0u, 0u}) {
        window->WarningsChanged(flags);
        ASSERT_TRUE(PostedCallsDone());
    }
    EXPECT_EQ(counter.paints, 0);
    window->WarningsChanged(4);
    EXPECT_TRUE(waitUntil([&] { return counter.paints > 0; }));
    counter.paints = 0;
    // The flags go from 4 to 1 to 5 without passing 0, so the badge stays and no repaint is due.
    // The size check below shows that it was not added a second time either.
    window->WarningsChanged(1);
    window->WarningsChanged(5);
    ASSERT_TRUE(PostedCallsDone());
    // Again, for what those events posted in turn.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(counter.paints, 0) << "the badge was already there";
    EXPECT_TRUE(DMXBadge());
    EXPECT_EQ(Item(window, "DMX", "SETTINGS")->BadgeList.size(), 1);
}

} // namespace
