// A list whose folder could not be listed, or whose rows could not be read, says so where its count
// goes, and is made true again: listed (and its rows read) once the device answers again, and when
// its page is shown again; told once, however often it is asked again. Every page that lists a show
// folder, and the navigator's list of a device's shows, against a fake device frozen past the
// time-out and let go, or restarted while the rows are read.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

#include "EditorWindowTesting.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "ShowOnFakeDevice.h"
#include "StationsPageTesting.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "app/QVDeviceListBox.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperListBox.h"
#include "device/DeviceErrorText.h"
#include "device/QVHTTPSocket.h"
#include "device/TransportCodes.h"
#include "editors/cues/CuesEditorPanel.h"
#include "editors/files/DeviceFilesPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/zones/ZoneListPanel.h"
#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/MacroResource.h"
#include "model/RuleResource.h"
#include "model/StationResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "model/TriggerResource.h"
#include "model/ZoneResource.h"
#include "panels/NumberedRecordPage.h"
#include "panels/QVConfigEditorPanel.h"
#include "panels/QVFileBrowserListBox.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"

namespace list_failures {
namespace {

using namespace EditorWindowTesting;

// How long a listing waits for a frozen device once the test holds it, before it gives up.
constexpr int kFrozenTimeoutMs = 300;
constexpr int kLongWaitMs = 30000;

// One list of a folder as the user reaches it.
// The cases of a table that a test applies to.
template <typename Case, std::size_t N, typename Keep>
std::vector<Case> Where(const Case (&cases)[N], Keep keep)
{
    std::vector<Case> kept;
    std::copy_if(std::begin(cases), std::end(cases), std::back_inserter(kept), keep);
    return kept;
}

struct FailingList {
    const char *name;
    // Its navigation item under its section or parent item; none: a device's row in the navigator.
    const char *item;
    const char *section;
    // The folder it lists, below the show ("shows/" below the card for the navigator), and the
    // files of it that are rows: those whose name ends so, or its folders.
    const char *folder;
    const char *rowFiles;
    // What the page says where its count goes while its folder could not be listed, and the message.
    const char *notListed;
    const char *told;
};

void PrintTo(const FailingList &list, std::ostream *out)
{
    *out << list.name;
}

const FailingList kFailingLists[] = {
    {"Macros", "Macros", "RESOURCES", "macros/", ".macro", "Macros could not be listed",
     "The folder \"macros/\" could not be listed."},
    {"Groups", "Groups", "RESOURCES", "groups/", ".group", "Groups could not be listed",
     "The folder \"groups/\" could not be listed."},
    {"Timers", "Timers", "TRIGGERS", "timers/", ".timer", "Timers could not be listed",
     "The folder \"timers/\" could not be listed."},
    {"Timecode", "Timecode", "TRIGGERS", "timecode/", ".tcevent", "Timecode Events could not be listed",
     "The folder \"timecode/\" could not be listed."},
    {"GlobalRules", "Global Rules", "TRIGGERS", "rules/", ".rule", "Rules could not be listed",
     "The folder \"rules/\" could not be listed."},
    {"DMXTriggers", "DMX", "TRIGGERS", "dmxtriggers/", ".dmxtrig", "DMX Triggers could not be listed",
     "The folder \"dmxtriggers/\" could not be listed."},
    {"Cues", "Main", "Cues", "cues/Main/", ".cue", "Cues could not be listed",
     "The folder \"cues/Main/\" could not be listed."},
    {"Presets", "Stage", "Presets", "presets/Stage/", ".preset", "Presets could not be listed",
     "The folder \"presets/Stage/\" could not be listed."},
    {"Zones", "Zones", "RESOURCES", "presets/", "/", "Zones could not be listed",
     "The folder \"presets/\" could not be listed."},
    {"Stations", "Stations", "TRIGGERS", "stations/", "/", "Stations could not be listed",
     "The folder \"stations/\" could not be listed."},
    {"Sounds", "Sounds", "RESOURCES", "audio/", "", "\"audio/\" could not be listed",
     "The folder \"audio/\" could not be listed."},
    {"WebPages", "Web Pages", "RESOURCES", "web/", "", "\"web/\" could not be listed",
     "The folder \"web/\" could not be listed."},
    {"Navigator", nullptr, nullptr, "shows/", "/", "Rack (shows could not be listed)",
     "The shows of \"Rack\" could not be listed."},
};

// Presets of the show's zone, numbered 1 to 3, so that its list is not empty.
std::shared_ptr<Resource> Preset(int64_t number)
{
    auto preset = std::make_shared<CueResource>(number);
    preset->type = CueResource::kPreset;
    preset->name = QStringLiteral("Preset %1").arg(number);
    preset->directory = QStringLiteral("presets/Stage/");
    return preset;
}

class ListFailuresFixture : protected ShowOnFakeDevice {
protected:
    void Open(const QString &folder, bool inShow)
    {
        mInShow = inShow;
        ScriptedUi::Instance().Reset();
        StartCard();
        for (int64_t number = 1; number <= 3; ++number)
            ASSERT_NO_FATAL_FAILURE(WriteRecord(*Preset(number)));
        StartDevice();
        listedFolder = folder;
        window = OpenWindow(device, "shows/Demo/");
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitUntil([&] { return Item(window, "Notes", "SETTINGS") != nullptr && Quiet(); }, 15000));
    }
    void Close()
    {
        for (std::unique_ptr<FakeDevice::Held> *held : {&listings, &status})
            if (*held)
                (*held)->Release();
        PutBackApp();
        ScriptedUi::Instance().CloseWindows([this] {
            CloseEditorWindows();
            UiTesting::CloseAllWindows();
            navigator.reset();
            device.reset();
        });
    }

    void WriteRecord(const Resource &record)
    {
        QFile file(server.SdCard() + "/shows/Demo/" + record.Path());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(record.StringValue());
    }

    QByteArray Prefix() const
    {
        return (mInShow ? "/sdcard/shows/Demo/" : "/sdcard/") + listedFolder.toUtf8();
    }
    // The device stops answering its listings and its status.
    void Freeze()
    {
        listings = std::make_unique<FakeDevice::Held>(fake.Hold(Prefix(), "PROPFIND"));
        FreezeStatus();
    }
    void FreezeStatus() { status = std::make_unique<FakeDevice::Held>(fake.Hold("/get.cgi?req=ss")); }
    // The device stops answering, as one that restarts does, until LetGoStatus.
    [[nodiscard]] bool StopAnswering() { return ShowOnFakeDevice::StopAnswering(status, kLongWaitMs); }
    // The listing held gives up soon, as one the device never answers gives up after its time.
    [[nodiscard]] bool GiveUpListing(const std::function<bool()> &gaveUp)
    {
        if (!waitUntil([&] { return listings->Waiting() >= 1; }, kLongWaitMs))
            return false;
        device->SetWebDAVTimeout(kFrozenTimeoutMs);
        const bool ended = waitUntil(gaveUp, kLongWaitMs);
        device->SetWebDAVTimeout(kLongWaitMs);
        return ended;
    }
    void LetGoListings() { listings->Release(); }
    void LetGoStatus() { status->Release(); }

    // No request of the card under way.
    bool Quiet() const
    {
        if (device->BusyWebDAVSockets() != 0)
            return false;
        for (auto it = fake.inFlight.cbegin(); it != fake.inFlight.cend(); ++it)
            if (it.key().startsWith("/sdcard/") && it.value() > 0)
                return false;
        return true;
    }

    int Told(const QString &message) const
    {
        int told = 0;
        for (const platform::MessageDialog &dialog : ScriptedUi::Instance().messages)
            told += dialog.message == message;
        return told;
    }
    // Requests of that method for targets beginning with prefix, since the request numbered from.
    int Asked(const QByteArray &method, const QByteArray &prefix, qsizetype from) const
    {
        int asked = 0;
        for (qsizetype i = from; i < fake.requests.size(); ++i)
            asked += fake.requests[i].method == method && fake.requests[i].target.startsWith(prefix);
        return asked;
    }

    // The page's words where its count goes, and its rows that stand for files of the folder.
    QString Caption() const
    {
        if (navigator)
            return navigator->Cell(navigator->RowForDevice(device.get()), 1);
        for (const char *name : {"ListCaption", "ResourceListCaption"})
            if (auto *caption = page ? page->findChild<ListControlFillerBar *>(name) : nullptr)
                return caption->Text();
        return {};
    }
    int Rows() const
    {
        if (navigator) {
            int shows = 0;
            for (int row = navigator->RowForDevice(device.get()) + 1;
                 row < navigator->ListCount() && navigator->rowData(row)->isShow; ++row)
                ++shows;
            return shows;
        }
        if (auto *numbered = qobject_cast<NumberedRecordPage *>(page))
            return numbered->ObjectList->ListCount();
        if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
            return cues->ObjectList()->ListCount();
        if (auto *zones = qobject_cast<ZoneListPanel *>(page))
            return zones->ObjectList()->ListCount();
        if (auto *files = qobject_cast<DeviceFilesPanel *>(page))
            return files->ObjectList->ListCount();
        if (auto *stations = qobject_cast<StationsEditorPanel *>(page)) {
            int rows = 0;
            for (int row = 0; row < stations->StationMenu()->ListCount(); ++row)
                rows += stations->StationMenu()->rowData(row) != nullptr;
            return rows;
        }
        return -1;
    }
    // The rows the folder on the card makes: its files ending in rowFiles, or its folders ("/").
    int OnCard(const char *rowFiles) const
    {
        const QString folder = server.SdCard() + (mInShow ? "/shows/Demo/" : "/") + listedFolder;
        const QString ending = QString::fromLatin1(rowFiles);
        int rows = 0;
        for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (ending == u'/')
                rows += entry.isDir() && !entry.fileName().startsWith(u'.');
            else
                rows += entry.fileName().endsWith(ending);
        }
        return rows;
    }

    EditorWindow *window = nullptr;
    QVEditorPanel *page = nullptr;
    std::unique_ptr<QVDeviceListBox> navigator;
    QString listedFolder;
    bool mInShow = true;
    std::unique_ptr<FakeDevice::Held> listings;
    std::unique_ptr<FakeDevice::Held> status;
};

// ---------------------------------------------------------------- a listing that failed

class ListingFailuresTest : public testing::TestWithParam<FailingList>, protected ListFailuresFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(QString::fromLatin1(GetParam().folder), GetParam().item)); }
    void TearDown() override { Close(); }

    // The page, or the device's row opened in the navigator's list.
    void Show()
    {
        if (!GetParam().item) {
            if (!navigator) {
                navigator = std::make_unique<QVDeviceListBox>();
                navigator->resize(668, 400);
                navigator->show();
                navigator->AddDeviceToList(device);
            }
            navigator->SetExpanded(navigator->RowForDevice(device.get()), true);
            return;
        }
        ASSERT_TRUE(window->SelectItemByName(GetParam().item, GetParam().section));
        page = CurrentPage(window);
        ASSERT_TRUE(page);
    }
    // Not listed and told, as the user sees it once the listing gave up.
    [[nodiscard]] bool NotListed()
    {
        return GiveUpListing([&] { return Told(GetParam().told) == 1 && Caption() == GetParam().notListed; });
    }
    [[nodiscard]] bool Listed()
    {
        return waitUntil([&] { return Rows() == OnCard(GetParam().rowFiles) && !Caption().contains("could not"); },
                         kLongWaitMs);
    }
};

TEST_P(ListingFailuresTest, AListNotListedWhileTheDeviceWasFrozenSaysSoAndIsListedOnceItAnswers)
{
    Freeze();
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_TRUE(NotListed()) << Caption().toStdString();
    EXPECT_EQ(Rows(), 0) << "the rows stay as they were: none";
    const platform::MessageDialog &told = ScriptedUi::Instance().messages.first();
    EXPECT_EQ(told.explanation, DeviceErrorText(TransportCodes::TimedOut));
    // Still frozen, its polls go unanswered too.
    ASSERT_TRUE(waitUntil([&] { return !device->IsAnswering(); }, kLongWaitMs));
    EXPECT_EQ(Caption(), GetParam().notListed);

    // The device runs again: its next good status lists the folder again.
    const qsizetype before = fake.requests.size();
    LetGoListings();
    LetGoStatus();
    ASSERT_TRUE(Listed()) << Caption().toStdString() << " " << Rows();
    EXPECT_GE(Asked("PROPFIND", Prefix(), before), 1);
    EXPECT_GE(OnCard(GetParam().rowFiles), 1);
    EXPECT_EQ(Told(GetParam().told), 1) << "told once, as it failed";
}

// The navigator has no page to show again: it lists a device's shows each time its row opens.
class PageListingFailuresTest : public ListingFailuresTest {};

TEST_P(PageListingFailuresTest, AListNotListedIsListedAgainWhenItsPageIsShownAgain)
{
    Freeze();
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_TRUE(NotListed()) << Caption().toStdString();

    // Away from the page, the folder would answer, the status still does not: only showing the page
    // asks again.
    ASSERT_TRUE(window->SelectItemByName("Notes", "SETTINGS"));
    ASSERT_NE(CurrentPage(window), page);
    LetGoListings();
    const qsizetype before = fake.requests.size();
    ASSERT_TRUE(waitUntil([&] { return Quiet() && !device->IsAnswering(); }, kLongWaitMs));
    EXPECT_EQ(Asked("PROPFIND", Prefix(), before), 0) << "nothing is asked for a page out of sight";

    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_TRUE(Listed()) << Caption().toStdString() << " " << Rows();
    EXPECT_GE(Asked("PROPFIND", Prefix(), before), 1);
    EXPECT_FALSE(device->IsAnswering()) << "no status of the device had a part in it";
    EXPECT_EQ(Told(GetParam().told), 1);
}

// The user goes on before the listing gives up: to another page, or closes the device's row. The
// list says so where its count goes when it is seen again; no message comes up over what the user
// looks at now, then or when the page is shown again while the device still does not answer.
TEST_P(ListingFailuresTest, AListLeftBeforeItsListingFailedSaysSoInPlaceWithoutAMessage)
{
    Freeze();
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_TRUE(waitUntil([&] { return listings->Waiting() >= 1; }, kLongWaitMs));
    if (navigator)
        navigator->SetExpanded(navigator->RowForDevice(device.get()), false);
    else
        ASSERT_TRUE(window->SelectItemByName("Notes", "SETTINGS"));
    const auto failed = [&] {
        if (navigator)
            return device->BusyWebDAVSockets() == 0;
        return Caption() == GetParam().notListed;
    };
    ASSERT_TRUE(GiveUpListing(failed)) << Caption().toStdString();
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(Told(GetParam().told), 0) << ScriptedUi::Instance().LastMessage().toStdString();
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
    if (navigator) {
        EXPECT_EQ(Caption(), "Rack") << "a closed row keeps no failure";
        return;
    }
    // Shown again with the device still frozen: the page asks again in vain, says it, and now tells
    // it, once; shown once more, it says it only in place.
    for (const int told : {1, 1}) {
        ASSERT_NO_FATAL_FAILURE(Show());
        ASSERT_TRUE(GiveUpListing([&] { return listings->Waiting() == 0 && device->BusyWebDAVSockets() == 0; }));
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(Caption(), GetParam().notListed);
        EXPECT_EQ(Told(GetParam().told), told);
        EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), told) << ScriptedUi::Instance().LastMessage().toStdString();
        ASSERT_TRUE(window->SelectItemByName("Notes", "SETTINGS"));
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ListingFailuresTest, testing::ValuesIn(kFailingLists),
                         [](const testing::TestParamInfo<FailingList> &info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Lists, PageListingFailuresTest,
                         testing::ValuesIn(Where(kFailingLists, [](const FailingList &list) { return list.item; })),
                         [](const testing::TestParamInfo<FailingList> &info) { return info.param.name; });

// ---------------------------------------------------------------- a folder made meanwhile

class FolderMadeMeanwhileTest : public testing::Test, protected ListFailuresFixture {
protected:
    void TearDown() override { Close(); }
};

// The show has no macros/ yet; as the page makes it, another client does too, and the device refuses
// the second making as a method not allowed there. The folder is there: it is listed, and nothing
// is told.
TEST_F(FolderMadeMeanwhileTest, AFolderMadeByAnotherClientAsThePageMakesItIsListedWithoutAWord)
{
    ASSERT_NO_FATAL_FAILURE(Open(QString(), true));
    const QString folder = server.SdCard() + "/shows/Demo/macros";
    ASSERT_TRUE(QDir(folder).removeRecursively());
    fake.ScriptFile("MKCOL", "/sdcard/shows/Demo/macros/", FakeDevice::Reply("Method Not Allowed", 405));
    QObject::connect(&fake, &FakeDevice::RequestReceived, device.get(), [&] {
        if (fake.requests.last().method == "MKCOL")
            QDir().mkpath(folder);
    });
    const qsizetype before = fake.requests.size();
    ASSERT_TRUE(window->SelectItemByName("Macros", "RESOURCES"));
    page = CurrentPage(window);
    ASSERT_TRUE(waitUntil([&] { return Caption() == "No Macros (Click \"+\" to add a new Macro)" && Quiet(); },
                          kLongWaitMs))
        << Caption().toStdString();
    EXPECT_EQ(Asked("MKCOL", "/sdcard/shows/Demo/macros/", before), 1);
    EXPECT_EQ(Asked("PROPFIND", "/sdcard/shows/Demo/macros/", before), 2) << "listed again once made";
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

// ---------------------------------------------------------------- rows that could not be read

// A list whose rows are read one file at a time.
struct ReadingList {
    const char *name;
    const char *item;
    const char *section;
    // The folder of the files read for its rows, below the show.
    const char *folder;
    // Records added to the folder, numbered 11 to 19; none where the show has rows enough.
    std::function<std::shared_ptr<Resource>(int64_t number)> record;
    // How many messages tell of the rows that could not be read: one for the run, or none where the
    // page only says it in its list.
    int told;
    // The message of a failed read of record 11, where the list's rows are records.
    const char *record11 = nullptr;
};

void PrintTo(const ReadingList &list, std::ostream *out)
{
    *out << list.name;
}

template <class Record> std::function<std::shared_ptr<Resource>(int64_t)> Added(const char *folder)
{
    return [folder](int64_t number) -> std::shared_ptr<Resource> {
        auto record = std::make_shared<Record>();
        record->resID = number;
        record->name = QStringLiteral("Added %1").arg(number);
        record->directory = QLatin1String(folder);
        return record;
    };
}

std::shared_ptr<Resource> AddedCue(int64_t number)
{
    auto cue = std::make_shared<CueResource>(number * 100);
    cue->name = QStringLiteral("Added %1").arg(number);
    cue->directory = QStringLiteral("cues/Main/");
    return cue;
}

const ReadingList kReadingLists[] = {
    {"Macros", "Macros", "RESOURCES", "macros/", Added<MacroResource>("macros/"), 1, "Macro 11 could not be read."},
    {"Groups", "Groups", "RESOURCES", "groups/", Added<GroupResource>("groups/"), 1, "Group 11 could not be read."},
    {"Timers", "Timers", "TRIGGERS", "timers/", Added<TimerResource>("timers/"), 1, "Timer 11 could not be read."},
    {"Timecode", "Timecode", "TRIGGERS", "timecode/", Added<TimecodeResource>("timecode/"), 1,
     "Timecode Event 00:00:00:11 could not be read."},
    {"GlobalRules", "Global Rules", "TRIGGERS", "rules/", Added<RuleResource>("rules/"), 1,
     "Rule 11 could not be read."},
    {"DMXTriggers", "DMX", "TRIGGERS", "dmxtriggers/", Added<DMXTrigResource>("dmxtriggers/"), 1,
     "DMX Trigger 11 could not be read."},
    {"Cues", "Main", "Cues", "cues/Main/", AddedCue, 1, "Cue 11 could not be read."},
    {"Presets", "Stage", "Presets", "presets/Stage/", Preset, 1, "Preset 11 could not be read."},
    {"Zones", "Zones", "RESOURCES", "presets/", nullptr, 0},
    {"Stations", "Stations", "TRIGGERS", "stations/", nullptr, 1},
};

class RowFailuresTest : public testing::TestWithParam<ReadingList>, protected ListFailuresFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Open(QString::fromLatin1(GetParam().folder), true));
        for (int64_t number = 11; GetParam().record && number <= 19; ++number)
            ASSERT_NO_FATAL_FAILURE(WriteRecord(*GetParam().record(number)));
    }
    void TearDown() override { Close(); }

    void Show()
    {
        ASSERT_TRUE(window->SelectItemByName(GetParam().item, GetParam().section));
        page = CurrentPage(window);
        ASSERT_TRUE(page);
    }

    // The page's rows that stand for a file of the folder, and whether each holds what was read of it.
    struct Row {
        QByteArray file;
        bool read = false;
    };
    QList<Row> FileRows() const
    {
        QList<Row> rows;
        const auto add = [&](const QVResourceListRowDataPtr &record) {
            if (record && record->res && !record->res->Path().isEmpty())
                rows.append({"/sdcard/shows/Demo/" + record->res->Path().toUtf8(),
                             record->resCopy != nullptr && !record->dirty && !record->loading});
        };
        if (auto *numbered = qobject_cast<NumberedRecordPage *>(page)) {
            for (int row = 0; row < numbered->ObjectList->ListCount(); ++row)
                add(numbered->ObjectList->rowData(row));
        } else if (auto *cues = qobject_cast<CuesEditorPanel *>(page)) {
            for (int row = 0; row < cues->ObjectList()->ListCount(); ++row)
                add(cues->ObjectList()->rowData(row));
        } else if (auto *stations = qobject_cast<StationsEditorPanel *>(page)) {
            for (int row = 0; row < stations->StationMenu()->ListCount(); ++row)
                add(stations->StationMenu()->rowData(row));
        } else if (auto *zones = qobject_cast<ZoneListPanel *>(page)) {
            for (int row = 0; row < zones->ObjectList()->ListCount(); ++row)
                if (const ZoneListRowDataPtr zone = zones->RowRecord(row))
                    rows.append({"/sdcard/shows/Demo/presets/" + zone->name.toUtf8() + "/0.zone", !zone->loading});
        }
        return rows;
    }
    int ReadFailuresTold() const
    {
        int told = 0;
        for (const platform::MessageDialog &dialog : ScriptedUi::Instance().messages)
            told += dialog.message.contains("could not be read") || dialog.message.contains("missing its configuration");
        return told;
    }
};

TEST_P(RowFailuresTest, RowsNotReadWhileTheDeviceRestartedSaySoAndAreReadOnceItAnswers)
{
    // The device restarts: each read of the folder loses its connection, and its polls go unanswered.
    fake.ScriptFile("GET", "/sdcard/shows/Demo/" + QByteArray(GetParam().folder), FakeDevice::Reply::CutRequest());
    FreezeStatus();
    ASSERT_NO_FATAL_FAILURE(Show());
    const auto failed = [&] {
        const QList<Row> rows = FileRows();
        for (const Row &row : rows)
            if (row.read)
                return false;
        return !rows.isEmpty() && Quiet() && Caption().contains(QStringLiteral("%1 could not be read").arg(rows.size()));
    };
    ASSERT_TRUE(waitUntil(failed, kLongWaitMs)) << Caption().toStdString();
    const QList<Row> rows = FileRows();
    EXPECT_GE(rows.size(), GetParam().record ? 9 : 1);
    ASSERT_TRUE(waitUntil([&] { return !device->IsAnswering() && ReadFailuresTold() == GetParam().told; },
                          kLongWaitMs));

    // Back: the next good status reads every row again.
    const qsizetype before = fake.requests.size();
    fake.UnscriptPuts();
    LetGoStatus();
    const auto read = [&] {
        const QList<Row> now = FileRows();
        for (const Row &row : now)
            if (!row.read)
                return false;
        return now.size() == rows.size() && Quiet();
    };
    ASSERT_TRUE(waitUntil(read, kLongWaitMs)) << Caption().toStdString();
    EXPECT_FALSE(Caption().contains("could not")) << Caption().toStdString();
    for (const Row &row : rows)
        EXPECT_EQ(Asked("GET", row.file, before), 1) << row.file.toStdString();
    EXPECT_EQ(ReadFailuresTold(), GetParam().told) << "told once, as they failed";
}

// Lists whose rows are the records of one folder; the others' chosen rows are read again in the tests
// of another client's changes.
class RecordRowFailuresTest : public RowFailuresTest {};

TEST_P(RecordRowFailuresTest, ARowWhoseReadFailedIsReadAgainWhenChosen)
{
    // The device answers its files but not its status: only the choice can ask again.
    FreezeStatus();
    const QByteArray refused = "/sdcard/shows/Demo/" + GetParam().record(11)->Path().toUtf8();
    fake.ScriptFile("GET", refused, FakeDevice::Reply("busy", 500));
    ASSERT_NO_FATAL_FAILURE(Show());
    QVResourceListBox *list = nullptr;
    if (auto *numbered = qobject_cast<NumberedRecordPage *>(page))
        list = numbered->ObjectList;
    else if (auto *cues = qobject_cast<CuesEditorPanel *>(page))
        list = cues->ObjectList();
    ASSERT_TRUE(list);
    const auto rowOf = [&] {
        for (int row = 0; row < list->ListCount(); ++row)
            if (const auto record = list->rowData(row); record->res && "/sdcard/shows/Demo/" + record->res->Path().toUtf8() == refused)
                return row;
        return -1;
    };
    ASSERT_TRUE(waitUntil([&] { return Quiet() && Caption().contains("(1 could not be read)"); }, kLongWaitMs))
        << Caption().toStdString();
    ASSERT_EQ(ReadFailuresTold(), 1);
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), GetParam().record11) << "named as the page names its records";
    ASSERT_GE(rowOf(), 0);
    EXPECT_FALSE(list->rowData(rowOf())->resCopy) << "nothing was read of it";

    // Chosen, it is read again, and shown.
    fake.UnscriptPuts();
    const qsizetype before = fake.requests.size();
    const int row = rowOf();
    list->SetScrollPosition(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->viewport()->width() / 2,
                             list->HeadingHeight() + (row - list->ScrollPosition()) * list->DefaultRowHeight() +
                                 list->DefaultRowHeight() / 2));
    ASSERT_EQ(list->selectedRow(), row);
    ASSERT_TRUE(waitUntil([&] { return Quiet() && list->rowData(row)->resCopy != nullptr; }, kLongWaitMs));
    EXPECT_EQ(Asked("GET", refused, before), 1);
    EXPECT_FALSE(Caption().contains("could not")) << Caption().toStdString();
    const QString shown = qobject_cast<NumberedRecordPage *>(page) ? qobject_cast<NumberedRecordPage *>(page)->mViewPath
                                                                   : qobject_cast<CuesEditorPanel *>(page)->viewPath();
    EXPECT_EQ(shown, list->rowData(row)->res->Path());
    EXPECT_EQ(ReadFailuresTold(), 1) << "told once, as it failed";
}

// A file whose bytes hold no record (random bytes) is a row that could not be read: the list shows
// it so and counts it with the rows whose read failed.
TEST_P(RowFailuresTest, AFileOfRandomBytesIsCountedAmongTheRowsNotRead)
{
    const QString file = GetParam().record                         ? GetParam().record(11)->Path()
                         : QString::fromLatin1(GetParam().folder) == "presets/" ? QStringLiteral("presets/Stage/0.zone")
                                                                               : QStringLiteral("stations/2/station.cfg");
    QRandomGenerator random(102);
    QByteArray garbage("\xFF\xFE");
    while (garbage.size() < 300)
        garbage.append(char(random.bounded(256)));
    QFile garbled(server.SdCard() + "/shows/Demo/" + file);
    ASSERT_TRUE(garbled.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(garbled.write(garbage), garbage.size());
    garbled.close();

    ASSERT_NO_FATAL_FAILURE(Show());
    const QRegularExpression oneNotRead(QStringLiteral("(^|\\()1 could not be read"));
    ASSERT_TRUE(waitUntil([&] { return Quiet() && Caption().contains(oneNotRead); }, kLongWaitMs))
        << Caption().toStdString();
    if (GetParam().record) {
        const QList<Row> rows = FileRows();
        EXPECT_TRUE(std::any_of(rows.cbegin(), rows.cend(), [&](const Row &row) {
            return row.file == "/sdcard/shows/Demo/" + file.toUtf8();
        })) << "the row stays, shown as one that could not be read";
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, RowFailuresTest, testing::ValuesIn(kReadingLists),
                         [](const testing::TestParamInfo<ReadingList> &info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Lists, RecordRowFailuresTest,
                         testing::ValuesIn(Where(kReadingLists,
                                                 [](const ReadingList &list) { return bool(list.record); })),
                         [](const testing::TestParamInfo<ReadingList> &info) { return info.param.name; });

// ---------------------------------------------------------------- a device back on another card

// The device restarts on another card while a page is shown: its polls go unanswered until it is
// said not to answer, and the card it comes back with holds other files, under the same change
// counters. The page lists the card again and reads what it holds.
class RestartedDeviceTest : public RowFailuresTest {
protected:
    // The file of a row the other card has and the first did not, and one it no longer has.
    QString Added() const
    {
        if (GetParam().record)
            return GetParam().record(20)->Path();
        return QString::fromLatin1(GetParam().folder) == "presets/" ? QStringLiteral("presets/Backstage/0.zone")
                                                                    : QStringLiteral("stations/9/station.cfg");
    }
    QString Removed() const { return GetParam().record ? GetParam().record(19)->Path() : QString(); }

    void AnotherCard()
    {
        if (GetParam().record) {
            ASSERT_NO_FATAL_FAILURE(WriteRecord(*GetParam().record(20)));
            ASSERT_TRUE(QFile::remove(server.SdCard() + "/shows/Demo/" + Removed()));
        } else if (QString::fromLatin1(GetParam().folder) == "presets/") {
            ZoneResource zone(0);
            zone.directory = QStringLiteral("presets/Backstage/");
            ASSERT_NO_FATAL_FAILURE(WriteRecord(zone));
        } else {
            StationResource station;
            station.resID = 9;
            ASSERT_TRUE(station.name(QStringLiteral("Nine")));
            station.directory = QStringLiteral("stations/9/");
            ASSERT_NO_FATAL_FAILURE(WriteRecord(station));
        }
    }
    // The page's rows hold file, read.
    bool Holds(const QString &file, bool read = true) const
    {
        const QList<Row> rows = FileRows();
        return std::any_of(rows.cbegin(), rows.cend(), [&](const Row &row) {
            return row.file == "/sdcard/shows/Demo/" + file.toUtf8() && row.read == read;
        });
    }
    bool AllRead() const
    {
        const QList<Row> rows = FileRows();
        return !rows.isEmpty() && Quiet() &&
               std::all_of(rows.cbegin(), rows.cend(), [](const Row &row) { return row.read; });
    }
};

TEST_P(RestartedDeviceTest, TheShownPageListsAndReadsTheCardItCameBackWith)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_TRUE(waitUntil([&] { return AllRead(); }, kLongWaitMs)) << Caption().toStdString();
    ASSERT_FALSE(Holds(Added()));

    ASSERT_TRUE(StopAnswering());
    ASSERT_NO_FATAL_FAILURE(AnotherCard());
    LetGoStatus();
    ASSERT_TRUE(waitUntil([&] { return Holds(Added()) && AllRead(); }, kLongWaitMs)) << Caption().toStdString();
    if (!Removed().isEmpty())
        EXPECT_FALSE(Holds(Removed(), true) || Holds(Removed(), false)) << "the first card's row has left";
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lists, RestartedDeviceTest, testing::ValuesIn(kReadingLists),
                         [](const testing::TestParamInfo<ReadingList> &info) { return info.param.name; });

// Pages that follow the device's change counters: the device comes back with them moved, which says
// the card changed as its return does. The folder is listed once for both.
class RestartedCountingDeviceTest : public RestartedDeviceTest {
protected:
    int StatusPolls() const { return Asked("GET", "/get.cgi?req=ss", 0); }
};

TEST_P(RestartedCountingDeviceTest, TheCardItCameBackWithIsListedOnceThoughItsCountersMoved)
{
    ScriptCounters(1);
    ASSERT_NO_FATAL_FAILURE(Show());
    ASSERT_TRUE(waitUntil([&] { return AllRead(); }, kLongWaitMs)) << Caption().toStdString();
    // Shown again once its list follows the device.
    ASSERT_TRUE(window->SelectItemByName("Notes", "SETTINGS"));
    ASSERT_NO_FATAL_FAILURE(Show());
    // The page has taken in the counters as they were.
    const int polls = StatusPolls();
    ASSERT_TRUE(waitUntil([&] { return AllRead() && StatusPolls() >= polls + 2; }, kLongWaitMs))
        << Caption().toStdString();

    ASSERT_TRUE(StopAnswering());
    ASSERT_NO_FATAL_FAILURE(AnotherCard());
    ScriptCounters(2);
    const qsizetype before = fake.requests.size();
    LetGoStatus();
    ASSERT_TRUE(waitUntil([&] { return Holds(Added()) && AllRead(); }, kLongWaitMs)) << Caption().toStdString();
    EXPECT_EQ(Asked("PROPFIND", Prefix(), before), 1);
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lists, RestartedCountingDeviceTest,
                         testing::ValuesIn(Where(kReadingLists,
                                                 [](const ReadingList &list) {
                                                     const QByteArray name(list.name);
                                                     return name == "Cues" || name == "Presets" || name == "Groups" ||
                                                            name == "Stations";
                                                 })),
                         [](const testing::TestParamInfo<ReadingList> &info) { return info.param.name; });

// The Stations page shows a station's buttons when the device comes back on another card: they are
// read as that card holds them, a touch screen's page listed again, a fixed station's places read
// again.
struct StationOnAnotherCard {
    const char *name;
    int64_t station;
    // The button the other card holds renamed, and one it holds that the first did not (empty: none).
    QString renamed;
    QString added;
};

void PrintTo(const StationOnAnotherCard &station, std::ostream *out)
{
    *out << station.name;
}

class StationOnAnotherCardTest : public testing::TestWithParam<StationOnAnotherCard>, protected ListFailuresFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(QStringLiteral("stations/"), true)); }
    void TearDown() override { Close(); }
    StationsEditorPanel *Stations() const { return qobject_cast<StationsEditorPanel *>(page); }
    // The button rows' numbers and names, in order; a row not read yet reads "?".
    QStringList Buttons() const
    {
        QStringList buttons;
        QVResourceListBox *list = Stations()->NavigationList();
        for (int row = 0; row < list->ListCount(); ++row) {
            int section = -1;
            int item = -1;
            list->GetSectionAndItemFromRow(row, section, item);
            const QVResourceListRowDataPtr record = list->rowData(row);
            const auto *button = record ? dynamic_cast<const TriggerResource *>(record->res.get()) : nullptr;
            if (section != Stations()->buttonsSection() || item < 0 || !button)
                continue;
            buttons << (record->dirty || record->loading ? QStringLiteral("?") : QStringLiteral("%1 %2").arg(button->resID).arg(button->name));
        }
        return buttons;
    }
    void WriteButton(const QString &path, const QString &name)
    {
        TriggerResource button(QFileInfo(path).baseName().toLongLong());
        button.name = name;
        button.directory = QFileInfo(path).path() + u'/';
        ASSERT_NO_FATAL_FAILURE(WriteRecord(button));
    }
};

TEST_P(StationOnAnotherCardTest, TheShownStationsButtonsAreReadAsTheCardItCameBackWithHoldsThem)
{
    const StationOnAnotherCard &shown = GetParam();
    ASSERT_TRUE(window->SelectItemByName("Stations", "TRIGGERS"));
    page = CurrentPage(window);
    ASSERT_TRUE(Stations());
    ASSERT_TRUE(waitUntil([&] { return Stations()->StationMenu()->RowWithID(shown.station, {}, 0) >= 0 && Quiet(); },
                          kLongWaitMs));
    PickStationsMenuRow(Stations()->StationMenu(), Stations()->StationMenu()->RowWithID(shown.station, {}, 0));
    ASSERT_TRUE(waitUntil([&] { return Stations()->CurrentStationID() == shown.station && !Buttons().isEmpty() &&
                                       !Buttons().contains("?") && StationsPageRead(Stations()) && Quiet(); },
                          kLongWaitMs));
    const QStringList before = Buttons();

    ASSERT_TRUE(StopAnswering());
    ASSERT_NO_FATAL_FAILURE(WriteButton(shown.renamed, QStringLiteral("Again")));
    if (!shown.added.isEmpty())
        ASSERT_NO_FATAL_FAILURE(WriteButton(shown.added, QStringLiteral("Added")));
    QStringList expected = before;
    const int64_t renamed = QFileInfo(shown.renamed).baseName().toLongLong();
    for (QString &button : expected)
        if (button.section(u' ', 0, 0).toLongLong() == renamed)
            button = QStringLiteral("%1 Again").arg(renamed);
    if (!shown.added.isEmpty())
        expected << QStringLiteral("%1 Added").arg(QFileInfo(shown.added).baseName());
    LetGoStatus();
    EXPECT_TRUE(waitUntil([&] { return Buttons() == expected && StationsPageRead(Stations()) && Quiet(); }, kLongWaitMs))
        << Buttons().join(u',').toStdString() << "\nexpected " << expected.join(u',').toStdString();
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stations, StationOnAnotherCardTest,
                         testing::Values(StationOnAnotherCard{"TouchScreen", 3, "stations/3/p1/1.button",
                                                              "stations/3/p1/2.button"},
                                         StationOnAnotherCard{"Fixed", 1, "stations/1/3.button", QString()}),
                         [](const testing::TestParamInfo<StationOnAnotherCard> &info) { return info.param.name; });

// ---------------------------------------------------------------- settings that could not be read

// A page that edits one settings file of the show.
struct SettingsPage {
    const char *name;
    const char *item;
    const char *section;
    const char *file;
    // What its messages name, with the show's name.
    const char *named;
};

void PrintTo(const SettingsPage &page, std::ostream *out)
{
    *out << page.name;
}

const SettingsPage kSettingsPages[] = {
    {"Hardware", "Hardware", "SETTINGS", "show.cfg", "Hardware settings"},
    {"General", "General", "SETTINGS", "show.cfg", "General settings"},
    {"DMX", "DMX", "SETTINGS", "show.cfg", "DMX settings"},
    {"LCDDisplay", "LCD Display", "SETTINGS", "show.cfg", "LCD Display settings"},
    {"Location", "Location", "SETTINGS", "show.cfg", "Location settings"},
    {"Notes", "Notes", "SETTINGS", "show.cfg", "notes"},
    {"Variables", "Variables", "RESOURCES", "variables.cfg", "variables"},
};

class SettingsFailuresTest : public testing::TestWithParam<SettingsPage>, protected ListFailuresFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(QString(), true)); }
    void TearDown() override { Close(); }

    QByteArray File() const { return Prefix() + GetParam().file; }
    QString Told() const { return QStringLiteral("The %1 of \"Demo\" could not be read.").arg(GetParam().named); }
    QVConfigEditorPanel *Page() const { return qobject_cast<QVConfigEditorPanel *>(page); }
};

TEST_P(SettingsFailuresTest, ASettingsFileNotReadWhileTheDeviceWasFrozenIsReadOnceItAnswers)
{
    listings = std::make_unique<FakeDevice::Held>(fake.Hold(File(), "GET"));
    FreezeStatus();
    // Away from the page first, so that choosing it reads its file.
    ASSERT_TRUE(window->SelectItemByName(GetParam().name == std::string("Notes") ? "Location" : "Notes", "SETTINGS"));
    ASSERT_TRUE(window->SelectItemByName(GetParam().item, GetParam().section));
    page = CurrentPage(window);
    ASSERT_TRUE(Page());
    ASSERT_TRUE(GiveUpListing([&] { return ListFailuresFixture::Told(Told()) == 1; }));
    EXPECT_FALSE(Page()->config) << "nothing read, nothing shown as read";

    const qsizetype before = fake.requests.size();
    LetGoListings();
    EXPECT_EQ(Asked("GET", File(), before), 0) << "nothing is asked before the device answers again";
    LetGoStatus();
    ASSERT_TRUE(waitUntil([&] { return Page()->config != nullptr; }, kLongWaitMs));
    EXPECT_EQ(Asked("GET", File(), before), 1);
    EXPECT_FALSE(Page()->touched());
    EXPECT_EQ(ListFailuresFixture::Told(Told()), 1) << "told once, as it failed";
}

// The device restarts on another card, whose settings file holds more: the page shown reads it.
TEST_P(SettingsFailuresTest, ASettingsFileIsReadAgainWhenTheDeviceComesBackAfterItStoppedAnswering)
{
    ASSERT_TRUE(window->SelectItemByName(GetParam().item, GetParam().section));
    page = CurrentPage(window);
    ASSERT_TRUE(Page());
    ASSERT_TRUE(waitUntil([&] { return Page()->configBackup && Quiet(); }, kLongWaitMs));

    ASSERT_TRUE(StopAnswering());
    const QString file = "shows/Demo/" + QString::fromLatin1(GetParam().file);
    server.WriteFile(file, server.ReadFile(file) + "restarted = 1;\n");
    const qsizetype before = fake.requests.size();
    LetGoStatus();
    ASSERT_TRUE(waitUntil(
        [&] { return Page()->configBackup->GetIntValue(QStringLiteral("restarted"), 0) == 1 && Quiet(); },
        kLongWaitMs));
    EXPECT_EQ(Asked("GET", File(), before), 1);
    EXPECT_TRUE(ScriptedUi::Instance().messages.isEmpty()) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, SettingsFailuresTest, testing::ValuesIn(kSettingsPages),
                         [](const testing::TestParamInfo<SettingsPage> &info) { return info.param.name; });

} // namespace
} // namespace list_failures
