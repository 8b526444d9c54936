// The Stations page's own settings files, a station's "station.cfg" and a page's "0.page", on a
// controller's card and in a project folder, while another client or the card the device restarted
// on writes the same file: Apply, or choosing another station, stores what the other client wrote
// with the user's change laid over it, and so does a station or page read again under edits (the
// device back, its stations' change count moved). A settings file is compared value by value as the
// real libconfig reads it, a page's record byte by byte, with what is written here by hand. The
// table is the settings pages' own (SettingsOverTheCardTest) for the records of this page, whose
// menus, list and file queue that fixture does not know.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QMap>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

#include "DMXPageTesting.h"
#include "LibconfigOracle.h"
#include "OverTheCardWays.h"
#include "RecordBytes.h"
#include "ScriptedUi.h"
#include "StationFileBytes.h"
#include "StationsPageTesting.h"
#include "TestShow.h"
#include "UserChoices.h"
#include "controls/SuperPopupMenu.h"
#include "core/FileExtensions.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "editors/stations/forms/PagePropertiesPanel.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/layout/LayoutEditorPanel.h"

namespace station_settings_over_the_card {
namespace {

using over_the_card::Way;
using over_the_card::Where;

class StationSettingsOverTheCardTest;

struct SettingsRecord {
    const char *name;
    int64_t station;
    // The settings of the station's page 1, rather than the station's own.
    bool page;
    QString file;
    QByteArray theirs;
    // theirs with the user's change, written by hand: as shown before Apply, and as stored.
    QByteArray shown;
    QByteArray stored;
    // The station chosen to leave this one.
    int64_t other;
    // The user's change, made in the form shown as the user makes it.
    std::function<void(StationSettingsOverTheCardTest &)> edit;
    // What the form shows of the other client's change once it holds it.
    std::function<void(StationSettingsOverTheCardTest &)> showsTheirs;
};

void PrintTo(const SettingsRecord &record, std::ostream *out)
{
    *out << record.name;
}

using Case = std::tuple<SettingsRecord, Where, Way>;

// A settings file as libconfig reads it, its settings in the order of their names: the device looks
// them up by name.
QByteArray SettingsByName(const QByteArray &bytes)
{
    const QByteArray read = LibconfigOracle::ReadWithLibconfig(bytes);
    // "{name=value;...}": the settings of the top level, apart.
    QList<QByteArray> settings;
    QByteArray setting;
    int depth = 0;
    for (qsizetype i = 1; i + 1 < read.size(); ++i) {
        const char c = read[i];
        depth += (c == '{' || c == '(' || c == '[') ? 1 : (c == '}' || c == ')' || c == ']') ? -1 : 0;
        setting += c;
        if (c == ';' && depth == 0) {
            settings << setting;
            setting.clear();
        }
    }
    std::sort(settings.begin(), settings.end());
    return settings.join() + setting;
}

class StationSettingsOverTheCardTest : public StationsPageTest, public testing::WithParamInterface<Case> {
public:
    const SettingsRecord &Record() const { return std::get<0>(GetParam()); }
    bool OnController() const { return std::get<1>(GetParam()) == Where::Controller; }
    Way TheWay() const { return std::get<2>(GetParam()); }
    StationsEditorPanel *Page() const { return page; }

protected:
    void TearDown() override
    {
        if (status)
            status->Release();
        StationsPageTest::TearDown();
    }

    // The station, or its first page, shown in its form.
    [[nodiscard]] bool ShowSettings()
    {
        if (!(OnController() ? OpenOnDevice() : Open()) || !Choose(Record().station))
            return false;
        if (!Record().page)
            return page->stationPanel() != nullptr;
        if (!waitUntil([&] { return page->CurrentPageID() == 1 && Quiet(); }, 15000))
            return false;
        UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("Page Settings"));
        return waitUntil([&] { return page->pagePanel() && Quiet(); }, 15000);
    }

    void Write(const QString &file, const QByteArray &bytes)
    {
        OtherClientWrite(OnController(), project, file, bytes);
    }
    // GET requests of the file since from.
    int Reads(const QString &file, qsizetype from) const
    {
        int count = 0;
        for (qsizetype i = from; i < fake.requests.size(); ++i)
            count += fake.requests[i].method == "GET" &&
                     fake.requests[i].target == "/sdcard/shows/Demo/" + file.toUtf8();
        return count;
    }
    // The record the form shows, and the one Revert goes back to.
    QVResourceListRowDataPtr Row() const
    {
        return Record().page ? page->PageMenu()->SelectedRowData() : page->StationMenu()->SelectedRowData();
    }
    // A settings file as libconfig reads it, by name; a page's record as it is.
    QByteArray Values(const QByteArray &bytes) const { return Record().page ? bytes : SettingsByName(bytes); }

    std::unique_ptr<FakeDevice::Held> status;
};


void TypeName(StationSettingsOverTheCardTest &t, const char *name)
{
    StationsEditorPanel *page = t.Page();
    SuperTextField *field = page->pagePanel() ? page->pagePanel()->NameField
                            : page->stationPanel() ? page->stationPanel()->NameField
                                                   : nullptr;
    ASSERT_TRUE(field);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, name);
    ASSERT_TRUE(page->touched());
}

// Station 1 as the shared show has it, and as the other client leaves it: another housing colour and
// zone, and a setting this program does not know.
const QByteArray kTheirStation = "name = \"Lobby\";\n"
                                 "style = \"Marlowen\";\n"
                                 "driverID = 1;\n"
                                 "station = 1;\n"
                                 "buttons = 8;\n"
                                 "color = 2;\n"
                                 "zone = \"Stage\";\n"
                                 "lampTest = \"on\";\n";

// A page's record: its PIN in the header, then its name.
QByteArray PageRecord(const QByteArray &pin, const QByteArray &name)
{
    return "G1" + Zeros(6) + pin + Zeros(8 - pin.size()) + Zeros(15) + Bytes({0}) + name + Zeros(1);
}

const SettingsRecord kRecords[] = {
    // The typed name over the other client's colour and zone.
    {"StationSettings", 1, false, "stations/1/station.cfg", kTheirStation,
     QByteArray(kTheirStation).replace("\"Lobby\"", "\"Front Door\""),
     QByteArray(kTheirStation).replace("\"Lobby\"", "\"Front Door\""),
     2, [](StationSettingsOverTheCardTest &t) { TypeName(t, "Front Door"); },
     [](StationSettingsOverTheCardTest &t) {
         StationPropertiesPanel *panel = t.Page()->stationPanel();
         ASSERT_TRUE(panel);
         EXPECT_EQ(panel->ColorMenu->itemIndex(), 2);
         EXPECT_EQ(panel->NameField->Text(), "Front Door");
     }},
    // The typed name over the other client's PIN.
    {"PageSettings", TestShow::kPagedStation, true, "stations/3/p1/0.page", PageRecord("4321", "Welcome"),
     PageRecord("4321", "Entrance"), PageRecord("4321", "Entrance"), 1,
     [](StationSettingsOverTheCardTest &t) { TypeName(t, "Entrance"); },
     [](StationSettingsOverTheCardTest &t) {
         PagePropertiesPanel *panel = t.Page()->pagePanel();
         ASSERT_TRUE(panel);
         EXPECT_EQ(panel->PINField->Text(), "4321");
         EXPECT_EQ(panel->NameField->Text(), "Entrance");
     }},
};

TEST_P(StationSettingsOverTheCardTest, TheStoredFileHoldsWhatTheOtherClientWroteAndTheUsersChange)
{
    const SettingsRecord &record = Record();
    ASSERT_TRUE(ShowSettings());
    const qsizetype mark = fake.requests.size();
    ASSERT_NO_FATAL_FAILURE(over_the_card::Make(TheWay(), {
                                                          [&] { Write(record.file, record.theirs); },
                                                          [&] { record.edit(*this); },
                                                          [&] { return StopAnswering(status); },
                                                          [&] { status->Release(); },
                                                          [&] { MoveCounter(); },
                                                      }));
    if (over_the_card::ReadAgain(TheWay())) {
        // Read again, once, the edit laid over what the card holds, shown at once and still to apply.
        ASSERT_TRUE(waitUntil([&] { return Reads(record.file, mark) >= 1 && Quiet(); }, 15000));
        ASSERT_TRUE(Row() && Row()->res);
        ASSERT_TRUE(waitUntil([&] { return Values(Row()->res->StringValue()) == Values(record.shown); }))
            << Row()->res->StringValue().toStdString();
        EXPECT_EQ(Reads(record.file, mark), 1);
        ASSERT_NO_FATAL_FAILURE(record.showsTheirs(*this));
        EXPECT_TRUE(page->touched());
        EXPECT_TRUE(page->ApplyButton()->isEnabled());
        EXPECT_EQ(ShowFile(OnController(), record.file), record.theirs) << "nothing is stored before Apply";
    }
    if (TheWay() == Way::Leave)
        ASSERT_TRUE(Choose(record.other));
    else
        ApplyAndWait();
    const auto stored = [&] { return Values(ShowFile(OnController(), record.file)) == Values(record.stored); };
    ASSERT_TRUE(waitUntil([&] { return stored() && Quiet(); }, 15000))
        << ShowFile(OnController(), record.file).toStdString();
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
    if (TheWay() != Way::Leave) {
        // What is stored is shown, Revert goes back to it, and nothing is left to apply.
        ASSERT_TRUE(Row() && Row()->res && Row()->resCopy);
        EXPECT_EQ(Values(Row()->res->StringValue()), Values(record.stored));
        EXPECT_EQ(Values(Row()->resCopy->StringValue()), Values(record.stored));
        ASSERT_NO_FATAL_FAILURE(record.showsTheirs(*this));
        EXPECT_FALSE(page->touched());
    }
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const SettingsRecord &record : kRecords)
        for (Where where : {Where::Controller, Where::Project})
            for (Way way : over_the_card::kWays)
                if (over_the_card::Possible(where, way, true))
                    cases.emplace_back(record, where, way);
    return cases;
}

std::string CaseName(const testing::TestParamInfo<Case> &info)
{
    return std::get<0>(info.param).name + over_the_card::Name(std::get<1>(info.param), std::get<2>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Records, StationSettingsOverTheCardTest, testing::ValuesIn(Cases()), CaseName);

// ---------------------------------------------------------------- the files that follow a station

// The station's files follow it as the card holds it with the user's change: nothing is written or
// deleted for what the user left alone, and a count the user changed goes from the records the card
// still has.
// Station 1's folder on the card or in the project folder, as another client changes it.
class StationOneFolder : public StationsPageTest {
protected:
    virtual bool OnController() const = 0;
    QString Folder() const
    {
        return OnController() ? server.SdCard() + "/shows/Demo/stations/1" : project.dir.filePath("stations/1");
    }
    void Write(const QString &file, const QByteArray &bytes) { OtherClientWrite(OnController(), project, file, bytes); }
    void Remove(const QString &file) { ASSERT_TRUE(QFile::remove(OtherClientPath(OnController(), project, file))); }
    // Every file of station 1's folder, below it, with its bytes.
    QMap<QString, QByteArray> Files() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(Folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            files.insert(QDir(Folder()).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
        }
        return files;
    }
    static QByteArray Settings(const QByteArray &bytes) { return SettingsByName(bytes); }
    // Station 1 with four buttons, as the page reads it and shows it.
    static inline const QByteArray kFourButtonLobby =
        "name = \"Lobby\";\nstyle = \"Marlowen\";\ndriverID = 1;\nstation = 1;\nbuttons = 4;\n";
    void ShowFourButtonLobby()
    {
        ASSERT_TRUE(OpenWithFile(OnController(), "stations/1/station.cfg", kFourButtonLobby));
        for (const char *gone : {"5.button", "6.button", "7.button", "8.button"})
            ASSERT_NO_FATAL_FAILURE(Remove(QStringLiteral("stations/1/") + gone));
        ASSERT_TRUE(Choose(1));
        ASSERT_EQ(page->stationPanel()->ButtonsMenu->itemIndex(), 4);
    }
};

class StationFilesOverTheCardTest : public StationOneFolder, public testing::WithParamInterface<Where> {
protected:
    bool OnController() const override { return GetParam() == Where::Controller; }
};

// A Marlowen's layout as the program writes it for its buttons and housing colour, written out here.
QByteArray MarlowenLayout(int buttons, int color)
{
    return "{ \"background\":\"#fff\", \"controls\":[{ \"x\":16, \"y\":16, \"type\":\"qvMarlowen\", \"width\":196, "
           "\"height\":324, \"numButtons\":" +
           QByteArray::number(buttons) + ", \"stationColor\":" + QByteArray::number(color) +
           ", \"stationNumber\":1, \"svg_id\":\"BrevantStudioSvg1\" }] }\n";
}

const QByteArray kProtectedAccess = ProtectedStationAccess(1);

TEST_P(StationFilesOverTheCardTest, ANameTypedOverAnotherClientsWebAccessAndCountsWritesNoneOfTheirFiles)
{
    ASSERT_TRUE(OnController() ? OpenOnDevice() : Open());
    ASSERT_TRUE(Choose(1));
    // The other client gives station 1 ten buttons, another colour and web access with a login, and
    // writes the files that go with them.
    const QByteArray theirs = "name = \"Lobby\";\nstyle = \"Marlowen\";\ndriverID = 1;\nstation = 1;\nbuttons = 10;\n"
                              "color = 2;\nwebAccess = 1;\nuserName = \"crew\";\npassword = \"secret\";\n";
    const QByteArray button = ShowFile(OnController(), "stations/1/1.button");
    Write("stations/1/station.cfg", theirs);
    Write("stations/1/9.button", button);
    Write("stations/1/10.button", button);
    // A second login beside the station's own: no writer of this program makes that file.
    Write("stations/1/htpasswd", "crew:{SHA}5en6G6MezRroT3XKqkdPOmY/BfQ=\nfoh:{SHA}qUqP5cyxm6YcTAhz05Hph5gvu9M=\n");
    Write("stations/1/html/.htaccess", kProtectedAccess);
    Write("stations/1/html/0.layout", MarlowenLayout(10, 2));
    const QMap<QString, QByteArray> before = Files();

    Retype(page->stationPanel()->NameField, "Front Door");
    ApplyAndWait();

    QMap<QString, QByteArray> after = Files();
    EXPECT_EQ(Settings(after.take("station.cfg")),
              Settings(QByteArray(theirs).replace("\"Lobby\"", "\"Front Door\"")));
    QMap<QString, QByteArray> expected = before;
    expected.remove("station.cfg");
    EXPECT_EQ(after.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

TEST_P(StationFilesOverTheCardTest, MoreButtonsOverACardWithFewerGiveTheStationEveryButtonItHasNow)
{
    const QByteArray asRead = kFourButtonLobby;
    ASSERT_NO_FATAL_FAILURE(ShowFourButtonLobby());
    // The other client took buttons 3 and 4 away.
    const QByteArray button = ShowFile(OnController(), "stations/1/1.button");
    Write("stations/1/station.cfg", QByteArray(asRead).replace("buttons = 4", "buttons = 2"));
    Remove("stations/1/3.button");
    Remove("stations/1/4.button");
    const QMap<QString, QByteArray> before = Files();

    // The user, who saw four, wants eight.
    DMXPageTesting::ChooseRow(page->stationPanel()->ButtonsMenu, 8);
    ASSERT_TRUE(page->touched());
    ApplyAndWait();

    QMap<QString, QByteArray> after = Files();
    EXPECT_EQ(Settings(after.take("station.cfg")), Settings(QByteArray(asRead).replace("buttons = 4", "buttons = 8")));
    // Every button from the third on made new, blank; the ones there kept.
    QMap<QString, QByteArray> expected = before;
    expected.remove("station.cfg");
    for (int n = 3; n <= 8; ++n)
        expected.insert(QStringLiteral("%1.button").arg(n), button);
    expected["html/0.layout"] = MarlowenLayout(8, 0);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
    EXPECT_FALSE(page->touched());
}

// Fewer buttons than the user saw, while another client gave the station more: the buttons the user
// saw past the new count go, and the other client's above them stay.
TEST_P(StationFilesOverTheCardTest, FewerButtonsOverACardWithMoreKeepTheOtherClientsButtons)
{
    const QByteArray asRead = kFourButtonLobby;
    ASSERT_NO_FATAL_FAILURE(ShowFourButtonLobby());
    Write("stations/1/station.cfg", QByteArray(asRead).replace("buttons = 4", "buttons = 6"));
    Write("stations/1/5.button", NewButtonBytes("Theirs 5"));
    Write("stations/1/6.button", NewButtonBytes("Theirs 6"));
    // The layout as the station read would have it: one made from the settings, replaced without a question.
    Write("stations/1/html/0.layout", MarlowenLayout(4, 0));
    const QMap<QString, QByteArray> before = Files();

    DMXPageTesting::ChooseRow(page->stationPanel()->ButtonsMenu, 2);
    ASSERT_TRUE(page->touched());
    // The question before buttons go.
    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
    ApplyAndWait();

    QMap<QString, QByteArray> after = Files();
    EXPECT_EQ(Settings(after.take("station.cfg")), Settings(QByteArray(asRead).replace("buttons = 4", "buttons = 2")));
    QMap<QString, QByteArray> expected = before;
    expected.remove("station.cfg");
    expected.remove("3.button");
    expected.remove("4.button");
    expected["html/0.layout"] = MarlowenLayout(2, 0);
    EXPECT_EQ(after.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    // Asked about the buttons the user saw go, not the other client's.
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 1) << ScriptedUi::Instance().LastMessage().toStdString();
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
              "Are you sure you want to change station properties? Doing so will remove 2 buttons.");
    ScriptedUi::Instance().messageAnswers.clear();
    EXPECT_FALSE(page->touched());
}

// A hub typed alone is one setting of its own while the card holds the style the page read: the other
// client's count stays, and no button file follows what the user did not change, whether the store
// reads the card's file at Apply, or the page read it again under the edit before (the device back,
// its change count moved).
class HubAloneTest : public StationOneFolder, public testing::WithParamInterface<std::tuple<Where, Way>> {
protected:
    void TearDown() override
    {
        if (status)
            status->Release();
        StationOneFolder::TearDown();
    }
    bool OnController() const override { return std::get<0>(GetParam()) == Where::Controller; }
    Way TheWay() const { return std::get<1>(GetParam()); }
    std::unique_ptr<FakeDevice::Held> status;
};

TEST_P(HubAloneTest, AHubTypedAloneKeepsAnotherClientsCountAndTheirButtonFiles)
{
    const QByteArray asRead = kFourButtonLobby;
    ASSERT_NO_FATAL_FAILURE(ShowFourButtonLobby());
    const QByteArray theirs = QByteArray(asRead).replace("buttons = 4", "buttons = 2");
    const qsizetype mark = fake.requests.size();
    QMap<QString, QByteArray> before;
    ASSERT_NO_FATAL_FAILURE(over_the_card::Make(TheWay(), {
                                                              [&] {
                                                                  Write("stations/1/station.cfg", theirs);
                                                                  Remove("stations/1/3.button");
                                                                  Remove("stations/1/4.button");
                                                                  before = Files();
                                                              },
                                                              [&] { Retype(page->stationPanel()->HubIDField, "3"); },
                                                              [&] { return StopAnswering(status); },
                                                              [&] { status->Release(); },
                                                              [&] { MoveCounter(); },
                                                          }));
    ASSERT_TRUE(page->touched());
    if (over_the_card::ReadAgain(TheWay())) {
        int reads = 0;
        ASSERT_TRUE(waitUntil([&] {
            reads = 0;
            for (qsizetype i = mark; i < fake.requests.size(); ++i)
                reads += fake.requests[i].method == "GET" &&
                         fake.requests[i].target == "/sdcard/shows/Demo/stations/1/station.cfg";
            return reads >= 1 && Quiet();
        }, 15000));
        ASSERT_EQ(page->stationPanel()->ButtonsMenu->itemIndex(), 2) << "the card's count, under the hub typed";
    }
    ApplyAndWait();

    QMap<QString, QByteArray> after = Files();
    EXPECT_EQ(Settings(after.take("station.cfg")), Settings(theirs + "hubID = 3;\n"));
    before.remove("station.cfg");
    EXPECT_EQ(after, before);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

std::vector<std::tuple<Where, Way>> HubAloneCases()
{
    std::vector<std::tuple<Where, Way>> cases;
    for (Where where : {Where::Controller, Where::Project})
        for (Way way : {Way::Apply, Way::NewCard, Way::CounterRise})
            if (over_the_card::Possible(where, way, true))
                cases.emplace_back(where, way);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, HubAloneTest, testing::ValuesIn(HubAloneCases()),
                         [](const testing::TestParamInfo<std::tuple<Where, Way>> &info) {
                             return over_the_card::Name(std::get<0>(info.param), std::get<1>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Transports, StationFilesOverTheCardTest, testing::Values(Where::Controller, Where::Project),
                         [](const testing::TestParamInfo<Where> &info) {
                             return std::string(info.param == Where::Controller ? "Controller" : "Project");
                         });

// ---------------------------------------------------------------- a paged station's count

// A button station with pages, each page with its own buttons and layout: its count changed is stored
// into every page folder, with every page's layout, whether Apply stores it or another station chosen
// in the menu does.
enum class CountStoredBy { Apply, MenuChoice };

// Station 1 as the other client left it: a button station with four buttons on each of two pages.
class PagedLobbyFolder : public StationOneFolder {
protected:
    // The folder written before the window opens, each page's layout as given; the station's settings
    // shown.
    [[nodiscard]] bool OpenPagedLobby(const QByteArray &firstLayout, const QByteArray &secondLayout)
    {
        if (OnController())
            StartCard();
        const QString root = OnController() ? server.SdCard() + "/shows/Demo/" : project.dir.path() + "/";
        for (const char *gone : {"1", "2", "3", "4", "5", "6", "7", "8"})
            QFile::remove(root + "stations/1/" + gone + ".button");
        QFile::remove(root + "stations/1/html/0.layout");
        const auto write = [&](const QString &file, const QByteArray &bytes) {
            OtherClientWrite(OnController(), project, file, bytes);
        };
        write("stations/1/station.cfg", kPagedLobby);
        for (int page : {1, 2}) {
            write(QStringLiteral("stations/1/p%1/0.page").arg(page), PageRecord("", "Page"));
            for (int n = 1; n <= 4; ++n)
                write(QStringLiteral("stations/1/p%1/%2.button").arg(page).arg(n),
                      NewButtonBytes("B" + QByteArray::number(n)));
            write(QStringLiteral("stations/1/html/%1.layout").arg(page), page == 1 ? firstLayout : secondLayout);
        }
        if (OnController()) {
            StartDevice();
            window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
            if (!Settle())
                return false;
        } else if (!Open()) {
            return false;
        }
        if (!Choose(1) ||
            !waitUntil([&] { return page->PageMenu()->PageCount() == 2 && page->CurrentPageID() == 1 && Quiet(); },
                       15000))
            return false;
        UserChoices::ClickListRow(page->NavigationList(), page->NavigationList()->FindRowByName("Station Settings"));
        return waitUntil([&] { return page->stationPanel() && Quiet(); }, 15000);
    }

    static inline const QByteArray kPagedLobby = "name = \"Lobby\";\nstyle = \"Marlowen\";\ndriverID = 1;\n"
                                                 "station = 1;\nbuttons = 4;\nhasPages = 1;\n";
};

class PagedStationCountTest : public PagedLobbyFolder,
                              public testing::WithParamInterface<std::tuple<Where, int64_t, CountStoredBy>> {
protected:
    bool OnController() const override { return std::get<0>(GetParam()) == Where::Controller; }
    int64_t Wanted() const { return std::get<1>(GetParam()); }
    CountStoredBy StoredBy() const { return std::get<2>(GetParam()); }
};

TEST_P(PagedStationCountTest, EveryPageFollowsTheCountAsApplyHasIt)
{
    ASSERT_TRUE(OpenPagedLobby(MarlowenLayout(4, 0), MarlowenLayout(4, 0)));
    const QMap<QString, QByteArray> before = Files();

    DMXPageTesting::ChooseRow(page->stationPanel()->ButtonsMenu, Wanted());
    ASSERT_TRUE(page->touched());
    // The question before buttons go.
    ScriptedUi::Instance().messageAnswers.enqueue(platform::MessageAnswer::Action);
    if (StoredBy() == CountStoredBy::Apply)
        ApplyAndWait();
    else
        ASSERT_TRUE(Choose(2));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));

    QMap<QString, QByteArray> after = Files();
    const QByteArray count = "buttons = " + QByteArray::number(Wanted());
    EXPECT_EQ(Settings(after.take("station.cfg")), Settings(QByteArray(kPagedLobby).replace("buttons = 4", count)));
    QMap<QString, QByteArray> expected = before;
    expected.remove("station.cfg");
    for (int p : {1, 2}) {
        for (int64_t n = Wanted() + 1; n <= 4; ++n)
            expected.remove(QStringLiteral("p%1/%2.button").arg(p).arg(n));
        for (int64_t n = 5; n <= Wanted(); ++n)
            expected.insert(QStringLiteral("p%1/%2.button").arg(p).arg(n), NewButtonBytes(""));
        expected[QStringLiteral("html/%1.layout").arg(p)] = MarlowenLayout(int(Wanted()), 0);
    }
    EXPECT_EQ(after.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_FALSE(after.contains("3.button")) << "a paged station's buttons are its pages'";
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), Wanted() < 4 ? 1 : 0)
        << ScriptedUi::Instance().LastMessage().toStdString();
    // Each page loses its buttons: the question says so, not one page's count alone.
    if (Wanted() < 4)
        EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "Are you sure you want to change station properties? Doing "
                                                        "so will remove 2 buttons from each of its 2 pages.");
    ScriptedUi::Instance().messageAnswers.clear();
}

INSTANTIATE_TEST_SUITE_P(Counts, PagedStationCountTest,
                         testing::Combine(testing::Values(Where::Controller, Where::Project), testing::Values(2, 8),
                                          testing::Values(CountStoredBy::Apply, CountStoredBy::MenuChoice)),
                         [](const testing::TestParamInfo<std::tuple<Where, int64_t, CountStoredBy>> &info) {
                             return std::string(std::get<0>(info.param) == Where::Controller ? "Controller"
                                                                                             : "Project") +
                                    (std::get<1>(info.param) < 4 ? "Lowered" : "Raised") +
                                    (std::get<2>(info.param) == CountStoredBy::Apply ? "ByApply" : "ByMenuChoice");
                         });

// ---------------------------------------------------------------- a button station's layouts

// A button station's layout is made from its style, buttons and colour: an Apply that changes none of
// them leaves it and the viewport as they are; one that does makes it again where it is a blank layout
// of the station as read or as the card holds it, or missing, and asks before replacing one drawn.
struct LayoutCase {
    const char *name;
    // Station 1's layout as the page reads it, and as another client leaves it before Apply (empty:
    // untouched; "<none>": deleted).
    QByteArray read;
    QByteArray theirs;
    // Another client's station.cfg before Apply; empty: untouched.
    QByteArray theirStation;
    // The user's edit: a name typed, or a button count chosen.
    bool rename;
    // The answer to the question before a drawn layout is replaced; none: no question is asked.
    std::optional<platform::MessageAnswer> answer;
    QByteArray stored;
    // station.cfg as stored.
    QByteArray storedStation;
};

void PrintTo(const LayoutCase &c, std::ostream *out)
{
    *out << c.name;
}

// Station 1 as read: eight buttons, a viewport of its own.
const QByteArray kLobbyRead = "name = \"Lobby\";\nstyle = \"Marlowen\";\ndriverID = 1;\nstation = 1;\nbuttons = 8;\n"
                              "viewportWidth = 240;\nviewportHeight = 360;\nviewportScaleMode = 1;\n";
// A layout drawn in the layout editor: the station control moved.
const QByteArray kDrawn = "{ \"background\":\"#fff\", \"controls\":[{ \"x\":48, \"y\":24, \"type\":\"qvMarlowen\", "
                          "\"width\":196, \"height\":324, \"numButtons\":8, \"stationColor\":0, \"stationNumber\":1, "
                          "\"svg_id\":\"BrevantStudioSvg1\" }] }\n";
const QByteArray kTheirLabel = "{ \"background\":\"#fff\", \"controls\":[{ \"type\":\"label\", \"text\":\"Bar\" }] }\n";

QByteArray Renamed(const QByteArray &station)
{
    return QByteArray(station).replace("\"Lobby\"", "\"Front Door\"");
}
QByteArray FourButtons(const QByteArray &station)
{
    return QByteArray(station).replace("buttons = 8", "buttons = 4");
}

const LayoutCase kLayoutCases[] = {
    {"RenameKeepsADrawnLayout", kDrawn, {}, {}, true, std::nullopt, kDrawn, Renamed(kLobbyRead)},
    // Another client's layout and viewport, changed while the page was shown.
    {"RenameKeepsAnotherClientsLayoutAndViewport", MarlowenLayout(8, 0), kTheirLabel,
     QByteArray(kLobbyRead).replace("viewportWidth = 240", "viewportWidth = 300"), true, std::nullopt, kTheirLabel,
     Renamed(QByteArray(kLobbyRead).replace("viewportWidth = 240", "viewportWidth = 300"))},
    {"CountOverTheTemplateAsRead", MarlowenLayout(8, 0), {}, {}, false, std::nullopt, MarlowenLayout(4, 0),
     FourButtons(kLobbyRead)},
    // Another client gave the station another colour, and its layout with it.
    {"CountOverTheCardsTemplate", MarlowenLayout(8, 0), MarlowenLayout(8, 2), kLobbyRead + "color = 2;\n", false,
     std::nullopt, MarlowenLayout(4, 2), FourButtons(kLobbyRead) + "color = 2;\n"},
    {"CountWithALayoutTheCardLacks", MarlowenLayout(8, 0), "<none>", {}, false, std::nullopt, MarlowenLayout(4, 0),
     FourButtons(kLobbyRead)},
    {"CountOverADrawnLayoutReplaced", kDrawn, {}, {}, false, platform::MessageAnswer::Action, MarlowenLayout(4, 0),
     FourButtons(kLobbyRead)},
    {"CountOverADrawnLayoutKept", kDrawn, {}, {}, false, platform::MessageAnswer::Cancel, kDrawn,
     FourButtons(kLobbyRead)},
    {"CountOverAnotherClientsLayoutKept", MarlowenLayout(8, 0), kTheirLabel, {}, false,
     platform::MessageAnswer::Cancel, kTheirLabel, FourButtons(kLobbyRead)},
};

class StationLayoutsFollowTest : public StationsPageTest,
                                 public testing::WithParamInterface<std::tuple<LayoutCase, Where>> {
protected:
    const LayoutCase &Case() const { return std::get<0>(GetParam()); }
    bool OnController() const { return std::get<1>(GetParam()) == Where::Controller; }
    QByteArray Card(const QString &file) { return ShowFile(OnController(), file); }
};

TEST_P(StationLayoutsFollowTest, TheLayoutIsMadeAgainOnlyFromWhatItIsMadeFrom)
{
    const LayoutCase &c = Case();
    const QString layout = "stations/1/html/0.layout";
    if (OnController()) {
        StartCard();
        server.WriteFile("shows/Demo/stations/1/station.cfg", kLobbyRead);
        server.WriteFile("shows/Demo/" + layout, c.read);
        StartDevice();
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        ASSERT_TRUE(Settle());
    } else {
        project.Write("stations/1/station.cfg", kLobbyRead);
        project.Write(layout, c.read);
        ASSERT_TRUE(Open());
    }
    ASSERT_TRUE(Choose(1));
    if (c.theirs == "<none>")
        ASSERT_TRUE(QFile::remove(OtherClientPath(OnController(), project, layout)));
    else if (!c.theirs.isEmpty())
        OtherClientWrite(OnController(), project, layout, c.theirs);
    if (!c.theirStation.isEmpty())
        OtherClientWrite(OnController(), project, "stations/1/station.cfg", c.theirStation);

    ScriptedUi &ui = ScriptedUi::Instance();
    if (c.rename) {
        Retype(page->stationPanel()->NameField, "Front Door");
    } else {
        DMXPageTesting::ChooseRow(page->stationPanel()->ButtonsMenu, 4);
        // Four buttons go.
        ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    }
    if (c.answer)
        ui.messageAnswers.enqueue(*c.answer);
    QStringList expected;
    if (!c.rename)
        expected << "Are you sure you want to change station properties? Doing so will remove 4 buttons.|";
    if (c.answer)
        expected << "The layout of \"Lobby\" was drawn or changed since it was made.|Do you want to replace it with "
                    "a blank layout of the station's buttons and colour as stored now? What it draws is lost: this "
                    "operation cannot be undone.";
    if (c.answer == platform::MessageAnswer::Cancel)
        expected << "The layout of \"Lobby\" was kept as it is.|It may still draw the station's earlier buttons or "
                    "colour.";
    ApplyAndWait();
    // The question comes once the station is stored, and a replacement is stored after it.
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() >= expected.size() && Quiet() && ui.openMessages == 0; },
                          15000));

    EXPECT_EQ(Card(layout), c.stored);
    EXPECT_EQ(SettingsByName(Card("stations/1/station.cfg")), SettingsByName(c.storedStation));
    EXPECT_EQ(Card("stations/1/5.button"), c.rename ? Card("stations/1/4.button") : QByteArray("<missing>"));
    QStringList asked;
    for (const platform::MessageDialog &message : ui.messages)
        asked << message.message + u'|' + message.explanation;
    EXPECT_EQ(asked, expected);
    EXPECT_FALSE(page->touched());
}

INSTANTIATE_TEST_SUITE_P(Cases, StationLayoutsFollowTest,
                         testing::Combine(testing::ValuesIn(kLayoutCases),
                                          testing::Values(Where::Controller, Where::Project)),
                         [](const testing::TestParamInfo<std::tuple<LayoutCase, Where>> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Where::Controller ? "_Controller" : "_Project");
                         });

// A paged button station whose pages' layouts were both drawn: its count changed asks once, naming both
// pages; Cancel keeps both and stores the rest, Replace replaces both.
class PagedLayoutsTest : public PagedLobbyFolder,
                         public testing::WithParamInterface<std::tuple<Where, platform::MessageAnswer>> {
protected:
    bool OnController() const override { return std::get<0>(GetParam()) == Where::Controller; }
    platform::MessageAnswer Answer() const { return std::get<1>(GetParam()); }
};

TEST_P(PagedLayoutsTest, DrawnLayoutsOfEveryPageAreAskedAboutOnce)
{
    const QByteArray second = QByteArray(kDrawn).replace("\"x\":48", "\"x\":60");
    ASSERT_TRUE(OpenPagedLobby(kDrawn, second));
    const QMap<QString, QByteArray> before = Files();
    DMXPageTesting::ChooseRow(page->stationPanel()->ButtonsMenu, 2);
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(platform::MessageAnswer::Action);
    ui.messageAnswers.enqueue(Answer());
    const bool kept = Answer() != platform::MessageAnswer::Action;
    ApplyAndWait();
    ASSERT_TRUE(waitUntil([&] { return ui.messages.size() >= (kept ? 3 : 2) && Quiet() && ui.openMessages == 0; },
                          15000));

    QMap<QString, QByteArray> after = Files();
    EXPECT_EQ(Settings(after.take("station.cfg")),
              Settings(QByteArray(kPagedLobby).replace("buttons = 4", "buttons = 2")));
    QMap<QString, QByteArray> expected = before;
    expected.remove("station.cfg");
    for (int p : {1, 2}) {
        expected.remove(QStringLiteral("p%1/3.button").arg(p));
        expected.remove(QStringLiteral("p%1/4.button").arg(p));
        if (!kept)
            expected[QStringLiteral("html/%1.layout").arg(p)] = MarlowenLayout(2, 0);
    }
    EXPECT_EQ(after, expected);
    ASSERT_EQ(ui.messages.size(), kept ? 3 : 2) << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.messages[1].message,
              "The layouts of pages 1 and 2 of \"Lobby\" were drawn or changed since they were made.");
    EXPECT_EQ(ui.messages[1].explanation,
              "Do you want to replace them with blank layouts of the station's buttons and colour as stored now? What "
              "they draw is lost: this operation cannot be undone.");
    if (kept) {
        EXPECT_EQ(ui.messages[2].message, "The layouts of pages 1 and 2 of \"Lobby\" were kept as they are.");
        EXPECT_EQ(ui.messages[2].explanation, "They may still draw the station's earlier buttons or colour.");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, PagedLayoutsTest,
                         testing::Combine(testing::Values(Where::Controller, Where::Project),
                                          testing::Values(platform::MessageAnswer::Action,
                                                          platform::MessageAnswer::Cancel)),
                         [](const testing::TestParamInfo<std::tuple<Where, platform::MessageAnswer>> &info) {
                             return std::string(std::get<0>(info.param) == Where::Controller ? "Controller"
                                                                                             : "Project") +
                                    (std::get<1>(info.param) == platform::MessageAnswer::Action ? "Replace" : "Cancel");
                         });

// ---------------------------------------------------------------- a layout another client changed

// A page's layout has no keys to lay over: before it is stored its file is read, and one another
// client changed since the page editor opened it is replaced only once the user agrees.
enum class LayoutWay { Unchanged, Cancel, Replace };

class StationLayoutOverTheCardTest : public StationsPageTest,
                                     public testing::WithParamInterface<std::tuple<Where, LayoutWay>> {
protected:
    // The page editor's own files, from the source tree.
    void SetUp() override
    {
        StationsPageTest::SetUp();
        mResources = FileExtensions::GetResourcesFolder();
        FileExtensions::SetResourcesFolder(qEnvironmentVariable("BREVANT_SOURCE_DIR") + "/resources");
    }
    void TearDown() override
    {
        StationsPageTest::TearDown();
        FileExtensions::SetResourcesFolder(mResources);
    }
    bool OnController() const { return std::get<0>(GetParam()) == Where::Controller; }
    LayoutWay TheWay() const { return std::get<1>(GetParam()); }

    QString mResources;
};

TEST_P(StationLayoutOverTheCardTest, ALayoutAnotherClientChangedIsReplacedOnlyOnceTheUserAgrees)
{
    ASSERT_TRUE(OnController() ? OpenOnDevice() : Open());
    ASSERT_TRUE(Choose(1));
    const QString file = "stations/1/html/0.layout";
    const QByteArray opened = ShowFile(OnController(), file);
    Click(Row("Layout"));
    QPointer<LayoutEditorPanel> layout = page->layoutPanel();
    ASSERT_TRUE(layout);
    // The page editor has the page's layout from the card.
    ASSERT_TRUE(waitUntil([&] { return layout->OpenedLayout(0).has_value() && Quiet(); }, 60000));
    EXPECT_EQ(layout->OpenedLayout(0)->bytes, opened);
    const QByteArray theirs = "{ \"background\":\"#abc\", \"controls\":[] }\n";
    if (TheWay() != LayoutWay::Unchanged)
        OtherClientWrite(OnController(), project, file, theirs);
    layout->WebsocketDataReceivedHandler(R"({"command":"touched"})");
    ASSERT_TRUE(page->touched());
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(TheWay() == LayoutWay::Cancel ? platform::MessageAnswer::Cancel
                                                            : platform::MessageAnswer::Action);

    // The page editor's answer to a save: the layout it holds.
    const QByteArray edited = "{ \"background\":\"#123\", \"controls\":[] }\n";
    const qsizetype mark = fake.requests.size();
    layout->WebsocketDataReceivedHandler(
        QString::fromUtf8(QJsonDocument(QJsonObject{{"command", "save_layout"}, {"data", QString::fromUtf8(edited)}})
                              .toJson(QJsonDocument::Compact)));
    switch (TheWay()) {
    case LayoutWay::Unchanged:
        ASSERT_TRUE(waitUntil([&] { return ShowFile(OnController(), file) == edited && !page->touched() && Quiet(); }));
        EXPECT_EQ(ui.CountOf("message"), 0) << ui.LastMessage().toStdString();
        ui.messageAnswers.clear();
        break;
    case LayoutWay::Cancel:
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1 && Quiet(); })) << ui.LastMessage().toStdString();
        EXPECT_EQ(ShowFile(OnController(), file), theirs) << "nothing is stored";
        EXPECT_TRUE(page->touched()) << "the layout stays, to save";
        EXPECT_TRUE(page->ApplyButton()->isEnabled());
        EXPECT_EQ(page->layoutPanel(), layout.data());
        {
            // Closing does not send it again unchanged, nor ask again: the sheet says that the user chose
            // not to replace what the card holds.
            QString why;
            const QString show = OnController() ? QStringLiteral("Demo") : QDir(project.dir.path()).dirName();
            EXPECT_EQ(EditorWindowTesting::AskedOnClosing(window, [&] { return Quiet(); }, Qt::Key_W, &why),
                      "Close \"" + show + "\" without the changes to the layout of \"Lobby\"?");
            EXPECT_EQ(why, "You chose not to replace what is there with them. They are lost when the window closes. "
                           "Don't Close keeps it open, with the changes still to apply.");
            EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
        }
        break;
    case LayoutWay::Replace:
        ASSERT_TRUE(waitUntil([&] { return ShowFile(OnController(), file) == edited && !page->touched() && Quiet(); }))
            << ShowFile(OnController(), file).toStdString();
        EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
        break;
    }
    if (TheWay() != LayoutWay::Unchanged) {
        ASSERT_FALSE(ui.messages.isEmpty());
        // Named as the station's own layout; offline, in the show's folder.
        EXPECT_EQ(ui.LastMessage(),
                  OnController() ? "The layout of \"Lobby\" was changed on the card since it was opened."
                                 : "The layout of \"Lobby\" was changed in the show's folder since it was opened.");
        EXPECT_EQ(ui.messages.last().explanation,
                  "Do you want to replace it with the one shown? This operation cannot be undone.");
    }
    if (OnController()) {
        // Read once before anything is stored; stored once, or not at all.
        int reads = 0;
        int stores = 0;
        for (qsizetype i = mark; i < fake.requests.size(); ++i) {
            const bool layoutFile = fake.requests[i].target == "/sdcard/shows/Demo/" + file.toUtf8();
            reads += layoutFile && fake.requests[i].method == "GET" && stores == 0;
            stores += layoutFile && fake.requests[i].method == "PUT";
        }
        EXPECT_EQ(reads, TheWay() == LayoutWay::Replace ? 2 : 1);
        EXPECT_EQ(stores, TheWay() == LayoutWay::Cancel ? 0 : 1);
    }
}

std::string LayoutCaseName(const testing::TestParamInfo<std::tuple<Where, LayoutWay>> &info)
{
    static const char *const ways[] = {"Unchanged", "Cancel", "Replace"};
    return std::string(std::get<0>(info.param) == Where::Controller ? "Controller" : "Project") +
           ways[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Ways, StationLayoutOverTheCardTest,
                         testing::Combine(testing::Values(Where::Controller, Where::Project),
                                          testing::Values(LayoutWay::Unchanged, LayoutWay::Cancel, LayoutWay::Replace)),
                         LayoutCaseName);

// ---------------------------------------------------------------- a device back on another card

// The station menu names each station as the card the device came back with holds it, and the
// window's navigation lists its zones, with one read of each station's settings and one listing of
// each folder the navigation shows: whether the page was shown at the time or only later.
class StationsOnAnotherCardTest : public StationsPageTest, public testing::WithParamInterface<bool> {
protected:
    bool ShownMeanwhile() const { return GetParam(); }
    int Asked(const QByteArray &method, const QByteArray &target, qsizetype from) const
    {
        int count = 0;
        for (qsizetype i = from; i < fake.requests.size(); ++i)
            count += fake.requests[i].method == method && fake.requests[i].target == "/sdcard/shows/Demo/" + target;
        return count;
    }
    QString StationMenuText(int64_t number) const
    {
        const int row = page->StationMenu()->RowWithID(number, {}, 0);
        return row < 0 ? QString("<none>") : page->StationMenu()->itemText(row);
    }
    void TearDown() override
    {
        if (status)
            status->Release();
        StationsPageTest::TearDown();
    }

    std::unique_ptr<FakeDevice::Held> status;
};

TEST_P(StationsOnAnotherCardTest, TheMenusAndTheNavigationShowWhatTheCardHolds)
{
    ASSERT_TRUE(OpenOnDevice());
    ASSERT_TRUE(Choose(1));
    ASSERT_EQ(StationMenuText(2), "2: Booth");
    ASSERT_TRUE(EditorWindowTesting::Item(window, TestShow::kZone, "Presets"));
    if (!ShownMeanwhile()) {
        ASSERT_TRUE(window->SelectItemByName("Macros", "RESOURCES"));
        ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));
    }
    const qsizetype mark = fake.requests.size();
    ASSERT_TRUE(StopAnswering(status));
    // The other card: station 2 named otherwise, the zone another.
    server.WriteFile("shows/Demo/stations/2/station.cfg",
                     "name = \"Green Room\";\nstyle = \"Marlowen\";\ndriverID = 1;\nstation = 2;\nbuttons = 6;\n");
    const QString presets = server.SdCard() + "/shows/Demo/presets/";
    ASSERT_TRUE(QDir().rename(presets + TestShow::kZone, presets + "House"));
    status->Release();

    ASSERT_TRUE(waitUntil([&] { return EditorWindowTesting::Item(window, "House", "Presets") != nullptr; }, 15000));
    EXPECT_FALSE(EditorWindowTesting::Item(window, TestShow::kZone, "Presets"));
    if (!ShownMeanwhile()) {
        ASSERT_TRUE(window->SelectItemByName("Stations", "TRIGGERS"));
        ASSERT_EQ(EditorWindowTesting::CurrentPage(window), page);
    }
    ASSERT_TRUE(waitUntil([&] { return StationMenuText(2) == "2: Green Room" && Quiet(); }, 15000))
        << StationMenuText(2).toStdString();
    EXPECT_EQ(page->CurrentStationID(), 1);
    // Each station's settings read once, and each folder the navigation shows listed once.
    for (int64_t station = 0; station < TestShow::kStationCount; ++station)
        EXPECT_EQ(Asked("GET", QByteArray("stations/") + QByteArray::number(station) + "/station.cfg", mark), 1)
            << station;
    EXPECT_EQ(Asked("PROPFIND", "presets/", mark), 1);
    EXPECT_EQ(Asked("PROPFIND", "cues/", mark), 1);
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shown, StationsOnAnotherCardTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Shown" : "ShownLater");
                         });

} // namespace
} // namespace station_settings_over_the_card
