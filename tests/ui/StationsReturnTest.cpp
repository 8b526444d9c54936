// The Stations page while its device stops answering and comes back (one missed poll, or a restart
// on another card), with no change counter moved: what the user is looking at stays chosen and
// editable, and what is typed into it is an edit like any other.
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

#include "ScriptedUi.h"
#include "StationFileBytes.h"
#include "StationsPageTesting.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"

namespace stations_return {
namespace {

struct ShownButton {
    const char *name;
    int64_t station;
    // The station's page whose button it is; -1 for a station without pages.
    int64_t stationPage;
    // The button's file under the show.
    QString file;
};

void PrintTo(const ShownButton &shown, std::ostream *out)
{
    *out << shown.name;
}

const ShownButton kShownButtons[] = {
    // A touch screen's buttons are its page folder's files: the return lists the folder again.
    {"TouchScreen", TestShow::kPagedStation, 1, "stations/3/p1/7.button"},
    // A fixed number of buttons: a place each.
    {"FixedButtons", 1, -1, "stations/1/7.button"},
};

class StationsReturnTest : public StationsPageTest, public testing::WithParamInterface<ShownButton> {
protected:
    void TearDown() override
    {
        if (status)
            status->Release();
        StationsPageTest::TearDown();
    }

    int ButtonRow() const
    {
        QVResourceListBox *list = page->NavigationList();
        for (int row = 0; row < list->ListCount(); ++row)
            if (const QVResourceListRowDataPtr record = list->rowData(row);
                record && record->res && record->res->Path() == GetParam().file)
                return row;
        return -1;
    }
    QString ShownName() const
    {
        return page->triggerPanel() && page->triggerPanel()->NameField->isEnabled()
                   ? page->triggerPanel()->NameField->Text()
                   : QString("<none>");
    }

    std::unique_ptr<FakeDevice::Held> status;
};

// The row shown without an edit when the device missed a poll stays the row chosen once it answers
// again: a name typed then is the page's edit, Apply stores it, and leaving the row would store it.
TEST_P(StationsReturnTest, TheButtonShownStaysChosenAndItsEditIsStored)
{
    const ShownButton &shown = GetParam();
    ASSERT_TRUE(OpenWithFile(true, shown.file, NewButtonBytes("Seven")));
    ASSERT_TRUE(Choose(shown.station));
    if (shown.stationPage >= 0)
        ASSERT_TRUE(waitUntil([&] { return page->CurrentPageID() == shown.stationPage && ButtonRow() >= 0 && Quiet(); },
                              15000));
    Click(ButtonRow());
    ASSERT_TRUE(waitUntil([&] { return ShownName() == "Seven" && Quiet(); }, 15000));
    ASSERT_FALSE(page->touched());

    ASSERT_TRUE(StopAnswering(status));
    status->Release();
    ASSERT_TRUE(waitUntil([&] { return device->IsAnswering(); }, 15000));
    ASSERT_TRUE(waitUntil([&] { return Quiet(); }, 15000));

    EXPECT_EQ(page->NavigationList()->selectedRow(), ButtonRow()) << "the row shown is still the one chosen";
    EXPECT_EQ(ShownName(), "Seven");
    Retype(page->triggerPanel()->NameField, "Typed");
    EXPECT_TRUE(page->touched());
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    EXPECT_TRUE(page->RevertButton()->isEnabled());
    EXPECT_TRUE(page->HasPendingEdits());
    ApplyAndWait();
    EXPECT_EQ(ShowFile(true, shown.file), NewButtonBytes("Typed"));
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stations, StationsReturnTest, testing::ValuesIn(kShownButtons),
                         [](const testing::TestParamInfo<ShownButton> &info) { return std::string(info.param.name); });

// After one missed poll the page lists each folder it shows once and reads each file once: a station
// with a fixed number of buttons, a touch screen's page, whose buttons are its folder's files, and a
// big show's touch screen (30 stations, each with a page of 48 buttons).
struct ReturnShow {
    const char *name;
    int64_t station;
    bool big;
};

void PrintTo(const ReturnShow &show, std::ostream *out)
{
    *out << show.name;
}

constexpr int64_t kBigStations = 30;
constexpr int kBigButtons = 48;

class StationsReturnRequestsTest : public StationsPageTest, public testing::WithParamInterface<ReturnShow> {
protected:
    void TearDown() override
    {
        if (status)
            status->Release();
        StationsPageTest::TearDown();
    }

    // The shared show with stations 1 to 29 each a touch screen whose one page holds 48 buttons, on
    // the card.
    StationsEditorPanel *OpenBig()
    {
        StartCard();
        for (int64_t n = 1; n < kBigStations; ++n) {
            const QString folder = QStringLiteral("shows/Demo/stations/%1/").arg(n);
            QDir(server.SdCard() + '/' + folder).removeRecursively();
            const QByteArray number = QByteArray::number(n);
            server.WriteFile(folder + "station.cfg", "name = \"Big Panel " + number +
                                                         "\";\nstyle = \"Tessel\";\ndriverID = 4;\nstation = " +
                                                         number + ";\nbuttons = -1;\nhasPages = 1;\n"
                                                         "viewportWidth = 800;\nviewportHeight = 480;\n");
            server.WriteFile(folder + "p1/0.page", "G1" + Zeros(30) + "Page" + Zeros(1));
            for (int b = 1; b <= kBigButtons; ++b)
                server.WriteFile(folder + QStringLiteral("p1/%1.button").arg(b),
                                 NewButtonBytes("Panel " + number + " Button " + QByteArray::number(b)));
            server.WriteFile(folder + "html/1.layout", "{ \"background\":\"#69c\", \"controls\":[] }\n");
        }
        StartDevice();
        window = EditorWindowTesting::OpenWindow(device, "shows/Demo/");
        return Settle();
    }

    std::unique_ptr<FakeDevice::Held> status;
};

// What a request is of, for the figures: its method and the kind of file or folder it asks for.
QByteArray RequestKind(const FakeDevice::Request &request)
{
    const QByteArray &target = request.target;
    const QByteArray kind = target.endsWith('/')             ? "folder"
                            : target.endsWith("/station.cfg") ? "station.cfg"
                            : target.endsWith(".button")      ? ".button"
                            : target.endsWith(".page")        ? ".page"
                            : target.endsWith(".layout")      ? ".layout"
                            : target.startsWith("/get.cgi")   ? "status"
                                                              : "other";
    return request.method + ' ' + kind;
}

TEST_P(StationsReturnRequestsTest, EachFolderIsListedOnceAndEachFileReadOnce)
{
    const ReturnShow &shown = GetParam();
    ASSERT_TRUE(shown.big ? OpenBig() : OpenOnDevice());
    ASSERT_TRUE(Choose(shown.station));
    if (shown.big)
        ASSERT_TRUE(waitUntil([&] { return page->NavigationList()->ListCount() > kBigButtons && Quiet(); }, 30000));
    ASSERT_TRUE(StopAnswering(status));
    const qsizetype mark = fake.requests.size();
    QElapsedTimer clock;
    clock.start();
    status->Release();
    // The return reads the station shown as the card holds it: its settings last of all.
    const QByteArray settings =
        QByteArray("/sdcard/shows/Demo/stations/") + QByteArray::number(shown.station) + "/station.cfg";
    // From the first request to the card until the page is quiet again.
    qint64 firstRequest = -1;
    ASSERT_TRUE(waitUntil([&] {
        if (firstRequest < 0 && std::any_of(fake.requests.cbegin() + mark, fake.requests.cend(),
                                            [](const FakeDevice::Request &request) {
                                                return request.target.startsWith("/sdcard/");
                                            }))
            firstRequest = clock.elapsed();
        return std::any_of(fake.requests.cbegin() + mark, fake.requests.cend(),
                           [&](const FakeDevice::Request &request) { return request.target == settings; }) &&
               Quiet();
    }, 30000));
    const qint64 returned = clock.elapsed() - firstRequest;
    // Two status polls more: nothing asked late.
    const qsizetype polls = fake.Targets("/get.cgi?req=ss").size();
    ASSERT_TRUE(waitUntil([&] { return fake.Targets("/get.cgi?req=ss").size() >= polls + 2 && Quiet(); }, 15000));
    QMap<QByteArray, int> asked;
    QMap<QByteArray, int> kinds;
    QStringList folders;
    for (qsizetype i = mark; i < fake.requests.size(); ++i) {
        if (fake.requests[i].target.startsWith("/sdcard/"))
            ++asked[fake.requests[i].method + ' ' + fake.requests[i].target];
        ++kinds[RequestKind(fake.requests[i])];
        if (fake.requests[i].target.endsWith('/'))
            folders << QString::fromUtf8(fake.requests[i].method + ' ' + fake.requests[i].target.mid(19));
    }
    QStringList twice;
    for (auto it = asked.cbegin(); it != asked.cend(); ++it)
        if (it.value() > 1)
            twice << QString::fromUtf8(it.key()) + QStringLiteral(" x%1").arg(it.value());
    EXPECT_TRUE(twice.isEmpty()) << twice.join(u'\n').toStdString();
    const int64_t stations = shown.big ? kBigStations : TestShow::kStationCount;
    for (int64_t station = 0; station < stations; ++station)
        EXPECT_EQ(asked.value("GET /sdcard/shows/Demo/stations/" + QByteArray::number(station) + "/station.cfg"), 1)
            << station;
    if (shown.big) {
        // The shown page's buttons are read once each, and no other station's.
        for (int b = 1; b <= kBigButtons; ++b)
            EXPECT_EQ(asked.value("GET /sdcard/shows/Demo/stations/1/p1/" + QByteArray::number(b) + ".button"), 1)
                << b;
        EXPECT_EQ(kinds.value("GET .button"), kBigButtons);
    }
    QStringList figures;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        figures << QString::fromUtf8(it.key()) + QStringLiteral(": %1").arg(it.value());
    // The figures of the return, for the record: what went by kind, the folders, and how long the
    // return took from its first request to the card until the page was quiet.
    RecordProperty("requests", figures.join(QStringLiteral(", ")).toStdString());
    RecordProperty("folders", folders.join(QStringLiteral(", ")).toStdString());
    RecordProperty("returnMs", std::to_string(returned));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

const ReturnShow kReturnShows[] = {
    {"FixedButtons", 1, false},
    {"TouchScreen", TestShow::kPagedStation, false},
    {"BigTouchScreen", 1, true},
};

INSTANTIATE_TEST_SUITE_P(Stations, StationsReturnRequestsTest, testing::ValuesIn(kReturnShows),
                         [](const testing::TestParamInfo<ReturnShow> &info) { return std::string(info.param.name); });

// What another client did to a station's settings is shown once the station is chosen, as choosing
// any row reads it again; and where the device counts changes, a rise reads the settings of the
// station shown though no edit is held.
class StationSettingsShown : public StationsPageTest {
protected:
    QString MenuText(int64_t number) const
    {
        const int row = page->StationMenu()->RowWithID(number, {}, 0);
        return row < 0 ? QString("<none>") : page->StationMenu()->itemText(row);
    }
    static QByteArray Named(const QByteArray &name, int64_t number)
    {
        return "name = \"" + name + "\";\nstyle = \"Marlowen\";\ndriverID = 1;\nstation = " +
               QByteArray::number(number) + ";\nbuttons = 6;\n";
    }
};

class StationSettingsReadTest : public StationSettingsShown, public testing::WithParamInterface<bool> {
protected:
    bool OnController() const { return GetParam(); }
};

TEST_P(StationSettingsReadTest, AStationChosenShowsItsSettingsAsTheCardHoldsThem)
{
    ASSERT_TRUE(OnController() ? OpenOnDevice() : Open());
    ASSERT_TRUE(Choose(1));
    ASSERT_EQ(MenuText(2), "2: Booth");
    OtherClientWrite(OnController(), project, "stations/2/station.cfg", Named("Green Room", 2));
    ASSERT_TRUE(Choose(2));
    ASSERT_TRUE(waitUntil(
        [&] { return page->stationPanel() && page->stationPanel()->NameField->Text() == "Green Room"; }, 15000))
        << page->stationPanel()->NameField->Text().toStdString();
    EXPECT_EQ(MenuText(2), "2: Green Room");
    EXPECT_FALSE(page->touched());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << ScriptedUi::Instance().LastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Transports, StationSettingsReadTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Controller" : "Project");
                         });

using StationSettingsRiseTest = StationSettingsShown;

TEST_F(StationSettingsRiseTest, ARiseReadsTheSettingsOfTheStationShownWithoutAnEdit)
{
    ASSERT_TRUE(OpenOnDevice());
    ASSERT_TRUE(Choose(2));
    ASSERT_NO_FATAL_FAILURE(MoveCounter());
    ASSERT_TRUE(waitUntil([&] { return page->lastTriggerSeed() == mSeed && Quiet(); }, 15000));
    ASSERT_FALSE(page->touched());
    server.WriteFile("shows/Demo/stations/2/station.cfg", Named("Green Room", 2));
    ASSERT_NO_FATAL_FAILURE(MoveCounter());
    ASSERT_TRUE(waitUntil(
        [&] { return page->stationPanel() && page->stationPanel()->NameField->Text() == "Green Room"; }, 15000));
    EXPECT_EQ(MenuText(2), "2: Green Room");
    EXPECT_FALSE(page->touched());
}

} // namespace
} // namespace stations_return
