// A record stored through its write into a folder the show lacks, on a controller's card and in a
// project folder: the folder of its kind at the top of the show is made for it, once; a cue stack, a
// zone, a station or a station's page that is missing is another client's doing, and is not made.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "FilesRequests.h"
#include "RecordingListener.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/ShowWrite.h"
#include "model/CueResource.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/PageResource.h"
#include "model/StationResource.h"
#include "model/TimecodeResource.h"
#include "model/TriggerResource.h"
#include "model/ZoneResource.h"

namespace kind_folder {
namespace {

struct Case {
    const char *what;
    std::function<std::shared_ptr<Resource>()> make;
    ShowWrite::Taken taken;
    // The folder the store makes; empty: none, and the store is refused for want of it.
    QString made;
    // The folder it lies in, which the show lacks.
    QString missing;
};

template <class Record> std::function<std::shared_ptr<Resource>()> In(const char *folder, int64_t number)
{
    return [folder, number] {
        auto record = std::make_shared<Record>();
        record->resID = number;
        record->directory = QLatin1String(folder);
        record->valid = true;
        return record;
    };
}

std::function<std::shared_ptr<Resource>()> Button(const char *folder)
{
    return [folder] {
        auto button = std::make_shared<TriggerResource>(5);
        button->directory = QLatin1String(folder);
        return button;
    };
}

const Case kCases[] = {
    {"a macro", In<MacroResource>("macros/", 3), ShowWrite::Taken::Replace, "macros/", "macros/"},
    {"a new group, looked for first", In<GroupResource>("groups/", 4), ShowWrite::Taken::Refuse, "groups/", "groups/"},
    {"a timecode event", In<TimecodeResource>("timecode/", 1023100), ShowWrite::Taken::Replace, "timecode/",
     "timecode/"},
    {"a cue of a cue stack", In<CueResource>("cues/Main/", 100), ShowWrite::Taken::Replace, {}, "cues/Main/"},
    {"a new cue of a cue stack", In<CueResource>("cues/Main/", 200), ShowWrite::Taken::Refuse, {}, "cues/Main/"},
    {"a zone's record", In<ZoneResource>("presets/Stage/", 0), ShowWrite::Taken::Replace, {}, "presets/Stage/"},
    {"a station's record", In<StationResource>("stations/3/", 3), ShowWrite::Taken::Replace, {}, "stations/3/"},
    {"a station's button", Button("stations/3/"), ShowWrite::Taken::Refuse, {}, "stations/3/"},
    {"a page's record", In<PageResource>("stations/3/p2/", 2), ShowWrite::Taken::Replace, {}, "stations/3/p2/"},
};

class KindFolderTest : public testing::TestWithParam<bool> {
protected:
    bool Card() const { return GetParam(); }
    void SetUp() override
    {
        if (Card()) {
            ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
            server.MakeFolder("shows/Demo");
            show = "shows/Demo/";
            local = server.SdCard() + "/shows/Demo/";
            device = std::make_unique<Brevant>(DeviceIdentity::AddedByAddress(server.Address()));
        } else {
            ASSERT_TRUE(dir.isValid());
            show = local = dir.path() + "/Demo/";
            ASSERT_TRUE(QDir().mkpath(show));
            device = std::make_unique<Brevant>();
        }
        requests = std::make_unique<DeviceRequests>(device.get(), show);
    }
    bool Idle() const { return device->BusyWebDAVSockets() == 0 && device->PendingOfflineReplies() == 0; }

    QTemporaryDir dir;
    WebDAVServer server;
    QString show;
    QString local;
    std::unique_ptr<Brevant> device;
    std::unique_ptr<DeviceRequests> requests;
};

TEST_P(KindFolderTest, OnlyTheFolderOfAKindAtTheTopOfTheShowIsMadeForAStore)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        // The show holds none of the folders, the cue stacks' and zones' parents among them.
        for (const QString &top : QDir(local).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QDir(local + top).removeRecursively());
        const std::shared_ptr<Resource> record = c.make();
        const QString path = record->Path();
        RecordingListener listener;
        const ShowWrite write = ShowWrite::StoreResource(record).OnTaken(c.taken);
        write.Send(requests.get(), ReplyTo(write, &listener, 1));
        ASSERT_TRUE(waitUntil([&] { return !listener.calls.isEmpty() && Idle(); }, 15000));
        ASSERT_EQ(listener.calls.size(), 1);
        const RecordingListener::Call &heard = listener.calls.first();
        if (c.made.isEmpty()) {
            EXPECT_EQ(heard.kind, "error");
            EXPECT_EQ(heard.code, DeviceCodes::Conflict);
            EXPECT_EQ(heard.path, path);
            EXPECT_FALSE(QFileInfo::exists(local + c.missing)) << "made for a store";
            EXPECT_FALSE(requests->sent.contains("make " + c.missing));
        } else {
            EXPECT_EQ(heard.kind, "ack");
            EXPECT_EQ(heard.path, path);
            EXPECT_TRUE(QFileInfo(local + c.made).isDir());
            EXPECT_TRUE(QFileInfo(local + path).isFile());
            EXPECT_EQ(requests->sent.count("make " + c.made), 1);
        }
        requests->sent.clear();
    }
}

// Which folders a store and a listing make is said in one place: every kind's own folder at the top
// of the show, for a record or file stored straight into it (with or without the slash a file
// browser puts in front) and for a listing that finds it missing; no folder below one, none of
// another name, and nothing for a path at the top of the show.
TEST(KindFolders, EveryKindsFolderAndNoOtherIsMadeForAStoreAndAListing)
{
    const struct {
        const char *stored;
        const char *made;
    } kStores[] = {
        {"cues/1.00.cue", "cues/"},          {"presets/0.zone", "presets/"},
        {"macros/3.macro", "macros/"},       {"timers/5.timer", "timers/"},
        {"groups/2.group", "groups/"},       {"rules/1.rule", "rules/"},
        {"dmxtriggers/1.dmxtrig", "dmxtriggers/"}, {"timecode/01023045.tcevent", "timecode/"},
        {"/audio/bell.wav", "audio/"},       {"/web/index.html", "web/"},
        {"cues/Main/1.00.cue", ""},
        {"presets/Stage/4.preset", ""},      {"stations/3/station.cfg", ""},
        {"stations/3/p1/1.button", ""},      {"web/img/old.png", ""},
        {"html/0.layout", ""},               {"show.cfg", ""},
        {"/variables.cfg", ""},              {"../macros/3.macro", ""},
    };
    for (const auto &store : kStores)
        EXPECT_EQ(ShowWrite::KindFolderOf(QLatin1String(store.stored)), QLatin1String(store.made)) << store.stored;
    const struct {
        const char *listed;
        bool made;
    } kListings[] = {
        {"cues/", true},       {"presets/", true},     {"macros/", true},    {"timers/", true},
        {"groups/", true},     {"rules/", true},       {"dmxtriggers/", true}, {"timecode/", true},
        {"audio/", true},      {"web/", true},         {"stations/", true},  {"/macros/", true},
        {"cues/Main/", false}, {"presets/Stage/", false}, {"stations/3/", false}, {"stations/3/p1/", false},
        {"web/img/", false},   {"html/", false},       {"", false},          {"Cues/", false},
    };
    for (const auto &listing : kListings)
        EXPECT_EQ(ShowWrite::MadeWhenListedMissing(QLatin1String(listing.listed)), listing.made) << listing.listed;
}

INSTANTIATE_TEST_SUITE_P(Transports, KindFolderTest, testing::Bool(), [](const testing::TestParamInfo<bool> &info) {
    return std::string(info.param ? "Controller" : "ProjectFolder");
});

} // namespace
} // namespace kind_folder
